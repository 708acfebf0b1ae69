#pragma once
// What the video-offer dialog ("dialog_rotate") is opened with: DialogMgr::show(name, &params).
// The dialog copies the callbacks in its setParams; the opener's object lives only for the show
// call.

#include <functional>

struct VideoOfferParams {
    std::function<void()> onAccept;  // the player agreed to watch the video
    std::function<void()> onReward;  // the video paid out
};

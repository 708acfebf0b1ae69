#pragma once
// What the video-offer dialog ("dialog_rotate") is opened with: DialogMgr::show(name, &params).
// The dialog copies the callbacks in its setParams; the opener's object lives only for the show
// call.

#include <functional>

struct VideoOfferParams {
    // What the video pays: the rotate and the magnet buttons open the same dialog, which shows the
    // matching offer.
    enum class Item { Rotation, Magnet };
    Item item = Item::Rotation;
    std::function<void()> onAccept;  // the player agreed to watch the video
    std::function<void()> onReward;  // the video paid out
    // The video was cancelled or none came: the opener refreshes its video badge. Without it the
    // dialog refreshes the classic tray's rotate button (there is none in an activity level).
    std::function<void()> onNoReward;
};

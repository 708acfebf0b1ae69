#pragma once
// The magnet offer: a magnet for a rewarded video. The rotate offer's dialog and flow (it is also
// named "dialog_rotate"), with the magnet's picture and words, the ad context
// ("classicmode", "get_item", "magnet") and the analytics "classic_magnet_ads" of a started video.

#include "dialogs/RotateAdsDialog.h"

class MagnetAdsDialog : public RotateAdsDialog {
public:
    static MagnetAdsDialog* create();

    VideoOfferParams::Item getItem() const override { return VideoOfferParams::Item::Magnet; }

    MagnetAdsDialog() = default;

protected:
    ~MagnetAdsDialog() override = default;

    const char* offerPicture() const override { return "new_ui/pic_magnet.png"; }
    const char* offerTextKey() const override { return "magnet_ads_tip"; }
    void reportWatch() const override;
    const char* videoStartedEvent() const override { return "classic_magnet_ads"; }
    const char* who() const override { return "MagnetAdsDialog"; }
};

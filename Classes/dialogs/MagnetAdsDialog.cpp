#include "dialogs/MagnetAdsDialog.h"

#include "platform/CPlatformDelegate.h"

MagnetAdsDialog* MagnetAdsDialog::create() {
    return eng::makeAutoreleased<MagnetAdsDialog>();
}

void MagnetAdsDialog::reportWatch() const {
    // The magnet is a classic-game power-up: its video always runs in the classic context.
    CPlatformDelegate::setGameInfo("classicmode", "get_item", "magnet");
}

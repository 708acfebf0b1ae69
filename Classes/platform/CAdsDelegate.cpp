#include "platform/CAdsDelegate.h"

#include "platform/CJavaHelper.h"

bool CAdsDelegate::isRewardedAdLoaded() {
    CJavaHelper helper(kAdsClass);
    return helper.callStaticBoolVoidFunction("isRewardedAdLoaded");
}

/*
 * Counts the day's clicks on banner, full-screen and reward ads and has CAdsDelegate stop a kind
 * once its limit is reached. install() loads the stored counts, fetches the limits, starts afresh
 * on a new day and registers the click callback; from then on each reported click goes through
 * onAdsClicked(), which counts, checks and saves. The day and the three counts are stored as one
 * packed number, with the full date beside it.
 */
#include "platform/AdsClickLimiter.h"

#include <algorithm>
#include <ctime>

#include "data/GameData.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"

namespace {

// Each count has two decimal digits in the packed number; a larger one would spill into its
// neighbour.
int clampCount(int n) {
    return std::min(std::max(n, 0), AdsClickLimiter::kMaxCount);
}

// Today's day of the year and the whole date, from the local clock.
void today(int& dayOfYear, std::string& date) {
    // tm_yday and tm_mon count from 0 and tm_year from 1900. 7 March 2023 gives day 65 and
    // "2023,3,7", without padding.
    const std::tm t = eng::WallClock::localTime();
    dayOfYear = t.tm_yday;
    date = std::to_string(t.tm_year + 1900) + "," + std::to_string(t.tm_mon + 1) + "," +
           std::to_string(t.tm_mday);
}

}  // namespace

AdsClickLimiter::Counts AdsClickLimiter::unpack(int packed) {
    Counts c;
    if (packed < 0)
        return c;
    // For example, 45120307 is day 45 with 12 banner, 3 full-screen and 7 reward clicks.
    c.day = packed / 1000000;
    c.banner = (packed / 10000) % 100;
    c.full = (packed / 100) % 100;
    c.reward = packed % 100;
    return c;
}

int AdsClickLimiter::pack(const Counts& c) {
    // Counted from 0, day 365 is the last of a leap year.
    const int day = std::min(std::max(c.day, 0), 365);
    return day * 1000000 + clampCount(c.banner) * 10000 + clampCount(c.full) * 100 + clampCount(c.reward);
}

int AdsClickLimiter::limitFrom(int remote) {
    // Zero or a negative value means the default, so a remote value cannot set a limit of 0.
    if (remote <= 0)
        return kDefaultLimit;
    return std::min(remote, kMaxCount);
}

void AdsClickLimiter::install() {
    // Loaded once per object: a later install() keeps the counts in memory but fetches the limits
    // again.
    if (!loaded_) {
        loaded_ = true;
        const int packed = GameData::getInstance()->getAdsClickNum();
        if (packed < 0)
            eng::logWarning("ads click count %d in the store is damaged: counting from 0", packed);
        counts_ = unpack(packed);
        date_ = eng::KeyValueStore::get().getStringForKey(kDateKey, "");
    }
    const int remoteBanner = CPlatformDelegate::getRemoteIntValue("ads_limit_banner");
    const int remoteFull = CPlatformDelegate::getRemoteIntValue("ads_limit_full_screen");
    eng::logTrace("GameLayer::loadAds Remote bannerClickLimit:%d", remoteBanner);
    eng::logTrace("GameLayer::loadAds Remote fullClickLimit:%d", remoteFull);
    bannerLimit_ = limitFrom(remoteBanner);
    fullLimit_ = limitFrom(remoteFull);
    eng::logTrace("GameLayer::loadAds Real bannerClickLimit:%d", bannerLimit_);
    eng::logTrace("GameLayer::loadAds Real fullClickLimit:%d", fullLimit_);

    int day = 0;
    std::string date;
    today(day, date);
    // The same day only when the whole date matches. A count stored without its date (by a game
    // that kept only the day of the year) has only that day to go by.
    const bool sameDay = day == counts_.day && (date_.empty() || date_ == date);
    // The reset stays in memory until the next click saves it.
    if (!sameDay) {
        counts_ = Counts{};
        counts_.day = day;
        date_ = date;
    }
    // A banner or full-screen limit reached earlier today must hold after a restart too, and a
    // lowered remote limit takes effect here.
    if (counts_.banner >= bannerLimit_)
        CAdsDelegate::forbidBannerAds();
    if (counts_.full >= fullLimit_)
        CAdsDelegate::forbidFullAds();

    CAdsDelegate* ads = CAdsDelegate::getInstance();
    // The callback captures no pointer to this object and looks the limiter up at each click,
    // after checking that the delegate still exists.
    ads->setAdsClickedCallback([](const std::string& kind) {
        if (CAdsDelegate::hasInstance())
            CAdsDelegate::getInstance()->getClickLimiter().onAdsClicked(kind);
    });
    ads->setFullAdLoadedCallback([] { CPlatformDelegate::doEventByName("ad_fullscreen_show"); });
}

void AdsClickLimiter::onAdsClicked(const std::string& kind) {
    if (kind == "banner") {
        CPlatformDelegate::doEventByName("ad_banner_click");
        counts_.banner = clampCount(counts_.banner + 1);
        // With a limit of 5, the fifth click stops the banners; a further reported click would
        // send the event again.
        if (counts_.banner >= bannerLimit_) {
            CPlatformDelegate::doEventByName("ad_banner_complete");
            CAdsDelegate::forbidBannerAds();
        }
    } else if (kind == "full") {
        CPlatformDelegate::doEventByName("ad_fullscreen_click");
        counts_.full = clampCount(counts_.full + 1);
        if (counts_.full >= fullLimit_) {
            CPlatformDelegate::doEventByName("ad_fullscreen_complete");
            CAdsDelegate::forbidFullAds();
        }
    } else if (kind == "reward") {
        CPlatformDelegate::doEventByName("ad_reward_click");
        counts_.reward = clampCount(counts_.reward + 1);
        if (counts_.reward >= kRewardLimit) {
            CPlatformDelegate::doEventByName("ad_reward_complete");
            CAdsDelegate::forbidRewardAds();
        }
    }
    // An unknown kind changes no count, but the current state is still written.
    save(kind);
}

void AdsClickLimiter::save(const std::string& kind) {
    const int packed = pack(counts_);
    // The date goes with the number because install() compares both.
    eng::KeyValueStore::get().setStringForKey(kDateKey, date_);
    GameData::getInstance()->setAdsClickNum(packed);
    eng::logTrace("GameLayer::loadAds:onAdsClicked:  name = %s, code = %d", kind.c_str(), packed);
}

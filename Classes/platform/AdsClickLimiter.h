#pragma once
// Counts the player's ad clicks per day and kind and switches a kind off once its daily limit is
// reached. Each game screen installs it as it starts; the counts are one set for the process, read
// from the store on the first install and written back after every click.
//
// Stored as "ads_click_num" = day of the year × 1,000,000 + banner × 10,000 + interstitial × 100 +
// rewarded, with the whole date the counts belong to beside it in "ads_click_date" ("2026,4,10"):
// the day of the year alone would take a click of last year's 10 April for today's (a count stored
// without its date has only the day of the year to go by). Each count has
// two digits, so a count never reaches into its neighbour's: counts stop at 99, and a remote limit
// above 99 acts as 99 (the stored count could not show that it was reached).

#include <string>

class AdsClickLimiter {
public:
    static constexpr const char* kCountKey = "ads_click_num";
    static constexpr const char* kDateKey = "ads_click_date";
    static constexpr int kDefaultLimit = 10;  // a remote limit of 0 (unset)
    static constexpr int kRewardLimit = 10;   // not remote
    static constexpr int kMaxCount = 99;

    struct Counts {
        int day = 0;  // day of the year, 0-365
        int banner = 0;
        int full = 0;
        int reward = 0;
        bool operator==(const Counts& o) const {
            return day == o.day && banner == o.banner && full == o.full && reward == o.reward;
        }
    };
    // A negative value (a damaged store) reads as nothing counted.
    static Counts unpack(int packed);
    // Counts outside 0..99 and days outside 0..365 are held to their range first.
    static int pack(const Counts& counts);
    // The limit a remote value gives: 0 or less is unset (10), above 99 is 99.
    static int limitFrom(int remote);

    // The game screen starts: load once, read the limits, start a new day's counts when the date
    // changed, switch off the kinds already at their limit, and take the platform's click reports.
    void install();
    // One "onAdsClicked" report ("banner", "full", "reward"; anything else only rewrites the store).
    void onAdsClicked(const std::string& kind);

    const Counts& counts() const { return counts_; }
    const std::string& date() const { return date_; }
    int getBannerLimit() const { return bannerLimit_; }
    int getFullLimit() const { return fullLimit_; }

private:
    void save(const std::string& kind);

    bool loaded_ = false;
    Counts counts_;
    std::string date_;
    int bannerLimit_ = kDefaultLimit;
    int fullLimit_ = kDefaultLimit;
};

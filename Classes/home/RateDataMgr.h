#pragma once
// What the rating prompt remembers: whether the player has rated (or counts as having rated) and
// how many prompts were opened today. An automatic prompt opens only while the player has not rated
// and fewer than five prompts were opened today; the buttons that open the prompt ask nothing.
//
// Stored as "rate_done" (bool) and "rate_times_today" ("<year>-<day of the year from 0>;<count>").
// The day is read once, at creation: a prompt opened after midnight goes on counting and stores the
// count under the new day, and only the next launch starts that day from zero.

#include <string>

#include "engine/Ref.h"

class RateDataMgr : public eng::Ref {
public:
    static constexpr const char* kDoneKey = "rate_done";
    static constexpr const char* kTimesTodayKey = "rate_times_today";
    static constexpr int kMaxShowsPerDay = 5;

    // The instance; the first call creates it and loads the stored state.
    static RateDataMgr* getIntance();
    // Tests and the process teardown: the next getIntance() loads again.
    static void destroyInstance();

    void init();
    // Not rated and fewer than five prompts today.
    bool shouldShow() const;
    // One more prompt today, stored under the current date.
    void show();
    // The player has rated; stays so for good.
    void rate();

    virtual int getShowTimeToday() const { return showTimeToday; }
    virtual void setShowTimeToday(int times) { showTimeToday = times; }
    virtual bool getIsRateDone() const { return isRateDone; }
    virtual void setIsRateDone(bool done) { isRateDone = done; }

    // The count a stored "rate_times_today" text gives for the day (year, day of the year): its
    // count when it names that day and the count is above 0, else 0. Unreadable text gives 0.
    static int timesTodayFrom(const std::string& text, int year, int yday);
    // The played count (classic games plus won challenge days) at which a finished classic game
    // may prompt: the third game when the best score reaches 5,000, then every fifth game (8, 13, ...).
    static bool isDueAfterClassicGame(int played, int bestScore);
    // The review request of the start-up hand-over: with the remote "rate_switch" on and more than
    // ten classic games played, the player counts as rated and the platform is asked for its own
    // review (doRate(true)); no dialog.
    static void requestReviewAtLaunch();

    RateDataMgr() = default;

protected:
    ~RateDataMgr() override = default;

private:
    int showTimeToday = 0;
    bool isRateDone = false;
};

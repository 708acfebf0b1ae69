#pragma once
// What the challenge result ("challenge_over") is opened with: DialogMgr::showOverChallengeDialog
// passes it to the dialog, which copies it in setParams.

struct OverChallengeParams {
    bool finished = false;  // the day's target was reached
    float percent = 0.f;    // score / target * 100
};

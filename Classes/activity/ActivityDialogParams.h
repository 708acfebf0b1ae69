#pragma once
// What the activity's dialogs are opened with by name (DialogMgr::show(name, &params)); the dialog
// copies it, so the caller's object needs to live only for the call.

struct ActivityOverParams {
    bool isSuccess = false;  // the level was won
};

struct ActivityEnterParams {
    int activityId = 0;  // the season the preview shows
};

#pragma once
// The game as the phone's native library runs it. The phone's activity owns the loop: it creates
// the game once on its surface, asks for one frame per display refresh, and passes touches, the
// back key and the app going to the background and back. Everything here runs on the thread that
// calls it (a phone's GL thread); platform reports from other threads reach the game through the
// director's main-thread queue, as they do on the desktop.
//
// The library draws on the headless engine alone (no SDL window, events or sound): without a GL
// surface of its own it builds each frame's draw list, which walks every node's drawing code.

#include <string>

class NativeGame {
public:
    // Touch actions, numbered as the phone's motion events number them.
    enum TouchAction { kTouchDown = 0, kTouchUp = 1, kTouchMove = 2, kTouchCancel = 3 };

    // Starts the game: assets read from `assetsDir`, the player's data kept in `dataDir` (made when
    // missing), a frame of width x height pixels. Loading runs on the frame clock (no loader thread),
    // so the same frames give the same game. False with a log line when a folder cannot be used,
    // the size is not positive, or the game was already created in this process: one game per
    // process, as there is one VM per process.
    static bool create(const std::string& assetsDir, const std::string& dataDir, int width, int height);
    static bool isRunning();
    // One frame of 1/60 s of game time; nothing while paused or before create.
    static void drawFrame();
    // A finger at (x, y) in frame pixels, origin top-left.
    static void touch(int action, int pointerId, float x, float y);
    static void backPressed();
    // The app leaves the screen / comes back.
    static void pause();
    static void resume();
    // Ends the game: the screens and caches go, the store is closed, platform calls answer their
    // defaults from now on. Reports the platform still sends are dropped.
    static void destroy();
    // One line for drivers and bug reports: "screen=GameLayer frames=120 time=2.000 paused=0
    // bannerShown=0 adsInitialized=0 events=refresh_cell:1,score:2" (events counted by name since
    // create, in name order).
    static std::string state();
    // Where the visible node named `name` (the first in draw order) has its centre, in surface
    // pixels, origin top-left: what a driver taps. False when no visible node has that name.
    static bool findNode(const std::string& name, float& x, float& y);
};

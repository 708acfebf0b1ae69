#pragma once
// The game's process-wide state, ended in one defined order. Everything that outlives a screen -
// the platform's report threads, the platform facade, the screens' managers, the running game's
// holders, the player data, the sound, the picture caches and the key-value store - is torn down
// here and nowhere else, by the app's exit and by every test fixture alike:
//
//   1. the platform gate closes (reports already inside finish handing over; later ones are
//      dropped and create nothing), then the stand-ins' report threads are stopped and joined,
//      their unsent reports dropped;
//   2. the platform facades (CPlatformDelegate, GameCenterPlatform) and the report handlers go,
//      so work a report handed over is inert;
//   3. dialogs and the scene manager leave; the sound gate and the sound engine end (its device
//      closed while the game clock still reads the end of the run); then the running scene and the
//      director's schedules, actions, listeners, events and queued main-thread work are dropped
//      (after the picture loader has finished, so nothing lands later);
//   4. the game's single objects: square pool, running game, player data, daily challenge and
//      screen configuration;
//   5. the JNI backend is removed (the screens that left could still make their calls);
//   6. the picture, sheet, armature and particle caches and the layout data cache, then the
//      autorelease pool;
//   7. the key-value store is closed, so no static destructor finds it open.

class ProcessState {
public:
    // The app's exit: the above, and the gate stays closed for the rest of the process. Safe to
    // call more than once.
    static void shutDown();
    // The same teardown, then the gate opens again: a fresh start in the same process (tests).
    static void reset();

    ProcessState() = delete;
};

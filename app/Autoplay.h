#pragma once
// The bot behind --autoplay: plays classic games through the real touch path until one ends.
//
// Each move it asks the board where the tray pieces fit, picks the placement that clears the most
// lines (ties: the lowest slot, then the first head cell in scan order, row 0 first), and performs it
// as a finger would: down on the tray piece, a short hold while the piece lifts, a drag over a few
// frames, up at the drop point. It then waits for the move to resolve and the tray to settle. On the
// home screen it taps the play button. When nothing fits as the pieces lie but a piece would fit
// turned, it spends a stored rotation (presses the rotate button) and taps that piece to turn it.
// When the game over brings the revive offer it takes it (taps "btn_revive" once the dialog has
// popped in) and plays on after "revive"; a classic game thus ends after two revives when videos
// are to be had, and the summary names them (", 2 revives"). It
// stops once the board has reported the end and the result screen is up - or, told to play several
// games, taps "Play again" there and goes on until it has played them all, handing each game's
// result line to its hook.
//
// On an activity level (the activity screen, reached by a script or the map) it plays the same way
// with the activity's bot rule until the level ends, won ("activity_success") or lost ("over"), and
// its result dialog "activity_over" is up; it then prints "autoplay: level L won|lost, score S
// after N moves". Told to play several, it presses the dialog's "btn_next" (the next level after a
// win, the same one again after a loss; on the level map, where a special level's win leads, it
// presses the map's "btn_play") and goes on until it has played them all.
//
// With an input script running beside it, the script drives the screens: the bot does not tap the
// home screen's play button, and its end does not end the run.
//
// It gives up (not succeeded, with the reason) when a game has not ended after kMoveLimit moves
// (a normal game is well under two hundred: a damaged piece configuration that deals only single
// squares never ends), when nothing happens for a minute of game time, when the same drop is refused
// three times, or when the result screen does not come.

#include <functional>
#include <string>

#include "engine/Geometry.h"

class ReviveDialog;

class Autoplay {
public:
    static constexpr int kMoveLimit = 1000;

    // Plays `games` games in a row (at least one).
    explicit Autoplay(long games = 1) : games_(games < 1 ? 1 : games) {}
    // With more than one game: called with "autoplay: game K: final score S after N moves" as each
    // game ends.
    void setGameEndHook(std::function<void(const std::string&)> hook) { gameEnd_ = std::move(hook); }
    // Off: the bot leaves the home screen alone (an input script navigates).
    void setTapsHomePlay(bool on) { tapsHomePlay_ = on; }

    // Called for every posted event (from the event bus's post hook).
    void onEventPosted(const std::string& name);
    // Runs what is due before the next frame; call once per frame before the director's tick.
    void beforeFrame();

    bool isFinished() const { return finished_; }
    // False when the bot got stuck (a drop refused again and again, or no end after a dead board).
    bool succeeded() const { return ok_; }
    // Moves and final score of the game being played (or of the last one).
    int getMoves() const { return moves_; }
    // Revives the game being played (or the last one) has taken.
    int getRevives() const { return revives_; }
    int getFinalScore() const { return finalScore_; }
    long getGamesPlayed() const { return gamesPlayed_; }
    const std::string& failure() const { return failure_; }
    // "autoplay: final score S after N moves", with ", R revives" when the game was revived; on an
    // activity level "autoplay: level L won|lost, score S after N moves".
    std::string summary() const;
    // The last activity level played ended in a win.
    bool getLevelWon() const { return levelWon_; }

    // A placement: the tray slot, the head cell, and the lines it clears.
    struct Choice {
        int slot = -1;
        int row = 0, col = 0;
        int lines = -1;
    };
    // The best placement on the running game's board; slot -1 when nothing fits. On an activity level
    // (no classic board, an activity board registered) it is chooseInActivity's.
    static Choice choose();
    // The placement the activity's bot rule values most (ActivityBotRule, shared with the level
    // designer): points, a smooth board, and the gems the goal still wants and the lines they sit in.
    static Choice chooseInActivity();

private:
    enum class Phase { Waiting, Holding, Dragging, Released, Over };
    void startMove(double now);
    // Nothing fits as the pieces lie but one would fit turned: presses the rotate button, or in
    // rotate mode taps that piece to turn it. False when there is nothing to turn or spend.
    bool turnAPiece(double now);
    void finish(bool ok, const std::string& why);
    // A wait on the platform (a result screen, a revive video) has lasted past both its bounds.
    bool waitedTooLong(double gameSeconds, double sinceWall) const;
    // Several games: counts the game that ended, then taps "Play again" until the next one runs.
    void betweenGames(double now);
    // The same after an activity level: the result dialog, then "btn_next" (or the map's play).
    void afterLevel(double now);
    std::string levelResultText() const;
    void startNextGame();
    // The revive dialog over the live game screen, or null.
    static ReviveDialog* reviveOffer();
    // While an offer is up: taps its revive button once and answers true.
    bool takeReviveOffer(double now);
    std::string revivesText() const;

    Phase phase_ = Phase::Waiting;
    double phaseAt_ = 0;
    double readySince_ = -1;
    double deadSince_ = -1;
    double lastProgressAt_ = -1;
    Choice current_;
    const void* pieceInSlot_ = nullptr;  // compared only: the piece the drag took from its slot
    eng::Vec2 from_, to_;
    int frame_ = 0;
    int refusals_ = 0;
    int turnTaps_ = 0;
    int moves_ = 0;
    int revives_ = 0;
    double offerSeenAt_ = -1;
    double offerEndedAt_ = -1;
    double offerEndedWallAt_ = 0;  // wall-clock seconds, as waitedTooLong counts them
    bool offerTapped_ = false;
    int finalScore_ = 0;
    bool overSeen_ = false;
    double overAt_ = 0;
    double overWallAt_ = 0;
    double homeTapAt_ = -10;
    double againTapAt_ = -10;
    long games_ = 1;
    long gamesPlayed_ = 0;
    bool gameCounted_ = false;
    std::function<void(const std::string&)> gameEnd_;
    bool tapsHomePlay_ = true;
    // The activity level being played (0: a classic game), whether it ended in a win.
    int level_ = 0;
    bool levelWon_ = false;
    bool finished_ = false;
    bool ok_ = true;
    std::string failure_;
};

// Installs the script runner's `place`/`rotate` targets; they answer from whatever game screen runs.
void installScriptGameTargets();
// Design-space points of a tray piece and of the drop that puts its head square on (row, col).
bool trayPieceTouchPoint(int slot, eng::Vec2& out);
bool trayDropTouchPoint(int slot, int row, int col, eng::Vec2& out);

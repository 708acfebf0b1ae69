#pragma once
// The bot behind --autoplay: plays classic games through the real touch path until one ends.
//
// Each move it asks the board where the tray pieces fit, picks the placement that clears the most
// lines (ties: the lowest slot, then the first head cell in scan order, row 0 first), and performs it
// as a finger would: down on the tray piece, a short hold while the piece lifts, a drag over a few
// frames, up at the drop point. It then waits for the move to resolve and the tray to settle. On the
// home screen it taps the play button. When nothing fits as the pieces lie but a piece would fit
// turned, it spends a stored rotation (presses the rotate button) and taps that piece to turn it. It stops
// once the board has reported the end and the result screen is up.

#include <string>

#include "engine/Geometry.h"

class Autoplay {
public:
    Autoplay() = default;

    // Called for every posted event (from the event bus's post hook).
    void onEventPosted(const std::string& name);
    // Runs what is due before the next frame; call once per frame before the director's tick.
    void beforeFrame();

    bool isFinished() const { return finished_; }
    // False when the bot got stuck (a drop refused again and again, or no end after a dead board).
    bool succeeded() const { return ok_; }
    int getMoves() const { return moves_; }
    int getFinalScore() const { return finalScore_; }
    const std::string& failure() const { return failure_; }
    // "autoplay: final score S after N moves"
    std::string summary() const;

    // A placement: the tray slot, the head cell, and the lines it clears.
    struct Choice {
        int slot = -1;
        int row = 0, col = 0;
        int lines = -1;
    };
    // The best placement on the running game's board; slot -1 when nothing fits.
    static Choice choose();

private:
    enum class Phase { Waiting, Holding, Dragging, Released, Over };
    void startMove(double now);
    // Nothing fits as the pieces lie but one would fit turned: presses the rotate button, or in
    // rotate mode taps that piece to turn it. False when there is nothing to turn or spend.
    bool turnAPiece(double now);
    void finish(bool ok, const std::string& why);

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
    int finalScore_ = 0;
    bool overSeen_ = false;
    double overAt_ = 0;
    double homeTapAt_ = -10;
    bool finished_ = false;
    bool ok_ = true;
    std::string failure_;
};

// Installs the script runner's `place`/`rotate` targets; they answer from whatever game screen runs.
void installScriptGameTargets();
// Design-space points of a tray piece and of the drop that puts its head square on (row, col).
bool trayPieceTouchPoint(int slot, eng::Vec2& out);
bool trayDropTouchPoint(int slot, int row, int col, eng::Vec2& out);

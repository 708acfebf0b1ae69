#pragma once
// The leaderboard flow both screens with a leaderboard button follow (the home screen and the
// game-over screen): two boards, the high board for best classic scores above 500,000 and the
// regular board for the others. Their identifiers are remote configuration values
// ("rank_board_high", "rank_board_regular"), with built-in defaults when unset.
//
// The button: when the service is connected, submit the best classic score and show a board.
// Otherwise the connected callback is set to a plain function that reads the best score when it
// runs and does the same two steps, and the service is asked to connect. The callback holds
// nothing of the screen that asked, so a sign-in reported after that screen has gone touches
// nothing of it. A screen that wants no late sign-in to open a board clears the slot when it
// leaves: GameCenterPlatform::clearConnectedCallback() (the game-over screen does, from onExit).
//
// Main thread only.

#include <string>

class RankBoard {
public:
    static constexpr int kHighBoardAbove = 500000;
    static constexpr const char* kHighBoardKey = "rank_board_high";
    static constexpr const char* kRegularBoardKey = "rank_board_regular";
    static constexpr const char* kDefaultHighBoard = "corvanta.classic.high";
    static constexpr const char* kDefaultRegularBoard = "corvanta.classic";

    // The identifiers, read from remote configuration each time (an empty value means unset).
    static std::string highBoardId();
    static std::string regularBoardId();

    // The button's flow, with the best classic score (GameData::getBestScoreNum).
    static void onRankButton();
    // When connected: the score goes to the high board above 500,000, else to the regular board.
    static void submitScore(int score);
    // When connected: asks for the player's entry on the high board (logged as
    // "showRankBoard strBest = %s") and opens the board boardToShow chooses.
    static void showRankBoard();

    // The choice, without the service: the high board when the entry's leading decimal number is
    // above 500,000, else the high board when the best score is above 500,000, else the regular one.
    static std::string boardToShow(const std::string& highBoardEntry, int bestScore);
    static std::string boardForScore(int score);
    // The leading decimal number of a text ("+" or "-" allowed before the digits, no blanks);
    // false when the text does not begin with one. Numbers too large for 64 bits saturate.
    static bool readLeadingNumber(const std::string& text, long long& value);

    RankBoard() = delete;
};

/*
 * Picks a leaderboard by score, submits to it and opens one, with GameCenterPlatform as the way to
 * the service and GameData as the source of the best score. A button press either runs
 * submitAndShow() at once or leaves it in the connected callback and asks for sign-in, so both
 * ways end in the same steps. Submitting and showing each check the connection themselves and do
 * nothing without it.
 */
#include "platform/RankBoard.h"

#include <climits>

#include "data/GameData.h"
#include "engine/Log.h"
#include "platform/CPlatformDelegate.h"
#include "platform/GameCenterPlatform.h"

namespace {

std::string configured(const char* key, const char* fallback) {
    const std::string value = CPlatformDelegate::getRemoteStringValue(key);
    return value.empty() ? std::string(fallback) : value;
}

// What the connected callback does: nothing of any screen, the best score read when it runs.
void submitAndShow() {
    // Submitting comes first, so the best score has been sent before the board opens.
    RankBoard::submitScore(GameData::getInstance()->getBestScoreNum());
    RankBoard::showRankBoard();
}

}  // namespace

std::string RankBoard::highBoardId() {
    return configured(kHighBoardKey, kDefaultHighBoard);
}

std::string RankBoard::regularBoardId() {
    return configured(kRegularBoardKey, kDefaultRegularBoard);
}

bool RankBoard::readLeadingNumber(const std::string& text, long long& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Without a digit after the optional sign, `value` is left untouched.
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
        return false;
    unsigned long long v = 0;
    const unsigned long long cap = static_cast<unsigned long long>(LLONG_MAX);
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const unsigned d = static_cast<unsigned>(text[i] - '0');
        // Tested before multiplying: v * 10 + d would pass the cap exactly when v > (cap - d) /
        // 10. Once at the cap v stays there, and its negative still fits.
        v = v > (cap - d) / 10 ? cap : v * 10 + d;
    }
    value = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
    return true;
}

std::string RankBoard::boardForScore(int score) {
    // The limit itself is excluded: 500000 goes to the regular board, 500001 to the high one.
    return score > kHighBoardAbove ? highBoardId() : regularBoardId();
}

// Reading stops at the first non-digit, so "600000 pts" picks the high board even with a best
// score of 0. A low or unreadable entry leaves the choice to the best score.
std::string RankBoard::boardToShow(const std::string& highBoardEntry, int bestScore) {
    long long entry = 0;
    if (!highBoardEntry.empty() && readLeadingNumber(highBoardEntry, entry) && entry > kHighBoardAbove)
        return highBoardId();
    return boardForScore(bestScore);
}

void RankBoard::submitScore(int score) {
    GameCenterPlatform* gc = GameCenterPlatform::getInstance();
    if (!gc->isConnected())
        return;
    gc->submitScore(boardForScore(score), score);
}

void RankBoard::showRankBoard() {
    GameCenterPlatform* gc = GameCenterPlatform::getInstance();
    if (!gc->isConnected())
        return;
    const std::string entry = gc->getRank(highBoardId());
    eng::logTrace("showRankBoard strBest = %s", entry.c_str());
    gc->showLeaderboard(boardToShow(entry, GameData::getInstance()->getBestScoreNum()));
}

void RankBoard::onRankButton() {
    GameCenterPlatform* gc = GameCenterPlatform::getInstance();
    if (gc->isConnected()) {
        submitAndShow();
        return;
    }
    // Set before connecting, so the report cannot find the slot empty.
    gc->setConnectedCallback(&submitAndShow);
    gc->connectForcely();
}

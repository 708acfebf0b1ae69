#include "platform/StandInBoard.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <set>

#include "data/split.h"
#include "engine/Director.h"
#include "engine/JniVm.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "platform/AdsMode.h"
#include "platform/CPlatformCallbacks.h"
#include "platform/RankBoard.h"
#include "platform/StandInPages.h"

namespace {

// Written as UTF-8 bytes, so the separators do not depend on the compiler's character sets.
constexpr const char* kEntrySep = "\xE2\x95\x8F";  // ╏
constexpr const char* kFieldSep = "\xE2\x94\x83";  // ┃
constexpr const char* kPrefix = "standin.";

// Guards g_hook; it is held just long enough to set, test or copy the hook, not while the hook
// runs.
std::mutex g_hookMutex;
StandInBoard::ShowHook g_hook;

eng::KeyValueStore& store() {
    return eng::KeyValueStore::get();
}

// A whole non-negative decimal score that fits in 32 bits, or false.
bool readScore(const std::string& text, int& out) {
    // readLeadingNumber() accepts a sign and ignores what follows the digits, so both are ruled
    // out here: "+5", "12a" and "2147483648" all fail. `out` changes only on success.
    long long v = 0;
    if (text.empty() || text[0] == '+' || text[0] == '-' || !RankBoard::readLeadingNumber(text, v))
        return false;
    if (text.find_first_not_of("0123456789") != std::string::npos || v > 2147483647LL)
        return false;
    out = static_cast<int>(v);
    return true;
}

// One warning per stored key that does not read, not one per look.
void warnOnce(const std::string& key) {
    static std::mutex mutex;
    static std::set<std::string> seen;
    std::lock_guard<std::mutex> lock(mutex);
    if (seen.insert(key).second)
        eng::logWarning("platform stand-in: %s holds entries that do not read; they are left out",
                        key.c_str());
}

// Ids are stored one per line in the order they were unlocked. Empty pieces are dropped, so an
// unset key gives an empty list.
std::vector<std::string> unlockedIds() {
    std::vector<std::string> ids;
    for (const std::string& id : split(store().getStringForKey(StandInBoard::kUnlockedKey, ""), "\n"))
        if (!id.empty())
            ids.push_back(id);
    return ids;
}

}  // namespace

const std::vector<StandInBoard::Rival>& StandInBoard::rivals() {
    static const std::vector<Rival> kRivals = {
        {"Mira", 812400}, {"Jonas", 564000}, {"Aiko", 233500}, {"Tobias", 98200}, {"Lena", 41750},
    };
    return kRivals;
}

// Works byte by byte: a non-ASCII character becomes one '_' for each of its UTF-8 bytes. Names
// that differ only in replaced characters share a key, as "a b" and "a/b" both give "a_b".
std::string StandInBoard::safeBoardName(const std::string& board) {
    std::string s = board;
    for (char& c : s) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-';
        if (!plain)
            c = '_';
    }
    return s;
}

// The board "corvanta.classic" gives "standin.board.corvanta.classic". The rivals' text and the
// player's score have separate keys, so submitting a score never rewrites the rivals.
std::string StandInBoard::boardKey(const std::string& board) {
    return std::string(kPrefix) + "board." + safeBoardName(board);
}

std::string StandInBoard::scoreKey(const std::string& board) {
    return std::string(kPrefix) + "score." + safeBoardName(board);
}

void StandInBoard::seed(const std::string& board) {
    const std::string key = boardKey(board);
    // A board that already has text is left as it is, so submit() can seed on every call.
    if (!store().getStringForKey(key, "").empty())
        return;
    std::string text;
    // Produces "Mira:812400|Jonas:564000|..." with no separator at either end, the form entries()
    // reads back.
    for (const Rival& r : rivals())
        text += (text.empty() ? "" : "|") + std::string(r.name) + ":" + std::to_string(r.score);
    store().setStringForKey(key, text);
}

void StandInBoard::submit(const std::string& board, int score) {
    seed(board);
    const std::string key = scoreKey(board);
    int best = 0;
    // Only a higher score is written: with "900" stored, 900 changes nothing and 901 replaces it.
    // A stored text that does not read counts as no score and is overwritten.
    if (readScore(store().getStringForKey(key, ""), best) && best >= score)
        return;
    store().setStringForKey(key, std::to_string(score));
}

// An unset score is silently empty, an unreadable one is empty with a warning. A good one is
// formatted anew from the number, so a stored "007" comes back as "7".
std::string StandInBoard::playerEntry(const std::string& board) {
    const std::string key = scoreKey(board);
    const std::string text = store().getStringForKey(key, "");
    int score = 0;
    if (text.empty())
        return std::string();
    if (!readScore(text, score)) {
        warnOnce(key);
        return std::string();
    }
    return std::to_string(score);
}

// Does not seed: a board without stored rivals lists the player alone, or nothing when there is no
// score either.
std::vector<StandInBoard::Entry> StandInBoard::entries(const std::string& board) {
    std::vector<Entry> list;
    const std::string key = boardKey(board);
    bool bad = false;
    for (const std::string& item : split(store().getStringForKey(key, ""), "|")) {
        if (item.empty())
            continue;
        // The last colon splits the item, so a name may contain colons: "A:B:10" is "A:B" with 10
        // points.
        const size_t colon = item.rfind(':');
        int score = 0;
        if (colon == std::string::npos || colon == 0 || !readScore(item.substr(colon + 1), score)) {
            // Only noted here, so a board with several bad items calls for a single warning after
            // the loop.
            bad = true;
            continue;
        }
        list.push_back(Entry{item.substr(0, colon), score, false});
    }
    if (bad)
        warnOnce(key);
    const std::string mine = playerEntry(board);
    int score = 0;
    // An empty entry does not read as a score, so a player who has none gets no row.
    if (readScore(mine, score))
        list.push_back(Entry{kPlayerName, score, true});
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
        if (a.score != b.score)
            return a.score > b.score;
        // On equal scores the player stands below the rivals: `a` goes first exactly when `b` is
        // the player. With 564000 the player is listed after Jonas.
        if (a.player != b.player)
            return b.player;
        return a.name < b.name;
    });
    return list;
}

void StandInBoard::unlock(const std::string& achievement) {
    // The newline separates stored ids, so an id containing one would read back as two.
    if (achievement.empty() || achievement.find('\n') != std::string::npos)
        return;
    std::vector<std::string> ids = unlockedIds();
    if (std::find(ids.begin(), ids.end(), achievement) != ids.end())
        return;
    ids.push_back(achievement);
    std::string text;
    for (const std::string& id : ids) text += (text.empty() ? "" : "\n") + id;
    store().setStringForKey(kUnlockedKey, text);
}

// Configured entries keep their order, with the unlocked ones rewritten; unlocked ids that no full
// entry names are appended after them. Nothing is stored, so each call reflects the unlocks of
// that moment.
std::string StandInBoard::cupList(const std::string& configured) {
    const std::vector<std::string> unlocked = unlockedIds();
    std::set<std::string> named;
    std::string out;
    for (const std::string& entry : split(configured, kEntrySep)) {
        if (entry.empty())
            continue;
        std::vector<std::string> fields = split(entry, kFieldSep);
        std::string text = entry;
        // An entry with fewer than six fields passes through unchanged and does not count as
        // naming its id, so an unlocked id found only there still gets an entry of its own below.
        if (fields.size() >= 6) {
            named.insert(fields[0]);
            if (std::find(unlocked.begin(), unlocked.end(), fields[0]) != unlocked.end()) {
                // The sixth field is "0" for an unlocked cup, here and in the appended entries:
                // "a┃n┃d┃1┃1┃1" becomes "a┃n┃d┃1┃1┃0".
                fields[5] = "0";
                text.clear();
                for (size_t i = 0; i < fields.size(); ++i) text += (i ? kFieldSep : "") + fields[i];
            }
        }
        out += (out.empty() ? "" : kEntrySep) + text;
    }
    for (const std::string& id : unlocked) {
        if (named.count(id))
            continue;
        // For an id "x" this appends "x┃Cup┃Month complete┃1┃1┃0", the same six fields a
        // configured entry has.
        out += (out.empty() ? "" : kEntrySep) + id + kFieldSep + "Cup" + kFieldSep + "Month complete" +
               kFieldSep + "1" + kFieldSep + "1" + kFieldSep + "0";
    }
    return out;
}

void StandInBoard::share(const std::string& text) {
    eng::logInfo("platform stand-in: shared text: %s", text.c_str());
    store().setStringForKey(kLastShareKey, text);
}

void StandInBoard::setShowHook(ShowHook hook) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_hook = std::move(hook);
}

bool StandInBoard::hasShowHook() {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    return static_cast<bool>(g_hook);
}

void StandInBoard::requestShow(const std::string& board) {
    if (!CPlatformCallbacks::isGateOpen())
        return;
    // The board name is captured by value because the task may run after the caller has returned.
    eng::Director::getInstance()->runOnMainThread([board]() {
        ShowHook hook;
        {
            std::lock_guard<std::mutex> lock(g_hookMutex);
            // Copied under the lock and called outside it: a hook that calls setShowHook() would
            // otherwise lock a mutex its own thread holds.
            hook = g_hook;
        }
        if (hook)
            hook(board);
    });
}

// ---- the Java stand-in's desktop natives -------------------------------------------------------------
// Called by the Java stand-in's methods, which the game calls on its main thread. Only "standin."
// keys are reachable, and nothing at all once the game's shut-down has closed the platform gate.

namespace {

bool isStandInKey(const std::string& key) {
    // compare() clamps the length, so a key shorter than the prefix just compares unequal.
    return key.compare(0, std::char_traits<char>::length(kPrefix), kPrefix) == 0;
}

// A closed gate, a key outside the prefix and an unset key all answer with an empty text, so Java
// cannot tell them apart.
jstring JNICALL nativeStoreGet(JNIEnv* env, jclass, jstring key) {
    std::string value;
    if (CPlatformCallbacks::isGateOpen()) {
        const std::string k = eng::JniVm::toUtf8(env, key);
        if (isStandInKey(k))
            value = store().getStringForKey(k, "");
    }
    return eng::JniVm::newString(env, value);
}

void JNICALL nativeStorePut(JNIEnv* env, jclass, jstring key, jstring value) {
    if (!CPlatformCallbacks::isGateOpen())
        return;
    const std::string k = eng::JniVm::toUtf8(env, key);
    if (isStandInKey(k))
        store().setStringForKey(k, eng::JniVm::toUtf8(env, value));
}

// The Java stand-in's rewarded video in overlay mode: "reward:SECONDS" or "full:SECONDS". The
// overlay is the app's (the same one the in-process stand-in opens); its answer goes back as the
// platform's video report. Without an overlay (headless tools) the video plays unseen and pays
// out, as instant mode does; an unreadable length counts as 3 s.
void showJavaVideo(const std::string& arg) {
    const size_t colon = arg.find(':');
    // Without a colon the length is npos and the whole text is compared, so a bare "full" works
    // and takes the 3 s default. Any other word counts as a reward video.
    const bool full = arg.compare(0, colon, "full") == 0;
    float seconds = 3.f;
    if (colon != std::string::npos) {
        const char* text = arg.c_str() + colon + 1;
        char* end = nullptr;
        const double v = std::strtod(text, &end);
        // Accepts a complete number from 0 to 600: "reward:12.5" plays 12.5 s, while "reward:601"
        // and "reward:10s" fall back to 3 s with a warning.
        if (end != text && *end == '\0' && std::isfinite(v) && v >= 0 && v <= 600)
            seconds = static_cast<float>(v);
        else
            eng::logWarning("platform stand-in: video length '%s' unreadable, 3 s instead", text);
    }
    eng::Director::getInstance()->runOnMainThread([full, seconds]() {
        // Captures nothing, so the overlay can keep a copy and answer long after this task has
        // ended.
        auto report = [](bool rewarded) {
            CPlatformCallbacks::report(rewarded ? CPlatformCallbacks::Report::RewardedAdViewed
                                                : CPlatformCallbacks::Report::RewardedAdCanceled);
        };
        // The hook is looked up when the task runs, so one installed after the request was posted
        // still counts.
        if (const VideoOverlayHook hook = videoOverlayHook())
            hook(full, seconds, report);
        else
            report(true);
    });
}

// An unknown word does nothing. Leaderboard and video requests are posted to the main thread,
// while sharing logs and stores on the calling thread.
void JNICALL nativeDesktopShow(JNIEnv* env, jclass, jstring what, jstring arg) {
    if (!CPlatformCallbacks::isGateOpen())
        return;
    const std::string w = eng::JniVm::toUtf8(env, what);
    const std::string a = eng::JniVm::toUtf8(env, arg);
    if (w == "leaderboard")
        StandInBoard::requestShow(a);
    else if (w == "share")
        StandInBoard::share(a);
    else if (w == "video")
        showJavaVideo(a);
    else if (w == "web")
        StandInPages::open(a);
}

jlong JNICALL nativeWallClockMillis(JNIEnv*, jclass) {
    // Widened to 64 bits before multiplying, so the product cannot overflow a narrower type. The
    // result moves in steps of 1000.
    return static_cast<jlong>(eng::WallClock::now()) * 1000;
}

// JNINativeMethod holds its function as void*, so the type is lost here and the compiler cannot
// check it against the signature text beside it.
template <class F>
void* fn(F f) {
    return reinterpret_cast<void*>(f);
}

// Name, signature and C++ parameters must change together with the Java declaration: registration
// looks up the name and signature in the class, but nothing compares them with the function
// pointer. The casts are there because the desktop JDK declares the text members as char*.
const JNINativeMethod kNatives[] = {
    {const_cast<char*>("storeGet"), const_cast<char*>("(Ljava/lang/String;)Ljava/lang/String;"),
     fn(&nativeStoreGet)},
    {const_cast<char*>("storePut"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)V"),
     fn(&nativeStorePut)},
    {const_cast<char*>("desktopShow"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)V"),
     fn(&nativeDesktopShow)},
    {const_cast<char*>("wallClockMillis"), const_cast<char*>("()J"), fn(&nativeWallClockMillis)},
};

}  // namespace

const JNINativeMethod* StandInBoard::javaNatives(int& count) {
    // Derived from the table, so a new row is counted without further change. The returned pointer
    // refers to static storage and is not the caller's to free.
    count = static_cast<int>(sizeof kNatives / sizeof kNatives[0]);
    return kNatives;
}

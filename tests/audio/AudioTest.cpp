/*
 * Checks how Audio turns the game's requests into engine calls: which explosion sound a streak
 * picks, when an effect is started or held back, and what the music and sound switches do.
 * Requests go in through the Audio instance, and results are read from the engine's effect history
 * and playing state, the log and the key-value store. Two clocks matter: the pinned wall clock
 * decides whether a streak goes on, while the frame clock decides whether a repeated effect is a
 * duplicate, so a test must move the one it depends on.
 */
#include <vector>

#include "AudioFixture.h"

namespace {

using AudioTest = test::AudioFixture;

// The explosion sounds the game asked for, in order (digits of "audio/blockExplode%d.mp3").
std::vector<int> explodeSounds() {
    // Reads the single character after the prefix, so "audio/blockExplode3.mp3" gives '3' - '0' =
    // 3. Effects with another prefix are passed over, and the order of the history is kept.
    std::vector<int> out;
    const std::string prefix = "audio/blockExplode";
    for (const auto& e : eng::AudioEngine::get().effectHistory())
        if (e.path.compare(0, prefix.size(), prefix) == 0)
            out.push_back(e.path[prefix.size()] - '0');
    return out;
}

// The first clear has no gap, so `sounds` holds one entry more than `gaps`.
struct StreakCase {
    const char* name;
    int startHour, startMinute, startSecond;
    std::vector<int> gaps;  // seconds before each clear after the first
    std::vector<int> sounds;
};
void PrintTo(const StreakCase& c, std::ostream* os) {
    *os << c.name;
}

class ExplodeStreak : public test::AudioFixture, public ::testing::WithParamInterface<StreakCase> {};

// With gaps of 3, 10 and 3 from 12:00:00, the clears fall at 12:00:00, 12:00:03, 12:00:13 and
// 12:00:16 and play 0, 1, 0, 1.
TEST_P(ExplodeStreak, PicksTheSoundOfTheStreak) {
    const StreakCase& c = GetParam();
    setLocalTime(c.startHour, c.startMinute, c.startSecond);
    Audio* audio = Audio::getInstance();
    audio->playExplodeEffect();
    for (int gap : c.gaps) {
        // The wall clock sets the gap that the streak is judged by. The frame step matters when a
        // sound repeats, as 4 does in the first case: the same effect asked twice in one frame
        // starts once.
        eng::WallClock::advanceBy(gap);
        advance(1.0 / 60);  // clears come in frames of their own
        audio->playExplodeEffect();
    }
    EXPECT_EQ(explodeSounds(), c.sounds);
}

// Gaps of 9 and 10 seconds pin the limit from both sides. From 23:59:59, a gap of 3600 ends at
// 00:59:59 on the next day and is still expected to continue the streak. The start at 00:00:05
// shows that a time of day under ten seconds does not make a first clear look like a second.
INSTANTIATE_TEST_SUITE_P(
    Audio, ExplodeStreak,
    ::testing::Values(
        StreakCase{
            "SixClearsThreeSecondsApartClimbAndStayAtFour", 12, 0, 0, {3, 3, 3, 3, 3}, {0, 1, 2, 3, 4, 4}},
        StreakCase{"TenSecondsStartsAgain", 12, 0, 0, {3, 10, 3}, {0, 1, 0, 1}},
        StreakCase{"NineSecondsKeepsTheStreak", 12, 0, 0, {9, 9}, {0, 1, 2}},
        StreakCase{"AcrossMidnightTheStreakGoesOn", 23, 59, 57, {3, 3, 3}, {0, 1, 2, 3}},
        StreakCase{"LongAfterMidnightStillCountsAsSoon", 23, 59, 59, {3600}, {0, 1}},
        StreakCase{"FirstClearOfTheDayPlaysZero", 0, 0, 5, {}, {0}}),
    [](const ::testing::TestParamInfo<StreakCase>& p) { return std::string(p.param.name); });

// One clear made in silence moves the index to 1, so a streak does not depend on the switch. The
// missing log line shows that playEffect gives up before it logs.
TEST_F(AudioTest, SoundOffSilencesEffectsAndTheStreakStillCounts) {
    Audio* audio = Audio::getInstance();
    audio->setSoundCanPlay(false);
    EXPECT_EQ(audio->playEffect("audio/click.mp3", false), -1);
    audio->preloadEffect("audio/click.mp3");
    audio->playExplodeEffect();
    EXPECT_TRUE(engine().effectHistory().empty());
    EXPECT_FALSE(logged("Audio::playEffect"));
    EXPECT_EQ(audio->getExplodeIndex(), 1);
}

// Six requests give five starts: only the second click, made in the same frame as the first, is
// merged, and it gets the first one's handle back.
TEST_F(AudioTest, TheSameEffectAskedTwiceInOneFrameStartsOnce) {
    Audio* audio = Audio::getInstance();
    const int first = audio->playEffect("audio/click.mp3");
    EXPECT_EQ(audio->playEffect("audio/click.mp3"), first) << "a tap's click and its handler's";
    EXPECT_NE(audio->playEffect("audio/popup.mp3"), first);
    advance(1.0 / 60);
    EXPECT_NE(audio->playEffect("audio/click.mp3"), first) << "the next frame starts it again";
    // The earlier popup belongs to the previous frame, so the pair of loops here tests two looped
    // requests within one frame.
    const int looped = audio->playEffect("audio/popup.mp3", true);
    EXPECT_NE(audio->playEffect("audio/popup.mp3", true), looped) << "a loop is asked for on purpose";
    std::vector<std::string> starts;
    for (const auto& e : engine().effectHistory()) starts.push_back(e.path);
    EXPECT_EQ(starts, (std::vector<std::string>{"audio/click.mp3", "audio/popup.mp3", "audio/click.mp3",
                                                "audio/popup.mp3", "audio/popup.mp3"}));
}

// The effect is looped so that it cannot run out before its playing state is checked.
TEST_F(AudioTest, PlayEffectLogsAroundThePlayAndReturnsTheHandle) {
    Audio* audio = Audio::getInstance();
    int id = audio->playEffect("audio/click.mp3", true);
    EXPECT_GE(id, 1);
    EXPECT_TRUE(engine().isEffectPlaying(id));
    EXPECT_FLOAT_EQ(engine().effectHistory().back().volume, 1.0f);
    EXPECT_TRUE(logged("Audio::playEffect:audio/click.mp3 >>"));
    EXPECT_TRUE(logged("Audio::playEffect:audio/click.mp3, id = " + std::to_string(id) + " <<"));
}

// playEffect returns -1 when sound is off, so a caller can hand its result to stopEffect without
// testing it first.
TEST_F(AudioTest, StopEffectOnlyForRealHandlesAndWhileSoundIsOn) {
    Audio* audio = Audio::getInstance();
    int id = audio->playEffect("audio/click.mp3", true);
    audio->stopEffect(0);
    audio->stopEffect(-1);
    EXPECT_TRUE(engine().isEffectPlaying(id));
    audio->setSoundCanPlay(false);
    audio->stopEffect(id);  // sounds already playing go on
    EXPECT_TRUE(engine().isEffectPlaying(id));
    audio->stopAllEffects();  // the background hook stops them regardless of the switch
    EXPECT_FALSE(engine().isEffectPlaying(id));
    audio->setSoundCanPlay(true);
    int again = audio->playEffect("audio/click.mp3", true);
    audio->stopEffect(again);
    EXPECT_FALSE(engine().isEffectPlaying(again));
}

// Both the Audio instance and the shared store are dropped, or the values could come from memory
// instead of the file.
TEST_F(AudioTest, SwitchesPersistAcrossInstances) {
    Audio* audio = Audio::getInstance();
    EXPECT_TRUE(audio->getMusicCanPlay());
    EXPECT_TRUE(audio->getSoundCanPlay());
    audio->setMusicCanPlay(false);
    audio->setSoundCanPlay(false);
    Audio::purgeInstance();
    eng::KeyValueStore::resetShared();  // read back from the file, as a new launch does
    audio = Audio::getInstance();
    EXPECT_FALSE(audio->getMusicCanPlay());
    EXPECT_FALSE(audio->getSoundCanPlay());
    // The default passed is true, so a false can only come from a stored value.
    EXPECT_FALSE(eng::KeyValueStore::get().getBoolForKey("music", true));
    EXPECT_FALSE(eng::KeyValueStore::get().getBoolForKey("sound", true));
}

// Switching on marks music as started although no track was ever given, so getMusicStarted() does
// not prove that the engine has one.
TEST_F(AudioTest, MusicOnBeforeAnyMusicOnlyMarksItStarted) {
    Audio* audio = Audio::getInstance();
    audio->setMusicCanPlay(false);
    EXPECT_FALSE(audio->getMusicStarted());
    audio->setMusicCanPlay(true);
    EXPECT_TRUE(audio->getMusicStarted());
    EXPECT_EQ(engine().currentMusic(), "");
    EXPECT_TRUE(engine().effectHistory().empty());
}

// Playing needs both a started track and the switch on. While it is off, resume and a new
// playMusic change nothing; switching it on resumes the paused track without another playMusic.
TEST_F(AudioTest, MusicSwitchPausesAndResumesStartedMusic) {
    addSound("audio/theme.mp3");
    Audio* audio = Audio::getInstance();
    audio->playMusic("audio/theme.mp3", true);
    EXPECT_TRUE(engine().isMusicPlaying());
    audio->setMusicCanPlay(false);
    EXPECT_TRUE(engine().isMusicPaused());
    audio->resumeBackgroundMusic();  // the switch is off: stays paused
    EXPECT_TRUE(engine().isMusicPaused());
    audio->playMusic("audio/theme.mp3", true);  // off: ignored
    EXPECT_TRUE(engine().isMusicPaused());
    audio->setMusicCanPlay(true);
    EXPECT_TRUE(engine().isMusicPlaying());
    // With the switch on, pause and resume act directly on the engine.
    audio->pauseBackgroundMusic();
    EXPECT_TRUE(engine().isMusicPaused());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(engine().isMusicPlaying());
}

}  // namespace

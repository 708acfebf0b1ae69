// A scripted classic game in the real binary with the SDL_mixer backend on SDL's disk driver
// (CORVANTA_AUDIO=sdl_mixer, SDL_AUDIODRIVER=disk): the file it writes holds the place sound at
// the drop and the line-clear explosion at the clear, at the moments the event trace gives.

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestEnv.h"
#include "support/kit/Files.h"
#include "support/kit/Process.h"

namespace {

constexpr double kRate = 44100;
constexpr int kBuffer = 1024;  // the backend's mixer buffer, in frames

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the game with these arguments and extra environment; stdout and stderr go to `outFile`.
int runGame(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::string& outFile) {
    kit::RunOptions options;
    options.env = env;
    options.mergeStderr = true;
    const kit::RunResult r = kit::run(CORVANTA_EXE, args, options);
    kit::writeFile(outFile, r.out);
    return r.exitedWith(r.exitCode) ? r.exitCode : -1;
}

// Row 0 full but for its last cell, and three single squares in the tray: the first drop clears it.
std::string preparedGameInfo() {
    std::string board;
    for (int i = 0; i < 100; ++i) board += std::string(i ? "," : "") + (i < 9 ? "3&0" : "0&0");
    return "50;" + board + ";0&2&'0,0&4&'0,0&6&'0,;0;0&0";
}

const char* kScript =
    "expect-node btn_play 10\n"
    "press btn_play\n"
    "expect-event refresh_cell 10\n"
    "wait 0.5\n"
    "place 0 0 9\n"
    "expect-event score 3\n"
    "wait 1.5\n"
    "quit\n";

// Left channel of the 16-bit stereo file the disk driver wrote.
std::vector<double> leftChannel(const std::string& raw) {
    std::vector<double> out(raw.size() / 4);
    for (size_t i = 0; i < out.size(); ++i) {
        int16_t v;
        std::memcpy(&v, raw.data() + 4 * i, 2);
        out[i] = v;
    }
    return out;
}

// The first `frames` of a pack sound's left channel, decoded by SDL_mixer in the device format
// the backend opens (16-bit stereo, 44.1 kHz), so it is sample for sample what the game mixed.
std::vector<double> templateOf(const std::string& path, size_t frames) {
    std::string bytes = readFile(test::builtAssetsDir() + "/" + path);
    std::vector<double> out;
    Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!c)
        return out;
    const int16_t* s = reinterpret_cast<const int16_t*>(c->abuf);
    for (size_t i = 0; i < frames && 2 * i < c->alen / 2; ++i) out.push_back(s[2 * i]);
    Mix_FreeChunk(c);
    return out;
}

// Where the template matches the recording best (normalised cross-correlation), and how well.
struct Match {
    long at = -1;
    double score = -1;
};
Match bestMatch(const std::vector<double>& x, const std::vector<double>& t) {
    Match m;
    if (t.empty() || x.size() < t.size())
        return m;
    double tt = 0;
    for (double v : t) tt += v * v;
    std::vector<double> energy(x.size() + 1, 0.0);  // prefix sums of x squared
    for (size_t i = 0; i < x.size(); ++i) energy[i + 1] = energy[i] + x[i] * x[i];
    for (size_t o = 0; o + t.size() <= x.size(); ++o) {
        const double xx = energy[o + t.size()] - energy[o];
        if (xx < 1e-3 * tt)
            continue;  // silence
        double dot = 0;
        for (size_t i = 0; i < t.size(); ++i) dot += x[o + i] * t[i];
        const double score = dot / std::sqrt(xx * tt);
        if (score > m.score) {
            m.score = score;
            m.at = static_cast<long>(o);
        }
    }
    return m;
}

class DiskAudioAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::makeTempDir("corvanta-disk-audio");
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        mixer_ = SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, kBuffer) == 0;
    }
    void TearDown() override {
        if (mixer_)
            Mix_CloseAudio();
        SDL_Quit();
        test::removeTree(dir_);
    }
    std::string dir_;
    bool mixer_ = false;
};

TEST_F(DiskAudioAppTest, PlaceAndClearSoundsSitInTheFileAtTheTraceMoments) {
    ASSERT_TRUE(mixer_) << SDL_GetError();
    const std::string data = dir_ + "/data", script = dir_ + "/script.txt", raw = dir_ + "/played.raw";
    std::ofstream(script) << kScript;
    ASSERT_EQ(runGame({"--data-dir", data, "--set-store", "gameInfo=text:" + preparedGameInfo(),
                       "--set-store", "toturialGuided=bool:true", "--dump-store"},
                      {}, dir_ + "/prep.log"),
              0)
        << readFile(dir_ + "/prep.log");
    const int exit = runGame({"--headless", "--seed", "11", "--clock", "1766448000", "--platform", "stub",
                              "--data-dir", data, "--script", script, "--events", dir_ + "/events.tsv"},
                             {"CORVANTA_AUDIO=sdl_mixer", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw},
                             dir_ + "/run.log");
    const std::string log = readFile(dir_ + "/run.log");
    ASSERT_EQ(exit, 0) << log;

    // The backend names the game time of the file's first sample.
    const std::string mark = "paced by the game clock from ";
    const size_t at = log.find(mark);
    ASSERT_NE(at, std::string::npos) << log;
    const double origin = std::atof(log.c_str() + at + mark.size());

    // The clear is the "score" of the drop (110: the square and the line); the drop was 0.1 s before.
    const std::string trace = readFile(dir_ + "/events.tsv");
    double clearAt = -1, trayAt = -1;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\tscore\t110") != std::string::npos)
            clearAt = std::atof(line.c_str()) - origin;
        if (trayAt < 0 && line.find("\trefresh_cell\t") != std::string::npos)
            trayAt = std::atof(line.c_str()) - origin;
    }
    ASSERT_GT(clearAt, 0) << trace;
    ASSERT_GT(trayAt, 0) << trace;
    const double dropAt = clearAt - 0.1;

    std::vector<double> played = leftChannel(readFile(raw));
    ASSERT_GT(played.size(), static_cast<size_t>((clearAt + 1.0) * kRate))
        << "the file reaches the end of the game";
    const size_t head = static_cast<size_t>(0.03 * kRate);  // the first 30 ms of each sound
    std::vector<double> place = templateOf("audio/blockplace.mp3", head);
    std::vector<double> clear = templateOf("audio/blockExplode0.mp3", head);
    ASSERT_EQ(place.size(), head);
    ASSERT_EQ(clear.size(), head);

    // A start is made at the first mixer buffer boundary at or after its game time.
    const double late = kBuffer / kRate + 0.002, early = 0.002;
    Match p = bestMatch(played, place);
    EXPECT_GT(p.score, 0.98) << "the place sound is in the file";
    EXPECT_GE(p.at / kRate, dropAt - early) << "place sound at " << p.at / kRate << ", drop at " << dropAt;
    EXPECT_LE(p.at / kRate, dropAt + late) << "place sound at " << p.at / kRate << ", drop at " << dropAt;
    Match c = bestMatch(played, clear);
    EXPECT_GT(c.score, 0.98) << "the clear sound is in the file";
    EXPECT_GE(c.at / kRate, clearAt - early) << "clear sound at " << c.at / kRate << ", clear at " << clearAt;
    EXPECT_LE(c.at / kRate, clearAt + late) << "clear sound at " << c.at / kRate << ", clear at " << clearAt;
    // Nothing sounded between the restored tray and the drop (the home screen's play button clicks
    // before that).
    double before = 0;
    for (size_t i = static_cast<size_t>(trayAt * kRate); i < static_cast<size_t>(p.at); ++i)
        before = std::max(before, std::fabs(played[i]));
    EXPECT_LT(before, 8.0) << "sound before the drop";
    EXPECT_LT(p.at, c.at) << "the drop sounds before the clear";
}

}  // namespace

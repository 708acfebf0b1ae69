#include "Sounds.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "Pack.h"
#include "Sound.h"
#include "SoundLevel.h"
#include "SoundMp3.h"

namespace assetgen {

namespace {

// Levels: the set is matched by role. Interface sounds sit a little under the play, the play under
// the moments that reward; the explosions climb half a unit with the streak.
constexpr double kUi = -20.0, kPlay = -18.0, kReward = -16.0;
// No sample goes above this before encoding (the decoder's overshoot stays under full scale).
constexpr double kCeilingDb = -1.5;
// No decoded sample of a shipped sound goes above this.
constexpr double kDecodedPeakDb = -0.5;

using gm::kDrums;

struct Design {
    std::string path;
    double target;
    std::function<Sound(FontSynth&)> make;
};

// An instrument part mixed into a sound: programs by channel, the notes, and its gain.
void part(Sound& s, FontSynth& fs, const std::vector<int>& programs, const std::vector<Note>& notes,
          double gain, const std::vector<PitchBend>& bends = {}) {
    s.mix(fs.render(programs, notes, s.seconds(), bends), 0.0, gain);
}

// Notes of one instrument on channel 0 in a row, `step` apart.
std::vector<Note> run(const std::vector<int>& keys, double start, double step, double length, int velocity,
                      int channel = 0) {
    std::vector<Note> notes;
    for (size_t i = 0; i < keys.size(); ++i)
        notes.push_back({start + step * i, length, channel, keys[i], velocity});
    return notes;
}

std::vector<Note> join(std::vector<Note> a, const std::vector<Note>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// --- Interface -------------------------------------------------------------------------------

Sound click(FontSynth&) {
    // A crisp, soft tick: a short high ping over a breath of filtered noise.
    Sound s(0.09);
    s.tone(0, 0.045, 2400, 1700, Wave::Sine, 0.8, 0.0008);
    s.fm(0, 0.03, 1200, 2.0, 1.5, 0.35, 0.0005);
    s.noiseBand(0, 0.018, 3500, 2500, 1.5, 0.5, 1, 0.0005);
    return s;
}

Sound popup(FontSynth& fs) {
    // A bubble rising into a marimba note: the panel arrives.
    Sound s(0.4);
    s.tone(0, 0.12, 360, 980, Wave::Sine, 0.7, 0.004);
    s.tone(0, 0.1, 720, 1960, Wave::Sine, 0.12, 0.004);
    part(s, fs, {gm::kMarimba}, {{0.05, 0.2, 0, 91, 100}}, 1.4);
    s.reverb(0.15, 0.4);
    return s;
}

Sound selectDate(FontSynth& fs) {
    // Two bright xylophone taps, a fourth apart.
    Sound s(0.45);
    part(s, fs, {gm::kXylophone}, run({88, 93}, 0, 0.06, 0.15, 105), 1.6);
    s.fm(0, 0.08, midiHz(100), 3.5, 1.0, 0.08);
    s.reverb(0.12, 0.4);
    return s;
}

// --- Play --------------------------------------------------------------------------------------

Sound blockNew(FontSynth& fs) {
    // New pieces dealt into the tray: an airy swish under three quick marimba notes.
    Sound s(0.55);
    s.noiseBand(0, 0.22, 1800, 6000, 1.2, 0.25, 5, 0.06);
    part(s, fs, {gm::kMarimba}, run({84, 88, 91}, 0.02, 0.05, 0.18, 96), 1.3);
    s.reverb(0.15, 0.45);
    return s;
}

Sound blockPlace(FontSynth& fs) {
    // A piece set down: a round wooden thock with a little weight underneath.
    Sound s(0.24);
    s.thump(0, 0.16, 210, 85, 0.03, 0.9);
    s.noiseBand(0, 0.025, 1400, 700, 1.0, 0.55, 3, 0.0005);
    part(s, fs, {0}, {{0, 0.1, kDrums, gm::kLowWoodBlock, 90}}, 0.7);
    return s;
}

Sound blockWrong(FontSynth& fs) {
    // The drop is refused: two soft, low muted buzzes, falling; a nudge, not an alarm.
    Sound s(0.34);
    s.tone(0, 0.11, 220, 196, Wave::Square, 0.35, 0.004);
    s.tone(0, 0.11, 110, 98, Wave::Sine, 0.5, 0.004);
    s.tone(0.13, 0.14, 185, 165, Wave::Square, 0.35, 0.004);
    s.tone(0.13, 0.14, 92, 82, Wave::Sine, 0.5, 0.004);
    part(s, fs, {0}, {{0, 0.08, kDrums, gm::kLowWoodBlock, 70}, {0.13, 0.08, kDrums, gm::kLowWoodBlock, 60}},
         0.5);
    return s;
}

Sound rotate(FontSynth& fs) {
    // The piece turns: a quick rising swoosh that lands on a celesta tick.
    Sound s(0.42);
    s.noiseBand(0, 0.2, 500, 3200, 2.5, 0.55, 11, 0.05);
    s.tone(0, 0.18, 380, 820, Wave::Sine, 0.25, 0.04);
    part(s, fs, {gm::kCelesta}, {{0.12, 0.15, 0, 96, 100}}, 1.2);
    s.reverb(0.15, 0.4);
    return s;
}

Sound starAdd(FontSynth&, int step) {
    // A star flies into the energy bar; each of the six steps is one note higher on a pentatonic
    // ladder: a clean FM bell, a glassy partial an octave and a fifth over it, and a glint. (Pure
    // synthesis: the SoundFont's bells change samples between keys, which would blur the ladder.)
    static const int ladder[6] = {86, 88, 91, 93, 96, 98};
    const int key = ladder[step % 6];
    Sound s(0.55);
    s.fm(0, 0.4, midiHz(key), 2.0, 1.2, 0.45);
    s.fm(0.005, 0.25, midiHz(key + 12), 1.0, 0.5, 0.12);
    s.fm(0.01, 0.3, midiHz(key + 12), 3.5, 0.8, 0.1);
    s.fm(0.02, 0.2, midiHz(key + 19), 1.0, 0.3, 0.06);
    s.noiseBand(0, 0.08, 6000 + 400 * step, 8000 + 400 * step, 3.0, 0.06, 20u + step, 0.002);
    s.reverb(0.18, 0.5);
    return s;
}

Sound collect(FontSynth& fs) {
    // An activity gem collected: two celesta notes with a bell shimmer.
    Sound s(0.5);
    part(s, fs, {gm::kCelesta}, run({88, 95}, 0, 0.07, 0.2, 105), 1.4);
    s.fm(0.07, 0.3, midiHz(107), 3.5, 1.2, 0.05);
    s.reverb(0.18, 0.5);
    return s;
}

Sound scoreUpdate(FontSynth&) {
    // The count-up (stopped after a second): a run of soft ticks climbing an octave.
    Sound s(1.25);
    for (int i = 0; i < 20; ++i) {
        double f = midiHz(81 + 12.0 * i / 19);
        s.tone(0.06 * i, 0.045, f, f, Wave::Triangle, 0.45, 0.001);
        s.tone(0.06 * i, 0.03, 2 * f, 2 * f, Wave::Sine, 0.12, 0.001);
    }
    return s;
}

// --- Clears ------------------------------------------------------------------------------------

Sound explode(FontSynth& fs, int level) {
    // A line bursts: a low boom, a crunchy noise burst that closes down, a crystalline shatter and
    // a bright chord. Each step of the streak sits two semitones higher, shatters brighter and adds
    // a layer: a clap from the second, a music box an octave up from the third, a crash at the top.
    Sound s(0.95);
    s.thump(0.004, 0.42, 150 + 10 * level, 45, 0.05, 0.5);
    s.noiseBand(0, 0.3, 2500 + 300 * level, 300, 0.8, 0.7, 77u + level, 0.003);
    s.noiseBand(0.01, 0.35 + 0.03 * level, 5200, 4200 + 300 * level, 4.0, 0.25 + 0.03 * level, 90u + level);
    const int root = 84 + 2 * level;
    std::vector<Note> notes = {{0.02, 0.3, 0, root, 100},
                               {0.025, 0.3, 0, root + 4, 90},
                               {0.03, 0.3, 0, root + 7, 90},
                               {0.07, 0.3, 1, root + 12, 80}};
    if (level >= 1)
        notes.push_back({0.045, 0.2, kDrums, gm::kClap, 60 + 6 * level});
    if (level >= 2)
        notes.push_back({0.09, 0.35, 2, root + 12, 60 + 10 * level});
    if (level >= 4)
        notes.push_back({0, 0.8, kDrums, gm::kCrash, 90});
    part(s, fs, {gm::kGlockenspiel, gm::kCelesta, gm::kMusicBox}, notes, 1.1);
    s.reverb(0.2, 0.6);
    return s;
}

// --- Praise banners ------------------------------------------------------------------------------

Sound praiseGood(FontSynth& fs) {
    Sound s(0.75);
    part(s, fs, {gm::kMarimba, gm::kGlockenspiel},
         join(run({79, 84, 88}, 0, 0.07, 0.25, 105), {{0.14, 0.3, 1, 100, 70}}), 1.3);
    s.reverb(0.2, 0.6);
    return s;
}

Sound praiseGreat(FontSynth& fs) {
    Sound s(0.85);
    part(s, fs, {gm::kXylophone, gm::kGlockenspiel},
         join(run({84, 88, 91, 96}, 0, 0.06, 0.25, 108), run({96, 100, 103}, 0.18, 0.04, 0.3, 75, 1)), 1.3);
    s.reverb(0.22, 0.6);
    return s;
}

Sound praisePerfect(FontSynth& fs) {
    // A brass stab, then the bells run up over it.
    Sound s(1.05);
    part(s, fs, {gm::kBrassSection, gm::kGlockenspiel},
         join({{0, 0.35, 0, 72, 110}, {0, 0.35, 0, 76, 100}, {0, 0.35, 0, 79, 100}},
              run({96, 100, 103, 108}, 0.1, 0.05, 0.3, 85, 1)),
         1.2);
    part(s, fs, {0}, {{0, 0.5, kDrums, gm::kSplash, 80}}, 0.6);
    s.reverb(0.22, 0.7);
    return s;
}

Sound praiseAmazing(FontSynth& fs) {
    // A short fanfare up to the octave with a crash and sparkle.
    Sound s(1.25);
    part(s, fs, {gm::kBrassSection, gm::kGlockenspiel, gm::kXylophone},
         join(join(run({72, 76, 79}, 0, 0.07, 0.12, 105), {{0.21, 0.5, 0, 84, 115}, {0.21, 0.5, 0, 79, 100}}),
              join(run({96, 100, 103, 108}, 0.21, 0.04, 0.35, 85, 1),
                   run({84, 88, 91, 96}, 0, 0.07, 0.2, 80, 2))),
         1.2);
    part(s, fs, {0}, {{0.21, 0.9, kDrums, gm::kCrash, 95}}, 0.6);
    s.reverb(0.22, 0.8);
    return s;
}

// --- Game moments --------------------------------------------------------------------------------

Sound newGame(FontSynth& fs) {
    // A harp sweeps up a pentatonic octave and opens on a bell chord.
    Sound s(1.0);
    part(s, fs, {gm::kHarp, gm::kVibraphone},
         join(run({72, 74, 76, 79, 81, 84, 86, 88}, 0, 0.035, 0.4, 95),
              {{0.28, 0.5, 1, 84, 90}, {0.28, 0.5, 1, 88, 85}, {0.28, 0.5, 1, 91, 85}}),
         1.3);
    s.reverb(0.22, 0.8);
    return s;
}

Sound over(FontSynth& fs) {
    // No room left: a vibraphone falls away, minor, unhurried.
    Sound s(1.4);
    part(s, fs, {gm::kVibraphone}, run({79, 75, 72, 67}, 0, 0.16, 0.45, 100), 1.4);
    s.tone(0.48, 0.8, midiHz(55), midiHz(55), Wave::Sine, 0.2, 0.03);
    s.reverb(0.25, 0.9);
    return s;
}

Sound newRecord(FontSynth& fs) {
    // A new best: a trumpet call G-C-E-G over a bright chord and cymbal.
    Sound s(1.45);
    part(s, fs, {gm::kTrumpet, gm::kBrassSection, gm::kGlockenspiel},
         join(join(run({67, 72, 76}, 0, 0.1, 0.09, 110), {{0.3, 0.6, 0, 79, 118}}),
              join({{0.3, 0.6, 1, 72, 95}, {0.3, 0.6, 1, 76, 90}},
                   run({91, 96, 100, 103}, 0.3, 0.05, 0.4, 85, 2))),
         1.1);
    part(s, fs, {0}, {{0.3, 1.0, kDrums, gm::kCrash, 90}, {0.3, 0.3, kDrums, gm::kKick, 90}}, 0.6);
    s.reverb(0.22, 0.9);
    return s;
}

Sound overNewRecord(FontSynth& fs) {
    // The game-over celebration: a timpani roll into a full brass chord, bells cascading down.
    Sound s(1.7);
    std::vector<Note> notes;
    for (int i = 0; i < 6; ++i) notes.push_back({0.035 * i, 0.05, 2, 48, 60 + 8 * i});
    notes = join(
        notes,
        {{0.24, 0.8, 0, 72, 115}, {0.24, 0.8, 0, 76, 105}, {0.24, 0.8, 0, 79, 105}, {0.24, 0.8, 0, 84, 110}});
    notes = join(notes, run({108, 103, 100, 96, 91, 88}, 0.3, 0.06, 0.45, 80, 1));
    part(s, fs, {gm::kBrassSection, gm::kGlockenspiel, gm::kTimpani}, notes, 1.0);
    part(s, fs, {0}, {{0.24, 1.2, kDrums, gm::kCrash, 100}}, 0.6);
    s.reverb(0.24, 1.0);
    return s;
}

Sound reviveTick(FontSynth& fs, bool urgent) {
    // The revive countdown: a wooden tick with a pitched ping; the last three seconds higher and doubled.
    Sound s(0.32);
    const double f = urgent ? 1320 : 880;
    s.fm(0, 0.14, f, 2.0, 1.0, 0.45);
    if (urgent)
        s.fm(0.07, 0.14, f, 2.0, 1.0, 0.35);
    part(s, fs, {0}, {{0, 0.08, kDrums, urgent ? gm::kHiWoodBlock : gm::kLowWoodBlock, 100}}, 0.9);
    s.reverb(0.12, 0.35);
    return s;
}

Sound starUse(FontSynth& fs) {
    // The rotation is charged and spent: a rising celesta flurry over a swelling glide and sparkle.
    Sound s(1.0);
    part(s, fs, {gm::kCelesta, gm::kGlockenspiel},
         join(run({84, 88, 91, 96, 100, 103}, 0, 0.04, 0.3, 95), {{0.24, 0.5, 1, 108, 90}}), 1.3);
    s.tone(0, 0.35, 300, 1200, Wave::Triangle, 0.18, 0.2);
    s.noiseBand(0.1, 0.4, 6000, 9000, 3.0, 0.1, 31, 0.1);
    s.reverb(0.25, 0.8);
    return s;
}

Sound challengeFailed(FontSynth& fs) {
    // The daily target missed: a trombone sighs down three notes, the last one sagging.
    Sound s(1.5);
    part(s, fs, {gm::kTrombone}, run({64, 63, 62}, 0, 0.28, 0.24, 100), 1.3);
    std::vector<PitchBend> bends;
    for (int i = 0; i <= 10; ++i) bends.push_back({0.62 + 0.05 * i, 0, 8192 - 300 * i});
    part(s, fs, {gm::kTrombone}, {{0.56, 0.6, 0, 61, 100}}, 1.3, bends);
    s.reverb(0.2, 0.8);
    return s;
}

std::vector<Design> designs() {
    std::vector<Design> list = {
        {"audio/click.mp3", kUi, click},
        {"audio/popup.mp3", kUi, popup},
        {"audio/select_date.mp3", kUi, selectDate},
        {"audio/blocknew.mp3", kPlay, blockNew},
        {"audio/blockplace.mp3", kPlay, blockPlace},
        {"audio/blockwrong.mp3", kPlay - 1, blockWrong},
        {"audio/rotate.mp3", kPlay, rotate},
        {"audio/elimitorcollect1.mp3", kPlay, collect},
        {"audio/scoreUpdate.mp3", kUi, scoreUpdate},
        {"audio/effectGood.mp3", kReward - 1, praiseGood},
        {"audio/effectGreat.mp3", kReward - 0.5, praiseGreat},
        {"audio/effectPerfect.mp3", kReward, praisePerfect},
        {"audio/effectAmazing.mp3", kReward + 0.5, praiseAmazing},
        {"audio/newGame.mp3", kReward - 1, newGame},
        {"audio/over.mp3", kReward - 1, over},
        {"audio/newRecord.mp3", kReward, newRecord},
        {"audio/overNewRecord.mp3", kReward, overNewRecord},
        {"audio/revive_1.mp3", kPlay, [](FontSynth& fs) { return reviveTick(fs, false); }},
        {"audio/revive_2.mp3", kPlay + 1, [](FontSynth& fs) { return reviveTick(fs, true); }},
        {"audio/starUse.mp3", kReward, starUse},
        {"audio/challenge_failed.mp3", kReward - 1, challengeFailed},
    };
    for (int i = 0; i <= 4; ++i)
        list.push_back({"audio/blockExplode" + std::to_string(i) + ".mp3", kReward - 1.5 + 0.5 * i,
                        [i](FontSynth& fs) { return explode(fs, i); }});
    for (int i = 0; i <= 5; ++i)
        list.push_back({"audio/starAdd" + std::to_string(i) + ".mp3", kPlay,
                        [i](FontSynth& fs) { return starAdd(fs, i); }});
    return list;
}

// Brings a design to its level under the ceiling, encodes it and measures what decodes; the level
// is corrected on the decoded sound, since the codec's low-pass takes a little of the weighted energy.
bool finish(Sound& s, double target, const Mp3Settings& mp3, std::vector<unsigned char>& bytes,
            SoundFigures& f) {
    double ceilingDb = kCeilingDb;
    auto level = [&](double measured) {
        s.gain(target - measured);
        if (peakDb(s.samples()) > ceilingDb)
            s.limit(std::pow(10.0, ceilingDb / 20.0));
    };
    s.highPass(40);
    s.fadeOut(std::min(0.25, 0.3 * s.seconds()));
    s.trimTail(60);
    for (int pass = 0; pass < 5; ++pass) level(integratedLoudness(s.samples(), Sound::kRate));
    std::vector<int16_t> decoded;
    for (int attempt = 0;; ++attempt) {
        bytes = encodeMp3(s.samples(), mp3);
        if (bytes.empty() || !decodeMp3(bytes, mp3.rate, decoded))
            return false;
        const double measured = integratedLoudness(decoded, mp3.rate), peak = peakDb(decoded);
        if (peak > kDecodedPeakDb) {
            if (attempt >= 8) {
                s.gain(kDecodedPeakDb - 0.2 - peak);  // last resort: simply quieter
            } else {
                ceilingDb -= 0.5;  // the codec's overshoot came too near full scale: limit lower
                level(measured);
            }
        } else if (std::fabs(measured - target) > 0.1 && attempt < 8) {
            level(measured);
        } else {
            break;
        }
    }
    f.lengthMs = 1000.0 * decoded.size() / mp3.rate;
    f.peakDb = peakDb(decoded);
    f.loudness = integratedLoudness(decoded, mp3.rate);
    f.target = target;
    f.bytes = bytes.size();
    return true;
}

}  // namespace

std::vector<SoundFigures> makeSounds(Pack& pack, const std::string& soundFont) {
    FontSynth fs(soundFont, Sound::kRate);
    Mp3Settings mp3;
    mp3.rate = Sound::kRate;
    std::vector<SoundFigures> figures;
    std::string manifest =
        "# path\tlength_ms\tpeak_dbfs\tloudness_lufs\ttarget_lufs\tbytes\n"
        "# Decoded figures of each MP3 (mono, 44100 Hz; the encoder's delay and padding removed).\n";
    for (Design& d : designs()) {
        Sound s = d.make(fs);
        SoundFigures f;
        f.path = d.path;
        std::vector<unsigned char> bytes;
        if (!finish(s, d.target, mp3, bytes, f)) {
            std::fprintf(stderr, "assetgen: cannot encode %s\n", d.path.c_str());
            continue;
        }
        pack.writeFile(d.path, bytes);
        char line[256];
        std::snprintf(line, sizeof line, "%s\t%.1f\t%.2f\t%.2f\t%.1f\t%zu\n", f.path.c_str(), f.lengthMs,
                      f.peakDb, f.loudness, f.target, f.bytes);
        manifest += line;
        figures.push_back(f);
    }
    pack.writeText("audio/sounds.txt", manifest);
    return figures;
}

}  // namespace assetgen

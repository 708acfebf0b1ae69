#include "Sounds.h"

#include <functional>

#include "Pack.h"
#include "Sound.h"

namespace assetgen {

namespace {
// Semitone offsets from A4 of a few notes used below.
constexpr double C5 = 3, D5 = 5, E5 = 7, G5 = 10, A5 = 12, B5 = 14, C6 = 15, E6 = 19, G6 = 22, C7 = 27;

Sound arpeggio(const std::vector<double>& notes, double step, double ring, Wave wave, double vol) {
    Sound s(step * notes.size() + ring);
    for (size_t i = 0; i < notes.size(); ++i) {
        s.tone(step * i, ring, note(notes[i]), note(notes[i]), wave, vol);
        s.tone(step * i, ring * 0.7, note(notes[i] + 12), note(notes[i] + 12), Wave::Sine, vol * 0.3);
    }
    return s;
}

Sound explode(int level) {
    // Each step of the streak sits two semitones higher and a little brighter.
    Sound s(0.55);
    double base = note(-12 + level * 2);
    s.noise(0, 0.35, 0.7, 0.25 + 0.08 * level, 77u + level);
    s.tone(0, 0.3, base * 2, base, Wave::Triangle, 0.5);
    s.bell(0.02, 0.5, note(C6 + level * 2 - 12), 0.35);
    s.bell(0.06, 0.45, note(G6 + level * 2 - 12), 0.2);
    return s;
}
}  // namespace

std::vector<std::string> makeSounds(Pack& pack) {
    std::vector<std::pair<std::string, std::function<Sound()>>> list = {
        {"audio/click.mp3",
         [] {
             Sound s(0.08);
             s.tone(0, 0.06, 1800, 1200, Wave::Sine, 0.8, 0.001);
             s.noise(0, 0.02, 0.3, 0.6, 1);
             return s;
         }},
        {"audio/popup.mp3",
         [] {
             Sound s(0.2);
             s.tone(0, 0.18, 420, 980, Wave::Sine, 0.8, 0.003);
             s.tone(0.02, 0.14, 840, 1960, Wave::Sine, 0.2);
             return s;
         }},
        {"audio/select_date.mp3",
         [] {
             Sound s(0.18);
             s.bell(0, 0.16, note(E6), 0.7);
             return s;
         }},
        {"audio/newGame.mp3",
         [] {
             return arpeggio({C5, E5, G5, C6}, 0.09, 0.35, Wave::Triangle, 0.5);
         }},
        {"audio/blockplace.mp3",
         [] {
             Sound s(0.18);
             s.tone(0, 0.15, 220, 110, Wave::Sine, 0.9, 0.002);
             s.noise(0, 0.05, 0.4, 0.35, 3);
             return s;
         }},
        {"audio/blockwrong.mp3",
         [] {
             Sound s(0.32);
             s.tone(0, 0.13, 180, 170, Wave::Square, 0.4);
             s.tone(0.15, 0.15, 150, 140, Wave::Square, 0.4);
             return s;
         }},
        {"audio/blocknew.mp3",
         [] {
             Sound s(0.3);
             s.noise(0, 0.2, 0.25, 0.08, 5);
             s.tone(0, 0.25, 500, 900, Wave::Sine, 0.5, 0.05);
             return s;
         }},
        {"audio/over.mp3",
         [] {
             return arpeggio({G5, E5 - 1, C5, C5 - 5}, 0.14, 0.35, Wave::Triangle, 0.5);
         }},
        {"audio/newRecord.mp3",
         [] {
             return arpeggio({C5, E5, G5, C6, E6}, 0.07, 0.4, Wave::Square, 0.3);
         }},
        {"audio/overNewRecord.mp3",
         [] {
             Sound s = arpeggio({G5, C6, E6, G6}, 0.1, 0.45, Wave::Square, 0.28);
             return s;
         }},
        {"audio/scoreUpdate.mp3",
         [] {
             Sound s(0.09);
             s.tone(0, 0.07, note(A5), note(A5), Wave::Square, 0.35, 0.001);
             return s;
         }},
        {"audio/effectGood.mp3",
         [] {
             return arpeggio({C6, E6}, 0.08, 0.35, Wave::Sine, 0.6);
         }},
        {"audio/effectGreat.mp3",
         [] {
             return arpeggio({C6, E6, G6}, 0.07, 0.4, Wave::Sine, 0.55);
         }},
        {"audio/effectPerfect.mp3",
         [] {
             return arpeggio({C6, E6, G6, C7}, 0.07, 0.4, Wave::Triangle, 0.5);
         }},
        {"audio/effectAmazing.mp3",
         [] {
             Sound s = arpeggio({C6, E6, G6, C7}, 0.06, 0.5, Wave::Triangle, 0.45);
             s.noise(0.2, 0.4, 0.12, 0.9, 9);
             return s;
         }},
        {"audio/revive_1.mp3",
         [] {
             Sound s(0.6);
             s.tone(0, 0.55, 300, 1200, Wave::Triangle, 0.5, 0.05);
             s.tone(0, 0.55, 450, 1800, Wave::Sine, 0.25, 0.05);
             return s;
         }},
        {"audio/revive_2.mp3",
         [] {
             Sound s = arpeggio({C5, G5, C6, G6}, 0.08, 0.4, Wave::Sine, 0.5);
             return s;
         }},
        {"audio/rotate.mp3",
         [] {
             Sound s(0.3);
             s.noise(0, 0.28, 0.5, 0.12, 11);
             s.tone(0, 0.25, 300, 700, Wave::Sine, 0.35, 0.03);
             return s;
         }},
        {"audio/starUse.mp3",
         [] {
             Sound s(0.5);
             for (int i = 0; i < 5; ++i) s.bell(0.05 * i, 0.3, note(C6 + 3 * i), 0.35);
             return s;
         }},
        {"audio/challenge_failed.mp3",
         [] {
             Sound s(0.8);
             s.tone(0, 0.25, note(E5 - 12), note(E5 - 12), Wave::Saw, 0.5);
             s.tone(0.25, 0.25, note(D5 - 12), note(D5 - 12), Wave::Saw, 0.5);
             s.tone(0.5, 0.3, note(C5 - 12), note(C5 - 13), Wave::Saw, 0.5);
             return s;
         }},
        {"audio/elimitorcollect1.mp3",
         [] {
             Sound s(0.3);
             s.bell(0, 0.25, note(B5), 0.5);
             s.bell(0.06, 0.22, note(E6), 0.5);
             return s;
         }},
    };
    for (int i = 0; i <= 4; ++i)
        list.push_back({"audio/blockExplode" + std::to_string(i) + ".mp3", [i] { return explode(i); }});
    for (int i = 0; i <= 5; ++i)
        list.push_back({"audio/starAdd" + std::to_string(i) + ".mp3", [i] {
                            Sound s(0.3);
                            s.bell(0, 0.28, note(C6 + 2 * i), 0.6);
                            s.tone(0, 0.12, note(C7 + 2 * i), note(C7 + 2 * i), Wave::Sine, 0.15);
                            return s;
                        }});
    std::vector<std::string> written;
    for (auto& entry : list) {
        Sound s = entry.second();
        s.normalize(0.7);
        pack.writeFile(entry.first, s.toWav());
        written.push_back(entry.first);
    }
    return written;
}

}  // namespace assetgen

/*
 * Drives one FluidSynth instance, kept for the object's whole life, to turn timed notes and bends
 * into a mono float buffer. The constructor loads the SoundFont once, and a failure at any step
 * leaves the font id negative, which render answers with silence of the requested length. Each
 * render resets the synth, orders its events by sample position, and alternates between
 * synthesising up to an event and sending it.
 */
#include "SoundFontSynth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>

namespace assetgen {

namespace {
void quiet(int, const char*, void*) {}
}  // namespace

FontSynth::FontSynth(const std::string& soundFont, int rate) : rate_(rate) {
    // FluidSynth's chatter (missing audio drivers and the like) is of no use in a build log.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, quiet, nullptr);
    // An early return here or below leaves sfont_ at -1, so ok() is false and the destructor frees
    // just what was created.
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings)
        return;
    fluid_settings_setnum(settings, "synth.sample-rate", rate);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.polyphony", 64);
    fluid_settings_setnum(settings, "synth.gain", 0.5);
    settings_ = settings;
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth)
        return;
    synth_ = synth;
    sfont_ = fluid_synth_sfload(synth, soundFont.c_str(), 1);
    if (sfont_ < 0)
        std::fprintf(stderr,
                     "assetgen: SoundFont %s not loaded; the sounds keep only their synthesised layers\n",
                     soundFont.c_str());
}

FontSynth::~FontSynth() {
    // The synth goes first because it still refers to the settings it was built with.
    if (synth_)
        delete_fluid_synth(static_cast<fluid_synth_t*>(synth_));
    if (settings_)
        delete_fluid_settings(static_cast<fluid_settings_t*>(settings_));
}

std::vector<float> FontSynth::render(const std::vector<int>& programs, const std::vector<Note>& notes,
                                     double seconds, const std::vector<PitchBend>& bends) {
    const size_t total = static_cast<size_t>(seconds * rate_);
    std::vector<float> out(total, 0.f);
    if (!ok())
        return out;
    auto* synth = static_cast<fluid_synth_t*>(synth_);
    // The synth is shared between renders, so programs and bends from the previous one are cleared
    // here; instruments must be selected after this, not before.
    fluid_synth_system_reset(synth);
    for (size_t ch = 0; ch < programs.size() && ch < 16; ++ch)
        if (static_cast<int>(ch) != gm::kDrums)
            fluid_synth_program_select(synth, static_cast<int>(ch), sfont_, 0, programs[ch]);

    // Every key press and release, and every bend, in time order (releases first on a tie).
    struct Event {
        size_t at;
        int kind;  // 0 release, 1 bend, 2 press
        // For a press, a is the key and b the velocity; a release uses just the key, and a bend
        // puts its value in a.
        int channel, a, b;
    };
    std::vector<Event> events;
    // Negative times are clamped to 0, since converting a negative double to size_t is undefined.
    // At 44100 Hz, 0.1 s becomes sample 4410.
    auto sample = [this](double t) { return static_cast<size_t>(std::max(0.0, t) * rate_); };
    for (const Note& n : notes) {
        events.push_back({sample(n.time), 2, n.channel, n.key, n.velocity});
        events.push_back({sample(n.time + n.length), 0, n.channel, n.key, 0});
    }
    for (const PitchBend& b : bends) events.push_back({sample(b.time), 1, b.channel, b.value, 0});
    // When a key is released and pressed again on the same sample, the release has to go first or
    // it would end the new note. A bend precedes a press so the note starts at the bent pitch.
    std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        return x.at != y.at ? x.at < y.at : x.kind < y.kind;
    });

    std::vector<float> left(total), right(total);
    size_t pos = 0;
    auto renderTo = [&](size_t end) {
        // Events past the end render nothing more, so a release beyond the buffer is sent without
        // writing outside it.
        end = std::min(end, total);
        while (pos < end) {
            int len = static_cast<int>(std::min<size_t>(end - pos, 4096));
            fluid_synth_write_float(synth, len, left.data() + pos, 0, 1, right.data() + pos, 0, 1);
            pos += len;
        }
    };
    for (const Event& e : events) {
        // Audio before the event must be produced first, because the synth applies a message from
        // its current position onwards.
        renderTo(e.at);
        if (e.kind == 2)
            fluid_synth_noteon(synth, e.channel, e.a, e.b);
        else if (e.kind == 0)
            fluid_synth_noteoff(synth, e.channel, e.a);
        else
            fluid_synth_pitch_bend(synth, e.channel, e.a);
    }
    renderTo(total);
    for (size_t i = 0; i < total; ++i) out[i] = 0.5f * (left[i] + right[i]);
    fluid_synth_all_sounds_off(synth, -1);
    return out;
}

}  // namespace assetgen

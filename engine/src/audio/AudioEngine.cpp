/*
 * Plays effects and music through an exchangeable AudioBackend and supplies a silent default that
 * only keeps time. The header readers at the top work out how long a WAV or MPEG sound lasts, and
 * NullAudioBackend uses that to decide when an effect would have ended. AudioEngine hands out the
 * effect ids, remembers which paths loaded or failed, and passes calls on to backend_, which is
 * never null after construction.
 */
#include "engine/AudioEngine.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace eng {

namespace {

// The caller must ensure four bytes from at. Each byte is widened before the shift, since shifting
// a set top bit by 24 in a signed int would overflow. The bytes 44 AC 00 00 (hex) give 44100.
uint32_t le32(const std::vector<unsigned char>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

bool tagAt(const std::vector<unsigned char>& b, size_t at, const char* tag) {
    return at + 4 <= b.size() && std::memcmp(b.data() + at, tag, 4) == 0;
}

// Divides the size of the data chunk by the byte rate from "fmt ": 352800 bytes at 176400 per
// second last 2 seconds. "fmt " has to come before "data"; without a usable rate or a data chunk
// the result is -1, meaning unknown.
double waveSeconds(const std::vector<unsigned char>& b) {
    uint32_t byteRate = 0;
    // Chunks after "RIFF" size "WAVE": id, size, body (padded to an even length).
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = le32(b, at + 4);
        if (tagAt(b, at, "fmt ") && size >= 16 && at + 8 + 16 <= b.size())
            byteRate = le32(b, at + 8 + 8);
        if (tagAt(b, at, "data")) {
            if (byteRate == 0)
                return -1;
            // A data chunk cut short by the end of the file plays what is there.
            const size_t have = std::min<size_t>(size, b.size() - (at + 8));
            return static_cast<double>(have) / byteRate;
        }
        // Steps over the 8-byte chunk header, the body and the pad byte of an odd size: a body of
        // 5 bytes moves on by 14.
        at += 8 + static_cast<size_t>(size) + (size & 1u);
    }
    return -1;
}

// Estimates the length from the first frame's bit rate as if it held throughout, so a
// variable-rate file gets an approximation. 160000 bytes at 128 kbit/s give 10 seconds. Any header
// it cannot use gives -1.
double mpegSeconds(const std::vector<unsigned char>& b) {
    size_t at = 0;
    if (b.size() >= 10 && std::memcmp(b.data(), "ID3", 3) == 0) {
        // The tag's size is four 7-bit bytes, after the 10-byte header.
        at = 10 + (static_cast<size_t>(b[6] & 0x7f) << 21 | static_cast<size_t>(b[7] & 0x7f) << 14 |
                   static_cast<size_t>(b[8] & 0x7f) << 7 | static_cast<size_t>(b[9] & 0x7f));
    }
    // MPEG-1 and MPEG-2 layer III bit rates in kbit/s, by the header's index.
    static const int kMpeg1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int kMpeg2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    // A frame header begins with eleven set bits and is expected exactly here; there is no search
    // further on.
    if (at + 4 > b.size() || b[at] != 0xff || (b[at + 1] & 0xe0) != 0xe0)
        return -1;
    const int version = (b[at + 1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int layer = (b[at + 1] >> 1) & 3;    // 1: layer III
    const int index = (b[at + 2] >> 4) & 15;
    if (version == 1 || layer != 1)
        return -1;
    // Index 0 (free format) and 15 (invalid) map to 0 in both tables, which stops the division
    // below from being reached with a zero rate.
    const int kbps = version == 3 ? kMpeg1[index] : kMpeg2[index];
    if (kbps == 0)
        return -1;
    return static_cast<double>(b.size() - at) * 8.0 / (kbps * 1000.0);
}

}  // namespace

double soundDurationSeconds(const std::vector<unsigned char>& bytes) {
    if (bytes.size() >= 12 && tagAt(bytes, 0, "RIFF") && tagAt(bytes, 8, "WAVE"))
        return waveSeconds(bytes);
    return mpegSeconds(bytes);
}

NullAudioBackend::NullAudioBackend() = default;

void NullAudioBackend::setClock(Clock clock) {
    clock_ = std::move(clock);
}

double NullAudioBackend::now() const {
    return clock_ ? clock_() : Director::getInstance()->getTime();
}

bool NullAudioBackend::loadEffect(const std::string& path) {
    if (loaded_.count(path))
        return true;
    if (!FileUtils::get().isFileExist(path))
        return false;
    double seconds = soundDurationSeconds(FileUtils::get().getData(path));
    // Written as a negated comparison so that NaN is caught along with -1. The upper limit keeps a
    // nonsensical header from leaving an effect "playing" for hours.
    if (!(seconds >= 0) || seconds > 3600)
        seconds = kDefaultEffectSeconds;
    loaded_[path] = seconds;
    return true;
}

double NullAudioBackend::effectSeconds(const std::string& path) const {
    auto it = loaded_.find(path);
    return it == loaded_.end() ? -1 : it->second;
}

// Looping effects have no end and stay until they are stopped or pushed out. The iterator comes
// from erase() or next(), as an erased one must not be advanced.
void NullAudioBackend::forgetEnded() {
    const double t = now();
    for (auto it = playing_.begin(); it != playing_.end();)
        it = !it->second.loop && t >= it->second.endsAt ? playing_.erase(it) : std::next(it);
}

bool NullAudioBackend::playEffect(int id, const std::string& path, bool loop, float) {
    if (!loadEffect(path))
        return false;
    // Ended effects go first, so that a running one is pushed out only when the channels are truly
    // in use.
    forgetEnded();
    // Out of "channels": the oldest effect makes room (ids grow, so the first is the oldest).
    while (playing_.size() >= kMaxPlaying) playing_.erase(playing_.begin());
    // loadEffect() succeeded above, so the length is present. An effect of 1.5 seconds started at
    // time 10 ends at 11.5.
    playing_[id] = Playing{loop, now() + loaded_[path]};
    return true;
}

// Checks the clock itself, because ended entries linger in playing_ until the next playEffect()
// sweeps them out.
bool NullAudioBackend::isEffectPlaying(int id) const {
    auto it = playing_.find(id);
    return it != playing_.end() && (it->second.loop || now() < it->second.endsAt);
}

bool NullAudioBackend::playMusic(const std::string& path, bool) {
    return FileUtils::get().isFileExist(path);
}

AudioEngine& AudioEngine::get() {
    static AudioEngine instance;
    return instance;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<NullAudioBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Silence the old backend before it is destroyed. A null argument selects the silent backend,
    // which preserves the rule that backend_ can be used without a check.
    backend_->stopAllEffects();
    backend_->stopMusic();
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // The new backend has nothing cached; failures are re-evaluated too (a real decoder may
    // read what the null backend could not, and the other way round).
    loaded_.clear();
    failed_.clear();
    music_.clear();
    musicPaused_ = false;
    backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::reset() {
    setBackend(nullptr);
    history_.clear();
    // Numbering starts over, so an id from before the reset may later belong to a different effect
    // and must not be kept.
    nextId_ = 1;
    musicVolume_ = 1.0f;
}

// Remembers both outcomes per path. A missing sound is looked up and logged once, and is not tried
// again until setBackend() clears failed_.
bool AudioEngine::ensureLoaded(const std::string& path) {
    if (loaded_.count(path))
        return true;
    if (failed_.count(path))
        return false;
    if (path.empty() || !backend_->loadEffect(path)) {
        failed_.insert(path);
        logWarning("AudioEngine: sound \"%s\" is missing or unreadable; it stays silent", path.c_str());
        return false;
    }
    loaded_.insert(path);
    return true;
}

// Returns a fresh id even when nothing can be heard, so callers need no failure path; the history
// entry records whether it was audible. At the limit the older half of the history goes in one
// erase, which avoids shifting the entries on each further call.
int AudioEngine::playEffect(const std::string& path, bool loop, float volume) {
    const int id = nextId_++;
    bool audible = ensureLoaded(path) && backend_->playEffect(id, path, loop, volume);
    // The history is for tests and traces; a long session keeps only the recent part of it.
    if (history_.size() >= kHistoryLimit)
        history_.erase(history_.begin(), history_.begin() + static_cast<long>(kHistoryLimit / 2));
    history_.push_back({id, path, loop, volume, audible});
    return id;
}

void AudioEngine::stopEffect(int id) {
    // Ids start at 1, so callers can use 0 or a negative number for "no effect".
    if (id >= 1)
        backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    backend_->stopAllEffects();
}

bool AudioEngine::isEffectPlaying(int id) const {
    return id >= 1 && backend_->isEffectPlaying(id);
}

bool AudioEngine::preloadEffect(const std::string& path) {
    return ensureLoaded(path);
}

void AudioEngine::unloadEffect(const std::string& path) {
    // A path that is not loaded never reaches the backend, and a remembered failure stays
    // remembered.
    if (!loaded_.erase(path))
        return;
    backend_->unloadEffect(path);
}

// The current music stops before the new path is tried, so a failure leaves silence and not the
// old track. music_ is set only on success, which lets pauseMusic() and resumeMusic() use it as
// the test for having something to act on.
void AudioEngine::playMusic(const std::string& path, bool loop) {
    backend_->stopMusic();
    music_.clear();
    musicPaused_ = false;
    if (failed_.count(path))
        return;
    if (path.empty() || !backend_->playMusic(path, loop)) {
        failed_.insert(path);
        logWarning("AudioEngine: music \"%s\" is missing or unreadable; it stays silent", path.c_str());
        return;
    }
    music_ = path;
}

void AudioEngine::stopMusic() {
    backend_->stopMusic();
    music_.clear();
    musicPaused_ = false;
}

void AudioEngine::pauseMusic() {
    if (music_.empty())
        return;
    backend_->pauseMusic();
    musicPaused_ = true;
}

void AudioEngine::resumeMusic() {
    if (music_.empty())
        return;
    backend_->resumeMusic();
    musicPaused_ = false;
}

void AudioEngine::setMusicVolume(float volume) {
    // Kept within 0 to 1 and stored, as setBackend() passes the value on to a new backend.
    musicVolume_ = volume < 0.f ? 0.f : volume > 1.f ? 1.f : volume;
    backend_->setMusicVolume(musicVolume_);
}

}  // namespace eng

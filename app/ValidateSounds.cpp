/*
 * Finds the ".mp3" files under the pack's audio folder and tests each one twice: first by walking
 * its bytes frame by frame, then by a full decode through SDL_mixer. checkSounds drives both
 * steps, takes its sorted list from soundPaths, and skips the decode for a file whose frames
 * already failed in scanMp3. The walk needs no audio setup, so it still covers the files when the
 * mixer cannot start.
 */
#include "ValidateSounds.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>

#include "engine/FileUtils.h"

namespace {

namespace fs = std::filesystem;

// MPEG audio layer III: kilobits a second by bitrate index, for MPEG-1 and for MPEG-2 / 2.5.
const int kBitrateV1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
// The zeros at index 0 and 15 are never used: scanMp3 rejects those indexes before it looks a
// bitrate up.
const int kBitrateV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
// MPEG-2 halves these rates and MPEG-2.5 quarters them: 44100 becomes 22050 or 11025.
const int kRateV1[3] = {44100, 48000, 32000};

std::vector<std::string> soundPaths(const std::string& root) {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path audio = fs::path(root) / "audio";
    // Errors go to ec instead of being thrown; a folder that cannot be opened gives an empty list.
    for (fs::recursive_directory_iterator it(audio, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".mp3")
            continue;
        out.push_back(fs::relative(it->path(), root, ec).generic_string());
    }
    // Directory order is unspecified, so sorting keeps the fault lines in the same order on every
    // machine.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

bool scanMp3(const std::vector<unsigned char>& b, Mp3Scan& out) {
    out = Mp3Scan{};
    size_t pos = 0;
    if (b.size() >= 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') {
        // The tag size holds seven bits in each byte: 0, 0, 2, 1 means 2 * 128 + 1 = 257. It
        // leaves out the 10-byte header, and the footer too, which flag 0x10 announces.
        const size_t tag = (static_cast<size_t>(b[6] & 0x7F) << 21) | ((b[7] & 0x7F) << 14) |
                           ((b[8] & 0x7F) << 7) | (b[9] & 0x7F);
        pos = 10 + tag + ((b[5] & 0x10) ? 10 : 0);
    }
    long long samples = 0;
    while (pos < b.size()) {
        if (b.size() - pos == 128 && b[pos] == 'T' && b[pos + 1] == 'A' && b[pos + 2] == 'G')
            break;  // ID3v1 at the end
        if (b.size() - pos < 4) {
            out.error = "stray bytes after the last frame at offset " + std::to_string(pos);
            return false;
        }
        const unsigned char* h = b.data() + pos;
        const int version = (h[1] >> 3) & 3, layer = (h[1] >> 1) & 3;
        const int bitrateIndex = h[2] >> 4, rateIndex = (h[2] >> 2) & 3;
        // Besides the sync bits, this refuses the reserved version and rate, other layers, and
        // bitrate indexes with no table value. That keeps kbps above zero, so each accepted frame
        // moves pos forward and the loop ends.
        if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0 || version == 1 || layer != 1 || bitrateIndex == 0 ||
            bitrateIndex == 15 || rateIndex == 3) {
            out.error = out.frames == 0 ? "no MPEG layer III frame at the start"
                                        : "no frame header at offset " + std::to_string(pos);
            return false;
        }
        const bool v1 = version == 3;
        const int rate = kRateV1[rateIndex] / (v1 ? 1 : (version == 2 ? 2 : 4));
        const int kbps = (v1 ? kBitrateV1 : kBitrateV2)[bitrateIndex];
        // The integer division must round down, as the format does: 128 kbps at 44100 Hz gives 417
        // bytes, or 418 with the padding bit set.
        const size_t length = static_cast<size_t>((v1 ? 144000 : 72000) * kbps / rate + ((h[2] >> 1) & 1));
        if (out.frames == 0) {
            out.sampleRate = rate;
            out.channels = (h[3] >> 6) == 3 ? 1 : 2;
        } else if (rate != out.sampleRate) {
            out.error = "the sample rate changes at offset " + std::to_string(pos);
            return false;
        }
        if (pos + length > b.size()) {
            out.error = "the last frame is cut short";
            return false;
        }
        // An MPEG-1 frame holds 1152 samples and the later versions 576, so 100 MPEG-1 frames at
        // 44100 Hz last about 2.61 s.
        samples += v1 ? 1152 : 576;
        ++out.frames;
        pos += length;
    }
    if (out.frames == 0) {
        out.error = "no MPEG audio frames";
        return false;
    }
    out.seconds = static_cast<double>(samples) / out.sampleRate;
    return true;
}

int checkSounds(const std::string& assetRoot, std::vector<std::string>& faults) {
    eng::FileUtils& files = eng::FileUtils::get();
    const std::vector<std::string> sounds = soundPaths(assetRoot);
    // The dummy driver decodes without a device; the caller's choice of driver is left as it was.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    // A failed start adds one fault for the whole folder, not one for each sound.
    const bool mixer =
        SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    if (!mixer)
        faults.push_back(std::string("audio/: SDL_mixer cannot start to decode the sounds: ") +
                         SDL_GetError());
    for (const std::string& path : sounds) {
        std::vector<unsigned char> bytes = files.getData(path);
        Mp3Scan scan;
        if (!scanMp3(bytes, scan)) {
            faults.push_back(path + ": not an MP3 (" + scan.error + ")");
            continue;
        }
        if (!mixer)
            continue;
        // SDL reads straight from bytes without copying, so the vector must outlive this call; the
        // final 1 makes the mixer close the reader itself.
        Mix_Chunk* chunk =
            Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!chunk || chunk->alen == 0)
            faults.push_back(path + ": does not decode (" + Mix_GetError() + ")");
        // A chunk that decoded to nothing is a fault but still has to be freed.
        if (chunk)
            Mix_FreeChunk(chunk);
    }
    if (mixer)
        Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return static_cast<int>(sounds.size());
}

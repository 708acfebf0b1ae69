/*
 * Converts mono sound to MP3 in memory through LAME and back to 16-bit samples through mpg123.
 * Encoding collects the main output, then the flushed remainder, then overwrites the first frame
 * with the finished info frame. Decoding feeds the whole stream at once and reads until the
 * decoder asks for more. Each call creates and releases its own library handle.
 */
#include "SoundMp3.h"

#include <lame/lame.h>
#include <mpg123.h>

#include <cstdio>
#include <cstring>

namespace assetgen {

std::vector<unsigned char> encodeMp3(const std::vector<float>& samples, const Mp3Settings& settings) {
    std::vector<unsigned char> out;
    lame_global_flags* gf = lame_init();
    if (!gf) {
        std::fprintf(stderr, "assetgen: LAME could not start\n");
        return out;
    }
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_in_samplerate(gf, settings.rate);
    lame_set_out_samplerate(gf, settings.rate);
    lame_set_VBR(gf, vbr_off);
    lame_set_brate(gf, settings.kbps);
    lame_set_quality(gf, settings.quality);
    lame_set_bWriteVbrTag(gf, 1);  // the info frame: delay and padding for gapless decoding
    lame_set_write_id3tag_automatic(gf, 0);
    lame_set_findReplayGain(gf, 0);
    // Settings take effect here, so they must all be made before this call and encoding must come
    // after it.
    if (lame_init_params(gf) < 0) {
        std::fprintf(stderr, "assetgen: LAME refused its settings\n");
        lame_close(gf);
        return out;
    }
    // The worst case LAME names for its output buffer: 1.25 x samples + 7200.
    std::vector<unsigned char> buf(samples.size() * 5 / 4 + 7200);
    int n =
        lame_encode_buffer_ieee_float(gf, samples.data(), samples.data(), static_cast<int>(samples.size()),
                                      buf.data(), static_cast<int>(buf.size()));
    if (n >= 0) {
        // The first batch is copied out before the flush, which reuses buf from its start.
        out.assign(buf.begin(), buf.begin() + n);
        n = lame_encode_flush(gf, buf.data(), static_cast<int>(buf.size()));
    }
    // Covers both calls: a failed encode skips the flush and arrives here with its negative code,
    // and no partial stream is returned.
    if (n < 0) {
        std::fprintf(stderr, "assetgen: LAME failed to encode (%d)\n", n);
        lame_close(gf);
        return {};
    }
    out.insert(out.end(), buf.begin(), buf.begin() + n);
    // LAME left an empty frame at the start for the info frame, which is only known now.
    unsigned char tag[2880];
    // Must follow the flush, since the frame describes the complete stream. It replaces bytes
    // already in out, so the length stays the same.
    size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof tag);
    if (tagSize > 0 && tagSize <= sizeof tag && tagSize <= out.size())
        std::memcpy(out.data(), tag, tagSize);
    lame_close(gf);
    return out;
}

bool decodeMp3(const std::vector<unsigned char>& bytes, int rate, std::vector<int16_t>& out) {
    out.clear();
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh)
        return false;
    mpg123_param(mh, MPG123_FLAGS, MPG123_GAPLESS | MPG123_MONO_MIX | MPG123_QUIET, 0.0);
    // Clearing the accepted formats and then allowing just one makes mpg123 convert to this rate,
    // mono and 16 bits, whatever the stream holds.
    mpg123_format_none(mh);
    mpg123_format(mh, rate, MPG123_MONO, MPG123_ENC_SIGNED_16);
    bool ok = mpg123_open_feed(mh) == MPG123_OK;
    if (ok && mpg123_feed(mh, bytes.data(), bytes.size()) != MPG123_OK)
        ok = false;
    unsigned char pcm[16384];
    bool decodedAny = false;
    while (ok) {
        size_t done = 0;
        int r = mpg123_read(mh, pcm, sizeof pcm, &done);
        for (size_t i = 0; i + 1 < done; i += 2) {
            int16_t s;
            // Copying the bytes avoids reading the char buffer through an int16_t pointer.
            std::memcpy(&s, pcm + i, 2);
            out.push_back(s);
        }
        if (done > 0)
            decodedAny = true;
        // A format notice normally comes before the first audio and may carry no samples, so it
        // means read again, not stop.
        if (r == MPG123_NEW_FORMAT || (r == MPG123_OK && done > 0))
            continue;
        // In feed mode, needing more input is the ordinary end, as everything was supplied up
        // front. OK with no bytes also stops, so the loop cannot spin without progress.
        if (r == MPG123_NEED_MORE || r == MPG123_DONE || r == MPG123_OK)
            break;
        ok = false;
    }
    mpg123_close(mh);
    mpg123_delete(mh);
    // A stream that yields no audio counts as a failure even if no call reported an error. After a
    // late error, out may still hold the samples decoded so far.
    return ok && decodedAny;
}

}  // namespace assetgen

/*
 * Encodes mono float samples to a constant-bitrate MP3 in one pass. The whole sound is encoded
 * into memory first, so a LAME error leaves any existing file untouched.
 */
#include "sounds/Mp3Writer.h"

#include <lame/lame.h>

#include <cmath>
#include <cstdio>
#include <fstream>

namespace synth {

bool writeMp3(const std::string& path, const Samples& samples, int kbps) {
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, kRate);
    // Input and output rates are equal, so LAME does not resample.
    lame_set_out_samplerate(lame, kRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 2);
    lame_set_bWriteVbrTag(lame, 0);
    // This must come after all the settings and before the first encode call.
    if (lame_init_params(lame) < 0) {
        std::fprintf(stderr, "make_sounds: LAME rejected its settings\n");
        lame_close(lame);
        return false;
    }
    std::vector<short> pcm(samples.size());
    // Clamping comes before scaling so that loud samples flatten instead of wrapping around in a
    // short: 1.5 becomes 32767, and -1 becomes -32767.
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<short>(std::lround(std::max(-1.0f, std::min(1.0f, samples[i])) * 32767));
    std::vector<unsigned char> mp3(static_cast<size_t>(1.25 * pcm.size() + 7200 + 16384));
    int written = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), mp3.data(),
                                     static_cast<int>(mp3.size()));
    if (written < 0) {
        std::fprintf(stderr, "make_sounds: LAME failed on %s (%d)\n", path.c_str(), written);
        lame_close(lame);
        return false;
    }
    // LAME holds back samples until a frame is full; the flush writes that rest behind the first
    // `written` bytes. Without it the end of the sound would be missing.
    int tail = lame_encode_flush(lame, mp3.data() + written, static_cast<int>(mp3.size()) - written);
    lame_close(lame);
    if (tail < 0) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(mp3.data()), written + tail);
    if (!out) {
        std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace synth

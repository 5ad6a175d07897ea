/*
 * Decodes a whole Ogg Vorbis file held in memory into interleaved float samples with stb_vorbis.
 * DecodeOggVorbis opens the stream, takes its format, then appends chunks until the decoder yields
 * no more frames. On failure it returns false with a message, which Describe words when the stream
 * cannot be opened.
 */
#include "engine/audio/internal/OggVorbis.h"

#include <algorithm>
#include <climits>
#include <vector>

// The decoder's code is in Debian's libstb; only its declarations are wanted here.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine::audio {

namespace {

// The caller puts "the file " in front, so a new phrase should read on from that, as in "the file
// ends early".
std::string Describe(int code) {
    switch (code) {
        case VORBIS_outofmem:
            return "out of memory";
        case VORBIS_feature_not_supported:
            return "uses a Vorbis feature the decoder lacks";
        case VORBIS_too_many_channels:
            return "has too many channels";
        case VORBIS_unexpected_eof:
            return "ends early";
        case VORBIS_invalid_setup:
            return "has an invalid setup header";
        case VORBIS_invalid_stream:
            return "is not a valid Vorbis stream";
        case VORBIS_missing_capture_pattern:
        case VORBIS_invalid_first_page:
            return "is not an Ogg stream";
        case VORBIS_invalid_stream_structure_version:
            return "has an unknown Ogg version";
        case VORBIS_bad_packet_type:
            return "holds no Vorbis audio";
        case VORBIS_ogg_skeleton_not_supported:
            return "is an Ogg Skeleton stream, which is not read";
        default:
            return "cannot be decoded (stb_vorbis error " + std::to_string(code) + ")";
    }
}

}  // namespace

bool DecodeOggVorbis(std::span<const uint8_t> bytes, ClipData& out, std::string& error) {
    // The decoder takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > size_t(INT_MAX)) {
        error = "the file is too large";
        return false;
    }
    int code = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &code, nullptr);
    if (!v) {
        error = "the file " + Describe(code);
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    out.channels = info.channels;
    out.frequency = int(info.sample_rate);
    out.samples.clear();
    // The stated length is a hint (it comes from the last page, which a
    // broken file may garble), so the reservation is bounded and decoding
    // goes on until the stream ends.
    const size_t stated = size_t(stb_vorbis_stream_length_in_samples(v)) * size_t(info.channels);
    // At most 64 samples are reserved per input byte: a 1,000-byte file reserves no more than
    // 64,000, whatever length it states.
    out.samples.reserve(std::min(stated, bytes.size() * 64));
    std::vector<float> chunk(size_t(4096) * size_t(info.channels));
    for (;;) {
        // Takes the buffer size in floats but returns frames per channel, hence the multiplication
        // below: 4096 stereo frames are 8192 floats.
        const int frames = stb_vorbis_get_samples_float_interleaved(v, info.channels, chunk.data(), int(chunk.size()));
        if (frames <= 0) break;
        out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + frames * info.channels);
    }
    stb_vorbis_close(v);
    out.frames = int64_t(out.samples.size()) / info.channels;
    // Tested after the close, so the decoder is released on this path too.
    if (out.frames == 0) {
        error = "the file holds no audio";
        return false;
    }
    return true;
}

}  // namespace engine::audio

/*
 * Reads WAV files into float samples and records the mix to a float WAV file. ReadWav walks the
 * chunks, noting the format and where the data lies, and converts only once both are found and the
 * format is supported. WavWriter must be opened first; each Append then adds frames and rewrites
 * the header, so the sizes are kept current and closing has nothing left to finish.
 */
#include "engine/audio/internal/WavFile.h"

#include <bit>
#include <cerrno>
#include <cstring>

#include "engine/core/Debug.h"

namespace engine::audio {

namespace {

static_assert(std::endian::native == std::endian::little, "the WAV writer writes the host's floats as they are");

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// The bytes are widened before shifting, as a top byte of 128 or more shifted by 24 would not fit
// a signed int.
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool Is(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// Integer samples are scaled to -1 up to just under 1. The caller must have checked the tag and
// size, since other sizes fall into the 32-bit cases.
float Sample(const uint8_t* p, uint16_t tag, int bytes) {
    if (tag == kFloat) {
        if (bytes == 4) return std::bit_cast<float>(U32(p));
        return float(std::bit_cast<double>(uint64_t(U32(p)) | uint64_t(U32(p + 4)) << 32));
    }
    switch (bytes) {
        case 1:
            // 8-bit samples are unsigned with silence at 128, so 0 gives -1 and 255 gives about
            // 0.992.
            return (float(p[0]) - 128.0f) / 128.0f;
        case 2:
            return float(int16_t(U16(p))) / 32768.0f;
        case 3:
            // The three bytes go into the top of the word so that shifting back extends the sign:
            // 00 00 80 becomes -8388608, which gives -1.
            return float(int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8) / 8388608.0f;
        default:
            return float(double(int32_t(U32(p))) / 2147483648.0);
    }
}

}  // namespace

// The output is written only after every check has passed, so a failed read leaves it as it was. A
// warning may be set even when an error follows.
bool ReadWav(std::span<const uint8_t> bytes, ClipData& out, std::string& error, std::string& warning) {
    if (bytes.size() < 12 || !Is(bytes.data(), "RIFF") || !Is(bytes.data() + 8, "WAVE")) {
        error = "not a RIFF WAVE file";
        return false;
    }
    const uint8_t* base = bytes.data();
    bool haveFormat = false;
    uint16_t tag = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    // Chunks may come in any order and unknown ones are stepped over. The size in the RIFF header
    // is not used; the real length of the input bounds the walk.
    for (size_t pos = 12; pos + 8 <= bytes.size();) {
        const uint8_t* id = base + pos;
        const size_t size = U32(base + pos + 4);
        const size_t body = pos + 8;
        const size_t available = bytes.size() - body;
        if (Is(id, "fmt ")) {
            if (size < 16 || size > available) {
                error = "the fmt chunk is too short";
                return false;
            }
            tag = U16(base + body);
            channels = U16(base + body + 2);
            rate = U32(base + body + 4);
            bits = U16(base + body + 14);
            if (tag == kExtensible) {
                if (size < 40) {
                    error = "the extensible fmt chunk is too short";
                    return false;
                }
                // The sub-format GUID begins with the plain format tag.
                tag = U16(base + body + 24);
            }
            haveFormat = true;
        } else if (Is(id, "data")) {
            data = base + body;
            dataSize = size;
            // A cut recording still loads, with as much data as there is.
            if (size > available) {
                dataSize = available;
                warning = "the data chunk is cut short (" + std::to_string(available) + " of " + std::to_string(size) +
                          " bytes)";
            }
        }
        if (size > available) break;
        // A chunk of 5 bytes is followed by one pad byte that its size does not count.
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) {
        error = "no fmt chunk";
        return false;
    }
    if (!data) {
        error = "no data chunk";
        return false;
    }
    if (channels == 0 || rate == 0) {
        error = "the fmt chunk gives " + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz";
        return false;
    }
    const bool pcmBits = tag == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floatBits = tag == kFloat && (bits == 32 || bits == 64);
    if (!pcmBits && !floatBits) {
        error = tag == kPcm || tag == kFloat
                    ? "unsupported sample size of " + std::to_string(bits) + " bits"
                    : "unsupported format " + std::to_string(tag) + " (only PCM and IEEE float are read)";
        return false;
    }
    const int sampleBytes = bits / 8;
    const size_t frameBytes = size_t(channels) * size_t(sampleBytes);
    out.channels = channels;
    out.frequency = int(rate);
    // A partial frame at the end is dropped: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2
    // frames.
    out.frames = int64_t(dataSize / frameBytes);
    out.samples.resize(size_t(out.frames) * channels);
    for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = Sample(data + i * sampleBytes, tag, sampleBytes);
    return true;
}

WavWriter::~WavWriter() {
    if (file_) std::fclose(file_);
}

bool WavWriter::Open(const std::filesystem::path& file, std::string& error) {
    file_ = std::fopen(file.string().c_str(), "wb");
    if (!file_) {
        error = "cannot write '" + file.string() + "': " + std::strerror(errno);
        return false;
    }
    WriteHeader();
    // An empty recording is a whole file too, before the first frame is mixed.
    std::fflush(file_);
    return true;
}

void WavWriter::Append(const float* frames, int64_t count) {
    // The sizes in the header are 32-bit: past that the file stays as it is.
    constexpr int64_t kMaxFrames = (0xFFFFFFFFll - 58) / (kOutputChannels * 4);
    // For stereo the limit is 536,870,904 frames, about 3.1 hours at 48 kHz. The append that
    // passes it warns and is shortened to fill the file; later ones find no room and return
    // quietly.
    if (count > kMaxFrames - int64_t(frames_)) {
        if (int64_t(frames_) < kMaxFrames)
            Debug::LogWarning("the audio output file is full; the mix goes on unrecorded");
        count = kMaxFrames - int64_t(frames_);
    }
    if (count <= 0) return;
    std::fwrite(frames, sizeof(float), size_t(count) * kOutputChannels, file_);
    frames_ += uint32_t(count);
    WriteHeader();
    // Writing the header leaves the position just after it, where the next append would overwrite
    // the first samples.
    std::fseek(file_, 0, SEEK_END);
}

// Builds the whole 58-byte header from frames_, so that count must be updated before the call.
// Fields are stored low byte first, as RIFF requires.
void WavWriter::WriteHeader() {
    uint8_t h[58];
    auto put16 = [&](int at, uint32_t v) {
        h[at] = uint8_t(v);
        h[at + 1] = uint8_t(v >> 8);
    };
    auto put32 = [&](int at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    const uint32_t blockAlign = kOutputChannels * 4;
    const uint32_t dataBytes = frames_ * blockAlign;
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 50 for the rest of the header plus the data,
    // so one stereo frame gives 58.
    put32(4, 50 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    // The fmt body is 18 bytes: the 16 basic ones and the length of an extension, which is written
    // as 0 below.
    put32(16, 18);
    put16(20, kFloat);
    put16(22, kOutputChannels);
    put32(24, kOutputRate);
    put32(28, kOutputRate * blockAlign);
    put16(32, blockAlign);
    put16(34, 32);
    put16(36, 0);
    std::memcpy(h + 38, "fact", 4);
    put32(42, 4);
    // The fact chunk counts frames, not single samples of both channels.
    put32(46, frames_);
    std::memcpy(h + 50, "data", 4);
    put32(54, dataBytes);
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, file_);
}

}  // namespace engine::audio

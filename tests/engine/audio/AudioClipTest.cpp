/*
 * Checks how audio clips come into being: decoded from WAV files, refused when a WAV or Ogg file
 * is broken, or created in code and filled with samples. The file tests build the bytes in memory,
 * write them into the content folder of a MixRig and load them through Assets, so they cover the
 * loader's error text as well as the decoded data. Sample data is interleaved floats, whereas the
 * clip's sample count and its offsets are in frames, one value per channel.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Assets.h"
#include "tests/engine/audio/MixRig.h"

using namespace engine;
using audio_test::MixRig;
using audio_test::WavBytes;

namespace {

// Takes ints so that values above 127 can be listed without a narrowing error. Appending one char
// at a time also keeps zero bytes, which would end a plain string literal passed to std::string.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += char(b);
    return s;
}

// Copies the values in the byte order of the machine. That matches the little-endian WAV layout
// only on a little-endian host, and T has to be a plain numeric type.
template <class T>
std::string Raw(std::initializer_list<T> values) {
    std::string s;
    for (T v : values) s.append(reinterpret_cast<const char*>(&v), sizeof v);
    return s;
}

// Returns null on failure, with the reason left in error.
AudioClip* LoadClip(MixRig& rig, const std::string& name, const std::string& bytes, std::string& error) {
    rig.content.Write(name, bytes);
    return static_cast<AudioClip*>(Assets::Load(name, AudioClip::StaticType(), {}, error));
}

std::vector<float> Samples(const AudioClip& clip) {
    // The clip counts frames, so the buffer needs frames times channels values to hold it whole.
    std::vector<float> data(size_t(clip.samples()) * size_t(clip.channels()));
    clip.GetData(data, 0);
    return data;
}

TEST(AudioClipTest, ReadsTheWavFormatsToolsWrite) {
    struct Case {
        const char* name;
        std::string file;
        int channels, frequency;
        std::vector<float> samples;
    };
    // Integer samples are divided by half their range. In 8 bits the midpoint is 128, so 192 gives
    // (192 - 128) / 128 = 0.5 and 0 gives -1. In 24 bits the bytes 00 00 40 are 0x400000, and
    // 4194304 / 8388608 = 0.5. The largest 16-bit value stays just below 1. The expected values
    // are exact in a float, which is why the samples can be compared with plain equality.
    const Case cases[] = {
        {"8-bit PCM is unsigned", WavBytes(1, 1, 8000, 8, Bytes({128, 192, 0})), 1, 8000, {0.0f, 0.5f, -1.0f}},
        {"16-bit PCM stereo",
         WavBytes(1, 2, 44100, 16, audio_test::Pcm16({16384, -32768, 0, 32767})),
         2,
         44100,
         {0.5f, -1.0f, 0.0f, 32767.0f / 32768.0f}},
        {"24-bit PCM", WavBytes(1, 1, 48000, 24, Bytes({0x00, 0x00, 0x40, 0x00, 0x00, 0x80})), 1, 48000, {0.5f, -1.0f}},
        {"32-bit PCM", WavBytes(1, 1, 48000, 32, Raw<int32_t>({1 << 30, INT32_MIN})), 1, 48000, {0.5f, -1.0f}},
        {"32-bit float", WavBytes(3, 1, 22050, 32, Raw<float>({0.25f, -0.75f})), 1, 22050, {0.25f, -0.75f}},
        {"64-bit float", WavBytes(3, 1, 22050, 64, Raw<double>({0.25, -0.75})), 1, 22050, {0.25f, -0.75f}},
        {"extensible header", WavBytes(1, 1, 48000, 16, audio_test::Pcm16({-16384}), true), 1, 48000, {-0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MixRig rig;
        std::string error;
        AudioClip* clip = LoadClip(rig, "sounds/case.wav", c.file, error);
        ASSERT_NE(clip, nullptr) << error;
        // The clip is named after the file, without folder and extension.
        EXPECT_EQ(clip->name(), "case");
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.frequency);
        // The stereo case lists 4 values, which makes 2 frames.
        EXPECT_EQ(clip->samples(), int(c.samples.size()) / c.channels);
        EXPECT_FLOAT_EQ(clip->length(), float(c.samples.size() / c.channels) / float(c.frequency));
        EXPECT_EQ(Samples(*clip), c.samples);
    }
}

TEST(AudioClipTest, SkipsChunksItDoesNotKnow) {
    MixRig rig;
    // Offset 12 is just past "RIFF", the 4-byte size and "WAVE". The chunk gives its size as 3,
    // but a fourth byte pads it to an even length. A reader that skipped only 3 bytes would look
    // for the next chunk one byte too early and miss fmt.
    std::string file = WavBytes(1, 1, 48000, 16, audio_test::Pcm16({16384}));
    // A LIST chunk of odd size (padded) between the RIFF header and fmt.
    file.insert(12, "LIST" + Bytes({3, 0, 0, 0}) + "abc" + Bytes({0}));
    std::string error;
    AudioClip* clip = LoadClip(rig, "list.wav", file, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(Samples(*clip), std::vector<float>{0.5f});
}

TEST(AudioClipTest, BrokenWavFilesAreReportedWithTheirName) {
    struct Case {
        const char* name;
        std::string file;
        const char* why;
    };
    // With no samples the file ends in the data chunk's header, a 4-byte id and a 4-byte size.
    // Cutting those 8 bytes leaves a file that stops after fmt.
    std::string noData = WavBytes(1, 1, 48000, 16, "");
    noData.resize(noData.size() - 8);
    // Each why is only a fragment of the message, so the rest of the wording may change. The case
    // without fmt is a well-formed container whose size of 4 covers just the word "WAVE".
    const Case cases[] = {
        {"not a WAV at all", "hello, world", "not a RIFF WAVE file"},
        {"empty", "", "not a RIFF WAVE file"},
        {"no fmt chunk", "RIFF" + Bytes({4, 0, 0, 0}) + "WAVE", "no fmt chunk"},
        {"no data chunk", noData, "no data chunk"},
        {"compressed", WavBytes(2, 1, 48000, 4, "xx"), "unsupported format 2"},
        {"odd sample size", WavBytes(1, 1, 48000, 12, "xx"), "unsupported sample size of 12 bits"},
        {"no channels", WavBytes(1, 0, 48000, 16, "xx"), "0 channels"},
        {"no sample rate", WavBytes(1, 1, 0, 16, "xx"), "at 0 Hz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MixRig rig;
        std::string error;
        EXPECT_EQ(LoadClip(rig, "bad/broken.wav", c.file, error), nullptr);
        EXPECT_NE(error.find("bad/broken.wav"), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

TEST(AudioClipTest, ACutShortDataChunkLoadsTheWholeFramesWithAWarning) {
    MixRig rig;
    std::string error;
    // Three 16-bit values are 6 bytes, while a stereo frame takes 4. One whole frame is kept and
    // the lone third value is dropped.
    AudioClip* clip = LoadClip(rig, "short.wav",
                               WavBytes(1, 2, 48000, 16, audio_test::Pcm16({16384, 16384, 8192}), false, 400), error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->samples(), 1);
    EXPECT_EQ(MixRig::CountLogs(LogType::Warning, "short.wav: the data chunk is cut short"), 1);
}

TEST(AudioClipTest, BrokenOggFilesAreReportedWithTheirName) {
    struct Case {
        const char* name;
        std::string file;
        const char* why;
    };
    // The third case begins with the marker of an Ogg page, so it gets past the check that stops
    // the first two and fails later. For it and the empty file only a loose fragment is expected.
    const Case cases[] = {
        {"not Ogg at all", "definitely not a stream", "is not an Ogg stream"},
        {"a WAV named .ogg", WavBytes(1, 1, 48000, 16, audio_test::Pcm16({1, 2})), "is not an Ogg stream"},
        {"an Ogg page without Vorbis", "OggS" + std::string(60, '\0'), "the file"},
        {"empty", "", "the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MixRig rig;
        std::string error;
        EXPECT_EQ(LoadClip(rig, "music/broken.ogg", c.file, error), nullptr);
        EXPECT_NE(error.find("music/broken.ogg"), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

TEST(AudioClipTest, ClipsMadeInCodeHoldTheirData) {
    MixRig rig;
    AudioClip* clip = AudioClip::Create("made", 4, 2, 24000);
    EXPECT_EQ(clip->name(), "made");
    EXPECT_EQ(clip->samples(), 4);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 24000);
    // Length comes from the 4 frames, not from the 8 values they hold.
    EXPECT_FLOAT_EQ(clip->length(), 4.0f / 24000.0f);
    EXPECT_EQ(Samples(*clip), std::vector<float>(8, 0.0f));

    // Writing and reading wrap past the end to the start.
    const std::vector<float> in = {1, 2, 3, 4, 5, 6};
    // Offset 2 is a frame, so writing starts at value 4. The numbers 1 to 4 fill the last two
    // frames, 5 and 6 wrap to frame 0, and frame 1 keeps its zeros.
    ASSERT_TRUE(clip->SetData(in, 2));
    EXPECT_EQ(Samples(*clip), (std::vector<float>{5, 6, 0, 0, 1, 2, 3, 4}));
    // Ten values are more than the 8 in the clip. Reading from frame 3 takes 3 and 4, wraps
    // through the whole clip and ends on 3 and 4 again.
    std::vector<float> out(10);
    ASSERT_TRUE(clip->GetData(out, 3));
    EXPECT_EQ(out, (std::vector<float>{3, 4, 5, 6, 0, 0, 1, 2, 3, 4}));
}

TEST(AudioClipTest, OffsetsOutsideTheClipAreRefused) {
    MixRig rig;
    AudioClip* clip = AudioClip::Create("made", 4, 1, 48000);
    // The value 7 is a marker: it must still be there after the refused read.
    std::vector<float> data(2, 7.0f);
    // Only the length of a read or write wraps, not its start. Offset 4 is one past the last frame
    // of this clip and is already refused.
    EXPECT_FALSE(clip->GetData(data, 4));
    EXPECT_FALSE(clip->SetData(data, -1));
    EXPECT_EQ(data, std::vector<float>(2, 7.0f));
    EXPECT_EQ(MixRig::CountLogs(LogType::Error, "lies outside the 4 samples of the clip"), 2);
}

TEST(AudioClipTest, CreateRefusesEmptyShapes) {
    MixRig rig;
    // Each call has one bad argument, in turn the frames, the channels and the rate. Unlike
    // loading, Create reports this by throwing.
    EXPECT_THROW(AudioClip::Create("x", 0, 1, 48000), std::invalid_argument);
    EXPECT_THROW(AudioClip::Create("x", 10, 0, 48000), std::invalid_argument);
    EXPECT_THROW(AudioClip::Create("x", 10, 1, -1), std::invalid_argument);
}

}  // namespace

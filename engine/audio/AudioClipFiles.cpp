// Loaders of the sound files: WAV and Ogg Vorbis, decoded whole when loaded.
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/internal/AudioSystem.h"
#include "engine/audio/internal/OggVorbis.h"
#include "engine/audio/internal/WavFile.h"
#include "engine/core/Debug.h"
#include "engine/scene/Assets.h"

namespace engine {

namespace {

enum class Codec { Wav, OggVorbis };

Object* LoadClip(const std::filesystem::path& file, std::string& error, Codec codec) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return nullptr;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    audio::ClipData data;
    std::string warning;
    const bool ok =
        codec == Codec::Wav ? audio::ReadWav(bytes, data, error, warning) : audio::DecodeOggVorbis(bytes, data, error);
    if (!ok) return nullptr;
    if (!warning.empty()) Debug::LogWarning(Assets::NameOf(file) + ": " + warning);
    return audio::ClipAccess::Make(file.stem().string(), std::move(data));
}

[[maybe_unused]] const bool registered = [] {
    Assets::RegisterLoader(".wav", [](const std::filesystem::path& file, std::string& error) {
        return LoadClip(file, error, Codec::Wav);
    });
    Assets::RegisterLoader(".ogg", [](const std::filesystem::path& file, std::string& error) {
        return LoadClip(file, error, Codec::OggVorbis);
    });
    return true;
}();

}  // namespace

}  // namespace engine

/*
 * Gathers the rendered clips, effects before music, and can save one as a WAV file. The file is
 * assembled in memory, header then samples, and written in one go.
 */
#include "shell/SoundBank.h"

#include <cstdint>
#include <fstream>
#include <utility>

#include "platform/Log.h"
#include "shell/SoundEffects.h"
#include "shell/SoundMusic.h"

namespace {

// Appends the lowest `bytes` bytes of `value`, least significant first, whatever the machine's own
// byte order: 36 in 4 bytes becomes 24 00 00 00 in hex.
void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::vector<platform::SoundClip> SoundBank::BuildEffects() {
    return SoundEffects::Build();
}

std::vector<platform::SoundClip> SoundBank::BuildMusic() {
    return SoundMusic::Build();
}

std::vector<platform::SoundClip> SoundBank::BuildAll() {
    std::vector<platform::SoundClip> clips = BuildEffects();
    for (platform::SoundClip& clip : BuildMusic()) clips.push_back(std::move(clip));
    return clips;
}

bool SoundBank::WriteWav(const platform::SoundClip& clip, const std::string& path) {
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * sizeof(int16_t));
    std::string wav = "RIFF";
    wav.reserve(44 + dataBytes);
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes, hence 36.
    PutLe(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    PutLe(wav, 16, 4);  // size of the format chunk
    PutLe(wav, 1, 2);   // PCM
    PutLe(wav, 1, 2);   // mono
    PutLe(wav, platform::SAMPLE_RATE, 4);
    PutLe(wav, platform::SAMPLE_RATE * 2, 4);  // bytes per second
    PutLe(wav, 2, 2);                          // bytes per frame
    PutLe(wav, 16, 2);                         // bits per sample
    wav += "data";
    PutLe(wav, dataBytes, 4);
    for (int16_t s : clip.samples) PutLe(wav, static_cast<uint16_t>(s), 2);

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(wav.data(), static_cast<std::streamsize>(wav.size()));
    // Closing flushes buffered data, so the check below also catches a write that fails only at
    // this point.
    out.close();
    if (!out) {
        platform::Log::Warn("cannot write sound file {}", path);
        return false;
    }
    return true;
}

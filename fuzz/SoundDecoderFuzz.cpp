// Sound files from data folders and mods (WAV, MP3, Ogg, FLAC) opened from their bytes and played
// through: reads never hand out more frames than asked, seeks inside and past the end answer
// without fault.
#include "FuzzSupport.h"

#include "Platform/Audio/SoundDecoder.h"

#include <cmath>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 20) {
        return 0;
    }
    auto bytes = std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::unique_ptr<audio::SoundDecoder> sound = audio::SoundDecoder::Open(bytes, &error);
    if (!sound) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(sound->Channels() >= 1 && sound->Rate() >= 1);
    // A bounded stretch of the sound, in blocks of a mixer's size.
    constexpr size_t kFrames = 1024;
    std::vector<float> block(kFrames * sound->Channels());
    size_t total = 0;
    for (int i = 0; i < 64; ++i) {
        size_t got = sound->Read(block.data(), kFrames);
        FUZZ_CHECK(got <= kFrames);
        for (size_t k = 0; k < got * sound->Channels(); ++k) {
            FUZZ_CHECK(!std::isnan(block[k]));
        }
        total += got;
        if (got < kFrames) {
            break;
        }
    }
    uint64_t length = sound->Length();
    sound->Seek(length / 2);
    sound->Read(block.data(), kFrames);
    sound->Seek(length + 100);
    sound->Read(block.data(), kFrames);
    (void)total;
    return 0;
}

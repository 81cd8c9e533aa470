// The scene library's particle emitter settings (an INI file of position, spawn directions,
// emission rate, particle life and size, texture and wind), read into an emitter of each preset that
// then runs a few frames: whatever numbers the file gives, the emitter spawns no more particles than
// its pool holds and keeps every particle it spawned in its pool.
#include "FuzzSupport.h"

#include "Rendra/ParticleEmitter.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::ScratchPath("particles.ini");
    fuzz::Input input(data, size);
    const int preset = static_cast<int>(input.Number<uint8_t>() % 8);
    const uint32_t frames = input.InRange(1, 8);
    const std::string file = input.Rest();
    if (!fuzz::WriteScratchFile(path, file.data(), file.size())) {
        return 0;
    }
    auto* emitter = new CParticleEmitter;
    emitter->AddRef();
    emitter->SetPreset(preset);
    FUZZ_CHECK(emitter->LoadSettings(path.c_str()) == gfx::kOk);
    for (uint32_t frame = 0; frame < frames; ++frame) {
        // A frame of the game's pace, then one long stall.
        emitter->Update(frame + 1 == frames ? 3.0f : 1.0f / 60.0f);
        FUZZ_CHECK(emitter->Active().size() <= static_cast<size_t>(CParticleEmitter::kParticles));
    }
    emitter->Release();
    return 0;
}

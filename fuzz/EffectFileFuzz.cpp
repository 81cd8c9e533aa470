// Effect files as the graphics layer reads them: parsing stays inside the text, refuses what it
// cannot read with a reason, and every pass of a parsed effect gives its shader source.
#include "FuzzSupport.h"

#include "Platform/Gfx/EffectData.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    gfx::EffectData effect;
    std::string error;
    if (!gfx::ParseEffect(text, "fuzz.fx", &effect, &error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    for (const gfx::EffectTechnique& technique : effect.techniques) {
        for (const auto& pass : technique.passes) {
            (void)gfx::EffectShaderSource(effect, pass.vertexBlocks);
            (void)gfx::EffectShaderSource(effect, pass.fragmentBlocks);
        }
    }
    for (const gfx::EffectParameter& parameter : effect.parameters) {
        gfx::StoreParameter(effect, parameter);
    }
    return 0;
}

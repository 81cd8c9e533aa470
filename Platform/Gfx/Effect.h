// Effects: our own effect files of parameters (by name and semantic, with annotations), GLSL
// shaders and techniques of passes that pick the shaders and set render states. Drawing with an
// effect: pick a technique, Begin, then for each pass BeginPass, draw, EndPass, and End; parameters
// set between passes reach the device at the next BeginPass or CommitChanges.
//
// The file (comments with // or /* */):
//   float4x4 Transform : WORLDVIEWPROJECTION;            a parameter with a semantic
//   float4 Tint < string UIName = "Tint"; > = {1, 1, 1, 1};  annotations and an initial value
//   texture2D Skin < string name = "hull.png"; string MinFilter = "Linear"; >;
//   glsl Common { ...GLSL... }                            shader code, used by name from passes
//   technique Plain < int Order = 1; > {
//       pass P0 { vertex = Common, LitVertex; fragment = Common, LitFragment;
//                 ZWriteEnable = false; SrcBlend = SrcAlpha; }
//   }
// Types: bool, int, float, float2, float3, float4, float4x4, string, texture (2D), texture2D,
// texture3D, textureCUBE. Parameters other than strings and textures are read in GLSL by name from
// the block "Params"; textures are samplers of the same name (sampler2D, sampler3D, samplerCube),
// sampled as their annotations MinFilter, MagFilter, MipFilter (None, Point, Linear) and AddressU,
// AddressV, AddressW (Wrap, Mirror, Clamp, Border) say.
#pragma once

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/RefCounted.h"

#include <memory>
#include <string>
#include <string_view>

namespace gfx {

class BaseTexture;

// A parameter, annotation, technique or pass of one effect; null names none.
using EffectHandle = const void*;

enum class ParameterClass : uint32_t { Scalar, Vector, MatrixRows, Object };
enum class ParameterType : uint32_t { Bool, Int, Float, String, Texture, Texture2D, Texture3D, TextureCube };

struct ParameterDesc {
    const char* name = nullptr;
    const char* semantic = nullptr; // null when there is none
    ParameterClass klass = ParameterClass::Scalar;
    ParameterType type = ParameterType::Float;
    uint32_t rows = 0, columns = 0;
    uint32_t annotations = 0;
    uint32_t bytes = 0;
};

struct EffectDesc {
    uint32_t parameters = 0, techniques = 0;
};

struct TechniqueDesc {
    const char* name = nullptr;
    uint32_t passes = 0, annotations = 0;
};

struct PassDesc {
    const char* name = nullptr;
    uint32_t annotations = 0;
};

// Begin flags.
namespace fxbegin {
enum : uint32_t { DoNotSaveState = 1 };
}

struct EffectData;

class Effect : public RefCounted {
public:
    // kFileNotFound, or kInvalidData with the reason (file, line and what is wrong, or the GLSL
    // compiler's words) logged and in errors.
    static Result CreateFromFile(Device* device, std::string_view path, Effect** out, std::string* errors = nullptr);
    static Result CreateFromMemory(Device* device, std::string_view text, std::string_view nameForLog, Effect** out,
                                   std::string* errors = nullptr);

    Result GetDesc(EffectDesc* out) const;
    // Parameters are top-level; parent must be null.
    EffectHandle GetParameter(EffectHandle parent, uint32_t index) const;
    EffectHandle GetParameterByName(EffectHandle parent, std::string_view name) const;
    // Semantics compare without regard to case.
    EffectHandle GetParameterBySemantic(EffectHandle parent, std::string_view semantic) const;
    // Parameters and annotations alike.
    Result GetParameterDesc(EffectHandle parameter, ParameterDesc* out) const;
    // Annotations of a parameter, technique or pass.
    EffectHandle GetAnnotation(EffectHandle object, uint32_t index) const;
    EffectHandle GetAnnotationByName(EffectHandle object, std::string_view name) const;

    // Values of parameters and annotations. kInvalidCall for a null handle or a value of another
    // kind (an int reads as a float and the reverse).
    Result GetString(EffectHandle handle, const char** out) const;
    Result GetInt(EffectHandle handle, int32_t* out) const;
    Result GetFloat(EffectHandle handle, float* out) const;
    Result GetBool(EffectHandle handle, bool* out) const;
    Result GetVector(EffectHandle handle, Vec4* out) const;
    Result GetMatrix(EffectHandle handle, Matrix* out) const;
    // With a reference added; null when none is set.
    Result GetTexture(EffectHandle handle, BaseTexture** out) const;

    Result SetInt(EffectHandle handle, int32_t value);
    Result SetFloat(EffectHandle handle, float value);
    Result SetBool(EffectHandle handle, bool value);
    Result SetVector(EffectHandle handle, const Vec4* value);
    Result SetMatrix(EffectHandle handle, const Matrix* value);
    Result SetValue(EffectHandle handle, const void* data, uint32_t bytes);
    // A texture of the parameter's kind, or null.
    Result SetTexture(EffectHandle handle, BaseTexture* texture);

    EffectHandle GetTechnique(uint32_t index) const;
    EffectHandle GetTechniqueByName(std::string_view name) const;
    Result GetTechniqueDesc(EffectHandle technique, TechniqueDesc* out) const;
    EffectHandle GetPass(EffectHandle technique, uint32_t index) const;
    Result GetPassDesc(EffectHandle pass, PassDesc* out) const;
    Result SetTechnique(EffectHandle technique);
    EffectHandle GetCurrentTechnique() const;

    // The number of passes of the current technique. Unless told not to, End puts back the render
    // states, sampler states, textures and program the passes changed.
    Result Begin(uint32_t* passes, uint32_t flags);
    Result BeginPass(uint32_t pass);
    // Sends parameters set since BeginPass.
    Result CommitChanges();
    Result EndPass();
    Result End();

    // An effect of its own (values copied) on a device (null: the same one).
    Result CloneEffect(Device* device, Effect** out) const;
    Device* GetDevice() const { return m_device.Get(); }

private:
    Effect();
    ~Effect() override;
    Result Send();

    Ref<Device> m_device;
    std::unique_ptr<EffectData> m_data;
};

} // namespace gfx

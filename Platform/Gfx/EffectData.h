// What an effect is made of once its file is read: parameters with their values and annotations,
// the GLSL blocks, the techniques and passes with their states and programs.
#pragma once

#include "Platform/Gfx/Effect.h"
#include "Platform/Gfx/ShaderProgram.h"
#include "Platform/Gfx/Texture.h"

#include <map>
#include <string>
#include <vector>

namespace gfx {

enum class EffectRecord : uint8_t { Parameter, Annotation, Technique, Pass };

// A value of a parameter or annotation: numbers (row by row for matrices) or text.
struct EffectValue {
    ParameterType type = ParameterType::Float;
    ParameterClass klass = ParameterClass::Scalar;
    uint32_t rows = 1, columns = 1;
    std::vector<double> numbers;
    std::string text;
};

struct EffectAnnotation {
    EffectRecord record = EffectRecord::Annotation;
    std::string name;
    EffectValue value;
};

struct EffectParameter {
    EffectRecord record = EffectRecord::Parameter;
    std::string name, semantic;
    EffectValue value;
    std::vector<EffectAnnotation> annotations;
    uint32_t offset = 0; // in the parameter block, for numbers
    uint32_t unit = 0;   // texture unit, for textures
    Ref<BaseTexture> texture;
    std::vector<std::pair<SamplerState, uint32_t>> sampler;
};

struct EffectPass {
    EffectRecord record = EffectRecord::Pass;
    std::string name;
    std::vector<EffectAnnotation> annotations;
    std::vector<std::string> vertexBlocks, fragmentBlocks;
    std::vector<std::pair<RenderState, uint32_t>> states;
    Ref<ShaderProgram> program;
};

struct EffectTechnique {
    EffectRecord record = EffectRecord::Technique;
    std::string name;
    std::vector<EffectAnnotation> annotations;
    std::vector<EffectPass> passes;
};

struct EffectData {
    std::string sourceName, text;
    std::vector<EffectParameter> parameters;
    std::map<std::string, std::string> glsl;
    std::vector<EffectTechnique> techniques;
    std::vector<uint8_t> block; // the numbers as the shaders read them
    const EffectTechnique* current = nullptr;
    bool begun = false, inPass = false;
    uint32_t flags = 0;
    // What End puts back.
    std::vector<std::pair<RenderState, uint32_t>> savedStates;
    std::vector<std::tuple<uint32_t, SamplerState, uint32_t>> savedSamplers;
    Ref<ShaderProgram> savedProgram;
};

// Reads an effect file's text into data (without programs); false with the reason in error.
bool ParseEffect(std::string_view text, std::string_view name, EffectData* data, std::string* error);
// The GLSL of a pass's shaders: the parameter declarations and the named blocks.
std::string EffectShaderSource(const EffectData& data, const std::vector<std::string>& blocks);
// Writes a parameter's numbers into the block as the shaders read them.
void StoreParameter(EffectData& data, const EffectParameter& p);

} // namespace gfx

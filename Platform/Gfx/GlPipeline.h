// The fixed-function pipeline the device emulates in GLSL: the device state at a draw is reduced to
// a program key (what the shaders must compute) and a block of uniforms (the values they use); one
// program is generated and compiled per key and kept.
#pragma once

#include "Platform/Gfx/DeviceBase.h"
#include "Platform/Gfx/VertexLayout.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace gfx {

constexpr uint32_t kGlStages = 4;
constexpr uint32_t kGlLights = 4;

// Draw kinds that change the program: points read a size, sprites replace texture coordinates.
enum class PointMode : uint8_t { None = 0, Points = 1, Sprites = 2 };

// Everything that changes the generated code; plain bytes so that it compares and hashes as memory.
struct ProgramKey {
    uint8_t pretransformed = 0, lighting = 0, lightCount = 0, normalize = 0, specular = 0, localViewer = 0;
    uint8_t hasNormal = 0, hasDiffuse = 0, hasSpecular = 0, hasPointSize = 0;
    uint8_t diffuseSource = 0, specularSource = 0, ambientSource = 0, emissiveSource = 0;
    uint8_t points = 0, pointScale = 0, alphaFunc = 0, texSets = 0, stageCount = 0;
    struct Stage {
        uint8_t colorOp = 0, colorArg1 = 0, colorArg2 = 0, alphaOp = 0, alphaArg1 = 0, alphaArg2 = 0;
        uint8_t hasTexture = 0, texSet = 0;
    } stages[kGlStages];

    bool operator==(const ProgramKey& o) const;
};

struct ProgramKeyHash {
    size_t operator()(const ProgramKey& k) const;
};

// The uniform block, laid out as std140 (every member a vec4 or mat4). Each draw's own matrices
// live in the draw table (binding 1), indexed by the draw-index attribute.
struct FixedUniforms {
    float view[16];
    float projection[16];
    float viewport[4]; // x, y, width, height in pixels
    float matDiffuse[4], matAmbient[4], matSpecular[4], matEmissive[4];
    float globalAmbient[4];
    float lightDir[kGlLights][4]; // towards the light, in eye space
    float lightDiffuse[kGlLights][4];
    float lightSpecular[kGlLights][4];
    float lightAmbient[kGlLights][4];
    float point[4];      // size, minimum, maximum
    float pointScale[4]; // A, B, C
    float textureFactor[4];
    float misc[4]; // x: material power, y: alpha reference 0..255
};

ProgramKey MakeProgramKey(const DeviceState& state, const VertexLayout& layout, PointMode points);
void FillUniforms(const DeviceState& state, FixedUniforms* out);

std::string VertexShaderSource(const ProgramKey& key);
std::string FragmentShaderSource(const ProgramKey& key);
// What the device puts before the vertex and fragment shaders of a shader program.
std::string ProgramVertexPrelude();
std::string ProgramFragmentPrelude();
// What the device puts after the vertex shader of a shader program.
std::string ProgramVertexEpilogue();

// Compiles and links a vertex and fragment shader; 0 with the compiler's words in errors (and the
// debugger output) when either fails.
uint32_t LinkProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string* errors);

// Compiled programs by key. Needs a current GL context.
class GlProgramCache {
public:
    ~GlProgramCache();
    // The program for a key, compiled on first use; 0 when compiling failed (logged once).
    uint32_t Get(const ProgramKey& key);
    void Clear();
    size_t Size() const { return m_programs.size(); }

private:
    std::unordered_map<ProgramKey, uint32_t, ProgramKeyHash> m_programs;
};

} // namespace gfx

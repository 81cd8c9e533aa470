// A shader program: GLSL vertex and fragment shaders that draw in place of the fixed pipeline. The
// device puts a prelude before each: the GLSL version, and for the vertex shader the vertex
// attributes by meaning (aPosition, aNormal, aPointSize, aDiffuse, aSpecular, aTexCoord0..7,
// aTangent, aBinormal; absent ones read as zero, colours as 0..1), the draw's own matrices
// (gWorld, gWorldView, gWorldViewProjection) and the device's view and projection (gView,
// gProjection). The parameter block the program reads is the program's own business: it declares
// it as "layout(std140, binding = 2) uniform Params".
#pragma once

#include "Platform/Gfx/Resource.h"

#include <memory>
#include <string>

namespace gfx {

class ShaderProgram : public RefCounted {
public:
    static Result Create(std::string vertexSource, std::string fragmentSource, std::shared_ptr<ResourceHub> hub,
                         ShaderProgram** out);

    const std::string& VertexSource() const { return m_vertex; }
    const std::string& FragmentSource() const { return m_fragment; }
    ResourceHub* Hub() const { return m_hub.get(); }

    // Device object, made on first use by the device that made the program; failed is set (and
    // the compiler's complaint kept) when it would not compile.
    uint32_t gpuName = 0;
    bool failed = false;
    std::string errors;

private:
    ShaderProgram(std::string vertexSource, std::string fragmentSource, std::shared_ptr<ResourceHub> hub);
    ~ShaderProgram() override;

    std::string m_vertex, m_fragment;
    std::shared_ptr<ResourceHub> m_hub;
};

} // namespace gfx

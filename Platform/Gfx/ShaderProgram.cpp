// Shader programs.
#include "Platform/Gfx/ShaderProgram.h"

#include <new>

namespace gfx {

// Holds a program's two shader sources and, through the hub, gives its device object back on
// destruction. Create is the way in, as the constructor is private.
ShaderProgram::ShaderProgram(std::string vertexSource, std::string fragmentSource, std::shared_ptr<ResourceHub> hub)
    : m_vertex(std::move(vertexSource)), m_fragment(std::move(fragmentSource)), m_hub(std::move(hub)) {}

ShaderProgram::~ShaderProgram() {
    // A gpuName of 0 means there is no device object to free.
    if (m_hub && gpuName != 0) {
        m_hub->DisposeProgramName(gpuName);
    }
}

Result ShaderProgram::Create(std::string vertexSource, std::string fragmentSource, std::shared_ptr<ResourceHub> hub,
                             ShaderProgram** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    // Both sources are required; an empty one leaves the caller's pointer null.
    if (vertexSource.empty() || fragmentSource.empty()) {
        return kInvalidCall;
    }
    *out = new (std::nothrow) ShaderProgram(std::move(vertexSource), std::move(fragmentSource), std::move(hub));
    return *out != nullptr ? kOk : kOutOfMemory;
}

} // namespace gfx

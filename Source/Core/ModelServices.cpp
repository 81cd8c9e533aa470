// The services record in force.
#include "Core/ModelServices.h"

namespace {
ModelServices g_services;
} // namespace

const ModelServices& Services() {
    return g_services;
}

void SetModelServices(const ModelServices& services) {
    g_services = services;
}

// The old record is copied into m_previous before the global is overwritten; nested scopes must
// end in reverse order, or an older record overrides a newer one.
ScopedModelServices::ScopedModelServices(const ModelServices& services) : m_previous(g_services) {
    g_services = services;
}

ScopedModelServices::~ScopedModelServices() {
    g_services = m_previous;
}

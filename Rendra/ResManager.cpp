// The holder of the process-wide resource manager.
#include "Rendra/ResManager.h"

namespace rendra {
namespace {

// Library objects belong to the rendering thread, so the holder takes no lock.
IResManager* g_manager = nullptr;

} // namespace

IResManager* GlobalResourceManager() {
    return g_manager;
}

void SetGlobalResourceManager(IResManager* manager) {
    if (manager != nullptr) {
        manager->AddRef();
    }
    IResManager* old = g_manager;
    g_manager = manager;
    if (old != nullptr) {
        old->Release();
    }
}

IResManager* AcquireGlobalResourceManager() {
    if (g_manager != nullptr) {
        g_manager->AddRef();
    }
    return g_manager;
}

} // namespace rendra

// Resource trackers and the tracker report.
#include "Rendra/ResourceTracking.h"

#include "Rendra/ResourceManager.h"

#include <algorithm>
#include <vector>

namespace {

// The live trackers in the order they were made. Trackers belong to the thread that makes and
// frees device resources, so the list takes no lock.
std::vector<CResourceTracker*>& Trackers() {
    static std::vector<CResourceTracker*> list;
    return list;
}

} // namespace

CResourceTracker::CResourceTracker(const char* name, int32_t type)
    : m_name(name != nullptr ? name : ""), m_type(type), m_ordinal(static_cast<int32_t>(Trackers().size())) {
    Trackers().push_back(this);
}

CResourceTracker::~CResourceTracker() {
    auto& list = Trackers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

uint32_t CResourceTracker::AddRef() {
    return static_cast<uint32_t>(++m_count);
}

uint32_t CResourceTracker::Release() {
    int32_t left = --m_count;
    if (left == 0) {
        delete this;
    }
    return static_cast<uint32_t>(left);
}

bool CResourceTracker::QueryInterface(const CoreGuid& iid, void** out) {
    if (out == nullptr) {
        return false;
    }
    *out = nullptr;
    if (iid != IID_ResourceTracker && iid != IID_IUnknown) {
        return false;
    }
    AddRef();
    *out = this;
    return true;
}

void InitResourceTracking() {
    Trackers().clear();
}

gfx::Result TrackResource(gfx::Resource* resource, const char* name) {
    if (resource == nullptr) {
        return gfx::kInvalidArg;
    }
    auto* tracker = new CResourceTracker(name, static_cast<int32_t>(resource->GetType()));
    gfx::Result r = resource->SetPrivateData(ToGfxGuid(IID_ResourceTracker), tracker);
    tracker->Release();
    return r;
}

std::string TrackedResourcesReport() {
    std::string report = "LeakedResources:\n";
    for (const CResourceTracker* t : Trackers()) {
        // Built whole, however long the name: no line is cut short.
        report += "\t#" + std::to_string(t->Ordinal()) + " " + t->Name() + ", " + std::to_string(t->Type()) + "\n";
    }
    return report;
}

void DumpTrackedResources() {
    FlushGlobalResourceManager();
    os::DebugOutput(TrackedResourcesReport());
}

// Finding device resources that outlive their owners: a named tracker attached to a resource lives
// exactly as long as the resource, and the trackers still alive are listed on request; objects the
// resource manager lets go of while others still hold them are reported with their counts.
#pragma once

#include "Rendra/InterfaceIds.h"
#include "Rendra/RendraApi.h"

#include "Platform/Gfx/Resource.h"
#include "Platform/Os/DebugOutput.h"

#include <string>

// One tracked resource. The resource holds it as attached data, so it dies with the resource.
class RENDRA_API CResourceTracker final : public gfx::PrivateData {
public:
    // Count 1 for the maker; appended to the process-wide list with the list's size as its ordinal.
    CResourceTracker(const char* name, int32_t type);
    uint32_t AddRef() override;
    // Deletes the tracker (and takes it off the list) at 0.
    uint32_t Release() override;
    // Answers IID_ResourceTracker and IID_IUnknown.
    bool QueryInterface(const CoreGuid& iid, void** out);

    const std::string& Name() const { return m_name; }
    int32_t Type() const { return m_type; }
    int32_t Ordinal() const { return m_ordinal; }

private:
    ~CResourceTracker();
    int32_t m_count = 1;
    std::string m_name;
    int32_t m_type = 0;
    int32_t m_ordinal = 0;
};

// Empties the tracker list; trackers alive stay with their resources but are listed no more.
RENDRA_API void InitResourceTracking();
// kInvalidArg for a null resource; otherwise the result of attaching a new tracker (which replaces
// any earlier one of the resource).
RENDRA_API gfx::Result TrackResource(gfx::Resource* resource, const char* name);
// Flushes the global resource manager, then writes "LeakedResources:" and a line per live tracker
// to the debugger output.
RENDRA_API void DumpTrackedResources();
// The tracker report's text (without the flush), for the dump and for tests.
RENDRA_API std::string TrackedResourcesReport();

// Gives back the cache's reference to an object. When others still hold it, writes
// "Leaked Object with name <name> Ref Count: <count>" to the debugger output and, unless keep is
// set, forgets the pointer; when it died the pointer is cleared.
template <class T> void ReleaseAndReport(T* object, const std::string& name, T** cachePointer, bool keep) {
    if (object == nullptr) {
        return;
    }
    auto count = static_cast<long>(static_cast<int32_t>(object->Release()));
    if (count <= 0) {
        *cachePointer = nullptr;
        return;
    }
    os::DebugOutput("Leaked Object with name ");
    os::DebugOutput(name);
    os::DebugOutput(" Ref Count: ");
    os::DebugOutput(std::to_string(count));
    os::DebugOutput("\n");
    if (!keep) {
        *cachePointer = nullptr;
    }
}

// The identifier in the graphics layer's form.
inline gfx::Guid ToGfxGuid(const CoreGuid& g) {
    gfx::Guid out;
    out.data1 = g.data1;
    out.data2 = g.data2;
    out.data3 = g.data3;
    for (int i = 0; i < 8; ++i) {
        out.data4[i] = g.data4[i];
    }
    return out;
}

// The control set: custom types, CreateDX, descriptor lookups and the layout registry.
#include "Window/MWinEditFields.h"

#include "Window/AppHooks.h"
#include "Window/LayoutObject.h"
#include "Window/LayoutParser.h"
#include "Window/MWin.h"
#include "Window/ScrollbarWin.h"

#include "Foundation/DebugLog.h"
#include "Foundation/FileRegistry.h"
#include "Foundation/ZipPackage.h"

#include <algorithm>
#include <cstring>

namespace {

// Pairs the shared file list with a note of whether its lookup mode was already switched.
// RegisterLayoutFolder sets the note and ResetLayoutRegistry clears it.
struct LayoutRegistry {
    FileRegistry files;
    bool ignoresTags = false;
};

// The registry is made on first use and never deleted, so it stays valid for code that runs during
// static destruction.
LayoutRegistry& Registry() {
    static LayoutRegistry* registry = new LayoutRegistry();
    return *registry;
}

// The name a layout is registered under: its file name without folder and extension, upper-cased.
std::string RegisteredName(const std::string& path) {
    // Both slash kinds count as separators and only the last dot is cut: "ui\Login.v2.dxpack"
    // gives "LOGIN.V2".
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) {
        name.resize(dot);
    }
    // The unsigned char parameter matters: std::toupper has undefined behaviour for negative
    // values, which a plain char above 0x7F can be.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    return name;
}

} // namespace

FileRegistry& GetLayoutRegistry() {
    return Registry().files;
}

// Returns what AddFiles reports for the folder's .dxpack files, or 0 for a null folder, which
// leaves the registry unchanged.
uint32_t RegisterLayoutFolder(const char* folder, uint32_t tag) {
    if (folder == nullptr) {
        return 0;
    }
    LayoutRegistry& r = Registry();
    if (!r.ignoresTags) {
        // Layouts are looked up by name alone: one name, one layout, whatever the tag.
        r.files.uniquePerType = false;
        r.ignoresTags = true;
    }
    return r.files.AddFiles(std::string(folder) + "\\*.dxpack", true, tag);
}

// Clearing ignoresTags along with uniquePerType is what lets the next RegisterLayoutFolder switch
// to lookup by name again.
void ResetLayoutRegistry() {
    LayoutRegistry& r = Registry();
    r.files.Clear();
    r.files.uniquePerType = true;
    r.ignoresTags = false;
}

// The group's descriptor pointer refers to storage inside m_descriptors, so it is nulled before
// that storage goes. The group is written to here and must therefore outlive this object once
// CreateDX has accepted it.
MWinEditFields::~MWinEditFields() {
    if (m_ownsDescriptors && m_group != nullptr) {
        m_group->descriptors = nullptr;
    }
    m_descriptors.clear();
    if (m_customTypes != nullptr) {
        m_customTypes->DeleteAll();
        m_customTypes = nullptr;
    }
}

// Returns 0 when the type was added, and 1 when the number lies below kFirstNumber or is already
// registered. Keywords are not checked for duplicates.
int32_t MWinEditFields::RegisterCustomType(uint32_t number, EditFieldFactory factory, EditFieldUpdateHook update,
                                           EditFieldEventHook event, const char* keyword) {
    if (number < EditFieldCustomType::kFirstNumber || FindCustomType(number) != nullptr) {
        return 1;
    }
    auto* type = new EditFieldCustomType();
    type->number = number;
    // strnlen bounds the read, so a longer keyword is cut to kMaxKeyword characters, and a lookup
    // must then use the cut form.
    type->keyword =
        keyword != nullptr ? std::string(keyword, strnlen(keyword, EditFieldCustomType::kMaxKeyword)) : std::string();
    type->factory = factory;
    type->update = update;
    type->event = event;
    type->AddToList(m_customTypes);
    return 0;
}

EditFieldCustomType* MWinEditFields::FindCustomType(uint32_t number) const {
    for (QVLinkedList* node = m_customTypes; node != nullptr; node = node->GetNext()) {
        auto* type = static_cast<EditFieldCustomType*>(node);
        if (type->number == number) {
            return type;
        }
    }
    return nullptr;
}

// The comparison is exact, including case; among equal keywords the one met first in the list is
// returned.
EditFieldCustomType* MWinEditFields::FindCustomType(const std::string& keyword) const {
    for (QVLinkedList* node = m_customTypes; node != nullptr; node = node->GetNext()) {
        auto* type = static_cast<EditFieldCustomType*>(node);
        if (type->keyword == keyword) {
            return type;
        }
    }
    return nullptr;
}

// Goes from layout ID to window ID through the descriptors, then searches the group window for it.
// Null means there is no group or window, no such descriptor, or no window with that ID.
MWin* MWinEditFields::GetField(uint32_t layoutId) const {
    if (m_group == nullptr || m_group->window == nullptr) {
        return nullptr;
    }
    const int32_t windowId = LayoutIdToWindowId(m_group, layoutId);
    // A negative value means no descriptor matched; kNoWindow marks a record whose control could
    // not be created.
    if (windowId < 0 || (windowId & 0xFFFF) == EditFieldDesc::kNoWindow) {
        return nullptr;
    }
    return m_group->window->FindById(static_cast<uint32_t>(windowId));
}

// Scans up to the end mark of type -1 and returns the first match, or -1. List box entries are
// skipped, and just the low 16 bits of the ID count: 0x10005 finds layout ID 5.
int32_t MWinEditFields::LayoutIdToWindowId(const EditFieldGroup* group, uint32_t layoutId) {
    if (group == nullptr || group->descriptors == nullptr) {
        return -1;
    }
    for (const EditFieldDesc* d = group->descriptors; d->type != -1; ++d) {
        if (d->type != EF_TYPE_LISTBOX_ENTRY && d->layoutId == (layoutId & 0xFFFF)) {
            return d->windowId;
        }
    }
    return -1;
}

int32_t MWinEditFields::WindowIdToLayoutId(uint32_t windowId) const {
    if (m_group == nullptr || m_group->descriptors == nullptr) {
        return -1;
    }
    for (const EditFieldDesc* d = m_group->descriptors; d->type != -1; ++d) {
        if (d->type != EF_TYPE_LISTBOX_ENTRY && d->windowId == (windowId & 0xFFFF)) {
            return d->layoutId;
        }
    }
    return -1;
}

// Loads the records, creates a control for each, then publishes the descriptor array through the
// group. Returns 0 on success and 1 on failure.
int32_t MWinEditFields::CreateDX(EditFieldGroup* group, const char* path, NameMap* nameMap, gfx::Device* device,
                                 std::vector<EditFieldDef>* recordCache, int32_t tooltips) {
    if (group == nullptr) {
        DebugError("No field group passed to MWinEditFields::CreateDX.");
        return 1;
    }
    // A finished build always holds at least the end mark, so this also catches a layout without
    // described records. A failed load leaves the vector empty, and the call can be repeated.
    if (!m_descriptors.empty()) {
        // One layout per window: a second would leave the first layout's controls unnamed.
        DebugError("MWinEditFields::CreateDX: %s already holds a layout; %s is not built",
                   group->window != nullptr ? group->window->GetName() : "(no window)",
                   path != nullptr ? path : "(no file)");
        return 1;
    }
    LayoutParser parser;
    m_ownsDescriptors = 1;
    m_group = group;
    group->firstWindowId = static_cast<uint16_t>(PeekWindowId() + 1);
    if (path == nullptr) {
        DebugMessage("No filename passed to MWinEditFields::CreateDX.");
        return 1;
    }
    if (GetAppHooks()->IsDebugMode()) {
        DebugMessage("Parsing %s", path);
    }
    std::string resolved = path;
    uint32_t foundTag = 0;
    // A registered layout of the same name wins over the folder and extension in the path;
    // otherwise the path is used as given.
    if (const char* registered = GetLayoutRegistry().FindPathAnyType(RegisteredName(resolved), &foundTag)) {
        resolved = registered;
    }
    std::vector<EditFieldDef> records;
    // A filled cache replaces loading and parsing altogether.
    if (recordCache != nullptr && !recordCache->empty()) {
        records = *recordCache;
    } else {
        if (gfx::Failed(parser.Load(resolved.c_str()))) {
            DebugMessage("Could not parse file %s for EFDX objects.", path);
            GetAppHooks()->ReportUnreadableFile(ITavarinAppHooks::UnreadableFile::Layout, path);
            return 1;
        }
        resolved = parser.GetPath();
        // A file that loads but yields no objects is reported as unreadable too.
        if (parser.ParseObjects(records) == 0) {
            GetAppHooks()->ReportUnreadableFile(ITavarinAppHooks::UnreadableFile::Layout, path);
            return 1;
        }
    }
    Build build{group, nameMap, device, resolved, IsLayoutPackagePath(resolved), tooltips != 0, nullptr, {}};
    for (const EditFieldDef& r : records) {
        // The search sees just the windows that exist by now, so a parent record must precede its
        // children. A child whose parent is not found goes directly under the group window.
        MWin* parent = group->window != nullptr ? group->window->FindByName(r.parentId.c_str()) : nullptr;
        if (parent == nullptr) {
            parent = group->window;
        }
        EditFieldDesc desc;
        desc.type = r.type;
        // A record with layout ID -1 still gets its control, but no descriptor and no name map
        // entry, so GetField cannot reach it.
        const bool describe = r.layoutId != -1;
        MWin* control = CreateByType(build, r, parent, &desc);
        if (control != nullptr) {
            ApplyCommonSettings(build, r, parent, control);
        }
        if (describe) {
            std::strncpy(desc.name, r.objectId.c_str(), EditFieldDesc::kMaxName);
            desc.flags = r.flags;
            desc.mask = r.maximum;
            // Checkboxes get bit value 1 whatever minimum the record holds.
            if (r.tag == "Checkbox" || r.tag == "CheckBox") {
                desc.bitValue = 1;
            } else {
                desc.bitValue = r.minimum;
            }
            desc.layoutId = static_cast<uint16_t>(r.layoutId);
            // The descriptor is kept even when creation failed; kNoWindow then makes GetField
            // return null.
            desc.windowId = control != nullptr ? static_cast<uint16_t>(control->GetId()) : EditFieldDesc::kNoWindow;
            if (nameMap != nullptr) {
                (*nameMap)[r.objectId] = r.layoutId;
            }
            build.descriptors.push_back(desc);
        }
        // A set bit hides the control here, despite the flag's name.
        if (control != nullptr && (r.flags & EF_FLAG_VISIBLE_BIT)) {
            control->Hide(1);
        }
    }
    // The ID lookups have no count and stop at this entry; without it they would run past the
    // array.
    EditFieldDesc end;
    end.type = -1;
    build.descriptors.push_back(end);
    m_descriptors = std::move(build.descriptors);
    // The pointer is taken after the move and stays valid as long as m_descriptors does not
    // reallocate. It must be set before the loop below, because GetField reads the descriptors
    // through the group.
    group->descriptors = m_descriptors.data();
    for (const EditFieldDesc& d : m_descriptors) {
        if (d.type != EF_TYPE_SCROLLBAR || group->window == nullptr) {
            continue;
        }
        // The scroll bar lays its buttons and slider out again now that their objects were applied.
        if (MWin* bar = GetField(d.layoutId)) {
            bar->SetSize(bar->GetWidth(), bar->GetHeight());
        }
    }
    // Without a cache the package is dropped from the package file system after the build. With
    // one it is left there, and an empty cache receives the records so that the next build can
    // skip parsing.
    if (recordCache == nullptr) {
        if (IZipPackageManager* packages = GetAppHooks()->GetPackageFileSystem()) {
            packages->RemovePackage(resolved.c_str());
        }
    } else if (recordCache->empty()) {
        *recordCache = records;
    }
    if (group->window != nullptr) {
        group->window->UpdateMouseTransparency();
    }
    return 0;
}

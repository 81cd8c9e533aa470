// The control set of a layout window: builds the window's controls from its layout package in one
// call (CreateDX), names, places and sizes them, gives them their painters, fonts, tooltips and
// settings, and keeps one field descriptor per layout object, through which bound program data
// reaches the controls (FieldBinding.h). Screens add control kinds of their own by keyword.
#pragma once

#include "Window/EditFieldDef.h"

#include "Foundation/QVLinkedList.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FileRegistry;
class MemManager;
class MWin;
class SliderWin;
namespace gfx {
class Device;
}

// One layout object's descriptor: how its control is bound to program data.
struct EditFieldDesc {
    static constexpr size_t kMaxName = 50;
    static constexpr uint16_t kNoWindow = 0xFFFF;

    char name[kMaxName + 1] = {};
    // The layout type number, a custom type's number, or -1 at the end of the array.
    int32_t type = 0;
    uint32_t flags = 0;
    // An offset into the group's data, or with EF_FLAG_DIRECT_DATA the data's address.
    uintptr_t dataOffset = 0;
    int32_t bitValue = 0;
    int32_t mask = 0;
    uint16_t windowId = kNoWindow;
    uint16_t layoutId = 0;
};

// The descriptors of a layout window and where their data lies.
struct EditFieldGroup {
    uint8_t* dataBase = nullptr;
    int32_t dataOffset = 0;
    MWin* window = nullptr;
    uint16_t firstWindowId = 0;
    // One per layout object in layout ID order, then one of type -1; null before a layout.
    EditFieldDesc* descriptors = nullptr;
};

// Makes a window of a custom kind: (parent, memory pool, new window ID, descriptor, the layout
// window's ID, device).
using EditFieldFactory = MWin* (*)(MWin* parent, MemManager* pool, uint32_t id, EditFieldDesc* desc,
                                   uint32_t* layoutWindowId, gfx::Device* device);
using EditFieldUpdateHook = void (*)(MWin* control, void* data, EditFieldDesc* desc);
using EditFieldEventHook = void (*)(MWin* control, uint32_t* code, uintptr_t* p1, uintptr_t* p2, void* data,
                                    EditFieldDesc* desc, int32_t* changed, int32_t* handled);

class EditFieldCustomType : public QVLinkedList {
public:
    static constexpr size_t kMaxKeyword = 99;
    // Custom type numbers start above the layout's own.
    static constexpr uint32_t kFirstNumber = 38;

    uint32_t number = 0;
    std::string keyword;
    EditFieldFactory factory = nullptr;
    EditFieldUpdateHook update = nullptr;
    EditFieldEventHook event = nullptr;
};

class MWinEditFields {
public:
    using NameMap = std::map<std::string, int32_t>;

    MWinEditFields() = default;
    // Frees the descriptors it made (the group's pointer is cleared) and the custom types.
    ~MWinEditFields();
    MWinEditFields(const MWinEditFields&) = delete;
    MWinEditFields& operator=(const MWinEditFields&) = delete;

    // 0, or 1 when the number is below 38 or registered already. A null keyword stores "".
    int32_t RegisterCustomType(uint32_t number, EditFieldFactory factory, EditFieldUpdateHook update,
                               EditFieldEventHook event, const char* keyword);
    // Builds the controls of the layout at path under the group's window; 0 on success, 1 when
    // there is no path, the layout cannot be read or holds no objects, or a layout was built
    // already. A record cache, when given and filled, stands in for the layout's records; when
    // given empty it is filled.
    int32_t CreateDX(EditFieldGroup* group, const char* path, NameMap* nameMap, gfx::Device* device,
                     std::vector<EditFieldDef>* recordCache, int32_t tooltips);
    // The control of a layout ID, or null.
    MWin* GetField(uint32_t layoutId) const;
    // The window ID of a layout ID (or the other way), -1 when none.
    static int32_t LayoutIdToWindowId(const EditFieldGroup* group, uint32_t layoutId);
    int32_t WindowIdToLayoutId(uint32_t windowId) const;

    // The first custom type of the number (by keyword: with exact case), or null.
    EditFieldCustomType* FindCustomType(uint32_t number) const;
    EditFieldCustomType* FindCustomType(const std::string& keyword) const;
    EditFieldGroup* GetGroup() const { return m_group; }
    size_t DescriptorCount() const { return m_descriptors.empty() ? 0 : m_descriptors.size() - 1; }

private:
    // What one CreateDX call carries from object to object.
    struct Build {
        EditFieldGroup* group = nullptr;
        NameMap* nameMap = nullptr;
        gfx::Device* device = nullptr;
        std::string path;
        bool package = false;
        bool tooltips = false;
        // The slider or status bar made or configured last, for a "Tab" outside one.
        SliderWin* lastSlider = nullptr;
        std::vector<EditFieldDesc> descriptors;
    };
    MWin* CreateByType(Build& b, const EditFieldDef& r, MWin* parent, EditFieldDesc* desc);
    void ApplyFont(Build& b, const EditFieldDef& r, MWin* parent);
    void ApplyTab(Build& b, const EditFieldDef& r, MWin* parent);
    void ApplyListEntry(Build& b, const EditFieldDef& r, MWin* parent);
    void ApplyCommonSettings(Build& b, const EditFieldDef& r, MWin* parent, MWin* control);

    QVLinkedList* m_customTypes = nullptr;
    EditFieldGroup* m_group = nullptr;
    int32_t m_ownsDescriptors = 0;
    std::vector<EditFieldDesc> m_descriptors;
};

// The registry of layout packages by name (upper-cased, without extension): the latest registered
// folder that has a name wins.
FileRegistry& GetLayoutRegistry();
// Registers every folder\*.dxpack under the tag; answers how many files were added.
uint32_t RegisterLayoutFolder(const char* folder, uint32_t tag);
// Empties the registry (tests, shutdown).
void ResetLayoutRegistry();

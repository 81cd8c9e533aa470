// The registry of the main screen's context pages.
#include "Shell/ContextPages.h"

#include "MapView/GameScreen.h"
#include "Shell/PropertyPageWnd.h"
#include "Window/EditFieldWin.h"

#include <array>
#include <string>

namespace {
// Bounds both the table and the range checks, so valid modes run from 0 to 6; a new mode needs
// this raised, or its registration is dropped without a message.
constexpr int32_t kContextPageModes = 7;

struct ContextPageEntry {
    std::string windowName;
    ContextPageFactory make = nullptr;
    ContextPageShow show = nullptr;
};

// The table is a local static built at the first call, so a registration made while other files'
// globals are still being set up finds it ready.
std::array<ContextPageEntry, kContextPageModes>& ContextPageTable() {
    static std::array<ContextPageEntry, kContextPageModes> table;
    return table;
}

const ContextPageEntry* ContextPageEntryOf(int32_t mode) {
    if (mode < 0 || mode >= kContextPageModes) {
        return nullptr;
    }
    const ContextPageEntry& entry = ContextPageTable()[static_cast<size_t>(mode)];
    // A slot counts as registered only when it has a factory, so callers may call make without a
    // check. The show callback may still be null and is tested where it is used.
    return entry.make != nullptr ? &entry : nullptr;
}
} // namespace

void RegisterContextPage(int32_t mode, const char* windowName, ContextPageFactory make, ContextPageShow show) {
    if (mode < 0 || mode >= kContextPageModes || windowName == nullptr) {
        return;
    }
    ContextPageTable()[static_cast<size_t>(mode)] = ContextPageEntry{windowName, make, show};
}

classEditFieldWin* FindMadeContextPage(MWin* host, int32_t mode) {
    const ContextPageEntry* entry = ContextPageEntryOf(mode);
    if (entry == nullptr || host == nullptr) {
        return nullptr;
    }
    for (int index = 0, count = host->ChildCount(); index < count; ++index) {
        MWin* child = host->GetChildLocked(index);
        // The first child with the registered name decides. If it is not a classEditFieldWin, the
        // cast gives null and the search does not go on to later children.
        if (child != nullptr && entry->windowName == child->GetName()) {
            return dynamic_cast<classEditFieldWin*>(child);
        }
    }
    return nullptr;
}

MWin* MainContextHost() {
    CGameScreen* screen = GetGameScreen();
    return screen != nullptr ? screen->GetField(screen->GetObjId("MainDisplay")) : nullptr;
}

classEditFieldWin* FindContextPage(MWin* host, int32_t mode) {
    const ContextPageEntry* entry = ContextPageEntryOf(mode);
    if (entry == nullptr || host == nullptr) {
        return nullptr;
    }
    // Looking first keeps a mode to one page per host. This relies on the factory making the page
    // a child of the host under the registered window name; otherwise the next call makes another.
    if (classEditFieldWin* made = FindMadeContextPage(host, mode)) {
        return made;
    }
    classEditFieldWin* page = entry->make(host);
    if (page == nullptr) {
        return nullptr;
    }
    if (auto* pages = dynamic_cast<CPropertyPageWnd*>(host)) {
        pages->AddPage(page);
    } else {
        page->Hide(1);
    }
    return page;
}

void ShowContextPageObject(MWin* host, int32_t mode, XRObject* object) {
    const ContextPageEntry* entry = ContextPageEntryOf(mode);
    if (entry == nullptr || entry->show == nullptr) {
        return;
    }
    // Showing makes the page on first need, even for a null object.
    if (classEditFieldWin* page = FindContextPage(host, mode)) {
        entry->show(page, object);
    }
}

void ForgetContextPageObjects(MWin* host) {
    for (int32_t mode = 0; mode < kContextPageModes; ++mode) {
        const ContextPageEntry* entry = ContextPageEntryOf(mode);
        // Uses the lookup that makes nothing, so clearing does not create pages just to empty
        // them. A null host finds no page, and the loop then does nothing.
        classEditFieldWin* page = FindMadeContextPage(host, mode);
        if (entry != nullptr && entry->show != nullptr && page != nullptr) {
            entry->show(page, nullptr);
        }
    }
}

void ResetContextPages() {
    ContextPageTable() = {};
}

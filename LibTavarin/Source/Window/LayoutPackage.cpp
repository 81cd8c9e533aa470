// Loading a layout window's package and fitting the window to its back control.

#include "Foundation/DebugLog.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"
#include "Window/MWin.h"
#include "Window/WindowEvents.h"

#include <utility>

namespace {
// Loads a layout onto a window, fits the window to its back control, and routes clicks to handlers
// by control ID. A ClickTable has to be filled after the layout is loaded, because Add asks the
// window for the IDs; Dispatch and AnswerDialog then search those rows.
constexpr uint32_t kNoControl = 0xFFFFu;
} // namespace

int32_t LoadPackage(classEditFieldWin& window, const char* path, const char* backControl, const PackageLoad& how) {
    const int32_t result = window.LoadLayout(path, how.tooltips, how.cache);
    if (result != 0) {
        const char* name = window.GetName();
        DebugMessage("%s: cannot load %s", name != nullptr && name[0] != '\0' ? name : "layout window", path);
    }
    // Sizing is tried even after a failed load, and its outcome does not change the result.
    if (backControl != nullptr) {
        SizeToBack(window, backControl, how.fit);
    }
    return result;
}

bool SizeToBack(classEditFieldWin& window, const char* backControl, BackFit fit) {
    MWin* back = window.FindByName(backControl);
    if (back == nullptr) {
        return false;
    }
    // Read before anything moves. A back control from (40,30) to (340,230) gives a 300 by 200
    // window, which AtBack also places at (40,30).
    const WindowRect r = back->GetRect();
    window.SetSize(static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top));
    switch (fit) {
    case BackFit::AtBack:
        window.SetPosition(static_cast<int16_t>(r.left), static_cast<int16_t>(r.top));
        break;
    case BackFit::AtOrigin:
        window.SetPosition(0, 0);
        break;
    case BackFit::Size:
        // Returns early so that the back control keeps its place inside the window.
        return true;
    case BackFit::Inside:
        break;
    }
    back->SetPosition(0, 0);
    return true;
}

void ClickTable::Resolve(const classEditFieldWin& window, std::initializer_list<Row> rows) {
    m_rows.clear();
    for (const Row& row : rows) {
        Add(window, row.control, row.handler);
    }
}

void ClickTable::Add(const classEditFieldWin& window, const char* control, std::function<void()> handler) {
    const uint32_t id = window.GetObjId(control) & 0xFFFFu;
    // A control the layout lacks answers the "no such control" ID, which names no click.
    if (id != kNoControl) {
        m_rows.emplace_back(id, std::move(handler));
    }
}

const std::function<void()>* ClickTable::Find(uint32_t control) const {
    for (const auto& [id, handler] : m_rows) {
        // Only the low 16 bits are compared, so a whole event code can be passed. The first of
        // several rows with the same ID wins.
        if (id == (control & 0xFFFFu)) {
            return &handler;
        }
    }
    return nullptr;
}

bool ClickTable::Dispatch(uint32_t control) const {
    // A handler must not change this table, since that could destroy or move the function while it
    // runs.
    const std::function<void()>* handler = Find(control);
    if (handler != nullptr) {
        (*handler)();
    }
    return handler != nullptr;
}

bool ClickTable::Has(uint32_t control) const {
    return Find(control) != nullptr;
}

int32_t ClickTable::AnswerDialog(uint32_t code) const {
    const uint32_t kind = EventKind(code);
    // The range test relies on the numeric order of the event kinds.
    if (kind < wevent::MouseMove || kind > wevent::ButtonClicked) {
        return 0;
    }
    if (kind == wevent::ButtonClicked) {
        // A click on a control without a row is still answered with 1.
        Dispatch(code);
    }
    return 1;
}

// What every layout window does after it is built: load its package, take its back control's size
// (and place), and hand each click to the row of its control in a table resolved once.
#pragma once

#include "Window/EditFieldDef.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class classEditFieldWin;

// How a window takes its back control's rectangle.
enum class BackFit : uint8_t {
    Size,     // the back control's size only
    Inside,   // its size; the back control moves to the window's corner, the window stays
    AtBack,   // its size and its place; the back control moves to the window's corner
    AtOrigin, // its size at the parent's corner; the back control moves to the window's corner
};

struct PackageLoad {
    int32_t tooltips = 0;
    std::vector<EditFieldDef>* cache = nullptr;
    BackFit fit = BackFit::Size;
};

// Loads a layout package onto a window (logged when it cannot), then sizes the window to its back
// control when one is named and the layout has it. Answers LoadLayout's result: 0 on success.
int32_t LoadPackage(classEditFieldWin& window, const char* path, const char* backControl, const PackageLoad& how = {});
// Sizes (and places) a window to a back control of its layout; false when the layout lacks it.
bool SizeToBack(classEditFieldWin& window, const char* backControl, BackFit fit = BackFit::Size);

// A screen's click dispatch: each row names a control and what its click does. The names are
// resolved to layout IDs once, after the layout is loaded; a click then finds its row by ID.
class ClickTable {
public:
    struct Row {
        const char* control;
        std::function<void()> handler;
    };

    void Resolve(const classEditFieldWin& window, std::initializer_list<Row> rows);
    // One more row, for controls named by the program (one per category, per side).
    void Add(const classEditFieldWin& window, const char* control, std::function<void()> handler);
    // Runs the handler of a control's row (the low 16 bits of an event code name it); false when no
    // row has the control.
    bool Dispatch(uint32_t control) const;
    bool Has(uint32_t control) const;
    // A dialog's whole answer to an event: a button's click runs its row; every mouse event from a
    // move to a button's click stops at the dialog (1); other events are not the dialog's (0).
    int32_t AnswerDialog(uint32_t code) const;

private:
    const std::function<void()>* Find(uint32_t control) const;

    std::vector<std::pair<uint32_t, std::function<void()>>> m_rows;
};

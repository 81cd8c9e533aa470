// The front end screens' shared control helpers.
#include "Screens/FrontEnd/FrontEndControls.h"

#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Foundation/StringTable.h"
#include "Window/EditFieldWin.h"
#include "Window/SpinnerWin.h"
#include "Window/WindowEvents.h"

// Labels controls from a text table, fills spinners from numbered keys and brings screens up with
// fresh contents, keeping no state between calls.
void SetFieldTexts(classEditFieldWin& screen, const char* table, std::initializer_list<ControlText> rows) {
    for (const auto& [control, key] : rows) {
        screen.SetFieldText(screen.GetObjId(control), GameString(table, key));
    }
}

void SetFieldFormattedTexts(classEditFieldWin& screen, const char* table, std::initializer_list<ControlText> rows) {
    for (const auto& [control, key] : rows) {
        screen.SetFieldFormattedText(screen.GetObjId(control), GameString(table, key));
    }
}

void AddNumberedTexts(SpinnerWin& spinner, const char* table, const char* pattern) {
    for (uint32_t i = 0;; ++i) {
        // The pattern "Density%lu" asks for Density0, Density1 and so on; a gap in the numbers
        // ends the list there.
        const char* text = GameStrings().GetString(table, FormatText(pattern, i).c_str(), true);
        if (text == nullptr) {
            return;
        }
        spinner.AddTextItem(text, 0);
    }
}

void ShowRefreshed(classEditFieldWin& screen) {
    screen.Create();
    // Read before Show, since afterwards a screen that was already up looks like one just shown
    // and would be refreshed twice.
    const bool wasShown = (screen.GetFlags() & wflag::Hidden) == 0;
    screen.classEditFieldWin::Show();
    if (wasShown) {
        screen.Refresh();
    }
}

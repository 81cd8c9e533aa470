// What the front end's screens do alike with their layouts' controls: label them from a text table,
// fill a spinner with numbered texts, list a list box's rows, and show a screen refreshed.
#pragma once

#include "Window/CustomListBox.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

class classEditFieldWin;
class SpinnerWin;

// A control named in a layout and the key of its text in a text table.
using ControlText = std::pair<const char*, const char*>;

// Sets each control's text to its key's text in the table.
void SetFieldTexts(classEditFieldWin& screen, const char* table, std::initializer_list<ControlText> rows);
// The same for formatted text controls.
void SetFieldFormattedTexts(classEditFieldWin& screen, const char* table, std::initializer_list<ControlText> rows);
// Adds the table's texts of the keys the pattern (with one %lu) makes from 0, 1, ... to the spinner,
// up to the first key the table lacks.
void AddNumberedTexts(SpinnerWin& spinner, const char* table, const char* pattern);
// Shows a screen, made first when it is not yet (a screen's Create makes it once). Showing a hidden
// screen refreshes it; a screen already up is refreshed here.
void ShowRefreshed(classEditFieldWin& screen);

// The rows of a list box as the entry type its screen fills it with (none when the list is null).
template <class Entry> std::vector<Entry*> ListRows(const CCustomListBox* list) {
    std::vector<Entry*> rows;
    for (int32_t i = 0; list != nullptr && list->GetEntry(i) != nullptr; ++i) {
        rows.push_back(static_cast<Entry*>(list->GetEntry(i)));
    }
    return rows;
}

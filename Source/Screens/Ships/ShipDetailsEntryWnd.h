// One readout row of the ship details and starbase details screens: a title and its value.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <vector>

class CShipDetailsEntryWnd : public CCustomListBoxEntry {
public:
    // The row's package is parsed once into layoutCache and copied for the later rows.
    CShipDetailsEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CShipDetailsEntryWnd() override;

    void SetEntry(const char* title, const char* value);
    std::string GetTitle() const;
    std::string GetValue() const;
};

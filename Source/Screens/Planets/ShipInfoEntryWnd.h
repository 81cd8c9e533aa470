// One statistics row of the starport: a title and a value.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <string>
#include <vector>

class CShipInfoEntryWnd : public CCustomListBoxEntry {
public:
    CShipInfoEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CShipInfoEntryWnd() override;

    // A given title or value replaces the stored one (null keeps it); the controls show the given
    // texts, a null title emptying its control.
    void SetInfo(const char* title, const char* value);
    const std::string& GetTitle() const { return m_title; }
    const std::string& GetValue() const { return m_value; }

private:
    std::string m_title;
    std::string m_value;
};

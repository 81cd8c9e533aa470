// One figure row of a statistics list (the colony management screen's and the agent placement
// dialog's): icon, label and value.
#pragma once

#include "Window/CustomListBox.h"

#include <string>
#include <vector>

class CPlanetImprovementStatEntryWnd : public CCustomListBoxEntry {
public:
    CPlanetImprovementStatEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CPlanetImprovementStatEntryWnd() override = default;

    void SetLabel(const std::string& text);
    void SetValue(const std::string& text);
    void SetIcon(const std::string& path);
    void SetValueColor(uint32_t argb);
    const std::string& GetLabel() const { return m_label; }
    const std::string& GetValue() const { return m_value; }
    const std::string& GetIcon() const { return m_icon; }

private:
    std::string m_label;
    std::string m_value;
    std::string m_icon;
};

// The statistics rows' layout cache the colony screen and the agent placement dialog share.
std::vector<EditFieldDef>* SharedStatRowLayoutCache();

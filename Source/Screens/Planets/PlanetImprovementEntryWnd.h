// One project of the colony management screen's project list: an improvement record's icon, name
// and brief text. A greyed-out entry can be chosen (its details are shown) but not double-clicked.
#pragma once

#include "Window/CustomListBox.h"

#include <string>
#include <vector>

class CPlanetImpDBRecord;

class CPlanetImprovementEntryWnd : public CCustomListBoxEntry {
public:
    CPlanetImprovementEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache, CPlanetImpDBRecord* record);
    ~CPlanetImprovementEntryWnd() override = default;

    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void SetRecord(CPlanetImpDBRecord* record) { m_record = record; }
    // The record the entry stands for (not reference-counted by the entry).
    CPlanetImpDBRecord* GetItem() const { return m_record; }
    void SetName(const std::string& text);
    void SetBrief(const std::string& text);
    void SetIcon(const std::string& path);
    // Available: texts opaque and the normal tint; not: texts at alpha 128 and the grey tint.
    void SetAvailable(bool available, uint32_t normalTint, uint32_t greyTint);
    bool IsAvailable() const { return m_available; }
    const std::string& GetEntryName() const { return m_name; }
    const std::string& GetBrief() const { return m_brief; }

private:
    std::string m_name;
    std::string m_brief;
    CPlanetImpDBRecord* m_record = nullptr;
    bool m_available = true;
    // Whether SetAvailable has set the colours yet (later calls with the same state do nothing).
    bool m_shown = false;
};

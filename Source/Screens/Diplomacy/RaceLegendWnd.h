// The race legend: a small dialog listing the major civilizations with their logos and names in
// their colours, so that the lines of a graph can be matched to them (popup kind 39).
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"

#include <cstdint>
#include <vector>

class classCivilization;

class CRaceLegendEntryWnd : public CCustomListBoxEntry {
public:
    CRaceLegendEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CRaceLegendEntryWnd() override = default;
    // Tints the row in the civilization's colour with its name and logo; null empties it.
    void SetCivilization(const classCivilization* civ);
};

class CRaceLegendWnd : public classEditFieldWin {
public:
    explicit CRaceLegendWnd(MWin* parent);
    ~CRaceLegendWnd() override;

    int32_t Create() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    CCustomListBox* GetList() const { return m_list; }
    bool IsBuilt() const { return m_built; }

private:
    void RemoveRows();

    CCustomListBox* m_list = nullptr;
    std::vector<CRaceLegendEntryWnd*> m_rows;
    std::vector<EditFieldDef> m_layoutCache;
    std::vector<EditFieldDef> m_rowLayoutCache;
    bool m_built = false;
    bool m_layoutLoaded = false;
};

// The foreign affairs screen's relations page: every major civilization the player has met, with
// its standing and relation level, and a detail panel for the chosen one (portrait, the trade
// embargo or the alliance to break, the player's destabilization spending against it and its cost,
// the income of the trade between the two empires, talks).
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <array>
#include <cstdint>
#include <vector>

class CCustomListBox;
class CForeignRelationsEntry;
class SliderWin;

class CForeignRelationsWnd : public classEditFieldWin {
public:
    explicit CForeignRelationsWnd(MWin* parent);
    ~CForeignRelationsWnd() override;

    int32_t Create() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Shows the civilization of the slot in the detail panel and reports it to the owner.
    void ChooseCivilization(int32_t slot);
    int32_t GetChosenCivilization() const { return m_chosen; }
    CCustomListBox* GetList() const { return m_list; }
    // The row of a major slot, once made.
    CForeignRelationsEntry* GetEntry(int32_t slot) const;
    SliderWin* GetDestabilizationScale() const { return m_destabilization; }

private:
    void ToggleEmbargo();
    // What the player's destabilization against the chosen civilization costs a turn.
    void ShowDestabilizationCost();

    CCustomListBox* m_list = nullptr;
    SliderWin* m_destabilization = nullptr;
    std::array<CForeignRelationsEntry*, 13> m_entries{};
    int32_t m_chosen = -1;
    bool m_layoutLoaded = false;
    std::vector<EditFieldDef> m_layoutCache;
    std::vector<EditFieldDef> m_entryLayoutCache;
    ClickTable m_clicks;
};

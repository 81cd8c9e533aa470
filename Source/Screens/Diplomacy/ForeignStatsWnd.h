// The foreign affairs screen's statistics page: one met major civilization's name, logo, leader,
// homeworld and alignment, its description, its ranks on nine statistics and overall, and one list of
// label and value rows in five categories (abilities, economy, military, society, research); how much
// of the abilities shows depends on the player's intelligence level on it.
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CCustomListBox;
class CDomesticStatsEntryWnd;
class CModelViewWindow;
class classCivilization;

class CForeignStatsWnd : public classEditFieldWin {
public:
    static constexpr int32_t kCategories = 5;
    static constexpr int32_t kRaceButtons = 13;

    explicit CForeignStatsWnd(MWin* parent);
    ~CForeignStatsWnd() override;

    int32_t Create() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void SetChosenCivilization(int32_t slot);
    int32_t GetChosenCivilization() const { return m_chosen; }
    // Shows category 0-4 (the list filtered to it); rebuilt only while it is dirty.
    void ShowCategory(int32_t category);
    int32_t GetCategory() const { return m_category; }
    CCustomListBox* GetList() const { return m_list; }
    // The capital planet's 3D view, or null when the layout lacks it.
    CModelViewWindow* GetPlanetView() const { return m_planetView; }
    // The value of the row with that label, or null.
    const std::string* FindValue(const std::string& label) const;

private:
    void AddRow(const std::string& label, const std::string& value, int32_t group, int32_t data);
    void RemoveRow(const std::string& label);
    void BuildCategory(int32_t category, classCivilization& civ);
    void FillRanks(const classCivilization& civ);
    void FillColumns(classCivilization& civ);
    void ShowCapital(classCivilization& civ);
    void ClearRows();

    CCustomListBox* m_list = nullptr;
    CModelViewWindow* m_planetView = nullptr;
    std::map<std::string, CDomesticStatsEntryWnd*> m_rows;
    std::vector<CDomesticStatsEntryWnd*> m_owned;
    std::array<bool, kCategories> m_dirty{};
    std::array<int32_t, kRaceButtons> m_buttonCivilizations{};
    int32_t m_chosen = -1;
    int32_t m_category = 0;
    bool m_layoutLoaded = false;
    std::vector<EditFieldDef> m_layoutCache;
    std::vector<EditFieldDef> m_rowLayoutCache;
};

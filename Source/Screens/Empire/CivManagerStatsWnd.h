// The civilization manager's statistics page: the player's civilization at a glance (name, logo,
// leader, homeworld, alignment, race description), its rank on nine statistics and overall, one
// of five categories of figures, and a comparison of nine ratings with another civilization
// chosen in a spinner (or, per rating, the best civilization the player has met).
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
class SpinnerWin;
class classCivilization;

class CCivManagerStatsWnd : public classEditFieldWin {
public:
    static constexpr int32_t kCategories = 5;
    static constexpr int32_t kRatings = 9;

    explicit CCivManagerStatsWnd(MWin* parent);
    ~CCivManagerStatsWnd() override;

    int32_t Create() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // The page keeps the civilizations by slot and looks them up in the game in play at each use: a
    // civilization kept by pointer would outlive its game (a load or a new game frees it).
    void SetCivilizations(const classCivilization* shown, const classCivilization* compared);
    const classCivilization* GetShownCivilization() const;
    const classCivilization* GetComparedCivilization() const;
    void ShowCategory(int32_t category);
    // Chooses a spinner item: the last ("TopPlayer") compares each rating with its best.
    void ChooseCompared(int32_t item);
    void SelectRating(int32_t rating);

    int32_t GetCategory() const { return m_category; }
    bool IsTopPlayerMode() const { return m_topPlayer; }
    CCustomListBox* GetCategoryList() const { return m_categoryList; }
    CCustomListBox* GetComparisonList() const { return m_comparisonList; }
    SpinnerWin* GetSpinner() const { return m_spinner; }
    uint32_t Id(const char* name) const { return GetObjId(name); }
    // A rating of a civilization: 0 military, 1 population, 2 morale, 3 popularity, 4 economy,
    // 5 treasury, 6 influence, 7 production, 8 technology.
    static int32_t RatingOf(const classCivilization* civ, int32_t rating);
    // The living major civilization, not the player and met by the player, with the highest
    // stored statistic; null when there is none.
    static const classCivilization* FindTopRatedCivilization(int32_t statistic);

private:
    void LoadPageLayout();
    void AddRow(const std::string& label, const std::string& value);
    void FillRankings();
    void FillHeader();
    void FillComparison();
    void RebuildSpinner();

    CCustomListBox* m_categoryList = nullptr;
    CCustomListBox* m_comparisonList = nullptr;
    SpinnerWin* m_spinner = nullptr;
    std::vector<EditFieldDef> m_layoutCache;
    std::vector<EditFieldDef> m_categoryRowCache;
    std::vector<EditFieldDef> m_comparisonRowCache;
    std::map<std::string, CDomesticStatsEntryWnd*> m_labels;
    std::map<int32_t, int32_t> m_spinnerSlots;
    int32_t m_spinnerItems = 0;
    int32_t m_category = 0;
    // The shown and the compared civilization's slots (-1: none); the spinner's chosen slot.
    int32_t m_shownSlot = -1;
    int32_t m_comparedCivSlot = -1;
    int32_t m_comparedSlot = -1;
    bool m_topPlayer = false;
    int32_t m_selectedRating = 0;
    bool m_rebuildSpinner = true;
    bool m_layoutLoaded = false;
};

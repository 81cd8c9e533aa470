// The end-of-game summary's score tables: one row per civilization with its logo and five columns
// of its end-of-game statistics, in one of five modes (scores, technology, military, economy,
// society); and the table's row.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldWin.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CCustomListBox;
class classCivilization;
class classGalaxy;

class CSummaryTableEntryWnd : public CCustomListBoxEntry {
public:
    CSummaryTableEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);

    void SetRow(const std::string& logo, const std::array<std::string, 5>& columns, uint32_t colour);
    std::string GetColumnText(int32_t column) const;
};

class CSummaryTableWnd : public classEditFieldWin {
public:
    static constexpr int32_t kModes = 5;
    static constexpr int32_t kColumns = 5;
    using RowTexts = std::array<std::string, kColumns>;

    explicit CSummaryTableWnd(MWin* parent);
    ~CSummaryTableWnd() override;

    int32_t Create() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void SetTableMode(int32_t mode) { m_mode = static_cast<int16_t>(mode); }
    int32_t GetTableMode() const { return m_mode; }
    CCustomListBox* GetList() const { return m_list; }
    CSummaryTableEntryWnd* GetRow(int32_t index) const;

    // The five texts of a civilization's row in a mode (empty texts outside 0-4).
    static RowTexts BuildRowTexts(int32_t mode, const classGalaxy& galaxy, const classCivilization& civ);
    // The overall score column: the human winner's score by the game-end mode, anyone else's by
    // the mode a loss maps to.
    static int32_t OverallScore(const classGalaxy& galaxy, int32_t slot);
    // The end mode another civilization's score is worked out under (3 -> 1, 7 -> 2, 29 -> 28).
    static int32_t MappedEndMode(int32_t endMode);
    // A category score (0 society, 1 technology, 2 economy, 3 military) from the score counters.
    static uint32_t CategoryScore(const classGalaxy& galaxy, const classCivilization& civ, int32_t category);
    // Soldiers killed (held in millions) in millions or billions with the soldiers' word.
    static std::string SoldiersText(int32_t millions);
    // A planet's name, or the "not applicable" text for an id of 5000 or more or a missing planet.
    static std::string PlanetText(const classGalaxy& galaxy, int32_t planetId);

private:
    void LoadPageLayout();

    int16_t m_mode = 0;
    CCustomListBox* m_list = nullptr;
    std::vector<EditFieldDef> m_rowLayoutCache;
    bool m_layoutLoaded = false;
};

// The foreign affairs screen's council page: the player's membership and the weeks until the next
// meeting, the laws in force, and everyone's votes as a list and a pie chart, with race buttons and
// a detail panel for a chosen civilization.
#pragma once

#include "Window/CustomListBox.h"
#include "Screens/Diplomacy/ForeignButtonPage.h"
#include "Screens/Diplomacy/RaceButtonRow.h"
#include "Window/EditFieldDef.h"

#include <cstdint>
#include <string>
#include <vector>

class PieGraphWin;
class classGalaxy;

// A row of the votes list: a civilization's name and votes in its colour.
class CForeignDVEntryWnd : public CCustomListBoxEntry {
public:
    CForeignDVEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CForeignDVEntryWnd() override = default;
    void Fill(int32_t slot);
};

class CForeignDavudiVizuzidWnd : public CForeignButtonPage {
public:
    static constexpr int32_t kRaceButtons = 13;

    explicit CForeignDavudiVizuzidWnd(MWin* parent);
    ~CForeignDavudiVizuzidWnd() override;

    int32_t Create() override;
    void Refresh() override;

    CCustomListBox* GetVotesList() const { return m_list; }
    PieGraphWin* GetChart() const { return m_chart; }

    // The weeks left until the first of the year: 48 - x, x = week + 4 month - 5 while the week
    // counter is at most 48, else the counter modulo 48.
    static int32_t WeeksLeft(int32_t month, int32_t week);
    // The laws in force as the page writes them ("NoLaws" without one).
    static std::string DescribeLaws(const classGalaxy& galaxy);

private:
    void FillRaces();
    void FillVotes();
    void RemoveRows();

    CCustomListBox* m_list = nullptr;
    PieGraphWin* m_chart = nullptr;
    std::vector<CForeignDVEntryWnd*> m_rows;
    RaceButtonRow m_raceButtons{"Foreign_UP", kRaceButtons};
    bool m_layoutLoaded = false;
    std::vector<EditFieldDef> m_layoutCache;
    std::vector<EditFieldDef> m_rowLayoutCache;
};

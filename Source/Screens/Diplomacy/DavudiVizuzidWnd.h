// The council vote popup: the yearly meeting of the Davudi Vizuzid on one issue. It seats the
// player and every met major civilization with its leader and votes, shows the options,
// takes the player's pick, lets the meeting count (the computer players vote by the rule)
// and shows the verdict; Done puts the result into the galaxy and clears everyone's votes. Hidden
// any other way, the meeting is settled as well: a verdict already counted is put into the galaxy,
// a meeting left before the count is abandoned (no law; the votes are spent all the same).
#pragma once

#include "Civs/CouncilMeeting.h"
#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

class CCustomListBox;
class CDavudiVizuzidEntryWnd;
class PieGraphWin;

class CDavudiVizuzidWnd : public classEditFieldWin {
public:
    explicit CDavudiVizuzidWnd(MWin* parent);
    ~CDavudiVizuzidWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override {}
    int32_t Hide(int32_t alsoParent) override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // The player picks an option (ignored after the count).
    void PickOption(int32_t option);
    // The vote button: counts before the verdict, closes after it.
    void PressVoteButton();

    const CCouncilMeeting* GetMeeting() const { return m_meeting.get(); }
    CCustomListBox* GetVoteList() const { return m_list; }
    PieGraphWin* GetChart() const { return m_chart; }
    CDavudiVizuzidEntryWnd* GetRow(int32_t option) const;

private:
    void SeatChart();
    void BuildRows();
    void RemoveRows();
    void WriteTexts();
    void UpdateVoterPanels();
    void UpdateButton();
    void Close();
    void SettleMeeting();

    std::unique_ptr<CCouncilMeeting> m_meeting;
    CCustomListBox* m_list = nullptr;
    PieGraphWin* m_chart = nullptr;
    std::vector<CDavudiVizuzidEntryWnd*> m_rows;
    std::vector<EditFieldDef> m_layoutCache;
    std::vector<EditFieldDef> m_rowLayoutCache;
    // Portrait start frames: the presentation's own draws, never the game's.
    std::minstd_rand m_frames{20261215u};
    bool m_layoutLoaded = false;
};

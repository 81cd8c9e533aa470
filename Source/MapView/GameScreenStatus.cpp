// The main screen's empire summary: treasury, research, approval and the sector under the map's
// centre, each written into its console control when the layout has it.
#include "Civs/GameView.h"
#include "MapView/GameScreen.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationColor.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/TechTree.h"
#include "Window/PieChartWin.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kStatusTexts = "MainWnd";

// The player the status bar shows: the one at the screen, else the one observed.
int32_t StatusSlot() {
    // A current player outside 0 to kMaxCivs - 1 falls back to the observed slot, which is passed
    // on without a range check here.
    return g_currentPlayer >= 0 && g_currentPlayer < kMaxCivs ? g_currentPlayer : g_observedPlayer;
}

// Read-only view of the status slot's civilization. It can be null, so the callers test it before
// reading; calls that change the civilization go through GameActions::Civ with the same slot.
const classCivilization* StatusCivilization() {
    return GameView::Civ(StatusSlot());
}

// Whether the civilization could research a technology now (not known, its prerequisites known,
// allowed to it): research money paid with none chosen is lost.
bool HasResearchableTechnology(const classCivilization& civ) {
    const CTechTree* tree = civ.GetTechTree();
    if (tree == nullptr) {
        return false;
    }
    // Ids without a tree entry are skipped, and the scan ends at the first technology that passes
    // all the tests, since the caller needs only a yes or no.
    for (int32_t id = 0; id < civ.techCount; ++id) {
        const CTechTreeEntry* entry = tree->FindEntryByID(id, false);
        if (entry != nullptr && !civ.HasTech(id) && civ.HasRequiredTechs(entry) && civ.IsTechIDAllowed(id)) {
            return true;
        }
    }
    return false;
}

} // namespace

// Ties fall differently on each side of zero. With a treasury of -50 and income 100, expenses of
// 80 give orange, but expenses of 100 give red; with a treasury of 50, expenses of 100 still give
// green and 101 give yellow.
uint32_t CGameScreen::TreasuryColor(int32_t treasury, int32_t expenses, int32_t income) {
    if (treasury < 0) {
        return expenses < income ? 0xFFFFA200u : 0xFFFF0000u;
    }
    return expenses > income ? 0xFFFFFF00u : 0xFF00FF00u;
}

uint32_t CGameScreen::ApprovalColor(int32_t approval) {
    if (approval < 45) {
        return 0xFFFF0000u;
    }
    return approval < 70 ? 0xFFFFFF00u : 0xFF00FF00u;
}

void CGameScreen::UpdateTreasury() {
    // Cleared before the early return, so a layout without the money control does not leave the
    // request pending.
    m_treasuryRefreshRequested = false;
    const classCivilization* civ = StatusCivilization();
    const uint32_t control = GetObjId("MainMoneyValue");
    if (civ == nullptr || GetField(control) == nullptr) {
        return;
    }
    const int32_t treasury = civ->GetTreasury();
    char text[64];
    std::snprintf(text, sizeof text, "%ld %s", static_cast<long>(treasury), GameString(kStatusTexts, "MoneyUnit"));
    SetFieldText(control, text);
    // The income and expenses are worked out anew (the civilization keeps the figures).
    classCivilization* accounts = GameActions::Civ(StatusSlot());
    const int32_t income = accounts->CalcGrossIncome(0);
    const int32_t expenses = accounts->CalcTotalExpenses();
    SetFieldTextColor(control, TreasuryColor(treasury, expenses, income));
    // The text's placeholders must take income, expenses and net in this order: income 120 and
    // expenses 90 pass 120, 90, 30.
    SetFieldToolTip(control,
                    FormatText(GameString(kStatusTexts, "EmpTreasury"), income, expenses, income - expenses).c_str());
}

// Fills the name, value and progress controls for one of three states: a technology under
// research, none chosen though one could be, or none chosen and none available. ShowResearchPanel
// calls this whenever it brings the panel back, so every path must overwrite all three controls or
// text from an earlier state would stay.
void CGameScreen::UpdateResearchStatus() {
    const classCivilization* civ = StatusCivilization();
    const uint32_t name = GetObjId("Main_Current_Tech_Name_Title");
    const uint32_t value = GetObjId("Main_Current_Tech_Value");
    const uint32_t status = GetObjId("Main_Current_Tech_Status");
    CTechTree* tree = civ != nullptr ? civ->GetTechTree() : nullptr;
    CTechTreeEntry* tech = tree != nullptr ? tree->FindEntryByID(civ->currentResearch, true) : nullptr;
    if (tech == nullptr) {
        // Nothing chosen while something could be: the panel says so (a click on it opens the
        // research screen), as research would otherwise stand still unseen.
        const bool idle = civ != nullptr && HasResearchableTechnology(*civ);
        SetFieldText(name, idle ? GameString(kStatusTexts, "NoResearchChosen") : "");
        SetFieldText(value, idle ? GameString(kStatusTexts, "ChooseResearch") : "");
        SetFieldValue(status, 0, 100);
        return;
    }
    SetFieldText(name, tech->displayName.c_str());
    const int32_t turns = civ->GetTurnsToResearch(civ->currentResearch);
    // -1 is the marker for research that never finishes. It must be caught before the unsigned
    // cast below, which would print it as a huge number.
    if (turns == -1) {
        SetFieldText(value, GameString("ResearchWnd", "Never"));
    } else {
        char text[64];
        // 0 and 1 take the singular word, 2 and above the plural.
        std::snprintf(text, sizeof text, "%lu %s", static_cast<unsigned long>(turns),
                      GameString(kStatusTexts, turns < 2 ? "WeekSingular" : "WeekPlural"));
        SetFieldText(value, text);
    }
    // The share paid is read through the changeable civilization: a technology found paid for is
    // marked known on the way.
    SetFieldValue(status, GameActions::Civ(StatusSlot())->GetResearchPercent(civ->currentResearch), 100);
}

void CGameScreen::UpdateApproval() {
    const classCivilization* civ = StatusCivilization();
    const uint32_t control = GetObjId("Main_Current_Tech_Name_Title3");
    if (civ == nullptr || GetField(control) == nullptr) {
        return;
    }
    // Without population there is no approval to average, so the text says not applicable instead
    // of showing a percentage.
    if (civ->GetPopulation() <= 0) {
        SetFieldText(control, GameString("Common", "NotApplicable"));
        return;
    }
    const int32_t approval = civ->GetAverageApproval();
    char text[32];
    std::snprintf(text, sizeof text, "%lu%%", static_cast<unsigned long>(approval));
    SetFieldText(control, text);
    SetFieldTextColor(control, ApprovalColor(approval));
}

// Names the sector under the centre of the view. When there is no built map, no sector mapper or
// no map point at the centre, the title keeps its last text.
void CGameScreen::UpdateLocationTitle() {
    C3DWindow* view = GetMapView();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (view == nullptr || mapper == nullptr || !view->IsMapBuilt()) {
        return;
    }
    float x = 0.0f, y = 0.0f;
    if (!view->GetScreenCenterMapPoint(x, y)) {
        return;
    }
    // The centre can lie off the map's low edge. Negative coordinates become sector 0 here because
    // converting a negative float to an unsigned integer is undefined.
    const uint32_t column = x >= 0.0f ? mapper->WorldToSectorX(static_cast<uint32_t>(x)) : 0;
    const uint32_t row = y > 0.0f ? mapper->WorldToSectorY(static_cast<uint32_t>(y)) : 0;
    char text[64];
    // Both numbers are padded to two digits: column 3, row 12 reads "03-12" after the sector word.
    std::snprintf(text, sizeof text, "%s %02lu-%02lu", GameString(kStatusTexts, "SectorTitle"),
                  static_cast<unsigned long>(column), static_cast<unsigned long>(row));
    SetFieldText(GetObjId("MainLocationTitle"), text);
}

void CGameScreen::UpdateAgentButton() {
    const classCivilization* civ = StatusCivilization();
    const uint32_t control = GetObjId("Main_Agent_Button");
    MWin* button = GetField(control);
    if (civ == nullptr || button == nullptr) {
        return;
    }
    // The button shows only while an agent is waiting to be placed; the tip below is rewritten in
    // either case, so its count stays current.
    if (civ->agentsAvailable > 0) {
        button->Show();
    } else {
        button->Hide(0);
    }
    // The tip's text comes from the data: formatted through the checked formatter.
    SetFieldToolTip(control, FormatText(GameString("GameScreenWnd", "AgentButtonTip"), civ->agentsAvailable).c_str());
}

void CGameScreen::UpdateAscension() {
    MWin* back = GetField(GetObjId("Ascension_Back"));
    const classGalaxy* galaxy = GameView::Galaxy();
    if (back == nullptr || galaxy == nullptr) {
        return;
    }
    // Starts at -1, the value tested below for having no turn count to show.
    int32_t turnsLeft = -1;
    const classCivilization* leader = galaxy->GetAscensionLeader(&turnsLeft);
    // A leader holding no crystals counts as no leader: the panel is hidden and its texts emptied.
    if (leader == nullptr || leader->CountAscensionCrystals() < 1) {
        back->Hide(0);
        SetFieldText(GetObjId("Ascension_Name_Title"), "");
        SetFieldText(GetObjId("Ascension_Details_Title"), "");
        return;
    }
    back->Show();
    SetFieldText(GetObjId("Ascension_Name_Title"), leader->displayName.c_str());
    SetPictureFrame(GetObjId("Ascension_Race_Logo"), leader->logo.c_str());
    if (turnsLeft == -1) {
        SetFieldText(GetObjId("Ascension_Details_Title"), GameString(kStatusTexts, "NoAscensionCrystals"));
    } else {
        SetFieldText(GetObjId("Ascension_Details_Title"),
                     FormatText(GameString(kStatusTexts, "AscensionVictoryTurns"), turnsLeft).c_str());
    }
}

void CGameScreen::UpdatePowerBar() {
    // The cast yields null both for a missing control and for one of another type, so a single
    // test covers both.
    auto* bar = dynamic_cast<PieBarWin*>(GetField(GetObjId("Main_Powerbar_Graph")));
    const classGalaxy* galaxy = GameView::Galaxy();
    if (bar == nullptr || galaxy == nullptr) {
        return;
    }
    // The bar is built from nothing on each call: clear, add one segment per living major
    // civilization, then rebuild.
    bar->Clear();
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = GameView::Civ(slot);
        if (civ == nullptr || civ->IsDead()) {
            continue;
        }
        // Statistics are updated before the share and the power score are read for the segment.
        GameActions::Civ(slot)->UpdateStatistics();
        const uint32_t color = GetCivilizationColor(*civ);
        // The colour is packed as alpha, red, green, blue from the high byte down. Each byte is
        // scaled to 0 to 1, so 0x80 becomes about 0.5; AddSegment gets red, green, blue, then
        // alpha.
        const auto channel = [color](int32_t shift) { return static_cast<float>((color >> shift) & 0xFFu) / 255.0f; };
        // A negative share is raised to 0 before the cast, since -1 would wrap to 4294967295 and
        // swamp the other segments. A share of 12 and a score of 300 give 312.
        const uint32_t value =
            static_cast<uint32_t>(std::max(civ->territoryShare, 0)) + GetCivilizationPowerScore(*civ);
        bar->AddSegment(value, channel(16), channel(8), channel(0), channel(24), 0);
    }
    bar->Rebuild();
}

// The victory page: its rows, their descriptions and the opponent chart.
#include "Screens/Empire/CivManagerVictoryWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/Limits.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"
#include "Civs/CivilizationLogo.h"
#include "Screens/Planets/PlanetScreenCommon.h"

#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

namespace {
// Words the player's standing in five victory rows and draws one other civilization's progress as
// bars. Create loads the layout once; Refresh then writes a value and a description into each row
// and ends with PageChart(0), so rows and chart are redrawn together. Each description checks the
// rule switch of its row before it looks at the game. The row arrays below, the headings and the
// descriptions share one order (military, cultural, alliance, research, ascension) and must be
// changed together. The chart remembers only a slot, m_chartSlot, and looks the civilization up
// again at each use.
constexpr const char* kVictoryTexts = "CivManagerVictoryWnd";
// The galaxy's victory kinds of the five rows (planet share stands for the military victory).
constexpr int32_t kRowKinds[CCivManagerVictoryWnd::kRows] = {5, 0, 2, 1, 4};
// The switches of the galaxy's rules, by row.
constexpr size_t kRowSwitches[CCivManagerVictoryWnd::kRows] = {5, 0, 2, 1, 4};
// The chart bar of each progress kind 0-5.
constexpr int32_t kKindBars[6] = {3, 4, 2, 1, 5, 1};
// The chart pages through slots 0 to 12 and wraps at both ends; higher slots cannot appear in it.
constexpr int32_t kChartSlots = 13;
constexpr int32_t kRoleMajor = 4;
// The military count accepts this slot whatever its civType is.
constexpr int32_t kKeshVarinSlot = 23;
// Position in the galaxy's specialTechIds of the technology whose prerequisites DescribeResearch
// follows.
constexpr int32_t kVictoryTechIndex = 1;

std::string VictoryText(const char* key) {
    return GameString(kVictoryTexts, key);
}

// Only the value 1 counts as switched on. Without a galaxy the answer is false, so a caller goes
// on to its own null checks instead of reporting a disabled victory.
bool VictoryKindOff(size_t row) {
    const classGalaxy* galaxy = GameView::Galaxy();
    return galaxy != nullptr && galaxy->victorySwitches[kRowSwitches[row]] != 1;
}

// An empty slot counts as not living, which lets the loops over slots pass GameView::Civ results
// straight in.
bool IsLivingCivilization(const classCivilization* civ) {
    return civ != nullptr && !civ->IsDead();
}

// Numbered controls count from 1: "Victory_Status_Bar_" with 3 gives "Victory_Status_Bar_3".
std::string VictoryControl(const char* prefix, int32_t n) {
    return FormatText("%s%d", prefix, n);
}
} // namespace

CCivManagerVictoryWnd::CCivManagerVictoryWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("CivManagerVictoryWnd");
    Hide(0);
}

int32_t CCivManagerVictoryWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    // The layout comes before the base class creates the window; the IsCreated check above makes a
    // repeated call do nothing.
    LoadPageLayout();
    return classEditFieldWin::Create();
}

void CCivManagerVictoryWnd::LoadPageLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // Set before the work, so a further call returns at once and the click handlers are not added
    // twice.
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\CivManagerVictoryWnd.dxpack", "Victory_Screen_Background",
                {.cache = &m_layoutCache, .fit = BackFit::AtOrigin});
    // The handlers and texts below find their controls by name, so the package has to be loaded
    // first.
    m_clicks.Resolve(*this, {{"Victory_Chart_Race_Prev", [this] { PageChart(-1); }},
                             {"Victory_Chart_Race_Next", [this] { PageChart(1); }}});
    // Indexed by n - 1 in the loop below, so the order must match kRowKinds and the descriptions
    // in Refresh.
    const char* const headings[kRows] = {"MilitaryVictory", "CulturalVictory", "AllianceVictory", "ResearchVictory",
                                         "AscensionVictory"};
    for (int32_t n = 1; n <= kRows; ++n) {
        const std::string title = FormatText("Condition%d", n);
        SetFieldText(GetObjId(VictoryControl("Victory_Condtion_Title_", n).c_str()),
                     VictoryText(title.c_str()).c_str());
        SetFieldFormattedText(GetObjId(VictoryControl("Victory_Condtion_Type_Descripton_Title_", n).c_str()),
                              VictoryText(headings[n - 1]).c_str());
    }
    SetFieldText(GetObjId("Victory_Desplay_Title"), GameString("CivManagerWnd", "VictoryStatus"));
    SetFieldText(GetObjId("Victory_Chart_Title"), VictoryText("OpponentVictoryStatus").c_str());
    SetFieldText(GetObjId("Victory_Chart_Race_Prev"), VictoryText("PrevBtn").c_str());
    SetFieldText(GetObjId("Victory_Chart_Race_Next"), VictoryText("NextBtn").c_str());
    ClearChart();
}

// Empties the picture, the name and the bars. It is the state before the first Refresh, and also
// what PageChart falls back to when no civilization qualifies.
void CCivManagerVictoryWnd::ClearChart() {
    SetPictureFrame(GetObjId("Victory_Chart_Race_Picture"), nullptr);
    SetFieldText(GetObjId("Victory_Chart_Race_Name_Title"), "");
    for (int32_t n = 1; n <= kBars; ++n) {
        SetFieldValue(GetObjId(VictoryControl("Victory_Status_Bar_", n).c_str()), 0, 100);
        SetFieldText(GetObjId(VictoryControl("Victory_Status_Bar_Value_", n).c_str()), "");
    }
}

std::string CCivManagerVictoryWnd::DescribeMilitary() const {
    if (VictoryKindOff(0)) {
        return VictoryText("VictoryConditionDisabled");
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    const classCivilization* player = GameView::Player();
    if (galaxy == nullptr || player == nullptr) {
        return {};
    }
    int32_t left = 0;
    std::string lastName;
    // Goes through all slots, not just the major ones, because kKeshVarinSlot has to be reached as
    // well.
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        const classCivilization* civ = GameView::Civ(slot);
        if (civ == player || !IsLivingCivilization(civ)) {
            continue;
        }
        if (civ->civType == kRoleMajor || slot == kKeshVarinSlot) {
            ++left;
            // Overwritten at each match, so it names the right civilization only when exactly one
            // is left, the one case that uses it.
            lastName = civ->displayName;
        }
    }
    std::string text = left == 1  ? FormatPlanetText(kVictoryTexts, "MilitaryVictoryReqKillOne", lastName)
                       : left > 1 ? FormatPlanetText(kVictoryTexts, "MilitaryVictoryReqKillPlural", left)
                                  : VictoryText("MilitaryVictoryReqKillNone");
    // A separate pass, because a civilization that surrendered to the player counts here even if
    // it is dead, while the first loop skips the dead.
    int32_t conquered = 0;
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        const classCivilization* civ = GameView::Civ(slot);
        conquered += civ != nullptr && civ != player && civ->surrenderedTo == player ? 1 : 0;
    }
    if (conquered == 1) {
        text += "\n\n" + VictoryText("MilitaryVictoryCivsConqueredOne");
    } else if (conquered > 1) {
        text += "\n\n" + FormatPlanetText(kVictoryTexts, "MilitaryVictoryCivsConqueredPlural", conquered);
    }
    return text;
}

std::string CCivManagerVictoryWnd::DescribeCultural() const {
    if (VictoryKindOff(1)) {
        return VictoryText("VictoryConditionDisabled");
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    const classCivilization* player = GameView::Player();
    if (galaxy == nullptr || player == nullptr) {
        DebugMessage("CivManagerVictoryWnd: Could not find player civ for influence victory.");
        return {};
    }
    // The conditions are tested in a fixed order (year, wars, territory, turns held) and the first
    // one not met decides the text. Year 2227 still stops here; 2228 goes on to the wars.
    if (galaxy->year <= 2227) {
        return FormatPlanetText(kVictoryTexts, "CulturalVictoryReqGameYear", galaxy->year + 1);
    }
    int32_t wars = 0;
    std::string enemy;
    // Only the major slots are searched, so a war with a civilization in a higher slot does not
    // change the text.
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = GameView::Civ(slot);
        if (civ != player && IsLivingCivilization(civ) && player->GetRelation(slot) == kRelationWar) {
            ++wars;
            enemy = civ->displayName;
        }
    }
    // The page only shows: the player's at-war marker is the model's to keep.
    if (wars == 1) {
        return FormatPlanetText(kVictoryTexts, "CulturalVictoryReqPeace", enemy);
    }
    if (wars > 1) {
        return FormatPlanetText(kVictoryTexts, "CulturalVictoryReqPeacePlural", wars);
    }
    const int32_t share = player->territoryShare;
    // A share of exactly 75 still falls short; 76 moves on to the turns.
    if (share <= 75) {
        return FormatPlanetText(kVictoryTexts, "CulturalVictoryReqControl", share);
    }
    const int32_t held = galaxy->cultureWinCountdown;
    // The turns left are 10 - held: held 0 gives 10 and held 8 gives 2. From 9 on the wording for
    // a single turn is used, so the number shown never drops below 2.
    return held < 9 ? FormatPlanetText(kVictoryTexts, "CulturalVictoryReqTurns", share, 10 - held)
                    : FormatPlanetText(kVictoryTexts, "CulturalVictoryReqTurn", share);
}

std::string CCivManagerVictoryWnd::DescribeAlliance() const {
    if (VictoryKindOff(2)) {
        return VictoryText("VictoryConditionDisabled");
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    const classCivilization* player = GameView::Player();
    if (galaxy == nullptr || player == nullptr) {
        DebugMessage("Could not find player civ for alliance victory status");
        return {};
    }
    int32_t count = 0;
    std::string name;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = GameView::Civ(slot);
        const int32_t relation = player->GetRelation(slot);
        // Relations 9 and 10 are the ones that satisfy this victory; a living major civilization
        // with any other relation is still counted as missing.
        if (civ != player && IsLivingCivilization(civ) && relation != 9 && relation != 10) {
            ++count;
            name = civ->displayName;
        }
    }
    return count == 0   ? VictoryText("AllianceVictoryReqNone")
           : count == 1 ? FormatPlanetText(kVictoryTexts, "AllianceVictoryReqCiv", name)
                        : FormatPlanetText(kVictoryTexts, "AllianceVictoryReqCivs", count);
}

std::string CCivManagerVictoryWnd::DescribeResearch() const {
    if (VictoryKindOff(3)) {
        return VictoryText("VictoryConditionDisabled");
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    const classCivilization* player = GameView::Player();
    if (galaxy == nullptr || player == nullptr) {
        DebugMessage("Could not find player civ for tech victory status");
        return {};
    }
    CTechTree* tree = player->GetTechTree();
    const int32_t victoryId = galaxy->specialTechIds[kVictoryTechIndex];
    // A missing tree and an unknown id both end as a null tech and get the general text, so the
    // walk below can use the tree without another check.
    CTechTreeEntry* tech = tree != nullptr ? tree->FindEntryByID(victoryId, true) : nullptr;
    if (tech == nullptr) {
        return VictoryText("TechVictoryReqVictory");
    }
    // Follow the first prerequisites down to a known technology. A loop in the data would never
    // end the walk: it takes at most as many steps as the tree has technologies.
    int32_t unknown = 0;
    std::string earliest;
    int32_t steps = tree->GetEntryCount();
    for (CTechTreeEntry* at = tech; at != nullptr && !GameActions::Player()->HasTech(at->id) && steps-- >= 0;) {
        // The victory technology itself is the first one counted, and earliest ends up as the
        // unknown technology nearest to what the player knows. If the victory technology needs A,
        // A needs B, and B is known, then unknown is 2 and earliest is A.
        ++unknown;
        earliest = at->displayName;
        // Only the first prerequisite is followed, so other branches do not enter the count. A
        // negative id ends the chain.
        const int32_t next = at->prerequisites[0];
        at = next >= 0 ? tree->FindEntryByID(next, true) : nullptr;
    }
    // Leaves out the victory technology. In the example above 2 - 1 = 1, so the text names A
    // alone. Zero means that only the victory technology remains, and -1 that it is already known.
    const int32_t beyondFirst = unknown - 1;
    if (beyondFirst <= 0) {
        return VictoryText("TechVictoryReqVictory");
    }
    return beyondFirst == 1 ? FormatPlanetText(kVictoryTexts, "TechVictoryReqTech", earliest)
                            : FormatPlanetText(kVictoryTexts, "TechVictoryReqTechs", beyondFirst, earliest);
}

std::string CCivManagerVictoryWnd::DescribeAscension() const {
    if (VictoryKindOff(4)) {
        return VictoryText("VictoryConditionDisabled");
    }
    const classCivilization* player = GameView::Player();
    // Without a player the row shows 0 of 1000 instead of staying empty.
    return FormatPlanetText(kVictoryTexts, "AscensionFlavor", player != nullptr ? player->ascensionPoints : 0, 1000);
}

void CCivManagerVictoryWnd::Refresh() {
    const classGalaxy* galaxy = GameView::Galaxy();
    // Without a galaxy the controls keep what they last showed.
    if (galaxy == nullptr) {
        return;
    }
    const std::string descriptions[kRows] = {DescribeMilitary(), DescribeCultural(), DescribeAlliance(),
                                             DescribeResearch(), DescribeAscension()};
    for (int32_t n = 1; n <= kRows; ++n) {
        std::string value;
        // The rows take only the text from this call and ignore the returned percentage, which the
        // chart uses. They pass -1 where the chart passes a slot.
        GameActions::Galaxy()->GetVictoryProgress(kRowKinds[n - 1], value, -1);
        SetFieldText(GetObjId(VictoryControl("Victory_Condtion_Value_", n).c_str()), value.c_str());
        SetFieldFormattedText(GetObjId(VictoryControl("Victory_Discription_Text_", n).c_str()),
                              descriptions[n - 1].c_str());
    }
    // Step 0 keeps the charted civilization while it still qualifies and otherwise moves up to the
    // next one that does.
    PageChart(0);
}

// Looks for a slot that qualifies, beginning at the stepped position and going on in the same
// direction. The step must be -1, 0 or 1, since wrap corrects an overrun of either end to the
// opposite end: from 12 a step of 1 gives 13 and so 0, from 0 a step of -1 gives 12.
void CCivManagerVictoryWnd::PageChart(int32_t step) {
    const classGalaxy* galaxy = GameView::Galaxy();
    const classCivilization* player = GameView::Player();
    auto wrap = [](int32_t slot) { return slot < 0 ? kChartSlots - 1 : slot >= kChartSlots ? 0 : slot; };
    // Without a galaxy or a player no slot qualifies, so the search runs out and clears the chart.
    // The relation is read from the other civilization toward the player and must be above 0.
    auto qualifies = [&](int32_t slot) {
        const classCivilization* civ = galaxy != nullptr ? GameView::Civ(slot) : nullptr;
        return IsLivingCivilization(civ) && civ != player && player != nullptr &&
               civ->GetRelation(player->slotIndex) > 0;
    };
    const int32_t start = wrap(m_chartSlot + step);
    // Step 0 needs a stride of its own, or the search would stay on one slot.
    const int32_t stride = step == 0 ? 1 : step;
    int32_t slot = start;
    while (!qualifies(slot)) {
        slot = wrap(slot + stride);
        // Back at the start all 13 slots have been tried. m_chartSlot is left alone, so the next
        // call searches from the same place. A sole candidate is found again before this point,
        // because the start lies one step past it.
        if (slot == start) {
            ClearChart();
            return;
        }
    }
    m_chartSlot = slot;
    const classCivilization* civ = GameView::Civ(slot);
    const std::string logo = CivilizationLogoPicture(civ);
    SetPictureFrame(GetObjId("Victory_Chart_Race_Picture"), logo.empty() ? nullptr : logo.c_str());
    SetFieldText(GetObjId("Victory_Chart_Race_Name_Title"), civ->displayName.c_str());
    for (int32_t kind = 0; kind < 6; ++kind) {
        std::string text;
        const uint32_t percent = GameActions::Galaxy()->GetVictoryProgress(kind, text, slot);
        // Kinds 3 and 5 share bar 1. Kind 5 comes later in the loop, so its value and text are the
        // ones that remain.
        const int32_t bar = kKindBars[kind];
        SetFieldValue(GetObjId(VictoryControl("Victory_Status_Bar_", bar).c_str()),
                      static_cast<int32_t>(percent > 100 ? 100 : percent), 100);
        SetFieldText(GetObjId(VictoryControl("Victory_Status_Bar_Value_", bar).c_str()), text.c_str());
    }
}

void CCivManagerVictoryWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    if (const classCivilization* civ = GameView::Player()) {
        // Forces the top byte to FF and keeps the rest of the race color: 0x00336699 becomes
        // 0xFF336699.
        SetTint(civ->raceColor | 0xFF000000u);
    }
    // The pending flag stays: every showing tints again and restarts the chart.
    m_chartSlot = -1;
}

int32_t CCivManagerVictoryWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    if (kind == wevent::ButtonClicked) {
        // A button click is reported as handled whether or not the table has an entry for it.
        m_clicks.Dispatch(code);
        return 1;
    }
    if (StopsAtScreen(kind)) {
        return 1;
    }
    (void)sender;
    (void)p1;
    (void)p2;
    return 0;
}

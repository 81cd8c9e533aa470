// The statistics page of the foreign affairs screen.
#include "Screens/Diplomacy/ForeignStatsWnd.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationLogo.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/Limits.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Graphics/PlanetSceneGraphic.h"
#include "MapView/ModelViewWindow.h"
#include "Rendra/SceneNode.h"
#include "Rules/TechTree.h"
#include "Screens/Diplomacy/ForeignPageEvents.h"
#include "Screens/Diplomacy/MetCivilizations.h"
#include "Screens/Empire/DomesticStatsEntryWnd.h"
#include "Screens/Planets/OrdinalSuffix.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/PlayerTint.h"

#include "Window/CustomListBox.h"
#include "Window/FormattedTextWin.h"
#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Shows one met major civilization's statistics: ranks, capital, leader columns, description and a
// filtered list of label and value rows. Create loads the layout and finds the fields that the
// other methods fill. Refresh marks the categories dirty, settles on a civilization, updates its
// ranks, then draws the capital, the columns and the current category. BuildCategory makes rows
// through AddRow; m_rows finds them by label, while m_owned keeps them for deletion, since the
// list does not own them. Many figures come from model passes that store their results, so the
// order of those calls matters.
constexpr const char* kForeignStatsTexts = "ForeignStatsWnd";
// The position in this array is the category number. The button keys below and the cases of
// BuildCategory use the same order, so a change to one needs the same change in the others.
constexpr const char* kForeignStatsButtons[CForeignStatsWnd::kCategories] = {
    "Foreign_Stats_Button_1", "Foreign_Stats_Button_2", "Foreign_Stats_Button_3", "Foreign_Stats_Button_4",
    "Foreign_Stats_Button_5"};
constexpr const char* kForeignStatsButtonKeys[CForeignStatsWnd::kCategories] = {"AbilitiesBtn", "EconomyBtn",
                                                                                "MilitaryBtn", "SocietyBtn", "MiscBtn"};
// Statistics in the order of the rank names: population, economy, military, technology, approval,
// popularity, treasury, influence, production.
constexpr int32_t kForeignRankOrder[9] = {1, 4, 0, 8, 2, 3, 5, 6, 7};
constexpr const char* kForeignRankNames[9] = {"Population", "Economy",  "Military",  "Technology", "Morale",
                                              "Popularity", "Treasury", "Influence", "Production"};
// Ascending upper bounds: BuildCategory takes the first entry that is not below the civilization's
// intelligence, and its index names the text. Out of order, the search would stop too early.
constexpr int32_t kIntelligenceSteps[] = {15, 20, 30, 40, 50, 65, 80, 85, 95, 100, 120, 150};
constexpr int32_t kAbilityRows = 38;
// The control type under which the constructor registers the model view.
constexpr uint32_t kForeignStatsModelViewType = 12348;
// The capital turns slowly: radians per millisecond.
constexpr float kForeignStatsSpinRate = 0.00005f;

const char* StatsTextOf(const char* key) {
    return GameString(kForeignStatsTexts, key);
}

} // namespace

CForeignStatsWnd::CForeignStatsWnd(MWin* parent) : classEditFieldWin(parent) {
    // The array starts out as all false, which would mean already built; without this the first
    // ShowCategory would find nothing to build.
    m_dirty.fill(true);
    // The type is registered here, ahead of the package load in Create, so that the loader can
    // make the planet view. Without a control set the registration is skipped.
    if (MWinEditFields* controls = GetControlSet()) {
        controls->RegisterCustomType(kForeignStatsModelViewType, &CreateModelViewControl, nullptr, nullptr,
                                     "ModelViewWindow");
    }
    SetName("ForeignStats");
    Hide(0);
}

CForeignStatsWnd::~CForeignStatsWnd() {
    // Torn down with its parent, the page has lost its list before this runs.
    if (m_list != nullptr && !HoldsWindow(*this, m_list)) {
        m_list = nullptr;
    }
    // The rows are deleted even when the list is already gone, because m_owned holds them
    // independently of it.
    ClearRows();
}

int32_t CForeignStatsWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    if (!m_layoutLoaded) {
        m_layoutLoaded = true;
        LoadPackage(*this, "screens\\ForeignStatsWnd.dxpack", "Foreign_Stats_Page_Back",
                    {.cache = &m_layoutCache, .fit = BackFit::AtOrigin});
        SetTint(0xFF00CCFFu);
        SetFieldText(GetObjId("Foreign_Stats_Page_Title"), StatsTextOf("ScreenTitle"));
        SetFieldFormattedText(GetObjId("Foreign_Stats_Category_Title"), "");
        SetFieldFormattedText(GetObjId("Foreign_Stats_Category_Values"), "");
        // The cast gives null when the field is absent or of another kind; each later use of
        // m_planetView checks for that.
        m_planetView = dynamic_cast<CModelViewWindow*>(GetField(GetObjId("Foreign_Stats_Planet_Image")));
        if (m_planetView != nullptr) {
            m_planetView->Show();
            m_planetView->SetupCamera();
            m_planetView->SetRotationSpeed(kForeignStatsSpinRate);
        }
        for (int32_t c = 0; c < kCategories; ++c) {
            SetFieldText(GetObjId(kForeignStatsButtons[c]), StatsTextOf(kForeignStatsButtonKeys[c]));
        }
        // SetChosenCivilization only stores the slot and tells the owner, so the handler has to
        // call Refresh itself to redraw the page.
        m_raceButtons.Build(*this, m_raceClicks, [this](int32_t slot) {
            SetChosenCivilization(slot);
            Refresh();
        });
        m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Foreign_Stats_ListBox_Field")));
        if (m_list != nullptr) {
            // The page deletes its rows in ClearRows. If the list owned them too, they would be
            // deleted twice.
            m_list->SetOwnsEntries(0);
        }
        SetFieldText(GetObjId("Foreign_Stats_Overall_Title"), StatsTextOf("OverallRankingTitle"));
        // One name per line, matching the one rank per line that FillRanks writes into the
        // neighbouring field; both follow the order of kForeignRankNames.
        std::string names;
        for (const char* name : kForeignRankNames) {
            names += StatsTextOf(name);
            names += "\n";
        }
        SetFormattedTextByName("Foreign_Stats_Rank_Title", names.c_str());
        SetFieldFormattedText(GetObjId("Foreign_Stats_Rank_Value"), "");
        SetFieldText(GetObjId("Foreign_Stats_Overall_Total_Title"), StatsTextOf("OverallTitle"));
    }
    return classEditFieldWin::Create();
}

// The slot is taken as given. A slot that is not a met major civilization is replaced at the next
// Refresh if there is one to show.
void CForeignStatsWnd::SetChosenCivilization(int32_t slot) {
    m_chosen = slot;
    NotifyOwner(EventCode(kEventChosenCivilization), static_cast<EventParam>(slot), 0);
}

// The result points into the row itself, so it must not be kept past the next ClearRows, which
// deletes the rows.
const std::string* CForeignStatsWnd::FindValue(const std::string& label) const {
    const auto it = m_rows.find(label);
    return it != m_rows.end() ? &it->second->GetValue() : nullptr;
}

// The list is emptied first so that it never holds pointers to deleted rows. Deletion goes through
// m_owned rather than m_rows, because a row taken out by RemoveRow is no longer in the map but
// still has to be freed.
void CForeignStatsWnd::ClearRows() {
    if (m_list != nullptr) {
        m_list->RemoveAllEntries();
    }
    for (CDomesticStatsEntryWnd* row : m_owned) {
        delete row;
    }
    m_owned.clear();
    m_rows.clear();
}

// Labels are unique within the page: adding one that exists rewrites its text and leaves its
// group, data and place in the list as they were. Without a list nothing is made, so m_rows and
// m_owned stay empty.
void CForeignStatsWnd::AddRow(const std::string& label, const std::string& value, int32_t group, int32_t data) {
    if (m_list == nullptr) {
        return;
    }
    const auto it = m_rows.find(label);
    if (it != m_rows.end()) {
        it->second->SetLine(label, value);
        return;
    }
    auto* row = new CDomesticStatsEntryWnd(m_list, &m_rowLayoutCache);
    row->SetEntryData(data);
    row->SetLine(label, value);
    m_list->AppendEntry(row, group, 0);
    m_owned.push_back(row);
    m_rows[label] = row;
}

// Takes a row off the list by emptying the list and appending the others again in their old order.
// An unknown label changes nothing. Afterwards FindValue no longer finds the label, and a later
// AddRow with it makes a new row.
void CForeignStatsWnd::RemoveRow(const std::string& label) {
    const auto it = m_rows.find(label);
    if (it == m_rows.end() || m_list == nullptr) {
        return;
    }
    CDomesticStatsEntryWnd* row = it->second;
    m_rows.erase(it);
    // The list no longer holds the row; the page still owns it until the rows are cleared.
    std::vector<CCustomListBoxEntry*> keep;
    for (int32_t i = 0; i < m_list->GetEntryCount(); ++i) {
        if (m_list->GetEntry(i) != row) {
            keep.push_back(m_list->GetEntry(i));
        }
    }
    // The groups are noted before the list is emptied, because AppendEntry needs each row's group
    // again and a wrong one would show the row under another category.
    std::vector<int32_t> groups;
    for (CCustomListBoxEntry* entry : keep) {
        groups.push_back(entry->GetGroup());
    }
    m_list->RemoveAllEntries();
    for (size_t i = 0; i < keep.size(); ++i) {
        m_list->AppendEntry(keep[i], groups[i], 0);
    }
}

// Adds the rows of one category, all in group category + 1, the number ShowCategory filters by:
// category 2 makes rows of group 3. The category must be 0 to 4, as the last line uses it as an
// index into m_dirty. The civilization is writable because the calculations called here store
// results in it.
void CForeignStatsWnd::BuildCategory(int32_t category, classCivilization& civ) {
    const int32_t group = category + 1;
    const std::string perTurn = StatsTextOf("BCPerTurn");
    const classCivilization* human = GameView::Player();
    switch (category) {
    case 0: {
        // Without a player the level counts as 0, the case in which ability values are hidden.
        const int32_t level = human != nullptr ? human->GetEspionageLevel(civ.slotIndex) : 0;
        // Only the first hidden ability explains why it is hidden; later ones show a bare question
        // mark, so the reason does not repeat down the list.
        bool first = true;
        for (int32_t index = 0; index < kAbilityRows; ++index) {
            const int32_t bonus = civ.GetAbilityBonus(index);
            // An ability without a bonus gets no row, whatever the intelligence level, so even the
            // hidden rows show which abilities differ from zero.
            if (bonus == 0) {
                continue;
            }
            const std::string label = GameString("Abilities", FormatText("Ability%lu", index).c_str());
            if (level != 0) {
                // Signed: a negative ability reads as such.
                int32_t value = bonus;
                // Abilities 31 to 35 show a habitability bonus instead of the plain one, read at
                // index 2 to 6 after a recalculation. The fraction becomes a whole percentage, cut
                // toward zero: ability 31 with a bonus of 0.25 reads +25%.
                if (index >= 31 && index <= 35) {
                    civ.RecalcAbility(index);
                    value = static_cast<int32_t>(civ.GetHabitabilityBonus(index - 29) * 100.0f);
                }
                AddRow(label, FormatText("%+ld%%", value), group, index);
            } else if (index >= 31 && index <= 35) {
                // At level 0 these five abilities get no question mark; a row left under the label
                // is taken away.
                RemoveRow(label);
            } else {
                AddRow(label, first ? FormatText("? (%s)", StatsTextOf("LowEspionageNeeded")) : std::string("?"), group,
                       index);
                first = false;
            }
        }
        break;
    }
    case 1: {
        // Amounts of zero or less make no row, so the list names just the sources of income and
        // expense that apply.
        auto money = [&](const char* key, int32_t amount, int32_t data) {
            if (amount > 0) {
                AddRow(GameString("CivManagerStatsWnd", key), FormatText("%ld %s", amount, perTurn), group, data);
            }
        };
        if (m_rows.find(GameString("CivManagerStatsWnd", "IncomeStatLabel")) == m_rows.end()) {
            // An empty value makes this row a heading for the income rows that follow.
            AddRow(GameString("CivManagerStatsWnd", "IncomeStatLabel"), "", group, 0);
        }
        money("TaxIncome", civ.taxIncome, 1);
        money("TradeIncome", civ.tradeIncome, 2);
        // Tribute: the payments received plus the council's and protection money, as last computed
        // (the empire's economic page shows the same figure).
        money("TributeIncome", civ.otherIncome, 3);
        money("Tourism", civ.CalcTourismIncome(), 4);
        money("ShareEconomyTreaties", civ.GetShareTreatyBonus(3), 5);
        money("TotalIncome", civ.CalcGrossIncome(1), 7);
        if (m_rows.find(StatsTextOf("ExpensesStatLabel")) == m_rows.end()) {
            AddRow(StatsTextOf("ExpensesStatLabel"), "", group, 4);
        }
        // The total runs the spending pass whose figures the first rows show. The kinds are the
        // empire economic page's: the council dues are the other expenses less the two fees. No
        // council rule sets the galaxy's evil tax, so that row does not show.
        const int32_t totalExpenses = civ.CalcTotalExpenses();
        const int32_t starbaseFees = civ.CalcStarbaseFeeExpense();
        const int32_t territoryFees = civ.CalcForeignTerritoryFees(-1);
        // The sign is dropped so that the fees can be subtracted from a positive amount below.
        const int32_t otherExpenses = std::abs(civ.CalcOtherExpenses());
        money("MilitaryExpenses", civ.colonyMilitarySum, 4);
        money("SocialExpenses", civ.colonySocialSum, 5);
        money("ResearchExpenses", civ.colonyResearchSum, 6);
        money("ShipMaintenance", civ.CalcShipMaintenance(), 7);
        money("ColonyMaintenance", civ.CalcColonyMaintenance(), 8);
        money("LeaseExpenses", civ.leasePayments, 9);
        money("Starbases", civ.productionCost, 10);
        money("StarbaseMaint", civ.CalcStarbaseUpkeep(), 11);
        money("EspionageExpenses", civ.espionageCost, 12);
        money("DestabilizationExpenses", civ.destabilizationTotal, 13);
        // With other expenses of 100, starbase fees of 30 and territory fees of 20, the dues are
        // 50. Fees larger than the other expenses give 0 rather than a negative number, and then
        // no row.
        money("DVWarTaxExpenses", std::max(0, otherExpenses - starbaseFees - territoryFees), 14);
        money("DVPlanetTaxExpenses", territoryFees, 15);
        money("DVStarbaseTaxExpenses", starbaseFees, 16);
        money("TotalExpenses", totalExpenses, 18);
        break;
    }
    case 2:
        // The count by role runs before the getters below, which report the figures it stores.
        civ.CountShipsByRole();
        AddRow(StatsTextOf("NumTotalShips"), FormatText("%lu", civ.GetNumTotalShips()), group, 0);
        AddRow(StatsTextOf("NumTransports"), FormatText("%lu", civ.GetNumTransports()), group, 1);
        AddRow(StatsTextOf("NumSpecialized"), FormatText("%lu", civ.GetNumSpecialShips()), group, 2);
        AddRow(StatsTextOf("NumAttackers"), FormatText("%lu", civ.GetNumAttackers()), group, 3);
        AddRow(StatsTextOf("NumDefenders"), FormatText("%lu", civ.GetNumDefenders()), group, 4);
        AddRow(StatsTextOf("NumStarbases"), FormatText("%lu", civ.GetNumStarbases(-1)), group, 5);
        AddRow(StatsTextOf("NumTradeShips"), FormatText("%lu", civ.GetNumFreighters()), group, 6);
        AddRow(StatsTextOf("NumMaintenances"), FormatText("%lu %s", civ.CalcShipMaintenance(), perTurn), group, 7);
        AddRow(StatsTextOf("MilitaryRanking"), FormatText("%lu", civ.militaryMight), group, 8);
        AddRow(StatsTextOf("NumUndefendedColonies"), FormatText("%lu", civ.GetNumUndefendedPlanets()), group, 9);
        break;
    case 3: {
        const int32_t population = civ.GetPopulation();
        // A negative population is shown as 0, since the cast to unsigned would turn it into a
        // huge number.
        AddRow(StatsTextOf("Population"), FormatMillions(static_cast<uint32_t>(std::max(population, 0))), group, 0);
        AddRow(StatsTextOf("Approval"),
               population > 0 ? FormatText("%lu%%", civ.GetAverageApproval())
                              : std::string(GameString("Common", "NotApplicable")),
               group, 1);
        AddRow(StatsTextOf("NumOfColonies"), FormatText("%lu", civ.colonyCount), group, 2);
        AddRow(StatsTextOf("NumOfUnhappyColonies"), FormatText("%lu", civ.CountUnhappyPlanets()), group, 3);
        AddRow(
            StatsTextOf("Government"),
            StatsTextOf(FormatText("GovernmentLevel%lu", static_cast<uint32_t>(std::max(civ.government, 0))).c_str()),
            group, 4);
        // Either party name can be null, and a std::string must not be built from a null pointer,
        // so a missing name becomes an empty value.
        const char* own = civ.GetOwnPartyName();
        AddRow(StatsTextOf("PoliticalParty"), own != nullptr ? own : "", group, 5);
        const char* leading = civ.GetPoliticalPartyName();
        AddRow(StatsTextOf("LeadingPoliticalParty"), leading != nullptr ? leading : "", group, 6);
        break;
    }
    case 4:
        // Without a tech tree this category stays empty, including the rows that do not need the
        // tree.
        if (CTechTree* tree = civ.GetTechTree()) {
            AddRow(StatsTextOf("ResearchProduction"), FormatText("%lu", civ.researchPoints), group, 0);
            // A negative currentResearch means no project; the technology and time rows are then
            // still added, with empty values.
            const CTechTreeEntry* tech =
                civ.currentResearch >= 0 ? tree->FindEntryByID(civ.currentResearch, true) : nullptr;
            std::string left;
            if (tech != nullptr) {
                const int32_t turns = civ.GetTurnsToResearch(tech->id);
                // A result of -1 stands for never. Otherwise 0 and 1 take the singular word and 2
                // or more the plural.
                left = turns == -1 ? std::string(GameString("ResearchWnd", "Never"))
                                   : FormatText("%lu %s", turns,
                                                GameString("ResearchWnd", turns <= 1 ? "WeekSingular" : "WeekPlural"));
            }
            AddRow(StatsTextOf("CurrentTech"), tech != nullptr ? tech->displayName : std::string(), group, 1);
            AddRow(StatsTextOf("CurrentTechTimeLeft"), left, group, 2);
            // An intelligence of 45 passes 15, 20, 30 and 40 and stops at 50, giving
            // Intelligence4; exactly 100 gives Intelligence9. Above 150 nothing matches and the
            // last index, 11, stays.
            int32_t step = 11;
            for (int32_t i = 0; i < 12; ++i) {
                if (kIntelligenceSteps[i] >= civ.intelligence) {
                    step = i;
                    break;
                }
            }
            AddRow(StatsTextOf("IntelLevel"), GameString("Common", FormatText("Intelligence%lu", step).c_str()), group,
                   3);
        }
        break;
    default:
        break;
    }
    m_dirty[static_cast<size_t>(category)] = false;
}

// The category is remembered even when no civilization can be shown, so a later Refresh opens it.
// The buttons are latched in either case, and at most the one belonging to the category is down.
void CForeignStatsWnd::ShowCategory(int32_t category) {
    m_category = category;
    const classCivilization* civ = IsMetMajorCivilization(m_chosen) ? GameView::Civ(m_chosen) : nullptr;
    if (civ != nullptr && m_list != nullptr && category >= 0 && category < kCategories) {
        if (m_dirty[static_cast<size_t>(category)]) {
            ClearRows();
            // The rows' figures come from the model's passes, which store what they sum.
            BuildCategory(category, *GameActions::Civ(m_chosen));
        }
        m_list->Layout();
        m_list->SetGroupFilter(category + 1);
        if (const classCivilization* human = GameView::Player()) {
            // The top byte is set in full so that the tint is opaque, whatever the interface
            // colour carries there.
            m_list->SetTint(InterfaceColourOf(human) | 0xFF000000u);
        }
    }
    for (int32_t c = 0; c < kCategories; ++c) {
        if (auto* button = dynamic_cast<PushButtonWin*>(GetField(GetObjId(kForeignStatsButtons[c])))) {
            button->SetLatched(c == category ? 1 : 0);
        }
    }
}

// A rank compares civilizations, so the statistics of each living one in any slot are updated
// first, then the ranks are computed, and only then read. Reading earlier would show ranks from
// old figures.
void CForeignStatsWnd::FillRanks(const classCivilization& civ) {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr) {
        return;
    }
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        // The figures are brought up to date by the model's statistics pass before they are ranked.
        if (IsLiving(GameView::Civ(slot))) {
            GameActions::Civ(slot)->UpdateStatistics();
        }
    }
    GameActions::Civ(civ.slotIndex)->RankStatistics();
    GameActions::Galaxy()->UpdateCivRanks();
    std::string ranks;
    for (const int32_t statistic : kForeignRankOrder) {
        // A negative rank is written as 0 before the unsigned cast. Each line is the number and
        // its ordinal suffix.
        const auto rank = static_cast<uint32_t>(std::max(civ.GetStatisticRank(statistic), 0));
        ranks += FormatText("%lu%s\n", rank, GetOrdinalSuffix(rank));
    }
    SetFieldFormattedText(GetObjId("Foreign_Stats_Rank_Value"), ranks.c_str());
    const uint32_t overall = galaxy->GetCivRank(civ.slotIndex);
    SetFieldText(GetObjId("Foreign_Stats_Overall_Total_Value"),
                 FormatText("%lu%s", overall, GetOrdinalSuffix(overall)).c_str());
}

void CForeignStatsWnd::ShowCapital(classCivilization& civ) {
    if (m_planetView == nullptr) {
        return;
    }
    // The capital as the map draws it, without its moon or ring; without a capital the view stays
    // empty rather than showing the previous civilization's world.
    ISceneNode* graphic = nullptr;
    if (const classPlanet* capital = civ.GetCapitalPlanet(1)) {
        PlanetSceneLook look;
        look.moonAndRing = false;
        graphic = CreatePlanetSceneGraphic(m_planetView->GetScene(), *capital, look);
    }
    if (graphic == nullptr) {
        m_planetView->RemoveModel();
        return;
    }
    // The view holds the model now.
    m_planetView->SetModel(graphic);
    graphic->Release();
}

void CForeignStatsWnd::FillColumns(classCivilization& civ) {
    const classPlanet* capital = civ.GetCapitalPlanet(1);
    std::string alignment;
    civ.GetAlignmentName(alignment);
    // Labels and values are paired here so that the loop below can lay out both columns step by
    // step.
    const std::string pairs[3][2] = {
        {StatsTextOf("Leader"), civ.raceLeader},
        {StatsTextOf("Homeworld"),
         capital != nullptr ? capital->GetName() : std::string(GameString("Common", "NotApplicable"))},
        {StatsTextOf("Alignment"), alignment}};
    const uint32_t titleId = GetObjId("Foreign_Stats_Category_Title");
    const uint32_t valuesId = GetObjId("Foreign_Stats_Category_Values");
    auto* titleText = dynamic_cast<FormattedTextWin*>(GetField(titleId));
    auto* valuesText = dynamic_cast<FormattedTextWin*>(GetField(valuesId));
    // Each pair starts on the same line in both columns: after a pair is laid out, the column
    // with fewer lines (a name that wrapped on the other side) is padded to the other's count.
    std::string labels;
    std::string values;
    for (size_t i = 0; i < 3; ++i) {
        labels += pairs[i][0];
        values += pairs[i][1];
        // The text so far is put into the fields before counting, since only the fields know where
        // it wraps. The counts therefore cover all pairs up to this one.
        SetFieldFormattedText(titleId, labels.c_str());
        SetFieldFormattedText(valuesId, values.c_str());
        const int32_t left = titleText != nullptr ? titleText->GetTotalLines() : 0;
        const int32_t right = valuesText != nullptr ? valuesText->GetTotalLines() : 0;
        if (left < right) {
            labels.append(static_cast<size_t>(right - left), '\n');
        } else if (right < left) {
            values.append(static_cast<size_t>(left - right), '\n');
        }
        if (i + 1 < 3) {
            const char* gap = left == right ? "\n\n" : "\n";
            labels += gap;
            values += gap;
        } else if (left != right) {
            labels += "\n";
            values += "\n";
        }
    }
    // The loop changed the strings after last setting them, so the padded versions are set once
    // more.
    SetFieldFormattedText(titleId, labels.c_str());
    SetFieldFormattedText(valuesId, values.c_str());
}

void CForeignStatsWnd::Refresh() {
    classEditFieldWin::Refresh();
    // Figures may have changed since the last time, so the ShowCategory call below has to build
    // its rows again.
    m_dirty.fill(true);
    const std::vector<int32_t> met = MetMajorCivilizations();
    if (!IsMetMajorCivilization(m_chosen) && !met.empty()) {
        // The replacement is stored directly, without SetChosenCivilization, so the owner is not
        // notified of it.
        m_chosen = met.front();
    }
    m_raceButtons.Fill(*this, met, m_chosen);
    const classCivilization* civ = IsMetMajorCivilization(m_chosen) ? GameView::Civ(m_chosen) : nullptr;
    // With no met major civilization, texts, logo, planet and rows are all cleared, so nothing of
    // an earlier one stays on the page.
    if (civ == nullptr) {
        SetFieldText(GetObjId("Foreign_Stats_Empirename_Title"), "");
        SetFieldFormattedText(GetObjId("Foreign_Stats_Category_Title"), "");
        SetFieldFormattedText(GetObjId("Foreign_Stats_Category_Values"), "");
        SetFieldFormattedText(GetObjId("Foreign_Description_Paragraph"), "");
        SetPictureFrame(GetObjId("Foreign_Stats_Race_Logo"), nullptr);
        SetFieldFormattedText(GetObjId("Foreign_Stats_Rank_Value"), "");
        SetFieldText(GetObjId("Foreign_Stats_Overall_Total_Value"), "");
        if (m_planetView != nullptr) {
            m_planetView->RemoveModel();
        }
        if (m_list != nullptr) {
            m_list->SetGroupFilter(0);
        }
        ClearRows();
        return;
    }
    SetFieldText(GetObjId("Foreign_Stats_Empirename_Title"), civ->displayName.c_str());
    FillRanks(*civ);
    const std::string logo = CivilizationLogoPicture(civ);
    SetPictureFrame(GetObjId("Foreign_Stats_Race_Logo"), logo.empty() ? nullptr : logo.c_str());
    // The capital and the columns come from the model's passes, which store what they find.
    ShowCapital(*GameActions::Civ(m_chosen));
    FillColumns(*GameActions::Civ(m_chosen));
    ShowCategory(m_category);
    std::string paragraph = civ->description;
    const int32_t super = civ->GetSuperAbility();
    // A value of -1 means no super ability, and the description stands alone. Otherwise its name
    // and text follow after a blank line, added to a copy so that the civilization's own
    // description is unchanged.
    if (super != -1) {
        paragraph +=
            FormatText("\n\n- %s -\n%s", GameString("Abilities", FormatText("SuperAbility%lu", super).c_str()),
                       GameString("CustomPersonalityWnd", FormatText("SuperAbilityDescription%lu", super).c_str()));
    }
    SetFieldFormattedText(GetObjId("Foreign_Description_Paragraph"), paragraph.c_str());
}

void CForeignStatsWnd::ApplyTint() {
    // When the tint could not be applied, the method leaves before clearing the pending mark, so
    // the request stays open.
    if (!TintInPlayerColour(*this)) {
        return;
    }
    m_dirty.fill(true);
    SetTintPending(0);
}

// Returns 1 for an event the page uses up and 0 for one it leaves alone. Kinds outside the range
// from MouseMove to ButtonClicked are left alone, and those that StopsAtScreen accepts end here
// without any action.
int32_t CForeignStatsWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    const uint32_t id = code & 0xFFFFu;
    if (kind < wevent::MouseMove || kind > wevent::ButtonClicked) {
        return 0;
    }
    if (StopsAtScreen(kind)) {
        return 1;
    }
    if (kind != wevent::ButtonClicked) {
        return 0;
    }
    for (int32_t c = 0; c < kCategories; ++c) {
        // The event code carries just the low 16 bits of a field's id, so the id is cut to the
        // same width before comparing.
        if (id == (GetObjId(kForeignStatsButtons[c]) & 0xFFFFu)) {
            ShowCategory(c);
            return 1;
        }
    }
    // A click on none of the category buttons goes to the race buttons. It counts as handled even
    // if no handler there matches.
    m_raceClicks.Dispatch(code);
    (void)sender;
    (void)p1;
    (void)p2;
    return 1;
}

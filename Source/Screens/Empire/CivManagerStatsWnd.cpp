// The statistics page: rankings, header, category figures and the comparison.
#include "Screens/Empire/CivManagerStatsWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/Limits.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Rules/PoliticalParty.h"
#include "Galaxy/Planet.h"
#include "Rules/TechTree.h"
#include "Civs/CivilizationLogo.h"
#include "Screens/Empire/DomesticStatsEntryWnd.h"
#include "Screens/Planets/OrdinalSuffix.h"
#include "Screens/Planets/PlanetScreenCommon.h"
#include "Shell/InterfaceHelpers.h"

#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/PushButtonWin.h"
#include "Window/SpinnerWin.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Fills a page with four views of civilization figures: a category list, the player's ranks, a
// header with leader and homeworld, and a bar comparison with a rival. Refresh settles whom to
// show, falling back to the player, then runs the views in order; SelectRating comes last because
// FillComparison moves the compared slot in top-player mode. Civilizations are kept as slot
// numbers and looked up again at use. Spinner steps reach ChooseCompared through OnEvent, and
// m_rebuildSpinner stops the spinner from being rebuilt or answered while the page itself is
// working on it.
constexpr const char* kStatsTexts = "CivManagerStatsWnd";
// The slot a civilization is kept by; -1 for none.
int32_t StatsSlotOf(const classCivilization* civ) {
    return civ != nullptr ? civ->slotIndex : -1;
}
// The statistics of the ranking lines, in the order of their titles.
constexpr int32_t kRankOrder[CCivManagerStatsWnd::kRatings] = {1, 4, 0, 8, 2, 3, 5, 6, 7};
// Indexed by category, in the same order as the cases in ShowCategory; a category moved in one
// must move in the other.
constexpr const char* kCategoryButtons[CCivManagerStatsWnd::kCategories] = {"AbilitiesBtn", "EconomyBtn", "MilitaryBtn",
                                                                            "SocietyBtn", "MiscBtn"};
constexpr int32_t kUnhappyApproval = 30;

std::string StatsText(const char* key) {
    return GameString(kStatsTexts, key);
}

// Button names count from 1: category 0 is DStats_Stats_Button1.
std::string CategoryButtonName(int32_t category) {
    return FormatText("DStats_Stats_Button%d", category + 1);
}

// Tests only that the civilization exists and is not dead. The limit to major ones comes from the
// callers' loop bound: kMaxMajorCivs for rivals, while FillRankings goes over all kMaxCivs slots.
bool LivingMajor(const classCivilization* civ) {
    return civ != nullptr && !civ->IsDead();
}

// The player's own colonies whose approval is below 30.
int32_t CountUnhappyColoniesOf(const classCivilization& civ) {
    const classGalaxy* galaxy = GameView::Galaxy();
    int32_t count = 0;
    // Counts for whichever civilization is passed, by comparing owners with its slot. Without a
    // galaxy the loop does not start and the count is 0.
    for (int32_t id = 0; galaxy != nullptr && id < galaxy->planetCount && id < 5000; ++id) {
        const classPlanet* planet = GameView::Planet(id);
        // The colony is checked before the approval is worked out. The limit itself is not
        // unhappy: approval 29 counts, 30 does not.
        if (planet != nullptr && planet->GetOwner() == civ.slotIndex && planet->GetColony() != nullptr &&
            planet->CalcApproval() < kUnhappyApproval) {
            ++count;
        }
    }
    return count;
}

// Rating 1 is the population and is written in millions. A negative value is raised to 0 before
// the unsigned cast, since -1 would otherwise turn into 4294967295.
std::string RatingText(int32_t rating, int32_t value, const std::string& label) {
    if (rating == 1) {
        return FormatText("%s %s", FormatMillions(static_cast<uint32_t>(std::max(value, 0))), label);
    }
    return FormatText("%d %s", value, label);
}
} // namespace

CCivManagerStatsWnd::CCivManagerStatsWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("CivManagerStatsAndGraphsWnd");
    Hide(0);
}

// The lists, child windows, delete their own rows.
CCivManagerStatsWnd::~CCivManagerStatsWnd() = default;

int32_t CCivManagerStatsWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadPageLayout();
    return classEditFieldWin::Create();
}

void CCivManagerStatsWnd::LoadPageLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // Set before loading, so a repeated call neither loads the package again nor resets the texts
    // below.
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\CivManagerStatsWnd.dxpack", "CivManager_Govenor_Back",
                {.cache = &m_layoutCache, .fit = BackFit::AtOrigin});
    SetFieldText(GetObjId("DStats_Stats_Category_Titles"), "");
    SetFieldText(GetObjId("DStats_Stats_Category_Values"), "");
    for (int32_t c = 0; c < kCategories; ++c) {
        SetFieldText(GetObjId(CategoryButtonName(c).c_str()), StatsText(kCategoryButtons[c]).c_str());
    }
    // The list and spinner pointers can be taken only once LoadPackage has made the fields. A
    // missing field leaves the pointer null, which the filling methods check for.
    m_categoryList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("DStats_Stats_ListBox_Field")));
    SetFieldText(GetObjId("DStats_Ranking_Title"), StatsText("OverallRankingTitle").c_str());
    std::string titles;
    // The titles are one text with a line for each ranking, and FillRankings writes the ranks as a
    // second text beside it. The order here must therefore match kRankOrder: the second title,
    // Economy, goes with statistic 4.
    for (const char* key : {"Population", "Economy", "Military", "Technology", "Morale", "Popularity", "Treasury",
                            "Influence", "Production"}) {
        titles += StatsText(key) + "\n";
    }
    SetFieldFormattedText(GetObjId("DStats_Ranking_Titles"), titles.c_str());
    SetFieldText(GetObjId("DStats_Ranking_Values"), "");
    SetFieldText(GetObjId("DStats_Ranking_Overall_Title"), StatsText("OverallTitle").c_str());
    m_comparisonList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Economic_Graphs_GridList_Back")));
    m_spinner = dynamic_cast<SpinnerWin*>(GetField(GetObjId("Economic_Graphs_Compare_Spinner_Back")));
    SetFieldText(GetObjId("Economic_Graphs_Compare_Title"), StatsText("CompareAgainst").c_str());
    SetFieldText(GetObjId("Economic_Graphs_Summary_Title"), StatsText("Summary").c_str());
}

// Stores slots only; nothing is redrawn until Refresh or another filling method runs. Null for
// either civilization is kept as -1.
void CCivManagerStatsWnd::SetCivilizations(const classCivilization* shown, const classCivilization* compared) {
    m_shownSlot = StatsSlotOf(shown);
    m_comparedCivSlot = StatsSlotOf(compared);
}

const classCivilization* CCivManagerStatsWnd::GetShownCivilization() const {
    return GameView::Civ(m_shownSlot);
}

const classCivilization* CCivManagerStatsWnd::GetComparedCivilization() const {
    return GameView::Civ(m_comparedCivSlot);
}

// The rating numbers are shared with kRankOrder, the comparison rows' entry data and the
// GraphTitle and Label text keys, so they cannot be renumbered here alone. No civilization and an
// unknown rating both give 0, which lets FillComparison draw a row without a rival.
int32_t CCivManagerStatsWnd::RatingOf(const classCivilization* civ, int32_t rating) {
    if (civ == nullptr) {
        return 0;
    }
    switch (rating) {
    case 0:
        return civ->GetMilitaryStrengthRating();
    case 1:
        return civ->GetPopulation();
    case 2:
        return civ->GetApprovalRating();
    case 3:
        return civ->GetPopularity();
    case 4:
        return civ->GetEconomicStrengthRating();
    case 5:
        return civ->GetTreasuryRating();
    case 6:
        return civ->GetInfluenceRating();
    case 7:
        return civ->GetProductionShare();
    case 8:
        return civ->GetTechScore();
    default:
        return 0;
    }
}

// Finds the best rival of the player in one statistic, or null when there is none. The player is
// never the result, even when leading.
const classCivilization* CCivManagerStatsWnd::FindTopRatedCivilization(int32_t statistic) {
    const classGalaxy* galaxy = GameView::Galaxy();
    const classCivilization* player = GameView::Player();
    const classCivilization* best = nullptr;
    for (int32_t slot = 0; galaxy != nullptr && player != nullptr && slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = GameView::Civ(slot);
        // The same test decides which civilizations RebuildSpinner lists, so the top player is
        // always one the spinner could offer. Keep the two conditions alike.
        if (civ == player || !LivingMajor(civ) || player->GetRelation(slot) <= 0) {
            continue;
        }
        // Strictly greater, so a tie stays with the lower slot: with 40, 55 and 55 in slots 1, 2
        // and 3, slot 2 wins.
        if (best == nullptr || civ->GetStatistic(statistic) > best->GetStatistic(statistic)) {
            best = civ;
        }
    }
    return best;
}

// One row per label: a label already in the list gets its value replaced instead of a second row.
// Two text keys that read the same would thus share a row and show the later value. The caller
// must have checked m_categoryList and set m_category, which picks the row's group.
void CCivManagerStatsWnd::AddRow(const std::string& label, const std::string& value) {
    auto found = m_labels.find(label);
    if (found != m_labels.end()) {
        found->second->SetLine(label, value);
        return;
    }
    auto* row = new CDomesticStatsEntryWnd(m_categoryList, &m_categoryRowCache);
    row->SetLine(label, value);
    // Groups count from 1, matching the filter ShowCategory sets at its end; category 0 fills
    // group 1.
    m_categoryList->AppendEntry(row, m_category + 1, 0);
    m_labels.emplace(label, row);
}

void CCivManagerStatsWnd::ShowCategory(int32_t category) {
    if (category < 0 || category >= kCategories) {
        return;
    }
    // Set before any row is added, because AddRow takes the group from it. Refresh uses it later
    // to fill the same category again.
    m_category = category;
    for (int32_t c = 0; c < kCategories; ++c) {
        if (auto* button = dynamic_cast<PushButtonWin*>(GetField(GetObjId(CategoryButtonName(c).c_str())))) {
            button->SetLatched(c == category ? 1 : 0);
        }
    }
    if (m_categoryList == nullptr) {
        return;
    }
    // The labels map points at rows the list owns, so both are emptied together; a label kept past
    // this would lead AddRow to a deleted row.
    m_categoryList->RemoveAllEntries();
    m_labels.clear();
    // With no civilization shown, as after ApplyTint, the player's figures are used.
    const classCivilization* shown = GetShownCivilization() != nullptr ? GetShownCivilization() : GameView::Player();
    // The rows' figures come from the model's passes, which store what they sum.
    classCivilization* civ = shown != nullptr ? GameActions::Civ(shown->slotIndex) : nullptr;
    if (civ != nullptr) {
        const std::string perTurn = StatsText("BCPerTurn");
        // Amounts of zero or less give no row, so the economy page lists only the items that
        // apply. The two headings are added directly and appear even with nothing beneath them.
        auto money = [&](const char* key, int32_t amount) {
            if (amount > 0) {
                AddRow(StatsText(key), FormatText("%ld %s", amount, perTurn));
            }
        };
        switch (category) {
        case 0:
            for (int32_t index = 0; index < kAbilityCount; ++index) {
                // The recalculation comes before the bonus is read below, and abilities that come
                // out as 0 are left out of the list.
                if (civ->RecalcAbility(index) == 0) {
                    continue;
                }
                const std::string key = FormatText("Ability%lu", static_cast<uint32_t>(index));
                // Abilities 31 to 35 take their value from the habitability bonuses 2 to 6, which
                // are fractions: 0.25 becomes 25 and is shown as +25%. The others are already
                // whole percentages.
                const int32_t value = index >= 31 && index <= 35
                                          ? static_cast<int32_t>(civ->GetHabitabilityBonus(index - 29) * 100.0f)
                                          : civ->GetAbilityBonus(index);
                AddRow(GameString("Abilities", key.c_str()), FormatText("%+ld%%", value));
            }
            break;
        case 1:
            AddRow(StatsText("IncomeStatLabel"), "");
            money("TaxIncome", civ->taxIncome);
            money("TradeIncome", civ->tradeIncome);
            // Tribute: payments received, the council's stipend and protection money (the model's
            // other income), as the economic page shows it.
            money("TributeIncome", civ->otherIncome);
            money("Tourism", civ->CalcTourismIncome());
            money("ShareEconomyTreaties", civ->GetShareTreatyBonus(3));
            money("WarProfitIncome", civ->warProfitIncome);
            money("TotalIncome", civ->CalcGrossIncome(0));
            AddRow(StatsText("ExpensesStatLabel"), "");
            {
                // The total runs the spending pass whose figures the first rows show; the council's
                // taxes are split from the model's other expenses as on the economic page.
                const int32_t totalExpenses = civ->CalcTotalExpenses();
                const int32_t starbaseFees = civ->CalcStarbaseFeeExpense();
                const int32_t territoryFees = civ->CalcForeignTerritoryFees(-1);
                // Taken as a positive amount, so the two fees can be subtracted from it whichever
                // sign the model uses.
                const int32_t otherExpenses = std::abs(civ->CalcOtherExpenses());
                money("MilitaryExpenses", civ->colonyMilitarySum);
                money("SocialExpenses", civ->colonySocialSum);
                money("ResearchExpenses", civ->colonyResearchSum);
                money("ShipMaintenance", civ->CalcShipMaintenance());
                money("ColonyMaintenance", civ->CalcColonyMaintenance());
                money("LeaseExpenses", civ->leasePayments);
                money("Starbases", civ->productionCost);
                money("StarbaseMaint", civ->CalcStarbaseUpkeep());
                money("EspionageExpenses", civ->espionageCost);
                money("DestabilizationExpenses", civ->GetDestabilizationCost(-1));
                // What remains after both fees, which have rows of their own. Other expenses of
                // -120 with fees of 30 and 50 leave 120 - 30 - 50 = 40; a negative remainder is
                // held at 0 and so gives no row.
                money("DVWarTaxExpenses", std::max(0, otherExpenses - starbaseFees - territoryFees));
                money("DVPlanetTaxExpenses", territoryFees);
                money("DVStarbaseTaxExpenses", starbaseFees);
                money("TotalExpenses", totalExpenses);
            }
            break;
        case 2:
            // Runs ahead of the rows so that the ship counts they read come from a fresh tally.
            civ->CountShipsByRole();
            AddRow(StatsText("NumTotalShips"), FormatText("%lu", civ->GetNumTotalShips()));
            AddRow(StatsText("NumTransports"), FormatText("%lu", civ->GetNumTransports()));
            AddRow(StatsText("NumSpecialized"), FormatText("%lu", civ->GetNumSpecialShips()));
            AddRow(StatsText("NumAttackers"), FormatText("%lu", civ->GetNumAttackers()));
            AddRow(StatsText("NumDefenders"), FormatText("%lu", civ->GetNumDefenders()));
            AddRow(StatsText("NumStarbases"), FormatText("%lu", civ->GetNumStarbases(-1)));
            AddRow(StatsText("NumTradeShips"), FormatText("%lu", civ->GetNumFreighters()));
            AddRow(StatsText("NumMaintenances"), FormatText("%lu %s", civ->CalcShipMaintenance(), perTurn));
            AddRow(StatsText("MilitaryRanking"), FormatText("%lu", civ->militaryRating));
            AddRow(StatsText("NumUndefendedColonies"), FormatText("%lu", civ->GetNumUndefendedPlanets()));
            break;
        case 3: {
            const int32_t population = civ->GetPopulation();
            AddRow(StatsText("Population"), FormatMillions(static_cast<uint32_t>(std::max(population, 0))));
            // An average over no population means nothing, so the row says not applicable instead
            // of a percentage.
            AddRow(StatsText("Approval"), population > 0 ? FormatText("%lu%%", civ->GetAverageApproval())
                                                         : std::string(GameString("Common", "NotApplicable")));
            AddRow(StatsText("NumOfColonies"), FormatText("%lu", civ->colonyCount));
            AddRow(StatsText("NumOfUnhappyColonies"), FormatText("%lu", CountUnhappyColoniesOf(*civ)));
            const std::string level = FormatText("GovernmentLevel%lu", static_cast<uint32_t>(civ->government));
            AddRow(StatsText("Government"), StatsText(level.c_str()));
            // The parties are looked up without the model's name reads, which set up a senate anew
            // when a party is missing: the page only shows.
            const classGalaxy* galaxy = GameView::Galaxy();
            const classPoliticalPartyType* chosen =
                galaxy != nullptr ? galaxy->FindPoliticalParty(civ->politicalPartyID) : nullptr;
            const classPoliticalPartyType* leading =
                galaxy != nullptr ? galaxy->FindPoliticalParty(civ->GetPoliticalPartyID()) : nullptr;
            // A party that is not found leaves an empty value, and the row itself stays.
            AddRow(StatsText("PoliticalParty"), chosen != nullptr ? chosen->displayName : "");
            AddRow(StatsText("LeadingPoliticalParty"), leading != nullptr ? leading->displayName : "");
            break;
        }
        case 4:
            if (CTechTree* tree = civ->GetTechTree()) {
                AddRow(StatsText("ResearchProduction"), FormatText("%lu", civ->researchPoints));
                // A negative currentResearch means nothing is being researched; the lookup is
                // skipped and both rows below show an empty value.
                const CTechTreeEntry* tech =
                    civ->currentResearch >= 0 ? tree->FindEntryByID(civ->currentResearch, true) : nullptr;
                std::string left;
                if (tech != nullptr) {
                    const int32_t turns = civ->GetTurnsToResearch(tech->id);
                    // -1 stands for research that will not finish and must be caught before the
                    // number is formatted. Below 2 the singular word is used, so 0 and 1 both take
                    // it.
                    left = turns == -1
                               ? std::string(GameString("ResearchWnd", "Never"))
                               : FormatText("%lu %s", turns,
                                            GameString("ResearchWnd", turns < 2 ? "WeekSingular" : "WeekPlural"));
                }
                AddRow(StatsText("CurrentTech"), tech != nullptr ? tech->displayName : std::string());
                AddRow(StatsText("CurrentTechTimeLeft"), left);
            }
            break;
        default:
            break;
        }
    }
    m_categoryList->Layout();
    // The list takes the player's colour even when another civilization is shown.
    if (const classCivilization* player = GameView::Player()) {
        m_categoryList->SetTint(player->raceColor | 0xFF000000u);
    }
    // Shows only the group that AddRow has just filled; the + 1 here and there must stay the same.
    m_categoryList->SetGroupFilter(category + 1);
}

// Shows the ranks of the player, not of the shown civilization. It works in three steps that
// depend on each other: refresh the figures of the living civilizations, rank them, then read the
// ranks.
void CCivManagerStatsWnd::FillRankings() {
    const classGalaxy* galaxy = GameView::Galaxy();
    const classCivilization* player = GameView::Player();
    if (galaxy == nullptr || player == nullptr) {
        return;
    }
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        // The figures are brought up to date by the model's statistics pass before they are ranked.
        if (LivingMajor(GameView::Civ(slot))) {
            GameActions::Civ(slot)->UpdateStatistics();
        }
    }
    // Ranking compares civilizations with each other, so it waits until the loop has updated all
    // of them. The rank texts below read what these two calls work out.
    GameActions::Player()->RankStatistics();
    GameActions::Galaxy()->UpdateCivRanks();
    std::string ranks;
    // One line per statistic in the order of the titles, each the rank followed by its ordinal
    // suffix.
    for (int32_t statistic : kRankOrder) {
        const auto rank = static_cast<uint32_t>(player->GetStatisticRank(statistic));
        ranks += FormatText("%lu%s\n", rank, GetOrdinalSuffix(rank));
    }
    SetFieldFormattedText(GetObjId("DStats_Ranking_Values"), ranks.c_str());
    const uint32_t overall = galaxy->GetCivRank(player->slotIndex);
    SetFieldText(GetObjId("DStats_Ranking_Overall_Value"),
                 FormatText("%lu%s", overall, GetOrdinalSuffix(overall)).c_str());
}

void CCivManagerStatsWnd::FillHeader() {
    const classCivilization* civ = GetShownCivilization() != nullptr ? GetShownCivilization() : GameView::Player();
    if (civ == nullptr) {
        return;
    }
    SetFieldText(GetObjId("DStats_Stats_Empirename_Title"), civ->displayName.c_str());
    const std::string logo = CivilizationLogoPicture(civ);
    SetPictureFrame(GetObjId("DStats_Stats_RaceLogo_Image"), logo.empty() ? nullptr : logo.c_str());
    // The capital is asked for through the changeable civilization, and it may be null, in which
    // case the homeworld line says not applicable.
    const classPlanet* capital = GameActions::Civ(civ->slotIndex)->GetCapitalPlanet(0);
    std::string alignment;
    civ->GetAlignmentWord(alignment);
    // Labels and values are two separate texts set side by side. Both put an empty line between
    // their three entries, so a change to one needs the same change in the other to keep them
    // level.
    const std::string labels = StatsText("Leader") + "\n\n" + StatsText("Homeworld") + "\n\n" + StatsText("Alignment");
    const std::string values =
        civ->raceLeader + "\n\n" +
        (capital != nullptr ? capital->GetName() : std::string(GameString("Common", "NotApplicable"))) + "\n\n" +
        alignment;
    SetFieldFormattedText(GetObjId("DStats_Stats_Category_Titles"), labels.c_str());
    SetFieldFormattedText(GetObjId("DStats_Stats_Category_Values"), values.c_str());
    std::string description = civ->description;
    const int32_t super = civ->GetSuperAbility();
    // -1 means no super ability, and the description then stands alone. Otherwise the ability's
    // name and text are added as a further paragraph.
    if (super != -1) {
        const std::string key = FormatText("SuperAbility%lu", static_cast<uint32_t>(super));
        const std::string about = FormatText("SuperAbilityDescription%lu", static_cast<uint32_t>(super));
        description += "\n\n- " + std::string(GameString("Abilities", key.c_str())) + " -\n" +
                       GameString("CustomPersonalityWnd", about.c_str());
    }
    SetFieldFormattedText(GetObjId("DStats_Stats_Description_Paragraph"), description.c_str());
}

// Lists the player's living, known rivals and, as the last item, the top player. Items are
// numbered without gaps while slots may have some, so m_spinnerSlots maps one to the other: rivals
// in slots 2 and 5 become items 0 and 1, and the top player is item 2.
void CCivManagerStatsWnd::RebuildSpinner() {
    if (m_spinner == nullptr) {
        return;
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    const classCivilization* player = GameView::Player();
    m_spinner->Clear();
    m_spinnerSlots.clear();
    int32_t item = 0;
    int32_t comparedItem = -1;
    for (int32_t slot = 0; galaxy != nullptr && player != nullptr && slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = GameView::Civ(slot);
        if (civ == player || !LivingMajor(civ) || player->GetRelation(slot) <= 0) {
            continue;
        }
        m_spinner->AddTextItem(civ->displayName.c_str(), 0);
        m_spinnerSlots[item] = slot;
        // Matches against m_comparedSlot, the rival last picked by hand, because m_comparedCivSlot
        // is overwritten in top-player mode.
        comparedItem = slot == m_comparedSlot ? item : comparedItem;
        ++item;
    }
    m_spinner->AddTextItem(StatsText("TopPlayer").c_str(), 0);
    // The number of rivals is also the index of the top-player item, which ChooseCompared uses to
    // tell the two kinds apart.
    m_spinnerItems = item;
    // The spinner comes back to the item of the compared civilization (the top-player item in
    // that mode); a compared civilization no longer listed leaves it on the first item.
    const int32_t restore = m_topPlayer ? item : comparedItem;
    if (item > 0 && restore >= 0) {
        // With the flag off, OnEvent ignores a step event raised by setting the index, so
        // restoring the item does not count as a choice by the user.
        m_rebuildSpinner = false;
        m_spinner->SetIndex(restore);
        m_rebuildSpinner = true;
    }
}

// Draws one row per rating for the shown civilization and its rival, then the rival's name and
// logo. In top-player mode the rival is looked up anew for each rating, so the rows may show
// different civilizations.
void CCivManagerStatsWnd::FillComparison() {
    if (m_comparisonList == nullptr) {
        return;
    }
    m_comparisonList->RemoveAllEntries();
    const classCivilization* shown = GetShownCivilization();
    for (int32_t rating = 0; rating < kRatings; ++rating) {
        if (m_topPlayer) {
            // Overwrites the compared slot on each pass; after the loop it holds the leader of the
            // last rating. SelectRating sets it again for the rating it shows.
            m_comparedCivSlot = StatsSlotOf(FindTopRatedCivilization(rating));
        }
        const classCivilization* compared = GetComparedCivilization();
        auto* row = new CDomesticGraphsEntryWnd(m_comparisonList, &m_comparisonRowCache);
        // The rating is the row's entry data: it restores the selection below and tells OnEvent
        // which rating was clicked.
        row->SetEntryData(rating);
        const std::string title = FormatText("GraphTitle%d", rating);
        // Either side may be missing: its value is then 0 and its bar white.
        row->SetBars(StatsText(title.c_str()), CivilizationLogoPicture(shown), CivilizationLogoPicture(compared),
                     RatingOf(shown, rating), RatingOf(compared, rating),
                     shown != nullptr ? shown->raceColor | 0xFF000000u : 0xFFFFFFFFu,
                     compared != nullptr ? compared->raceColor | 0xFF000000u : 0xFFFFFFFFu, "", "");
        m_comparisonList->AppendEntry(row, 0, 0);
    }
    m_comparisonList->Layout();
    m_comparisonList->SelectEntryByData(m_selectedRating, 0);
    // Off while ChooseCompared is answering a step, since clearing the spinner then would replace
    // the items the user is stepping through.
    if (m_rebuildSpinner) {
        RebuildSpinner();
    }
    const uint32_t name = GetObjId("Economic_Graphs_Compare_Name_Title");
    const uint32_t logo = GetObjId("Economic_Graphs_Compare_Logo");
    const classCivilization* compared = GetComparedCivilization();
    // No single name or logo fits the top-player mode, where rows can have different rivals, so
    // both are cleared.
    if (m_topPlayer && compared != nullptr) {
        SetFieldText(name, "");
        SetPictureFrame(logo, nullptr);
    } else if (compared != nullptr) {
        SetFieldText(name, compared->displayName.c_str());
        const std::string picture = CivilizationLogoPicture(compared);
        SetPictureFrame(logo, picture.empty() ? nullptr : picture.c_str());
    } else {
        SetFieldText(name, "");
        SetPictureFrame(logo, nullptr);
        SetFieldText(GetObjId("Economic_Graphs_Compare_Value"), StatsText("None").c_str());
    }
}

// Shows one rating in detail for both civilizations and remembers it, so that Refresh and
// FillComparison come back to the same one. A rating out of range keeps the earlier choice.
void CCivManagerStatsWnd::SelectRating(int32_t rating) {
    if (rating < 0 || rating >= kRatings) {
        return;
    }
    m_selectedRating = rating;
    const std::string labelKey = FormatText("Label%d", rating);
    const std::string label = StatsText(labelKey.c_str());
    if (const classCivilization* shown = GetShownCivilization()) {
        SetFieldText(GetObjId("Economic_Graphs_Info_Stat_Title_1"),
                     RatingText(rating, RatingOf(shown, rating), label).c_str());
        const std::string logo = CivilizationLogoPicture(shown);
        SetPictureFrame(GetObjId("Economic_Graphs_Info_Stat_Logo_1"), logo.empty() ? nullptr : logo.c_str());
    }
    // The leader depends on the rating, so it is looked up before the rival's figures are read.
    if (m_topPlayer) {
        m_comparedCivSlot = StatsSlotOf(FindTopRatedCivilization(rating));
    }
    if (const classCivilization* compared = GetComparedCivilization()) {
        SetFieldText(GetObjId("Economic_Graphs_Info_Stat_Title_2"),
                     RatingText(rating, RatingOf(compared, rating), label).c_str());
        const std::string logo = CivilizationLogoPicture(compared);
        SetPictureFrame(GetObjId("Economic_Graphs_Info_Stat_Logo_2"), logo.empty() ? nullptr : logo.c_str());
    }
    const std::string titleKey = FormatText("GraphTitle%d", rating);
    SetFieldText(GetObjId("Economic_Graphs_Info_Title"), StatsText(titleKey.c_str()).c_str());
}

void CCivManagerStatsWnd::ChooseCompared(int32_t item) {
    if (m_spinner == nullptr || m_spinner->GetItemCount() == 0) {
        return;
    }
    // Rivals take the items below m_spinnerItems and the top player the one at it: with three
    // rivals, items 0 to 2 are civilizations and 3 is the top player.
    if (item >= m_spinnerItems) {
        m_topPlayer = true;
    } else {
        m_topPlayer = false;
        auto found = m_spinnerSlots.find(item);
        const classGalaxy* galaxy = GameView::Galaxy();
        if (found != m_spinnerSlots.end() && galaxy != nullptr) {
            // Both slots are set: m_comparedSlot remembers the choice for the spinner, and
            // m_comparedCivSlot is the one the figures are read from.
            m_comparedSlot = found->second;
            m_comparedCivSlot = m_comparedSlot;
        }
    }
    // Keeps FillComparison from rebuilding the spinner whose step is being handled; switched on
    // again at once so that later refreshes rebuild it.
    m_rebuildSpinner = false;
    FillComparison();
    m_rebuildSpinner = true;
}

void CCivManagerStatsWnd::Refresh() {
    // Covers both a slot never set and one whose civilization can no longer be looked up. It runs
    // first because FillComparison and SelectRating have no fallback to the player.
    if (GetShownCivilization() == nullptr) {
        m_shownSlot = StatsSlotOf(GameView::Player());
    }
    ShowCategory(m_category);
    FillRankings();
    FillHeader();
    FillComparison();
    SelectRating(m_selectedRating);
}

void CCivManagerStatsWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    // The layout must be there before ShowCategory can fill the list. On a page already created
    // the call returns at once.
    Create();
    // A new game's page starts on the player with nothing compared.
    m_shownSlot = -1;
    m_comparedCivSlot = -1;
    // With the shown slot just cleared, this fills the first category for the player; the slot
    // itself is set by the next Refresh.
    ShowCategory(0);
    if (const classCivilization* civ = GameView::Player()) {
        SetTint(civ->raceColor | 0xFF000000u);
    }
    SetTintPending(0);
}

int32_t CCivManagerStatsWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    const uint32_t id = code & 0xFFFFu;
    switch (kind) {
    case wevent::ButtonClicked:
        // The break leaves only this loop; the event is then finished by the return below it.
        for (int32_t c = 0; c < kCategories; ++c) {
            if (id == GetObjId(CategoryButtonName(c).c_str())) {
                ShowCategory(c);
                break;
            }
        }
        return 0;
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
        return 1;
    case wevent::SpinnerStepped:
        // Steps that arrive while the page is setting the spinner or filling the comparison are
        // dropped here, which prevents a loop of steps and refills.
        if (m_rebuildSpinner) {
            if (const classGalaxy* galaxy = GameView::Galaxy()) {
                galaxy->PlayAlignmentClick(2);
            }
            // p1 carries the index of the spinner item, not a slot; ChooseCompared translates it.
            ChooseCompared(static_cast<int32_t>(p1));
        }
        return 0;
    case wevent::EntryActivated:
        if (m_comparisonList != nullptr) {
            if (CCustomListBoxEntry* row = m_comparisonList->GetSelectedEntry()) {
                // The selected row's entry data is its rating, as FillComparison stored it. With
                // no row selected the details stay as they are.
                SelectRating(row->GetEntryData());
            }
        }
        return 0;
    default:
        break;
    }
    (void)sender;
    (void)p2;
    return 0;
}

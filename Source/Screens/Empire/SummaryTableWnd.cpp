// The summary's score tables and their rows.
#include "Screens/Empire/SummaryTableWnd.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationLogo.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Core/Limits.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "MapView/MainWindows/PopupLayout.h"
#include "Screens/Empire/ReadableRowColour.h"
#include "Screens/Empire/SummaryPages.h"

#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"

#include <cmath>

namespace {
// Fills a list with one row per civilization and five columns whose meaning depends on the table
// mode. The same class serves all five tables: SetTableMode picks the mode and the next Refresh
// rebuilds the headings and every row. BuildRowTexts turns a civilization's summary records and
// score counters into finished strings, and SetRow puts them into the row's fields. The static
// helpers read only the galaxy and civilization passed in, apart from the current player's slot in
// OverallScore and the text tables, so they work without a window.
constexpr const char* kTableTexts = "SummaryTableWnd";
constexpr int32_t kSummarySlots = 13;
constexpr int32_t kFirstNonPlanetId = 5000;
constexpr int32_t kSoldiersPerBillion = 1000;
// The first index is the table mode and the second the column. Each line must keep the order of
// the matching case in BuildRowTexts, or the headings will stand over the wrong values.
constexpr const char* kHeadings[CSummaryTableWnd::kModes][CSummaryTableWnd::kColumns] = {
    {"SocietyScore", "TechScore", "EconomyScore", "MilitaryScore", "OverallScore"},
    {"TechsResearched", "TechsStolen", "MostTimeIntensive", "MostProductive", "TechScore"},
    {"EnemyShipsDestroyed", "PersonalShipsDestroyed", "MostPowerfulShip", "SoldiersKilled", "MilitaryScore"},
    {"AvgMonthlyIncome", "MostProfitable", "CashLost", "AvgTaxRate", "EconomyScore"},
    {"MostPopulous", "HappiestPlanet", "AvgApproval", "MostInfluentialPlanet", "SocietyScore"},
};
// Indexes into scoreCounters, in a different order from the table modes: military is category 3
// but mode 2, and society is category 0 but mode 4.
enum Category : int32_t { kSociety = 0, kTechnology = 1, kEconomy = 2, kMilitary = 3 };

std::string Unit(const char* key) {
    return GameString("Units", key);
}

std::string Points(uint32_t value) {
    return FormatText("%lu %s", value, Unit("pts"));
}

std::string Counted(uint32_t value, const char* unit) {
    return FormatText("%lu %s", value, Unit(unit));
}
} // namespace

// All rows of a page are given the same layout cache, which the page owns as m_rowLayoutCache, so
// it has to stay in place while rows are being made.
CSummaryTableEntryWnd::CSummaryTableEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("SummaryTableEntryWnd");
    LoadPackage(*this, "screens\\SummaryTableEntryWnd.dxpack", "Summary_Entry_Back", {.cache = layoutCache});
    SetDisabled(1, 0);
}

// The row is tinted with the civilization's colour, and the text takes a colour derived from it by
// ReadableRowColour so that it can be read on that tint.
void CSummaryTableEntryWnd::SetRow(const std::string& logo, const std::array<std::string, 5>& columns,
                                   uint32_t colour) {
    SetPictureFrame(GetObjId("Summary_Entry_Collum_Logo"), logo.empty() ? nullptr : logo.c_str());
    for (int32_t i = 0; i < CSummaryTableWnd::kColumns; ++i) {
        const uint32_t id = GetObjId(FormatText("Summary_Entry_Collum_Title_%lu", static_cast<uint32_t>(i)).c_str());
        SetFieldText(id, columns[static_cast<size_t>(i)].c_str());
        SetFieldTextColor(id, ReadableRowColour(colour));
    }
    SetTint(colour);
}

// Reads the text back from the field that SetRow filled, using the same name pattern, so column
// runs from 0 to 4.
std::string CSummaryTableEntryWnd::GetColumnText(int32_t column) const {
    return GetFieldText(GetObjId(FormatText("Summary_Entry_Collum_Title_%lu", static_cast<uint32_t>(column)).c_str()));
}

CSummaryTableWnd::CSummaryTableWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("SummaryTableWnd");
    Hide(0);
}

CSummaryTableWnd::~CSummaryTableWnd() = default;

int32_t CSummaryTableWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadPageLayout();
    return classEditFieldWin::Create();
}

void CSummaryTableWnd::LoadPageLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // Set first, so the package is loaded only once; if the list box is missing, m_list stays null
    // and Refresh stops early.
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\SummaryTableWnd.dxpack", nullptr);
    FitWindowToBack(*this, "Summary_Table_Container");
    m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Summary_Table_Listbox")));
}

// The index counts rows in the list, not civilization slots. Empty slots make no row, so with only
// slots 0 and 2 filled, slot 2 is row 1. Null if there is no list or the entry is not of the row's
// type.
CSummaryTableEntryWnd* CSummaryTableWnd::GetRow(int32_t index) const {
    return m_list != nullptr ? dynamic_cast<CSummaryTableEntryWnd*>(m_list->GetEntry(index)) : nullptr;
}

// Turns three of the defeat modes into the victory modes just before or below them; any other mode
// passes through unchanged.
int32_t CSummaryTableWnd::MappedEndMode(int32_t endMode) {
    switch (endMode) {
    case 3:
        return 1;
    case 7:
        return 2;
    case 29:
        return 28;
    default:
        return endMode;
    }
}

int32_t CSummaryTableWnd::OverallScore(const classGalaxy& galaxy, int32_t slot) {
    // The test looks at the game's winner, not at the slot asked for, so all rows of one table are
    // scored under the same mode. If the game ended in mode 3 and the player did not win, every
    // slot is scored under mode 1.
    const int32_t mode = galaxy.winnerSlot == g_currentPlayer ? galaxy.endMode : MappedEndMode(galaxy.endMode);
    return galaxy.CalcScore(slot, mode, nullptr);
}

// The average is cut to a whole number before it is multiplied, so scores go up in steps of 100: a
// counter of 1234 at turn 99 gives 1234 / 100 = 12.34, cut to 12, and a score of 1200. A category
// outside the counters gives 0.
uint32_t CSummaryTableWnd::CategoryScore(const classGalaxy& galaxy, const classCivilization& civ, int32_t category) {
    if (category < 0 || category >= static_cast<int32_t>(civ.scoreCounters.size())) {
        return 0;
    }
    // Each counter's share of the galaxy's score formula: its turn average, in hundreds.
    const double average =
        std::trunc(static_cast<double>(civ.scoreCounters[static_cast<size_t>(category)]) / (galaxy.turn + 1.0));
    // Converting a double that does not fit is undefined in C++, so negative averages become 0 and
    // large ones stop at 4000000000, just below the 32-bit limit.
    return average > 0 ? static_cast<uint32_t>(std::min(average * 100.0, 4.0e9)) : 0u;
}

// From 1000 up the count is shown in billions with the remainder dropped: 999 gives 999 million
// and 2500 gives 2 billion. A negative count is shown as 0.
std::string CSummaryTableWnd::SoldiersText(int32_t millions) {
    const uint32_t value = static_cast<uint32_t>(std::max(millions, 0));
    const std::string amount =
        value > 999 ? FormatText("%lu %s", value / kSoldiersPerBillion, std::string(GameString("Common", "Billion")))
                    : FormatText("%lu %s", value, std::string(GameString("Common", "Million")));
    return FormatText("%s %s", amount, Unit("Soldiers"));
}

std::string CSummaryTableWnd::PlanetText(const classGalaxy& galaxy, int32_t planetId) {
    // The range is tested before the lookup, so negative ids and ids from 5000 up never reach
    // GetPlanet.
    const classPlanet* planet = planetId >= 0 && planetId < kFirstNonPlanetId ? galaxy.GetPlanet(planetId) : nullptr;
    return planet != nullptr ? planet->GetName() : std::string(GameString(kTableTexts, "NotApplicable"));
}

CSummaryTableWnd::RowTexts CSummaryTableWnd::BuildRowTexts(int32_t mode, const classGalaxy& galaxy,
                                                           const classCivilization& civ) {
    const SummaryRecords& r = civ.summaryRecords;
    auto category = [&](int32_t which) { return Points(CategoryScore(galaxy, civ, which)); };
    switch (mode) {
    case 0:
        // A negative overall score is raised to 0, since the unsigned cast would turn it into a
        // huge number.
        return {category(kSociety), category(kTechnology), category(kEconomy), category(kMilitary),
                Points(static_cast<uint32_t>(std::max(OverallScore(galaxy, civ.slotIndex), 0)))};
    case 1:
        // The names go in as arguments to "%s", so a percent sign in a name is not read as a
        // format.
        return {Counted(static_cast<uint16_t>(r.techsResearched), "Techs"),
                Counted(static_cast<uint16_t>(r.techsStolen), "Techs"), FormatText("%s", r.longestResearchName),
                PlanetText(galaxy, r.mostProductivePlanet), category(kTechnology)};
    case 2:
        return {Counted(static_cast<uint32_t>(r.enemyShipsDestroyed), "Ships"),
                Counted(static_cast<uint32_t>(r.ownShipsDestroyed), "Ships"), FormatText("%s", r.mostPowerfulShipName),
                SoldiersText(r.soldiersKilled), category(kMilitary)};
    case 3:
        return {FormatText("%d %s", static_cast<int32_t>(r.averageNetIncome), Unit("bcmonth")),
                FormatText("%s %d", r.bestNetIncomeMonth, static_cast<int32_t>(r.bestNetIncomeDate)),
                Counted(static_cast<uint32_t>(r.cashLost), "Money"),
                FormatText("%d%%", static_cast<int32_t>(r.averageTaxRate)), category(kEconomy)};
    case 4:
        return {PlanetText(galaxy, r.mostPopulousPlanet), PlanetText(galaxy, r.happiestPlanet),
                FormatText("%d%% %s", static_cast<int32_t>(static_cast<uint16_t>(civ.GetAverageApproval())),
                           std::string(GameString(kTableTexts, "Approval"))),
                PlanetText(galaxy, r.mostInfluentialPlanet), category(kSociety)};
    default:
        return {};
    }
}

void CSummaryTableWnd::Refresh() {
    Create();
    if (m_list == nullptr) {
        return;
    }
    // The old rows go before the mode and galaxy are checked, so a refresh that cannot be done
    // leaves an empty list and not outdated rows.
    m_list->RemoveAllEntries();
    const classGalaxy* galaxy = GameView::Galaxy();
    if (m_mode < 0 || m_mode >= kModes || galaxy == nullptr) {
        return;
    }
    for (int32_t column = 0; column < kColumns; ++column) {
        SetFieldText(GetObjId(FormatText("Summary_Table_Collum_Title_%lu", static_cast<uint32_t>(column)).c_str()),
                     GameString(kTableTexts, kHeadings[m_mode][column]));
    }
    // The overall score is the galaxy's score of the game, not the sum of the four beside it: its
    // heading says how it is made.
    const char* overallTip = m_mode == 0 ? GameStrings().GetString(kTableTexts, "OverallScoreTip", true) : nullptr;
    // Set in every mode, so the tip is cleared when the page shows another table or the text is
    // missing.
    SetFieldToolTip(GetObjId("Summary_Table_Collum_Title_4"), overallTip != nullptr ? overallTip : "");
    for (int32_t slot = 0; slot < kSummarySlots; ++slot) {
        const classCivilization* civ = GameView::Civ(slot);
        if (civ == nullptr) {
            continue;
        }
        auto* row = new CSummaryTableEntryWnd(m_list, &m_rowLayoutCache);
        // The rows come in slot order, with no sorting by score. The OR sets the colour's top byte
        // to full whatever raceColor holds there.
        row->SetRow(CivilizationLogoPicture(civ), BuildRowTexts(m_mode, *galaxy, *civ), civ->raceColor | 0xFF000000u);
        m_list->AppendEntry(row, 0, 0);
    }
    // The layout is done once, after the last row is in.
    m_list->Layout();
    classEditFieldWin::Refresh();
}

int32_t CSummaryTableWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    return SummaryPageSwallows(code);
}

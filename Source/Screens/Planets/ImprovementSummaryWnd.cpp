// The improvement summary screen.
#include "Screens/Planets/ImprovementSummaryWnd.h"

#include "Screens/Planets/PlanetScreenCommon.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/PlanetImprovement.h"
#include "Planets/PlanetSurface.h"
#include "Screens/Research/SummaryEntryWnd.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenCreation.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <cstring>

namespace {
// Lists what a planet's improvements and mining bases give and adds the values up in a second
// list. Refresh drives it: it creates the window on first use, zeroes m_totals, fills the entry
// rows and then the totals rows. Filling the entries adds to m_totals as it goes, so the totals
// list has to come second. The planet is borrowed from the caller through SetPlanet and must be
// set before a refresh shows anything.
constexpr const char* kSummaryTexts = "ImprovementSummaryWnd";
// Statistics 0 to 2 are industry, research and food, which have their own fields in the totals.
// From here on, statistic i is kept in bonuses[i - 3].
constexpr size_t kFirstBonusStatistic = 3;
// The statistic whose label FillTotals replaces; its value is in bonuses[8], as 11 - 3 = 8.
constexpr size_t kResistanceStatistic = 11;

std::string PlanetWndText(const char* key) {
    return GameString("PlanetWnd", key);
}

// Titles compared byte by byte as unsigned characters.
int32_t CompareSummaryEntries(const CCustomListBoxEntry& a, const CCustomListBoxEntry& b) {
    // The casts are unchecked, so the entry list may hold nothing but CSummaryEntryWnd rows; both
    // methods that fill it keep to that.
    const int c =
        static_cast<const CSummaryEntryWnd&>(a).GetName().compare(static_cast<const CSummaryEntryWnd&>(b).GetName());
    // compare() may return any negative or positive number, so the result is brought down to -1, 0
    // or 1.
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// A mining base's line: icon, value unit (table and key), label and the total it adds to.
struct MiningBaseLine {
    // Null for a line without an icon, as with population growth.
    const char* icon;
    const char* unitTable;
    const char* unitKey;
    const char* label;
};

// The lines are static, so the returned pointer stays valid. A kind outside 1 to 4 gives null, and
// the base is then listed with its name and picture but no value.
const MiningBaseLine* MiningBaseLineFor(int32_t kind) {
    static constexpr MiningBaseLine kResearch{"ImpStat_Research.png", "PlanetWnd", "ResearchUnit", "Research"};
    static constexpr MiningBaseLine kMorale{"ImpStat_Morale.png", "PlanetWnd", "MoraleUnit", "Morale"};
    static constexpr MiningBaseLine kGrowth{nullptr, "MiningBaseWnd", "PopulationGrowth", "PopulationGrowth"};
    static constexpr MiningBaseLine kIndustry{"ImpStat_Manufacturing.png", "PlanetWnd", "ManufacturingUnit",
                                              "Industrial"};
    switch (kind) {
    case 1:
        return &kResearch;
    case 2:
        return &kMorale;
    case 3:
        return &kGrowth;
    case 4:
        return &kIndustry;
    default:
        return nullptr;
    }
}
} // namespace

CImprovementSummaryWnd* GetImprovementSummaryScreen() {
    // Null as well when the screen found under that name is of another class.
    return dynamic_cast<CImprovementSummaryWnd*>(FindCreatedScreen("CImprovementSummaryWnd"));
}

CImprovementSummaryWnd::CImprovementSummaryWnd(MWin* parent) : CLayoutPopup(parent) {
    SetName("ImprovementSummaryWnd");
    Hide(1);
}

CImprovementSummaryWnd::~CImprovementSummaryWnd() {
    // Takes the window out of the created screens, so that GetImprovementSummaryScreen cannot find
    // it once it is destroyed.
    ForgetCreatedScreen(this);
}

void CImprovementSummaryWnd::BuildLayout() {
    LoadPackage(*this, "screens\\ImprovmentSummaryWnd.dxpack", "Improvments_Window_Back",
                {.tooltips = 1, .fit = BackFit::AtBack});
    m_doneId = GetObjId("Improvments_Done_Button");
    // The cast gives null when the field is missing or is another kind of control; Refresh tests
    // both lists before filling them.
    m_entries = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Improvments_ListBox_Back")));
    m_totalsList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Improvments_Totals_List_Back")));
    // Each field name is also its text key, so these spellings must match both the layout package
    // and the text table.
    for (const char* name : {"Improvments_Done_Button", "Improvments_Totals_Title", "Improvemts_Title"}) {
        SetFieldText(GetObjId(name), GameString(kSummaryTexts, name));
    }
}

void CImprovementSummaryWnd::Refresh() {
    if (!m_created) {
        Create();
    }
    // Without a planet the window is still created, but the lists and totals keep what they last
    // held.
    if (m_planet == nullptr) {
        return;
    }
    // The rows add to the totals, so without this reset a second refresh would show 10 research as
    // 20.
    m_totals = ImprovementSummaryTotals{};
    if (m_entries != nullptr) {
        FillEntries();
    }
    if (m_totalsList != nullptr) {
        FillTotals();
    }
}

void CImprovementSummaryWnd::FillEntries() {
    m_entries->RemoveAllEntries();
    // A planet without a surface skips only this part; its mining bases are still listed below.
    if (IPlanetSurface* surface = m_planet->GetSurfaceInterface()) {
        std::vector<IPlanetImprovement*> built;
        surface->GetBuiltImprovements(built, true);
        for (IPlanetImprovement* improvement : built) {
            if (improvement == nullptr) {
                continue;
            }
            const SurfacePos tile = improvement->GetPosition();
            const bool agent = surface->HasAgent(tile.x, tile.y);
            const std::string icon = improvement->GetIconName();
            // The icon name becomes part of a path only if IsSafeDataPath accepts it; otherwise
            // the row is shown without a picture.
            const std::string picture = IsSafeDataPath(icon) ? ".\\gfx\\Improvements\\icons\\" + icon : std::string();
            auto* entry = new CSummaryEntryWnd(m_entries, &m_entryLayout);
            entry->ShowImprovement(improvement->GetDisplayName().c_str(), picture.empty() ? nullptr : picture.c_str());
            // Fills in the row's values and, through the last argument, adds them to the running
            // totals.
            FillImprovementSummaryEntry(entry, surface, improvement->GetRecord(), improvement, m_planet, agent,
                                        &m_totals);
            m_entries->AppendEntry(entry, 1, 0);
        }
    }
    // The bases are added before the sort, so they are mixed in among the improvements by title.
    // Layout and scroll range follow once the order is final.
    AddMiningBaseEntries();
    m_entries->SortEntries(&CompareSummaryEntries, 1);
    m_entries->Layout();
    m_entries->UpdateScrollRange();
}

// Mining bases supplying this planet. (A base without a target planet supplies no planet, so it is
// not listed on any planet's summary.)
void CImprovementSummaryWnd::AddMiningBaseEntries() {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr) {
        return;
    }
    for (int32_t index = 0; index < galaxy->asteroidFieldCount; ++index) {
        CAsteroidFieldMiningBase* base = galaxy->GetMiningBase(index);
        // Planets are matched by id, not by pointer. Empty slots and bases without a target are
        // passed over.
        if (base == nullptr || base->GetTargetPlanet() == nullptr ||
            base->GetTargetPlanet()->GetId() != m_planet->GetId()) {
            continue;
        }
        const MiningBaseLine* line = MiningBaseLineFor(base->GetBonusKind());
        const int32_t bonus = base->GetBonusForPlanet(m_planet, base->GetBonusKind(), 1);
        auto* entry = new CSummaryEntryWnd(m_entries, &m_entryLayout);
        const std::string& thumbnail = base->GetThumbnailPath();
        entry->ShowImprovement(base->GetName().c_str(), thumbnail.empty() ? nullptr : thumbnail.c_str());
        if (line != nullptr) {
            std::string value;
            FormatString(value, "%ld %s", bonus, GameString(line->unitTable, line->unitKey));
            const std::string icon = line->icon != nullptr ? SummaryIcon(line->icon) : std::string();
            entry->SetValueSlot(0, icon.empty() ? nullptr : icon.c_str(), value.c_str(),
                                GameString("MiningBaseContextWnd", line->label), false);
            switch (base->GetBonusKind()) {
            case 1:
                m_totals.research += bonus;
                break;
            case 2:
                // Morale is statistic 4, so it belongs in bonuses[1]: FillTotals reads bonuses[4 -
                // 3] for it.
                m_totals.bonuses[1] += bonus;
                break;
            case 4:
                m_totals.industry += bonus;
                break;
            default:
                break; // population growth adds to no total
            }
        }
        m_entries->AppendEntry(entry, 1, 0);
    }
}

void CImprovementSummaryWnd::FillTotals() {
    m_totalsList->RemoveAllEntries();
    // Rows are not sorted here, so the order of the calls is the order on screen: maintenance,
    // abilities, the three plain statistics, then the bonuses.
    auto add = [&](const std::string& text, const std::string& icon) {
        auto* row = new CSummaryTotalsEntryWnd(m_totalsList, &m_totalsLayout);
        row->SetTotal(text.c_str(), icon.c_str());
        m_totalsList->AppendEntry(row, 1, 0);
    };
    std::string text;
    const std::string percent = PlanetWndText("Percent");
    if (m_totals.maintenance > 0) {
        FormatString(text, "%s %d %s", PlanetWndText("BuildMenuMaintLabel"), m_totals.maintenance,
                     GameString("Common", "bc"));
        add(text, SummaryIcon("ImpStat_Maintenance.png"));
    }
    for (int32_t ability = 0; ability < kSummaryAbilities; ++ability) {
        const int32_t total = m_totals.abilities[static_cast<size_t>(ability)];
        // Only zero is left out; a negative total still gets its row.
        if (total == 0) {
            continue;
        }
        const char* unitKey = AbilityUnitKey(ability);
        // The percent text follows the number directly, while any other unit is set off by a
        // space.
        FormatString(text, std::strcmp(unitKey, "Percent") == 0 ? "%s %d%s" : "%s %d %s", AbilityLabel(ability), total,
                     PlanetWndText(unitKey));
        add(text, AbilityIconPath(ability));
    }
    const auto statistics = ImprovementStatistics();
    // Must keep the order of the first three statistics, since plain[i] is printed with the label,
    // unit and icon of statistics[i].
    const int32_t plain[] = {m_totals.industry, m_totals.research, m_totals.food};
    for (size_t i = 0; i < kFirstBonusStatistic; ++i) {
        // Industry and research when above 0, food when not 0.
        if (plain[i] > 0 || (i == 2 && plain[i] != 0)) {
            FormatString(text, "%s %d %s", PlanetWndText(statistics[i].label), plain[i],
                         PlanetWndText(statistics[i].unit));
            add(text, SummaryIcon(statistics[i].icon));
        }
    }
    for (size_t i = kFirstBonusStatistic; i < statistics.size(); ++i) {
        const int32_t total = m_totals.bonuses[i - kFirstBonusStatistic];
        if (total == 0) {
            continue;
        }
        // Only the label is exchanged; the icon still comes from the table.
        const char* label = i == kResistanceStatistic ? "BuildMenuResistBonusLabel" : statistics[i].label;
        FormatString(text, "%s %d%s", PlanetWndText(label), total, percent);
        add(text, SummaryIcon(statistics[i].icon));
    }
    m_totalsList->Layout();
    m_totalsList->UpdateScrollRange();
}

int32_t CImprovementSummaryWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    // Events outside this range are reported as not handled. Those inside it return 1 even when
    // nothing is done with them.
    if (kind < wevent::MouseMove || kind > wevent::ButtonClicked) {
        return 0;
    }
    // The low 16 bits of the code hold the id of the control that was clicked.
    if (kind == wevent::ButtonClicked && (code & 0xFFFF) == m_doneId) {
        // Without a galaxy there is no click sound, but the window closes all the same.
        if (const classGalaxy* galaxy = GameView::Galaxy()) {
            galaxy->PlayAlignmentClick(2);
        }
        Hide(1);
    }
    return 1;
}

// The colony management screen's projects: the project list with its groups, filter and order, the
// details and statistics of a project or of the tile's improvement, the Build and Buy rules,
// building, demolishing and buying, and the build queue.
#include "Screens/Planets/PlanetWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Foundation/IniSettings.h"
#include "Foundation/TextTemplate.h"
#include "Core/ModelHooks.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "MapView/Planet3DWindow.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetSurface.h"
#include "Rules/TechTree.h"
#include "Screens/Planets/PlanetBuildQueueEntryWnd.h"
#include "Screens/Planets/PlanetImprovementEntryWnd.h"
#include "Screens/Planets/PlanetImprovementStatEntryWnd.h"
#include "Screens/Planets/PlanetScreenCommon.h"
#include "Screens/Planets/PurchaseWnd.h"
#include "Screens/Research/ImprovementSummaryEntry.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {
// SetAvailable takes this together with the screen's own tint. RebuildProjectList hands it over
// for each row it lists, and the grey flag decides which of the two tints applies.
constexpr uint32_t kGreyProjectTint = 0xFF464646u;
constexpr uint32_t kNotWorkingColour = 0xFFFF0000u;
// The record type that stands for tearing down what is on the tile. It travels through the project
// list like a buildable project, so the methods below test for it wherever placing, buying, time
// or upkeep would make no sense.
constexpr int32_t kDemolitionType = 4;
// This ability type is shown by its label alone; AbilityAmount is not read for it.
constexpr int32_t kAbilityWithoutValue = 37;
// Exclusive upper bound for ability types: 0 to 37 get a row in ShowImprovementStats, and 38 or a
// negative type gets none.
constexpr int32_t kAbilityTypes = 38;

std::string ImprovementPicture(const char* file) {
    return std::string("Gfx/Improvements/") + file;
}

// A null record and a missing key both read as 0, which the callers take as "none": no enhancement
// level, no technology needed, no maintenance row. Use TryGetInt directly where a stored 0 must be
// told apart from a missing key, as ShowImprovementStats does for AbilityType.
int32_t ProjectRecordInt(CPlanetImpDBRecord* record, const char* key) {
    int32_t value = 0;
    return record != nullptr && record->TryGetInt(key, value) ? value : 0;
}

} // namespace

// The numbers are the AbilityType values of the improvement records. A type without a picture of
// its own falls to the generic one, so the result is never null and can be joined to the picture
// folder unchecked.
const char* ImprovementAbilityIcon(int32_t type) {
    switch (type) {
    case 0:
        return "ImpStat_Economics.png";
    case 2:
        return "ImpStat_Defense.png";
    case 4:
        return "ImpStat_Morale.png";
    case 5:
        return "ImpStat_PopulationGrowth.png";
    case 6:
        return "ImpStat_SocialProd.png";
    case 7:
        return "ImpStat_MilitaryProd.png";
    case 8:
        return "ImpStat_Research.png";
    case 9:
        return "ImpStat_Influence.png";
    case 11:
        return "ImpStat_Diplomacy.png";
    case 12:
        return "ImpStat_HitPoints.png";
    case 13:
        return "ImpStat_Repair.png";
    case 14:
        return "ImpStat_Sensors.png";
    case 15:
        return "ImpStat_Espionage.png";
    case 16:
        return "ImpStat_Soldiering.png";
    case 22:
        return "ImpStat_Range.png";
    case 28:
        return "ImpStat_Logistics.png";
    case 29:
        return "ImpStat_Miniaturization.png";
    default:
        return "ImpStat_Generic.png";
    }
}

// Both entries are cast without a check, so this may sort only lists whose rows are all project
// rows. Availability is read from the row, which means SetAvailable has to run before the sort for
// the greyed rows to sink to the end.
int32_t CompareProjectEntries(const CCustomListBoxEntry& a, const CCustomListBoxEntry& b) {
    const auto& pa = static_cast<const CPlanetImprovementEntryWnd&>(a);
    const auto& pb = static_cast<const CPlanetImprovementEntryWnd&>(b);
    if (pa.IsAvailable() != pb.IsAvailable()) {
        return pa.IsAvailable() ? -1 : 1;
    }
    const std::string& na = pa.GetEntryName();
    const std::string& nb = pb.GetEntryName();
    // Only the common length is compared here; the sizes settle a tie. "Farm" against "Farming"
    // matches over 4 bytes, so c is 0 and the sizes 4 and 7 give -1, putting "Farm" first.
    const int32_t c = std::memcmp(na.data(), nb.data(), std::min(na.size(), nb.size()));
    if (c != 0) {
        return c;
    }
    return na.size() < nb.size() ? -1 : na.size() > nb.size() ? 1 : 0;
}

// ----------------------------------------------------------------------------------------------
// Project entries and the project list

void CPlanetWnd::RebuildProjectEntries() {
    // Keeps one row per database record, with the row at index i belonging to record i, and reuses
    // existing rows by giving them the new record. Without a galaxy or database the count is 0 and
    // every row is deleted.
    const classGalaxy* galaxy = GameView::Galaxy();
    CPlanetImpDatabase* database = galaxy != nullptr ? galaxy->improvementDb : nullptr;
    // The list is emptied before surplus rows are deleted below, so that it holds no pointer to a
    // deleted row.
    if (m_projectList != nullptr) {
        m_projectList->RemoveAllEntries();
    }
    // Both pointers may refer to a row about to be deleted or given another record, so they are
    // dropped first. The demolition row is found again in the loop.
    m_selectedProject = nullptr;
    m_demolitionEntry = nullptr;
    m_projectEntriesStale = false;
    const int32_t count = database != nullptr ? database->GetCount() : 0;
    // Trims from the end so the remaining indices still match the records: 40 rows and 35 records
    // delete the last 5.
    while (static_cast<int32_t>(m_projectEntries.size()) > count) {
        delete m_projectEntries.back();
        m_projectEntries.pop_back();
    }
    if (m_projectList == nullptr) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        CPlanetImpDBRecord* record = database->GetRecordAt(i);
        std::string name;
        if (record == nullptr || !record->TryGetString("S_Name", name)) {
            continue;
        }
        CPlanetImprovementEntryWnd* entry = nullptr;
        if (static_cast<size_t>(i) < m_projectEntries.size()) {
            entry = m_projectEntries[static_cast<size_t>(i)];
            entry->SetRecord(record);
        } else {
            // Records skipped above for lacking a name leave a gap, which is filled with rows
            // without a record so that this row still lands at index i. If record 3 was skipped,
            // the size is 3 when i is 4, and one blank row is added at index 3. RebuildProjectList
            // passes over rows whose record is null.
            while (static_cast<int32_t>(m_projectEntries.size()) < i) {
                m_projectEntries.push_back(new CPlanetImprovementEntryWnd(m_projectList, &m_projectLayout, nullptr));
            }
            entry = new CPlanetImprovementEntryWnd(m_projectList, &m_projectLayout, record);
            m_projectEntries.push_back(entry);
        }
        entry->SetName(name);
        std::string brief;
        // The full description stands in when the record has no brief one.
        if (!record->TryGetString("S_BriefDescription", brief)) {
            record->TryGetString("S_Description", brief);
        }
        entry->SetBrief(brief);
        std::string icon;
        if (record->TryGetString("S_IconName", icon)) {
            entry->SetIcon(PlanetScreenFileName(kImprovementIconFolder + icon));
        }
        // Remembered so that DemolishOrRemoveKey can find the demolition row without searching the
        // list.
        if (record->GetType() == kDemolitionType) {
            m_demolitionEntry = entry;
        }
    }
}

// Fills the list for the selected tile. Group 1 holds what the planet can build now; group 2 holds
// projects CanBuild refuses although technology, placement limit and tile all allow them. The
// order matters: rows are listed and tinted, then filtered, then sorted, then scrolled.
void CPlanetWnd::RebuildProjectList(int32_t owner) {
    if (m_projectList == nullptr) {
        return;
    }
    // Has to come before anything reads a row's record, since stale rows still point to the
    // records of a game that is gone.
    if (m_projectEntriesStale) {
        RebuildProjectEntries();
    }
    // Taken before the selection is cleared; the row is selected again at the end if it is listed
    // once more.
    CCustomListBoxEntry* remembered = m_projectList->GetSelectedEntry();
    m_selectedProject = nullptr;
    m_projectList->SetListStyle(m_projectList->GetListStyle() & ~customlistflag::MultiSelect);
    m_projectList->ClearAllSelection();
    m_projectList->RemoveAllEntries();
    // The flags are gathered anew from the records CanBuild accepts, whether or not they fit the
    // selected tile. Level 1 sets index 0 and level 3 sets index 2; other levels set nothing.
    m_enhance[0] = m_enhance[1] = m_enhance[2] = false;
    if (m_surface == nullptr) {
        return;
    }
    bool rememberedListed = false;
    // Asking for a technology settles the civilization's finished research, so it is changeable here.
    classCivilization* civ = GameActions::Civ(owner);
    const bool tileSelected = m_tile.x >= 0 && m_tile.y >= 0;
    IPlanetImprovement* onTile = ImprovementAtTile();
    IPlanetImprovement* queued = QueuedAtTile();
    // For a planet of another owner no row is added, so the list stays empty and the details are
    // cleared below.
    if (owner == g_currentPlayer && civ != nullptr) {
        for (CPlanetImprovementEntryWnd* entry : m_projectEntries) {
            CPlanetImpDBRecord* record = entry->GetItem();
            if (record == nullptr) {
                continue;
            }
            bool listed = false;
            int32_t group = 1;
            bool grey = false;
            if (record->CanBuild(m_planet, owner)) {
                const int32_t level = ProjectRecordInt(record, "EnhanceLevel");
                if (level >= 1 && level <= 3) {
                    m_enhance[static_cast<size_t>(level - 1)] = true;
                }
                if (tileSelected) {
                    if (record->GetType() == kDemolitionType) {
                        // Demolition needs something standing on the tile, and a protected
                        // improvement qualifies only if it may be destroyed by hand.
                        listed = onTile != nullptr && (!onTile->IsProtected() || onTile->CanDestroyManually());
                    } else if (m_surface->CanBuildAt(record, m_tile)) {
                        listed = true;
                    } else if (m_surface->CanReplaceAt(record, m_tile)) {
                        // What stands on the tile takes precedence over what is queued for it. A
                        // project is not offered as a replacement for itself, and the row is grey
                        // while the tile already has something in the queue.
                        IPlanetImprovement* present = onTile != nullptr ? onTile : queued;
                        if (present != nullptr && present->GetRecord() != record) {
                            listed = true;
                            grey = queued != nullptr;
                        }
                    }
                }
            } else if (tileSelected && civ->GetTechTree() != nullptr) {
                const int32_t techId = ProjectRecordInt(record, "TechRequirementID");
                // A requirement of 0 skips the HasTech test, but the tree must still have an entry
                // for the id, 0 included.
                const bool hasTech = civ->GetTechTree()->FindEntryByID(techId, false) != nullptr &&
                                     (techId == 0 || civ->HasTech(techId));
                const bool fits = m_surface->CanBuildAt(record, m_tile) || m_surface->CanReplaceAt(record, m_tile);
                // An improvement the empire may no longer build (made obsolete) is not offered for later.
                const bool allowed = !civ->IsImprovementBlocked(record->GetInternalName());
                if (hasTech && allowed && !m_surface->IsPlacementLimitReached(record) && fits) {
                    listed = true;
                    group = 2;
                    IPlanetImprovement* present = onTile != nullptr ? onTile : queued;
                    // Grey only when the tile has a queued item and the improvement counted as
                    // present comes from another record; with nothing queued the row keeps its
                    // normal colours.
                    grey = queued != nullptr && present != nullptr && present->GetRecord() != record;
                }
            }
            if (listed) {
                entry->SetAvailable(!grey, GetTintColor(), kGreyProjectTint);
                m_projectList->AppendEntry(entry, group, 0);
                rememberedListed = rememberedListed || entry == remembered;
            }
        }
    }
    m_projectList->SetGroupFilter(m_filter);
    // If the earlier selection is not listed any more, nothing is selected at this point, so
    // ShowProjectDetails empties the statistics and the text and lets the buttons be worked out
    // without a project.
    if (rememberedListed) {
        m_projectList->SelectEntry(remembered, 1);
    } else {
        ShowProjectDetails();
    }
    m_projectList->SortEntries(&CompareProjectEntries, 1);
    // The remembered scroll position is used only while it lies inside the list: position 12 is
    // restored with 20 rows but ignored with 9.
    if (static_cast<int32_t>(m_projectScroll) < m_projectList->GetEntryCount()) {
        m_projectList->SetScrollPosition(static_cast<int32_t>(m_projectScroll));
    }
    m_projectList->Layout();
}

void CPlanetWnd::ApplyProjectFilter() {
    // Indexed by filter value, not by button number: filter 0 (all) checks button 3, while filters
    // 1 and 2 check the buttons with the same number.
    const char* buttons[] = {"Projects_Filter_Button_3", "Projects_Filter_Button_1", "Projects_Filter_Button_2"};
    for (int32_t i = 0; i < 3; ++i) {
        SetFieldChecked(GetObjId(buttons[i]), i == m_filter ? 1 : 0);
    }
    if (m_projectList != nullptr) {
        m_projectList->SetGroupFilter(m_filter);
        m_projectList->SortEntries(&CompareProjectEntries, 1);
        if (static_cast<int32_t>(m_projectScroll) < m_projectList->GetEntryCount()) {
            m_projectList->SetScrollPosition(static_cast<int32_t>(m_projectScroll));
        }
        m_projectList->Layout();
    }
}

// m_filter has to be set before ApplyProjectFilter, which reads it for both the check marks and
// the list. The preference is stored as a float, which holds the values 0, 1 and 2 exactly.
void CPlanetWnd::SetProjectFilter(int32_t filter) {
    m_filter = filter;
    ApplyProjectFilter();
    // The choice survives a restart of the program.
    GameFolders().Preferences().SetFloat("PlanetWnd", "ImprovementFilter", static_cast<float>(filter));
}

// ----------------------------------------------------------------------------------------------
// Details and statistics

void CPlanetWnd::AddStatRow(const std::string& label, const std::string& value, const std::string& icon,
                            bool notWorking) {
    if (m_statList == nullptr) {
        return;
    }
    auto* row = new CPlanetImprovementStatEntryWnd(m_statList, SharedStatRowLayoutCache());
    std::string shown = value;
    // A statistic that is not in effect keeps its number but is shown in brackets and in the
    // warning colour, so "5 bc" becomes "(5 bc)".
    if (notWorking) {
        row->SetValueColor(kNotWorkingColour);
        shown = "(" + value + ")";
    }
    row->SetValue(shown);
    row->SetLabel(label);
    row->SetIcon(icon);
    m_statList->AppendEntry(row, 0, 0);
    m_statList->Layout();
}

void CPlanetWnd::AddValueStatRow(const std::string& label, int32_t value, const char* unit, const std::string& icon,
                                 bool notWorking) {
    // Together with ProjectRecordInt this hides statistics a record does not have: a missing key
    // reads as 0 and adds no row. Negative values are shown.
    if (value == 0) {
        return;
    }
    std::string text;
    if (unit == nullptr) {
        FormatString(text, "%ld", static_cast<int64_t>(value));
    } else if (std::strcmp(unit, PlanetText("Percent").c_str()) == 0) {
        FormatString(text, "%ld%s", static_cast<int64_t>(value), unit);
    } else {
        FormatString(text, "%ld %s", static_cast<int64_t>(value), unit);
    }
    AddStatRow(label, text, icon, notWorking);
}

// Types 1 to 3 have a label of their own whatever their limit. For other types a row appears only
// when the placement limit is exactly 1; a limit of 0 or 2 adds none.
void CPlanetWnd::AddTypeRow(int32_t type, int32_t placementLimit) {
    const char* label = nullptr;
    const char* icon = nullptr;
    switch (type) {
    case 1:
        label = "ImpTypeSuperProject", icon = "ImpType_SuperProject.png";
        break;
    case 2:
        label = "ImpTypeGalacticAchievement", icon = "ImpType_GalacticAchievement.png";
        break;
    case 3:
        label = "ImpTypeTradeGood", icon = "ImpType_TradeGood.png";
        break;
    default:
        if (placementLimit == 1) {
            label = "ImpTypeOnePerPlanet", icon = "ImpType_OnePerPlanet.png";
        }
        break;
    }
    if (label != nullptr) {
        AddStatRow(PlanetText(label), "", ImprovementPicture(icon), false);
    }
}

void CPlanetWnd::AddTimeRow(const char* label, int32_t weeks) {
    std::string value;
    // -1 means the work never finishes, for instance because there is no colony to do it. It must
    // be caught before the unsigned cast below, which would turn it into 4294967295 weeks.
    if (weeks == -1) {
        value = PlanetText("InfiniteBuildTime");
    } else {
        FormatString(value, "%lu %s", static_cast<uint64_t>(static_cast<uint32_t>(weeks)),
                     PlanetText("WeeksAbbreviation").c_str());
    }
    AddStatRow(PlanetText(label), value, ImprovementPicture("ImpStat_Time.png"), false);
}

// No row for 0, which also covers records without a maintenance value.
void CPlanetWnd::AddMaintenanceRow(int32_t maintenance) {
    if (maintenance == 0) {
        return;
    }
    std::string value;
    FormatString(value, "%d %s", maintenance, GameString("GalaxySetup", "bc"));
    AddStatRow(PlanetText("BuildMenuMaintLabel"), value, ImprovementPicture("ImpStat_Maintenance.png"), false);
}

// Takes the list's current selection into m_selectedProject, which building, buying and the button
// rules then use. Code that changes the selection itself therefore calls this before acting on the
// project, as DemolishOrRemoveKey does.
void CPlanetWnd::ShowProjectDetails() {
    // Build is off while the panel is being filled; UpdateButtonsAndTiles sets the final state on
    // both ways out.
    SetFieldDisabled(GetObjId("Planet_Build_Button"), 1, 1);
    if (m_statList != nullptr) {
        m_statList->RemoveAllEntries();
    }
    SetFieldFormattedText(GetObjId("Planet_Project_Ftext"), " ");
    // The project's picture is laid over the tile only where no improvement is present, so it does
    // not replace the picture of one that is.
    const bool preview = m_tile.x >= 0 && m_tile.y >= 0 && ImprovementAtTile() == nullptr;
    m_selectedProject = m_projectList != nullptr
                            ? static_cast<CPlanetImprovementEntryWnd*>(m_projectList->GetSelectedEntry())
                            : nullptr;
    if (m_selectedProject == nullptr) {
        // Leaving queue mode has to precede UpdateButtonsAndTiles, which judges Buy by the queue
        // row in that mode and by the project otherwise.
        m_queueMode = false;
        UpdateButtonsAndTiles();
        return;
    }
    CPlanetImpDBRecord* record = m_selectedProject->GetItem();
    if (preview) {
        std::string name;
        if (record != nullptr && record->TryGetString("S_QueryGraphicName", name)) {
            // An alpha of 127 out of 255 draws the picture about half transparent, marking it as a
            // preview.
            SetTileOverlay(PlanetScreenFileName(kImprovementQueryFolder + name), 127);
        } else {
            SetTileOverlay("", 255);
        }
    }
    SetFieldText(GetObjId("Planet_Select_Title"), m_selectedProject->GetEntryName().c_str());
    // Demolition has no type, time or maintenance to show, only its title, description and any
    // statistics its record holds.
    if (record != nullptr && record->GetType() != kDemolitionType) {
        AddTypeRow(record->GetType(), ProjectRecordInt(record, "PlacementLimit"));
        classColony* colony = m_planet != nullptr ? m_planet->GetColony() : nullptr;
        // Stays -1 without a colony, which AddTimeRow shows as the endless build time.
        int32_t weeks = -1;
        if (colony != nullptr) {
            // On an occupied tile the time is figured from the record's plain cost with no
            // progress made; on a free tile the colony works it out from the record itself.
            if (IPlanetImprovement* onTile = ImprovementAtTile()) {
                weeks = colony->GetImprovementTurns(ProjectRecordInt(record, "Cost"), 0);
                (void)onTile;
            } else {
                weeks = colony->GetImprovementBuildTurns(record, 0);
            }
        }
        AddTimeRow("BuildMenuTimeLabel", weeks);
        AddMaintenanceRow(ProjectRecordInt(record, "Maintenance"));
    }
    std::string description;
    if (record != nullptr) {
        record->TryGetString("S_Description", description);
    }
    SetFieldFormattedText(GetObjId("Planet_Project_Ftext"), description.c_str());
    ShowImprovementStats(record);
    m_queueMode = false;
    UpdateButtonsAndTiles();
}

// Describes what is on the tile rather than what could be built there. With no improvement on the
// tile it hands over to ShowProjectDetails.
void CPlanetWnd::ShowTileImprovementDetails() {
    if (m_statList != nullptr) {
        m_statList->RemoveAllEntries();
    }
    SetFieldFormattedText(GetObjId("Planet_Project_Ftext"), " ");
    IPlanetImprovement* built = ImprovementAtTile();
    if (built == nullptr) {
        ShowProjectDetails();
        return;
    }
    const bool done = built->GetState() == kImprovementBuilt;
    IPlanetImprovement* queued = QueuedAtTile();
    // True when a different improvement is queued for the same tile, so what stands there is due
    // to be replaced.
    const bool upgrading = queued != nullptr && queued != built;
    CPlanetImpDBRecord* record = built->GetRecord();
    if (record == nullptr) {
        UpdateButtonsAndTiles();
        return;
    }
    std::string query;
    if (record->TryGetString("S_QueryGraphicName", query)) {
        // A finished improvement is drawn opaque, an unfinished one half transparent like a
        // project preview.
        SetTileOverlay(PlanetScreenFileName(kImprovementQueryFolder + query), done ? 255 : 127);
    } else {
        SetTileOverlay("", 255);
    }
    SetFieldText(GetObjId("Planet_Select_Title"), built->GetDisplayName().c_str());
    if (built->GetType() != kDemolitionType) {
        const int32_t none = 0;
        AddTypeRow(built->GetType(), built->GetInt("PlacementLimit", &none));
        // A finished improvement with no replacement queued gets no time row. During an upgrade
        // the cost and progress are those of the queued replacement, and the label changes with
        // it.
        if (!done || upgrading) {
            IPlanetImprovement* target = upgrading ? queued : built;
            classColony* colony = m_planet != nullptr ? m_planet->GetColony() : nullptr;
            const int32_t weeks =
                colony != nullptr ? colony->GetImprovementTurns(target->GetCost(), target->GetProgress()) : -1;
            AddTimeRow(upgrading ? "BuildMenuUpgradeTimeLabel" : "BuildMenuTimeLabel", weeks);
        }
    }
    const classCivilization* owner = m_planet != nullptr ? GameView::Civ(m_planet->GetOwner()) : nullptr;
    // The row is left out only if all three hold: the owner's alignment is 0, the record counts as
    // a first colony, and this planet is among the five largest colonies. One failing condition is
    // enough to show it.
    if (owner != nullptr &&
        (owner->GetAlignment(false) != 0 || !IsFirstColonyRecord(record) || !IsAmongFiveLargestColonies())) {
        AddMaintenanceRow(ProjectRecordInt(record, "Maintenance"));
    }
    std::string description;
    record->TryGetString("S_Description", description);
    SetFieldFormattedText(GetObjId("Planet_Project_Ftext"), description.c_str());
    ShowImprovementStats(record);
    UpdateButtonsAndTiles();
}

// Adds to the rows already in the list, so the caller empties the list first. Used both for a
// project and for the improvement on the tile.
void CPlanetWnd::ShowImprovementStats(CPlanetImpDBRecord* record) {
    if (record == nullptr) {
        return;
    }
    // An agent on the tile marks every row added here as not working. The coordinate test keeps an
    // unselected tile, which has a negative position, from being looked up.
    const bool notWorking = m_surface != nullptr && m_tile.x >= 0 && m_surface->HasAgent(m_tile.x, m_tile.y);
    int32_t type = 0;
    // TryGetInt is needed because ability 0 is a real type: a record without the key must add no
    // row, while a stored 0 must add one if its amount is not 0.
    if (record->TryGetInt("AbilityType", type) && type >= 0 && type < kAbilityTypes) {
        std::string labelKey;
        FormatString(labelKey, "Ability%lu", static_cast<uint64_t>(type));
        if (type == kAbilityWithoutValue) {
            AddStatRow(PlanetText(labelKey.c_str()), "", ImprovementPicture("ImpStat_Generic.png"), notWorking);
        } else {
            AddValueStatRow(PlanetText(labelKey.c_str()), ProjectRecordInt(record, "AbilityAmount"),
                            PlanetText(AbilityUnitKey(type)).c_str(), ImprovementPicture(ImprovementAbilityIcon(type)),
                            notWorking);
        }
    }
    for (const ImprovementStatistic& row : ImprovementStatistics()) {
        // Kept in a local so that the pointer passed below stays valid during the call. A
        // statistic without a unit passes null, which shows the number alone.
        const std::string unit = row.unit != nullptr ? PlanetText(row.unit) : std::string();
        AddValueStatRow(PlanetText(row.label), ProjectRecordInt(record, row.key),
                        row.unit != nullptr ? unit.c_str() : nullptr, ImprovementPicture(row.icon), notWorking);
    }
}

// ----------------------------------------------------------------------------------------------
// Buttons

void CPlanetWnd::UpdateButtonsAndTiles() {
    // Works out Build, Buy and Agent from the tile, the selected project, queue mode and the
    // queue. The rules only set two flags until the end, and later rules override earlier ones, so
    // their order counts. Callers must have set m_tile, m_selectedProject and m_queueMode first.
    const uint32_t build = GetObjId("Planet_Build_Button");
    const uint32_t buy = GetObjId("Planet_Buy_Button");
    const uint32_t agent = GetObjId("Planet_Agent_Button");
    SetFieldText(build, PlanetText("BuildBtn").c_str());
    SetFieldText(buy, PlanetText("BuyImpBtn").c_str());
    bool noBuild = false;
    bool noBuy = false;
    if (m_tile.x < 0 || m_tile.y < 0) {
        noBuild = noBuy = true;
    }
    CPlanetImpDBRecord* record = m_selectedProject != nullptr ? m_selectedProject->GetItem() : nullptr;
    if (m_selectedProject != nullptr && record != nullptr) {
        // A project that cannot be placed on the tile but can replace what is there keeps the
        // button enabled and renames it to upgrade.
        if (m_surface == nullptr || !m_surface->CanBuildAt(record, m_tile)) {
            if (m_surface != nullptr && m_surface->CanReplaceAt(record, m_tile)) {
                SetFieldText(build, PlanetText("UpgradeImpBtn").c_str());
            } else {
                noBuild = true;
            }
        }
        // Demolition is not judged by the placing rules above, so the block they may have set is
        // lifted here. It can never be bought.
        if (record->GetType() == kDemolitionType) {
            SetFieldText(build, PlanetText("DestroyImpBtn").c_str());
            noBuy = true;
            noBuild = false;
        }
    } else {
        if (m_selectedProject == nullptr) {
            SetFieldText(build, PlanetText("BuildBtn").c_str());
        }
        noBuild = true;
    }
    // Outside queue mode, whatever blocks Build blocks Buy too. With a queue row selected, Buy
    // depends instead on that item: it must lie on the selected tile and still be in the queued
    // state, so Buy can be on while Build is off.
    if (!m_queueMode) {
        noBuy = noBuy || noBuild;
    } else if (CPlanetBuildQueueEntryWnd* entry = SelectedQueueEntry()) {
        IPlanetImprovement* item = entry->GetItem();
        noBuy = noBuy || !(item != nullptr && item->GetPosition() == m_tile && item->GetState() == kImprovementQueued);
    } else {
        noBuy = noBuy || noBuild;
    }
    if (m_viewOnly) {
        noBuild = noBuy = true;
    }
    IPlanetImprovement* queued = QueuedAtTile();
    // The tile has an improvement and a different one queued to replace it. A second project may
    // then be neither built nor bought, while demolition stays possible, and in queue mode the
    // queued replacement can still be bought.
    if (queued != nullptr && queued != ImprovementAtTile() && ImprovementAtTile() != nullptr) {
        if (!m_queueMode) {
            noBuy = true;
        }
        if (record != nullptr && record->GetType() != kDemolitionType) {
            noBuild = true;
        }
    }
    SetFieldDisabled(build, noBuild ? 1 : 0, 1);
    const classCivilization* owner = m_planet != nullptr ? GameView::Civ(m_planet->GetOwner()) : nullptr;
    classColony* colony = m_planet != nullptr ? m_planet->GetColony() : nullptr;
    // Any treasury above 0 is enough to enable the button; the price is not compared here.
    const bool buyable =
        owner != nullptr && owner->treasury > 0 && colony != nullptr && colony->turnFlag == 0 && !noBuy;
    SetFieldDisabled(buy, buyable ? 0 : 1, 1);
    // With an agent on the tile the Agent button takes the place of Build and Buy, and is enabled
    // only while the owner has an agent available. The other branch has to show both buttons
    // again, since they stay hidden from the last such tile.
    if (m_agentOnTile && owner != nullptr) {
        SetFieldDisabled(buy, 1, 1);
        SetFieldDisabled(build, 1, 1);
        SetFieldHidden(buy, 1, 0);
        SetFieldHidden(build, 1, 0);
        SetFieldHidden(agent, 0, 0);
        SetFieldDisabled(agent, owner->agentsAvailable > 0 ? 0 : 1, 1);
    } else {
        SetFieldDisabled(agent, 1, 1);
        SetFieldHidden(agent, 1, 0);
        SetFieldHidden(buy, 0, 0);
        SetFieldHidden(build, 0, 0);
    }
    ShowTileHighlights();
}

// ----------------------------------------------------------------------------------------------
// Building and buying

bool CPlanetWnd::BuildSelectedProject(bool buyOutright) {
    // Carries out the selected project on the current tile: demolish, queue, or buy at once.
    // Demolition returns false, as does a call without a usable project, surface or planet. The
    // screen is refreshed in each case.
    const SurfacePos saved = m_tile;
    bool result = false;
    bool sound = false;
    CPlanetImpDBRecord* record = m_selectedProject != nullptr ? m_selectedProject->GetItem() : nullptr;
    IPlanetImprovement* made = nullptr;
    if (record != nullptr && m_surface != nullptr && m_planet != nullptr && record->CreateImprovement(&made)) {
        CoreRef<IPlanetImprovement> improvement = CoreRef<IPlanetImprovement>::Adopt(made);
        classColony* colony = m_planet->GetColony();
        // The improvement just created is not placed for demolition; its record only selects this
        // branch. A planet without a colony has the improvement taken off its surface directly.
        if (record->GetType() == kDemolitionType) {
            if (colony != nullptr) {
                colony->DemolishImprovementAt(m_tile);
            } else if (ImprovementAtTile() != nullptr) {
                m_surface->RemoveImprovementAt(m_tile);
            }
            // Demolition is done with, so it is deselected in both the member and the list before
            // the refresh below; otherwise it would stay chosen for the next action.
            m_selectedProject = nullptr;
            if (m_projectList != nullptr) {
                m_projectList->ClearSelection();
            }
        } else if (!buyOutright) {
            m_surface->QueueImprovement(m_tile, improvement.Get());
            result = true;
        } else {
            // The main screen's status is refreshed only when the purchase went through.
            if (colony != nullptr && colony->BuyImprovementOutright(improvement.Get(), m_tile)) {
                InterfaceHooks().RequestMainScreenStatusRefresh();
            }
            result = true;
        }
        RefreshTile(m_tile.x, m_tile.y);
        RebuildQueueList(true);
        ShowShipyardStatus();
        sound = true;
    }
    // Unless something was queued or bought, the tile chosen at the start is selected again, even
    // if the refreshing above moved m_tile, as OnQueueSelection can.
    if (!result) {
        m_tile = saved;
    }
    SelectTile(true);
    if (sound) {
        PlayScreenSound("XR2_SelListBok1");
    }
    RefreshPlanet(true, false, false, true);
    if (m_planet != nullptr) {
        m_planet->NotifyInfoChanged();
    }
    return result;
}

// Outside queue mode a new improvement is made from the selected project for the current tile.
// Otherwise the dialog gets the queued improvement itself, with its own position. Nothing opens
// without a colony to pay for it.
void CPlanetWnd::OpenPurchase() {
    CPurchaseWnd* purchase = GetPurchaseDialog();
    const classColony* colony = m_planet != nullptr ? m_planet->GetColony() : nullptr;
    if (purchase == nullptr || colony == nullptr) {
        return;
    }
    if (!m_queueMode && m_selectedProject != nullptr && m_selectedProject->GetItem() != nullptr) {
        IPlanetImprovement* made = nullptr;
        if (m_selectedProject->GetItem()->CreateImprovement(&made)) {
            CoreRef<IPlanetImprovement> improvement = CoreRef<IPlanetImprovement>::Adopt(made);
            purchase->OpenForImprovement(improvement.Get(), colony, m_tile);
        }
        // Returns even when no improvement could be made, so a selected project never falls
        // through to buying a queue row.
        return;
    }
    if (CPlanetBuildQueueEntryWnd* entry = SelectedQueueEntry()) {
        if (IPlanetImprovement* item = entry->GetItem()) {
            purchase->OpenForImprovement(item, colony, item->GetPosition());
        }
    }
}

void CPlanetWnd::ShowPurchasedImprovement(SurfacePos tile, const classPlanet* planet) {
    // The purchase may concern a planet that is not on screen, or a surface this screen does not
    // hold; the view is then left alone, including the selected tile.
    if (planet == nullptr || planet != m_planet || m_planet->GetSurfaceInterface() != m_surface) {
        return;
    }
    m_tile = tile;
    RefreshTile(tile.x, tile.y);
    RebuildQueueList(true);
    ShowShipyardStatus();
    SelectNextUsableTile();
    PlayScreenSound("XR2_SelListBok1");
}

// One key with two meanings: demolish what is on the tile if that is offered, else remove the
// selected queue row. Works only on the current player's planets.
void CPlanetWnd::DemolishOrRemoveKey() {
    if (m_projectList == nullptr || m_planet == nullptr || m_planet->GetOwner() != g_currentPlayer) {
        return;
    }
    // The chosen project is dropped first, so that further down a null m_selectedProject means
    // demolition was not available.
    if (m_selectedProject != nullptr) {
        m_projectList->DeselectEntry(m_selectedProject);
        m_selectedProject = nullptr;
    }
    // RebuildProjectList lists the demolition row only when the tile's improvement may be
    // destroyed, so its presence in the list is the permission. ShowProjectDetails then copies the
    // selection into m_selectedProject, which BuildSelectedProject acts on.
    if (m_demolitionEntry != nullptr && m_projectList->IndexOfEntry(m_demolitionEntry) >= 0) {
        m_projectList->SelectEntry(m_demolitionEntry, 1);
        ShowProjectDetails();
    }
    if (m_selectedProject == nullptr) {
        RemoveSelectedQueueEntry();
    } else if (BuildSelectedProject(false)) {
        SelectNextUsableTile();
    }
}

// ----------------------------------------------------------------------------------------------
// The build queue

CPlanetBuildQueueEntryWnd* CPlanetWnd::SelectedQueueEntry() const {
    // Gives null when there is no list, no selection, or a row of another kind. The detailed first
    // row is also a queue entry and passes the cast.
    return m_queueList != nullptr ? dynamic_cast<CPlanetBuildQueueEntryWnd*>(m_queueList->GetSelectedEntry()) : nullptr;
}

// Makes all rows anew from the surface's queue, so row pointers held from before must not be used
// afterwards. The selection is carried over by improvement, not by row.
void CPlanetWnd::RebuildQueueList(bool keepSelection) {
    if (m_queueList == nullptr) {
        return;
    }
    IPlanetImprovement* remembered = nullptr;
    if (keepSelection) {
        CPlanetBuildQueueEntryWnd* selected = SelectedQueueEntry();
        remembered = selected != nullptr ? selected->GetItem() : nullptr;
        // With nothing selected there is nothing to keep, and the flag turned off here also
        // disables the three queue buttons at the end.
        keepSelection = selected != nullptr;
    }
    m_queueList->ClearAllSelection();
    m_queueList->RemoveAllEntries();
    CPlanetBuildQueueEntryWnd* reselected = nullptr;
    std::vector<IPlanetImprovement*> queue;
    classColony* colony = m_planet != nullptr ? m_planet->GetColony() : nullptr;
    if (m_planet != nullptr && m_surface != nullptr) {
        m_surface->GetQueue(queue);
        int64_t total = 0;
        for (size_t i = 0; i < queue.size(); ++i) {
            IPlanetImprovement* item = queue[i];
            const int32_t weeks =
                colony != nullptr ? colony->GetImprovementTurns(item->GetCost(), item->GetProgress()) : -1;
            std::string weeksText;
            if (weeks == -1) {
                weeksText = PlanetText("InfiniteBuildTime");
            } else {
                // Each row shows when it will be finished, counting the rows ahead of it: items of
                // 3, 5 and 2 weeks show 3, 8 and 10. An item that never finishes shows the endless
                // text and adds nothing to the sum.
                total += weeks;
                FormatString(weeksText, "%ld %s", total, PlanetText(total < 2 ? "WeekSingular" : "WeekPlural").c_str());
            }
            std::string name = item->GetDisplayName();
            const SurfacePos at = item->GetPosition();
            IPlanetImprovement* present = m_surface->GetImprovement(at.x, at.y);
            // Something else already stands on the item's tile, so the row's name gains a note
            // naming what is being upgraded.
            if (present != nullptr && present != item) {
                TextTemplate upgrade;
                upgrade.AddText("NAME", present->GetDisplayName());
                std::string text = PlanetText("Upgrading");
                upgrade.Expand(text, 0);
                name += " " + text;
            }
            CPlanetBuildQueueEntryWnd* entry = nullptr;
            // The front of the queue gets the detailed row with its progress. With a cost of 120
            // and 45 remaining, it shows 75 of 120.
            if (i == 0) {
                auto* first = new CPlanetBuildQueueDetailedEntryWnd(m_queueList);
                first->SetItem(&m_firstQueueLayout, item, name);
                first->SetProgress(item->GetCost() - item->GetRemainingCost(), item->GetCost());
                first->SetLabel(PlanetText("PlanetSocialProjectLabel"));
                entry = first;
            } else {
                entry = new CPlanetBuildQueueEntryWnd(m_queueList);
                entry->SetItem(&m_queueLayout, item, name);
            }
            entry->SetWeeks(weeksText);
            m_queueList->AppendEntry(entry, 0, 0);
            // Compared by address only; the remembered improvement is not read here, as it may
            // have left the queue since.
            if (keepSelection && item == remembered) {
                reselected = entry;
            }
        }
    }
    if (reselected != nullptr) {
        m_queueList->SelectEntry(reselected, 1);
    }
    m_queueList->Layout();
    m_queueList->SetTint(GetTintColor());
    const uint32_t up = GetObjId("Planet_Queue_Up_Button");
    const uint32_t down = GetObjId("Planet_Queue_Down_Button");
    const uint32_t remove = GetObjId("Planet_Queue_Remove_Button");
    if (IsOwnedPlanet() && keepSelection) {
        // With the selection kept in a queue of three, index 0 disables Up, index 1 leaves both
        // directions on, and index 2 disables Down.
        const int32_t index = reselected != nullptr ? m_queueList->IndexOfEntry(reselected) : 0;
        SetFieldDisabled(up, index == 0 ? 1 : 0, 1);
        SetFieldDisabled(down, index >= static_cast<int32_t>(queue.size()) - 1 ? 1 : 0, 1);
        SetFieldDisabled(remove, 0, 1);
    } else {
        SetFieldDisabled(up, 1, 1);
        SetFieldDisabled(down, 1, 1);
        SetFieldDisabled(remove, 1, 1);
    }
}

// Makes the map follow the queue: the selected row's tile becomes the selected tile, then the
// queue buttons and Build and Buy are set for that row.
void CPlanetWnd::OnQueueSelection() {
    CPlanetBuildQueueEntryWnd* entry = SelectedQueueEntry();
    if (entry != nullptr && entry->GetItem() != nullptr) {
        m_tile = entry->GetItem()->GetPosition();
        // The argument is false because the queue row is already chosen and SelectTile need not
        // pick one.
        SelectTile(false);
    }
    // Fetched again instead of reusing the pointer, since rows are replaced whenever the queue
    // list is rebuilt.
    entry = SelectedQueueEntry();
    const int32_t count = m_queueList != nullptr ? m_queueList->GetEntryCount() : 0;
    const int32_t index = entry != nullptr ? m_queueList->IndexOfEntry(entry) : -1;
    const bool owned = IsOwnedPlanet() && entry != nullptr;
    SetFieldDisabled(GetObjId("Planet_Queue_Up_Button"), owned && count >= 2 && index > 0 ? 0 : 1, 1);
    SetFieldDisabled(GetObjId("Planet_Queue_Down_Button"), owned && count >= 2 && index < count - 1 ? 0 : 1, 1);
    SetFieldDisabled(GetObjId("Planet_Queue_Remove_Button"), owned ? 0 : 1, 1);
    // Set after SelectTile, because ShowProjectDetails switches queue mode off, and before
    // UpdateButtonsAndTiles, which needs it to judge Buy by the queued item.
    m_queueMode = true;
    UpdateButtonsAndTiles();
}

// The reverse of OnQueueSelection: finds the first row whose improvement lies on the selected tile
// and selects it. Without a match the selection and queue mode stay as they are.
void CPlanetWnd::SelectQueueEntryAtTile() {
    if (m_queueList == nullptr) {
        return;
    }
    for (int32_t i = 0; i < m_queueList->GetEntryCount(); ++i) {
        auto* entry = dynamic_cast<CPlanetBuildQueueEntryWnd*>(m_queueList->GetEntry(i));
        if (entry != nullptr && entry->GetItem() != nullptr && entry->GetItem()->GetPosition() == m_tile) {
            m_queueList->SelectEntry(entry, 0);
            OnQueueSelection();
            return;
        }
    }
}

void CPlanetWnd::MoveQueuedImprovement(int32_t step) {
    CPlanetBuildQueueEntryWnd* entry = SelectedQueueEntry();
    if (step == 0 || entry == nullptr || entry->GetItem() == nullptr || m_surface == nullptr) {
        return;
    }
    m_surface->MoveInQueue(entry->GetItem(), step);
    // Keeping the selection lets the same item be moved again at once, and the rebuild also brings
    // the running week totals in line with the new order.
    RebuildQueueList(true);
}

void CPlanetWnd::RemoveSelectedQueueEntry() {
    CPlanetBuildQueueEntryWnd* entry = SelectedQueueEntry();
    if (entry != nullptr && entry->GetItem() != nullptr && m_surface != nullptr) {
        IPlanetImprovement* item = entry->GetItem();
        // The position is copied before the removal, because the item may no longer exist after it
        // and the tile still has to be refreshed.
        const SurfacePos at = item->GetPosition();
        m_surface->RemoveFromQueue(item);
        RefreshTile(at.x, at.y);
    }
    // Done even when no row was selected. Passing false drops the selection, which disables the
    // queue buttons until a row is chosen again.
    RebuildQueueList(false);
    SelectTile(true);
    std::vector<IPlanetImprovement*> queue;
    if (m_surface != nullptr) {
        m_surface->GetQueue(queue);
    }
    // The planet is told only when its queue is left empty; removing one of several items sends no
    // notice from here.
    if (queue.empty() && m_planet != nullptr) {
        m_planet->NotifyInfoChanged();
    }
}

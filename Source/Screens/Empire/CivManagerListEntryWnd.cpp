// A colony row of the colony list: its fill, its comparisons and its focus buttons.
#include "Screens/Empire/CivManagerListEntryWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetImprovement.h"
#include "Planets/PlanetSurface.h"
#include "Screens/Empire/EmpireFigures.h"
#include "Screens/Empire/EmpireScreenRequests.h"
#include "Screens/Planets/PlanetScreenCommon.h"
#include "Rules/ShipTypes.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenRequests.h"

#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

#include <strings.h>

// Shows one colony of the player as a row of ten columns, and sorts and acts on it. Fill works out
// the figures, writes the texts and remembers the planet; sorting and clicks then go back to that
// planet, not to the texts. They check its ownership again through OwnColony, since a planet can
// change hands after the row was filled. The helpers for military, social, research and income
// figures serve both the texts and the sorting, so rows sort by what they show. The place of a
// name in this table is the column number used throughout.
const char* const kCivManagerListColumns[CCivManagerListEntryWnd::kColumns] = {
    "CivManager_Name_Title",     "CivManager_Class_Title",   "CivManager_Military_Title", "CivManager_Social_Title",
    "CivManager_Research_Title", "CivManager_Aproval_Title", "CivManager_Building_Title", "CivManager_Starport_Title",
    "CivManager_Pop_Title",      "CivManager_Class_Title2"};

namespace {
// Entry i belongs to focus i + 1, so the order must follow the focus values from kFocusMilitary to
// kFocusResearch.
constexpr const char* kFocusButtons[3] = {"CivManager_Military_Button", "CivManager_Social_Button",
                                          "CivManager_Research_Button"};

// The military figure a row shows: production plus what goes into a ship, or, with no ship under
// way, plus the held points; held is true for the second form.
int32_t ColonyMilitaryFigure(classColony& colony, bool* held) {
    const int32_t production = colony.CalcMilitaryProduction(0, 0);
    // Called for the militaryBuildSpending it leaves in the colony, which the next line reads; its
    // result isn't used.
    colony.CalcMilitarySpending(0);
    const bool idle = colony.militaryBuildSpending == 0;
    if (held != nullptr) {
        *held = idle;
    }
    // With production 12 and 5 going into a ship this gives 17. With no ship and 4 points held it
    // gives 16, which the row shows as "(16)".
    return production + (idle ? colony.militaryCarry : colony.militaryBuildSpending);
}

// Works like the military figure, but takes the amount spent from the call's result. Production 8
// with nothing applied and 3 points carried gives 11, marked as held.
int32_t ColonySocialFigure(classColony& colony, bool* held) {
    const int32_t production = colony.CalcSocialProduction(0, 0);
    const int32_t applied = colony.CalcSocialSpending(0);
    const bool idle = applied == 0;
    if (held != nullptr) {
        *held = idle;
    }
    return production + (idle ? colony.socialCarry : applied);
}

int32_t ColonyResearchFigure(classColony& colony) {
    return colony.CalcResearch(0, 0) + colony.researchTotal;
}

// Negative when upkeep exceeds revenue, so the row prints it signed and in red.
int32_t ColonyIncome(const classPlanet& planet) {
    return planet.GetRevenue() - planet.GetUpkeep();
}

// Whether a surface holds a starport improvement (built or under way).
bool SurfaceHoldsStarport(const classColony& colony) {
    // A colony without a generated surface counts as having no starport improvement.
    CPlanetSurface* surface = colony.GetGeneratedSurface();
    if (surface == nullptr) {
        return false;
    }
    for (const char* name : {"BasicStarport", "UpgradedStarport"}) {
        if (surface->FindImprovement(name, kImprovementBuilt) != nullptr ||
            surface->FindImprovement(name, kImprovementQueued) != nullptr) {
            return true;
        }
    }
    return false;
}

// Compares instead of subtracting, so large values of opposite sign can't overflow and the result
// is exactly -1, 0 or 1.
int32_t CompareNumbers(int64_t a, int64_t b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

void PlayListClick() {
    if (const classGalaxy* galaxy = GameView::Galaxy()) {
        galaxy->PlayAlignmentClick(2);
    }
}
} // namespace

// The list passes in the layout cache, so rows given the same one share it.
CCivManagerListEntryWnd::CCivManagerListEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("CivManagerListEntryWnd");
    LoadPackage(*this, "screens\\CivManagerListEntryWnd.dxpack", "CivManager_Details_Entry_Back",
                {.cache = layoutCache});
    // Clicks on the construction text reach the row.
    SetFieldTransparent(GetObjId("CivManager_Building_Title"), 0, 1);
    // The picture is set once here; Fill only hides or shows it.
    SetPictureFrame(GetObjId("CivManager_Planet_Deffence_Shield"), "Gfx/Overlays/Tiny_Defended_Overlay.png");
}

// The one test of whether the row may still act: it has a planet, and the current player owns it
// at this moment.
const classColony* CCivManagerListEntryWnd::OwnColony() const {
    if (m_planet == nullptr || m_planet->GetOwner() != g_currentPlayer) {
        return nullptr;
    }
    return m_planet->GetColony();
}

// Gives the colony in a form that can be changed, looked up by planet id. The calculations need
// this form too, because they store their results in the colony.
classColony* CCivManagerListEntryWnd::ActedColony() const {
    return OwnColony() != nullptr ? GameActions::Colony(m_planet->GetId()) : nullptr;
}

std::string CCivManagerListEntryWnd::GetColumnText(int32_t column) const {
    if (column < 0 || column >= kColumns) {
        return {};
    }
    return GetFieldText(GetObjId(kCivManagerListColumns[column]));
}

// The column must be 0 to 9, as it indexes both the names and the flags. The old text is compared
// before it is overwritten; flags are only ever set here, so the caller has to start with them
// cleared.
void CCivManagerListEntryWnd::SetColumn(int32_t column, const std::string& text, ChangeFlags* changed) {
    const uint32_t id = GetObjId(kCivManagerListColumns[column]);
    if (changed != nullptr && GetFieldText(id) != text) {
        (*changed)[static_cast<size_t>(column)] = true;
    }
    SetFieldText(id, text.c_str());
}

void CCivManagerListEntryWnd::Fill(const classPlanet* planet, ChangeFlags* changed) {
    if (planet == nullptr) {
        return;
    }
    // All three are cleared first, because a row that is filled again may still show the check of
    // an earlier focus.
    for (const char* button : kFocusButtons) {
        SetFieldChecked(GetObjId(button), 0);
    }
    SetColumn(0, planet->GetName(), changed);
    // The figures come from the colony's passes, which store what they sum.
    classColony* colony = planet->GetColony() != nullptr ? GameActions::Colony(planet->GetId()) : nullptr;
    const classCivilization* civ = GameView::Player();
    // A planet that is no longer the player's keeps only its name and no planet.
    if (colony == nullptr || civ == nullptr || planet->GetOwner() != g_currentPlayer) {
        // Without a planet OwnColony returns null, so clicks on the row do nothing and its sort
        // key is 0.
        m_planet = nullptr;
        return;
    }
    const auto quality = static_cast<uint32_t>(planet->GetEffectiveQuality());
    const int32_t freeTiles = planet->CountFreeTiles();
    const uint32_t classId = GetObjId("CivManager_Class_Title");
    // Free tiles follow the quality in brackets: quality 12 with 3 free tiles reads "12 (3)", and
    // with none just "12".
    if (freeTiles > 0) {
        SetColumn(1, FormatText("%lu (%ld)", quality, freeTiles), changed);
        SetFieldToolTip(classId, FormatPlanetText("PlanetWnd", "OpenTiles", freeTiles).c_str());
    } else {
        SetColumn(1, FormatText("%lu", quality), changed);
    }
    // Each figure call below sets this afresh, so one variable serves both columns. Brackets mark
    // points that are held and not being spent.
    bool held = false;
    const int32_t military = ColonyMilitaryFigure(*colony, &held);
    SetColumn(2, FormatText(held ? "(%lu)" : "%lu", static_cast<uint32_t>(military)), changed);
    const int32_t social = ColonySocialFigure(*colony, &held);
    SetColumn(3, FormatText(held ? "(%lu)" : "%lu", static_cast<uint32_t>(social)), changed);
    SetColumn(4, FormatText("%lu", static_cast<uint32_t>(ColonyResearchFigure(*colony))), changed);
    SetColumn(8, FormatColonyPopulation(colony->population), changed);
    // A focus outside the three leaves all the buttons unchecked. The range test also keeps the
    // index below within kFocusButtons.
    if (colony->focus >= kFocusMilitary && colony->focus <= kFocusResearch) {
        SetFieldChecked(GetObjId(kFocusButtons[colony->focus - 1]), 1);
    }
    const int32_t income = ColonyIncome(*planet);
    SetColumn(9, FormatText("%ld %s", income, GameString("Common", "bc")), changed);
    // Red below zero and white otherwise. White has to be set as well, since the row may have been
    // red at its last fill.
    SetFieldTextColor(GetObjId(kCivManagerListColumns[9]), income < 0 ? 0xFFFF0000u : 0xFFFFFFFFu);
    const int32_t approval = planet->CalcApproval();
    SetColumn(5, FormatText("%lu%%", static_cast<uint32_t>(approval)), changed);
    SetFieldTextColor(GetObjId(kCivManagerListColumns[5]), ApprovalColour(approval));
    // Construction: the improvement under way, else the first queued.
    std::string building;
    if (CPlanetSurface* surface = colony->GetGeneratedSurface()) {
        IPlanetImprovement* current = surface->GetCurrentConstruction();
        if (current == nullptr) {
            // The queue is asked for only when no improvement is under way.
            std::vector<IPlanetImprovement*> queue;
            surface->GetQueue(queue);
            current = queue.empty() ? nullptr : queue.front();
        }
        if (current != nullptr) {
            CPlanetImpDBRecord* record = current->GetRecord();
            const int32_t turns = colony->GetImprovementBuildTurns(record, current->GetProgress());
            const std::string name = current->GetDisplayName();
            // -1 stands for a building that would never be finished at the present rate, so a text
            // takes the place of the number.
            building = turns == -1 ? FormatText("%s (%s)", name, GameString("PlanetWnd", "InfiniteBuildTime"))
                                   : FormatText("%s (%2d %s)", name, turns, GameString("Units", "TimeUnit"));
        } else {
            building = FormatText("%s", GameString("PlanetListEntry", "Nothing"));
        }
    }
    SetColumn(6, building, changed);
    std::string starport;
    // There are three outcomes: no starport, a design with its remaining turns, or nothing being
    // built. An empty design name, or one the galaxy no longer finds, falls to the last, where
    // full orbit slots get their own text.
    if (planet->HasStarport() == 0) {
        starport = GameString("CivManagerListWnd", "NoStarport");
    } else if (classShipTypes* design = colony->shipDesignName[0] != 0 && GameView::Galaxy() != nullptr
                                            ? GameView::Galaxy()->FindShipType(colony->shipDesignName, 1, -1)
                                            : nullptr) {
        const int32_t turns = colony->GetShipBuildTurns(design, colony->shipProgress);
        starport = turns < 0
                       ? FormatText("%s (%s)", design->GetDisplayName(), GameString("PlanetWnd", "InfiniteBuildTime"))
                       : FormatText("%s (%lu %s)", design->GetDisplayName(), static_cast<uint32_t>(turns),
                                    GameString("Units", "TimeUnit"));
    } else {
        starport = GameString("QuickProjectWnd", planet->AreOrbitSlotsFull() != 0 ? "StarportFull" : "BuildNothing");
    }
    SetColumn(7, starport, changed);
    if (const char* texture = planet->GetTextureFile(); texture != nullptr && texture[0] != 0) {
        SetPictureFrame(GetObjId("CivManager_Planet_Image"), PlanetScreenFileName(texture).c_str());
    }
    SetFieldHidden(GetObjId("CivManager_Planet_Deffence_Shield"), planet->HasDefenses() != 0 ? 0 : 1, 0);
    // From here on, clicks and comparisons refer to this planet.
    m_planet = planet;
}

// Columns 0, 6 and 7 are sorted by names, which have no number to stand for them.
bool CCivManagerListEntryWnd::IsNumericColumn(int32_t column) {
    return column != 0 && column != 6 && column != 7 && column >= 0 && column < kColumns;
}

// Each case must give the same quantity as that column's case in CompareColumn, or rows would sort
// differently by key than by direct comparison.
int64_t CCivManagerListEntryWnd::NumericKey(int32_t column) const {
    classColony* colony = ActedColony();
    if (colony == nullptr) {
        return 0;
    }
    switch (column) {
    case 1:
        return m_planet->GetEffectiveQuality();
    case 2:
        return ColonyMilitaryFigure(*colony, nullptr);
    case 3:
        return ColonySocialFigure(*colony, nullptr);
    case 4:
        return ColonyResearchFigure(*colony);
    case 5:
        return colony->approval;
    case 8:
        return colony->population;
    case 9:
        return ColonyIncome(*m_planet);
    default:
        return 0;
    }
}

// Works the key out ahead of the sort, so the colony's production needn't be calculated again for
// each pair of rows. Whether there is a colony is kept apart, because 0 can also be a real figure,
// such as an income of 0.
void CCivManagerListEntryWnd::PrepareSortKey(int32_t column) {
    m_sortHasColony = OwnColony() != nullptr;
    m_sortKey = m_sortHasColony && IsNumericColumn(column) ? NumericKey(column) : 0;
}

// Negative puts a before b, so numbers run from low to high. Rows that lack a planet or an owned
// colony have nothing to compare and give 0.
int32_t CCivManagerListEntryWnd::CompareColumn(int32_t column, const CCivManagerListEntryWnd& a,
                                               const CCivManagerListEntryWnd& b) {
    const classPlanet* pa = a.m_planet;
    const classPlanet* pb = b.m_planet;
    if (pa == nullptr || pb == nullptr) {
        return 0;
    }
    if (column == 0) {
        // Case is ignored, so "Vega" and "vega" are equal. The result is reduced to -1, 0 or 1, as
        // strcasecmp promises only its sign.
        const int c = strcasecmp(pa->GetName().c_str(), pb->GetName().c_str());
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    classColony* ca = a.ActedColony();
    classColony* cb = b.ActedColony();
    if (ca == nullptr || cb == nullptr) {
        return 0;
    }
    switch (column) {
    case 1:
        return CompareNumbers(pa->GetEffectiveQuality(), pb->GetEffectiveQuality());
    case 2:
        return CompareNumbers(ColonyMilitaryFigure(*ca, nullptr), ColonyMilitaryFigure(*cb, nullptr));
    case 3:
        return CompareNumbers(ColonySocialFigure(*ca, nullptr), ColonySocialFigure(*cb, nullptr));
    case 4:
        return CompareNumbers(ColonyResearchFigure(*ca), ColonyResearchFigure(*cb));
    case 5:
        return CompareNumbers(ca->approval, cb->approval);
    case 6: {
        const int c = ca->GetConstructionName().compare(cb->GetConstructionName());
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    // Sorts in steps, each used only when the one before ties: colonies with a starport first,
    // then, among those without, the ones whose surface has one built or queued, then those with a
    // ship design, and last the design names. A colony with an idle starport thus still comes
    // before one whose starport is only queued.
    case 7: {
        if (ca->HasStarport() != cb->HasStarport()) {
            return ca->HasStarport() ? -1 : 1;
        }
        if (!ca->HasStarport()) {
            const bool sa = SurfaceHoldsStarport(*ca), sb = SurfaceHoldsStarport(*cb);
            if (sa != sb) {
                return sa ? -1 : 1;
            }
        }
        const bool na = ca->shipDesignName[0] != 0, nb = cb->shipDesignName[0] != 0;
        if (na != nb) {
            return na ? -1 : 1;
        }
        const int c = strcasecmp(ca->shipDesignName, cb->shipDesignName);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    case 8:
        return CompareNumbers(ca->population, cb->population);
    case 9:
        return CompareNumbers(ColonyIncome(*pa), ColonyIncome(*pb));
    default:
        return 0;
    }
}

int32_t CCivManagerListEntryWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    // The low 16 bits of the code carry the field's id.
    const uint32_t id = code & 0xFFFFu;
    if (kind == wevent::ButtonClicked) {
        // Played before the colony is looked up, so a click on a row that can no longer act is
        // still heard.
        PlayListClick();
        classColony* colony = ActedColony();
        // Row actions act only on a colony that is still the player's.
        if (colony == nullptr) {
            return 0;
        }
        if (id == GetObjId("CivManager_Starport_Title")) {
            // Without a starport there is no ship to choose, so the click ends here.
            if (m_planet->HasStarport() != 0) {
                QueueQuickProject(GameActions::Planet(m_planet->GetId()), 1, true);
            }
            return 0;
        }
        for (int32_t focus = kFocusMilitary; focus <= kFocusResearch; ++focus) {
            if (id == GetObjId(kFocusButtons[focus - 1])) {
                colony->ToggleFocus(focus);
                // The colony is recalculated before the list is updated, so that a row filled from
                // it reads the figures of the new focus.
                colony->RecalcAll();
                UpdatePlanetInCivManagerList(m_planet->GetId());
                return 0;
            }
        }
        return 0;
    }
    // The construction text is a static field, not a button, so its clicks come as another kind of
    // event. It opens the quick project screen only when something is queued.
    if (kind == wevent::StaticClicked && id == GetObjId("CivManager_Building_Title")) {
        const classColony* colony = OwnColony();
        CPlanetSurface* surface = colony != nullptr ? colony->GetGeneratedSurface() : nullptr;
        if (surface != nullptr && surface->GetQueueLength() > 0) {
            QueueQuickProject(GameActions::Planet(m_planet->GetId()), 0, true);
        }
        return 0;
    }
    // Everything else goes to the base class, which handles the row as a list entry.
    return CCustomListBoxEntry::OnEvent(sender, code, p1, p2);
}

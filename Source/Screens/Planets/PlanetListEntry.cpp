// A planet row of the planets and ships list and the planet rows' comparison.
#include "Screens/Planets/PlanetListEntry.h"

#include "Screens/Planets/ListRowSort.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImprovement.h"
#include "Planets/PlanetSurface.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenRequests.h"
#include "Rules/ShipTypes.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <optional>

namespace {
// The first argument of every GameString lookup in this file.
const char* const kPlanetRowTexts = "PlanetListEntry";

// The values index m_figures and are also the column numbers ComparePlanetRows switches on, so
// they must stay below kPlanetSortColumns. The name, star, shipyard, project and defended columns
// get no figure from Refresh: the first four are compared as texts, the last by the colony and
// defence flags.
enum PlanetRowColumn : int32_t {
    kRowClass = 0,
    kRowType = 1,
    kRowName = 2,
    kRowIncome = 3,
    kRowExpenses = 4,
    kRowMorale = 5,
    kRowPopulation = 6,
    kRowShipTurns = 7,
    kRowImprovementTurns = 8,
    kRowStar = 9,
    kRowMilitary = 10,
    kRowSocial = 11,
    kRowOverall = 12,
    kRowResearch = 13,
    kRowShipyard = 14,
    kRowProject = 15,
    kRowRally = 16,
    kRowSector = 17,
    kRowDefended = 18,
};

// A negative value, such as the -1 that ClearFigures sets for the turns, shows as an empty text
// instead of a number.
void SetPlanetRowNumber(CPlanetListEntry& row, const char* control, int64_t value) {
    row.SetFieldText(row.GetObjId(control), value < 0 ? "" : FormatText("%lu", static_cast<uint32_t>(value)).c_str());
}

// The maximum is raised to at least the value and at least 1, so the bar never exceeds its end and
// never has a zero range: 0 of 0 becomes 0 of 1, and 30 of 20 becomes 30 of 30, a full bar.
void SetPlanetRowBar(CPlanetListEntry& row, const char* control, int32_t value, int32_t maximum) {
    // An empty bar for nothing under way (0 of 0).
    row.SetFieldValue(row.GetObjId(control), value, std::max({maximum, value, 1}));
}
} // namespace

CPlanetListEntry::CPlanetListEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("PlanetListEntry");
    LoadPackage(*this, "screens\\PlanetListEntryWnd.dxpack", "Planet_Entry_Wnd_Back", {.cache = layoutCache});
    SetFieldText(GetObjId("Planet_Entry_Pop_Title"), GameString(kPlanetRowTexts, "Population"));
    SetFieldText(GetObjId("Planet_Entry_Morale_Title"), GameString(kPlanetRowTexts, "Morale"));
    // The two title texts pass their clicks to the row.
    for (const char* name : {"Plenet_Entry_Project_Title", "Plenet_Entry_Shipyard_Title"}) {
        if (MWin* title = GetField(GetObjId(name))) {
            title->SetOwner(this);
        }
    }
    // Gives the row its neutral figures until SetPlanet is called.
    ClearFigures();
}

// Looks the planet up by id each time, so the row holds no planet pointer that could go stale. Id
// 0 is accepted; negative ids mean no planet.
const classPlanet* CPlanetListEntry::FindPlanet() const {
    return m_planetId >= 0 ? GameView::Planet(m_planetId) : nullptr;
}

// Keeps only the id; Refresh then reads everything else from the planet. Passing null empties the
// row.
void CPlanetListEntry::SetPlanet(const classPlanet* planet) {
    if (planet != nullptr) {
        m_planetId = planet->GetId();
        SetEntryData(m_planetId);
    } else {
        m_planetId = -1;
    }
    Refresh();
}

// Zero is the neutral value except for the rally target and the two turn counts. There 0 would be
// taken as a real answer, so -1 stands for none. The texts and m_hasPlanet are not touched here;
// Refresh sets them in each of its branches.
void CPlanetListEntry::ClearFigures() {
    m_figures.fill(0);
    m_figures[kRowRally] = -1;
    m_figures[kRowShipTurns] = -1;
    m_figures[kRowImprovementTurns] = -1;
    m_hasColony = false;
    m_hasStarport = 0;
    m_hasDefenses = 0;
    m_shipInvested = m_shipCost = m_improvementInvested = m_improvementCost = 0;
}

// A column outside the array answers 0 instead of reading past it.
int64_t CPlanetListEntry::GetFigure(int32_t column) const {
    return column >= 0 && column < kPlanetSortColumns ? m_figures[static_cast<size_t>(column)] : 0;
}

// Works in three steps: clear the old figures, gather the new ones from the planet and its colony,
// then write the controls from the members. Clearing first matters because a planet without a
// colony fills in only a few figures, and the rest would otherwise remain from the previous
// planet.
void CPlanetListEntry::Refresh() {
    ClearFigures();
    const classPlanet* planet = FindPlanet();
    // An inactive planet is treated like no planet at all, and its row is blanked.
    m_hasPlanet = planet != nullptr && planet->IsActive();
    if (m_hasPlanet) {
        const classStar* star = planet->GetStar();
        m_planetName = planet->GetName();
        m_starName = star != nullptr ? star->GetName() : std::string();
        m_figures[kRowClass] = planet->GetEffectiveQuality();
        m_figures[kRowType] = planet->GetType();
        m_figures[kRowSector] = ListRowSector(planet);
        // The picture the galaxy map drew of the planet's sphere into the texture cache (none before
        // the map showed the planet).
        const std::string& thumbnail = planet->GetThumbnailPath();
        SetPictureFrameTexture(GetObjId("Planet_Entry_Planet_Image"), thumbnail.empty() ? nullptr : thumbnail.c_str(),
                               nullptr, 0, 0);
        SetFieldText(GetObjId("Planet_Entry_Name_Title"), m_planetName.c_str());
        SetFieldText(GetObjId("Planet_Entry_Leval_Title"),
                     FormatText("%lu", static_cast<uint32_t>(planet->GetEffectiveQuality())).c_str());
        if (classColony* colony = planet->GetColony()) {
            m_hasColony = true;
            m_figures[kRowMorale] = planet->GetMorale();
            m_figures[kRowPopulation] = planet->GetPopulation();
            m_figures[kRowIncome] = colony->taxRevenue;
            m_figures[kRowExpenses] = colony->expenses;
            m_figures[kRowMilitary] = colony->militarySpending;
            m_figures[kRowSocial] = colony->socialSpending;
            // Widened before the addition, so the sum is worked out in 64 bits.
            m_figures[kRowOverall] = static_cast<int64_t>(colony->militarySpending) + colony->socialSpending;
            m_figures[kRowResearch] = colony->researchSpending;
            // Stores the id of the target, so sorting by this column orders the rows by that id,
            // with -1 for colonies that have none.
            m_figures[kRowRally] = colony->rallyTarget != nullptr ? colony->rallyTarget->GetId() : -1;
            if (classShipTypes* design = colony->FindBuildDesign()) {
                m_shipyardText = design->displayName;
                m_shipInvested = colony->shipProgress;
                m_shipCost = colony->shipCost;
                // Turns are worked out only once something has been invested. Before that the
                // figure stays -1 and its field blank, while the bar shows 0 of the ship's cost.
                if (colony->shipProgress > 0) {
                    m_figures[kRowShipTurns] = colony->GetShipBuildTurns(design, colony->shipProgress);
                }
            } else {
                // With no design chosen, the text tells whether the orbit slots are full or simply
                // nothing is being built.
                m_shipyardText = GameString(kPlanetRowTexts, planet->AreOrbitSlotsFull() != 0 ? "NoRoom" : "Nothing");
            }
            // The planet's surface is built on first asking.
            if (CPlanetSurface* surface = GameActions::Planet(m_planetId)->GetSurface()) {
                if (IPlanetImprovement* project = surface->GetCurrentConstruction()) {
                    m_projectText = project->GetDisplayName();
                    // Must be set before the turns are worked out below, which take this progress
                    // as their argument. A project without a record keeps -1 turns, but still
                    // shows its name and bar.
                    m_improvementInvested = project->GetProgress();
                    m_improvementCost = project->GetCost();
                    if (CPlanetImpDBRecord* record = project->GetRecord()) {
                        m_figures[kRowImprovementTurns] =
                            colony->GetImprovementBuildTurns(record, m_improvementInvested);
                    }
                } else {
                    m_projectText = GameString(kPlanetRowTexts, "Nothing");
                }
            } else {
                // The empty text has a meaning beyond display: OnEvent answers a click on an empty
                // project title by opening the planet screen.
                m_projectText.clear();
            }
            m_hasStarport = planet->HasStarport();
            m_hasDefenses = planet->HasDefenses();
            SetFieldHidden(GetObjId("Planet_Entry_Shield_Icon"), m_hasDefenses != 0 ? 0 : 1, 0);
        } else {
            m_shipyardText.clear();
            m_projectText.clear();
            SetFieldHidden(GetObjId("Planet_Entry_Shield_Icon"), 1, 0);
        }
    } else {
        m_planetName.clear();
        m_starName.clear();
        m_shipyardText.clear();
        m_projectText.clear();
        SetPictureFrame(GetObjId("Planet_Entry_Planet_Image"), nullptr);
        SetFieldText(GetObjId("Planet_Entry_Name_Title"), "");
        SetFieldText(GetObjId("Planet_Entry_Leval_Title"), "");
        SetFieldHidden(GetObjId("Planet_Entry_Shield_Icon"), 1, 0);
    }
    // From here on the controls are written for all cases alike. A row without a colony shows the
    // zeros, blank turn fields and empty bars that ClearFigures prepared.
    SetFieldText(GetObjId("Planet_Entry_Pop_Value"),
                 FormatMillions(static_cast<uint32_t>(m_figures[kRowPopulation])).c_str());
    SetFieldText(GetObjId("Planet_Entry_Morale_Value"),
                 FormatText("%lu%%", static_cast<uint32_t>(m_figures[kRowMorale])).c_str());
    // The starport flag decides only what is displayed; m_shipyardText keeps the text gathered
    // above. Rows without a colony also show the "NoShipyard" text, as their flag is 0.
    SetFieldText(GetObjId("Plenet_Entry_Shipyard_Title"),
                 m_hasStarport != 0 ? m_shipyardText.c_str() : GameString(kPlanetRowTexts, "NoShipyard"));
    SetPlanetRowNumber(*this, "Plenet_Entry_Shipyard_Value", m_figures[kRowShipTurns]);
    SetPlanetRowBar(*this, "Plenet_Entry_Shipyard_Status", m_shipInvested, m_shipCost);
    SetFieldText(GetObjId("Plenet_Entry_Project_Title"), m_projectText.c_str());
    SetPlanetRowNumber(*this, "Plenet_Entry_Project_Value", m_figures[kRowImprovementTurns]);
    SetPlanetRowBar(*this, "Plenet_Entry_Project_Status", m_improvementInvested, m_improvementCost);
    CCustomListBoxEntry::Refresh();
}

// The event's kind is in the upper 16 bits of the code and the control's id in the lower 16:
// 0x00050012 is kind 5 from control 0x12. Control ids are therefore masked to 16 bits before they
// are compared.
int32_t CPlanetListEntry::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = code >> 16;
    if (kind == wevent::LeftDoubleClick || kind == wevent::StaticClicked) {
        // The screens opened from here act on the planet.
        classPlanet* planet = FindPlanet() != nullptr ? GameActions::Planet(m_planetId) : nullptr;
        // Having a colony is not enough: the planet screen opens only for a colony that the
        // current player owns.
        const bool ownColony =
            planet != nullptr && planet->GetColony() != nullptr && planet->GetOwner() == g_currentPlayer;
        const uint32_t control = code & 0xFFFF;
        // A double-click anywhere that reaches the row, or a click on a project title with no
        // text, leads to the planet screen. This test must come before the plain project title
        // test, which would otherwise take the empty title as well.
        if (kind == wevent::LeftDoubleClick ||
            (control == (GetObjId("Plenet_Entry_Project_Title") & 0xFFFF) && m_projectText.empty())) {
            if (ownColony) {
                ShowPlanetScreen(planet, false);
            }
        } else if (control == (GetObjId("Plenet_Entry_Project_Title") & 0xFFFF)) {
            // The second argument tells the two requests apart: 0 from the project title, 1 from
            // the shipyard title.
            QueueQuickProject(planet, 0, true);
        } else if (control == (GetObjId("Plenet_Entry_Shipyard_Title") & 0xFFFF)) {
            if (planet != nullptr && planet->HasStarport() != 0) {
                QueueQuickProject(planet, 1, true);
            } else {
                // Reached when the planet is gone or has no starport, so there is nowhere to build
                // a ship.
                QueueTitledMessageBox(GetPlayerMessagePortrait().c_str(), GameString(kPlanetRowTexts, "NoStarport"),
                                      GameString(kPlanetRowTexts, "NoStarportHeader"), nullptr);
            }
        }
        // Both kinds of click count as handled even if nothing was opened, as with a double-click
        // on another player's colony.
        return 1;
    }
    // Of the remaining events only mouse moves are passed to the base entry; the others are
    // answered with 0.
    if (kind == wevent::MouseMove) {
        return CCustomListBoxEntry::OnEvent(sender, code, p1, p2);
    }
    return 0;
}

// Reports the planet's id and the row itself, so the receiver need not search for either. A row
// outside a list reports nothing.
void CPlanetListEntry::OnActivate() {
    if (GetList() != nullptr) {
        // The list passes the row's report on to its parent, the screen.
        NotifyParent(EventCode(kPlanetRowActivatedEvent, GetId() & 0xFFFF), static_cast<EventParam>(m_planetId),
                     reinterpret_cast<EventParam>(this));
    }
}

// Compares two rows by one column. An answer from the missing-row check ends the comparison at
// once, before the code below reads either row.
int32_t ComparePlanetRows(const CPlanetListEntry* first, const CPlanetListEntry* second, int32_t column) {
    if (const std::optional<int32_t> missing = CompareMissingListRows(first, second, &CPlanetListEntry::HasPlanet)) {
        return *missing;
    }
    switch (column) {
    case kRowName:
        return ListRowReversedText(first->GetPlanetName(), second->GetPlanetName());
    case kRowStar:
        return ListRowReversedText(first->GetStarName(), second->GetStarName());
    case kRowShipyard:
        return ListRowReversedText(first->GetShipyardText(), second->GetShipyardText());
    case kRowProject:
        return ListRowReversedText(first->GetProjectText(), second->GetProjectText());
    case kRowDefended:
        // Defences are compared only between two colonies. If just one row has a colony, that row
        // gets -1 whichever side it is on, and two rows without colonies are equal.
        if (first->HasColony() && second->HasColony()) {
            return ListRowThreeWay(first->HasDefenses(), second->HasDefenses());
        }
        if (first->HasColony() != second->HasColony()) {
            return first->HasColony() ? -1 : 1;
        }
        return 0;
    default:
        // Takes all remaining columns as numbers. For a column number outside the array GetFigure
        // answers 0 for both rows, so neither is preferred.
        return ListRowThreeWay(first->GetFigure(column), second->GetFigure(column));
    }
}

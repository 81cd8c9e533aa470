// The planet side panel: the planet view's figures and shipyard state, the ship view of an orbiting
// ship, and the buttons that open the planet screens and the rally point window.
#include "Screens/Planets/PlanetContextWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "MapView/ModelViewWindow.h"
#include "Planets/Colony.h"
#include "Rules/ShipTypes.h"
#include "Screens/Planets/PlanetContextEntryWnd.h"
#include "Screens/Planets/PlanetTypeIcon.h"
#include "Screens/Ships/ShipScreenRequests.h"
#include "Screens/Ships/StrengthBreakdown.h"
#include "Screens/Planets/PurchaseWnd.h"
#include "Shell/DiplomacyMessages.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/MapSelection.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/ObjectThumbnails.h"
#include "Shell/PlanetScreensLink.h"
#include "Shell/PlayerTint.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Ships/StarShip.h"
#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

#include <cmath>

namespace {
// Keeps the panel in step with one planet and turns its buttons into requests to other screens.
// SetPlanet stores the planet; Refresh then writes the figures, the shipyard state, the orbit row
// and the rally buttons, in that order because later steps overwrite fields of earlier ones.
// Refresh also sets m_ownPlanet, which decides what the shared buttons show and what OnEvent makes
// them do. The orbit entries report slots to OnEvent, which keeps the chosen one in m_selectedSlot
// for the ship view, launching and rally assignment.
const char* const kPlanetPanelTexts = "PlanetContextWnd";
constexpr uint32_t kPlanetPanelModelViewType = 12348;

// Each row holds a control, a text table and a key in that table. The captions are written once,
// when the layout loads; those of the build and launch buttons are rewritten by Refresh, since
// they depend on who owns the planet.
const char* const kPlanetPanelCaptions[][3] = {
    {"PlanetContext_Pop_Title", "PlanetContextWnd", "Population"},
    {"PlanetContext_App_Title", "PlanetContextWnd", "Approval"},
    {"PlanetContext_Influ_Title", "PlanetContextWnd", "Influence"},
    {"PlanetContext_Rev_Title", "PlanetContextWnd", "Revenue"},
    {"PlanetContext_Spend_Title", "PlanetContextWnd", "Spending"},
    {"PlanetContext_Planet_Button", "PlanetContextWnd", "View"},
    {"PlanetContext_Build_Button", "PlanetContextWnd", "BuildButton"},
    {"Planet_Launch_Button", "PlanetContextWnd", "LaunchBtn"},
    {"PlanetContext_Orbit_Title", "PlanetContextWnd", "ShipsInOrbit"},
    {"ShipContext_HP_Title", "ShipContextWnd", "HP"},
    {"PlanetContext_Buy_Button", "PlanetContextWnd", "BuyButton"},
    {"Planet_Planet_Rally_Button", "PlanetContextWnd", "RallyButton"},
    {"PlanetContext_Rename_Button", "PlanetContextWnd", "RenameButton"},
    {"Planet_Launch_Area_Button", "PlanetContextWnd", "LaunchAreaButton"},
    {"ShipContext_Assign_Button", "PlanetContextWnd", "AssignButton"},
};

// A ship's thumbnail in a style (the prefix given, else the style civilization's) and the style
// civilization's colour index, drawn on demand; empty without that civilization or a design.
std::string ShipThumbnailInStyle(const classStarShip& ship, const classCivilization* style, const char* prefix) {
    if (style == nullptr || ship.GetDesign() == nullptr) {
        return {};
    }
    // A given prefix replaces only the ship style; the colour index still comes from the style
    // civilization. The orbit row passes no prefix and so uses the planet owner's style, while the
    // ship view passes the ship's own.
    return EnsureObjectThumbnail(ship.GetDesign(), prefix != nullptr ? prefix : style->GetShipStylePrefix(),
                                 style->raceID, ship.GetOwner());
}

// The current player's espionage level on an alien owner: 0 without a player civilization.
int32_t PlayerIntelligenceOn(int32_t owner) {
    const classCivilization* player = GameView::Civ(g_currentPlayer);
    // An unowned planet has a negative owner, which must not reach GetEspionageLevel as an index.
    // The panel acts on two thresholds: level 0 hides influence and revenue, and level 3 opens the
    // planet screen.
    return player != nullptr && owner >= 0 ? player->GetEspionageLevel(owner) : 0;
}
} // namespace

CPlanetContextWnd::CPlanetContextWnd(MWin* parent) : classEditFieldWin(parent) {
    // Has to be registered before LoadPanelLayout reads the package, so that a control of this
    // type can be made from it.
    GetControlSet()->RegisterCustomType(kPlanetPanelModelViewType, &CreateModelViewControl, nullptr, nullptr,
                                        "ModelViewWindow");
    Hide(1);
    SetName("PlanetContextWnd");
}

CPlanetContextWnd::~CPlanetContextWnd() {
    // Torn down with its parent, the panel has lost its list already (which let go of the entries).
    if (m_orbitList != nullptr && HoldsWindow(*this, m_orbitList)) {
        // The entries are taken out of the list before they are deleted below; otherwise it would
        // be left holding pointers to freed windows.
        m_orbitList->RemoveAllEntries();
    }
    // FillOrbitRow made these entries and told the list not to own them, so the panel frees them.
    for (CPlanetContextEntryWnd* entry : m_orbitEntries) {
        delete entry;
    }
}

void CPlanetContextWnd::OnLostDevice() {
    m_picture.Release();
    if (IsCreated() != 0) {
        // The frame lets go of the picture as well, since its texture does not outlast the device.
        SetPictureFrame(GetObjId("PlanetContext_Model"), "");
    }
    classEditFieldWin::OnLostDevice();
}

void CPlanetContextWnd::OnResetDevice() {
    classEditFieldWin::OnResetDevice();
    // Refresh draws the planet's picture again. A hidden panel skips this and stays without the
    // picture until its next Refresh.
    if (IsCreated() != 0 && m_planet != nullptr && IsHiddenInTree() == 0) {
        Refresh();
    }
}

void CPlanetContextWnd::LoadPanelLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // Set before loading, so that the package, the captions and the orbit entries are made once,
    // however often Create is called.
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\PlanetContextWnd.dxpack", "PlanetContext_Window", {.fit = BackFit::AtOrigin});
    for (const auto& [control, table, key] : kPlanetPanelCaptions) {
        SetFieldText(GetObjId(control), GameString(table, key));
    }
    // Looks up the list box among the controls the package has just brought in, so it has to
    // follow LoadPackage.
    FillOrbitRow();
}

void CPlanetContextWnd::FillOrbitRow() {
    m_orbitList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("PlanetContext_Listbox_Back")));
    if (m_orbitList == nullptr) {
        return;
    }
    // The panel keeps its own pointers in m_orbitEntries and deletes the entries in its
    // destructor; a list that owned them too would free them twice.
    m_orbitList->SetOwnsEntries(0);
    m_orbitList->SetHorizontal(1);
    // Each entry starts where the last one ended: with four slots to an entry they begin at 0, 4,
    // 8 and so on. The last may reach past kPlanetPanelOrbitSlots; its surplus slots stay empty,
    // as ShowOrbitRow does not go that far.
    for (int32_t next = 0; next < kPlanetPanelOrbitSlots;) {
        auto* entry = new CPlanetContextEntryWnd(m_orbitList, this, next, &m_orbitEntryLayout);
        // An entry without slots would leave next unchanged and the loop would not end. It is not
        // yet in either list, so it can simply be deleted.
        if (entry->GetSlotCount() <= 0) {
            delete entry;
            break;
        }
        m_orbitEntries.push_back(entry);
        m_orbitList->AppendEntry(entry, 1, 0);
        next += entry->GetSlotCount();
    }
    m_orbitList->Layout();
}

// Gives null for a slot that no entry holds, which covers a layout without the list box; callers
// check for it.
CPlanetContextEntryWnd* CPlanetContextWnd::OrbitEntry(int32_t slot) const {
    for (CPlanetContextEntryWnd* entry : m_orbitEntries) {
        if (entry->HoldsSlot(slot)) {
            return entry;
        }
    }
    return nullptr;
}

MWin* CPlanetContextWnd::GetOrbitSlotButton(int32_t slot) const {
    CPlanetContextEntryWnd* entry = OrbitEntry(slot);
    return entry != nullptr ? entry->GetSlotButton(slot) : nullptr;
}

int32_t CPlanetContextWnd::Create() {
    if (IsCreated() != 0) {
        return 1;
    }
    // The controls have to be in place before the base class creates the window.
    LoadPanelLayout();
    return classEditFieldWin::Create();
}

void CPlanetContextWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    // The tint goes to existing controls, so a panel not yet created is created first.
    if (IsCreated() == 0) {
        Create();
    }
    if (const classCivilization* civ = GameView::Civ(g_currentPlayer)) {
        SetTint(InterfaceColourOf(civ));
    }
    SetTintPending(0);
}

void CPlanetContextWnd::SetPlanet(classPlanet* planet) {
    m_planet = planet;
    // A hidden panel only remembers the planet; its fields still describe the earlier one until
    // Refresh runs.
    if (IsHiddenInTree() == 0) {
        Refresh();
    }
}

// The ship frame's visibility is itself the record of which view is on, so there is no separate
// flag to keep in step. The cast is there because FindByName is called on a non-const window.
bool CPlanetContextWnd::IsShowingShip() const {
    MWin* ship = const_cast<CPlanetContextWnd*>(this)->FindByName("ShipContext_Frame");
    return ship != nullptr && ship->IsHiddenInTree() == 0;
}

void CPlanetContextWnd::ShowPlanetView() {
    if (MWin* ship = FindByName("ShipContext_Frame")) {
        ship->Hide(1);
    }
    if (MWin* planet = FindByName("PlanetContext_PlanetFrame")) {
        planet->Show();
    }
}

// Takes any slot number and gives null for an empty slot, one out of range or a panel without a
// planet, so callers need only test the result.
classStarShip* CPlanetContextWnd::OrbitShip(int32_t slot) const {
    return m_planet != nullptr && slot >= 0 && slot < kPlanetPanelOrbitSlots ? m_planet->GetOrbitingShip(slot)
                                                                             : nullptr;
}

void CPlanetContextWnd::Refresh() {
    if (IsCreated() == 0) {
        Create();
    }
    // Without a planet the fields keep their former contents and only the base class refreshes.
    if (m_planet == nullptr) {
        classEditFieldWin::Refresh();
        return;
    }
    classPlanet& planet = *m_planet;
    // A refresh ends the ship view: the planet frame comes back and the selection returns to slot
    // 0.
    ShowPlanetView();
    // Must be set before the steps below, since RefreshStats, RefreshShipyardAndOrbit and
    // UpdateRallyButtons read it.
    m_ownPlanet = planet.GetOwner() == g_currentPlayer;
    m_selectedSlot = 0;
    const classCivilization* owner = GameView::Civ(planet.GetOwner());
    SetFieldText(GetObjId("PlanetContext_Owner_Value"), owner != nullptr ? owner->displayName.c_str() : "");
    SetPictureFrame(GetObjId("PlanetContext_Logo_Image"), owner != nullptr ? owner->Race().logo.c_str() : "");
    // Enabled for a planet of any known owner; whether the player's espionage suffices for another
    // empire's planet is decided on the click, in OnEvent.
    SetFieldDisabled(GetObjId("PlanetContext_Planet_Button"), owner != nullptr ? 0 : 1, 1);
    SetFieldHidden(GetObjId("PlanetContext_Shield_Icon"), owner != nullptr && planet.HasDefenses() != 0 ? 0 : 1, 0);
    SetFieldText(GetObjId("PlanetContext_Name_Title"), planet.GetName().c_str());
    m_picture.Show(*this, GetObjId("PlanetContext_Model"), planet);
    RefreshStats();
    RefreshTypeIcon();
    const uint32_t build = GetObjId("PlanetContext_Build_Button");
    const uint32_t launch = GetObjId("Planet_Launch_Button");
    if (m_ownPlanet) {
        SetFieldText(build, GameString(kPlanetPanelTexts, "BuildButton"));
        SetFieldText(launch, GameString(kPlanetPanelTexts, "LaunchBtn"));
        // Enabled even when the orbit is empty; LaunchOrbitShip then does nothing.
        SetFieldDisabled(launch, 0, 1);
        SetFieldDisabled(GetObjId("Planet_Launch_Area_Button"), 0, 1);
    } else {
        SetFieldText(build, GameString(kPlanetPanelTexts, "SpyButton"));
        SetFieldText(launch, GameString(kPlanetPanelTexts, "SpeakToButton"));
        // A planet without an owner, or whose owner has race ID 23, offers neither talks nor
        // spying.
        const bool reachable = owner != nullptr && owner->raceID != 23;
        SetFieldDisabled(launch, reachable ? 0 : 1, 1);
        // Placing an agent takes an owner who can be reached, a planet without counter-espionage
        // and at least one available agent of the player's.
        bool spy = reachable && planet.HasCounterEspionage() == 0;
        if (const classCivilization* player = GameView::Civ(g_currentPlayer)) {
            spy = spy && player->agentsAvailable > 0;
        }
        SetFieldDisabled(build, spy ? 0 : 1, 1);
        SetFieldDisabled(GetObjId("Planet_Launch_Area_Button"), 1, 1);
    }
    // Comes after RefreshStats because it writes over the progress bar and the weeks text. Another
    // empire's planet ends with an empty bar and no text, even where RefreshStats has just filled
    // them.
    RefreshShipyardAndOrbit();
    UpdateRallyButtons();
    classEditFieldWin::Refresh();
}

void CPlanetContextWnd::RefreshStats() {
    if (m_planet == nullptr) {
        return;
    }
    classPlanet& planet = *m_planet;
    const int32_t classValue = planet.GetEffectiveQuality();
    // A negative population is raised to 0 before the cast; -1 would otherwise become 4294967295.
    SetFieldText(GetObjId("PlanetContext_Pop_Value"),
                 FormatMillions(static_cast<uint32_t>(std::max(planet.GetPopulation(), 0))).c_str());
    SetFieldText(GetObjId("PlanetContext_App_Value"), FormatText("%lu%%", planet.CalcApproval()).c_str());
    SetFieldText(GetObjId("PlanetContext_Spend_Value"),
                 FormatText("%lu %s", planet.GetUpkeep(), GameString("Common", "bc")).c_str());
    const uint32_t quality = GetObjId("Planet_Calss_Title");
    SetFieldText(quality, FormatText("%lu", classValue).c_str());
    SetFieldToolTip(quality, FormatText(GameString("PlanetWnd", "Tip_Planet_Quality"), classValue).c_str());
    const uint32_t influence = GetObjId("PlanetContext_Influ_Value");
    const uint32_t revenue = GetObjId("PlanetContext_Rev_Value");
    const uint32_t bar = GetObjId("PlanetContext_Weeks_Status");
    const uint32_t weeks = GetObjId("PlanetContext_Weeks_Title");
    if (!m_ownPlanet && PlayerIntelligenceOn(planet.GetOwner()) == 0) {
        const char* tip = GameString("EspionageTips", "Level1");
        for (uint32_t control : {influence, revenue}) {
            SetFieldText(control, "??");
            SetFieldToolTip(control, tip);
        }
        SetFieldValue(bar, 0, 100);
        SetFieldText(weeks, "");
        return;
    }
    if (classColony* colony = planet.GetColony()) {
        SetFieldValue(bar, colony->shipProgress, colony->shipCost);
        // A negative count stands for a build that will not finish at the present rate, and gets
        // its own text instead of a number.
        const int32_t turns = colony->GetConstructionTurns();
        SetFieldText(weeks, turns < 0
                                ? GameString("PlanetWnd", "InfiniteBuildTime")
                                : FormatText("%lu %s", turns, GameString(kPlanetPanelTexts, "Remaining")).c_str());
    }
    SetFieldText(influence, FormatText("%lu %s (%0.2f)", static_cast<int32_t>(planet.CalcInfluence()),
                                       GameString("PlanetWnd", "InfluencePointsUnit"),
                                       static_cast<double>(planet.GetLocalInfluence()))
                                .c_str());
    SetFieldText(revenue, FormatText("%lu %s", planet.GetRevenue(), GameString("Common", "bc")).c_str());
    // Removes the espionage tooltip that an earlier, less known planet may have left on these
    // fields.
    SetFieldToolTip(influence, "");
    SetFieldToolTip(revenue, "");
}

void CPlanetContextWnd::RefreshTypeIcon() {
    const classCivilization* player = GameView::Civ(g_currentPlayer);
    if (m_planet == nullptr || player == nullptr) {
        return;
    }
    // The icon depends on the current player as well as on the planet's type, so without a player
    // civilization the old icon stays.
    ShowPlanetTypeIcon(*this, GetObjId("PlanetContext_Type_Icon"), *player, m_planet->GetType());
}

void CPlanetContextWnd::RefreshShipyardAndOrbit() {
    if (m_planet == nullptr) {
        return;
    }
    classColony* colony = m_planet->GetColony();
    const uint32_t title = GetObjId("PlanetContext_Build_Title");
    const uint32_t buy = GetObjId("PlanetContext_Buy_Button");
    const uint32_t build = GetObjId("PlanetContext_Build_Button");
    const uint32_t bar = GetObjId("PlanetContext_Weeks_Status");
    const uint32_t weeks = GetObjId("PlanetContext_Weeks_Title");
    if (m_ownPlanet && colony != nullptr) {
        int32_t queued = 0;
        // The call also fills queued, which matters only when there is no starport: it tells a
        // shipyard under construction from none at all.
        if (colony->HasStarport(queued) != 0) {
            SetFieldDisabled(build, 0, 1);
            if (const classShipTypes* design = colony->FindBuildDesign()) {
                SetFieldText(title, design->displayName.c_str());
                const classCivilization* owner = GameView::Civ(m_planet->GetOwner());
                // The build's picture is ready for the screens that show it.
                if (owner != nullptr) {
                    EnsureObjectThumbnail(design, owner->GetShipStylePrefix(), owner->raceID, owner->slotIndex);
                }
                // Buying needs money in the treasury and no purchase already recorded on this
                // colony. The price is not compared here.
                const bool canBuy = owner != nullptr && owner->treasury > 0 && colony->purchasedDesignName[0] == '\0';
                SetFieldDisabled(buy, canBuy ? 0 : 1, 1);
            } else {
                SetFieldDisabled(buy, 1, 1);
                SetFieldText(title, "");
                // With nothing being built, the progress that RefreshStats wrote is replaced by an
                // empty bar, and the text tells a full orbit from an idle yard.
                SetFieldValue(bar, 0, 100);
                SetFieldText(weeks,
                             GameString(kPlanetPanelTexts, m_planet->AreOrbitSlotsFull() != 0 ? "NoRoom" : "Idle"));
            }
        } else {
            SetFieldDisabled(buy, 1, 1);
            SetFieldDisabled(build, 1, 1);
            SetFieldText(title, GameString(kPlanetPanelTexts, queued != 0 ? "BuildingShipYard" : "NoShipYard"));
        }
    } else {
        SetFieldText(title, "");
        SetFieldValue(bar, 0, 100);
        SetFieldText(weeks, "");
        SetFieldDisabled(buy, 1, 1);
    }
    ShowOrbitRow(colony);
}

void CPlanetContextWnd::ShowOrbitRow(classColony* colony) {
    // Each occupied slot shows its ship's picture, with its name and hit points.
    for (int32_t slot = 0; slot < kPlanetPanelOrbitSlots; ++slot) {
        CPlanetContextEntryWnd* entry = OrbitEntry(slot);
        if (entry == nullptr) {
            continue;
        }
        // Without a colony each slot counts as empty, so the row is cleared of the ships of the
        // planet shown before.
        classStarShip* ship = colony != nullptr ? OrbitShip(slot) : nullptr;
        if (ship == nullptr) {
            entry->ClearSlot(slot);
            continue;
        }
        // In the planet owner's style, as the starport shows it.
        const std::string thumbnail = ShipThumbnailInStyle(*ship, GameView::Civ(m_planet->GetOwner()), nullptr);
        entry->SetSlot(slot, thumbnail.c_str());
        // SetSlotToolTip wants the position within the entry, so slot 5 in an entry starting at 4
        // becomes 1. The text has the ship's name on one line and its hit points, such as 30/40,
        // on the next.
        entry->SetSlotToolTip(slot - entry->GetFirstSlot(),
                              FormatText("%s\n%s: %ld/%ld", ship->GetName().c_str(), GameString("Units", "HPUnit"),
                                         ship->UpdateHitPoints(), ship->CalcMaxHitPoints())
                                  .c_str());
    }
}

void CPlanetContextWnd::UpdateRallyButtons() {
    const uint32_t rally = GetObjId("Planet_Planet_Rally_Button");
    const uint32_t assign = GetObjId("ShipContext_Assign_Button");
    const classColony* colony = m_planet != nullptr ? m_planet->GetColony() : nullptr;
    const classCivilization* owner = m_planet != nullptr ? GameView::Civ(m_planet->GetOwner()) : nullptr;
    // Both buttons need a colony of the player's own and at least one rally point to choose from.
    if (m_ownPlanet && colony != nullptr && owner != nullptr && owner->CountRallyPoints() > 0) {
        SetFieldDisabled(rally, 0, 1);
        SetFieldDisabled(assign, 0, 1);
        MWin* button = GetField(rally);
        // The button's tint tells whether the planet already has a rally target, and the tooltip
        // names it. With no target the tooltip is emptied, so that another planet's target does
        // not linger.
        if (colony->rallyTarget != nullptr) {
            if (button != nullptr) {
                button->SetTintRGB(115, 227, 255);
            }
            SetFieldToolTip(rally, colony->rallyTarget->GetName().c_str());
        } else {
            if (button != nullptr) {
                button->SetTintRGB(255, 209, 28);
            }
            SetFieldToolTip(rally, "");
        }
        return;
    }
    SetFieldDisabled(rally, 1, 1);
    SetFieldDisabled(assign, 1, 1);
}

void CPlanetContextWnd::ShowOrbitShip() {
    classStarShip* ship = OrbitShip(m_selectedSlot);
    MWin* planetFrame = FindByName("PlanetContext_PlanetFrame");
    MWin* shipFrame = FindByName("ShipContext_Frame");
    // Checked before either frame is touched, so that an empty slot leaves the current view
    // standing and a missing frame cannot leave the panel blank.
    if (ship == nullptr || planetFrame == nullptr || shipFrame == nullptr) {
        return;
    }
    planetFrame->Hide(1);
    shipFrame->Show();
    const classCivilization* owner = GameView::Civ(ship->GetOwner());
    // In the ship's own style.
    SetPictureFrameTexture(GetObjId("ShipContext_Ship_Model"),
                           ShipThumbnailInStyle(*ship, owner, ship->GetStylePrefix()).c_str(), nullptr, 0, 0);
    SetPictureFrame(GetObjId("ShipContext_Logo_Image"), owner != nullptr ? owner->Race().logo.c_str() : "");
    SetFieldText(GetObjId("ShipContext_HP_Value"),
                 FormatText("%ld/%ld", ship->UpdateHitPoints(), ship->CalcMaxHitPoints()).c_str());
    const StrengthBreakdown strength = ReadStrength(*ship);
    ShowStrengthFigures(*this, "ShipContext_", strength, true);
    ShowStrengthFigures(*this, "ShipContext_", strength, false);
    const classShipTypes* design = ship->GetDesign();
    SetFieldText(GetObjId("ShipContext_Dest_Value"), design != nullptr ? design->displayName.c_str() : "");
    // SelectSlot released the other buttons of its own entry only; this releases those in the
    // remaining entries, so one latch is left in the whole row.
    for (CPlanetContextEntryWnd* entry : m_orbitEntries) {
        entry->UnlatchOtherSlots(m_selectedSlot);
    }
}

int32_t CPlanetContextWnd::NextOrbitSlot() const {
    // Searches upward from the selected slot and wraps round: with 4 slots and slot 2 selected it
    // tries 3, 0 and 1. The last step lands on the selected slot itself and ends the search. The 0
    // returned then may be an empty slot, so the caller still has to test the ship.
    for (int32_t step = 1; step <= kPlanetPanelOrbitSlots; ++step) {
        const int32_t slot = (m_selectedSlot + step) % kPlanetPanelOrbitSlots;
        if (slot == m_selectedSlot) {
            break;
        }
        if (OrbitShip(slot) != nullptr) {
            return slot;
        }
    }
    return 0;
}

void CPlanetContextWnd::LaunchOrbitShip() {
    if (m_planet == nullptr || !m_ownPlanet) {
        return;
    }
    classStarShip* ship = OrbitShip(m_selectedSlot);
    if (ship == nullptr) {
        // Refresh puts the selection back to slot 0, which may be empty; the next occupied slot
        // then stands in, so the button works without a ship being chosen first.
        ship = OrbitShip(NextOrbitSlot());
    }
    if (ship != nullptr && (ship->CanColonize() || ship->HasAbility(kShipAbilityTroops) != 0)) {
        // Colony and troop ships take their people aboard first.
        PlanetScreens().OpenTroopLoading(m_planet, ship);
    } else if (ship != nullptr) {
        // The ship leaves the orbit before Refresh redraws the row, so its slot shows empty.
        // Refresh also drops the selection, so a second press starts again from slot 0.
        m_planet->RemoveOrbitingShip(ship);
        Refresh();
    }
}

int32_t CPlanetContextWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    // The event kind is in the upper 16 bits and the control in the lower 16. For the orbit row's
    // own events the control is 0 and the slot number comes in p1.
    const uint32_t kind = code >> 16;
    const uint32_t control = code & 0xFFFF;
    const auto is = [&](const char* name) { return control == (GetObjId(name) & 0xFFFF); };
    if (kind == wevent::MouseMove || kind == wevent::RightClick) {
        return 1;
    }
    if (kind == wevent::LeftClick) {
        // In the ship view, a click on the logo leads back to the planet view.
        if (is("ShipContext_Logo_Image") && IsShowingShip()) {
            ShowPlanetView();
        }
        return 1;
    }
    if (kind == wevent::StaticClicked) {
        // Any planet shown may be renamed, another empire's too: the name is the player's own label.
        if (is("PlanetContext_Name_Title") && m_planet != nullptr) {
            AskNamePlanet(m_planet, false, false);
        }
        return 1;
    }
    // The orbit row: a chosen slot shows its ship; a double-clicked one launches it.
    if (kind == kOrbitSlotChosenEvent) {
        // Stored first, because ShowOrbitShip reads the slot from the member.
        m_selectedSlot = static_cast<int32_t>(p1);
        ShowOrbitShip();
        if (const classGalaxy* galaxy = GameView::Galaxy()) {
            galaxy->PlayAlignmentClick(2);
        }
        return 1;
    }
    if (kind == kOrbitSlotDoubleClickedEvent) {
        // The entry sends the chosen event before this one, so m_selectedSlot already holds the
        // slot that was double-clicked.
        LaunchOrbitShip();
        return 1;
    }
    if (kind != wevent::ButtonClicked) {
        return classEditFieldWin::OnEvent(sender, code, p1, p2);
    }
    // The button branches below use m_planet without testing it again; without a planet a press is
    // taken and does nothing.
    if (m_planet == nullptr) {
        return 1;
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy != nullptr && (is("PlanetContext_Build_Button") || is("Planet_Launch_Button") ||
                              is("PlanetContext_Planet_Button") || is("PlanetContext_Buy_Button"))) {
        // The sound goes with the press, not with its result: it plays even where the branch below
        // finds nothing to do.
        galaxy->PlayAlignmentClick(2);
    }
    const classColony* colony = m_planet->GetColony();
    if (is("ShipContext_Assign_Button")) {
        if (classStarShip* ship = OrbitShip(m_selectedSlot)) {
            QueueRallyPointWindow(ship);
        }
    } else if (is("Planet_Launch_Button")) {
        // Launch on an own planet; Speak To on another empire's: talks with its owner.
        if (m_ownPlanet) {
            LaunchOrbitShip();
        } else if (classCivilization* player = GameActions::Civ(g_currentPlayer)) {
            player->RequestTalks(m_planet->GetOwner());
        }
    } else if (is("PlanetContext_Build_Button")) {
        if (m_ownPlanet) {
            QueueQuickProject(m_planet, 1, true);
        } else {
            OpenAgentPlacement(m_planet);
        }
    } else if (is("PlanetContext_Planet_Button")) {
        // Own planets, and alien ones the player's spies know well enough.
        const int32_t owner = m_planet->GetOwner();
        // For another empire's planet the owner has to be 0 to 12 and the player's espionage level
        // at least 3; at level 2 the press opens nothing.
        if (m_ownPlanet || (owner >= 0 && owner < 13 && PlayerIntelligenceOn(owner) >= 3)) {
            PlanetScreens().OpenPlanetScreen(m_planet, 0);
        }
    } else if (is("PlanetContext_Buy_Button")) {
        // The design is looked up again at the click, and the purchase window must already have
        // been created; if either is lacking, nothing opens.
        classShipTypes* design = colony != nullptr ? colony->FindBuildDesign() : nullptr;
        auto* purchase = dynamic_cast<CPurchaseWnd*>(FindCreatedScreen("CPurchaseWnd"));
        if (design != nullptr && purchase != nullptr) {
            purchase->OpenForShip(design, colony);
        }
    } else if (is("PlanetContext_Rename_Button")) {
        AskNamePlanet(m_planet, false, false);
    } else if (is("Planet_Launch_Area_Button")) {
        // The map waits for the tile next to the planet that its ships leave by.
        if (m_ownPlanet) {
            SetLaunchPointMode(true, m_planet);
        }
    } else if (is("Planet_Planet_Rally_Button")) {
        if (m_ownPlanet) {
            QueuePlanetRallyPointWindow(m_planet);
        }
    }
    return 1;
}

// The ship details screen: the three views (ship, design, nothing), the order toggles, the
// command buttons and the stepping through the owner's ships.
#include "Screens/Ships/ShipDetailsWnd.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "MapView/3DWindow.h"
#include "MapView/ModelViewWindow.h"
#include "Rules/ShipTypes.h"
#include "Screens/Ships/ListedShip.h"
#include "Screens/Ships/ShipBuildCommand.h"
#include "Screens/Ships/ShipDataReadout.h"
#include "Screens/Ships/ShipModelPreview.h"
#include "Screens/Ships/ShipDetailsEntryWnd.h"
#include "Screens/Ships/ShipScreenRequests.h"
#include "Screens/Ships/StarbaseAbilityText.h"
#include "Screens/Ships/ShipOverlayPicture.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellModelHooks.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"
#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

namespace {
// Shows one ship or one design and passes the player's orders on to the ship. SetShip and
// SetDesign record the subject and, if the screen is visible, call Refresh, which picks the view;
// a ship takes precedence over a design. Clicks arrive in OnEvent: stepping ends in SetShip again,
// toggles change the ship and reread its flags, and the remaining orders hide the screen and hand
// the ship to another window or command. Create has to load the layout before it makes the rows,
// because they belong to the list found there.
const char* const kDetailsTexts = "ShipDetailsWnd";

// This list drives both the clearing of the checks and the dispatch in OnEvent, so a name added
// here also needs a branch in ToggleOrder and a line in UpdateToggleChecks. The rally button shows
// a check too but opens a window, so it is handled apart.
const char* const kToggleButtons[] = {"Ship_Details_Sweep_Button",  "Ship_Details_Retreat_Button",
                                      "Ship_Details_Attack_Button", "Ship_Details_Guard_Button",
                                      "Ship_Details_Sentry_Button", "Ship_Details_Survey_Button"};

// The captions the screen sets at load: button and key of the details texts.
const char* const kButtonCaptions[][2] = {
    {"Ship_Details_Sweep_Button", "SweepBtn"},
    {"Ship_Details_Retreat_Button", "RetreatBtn"},
    {"Ship_Details_Attack_Button", "AttackBtn"},
    {"Ship_Details_Guard_Button", "GuardBtn"},
    {"Ship_Details_Sentry_Button", "SentryBtn"},
    {"Ship_Details_Survey_Button", "SurveyBtn"},
    {"Ship_Details_Rally_Button", "RallyBtn"},
    {"Ship_Details_Build_Button", "ConstructBtn"},
    {"Ship_Details_Upgrade_Button", "UpgradeBtn"},
    {"Ship_Details_Disband_Button", "DisbandBtn"},
    {"Ship_Details_Report_Button", "IntelBtn"},
    {"Ship_Details_Done_Button", "DoneBtn"},
    {"Ship_Details_Description_Title", "DescriptionTitle"},
    {"Ship_Details_Diologue_Title", "DialogTitle"},
    {"Ship_Details_Destination_Title", "DestinationTitle"},
    {"Ship_Details_Last_Ship", "LastShipBtn"},
    {"Ship_Details_Next_Ship", "NextShipBtn"},
};

// Figures by control: weapon or defence class.
const char* const kAttackFigures[3] = {"ShipDetails_Mass_Value", "ShipDetails_Beam_Value", "ShipDetails_Missile_Value"};
// The index is the defence class passed to GetDefense: 0 armor, 1 shield, 2 point defence, the
// same numbering the readout uses for its labels.
const char* const kDefenceFigures[3] = {"ShipDetails_Armor_Value", "ShipDetails_Shield_Value",
                                        "ShipDetails_Point_Value"};

// A true result is what permits the casts to CFleet further down, so the test must come before
// each of them.
bool IsLivingFleet(const classStarShip* ship) {
    return ship != nullptr && ship->IsFleet() && ship->IsDestroyed() == 0;
}

// Stepping passes over living fleets and starbases and stays with the ships of one owner. The
// candidate must not be null.
bool IsStepCandidate(const classStarShip* candidate, int32_t owner) {
    return candidate->GetOwner() == owner && !IsLivingFleet(candidate) && candidate->GetStarbase() == nullptr;
}

// Null stands for no galaxy as well as for a negative slot, so callers have to check the result
// before they read the race data.
classCivilization* CivilizationOf(int32_t slot) {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy != nullptr && slot >= 0 ? galaxy->GetCivilization(slot) : nullptr;
}
} // namespace

// The model view control type is registered here because the layout package is loaded later, in
// LoadDetailsLayout, and the control must be known by then. The screen starts hidden.
CShipDetailsWnd::CShipDetailsWnd(MWin* parent) : classEditFieldWin(parent) {
    GetControlSet()->RegisterCustomType(kShipDetailsModelViewType, &CreateModelViewControl, nullptr, nullptr,
                                        "ModelViewWindow");
    Hide(1);
    SetName("ShipDetailsWnd");
}

CShipDetailsWnd::~CShipDetailsWnd() {
    // Torn down with its parent, the screen has lost its list before this runs; the rows are its own.
    const bool listStands = m_list != nullptr && HoldsWindow(*this, m_list);
    // A row is taken out of a list that still stands before it is deleted, so the list is not left
    // with a pointer to freed memory. When the list is already gone, the row is just deleted.
    for (CShipDetailsEntryWnd*& row : m_rows) {
        if (listStands && row != nullptr) {
            m_list->RemoveEntry(row);
        }
        delete row;
        row = nullptr;
    }
}

// Loads the package once, fills in the captions and keeps pointers to the two controls used later.
// A control that is missing or of another type leaves its pointer null, and the code that uses
// m_list and m_modelView checks for that.
void CShipDetailsWnd::LoadDetailsLayout() {
    if (m_layoutLoaded) {
        return;
    }
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\ShipDetailsWnd.dxpack", "Ship_Details_Screen_Back", {.fit = BackFit::AtBack});
    for (const auto& [button, key] : kButtonCaptions) {
        SetFieldText(GetObjId(button), GameString(kDetailsTexts, key));
    }
    for (const char* name : {"Ship_Details_Last_Ship", "Ship_Details_Next_Ship"}) {
        if (MWin* button = GetField(GetObjId(name))) {
            button->SetOwner(this);
        }
    }
    m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Ship_Details_Listbox")));
    if (m_list != nullptr) {
        // The rows belong to m_rows and are deleted in the destructor, so the list must not delete
        // them as well.
        m_list->SetOwnsEntries(0);
    }
    if (MWin* slider = GetField(GetObjId("Ship_Details_List_Scroll_Slider"))) {
        slider->SetPainterStateMask(0);
    }
    m_modelView = dynamic_cast<CModelViewWindow*>(GetField(GetObjId("Ship_Details_3D_Window")));
    if (m_modelView != nullptr) {
        m_modelView->Show();
        m_modelView->SetupCamera();
        m_modelView->SetRotationSpeed(0.0f);
    }
}

// The check at the top keeps a second call from making another set of rows over the pointers in
// m_rows, which would leak the first set.
int32_t CShipDetailsWnd::Create() {
    if (IsCreated() != 0) {
        return 1;
    }
    LoadDetailsLayout();
    for (CShipDetailsEntryWnd*& row : m_rows) {
        // The rows share m_entryLayout, so the row package is parsed for the first one and copied
        // for the others. The order of creation gives each row the fixed index that SetRow uses.
        row = new CShipDetailsEntryWnd(m_list, &m_entryLayout);
        if (m_list != nullptr) {
            m_list->AppendEntry(row, 0, 0);
        }
    }
    if (m_list != nullptr) {
        m_list->Layout();
    }
    return classEditFieldWin::Create();
}

// Creates the screen on first use, so a caller may show it without calling Create.
void CShipDetailsWnd::Show() {
    if (IsCreated() == 0) {
        Create();
    }
    classEditFieldWin::Show();
}

// An index outside the rows gives null, which SetRow takes as nothing to do.
CShipDetailsEntryWnd* CShipDetailsWnd::GetRow(int32_t index) const {
    return index >= 0 && index < kShipDetailsRows ? m_rows[static_cast<size_t>(index)] : nullptr;
}

// The ship's id is kept beside the pointer so that Refresh can check the ship against the galaxy
// before touching it. The controls are refilled just when a ship is given and the screen is
// visible; a null ship or a hidden screen changes the recorded subject alone. The foreign mark
// must be set before Refresh, because UpdateShipButtons reads it.
void CShipDetailsWnd::SetShip(classStarShip* ship) {
    m_foreign = 0;
    m_ship = ship;
    m_shipId = ship != nullptr ? ship->GetId() : -1;
    if (ship != nullptr) {
        if (ship->GetOwner() != g_currentPlayer) {
            m_foreign = 1;
        }
        if (IsHiddenInTree() == 0) {
            Refresh();
        }
    }
    m_design = nullptr;
}

// Clears the ship first, since Refresh would otherwise prefer it to the design. As in SetShip, a
// hidden screen is not refilled here.
void CShipDetailsWnd::SetDesign(classShipTypes* design) {
    m_foreign = 0;
    m_design = design;
    m_ship = nullptr;
    m_shipId = -1;
    if (design != nullptr && IsHiddenInTree() == 0) {
        Refresh();
    }
}

// The leading :: in the body picks the free function; without it the call would come back to this
// method without end.
void CShipDetailsWnd::BuildShipDataReadout(const classShipTypes* design, std::string& text) {
    ::BuildShipDataReadout(design, text);
}

void CShipDetailsWnd::SetRow(int32_t index, const char* titleKey, const std::string& value) {
    if (CShipDetailsEntryWnd* row = GetRow(index)) {
        row->SetEntry(GameString(kDetailsTexts, titleKey), value.c_str());
    }
}

// Uses the same row numbers as FillDesignFigures, so switching between a ship and a design
// overwrites the rows in place. Rows 0 to 6 are hit points, speed, sensor range, range,
// experience, level and a last row whose title varies.
void CShipDetailsWnd::FillShipFigures(classStarShip& ship) {
    const char* unit = GameString(kDetailsTexts, "SpeedUnit");
    SetRow(0, "HPTitle", FormatText("%ld/%ld", ship.UpdateHitPoints(), ship.CalcMaxHitPoints()));
    SetRow(1, "SpeedTitle", FormatText("%ld %s", ship.nMovesLeft, unit));
    SetRow(2, "SensorRangeTitle", FormatText("%ld %s", ship.GetSensorRange(), unit));
    // The range is divided by 15 and shown with one decimal, so 45 reads 3.0 and 100 reads 6.7.
    SetRow(3, "RangeTitle",
           FormatText("%3.1f %s", static_cast<double>(static_cast<uint32_t>(ship.GetRange())) / 15.0,
                      GameString("ShipStr", "ParsecAbbreviation")));
    SetRow(4, "XPTitle", FormatText("%ld", ship.nExperience));
    SetRow(5, "LevelTitle", FormatText("%ld", ship.nLevel));
    const char* lastTitle = "MaintenanceTitle";
    std::string lastValue =
        FormatText("%ld %s", ship.GetMaintenance(), GameString(kDetailsTexts, "CurrencyAbbreviation"));
    // The last row shows maintenance unless the ship carries something and is able to colonize or
    // to carry troops. A colony ship with cargo 250 shows 250 under the colonists' title; with
    // cargo 0 it falls back to maintenance. A ship that can do both is listed as carrying
    // colonists.
    if (ship.nCargo > 0 && (ship.CanColonize() || ship.HasAbility(kShipAbilityTroops) != 0)) {
        lastTitle = ship.CanColonize() ? "ColonistsTitle" : "TroopsTitle";
        lastValue = FormatText("%ld %s", ship.nCargo, GameString(kDetailsTexts, "Mil"));
    }
    SetRow(6, lastTitle, lastValue);
    for (int32_t k = 0; k < 3; ++k) {
        SetFieldNumber(GetObjId(kAttackFigures[k]), ship.GetAttack(k), 0, nullptr);
        SetFieldNumber(GetObjId(kDefenceFigures[k]), ship.GetDefense(k), 0, nullptr);
    }
}

// Reads the design's current statistics rather than those of a built ship, so hit points are a
// single number, and experience and level show the text for not applicable.
void CShipDetailsWnd::FillDesignFigures(const classShipTypes& design) {
    const ShipDesignStats& stats = design.currentStats;
    const char* unit = GameString(kDetailsTexts, "SpeedUnit");
    SetRow(0, "HPTitle", FormatText("%ld", stats.hitPoints));
    SetRow(1, "SpeedTitle", FormatText("%ld %s", stats.speed, unit));
    SetRow(2, "SensorRangeTitle", FormatText("%ld %s", stats.sensorRange, unit));
    SetRow(3, "RangeTitle",
           FormatText("%3.1f %s", static_cast<double>(static_cast<uint32_t>(design.GetTotalRange())) / 15.0,
                      GameString("ShipStr", "ParsecAbbreviation")));
    SetRow(4, "XPTitle", FormatText("%s", GameString("Common", "NotApplicable")));
    SetRow(5, "LevelTitle", FormatText("%s", GameString("Common", "NotApplicable")));
    SetRow(6, "MaintenanceTitle",
           FormatText("%ld %s", design.GetMaintenance(), GameString(kDetailsTexts, "CurrencyAbbreviation")));
    for (int32_t k = 0; k < 3; ++k) {
        SetFieldNumber(GetObjId(kAttackFigures[k]), static_cast<int32_t>(design.GetAttack(k)), 0, nullptr);
        SetFieldNumber(GetObjId(kDefenceFigures[k]), static_cast<int32_t>(design.GetDefense(k)), 0, nullptr);
    }
}

// The listing check has to stay ahead of the choice of view, since RefreshShipView and the methods
// it calls use m_ship without checking it.
void CShipDetailsWnd::Refresh() {
    if (m_ship != nullptr && !IsListedShip(m_ship, m_shipId)) {
        // The ship was destroyed since it was shown: show nothing rather than read freed memory.
        m_ship = nullptr;
    }
    if (m_ship != nullptr) {
        RefreshShipView();
    } else if (m_design != nullptr) {
        RefreshDesignView();
    } else {
        RefreshEmptyView();
    }
}

void CShipDetailsWnd::ShowModel(const classShipTypes* design, int32_t civilizationSlot) {
    // The model is made again only when the shown design or style changes, not at every refresh.
    if (m_modelView == nullptr || (design == m_modelDesign && civilizationSlot == m_modelCiv)) {
        return;
    }
    // Both values are remembered because the same design can look different for another
    // civilization: going from slot 2 to slot 3 makes the model again even if the design stays.
    m_modelDesign = design;
    m_modelCiv = civilizationSlot;
    ShowDesignModel(m_modelView, design, civilizationSlot);
}

// Returns false when no graphic could be made, and then leaves the remembered design and style
// untouched.
bool CShipDetailsWnd::ShowMapGraphic(classStarShip& ship) {
    if (!ShowShipMapGraphic(m_modelView, ship)) {
        return false;
    }
    // The design model shown without the map view is no longer in the view.
    m_modelDesign = nullptr;
    // With the memory reset, the next ShowModel call for a design is not skipped merely because
    // that design was shown before the map graphic replaced it.
    m_modelCiv = -1;
    return true;
}

void CShipDetailsWnd::SetShipPicture() {
    const std::string picture = ShipOverlay48Picture(GetShipRoleOverlayImage(m_ship, 0, nullptr));
    SetPictureFrame(GetObjId("Ship_Details_Type_Picture"), picture.c_str());
}

// Needs a ship that Refresh has found listed. The description takes one of three forms: abilities
// and module count for a starbase, the member list for a living fleet, and the design readout for
// a single ship. The toggles and buttons come last and depend on the ship's state alone, not on
// the texts.
void CShipDetailsWnd::RefreshShipView() {
    classStarShip& ship = *m_ship;
    classCivilization* owner = CivilizationOf(ship.GetOwner());
    FillShipFigures(ship);
    std::string description;
    if (classStarbase* base = ship.GetStarbase()) {
        // The results of these two calls are not used. They run before the module count and the
        // number of available kinds are read for the text below, so keep them ahead of it.
        base->CountModules();
        base->GetCompletionPercent();
        description = DescribeStarbaseAbilities(&ship) + "\n\n" +
                      FormatText("%s %lu / %lu", GameString("StarbaseWnd", "InstalledModules"), base->nModuleCount,
                                 base->nAvailableKinds);
        SetFieldText(GetObjId("Ship_Details_Destination_Value"), "N/A");
        SetFieldDisabled(GetObjId("Ship_Details_Report_Button"), 0, 1);
    } else {
        std::string destination;
        ship.DescribeDestination(destination, true);
        SetFieldText(GetObjId("Ship_Details_Destination_Value"), destination.c_str());
        if (IsLivingFleet(&ship)) {
            description = GameString(kDetailsTexts, "ShipsInFleet");
            description += "\n";
            // Each member gets a line of its own with name and current and maximum hit points,
            // such as 12/20. The hit points are brought up to date while the line is built.
            for (classStarShip* member : static_cast<CFleet&>(ship).GetMembers()) {
                description +=
                    FormatText("+ %s (%s %ld/%ld)\n", member->GetName().c_str(), GameString("Units", "HPUnit"),
                               member->UpdateHitPoints(), member->CalcMaxHitPoints());
            }
            // The report is for a single ship, so a fleet has its button disabled, while the other
            // two cases enable it again after a fleet was shown.
            SetFieldDisabled(GetObjId("Ship_Details_Report_Button"), 1, 1);
        } else {
            BuildShipDataReadout(ship.GetDesign(), description);
            SetFieldDisabled(GetObjId("Ship_Details_Report_Button"), 0, 1);
        }
    }
    SetFieldFormattedText(GetObjId("Ship_Details_Description_Text"), description.c_str());
    // The map view decides which of the two ways is used, and a failed map graphic does not fall
    // through to the design model.
    if (GetGalaxyMapView() != nullptr) {
        // A graphic that cannot be made leaves the previous model in the view.
        ShowMapGraphic(ship);
    } else {
        // Without the galaxy map view (a tool, a test) the design's own model is shown; a fleet
        // shows its first member's.
        const classShipTypes* shown = ship.GetDesign();
        if (IsLivingFleet(&ship)) {
            classStarShip* first = static_cast<CFleet&>(ship).GetFirstMember();
            // A living fleet without members passes a null design on to ShowModel.
            shown = first != nullptr ? first->GetDesign() : nullptr;
        }
        ShowModel(shown, ship.GetOwner());
    }
    SetShipPicture();
    SetPictureFrame(GetObjId("Ship_Details_Race_Logo"), owner != nullptr ? owner->Race().logo.c_str() : "");
    SetFieldText(GetObjId("Ship_Details_Name_Title"), ship.GetName().c_str());
    SetFieldText(GetObjId("Ship_Details_Type_Title"), ship.GetDesignDisplayName().c_str());
    UpdateToggleChecks();
    UpdateShipButtons();
}

// The design's short description goes in first and stands if there is no civilization to continue
// with. Otherwise the full readout replaces it further down.
void CShipDetailsWnd::RefreshDesignView() {
    classShipTypes& design = *m_design;
    SetFieldFormattedText(GetObjId("Ship_Details_Description_Text"), design.GetDescription());
    SetFieldText(GetObjId("Ship_Details_Name_Title"), design.GetName().c_str());
    SetFieldText(GetObjId("Ship_Details_Type_Title"), "");
    ShowModel(&design, g_currentPlayer);
    classCivilization* civ = CivilizationOf(g_currentPlayer);
    if (civ == nullptr) {
        return;
    }
    std::string thumbnail;
    const char* prefix = civ->GetShipStylePrefix();
    // The thumbnail depends on the current player's ship style, which is why the civilization has
    // to be known by this point.
    design.GetThumbnailPath(prefix, 0, thumbnail);
    SetPictureFrame(GetObjId("Ship_Details_Type_Picture"), thumbnail.c_str());
    SetPictureFrame(GetObjId("Ship_Details_Race_Logo"), civ->Race().logo.c_str());
    for (const char* name : kToggleButtons) {
        SetFieldChecked(GetObjId(name), 0);
    }
    SetFieldChecked(GetObjId("Ship_Details_Build_Button"), 0);
    SetFieldChecked(GetObjId("Ship_Details_Upgrade_Button"), 0);
    // These orders need a built ship, so a design has them disabled. UpdateShipButtons sets them
    // again when a ship is shown.
    SetButtonsDisabled({"Ship_Details_Sweep_Button", "Ship_Details_Retreat_Button", "Ship_Details_Attack_Button",
                        "Ship_Details_Rally_Button", "Ship_Details_Guard_Button", "Ship_Details_Sentry_Button",
                        "Ship_Details_Survey_Button", "Ship_Details_Disband_Button", "Ship_Details_Build_Button",
                        "Ship_Details_Upgrade_Button"},
                       1);
    FillDesignFigures(design);
    std::string readout;
    BuildShipDataReadout(&design, readout);
    SetFieldFormattedText(GetObjId("Ship_Details_Description_Text"), readout.c_str());
    SetFieldDisabled(GetObjId("Ship_Details_Report_Button"), 1, 1);
}

void CShipDetailsWnd::RefreshEmptyView() {
    SetFieldFormattedText(GetObjId("Ship_Details_Description_Text"), "");
    ShowModel(nullptr, -1);
    SetPictureFrame(GetObjId("Ship_Details_Type_Picture"), "");
    SetPictureFrame(GetObjId("Ship_Details_Race_Logo"), "");
    SetFieldText(GetObjId("Ship_Details_Name_Title"), "");
    SetFieldText(GetObjId("Ship_Details_Type_Title"), "");
    for (const char* name : kToggleButtons) {
        SetFieldChecked(GetObjId(name), 0);
    }
    SetFieldChecked(GetObjId("Ship_Details_Build_Button"), 0);
}

// Reads the checks from the ship's own flags, so they also follow changes made outside this screen
// once it is refreshed. The rally check means that a target rally point is set.
void CShipDetailsWnd::UpdateToggleChecks() {
    const classStarShip& ship = *m_ship;
    SetFieldChecked(GetObjId("Ship_Details_Sweep_Button"), ship.bSectorSweep != 0 ? 1 : 0);
    SetFieldChecked(GetObjId("Ship_Details_Retreat_Button"), ship.bAutoRetreat != 0 ? 1 : 0);
    SetFieldChecked(GetObjId("Ship_Details_Attack_Button"), ship.bAutoAttack != 0 ? 1 : 0);
    SetFieldChecked(GetObjId("Ship_Details_Guard_Button"), ship.bGuard != 0 ? 1 : 0);
    SetFieldChecked(GetObjId("Ship_Details_Sentry_Button"), ship.bSentry != 0 ? 1 : 0);
    SetFieldChecked(GetObjId("Ship_Details_Survey_Button"), ship.bAutoSurvey != 0 ? 1 : 0);
    SetFieldChecked(GetObjId("Ship_Details_Rally_Button"), ship.pTargetRallyPoint != nullptr ? 1 : 0);
}

void CShipDetailsWnd::SetButtonsDisabled(std::initializer_list<const char*> names, int32_t disabled) {
    for (const char* name : names) {
        SetFieldDisabled(GetObjId(name), disabled, 1);
    }
}

// Works from the widest lock to the narrowest: a foreign ship loses its order buttons at once, a
// starbase loses the orders meant for moving ships, and other ships get theirs according to what
// they can do.
void CShipDetailsWnd::UpdateShipButtons() {
    classStarShip& ship = *m_ship;
    if (m_foreign != 0) {
        SetButtonsDisabled({"Ship_Details_Sweep_Button", "Ship_Details_Retreat_Button", "Ship_Details_Attack_Button",
                            "Ship_Details_Rally_Button", "Ship_Details_Guard_Button", "Ship_Details_Sentry_Button",
                            "Ship_Details_Survey_Button", "Ship_Details_Disband_Button", "Ship_Details_Build_Button",
                            "Ship_Details_Upgrade_Button"},
                           1);
        return;
    }
    if (ship.GetStarbase() != nullptr) {
        SetButtonsDisabled({"Ship_Details_Sweep_Button", "Ship_Details_Retreat_Button", "Ship_Details_Attack_Button",
                            "Ship_Details_Guard_Button", "Ship_Details_Sentry_Button", "Ship_Details_Survey_Button",
                            "Ship_Details_Build_Button", "Ship_Details_Upgrade_Button"},
                           1);
    } else {
        SetButtonsDisabled({"Ship_Details_Sweep_Button", "Ship_Details_Retreat_Button", "Ship_Details_Guard_Button",
                            "Ship_Details_Sentry_Button", "Ship_Details_Upgrade_Button", "Ship_Details_Rally_Button"},
                           0);
        // Automatic attack is offered just to a ship whose attack is not 0, and automatic survey
        // to one with the survey ability.
        SetFieldDisabled(GetObjId("Ship_Details_Attack_Button"), ship.GetAttack(-1) == 0 ? 1 : 0, 1);
        SetFieldDisabled(GetObjId("Ship_Details_Survey_Button"), ship.HasAbility(kShipAbilitySurvey) != 0 ? 0 : 1, 1);
        UpdateBuildButton();
    }
    // m_foreign was set when the ship was chosen, while this test compares the owner and the
    // current player as they are now. If either has changed since then, the orders are locked
    // here.
    if (ship.GetOwner() == g_currentPlayer) {
        SetFieldDisabled(GetObjId("Ship_Details_Disband_Button"), 0, 1);
    } else {
        SetButtonsDisabled({"Ship_Details_Disband_Button", "Ship_Details_Sweep_Button", "Ship_Details_Retreat_Button",
                            "Ship_Details_Attack_Button", "Ship_Details_Guard_Button", "Ship_Details_Sentry_Button",
                            "Ship_Details_Survey_Button", "Ship_Details_Rally_Button", "Ship_Details_Build_Button",
                            "Ship_Details_Upgrade_Button"},
                           1);
    }
}

// Sets both the state and the caption of the one button that stands for several building orders,
// so each branch has to write both. Without a sector mapper the tile counts as having neither an
// asteroid field nor a mining base.
void CShipDetailsWnd::UpdateBuildButton() {
    classStarShip& ship = *m_ship;
    const uint32_t build = GetObjId("Ship_Details_Build_Button");
    CSectorMapper* mapper = ship.GetSectorMapper();
    auto* field = mapper != nullptr
                      ? static_cast<CAsteroidField*>(mapper->GetAsteroidFieldInTile(ship.GetTileX(), ship.GetTileY()))
                      : nullptr;
    auto* base =
        mapper != nullptr
            ? static_cast<CAsteroidFieldMiningBase*>(mapper->GetMiningBaseInTile(ship.GetTileX(), ship.GetTileY()))
            : nullptr;
    classGalaxy* galaxy = GetGalaxy();
    if (ship.IsSpaceTruck()) {
        // The order of these cases matters. A running construction comes first, so the button
        // offers to cancel it even on a tile with an asteroid field; the automatic improvement is
        // left for when nothing on the tile can be built or upgraded.
        if (ship.IsConstructing()) {
            SetFieldDisabled(build, 0, 1);
            SetFieldText(build, GameString(kDetailsTexts, "CancelImprovement"));
        } else if (field != nullptr) {
            const bool targeted = galaxy != nullptr && galaxy->IsAsteroidFieldTargeted(field->GetId()) != 0;
            SetFieldDisabled(build, targeted ? 1 : 0, 1);
            SetFieldText(build, GameString(kDetailsTexts, "BuildMiningBaseBtn"));
        } else if (base != nullptr && base->CanUpgrade(0) != 0) {
            const bool targeted = galaxy != nullptr && galaxy->IsAsteroidFieldTargeted(base->GetAsteroidFieldId()) != 0;
            // Improving needs a base of the same owner, a next module and a field that is not
            // already targeted. If one of these fails, the caption stays and the button is
            // disabled.
            const bool usable = base->GetOwner() == ship.GetOwner() && base->GetNextModule() != nullptr && !targeted;
            SetFieldDisabled(build, usable ? 0 : 1, 1);
            SetFieldText(build, GameString(kDetailsTexts, "ImproveMiningBaseBtn"));
        } else {
            SetFieldDisabled(build, 0, 1);
            const char* table = base != nullptr ? "ShipContextWnd" : kDetailsTexts;
            SetFieldText(build, GameString(table, ship.bAutoImprove != 0 ? "StopAutoImprove" : "AutoImprove"));
        }
        return;
    }
    // A ship that is not a space truck can build a starbase here, but not on a tile that holds an
    // asteroid field or a mining base.
    const bool usable = field == nullptr && base == nullptr && ship.CanConstructStarbase();
    SetFieldDisabled(build, usable ? 0 : 1, 1);
    SetFieldText(build, GameString(kDetailsTexts, "ConstructBtn"));
}

void CShipDetailsWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    if (classCivilization* civ = CivilizationOf(g_currentPlayer)) {
        // A race colour of 0 counts as not set and gives way to the general interface colour.
        SetTint(civ->Race().interfaceColor != 0 ? civ->Race().interfaceColor : GetInterfaceColor());
    }
    SetTintPending(0);
}

// A positive direction steps forward, any other backward. The owner is taken from the shown ship
// and not from the current player, so stepping through a foreign ship's list stays with that
// owner.
void CShipDetailsWnd::StepShip(int32_t direction) {
    classGalaxy* galaxy = GetGalaxy();
    if (m_ship == nullptr || galaxy == nullptr) {
        return;
    }
    const int32_t owner = m_ship->GetOwner();
    classStarShip* chosen = nullptr;
    if (direction > 0) {
        // The first candidate after the shown ship, wrapping to the front.
        bool past = false;
        // With the ships A, B and C and C shown, this loop finds nothing after C, and the next one
        // starts at the front and takes A. The second loop ends at the shown ship, so no ship is
        // looked at twice as a candidate.
        for (classStarShip* s = galaxy->GetFirstShip(); s != nullptr && chosen == nullptr;
             s = static_cast<classStarShip*>(s->GetNext())) {
            if (s == m_ship) {
                past = true;
            } else if (past && IsStepCandidate(s, owner)) {
                chosen = s;
            }
        }
        for (classStarShip* s = galaxy->GetFirstShip(); s != nullptr && s != m_ship && chosen == nullptr;
             s = static_cast<classStarShip*>(s->GetNext())) {
            if (IsStepCandidate(s, owner)) {
                chosen = s;
            }
        }
    } else {
        // The nearest candidate before the shown ship; from the head of the list, the last one.
        const bool atHead = galaxy->GetFirstShip() == m_ship;
        // Each candidate overwrites the one before it, so stopping at the shown ship leaves the
        // nearest one ahead of it. With A, B and C and C shown, that is B; with A shown, the loop
        // runs to the end and leaves C.
        for (classStarShip* s = galaxy->GetFirstShip(); s != nullptr; s = static_cast<classStarShip*>(s->GetNext())) {
            if (s == m_ship) {
                if (!atHead) {
                    break;
                }
                continue;
            }
            if (IsStepCandidate(s, owner)) {
                chosen = s;
            }
        }
    }
    if (chosen != nullptr && chosen != m_ship) {
        SetShip(chosen);
    }
}

// Needs a shown ship, which OnEvent checks. Each branch hands the setter the opposite of the
// present flag, and the checks are then read back from the ship, so they show what the setter
// really left.
void CShipDetailsWnd::ToggleOrder(const char* button) {
    classStarShip& ship = *m_ship;
    const std::string name = button;
    if (name == "Ship_Details_Sweep_Button") {
        ship.SetSectorSweep(ship.bSectorSweep == 0);
    } else if (name == "Ship_Details_Retreat_Button") {
        ship.SetAutoRetreat(ship.bAutoRetreat == 0);
    } else if (name == "Ship_Details_Attack_Button") {
        ship.SetAutoAttack(ship.bAutoAttack == 0);
    } else if (name == "Ship_Details_Guard_Button") {
        ship.SetGuard(ship.bGuard == 0);
    } else if (name == "Ship_Details_Sentry_Button") {
        ship.SetSentry(ship.bSentry == 0);
    } else if (name == "Ship_Details_Survey_Button") {
        if (ship.bAutoSurvey == 0) {
            ship.SetAutoSurvey(true);
        } else {
            ship.SetAutoSurvey(false);
            // Ending the automatic survey also clears the ship's orders.
            ship.ClearOrders(0);
        }
        // The map and the main screen are told of the survey change, since they may be showing
        // this ship as well.
        MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, &ship);
        InterfaceHooks().RefreshMainScreenContext();
    }
    UpdateToggleChecks();
}

// The screen is hidden before the command runs. What follows just keeps its controls up to date: a
// cancelled construction refreshes the whole view, while a flipped automatic improvement needs no
// more than a new caption.
void CShipDetailsWnd::RunBuild() {
    classStarShip& ship = *m_ship;
    Hide(1);
    switch (RunShipBuildCommand(ship, true)) {
    case ShipBuildOutcome::ConstructionCancelled:
        Refresh();
        break;
    case ShipBuildOutcome::AutoImproveFlipped:
        SetFieldText(GetObjId("Ship_Details_Build_Button"),
                     GameString(kDetailsTexts, ship.bAutoImprove != 0 ? "StopAutoImprove" : "AutoImprove"));
        break;
    default:
        break;
    }
}

// A return of 1 stops the event at this screen, and 0 is returned for the rest, handled clicks
// included. Stepping, toggles and Done are dealt with before the test for a ship; the orders after
// it can rely on having one.
int32_t CShipDetailsWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    if (StopsAtScreen(kind)) {
        return 1;
    }
    if (kind != wevent::ButtonClicked) {
        return 0;
    }
    const uint32_t control = code & 0xFFFF;
    // Control ids are compared by their low 16 bits, the part of the event code that names the
    // control. The id is cut to the same width, or an id with higher bits set would not match.
    auto is = [&](const char* name) { return control == (GetObjId(name) & 0xFFFF); };
    if (is("Ship_Details_Last_Ship")) {
        StepShip(-1);
        return 0;
    }
    if (is("Ship_Details_Next_Ship")) {
        StepShip(1);
        return 0;
    }
    for (const char* toggle : kToggleButtons) {
        if (is(toggle)) {
            // A toggle clicked without a ship is dropped here, so ToggleOrder does not meet a null
            // m_ship.
            if (m_ship != nullptr) {
                ToggleOrder(toggle);
            }
            return 0;
        }
    }
    if (is("Ship_Details_Done_Button")) {
        if (classGalaxy* galaxy = GetGalaxy()) {
            galaxy->PlayAlignmentClick(4);
        }
        Hide(1);
        return 0;
    }
    if (m_ship == nullptr) {
        return 0;
    }
    classStarShip* ship = m_ship;
    if (is("Ship_Details_Rally_Button")) {
        Hide(1);
        QueueRallyPointWindow(ship);
    } else if (is("Ship_Details_Upgrade_Button")) {
        Hide(1);
        OpenShipUpgradeFor(ship);
    } else if (is("Ship_Details_Build_Button")) {
        RunBuild();
    } else if (is("Ship_Details_Disband_Button")) {
        // A ship in a battle is not offered for decommissioning, but the screen closes all the
        // same.
        if (ship->pBattle == 0) {
            if (IsLivingFleet(ship)) {
                std::vector<classStarShip*> members;
                static_cast<CFleet*>(ship)->DisbandInto(members);
                AskDecommissionShips(members);
            } else {
                AskDecommissionShip(ship);
            }
        }
        Hide(1);
    } else if (is("Ship_Details_Report_Button")) {
        ShowShipReport(ship, 0);
        Hide(1);
    }
    return 0;
}

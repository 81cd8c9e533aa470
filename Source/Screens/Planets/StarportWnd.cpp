// The starport: the design list, the chosen design's figures and model, the planet's figures and
// orbit, and the build, purchase, launch and rally commands.
#include "Screens/Planets/StarportWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Graphics/LogoPath.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/Starbox.h"
#include "MapView/CameraControlWnd.h"
#include "MapView/GameScreen.h"
#include "MapView/ModelViewWindow.h"
#include "Planets/Colony.h"
#include "Rendra/BoundBox.h"
#include "Rendra/Camera.h"
#include "Rendra/SceneNode.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Screens/Planets/PlanetContextEntryWnd.h"
#include "Screens/Planets/PurchaseWnd.h"
#include "Screens/Planets/ShipInfoEntryWnd.h"
#include "Screens/Research/ComponentEntryWnd.h"
#include "Screens/Research/ShipComponentLists.h"
#include "Screens/Ships/ShipScreenRequests.h"
#include "Shell/CivManagerLink.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ObjectThumbnails.h"
#include "Shell/PlanetScreensLink.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Ships/StarShip.h"
#include "Window/AppHooks.h"
#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

#include <cstring>

namespace {
const char* const kStarportTexts = "StarportWnd";
constexpr uint32_t kStarportModelViewType = 12348;
constexpr uint32_t kStarportCameraControlType = 12349;
// Troops were loaded: the orbit changed.
constexpr uint32_t kStarportTroopsLoaded = 1066;
// The map view's event for a planet whose build changed.
constexpr int32_t kStarportBuildChanged = 1031;
// The main screen's panel mode of the civilization manager, which Done and Return may go back to.
constexpr int32_t kStarportReturnToCivManager = 5;
// Seconds the model view's camera takes to follow a turn or zoom.
constexpr float kStarportCameraSmoothing = 0.3f;

// Ties a control to the section and key of its text. CreateLayout walks the table below once, so a
// new fixed caption needs an entry there and no further code.
struct StarportCaption {
    const char* control;
    const char* section;
    const char* key;
};
// The titles of the combat figures take their texts from the "SDesignWnd" section, the others from
// this screen's own. StarPort_Orbit_Title gets the bare word for location here, and SetPlanet
// later replaces it with that word followed by the planet's name.
const StarportCaption kStarportCaptions[] = {
    {"StarPort_Screen_Discription_Title", kStarportTexts, "Prompt"},
    {"StarPort_Header_Back_Title", kStarportTexts, "Title"},
    {"StarPort_Ships_Title", kStarportTexts, "AvailableTypes"},
    {"StarPort_Selected_Title", kStarportTexts, "ShipDetails"},
    {"StarPort_Orbit_Title", kStarportTexts, "Location"},
    {"StarPort_Planet_Orbit_Title", kStarportTexts, "ShipsInOrbit"},
    {"StarPort_Attack_Title", "SDesignWnd", "AttackTitle"},
    {"StarPort_Defense_Title", "SDesignWnd", "DefenseTitle"},
    {"StarPort_Beam_Title", "SDesignWnd", "BeamTitle"},
    {"StarPort_Missile_Title", "SDesignWnd", "MissileTitle"},
    {"StarPort_Mass_Title", "SDesignWnd", "ProjectileTitle"},
    {"StarPort_Armor_Title", "SDesignWnd", "ArmorTitle"},
    {"StarPort_Shield_Title", "SDesignWnd", "ShieldTitle"},
    {"StarPort_Point_Title", "SDesignWnd", "PointDefenseTitle"},
    {"StarPort_Special_Title", "SDesignWnd", "SpecialAbilitiesTitle"},
    {"StarPort_Planet_Pop_Title", kStarportTexts, "Population"},
    {"StarPort_App_Title", kStarportTexts, "Approval"},
    {"StarPort_Planet_Influ_Title", kStarportTexts, "Influence"},
    {"StarPort_Planet_Rev_Title", kStarportTexts, "Revenue"},
    {"StarPort_Planet_Spend_Title", kStarportTexts, "Spending"},
    {"StarPort_Button_Close2", kStarportTexts, "Purchase"},
    {"StarPort_Button_Close3", kStarportTexts, "Cancel"},
    {"StarPort_Button_Close", kStarportTexts, "Done"},
    {"StarPort_Launch_Button", kStarportTexts, "LaunchShip"},
    {"StarPort_Build_Back", kStarportTexts, "Shipyard"},
    {"StarPort_Button_Back", kStarportTexts, "ReturnBtn"},
    {"StarPort_Button_Rally", kStarportTexts, "RallyPointBtn"},
    {"StarPort_Planet_Prev", kStarportTexts, "PreviousPlanetBtn"},
    {"StarPort_Planet_Next", kStarportTexts, "NextPlanetBtn"},
};
// The order matters: ShowDesignStats writes attacks to entries 0 to 2 and defences to entries 3 to
// 5, reaching the latter as 3 + i. Moving a name would put a figure under the wrong title.
const char* const kStarportValueFields[] = {"StarPort_Beam_Value",  "StarPort_Missile_Value", "StarPort_Mass_Value",
                                            "StarPort_Armor_Value", "StarPort_Shield_Value",  "StarPort_Point_Value"};

// Tabs count from 0 in the code but from 1 in the control names, so tab 0 is
// SDesign_Button_Filter_1 and tab 2 is SDesign_Button_Filter_3.
std::string StarportTabButton(int32_t tab) {
    return FormatText("SDesign_Button_Filter_%lu", static_cast<uint32_t>(tab + 1));
}
const char* StarportCurrency() {
    return GameString("GalaxySetup", "bc");
}
// The build line's colour: green up to 10 weeks, yellow-orange to 25, orange beyond.
uint32_t StarportBuildColour(int32_t turns) {
    // Both limits are inclusive: 10 weeks is still green, 11 and 25 are yellow-orange, 26 is
    // orange. ShowDesignStats deals with negative turns itself and never passes them here.
    if (turns <= 10) {
        return 0xFF33CC33u;
    }
    return turns <= 25 ? 0xFFFFCC00u : 0xFFFF6600u;
}
// The preference is read afresh on each call and defaults to 0. Show asks again, so a changed
// setting takes effect the next time the screen is shown.
bool StarportHidesStars() {
    return GameFolders().Preferences().GetInt("Interface", "HideNebulasAndStars", 0) == 1;
}
} // namespace

CStarportWnd::CStarportWnd(MWin* parent) : classEditFieldWin(parent) {
    // Both control types are registered in the constructor, ahead of CreateLayout, so that they
    // are known when the layout package is loaded and its controls are built.
    GetControlSet()->RegisterCustomType(kStarportModelViewType, &CreateModelViewControl, nullptr, nullptr,
                                        "ModelViewWindow");
    GetControlSet()->RegisterCustomType(kStarportCameraControlType, &CreateCameraControl, nullptr, nullptr,
                                        "CameraControl");
    // Called from a constructor, this runs CStarportWnd's own Hide even if a class is derived from
    // it. It also sets the return mode to 0.
    Hide(1);
    SetName("StarportWnd");
}

// The design rows are taken out of the list before the "nothing" row gives up the reference that
// CreateLayout took with AddRef, so a list that still exists is emptied first.
CStarportWnd::~CStarportWnd() {
    ReleaseDesignRows();
    if (m_nothingRow != nullptr) {
        m_nothingRow->Release();
        m_nothingRow = nullptr;
    }
}

// The picture is released and its name removed from the frame before the base class handles the
// loss. Before the layout is loaded there is no frame to clear, hence the check.
void CStarportWnd::OnLostDevice() {
    m_picture.Release();
    if (m_layoutLoaded) {
        SetPictureFrame(GetObjId("StarPort_Planet_Model"), "");
    }
    classEditFieldWin::OnLostDevice();
}

// Runs in the reverse order of OnLostDevice: the base class restores itself first, then the
// planet's picture is made again. Without a planet there is nothing to draw.
void CStarportWnd::OnResetDevice() {
    classEditFieldWin::OnResetDevice();
    if (m_layoutLoaded && m_planet != nullptr) {
        m_picture.Show(*this, GetObjId("StarPort_Planet_Model"), *m_planet);
    }
}

// Create, SetPlanet and Refresh all call this, so whichever comes first loads the controls. The
// flag is set before the loading starts, which makes a nested or later call return at once.
void CStarportWnd::CreateLayout() {
    if (m_layoutLoaded) {
        return;
    }
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\StarportWnd.dxpack", "StarPort_Screen_Back");
    for (const StarportCaption& caption : kStarportCaptions) {
        SetFieldText(GetObjId(caption.control), GameString(caption.section, caption.key));
    }
    for (int32_t tab = 0; tab < 3; ++tab) {
        const uint32_t id = GetObjId(StarportTabButton(tab).c_str());
        // The text keys count from 0 while the control names count from 1: SDesign_Button_Filter_1
        // shows the text "Filter0".
        SetFieldText(id, GameString(kStarportTexts, FormatText("Filter%lu", static_cast<uint32_t>(tab)).c_str()));
        if (auto* button = dynamic_cast<PushButtonWin*>(GetField(id))) {
            button->SetPushMode(0);
        }
    }
    m_modelView = dynamic_cast<CModelViewWindow*>(GetField(GetObjId("StarPort_Window")));
    if (m_modelView != nullptr) {
        m_modelView->Show();
        m_modelView->SetupCamera();
        if (ICamera* camera = m_modelView->GetCamera()) {
            camera->SetSmoothing(true, kStarportCameraSmoothing);
        }
        m_modelView->SetRotationSpeed(0.0002f);
        m_modelView->SetLight({0.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
        // The ship turns against the sky, unless the player hides it.
        if (CStarbox* sky = CreateStarbox(m_modelView->GetScene(), 2000, 50, false)) {
            CBoundBox bounds;
            bounds.Set(gfx::Vec3(-10000.0f, -10000.0f, -10000.0f), gfx::Vec3(10000.0f, 10000.0f, 10000.0f));
            sky->SetLocalBounds(&bounds);
            sky->SetHidden(StarportHidesStars());
            m_modelView->SetBackgroundNode(sky);
            // The local reference is given up only after the view has received the node. Show
            // later reaches the same sky through GetBackgroundNode, so no pointer to it is kept
            // here.
            sky->Release();
        }
    }
    if (MWin* camera = GetField(GetObjId("Camera_Control_Back"))) {
        camera->Show();
    }
    m_designList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("StarPort_Parts_ListBox_Field")));
    if (m_designList != nullptr) {
        // The design rows are reference counted: the list only shows them.
        m_designList->SetOwnsEntries(0);
        m_designList->Show();
        // One "nothing" row serves the screen's whole life. The extra reference keeps it alive
        // while the list is emptied and refilled, and FillDesignList puts it back at the top. Its
        // data of -1 lets OnEvent find it with FindEntryByData like a design row.
        m_nothingRow = new CComponentEntryWnd(m_designList, nullptr, "S0", 0);
        m_nothingRow->AddRef();
        m_nothingRow->SetNothing(1);
        m_nothingRow->SetEntryData(-1);
    }
    m_statsList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("StarPort_Stats_List_Back")));
    // The orbit list: rows of slots until the ten orbit slots are covered.
    m_orbitList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("StarPort_Planet_Listbox_Back")));
    if (m_orbitList != nullptr) {
        // Each row says how many slots it covers, and the next row starts after them. With four
        // slots to a row, the rows would start at 0, 4 and 8, and the loop would end at 12. A row
        // that reports no slots ends the loop, which would otherwise never advance.
        for (int32_t first = 0; first < kOrbitSlots;) {
            auto* row = new CPlanetContextEntryWnd(m_orbitList, this, first, &m_orbitLayout);
            m_orbitList->AppendEntry(row, 0, 0);
            if (row->GetSlotCount() <= 0) {
                break;
            }
            first += row->GetSlotCount();
        }
        m_orbitList->Layout();
    }
    // The purchase button starts enabled. From then on ShowDesignStats decides its state from the
    // chosen design, the colony and the treasury.
    SetFieldDisabled(GetObjId("StarPort_Button_Close2"), 0, 1);
}

// Returns 1 at once if the window already exists, so callers need not check. The controls are
// loaded before the base class creates the window.
int32_t CStarportWnd::Create() {
    if (IsCreated() != 0) {
        return 1;
    }
    CreateLayout();
    return classEditFieldWin::Create();
}

// Does nothing unless a tint is pending. The window is created first if need be, and the pending
// mark is cleared once the colour has been set.
void CStarportWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    if (IsCreated() == 0) {
        Create();
    }
    SetTint(GetInterfaceColor());
    SetTintPending(0);
}

// Showing does not fill the design list. Since Hide releases the rows, a caller that shows the
// screen again also needs Refresh to bring them back.
void CStarportWnd::Show() {
    if (IsCreated() == 0) {
        Create();
    }
    if (m_modelView != nullptr) {
        if (ISceneNode* sky = m_modelView->GetBackgroundNode()) {
            sky->SetHidden(StarportHidesStars());
        }
    }
    classEditFieldWin::Show();
}

// Besides hiding, this drops the design rows and resets the return mode. Code that still needs the
// mode must read it before calling Hide, as the Done and Return buttons in OnEvent do.
int32_t CStarportWnd::Hide(int32_t alsoParent) {
    const int32_t result = classEditFieldWin::Hide(alsoParent);
    if (IsCreated() != 0) {
        ReleaseDesignRows();
    }
    m_returnMode = 0;
    return result;
}

// Drops what points into the current game: the planet, the selected design, the rows, the picture
// and the model. The loaded layout stays, so the screen can be used for another game without
// building its controls again.
void CStarportWnd::ForgetGame() {
    ReleaseDesignRows();
    if (m_statsList != nullptr && HoldsWindow(*this, m_statsList)) {
        m_statsList->RemoveAllEntries();
    }
    m_planet = nullptr;
    m_selectedDesign = nullptr;
    m_picture.Release();
    if (m_modelView != nullptr) {
        m_modelView->RemoveModel();
    }
}

void CStarportWnd::ReleaseDesignRows() {
    // Torn down with its parent, the screen has lost its list before its destructor runs.
    if (m_designList != nullptr && HoldsWindow(*this, m_designList)) {
        m_designList->RemoveAllEntries();
    }
    // The list lets go of the rows before their references are released. In the other order it
    // could still point at rows that had been destroyed.
    ReleaseEntrySet(m_designRows);
}

// The slot is stored even if no civilization is found for it, and the colours then keep their
// previous values. Their order of base, trim and engine is the order in which Refresh hands them
// to the model view as colours 0, 1 and 2.
void CStarportWnd::SetCivilizationLook(int32_t civilizationSlot) {
    m_civilization = civilizationSlot;
    if (const classCivilization* civ = GameView::Civ(civilizationSlot)) {
        m_colours = {civ->Race().baseColor, civ->Race().trimColor, civ->Race().engineColor};
    }
}

// Sets the planet and its figures but leaves the design list and arrows alone, so StepPlanet
// follows it with Refresh. A null planet is stored and the texts stay as they were.
void CStarportWnd::SetPlanet(classPlanet* planet) {
    CreateLayout();
    m_planet = planet;
    if (planet == nullptr) {
        return;
    }
    // A negative slot means that no look has been set, so the owner's is taken. A slot set earlier
    // is kept, even for a planet with another owner.
    if (m_civilization < 0) {
        SetCivilizationLook(planet->GetOwner());
    }
    // Population is divided by 1000 and shown with two decimals in billions: 7250 reads as 7.25.
    SetFieldText(GetObjId("StarPort_Planet_Pop_Value"),
                 FormatText("%.2f %s", static_cast<double>(planet->GetPopulation()) / 1000.0,
                            GameString("Common", "BillionAbbreviation"))
                     .c_str());
    SetFieldText(GetObjId("StarPort_Planet_App_Value"), FormatText("%lu%%", planet->CalcApproval()).c_str());
    SetFieldText(GetObjId("StarPort_Planet_Influ_Value"),
                 FormatText("%lu %s", static_cast<int32_t>(planet->CalcInfluence()),
                            GameString("PlanetWnd", "InfluencePointsUnit"))
                     .c_str());
    SetFieldText(GetObjId("StarPort_Planet_Rev_Value"),
                 FormatText("%lu %s", planet->GetRevenue(), StarportCurrency()).c_str());
    SetFieldText(GetObjId("StarPort_Planet_Spend_Value"),
                 FormatText("%lu %s", planet->GetUpkeep(), StarportCurrency()).c_str());
    SetFieldText(GetObjId("StarPort_Planet_Calss_Title"),
                 FormatText("%lu", static_cast<uint32_t>(planet->GetEffectiveQuality())).c_str());
    SetFieldText(GetObjId("StarPort_Orbit_Title"),
                 FormatText("%s %s", GameString(kStarportTexts, "Location"), planet->GetName().c_str()).c_str());
    m_picture.Show(*this, GetObjId("StarPort_Planet_Model"), *planet);
    RefreshOrbitSlots();
}

// Rebuilds what depends on the planet and the look: arrows, model colours, design list and rally
// button. The selected design is kept, and FillDesignList selects it again in the new list.
void CStarportWnd::Refresh() {
    CreateLayout();
    const classGalaxy* galaxy = GameView::Galaxy();
    const int32_t owner = m_planet != nullptr ? m_planet->GetOwner() : -1;
    // A single search forward serves both arrows: if the owner has no next planet, there is no
    // previous one either, and both are disabled.
    const bool other = galaxy != nullptr && m_planet != nullptr &&
                       galaxy->GetNextPlanetOfCivilization(m_planet->GetId(), owner, 1) != nullptr;
    SetFieldDisabled(GetObjId("StarPort_Planet_Next"), other ? 0 : 1, 1);
    SetFieldDisabled(GetObjId("StarPort_Planet_Prev"), other ? 0 : 1, 1);
    // The selection returns to the first slot, so Launch acts on slot 0 until another one is
    // chosen.
    m_selectedSlot = 0;
    if (m_modelView != nullptr) {
        for (int32_t i = 0; i < 3; ++i) {
            const uint32_t packed = m_colours[static_cast<size_t>(i)];
            // The colour is packed as alpha, red, green and blue from the top byte down, and each
            // byte becomes a fraction of 255. For 0xFF3366CC this gives red 0.2, green 0.4, blue
            // 0.8 and alpha 1.0.
            m_modelView->SetModelColor(i, gfx::Color(static_cast<float>((packed >> 16) & 0xFF) / 255.0f,
                                                     static_cast<float>((packed >> 8) & 0xFF) / 255.0f,
                                                     static_cast<float>(packed & 0xFF) / 255.0f,
                                                     static_cast<float>((packed >> 24) & 0xFF) / 255.0f));
        }
    }
    FillDesignList();
    const classCivilization* civ = GameView::Civ(owner);
    // The button is disabled if the owner is unknown or has no rally points.
    SetFieldDisabled(GetObjId("StarPort_Button_Rally"), civ == nullptr || civ->CountRallyPoints() == 0 ? 1 : 0, 1);
    classEditFieldWin::Refresh();
}

// A lighter pass than Refresh: it renews the figures and the orbit but keeps the design rows, the
// tab and the selection.
void CStarportWnd::Update() {
    if (IsCreated() != 0) {
        ShowDesignStats();
        RefreshOrbitSlots();
    }
}

// Fills the list, completes its rows, then sets the tab and the selection. The selection comes
// last because it looks for a row that must already be there.
void CStarportWnd::FillDesignList() {
    if (m_designList == nullptr) {
        return;
    }
    const classCivilization* civ = GameView::Civ(m_civilization);
    ComponentListFill fill;
    fill.list = m_designList;
    fill.componentClass = 7;
    // The designs and their style come from the civilization set by SetCivilizationLook, which
    // need not be the planet's owner. Without a civilization or a style, the rows fall back to
    // prefix "S0" and index 0.
    fill.styleName = civ != nullptr && civ->GetShipStylePrefix() != nullptr ? civ->GetShipStylePrefix() : "S0";
    fill.styleIndex = civ != nullptr && civ->GetShipStyle() != nullptr ? civ->GetShipStyle()->GetIndex() : 0;
    fill.owner = m_civilization;
    ComponentListCategories categories;
    FillComponentList(fill, m_designRows, categories);
    classColony* colony = m_planet != nullptr ? m_planet->GetColony() : nullptr;
    // Designs without a picture file are drawn from their models once, into the texture cache, as
    // the design screen's lists do.
    ITavarinAppHooks* hooks = GetAppHooks();
    gfx::Device* device = hooks != nullptr ? hooks->GetDevice() : nullptr;
    for (CComponentEntryWnd* row : m_designRows) {
        if (device != nullptr && row->IsThumbnailWanted()) {
            row->DrawMissingThumbnail(device);
        }
        // A design the colony cannot produce shows no build time rather than "-1".
        if (classShipTypes* design = row->GetDesign(); design != nullptr && colony != nullptr) {
            // Progress is passed as 0, so the list shows the time for a ship begun from scratch.
            // ShowDesignStats counts the work already done, so the two figures can differ for the
            // ship now being built.
            const int32_t turns = colony->GetShipBuildTurns(design, 0);
            if (turns >= 0) {
                row->SetTurnsSuffix(turns);
            }
            row->SetNameMode(turns >= 0 ? 1 : 0);
        }
    }
    // Inserted after the fill and at index 0, so that the choice of building nothing stands above
    // the designs.
    if (m_nothingRow != nullptr) {
        m_designList->InsertEntry(m_nothingRow, 0, 0);
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    SelectTab(galaxy != nullptr ? galaxy->buildListTab : 0);
    m_designList->Layout();
    SelectDesign(m_selectedDesign);
}

// A tab outside 0 to 2 becomes 0. The choice is also written to the galaxy, where FillDesignList
// reads it back, so it outlasts the rows and the closing of the screen.
void CStarportWnd::SelectTab(int32_t tab) {
    if (tab < 0 || tab > 2) {
        tab = 0;
    }
    m_tab = tab;
    for (int32_t i = 0; i < 3; ++i) {
        if (auto* button = dynamic_cast<PushButtonWin*>(GetField(GetObjId(StarportTabButton(i).c_str())))) {
            button->SetLatched(i == tab ? 1 : 0);
        }
    }
    if (classGalaxy* galaxy = GameActions::Galaxy()) {
        galaxy->SetBuildListTab(tab);
    }
    if (m_designList != nullptr) {
        m_designList->SetGroupFilter(tab);
    }
}

// The design is remembered even if the list is missing or has no row for it. In the latter case
// the "nothing" row is selected instead, provided it is in the list at that moment, since
// ReleaseDesignRows takes it out.
void CStarportWnd::SelectDesign(classShipTypes* design) {
    m_selectedDesign = design;
    if (m_designList == nullptr) {
        return;
    }
    if (design == nullptr || m_designList->SelectEntryByData(design->designId, 1) == 0) {
        if (m_nothingRow != nullptr && m_nothingRow->GetList() == m_designList &&
            m_designList->IndexOfEntry(m_nothingRow) >= 0) {
            m_designList->SelectEntry(m_nothingRow, 1);
        }
    }
}

void CStarportWnd::ShowModelOf(CComponentEntryWnd* entry) {
    if (m_modelView == nullptr) {
        return;
    }
    classShipTypes* design = entry != nullptr ? entry->GetDesign() : nullptr;
    if (design == nullptr) {
        m_modelView->SetModel(nullptr);
        return;
    }
    // The model file named by the row is tried first. If it doesn't load, the view is given the
    // design itself, in the look of the set civilization or, if none is set, of the current
    // player.
    if (m_modelView->LoadShipModel(entry->GetModelFileName(), true, design->isTemplate) != gfx::kOk) {
        m_modelView->ShowShipDesign(design, m_civilization >= 0 ? m_civilization : g_currentPlayer);
    }
    // The ship carries the planet owner's race logo.
    const classCivilization* owner = m_planet != nullptr ? GameView::Civ(m_planet->GetOwner()) : nullptr;
    ISceneNode* node = m_modelView->GetModelNode();
    // The cast gives null for a missing node or one of another kind, and the logo is then skipped.
    if (auto* ship = dynamic_cast<CShipGraphic*>(node); ship != nullptr && owner != nullptr) {
        const LogoPathParts logo = SplitLogoPath(owner->logo);
        ship->SetCivLogo(logo.folder.c_str(), logo.name.c_str(), logo.extension.c_str());
        ship->ResetLogoFrames();
    }
    // The node obtained above carries a reference that must be given back here. The ship pointer
    // refers to the same object, so the release has to follow its last use.
    if (node != nullptr) {
        node->Release();
    }
}

// Choosing a row is a preview: it changes the model, the selection and the figures, not the
// colony. The order reaches the colony through SetBuildOrder when Done or Return is pressed.
void CStarportWnd::OnDesignEntryActivated(CComponentEntryWnd* entry) {
    ShowModelOf(entry);
    m_selectedDesign = entry != nullptr && entry->IsNothing() == 0 ? entry->GetDesign() : nullptr;
    ShowDesignStats();
}

// Without a list it returns before allocating a row, so ShowDesignStats can add its rows without
// checking first.
void CStarportWnd::AddStatRow(const char* titleKey, const std::string& value) {
    if (m_statsList == nullptr) {
        return;
    }
    auto* row = new CShipInfoEntryWnd(m_statsList, &m_statsLayout);
    row->SetInfo(GameString("GameScrStrings", titleKey), value.c_str());
    m_statsList->AppendEntry(row, 0, 0);
}

void CStarportWnd::ClearDesignTexts() {
    for (const char* field : kStarportValueFields) {
        SetFieldText(GetObjId(field), "");
    }
    SetFieldText(GetObjId("StarPort_Orbit_Title2"), "");
    SetFieldFormattedText(GetObjId("StarPort_Special_Text_Top"), "");
}

void CStarportWnd::ShowDesignStats() {
    const classGalaxy* galaxy = GameView::Galaxy();
    // The selected design is looked up again by name in the galaxy, and the figures come from the
    // design found there. If there is none, the screen behaves as if nothing were selected.
    classShipTypes* design = m_selectedDesign != nullptr && galaxy != nullptr
                                 ? galaxy->FindShipType(m_selectedDesign->GetName().c_str(), 1, 0)
                                 : nullptr;
    // Emptied before the check on the design, so that old figures vanish in both cases and new
    // rows are not added below them.
    if (m_statsList != nullptr) {
        m_statsList->RemoveAllEntries();
    }
    const uint32_t purchase = GetObjId("StarPort_Button_Close2");
    if (design == nullptr) {
        SetFieldDisabled(purchase, 1, 1);
        ClearDesignTexts();
        if (m_statsList != nullptr) {
            m_statsList->Layout();
        }
        return;
    }
    // Attack figures are stored in another order than the fields: beam is index 1, missile 2 and
    // mass 0. Defences already match their fields and use i directly.
    const int32_t attacks[] = {1, 2, 0};
    for (int32_t i = 0; i < 3; ++i) {
        SetFieldText(GetObjId(kStarportValueFields[i]),
                     FormatText("%d", static_cast<int32_t>(design->GetAttack(attacks[i]))).c_str());
        SetFieldText(GetObjId(kStarportValueFields[3 + i]),
                     FormatText("%d", static_cast<int32_t>(design->GetDefense(i))).c_str());
    }
    const ShipDesignStats& stats = design->currentStats;
    AddStatRow("string_Hitpoints", FormatText("%ld %s", stats.hitPoints, GameString(kStarportTexts, "HPUnits")));
    AddStatRow("string_cost", FormatText("%ld %s", stats.cost, StarportCurrency()));
    AddStatRow("Maintenance", FormatText("%ld %s", design->GetMaintenance(), StarportCurrency()));
    AddStatRow("string_Speed", FormatText("%ld %s", stats.speed, GameString(kStarportTexts, "ParsecsPerWeek")));
    // The stored range is divided by 15 and shown with one decimal, so 45 reads as 3.0 and 100 as
    // 6.7.
    AddStatRow("Range", FormatText("%.1f %s", static_cast<double>(design->GetTotalRange()) / 15.0,
                                   GameString(kStarportTexts, "RangeUnit")));
    AddStatRow("Sensor", FormatText("%ld %s", stats.sensorRange, GameString(kStarportTexts, "SensorUnit")));
    if (m_statsList != nullptr) {
        m_statsList->Layout();
    }
    std::string abilities;
    galaxy->DesignAbilityText(abilities, design);
    SetFieldFormattedText(GetObjId("StarPort_Special_Text_Top"), abilities.c_str());
    classColony* colony = m_planet != nullptr ? m_planet->GetColony() : nullptr;
    if (colony == nullptr) {
        return;
    }
    // Progress belongs to the ship the colony is building now. It counts only if that ship's name
    // matches the chosen design; any other design starts from 0.
    const int32_t progress =
        std::strcmp(colony->shipDesignName, design->GetName().c_str()) == 0 ? colony->shipProgress : 0;
    const int32_t turns = colony->GetShipBuildTurns(design, progress);
    // The line goes into its own control; the control behind it takes the colour of the build's speed.
    const uint32_t line = GetObjId("StarPort_Orbit_Title2");
    const uint32_t speed = GetObjId("StarPort_Build_Title_Back");
    // A negative count means the colony cannot produce the design. The line then says so in words,
    // with white behind it instead of one of the speed colours.
    if (turns < 0) {
        SetFieldText(line, FormatText("%s %s", GameString(kStarportTexts, "BuildTime"),
                                      GameString("PlanetWnd", "InfiniteBuildTime"))
                               .c_str());
        SetFieldTextColor(speed, 0xFFFFFFFFu);
    } else {
        SetFieldText(line, FormatText("%s %ld %s", GameString(kStarportTexts, "BuildTime"), turns,
                                      GameString("PlanetWnd", turns == 1 ? "WeekSingular" : "WeekPlural"))
                               .c_str());
        SetFieldTextColor(speed, StarportBuildColour(turns));
    }
    // Purchase is refused if the build needs no more turns, the owner is unknown, the treasury is
    // below 1, or the colony already has a purchased design. A negative turn count does not refuse
    // it by itself.
    const classCivilization* owner = GameView::Civ(m_planet->GetOwner());
    const bool refused =
        turns == 0 || owner == nullptr || owner->treasury < 1 || colony->purchasedDesignName[0] != '\0';
    SetFieldDisabled(purchase, refused ? 1 : 0, 1);
}

// Returns null if no row covers the slot or if there is no orbit list, because the loop condition
// tests the list before using it.
CPlanetContextEntryWnd* CStarportWnd::OrbitRowOf(int32_t slot) const {
    for (int32_t i = 0; m_orbitList != nullptr && i < m_orbitList->GetEntryCount(); ++i) {
        auto* row = dynamic_cast<CPlanetContextEntryWnd*>(m_orbitList->GetEntry(i));
        if (row != nullptr && row->HoldsSlot(slot)) {
            return row;
        }
    }
    return nullptr;
}

// Goes through the slots whether occupied or not, so a ship that has left is cleared from its slot
// together with its tooltip.
void CStarportWnd::RefreshOrbitSlots() {
    const classColony* colony = m_planet != nullptr ? m_planet->GetColony() : nullptr;
    if (colony == nullptr) {
        return;
    }
    const classCivilization* owner = GameView::Civ(m_planet->GetOwner());
    for (int32_t slot = 0; slot < kOrbitSlots; ++slot) {
        CPlanetContextEntryWnd* row = OrbitRowOf(slot);
        if (row == nullptr) {
            continue;
        }
        classStarShip* ship = m_planet->GetOrbitingShip(slot);
        if (ship == nullptr) {
            row->ClearSlot(slot);
            row->SetSlotToolTip(slot - row->GetFirstSlot(), "");
            continue;
        }
        // The picture uses the style and race of the planet's owner, but the ship's own owner is
        // passed as the last argument. With no planet owner the name stays empty.
        const std::string thumbnail =
            owner != nullptr
                ? EnsureObjectThumbnail(ship->pShipType, owner->GetShipStylePrefix(), owner->raceID, ship->GetOwner())
                : std::string();
        row->SetSlot(slot, thumbnail.c_str());
        // SetSlot takes the slot's number on the planet, SetSlotToolTip its place within the row.
        // Slot 6 in a row that starts at 4 is therefore tooltip 2.
        row->SetSlotToolTip(slot - row->GetFirstSlot(),
                            FormatText("%s\n%s: %ld/%ld", ship->GetName().c_str(), GameString("Units", "HPUnit"),
                                       ship->UpdateHitPoints(), ship->CalcMaxHitPoints())
                                .c_str());
    }
}

// Numbers outside the orbit are ignored. The rows don't know of one another, so they are all told
// the chosen slot and unlatch their others; this keeps a single slot latched across the list.
void CStarportWnd::SelectOrbitSlot(int32_t slot) {
    if (slot < 0 || slot >= kOrbitSlots) {
        return;
    }
    m_selectedSlot = slot;
    for (int32_t i = 0; m_orbitList != nullptr && i < m_orbitList->GetEntryCount(); ++i) {
        if (auto* row = dynamic_cast<CPlanetContextEntryWnd*>(m_orbitList->GetEntry(i))) {
            row->UnlatchOtherSlots(slot);
        }
    }
}

void CStarportWnd::LaunchSelectedShip() {
    classStarShip* ship = m_planet != nullptr ? m_planet->GetOrbitingShip(m_selectedSlot) : nullptr;
    if (ship == nullptr) {
        return;
    }
    // Ships that can colonize or carry troops go to the loading window first and stay in orbit for
    // now. Other ships leave at once, and the slots are redrawn.
    if (ship->CanColonize() || ship->HasAbility(kShipAbilityTroops) != 0) {
        PlanetScreens().OpenTroopLoading(m_planet, ship);
        return;
    }
    m_planet->RemoveOrbitingShip(ship);
    RefreshOrbitSlots();
}

// Gives the design to the colony, then tells the map view that the build changed. A null design,
// which stands for the "nothing" row, is passed on as it is.
void CStarportWnd::SetBuildOrder(classShipTypes* design) {
    classColony* colony = m_planet != nullptr ? m_planet->GetColony() : nullptr;
    if (colony == nullptr) {
        return;
    }
    colony->BuildShip(design, 0);
    MapViewHooks().NotifyMapViewObject(kStarportBuildChanged, m_planet);
}

// Moves to the owner's next planet for a positive direction, otherwise to the previous one. The
// choice made on the current planet is not stored; SetBuildOrder runs only for Done and Return.
void CStarportWnd::StepPlanet(int32_t direction) {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr || m_planet == nullptr) {
        return;
    }
    classPlanet* next = direction > 0
                            ? galaxy->GetNextPlanetOfCivilization(m_planet->GetId(), m_planet->GetOwner(), 1)
                            : galaxy->GetPreviousPlanetOfCivilization(m_planet->GetId(), m_planet->GetOwner(), 1);
    if (next == nullptr) {
        return;
    }
    SetPlanet(next);
    const classColony* colony = next->GetColony();
    // The selection must be the new planet's own build before Refresh runs, because Refresh
    // selects whatever is held here. Otherwise the previous planet's design would carry over.
    m_selectedDesign = colony != nullptr ? colony->FindBuildDesign() : nullptr;
    Refresh();
}

int32_t CStarportWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    // The camera panel's buttons turn and zoom the model view.
    if (kind >= modelviewevent::YawLeft && kind <= modelviewevent::ToggleRotation) {
        // The event is addressed again with the model view's id, so the view receives it as one of
        // its own.
        return m_modelView != nullptr ? m_modelView->OnEvent(this, EventCode(kind, m_modelView->GetId()), 0, 0) : 0;
    }
    if (StopsAtScreen(kind)) {
        return 1;
    }
    if (kind == kStarportTroopsLoaded) {
        RefreshOrbitSlots();
        return 1;
    }
    if (kind == kOrbitSlotChosenEvent) {
        SelectOrbitSlot(static_cast<int32_t>(p1));
        return 1;
    }
    if (kind == kOrbitSlotDoubleClickedEvent) {
        // The event's parameter is not used: the launch takes the slot that SelectOrbitSlot last
        // stored.
        LaunchSelectedShip();
        return 1;
    }
    if (kind == wevent::EntryActivated) {
        if (m_designList == nullptr) {
            return 0;
        }
        // The parameter holds the row's entry data, so -1 leads to the "nothing" row, whose
        // activation clears the selection.
        auto* entry = dynamic_cast<CComponentEntryWnd*>(m_designList->FindEntryByData(static_cast<int32_t>(p1)));
        if (entry == nullptr) {
            return 0;
        }
        OnDesignEntryActivated(entry);
        return 1;
    }
    if (kind != wevent::ButtonClicked) {
        return 0;
    }
    // The low 16 bits of the code name the button. The ids are cut to the same 16 bits before
    // comparing, or a longer id would never match.
    const uint32_t control = code & 0xFFFFu;
    auto is = [&](const char* name) { return control == (GetObjId(name) & 0xFFFFu); };
    for (int32_t tab = 0; tab < 3; ++tab) {
        if (is(StarportTabButton(tab).c_str())) {
            SelectTab(tab);
            return 0;
        }
    }
    const classColony* colony = m_planet != nullptr ? m_planet->GetColony() : nullptr;
    CGameScreen* screen = GetGameScreen();
    if (is("StarPort_Button_Close")) {
        // The order is stored before the panels change, so the screens refreshed below already
        // show the new build.
        SetBuildOrder(m_selectedDesign);
        const classPlanet* planet = m_planet;
        if (m_returnMode == kStarportReturnToCivManager && planet != nullptr) {
            // The manager's own refresh waits while the colony screens refresh; only the planet's
            // row of its colony list is refreshed.
            CivManagerLink().SetRefreshSuppressed(true);
            if (screen != nullptr) {
                screen->SetPanelMode(panelmode::CivManager, false);
            }
            RefreshVisibleColonyWindows(true);
            CivManagerLink().UpdatePlanetInList(planet->GetId());
            CivManagerLink().SetRefreshSuppressed(false);
        } else {
            if (screen != nullptr) {
                screen->SetPanelMode(panelmode::None, false);
            }
            const classGalaxy* galaxy = GameView::Galaxy();
            // The planet screens are refreshed only if this planet is the one selected on the map.
            if (planet != nullptr && galaxy != nullptr && galaxy->selectedObjectA == planet) {
                PlanetScreens().RefreshVisiblePlanetScreens();
            }
        }
        // Hiding comes last because it resets the return mode tested above.
        Hide(1);
        return 1;
    }
    if (is("StarPort_Button_Close3")) {
        // Cancel leaves the screen open and goes back to the design the colony is actually
        // building, or to nothing without a colony.
        m_selectedDesign = colony != nullptr ? colony->FindBuildDesign() : nullptr;
        Refresh();
        return 1;
    }
    if (is("StarPort_Launch_Button")) {
        LaunchSelectedShip();
        return 0;
    }
    if (is("StarPort_Button_Close2")) {
        if (m_selectedDesign != nullptr && colony != nullptr) {
            if (auto* purchase = dynamic_cast<CPurchaseWnd*>(FindCreatedScreen("CPurchaseWnd"))) {
                purchase->OpenForShip(m_selectedDesign, colony);
            }
        }
        return 0;
    }
    if (is("StarPort_Build_Back")) {
        Hide(1);
        if (screen != nullptr) {
            // The panel is first set to None and then to the shipyard, so the shipyard is opened
            // from an empty panel.
            screen->SetPanelMode(panelmode::None, false);
            screen->SetPanelMode(panelmode::ShipYard, false);
        }
        return 0;
    }
    if (is("StarPort_Button_Back")) {
        SetBuildOrder(m_selectedDesign);
        classPlanet* planet = m_planet;
        // The mode is copied before Hide sets it to 0, and the popup is queued with that copy.
        const int32_t mode = m_returnMode;
        if (planet != nullptr) {
            QueuePlanetPopup(planet, mode);
        }
        Hide(1);
        return 0;
    }
    if (is("StarPort_Button_Rally")) {
        if (m_planet != nullptr) {
            QueuePlanetRallyPointWindow(m_planet);
        }
        return 0;
    }
    if (is("StarPort_Planet_Next")) {
        StepPlanet(1);
        return 0;
    }
    if (is("StarPort_Planet_Prev")) {
        StepPlanet(-1);
        return 0;
    }
    return 0;
}

// The shipyard panel: its layout, the design list, the shown design, and its buttons.
#include "Screens/Research/ShipYardWnd.h"

#include "Civs/GameView.h"
#include "Screens/Research/ShipDesignStatRows.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/Galaxy.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/Starbox.h"
#include "MapView/CameraControlWnd.h"
#include "MapView/GameScreen.h"
#include "MapView/ModelViewWindow.h"
#include "Planets/Colony.h"
#include "Galaxy/Planet.h"
#include "Rendra/Camera.h"
#include "Rendra/SceneNode.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Screens/Research/ComponentEntryWnd.h"
#include "Screens/Research/ResearchScreenTint.h"
#include "Screens/Research/ResearchScreens.h"
#include "Screens/Research/ShipDesignFiles.h"
#include "Screens/Research/ShipDesignWindow.h"
#include "Screens/Research/TechTreeNode.h"
#include "Shell/MessageCatalogue.h"
#include "Ships/StarShip.h"

#include "Window/AppHooks.h"
#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/ListBoxWin.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

namespace {
// Section of the game texts that the panel's captions and button labels are read from.
const char* const kShipYardTexts = "ShipYardWnd";
// Control type numbers used for the model view and the camera panel. The constructor registers a
// factory under each, so both have to be known before LoadShipYardLayout loads the package that
// holds these controls.
constexpr uint32_t kShipYardModelViewType = 12348;
constexpr uint32_t kShipYardCameraType = 12349;
constexpr int32_t kShipYardFilters = 3;

// Pairs of control name and text key, in that order; LoadShipYardLayout unpacks each pair and
// writes the text into the control. A new caption needs only a new row here.
const char* const kShipYardCaptions[][2] = {
    {"ShipYard_Screen_Discription_Title", "Prompt"},
    {"ShipYard_Header_Back_Title", "ScreenTitle"},
    {"ShipYard_Ships_Title", "AvailableShips"},
    {"ShipYard_Selected_Title", "ShipDetails"},
    {"ShipYard_Defense_Title", "Defense"},
    {"ShipYard_Shield_Title", "Shield"},
    {"ShipYard_Armor_Title", "Armor"},
    {"ShipYard_Point_Title", "Point"},
    {"ShipYard_Attack_Title", "Attack"},
    {"ShipYard_Beam_Title", "Beam"},
    {"ShipYard_Missile_Title", "Missile"},
    {"ShipYard_Mass_Title", "Mass"},
    {"ShipYard_Special_Title", "SpecialAbilities"},
    {"ShipYard_Button_Close", "DoneBtn"},
    {"ShipYard_New_Button", "NewBtn"},
    {"ShipYard_Obsolete_Button", "ObsoleteBtn"},
    {"ShipYard_Delete_Button", "DeleteBtn"},
    {"ShipYard_Focus_Button", "FocusBtn"},
    {"ShipYard_Tab_Ships_Title", "ShipsTab"},
    {"ShipYard_Tab_Templates_Title", "TemplatesTab"},
};

// Filter indices start at 0 in the code but at 1 in the control names: index 0 gives
// "SDesign_Button_Filter_1", index 2 gives "SDesign_Button_Filter_3". The text keys "Filter0" to
// "Filter2" keep the index as it is.
std::string FilterButtonName(int32_t index) {
    return FormatText("SDesign_Button_Filter_%lu", static_cast<uint32_t>(index + 1));
}

int32_t ShipYardGameOption(const char* key, int32_t fallback) {
    return GameFolders().Preferences().GetInt("GameOptions", key, fallback);
}

// Does nothing while there is no game screen.
void AskPanelMode(int32_t mode) {
    if (CGameScreen* screen = GetGameScreen()) {
        screen->SetPanelMode(mode, false);
    }
}
} // namespace

CShipYardWnd::CShipYardWnd(MWin* parent) : classEditFieldWin(parent) {
    GetControlSet()->RegisterCustomType(kShipYardModelViewType, &CreateModelViewControl, nullptr, nullptr,
                                        "ModelViewWindow");
    GetControlSet()->RegisterCustomType(kShipYardCameraType, &CreateCameraControl, nullptr, nullptr, "CameraControl");
    Hide(1);
    SetName("ShipYardWnd");
}

CShipYardWnd::~CShipYardWnd() {
    ReleaseLists();
}

// Called from both Create and Refresh, whichever comes first; the flag lets the work happen once.
// It is raised before the package loads, so a call arriving during the load returns at once.
void CShipYardWnd::LoadShipYardLayout() {
    if (m_layoutLoaded) {
        return;
    }
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\ShipYardWnd.dxpack", "ShipYard_Screen_Back");
    for (const auto& [control, key] : kShipYardCaptions) {
        SetFieldText(GetObjId(control), GameString(kShipYardTexts, key));
    }
    for (int32_t i = 0; i < kShipYardFilters; ++i) {
        SetFieldText(GetObjId(FilterButtonName(i).c_str()),
                     GameString(kShipYardTexts, FormatText("Filter%lu", static_cast<uint32_t>(i)).c_str()));
    }
    // These buttons act as two radio groups, the tabs and the filters. Push mode goes with the
    // latched state that SetKind and SelectFilter set on them, so that one button of each group
    // stays down.
    for (const char* name : {"ShipYard_Tab_Ships", "ShipYard_Tab_Templates", "SDesign_Button_Filter_1",
                             "SDesign_Button_Filter_2", "SDesign_Button_Filter_3"}) {
        if (auto* button = dynamic_cast<PushButtonWin*>(GetField(GetObjId(name)))) {
            button->SetPushMode(1);
        }
    }
    // A control that is absent or of another type leaves a null pointer here, which is why the
    // other methods test these three members before use.
    m_partsList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("ShipYard_Parts_ListBox_Field")));
    m_statsList = dynamic_cast<ListBoxWin*>(GetField(GetObjId("ShipYard_Stats_List_Back")));
    m_modelView = dynamic_cast<CModelViewWindow*>(GetField(GetObjId("ShipYard_Window")));
    if (MWin* camera = GetField(GetObjId("Camera_Control_Back"))) {
        camera->Show();
    }
    if (m_modelView != nullptr) {
        m_modelView->Show();
        m_modelView->SetupCamera();
        m_modelView->SetRotationSpeed(0.0002f);
        m_modelView->SetLight(gfx::Vec3(0.0f, -1.0f, 0.0f), gfx::Color(1.0f, 1.0f, 1.0f, 1.0f));
        if (ICamera* camera = m_modelView->GetCamera()) {
            camera->SetSmoothing(true, 0.3f);
        }
        // The designs turn against the sky, unless the player hides it.
        if (CStarbox* sky = CreateStarbox(m_modelView->GetScene(), 2000, 50, false)) {
            sky->SetHidden(StarsHiddenByOption());
            m_modelView->SetBackgroundNode(sky);
            // Gives back the reference that came with the creation. The panel keeps no pointer of
            // its own; Show asks the view for the background node again.
            sky->Release();
        }
    }
}

// Answers 0 without doing anything when the window exists already. The layout is loaded before the
// base class creates the controls, and the first filter is latched last. Outside the templates tab
// that also sets the galaxy's build list tab to 0.
int32_t CShipYardWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadShipYardLayout();
    const int32_t result = classEditFieldWin::Create();
    SelectFilter(0, true);
    return result;
}

void CShipYardWnd::ApplyTint() {
    ApplyResearchScreenTint(*this);
}

// A slot without a civilization is ignored and the earlier choice stays.
void CShipYardWnd::SetCivilization(int32_t slot) {
    if (GameView::Civ(slot) != nullptr) {
        m_civilization = slot;
    }
}

// The window is created on first showing, and Refresh runs on each one, because Hide empties the
// list and it has to be filled again.
void CShipYardWnd::Show() {
    if (IsCreated() == 0) {
        ApplyTint();
        Create();
    }
    // A negative slot means that no civilization has been set yet; the current player's is then
    // taken.
    if (m_civilization < 0) {
        SetCivilization(g_currentPlayer);
    }
    // The option is read again at each showing, since the player may have changed it after the
    // star box was made.
    if (ISceneNode* sky = m_modelView != nullptr ? m_modelView->GetBackgroundNode() : nullptr) {
        sky->SetHidden(StarsHiddenByOption());
    }
    classEditFieldWin::Show();
    Refresh();
}

// Puts back the filter tabs remembered by SelectFilter or OpenForDesign. If the ship tab was 0 and
// OpenForDesign moved it to 2 for a player's own design, hiding returns the galaxy's tab to 0. The
// value -1 means nothing is remembered; both are reset to it at the end, so a second Hide leaves
// the tabs alone.
int32_t CShipYardWnd::Hide(int32_t alsoParent) {
    const int32_t result = classEditFieldWin::Hide(alsoParent);
    ReleaseLists();
    if (classGalaxy* galaxy = GameActions::Galaxy(); m_savedShipTab != -1 && galaxy != nullptr) {
        galaxy->SetBuildListTab(m_savedShipTab);
    }
    if (m_savedTemplateTab != -1) {
        m_templateFilter = m_savedTemplateTab;
    }
    m_savedShipTab = -1;
    m_savedTemplateTab = -1;
    return result;
}

// The list is emptied before the entries are released, so that it does not go on pointing at
// released entries. The entry set is released even when the list itself is gone.
void CShipYardWnd::ReleaseLists() {
    // Torn down with its parent, the screen has lost its list before its destructor runs.
    if (m_partsList != nullptr && HoldsWindow(*this, m_partsList)) {
        m_partsList->RemoveAllEntries();
    }
    ReleaseEntrySet(m_entrySet);
}

// Drops what refers to the running game: the entries, the two pointers to the shown design and its
// component, which the panel does not own, and the model in the view.
void CShipYardWnd::ForgetGame() {
    ReleaseLists();
    m_design = nullptr;
    m_definition = nullptr;
    if (m_modelView != nullptr) {
        m_modelView->RemoveModel();
    }
}

// Refills the panel for the current kind. The colours are set first, so that the model shown later
// by SelectFilter is loaded with them, and the designs are listed before SelectFilter, which
// selects the first entry of the filled list.
void CShipYardWnd::Refresh() {
    LoadShipYardLayout();
    if (m_modelView != nullptr) {
        if (const classCivilization* civ = GameView::Civ(GameView::PlayerSlot())) {
            const uint32_t colours[] = {civ->Race().baseColor, civ->Race().trimColor, civ->Race().engineColor};
            for (int32_t i = 0; i < 3; ++i) {
                // Colours are packed as 0xRRGGBB and each byte is scaled to 0..1. For example
                // 0x336699 gives 51/255 = 0.2, 102/255 = 0.4 and 153/255 = 0.6. Bits above the red
                // byte are ignored and alpha is set to 1.
                const uint32_t packed = colours[i];
                m_modelView->SetModelColor(i, gfx::Color(static_cast<float>((packed >> 16) & 0xFF) / 255.0f,
                                                         static_cast<float>((packed >> 8) & 0xFF) / 255.0f,
                                                         static_cast<float>(packed & 0xFF) / 255.0f, 1.0f));
            }
        }
    }
    // The third value is the disabled state: with the option at 0, its fallback, the button is
    // disabled; with any other value it is enabled.
    SetFieldDisabled(GetObjId("ShipYard_Focus_Button"), ShipYardGameOption("DesignShipsForPlayer", 0) != 0 ? 0 : 1, 1);
    ListDesigns();
    const classGalaxy* galaxy = GameView::Galaxy();
    // Each kind has its own filter: templates use the panel's m_templateFilter, ships the build
    // list tab kept in the galaxy, or 0 without a galaxy.
    SelectFilter(m_templates != 0 ? m_templateFilter : (galaxy != nullptr ? galaxy->buildListTab : 0), true);
    SetKind(m_templates);
    classEditFieldWin::Refresh();
}

// Switches between ships (0) and templates (1); any nonzero argument counts as 1. Only the tabs
// and the caption of the upgrade button change here. The list keeps its old contents until the
// caller runs ListDesigns or Refresh.
void CShipYardWnd::SetKind(int32_t templates) {
    m_templates = templates != 0 ? 1 : 0;
    if (auto* ships = dynamic_cast<PushButtonWin*>(GetField(GetObjId("ShipYard_Tab_Ships")))) {
        ships->SetLatched(m_templates == 0 ? 1 : 0);
    }
    if (auto* templatesTab = dynamic_cast<PushButtonWin*>(GetField(GetObjId("ShipYard_Tab_Templates")))) {
        templatesTab->SetLatched(m_templates);
    }
    SetFieldText(GetObjId("ShipYard_Upgrade_Button"),
                 GameString(kShipYardTexts, m_templates ? "UseBtn" : "UpgradeBtn"));
}

// Latches one filter button, stores the choice for the current kind, and shows the first design of
// that group. An index outside 0 to 2 is taken as 0. With remember set, the new choice becomes the
// one Hide puts back; OpenForDesign passes false to keep the tabs it saved beforehand.
void CShipYardWnd::SelectFilter(int32_t index, bool remember) {
    if (index < 0 || index >= kShipYardFilters) {
        index = 0;
    }
    for (int32_t i = 0; i < kShipYardFilters; ++i) {
        if (auto* button = dynamic_cast<PushButtonWin*>(GetField(GetObjId(FilterButtonName(i).c_str())))) {
            button->SetLatched(i == index ? 1 : 0);
        }
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    if (m_templates != 0) {
        m_templateFilter = index;
    } else if (classGalaxy* tabs = GameActions::Galaxy()) {
        tabs->SetBuildListTab(index);
    }
    // Runs after the tab has been stored above, so the remembered values are the new ones and a
    // later Hide keeps the player's own choice.
    if (remember) {
        m_savedShipTab = galaxy != nullptr ? galaxy->buildListTab : -1;
        m_savedTemplateTab = m_templateFilter;
    }
    m_filter = index;
    if (m_partsList != nullptr) {
        m_partsList->SetGroupFilter(index);
        m_partsList->ClearSelection();
        if (m_partsList->SelectFirstEntry() != 0) {
            ShowEntry(dynamic_cast<CComponentEntryWnd*>(m_partsList->GetSelectedEntry()));
        }
    }
}

// Fills the list with the designs of the current kind and prepares each entry. It neither selects
// an entry nor changes the shown design; SelectFilter and OpenForDesign do that.
void CShipYardWnd::ListDesigns() {
    if (m_partsList == nullptr) {
        return;
    }
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    ComponentListFill fill;
    fill.list = m_partsList;
    // Component class 7 holds the ship designs and 8 the templates; OnEvent accepts the same two
    // when an entry is activated.
    fill.componentClass = m_templates != 0 ? 8 : 7;
    // Without a civilization or a ship style the list falls back to style "S0" with index 0.
    fill.styleName = civ != nullptr && civ->GetShipStylePrefix() != nullptr ? civ->GetShipStylePrefix() : "S0";
    fill.styleIndex = civ != nullptr && civ->GetShipStyle() != nullptr ? civ->GetShipStyle()->GetIndex() : 0;
    fill.owner = g_currentPlayer;
    FillComponentList(fill, m_entrySet, m_categories);
    // Designs without a picture file are drawn from their models once, into the texture cache.
    ITavarinAppHooks* hooks = GetAppHooks();
    gfx::Device* device = hooks != nullptr ? hooks->GetDevice() : nullptr;
    for (CComponentEntryWnd* entry : m_entrySet) {
        // Drawing needs the graphics device; without one the entries are still listed, and the
        // wanted pictures are left for a later listing.
        if (device != nullptr && entry->IsThumbnailWanted()) {
            entry->DrawMissingThumbnail(device);
        }
        // The suffix is the number of living ships the current player has of this design.
        if (classShipTypes* design = entry->GetDesign(); design != nullptr && GameView::Galaxy() != nullptr) {
            entry->SetCountSuffix(GameView::Galaxy()->CountLivingShipsOfDesign(design->designId, g_currentPlayer));
            entry->SetNameMode(1);
        }
    }
    // The refilled list gets the current filter again, so that a listing after a deletion, say,
    // stays on the group the player was looking at.
    m_partsList->SetGroupFilter(m_filter);
}

// The list is cleared before the null test, so no design means an empty list.
void CShipYardWnd::ShowDesignStats(classShipTypes* design) {
    if (m_statsList != nullptr) {
        m_statsList->Clear();
    }
    if (design == nullptr) {
        return;
    }
    if (m_statsList != nullptr) {
        for (const std::string& line : ShipDesignStatRows(*design)) {
            m_statsList->AddItem(line.c_str(), 0, listplace::Last, 0, 0);
        }
    }
    // GetAttack takes 0 for mass, 1 for beam and 2 for missile; GetDefense takes 0 for armor, 1
    // for shield and 2 for point. The casts cut off any fraction, so 7.9 would be shown as 7.
    SetFieldText(GetObjId("ShipYard_Beam_Value"), FormatText("%d", static_cast<int32_t>(design->GetAttack(1))).c_str());
    SetFieldText(GetObjId("ShipYard_Missile_Value"),
                 FormatText("%d", static_cast<int32_t>(design->GetAttack(2))).c_str());
    SetFieldText(GetObjId("ShipYard_Mass_Value"), FormatText("%d", static_cast<int32_t>(design->GetAttack(0))).c_str());
    SetFieldText(GetObjId("ShipYard_Armor_Value"),
                 FormatText("%d", static_cast<int32_t>(design->GetDefense(0))).c_str());
    SetFieldText(GetObjId("ShipYard_Shield_Value"),
                 FormatText("%d", static_cast<int32_t>(design->GetDefense(1))).c_str());
    SetFieldText(GetObjId("ShipYard_Point_Value"),
                 FormatText("%d", static_cast<int32_t>(design->GetDefense(2))).c_str());
    // Without a galaxy the text stays empty, which clears the abilities of the design shown
    // before.
    std::string abilities;
    if (const classGalaxy* galaxy = GameView::Galaxy()) {
        galaxy->DesignAbilityText(abilities, design);
    }
    SetFieldFormattedText(GetObjId("ShipYard_Special_Text_Top"), abilities.c_str());
}

// Makes the entry's design the shown one, which the upgrade, obsolete and delete buttons then act
// on. A null entry clears both pointers. The model is loaded only for an entry with a design, so
// entry is not null inside the block.
void CShipYardWnd::ShowEntry(CComponentEntryWnd* entry) {
    m_definition = entry != nullptr ? entry->GetComponent() : nullptr;
    m_design = entry != nullptr ? entry->GetDesign() : nullptr;
    if (m_modelView != nullptr && m_design != nullptr) {
        // The entry's model file is tried first; if it cannot be loaded, the view builds the ship
        // from the design itself.
        if (m_modelView->LoadShipModel(entry->GetModelFileName(), true, m_templates) != gfx::kOk) {
            m_modelView->ShowShipDesign(m_design, g_currentPlayer);
        }
        // The design carries the player's logo.
        ISceneNode* node = m_modelView->GetModelNode();
        CShipDesignWindow::GivePlayerLogo(dynamic_cast<CShipGraphic*>(node));
        // GetModelNode hands out a reference, given back here once the logo has been set.
        if (node != nullptr) {
            node->Release();
        }
    }
    ShowDesignStats(m_design);
}

// Moves the panel to one design: kind, list, filter, then the entry. The kind comes first because
// ListDesigns and SelectFilter read it. The window is not shown here, and a Show afterwards runs
// Refresh, which selects the first entry of the group again.
void CShipYardWnd::OpenForDesign(classShipTypes* design) {
    if (design == nullptr) {
        return;
    }
    if (IsCreated() == 0) {
        ApplyTint();
        Create();
    }
    SetKind(design->isTemplate != 0 ? 1 : 0);
    ListDesigns();
    const classGalaxy* galaxy = GameView::Galaxy();
    // Both tabs are saved before SelectFilter overwrites one of them, so that Hide can undo the
    // jump to this design.
    m_savedShipTab = galaxy != nullptr ? galaxy->buildListTab : -1;
    m_savedTemplateTab = m_templateFilter;
    // Filter 2 holds the designs made by the player, filter 1 the others.
    SelectFilter(design->userDefined != 0 ? 2 : 1, false);
    if (m_partsList != nullptr) {
        // Entries are found by design id; when the design is not in the list, the first entry is
        // shown instead.
        if (m_partsList->SelectEntryByData(design->designId, 1) == 0) {
            m_partsList->SelectFirstEntry();
        }
        ShowEntry(dynamic_cast<CComponentEntryWnd*>(m_partsList->GetSelectedEntry()));
    }
}

// Retires the design and stops work that depends on it: the current player's colonies cancel their
// builds of it, and ships cancel upgrades to it. A null design is ignored, which lets the obsolete
// button call this without a test.
void CShipYardWnd::MarkObsolete(classShipTypes* design) {
    if (design == nullptr) {
        return;
    }
    design->MarkObsolete();
    ForgetDesignInDesignScreen(design);
    ListDesigns();
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy != nullptr) {
        for (classColony* colony : galaxy->colonies) {
            if (colony != nullptr && colony->planet != nullptr && colony->planet->GetOwner() == g_currentPlayer) {
                colony->CancelShipBuildOfDesign(design);
            }
        }
        // The list links plain nodes that are treated as ships by an unchecked cast. An upgrade
        // counts as running only while nUpgradeTurns is above 0, so a type id left on a ship with
        // no turns remaining is passed over.
        for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
            auto* ship = static_cast<classStarShip*>(node);
            if (ship->nUpgradeTurns > 0 && ship->nUpgradeTypeID == design->designId) {
                ship->CancelUpgrade();
            }
        }
    }
    // The buttons work on m_design, so it is cleared to keep them from acting on the retired
    // design.
    if (m_design == design) {
        m_design = nullptr;
        m_definition = nullptr;
    }
    InterfaceHooks().RefreshMainScreenContext();
}

void CShipYardWnd::DeleteDesign(classShipTypes* design) {
    classGalaxy* galaxy = GameActions::Galaxy();
    if (design == nullptr || galaxy == nullptr) {
        return;
    }
    // The entries of the design go first: the galaxy may free it.
    ForgetDesignInDesignScreen(design);
    DropDesignEntries(design);
    galaxy->DeleteUserDesign(design);
    // Listing again is needed because DropDesignEntries released all entries, not just those of
    // the deleted design.
    ListDesigns();
}

// Must run while the design still exists, as it reads its component to find the cached entry. The
// whole list is emptied, so the caller has to list the designs again if the panel stays visible.
void CShipYardWnd::DropDesignEntries(const classShipTypes* design) {
    ReleaseLists();
    if (design->designComponent != nullptr) {
        ShipDesignEntryCache().Remove(design->designComponent);
    }
    if (m_design == design) {
        m_design = nullptr;
        m_definition = nullptr;
    }
}

// Drops the panel's hold on a design. The list is refilled only while the panel is visible; a
// hidden one is filled by its next Show.
void CShipYardWnd::ForgetDesign(const classShipTypes* design) {
    if (design == nullptr) {
        return;
    }
    DropDesignEntries(design);
    if (IsCreated() != 0 && IsHiddenInTree() == 0) {
        ListDesigns();
    }
}

int32_t CShipYardWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    const uint32_t id = code & 0xFFFFu;
    // Control ids are compared by their low 16 bits, since the event code carries no more of them:
    // 0x12345 is matched as 0x2345.
    auto is = [this, id](const char* name) { return id == (GetObjId(name) & 0xFFFFu); };
    if (kind == wevent::EntryActivated) {
        if (m_partsList != nullptr) {
            // The first parameter is the activated entry's data, the same key OpenForDesign
            // searches by. If no entry has it, the selected one is used.
            auto* entry = dynamic_cast<CComponentEntryWnd*>(m_partsList->FindEntryByData(static_cast<int32_t>(p1)));
            if (entry == nullptr) {
                entry = dynamic_cast<CComponentEntryWnd*>(m_partsList->GetSelectedEntry());
            }
            const int32_t entryClass = entry != nullptr ? entry->GetComponentClass() : -1;
            if (entryClass == 7 || entryClass == 8) {
                ShowEntry(entry);
            }
        }
        return 0;
    }
    // The camera panel's buttons turn and zoom the model view.
    if (kind >= modelviewevent::YawLeft && kind <= modelviewevent::ToggleRotation) {
        return m_modelView != nullptr ? m_modelView->OnEvent(this, EventCode(kind, m_modelView->GetId()), 0, 0) : 0;
    }
    if (kind != wevent::ButtonClicked) {
        // Other events are not handled here; StopsAtScreen decides whether they are reported as
        // taken.
        return StopsAtScreen(kind) ? 1 : 0;
    }
    for (int32_t i = 0; i < kShipYardFilters; ++i) {
        if (is(FilterButtonName(i).c_str())) {
            SelectFilter(i, true);
            return 1;
        }
    }
    if (is("ShipYard_Focus_Button")) {
        ShowShipDesignFocusPanel();
    } else if (is("ShipYard_Button_Close")) {
        AskPanelMode(panelmode::None);
    } else if (is("ShipYard_New_Button") || is("ShipYard_Upgrade_Button")) {
        // The design screen starts a new design, or edits the shown one (a template as the start of
        // a new design).
        classShipTypes* design = is("ShipYard_Upgrade_Button") ? m_design : nullptr;
        AskPanelMode(panelmode::None);
        OpenShipDesignScreen(design);
    } else if (is("ShipYard_Obsolete_Button")) {
        // Ships of an obsolete design may be decommissioned; the player is asked.
        if (m_design != nullptr && CountPlayerShipsOfDesign(m_design) > 0) {
            AskDecommissionDeletedDesign(m_design);
        }
        MarkObsolete(m_design);
    } else if (is("ShipYard_Delete_Button")) {
        if (m_partsList != nullptr && m_partsList->GetSelectedEntry() != nullptr && m_design != nullptr) {
            // The game's and the mods' designs stay; the player's own is deleted once confirmed.
            if (m_design->userDefined == 0 || m_design->fromMod != 0) {
                ShowCannotDeleteDesign(m_design);
            } else {
                AskDeleteShipDesign(m_design);
            }
        }
    } else if (is("ShipYard_Tab_Ships")) {
        // The kind is set first because Refresh reads it to choose the component class and the
        // filter.
        SetKind(0);
        Refresh();
    } else if (is("ShipYard_Tab_Templates")) {
        SetKind(1);
        Refresh();
    }
    // Reached by all button clicks except those on the filters, which return above; a click on an
    // unknown button is also reported as handled.
    return 1;
}

// The ship design screen: its layout, the tabbed component lists, a design started from a hull,
// components placed with their fit test, the capacity bars, and saving a user design.
#include "Screens/Research/ShipDesignScreen.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/Galaxy.h"
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/ShipConfig.h"
#include "Graphics/Starbox.h"
#include "Rendra/BoundBox.h"
#include "MapView/CameraControlWnd.h"
#include "MapView/GameScreen.h"
#include "MapView/ModelViewWindow.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Screens/Research/ComponentEntryWnd.h"
#include "Screens/Research/ResearchScreenTint.h"
#include "Screens/Research/ResearchScreens.h"
#include "Screens/Research/ShipDesignPrompts.h"
#include "Screens/Research/ShipDesignStatRows.h"
#include "Screens/Research/ShipDesignWindow.h"
#include "Screens/Research/TechTreeNode.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/MessageCatalogue.h"
#include "Ships/ShipDesigner.h"

#include "Rendra/ResourceManager.h"
#include "Rendra/SceneNode.h"
#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/PushButtonWin.h"
#include "Window/SliderWin.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"
#include "Window/AppHooks.h"
#include "Window/DialWin.h"
#include "Window/ListBoxWin.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <strings.h>

namespace {
// Keeps three things in step while a ship is designed: the components of m_design, the records in
// m_placed and the parts attached in the model view. SwitchTab fills the component list from the
// shared entry cache; a chosen entry becomes m_current, which PlaceSelected or PlaceAtPoint
// attaches and adds to the design. RebuildSlots, ShowCapacity and ShowNeeded then redraw the strip
// and the bars, in that order, because the needed bar takes its range from the capacity bar.
// ResetToNewDesign comes before each hull or design that is loaded. SaveDesign hands m_design to
// the civilization and moves on to the shipyard.
const char* const kDesignTexts = "SDesignWnd";
constexpr uint32_t kDesignModelViewType = 12348;
constexpr uint32_t kDesignCameraType = 12349;
constexpr uint32_t kOverCapacityTint = 0xFFFF0000u;
constexpr int32_t kSizeSliderStart = 50;
// The middle of the 0 to 50 range, which stands for no spin: speed is (value - 25) * 0.1, so 50
// gives 2.5 and 0 gives -2.5 for the other direction.
constexpr int32_t kSpinSliderStart = 25;
// The part picture's camera: parts are about a unit across, so it comes within a fraction of a
// unit (the ship views keep ten units and more for hulls tens of units long).
constexpr float kPartViewNear = 0.05f, kPartViewFar = 200.0f;
constexpr float kPartViewLeast = 0.3f, kPartViewGreatest = 50.0f;
// Must match the scale of the size slider's start: 50 * 0.025 + 0.1 = 1.35. Otherwise a reset part
// and the slider would disagree.
constexpr float kResetPartScale = 1.35f;
// The order yaw, pitch, roll is the one DialOrientation and ShowOrientation index by.
const char* const kDesignDials[] = {"SDesign_Dial_Yaw", "SDesign_Dial_Pitch", "SDesign_Dial_Roll"};
// Box i stands for spin axis i + 1; axis 0 in the view means no spin.
const char* const kSpinBoxes[] = {"SDesign_Rotate_X_Checkbox", "SDesign_Rotate_Y_Checkbox",
                                  "SDesign_Rotate_Z_Checkbox"};

// The design a ship or template component stands for: its link, else (a definition entered
// without its design) the galaxy's design or template of its name.
classShipTypes* DesignOfComponent(const CComponentDef& component) {
    if (component.linkedDesign != nullptr) {
        return component.linkedDesign;
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr) {
        return nullptr;
    }
    // Class 8 is looked up among the templates, whatever else comes here among the ship designs.
    return component.GetClass() == 8 ? galaxy->FindShipTemplate(component.GetName(), 1, 0)
                                     : galaxy->FindShipType(component.GetName(), 1, 0);
}

// Whether placing or removing the component changes what the Modules tab lists: a driver or an
// atlas with strength, or a module granting colonise, trade, troops, starbases or space trucks.
bool ChangesModuleList(const CComponentDef& component) {
    const int32_t componentClass = component.GetClass();
    if (componentClass != 0 && componentClass != 10 && componentClass != 11) {
        return false;
    }
    ShipDesignStats stats;
    // The stats start fresh, so they hold what this one component contributes and nothing of the
    // design's totals.
    classShipTypes::ReadAbilityFlags(component, stats);
    if (componentClass == 11) {
        return stats.driverStrength > 0;
    }
    if (componentClass == 10) {
        // A rating other than 0 is enough, a negative one included.
        return std::any_of(stats.battleRatings.begin(), stats.battleRatings.end(), [](int32_t v) { return v != 0; });
    }
    constexpr uint32_t kListChanging = ShipAbility::Colonize | ShipAbility::Trade | ShipAbility::Troops |
                                       ShipAbility::ConstructStarbase | ShipAbility::SpaceTruck;
    return (stats.abilityFlags & kListChanging) != 0;
}

// Indexed by tab number from kHullTab to kExtrasTab, like the titles below; a new tab needs an
// entry in both tables at the same place.
const char* const kDesignTabs[] = {"SDesign_Hull_Button",       "SDesign_Weapons_Button", "SDesign_Defense_Button",
                                   "SDesign_Propulsion_Button", "SDesign_Modules_Button", "SDesign_Bling_Button"};
const char* const kDesignListTitles[] = {"AvailableHulls",   "AvailableWeapons", "AvailableDefenses",
                                         "AvailableEngines", "AvailableModules", "AvailableExtras"};
const char* const kDesignCaptions[][2] = {
    {"SDesign_Button_Save", "Save"},
    {"SDesign_Button_Clear", "Clear"},
    {"SDesign_Button_Close", "Done"},
    {"SDesign_Button_Place", "Place"},
    {"SDesign_Button_Remove", "Remove"},
    {"SDesign_Button_Move", "Move"},
    {"SDesign_Hull_Title", "Hull"},
    {"SDesign_Weapon_Title", "Weapons"},
    {"SDesign_Defense_Button_Title", "Defenses"},
    {"SDesign_Engine_Title", "Propulsion"},
    {"SDesign_Module_Button_Title", "Modules"},
    {"SDesign_Extra_Title", "Extras"},
    {"SDesign_Header_Back_Title", "Title"},
    {"SDesign_Class_Title", "ClassTitle"},
    {"SDesign_Attack_Title", "AttackTitle"},
    {"SDesign_Defense_Title", "DefenseTitle"},
    {"SDesign_Beam_Title", "BeamTitle"},
    {"SDesign_Missile_Title", "MissileTitle"},
    {"SDesign_Mass_Title", "ProjectileTitle"},
    {"SDesign_Armor_Title", "ArmorTitle"},
    {"SDesign_Shield_Title", "ShieldTitle"},
    {"SDesign_Point_Title", "PointDefenseTitle"},
    {"SDesign_Special_Title", "SpecialAbilitiesTitle"},
    {"SDesign_Button_Rotation", "Animate"},
    {"SDesign_Button_Favorite", "Favorite"},
    {"SDesign_Rotation_Title", "RotateOn"},
    {"SDesign_Rotate_X_Title", "XAxis"},
    {"SDesign_Rotate_Y_Title", "YAxis"},
    {"SDesign_Rotate_Z_Title", "ZAxis"},
    {"SDesign_Rotation_Speed_Title", "Speed"},
    {"SDesign_Button_Refresh", "ResetComponent"},
    {"SDesign_Button_All", "ShowAll"},
    {"SDesign_Button_Componets", "ShowComponents"},
    {"SDesign_Button_Extras", "ShowExtras"},
};
} // namespace

// The control types are registered before LoadDesignLayout loads the package, whose controls it
// then casts to these window classes. The layout itself waits until Create.
CShipDesignScreen::CShipDesignScreen(MWin* parent) : classEditFieldWin(parent) {
    RegisterShipDesignWindowType(*GetControlSet());
    GetControlSet()->RegisterCustomType(kDesignModelViewType, &CreateModelViewControl, nullptr, nullptr,
                                        "ModelViewWindow");
    GetControlSet()->RegisterCustomType(kDesignCameraType, &CreateCameraControl, nullptr, nullptr, "CameraControl");
    Hide(1);
    SetName("ShipDesignScreen");
}

CShipDesignScreen::~CShipDesignScreen() {
    // Torn down with its parent, the screen has lost its list before this runs.
    if (m_list != nullptr && HoldsWindow(*this, m_list)) {
        m_list->RemoveAllEntries();
    }
    // The references go back after the list has let its entries go, so the list is not left
    // holding entries that this release may destroy.
    ReleaseEntrySet(m_entrySet);
}

std::string CShipDesignScreen::StyleName() const {
    // The player's style names its models by its prefix ("DE_Hull_Small.x").
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    if (civ != nullptr && civ->GetShipStylePrefix() != nullptr) {
        return civ->GetShipStylePrefix();
    }
    // Without a civilization or a prefix the name comes from the style index, for example "S0"
    // when there is no style either.
    return FormatText("S%ld", StyleIndex());
}

int32_t CShipDesignScreen::StyleIndex() const {
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    return civ != nullptr && civ->GetShipStyle() != nullptr ? civ->GetShipStyle()->GetIndex() : 0;
}

// Loads the package once and keeps pointers to the controls used most. A control missing from the
// layout leaves its pointer null, which is why the other methods test these pointers before use.
void CShipDesignScreen::LoadDesignLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // Has to be set before the end of this method: ResetToNewDesign returns early while the flag
    // is false and would leave the new design's texts and bars unset.
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\ShipDesignWnd.dxpack", "SDesign_Screen_Back");
    for (const auto& [control, key] : kDesignCaptions) {
        SetFieldText(GetObjId(control), GameString(kDesignTexts, key));
    }
    m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("SDesign_Parts_ListBox_Field")));
    if (m_list != nullptr) {
        // A click on the part already chosen takes another of it to place.
        m_list->SetListStyle(m_list->GetListStyle() | customlistflag::ReselectNotifies);
    }
    m_view = dynamic_cast<CShipDesignWindow*>(GetField(GetObjId("SDesign_Window")));
    m_capacityBar = dynamic_cast<SliderWin*>(GetField(GetObjId("SDesign_SlotBar_Value")));
    m_neededBar = dynamic_cast<SliderWin*>(GetField(GetObjId("SDesign_SlotBar_Needed_Value")));
    m_slots = dynamic_cast<CCustomListBox*>(GetField(GetObjId("SDesign_Slots_ListGrid")));
    if (m_slots != nullptr) {
        // The placed parts run in one row, scrolled by the arrows at its ends.
        m_slots->SetHorizontal(1);
    }
    // The arrows scroll the row; its bar only shows where the row stands.
    if (MWin* bar = GetField(GetObjId("SDesign_ListGrid_Scroll"))) {
        bar->AddFlags(wflag::MouseTransparent);
        bar->Hide(0);
        if (auto* slider = dynamic_cast<SliderWin*>(bar)) {
            slider->SetValue(0);
        }
    }
    m_partPicture = dynamic_cast<CModelViewWindow*>(GetField(GetObjId("SDesign_Part_Picture_Static")));
    if (m_partPicture != nullptr) {
        m_partPicture->Show();
        m_partPicture->SetZoomLimits(kPartViewLeast, kPartViewGreatest);
        m_partPicture->SetClipPlanes(kPartViewNear, kPartViewFar);
    }
    if (auto* size = dynamic_cast<SliderWin*>(GetField(GetObjId("SDesign_Size_Slider_Back")))) {
        // Positions 0 to 100 stand for scales 0.1 to 2.6, by the formula in SliderScale.
        size->SetRange(100, 0);
        size->SetValue(kSizeSliderStart);
    }
    if (auto* speed = dynamic_cast<SliderWin*>(GetField(GetObjId("SDesign_Rotation_Slider_Back")))) {
        speed->SetRange(50, 0);
        speed->SetValue(kSpinSliderStart);
    }
    for (const char* control : {"SDesign_Button_All", "SDesign_Button_Componets", "SDesign_Button_Extras"}) {
        if (auto* button = dynamic_cast<PushButtonWin*>(GetField(GetObjId(control)))) {
            button->SetPushMode(1);
        }
    }
    if (m_view != nullptr) {
        m_view->Show();
        m_view->SetupCamera();
        m_view->SetRotationSpeed(0.0f);
        // The ship is designed against the sky, unless the player hides it.
        if (CStarbox* sky = CreateStarbox(m_view->GetScene(), 2000, 50, false)) {
            CBoundBox bounds;
            bounds.Set(gfx::Vec3(-10000.0f, -10000.0f, -10000.0f), gfx::Vec3(10000.0f, 10000.0f, 10000.0f));
            sky->SetLocalBounds(&bounds);
            sky->SetHidden(StarsHiddenByOption());
            m_view->SetBackgroundNode(sky);
            // The view has been given the node, so the reference from its creation is returned
            // here. Show finds the sky again through GetBackgroundNode.
            sky->Release();
        }
    }
    // The design view does not turn on its own: the camera panel offers the background switch in
    // place of the turning one.
    if (auto* camera = dynamic_cast<CCameraControlWnd*>(GetField(GetObjId("Camera_Control_Back")))) {
        camera->Show();
        camera->ShowPointsToggle();
    }
    for (const char* tab : kDesignTabs) {
        if (auto* button = dynamic_cast<PushButtonWin*>(GetField(GetObjId(tab)))) {
            button->SetPushMode(1);
        }
    }
    // Reads the favourites file now, because SwitchTab hands m_favorites to the list fill directly
    // and not through this method.
    Favorites();
    ResetToNewDesign();
}

// The file is read once for the screen's life. A second read would bring back names that entries
// have already taken out of the waiting list.
CComponentFavorites& CShipDesignScreen::Favorites() {
    if (!m_favoritesRead) {
        m_favoritesRead = true;
        m_favorites.Load(ComponentFavoritesPath());
    }
    return m_favorites;
}

bool CShipDesignScreen::WriteFavorites() {
    // A screen never created may not have read the file yet, and saving then could write a list
    // without the names the file holds. False also means that the write failed.
    if (IsCreated() == 0) {
        return false;
    }
    // Collect merges the marks of the cached entries into the waiting names and replaces the list,
    // so the cache must still be filled when this runs.
    m_favorites.Collect(ShipDesignEntryCache().FavoriteNames());
    return m_favorites.Save(ComponentFavoritesPath());
}

int32_t CShipDesignScreen::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadDesignLayout();
    return classEditFieldWin::Create();
}

void CShipDesignScreen::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    ApplyResearchScreenTint(*this);
    // The lists are filled anew in the new colours, and every cached entry draws its picture again.
    m_activeTab = -1;
    for (const auto& [component, entry] : ShipDesignEntryCache().Entries()) {
        // Entries are drawn again in the whole shared cache, not just in the current list, because
        // later tab switches take entries from there without making them anew.
        entry->RefreshThumbnail(1);
    }
}

// On first use the colours and the layout come before the base class shows the window. The view
// colours, dial steps and lists are then brought up to date on each showing, and the screen starts
// on the hull tab.
void CShipDesignScreen::Show() {
    if (IsCreated() == 0) {
        ApplyTint();
        Create();
    }
    // The player may have hidden the stars in the options since the screen last showed.
    ISceneNode* sky = m_view != nullptr ? m_view->GetBackgroundNode() : nullptr;
    if (sky != nullptr && StarsHiddenByOption()) {
        sky->SetHidden(true);
    }
    classEditFieldWin::Show();
    // The ship and the chosen part in the player's colours.
    const std::array<gfx::Color, 3> colours = CivilizationShipColours(g_currentPlayer);
    if (m_view != nullptr) {
        m_view->SetColors(colours[0], colours[1], colours[2]);
    }
    if (m_partPicture != nullptr) {
        for (int32_t i = 0; i < 3; ++i) {
            m_partPicture->SetModelColor(i, colours[static_cast<size_t>(i)]);
        }
    }
    // The dials snap by the step the player chose (90, 45, 30, 15, 10, 5 degrees, or freely).
    constexpr float kSnapSteps[] = {90.0f, 45.0f, 30.0f, 15.0f, 10.0f, 5.0f, 0.0f};
    // The setting picks a step by index: 1 gives 45 degrees, and 6, the default, gives 0 for free
    // turning. Values outside 0 to 6 are pulled to the nearest end, so the table is never read
    // beyond it.
    const int32_t choice = std::clamp(GameFolders().Preferences().GetInt("Interface", "RotateParts", 6), 0, 6);
    for (const char* name : kDesignDials) {
        if (auto* dial = dynamic_cast<DialWin*>(GetField(GetObjId(name)))) {
            dial->SetSnapStep(kSnapSteps[choice]);
        }
    }
    UpdateButtons();
    // With no active tab, the call below fills the hull list anew. If the hull tab still counted
    // as active, it would be taken as a second press and would only clear the filter.
    m_activeTab = -1;
    SwitchTab(kHullTab);
}

// Remembers the filter of the tab being left, latches the new tab's button, fills the list and
// applies the filter remembered for the new tab. Callers that need the same tab filled again set
// m_activeTab to -1 first.
void CShipDesignScreen::SwitchTab(int32_t tab) {
    if (tab < kHullTab || tab > kExtrasTab || m_list == nullptr) {
        return;
    }
    // The tab left keeps the filter the player had latched there (the Extras tab starts on its first).
    const int32_t previous = m_activeTab;
    if (previous < kHullTab || previous > kExtrasTab) {
        m_tabFilters[kExtrasTab] = 0;
    } else {
        // Must be read before the loop below unlatches the filter buttons, as their latch is the
        // only record of the filter in use.
        m_tabFilters[static_cast<size_t>(previous)] = LatchedFilter();
        for (int32_t i = 0; i < 6; ++i) {
            if (auto* button = dynamic_cast<PushButtonWin*>(
                    GetField(GetObjId(FormatText("SDesign_Button_Filter_%d", i + 1).c_str())))) {
                button->SetLatched(0);
            }
        }
    }
    for (int32_t i = kHullTab; i <= kExtrasTab; ++i) {
        if (auto* button = dynamic_cast<PushButtonWin*>(GetField(GetObjId(kDesignTabs[i])))) {
            button->SetLatched(i == tab ? 1 : 0);
        }
    }
    if (tab == previous) {
        // The active tab pressed again shows all of its entries.
        m_tabFilters[static_cast<size_t>(tab)] = -1;
        // Group 0 shows every entry. The list keeps its entries, so a second press costs no new
        // fill.
        m_list->SetGroupFilter(0);
        return;
    }
    m_activeTab = tab;
    SetFieldText(GetObjId("SDesign_Parts_Title"), GameString(kDesignTexts, kDesignListTitles[tab]));
    const int32_t n = StyleIndex();
    ComponentListFill fill;
    fill.list = m_list;
    fill.design = m_design.get();
    fill.favorites = &m_favorites;
    // One fill per class and style. A call with append false starts the list over and releases the
    // previous entry set; the calls after it add to the same m_entrySet and m_categories.
    auto add = [&](int32_t componentClass, const std::string& style, int32_t index, bool append) {
        fill.componentClass = componentClass;
        fill.styleName = style;
        fill.styleIndex = index;
        fill.append = append;
        FillComponentList(fill, m_entrySet, m_categories);
    };
    // Parts are modelled per style index ("S3_Laser.x"), with the base style "S0" for every style
    // that has no model of its own; hulls and structures by the style's prefix ("ZZ_Hull_Small.x").
    const std::string partStyle = FormatText("S%ld", n);
    auto inStyles = [&](const std::vector<int32_t>& classes, bool first) {
        // Only the first fill of a tab starts the list over. With style 3 the modules tab makes 18
        // fills: six classes in "S3", six in "S0" and six in "S99".
        bool append = !first;
        for (int32_t componentClass : classes) {
            add(componentClass, partStyle, n, append);
            append = true;
        }
        // For style 0 the first pass has already listed "S0", and a second pass would list the
        // same parts twice.
        if (n != 0) {
            for (int32_t componentClass : classes) {
                add(componentClass, "S0", 0, true);
            }
        }
        for (int32_t componentClass : classes) {
            add(componentClass, "S99", 99, true);
        }
    };
    switch (tab) {
    case kHullTab:
        add(6, StyleName(), n, false);
        add(6, "S99", 99, true);
        break;
    case kWeaponsTab:
        inStyles({1}, true);
        break;
    case kDefensesTab:
        inStyles({2}, true);
        break;
    case kPropulsionTab:
        inStyles({3}, true);
        break;
    case kModulesTab:
        inStyles({4, 11, 12, 10, 5, 0}, true);
        break;
    default:
        add(9, StyleName(), n, false);
        add(9, "S99", 99, true);
        add(9, "S100", 100, true);
        for (int32_t index = 0; index <= 5; ++index) {
            // The player's own style was listed first, so it is left out here: with style 2 the
            // loop adds 0, 1, 3, 4 and 5.
            if (index != n) {
                add(9, FormatText("S%lu", static_cast<uint32_t>(index)), index, true);
            }
        }
        // The fourth button shows the favourite structures.
        m_categories.buttons[3] = "StructureFavorites";
        // Button 3 shows group 4, since a button shows the group one above its index.
        // RegroupStructures puts the marked structures into that same group.
        m_categories.groups["StructureFavorites"] = 4;
        break;
    }
    // Thumbnails without a picture file are drawn from the models once, into the texture cache.
    ITavarinAppHooks* hooks = GetAppHooks();
    gfx::Device* device = hooks != nullptr ? hooks->GetDevice() : nullptr;
    for (CComponentEntryWnd* entry : m_entrySet) {
        if (entry->GetComponent() != nullptr) {
            // The size shown depends on the hull of the current design, and entries are shared
            // through the cache, so it is set again after every fill.
            entry->SetShownSize(SizeOnDesign(*entry->GetComponent()));
        }
        if (entry->IsThumbnailWanted() && device != nullptr) {
            // Without a graphics device the thumbnail stays wanted, and a later fill can draw it.
            entry->DrawMissingThumbnail(device);
        }
    }
    ShowFilterButtons();
    // The filter the player left latched in this tab is applied again.
    const int32_t remembered = m_tabFilters[static_cast<size_t>(tab)];
    if (remembered >= 0 && remembered < 6) {
        // Forced, because the filter buttons are unlatched at this point and the player pressed
        // nothing; the call must switch the filter on and not toggle it.
        ApplyFilter(remembered, true);
    }
    ShowComponentDetails(nullptr);
}

void CShipDesignScreen::ShowFilterButtons() {
    // A button per category label (the first six); none when the list has a single category.
    const bool single = m_categories.nextGroup <= 2;
    // Unlatches all six buttons and hides the unused ones. Group numbers start at 1, so a next
    // number of 2 or less means that at most one category was found and a filter would change
    // nothing.
    for (int32_t i = 0; i < 6; ++i) {
        const uint32_t id = GetObjId(FormatText("SDesign_Button_Filter_%d", i + 1).c_str());
        const std::string& label = m_categories.buttons[static_cast<size_t>(i)];
        if (auto* button = dynamic_cast<PushButtonWin*>(GetField(id))) {
            button->SetLatched(0);
        }
        if (single || label.empty()) {
            SetFieldHidden(id, 1, 0);
            continue;
        }
        // A label that starts with the nine letters "Structure" is a key into the screen's texts,
        // for example "StructureFavorites"; other labels are shown as they are.
        const char* text =
            label.compare(0, 9, "Structure") == 0 ? GameString(kDesignTexts, label.c_str()) : label.c_str();
        SetFieldText(id, text);
        SetFieldToolTip(id, GameString(kDesignTexts, "Filter"));
        SetFieldHidden(id, 0, 0);
    }
}

// Switches one filter on and the others off. Pressing the latched button again switches it off and
// shows everything, unless force is set. An index outside 0 to 5 is ignored.
void CShipDesignScreen::ApplyFilter(int32_t button, bool force) {
    if (m_list == nullptr || button < 0 || button >= 6) {
        return;
    }
    auto* pressed =
        dynamic_cast<PushButtonWin*>(GetField(GetObjId(FormatText("SDesign_Button_Filter_%d", button + 1).c_str())));
    // A button without a category label can't be switched on, even by force, which covers a
    // remembered filter whose button has no category in the new fill.
    const bool on = pressed != nullptr && ((pressed->GetFlags() & buttonflag::Latched) == 0 || force) &&
                    !m_categories.buttons[static_cast<size_t>(button)].empty();
    if (m_activeTab == kExtrasTab) {
        // Regrouping comes before the filter is set below, so that the filter finds the structures
        // in the groups its button stands for.
        RegroupStructures(button == 3);
    }
    for (int32_t i = 0; i < 6; ++i) {
        if (auto* other = dynamic_cast<PushButtonWin*>(
                GetField(GetObjId(FormatText("SDesign_Button_Filter_%d", i + 1).c_str())))) {
            other->SetLatched(on && i == button ? 1 : 0);
        }
    }
    // Button 0 shows group 1, button 5 shows group 6, and group 0 shows all entries.
    m_list->SetGroupFilter(on ? button + 1 : 0);
}

// Reads the filter back from the buttons themselves, since no member holds it; -1 means that no
// button is latched.
int32_t CShipDesignScreen::LatchedFilter() const {
    for (int32_t i = 0; i < 6; ++i) {
        auto* button =
            dynamic_cast<PushButtonWin*>(GetField(GetObjId(FormatText("SDesign_Button_Filter_%d", i + 1).c_str())));
        if (button != nullptr && (button->GetFlags() & buttonflag::Latched) != 0) {
            return i;
        }
    }
    return -1;
}

void CShipDesignScreen::ReapplyFilter() {
    if (m_list == nullptr) {
        return;
    }
    // Applies the latched filter as it stands and toggles nothing, in contrast to a press through
    // ApplyFilter.
    const int32_t latched = LatchedFilter();
    if (m_activeTab == kExtrasTab) {
        RegroupStructures(latched == 3);
    }
    m_list->SetGroupFilter(latched >= 0 ? latched + 1 : 0);
}

void CShipDesignScreen::ToggleFavorite() {
    if (m_current == nullptr || m_current->GetComponentClass() == 9) {
        return;
    }
    // Only the mark on the entry changes here. WriteFavorites later collects the marks from the
    // cache, in which the entry must still be held.
    m_current->SetFavorite(m_current->IsFavorite() != 0 ? 0 : 1);
    // The Extras tab groups its entries by the mark under its favourites filter; the other tabs
    // keep their categories' groups.
    ReapplyFilter();
    UpdateButtons();
}

// The component's own size plus an amount that depends on the hull: a Size of 10 with an amount of
// 3 for this hull counts as 13. The first class 6 component is taken as the hull; without one the
// hull size is 0.
int32_t CShipDesignScreen::SizeOnDesign(const CComponentDef& component) const {
    int32_t hull = 0;
    if (m_design != nullptr) {
        for (const CComponentDef* part : m_design->GetComponents()) {
            if (part != nullptr && part->GetClass() == 6) {
                hull = part->GetSize();
                break;
            }
        }
    }
    return component.GetInt("Size", 0) + component.GetSizeModAmount(hull);
}

// Drops the design being edited together with everything that refers to it: the replaced design,
// the chosen entry, the placed parts, the selected hardpoint and the carried values. Unsaved
// changes go without a question, so callers must ask first where that matters.
void CShipDesignScreen::ResetToNewDesign() {
    m_replaced = nullptr;
    m_opened = false;
    m_design.reset();
    m_current = nullptr;
    m_placed.clear();
    m_modified = false;
    m_autoSelect = false;
    m_carried = false;
    m_selectedHardpoint.clear();
    if (m_view != nullptr) {
        // An empty model name takes the floating copy away; the other methods use the same call
        // for this.
        m_view->ShowSelection(std::string());
    }
    // A screen never shown has no controls yet (a game ending before the player opened it): loading
    // the layout shows the new design.
    if (!m_layoutLoaded) {
        return;
    }
    SetFieldText(GetObjId("SDesign_Class_Value"), GameString(kDesignTexts, "NewDesign"));
    if (m_view != nullptr) {
        m_view->DropShip();
    }
    m_barTint = GetInterfaceColor();
    for (SliderWin* bar : {m_capacityBar, m_neededBar}) {
        if (bar != nullptr) {
            // With the range at 0 the bars stand empty until ShowCapacity sets the capacity of a
            // new design.
            bar->SetRange(0, 0);
            bar->SetValue(0);
            bar->SetTint(m_barTint);
        }
    }
    SetFieldHidden(GetObjId("SDesign_SlotBar_Percent"), 1, 0);
    if (auto* stats = dynamic_cast<ListBoxWin*>(GetField(GetObjId("SDesign_Stats_List_Back")))) {
        stats->Clear();
    }
    ShowSpecialAbilities();
    // The start position 50 becomes scale 1.35, which ShowOrientation turns back into slider
    // position 50.
    ShowOrientation(kSizeSliderStart * 0.025f + 0.1f, 0.0f, 0.0f, 0.0f);
    ShowSpinOptions(false);
    RebuildSlots();
    UpdateButtons();
    // The modules listed depend on the design, which is gone now, so an open Modules tab is filled
    // again; -1 keeps SwitchTab from treating this as a second press.
    if (m_activeTab == kModulesTab) {
        m_activeTab = -1;
        SwitchTab(kModulesTab);
    }
}

void CShipDesignScreen::ClearLists() {
    // Cleared before the reset, which would otherwise fill an open Modules tab again just before
    // the list is emptied below.
    m_activeTab = -1;
    ResetToNewDesign();
    if (m_list != nullptr) {
        m_list->RemoveAllEntries();
    }
    ReleaseEntrySet(m_entrySet);
}

void CShipDesignScreen::CloseScreen(bool keepOpen) {
    // Clears m_modified along with the design. The base class is then hidden directly, so the
    // question in this class's Hide is not asked a second time.
    ResetToNewDesign();
    if (!keepOpen) {
        classEditFieldWin::Hide(0);
        // The main screen goes back to the shipyard, whose Done then brings the map back.
        if (CGameScreen* main = GetGameScreen()) {
            main->SetPanelMode(panelmode::ShipYard, false);
        }
    }
}

int32_t CShipDesignScreen::Hide(int32_t alsoParent) {
    // Unsaved changes are not left behind silently: the question comes first.
    if ((GetFlags() & wflag::Hidden) == 0 && m_modified) {
        // The window stays open for now and 0 is answered. If the player accepts, the prompt's
        // step runs CloseScreen, which hides the screen.
        AskToLoseChanges(false, nullptr);
        return 0;
    }
    return classEditFieldWin::Hide(alsoParent);
}

// Answers the cached entry for a component and style, or makes one and caches it. Null means that
// the component is unknown or has no model file in that style, which callers use to try another
// style.
CComponentEntryWnd* CShipDesignScreen::GetOrCreateEntry(const std::string& componentName, const std::string& styleName,
                                                        int32_t styleIndex) {
    CComponentDef* component = FindComponentDef(componentName.c_str());
    if (component == nullptr) {
        return nullptr;
    }
    // An empty style name asks for the player's own style, and the index passed in is then
    // ignored.
    const std::string style = styleName.empty() ? StyleName() : styleName;
    const int32_t index = styleName.empty() ? StyleIndex() : styleIndex;
    const int32_t componentClass = component->GetClass();
    // Ships and templates are shown from a configuration, so they skip the model file test.
    if (componentClass != 7 && componentClass != 8) {
        const std::string model = GetComponentModelFileName(*component, style);
        if (model.empty() || ResourceManagerFileExists(("./gfx/models/" + model).c_str()) == 0) {
            return nullptr;
        }
    }
    CComponentEntryCache& cache = ShipDesignEntryCache();
    if (CComponentEntryWnd* cached = cache.Find(component, style, index)) {
        return cached;
    }
    auto* entry = new CComponentEntryWnd(nullptr, component, style.c_str(), index);
    if (componentClass == 7 || componentClass == 8) {
        entry->SetDesign(DesignOfComponent(*component));
    }
    // Taking the name removes it from the waiting list, and from here on the mark lives on the
    // entry. Going through Favorites() makes sure the file has been read even if the layout has
    // not been loaded.
    entry->SetFavorite(Favorites().Take(component->GetName()) ? 1 : 0);
    cache.Add(entry);
    return entry;
}

// Starts an empty design on the hull. The reset comes first, as it would wipe both the new design
// and the hull's record.
void CShipDesignScreen::NewDesignFromHull(CComponentEntryWnd* hull) {
    if (hull == nullptr || hull->GetComponent() == nullptr) {
        return;
    }
    ResetToNewDesign();
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    m_design =
        NewShipDesignOnHull(hull->GetComponent(), civ != nullptr ? static_cast<int32_t>(civ->GetNameHash()) : -1);
    if (m_view != nullptr && m_view->LoadHullModel(hull->GetModelFileName()) != gfx::kOk) {
        DebugMessage("ShipDesignScreen: cannot load the hull model %s", hull->GetModelFileName());
    }
    // The hull is the first record and has no hardpoint. SelectSlot treats index 0 as the hull,
    // and the Clear button takes the front record as the hull to start again from.
    m_placed.push_back({hull->GetThumbnailPath(), std::string(), hull});
    RebuildSlots();
    m_modified = false;
    SetFieldHidden(GetObjId("SDesign_SlotBar_Percent"), 0, 0);
    // ShowNeeded reads the maximum from the capacity bar, so the capacity has to be shown first.
    ShowCapacity();
    ShowNeeded(nullptr);
}

// Opens an existing design for editing and remembers it as the one to be replaced when the player
// saves.
void CShipDesignScreen::OpenDesign(classShipTypes* design) {
    if (design == nullptr) {
        return;
    }
    if (IsCreated() == 0) {
        Create();
    }
    ResetToNewDesign();
    // Set after the reset, which clears both members. LoadDesignForEditing carries them over its
    // own reset in the same way.
    m_opened = true;
    m_replaced = design;
    CComponentEntryWnd* entry = GetOrCreateEntry(design->name, std::string(), 0);
    if (entry == nullptr) {
        DebugMessage("ShipDesignScreen: the design %s has no component entry", design->name.c_str());
        return;
    }
    SelectComponentEntry(entry);
    RebuildSlots();
}

void CShipDesignScreen::LoadDesignForEditing(CComponentEntryWnd* entry) {
    // The entry's own link is preferred; the component's link or its name is the fallback. Without
    // a source the current design is left alone, because the reset has not run yet.
    classShipTypes* source = entry->GetDesign();
    if (source == nullptr) {
        source = DesignOfComponent(*entry->GetComponent());
    }
    if (source == nullptr) {
        DebugMessage("ShipDesignScreen: no design is named %s", entry->GetComponent()->GetName());
        return;
    }
    // Unsaved changes are dropped; an opened design stays the one replaced.
    classShipTypes* replaced = m_replaced;
    const bool opened = m_opened;
    ResetToNewDesign();
    m_replaced = replaced;
    m_opened = opened;
    // The reset set m_current to null, so it is set again to the entry that is being loaded.
    m_current = entry;
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    // One of three is enough to strip the parts: the opened design is a template, the source is a
    // template, or the player's setting is 1, which is also its default.
    const bool stripped = (m_replaced != nullptr && m_replaced->isTemplate != 0) || source->isTemplate != 0 ||
                          GameFolders().Preferences().GetInt("Interface", "StripComponentsWhenUpgrading", 1) == 1;
    m_design =
        CopyShipDesignForEditing(*source, stripped, civ != nullptr ? static_cast<int32_t>(civ->GetNameHash()) : -1);
    // The view first tries the saved configuration, and only if that fails does it build the ship
    // from the component list. The message is written when both have failed.
    if (m_view != nullptr && m_view->LoadShipConfig(entry->GetModelFileName(), stripped) != gfx::kOk &&
        m_view->BuildFromComponents(m_design->GetComponents(), StyleName()) != gfx::kOk) {
        DebugMessage("ShipDesignScreen: the design %s cannot be shown", source->name.c_str());
    }
    RebuildPlacedFromView();
    SetFieldText(GetObjId("SDesign_Class_Value"), source->GetDisplayName());
    SetFieldHidden(GetObjId("SDesign_SlotBar_Percent"), 0, 0);
    m_modified = false;
}

// Makes m_placed anew after a design was loaded: the hull first, then a record for each attached
// part whose component and entry are found. Parts that are left out here still show in the strip,
// since RebuildSlots compares the records with the design's component list.
void CShipDesignScreen::RebuildPlacedFromView() {
    if (m_view == nullptr || m_design == nullptr) {
        return;
    }
    m_placed.clear();
    for (CComponentDef* component : m_design->GetComponents()) {
        if (component != nullptr && component->GetClass() == 6) {
            CComponentEntryWnd* hull = GetOrCreateEntry(component->GetName(), std::string(), 0);
            if (hull == nullptr) {
                // A hull without a model in the player's style is looked for among the models of
                // style 99.
                hull = GetOrCreateEntry(component->GetName(), "S99", 99);
            }
            if (hull != nullptr && *hull->GetModelFileName() != '\0') {
                m_placed.push_back({hull->GetThumbnailPath(), std::string(), hull});
            }
            break;
        }
    }
    for (const HardpointState& part : m_view->ListAttachedParts()) {
        std::string name = part.component;
        // The model name is taken apart at the first underscore and the last dot: "S3_Laser.x"
        // gives the style "S3" and the model "Laser".
        const size_t underscore = part.model.find('_');
        const size_t dot = part.model.rfind('.');
        if (name.empty() && underscore != std::string::npos && dot != std::string::npos && dot > underscore) {
            // An older configuration names the model only: the first definition of that model.
            const std::string model = part.model.substr(underscore + 1, dot - underscore - 1);
            // Searches the classes from 0 up to 12 and stops at the first match, so the lowest
            // class wins when several definitions share a model. Upper and lower case are treated
            // alike.
            for (int32_t componentClass = 0; componentClass <= 12 && name.empty(); ++componentClass) {
                std::vector<CComponentDef*> list;
                GetComponentsOfClass(componentClass, list);
                for (CComponentDef* def : list) {
                    if (strcasecmp(def->GetModel().c_str(), model.c_str()) == 0) {
                        name = def->GetName();
                        break;
                    }
                }
            }
        }
        if (name.empty() || underscore == std::string::npos) {
            continue;
        }
        // The style comes from the model's own prefix, not from the player, because a design may
        // mix parts of several styles. Index -1 leaves the choice of a cached entry to the style
        // name.
        CComponentEntryWnd* entry = GetOrCreateEntry(name, part.model.substr(0, underscore), -1);
        if (entry != nullptr) {
            entry->RefreshThumbnail(0);
            m_placed.push_back({entry->GetThumbnailPath(), part.hardpoint, entry});
        }
    }
    RebuildSlots();
    ShowCapacity();
    ShowNeeded(nullptr);
}

// Acts on a chosen entry by its class: a hull starts a new design, a ship or template is loaded
// for editing, and anything else becomes the part to place, with its needed space shown and a copy
// floating in the view.
void CShipDesignScreen::SelectComponentEntry(CComponentEntryWnd* entry) {
    // A pending selection after a move ends with any new choice. MoveSelected therefore sets this
    // flag only after it has called this method.
    m_autoSelect = false;
    m_current = entry;
    if (entry == nullptr || entry->GetComponent() == nullptr) {
        m_current = nullptr;
        ShowNeeded(nullptr);
        ShowComponentDetails(nullptr);
        UpdateButtons();
        return;
    }
    const int32_t componentClass = entry->GetComponentClass();
    if (componentClass == 6) {
        if (m_modified) {
            // The hull is changed only once the unsaved design may go.
            AskToLoseChanges(true, entry);
            return;
        }
        // The reset inside clears m_current, so after a hull was chosen nothing is waiting to be
        // placed, and the Place button stays disabled until a part is chosen.
        NewDesignFromHull(entry);
    } else if (componentClass == 7 || componentClass == 8) {
        LoadDesignForEditing(entry);
    } else {
        ShowNeeded(entry);
        ShowFloatingSelection(entry);
    }
    ShowComponentDetails(entry);
    UpdateButtons();
}

void CShipDesignScreen::Prompt(const char* key) {
    m_lastPrompt = key;
    ShowMessageBox(nullptr, 0, GameString(kDesignTexts, key), "", nullptr);
}

void CShipDesignScreen::Ask(CMessageData* prompt, const char* key) {
    m_lastPrompt = key;
    prompt->SetText(GameString(kDesignTexts, key));
    // A prompt that asks for typed text keeps its own buttons; the others become yes and no
    // questions. Callers must therefore set entry before they call this.
    if (prompt->entry == 0) {
        prompt->yesNo = 1;
    }
    DeliverMessage(prompt, MessageDelivery::Queue);
}

void CShipDesignScreen::AskToOverwrite(classShipTypes* design, const classShipTypes* shipTemplate,
                                       const std::string& typed, bool alsoTemplate) {
    // The question names what is replaced: the design, the template, or both.
    const char* templateName = shipTemplate != nullptr ? shipTemplate->GetDisplayName() : "";
    // Both a design and a template give "OverwriteShipDesignAndTemplate"; a single one gives its
    // own key. The text gets the name typed for a design and the stored display name for a
    // template.
    const char* key = design != nullptr && shipTemplate != nullptr ? "OverwriteShipDesignAndTemplate"
                      : design != nullptr                          ? "OverwriteShipDesign"
                                                                   : "OverwriteShipTemplate";
    const std::string text = design != nullptr && shipTemplate != nullptr
                                 ? CatalogueText("Dialog", key, typed.c_str(), templateName)
                             : design != nullptr ? CatalogueText("Dialog", key, typed.c_str())
                                                 : CatalogueText("Dialog", key, templateName);
    // Overwriting a design while editing one: the player's ships of the overwritten design are then
    // offered the refit to the new one on the upgrade screen.
    const bool editing = m_opened;
    auto overwrite = [this, alsoTemplate, editing, design] {
        // Saves again, this time with overwriting allowed. Whether an opened design was being
        // edited was noted when the question was asked, because saving resets m_opened.
        if (SaveDesign(true, alsoTemplate) != SaveResult::Saved || !editing || design == nullptr) {
            return;
        }
        const classCivilization* player = GameView::Civ(GameView::PlayerSlot());
        // m_lastSaved is the design SaveDesign has just made. The upgrade screen opens only if the
        // player has ships counted under the replaced design's id.
        if (player != nullptr && m_lastSaved != nullptr && player->CountShipsOfDesign(design->designId, 0) > 0) {
            OpenShipUpgradeScreenForDesign(design, m_lastSaved);
        }
    };
    auto* prompt = new COverwriteShipDesignPrompt(overwrite);
    m_lastPrompt = key;
    prompt->SetText(text.c_str());
    prompt->yesNo = 1;
    DeliverMessage(prompt, MessageDelivery::Queue);
}

void CShipDesignScreen::AskToLoseChanges(bool keepOpen, CComponentEntryWnd* hull) {
    // Closing comes first, as it resets the design; a kept hull then starts a fresh one. The step
    // uses the hull that the prompt passes in, which the prompt holds a reference to.
    auto dropChanges = [this, keepOpen](CComponentEntryWnd* kept) {
        CloseScreen(keepOpen);
        if (kept != nullptr) {
            NewDesignFromHull(kept);
        }
    };
    Ask(new CLoseShipDesignChangesPrompt(dropChanges, hull), "LoseShipDesignChanges");
}

void CShipDesignScreen::BeginSave() {
    if (m_design == nullptr) {
        return;
    }
    // Saving starts with the description. The first try neither overwrites nor makes a template,
    // so a name already in use leads to a question.
    auto* prompt = new CShipDescriptionPrompt([this](const std::string& text) {
        SetDescription(text);
        SaveDesign(false, false);
    });
    // Must be set before Ask, which would otherwise turn this into a yes and no question without a
    // text field.
    prompt->entry = 1;
    prompt->SetEntryText(m_design->GetDescription());
    Ask(prompt, "DescribeShipDesign");
}

void CShipDesignScreen::SetDescription(const std::string& text) {
    if (m_design != nullptr) {
        m_design->SetDescription(text.c_str());
    }
}

// Shows the design's totals: the capacity bar, the "used/capacity" text, the stat rows, the six
// attack and defence values and the abilities. Call it after each change to the components, and
// before ShowNeeded.
void CShipDesignScreen::ShowCapacity() {
    if (m_design == nullptr) {
        return;
    }
    const int32_t capacity = m_design->GetCapacity(g_currentPlayer);
    const int32_t used = m_design->currentStats.usedSpace;
    if (m_capacityBar != nullptr) {
        m_capacityBar->SetRange(capacity, 0);
        // The range is set before the value, so the value is placed against the new capacity.
        m_capacityBar->SetValue(used);
    }
    SetFieldText(GetObjId("SDesign_SlotBar_Percent"), FormatText("%d/%d", used, capacity).c_str());
    if (auto* stats = dynamic_cast<ListBoxWin*>(GetField(GetObjId("SDesign_Stats_List_Back")))) {
        stats->Clear();
        for (const std::string& line : ShipDesignStatRows(*m_design)) {
            stats->AddItem(line.c_str(), 0, listplace::Last, 0, 0);
        }
    }
    // Attack per weapon class (beam, missile, mass driver) and defense per defense class.
    const struct {
        const char* control;
        float value;
    } values[] = {{"SDesign_Beam_Value", m_design->GetAttack(1)},   {"SDesign_Missile_Value", m_design->GetAttack(2)},
                  {"SDesign_Mass_Value", m_design->GetAttack(0)},   {"SDesign_Shield_Value", m_design->GetDefense(1)},
                  {"SDesign_Armor_Value", m_design->GetDefense(0)}, {"SDesign_Point_Value", m_design->GetDefense(2)}};
    for (const auto& row : values) {
        // The fraction is cut off, not rounded: 7.9 shows as 7.
        SetFieldText(GetObjId(row.control), FormatText("%d", static_cast<int32_t>(row.value)).c_str());
    }
    ShowSpecialAbilities();
}

// Shows how full the ship would be with the entry added. With 20 of 30 used, a part of 5 sets the
// needed bar to 25, while a part of 15 would need 35 and turns both bars red. A null entry gives 0
// and the normal colour.
void CShipDesignScreen::ShowNeeded(CComponentEntryWnd* entry) {
    if (m_capacityBar == nullptr && m_neededBar == nullptr) {
        return;
    }
    m_barTint = GetInterfaceColor();
    int32_t needed = 0;
    // The capacity comes from the bar's own range, not from the design, and is therefore the one
    // ShowCapacity set last.
    const int32_t maximum = m_capacityBar != nullptr ? m_capacityBar->GetMaximum() : 0;
    if (entry != nullptr && entry->GetComponent() != nullptr) {
        const int32_t used = m_design != nullptr ? m_design->currentStats.usedSpace : 0;
        needed = used + (m_design != nullptr ? SizeOnDesign(*entry->GetComponent()) : 0);
        if (maximum < needed) {
            // Both bars turn red and the needed one shows full.
            m_barTint = kOverCapacityTint;
            // Cut to the maximum so that the value stays within the bar's range.
            needed = maximum;
        }
    }
    for (SliderWin* bar : {m_capacityBar, m_neededBar}) {
        if (bar != nullptr) {
            bar->SetTint(m_barTint);
        }
    }
    if (m_neededBar != nullptr) {
        m_neededBar->SetRange(maximum, 0);
        m_neededBar->SetValue(needed);
    }
}

// Tests the fit and, if the part is too big, removes the floating copy and tells the player.
// Callers need show no message of their own, but they have to let go of m_current.
bool CShipDesignScreen::CanPlace(const CComponentDef& component) {
    if (m_design == nullptr) {
        return false;
    }
    const int32_t capacity = m_design->GetCapacity(g_currentPlayer);
    // A part that fills the ship exactly still fits: with capacity 30 and 20 used, a size of 10
    // passes and 11 does not.
    if (capacity >= m_design->currentStats.usedSpace + SizeOnDesign(component)) {
        return true;
    }
    if (m_view != nullptr) {
        m_view->ShowSelection(std::string());
    }
    Prompt("ComponentWontFit");
    return false;
}

// Places the chosen part on a hardpoint that the view picks. The steps run from the fit test
// through the view to the design, so a failure on the way leaves the component list and m_placed
// as they were.
bool CShipDesignScreen::PlaceSelected() {
    if (m_current == nullptr || m_design == nullptr || m_current->GetComponent() == nullptr) {
        return false;
    }
    CComponentDef* component = m_current->GetComponent();
    const int32_t componentClass = m_current->GetComponentClass();
    if (componentClass == 6 || componentClass == 7 || componentClass == 9) {
        return false;
    }
    if (!CanPlace(*component)) {
        ShowNeeded(m_current);
        // Null marks the failed fit for the test further down; the floating copy has to be removed
        // in either case before the method returns.
        m_current = nullptr;
    }
    // The floating copy goes: the part is placed, or does not fit.
    if (m_view != nullptr) {
        m_view->ShowSelection(std::string());
    }
    if (m_current == nullptr) {
        return false;
    }
    float yaw = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    DialOrientation(yaw, pitch, roll);
    const float scale = SliderScale();
    std::string hardpoint;
    if (m_view != nullptr && *m_current->GetModelFileName() != '\0') {
        // Weapons, class 1, go through their own attach call. The name that comes back identifies
        // the part in later calls, and an empty name means that nothing was attached.
        hardpoint = componentClass == 1 ? m_view->AttachWeapon(m_current->GetModelFileName(), component)
                                        : m_view->AttachComponent(m_current->GetModelFileName(), component);
        if (hardpoint.empty()) {
            return false;
        }
        InterfaceHooks().PlaySound("XR2_AddToShip");
        // A part taken up by MoveSelected keeps the scale and turn it had before; a new part gets
        // those of the slider and the dials.
        if (m_carried) {
            m_view->SetScale(hardpoint, m_carriedScale);
            m_view->SetOrientation(hardpoint, m_carriedYaw, m_carriedPitch, m_carriedRoll);
        } else {
            m_view->SetScale(hardpoint, scale);
            m_view->SetOrientation(hardpoint, yaw, pitch, roll);
        }
    }
    m_carried = false;
    // Added only after the view has taken the part, so the design's space and totals do not count
    // a part that found no hardpoint.
    m_design->AddComponent(component);
    // An entry without a thumbnail gets no record here. RebuildSlots then counts its component as
    // missing from the placed ones and adds a slot for it.
    if (*m_current->GetThumbnailPath() != '\0') {
        m_placed.push_back({m_current->GetThumbnailPath(), hardpoint, m_current});
    }
    m_modified = true;
    // The part just placed may change which modules are offered, so the Modules tab is opened and
    // filled again. ClearSelection then drops m_current, and ShowNeeded below gets null.
    if (ChangesModuleList(*component)) {
        m_activeTab = -1;
        SwitchTab(kModulesTab);
        ClearSelection();
    }
    RebuildSlots();
    ShowCapacity();
    ShowNeeded(m_current);
    if (!hardpoint.empty() && m_autoSelect) {
        m_autoSelect = false;
        m_view->SelectHardpointByName(hardpoint);
    }
    return true;
}

// Places the chosen part at a point in screen coordinates. In contrast to PlaceSelected, the part
// is attached first and taken off again if it does not fit.
bool CShipDesignScreen::PlaceAtPoint(float x, float y) {
    if (m_view == nullptr || m_current == nullptr || m_design == nullptr || m_current->GetComponent() == nullptr) {
        return false;
    }
    CComponentDef* component = m_current->GetComponent();
    const int32_t componentClass = m_current->GetComponentClass();
    if (componentClass == 6 || componentClass == 7 || componentClass == 9) {
        return false;
    }
    // Dropped outside the view, the chosen part is let go.
    const WindowRect& area = m_view->GetScreenRect();
    // The left and top edges belong to the view, the right and bottom ones do not: for a view from
    // 100 to 500, x = 100 is inside and x = 500 is outside.
    if (x < area.left || x >= area.right || y < area.top || y >= area.bottom) {
        m_view->ShowSelection(std::string());
        m_current = nullptr;
        UpdateButtons();
        return false;
    }
    // The letter tells the view which kind of hardpoint to look for, 'W' for a weapon and 'P' for
    // another part. An empty answer means that none was hit, and the part then stays chosen for
    // another try.
    const std::string hardpoint =
        m_view->AttachAtPoint(x, y, componentClass == 1 ? 'W' : 'P', m_current->GetModelFileName(), component);
    if (hardpoint.empty()) {
        return false;
    }
    if (!CanPlace(*component)) {
        // Undoes the attachment made above, so the view does not show a part that the design
        // lacks.
        m_view->DetachFromHardpoint(hardpoint);
        ShowNeeded(m_current);
        m_current = nullptr;
        return false;
    }
    if (m_carried) {
        m_view->SetScale(hardpoint, m_carriedScale);
        m_view->SetOrientation(hardpoint, m_carriedYaw, m_carriedPitch, m_carriedRoll);
        m_carried = false;
    } else {
        float yaw = 0.0f;
        float pitch = 0.0f;
        float roll = 0.0f;
        DialOrientation(yaw, pitch, roll);
        m_view->SetScale(hardpoint, SliderScale());
        m_view->SetOrientation(hardpoint, yaw, pitch, roll);
    }
    m_design->AddComponent(component);
    if (*m_current->GetThumbnailPath() != '\0') {
        m_placed.push_back({m_current->GetThumbnailPath(), hardpoint, m_current});
    }
    m_view->ShowSelection(std::string());
    RebuildSlots();
    ShowCapacity();
    // m_current is kept after placing, so the bar at once shows the space another copy of the same
    // part would need.
    ShowNeeded(m_current);
    // The hardpoint is selected before the modules are filled again below, because ClearSelection
    // there clears m_autoSelect.
    if (m_autoSelect) {
        m_autoSelect = false;
        m_view->SelectHardpointByName(hardpoint);
    }
    m_modified = true;
    if (ChangesModuleList(*component)) {
        m_activeTab = -1;
        SwitchTab(kModulesTab);
        ClearSelection();
    }
    return true;
}

// Takes a part off the view, the design and m_placed together. The hull has no hardpoint name and
// so can't be removed this way; a part that carries others is refused with a message.
bool CShipDesignScreen::RemoveAtHardpoint(const std::string& hardpoint) {
    if (m_view == nullptr || m_design == nullptr || hardpoint.empty()) {
        return false;
    }
    if (m_view->HasPartsOnIt(hardpoint)) {
        Prompt("CannotDeleteComponent");
        return false;
    }
    for (auto it = m_placed.begin(); it != m_placed.end(); ++it) {
        if (it->hardpoint != hardpoint) {
            continue;
        }
        // The component is read before the record is erased below, as it is needed again for the
        // module test.
        CComponentDef* component = it->entry != nullptr ? it->entry->GetComponent() : nullptr;
        if (component != nullptr) {
            m_design->RemoveComponent(component);
        }
        m_view->DetachFromHardpoint(hardpoint);
        // Erasing makes the iterator invalid. The loop is not continued afterwards, since the
        // method returns at the end of this block.
        m_placed.erase(it);
        if (m_selectedHardpoint == hardpoint) {
            m_selectedHardpoint.clear();
        }
        m_modified = true;
        RebuildSlots();
        ShowCapacity();
        ShowNeeded(nullptr);
        // Only an open Modules tab needs a new fill; the tab is filled from the current design
        // whenever it is opened later.
        if (m_activeTab == kModulesTab && component != nullptr && ChangesModuleList(*component)) {
            m_activeTab = -1;
            SwitchTab(kModulesTab);
            ClearSelection();
        }
        UpdateButtons();
        return true;
    }
    return false;
}

bool CShipDesignScreen::RemoveSelected() {
    // A slot standing for a component without hardpoint: that component goes.
    if (m_slots != nullptr && m_design != nullptr) {
        auto* slot = dynamic_cast<CShipDesignSlotWnd*>(m_slots->GetSelectedEntry());
        // Slot numbers below the size of m_placed belong to placed parts. Those from there on were
        // added by RebuildSlots for components without a record, so there is nothing to detach
        // from the view.
        if (slot != nullptr && slot->GetSlotIndex() >= static_cast<int32_t>(m_placed.size()) &&
            slot->GetComponent() != nullptr) {
            m_design->RemoveComponent(slot->GetComponent());
            m_modified = true;
            RebuildSlots();
            ShowCapacity();
            ShowNeeded(nullptr);
            return true;
        }
    }
    // A copy is passed on, because RemoveAtHardpoint takes the name by reference and clears
    // m_selectedHardpoint while it works.
    const std::string hardpoint = m_selectedHardpoint;
    const bool removed = RemoveAtHardpoint(hardpoint);
    if (m_view != nullptr) {
        m_view->ClearHardpointSelection();
    }
    m_selectedHardpoint.clear();
    ShowNeeded(m_current);
    UpdateButtons();
    return removed;
}

// Takes the selected part off and makes it the chosen one again, so that the next placing puts it
// elsewhere with its old look. A part that carries others can't be moved.
bool CShipDesignScreen::MoveSelected() {
    if (m_view == nullptr || m_selectedHardpoint.empty()) {
        return false;
    }
    const std::string hardpoint = m_selectedHardpoint;
    if (m_view->HasPartsOnIt(hardpoint)) {
        Prompt("CannotMoveComponent");
        return false;
    }
    auto it = std::find_if(m_placed.begin(), m_placed.end(),
                           [&hardpoint](const PlacedPart& part) { return part.hardpoint == hardpoint; });
    if (it == m_placed.end() || it->entry == nullptr || it->entry->GetComponent() == nullptr) {
        return false;
    }
    CComponentEntryWnd* entry = it->entry;
    // Scale and orientation are read from the view while the part is still attached; after the
    // removal the hardpoint no longer stands for it.
    const float scale = m_view->GetScale(hardpoint);
    float yaw = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    m_view->GetOrientation(hardpoint, yaw, pitch, roll);
    if (!RemoveSelected()) {
        return false;
    }
    SelectComponentEntry(entry);
    // The part keeps its scale and orientation where it lands, and that hardpoint is selected.
    m_carried = true;
    m_carriedScale = scale;
    m_carriedYaw = yaw;
    m_carriedPitch = pitch;
    m_carriedRoll = roll;
    ShowNeeded(m_current);
    // This flag and the carried values are set last. SelectComponentEntry clears the flag, and the
    // removal above can clear both through ClearSelection.
    m_autoSelect = true;
    return true;
}

// Follows a pick-up the view has reported: the component leaves the design and m_placed and
// becomes the chosen part. The view is not asked to detach anything here.
void CShipDesignScreen::PickUpPart(const std::string& hardpoint) {
    auto it = std::find_if(m_placed.begin(), m_placed.end(),
                           [&hardpoint](const PlacedPart& part) { return part.hardpoint == hardpoint; });
    if (it == m_placed.end() || m_design == nullptr) {
        return;
    }
    // The entry pointer is copied out before the record is erased, since it is chosen again
    // further down.
    CComponentEntryWnd* entry = it->entry;
    if (entry != nullptr && entry->GetComponent() != nullptr) {
        m_design->RemoveComponent(entry->GetComponent());
    }
    m_placed.erase(it);
    if (m_selectedHardpoint == hardpoint) {
        m_selectedHardpoint.clear();
    }
    SelectComponentEntry(entry);
    RebuildSlots();
    ShowCapacity();
    ShowNeeded(m_current);
    m_modified = true;
}

// Brings the controls in line with the hardpoint selected in the view: the strip's slot, the size
// slider, the dials and the spin boxes. An empty name clears the strip and hides the spin options.
void CShipDesignScreen::SelectHardpoint(const std::string& hardpoint) {
    m_selectedHardpoint = hardpoint;
    if (!hardpoint.empty() && m_view != nullptr) {
        if (m_slots != nullptr) {
            for (size_t i = 0; i < m_placed.size(); ++i) {
                if (m_placed[i].hardpoint == hardpoint) {
                    // A slot is found by its number, which is the index of its record in m_placed.
                    m_slots->SelectEntryByData(static_cast<int32_t>(i), 0);
                }
            }
        }
        float yaw = 0.0f;
        float pitch = 0.0f;
        float roll = 0.0f;
        m_view->GetOrientation(hardpoint, yaw, pitch, roll);
        ShowOrientation(m_view->GetScale(hardpoint), yaw, pitch, roll);
        const int32_t spin = m_view->GetSpinType(hardpoint);
        for (int32_t axis = 1; axis <= 3; ++axis) {
            if (auto* box = dynamic_cast<PushButtonWin*>(GetField(GetObjId(kSpinBoxes[axis - 1])))) {
                box->SetChecked(spin == axis ? 1 : 0);
            }
        }
        if (spin != 0) {
            if (auto* speed = dynamic_cast<SliderWin*>(GetField(GetObjId("SDesign_Rotation_Slider_Back")))) {
                // The reverse of the slider's formula: a speed of 1.5 gives 1.5 * 10 + 25 = 40,
                // and 40 reads back as (40 - 25) * 0.1 = 1.5.
                speed->SetValue(static_cast<int32_t>(m_view->GetSpinSpeed(hardpoint) * 10.0f + 25.0f));
            }
        }
        ShowSpinOptions(spin != 0 && AnimatedComponents());
    } else {
        if (m_slots != nullptr) {
            m_slots->ClearSelection();
        }
        ShowSpinOptions(false);
    }
    UpdateButtons();
}

// Lets go of the part waiting to be placed, along with any values carried from a move. The
// hardpoint selected on the ship is kept.
void CShipDesignScreen::ClearSelection() {
    if (m_view != nullptr) {
        m_view->ShowSelection(std::string());
    }
    m_current = nullptr;
    m_autoSelect = false;
    m_carried = false;
    if (m_list != nullptr) {
        m_list->ClearSelection();
    }
    ShowCapacity();
    if (m_neededBar != nullptr) {
        // The needed bar is emptied directly, with range and value both at 0.
        m_neededBar->SetRange(0, 0);
        m_neededBar->SetValue(0);
    }
    UpdateButtons();
}

// Builds the whole strip anew: a slot for each record in m_placed under its index, then slots for
// the design's components that have no record, numbered on from there. RemoveSelected and
// SelectSlot rely on this numbering.
void CShipDesignScreen::RebuildSlots() {
    if (m_slots == nullptr) {
        return;
    }
    m_slots->RemoveAllEntries();
    auto tooltip = [](const CComponentDef& component, const std::string& details) {
        const std::string name = component.GetString("DisplayName", component.GetName());
        return details.empty() ? name : FormatText("%s\n%s", name, details);
    };
    auto add = [this](CShipDesignSlotWnd* slot, const CComponentDef* component, int32_t index) {
        slot->SetSlotIndex(index);
        // Structures, class 9, go to group 2 and the rest to group 1, matching the strip's buttons
        // for all, components and extras, which filter by 0, 1 and 2.
        m_slots->AppendEntry(slot, component != nullptr && component->GetClass() == 9 ? 2 : 1, 0);
    };
    std::map<const CComponentDef*, int32_t> placedCount;
    for (size_t i = 0; i < m_placed.size(); ++i) {
        CComponentDef* component = m_placed[i].entry != nullptr ? m_placed[i].entry->GetComponent() : nullptr;
        auto* slot = new CShipDesignSlotWnd(m_slots);
        slot->SetPicture(m_placed[i].thumbnail.c_str());
        if (component != nullptr) {
            slot->SetComponent(component);
            slot->SetTooltip(tooltip(*component, m_placed[i].entry->GetDetailsText()).c_str());
            ++placedCount[component];
        }
        add(slot, component, static_cast<int32_t>(i));
    }
    if (m_design != nullptr) {
        // The components without a place on the hull (a configuration that left them out).
        std::map<CComponentDef*, int32_t> designCount;
        for (CComponentDef* component : m_design->GetComponents()) {
            if (component != nullptr) {
                ++designCount[component];
            }
        }
        int32_t index = static_cast<int32_t>(m_placed.size());
        for (const auto& [component, count] : designCount) {
            // The design may hold a component more often than it has records: with three in the
            // design and two placed, one extra slot is added. A component without any record
            // counts as 0 placed.
            for (int32_t missing = count - placedCount[component]; missing > 0; --missing) {
                auto* slot = new CShipDesignSlotWnd(m_slots);
                const std::string thumbnail = component->GetString("Thumbnail", component->GetModel().c_str());
                slot->SetPicture(FormatText("./Gfx/Thumbnails/S0_%s.png", thumbnail).c_str());
                // Only the tooltip needs the entry, and it may be null when "S0" has no model of
                // the part; the details are then left out.
                CComponentEntryWnd* entry = GetOrCreateEntry(component->GetName(), "S0", 0);
                slot->SetTooltip(tooltip(*component, entry != nullptr ? entry->GetDetailsText() : "").c_str());
                slot->SetComponent(component);
                add(slot, component, index++);
            }
        }
    }
    // The new slots are filtered by the group the player chose last, so a rebuild does not change
    // what the strip shows.
    m_slots->SetGroupFilter(m_slotGroup);
}

void CShipDesignScreen::SelectSlot(int32_t index) {
    if (m_view == nullptr) {
        return;
    }
    if (index >= 0 && index < static_cast<int32_t>(m_placed.size())) {
        // The hull has no hardpoint, so choosing its slot clears the selection in the view.
        if (index == 0) {
            m_view->SelectHardpointByName(std::string());
        } else {
            m_view->SelectHardpointByName(m_placed[static_cast<size_t>(index)].hardpoint);
        }
        return;
    }
    // A component without hardpoint: only Remove applies.
    m_view->SelectHardpointByName(std::string());
    if (m_slots != nullptr) {
        // Comes after the view's call: if the view reports the empty name, SelectHardpoint clears
        // the strip's selection, and this sets it again.
        m_slots->SelectEntryByData(index, 0);
    }
    // Set by hand, as UpdateButtons would disable Remove while no hardpoint is selected;
    // RemoveSelected finds this component through the strip's selected slot.
    SetFieldDisabled(GetObjId("SDesign_Button_Remove"), 0, 0);
    SetFieldDisabled(GetObjId("SDesign_Button_Move"), 1, 1);
    SetFieldDisabled(GetObjId("SDesign_Button_Rotation"), 1, 1);
    ShowSpinOptions(false);
}

bool CShipDesignScreen::AnimatedComponents() const {
    return GameFolders().Preferences().GetInt("Video", "EnableAnimatedComponents", 1) == 1;
}

float CShipDesignScreen::SliderScale() const {
    auto* size = dynamic_cast<SliderWin*>(GetField(GetObjId("SDesign_Size_Slider_Back")));
    // Slider 0 gives a scale of 0.1, 50 gives 1.35 and 100 gives 2.6. Without the slider the part
    // keeps its plain size of 1.
    return size != nullptr ? static_cast<float>(size->GetValue()) * 0.025f + 0.1f : 1.0f;
}

void CShipDesignScreen::DialOrientation(float& yaw, float& pitch, float& roll) const {
    // The array follows the order of kDesignDials. A dial missing from the layout gives an angle
    // of 0.
    float* angles[] = {&yaw, &pitch, &roll};
    for (int32_t i = 0; i < 3; ++i) {
        auto* dial = dynamic_cast<DialWin*>(GetField(GetObjId(kDesignDials[i])));
        *angles[i] = dial != nullptr ? dial->GetAngleRadians() : 0.0f;
    }
}

void CShipDesignScreen::ShowOrientation(float scale, float yaw, float pitch, float roll) {
    if (auto* size = dynamic_cast<SliderWin*>(GetField(GetObjId("SDesign_Size_Slider_Back")))) {
        // The reverse of SliderScale. Rounding matters: (1.35 - 0.1) / 0.025 can come out just
        // below 50 in floating point, and cutting it off would show 49.
        size->SetValue(static_cast<int32_t>(std::lround((scale - 0.1f) / 0.025f)));
    }
    const float angles[] = {yaw, pitch, roll};
    for (int32_t i = 0; i < 3; ++i) {
        if (auto* dial = dynamic_cast<DialWin*>(GetField(GetObjId(kDesignDials[i])))) {
            dial->SetAngleRadians(angles[i]);
        }
    }
}

void CShipDesignScreen::FloatChosenPart() {
    if (m_view == nullptr) {
        return;
    }
    if (m_selectedHardpoint.empty()) {
        // Nothing selected: the part floats unturned, and the dials and spin boxes start from 0.
        for (const char* name : kDesignDials) {
            if (auto* dial = dynamic_cast<DialWin*>(GetField(GetObjId(name)))) {
                dial->SetAngleRadians(0.0f);
            }
        }
        for (const char* name : kSpinBoxes) {
            if (auto* box = dynamic_cast<PushButtonWin*>(GetField(GetObjId(name)))) {
                box->SetChecked(0);
            }
        }
        m_view->SetSelectionOrientation(0.0f, 0.0f, 0.0f);
    } else {
        // With a part selected, the dials and the slider show that part's values, so the new part
        // floats with the same size and turn.
        float yaw = 0.0f;
        float pitch = 0.0f;
        float roll = 0.0f;
        DialOrientation(yaw, pitch, roll);
        m_view->SetSelectionScale(SliderScale());
        m_view->SetSelectionOrientation(yaw, pitch, roll);
    }
    // Done last, because the choice above depends on m_selectedHardpoint, which this call can lead
    // to being cleared.
    m_view->ClearHardpointSelection();
}

void CShipDesignScreen::ToggleSpinAxis(int32_t axis) {
    if (m_view == nullptr || m_selectedHardpoint.empty() || axis < 1 || axis > 3) {
        return;
    }
    // Pressing the axis that is already spinning stops the part; another axis replaces the current
    // one, so a part spins about one axis at a time.
    const bool stop = m_view->GetSpinType(m_selectedHardpoint) == axis;
    auto* speed = dynamic_cast<SliderWin*>(GetField(GetObjId("SDesign_Rotation_Slider_Back")));
    // Slider 40 gives a speed of 1.5 and slider 10 gives -1.5. Without the slider the speed is 0.
    const float value = speed != nullptr ? static_cast<float>(speed->GetValue() - kSpinSliderStart) * 0.1f : 0.0f;
    m_view->SetSpinType(m_selectedHardpoint, stop ? 0 : axis);
    m_view->SetSpinSpeed(m_selectedHardpoint, stop ? 0.0f : value);
    for (int32_t box = 1; box <= 3; ++box) {
        if (auto* button = dynamic_cast<PushButtonWin*>(GetField(GetObjId(kSpinBoxes[box - 1])))) {
            button->SetChecked(!stop && box == axis ? 1 : 0);
        }
    }
    m_modified = true;
}

void CShipDesignScreen::ResetOrientation() {
    ShowOrientation(kSizeSliderStart * 0.025f + 0.1f, 0.0f, 0.0f, 0.0f);
    // The controls go back to their start in any case, but the ship changes, and counts as
    // modified, only when a hardpoint is selected.
    if (m_view != nullptr && !m_selectedHardpoint.empty()) {
        m_view->SetScale(m_selectedHardpoint, kResetPartScale);
        m_view->SetOrientation(m_selectedHardpoint, 0.0f, 0.0f, 0.0f);
        m_view->SetSpinType(m_selectedHardpoint, 0);
        m_view->SetSpinSpeed(m_selectedHardpoint, 0.0f);
        m_modified = true;
    }
    for (const char* box : kSpinBoxes) {
        if (auto* button = dynamic_cast<PushButtonWin*>(GetField(GetObjId(box)))) {
            button->SetChecked(0);
        }
    }
    if (auto* speed = dynamic_cast<SliderWin*>(GetField(GetObjId("SDesign_Rotation_Slider_Back")))) {
        speed->SetValue(kSpinSliderStart);
    }
    ShowSpinOptions(false);
}

void CShipDesignScreen::ShowSpinOptions(bool shown) {
    SetFieldHidden(GetObjId("SDesign_Rotation_Options"), shown ? 0 : 1, 0);
}

void CShipDesignScreen::UpdateButtons() {
    // Works out the buttons from the state each time. Move and Remove need a selected hardpoint,
    // Rotation also needs the animation setting, and Place needs a chosen part.
    const bool selected = !m_selectedHardpoint.empty();
    SetFieldDisabled(GetObjId("SDesign_Button_Move"), selected ? 0 : 1, 1);
    SetFieldDisabled(GetObjId("SDesign_Button_Remove"), selected ? 0 : 1, 1);
    SetFieldDisabled(GetObjId("SDesign_Button_Rotation"), selected && AnimatedComponents() ? 0 : 1, 1);
    const int32_t componentClass = m_current != nullptr ? m_current->GetComponentClass() : -1;
    // Hulls (6), ships (7), templates (8) and structures (9) can't be placed on a hull through the
    // button.
    const bool placeable = m_current != nullptr && componentClass != 6 && componentClass != 7 && componentClass != 8 &&
                           componentClass != 9;
    SetFieldDisabled(GetObjId("SDesign_Button_Place"), placeable ? 0 : 1, 1);
    SetFieldText(
        GetObjId("SDesign_Button_Favorite"),
        GameString(kDesignTexts, m_current != nullptr && m_current->IsFavorite() != 0 ? "UnFavorite" : "Favorite"));
    SetFieldDisabled(GetObjId("SDesign_Button_Favorite"), m_current == nullptr || componentClass == 9 ? 1 : 0, 1);
    // A missing view counts as paused. With animated components on, exactly one of the play and
    // pause buttons shows; with them off, both are hidden.
    const bool paused = m_view == nullptr || m_view->AreAnimationsPaused();
    SetFieldHidden(GetObjId("SDesign_Rotation_Play_Button"), AnimatedComponents() && paused ? 0 : 1, 0);
    SetFieldHidden(GetObjId("SDesign_Rotation_Pause_Button"), AnimatedComponents() && !paused ? 0 : 1, 0);
}

namespace {
// After a design or template was saved: the component list shows its entry anew, and the view
// writes the parts' configuration under its model name.
void ShowSavedDesign(CShipDesignWindow* view, const classCivilization& civ, const classShipTypes& design,
                     bool asTemplate) {
    if (design.designComponent != nullptr) {
        // The old entries are dropped so that the next list fill makes a new entry from the saved
        // design.
        ShipDesignEntryCache().Remove(design.designComponent);
    }
    const char* prefix = civ.GetShipStylePrefix();
    const std::string config = MakeShipConfigFileName(prefix != nullptr ? prefix : "S0", design.model);
    if (view == nullptr || config.empty()) {
        return;
    }
    const int32_t written = asTemplate ? view->SaveTemplateConfig(config, kUserDesignConfigVersion)
                                       : view->SaveDesignConfig(config, kUserDesignConfigVersion);
    // A negative result means that the file was not written. It is only logged, since the design
    // has already been saved in the civilization by now.
    if (written < 0) {
        DebugMessage("ShipDesignScreen: the configuration of %s was not written", design.name.c_str());
    }
}
} // namespace

// Checks the name and everything it would replace before anything is saved. The order is the typed
// name, the template, the design of the same name, then a component of that name. With overwrite
// false a match leads to a question, whose acceptance calls this again with true.
CShipDesignScreen::SaveResult CShipDesignScreen::SaveDesign(bool overwrite, bool alsoTemplate) {
    const classGalaxy* galaxy = GameView::Galaxy();
    classCivilization* civ = GameActions::Civ(GameView::PlayerSlot());
    if (m_design == nullptr || galaxy == nullptr || civ == nullptr) {
        return SaveResult::NoDesign;
    }
    const std::string typed = GetFieldText(GetObjId("SDesign_Class_Value"));
    std::string name;
    // The typed name without spaces names the design's files and model: it must be a plain file name.
    if (!MakeShipDesignName(typed, name)) {
        Prompt("InvalidDesignName");
        return SaveResult::InvalidName;
    }
    classShipTypes* oldTemplate = nullptr;
    if (alsoTemplate) {
        // Templates are looked up under the name with "_t" added: "Raven" would replace the
        // template "Raven_t".
        oldTemplate = galaxy->FindShipTemplate((name + "_t").c_str(), 1, 0);
        // A template the player did not make, or one that came with a mod, is never replaced, not
        // even with overwrite set. The same rule holds for designs below.
        if (oldTemplate != nullptr && (oldTemplate->userDefined == 0 || oldTemplate->fromMod != 0)) {
            Prompt(oldTemplate->fromMod != 0 ? "CannotOverwriteModShipTemplate" : "CannotModifyCoreShipTemplate");
            return SaveResult::CannotOverwrite;
        }
    }
    classShipTypes* existing = galaxy->FindShipType(name.c_str(), 1, 0);
    if (existing != nullptr) {
        if (existing->userDefined == 0 || existing->fromMod != 0) {
            Prompt(existing->fromMod != 0 ? "CannotOverwriteModShipType" : "CannotModifyCoreShipType");
            return SaveResult::CannotOverwrite;
        }
        if (!overwrite) {
            AskToOverwrite(existing, oldTemplate, typed, alsoTemplate);
            return SaveResult::AsksToOverwrite;
        }
    } else {
        const CComponentDef* component = FindComponentDef(name.c_str());
        // A component of class 7 stands for a ship design, so sharing its name is allowed; the
        // name of another kind of component is refused.
        if (component != nullptr && component->GetClass() != 7) {
            Prompt("UnhideCannotNameSameAsComponent");
            return SaveResult::NameOfComponent;
        }
        if (oldTemplate != nullptr && !overwrite) {
            AskToOverwrite(nullptr, oldTemplate, typed, alsoTemplate);
            return SaveResult::AsksToOverwrite;
        }
    }
    if (alsoTemplate) {
        // The template has to be saved first, as it is made from m_design, which is given away to
        // the civilization below. An id of -1 means that no template is replaced.
        SaveTemplate(name, typed, oldTemplate != nullptr ? oldTemplate->designId : -1);
    }
    // The design replaced: the one of the same name (the new design becomes its next revision), else
    // the one opened for editing.
    classShipTypes* replaced = existing;
    // An opened template is not passed on as the replaced design, because a ship design can't be
    // its next revision.
    if (replaced == nullptr && m_replaced != nullptr && m_replaced->isTemplate == 0) {
        replaced = m_replaced;
    }
    // Ownership of the design moves to the civilization here, so m_design must not be used
    // afterwards. An id of -1 means that no design of the same name exists.
    classShipTypes* design = civ->SaveUserShipDesign(std::move(m_design), name, typed,
                                                     existing != nullptr ? existing->designId : -1, replaced);
    if (design == nullptr) {
        return SaveResult::NoDesign;
    }
    // Runs before the reset below, which drops the ship from the view; the configuration is
    // written from the parts that are still attached there.
    ShowSavedDesign(m_view, *civ, *design, false);
    // Kept for the overwrite step, which offers the player's ships the refit to this design.
    m_lastSaved = design;
    m_replaced = nullptr;
    m_modified = false;
    ResetToNewDesign();
    // The main screen goes on to the shipyard, on the saved design.
    ShowDesignInShipyard(design);
    return SaveResult::Saved;
}

classShipTypes* CShipDesignScreen::SaveTemplate(const std::string& name, const std::string& displayName,
                                                int32_t replacedTemplateId) {
    classCivilization* civ = GameActions::Civ(GameView::PlayerSlot());
    if (m_design == nullptr || civ == nullptr) {
        return nullptr;
    }
    // The design is passed by reference and m_design is kept, so SaveDesign can still save the
    // ship itself after the template.
    classShipTypes* shipTemplate = civ->SaveUserShipTemplate(*m_design, name, displayName, replacedTemplateId);
    if (shipTemplate == nullptr) {
        return nullptr;
    }
    ShowSavedDesign(m_view, *civ, *shipTemplate, true);
    return shipTemplate;
}

int32_t CShipDesignScreen::OnDrag(uint32_t kind, uint32_t id, EventParam p1, EventParam p2) {
    // The view hands its drops on in its own coordinates; the rest reach the screen in its own.
    const bool fromView = m_view != nullptr && id == (GetObjId("SDesign_Window") & 0xFFFFu);
    // The point arrives relative to its sender. It is turned into screen coordinates once, for
    // both the entry lookup and PlaceAtPoint.
    const EventPoint at = MouseEventPoint(p1, p2);
    int16_t x = 0;
    int16_t y = 0;
    (fromView ? static_cast<MWin*>(m_view) : static_cast<MWin*>(this))->ClientToScreen(at.x, at.y, &x, &y);
    if (kind == wevent::DragStart) {
        // A drag from an entry of the component list takes that component to place.
        m_dragging = false;
        MWin* under = GetDesktopWindow()->WindowAtPoint(x, y);
        // An entry is taken only when the window under the point is the component list itself; a
        // disabled entry starts no drag.
        auto* entry = m_list != nullptr && under == m_list
                          ? dynamic_cast<CComponentEntryWnd*>(m_list->EntryAtPoint(x, y))
                          : nullptr;
        if (entry == nullptr || entry->GetComponent() == nullptr || entry->IsDisabled() != 0) {
            return 0;
        }
        m_list->SelectEntry(entry, 0);
        SelectComponentEntry(entry);
        FloatChosenPart();
        // Choosing a hull leaves m_current empty or new, and an entry without a component is not
        // kept either. The drag goes on only if the entry is still the chosen one.
        m_dragging = m_current == entry;
        return m_dragging ? 1 : 0;
    }
    if (!m_dragging) {
        // Another window's drag (a slider's thumb, the camera turned in the view) is not the screen's.
        return 0;
    }
    if (kind == wevent::DragMove) {
        return 1;
    }
    // Dropped over the view on a hardpoint's marker, the part is placed there; anywhere else it is
    // let go.
    m_dragging = false;
    // The drop is handled even when nothing was placed. Outside the view PlaceAtPoint lets the
    // part go; inside it, a miss leaves the part chosen.
    PlaceAtPoint(static_cast<float>(x), static_cast<float>(y));
    return 1;
}

// Tests the notices from the special to the general: the view's own, drags, the strip, the
// component list, dials and sliders, the camera panel and finally the buttons. The strip must come
// before the component list, because both send the same entry notices.
int32_t CShipDesignScreen::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    const uint32_t id = code & 0xFFFFu;
    // The event code carries only the low 16 bits of the sender's id, so the control's id is cut
    // to the same width before they are compared.
    auto is = [this, id](const char* name) { return id == (GetObjId(name) & 0xFFFFu); };
    // The strip's entries tell of a click or a right click with the entry itself as the second
    // word; the list they stand in may pass the notice on under the entry's own id.
    const auto* stripEntry =
        (kind == wevent::EntryActivated || kind == wevent::EntryDoubleClicked || kind == wevent::EntryRightClicked)
            ? reinterpret_cast<const CCustomListBoxEntry*>(p2)
            : nullptr;
    const bool fromSlots = m_slots != nullptr && (id == (m_slots->GetId() & 0xFFFFu) ||
                                                  (stripEntry != nullptr && stripEntry->GetList() == m_slots));
    if (kind == CShipDesignWindow::kHardpointSelected) {
        // The first word carries the hardpoint's name; null is treated as an empty name and clears
        // the selection.
        const auto* name = reinterpret_cast<const char*>(p1);
        SelectHardpoint(name != nullptr ? name : "");
        return 1;
    }
    if (kind == CShipDesignWindow::kPartPickedUp) {
        const auto* name = reinterpret_cast<const char*>(p1);
        if (name != nullptr) {
            PickUpPart(name);
            // The part already hangs on the mouse, so the coming moves and the drop belong to this
            // screen although it saw no drag start.
            m_dragging = m_current != nullptr;
        }
        return 1;
    }
    if (kind == wevent::DragStart || kind == wevent::DragMove || kind == wevent::DragDrop) {
        return OnDrag(kind, id, p1, p2);
    }
    // A right click on a slot of the parts strip takes its part off; a click selects it (Remove
    // then takes it off). The slot is known by the entry the notice carries.
    if (kind == wevent::EntryRightClicked && fromSlots && stripEntry != nullptr) {
        m_slots->SelectEntry(const_cast<CCustomListBoxEntry*>(stripEntry), 0);
        // Selecting comes first, because RemoveSelected works on what is selected: the hardpoint
        // for a placed part, or the strip's slot for a component without one.
        SelectSlot(stripEntry->GetEntryData());
        RemoveSelected();
        return 1;
    }
    if ((kind == wevent::EntryActivated || kind == wevent::EntryDoubleClicked) && fromSlots) {
        SelectSlot(stripEntry != nullptr ? stripEntry->GetEntryData() : static_cast<int32_t>(p1));
        return 1;
    }
    if (kind == wevent::EntryActivated || kind == wevent::EntryDoubleClicked) {
        auto* entry = m_list != nullptr
                          ? dynamic_cast<CComponentEntryWnd*>(m_list->FindEntryByData(static_cast<int32_t>(p1)))
                          : nullptr;
        // If the entry can't be found by the number in the notice, the one selected in the list is
        // used.
        if (entry == nullptr && m_list != nullptr) {
            entry = dynamic_cast<CComponentEntryWnd*>(m_list->GetSelectedEntry());
        }
        SelectComponentEntry(entry);
        // A double click places the part at once, on a hardpoint the view picks; a single click
        // leaves it floating until the player points to a place.
        if (kind == wevent::EntryDoubleClicked) {
            PlaceSelected();
        } else {
            FloatChosenPart();
        }
        return 1;
    }
    // A click on the view away from its parts (the view passes it on) places the current component
    // at the point.
    if (kind == wevent::LeftClick && is("SDesign_Window") && m_current != nullptr &&
        *m_current->GetModelFileName() != '\0') {
        const EventPoint at = MouseEventPoint(p1, p2);
        int16_t x = 0;
        int16_t y = 0;
        if (m_view != nullptr) {
            // The click comes in the view's coordinates, while PlaceAtPoint expects those of the
            // screen.
            m_view->ClientToScreen(at.x, at.y, &x, &y);
        }
        PlaceAtPoint(static_cast<float>(x), static_cast<float>(y));
        return 1;
    }
    if (kind == wevent::DialTurned) {
        float yaw = 0.0f;
        float pitch = 0.0f;
        float roll = 0.0f;
        DialOrientation(yaw, pitch, roll);
        if (m_view != nullptr) {
            m_view->SetSelectionOrientation(yaw, pitch, roll);
        }
        // A turn moves the floating copy in any case, but a part on the ship turns, and the design
        // counts as modified, only while its hardpoint is selected.
        if (m_view != nullptr && !m_selectedHardpoint.empty()) {
            m_view->SetOrientation(m_selectedHardpoint, yaw, pitch, roll);
            m_modified = true;
        }
        return 1;
    }
    if (kind == wevent::ValueChanged || kind == wevent::FieldChanged) {
        if (is("SDesign_Size_Slider_Back") && m_view != nullptr) {
            m_view->SetSelectionScale(SliderScale());
        }
        if (is("SDesign_Size_Slider_Back") && m_view != nullptr && !m_selectedHardpoint.empty()) {
            m_view->SetScale(m_selectedHardpoint, SliderScale());
            m_modified = true;
        } else if (is("SDesign_Rotation_Slider_Back") && m_view != nullptr && !m_selectedHardpoint.empty()) {
            auto* speed = dynamic_cast<SliderWin*>(GetField(GetObjId("SDesign_Rotation_Slider_Back")));
            // The speed is changed only for a part that already spins; otherwise the slider just
            // keeps its position until an axis is ticked.
            if (speed != nullptr && m_view->GetSpinType(m_selectedHardpoint) != 0) {
                m_view->SetSpinSpeed(m_selectedHardpoint,
                                     static_cast<float>(speed->GetValue() - kSpinSliderStart) * 0.1f);
                m_modified = true;
            }
        }
        return 1;
    }
    if (kind == wevent::RightClick) {
        ClearSelection();
        return 1;
    }
    // The camera panel's buttons move the design view's camera.
    if (kind >= modelviewevent::YawLeft && kind <= CShipDesignWindow::kToggleBackgroundCommand) {
        // The command is sent on under the view's own id, as if one of its own buttons had been
        // pressed.
        return m_view != nullptr ? m_view->OnEvent(this, EventCode(kind, m_view->GetId()), 0, 0) : 0;
    }
    if (kind != wevent::ButtonClicked) {
        // From here on only button clicks are left. Mouse moves and left clicks are answered as
        // handled, other kinds as not handled.
        return kind == wevent::MouseMove || kind == wevent::LeftClick ? 1 : 0;
    }
    for (int32_t tab = kHullTab; tab <= kExtrasTab; ++tab) {
        if (is(kDesignTabs[tab])) {
            SwitchTab(tab);
            return 1;
        }
    }
    for (int32_t button = 0; button < 6; ++button) {
        if (is(FormatText("SDesign_Button_Filter_%d", button + 1).c_str())) {
            ApplyFilter(button);
            return 1;
        }
    }
    for (int32_t axis = 1; axis <= 3; ++axis) {
        if (is(kSpinBoxes[axis - 1])) {
            ToggleSpinAxis(axis);
            return 1;
        }
    }
    const char* const slotFilters[] = {"SDesign_Button_All", "SDesign_Button_Componets", "SDesign_Button_Extras"};
    for (int32_t group = 0; group < 3; ++group) {
        if (is(slotFilters[group])) {
            // The group is remembered, since RebuildSlots applies it again each time the strip is
            // made anew.
            m_slotGroup = group;
            for (int32_t other = 0; other < 3; ++other) {
                if (auto* button = dynamic_cast<PushButtonWin*>(GetField(GetObjId(slotFilters[other])))) {
                    button->SetLatched(other == group ? 1 : 0);
                }
            }
            if (m_slots != nullptr) {
                m_slots->SetGroupFilter(group);
            }
            return 1;
        }
    }
    if (is("SDesign_Slots_Button_Right") || is("SDesign_Slots_Button_Left")) {
        // The right arrow gives a step of 1 and the left one -1; ScrollSlots stops the right one
        // at the end of the row.
        ScrollSlots(is("SDesign_Slots_Button_Right") ? 1 : -1);
    } else if (is("SDesign_Button_Place")) {
        PlaceSelected();
    } else if (is("SDesign_Button_Remove")) {
        RemoveSelected();
    } else if (is("SDesign_Button_Move")) {
        MoveSelected();
    } else if (is("SDesign_Button_Refresh")) {
        ResetOrientation();
    } else if (is("SDesign_Button_Rotation")) {
        MWin* options = FindByName("SDesign_Rotation_Options");
        // Opens the options if they are hidden and closes them if they are shown; with animated
        // components off they stay closed.
        ShowSpinOptions(AnimatedComponents() && options != nullptr && (options->GetFlags() & wflag::Hidden) != 0);
    } else if (is("SDesign_Rotation_Play_Button") || is("SDesign_Rotation_Pause_Button")) {
        if (m_view != nullptr) {
            // The name of the pressed button decides, so the pause button pauses and the play
            // button goes on. UpdateButtons below then swaps which of the two is shown.
            m_view->SetAnimationsPaused(is("SDesign_Rotation_Pause_Button"));
        }
        UpdateButtons();
    } else if (is("SDesign_Button_Favorite")) {
        ToggleFavorite();
    } else if (is("SDesign_Button_Save")) {
        BeginSave();
    } else if (is("SDesign_Button_Clear")) {
        // An opened design asks even without changes, because clearing would also forget which
        // design was to be replaced. Without either, the screen is simply reset and stays open.
        if (m_modified || m_opened) {
            // Accepting starts again from the same hull.
            CComponentEntryWnd* hull = m_placed.empty() ? nullptr : m_placed.front().entry;
            AskToLoseChanges(true, hull);
        } else {
            CloseScreen(true);
        }
    } else if (is("SDesign_Button_Close")) {
        // The question is asked only for unsaved changes, and no hull is passed on, so accepting
        // it closes the screen without starting a new design.
        if (m_modified) {
            AskToLoseChanges(false, nullptr);
        } else {
            CloseScreen(false);
        }
    }
    (void)p2;
    return 1;
}

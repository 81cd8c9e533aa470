// The ship design screen: its layout, the tabbed component lists, a design started from a hull,
// components placed with their fit test, the capacity bars, and saving a user design.
#include "Screens/Research/ShipDesignScreen.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/Galaxy.h"
#include "Graphics/ShipConfig.h"
#include "MapView/CameraControlWnd.h"
#include "MapView/ModelViewWindow.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Screens/Research/ComponentEntryWnd.h"
#include "Screens/Research/ShipDesignWindow.h"
#include "Screens/Research/TechTreeNode.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/MessageCatalogue.h"
#include "Ships/ShipDesigner.h"

#include "Platform/Os/Paths.h"
#include "Window/CustomListBox.h"
#include "Window/PushButtonWin.h"
#include "Window/SliderWin.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

namespace {
const char* const kDesignTexts = "SDesignWnd";
constexpr uint32_t kDesignModelViewType = 12348;
constexpr uint32_t kDesignCameraType = 12349;
constexpr uint32_t kOverCapacityTint = 0xFFFF0000u;
constexpr int32_t kDesignConfigVersion = 26;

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
};
} // namespace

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
    ReleaseEntrySet(m_entrySet);
}

std::string CShipDesignScreen::StyleName() const {
    // The player's style names its models by its prefix ("DE_Hull_Small.x").
    classCivilization* civ = ResearchPlayerCivilization();
    if (civ != nullptr && civ->GetShipStylePrefix() != nullptr) {
        return civ->GetShipStylePrefix();
    }
    return FormatText("S%ld", StyleIndex());
}

int32_t CShipDesignScreen::StyleIndex() const {
    classCivilization* civ = ResearchPlayerCivilization();
    return civ != nullptr && civ->GetShipStyle() != nullptr ? civ->GetShipStyle()->GetIndex() : 0;
}

void CShipDesignScreen::LoadDesignLayout() {
    if (m_layoutLoaded) {
        return;
    }
    m_layoutLoaded = true;
    if (LoadLayout("screens\\ShipDesignWnd.dxpack", 0) != 0) {
        DebugMessage("ShipDesignScreen: cannot load screens\\ShipDesignWnd.dxpack");
    }
    if (MWin* back = FindByName("SDesign_Screen_Back")) {
        const WindowRect r = back->GetRect();
        SetSize(static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top));
    }
    for (const auto& [control, key] : kDesignCaptions) {
        SetFieldText(GetObjId(control), GameString(kDesignTexts, key));
    }
    m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("SDesign_Parts_ListBox_Field")));
    m_view = dynamic_cast<CShipDesignWindow*>(GetField(GetObjId("SDesign_Window")));
    m_capacityBar = dynamic_cast<SliderWin*>(GetField(GetObjId("SDesign_SlotBar_Value")));
    m_neededBar = dynamic_cast<SliderWin*>(GetField(GetObjId("SDesign_SlotBar_Needed_Value")));
    if (m_view != nullptr) {
        m_view->Show();
        m_view->SetupCamera();
        m_view->SetRotationSpeed(0.0f);
    }
    for (const char* tab : kDesignTabs) {
        if (auto* button = dynamic_cast<PushButtonWin*>(GetField(GetObjId(tab)))) {
            button->SetPushMode(1);
        }
    }
    m_favorites.Load(ComponentFavoritesPath());
    ResetToNewDesign();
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
    if (IsCreated() == 0) {
        Create();
    }
    SetTint(GetInterfaceColor());
    classEditFieldWin::SetTintPending(0);
}

void CShipDesignScreen::Show() {
    if (IsCreated() == 0) {
        ApplyTint();
        Create();
    }
    classEditFieldWin::Show();
    m_activeTab = -1;
    SwitchTab(kHullTab);
}

void CShipDesignScreen::SwitchTab(int32_t tab) {
    if (tab < kHullTab || tab > kExtrasTab || m_list == nullptr) {
        return;
    }
    for (int32_t i = kHullTab; i <= kExtrasTab; ++i) {
        if (auto* button = dynamic_cast<PushButtonWin*>(GetField(GetObjId(kDesignTabs[i])))) {
            button->SetLatched(i == tab ? 1 : 0);
        }
    }
    if (tab == m_activeTab) {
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
    auto add = [&](int32_t componentClass, const std::string& style, int32_t index, bool append) {
        fill.componentClass = componentClass;
        fill.styleName = style;
        fill.styleIndex = index;
        fill.append = append;
        FillComponentList(fill, m_entrySet, m_categories);
    };
    auto inStyles = [&](const std::vector<int32_t>& classes, bool first) {
        bool append = !first;
        for (int32_t componentClass : classes) {
            add(componentClass, StyleName(), n, append);
            append = true;
        }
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
            if (index != n) {
                add(9, FormatText("S%lu", static_cast<uint32_t>(index)), index, true);
            }
        }
        break;
    }
    for (CComponentEntryWnd* entry : m_entrySet) {
        if (entry->GetComponent() != nullptr) {
            entry->SetShownSize(SizeOnDesign(*entry->GetComponent()));
        }
    }
}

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

void CShipDesignScreen::ResetToNewDesign() {
    m_design.reset();
    m_current = nullptr;
    m_placed.clear();
    m_modified = false;
    SetFieldText(GetObjId("SDesign_Class_Value"), GameString(kDesignTexts, "NewDesign"));
    if (m_view != nullptr) {
        m_view->DropShip();
    }
    m_barTint = GetInterfaceColor();
    for (SliderWin* bar : {m_capacityBar, m_neededBar}) {
        if (bar != nullptr) {
            bar->SetRange(0, 0);
            bar->SetValue(0);
            bar->SetTint(m_barTint);
        }
    }
    SetFieldHidden(GetObjId("SDesign_SlotBar_Percent"), 1, 0);
}

void CShipDesignScreen::NewDesignFromHull(CComponentEntryWnd* hull) {
    if (hull == nullptr || hull->GetComponent() == nullptr) {
        return;
    }
    ResetToNewDesign();
    m_design = std::make_unique<classShipTypes>();
    if (classCivilization* civ = ResearchPlayerCivilization()) {
        m_design->ownerKey = static_cast<int32_t>(civ->GetNameHash());
    }
    m_design->AddComponent(hull->GetComponent());
    if (m_view != nullptr && m_view->LoadHullModel(hull->GetModelFileName()) != gfx::kOk) {
        DebugMessage("ShipDesignScreen: cannot load the hull model %s", hull->GetModelFileName());
    }
    m_placed.push_back({hull->GetThumbnailPath(), std::string(), hull});
    m_modified = false;
    SetFieldHidden(GetObjId("SDesign_SlotBar_Percent"), 0, 0);
    ShowCapacity();
    ShowNeeded(nullptr);
}

void CShipDesignScreen::SelectComponentEntry(CComponentEntryWnd* entry) {
    m_current = entry;
    if (entry == nullptr) {
        ShowNeeded(nullptr);
        return;
    }
    if (entry->GetComponentClass() == 6) {
        NewDesignFromHull(entry);
        return;
    }
    ShowNeeded(entry);
}

void CShipDesignScreen::Prompt(const char* key) {
    m_lastPrompt = key;
    ShowMessageBox(nullptr, 0, GameString(kDesignTexts, key), "", nullptr);
}

void CShipDesignScreen::ShowCapacity() {
    if (m_design == nullptr) {
        return;
    }
    const int32_t capacity = m_design->GetCapacity(g_currentPlayer);
    const int32_t used = m_design->currentStats.usedSpace;
    if (m_capacityBar != nullptr) {
        m_capacityBar->SetRange(capacity, 0);
        m_capacityBar->SetValue(used);
    }
    SetFieldText(GetObjId("SDesign_SlotBar_Percent"), FormatText("%d/%d", used, capacity).c_str());
    // Attack per weapon class (beam, missile, mass driver) and defense per defense class.
    const struct {
        const char* control;
        float value;
    } values[] = {{"SDesign_Beam_Value", m_design->GetAttack(1)},   {"SDesign_Missile_Value", m_design->GetAttack(2)},
                  {"SDesign_Mass_Value", m_design->GetAttack(0)},   {"SDesign_Shield_Value", m_design->GetDefense(1)},
                  {"SDesign_Armor_Value", m_design->GetDefense(0)}, {"SDesign_Point_Value", m_design->GetDefense(2)}};
    for (const auto& row : values) {
        SetFieldText(GetObjId(row.control), FormatText("%d", static_cast<int32_t>(row.value)).c_str());
    }
}

void CShipDesignScreen::ShowNeeded(CComponentEntryWnd* entry) {
    if (m_capacityBar == nullptr && m_neededBar == nullptr) {
        return;
    }
    m_barTint = GetInterfaceColor();
    int32_t needed = 0;
    const int32_t maximum = m_capacityBar != nullptr ? m_capacityBar->GetMaximum() : 0;
    if (entry != nullptr && entry->GetComponent() != nullptr) {
        const int32_t used = m_design != nullptr ? m_design->currentStats.usedSpace : 0;
        needed = used + (m_design != nullptr ? SizeOnDesign(*entry->GetComponent()) : 0);
        if (maximum < needed) {
            // Both bars turn red and the needed one shows full.
            m_barTint = kOverCapacityTint;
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

bool CShipDesignScreen::CanPlace(const CComponentDef& component) {
    if (m_design == nullptr) {
        return false;
    }
    const int32_t capacity = m_design->GetCapacity(g_currentPlayer);
    if (capacity >= m_design->currentStats.usedSpace + SizeOnDesign(component)) {
        return true;
    }
    Prompt("ComponentWontFit");
    return false;
}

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
        m_current = nullptr;
        return false;
    }
    std::string hardpoint;
    if (m_view != nullptr && *m_current->GetModelFileName() != '\0') {
        hardpoint = componentClass == 1 ? m_view->AttachWeapon(m_current->GetModelFileName(), component)
                                        : m_view->AttachComponent(m_current->GetModelFileName(), component);
        if (hardpoint.empty()) {
            return false;
        }
    }
    m_design->AddComponent(component);
    m_placed.push_back({m_current->GetThumbnailPath(), hardpoint, m_current});
    m_modified = true;
    ShowCapacity();
    ShowNeeded(m_current);
    return true;
}

bool CShipDesignScreen::PlaceAtPoint(float x, float y) {
    if (m_view == nullptr || m_current == nullptr || m_design == nullptr || m_current->GetComponent() == nullptr) {
        return false;
    }
    CComponentDef* component = m_current->GetComponent();
    const int32_t componentClass = m_current->GetComponentClass();
    if (componentClass == 6 || componentClass == 7 || componentClass == 9) {
        return false;
    }
    const std::string hardpoint =
        m_view->AttachAtPoint(x, y, componentClass == 1 ? 'W' : 'P', m_current->GetModelFileName(), component);
    if (hardpoint.empty()) {
        return false;
    }
    if (!CanPlace(*component)) {
        m_view->DetachFromHardpoint(hardpoint);
        ShowNeeded(m_current);
        m_current = nullptr;
        return false;
    }
    m_design->AddComponent(component);
    m_placed.push_back({m_current->GetThumbnailPath(), hardpoint, m_current});
    m_modified = true;
    ShowCapacity();
    ShowNeeded(m_current);
    return true;
}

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
        if (it->entry != nullptr && it->entry->GetComponent() != nullptr) {
            m_design->RemoveComponent(it->entry->GetComponent());
        }
        m_view->DetachFromHardpoint(hardpoint);
        m_placed.erase(it);
        m_modified = true;
        ShowCapacity();
        ShowNeeded(nullptr);
        return true;
    }
    return false;
}

CShipDesignScreen::SaveResult CShipDesignScreen::SaveDesign(bool overwrite) {
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* civ = ResearchPlayerCivilization();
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
    classShipTypes* existing = galaxy->FindShipType(name.c_str(), 1, 0);
    if (existing != nullptr) {
        if (existing->userDefined == 0 || existing->fromMod != 0) {
            Prompt(existing->fromMod != 0 ? "CannotOverwriteModShipType" : "CannotModifyCoreShipType");
            return SaveResult::CannotOverwrite;
        }
        if (!overwrite) {
            Prompt("OverwriteShipDesign");
            return SaveResult::AsksToOverwrite;
        }
        // The new design becomes the next revision of the old one.
        m_design->designId = existing->designId;
    } else {
        const CComponentDef* component = FindComponentDef(name.c_str());
        if (component != nullptr && component->GetClass() != 7) {
            Prompt("UnhideCannotNameSameAsComponent");
            return SaveResult::NameOfComponent;
        }
        m_design->designId = -1;
    }
    classShipTypes* design = m_design.release();
    design->name = name;
    design->displayName = typed;
    design->userDefined = 1;
    design->isTemplate = 0;
    design->ownerKey = static_cast<int32_t>(civ->GetNameHash());
    galaxy->AddShipType(design);
    design->model = FormatText("UD_%s%lu", name, static_cast<uint32_t>(design->revision));
    if (CComponentDef* registered = RegisterDesignAsComponent(design)) {
        ShipDesignEntryCache().Remove(registered);
    }
    // The user's design folder may not exist yet.
    os::CreateFolders(GameFolders().GetShipDesignFolder());
    const char* prefix = civ->GetShipStylePrefix();
    const std::string config = MakeShipConfigFileName(prefix != nullptr ? prefix : "S0", design->model);
    if (m_view != nullptr && !config.empty() && m_view->SaveDesignConfig(config, kDesignConfigVersion) < 0) {
        DebugMessage("ShipDesignScreen: the configuration of %s was not written", design->name.c_str());
    }
    if (GameFolders().Preferences().GetInt("GameOptions", "SaveShipDesignsToDisk", 1) != 0) {
        design->WriteDesignFile(0);
    }
    if (existing != nullptr && existing->displayName == design->displayName) {
        existing->hidden = 1;
    }
    if (existing != nullptr) {
        civ->ReplaceShipTypeInBuildQueues(existing, design, 0);
    }
    m_modified = false;
    ResetToNewDesign();
    return SaveResult::Saved;
}

int32_t CShipDesignScreen::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    const uint32_t id = code & 0xFFFFu;
    auto is = [this, id](const char* name) { return id == (GetObjId(name) & 0xFFFFu); };
    if (kind == wevent::EntryActivated || kind == wevent::EntryDoubleClicked) {
        auto* entry = m_list != nullptr
                          ? dynamic_cast<CComponentEntryWnd*>(m_list->FindEntryByData(static_cast<int32_t>(p1)))
                          : nullptr;
        if (entry == nullptr && m_list != nullptr) {
            entry = dynamic_cast<CComponentEntryWnd*>(m_list->GetSelectedEntry());
        }
        SelectComponentEntry(entry);
        if (kind == wevent::EntryDoubleClicked) {
            PlaceSelected();
        }
        return 1;
    }
    if (kind == kDropOnView) {
        PlaceAtPoint(static_cast<float>(PointX(p1)), static_cast<float>(PointY(p1)));
        return 1;
    }
    if (kind != wevent::ButtonClicked) {
        return kind == wevent::MouseMove || kind == wevent::LeftClick ? 1 : 0;
    }
    for (int32_t tab = kHullTab; tab <= kExtrasTab; ++tab) {
        if (is(kDesignTabs[tab])) {
            SwitchTab(tab);
            return 1;
        }
    }
    if (is("SDesign_Button_Place")) {
        PlaceSelected();
    } else if (is("SDesign_Button_Save")) {
        SaveDesign(false);
    } else if (is("SDesign_Button_Clear")) {
        ResetToNewDesign();
    } else if (is("SDesign_Button_Close")) {
        ResetToNewDesign();
        Hide(0);
    }
    return 1;
}

// The mining base side panel: the base's figures and next module, or a field under construction.
#include "Screens/Ships/MiningBaseContextWnd.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "MapView/3DWindow.h"
#include "MapView/ModelViewWindow.h"
#include "Rules/Tech.h"
#include "Rules/MiningBaseModule.h"
#include "Shell/DiplomacyMessages.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/MapSelection.h"
#include "Shell/MessageCatalogue.h"
#include "Ships/StarShip.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

#include <algorithm>

namespace {
// Shows one of two things in the same set of controls: a finished mining base, or an asteroid
// field where a ship is building one. SetMiningBase and SetAsteroidField store ids, clear those of
// the other mode, create the window if needed and refresh it. Refresh looks the ids up again and
// hands over to RefreshBase or RefreshField, which share ShowModel and ShowConstruction. Because
// the controls are shared, a change to what one mode sets or hides usually needs its counterpart
// in the other. OnEvent acts on the base alone, so its buttons have no effect in field mode.
const char* const kMiningPanelTexts = "MiningBaseContextWnd";
constexpr uint32_t kMiningPanelModelViewType = 12348;
// Indexed by the bonus kind less one, so the order is fixed: kind 1 is Research and kind 4 is
// Industrial.
const char* const kMiningPanelKinds[] = {"Research", "Morale", "PopulationGrowth", "Industrial"};

const char* MiningPanelText(const char* key) {
    return GameString(kMiningPanelTexts, key);
}
// A negative slot stands for no owner and gives null, as does a missing galaxy.
classCivilization* MiningPanelCivilization(int32_t slot) {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy != nullptr && slot >= 0 ? galaxy->GetCivilization(slot) : nullptr;
}
} // namespace

CMiningBaseContextWnd::CMiningBaseContextWnd(MWin* parent) : classEditFieldWin(parent) {
    // Has to happen before LoadPanelLayout loads the package, because the layout's model view is a
    // control of this custom type and m_modelView is taken from it.
    GetControlSet()->RegisterCustomType(kMiningPanelModelViewType, &CreateModelViewControl, nullptr, nullptr,
                                        "ModelViewWindow");
    SetName("MiningBaseContextWnd");
}

CMiningBaseContextWnd::~CMiningBaseContextWnd() = default;

// Called from both Create and Refresh, since either may come first. The flag is set before the
// loading starts, so a nested call returns at once instead of loading the package twice.
void CMiningBaseContextWnd::LoadPanelLayout() {
    if (m_layoutLoaded) {
        return;
    }
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\MiningBaseContextWnd.dxpack", nullptr);
    if (MWin* back = FindByName("Miningbase_Context_Back")) {
        const WindowRect r = back->GetRect();
        SetSize(static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top));
        SetPosition(0, 0);
    }
    // These captions do not depend on what is shown, so they are set once. The upgrade title is
    // absent because its wording changes with each refresh.
    const std::pair<const char*, const char*> captions[] = {{"Miningbase_Name_Decom_Button", "DecommissionBtn"},
                                                            {"Miningbase_Name_Rename_Button", "RenameBtn"},
                                                            {"Miningbase_Colony_Change_Button", "ChangeColony"},
                                                            {"Miningbase_Colony_Title", "NearestColony"},
                                                            {"Miningbase_Bonus_Title", "Bonus"},
                                                            {"Miningbase_Distance_Title", "Distance"},
                                                            {"Miningbase_Level_Title", "Level"},
                                                            {"Miningbase_Time_Title", "ConstructionTime"},
                                                            {"Miningbase_Cost_Title", "Cost"}};
    for (const auto& [control, key] : captions) {
        SetFieldText(GetObjId(control), MiningPanelText(key));
    }
    // Stays null if the layout has no such control. ShowModel copes with that, and the refresh
    // methods then make no graphic.
    m_modelView = dynamic_cast<CModelViewWindow*>(GetField(GetObjId("Miningbase_Modelview")));
    if (m_modelView != nullptr) {
        m_modelView->Show();
        m_modelView->SetupCamera();
        m_modelView->SetRotationSpeed(0.0f);
    }
    if (MWin* title = GetField(GetObjId("Miningbase_Name_Title"))) {
        // A click on the name renames the base; the layout left the title transparent to the mouse.
        title->SetFlags(title->GetFlags() & ~static_cast<uint32_t>(wflag::MouseTransparent));
        UpdateMouseTransparency();
    }
}

// The layout is loaded before the base class creates the window, so the controls exist by then. A
// repeated call reports success and changes nothing.
int32_t CMiningBaseContextWnd::Create() {
    if (IsCreated() != 0) {
        return 1;
    }
    LoadPanelLayout();
    return classEditFieldWin::Create();
}

// The pending mark is cleared even when there is no current player to take a colour from, so the
// tint is not tried again until it is marked anew.
void CMiningBaseContextWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    if (MiningPanelCivilization(g_currentPlayer) != nullptr) {
        SetTint(GetInterfaceColor());
    }
    SetTintPending(0);
}

// Looks the base up by id on each call and treats a destroyed one as none, so no pointer is held
// between refreshes. Refresh also uses the result to choose the mode.
CAsteroidFieldMiningBase* CMiningBaseContextWnd::GetMiningBase() const {
    classGalaxy* galaxy = GetGalaxy();
    CAsteroidFieldMiningBase* base =
        galaxy != nullptr && m_baseIndex >= 0 ? galaxy->GetMiningBase(m_baseIndex) : nullptr;
    return base != nullptr && base->IsDestroyed() == 0 ? base : nullptr;
}

// Answers in field mode alone: as long as a base id is set the result is null, even if that base
// is gone. Unlike GetMiningBase it does not filter out a destroyed base.
CAsteroidFieldMiningBase* CMiningBaseContextWnd::GetFieldMiningBase() const {
    classGalaxy* galaxy = GetGalaxy();
    CAsteroidField* field = galaxy != nullptr && m_fieldIndex >= 0 ? galaxy->GetAsteroidField(m_fieldIndex) : nullptr;
    if (field == nullptr || m_baseIndex >= 0 || field->GetMiningBaseId() < 0) {
        return nullptr;
    }
    return galaxy->GetMiningBase(field->GetMiningBaseId());
}

// The field and ship ids are dropped so that Refresh cannot fall back to an earlier field once
// this base is gone. With null, neither mode applies and the controls keep their last content.
void CMiningBaseContextWnd::SetMiningBase(CAsteroidFieldMiningBase* base) {
    m_baseIndex = base != nullptr ? base->GetId() : -1;
    m_fieldIndex = -1;
    m_shipId = -1;
    if (IsCreated() == 0) {
        Create();
    }
    Refresh();
}

// Both the field and the ship are needed: with either one null, Refresh leaves the controls as
// they are.
void CMiningBaseContextWnd::SetAsteroidField(CAsteroidField* field, classStarShip* ship) {
    m_baseIndex = -1;
    m_fieldIndex = field != nullptr ? field->GetId() : -1;
    m_shipId = ship != nullptr ? ship->GetId() : -1;
    if (IsCreated() == 0) {
        Create();
    }
    Refresh();
}

void CMiningBaseContextWnd::ShowConstruction(int32_t buildTime, int32_t progress, int32_t cost) {
    // Progress beyond the build time counts as finished. A build time of 10 with progress 3 leaves
    // 7 and fills the bar 3 of 10, and progress 12 leaves 0 and fills it 10 of 10. A build time of
    // 0 gives a bar of 0 out of 1, which keeps the maximum above zero.
    const int32_t left = std::max(buildTime - progress, 0);
    SetFieldText(GetObjId("Miningbase_Time_Value"),
                 FormatText("%ld %s", left, GameString("Units", "TimeUnit")).c_str());
    SetFieldValue(GetObjId("Miningbase_Statusbar"), buildTime - left, std::max(buildTime, 1));
    // A cost below 1 hides caption and value together. Both are set on each call, so a module with
    // a cost shows them again after a free one.
    const bool paid = cost >= 1;
    SetFieldHidden(GetObjId("Miningbase_Cost_Title"), paid ? 0 : 1, 0);
    SetFieldHidden(GetObjId("Miningbase_Cost_Value"), paid ? 0 : 1, 0);
    SetFieldText(GetObjId("Miningbase_Cost_Value"),
                 paid ? FormatText("%ld %s", cost, GameString("Units", "Money")).c_str() : "");
}

// Takes over the caller's reference to the graphic and releases it on each path, including the one
// without a view. Callers must not release it or use it afterwards.
void CMiningBaseContextWnd::ShowModel(ISceneNode* graphic) {
    if (m_modelView == nullptr) {
        if (graphic != nullptr) {
            graphic->Release();
        }
        return;
    }
    // The old model goes first, so passing null empties the view.
    m_modelView->RemoveModel();
    if (graphic == nullptr) {
        return;
    }
    // Clears any placement the graphic came with, so the model stands at the view's origin.
    const gfx::Matrix identity = gfx::Matrix::Identity();
    graphic->SetLocalTransform(&identity);
    m_modelView->SetModel(graphic);
    m_modelView->SetRotationSpeed(0.0f);
    // Gives up the reference received from the caller, so from here the model depends on the one
    // the view holds.
    graphic->Release();
}

// Adds a line naming the required technology if the owner can still research it. Nothing is added
// when the technology is unknown, is outside the owner's tree or is already owned.
std::string CMiningBaseContextWnd::NextModuleDescription(const CAsteroidFieldMiningBaseModule& module,
                                                         classCivilization* owner) const {
    std::string text = module.GetDescription();
    classGalaxy* galaxy = GetGalaxy();
    const std::string& required = module.GetTechRequirement();
    if (owner == nullptr || galaxy == nullptr || required.empty()) {
        return text;
    }
    const classTech* tech = galaxy->FindTech(required.c_str(), true);
    if (tech != nullptr && owner->TreeHasTech(tech->id) && !owner->HasTech(tech->id)) {
        text += "\n";
        text += FormatText(MiningPanelText("Requires"), tech->displayName.c_str());
    }
    return text;
}

void CMiningBaseContextWnd::RefreshBase(CAsteroidFieldMiningBase& base) {
    classGalaxy* galaxy = GetGalaxy();
    // The graphic is made only when there is a view to put it in.
    if (C3DWindow* map = GetGalaxyMapView(); map != nullptr && m_modelView != nullptr) {
        ShowModel(map->CreateMiningBaseGraphic(&base, true, true));
    }
    CAsteroidFieldMiningBaseModule* current = base.GetCurrentModule();
    CAsteroidFieldMiningBaseModule* next = base.GetNextModule();
    classPlanet* target = base.GetTargetPlanet();
    classCivilization* owner = MiningPanelCivilization(base.GetOwner());
    SetFieldText(GetObjId("Miningbase_Name_Title"), base.GetName().c_str());
    SetFieldText(GetObjId("Miningbase_Colony_Value"), target != nullptr ? target->GetName().c_str() : "");
    if (owner != nullptr) {
        SetPictureFrame(GetObjId("Miningbase_Race_Logo"), owner->Race().logo.c_str());
    }
    const int32_t kind = base.GetBonusKind();
    // The range test guards the table: kind 3 reads entry 2, and a kind outside 1 to 4 gives an
    // empty text.
    const char* kindText = kind >= 1 && kind <= 4 ? MiningPanelText(kMiningPanelKinds[kind - 1]) : "";
    // The bonus is shown as what reaches this colony against the base's full value, so 8 out of 10
    // reads "+8 (of 10)" followed by the kind. Without a colony both fields are emptied, or those
    // of the previous base would remain.
    if (target != nullptr) {
        SetFieldText(
            GetObjId("Miningbase_Bonus_Value"),
            FormatText("%+ld (of %ld) %s", base.GetBonusForPlanet(target, kind, 1), base.GetBonusValue(), kindText)
                .c_str());
        SetFieldText(GetObjId("Miningbase_Distance_Value"),
                     FormatText("%ld %s", target->GetDistanceTo(&base, 0), GameString("Units", "SensorUnit")).c_str());
    } else {
        SetFieldText(GetObjId("Miningbase_Bonus_Value"), "");
        SetFieldText(GetObjId("Miningbase_Distance_Value"), "");
    }
    // A field that is being targeted means the next module is under way, otherwise it is merely
    // announced. The choice is overwritten further down when there is no next module, so that
    // branch has to come later.
    const bool worked = galaxy != nullptr && galaxy->IsAsteroidFieldTargeted(base.GetAsteroidFieldId()) != 0;
    SetFieldText(GetObjId("Miningbase_Upgrade_Title"), MiningPanelText(worked ? "UpgradingTo" : "NextModule"));
    SetFieldText(GetObjId("Miningbase_Type_Title"), current != nullptr ? current->GetDisplayName().c_str() : "");
    // The level: the current module's place in its kind's chain, followed by next-module names.
    int32_t level = 0;
    int32_t total = 0;
    if (current != nullptr && galaxy != nullptr) {
        CAsteroidFieldMiningBaseModule* module =
            kind >= 1 ? galaxy->GetMiningBaseModule(static_cast<uint32_t>(kind)) : nullptr;
        // Counting goes on after the current module is found, because the total needs the whole
        // chain. With modules A, B and C and B as the current one, the result is level 2 of 3. The
        // chain ends at an empty or unknown next name, and the limit of 64 stops one that leads
        // back into itself.
        for (int32_t guard = 0; module != nullptr && guard < 64; ++guard) {
            ++total;
            if (level == 0 && module->GetInternalName() == current->GetInternalName()) {
                level = total;
            }
            module = module->GetNextModule().empty() ? nullptr
                                                     : galaxy->FindMiningModuleByName(module->GetNextModule().c_str());
        }
        // A current module that is not in its kind's chain is shown at the top level, for example
        // 3 of 3.
        if (level == 0) {
            level = total;
        }
    }
    SetFieldText(GetObjId("Miningbase_Level_Value"),
                 FormatText("%ld %s %ld", level, MiningPanelText("Of"), total).c_str());
    if (next != nullptr) {
        SetFieldText(GetObjId("Fleet_Context_Stats_Title3"), next->GetDisplayName().c_str());
        // The next module supplies the build time and cost, while the progress belongs to the
        // base.
        ShowConstruction(next->turnsToComplete, base.GetUpgradeProgress(), next->GetCost());
        SetFieldText(GetObjId("Miningbase_Discription_Title"), NextModuleDescription(*next, owner).c_str());
    } else {
        SetFieldText(GetObjId("Fleet_Context_Stats_Title3"), "");
        SetFieldText(GetObjId("Miningbase_Time_Value"), "");
        SetFieldText(GetObjId("Miningbase_Cost_Value"), "");
        SetFieldText(GetObjId("Miningbase_Discription_Title"), "");
        SetFieldText(GetObjId("Miningbase_Upgrade_Title"), MiningPanelText("NoModules"));
    }
    // Disabling follows ownership at each refresh, because the same panel can show an alien base
    // after one of the player's.
    const bool own = base.GetOwner() == g_currentPlayer;
    SetFieldDisabled(GetObjId("Miningbase_Name_Decom_Button"), own ? 0 : 1, 1);
    SetFieldDisabled(GetObjId("Miningbase_Colony_Change_Button"), own ? 0 : 1, 1);
    SetFieldToolTip(GetObjId("Miningbase_Name_Title"), MiningPanelText("RenameMiningBaseTip"));
    // RefreshField hides this button, so it has to be brought back when a base is shown again.
    SetFieldHidden(GetObjId("Miningbase_Name_Rename_Button"), 0, 0);
    // A base outside its owner's zone of control shows the warning, red once it was warned.
    const uint32_t warning = GetObjId("Miningbase_Moral_Picture");
    // Without a galaxy the zone cannot be checked, and the warning is hidden as if the base lay
    // inside it.
    if (galaxy == nullptr || galaxy->GetZocOwner(base.GetTileX(), base.GetTileY()) == base.GetOwner()) {
        SetFieldHidden(warning, 1, 0);
    } else {
        SetFieldHidden(warning, 0, 0);
        const bool warned = base.HasDefectionWarning();
        SetPictureFrame(warning, warned ? "./gfx/RevoltWarning.png" : "./gfx/Revolt_Yellow.png");
        // Two questions pick one of four texts: whether the base was warned, and whether it is the
        // player's. The influence goes in as a number for the text to format, and is 0 when the
        // owner is unknown.
        const char* key = warned ? (own ? "TipInfluenceWarningPlayer" : "TipInfluenceWarning")
                                 : (own ? "TipInfluenceForeignPlayer" : "TipInfluenceForeign");
        SetFieldToolTip(warning, FormatText(MiningPanelText(key),
                                            owner != nullptr ? static_cast<double>(base.GetLocalInfluence()) : 0.0)
                                     .c_str());
    }
}

// Besides filling in the construction, this empties, disables or hides controls that RefreshBase
// leaves set. Otherwise figures of the last base would stand beside the field's name.
void CMiningBaseContextWnd::RefreshField(CAsteroidField& field) {
    classGalaxy* galaxy = GetGalaxy();
    if (C3DWindow* map = GetGalaxyMapView(); map != nullptr && m_modelView != nullptr) {
        ShowModel(map->CreateContextGraphic(&field));
    }
    // The tip offers renaming, and there is no base to rename in this mode.
    SetFieldToolTip(GetObjId("Miningbase_Name_Title"), "");
    SetFieldHidden(GetObjId("Miningbase_Name_Rename_Button"), 1, 0);
    SetFieldText(GetObjId("Miningbase_Name_Title"), field.GetName().c_str());
    for (const char* control : {"Miningbase_Colony_Value", "Miningbase_Bonus_Value", "Miningbase_Distance_Value",
                                "Miningbase_Level_Value", "Miningbase_Type_Title"}) {
        SetFieldText(GetObjId(control), "");
    }
    SetFieldDisabled(GetObjId("Miningbase_Name_Decom_Button"), 1, 1);
    SetFieldDisabled(GetObjId("Miningbase_Colony_Change_Button"), 1, 1);
    // A mining kind below 1 means that no module is looked up, and the name, time, cost and
    // description below are then left untouched.
    CAsteroidFieldMiningBaseModule* module =
        galaxy != nullptr && field.GetMiningKind() >= 1
            ? galaxy->GetMiningBaseModule(static_cast<uint32_t>(field.GetMiningKind()))
            : nullptr;
    if (module != nullptr) {
        SetFieldText(GetObjId("Fleet_Context_Stats_Title3"), module->GetDisplayName().c_str());
        // The progress comes from the field here, not from a base as in RefreshBase.
        ShowConstruction(module->turnsToComplete, field.GetConstructionProgress(), module->GetCost());
        SetFieldText(GetObjId("Miningbase_Discription_Title"), module->GetDescription().c_str());
    }
    SetFieldText(GetObjId("Miningbase_Upgrade_Title"), MiningPanelText("Building"));
    SetFieldHidden(GetObjId("Miningbase_Moral_Picture"), 1, 0);
}

// A living base wins over a field. Field mode also needs the ship to be found still, so once it is
// gone the field's figures are no longer updated. The base class refresh runs in either case.
void CMiningBaseContextWnd::Refresh() {
    LoadPanelLayout();
    if (CAsteroidFieldMiningBase* base = GetMiningBase()) {
        RefreshBase(*base);
    } else if (classGalaxy* galaxy = GetGalaxy(); galaxy != nullptr && m_fieldIndex >= 0 && m_shipId >= 0) {
        CAsteroidField* field = galaxy->GetAsteroidField(m_fieldIndex);
        if (field != nullptr && galaxy->FindShip(m_shipId) != nullptr) {
            RefreshField(*field);
        }
    }
    classEditFieldWin::Refresh();
}

int32_t CMiningBaseContextWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    const uint32_t control = code & 0xFFFFu;
    // Control ids are compared by their low 16 bits, since the event code carries other
    // information above them. Both sides are masked, or a larger id would never match.
    const auto is = [&](const char* name) { return control == (GetObjId(name) & 0xFFFFu); };
    if (StopsAtScreen(kind)) {
        return 1;
    }
    // Looked up afresh for each event, because the base may have been destroyed since the last
    // refresh. It is null in field mode, where the panel's own buttons are still consumed but do
    // nothing.
    CAsteroidFieldMiningBase* base = GetMiningBase();
    const auto rename = [&] { AskRenameMiningBase(base); };
    // Clicks on the name arrive as static clicks, which the layout code made possible by clearing
    // the title's transparent flag. Other static texts are reported as not handled.
    if (kind == wevent::StaticClicked) {
        if (!is("Miningbase_Name_Title")) {
            return 0;
        }
        if (base != nullptr) {
            rename();
        }
        return 1;
    }
    if (kind != wevent::ButtonClicked) {
        return classEditFieldWin::OnEvent(sender, code, p1, p2);
    }
    if (is("Miningbase_Name_Decom_Button")) {
        // The button is disabled on an alien base; the owner test also keeps a key or a stale
        // click from offering to decommission a base that is not the player's.
        if (base != nullptr && base->GetOwner() == g_currentPlayer) {
            AskDecommissionMiningBase(base);
        }
        return 1;
    }
    if (is("Miningbase_Name_Rename_Button")) {
        if (base != nullptr) {
            rename();
            MapViewHooks().NotifyMapViewObject(kNoticeRebuild, base);
        }
        return 1;
    }
    if (is("Miningbase_Colony_Change_Button")) {
        // The map waits for the click on the colony the base is to supply.
        if (base != nullptr && base->GetOwner() == g_currentPlayer) {
            // The mode is given the base's id, not a pointer, so the base can be looked up again
            // when the player finally clicks.
            SetMoveAsteroidMode(true, base->GetId());
        }
        return 1;
    }
    // An unknown button ends here as not handled and does not reach the base class, unlike events
    // of other kinds.
    return 0;
}

// The starbase screen: gathering constructors, the choice list of kinds or modules, founding a
// starbase and fitting modules, paid at once or through the payment prompt.
#include "Screens/Ships/StarbaseWnd.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/CouncilLaws.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "MapView/ModelViewWindow.h"
#include "Rules/StarbaseModule.h"
#include "Screens/Ships/ShipDetailsWnd.h"
#include "Screens/Ships/ShipOverlayPicture.h"
#include "Screens/Ships/StarbaseAbilityText.h"
#include "Screens/Ships/StarbaseEntryWnd.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/PromptClasses.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"
#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

#include <cmath>

namespace {
// Runs the screen on which constructors found a starbase or fit modules to one.
// SetConstructorAndStarbase collects the constructors and the building site and marks the choice
// list stale; Refresh then rebuilds the list and fills in the figures. Accept spends the last
// constructor in m_constructors on the selected row, either founding a starbase or installing a
// module. A newly founded starbase becomes m_starbase, so the same window goes on to offer its
// modules. It closes when constructors or choices run out.
const char* const kStarbaseTexts = "StarbaseWnd";
constexpr uint32_t kStarbaseModelViewType = 12348;

// The name and description are text keys resolved through GameString when a row is built, not
// display text.
struct StarbaseKindRow {
    const char* name;
    const char* description;
    const char* picture;
};
// Indexed directly by starbase kind in RebuildChoiceList, so the order of these rows must match
// the values of the kStarbase constants, and a new kind needs its row at the matching position.
const StarbaseKindRow kStarbaseKinds[] = {
    {"MilitaryStarbase", "MilitaryStarbaseDescription", "Gfx\\Overlays\\Starbase_Mill_48.png"},
    {"EconomyStarbase", "EconomyStarbaseDescription", "Gfx\\Overlays\\Starbase_Res_48.png"},
    {"CultureStarbase", "CultureStarbaseDescription", "Gfx\\Overlays\\Starbase_So_48.png"},
    {"ResourceStarbase", "ResourceStarbaseDescription", "Gfx\\Overlays\\Starbase_Mine_48.png"},
    {"TerrorStar", "TerrorStarDescription", "Gfx\\Overlays\\Starbase_Terror_48.png"},
    {"AscensionStarbase", "AscensionStarbaseDescription", "Gfx\\Overlays\\Ascention_Base_48.png"},
};

// Pairs of layout control and text key, applied once by CreateLayout.
const char* const kStarbaseCaptions[][2] = {
    {"StarBase_Accept_Button", "AcceptBtn"},       {"StarBase_Cancel_Button", "CancelBtn"},
    {"StarBase_Diologue_Title", "ScreenTitle"},    {"StarBase_Stat_Title_1", "MaxModules"},
    {"StarBase_Stat_Title_2", "InstalledModules"}, {"StarBase_Stat_Title_3", "AvailableConstructors"},
};

// Gives null for a negative slot or when there is no galaxy, so callers must check the result
// before using it.
classCivilization* CivilizationInSlot(int32_t slot) {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy != nullptr && slot >= 0 ? galaxy->GetCivilization(slot) : nullptr;
}

} // namespace

CStarbaseWnd::CStarbaseWnd(MWin* parent) : classEditFieldWin(parent) {
    // The control type is registered in the constructor so that it is known before CreateLayout
    // loads the package and looks up the model view.
    GetControlSet()->RegisterCustomType(kStarbaseModelViewType, &CreateModelViewControl, nullptr, nullptr,
                                        "ModelViewWindow");
    Hide(1);
    SetName("StarbaseWnd");
}

CStarbaseWnd::~CStarbaseWnd() = default;

void CStarbaseWnd::CreateLayout() {
    // Both Create and Refresh call this, so whichever comes first loads the layout and later calls
    // do nothing.
    if (m_layoutLoaded) {
        return;
    }
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\StarbaseWnd.dxpack", "StarBase_Back", {.fit = BackFit::AtBack});
    // Cancel only hides the window; the collected constructors and the chosen site stay until the
    // next SetConstructorAndStarbase.
    m_clicks.Resolve(
        *this, {{"StarBase_Accept_Button", [this] { Accept(); }}, {"StarBase_Cancel_Button", [this] { Hide(1); }}});
    for (const auto& [control, key] : kStarbaseCaptions) {
        SetFieldText(GetObjId(control), GameString(kStarbaseTexts, key));
    }
    // The casts give null if the control is absent or of another type, hence the null checks on
    // m_list and m_modelView elsewhere.
    m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("StarBase_CustomList_Back")));
    m_modelView = dynamic_cast<CModelViewWindow*>(GetField(GetObjId("StarBase_3D_Window")));
    if (m_modelView != nullptr) {
        m_modelView->Show();
        m_modelView->SetupCamera();
        m_modelView->SetRotationSpeed(0.0f);
        m_modelView->SetLight({0.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    }
}

int32_t CStarbaseWnd::Create() {
    if (IsCreated() != 0) {
        return 1;
    }
    CreateLayout();
    return classEditFieldWin::Create();
}

void CStarbaseWnd::Show() {
    if (IsCreated() == 0) {
        Create();
    }
    classEditFieldWin::Show();
}

// Only records the new state and sets m_rebuild; the visible list and figures stay as they were
// until Refresh runs.
void CStarbaseWnd::SetConstructorAndStarbase(classStarShip* constructor, classStarShip* starbase) {
    m_starbase = starbase;
    m_constructors.clear();
    m_resource = nullptr;
    m_crystal = nullptr;
    if (constructor != nullptr) {
        if (CSectorMapper* mapper = constructor->GetSectorMapper()) {
            std::vector<classStarShip*> onTile;
            // The constructor passed in serves to find the tile. The ships that can be spent come
            // from this search, so several constructors on one tile can be used in one visit.
            mapper->GetShipsInTile(constructor->GetTileX(), constructor->GetTileY(), onTile, g_currentPlayer, 1);
            for (classStarShip* ship : onTile) {
                if (ship->HasAbility(kShipAbilityConstruct) == 0) {
                    continue;
                }
                if (ship->IsFleet()) {
                    // A fleet is not spent as a whole: its members able to construct are added to
                    // the list one by one.
                    static_cast<CFleet*>(ship)->TakeMembersWithAbility(kShipAbilityConstruct, m_constructors);
                } else {
                    m_constructors.push_back(ship);
                }
            }
        }
    }
    // The site is settled in order of preference: what an existing starbase already holds, then
    // the constructor's targeted resource, then its targeted crystal, each only if less than 2
    // away, and last whatever lies at the constructor's own position.
    if (starbase != nullptr && starbase->GetStarbase() != nullptr) {
        m_resource = starbase->GetStarbase()->pResource;
        m_crystal = starbase->GetStarbase()->pCrystal;
    } else if (constructor != nullptr) {
        auto* target = static_cast<classResource*>(constructor->pTargetResource);
        if (target != nullptr && constructor->GetDistanceTo(target, 0) < 2) {
            m_resource = target;
        } else if (constructor->pTargetCrystal != nullptr &&
                   constructor->GetTileDistanceToPoint(constructor->pTargetCrystal->GetPosition(), 0) < 2) {
            m_crystal = static_cast<CAscensionCrystal*>(constructor->pTargetCrystal);
        } else if (CSectorMapper* mapper = constructor->GetSectorMapper()) {
            int32_t first = 1;
            // This lookup may set both pointers. RebuildChoiceList tests the resource first, so
            // mining then wins over ascension.
            m_resource = static_cast<classResource*>(mapper->FindResourceAt(constructor->GetPosition(), first, 0));
            m_crystal = static_cast<CAscensionCrystal*>(mapper->GetCrystalAt(constructor->GetPosition()));
        }
    }
    m_rebuild = true;
}

// Looks at the front of the list, while the spending code takes from the back.
bool CStarbaseWnd::CanFirstConstructorUpgrade() const {
    return !m_constructors.empty() && m_constructors.front()->CanUpgradeStarbase(m_starbase);
}

// Drops the entry from this window's list only. Callers that need the ship must read back()
// beforehand.
void CStarbaseWnd::PopConstructor() {
    if (!m_constructors.empty()) {
        m_constructors.pop_back();
    }
}

// The owner of the next constructor to be spent, or the current player once none are left.
classCivilization* CStarbaseWnd::ActingCivilization() const {
    return CivilizationInSlot(m_constructors.empty() ? g_currentPlayer : m_constructors.back()->GetOwner());
}

// Needs m_starbase with a starbase record, as both are dereferenced unchecked. General modules fit
// every type except the Terror Star, which takes only its own.
bool CStarbaseWnd::ModuleFitsStarbase(const classStarbaseModule& module) const {
    const int32_t type = m_starbase->GetStarbase()->nType;
    return module.nModuleType == type || (module.nModuleType == kModuleTypeGeneral && type != kStarbaseTerrorStar);
}

// Fills the list with modules when there is a starbase record, otherwise with the kinds that can
// be founded at the site. It also recomputes m_moduleCount, which stays 0 for kinds.
void CStarbaseWnd::RebuildChoiceList() {
    m_moduleCount = 0;
    if (m_list == nullptr) {
        m_rebuild = false;
        return;
    }
    m_list->RemoveAllEntries();
    classGalaxy* galaxy = GetGalaxy();
    if (m_starbase != nullptr && m_starbase->GetStarbase() != nullptr) {
        SetFieldText(GetObjId("StarBase_List_Title"),
                     GameString(kStarbaseTexts, m_constructors.empty() ? "AvailableModules" : "ChooseModuleToBuild"));
        classCivilization* owner = CivilizationInSlot(m_starbase->GetOwner());
        classStarbase* record = m_starbase->GetStarbase();
        for (QVLinkedList* node = galaxy != nullptr ? galaxy->starbaseModules : nullptr; node != nullptr;
             node = node->GetNext()) {
            auto* module = static_cast<classStarbaseModule*>(node);
            if (!ModuleFitsStarbase(*module)) {
                continue;
            }
            // Counted before the tech, requirement and already fitted tests, so the figure is the
            // number of modules suited to this type rather than of rows. With 10 suitable modules,
            // 4 fitted and 3 lacking their tech, it reads 10 while at most 3 are listed.
            ++m_moduleCount;
            if (owner == nullptr || !owner->MeetsTechList(module)) {
                continue;
            }
            if (module->nAbility == kStarbaseAbilityRepairQV) {
                // Repair is offered only while the starbase is damaged, also when fitted before.
                if (m_starbase->UpdateHitPoints() >= m_starbase->CalcMaxHitPoints()) {
                    // Takes back the count made above, so a repair module that is not needed does
                    // not raise the total.
                    --m_moduleCount;
                    continue;
                }
            } else if (!record->IsModuleRequirementMet(module) || record->HasModule(module->nID)) {
                continue;
            }
            auto* row = new CStarbaseEntryWnd(m_list, &m_rowLayout);
            row->SetModule(module, owner);
            row->SetEntryData(module->nID);
            m_list->AppendEntry(row, 0, 0);
        }
    } else {
        SetFieldText(GetObjId("StarBase_List_Title"), GameString(kStarbaseTexts, "WhatDoYouWantToBuild"));
        std::vector<int32_t> kinds;
        // A resource or crystal at the site narrows the choice to a single kind; the general kinds
        // are offered only where there is neither.
        if (m_resource != nullptr) {
            kinds = {kStarbaseMining};
        } else if (m_crystal != nullptr) {
            kinds = {kStarbaseAscension};
        } else {
            kinds = {kStarbaseMilitary, kStarbaseEconomic, kStarbaseCulture};
            classCivilization* acting = CivilizationInSlot(g_currentPlayer);
            // The Terror Star needs both the acting player's tech and the absence of the law that
            // forbids it.
            if (acting != nullptr && acting->HasTechNamed("TerrorStar0") &&
                GetLawValue(galaxy, kLawNoTerrorStars) == 0) {
                kinds.push_back(kStarbaseTerrorStar);
            }
        }
        for (int32_t kind : kinds) {
            const StarbaseKindRow& k = kStarbaseKinds[kind];
            auto* row = new CStarbaseEntryWnd(m_list, &m_rowLayout);
            row->SetKindEntry(k.picture, GameString(kStarbaseTexts, k.name), GameString(kStarbaseTexts, k.description));
            // The kind is stored in the row and read back by BuildSelectedStarbase, which passes
            // it on to BuildStarbase.
            row->SetEntryData(kind);
            m_list->AppendEntry(row, 0, 0);
        }
    }
    m_list->Layout();
    m_list->SelectFirstEntry();
    // Setting the list's own colour again carries the tint to the rows just added.
    m_list->SetTint(m_list->GetTintColor());
    m_rebuild = false;
}

void CStarbaseWnd::Refresh() {
    CreateLayout();
    classCivilization* civ = ActingCivilization();
    SetFieldNumber(GetObjId("StarBase_Stat_Value_3"), static_cast<int32_t>(m_constructors.size()), 0, nullptr);
    // Must come before the figures are written, since the rebuild computes the m_moduleCount shown
    // in the first one.
    if (m_rebuild) {
        RebuildChoiceList();
    }
    if (m_starbase != nullptr && m_starbase->GetStarbase() != nullptr) {
        SetFieldText(GetObjId("Starbase_Name_Title"), m_starbase->GetName().c_str());
        SetFieldFormattedText(GetObjId("Starbase_Details_Text"), DescribeStarbaseAbilities(m_starbase).c_str());
        SetFieldNumber(GetObjId("StarBase_Stat_Value_1"), m_moduleCount, 0, nullptr);
        SetFieldNumber(GetObjId("StarBase_Stat_Value_2"), m_starbase->GetStarbase()->nModuleCount, 0, nullptr);
        const std::string picture = ShipOverlay48Picture(GetShipRoleOverlayImage(m_starbase, 0, nullptr));
        SetPictureFrame(GetObjId("Starbase_Type_Picture"), picture.c_str());
    } else if (!m_constructors.empty()) {
        classStarShip* constructor = m_constructors.back();
        // The arguments must follow the order of the placeholders in the text: logistics bonus,
        // starbases already owned, then the extra cost of another at this site.
        const std::string text = FormatText(
            GameString("Dialog", "BuildStarbase"), civ != nullptr ? civ->GetAbilityBonus(kAbilityLogistics) : 0,
            constructor->CountOwnStarbases(), constructor->GetStarbaseExtraCost(m_resource, nullptr));
        SetFieldFormattedText(GetObjId("Starbase_Details_Text"), text.c_str());
        SetFieldText(GetObjId("Starbase_Name_Title"), "");
        SetFieldText(GetObjId("StarBase_Stat_Value_1"), GameString("Common", "NotApplicable"));
        SetFieldText(GetObjId("StarBase_Stat_Value_2"), GameString("Common", "NotApplicable"));
        SetPictureFrame(GetObjId("Starbase_Type_Picture"), "");
    }
}

// Spends one constructor on the selected module in one of three ways: fitted at once, refused for
// lack of funds, or handed to a payment prompt. Accept makes sure m_starbase is set before
// calling.
void CStarbaseWnd::InstallSelectedModule() {
    auto* row = m_list != nullptr ? dynamic_cast<CStarbaseEntryWnd*>(m_list->GetSelectedEntry()) : nullptr;
    if (row == nullptr || row->GetModule() == nullptr || m_constructors.empty()) {
        return;
    }
    // This points into the galaxy's module list, not into the row, so it can still be used after
    // the row is removed below.
    const classStarbaseModule* module = row->GetModule();
    classStarShip* constructor = m_constructors.back();
    classCivilization* civ = CivilizationInSlot(constructor->GetOwner());
    const int32_t cost = module->GetModuleCost(civ);
    const int32_t treasury = civ != nullptr ? civ->treasury : 0;
    const bool promptToPay = GameFolders().Preferences().GetInt("Prompts", "PromptToPayForUpgrade", 0) != 0;
    // Free modules skip the prompt whatever the preference. Otherwise the cost must be strictly
    // below the treasury: with 500 in hand, a cost of 499 is fitted at once and one of 500 goes to
    // the prompt.
    if (cost == 0 || (!promptToPay && cost < treasury)) {
        PopConstructor();
        m_starbase->AddModuleToStarbase(module, constructor);
        m_list->RemoveEntry(row);
        // Has to follow AddModuleToStarbase, because the requirement test reads the modules
        // already recorded on the starbase.
        AddNewlyAvailableModules(*module);
        Refresh();
        InterfaceHooks().RefreshMainScreenContext();
        if (cost > 0) {
            InterfaceHooks().RequestMainScreenStatusRefresh();
        }
    } else if (treasury <= 0) {
        ShowInsufficientFunds();
        Hide(1);
    } else {
        // The constructor leaves the list as it is handed to the prompt, so this window cannot
        // spend it a second time while the message is queued.
        PopConstructor();
        auto* prompt = new CStarbasePrompt(constructor, m_starbase, nullptr, module);
        prompt->SetPicture(GetPlayerMessagePortrait().c_str());
        prompt->SetText(
            FormatText(GameString("Dialog", "InstallStarbaseModule"), module->szName.c_str(), cost).c_str());
        prompt->yesNo = 1;
        DeliverMessage(prompt, MessageDelivery::Queue);
        // The outcome depends on the answer to the prompt, so the list is marked stale for the
        // next Refresh.
        m_rebuild = true;
        Hide(1);
    }
    if (m_starbase->IsMobileStarbase(false)) {
        m_starbase->SetHoldTurns(kStarbaseFitHoldTurns);
        MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, m_starbase);
    }
}

// Adds the modules that name the fitted one as their requirement, which saves a full rebuild. For
// a fitted module with nID 7, only those with nModuleRequirement 7 are considered. m_moduleCount
// needs no change, since it already includes modules whose requirement was unmet.
void CStarbaseWnd::AddNewlyAvailableModules(const classStarbaseModule& fitted) {
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* owner = CivilizationInSlot(m_starbase->GetOwner());
    classStarbase* record = m_starbase->GetStarbase();
    for (QVLinkedList* node = galaxy != nullptr ? galaxy->starbaseModules : nullptr; node != nullptr;
         node = node->GetNext()) {
        auto* module = static_cast<classStarbaseModule*>(node);
        if (module->nModuleRequirement != fitted.nID || !ModuleFitsStarbase(*module) ||
            record->HasModule(module->nID) || owner == nullptr || !owner->MeetsTechList(module) ||
            !record->IsModuleRequirementMet(module)) {
            continue;
        }
        auto* row = new CStarbaseEntryWnd(m_list, &m_rowLayout);
        row->SetModule(module, owner);
        row->SetEntryData(module->nID);
        // Rows added here are tinted singly, as the list's tint is not set again the way
        // RebuildChoiceList does.
        row->SetTint(m_list->GetTintColor());
        m_list->AppendEntry(row, 0, 0);
    }
    m_list->Layout();
    m_list->SelectFirstEntry();
}

// Founding converts the constructor itself, so the same object is checked afterwards to learn
// whether it worked.
void CStarbaseWnd::BuildSelectedStarbase() {
    CCustomListBoxEntry* selected = m_list != nullptr ? m_list->GetSelectedEntry() : nullptr;
    const int32_t kind = selected != nullptr ? selected->GetEntryData() : 0;
    if (!m_constructors.empty()) {
        classStarShip* constructor = m_constructors.back();
        PopConstructor();
        constructor->BuildStarbase(kind, m_resource, m_crystal);
        if (constructor->IsStarbase() && constructor->GetStarbase() != nullptr) {
            // The window moves on to the new starbase, and the Refresh below replaces the kinds
            // with modules for the remaining constructors.
            m_starbase = constructor;
            m_rebuild = true;
        } else {
            m_starbase = nullptr;
            Hide(1);
        }
        InterfaceHooks().RefreshMainScreenContext();
    }
    Refresh();
}

// Handles one choice per click and stays open while constructors and rows remain, so several
// modules can be fitted in a row.
void CStarbaseWnd::Accept() {
    if (m_constructors.empty() || m_list == nullptr || m_list->GetEntryCount() == 0) {
        Hide(1);
        return;
    }
    if (m_starbase != nullptr) {
        InstallSelectedModule();
        classGalaxy* galaxy = GetGalaxy();
        // Checked after the install, so the new module counts: with a limit of 5, fitting the
        // fifth shows the message and closes the window. This applies only while constructors
        // remain; without them the check at the end closes it with no message. Starbases that
        // IsMobileStarbase(true) accepts are exempt.
        if (!m_starbase->IsMobileStarbase(true) && IsLawInForce(galaxy, kLawModuleLimit) && !m_constructors.empty() &&
            m_starbase->GetStarbase()->CountModules() >= GetLawValue(galaxy, kLawModuleLimit)) {
            // The law's text is formatted whole, whatever its length.
            const std::string text =
                FormatText(GameString("DVLaws", "RestrictModules"), GetLawValue(galaxy, kLawModuleLimit));
            const Vec3& p = m_starbase->GetPosition();
            galaxy->ShowMapMessage("Gfx\\DavudiVizuzid_small.png", text, "",
                                   Vec3{std::round(p.x), std::round(p.y), std::round(p.z)});
            Hide(1);
        }
    } else {
        BuildSelectedStarbase();
    }
    // Founding has already refreshed the list by now, so the entry count refers to the new
    // starbase's modules and not to the old kinds.
    if (m_constructors.empty() || m_list->GetEntryCount() == 0) {
        Hide(1);
    }
}

void CStarbaseWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    if (classCivilization* civ = CivilizationInSlot(g_currentPlayer)) {
        // A race colour of 0 means none is set, and the general interface colour is used instead.
        SetTint(civ->Race().interfaceColor != 0 ? civ->Race().interfaceColor : GetInterfaceColor());
    }
    // Cleared even when no civilization was found, so the tint is not tried again until it is next
    // marked pending.
    SetTintPending(0);
}

int32_t CStarbaseWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    // Events that stop at the screen are reported as handled with 1. Everything else returns 0,
    // including button clicks after their action has run.
    if (StopsAtScreen(kind)) {
        return 1;
    }
    if (kind != wevent::ButtonClicked) {
        return 0;
    }
    m_clicks.Dispatch(code);
    return 0;
}

// The race selection page: portraits, the chosen race's details and the stored choice.
#include "Screens/FrontEnd/RaceWnd.h"

#include "Battles/GameFlowHooks.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Civs/Civilization.h"
#include "Foundation/PropertyBucket.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/NewGameSetup.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/Starbox.h"
#include "MapView/ModelViewWindow.h"
#include "Rendra/Camera.h"
#include "Rules/PoliticalParty.h"
#include "Platform/Os/Paths.h"
#include "Rules/CivilizationRules.h"
#include "Rules/RaceConfig.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"
#include "Saves/Scenario.h"
#include "Screens/FrontEnd/CustomRaceRequests.h"
#include "Screens/FrontEnd/FrontEndControls.h"
#include "Screens/FrontEnd/FrontEndPictures.h"
#include "Screens/FrontEnd/FrontEndSounds.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Window/LayoutPackage.h"
#include "Window/ListBoxWin.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"

namespace {
const char* const kRaceTexts = "RaceWnd";
// The preferences section in which StorePlayerRace leaves PlayerRace and PlayerEmpire and from
// which the constructor and ResetPortraits read the choice back.
const char* const kRaceSection = "RaceSetup";
const char* const kCustomRacePicture = "gfx\\race\\race_custom.png";
// Also used when the slot has no race at all, so both cases show the same text and open the same
// message.
constexpr int32_t kNoSuperAbility = -1;
// The layout's type number of the model view control.
constexpr uint32_t kRaceModelViewType = 12348;
// The model view's slow turn (per millisecond) and the camera's smoothing.
constexpr float kModelTurnRate = 0.0002f;
constexpr float kCameraSmoothing = 0.3f;
// The sky behind the colony ship: stars and nebulae.
constexpr int32_t kSkyStars = 1000;
constexpr int32_t kSkyNebulae = 25;
// The ship style prefix of the styleless ship configurations.
const char* const kStylelessPrefix = "S0";

// Borrowed from the page's m_civs, which own the object. SelectSlot and ResetPortraits point it at
// the chosen slot's civilization; it is null until then and again once the page that owns the
// object is destroyed.
classCivilization* g_selectedRaceCivilization = nullptr;

// The result may be null, so callers test it before use.
NewGameSetup* RaceSetupRecord() {
    return GameFlowHooks().SetupRecord();
}

IniSettings& RacePrefs() {
    return GameFolders().Preferences();
}

// Zero while there is no galaxy. The count can therefore grow after the page was made, which is
// why the progress lists are resized again in ResetPortraits and ClearPreview.
int32_t PreviewTechCount() {
    const classGalaxy* galaxy = GameView::Galaxy();
    return galaxy != nullptr ? static_cast<int32_t>(galaxy->techs.size()) : 0;
}

// A race colour as the model's colour: each byte over 255, opaque.
gfx::Color ColourOf(uint32_t rgb) {
    return gfx::Color::FromArgb(rgb | 0xFF000000u);
}

// Before a new race is applied: no names, no abilities, no technology known.
void ClearPreview(classCivilization& civ) {
    civ.displayName.clear();
    civ.name.clear();
    civ.shortEmpireName.clear();
    civ.raceLeader.clear();
    civ.homeworld.clear();
    civ.ClearAbilities();
    // Resized before the reset, so that the reset works on a list that fits the galaxy's present
    // number of technologies.
    civ.ResizeTechProgress(PreviewTechCount());
    civ.ResetTechProgress();
}

// A null field, or one that is no push button, fails the cast and is left alone, so callers can
// pass the result of GetField untested.
void SetLatched(MWin* frame, bool on) {
    if (auto* button = dynamic_cast<PushButtonWin*>(frame)) {
        button->SetPushMode(0);
        button->SetChecked(on ? 1 : 0);
    }
}
} // namespace

classCivilization* SelectedRaceCivilization() {
    return g_selectedRaceCivilization;
}

// Prepares what Create relies on: the model view's control type, the preferred race's name in the
// setup record, and one preview civilization for each slot. The fields themselves come later, with
// the layout.
CRaceWnd::CRaceWnd(MWin* parent) : classEditFieldWin(parent) {
    Hide(1);
    // Has to happen before BuildLayout loads the package, because the layout names the control by
    // this type number. Without it the model window would not be found as a CModelViewWindow.
    GetControlSet()->RegisterCustomType(kRaceModelViewType, &CreateModelViewControl, nullptr, nullptr,
                                        "ModelViewWindow");
    SetName("RaceWnd");
    // The preferred race from the races as first loaded.
    const int32_t slot = RacePrefs().GetInt(kRaceSection, "PlayerRace", 0);
    // The stored slot comes from the preferences and may hold any number, so the range is tested
    // before it indexes slotRaceName.
    if (CPropertyBucket* race = GetDefaultRaceConfig(slot); race != nullptr && slot >= 0 && slot < kRaceSlots) {
        if (NewGameSetup* setup = RaceSetupRecord()) {
            setup->slotRaceName[static_cast<size_t>(slot)] = race->GetString("DisplayName", "");
            setup->humanSlot = slot;
        }
    }
    for (int32_t n = 0; n < kRaceSlots; ++n) {
        // These civilizations serve the page's display and belong to it; they are made here and
        // not taken from the galaxy. Each is numbered after its slot.
        auto civ = std::make_unique<classCivilization>(n);
        civ->ResetState();
        civ->ResizeTechProgress(PreviewTechCount());
        m_civs[static_cast<size_t>(n)] = std::move(civ);
    }
}

CRaceWnd::~CRaceWnd() {
    for (const auto& civ : m_civs) {
        // Cleared when it points into this page, since the civilizations are deleted with m_civs
        // right after. A pointer to anything else is left as it is.
        if (g_selectedRaceCivilization == civ.get()) {
            g_selectedRaceCivilization = nullptr;
        }
    }
}

classCivilization* CRaceWnd::GetPreviewCivilization(int32_t slot) const {
    // Out of range gives null, which also covers a negative m_selected, the state in which no race
    // is chosen.
    return slot >= 0 && slot < kRaceSlots ? m_civs[static_cast<size_t>(slot)].get() : nullptr;
}

void CRaceWnd::Show() {
    if (IsCreated() == 0) {
        Create();
    }
    classEditFieldWin::Show();
}

int32_t CRaceWnd::Create() {
    if (m_created) {
        return 0;
    }
    // Set before the work starts, so a second call, even one made while the layout is being built,
    // returns at once and does not load the package again.
    m_created = true;
    BuildLayout();
    // Needs the portrait and frame ids and the model view that BuildLayout has just looked up,
    // because it ends by selecting and showing a race.
    ResetPortraits();
    // The tick events drive the TimerTick case of OnEvent, which keeps the Next button's state
    // current.
    EnableTickEvents();
    return classEditFieldWin::Create();
}

void CRaceWnd::BuildLayout() {
    // Comes first: the click table, the texts and the GetObjId lookups below all refer to fields
    // by the names this package gives them.
    LoadPackage(*this, "screens\\RaceWnd.dxpack", nullptr, {.tooltips = 1});
    m_clicks.Resolve(*this, {{"Abulity_Details_Button", [this] { ShowSuperAbilityDetails(); }},
                             {"Back",
                              [this] {
                                  InterfaceHooks().PlaySound(kMenuClickSound);
                                  Hide(1);
                                  if (classEditFieldWin* galaxy = FindCreatedScreen("CGalaxyWnd")) {
                                      galaxy->Show();
                                  }
                              }},
                             {"Next", [this] { GoNext(); }}});
    SetTint(GetInterfaceColor());
    // Pairs a field of the layout with the key of its text in the RaceWnd texts.
    SetFieldTexts(*this, kRaceTexts,
                  {{"Back", "BackBtn"},
                   {"Next", "NextBtn"},
                   {"Race_Title", "ScreenTitle"},
                   {"Race_Name_Title", "CivName"},
                   {"Race_Homeworld_Title", "Homeworld"},
                   {"Race_Abilities_Title", "RaceAbilities"},
                   {"Race_Tech_Title", "RaceTechs"},
                   {"Race_Super_Title", "SuperAbilityTitle"},
                   {"Abulity_Details_Button", "DetailsBtn"},
                   {"Race_PolParty_Title", "PoliticalParty"}});
    SetPictureIfFound(*this, GetObjId("Race_Back"), "./Velmora/gfx/TitleBack.png");
    SetFieldFormattedText(GetObjId("Race_Description_Text"), "");
    for (int32_t slot = 0; slot < kRaceSlots; ++slot) {
        // The layout counts its pictures from 1 and the slots count from 0: slot 0 owns
        // Race_PictureFrame_1 and Race_Picture_Back_1. The ids are kept because OnEvent compares
        // them with the control that was clicked.
        m_portraits[static_cast<size_t>(slot)] = GetObjId(FormatText("Race_PictureFrame_%lu", slot + 1).c_str());
        m_frames[static_cast<size_t>(slot)] = GetObjId(FormatText("Race_Picture_Back_%lu", slot + 1).c_str());
    }
    SetUpModelView();
}

void CRaceWnd::SetUpModelView() {
    m_modelView = dynamic_cast<CModelViewWindow*>(GetField(GetObjId("Race_Model_Window")));
    // m_modelView stays null when the layout has no such window; SelectSlot and ShowColonyShip
    // test for that, and the page works without the ship.
    if (m_modelView == nullptr) {
        return;
    }
    m_modelView->Show();
    m_modelView->SetupCamera();
    m_modelView->SetRotationSpeed(kModelTurnRate);
    m_modelView->SetLight({0.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    if (ICamera* camera = m_modelView->GetCamera()) {
        camera->SetSmoothing(true, kCameraSmoothing);
    }
    if (CStarbox* sky = CreateStarbox(m_modelView->GetScene(), kSkyStars, kSkyNebulae, false)) {
        m_modelView->SetBackgroundNode(sky);
        // The view has been given the sky by now, so this function's own reference can go.
        sky->Release();
    }
}

// Fills the portraits from the slots' races, then restores the player's last choice and shows it
// through SelectSlot. A stored slot that is out of range becomes slot 0.
void CRaceWnd::ResetPortraits() {
    for (int32_t slot = 0; slot < kRaceSlots; ++slot) {
        classCivilization& civ = *m_civs[static_cast<size_t>(slot)];
        civ.ClearAbilities();
        civ.ResizeTechProgress(PreviewTechCount());
        CPropertyBucket* race = GetRaceConfig(slot);
        const char* portrait = race != nullptr ? race->GetString("Portrait", "") : "";
        // A slot without a race, or a race without a portrait, passes null in place of a picture
        // name.
        SetPictureFrame(m_portraits[static_cast<size_t>(slot)], portrait[0] != '\0' ? portrait : nullptr);
    }
    // Follows the loop on purpose: the loop has already set this slot's frame from its race, and
    // the custom picture has to replace that.
    SetPictureFrame(m_portraits[kCustomRaceSlotIndex], kCustomRacePicture);
    int32_t slot = RacePrefs().GetInt(kRaceSection, "PlayerRace", 0);
    if (slot < 0 || slot >= kRaceSlots) {
        slot = 0;
    }
    classCivilization& civ = *m_civs[static_cast<size_t>(slot)];
    g_selectedRaceCivilization = &civ;
    std::string empire;
    // The custom slot has no default race to take a name from, so its empire name stays empty here
    // and the setup record is not touched.
    if (slot != kCustomRaceSlotIndex) {
        CPropertyBucket* race = GetDefaultRaceConfig(slot);
        empire = race != nullptr ? race->GetString("DisplayName", GameString(kRaceTexts, "DefaultCivName"))
                                 : GameString(kRaceTexts, "DefaultCivName");
        if (NewGameSetup* setup = RaceSetupRecord()) {
            setup->slotRaceName[static_cast<size_t>(slot)] = empire;
            setup->humanSlot = slot;
        }
    }
    m_selected = slot;
    // The empire name the player last played under names the race file that may replace the slot's.
    empire = RacePrefs().GetString(kRaceSection, "PlayerEmpire", empire);
    // Has to come before SelectSlot, which reads the name from the civilization to look for a
    // saved race file and then wipes it.
    civ.SetIdentity(empire, "", "", "");
    SelectSlot(slot);
}

// True for the portrait and for the frame behind it, since a click may arrive from either one.
bool CRaceWnd::IsRacePortrait(uint32_t id) const {
    for (int32_t slot = 0; slot < kRaceSlots; ++slot) {
        if (m_portraits[static_cast<size_t>(slot)] == id || m_frames[static_cast<size_t>(slot)] == id) {
            return true;
        }
    }
    return false;
}

// Accepts the same two ids as IsRacePortrait. An id that belongs to no slot leaves the selection
// as it was.
void CRaceWnd::SelectRace(uint32_t portrait) {
    for (int32_t slot = 0; slot < kRaceSlots; ++slot) {
        if (m_portraits[static_cast<size_t>(slot)] == portrait || m_frames[static_cast<size_t>(slot)] == portrait) {
            SelectSlot(slot);
            return;
        }
    }
}

// Every change of race ends here: the slot's saved race file is loaded if there is one, the
// preview civilization is emptied and filled from the slot's race, and the whole page is redrawn
// from it. Calling it for the slot already chosen is allowed and reloads it. An invalid slot
// changes nothing.
void CRaceWnd::SelectSlot(int32_t slot) {
    if (slot < 0 || slot >= kRaceSlots) {
        return;
    }
    if (m_selected >= 0) {
        // The frame m_selected names is unlatched before the index is overwritten, because nothing
        // else remembers which one it was.
        SetLatched(GetField(m_frames[static_cast<size_t>(m_selected)]), false);
    }
    m_selected = slot;
    classCivilization& civ = *m_civs[static_cast<size_t>(slot)];
    g_selectedRaceCivilization = &civ;
    // A race saved under the civilization's empire name replaces its slot's race.
    std::string empire = civ.displayName;
    // The name in the setup record is the second choice, for a civilization that has no name yet.
    if (NewGameSetup* setup = RaceSetupRecord(); empire.empty() && setup != nullptr) {
        empire = setup->slotRaceName[static_cast<size_t>(slot)];
    }
    if (!empire.empty()) {
        const std::string path = CustomRaceFilePathFor(empire.c_str());
        // An empty path means the name gave no path. In that case, or when no such file exists,
        // the slot keeps the race it has.
        if (!path.empty() && os::FileExists(path)) {
            LoadRaceConfigFile(path.c_str(), slot, 0);
        }
    }
    // Stays below the file lookup, because it empties the displayName the lookup starts from.
    // Without it, values of the previous race could remain where the new one sets none.
    ClearPreview(civ);
    // Read after the file was loaded, so that a race loaded into the slot is the one shown. A null
    // race leaves the civilization empty, and the lines below then show the custom picture, blank
    // texts and no ship.
    CPropertyBucket* race = GetRaceConfig(slot);
    if (race != nullptr) {
        ApplyRaceBeforeGame(civ, race);
        // The race's own interface colour wins, its race colour is the fallback, and when both are
        // 0 the interface keeps its present colour. The alpha byte is forced on: 0x00204060
        // becomes 0xFF204060.
        const uint32_t colour = civ.interfaceColor != 0 ? civ.interfaceColor : civ.raceColor;
        if (colour != 0) {
            SetInterfaceColor(colour | 0xFF000000u);
        }
    }
    // After SetInterfaceColor, so the page itself takes the new race's colour at once.
    SetTint(GetInterfaceColor());
    const char* picture =
        slot == kCustomRaceSlotIndex || race == nullptr ? kCustomRacePicture : race->GetString("Portrait", "");
    SetPictureFrame(GetObjId("Selected_Race_PictureFrame"), picture);
    SetLatched(GetField(m_frames[static_cast<size_t>(slot)]), true);
    SetFieldText(GetObjId("Name_Value"), civ.displayName.c_str());
    SetFieldText(GetObjId("Race_Homeworld_Value"), race != nullptr && !civ.homeworld.empty()
                                                       ? civ.homeworld.c_str()
                                                       : GameString("Common", "NotApplicable"));
    SetPictureFrame(GetObjId("Race_Logo_Picture"), race != nullptr && !civ.logo.empty() ? civ.logo.c_str() : nullptr);
    SetFieldFormattedText(GetObjId("Race_Description_Text"), race != nullptr ? civ.description.c_str() : "");
    ShowAbilities(civ);
    ShowStartingTechs(civ);
    if (race != nullptr) {
        ShowColonyShip(civ);
    } else if (m_modelView != nullptr) {
        // Without this the ship of the race chosen before would stay in the view.
        m_modelView->RemoveModel();
    }
    ShowPoliticalParty(race != nullptr ? civ.politicalPartyID : -1);
    const int32_t super = race != nullptr ? civ.superAbility : kNoSuperAbility;
    SetFieldText(GetObjId("Race_Super_Value"),
                 super == kNoSuperAbility ? GameString("ForeignPolicy", "Unknown")
                                          : GameString("Abilities", FormatText("SuperAbility%lu", super).c_str()));
}

void CRaceWnd::ShowAbilities(classCivilization& civ) {
    auto* abilities = dynamic_cast<ListBoxWin*>(GetField(GetObjId("Race_Abilities_LB")));
    if (abilities == nullptr) {
        return;
    }
    abilities->Clear();
    for (int32_t a = 0; a < kRaceAbilityCount; ++a) {
        // The sum of both kinds decides whether there is a row: 1 inherent and 2 assigned show as
        // +3, while 2 and -2 cancel out and the ability is not listed.
        const int32_t value = civ.GetInherentAbility(a) + civ.GetAssignedAbility(a);
        if (value != 0) {
            const std::string name = GameString("Abilities", FormatText("Ability%lu", a).c_str());
            abilities->AddItem(FormatText("%s: %+ld", name.c_str(), value).c_str(), a, listplace::Last, 0, 0);
        }
    }
}

// The technologies the race starts with: those of its tree it knows (before a game research has no
// price, so a known technology is one marked known).
void CRaceWnd::ShowStartingTechs(classCivilization& civ) {
    auto* techs = dynamic_cast<ListBoxWin*>(GetField(GetObjId("Race_Tech_LB")));
    if (techs == nullptr) {
        return;
    }
    // Emptied before the tree is looked up, so the early return below leaves an empty list and not
    // the previous race's technologies.
    techs->Clear();
    const classGalaxy* galaxy = GameView::Galaxy();
    CTechTree* tree = civ.GetTechTree();
    // The civilization's own tree is preferred; without one, the galaxy's definition is looked up
    // by the tree name the race gave.
    if (tree == nullptr && galaxy != nullptr) {
        tree = galaxy->FindTechTreeDef(civ.techTreeName.c_str());
    }
    if (tree == nullptr) {
        return;
    }
    // The smaller count keeps id inside both the galaxy's technologies and the civilization's
    // progress list. It also guards the galaxy pointer: without a galaxy PreviewTechCount is 0, so
    // the loop that uses the pointer does not run.
    const int32_t count = std::min(PreviewTechCount(), static_cast<int32_t>(civ.techProgress.size()));
    // Starts at 1, so id 0 is not listed. A technology must exist, have an entry in the race's
    // tree and be a starting one to get a row.
    for (int32_t id = 1; id < count; ++id) {
        classTech* tech = galaxy->GetTech(id, true);
        if (tech != nullptr && tree->FindEntryByID(id, false) != nullptr && IsStartingTech(civ, id)) {
            const std::string& name = tech->displayName.empty() ? tech->internalName : tech->displayName;
            techs->AddItem(name.c_str(), id, listplace::Last, 0, 0);
        }
    }
}

void CRaceWnd::ShowColonyShip(classCivilization& civ) {
    if (m_modelView == nullptr) {
        return;
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    // The style is tested first, so a race without one ends up with the prefix S0, as does a style
    // whose prefix is missing or empty. With no colony ship design either, the name becomes
    // S0_ColonyShip.shipcfg.
    const char* prefix = civ.shipStyle != nullptr ? civ.GetShipStylePrefix() : nullptr;
    if (prefix == nullptr || *prefix == '\0') {
        prefix = kStylelessPrefix;
    }
    classShipTypes* colonyShip = galaxy != nullptr ? galaxy->FindShipType("ColonyShip", 1, 0) : nullptr;
    const std::string config = colonyShip != nullptr && !colonyShip->model.empty()
                                   ? FormatText("%s_%s.shipcfg", prefix, colonyShip->model.c_str())
                                   : FormatText("%s_ColonyShip.shipcfg", prefix);
    if (m_modelView->LoadShipModel(config.c_str(), true, 0) != gfx::kOk) {
        DebugMessage("RaceWnd: no colony ship model %s", config.c_str());
        return;
    }
    // Set after the load has succeeded. ColourOf makes the three colours opaque whatever their top
    // byte holds.
    m_modelView->SetModelColor(0, ColourOf(civ.baseColor));
    m_modelView->SetModelColor(1, ColourOf(civ.trimColor));
    m_modelView->SetModelColor(2, ColourOf(civ.engineColor));
    if (ISceneNode* node = m_modelView->GetModelNode()) {
        if (auto* ship = dynamic_cast<CShipGraphic*>(node)) {
            ship->SetCivLogo("", civ.logo.c_str(), "");
        }
        // Balances GetModelNode and sits outside the cast test, so the reference is given back for
        // other kinds of node too.
        node->Release();
    }
}

void CRaceWnd::ShowPoliticalParty(int32_t partyId) {
    const classGalaxy* galaxy = GameView::Galaxy();
    classPoliticalPartyType* party = galaxy != nullptr ? galaxy->FindPoliticalParty(partyId) : nullptr;
    // No galaxy and an unknown party id, such as the -1 SelectSlot passes for a slot without a
    // race, both clear the logo and the text of the previous party.
    if (party == nullptr) {
        SetPictureFrame(GetObjId("Race_PolParty_Logo"), nullptr);
        SetFieldFormattedText(GetObjId("Race_Political_FText"), "");
        return;
    }
    std::string bonus;
    galaxy->BuildPartyAbilityText(bonus, party);
    const std::string logo = PoliticalPartyLogoPicture(party);
    SetPictureFrame(GetObjId("Race_PolParty_Logo"), logo.empty() ? nullptr : logo.c_str());
    SetFieldFormattedText(GetObjId("Race_Political_FText"), (std::string(party->displayName) + "\n" + bonus).c_str());
}

bool CRaceWnd::IsSlotIgnored(int32_t slot) const {
    CPropertyBucket* race = GetRaceConfig(slot);
    // A slot with no race counts as not ignored, so it stays visible and can be chosen.
    return race != nullptr && race->GetInt("Ignore", 0) != 0;
}

// Brings the page in line with the setup record. With a scenario the scenario decides the race and
// the other portraits are disabled; without one the player chooses, and races marked Ignore are
// hidden and disabled. It ends in SelectSlot, which reloads and redraws the chosen race.
void CRaceWnd::Refresh() {
    SetTint(GetInterfaceColor());
    NewGameSetup* setup = RaceSetupRecord();
    if (m_selected < 0 && setup != nullptr) {
        m_selected = setup->humanSlot;
    }
    CScenario* scenario = setup != nullptr ? setup->scenario : nullptr;
    if (scenario != nullptr) {
        // Clamped to the valid slots: -1 becomes 0, and kRaceSlots becomes kRaceSlots - 1. This
        // replaces whatever was selected before.
        m_selected = std::min(std::max(scenario->GetPlayerRace(), 0), kRaceSlots - 1);
    }
    int32_t firstFree = -1;
    for (int32_t slot = 0; slot < kRaceSlots; ++slot) {
        const uint32_t portrait = m_portraits[static_cast<size_t>(slot)];
        const uint32_t frame = m_frames[static_cast<size_t>(slot)];
        if (scenario != nullptr) {
            const int32_t off = slot == m_selected ? 0 : 1;
            for (uint32_t control : {portrait, frame}) {
                // Every race stays visible in a scenario, but the controls of the scenario's race
                // alone are enabled.
                SetFieldDisabled(control, off, 1);
                SetFieldHidden(control, 0, 0);
            }
            continue;
        }
        // The portrait as well as its frame: a visit with a scenario left every other portrait
        // disabled.
        const bool ignored = IsSlotIgnored(slot);
        for (uint32_t control : {portrait, frame}) {
            SetFieldDisabled(control, ignored ? 1 : 0, 1);
            SetFieldHidden(control, ignored ? 1 : 0, 0);
        }
        if (!ignored && firstFree < 0) {
            firstFree = slot;
        }
    }
    if (scenario == nullptr && m_selected >= 0 && IsSlotIgnored(m_selected) && firstFree >= 0) {
        // An ignored race cannot remain chosen, so the first slot that is not ignored takes over.
        // If every slot is ignored, firstFree is still -1 and the selection is kept.
        m_selected = firstFree;
    }
    // When nothing is selected yet the index is negative, and SelectSlot returns without touching
    // the page.
    SelectSlot(m_selected);
}

// Passes the choice on to the setup record and, outside a campaign, to the preferences. Without a
// setup record or a selection neither is written.
void CRaceWnd::StorePlayerRace() {
    NewGameSetup* setup = RaceSetupRecord();
    if (setup == nullptr || m_selected < 0) {
        return;
    }
    const classCivilization& civ = *m_civs[static_cast<size_t>(m_selected)];
    setup->humanSlot = m_selected;
    setup->humanParty = civ.politicalPartyID;
    const std::string name = civ.displayName;
    setup->slotRaceName[static_cast<size_t>(m_selected)] = name;
    if (setup->campaign == nullptr) {
        // A campaign's race is left out of the preferences, so it does not replace the race and
        // empire name that ResetPortraits restores.
        RacePrefs().SetInt(kRaceSection, "PlayerRace", m_selected);
        RacePrefs().SetString(kRaceSection, "PlayerEmpire", name);
    }
}

void CRaceWnd::ShowSuperAbilityDetails() {
    const classCivilization* civ = GetPreviewCivilization(m_selected);
    // The civilization's value counts just when the slot has a race; otherwise the message for no
    // ability is shown.
    const int32_t super = civ != nullptr && GetRaceConfig(m_selected) != nullptr ? civ->superAbility : kNoSuperAbility;
    if (super == kNoSuperAbility) {
        QueueTitledMessageBox("GFX\\Anomaly_Data8.png",
                              GameString("CustomPersonalityWnd", "NoSpecialAbilityDescription"),
                              GameString("CustomPersonalityWnd", "NoSuperAbility"), nullptr);
    } else {
        QueueTitledMessageBox(
            "GFX\\Anomaly_Data8.png",
            GameString("CustomPersonalityWnd", FormatText("SuperAbilityDescription%ld", super).c_str()),
            GameString("Abilities", FormatText("SuperAbility%ld", super).c_str()), nullptr);
    }
}

void CRaceWnd::GoNext() {
    InterfaceHooks().PlaySound(kMenuClickSound);
    // Stored before either follow-up page is opened, so the setup record already holds the choice
    // when that page appears.
    StorePlayerRace();
    // The designer opens on the chosen race: a standard race by its name; the custom slot on the
    // race last designed, or a new one when none is remembered. Either way it edits the player's
    // own race, whatever race (an opponent's) it edited last.
    if (PrepareRaceDesigner()) {
        Hide(1);
        if (m_selected == kCustomRaceSlotIndex) {
            const classCivilization* civ = GetPreviewCivilization(m_selected);
            // Starts the edit as the player's own race before the last design is loaded or a new
            // one is begun.
            BeginRaceDesignerEdit(civ != nullptr ? civ->displayName.c_str() : "", true);
            const std::string last = RacePrefs().GetString("CustomRace", "LastRace", "");
            // A result of 0 means the remembered race could not be loaded; the designer then
            // starts with a new one, as it does when none is remembered.
            if (last.empty() || LoadDesignedRace(last.c_str(), false) == 0) {
                ResetDesignedRace(true);
            }
            ShowRaceDesignerFirstPage();
        } else {
            CPropertyBucket* race = GetRaceConfig(m_selected);
            const std::string name = race != nullptr ? race->GetString("Name", "") : "";
            OpenRaceDesigner(name.c_str(), true);
        }
        return;
    }
    // Without the race designer, the opponents page follows the race page directly.
    if (classEditFieldWin* opponents = FindCreatedScreen("COpponentWnd")) {
        // Hidden after the opponents page was found, so the player is not left without a page when
        // there is none.
        Hide(1);
        opponents->Show();
    }
}

int32_t CRaceWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    // The low 16 bits of the code carry the control's id, and EventKind takes the kind of event
    // from the same code. A return of 1 marks the event as handled, 0 leaves it unhandled.
    const uint32_t control = code & 0xFFFF;
    NewGameSetup* setup = RaceSetupRecord();
    const bool scenario = setup != nullptr && setup->scenario != nullptr;
    switch (EventKind(code)) {
    case wevent::LeftClick:
        // In a scenario the race is fixed, so a click on a portrait is taken without sound or
        // change.
        if (IsRacePortrait(control) && !scenario) {
            InterfaceHooks().PlaySound(kPortraitClickSound);
            SelectRace(control);
        }
        return 1;
    case wevent::ButtonClicked:
        if (IsRacePortrait(control)) {
            if (!scenario) {
                InterfaceHooks().PlaySound(kPortraitClickSound);
                SelectRace(control);
            } else {
                SelectSlot(m_selected); // the latch stays on the scenario's race
            }
        } else {
            // The buttons other than portraits go through the table BuildLayout resolved: the
            // details button, Back and Next.
            m_clicks.Dispatch(code);
        }
        return 1;
    case wevent::TimerTick:
        // Checked again on each tick, because the opponents page may be created after this one;
        // Next is enabled as soon as it exists.
        SetFieldDisabled(GetObjId("Next"), FindCreatedScreen("COpponentWnd") == nullptr ? 1 : 0, 1);
        return 1;
    // Taken as handled without any action.
    case wevent::MouseMove:
    case wevent::LeftDoubleClick:
    case wevent::RightClick:
        return 1;
    default:
        return 0;
    }
}

// The race selection page: portraits, the chosen race's details and the stored choice.
#include "Screens/FrontEnd/RaceWnd.h"

#include "Battles/GameFlowHooks.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Foundation/PropertyBucket.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/NewGameSetup.h"
#include "Rules/PoliticalParty.h"
#include "Platform/Os/Paths.h"
#include "Rules/CivilizationRules.h"
#include "Rules/RaceConfig.h"
#include "Saves/Scenario.h"
#include "Screens/FrontEnd/CustomRaceWnd.h"
#include "Screens/FrontEnd/FrontEndPictures.h"
#include "Screens/FrontEnd/FrontEndSounds.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Window/ListBoxWin.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"

namespace {
const char* const kRaceTexts = "RaceWnd";
const char* const kRaceSection = "RaceSetup";
const char* const kCustomRacePicture = "gfx\\race\\race_custom.png";
constexpr int32_t kNoSuperAbility = -1;

NewGameSetup* RaceSetupRecord() {
    return GameFlowHooks().SetupRecord();
}

IniSettings& RacePrefs() {
    return GameFolders().Preferences();
}

void SetLatched(MWin* frame, bool on) {
    if (auto* button = dynamic_cast<PushButtonWin*>(frame)) {
        button->SetPushMode(0);
        button->SetChecked(on ? 1 : 0);
    }
}
} // namespace

CRaceWnd::CRaceWnd(MWin* parent) : classEditFieldWin(parent) {
    Hide(1);
    SetName("RaceWnd");
    // The preferred race from the races as first loaded.
    const int32_t slot = RacePrefs().GetInt(kRaceSection, "PlayerRace", 0);
    if (CPropertyBucket* race = GetDefaultRaceConfig(slot); race != nullptr && slot >= 0 && slot < kRaceSlots) {
        if (NewGameSetup* setup = RaceSetupRecord()) {
            setup->slotRaceName[static_cast<size_t>(slot)] = race->GetString("DisplayName", "");
            setup->humanSlot = slot;
        }
    }
}

CRaceWnd::~CRaceWnd() = default;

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
    m_created = true;
    BuildLayout();
    ResetPortraits();
    EnableTickEvents();
    return classEditFieldWin::Create();
}

void CRaceWnd::BuildLayout() {
    if (LoadLayout("screens\\RaceWnd.dxpack", 1) != 0) {
        DebugMessage("RaceWnd: cannot load screens\\RaceWnd.dxpack");
    }
    SetTint(GetInterfaceColor());
    const struct {
        const char* control;
        const char* key;
    } texts[] = {{"Back", "BackBtn"},
                 {"Next", "NextBtn"},
                 {"Race_Title", "ScreenTitle"},
                 {"Race_Name_Title", "CivName"},
                 {"Race_Homeworld_Title", "Homeworld"},
                 {"Race_Abilities_Title", "RaceAbilities"},
                 {"Race_Tech_Title", "RaceTechs"},
                 {"Race_Super_Title", "SuperAbilityTitle"},
                 {"Abulity_Details_Button", "DetailsBtn"},
                 {"Race_PolParty_Title", "PoliticalParty"}};
    for (const auto& t : texts) {
        SetFieldText(GetObjId(t.control), GameString(kRaceTexts, t.key));
    }
    SetPictureIfFound(*this, GetObjId("Race_Back"), "./Velmora/gfx/TitleBack.png");
    SetFieldFormattedText(GetObjId("Race_Description_Text"), "");
    for (int32_t slot = 0; slot < kRaceSlots; ++slot) {
        m_portraits[static_cast<size_t>(slot)] = GetObjId(FormatText("Race_PictureFrame_%lu", slot + 1).c_str());
        m_frames[static_cast<size_t>(slot)] = GetObjId(FormatText("Race_Picture_Back_%lu", slot + 1).c_str());
    }
}

void CRaceWnd::ResetPortraits() {
    for (int32_t slot = 0; slot < kRaceSlots; ++slot) {
        CPropertyBucket* race = GetRaceConfig(slot);
        const char* portrait = race != nullptr ? race->GetString("Portrait", "") : "";
        SetPictureFrame(m_portraits[static_cast<size_t>(slot)], portrait[0] != '\0' ? portrait : nullptr);
    }
    SetPictureFrame(m_portraits[kCustomRaceSlotIndex], kCustomRacePicture);
    int32_t slot = RacePrefs().GetInt(kRaceSection, "PlayerRace", 0);
    if (slot < 0 || slot >= kRaceSlots) {
        slot = 0;
    }
    if (slot != kCustomRaceSlotIndex) {
        CPropertyBucket* race = GetDefaultRaceConfig(slot);
        const std::string name =
            race != nullptr ? race->GetString("DisplayName", GameString(kRaceTexts, "DefaultCivName")) : "";
        if (NewGameSetup* setup = RaceSetupRecord()) {
            setup->slotRaceName[static_cast<size_t>(slot)] = name;
            setup->humanSlot = slot;
        }
    }
    m_selected = slot;
    SelectSlot(slot);
}

bool CRaceWnd::IsRacePortrait(uint32_t id) const {
    for (int32_t slot = 0; slot < kRaceSlots; ++slot) {
        if (m_portraits[static_cast<size_t>(slot)] == id || m_frames[static_cast<size_t>(slot)] == id) {
            return true;
        }
    }
    return false;
}

void CRaceWnd::SelectRace(uint32_t portrait) {
    for (int32_t slot = 0; slot < kRaceSlots; ++slot) {
        if (m_portraits[static_cast<size_t>(slot)] == portrait || m_frames[static_cast<size_t>(slot)] == portrait) {
            SelectSlot(slot);
            return;
        }
    }
}

void CRaceWnd::SelectSlot(int32_t slot) {
    if (slot < 0 || slot >= kRaceSlots) {
        return;
    }
    if (m_selected >= 0) {
        SetLatched(GetField(m_frames[static_cast<size_t>(m_selected)]), false);
    }
    m_selected = slot;
    // A race saved under the player's empire name replaces its slot's race.
    if (NewGameSetup* setup = RaceSetupRecord()) {
        const std::string& empire = setup->slotRaceName[static_cast<size_t>(slot)];
        if (!empire.empty()) {
            const std::string path = CustomRaceFilePathFor(empire.c_str());
            if (!path.empty() && os::FileExists(path)) {
                LoadRaceConfigFile(path.c_str(), slot, 0);
            }
        }
    }
    CPropertyBucket* race = GetRaceConfig(slot);
    if (race != nullptr) {
        SetInterfaceColor(race->GetColor("RaceColor", GetInterfaceColor()) | 0xFF000000u);
    }
    SetTint(GetInterfaceColor());
    const char* picture =
        slot == kCustomRaceSlotIndex || race == nullptr ? kCustomRacePicture : race->GetString("Portrait", "");
    SetPictureFrame(GetObjId("Selected_Race_PictureFrame"), picture);
    SetLatched(GetField(m_frames[static_cast<size_t>(slot)]), true);
    SetFieldText(GetObjId("Name_Value"), race != nullptr ? race->GetString("DisplayName", "") : "");
    SetFieldText(GetObjId("Race_Homeworld_Value"),
                 race != nullptr ? race->GetString("Homeworld", GameString("Common", "NotApplicable"))
                                 : GameString("Common", "NotApplicable"));
    const char* logo = race != nullptr ? race->GetString("Logo", "") : "";
    SetPictureFrame(GetObjId("Race_Logo_Picture"), logo[0] != '\0' ? logo : nullptr);
    SetFieldFormattedText(GetObjId("Race_Description_Text"), race != nullptr ? race->GetString("Description", "") : "");
    // The abilities the race starts with: its configuration's values, none assigned yet.
    if (auto* abilities = dynamic_cast<ListBoxWin*>(GetField(GetObjId("Race_Abilities_LB")))) {
        abilities->Clear();
        for (int32_t a = 0; race != nullptr && a < kRaceAbilityCount; ++a) {
            const int32_t value = race->GetInt(GetAbilityKey(a), 0);
            if (value != 0) {
                const std::string name = GameString("Abilities", FormatText("Ability%lu", a).c_str());
                abilities->AddItem(FormatText("%s: %+ld", name.c_str(), value).c_str(), a, listplace::Last, 0, 0);
            }
        }
    }
    if (auto* techs = dynamic_cast<ListBoxWin*>(GetField(GetObjId("Race_Tech_LB")))) {
        techs->Clear();
        std::vector<std::string> names;
        if (race != nullptr) {
            race->GetAllValues("Tech", names);
        }
        for (size_t i = 0; i < names.size(); ++i) {
            techs->AddItem(names[i].c_str(), static_cast<int32_t>(i), listplace::Last, 0, 0);
        }
    }
    ShowPoliticalParty(race != nullptr ? race->GetInt("PoliticalParty", -1) : -1);
    const int32_t super = race != nullptr ? race->GetInt("SuperAbility", kNoSuperAbility) : kNoSuperAbility;
    SetFieldText(GetObjId("Race_Super_Value"),
                 super == kNoSuperAbility ? GameString("ForeignPolicy", "Unknown")
                                          : GameString("Abilities", FormatText("SuperAbility%lu", super).c_str()));
}

void CRaceWnd::ShowPoliticalParty(int32_t partyId) {
    classGalaxy* galaxy = GetGalaxy();
    classPoliticalPartyType* party = galaxy != nullptr ? galaxy->FindPoliticalParty(partyId) : nullptr;
    if (party == nullptr) {
        SetPictureFrame(GetObjId("Race_PolParty_Logo"), nullptr);
        SetFieldFormattedText(GetObjId("Race_Political_FText"), "");
        return;
    }
    std::string bonus;
    galaxy->BuildPartyAbilityText(bonus, party);
    SetPictureFrame(GetObjId("Race_PolParty_Logo"), party->model[0] != '\0' ? party->model : nullptr);
    SetFieldFormattedText(GetObjId("Race_Political_FText"), (std::string(party->displayName) + "\n" + bonus).c_str());
}

bool CRaceWnd::IsSlotIgnored(int32_t slot) const {
    CPropertyBucket* race = GetRaceConfig(slot);
    return race != nullptr && race->GetInt("Ignore", 0) != 0;
}

void CRaceWnd::Refresh() {
    SetTint(GetInterfaceColor());
    NewGameSetup* setup = RaceSetupRecord();
    if (m_selected < 0 && setup != nullptr) {
        m_selected = setup->humanSlot;
    }
    CScenario* scenario = setup != nullptr ? setup->scenario : nullptr;
    if (scenario != nullptr) {
        m_selected = std::min(std::max(scenario->GetPlayerRace(), 0), kRaceSlots - 1);
    }
    int32_t firstFree = -1;
    for (int32_t slot = 0; slot < kRaceSlots; ++slot) {
        const uint32_t portrait = m_portraits[static_cast<size_t>(slot)];
        const uint32_t frame = m_frames[static_cast<size_t>(slot)];
        if (scenario != nullptr) {
            const int32_t off = slot == m_selected ? 0 : 1;
            SetFieldDisabled(portrait, off, 1);
            SetFieldDisabled(frame, off, 1);
            SetFieldHidden(frame, 0, 0);
            continue;
        }
        const bool ignored = IsSlotIgnored(slot);
        SetFieldDisabled(frame, ignored ? 1 : 0, 1);
        SetFieldHidden(frame, ignored ? 1 : 0, 0);
        if (!ignored && firstFree < 0) {
            firstFree = slot;
        }
    }
    if (scenario == nullptr && m_selected >= 0 && IsSlotIgnored(m_selected) && firstFree >= 0) {
        m_selected = firstFree;
    }
    SelectSlot(m_selected);
}

void CRaceWnd::StorePlayerRace() {
    NewGameSetup* setup = RaceSetupRecord();
    if (setup == nullptr || m_selected < 0) {
        return;
    }
    CPropertyBucket* race = GetRaceConfig(m_selected);
    setup->humanSlot = m_selected;
    setup->humanParty = race != nullptr ? race->GetInt("PoliticalParty", 0) : 0;
    const std::string name = race != nullptr ? race->GetString("DisplayName", "") : "";
    setup->slotRaceName[static_cast<size_t>(m_selected)] = name;
    if (setup->campaign == nullptr) {
        RacePrefs().SetInt(kRaceSection, "PlayerRace", m_selected);
        RacePrefs().SetString(kRaceSection, "PlayerEmpire", name);
    }
}

void CRaceWnd::ShowSuperAbilityDetails() {
    CPropertyBucket* race = m_selected >= 0 ? GetRaceConfig(m_selected) : nullptr;
    const int32_t super = race != nullptr ? race->GetInt("SuperAbility", kNoSuperAbility) : kNoSuperAbility;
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
    StorePlayerRace();
    // The designer opens on the chosen race: a standard race by its name; the custom slot on the
    // race last designed, or a new one when none is remembered.
    if (auto* designer = dynamic_cast<CCustomRaceWnd*>(FindCreatedScreen("CCustomRaceWnd"))) {
        if (designer->IsCreated() == 0) {
            designer->Create();
        }
        Hide(1);
        if (m_selected == kCustomRaceSlotIndex) {
            const std::string last = RacePrefs().GetString("CustomRace", "LastRace", "");
            if (last.empty() || designer->LoadCustomRace(last.c_str(), false) == 0) {
                designer->ResetRace(true);
            }
        } else {
            CPropertyBucket* race = GetRaceConfig(m_selected);
            const std::string name = race != nullptr ? race->GetString("Name", "") : "";
            designer->BeginEdit(name.c_str(), true);
        }
        designer->SelectTab(kTabOverview);
        designer->Show();
        return;
    }
    // Without the race designer, the opponents page follows the race page directly.
    if (classEditFieldWin* opponents = FindCreatedScreen("COpponentWnd")) {
        Hide(1);
        opponents->Show();
    }
}

int32_t CRaceWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t control = code & 0xFFFF;
    NewGameSetup* setup = RaceSetupRecord();
    const bool scenario = setup != nullptr && setup->scenario != nullptr;
    switch (EventKind(code)) {
    case wevent::LeftClick:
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
        } else if (control == GetObjId("Abulity_Details_Button")) {
            ShowSuperAbilityDetails();
        } else if (control == GetObjId("Back")) {
            InterfaceHooks().PlaySound(kMenuClickSound);
            Hide(1);
            if (classEditFieldWin* galaxy = FindCreatedScreen("CGalaxyWnd")) {
                galaxy->Show();
            }
        } else if (control == GetObjId("Next")) {
            GoNext();
        }
        return 1;
    case wevent::TimerTick:
        SetFieldDisabled(GetObjId("Next"), FindCreatedScreen("COpponentWnd") == nullptr ? 1 : 0, 1);
        return 1;
    case wevent::MouseMove:
    case wevent::LeftDoubleClick:
    case wevent::RightClick:
        return 1;
    default:
        return 0;
    }
}

// The opponents page: its slots and available races, the random choices, and the commit that
// starts the new game.
#include "Screens/FrontEnd/OpponentWnd.h"

#include "Battles/GameFlowHooks.h"
#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Foundation/IniSettings.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/NewGameSetup.h"
#include "Platform/Os/Paths.h"
#include "Rules/CustomRaceValidation.h"
#include "Rules/RaceConfig.h"
#include "Saves/Scenario.h"
#include "Screens/FrontEnd/FrontEndControls.h"
#include "Screens/FrontEnd/FrontEndRandom.h"
#include "Screens/FrontEnd/CustomPersonalityWnd.h"
#include "Screens/FrontEnd/CustomRaceRequests.h"
#include "Screens/FrontEnd/FrontEndPictures.h"
#include "Screens/FrontEnd/FrontEndSounds.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowTreeSearch.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Window/PushButtonWin.h"
#include "Window/SpinnerWin.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <atomic>

namespace {
const char* const kOpponentTexts = "OpponentWnd";
const char* const kOpponentSection = "OpponentSetup";
const char* const kRobotPicture = "gfx\\Message_RobotNeutral.png";
const char* const kCustomRaceName = "Custom Race";
// A major civilization's "CivType".
constexpr int32_t kMajorCivType = 4;
// A first game fills this many opponents.
constexpr int32_t kFirstGameOpponents = 5;
// Relations above this are refused in a ranked online game.
constexpr int32_t kRankedRelationsCap = 7;
// The cap for games that are not ranked. CommitOpponents writes the smaller of a slot's relation
// and the cap in force, so a relation of 12 reaches the setup as 10, or as 7 in a ranked game.
constexpr int32_t kRelationsCap = 10;
// The entry notices its list's page of a double click with this kind.
constexpr uint32_t kEntryDoubleClicked = 0x0441;
// The available list's groups: free, taken, not a major race.
constexpr int32_t kGroupFree = 1, kGroupTaken = 2, kGroupOther = 3;

// The random intelligence choice as it stood when the game was started, apart from the live
// checkbox. StartGame sets it before it attaches the creation process, and the registered page's
// destructor clears it. It is atomic so that a thread other than the interface's can read it.
std::atomic<bool> g_committedRandomIntel{false};

// The new-game setup that this page reads and finally fills. It can be null, so the methods test
// it, and they fetch it anew on each call instead of keeping the pointer.
NewGameSetup* OpponentRecord() {
    return GameFlowHooks().SetupRecord();
}

IniSettings& OpponentPrefs() {
    return GameFolders().Preferences();
}

// SetOpponentCount asks this so that the number of opponents of a campaign game does not replace
// the number stored for the player's own games.
bool InCampaign() {
    NewGameSetup* setup = OpponentRecord();
    return setup != nullptr && setup->campaign != nullptr;
}

// Callers compare the answer with null to learn whether the text exists. For "NumOfOpponentsRand"
// that decides whether the players spinner has a random item at its end.
const char* QuietOpponentText(const char* table, const std::string& key) {
    return GameStrings().GetString(table, key.c_str(), true, false);
}

// The name is compared with display names to keep the player's race out of the opponents. It is
// empty without a setup. With one, humanSlot is used as an index as it is, so it must name a slot
// of the record.
std::string PlayerRaceName() {
    NewGameSetup* setup = OpponentRecord();
    return setup != nullptr ? setup->slotRaceName[static_cast<size_t>(setup->humanSlot)] : std::string();
}

int32_t PlayerSlotIndex() {
    NewGameSetup* setup = OpponentRecord();
    return setup != nullptr ? setup->humanSlot : 0;
}

// The race of a display name, after loading the custom race file of that name when it is not known.
CPropertyBucket* FindOpponentRace(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    if (CPropertyBucket* race = FindRaceConfigByDisplayName(name.c_str())) {
        return race;
    }
    // The file is read only when the first lookup fails, so a race already loaded is kept as it
    // is. The second lookup is still needed: the result is null when there is no file, or when the
    // file does not supply a race of this display name.
    const std::string path = CustomRaceFilePathFor(name.c_str());
    if (!path.empty() && os::FileExists(path)) {
        LoadUserRaceFile(path);
    }
    return FindRaceConfigByDisplayName(name.c_str());
}
} // namespace

COpponentWnd* GetOpponentPage() {
    return dynamic_cast<COpponentWnd*>(FindCreatedScreen("COpponentWnd"));
}

// The checkbox's present state, false while there is no page. Code that runs after the start
// should ask IsCommittedRandomIntelligence, which does not change when the player toggles the box
// again.
bool IsRandomIntelligence() {
    const COpponentWnd* page = GetOpponentPage();
    return page != nullptr && page->IsRandomIntel();
}

bool IsCommittedRandomIntelligence() {
    return g_committedRandomIntel.load();
}

// ----------------------------------------------------------------------------------------------
COpponentEntryWnd::COpponentEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    LoadPackage(*this, "screens\\OpponentEntryWnd.dxpack", "Opponent_Entry_Back", {.cache = layoutCache});
    SetTint(GetInterfaceColor());
}

// Name, path and race id identify the row later: the page finds duplicates by name, groups and
// sorts by id, and reads the race again from the path. A null picture and an empty one are both
// passed on as null, so a reused frame does not keep an earlier image.
void COpponentEntryWnd::SetRace(const std::string& name, const std::string& path, int32_t raceId, const char* portrait,
                                const char* logo) {
    m_name = name;
    m_path = path;
    m_raceId = raceId;
    SetFieldText(GetObjId("Opponent_Entry_Name_Title"), name.c_str());
    SetPictureFrame(GetObjId("Opponent_Entry_Picture"), portrait != nullptr && *portrait != '\0' ? portrait : nullptr);
    SetPictureFrame(GetObjId("Opponent_Entry_Logo_Image"), logo != nullptr && *logo != '\0' ? logo : nullptr);
}

int32_t COpponentEntryWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    if (EventKind(code) == wevent::LeftDoubleClick) {
        if (COpponentWnd* page = GetOpponentPage()) {
            // The row sends its data value instead of a pointer to itself. The page selects the
            // row by that value first, because AddSelectedRace works on the list's selection and
            // not on the event's sender.
            page->OnEvent(this, EventCode(kEntryDoubleClicked, GetId()), static_cast<EventParam>(GetEntryData()), 0);
        }
        return 1;
    }
    return CCustomListBoxEntry::OnEvent(sender, code, p1, p2);
}

// ----------------------------------------------------------------------------------------------
COpponentWnd::COpponentWnd(MWin* parent) : classEditFieldWin(parent) {
    SetCreatedScreen("COpponentWnd", this);
    Hide(1);
    SetName("OpponentWnd");
}

COpponentWnd::~COpponentWnd() {
    // Torn down with its parent, the screen has lost its list already (which let go of the rows).
    if (HoldsWindow(*this, m_list)) {
        m_list->RemoveAllEntries();
    }
    // The lookup goes through the screen registration, so this test has to come before
    // ForgetCreatedScreen. A page that is no longer the registered one leaves the flag of its
    // successor alone.
    if (GetOpponentPage() == this) {
        g_committedRandomIntel = false;
    }
    ForgetCreatedScreen(this);
}

void COpponentWnd::Show() {
    // Makes the next Refresh collect the available races again. The player may have come from the
    // race designer with another race or a newly saved file, and both change what the list may
    // offer.
    m_listFilled = false;
    m_firstRefresh = true;
    if (IsCreated() == 0) {
        Create();
    }
    classEditFieldWin::Show();
}

// A pending tint on a page already built also asks for the stored opponents again: the next
// Refresh outside a scenario calls LoadSetup once and clears the request.
void COpponentWnd::ApplyTint() {
    if (IsTintPending() != 0 && m_created) {
        m_reloadSetup = true;
    }
    SetTint(GetInterfaceColor());
    classEditFieldWin::ApplyTint();
}

// The cover that asks for a race stands where the chosen race's details are: while it shows, the
// details of the race chosen before are hidden, so they do not show through it.
void COpponentWnd::ShowChooseCover(bool shown) {
    // The second argument hides with 1 and shows with 0, so the cover and the detail fields below
    // always get opposite values.
    SetFieldHidden(GetObjId("Selected_Choose_back"), shown ? 0 : 1, 0);
    for (const char* name :
         {"Opponent_Selected_Civ_Picture", "Selected_Civ_Name_Title", "Civ_Discription_Text", "Civ_Bonus_Text",
          "Selected_Civ_Special_Title", "Selected_Civ_Special_Disctiption_Value"}) {
        SetFieldHidden(GetObjId(name), shown ? 1 : 0, 0);
    }
}

int32_t COpponentWnd::Create() {
    if (m_created) {
        return 0;
    }
    // Set before the work starts, so a repeated call returns at once and does not resolve the
    // clicks or load the slots twice.
    m_created = true;
    // The layout has to come first: LoadSetup takes its upper limits from the spinners' item
    // counts, and those spinners are found and filled here.
    BuildLayout();
    LoadSetup();
    ShowChooseCover(true);
    SetTint(GetInterfaceColor());
    IniSettings& prefs = OpponentPrefs();
    m_randomRaces = prefs.GetInt(kOpponentSection, "RandomizeRaces", 0) != 0;
    m_randomNumber = prefs.GetInt(kOpponentSection, "RandomizeNumOfRaces", 0) != 0;
    m_randomIntel = prefs.GetInt(kOpponentSection, "RandomizeIntel", 0) != 0;
    SetFieldChecked(GetObjId("Opponets_Number_Rand_Checkbox"), m_randomRaces ? 1 : 0);
    SetFieldChecked(GetObjId("Opponets_Difficulty_Rand_Checkbox"), m_randomIntel ? 1 : 0);
    // The random item is the last of the spinner. It is chosen after LoadSetup, which has just set
    // the spinner to the number of stored opponents and would otherwise overwrite the choice.
    if (m_randomNumber && m_players != nullptr) {
        m_players->SetIndex(m_players->GetItemCount() - 1);
    }
    for (int32_t k = 0; k < kOpponentSlots; ++k) {
        if (!m_slots[static_cast<size_t>(k)].enabled) {
            // Control names count from 1 and slots from 0, so slot 0 owns
            // "Avalible_Race_Picture_1". The same shift applies wherever a slot's control name is
            // built.
            SetPictureFrame(GetObjId(FormatText("Avalible_Race_Picture_%lu", k + 1).c_str()), nullptr);
        }
    }
    return classEditFieldWin::Create();
}

void COpponentWnd::BuildLayout() {
    LoadPackage(*this, "screens\\OpponentWnd.dxpack", nullptr, {.tooltips = 1});
    m_clicks.Resolve(*this, {{"Opponent_Button_Next", [this] { StartGame(); }},
                             {"Opponent_Button_Back",
                              [this] {
                                  InterfaceHooks().PlaySound(kMenuClickSound);
                                  Hide(1);
                                  // Leaves no opponent slot waiting for a designed race. Going
                                  // back edits the player's race, and TakeDesignedRace would
                                  // otherwise put the result into a slot remembered from an
                                  // earlier visit.
                                  m_designerSlot = -1;
                                  // Back goes through the race designer (the player's race) when it exists.
                                  if (!OpenDesignerForPlayer()) {
                                      if (classEditFieldWin* race = FindCreatedScreen("CRaceWnd")) {
                                          race->Show();
                                      }
                                  }
                              }},
                             {"Avalible_New_Race_Button",
                              [this] {
                                  InterfaceHooks().PlaySound(kMenuClickSound);
                                  OpenDesignerForNewRace();
                              }},
                             {"Selected_Edit_Button",
                              [this] {
                                  InterfaceHooks().PlaySound(kMenuClickSound);
                                  OpenDesignerForCurrentSlot();
                              }},
                             {"Selected_Deselect_Button",
                              [this] {
                                  InterfaceHooks().PlaySound(kMenuClickSound);
                                  // One button does both jobs. With an occupied slot selected it
                                  // removes that opponent; with m_current at -1, as after choosing
                                  // a row of the available list, or with an empty slot, it adds
                                  // the list's selected race.
                                  if (m_current >= 0 && m_slots[static_cast<size_t>(m_current)].enabled) {
                                      RemoveOpponent(m_current);
                                  } else {
                                      AddSelectedRace();
                                  }
                                  if (m_players != nullptr && m_count > 0) {
                                      // Spinner items start at one opponent, so the index is the
                                      // count less one: three opponents stand at index 2. The test
                                      // for a positive count keeps the index from becoming -1.
                                      m_players->SetIndex(m_count - 1);
                                  }
                                  UpdateDifficulty();
                              }},
                             {"Opponets_Number_Rand_Checkbox", [this] { ToggleRandomizeRaces(); }},
                             {"Opponets_Difficulty_Rand_Checkbox", [this] { ToggleRandomizeIntel(); }}});
    SetFieldTexts(*this, kOpponentTexts,
                  {{"Opponent_Hedder_Title", "ScreenTitle"},
                   {"Opponent_Game_Title", "GameSettings"},
                   {"Opponent_Avalible_Title", "AvailableOpponents"},
                   {"Opponent_Selected_Title", "SelectedOpponentsLabel"},
                   {"Opponent_Difficulty_Title", "Difficulty"},
                   {"Opponent_Players_Title", "NumOfOpponents"},
                   {"Relations_Relations_Title", "Relations"},
                   {"Relations_Intel_Title", "Intelligence"},
                   {"Opponets_Number_Rand_Title", "RandomizeRaces"},
                   {"Opponets_Difficulty_Rand_Title", "RandomizeIntel"},
                   {"Selected_Choose_Title", "NothingSelectedTitle"},
                   {"Selected_Choose_Description_Title", "NothingSelectedDescription"},
                   {"Selected_Civ_Special_Title", "SpecialAbilityLabel"},
                   {"Selected_Deselect_Button", "EnableBtn"},
                   {"Selected_Edit_Button", "EditBtn"},
                   {"Avalible_New_Race_Button", "NewBtn"},
                   {"Opponent_Button_Back", "BackBtn"},
                   {"Opponent_Button_Next", "NextBtn"}});
    SetPictureIfFound(*this, GetObjId("Opponent_Screen_Back"), "./Velmora/gfx/TitleBack.png");
    // Each cast gives null when the layout has no such field or the field is of another class. The
    // page then goes on without that control, which is why the methods test these pointers before
    // use.
    m_difficulty = dynamic_cast<SpinnerWin*>(GetField(GetObjId("Difficulty_Spinner_Back")));
    m_players = dynamic_cast<SpinnerWin*>(GetField(GetObjId("Player_Spinner_Back")));
    m_relations = dynamic_cast<SpinnerWin*>(GetField(GetObjId("Relations_Spinner_Back")));
    m_intel = dynamic_cast<SpinnerWin*>(GetField(GetObjId("Intel_Spinner_Back")));
    m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Opponent_Avalible_List")));
    auto fill = [](SpinnerWin* spinner, const char* table, const char* pattern) {
        if (spinner == nullptr) {
            return;
        }
        spinner->Clear();
        AddNumberedTexts(*spinner, table, pattern);
    };
    fill(m_difficulty, "Common", "Difficulty%lu");
    fill(m_players, kOpponentTexts, "NumOfOpponents%lu");
    if (m_players != nullptr) {
        // Has to be added after the numbered items, because the random choice is recognized by its
        // place at the end. With nine numbers, indexes 0 to 8 mean one to nine opponents and index
        // 9 means a random number.
        if (const char* random = QuietOpponentText(kOpponentTexts, "NumOfOpponentsRand")) {
            m_players->AddTextItem(random, 0);
        }
    }
    fill(m_relations, "Common", "Relations_%lu");
    fill(m_intel, "Common", "Intelligence%lu");
}

// Counts the items and not the opponents allowed: the random item is included when it exists, and
// AddSelectedRace subtracts it. Without the spinner the number of slots stands in.
int32_t COpponentWnd::PlayersItemCount() const {
    return m_players != nullptr ? m_players->GetItemCount() : kOpponentSlots;
}

// Counts the slots' own flags. m_count is a separate tally that can run ahead of them, as when a
// random number is drawn; SetOpponentCount then adds or removes opponents until the two agree.
int32_t COpponentWnd::CountEnabled() const {
    return static_cast<int32_t>(
        std::count_if(m_slots.begin(), m_slots.end(), [](const OpponentSlot& s) { return s.enabled; }));
}

int32_t COpponentWnd::FirstFreeSlot() const {
    for (int32_t k = 0; k < kOpponentSlots; ++k) {
        if (!m_slots[static_cast<size_t>(k)].enabled) {
            return k;
        }
    }
    return -1;
}

void COpponentWnd::ShowError(const char* key) {
    QueueTitledMessageBox(kRobotPicture, GameString(kOpponentTexts, key), GameString(kOpponentTexts, "Error"), nullptr);
}

// Fills the slots from the preferences, or with a first selection when none are stored. Whatever
// was chosen on the page before is lost, so Refresh calls this only on request. The spinners must
// exist, or the stored levels are cut to 0.
void COpponentWnd::LoadSetup() {
    m_count = 0;
    m_current = -1;
    for (OpponentSlot& s : m_slots) {
        s.enabled = false;
        s.name.clear();
    }
    IniSettings& prefs = OpponentPrefs();
    const int32_t stored = prefs.GetInt(kOpponentSection, "NumOpponents", 0);
    // The stored difficulty doubles as the starting intelligence of the slots. An index outside
    // the spinner's items leaves the spinner where it is.
    const int32_t difficultyIndex = prefs.GetInt(kOpponentSection, "DifficultyIndex", 3);
    if (m_difficulty != nullptr && difficultyIndex >= 0 && difficultyIndex < m_difficulty->GetItemCount()) {
        m_difficulty->SetIndex(difficultyIndex);
    }
    const std::string player = PlayerRaceName();
    if (stored <= 0) {
        // A first game: five opponents from the first races.
        int32_t next = 0;
        // Takes the first usable races in order, passing over the player's. With the player in
        // slot 2 and no race ignored, races 0, 1, 3, 4 and 5 go to slots 0 to 4. A missing
        // configuration ends the search, so fewer than five is possible.
        for (int32_t i = 0; i < kRaceIdCount - 1 && next < kFirstGameOpponents; ++i) {
            CPropertyBucket* race = GetRaceConfig(i);
            if (race == nullptr) {
                break;
            }
            if (i == PlayerSlotIndex() || race->GetInt("Ignore", 0) != 0) {
                continue;
            }
            const std::string name = race->GetString("DisplayName", "");
            if (name.empty()) {
                continue;
            }
            OpponentSlot& s = m_slots[static_cast<size_t>(next++)];
            s = {true, name, difficultyIndex, 0};
            if (m_current < 0) {
                m_current = next - 1;
            }
        }
    } else {
        // The highest valid indexes. A missing spinner gives 0 and an empty one -1, which the
        // checks below raise to 0, so a stored level never becomes negative.
        const int32_t intelLast = m_intel != nullptr ? m_intel->GetItemCount() - 1 : 0;
        const int32_t relationsLast = m_relations != nullptr ? m_relations->GetItemCount() - 1 : 0;
        for (int32_t k = 0; k < kOpponentSlots; ++k) {
            OpponentSlot& s = m_slots[static_cast<size_t>(k)];
            s = {false, "", difficultyIndex, 0};
            const std::string name = prefs.GetString(kOpponentSection, FormatText("Race%luName", k), "");
            // A stored race that is now the player's, cannot be found or is marked to be ignored
            // leaves its slot empty. The opponents after it keep their own slots, so gaps are
            // normal here.
            if (name.empty() || name == player) {
                continue;
            }
            CPropertyBucket* race = FindOpponentRace(name);
            if (race == nullptr || race->GetInt("Ignore", 0) != 0) {
                continue;
            }
            s.enabled = true;
            s.name = name;
            s.intelligence = prefs.GetInt(kOpponentSection, FormatText("Race%luIntelligence", k), 2);
            s.relations = prefs.GetInt(kOpponentSection, FormatText("Race%luRelations", k), 0);
            // A level outside the items goes to the last item, negative values included. With
            // items 0 to 6, both -1 and 9 become 6. The relations below follow the same rule.
            if (s.intelligence < 0 || s.intelligence > intelLast) {
                s.intelligence = std::max(intelLast, 0);
            }
            if (s.relations < 0 || s.relations > relationsLast) {
                s.relations = std::max(relationsLast, 0);
            }
            RefreshSlot(k);
            if (m_current < 0) {
                m_current = k;
            }
        }
    }
    m_count = std::min(CountEnabled(), PlayersItemCount());
    if (m_players != nullptr && m_count > 0) {
        m_players->SetIndex(m_count - 1);
    }
    // Replaces the difficulty set above with the average of the slots' levels, since the stored
    // opponents can have levels of their own.
    UpdateDifficulty();
}

void COpponentWnd::ClearTaken() {
    m_taken.fill(false);
}

// Brings the page in line with the setup. With a scenario the opponents come from it and most
// controls are locked; otherwise the slots are kept, apart from one that now holds the player's
// race. Both ways then share the count, the slots' pictures and the details.
void COpponentWnd::Refresh() {
    ClearTaken();
    NewGameSetup* setup = OpponentRecord();
    CScenario* scenario = setup != nullptr ? setup->scenario : nullptr;
    if (scenario != nullptr) {
        for (const char* box : {"Opponets_Number_Rand_Checkbox", "Opponets_Difficulty_Rand_Checkbox"}) {
            SetFieldChecked(GetObjId(box), 0);
            SetFieldDisabled(GetObjId(box), 1, 1);
        }
        // Switched off in the page alone. Nothing is written to the preferences, so the player's
        // choices for games without a scenario stay stored.
        m_randomRaces = m_randomNumber = m_randomIntel = false;
        SetFieldDisabled(GetObjId("Avalible_New_Race_Button"), 1, 1);
        for (OpponentSlot& s : m_slots) {
            s = {};
        }
        // The other slots take their standard races again: a race file read into a slot earlier
        // (a race saved under that race's name) is not the scenario's race.
        RestoreRaceConfigs(setup->humanSlot);
        if (m_list != nullptr) {
            m_list->RemoveAllEntries();
        }
        // The scenario's races fill the slots; those past the ninth are left out.
        int32_t next = 0;
        // The race slots are packed into the opponent slots without gaps. With the player in slot
        // 0 and races 1 and 3 active, they become opponents 0 and 1. The list index is therefore
        // not the race's slot.
        for (int32_t slot = 0; slot < kRaceIdCount && next < kOpponentSlots; ++slot) {
            if (slot == setup->humanSlot || !scenario->IsRaceActive(slot)) {
                continue;
            }
            CPropertyBucket* race = GetRaceConfig(slot);
            OpponentSlot& s = m_slots[static_cast<size_t>(next++)];
            s.enabled = true;
            s.intelligence = m_intel != nullptr ? m_intel->GetIndex() : 0;
            // The relation comes from the scenario, seen from the player's slot, and its spinner
            // is locked below. The intelligence is not part of the scenario here and takes the
            // level the spinner shows.
            s.relations = scenario->GetRelation(setup->humanSlot, slot);
            s.name = race != nullptr ? race->GetString("DisplayName", "") : "";
        }
        SetFieldDisabled(GetObjId("Player_Spinner_Back"), 1, 1);
    } else {
        SetFieldDisabled(GetObjId("Opponets_Number_Rand_Checkbox"), 0, 1);
        SetFieldDisabled(GetObjId("Opponets_Difficulty_Rand_Checkbox"), 0, 1);
        SetFieldDisabled(GetObjId("Avalible_New_Race_Button"), 0, 1);
        if (m_reloadSetup) {
            m_reloadSetup = false;
            LoadSetup();
        }
        const std::string player = PlayerRaceName();
        for (int32_t k = 0; k < kOpponentSlots; ++k) {
            OpponentSlot& s = m_slots[static_cast<size_t>(k)];
            // The player may have changed race since the opponents were chosen, and one race
            // cannot be on both sides. The slot is emptied but keeps its intelligence and relation
            // values.
            if (!s.name.empty() && s.name == player) {
                s = {false, "", s.intelligence, s.relations};
            }
        }
        SetFieldDisabled(GetObjId("Player_Spinner_Back"), 0, 1);
    }
    SetFieldDisabled(GetObjId("Relations_Spinner_Back"), scenario != nullptr ? 1 : 0, 1);
    m_count = CountEnabled();
    if (m_current < 0 || m_slots[static_cast<size_t>(m_current)].enabled) {
        m_current = -1;
        for (int32_t k = 0; k < kOpponentSlots; ++k) {
            if (m_slots[static_cast<size_t>(k)].enabled) {
                m_current = k;
                break;
            }
        }
    }
    for (const OpponentSlot& s : m_slots) {
        if (!s.enabled) {
            continue;
        }
        if (CPropertyBucket* race = FindRaceConfigByDisplayName(s.name.c_str())) {
            const int32_t id = race->GetInt("RaceID", kCustomRaceId);
            if (id >= 0 && id < kRaceIdCount) {
                m_taken[static_cast<size_t>(id)] = true;
            }
        }
    }
    // Refreshing the slot that equals m_current also selects it, so the details and the spinners
    // follow without a separate call. m_current has to be settled before this loop.
    for (int32_t k = 0; k < kOpponentSlots; ++k) {
        RefreshSlot(k);
    }
    // Has to follow the loop above, which draws the real portraits. With random races this call
    // takes them away again.
    UpdateSlotPictures();
    if (m_intel != nullptr) {
        if (m_randomIntel) {
            // A text takes the place of the level, so the spinner does not give away a number that
            // the game may raise at the start.
            m_intel->SetDisplayText(GameString(kOpponentTexts, "UnknownIntel"));
        } else if (m_current >= 0) {
            m_intel->SetIndex(m_slots[static_cast<size_t>(m_current)].intelligence);
        }
    }
    // Reading the race files is left to the first Refresh after Show. A scenario names its own
    // opponents, so its list stays empty.
    if (scenario == nullptr && !m_listFilled) {
        FillAvailableList();
    }
    m_firstRefresh = false;
    SetTint(GetInterfaceColor());
}

// Redraws one slot from its data: frame, portrait and, when it is the current one, the selection.
// It changes no opponent, so callers update the slot first and call this afterwards.
void COpponentWnd::RefreshSlot(int32_t k) {
    const OpponentSlot& s = m_slots[static_cast<size_t>(k)];
    const uint32_t picture = GetObjId(FormatText("Avalible_Race_Picture_%lu", k + 1).c_str());
    const uint32_t frame = GetObjId(FormatText("Avalible_Race_Back_%lu", k + 1).c_str());
    if (auto* button = dynamic_cast<PushButtonWin*>(GetField(frame))) {
        button->SetPushMode(0);
        button->SetChecked(s.enabled ? 1 : 0);
    }
    SetFieldDisabled(picture, s.enabled ? 0 : 1, 1);
    // An empty slot is not looked up and gets no portrait. A name that is not loaded ends the same
    // way, without a portrait, though the slot still counts as occupied.
    CPropertyBucket* race = s.enabled ? FindRaceConfigByDisplayName(s.name.c_str()) : nullptr;
    SetPictureFrame(picture, race != nullptr ? race->GetString("Portrait", "") : nullptr);
    SetFieldHidden(GetObjId(FormatText("Opponent_Race_BigX_%lu", k + 1).c_str()), 1, 0);
    if (k == m_current) {
        SelectSlot(k);
    }
}

void COpponentWnd::UpdateSlotPictures() {
    if (m_players != nullptr) {
        // The random item is the last index; otherwise the count less one is used. A count of 0 is
        // held at index 0.
        m_players->SetIndex(m_randomNumber ? m_players->GetItemCount() - 1 : std::max(m_count - 1, 0));
    }
    ShowChooseCover(!m_randomRaces);
    // A question mark appears on an occupied slot when either the races or their number will be
    // drawn. The portrait is taken away only for random races, because with a random number some
    // of the shown races may still play.
    const bool unknown = m_randomRaces || m_randomNumber;
    for (int32_t k = 0; k < kOpponentSlots; ++k) {
        const OpponentSlot& s = m_slots[static_cast<size_t>(k)];
        SetFieldHidden(GetObjId(FormatText("Opponent_Question_%lu", k + 1).c_str()), unknown && s.enabled ? 0 : 1, 0);
        if (!s.enabled) {
            continue;
        }
        // Random races hide who plays; otherwise the slot shows its race again (random races just
        // turned off).
        const CPropertyBucket* race = m_randomRaces ? nullptr : FindRaceConfigByDisplayName(s.name.c_str());
        SetPictureFrame(GetObjId(FormatText("Avalible_Race_Picture_%lu", k + 1).c_str()),
                        race != nullptr ? race->GetString("Portrait", "") : nullptr);
    }
}

// Shows a race, or clears the details when there is none. A null race with a slot gives that
// slot's stock picture, so slot 3 asks for "RaceImage03.png"; with k at -1 there is no picture at
// all.
void COpponentWnd::ShowRaceDetails(const CPropertyBucket* race, int32_t k) {
    if (race != nullptr) {
        SetPictureFrame(GetObjId("Opponent_Selected_Civ_Picture"), race->GetString("Portrait", ""));
        SetFieldText(GetObjId("Selected_Civ_Name_Title"), race->GetString("DisplayName", ""));
        SetFieldFormattedText(GetObjId("Civ_Discription_Text"), race->GetString("Description", ""));
        SetFieldFormattedText(GetObjId("Civ_Bonus_Text"), race->GetString("AbilitiesDescription", ""));
        // A negative or absent value means that the race has no special ability and shows the text
        // for that. Otherwise the number picks the text: 2 reads "SuperAbility2".
        const int32_t super = race->GetInt("SuperAbility", -1);
        SetFieldText(GetObjId("Selected_Civ_Special_Disctiption_Value"),
                     super < 0 ? GameString(kOpponentTexts, "NoSuperAbility")
                               : GameString("Abilities", FormatText("SuperAbility%lu", super).c_str()));
        return;
    }
    SetPictureFrame(GetObjId("Opponent_Selected_Civ_Picture"),
                    k >= 0 ? FormatText("Gfx\\Race\\RaceImage%02lu.png", k).c_str() : nullptr);
    SetFieldText(GetObjId("Selected_Civ_Name_Title"), "");
    SetFieldFormattedText(GetObjId("Civ_Discription_Text"), "");
    SetFieldFormattedText(GetObjId("Civ_Bonus_Text"), "");
    SetFieldText(GetObjId("Selected_Civ_Special_Disctiption_Value"), "");
}

void COpponentWnd::SelectSlot(int32_t k) {
    if (k < 0 || k >= kOpponentSlots) {
        return;
    }
    // Set before the spinners are moved. Their event handler writes the new value into the slot
    // m_current names, even for a change made by the program, so a late assignment could put this
    // slot's relation into the one selected before.
    m_current = k;
    const OpponentSlot& s = m_slots[static_cast<size_t>(k)];
    ShowRaceDetails(FindRaceConfigByDisplayName(s.name.c_str()), k);
    if (m_relations != nullptr) {
        m_relations->SetIndex(s.relations);
    }
    if (m_intel != nullptr && !m_randomIntel) {
        m_intel->SetIndex(s.intelligence);
    }
    NewGameSetup* setup = OpponentRecord();
    const bool scenario = setup != nullptr && setup->scenario != nullptr;
    const uint32_t toggle = GetObjId("Selected_Deselect_Button");
    const uint32_t edit = GetObjId("Selected_Edit_Button");
    SetFieldChecked(toggle, s.enabled ? 1 : 0);
    if (s.enabled) {
        SetFieldText(toggle, GameString(kOpponentTexts, "DisableBtn"));
        // The last opponent cannot be switched off, since a game needs at least one.
        // RemoveOpponent refuses it too, for calls that do not come from this button.
        SetFieldDisabled(toggle, m_count < 2 ? 1 : 0, 1);
        SetFieldDisabled(edit, scenario ? 1 : 0, 1);
    } else {
        SetFieldText(toggle, GameString(kOpponentTexts, "EnableBtn"));
        // With all slots in use there is no place for another race, so both adding and editing,
        // which may add first, are blocked.
        const bool full = m_count >= kOpponentSlots;
        SetFieldDisabled(toggle, full ? 1 : 0, 1);
        SetFieldDisabled(edit, full || scenario ? 1 : 0, 1);
    }
}

// A race is taken when the player has it, when an opponent has its display name, or when an
// opponent shares its RaceID. The id is not compared for custom races: they share one, so two of
// them with different names may play together.
bool COpponentWnd::IsRaceTaken(const CPropertyBucket& race) const {
    const std::string name = race.GetString("DisplayName", "");
    if (name == PlayerRaceName()) {
        return true;
    }
    const int32_t id = race.GetInt("RaceID", kCustomRaceId);
    for (const OpponentSlot& s : m_slots) {
        if (!s.enabled) {
            continue;
        }
        if (s.name == name) {
            return true;
        }
        if (id != kCustomRaceId) {
            CPropertyBucket* other = FindRaceConfigByDisplayName(s.name.c_str());
            if (other != nullptr && other->GetInt("RaceID", kCustomRaceId) == id) {
                return true;
            }
        }
    }
    return false;
}

void COpponentWnd::AddAvailableRace(const CPropertyBucket& race, const std::string& path) {
    if (m_list == nullptr) {
        return;
    }
    const std::string name = race.GetString("DisplayName", "");
    // The first row of a name wins. FillAvailableList adds the race files before the standard
    // races, so a saved race keeps its own path and the standard race of that name is not listed
    // beside it.
    for (int32_t i = 0; CCustomListBoxEntry* e = m_list->GetEntry(i); ++i) {
        if (static_cast<COpponentEntryWnd*>(e)->GetName() == name) {
            return;
        }
    }
    auto* entry = new COpponentEntryWnd(m_list, &m_entryLayout);
    entry->SetRace(name, path, race.GetInt("RaceID", kCustomRaceId), race.GetString("Portrait", ""),
                   race.GetString("Logo", ""));
    // A counter keeps the entries' data values distinct however many races are listed (doubling
    // values would overflow after 31).
    entry->SetEntryData(m_nextEntryData++);
    m_list->AppendEntry(entry, IsRaceTaken(race) ? kGroupTaken : kGroupFree, 0);
}

// Lists a race known only by name, loading its file if no race of that name is present. An empty
// path falls back to the custom race folder. Races of another CivType than the major one are left
// out.
void COpponentWnd::AddAvailableRaceByName(const std::string& name, const std::string& path) {
    CPropertyBucket* race = FindRaceConfigByDisplayName(name.c_str());
    if (race == nullptr) {
        const std::string file = path.empty() ? CustomRaceFilePathFor(name.c_str()) : path;
        if (!file.empty() && os::FileExists(file)) {
            LoadUserRaceFile(file);
        }
        race = FindRaceConfigByDisplayName(name.c_str());
    }
    if (race != nullptr && race->GetInt("CivType", 0) == kMajorCivType) {
        AddAvailableRace(*race, path);
    }
}

void COpponentWnd::AddCustomRaceFiles() {
    if (GameView::Galaxy() == nullptr) {
        return;
    }
    IGameFolders& folders = GameFolders();
    std::vector<std::string> patterns;
    // The mod's folder is searched before the player's own. As a name is listed once, a mod race
    // hides a race of the same name in the other folder.
    if (const std::string mod = folders.GetModFolder(); folders.ModsEnabled() && !mod.empty()) {
        patterns.push_back(mod + "\\Data\\CustomRaces\\*.xml");
    }
    patterns.push_back(folders.BuildRaceConfigPath("*"));
    const std::string player = PlayerRaceName();
    // The custom race entry is only a template for the designer, so its display name, which can be
    // translated, is looked up here and left out of the list below.
    const CPropertyBucket* customEntry = GetDefaultRaceConfig(kCustomRaceId);
    const std::string customName =
        customEntry != nullptr ? customEntry->GetString("DisplayName", kCustomRaceName) : kCustomRaceName;
    const int32_t playerSlot = PlayerSlotIndex();
    for (const std::string& pattern : patterns) {
        const std::string folder = os::FolderOfPath(pattern);
        for (const std::string& fileName : os::FindFiles(pattern)) {
            // Only plain names are read: a listed name never turns the path into another folder.
            const size_t dot = fileName.rfind('.');
            // A name without a dot gives npos as the length, which leaves the name whole.
            const std::string stem = fileName.substr(0, dot);
            if (!IsValidFileName(stem.c_str())) {
                DebugMessage("OpponentWnd: race file '%s' skipped: not a valid file name", fileName.c_str());
                continue;
            }
            const std::string path = folder + "/" + fileName;
            // The file is first read into this local list just to examine it. A race that passes
            // is then taken from the loaded configurations, or loaded, by AddAvailableRaceByName.
            std::vector<CPropertyBucket> races;
            ReadRaceListFile(path.c_str(), races);
            // Within one file, the first race left out leaves out the rest of the file.
            for (const CPropertyBucket& race : races) {
                const std::string name = race.GetString("DisplayName", "");
                // Besides ignored, unnamed, template and player names, a race with the player's
                // own RaceID is left out: with the player in slot 3, a file race with RaceID 3 is
                // not offered. A custom player skips that test, because all custom races would
                // fail it.
                if (race.GetInt("Ignore", 0) == 1 || name.empty() || name == player || name == customName ||
                    (playerSlot != kCustomRaceId && race.GetInt("RaceID", kCustomRaceId) == playerSlot)) {
                    break;
                }
                AddAvailableRaceByName(name, path);
            }
        }
    }
}

void COpponentWnd::FillAvailableList() {
    if (m_list == nullptr) {
        return;
    }
    m_list->RemoveAllEntries();
    // Starts over together with the emptied list, so no two rows carry the same value.
    m_nextEntryData = 1;
    AddCustomRaceFiles();
    const int32_t playerSlot = PlayerSlotIndex();
    for (int32_t i = 0; i < kRaceIdCount - 1; ++i) {
        CPropertyBucket* race = GetRaceConfig(i);
        if (race == nullptr) {
            break;
        }
        if (race->GetInt("Ignore", 0) == 1) {
            continue;
        }
        if (playerSlot != kCustomRaceId && race->GetInt("RaceID", kCustomRaceId) == playerSlot) {
            continue;
        }
        AddAvailableRace(*race, CustomRaceFilePathFor(race->GetString("DisplayName", "")));
    }
    // Orders by RaceID and then by name. Races with the same id, as custom races have, are
    // therefore listed alphabetically among themselves.
    m_list->SortEntries(
        [](const CCustomListBoxEntry& a, const CCustomListBoxEntry& b) {
            const auto& x = static_cast<const COpponentEntryWnd&>(a);
            const auto& y = static_cast<const COpponentEntryWnd&>(b);
            if (x.GetRaceId() != y.GetRaceId()) {
                return x.GetRaceId() < y.GetRaceId() ? -1 : 1;
            }
            return x.GetName().compare(y.GetName()) < 0 ? -1 : (x.GetName() == y.GetName() ? 0 : 1);
        },
        1);
    // Set before the call below, which does nothing while the list counts as not filled.
    m_listFilled = true;
    UpdateAvailableGroups();
}

// Sorts the rows into groups again from the present slots, so it has to run after a slot was
// changed. Taken races are not removed: the filter at the end hides them, and they come back once
// their opponent is dropped.
void COpponentWnd::UpdateAvailableGroups() {
    if (!m_listFilled || m_list == nullptr) {
        return;
    }
    for (int32_t i = 0; CCustomListBoxEntry* e = m_list->GetEntry(i); ++i) {
        auto* entry = static_cast<COpponentEntryWnd*>(e);
        // An id below 0 or above the custom race's stays in this group, which the filter never
        // shows. A race within the range whose configuration cannot be found counts as free.
        int32_t group = kGroupOther;
        const int32_t id = entry->GetRaceId();
        if (id >= 0 && id < kCustomRaceId) {
            CPropertyBucket* race = FindRaceConfigByDisplayName(entry->GetName().c_str());
            group = race != nullptr && IsRaceTaken(*race) ? kGroupTaken : kGroupFree;
        } else if (id == kCustomRaceId) {
            CPropertyBucket* race = FindRaceConfigByDisplayName(entry->GetName().c_str());
            group = race != nullptr && IsRaceTaken(*race) ? kGroupTaken : kGroupFree;
        }
        m_list->SetEntryGroup(group, entry);
    }
    m_list->SetGroupFilter(kGroupFree);
}

bool COpponentWnd::SelectAvailable(const std::string& name) {
    if (m_list == nullptr) {
        return false;
    }
    for (int32_t i = 0; CCustomListBoxEntry* e = m_list->GetEntry(i); ++i) {
        if (static_cast<COpponentEntryWnd*>(e)->GetName() == name) {
            m_list->SelectEntry(e, 0);
            // An available race and an opponent's slot are never selected together. With -1 here,
            // the enable button adds the row and does not remove an opponent.
            m_current = -1;
            return true;
        }
    }
    return false;
}

void COpponentWnd::ShowAvailableRace(const std::string& path, const std::string& name) {
    // Cleared before the spinners are set below. Their events write into the current slot, and the
    // neutral relation shown for this race would otherwise replace an opponent's own.
    m_current = -1;
    if (!path.empty() && os::FileExists(path)) {
        // Read even when a race of that name is loaded, so the details come from the file as it is
        // now. Without a file the loaded configuration is shown.
        LoadUserRaceFile(path);
    }
    ShowRaceDetails(FindRaceConfigByDisplayName(name.c_str()), -1);
    if (m_relations != nullptr) {
        m_relations->SetIndex(0);
    }
    if (m_intel != nullptr && !m_randomIntel) {
        m_intel->SetIndex(m_availableIntel);
    }
    NewGameSetup* setup = OpponentRecord();
    const bool scenario = setup != nullptr && setup->scenario != nullptr;
    const bool full = CountEnabled() >= kOpponentSlots;
    const uint32_t toggle = GetObjId("Selected_Deselect_Button");
    SetFieldText(toggle, GameString(kOpponentTexts, "EnableBtn"));
    SetFieldChecked(toggle, 0);
    SetFieldDisabled(toggle, full ? 1 : 0, 1);
    SetFieldDisabled(GetObjId("Selected_Edit_Button"), full || scenario ? 1 : 0, 1);
    ShowChooseCover(false);
}

bool COpponentWnd::ShowActivatedEntry(const CCustomListBoxEntry* activated) {
    if (m_list == nullptr || activated == nullptr) {
        return false;
    }
    // Only an entry of the page's own list: the event's pointer is checked against the list.
    for (int32_t i = 0; CCustomListBoxEntry* e = m_list->GetEntry(i); ++i) {
        if (e == activated) {
            const auto* entry = static_cast<const COpponentEntryWnd*>(e);
            ShowAvailableRace(entry->GetRaceFilePath(), entry->GetName());
            return true;
        }
    }
    return false;
}

bool COpponentWnd::DropSlotByDoubleClick(int32_t k) {
    if (k < 0 || k >= kOpponentSlots) {
        return false;
    }
    const CPropertyBucket* race = FindRaceConfigByDisplayName(m_slots[static_cast<size_t>(k)].name.c_str());
    if (race == nullptr || race->GetInt("Ignore", 0) != 0) {
        return false;
    }
    // The player takes the choice over: the races and their number are no longer random, and every
    // slot takes the average intelligence.
    if (m_randomRaces || m_randomNumber) {
        // Has to happen before the removal and the redraw below, so that UpdateSlotPictures shows
        // the real portraits and the number again. The preferences are not changed here.
        m_randomRaces = false;
        m_randomNumber = false;
        SetAllIntelligence(m_average, true);
    }
    ShowChooseCover(false);
    if (m_slots[static_cast<size_t>(k)].enabled) {
        RemoveOpponent(k);
    }
    if (m_players != nullptr && m_count > 0) {
        m_players->SetIndex(m_count - 1);
    }
    SetFieldChecked(GetObjId("Opponets_Number_Rand_Checkbox"), m_randomRaces ? 1 : 0);
    SetFieldChecked(GetObjId("Opponets_Difficulty_Rand_Checkbox"), m_randomIntel ? 1 : 0);
    UpdateSlotPictures();
    return true;
}

// A slot can be clicked on its frame or on its portrait, and both lead to the same index. Any
// other control gives -1, which the callers test before they use a slot.
int32_t COpponentWnd::SlotOfControl(uint32_t control) const {
    for (int32_t k = 0; k < kOpponentSlots; ++k) {
        if (control == GetObjId(FormatText("Avalible_Race_Back_%lu", k + 1).c_str()) ||
            control == GetObjId(FormatText("Avalible_Race_Picture_%lu", k + 1).c_str())) {
            return k;
        }
    }
    return -1;
}

// Moves the list's selected race into the first empty slot. With no selection nothing happens;
// with no empty slot the player is told. The race takes the relation and intelligence shown in the
// spinners at that moment.
void COpponentWnd::AddSelectedRace() {
    auto* entry = m_list != nullptr ? static_cast<COpponentEntryWnd*>(m_list->GetSelectedEntry()) : nullptr;
    const int32_t k = FirstFreeSlot();
    if (entry == nullptr || k < 0) {
        if (k < 0) {
            ShowError("TooManyOpponents");
        }
        return;
    }
    OpponentSlot& s = m_slots[static_cast<size_t>(k)];
    s.enabled = true;
    s.name = entry->GetName();
    s.relations = m_relations != nullptr ? m_relations->GetIndex() : 0;
    s.intelligence = m_intel != nullptr ? m_intel->GetIndex() : m_availableIntel;
    m_current = k;
    if (CPropertyBucket* race = FindOpponentRace(s.name)) {
        // Only a RaceID of the major races marks one taken: a race file may give any number.
        const int32_t id = race->GetInt("RaceID", kCustomRaceId);
        if (id >= 0 && id < kRaceIdCount) {
            m_taken[static_cast<size_t>(id)] = true;
        }
    }
    UpdateAvailableGroups();
    // The random item is no number of opponents, so it is taken off: ten items with it allow nine.
    // When m_count is already there, the slot just filled is emptied again and the player is told.
    if (m_count >= PlayersItemCount() -
                       (m_players != nullptr && QuietOpponentText(kOpponentTexts, "NumOfOpponentsRand") ? 1 : 0)) {
        s = {false, "", s.intelligence, s.relations};
        ShowError("TooManyOpponents");
    } else {
        ++m_count;
    }
    RefreshSlot(k);
    SelectSlot(k);
    // Without a selection, another press of the button or another call cannot add the same row a
    // second time.
    m_list->ClearSelection();
    UpdateDifficulty();
    if (m_players != nullptr && m_count > 0) {
        m_players->SetIndex(m_count - 1);
    }
}

// Empties a slot and gives its race back to the list. Whether or not the opponent could be
// removed, the selection is dropped and the cover asks for a race again.
void COpponentWnd::RemoveOpponent(int32_t k) {
    if (k < 0 || k >= kOpponentSlots) {
        return;
    }
    OpponentSlot& s = m_slots[static_cast<size_t>(k)];
    if (s.enabled) {
        // Uses the slots' flags and not m_count, so at least one opponent remains even while a
        // drawn number is being applied. A refused slot keeps its race.
        if (CountEnabled() <= 1) {
            ShowError("NoOpponentsSelected");
        } else {
            --m_count;
            if (CPropertyBucket* race = FindRaceConfigByDisplayName(s.name.c_str())) {
                const int32_t id = race->GetInt("RaceID", kCustomRaceId);
                if (id >= 0 && id < kRaceIdCount) {
                    m_taken[static_cast<size_t>(id)] = false;
                }
            }
            s.enabled = false;
            s.name.clear();
            RefreshSlot(k);
        }
    }
    m_current = -1;
    ShowChooseCover(true);
    if (m_list != nullptr) {
        m_list->ClearSelection();
    }
    // Has to follow the clearing of the slot. Until then IsRaceTaken would still find the name
    // there and the row would stay hidden.
    UpdateAvailableGroups();
    UpdateDifficulty();
}

// Adds or removes opponents until their number fits. The wanted number comes from the spinner,
// where index 2 means three, or from m_count, which ResolveRandomOpponents may have drawn. A
// scenario's opponents are never changed.
void COpponentWnd::SetOpponentCount(bool fromSpinner) {
    NewGameSetup* setup = OpponentRecord();
    if (setup != nullptr && setup->scenario != nullptr) {
        return;
    }
    int32_t target = 0;
    if (fromSpinner && m_players != nullptr) {
        target = m_players->GetIndex() + 1;
    } else {
        target = m_count;
        // The wanted number is saved first, then the tally returns to the real one.
        // AddSelectedRace and RemoveOpponent count up and down from it and test it against the
        // limit.
        m_count = CountEnabled();
    }
    target = std::min(std::max(target, 1), kOpponentSlots);
    // Goes from the last slot to the first, so the opponents in the lower slots stay longest. The
    // target is at least 1, so RemoveOpponent never has to refuse here.
    for (int32_t k = kOpponentSlots - 1; k >= 0 && CountEnabled() > target; --k) {
        if (m_slots[static_cast<size_t>(k)].enabled) {
            RemoveOpponent(k);
        }
    }
    while (CountEnabled() < target && m_list != nullptr) {
        CCustomListBoxEntry* free = nullptr;
        for (int32_t i = 0; CCustomListBoxEntry* e = m_list->GetEntry(i); ++i) {
            // Relies on current groups. AddSelectedRace updates them after filling its slot, so
            // the next round finds another race. When no free row is left, the game goes on with
            // fewer opponents than wanted.
            if (e->GetGroup() == kGroupFree) {
                free = e;
                break;
            }
        }
        if (free == nullptr) {
            break;
        }
        m_list->SelectEntry(free, 0);
        const int32_t before = CountEnabled();
        AddSelectedRace();
        // AddSelectedRace can refuse the race. Without this exit the same row would be tried
        // forever.
        if (CountEnabled() == before) {
            break;
        }
    }
    m_count = CountEnabled();
    if (!InCampaign()) {
        OpponentPrefs().SetInt(kOpponentSection, "NumOpponents", m_count);
    }
    UpdateDifficulty();
}

void COpponentWnd::SetAllIntelligence(int32_t value, bool force) {
    const int32_t items = m_intel != nullptr ? m_intel->GetItemCount() : 0;
    // Nothing happens without the spinner, because then there are no items and no value is in
    // range. Unless forced, a value the spinner already shows is ignored as well, which leaves
    // differing slots as they are.
    if (value < 0 || value >= items || (!force && m_intel != nullptr && value == m_intel->GetIndex())) {
        return;
    }
    // Empty slots take the value too, so a later change of their state does not bring back an old
    // level.
    for (OpponentSlot& s : m_slots) {
        s.intelligence = value;
    }
    m_average = value;
    if (m_intel != nullptr) {
        m_intel->SetIndex(value);
    }
}

void COpponentWnd::UpdateDifficulty() {
    int32_t sum = 0, n = 0;
    for (const OpponentSlot& s : m_slots) {
        if (s.enabled) {
            sum += s.intelligence;
            ++n;
        }
    }
    // Whole-number division rounds down: levels 2, 3 and 6 give 11 / 3 = 3. Without an opponent
    // the average is 1. CommitOpponents turns this value into the setup's level.
    m_average = n > 0 ? sum / n : 1;
    if (m_difficulty != nullptr && m_difficulty->GetIndex() != m_average) {
        // Moves the spinner only. The event handler ignores a difficulty change made by the
        // program, so showing an average does not level the opponents' own values.
        m_difficulty->SetIndex(m_average);
    }
}

// The first argument is one of the page's own flags, changed in place. The choice is remembered
// unless a scenario is set, as a scenario does not leave it to the player.
void COpponentWnd::ToggleRandomChoice(bool& choice, const char* prefsKey) {
    choice = !choice;
    NewGameSetup* setup = OpponentRecord();
    if (setup == nullptr || setup->scenario == nullptr) {
        OpponentPrefs().SetInt(kOpponentSection, prefsKey, choice ? 1 : 0);
    }
    SetFieldChecked(GetObjId("Opponets_Number_Rand_Checkbox"), m_randomRaces ? 1 : 0);
    SetFieldChecked(GetObjId("Opponets_Difficulty_Rand_Checkbox"), m_randomIntel ? 1 : 0);
    UpdateSlotPictures();
}

void COpponentWnd::ToggleRandomizeRaces() {
    ToggleRandomChoice(m_randomRaces, "RandomizeRaces");
}

void COpponentWnd::ToggleRandomizeIntel() {
    ToggleRandomChoice(m_randomIntel, "RandomizeIntel");
    if (m_current >= 0) {
        // Selects the current slot again. When the random choice was just switched off, that puts
        // the slot's own level back into the spinner.
        RefreshSlot(m_current);
    }
}

// Turns the random choices into real opponents. StartGame calls it twice: first without
// intelligence, so the count and the map's limit can be checked, then with it, just before the
// commit. A null record means the current setup, and a scenario is left as it is.
void COpponentWnd::ResolveRandomOpponents(NewGameSetup* record, bool withIntelligence) {
    if (record == nullptr) {
        record = OpponentRecord();
    }
    if (record == nullptr || record->scenario != nullptr) {
        return;
    }
    if (IsCreated() == 0) {
        Create();
    }
    // The random number is read from the spinner's position, but only when its text exists.
    // Otherwise the last item is an ordinary number and must not be taken as random.
    m_randomNumber = m_players != nullptr && QuietOpponentText(kOpponentTexts, "NumOfOpponentsRand") != nullptr &&
                     m_players->GetIndex() == m_players->GetItemCount() - 1;
    if (record->campaign == nullptr) {
        OpponentPrefs().SetInt(kOpponentSection, "RandomizeNumOfRaces", m_randomNumber ? 1 : 0);
    }
    if (m_randomNumber) {
        // The remainder lies between 0 and 8 for nine slots, so one to nine opponents result. A
        // draw of 13 gives 4 + 1 = 5.
        m_count = FrontEndRand() % kOpponentSlots + 1;
    }
    if (m_randomRaces) {
        for (OpponentSlot& s : m_slots) {
            s.enabled = false;
            s.name.clear();
        }
        const std::string player = record->slotRaceName[static_cast<size_t>(record->humanSlot)];
        std::vector<std::string> names;
        for (int32_t i = 0; CPropertyBucket* race = GetRaceConfig(i); ++i) {
            const std::string name = race->GetString("DisplayName", "");
            if (race->GetInt("CivType", 0) == kMajorCivType && race->GetInt("Ignore", 0) == 0 &&
                std::string(race->GetString("Name", "")) != kCustomRaceName && !name.empty() && name != player) {
                names.push_back(name);
            }
        }
        // With fewer races than the number asked for, all of them play, and no race is used twice.
        m_count = std::min(m_count, static_cast<int32_t>(names.size()));
        // The runtime library's shuffle: each position swaps with one at or before it.
        for (size_t i = 1; i < names.size(); ++i) {
            // The remainder by i + 1 stays within 0 to i. At i = 3 a draw of 10 gives 2, so
            // positions 3 and 2 change places; a race may also stay where it is.
            std::swap(names[i], names[static_cast<size_t>(FrontEndRand()) % (i + 1)]);
        }
        for (int32_t k = 0; k < m_count && k < kOpponentSlots; ++k) {
            m_slots[static_cast<size_t>(k)].enabled = true;
            m_slots[static_cast<size_t>(k)].name = names[static_cast<size_t>(k)];
        }
        // The player's slot is skipped while the opponents are handed out in order: with the
        // player in slot 2, opponents 0, 1 and 2 go to record slots 0, 1 and 3. These are display
        // names; CommitOpponents later writes the internal names of the races.
        int32_t k = 0;
        for (int32_t slot = 0; slot < kRaceIdCount; ++slot) {
            if (slot == record->humanSlot) {
                continue;
            }
            auto r = static_cast<size_t>(slot);
            if (k < kOpponentSlots) {
                record->slotActive[r] = m_slots[static_cast<size_t>(k)].enabled ? 1 : 0;
                record->slotRaceName[r] = m_slots[static_cast<size_t>(k)].name;
                ++k;
            } else {
                record->slotActive[r] = 0;
                record->slotRaceName[r].clear();
            }
        }
    } else {
        // The player's own races are kept. Only their number is brought to m_count, which may have
        // just been drawn.
        SetOpponentCount(false);
    }
    if (withIntelligence) {
        SetAllIntelligence(m_average, true);
    }
}

bool COpponentWnd::EnforceCustomMapPlayers() {
    NewGameSetup* setup = OpponentRecord();
    const int32_t players = setup != nullptr ? setup->customMapPlayers : 0;
    // A map that names fewer than two players sets no limit.
    if (players < 2) {
        return false;
    }
    int32_t counted = 1; // the player
    bool dropped = false;
    for (int32_t k = 0; k < kOpponentSlots; ++k) {
        OpponentSlot& s = m_slots[static_cast<size_t>(k)];
        if (!s.enabled) {
            continue;
        }
        // The count includes the player, so a map for four keeps the first three opponents and
        // drops those in higher slots.
        if (counted < players) {
            ++counted;
        } else {
            s.enabled = false;
            dropped = true;
            RefreshSlot(k);
        }
    }
    if (!dropped) {
        return false;
    }
    m_count = players - 1;
    if (m_players != nullptr) {
        // Something was dropped, so the map is full and players - 1 opponents remain. For four
        // players that is three opponents, which is spinner index 2.
        m_players->SetIndex(players - 2);
    }
    UpdateDifficulty();
    QueueTitledMessageBox(kRobotPicture, GameString(kOpponentTexts, "CustomMapTooManyOpponents"), nullptr, nullptr);
    // StartGame stops on this answer. The player sees the shortened list with the message and has
    // to press Next again.
    return true;
}

// Writes the slots into the setup that the new game is made from. It has to follow
// ResolveRandomOpponents, since it takes the slots and the average as they stand, and it must be
// finished before the creation process is attached.
void COpponentWnd::CommitOpponents() {
    NewGameSetup* setup = OpponentRecord();
    if (setup == nullptr) {
        return;
    }
    const int32_t difficultyIndex = m_difficulty != nullptr ? m_difficulty->GetIndex() : 0;
    // The average is scaled by ten, so level 3 is stored as 30. The second field keeps the
    // spinner's index unscaled.
    setup->aiLevel = m_average * 10;
    setup->aiLevel2 = difficultyIndex;
    const bool ranked = IsLarkmoorGame();
    const int32_t cap = ranked ? kRankedRelationsCap : kRelationsCap;
    bool tooHigh = false;
    if (ranked) {
        for (const OpponentSlot& s : m_slots) {
            tooHigh = tooHigh || s.relations > kRankedRelationsCap;
        }
    }
    const int32_t mapPlayers = setup->customMapPlayers;
    int32_t counted = 1;
    int32_t k = 0;
    for (int32_t slot = 0; slot < kRaceIdCount; ++slot) {
        auto r = static_cast<size_t>(slot);
        // The player's slot is active and takes the chosen difficulty, but its race name is not
        // touched. It uses up no opponent, so k does not advance.
        if (slot == setup->humanSlot) {
            setup->slotActive[r] = 1;
            setup->slotDifficulty[r] = difficultyIndex;
            continue;
        }
        // Record slots beyond the opponents are cleared, so nothing from an earlier game remains
        // in them.
        if (k >= kOpponentSlots) {
            setup->slotActive[r] = 0;
            setup->slotRaceName[r].clear();
            setup->slotDifficulty[r] = difficultyIndex;
            setup->slotRelation[r] = 0;
            continue;
        }
        OpponentSlot& s = m_slots[static_cast<size_t>(k)];
        // The map's limit is applied once more on the final slots. An opponent too many is
        // switched off here, and its record slot is then written as inactive.
        if (mapPlayers > 0 && counted >= mapPlayers) {
            if (s.enabled) {
                s.enabled = false;
                RefreshSlot(k);
            }
        } else if (s.enabled) {
            ++counted;
        }
        int32_t intelligence = s.intelligence;
        if (m_randomIntel) {
            // Random intelligence only raises a level: with difficulty 4, an opponent at 2 gets 4
            // and one at 5 keeps 5.
            intelligence = std::max(intelligence, difficultyIndex);
        }
        setup->slotActive[r] = s.enabled ? 1 : 0;
        setup->slotDifficulty[r] = intelligence;
        setup->slotRelation[r] = std::min(s.relations, cap);
        CPropertyBucket* race = FindRaceConfigByDisplayName(s.name.c_str());
        // The page works with display names and the setup with internal ones. If the race is not
        // loaded, the display name is written as it is.
        setup->slotRaceName[r] = race != nullptr ? race->GetString("Name", s.name.c_str()) : s.name;
        ++k;
    }
    if (setup->humanSlot != kCustomRaceId) {
        // The custom race's slot is active only when the player holds it.
        setup->slotActive[kCustomRaceId] = 0;
    }
    if (tooHigh) {
        // The player is only informed. The relations have already been written with the cap, so a
        // 9 has become 7 in a ranked game, and the start goes on.
        QueueTitledMessageBox(kRobotPicture, GameString(kOpponentTexts, "TooHighRelations"), nullptr, nullptr);
        DebugMessage("%s", GameString(kOpponentTexts, "TooHighRelations"));
    }
}

const OpponentSlot* COpponentWnd::FirstInvalidRace() const {
    for (const OpponentSlot& slot : m_slots) {
        if (!slot.enabled) {
            continue;
        }
        // A race that is not loaded counts as breaking the limits.
        const CPropertyBucket* race = FindRaceConfigByDisplayName(slot.name.c_str());
        // A slot normally holds a display name; the second lookup also accepts an internal one
        // before the race counts as not loaded.
        if (race == nullptr) {
            race = FindRaceConfigByName(slot.name.c_str());
        }
        if (race == nullptr || ValidateCustomRace(race) != 0) {
            return &slot;
        }
    }
    return nullptr;
}

namespace {
// A spinner index as an intelligence level; the random item and anything outside give the middle.
int32_t ClampedIntelligence(int32_t index) {
    return index >= 0 && index <= kIntelligenceLevelLast ? index : 4;
}
} // namespace

void COpponentWnd::TakeDesignedRace(const std::string& name) {
    const int32_t k = m_designerSlot;
    // The request is used up at once, so a second result cannot land in the same slot. With no
    // slot waiting, or an empty name, the race is not taken over.
    m_designerSlot = -1;
    if (k < 0 || k >= kOpponentSlots || name.empty()) {
        return;
    }
    AddAvailableRaceByName(name, CustomRaceFilePathFor(name.c_str()));
    OpponentSlot& s = m_slots[static_cast<size_t>(k)];
    // A slot that was already occupied keeps its relation and is not counted again; only its race,
    // and below perhaps its intelligence, change.
    if (!s.enabled) {
        s.enabled = true;
        s.relations = m_relations != nullptr ? m_relations->GetIndex() : 0;
        s.intelligence = m_intel != nullptr ? m_intel->GetIndex() : m_availableIntel;
        ++m_count;
    }
    s.name = name;
    // The personality page's sliders set the race's intelligence level.
    const int32_t level = GetCurrentOpponentIntelligence();
    // This level wins over the spinner's value. One outside the range leaves the slot's
    // intelligence alone.
    if (level >= 0 && level <= kIntelligenceLevelLast) {
        s.intelligence = level;
    }
    m_current = k;
    UpdateAvailableGroups();
    RefreshSlot(k);
    SelectSlot(k);
    UpdateDifficulty();
    if (m_players != nullptr && m_count > 0) {
        m_players->SetIndex(m_count - 1);
    }
}

bool COpponentWnd::OpenDesignerForNewRace() {
    if (!PrepareRaceDesigner()) {
        return false;
    }
    Hide(1);
    // Decided before the designer opens, so TakeDesignedRace knows where the result belongs. With
    // all slots in use this is -1 and the new race gets no slot.
    m_designerSlot = FirstFreeSlot();
    SetCurrentOpponentIntelligence(ClampedIntelligence(m_intel != nullptr ? m_intel->GetIndex() : m_availableIntel));
    OpenRaceDesigner(GameString("CustomRaceWnd", "CustomCivName"), false);
    return true;
}

bool COpponentWnd::OpenDesignerForCurrentSlot() {
    if (!HasRaceDesigner()) {
        return false;
    }
    // No slot is selected while a row of the available list is shown. That race is first made an
    // opponent, so the designer's result has a slot to return to.
    if (m_current < 0) {
        AddSelectedRace();
    }
    if (m_current < 0 || m_slots[static_cast<size_t>(m_current)].name.empty()) {
        return false;
    }
    PrepareRaceDesigner();
    Hide(1);
    m_designerSlot = m_current;
    SetCurrentOpponentIntelligence(ClampedIntelligence(m_slots[static_cast<size_t>(m_current)].intelligence));
    // The slot names its race by display name; the designer edits races by their internal name.
    const std::string& shown = m_slots[static_cast<size_t>(m_current)].name;
    CPropertyBucket* race = FindOpponentRace(shown);
    const std::string name = race != nullptr ? race->GetString("Name", shown.c_str()) : shown;
    OpenRaceDesigner(name.c_str(), false);
    return true;
}

bool COpponentWnd::OpenDesignerForPlayer() {
    NewGameSetup* setup = OpponentRecord();
    if (!HasRaceDesigner() || setup == nullptr) {
        return false;
    }
    PrepareRaceDesigner();
    Hide(1);
    m_designerSlot = -1;
    // A player slot outside the table is replaced by slot 0, so the name can be read in any case.
    const int32_t slot = setup->humanSlot >= 0 && setup->humanSlot < kMaxMajorCivs ? setup->humanSlot : 0;
    const std::string& shown = setup->slotRaceName[static_cast<size_t>(slot)];
    CPropertyBucket* race = FindRaceConfigByDisplayName(shown.c_str());
    const std::string name = race != nullptr ? race->GetString("Name", shown.c_str()) : shown;
    // The second argument is true for the player's race and false in the two methods that open the
    // designer for an opponent.
    OpenRaceDesigner(name.c_str(), true);
    return true;
}

// Tells the player and returns nothing, so StartGame goes on with the invalid race in place.
void COpponentWnd::WarnOfInvalidRace() {
    if (FirstInvalidRace() != nullptr) {
        QueueMessageBoxAt("gfx\\Message_RobotNeutral.png", GameString("Dialog", "InvalidRaceConfig"), nullptr, -1, -1);
    }
}

// Settles the opponents, checks them, writes the setup and starts the creation, in that order.
// Either early return leaves the page visible for a correction, because it is hidden only after
// both checks.
void COpponentWnd::StartGame() {
    m_designerSlot = -1;
    InterfaceHooks().PlaySound(kMenuClickSound);
    NewGameSetup* setup = OpponentRecord();
    ResolveRandomOpponents(setup, false);
    if (CountEnabled() == 0) {
        ShowError("NoOpponentsSelected");
        return;
    }
    if (EnforceCustomMapPlayers()) {
        return;
    }
    if (IsLarkmoorGame()) {
        WarnOfInvalidRace();
    }
    GameFlowHooks().SetEventMusicMode(1);
    Hide(1);
    // The galaxy creation's own resolution runs here, on the main thread, before the creation is
    // let on to the civilizations: its thread then reads a record nothing changes any more.
    ResolveRandomOpponents(setup, true);
    CommitOpponents();
    // Kept separately because the creation goes on after the page is hidden, and the choice should
    // stay as it was at this moment.
    g_committedRandomIntel = IsRandomIntel();
    if (classGalaxy* galaxy = GameActions::Galaxy(); galaxy != nullptr && setup != nullptr) {
        // Hands the committed level to the galaxy, if there is one, so it has to follow
        // CommitOpponents, which computes it.
        galaxy->SetSetupLevel(setup->aiLevel);
    }
    // Comes last: once attached, the process may use the setup, so the record has to be complete
    // by now.
    GameProcessManager().Attach(ProcessPtr(new CCreateNewGameProcess));
}

int32_t COpponentWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t control = code & 0xFFFF;
    NewGameSetup* setup = OpponentRecord();
    const bool scenario = setup != nullptr && setup->scenario != nullptr;
    switch (EventKind(code)) {
    case wevent::SpinnerStepped: {
        // Spinners also report changes made by the program. Reacting to those as to the player's
        // steps would change opponents whenever the page merely shows a value.
        const bool byProgram = p2 != 0;
        if (control == GetObjId("Player_Spinner_Back")) {
            if (!byProgram && m_players != nullptr) {
                m_randomNumber = QuietOpponentText(kOpponentTexts, "NumOfOpponentsRand") != nullptr &&
                                 m_players->GetIndex() == m_players->GetItemCount() - 1;
                // Choosing the random item changes no opponents yet. The number is drawn at the
                // start, and until then the slots only show question marks.
                if (!m_randomNumber) {
                    SetOpponentCount(true);
                }
                UpdateSlotPictures();
            }
        } else if (control == GetObjId("Difficulty_Spinner_Back")) {
            if (!byProgram) {
                // A step by the player sets every slot to the new difficulty and replaces the
                // levels given to single opponents.
                SetAllIntelligence(static_cast<int32_t>(p1), true);
            }
        } else if (control == GetObjId("Relations_Spinner_Back")) {
            if (m_current >= 0) {
                // Taken over for changes by the program as well. That is harmless only while
                // m_current already names the slot being shown, or is -1.
                m_slots[static_cast<size_t>(m_current)].relations = static_cast<int32_t>(p1);
            }
        } else if (control == GetObjId("Intel_Spinner_Back")) {
            if (m_current >= 0 && !m_randomIntel) {
                m_slots[static_cast<size_t>(m_current)].intelligence = static_cast<int32_t>(p1);
                if (!byProgram) {
                    UpdateDifficulty();
                }
            }
        }
        return 1;
    }
    case wevent::EntryActivated:
        if (!scenario) {
            ShowActivatedEntry(reinterpret_cast<const CCustomListBoxEntry*>(p2));
        }
        return 1;
    case wevent::EntryDoubleClicked:
    case kEntryDoubleClicked:
        if (m_list != nullptr) {
            // The row's own notice carries its data value, and the row still has to be selected.
            // The list's notice is used with the selection the list already has.
            if (EventKind(code) == kEntryDoubleClicked) {
                m_list->SelectEntryByData(static_cast<int32_t>(p1), 0);
            }
            AddSelectedRace();
            m_designerSlot = m_current;
        }
        return 1;
    case wevent::ButtonClicked:
        // A click on no button of the table is a click on an opponent's slot.
        if (!m_clicks.Dispatch(code) && !scenario && !m_randomRaces) {
            const int32_t k = SlotOfControl(control);
            if (k >= 0 && m_slots[static_cast<size_t>(k)].enabled) {
                InterfaceHooks().PlaySound(kPortraitClickSound);
                ShowChooseCover(false);
                SelectSlot(k);
            }
        }
        return 1;
    // A double click on a slot's portrait drops its opponent (the frame reports it as a button's
    // double click).
    case wevent::ButtonDoubleClicked:
    case wevent::LeftDoubleClick:
        if (!scenario) {
            DropSlotByDoubleClick(SlotOfControl(control));
        }
        return 1;
    default:
        // Kinds that StopsAtScreen names are answered as handled, and the others with 0.
        return StopsAtScreen(EventKind(code)) ? 1 : 0;
    }
}

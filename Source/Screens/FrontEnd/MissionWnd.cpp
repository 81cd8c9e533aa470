// The mission briefing and its objective and team rows.
#include "Screens/FrontEnd/MissionWnd.h"

#include "Battles/GameFlowHooks.h"
#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/NewGameSetup.h"
#include "Platform/Os/FileIo.h"
#include "Platform/Os/Paths.h"
#include "Rules/RaceConfig.h"
#include "Saves/Campaign.h"
#include "Saves/CustomMapFile.h"
#include "Saves/Scenario.h"
#include "Screens/FrontEnd/CustomRaceRequests.h"
#include "Screens/FrontEnd/FrontEndControls.h"
#include "Screens/FrontEnd/FrontEndPictures.h"
#include "Screens/FrontEnd/FrontEndSounds.h"
#include "Screens/FrontEnd/ScenarioSetup.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellWorkers.h"
#include "Window/BinkMovieWin.h"
#include "Window/FormattedTextWin.h"
#include "Window/LayoutPackage.h"
#include "Window/SpinnerWin.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

#include <algorithm>
#include <map>

namespace {
// Runs the mission briefing. Refresh takes the campaign and scenario from the running galaxy or
// the new-game record, holds a reference to both and fills the objectives, teams, size and picture
// from them. The difficulty spinner reports through OnEvent to SetDifficulty, which rewrites the
// levels held per slot. Next copies those levels into the new-game record through
// ApplyMissionSetup and then opens the race designer. Refresh has to come first, because the later
// steps read the scenario and slot levels it leaves behind.
const char* const kMissionTexts = "MissionWnd";
// A relation value below this one from the player's slot marks an opponent; 9 and 10 an ally.
constexpr int32_t kOpponentRelationBelow = 9;
// The level held for a slot that is not active in the scenario.
constexpr int32_t kDefaultSlotDifficulty = 4;
constexpr int32_t kHighestAllyLevel = 6;
constexpr int32_t kConquestRule = 5;
constexpr int32_t kBriefingDataSet = 4;
constexpr int32_t kCampaignGameMode = 1;
const char* const kKeshVarinConfig = "Kesh Varins";

NewGameSetup* MissionSetup() {
    return GameFlowHooks().SetupRecord();
}

int32_t PlayerSlotOf(CScenario& scenario) {
    // A player race outside the slots is pulled to the nearest one, so -1 becomes slot 0 and the
    // result can index the slot arrays.
    return std::clamp(scenario.GetPlayerRace(), 0, kMaxMajorCivs - 1);
}

// Allies play stronger on the easy levels, never above level 6.
int32_t AllyLevel(int32_t level) {
    // Level 3 gives 8, which the cap brings down to 6; level 5 stays 5, and level 7 becomes 6. So
    // 5 is the one level at which allies play below 6.
    return std::min(level <= 4 ? 11 - level : level, kHighestAllyLevel);
}
} // namespace

// ----------------------------------------------------------------------------------------------
CMissionObjectiveEntryWnd::CMissionObjectiveEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("MissionObjectiveEntryWnd");
    LoadPackage(*this, "screens\\MissionObjectiveEntryWnd.dxpack", "Mission_Objectives_Entry", {.cache = layoutCache});
}

void CMissionObjectiveEntryWnd::SetText(const char* text) {
    SetFieldText(GetObjId("Mission_Objectives_Entry_Title"), text != nullptr ? text : "");
}

std::string CMissionObjectiveEntryWnd::GetText() const {
    return GetFieldText(GetObjId("Mission_Objectives_Entry_Title"));
}

CMissionTeamsEntryWnd::CMissionTeamsEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("MissionTeamsEntryWnd");
    LoadPackage(*this, "screens\\MissionTeamsEntryWnd.dxpack", "Mission_Teams_Entry", {.cache = layoutCache});
    // The title's height follows its text, and Refresh sizes the row from the result.
    SetFieldAutoHeight(GetObjId("Mission_Teams_Entry_Title"), 1, 400);
}

void CMissionTeamsEntryWnd::SetTeamName(const char* name) {
    m_name = name != nullptr ? name : "";
}

void CMissionTeamsEntryWnd::AddMember(const char* name) {
    if (name != nullptr) {
        // Only collects the name; the shown text is put together in Refresh, once the members are
        // known.
        m_members.emplace_back(name);
    }
}

void CMissionTeamsEntryWnd::Refresh() {
    m_text = m_name.empty() ? std::string() : m_name + ": ";
    const std::string conjunction = std::string(" ") + GameString(kMissionTexts, "and") + " ";
    for (size_t i = 0; i < m_members.size(); ++i) {
        if (i > 0) {
            // Two members read "A and B", three read "A, B, and C". The comma before the
            // conjunction appears only from three members on.
            m_text += i + 1 == m_members.size() ? (m_members.size() == 2 ? conjunction : "," + conjunction) : ", ";
        }
        m_text += m_members[i];
    }
    const uint32_t title = GetObjId("Mission_Teams_Entry_Title");
    SetFieldFormattedText(title, m_text.c_str());
    if (MWin* text = GetField(title)) {
        const WindowRect r = text->GetRect();
        // The row takes the lower edge of the text or its present height, whichever is larger,
        // plus 3: a text ending at 52 in a row 40 high gives 55.
        const int32_t height = std::max<int32_t>(r.bottom, GetHeight());
        SetSize(static_cast<int16_t>(GetWidth()), static_cast<int16_t>(height + 3));
    }
    CCustomListBoxEntry::Refresh();
}

int32_t FillObjectiveRows(CCustomListBox& list, CScenario& scenario, std::vector<EditFieldDef>& layoutCache) {
    list.RemoveAllEntries();
    int32_t rows = 0;
    // The counter serves twice: its value before the step becomes the row's entry data, starting
    // at 0, and its final value is the function's result.
    auto add = [&](const std::string& text) {
        auto* row = new CMissionObjectiveEntryWnd(&list, &layoutCache);
        row->SetText(text.c_str());
        row->SetEntryData(rows++);
        list.AppendEntry(row, 0, 0);
    };
    for (int32_t i = 0; i < scenario.GetEventCount(); ++i) {
        if (const CXREvent* event = scenario.GetEvent(i)) {
            add(event->GetObjectiveText());
        }
    }
    for (int32_t rule = 0; rule < kScenarioVictoryRules; ++rule) {
        // The conquest rule is listed only when nothing stands above it, be it an event's
        // objective or a lower-numbered rule. With rule 0 also set, rows is already 1 when rule 5
        // comes up, and it is left out.
        if (scenario.GetVictoryRule(rule) == 0 || (rule == kConquestRule && rows != 0)) {
            continue;
        }
        add(GameString(kMissionTexts, FormatText("WinCondition%lu", static_cast<uint32_t>(rule)).c_str()));
    }
    return rows;
}

// ----------------------------------------------------------------------------------------------
CMissionWnd::CMissionWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("MissionWnd");
    // Registered here, ahead of Create, which loads the layout and then looks for a BinkMovieWin
    // in it.
    if (MWinEditFields* controls = GetControlSet()) {
        RegisterMovieWindowType(*controls);
    }
}

CMissionWnd::~CMissionWnd() {
    // Torn down with its parent, the screen may have lost its lists already.
    if (HoldsWindow(*this, m_objectives)) {
        m_objectives->RemoveAllEntries();
    }
    if (HoldsWindow(*this, m_teams)) {
        m_teams->RemoveAllEntries();
    }
    ReleaseHeld();
}

// Gives back the references taken in Refresh. The pointers are cleared as well, so a second call,
// such as the destructor's after a Refresh that found nothing, releases nothing twice.
void CMissionWnd::ReleaseHeld() {
    if (m_campaign != nullptr) {
        m_campaign->Release();
        m_campaign = nullptr;
    }
    if (m_scenario != nullptr) {
        m_scenario->Release();
        m_scenario = nullptr;
    }
}

int32_t CMissionWnd::Create() {
    if (m_created) {
        return 0;
    }
    m_created = true;
    LoadPackage(*this, "screens\\MissionWnd.dxpack", "Campaign_Screen_Back", {.fit = BackFit::AtBack});
    // Resolved after the package is loaded, since the names are matched to the controls of this
    // window. OnEvent later dispatches clicks through this table.
    m_clicks.Resolve(*this, {{"Campaign_Back_Button",
                              [this] {
                                  InterfaceHooks().PlaySound(kMenuClickSound);
                                  Hide(1);
                                  QueueCampaignScreen();
                              }},
                             {"Campaign_Play_Button", [this] { GoNext(); }}});
    SetPictureIfFound(*this, GetObjId("Campaign_Screen_Back"), "./Velmora/gfx/TitleBack.png");
    SetFieldTexts(*this, kMissionTexts,
                  {{"Campaign_Objectives_Title", "Objectives"},
                   {"Campaign_Teams_Title", "Teams"},
                   {"Campaign_Dificulty_Title", "Difficulty"},
                   {"Campaign_Back_Button", "BackBtn"},
                   {"Campaign_Play_Button", "NextBtn"}});
    // A control that is absent or of another type leaves a null pointer, which is why the later
    // uses test for null first.
    m_objectives = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Campaign_Objectives_List")));
    m_teams = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Campaign_Team_Grid_List")));
    for (CCustomListBox* list : {m_objectives, m_teams}) {
        if (list != nullptr) {
            list->SetOwnsEntries(1);
        }
    }
    m_spinner = dynamic_cast<SpinnerWin*>(GetField(GetObjId("Campaign_Dificulty_Spinner_Back")));
    if (m_spinner != nullptr) {
        m_spinner->Clear();
        // The spinner's index is used as the difficulty level itself: Refresh sets it from a level
        // and SetDifficulty receives it unconverted. The order of these texts must therefore match
        // the levels.
        AddNumberedTexts(*m_spinner, "Common", "Difficulty%lu");
    }
    SetPictureFrame(GetObjId("Campaign_Picture"), "");
    m_movie = dynamic_cast<BinkMovieWin*>(FindByName("Campaign_Size_PictureFrame"));
    if (m_movie != nullptr) {
        m_movie->Show();
    }
    for (const char* control : {"Campaign_Galaxy_Size", "Campaign_Title", "Campaign_Name_Title"}) {
        SetFieldText(GetObjId(control), "");
    }
    SetFieldFormattedText(GetObjId("Campaign_Discription_Text"), "");
    SetTint(GetInterfaceColor());
    return classEditFieldWin::Create();
}

void CMissionWnd::Show() {
    ShowRefreshed(*this);
}

std::string CMissionWnd::SlotRaceName(int32_t slot) const {
    // The scenario's Kesh Varin slot takes its race from the configuration of that name, not from
    // the slot's own. A race that is not found gives an empty name, which the callers test for.
    CPropertyBucket* race = m_scenario != nullptr && slot == m_scenario->GetKeshVarinSlot()
                                ? FindRaceConfigByName(kKeshVarinConfig)
                                : GetRaceConfig(slot);
    return race != nullptr ? race->GetString("DisplayName", "") : std::string();
}

void CMissionWnd::Refresh() {
    // The old references go back first, because the members are overwritten with plain pointers
    // below.
    ReleaseHeld();
    NewGameSetup* setup = MissionSetup();
    const classGalaxy* galaxy = GameView::Galaxy();
    // During a game the galaxy's own campaign and scenario are shown, and neither the game mode
    // nor the galaxy creation is touched.
    if (IsGameInProgress() && galaxy != nullptr) {
        m_campaign = galaxy->campaign;
        m_scenario = galaxy->scenario;
    } else {
        if (CGameModeInfo* mode = GetGameModeInfo()) {
            mode->SetModeWithoutData(kCampaignGameMode);
        }
        // While a galaxy thread runs, the data is not loaded again and no second creation process
        // is attached.
        if (!IsGalaxyThreadRunning()) {
            if (classGalaxy* building = GameActions::Galaxy()) {
                building->LoadGameData(kBriefingDataSet);
            }
            GameProcessManager().Attach(ProcessPtr(new CCreateGalaxyProcess));
        }
        if (setup != nullptr) {
            m_campaign = setup->campaign;
            m_scenario = setup->scenario;
        }
    }
    // Up to here the pointers are only borrowed. An incomplete pair is cleared without Release,
    // since a later ReleaseHeld would otherwise give back a reference that was never taken.
    if (m_campaign == nullptr || m_scenario == nullptr) {
        m_campaign = nullptr;
        m_scenario = nullptr;
        return;
    }
    m_campaign->AddRef();
    m_scenario->AddRef();

    // The rows are replaced even when there are none to show; only the layout and tint depend on
    // the count.
    if (m_objectives != nullptr && FillObjectiveRows(*m_objectives, *m_scenario, m_objectiveLayout) > 0) {
        m_objectives->Layout();
        m_objectives->SetTint(GetTintColor());
    }

    // Each slot's race and difficulty; the hardest opponent sets the default level.
    const int32_t player = PlayerSlotOf(*m_scenario);
    m_slotDifficulty.fill(0);
    int32_t hardestOpponent = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        auto s = static_cast<size_t>(slot);
        m_slotDifficulty[s] = kDefaultSlotDifficulty;
        if (!m_scenario->IsRaceActive(slot)) {
            if (setup != nullptr) {
                setup->slotRaceName[s].clear();
            }
            continue;
        }
        const std::string name = SlotRaceName(slot);
        if (setup != nullptr && !name.empty()) {
            setup->slotRaceName[s] = name;
        }
        m_slotDifficulty[s] = m_scenario->GetIntelligence(slot);
        // The player's own slot and allies do not count. With opponents at 3 and 6 and an ally at
        // 8, the result is 6.
        if (slot != player && m_scenario->GetRelation(player, slot) < kOpponentRelationBelow) {
            hardestOpponent = std::max(hardestOpponent, m_slotDifficulty[s]);
        }
    }
    // The scenario's hardest opponent is only the default; a level saved earlier by SetDifficulty
    // takes precedence.
    const int32_t level = GameFolders().Preferences().GetInt("MissionWnd", "Difficulty", hardestOpponent);
    if (m_spinner != nullptr && level != m_spinner->GetIndex()) {
        // The spinner reports the change, which sets the slots' difficulties.
        m_spinner->SetIndex(level);
    }

    if (m_teams != nullptr) {
        m_teams->RemoveAllEntries();
        // Groups the slots by team number, where 0 means unallied and real teams start at 1. Slots
        // stay in ascending order within a team.
        std::map<int32_t, std::vector<int32_t>> teams;
        for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
            teams[m_scenario->GetTeam(slot)].push_back(slot);
        }
        auto addRow = [&](const std::string& name, int32_t data, const std::vector<int32_t>& slots) {
            auto* row = new CMissionTeamsEntryWnd(m_teams, &m_teamLayout);
            row->SetTeamName(name.c_str());
            row->SetEntryData(data);
            for (int32_t slot : slots) {
                if (!m_scenario->IsRaceActive(slot)) {
                    continue;
                }
                const std::string race = SlotRaceName(slot);
                if (!race.empty()) {
                    row->AddMember(race.c_str());
                }
            }
            // Builds the row's text and height before the list is laid out below.
            row->Refresh();
            m_teams->AppendEntry(row, 0, 0);
        };
        for (int32_t team = 1; team <= kMaxMajorCivs; ++team) {
            auto it = teams.find(team);
            if (it == teams.end()) {
                continue;
            }
            // Team numbers start at 1 but the scenario's names at 0, so team 2 reads name 1. The
            // fallback text uses the team number itself and gives "Team 2".
            std::string name = m_scenario->GetTeamName(team - 1);
            if (name.empty()) {
                name = FormatText("%s %lu", GameString(kMissionTexts, "Team"), static_cast<uint32_t>(team));
            }
            addRow(name, team - 1, it->second);
        }
        // The map sorts team 0 first, so it is looked up separately to put the unallied players
        // last.
        if (auto it = teams.find(0); it != teams.end()) {
            addRow(GameString(kMissionTexts, "UnalliedPlayers"), 0, it->second);
        }
        m_teams->Layout();
        m_teams->SetTint(GetTintColor());
    }

    // The galaxy's size: its movie and its name, or "n x n" for a size no standard one has.
    int32_t sectors = 0, sizeIndex = -1;
    std::string sizeText;
    const std::string map = setup != nullptr ? setup->customMapPath : std::string();
    // The size is known only from a custom map file. Without one, or when it cannot be read, the
    // size text stays empty and the movie of an earlier briefing is closed.
    if (!map.empty() && ReadCustomMapSize(map, sectors, sizeIndex)) {
        if (m_movie != nullptr) {
            m_movie->Close();
            m_movie->Open(FormatText("Movies\\galaxy_map_%lu.bik", static_cast<uint32_t>(sizeIndex)).c_str(), 30.0, 1,
                          1);
        }
        // Index 2 asks for GalaxySizeTxt2. A negative index or a missing text leaves this null,
        // and a map of 12 sectors then reads "12 x 12".
        const char* named =
            sizeIndex >= 0 ? GameStrings().GetString("Common", FormatText("GalaxySizeTxt%lu", sizeIndex).c_str(), true)
                           : nullptr;
        sizeText = named != nullptr
                       ? std::string(named)
                       : FormatText("%lu x %lu", static_cast<uint32_t>(sectors), static_cast<uint32_t>(sectors));
    } else if (m_movie != nullptr) {
        m_movie->Close();
    }
    SetFieldText(GetObjId("Campaign_Galaxy_Size"), sizeText.c_str());
    SetFieldText(GetObjId("Campaign_Title"), m_campaign->GetTitle().c_str());
    SetFieldText(GetObjId("Campaign_Name_Title"), m_scenario->GetTitle().c_str());
    SetFieldFormattedText(GetObjId("Campaign_Discription_Text"), m_scenario->GetDescription().c_str());

    SetPictureFrame(GetObjId("Campaign_Picture"), MissionPicture(*m_scenario, m_campaign).c_str());
}

void CMissionWnd::SetDifficulty(int32_t level) {
    // Without a scenario there are no slots to change, but the chosen level is still saved below.
    if (m_scenario != nullptr) {
        const int32_t player = PlayerSlotOf(*m_scenario);
        const int32_t ally = AllyLevel(level);
        for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
            // The player's slot and inactive slots keep the levels Refresh gave them.
            if (slot == player || !m_scenario->IsRaceActive(slot)) {
                continue;
            }
            // Level 3 gives opponents 3 and allies 6.
            m_slotDifficulty[static_cast<size_t>(slot)] =
                m_scenario->GetRelation(player, slot) < kOpponentRelationBelow ? level : ally;
        }
    }
    GameFolders().Preferences().SetInt("MissionWnd", "Difficulty", level);
}

int32_t CMissionWnd::GetSlotDifficulty(int32_t slot) const {
    // A slot out of range reads as 0 instead of indexing past the array.
    return slot >= 0 && slot < kMaxMajorCivs ? m_slotDifficulty[static_cast<size_t>(slot)] : 0;
}

void CMissionWnd::ApplyMissionSetup() {
    NewGameSetup* setup = MissionSetup();
    if (setup == nullptr || m_scenario == nullptr) {
        return;
    }
    // The returned player slot is the one the relations below are measured from.
    const int32_t player = ApplyScenarioToSetup(*setup, *m_scenario);
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        auto s = static_cast<size_t>(slot);
        const bool active = m_scenario->IsRaceActive(slot);
        setup->slotActive[s] = active ? 1 : 0;
        setup->slotDifficulty[s] = m_slotDifficulty[s];
        setup->slotRelation[s] = m_scenario->GetRelation(player, slot);
        // Inactive slots get an empty name, which clears a race left there by an earlier setup.
        setup->slotRaceName[s] = active ? SlotRaceName(slot) : std::string();
    }
    ApplyHumanParty(*setup, player);
    const int32_t level = m_spinner != nullptr ? m_spinner->GetIndex() : 0;
    // Both fields hold the same choice on different scales: level 3 is stored as 30 and as 3.
    // Without a spinner both are 0.
    setup->aiLevel = level * 10;
    setup->aiLevel2 = level;
}

void CMissionWnd::GoNext() {
    InterfaceHooks().PlaySound(kMenuClickSound);
    // Comes before the designer check, so the record is filled even when there is no designer and
    // this screen stays open.
    ApplyMissionSetup();
    if (!HasRaceDesigner()) {
        return;
    }
    Hide(1);
    PrepareRaceDesigner();
    OpenDesignerOnHumanRace(MissionSetup());
}

std::string MissionPicture(const CScenario& scenario, const CCampaign* campaign) {
    // The scenario's own image wins if the file exists, then a PNG beside the scenario file, then
    // the campaign's image. The last is returned without checking the disk, and is empty without a
    // campaign.
    const std::string& own = scenario.GetImage();
    if (!own.empty() && os::FileExists(own)) {
        return own;
    }
    const std::string& file = scenario.GetFilePath();
    const size_t dot = file.find_last_of('.');
    // "first.scn" looks for "first.png"; a path without a dot skips this step.
    const std::string beside = dot == std::string::npos ? std::string() : file.substr(0, dot) + ".png";
    if (!beside.empty() && os::FileExists(beside)) {
        return beside;
    }
    return campaign != nullptr ? campaign->GetImage() : std::string();
}

std::vector<std::string> ObjectiveRowTexts(const CCustomListBox* list) {
    std::vector<std::string> texts;
    for (const CMissionObjectiveEntryWnd* row : ListRows<CMissionObjectiveEntryWnd>(list)) {
        texts.push_back(row->GetText());
    }
    return texts;
}

std::vector<std::string> CMissionWnd::ObjectiveTexts() const {
    return ObjectiveRowTexts(m_objectives);
}

std::vector<std::string> CMissionWnd::TeamTexts() const {
    std::vector<std::string> texts;
    for (const CMissionTeamsEntryWnd* row : ListRows<CMissionTeamsEntryWnd>(m_teams)) {
        texts.push_back(row->GetShownText());
    }
    return texts;
}

std::string CMissionWnd::GetSizeText() const {
    return GetFieldText(GetObjId("Campaign_Galaxy_Size"));
}

int32_t CMissionWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t control = code & 0xFFFF;
    switch (EventKind(code)) {
    case wevent::ButtonClicked:
        // Button clicks count as handled even when the table has no action for the control.
        m_clicks.Dispatch(control);
        return 1;
    case wevent::SpinnerStepped:
        if (control == GetObjId("Campaign_Dificulty_Spinner_Back") && m_spinner != nullptr) {
            // Reached by the player's steps and by the change Refresh makes, so both update the
            // slot levels and the saved preference.
            SetDifficulty(m_spinner->GetIndex());
        }
        return 1;
    case wevent::MovieEnded:
    case wevent::MovieSkipped:
        return 1;
    default:
        return StopsAtScreen(EventKind(code)) ? 1 : 0;
    }
}

// The tournament screen, its rows and its leaderboard request.
#include "Screens/FrontEnd/TournamentWnd.h"

#include "Battles/GameFlowHooks.h"
#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FileRegistry.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Foundation/IniSettings.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/StringTable.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/NewGameSetup.h"
#include "Online/LarkmoorClient.h"
#include "Online/LarkmoorReplies.h"
#include "Platform/Os/FileIo.h"
#include "Platform/Os/Paths.h"
#include "Rules/RaceConfig.h"
#include "Saves/Campaign.h"
#include "Saves/DefinitionFile.h"
#include "Saves/Scenario.h"
#include "Screens/FrontEnd/CampaignWnd.h"
#include "Screens/FrontEnd/CustomRaceRequests.h"
#include "Screens/FrontEnd/FrontEndControls.h"
#include "Screens/FrontEnd/FrontEndPictures.h"
#include "Screens/FrontEnd/FrontEndSounds.h"
#include "Screens/FrontEnd/ScenarioSetup.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Window/LayoutPackage.h"
#include "Window/PushButtonWin.h"
#include "Window/SpinnerWin.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

#include <algorithm>
#include <set>

namespace {
const char* const kTournamentTexts = "TournamentWnd";
const char* const kOpponentPrefs = "OpponentSetup";
// Used both when the preferences hold no difficulty yet and when the layout has no spinner to read
// one from.
constexpr int32_t kDefaultTournamentDifficulty = 4;
constexpr uint32_t kLeastWantedRows = 10;
constexpr size_t kTournamentTitleChars = 1000;
constexpr size_t kTournamentIconChars = 260;
constexpr size_t kScenarioDetailsChars = 5000;

// Definition files hold their texts on one line with "|" where a break belongs, so "Round 1|Round
// 2" is shown as two lines.
std::string PipesToLineBreaks(std::string text) {
    std::replace(text.begin(), text.end(), '|', '\n');
    return text;
}

// Takes either slash as the folder separator and cuts only the last extension:
// "Tournaments\Cup.v2.xr2campaign" gives "Cup.v2". A name without a dot comes back whole.
std::string TournamentFileBaseName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

// A scenario's title ("|" as line breaks; else the file's base name) and details, from one read.
struct TournamentScenarioTexts {
    std::string title;
    std::string details;
};

// The title is never left out because of a bad file: one that can't be loaded, or that has no
// Title, is called by its base name. In the first case the details stay empty.
TournamentScenarioTexts ReadTournamentScenarioTexts(const std::string& path) {
    DefinitionFile file;
    if (!file.Load(path)) {
        return {TournamentFileBaseName(path), {}};
    }
    const std::string title = file.GetText("INFO", "Title");
    return {title.empty() ? TournamentFileBaseName(path) : PipesToLineBreaks(title),
            PipesToLineBreaks(file.GetText("INFO", "Details", {}, kScenarioDetailsChars))};
}

} // namespace

// ----------------------------------------------------------------------------------------------
CTournamentEntry::CTournamentEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("TournamentEntry");
    // The cache belongs to the screen and is handed to each row of the list in turn, so it has to
    // outlive the making of the rows.
    LoadPackage(*this, "screens\\TournamentGridIconWnd.dxpack", "Tournament_Grid_List_Entry", {.cache = layoutCache});
    SetPictureFrame(GetObjId("Tournament_Grid_List_Entry_Icon"), "");
}

// Keeps the path for SelectTournament, which loads the definition again from it. A refused icon is
// stored as an empty string, so GetIcon never returns a name that was not shown.
void CTournamentEntry::SetTournament(const std::string& title, const std::string& path, const std::string& icon) {
    m_title = title;
    m_path = path;
    // An icon from the file is shown only when it names a picture of the game's folders.
    m_icon = IsSafeDataPath(icon) ? icon : std::string();
    SetPictureFrame(GetObjId("Tournament_Grid_List_Entry_Icon"), m_icon.c_str());
}

// A click on the row's picture, text or button counts as choosing the row. Other events go on to
// the base class.
int32_t CTournamentEntry::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    if (kind == wevent::LeftClick || kind == wevent::StaticClicked || kind == wevent::ButtonClicked) {
        if (CCustomListBox* list = GetList()) {
            // Selection comes before activation because the screen's SelectTournament reads the
            // list's selected row; the row named in the event is only checked for belonging to the
            // list.
            list->SelectEntry(this, 1);
        }
        OnActivate();
        return 1;
    }
    return CCustomListBoxEntry::OnEvent(sender, code, p1, p2);
}

// ----------------------------------------------------------------------------------------------
CTournamentLeaderEntryWnd::CTournamentLeaderEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("TournamentLeaderEntryWnd");
    LoadPackage(*this, "screens\\TournamentLeaderEntryWnd.dxpack", "Tournament_Leaderboard_List_Entry",
                {.cache = layoutCache});
    SetFieldText(GetObjId("Tournament_Leaderboard_Title"), "");
    SetFieldText(GetObjId("Tournament_Leaderboard_Value"), "0");
}

void CTournamentLeaderEntryWnd::SetRow(const LarkmoorTournamentScore& row) {
    SetFieldText(GetObjId("Tournament_Leaderboard_Title"), row.characterName.c_str());
    // The score goes through a 32-bit unsigned value, so -1 would be shown as 4294967295.
    SetFieldText(GetObjId("Tournament_Leaderboard_Value"), FormatText("%lu", static_cast<uint32_t>(row.score)).c_str());
}

// The row keeps no copy of what SetRow was given; the name and the score are read back from the
// fields that show them.
std::string CTournamentLeaderEntryWnd::GetName() const {
    return GetFieldText(GetObjId("Tournament_Leaderboard_Title"));
}

std::string CTournamentLeaderEntryWnd::GetScoreText() const {
    return GetFieldText(GetObjId("Tournament_Leaderboard_Value"));
}

// ----------------------------------------------------------------------------------------------
CTournamentScoresProcess::CTournamentScoresProcess(LarkmoorClient* client, const std::string& title, uint32_t wanted)
    : CProcess(kType), m_client(client), m_title(title), m_wanted(wanted) {}

// The thread works on this object's members, and destroying a std::thread that is still joinable
// ends the program, so it must be joined here. The stop request comes first so that the join need
// not sit through a whole exchange.
CTournamentScoresProcess::~CTournamentScoresProcess() {
    if (m_thread.joinable()) {
        if (m_client != nullptr) {
            m_client->RequestStop();
        }
        m_thread.join();
    }
}

void CTournamentScoresProcess::OnInitialize() {
    // Without a client no thread is started; the process counts as done at once and OnUpdate ends
    // it without filling anything.
    if (m_client == nullptr) {
        m_done = true;
        return;
    }
    // The stop request lives in the client, which successive requests share, and Kill leaves it
    // set. It must be cleared before the thread starts, or this request would begin as a stopped
    // one. An older request can't be revived by this, since RefreshLeaderboard has already joined
    // its thread.
    m_client->ClearStopRequest();
    // The thread reads m_title and m_wanted through this without a lock. That holds because
    // neither changes after construction and both Kill and the destructor join before the object
    // goes.
    m_thread = std::thread([this] {
        // The result codes are the client's to log; a failed request leaves the table empty.
        m_client->DownloadTopTournaments(m_title, m_wanted);
        // An empty table may also mean that the request was stopped. Without the second test,
        // giving up a request would start another download and keep the caller of Kill waiting for
        // it.
        if (m_client->GetTournamentScoreCount() == 0 && !m_client->IsStopRequested()) {
            m_client->DownloadTopTournaments("All", kFallbackRows);
        }
        // Set as the last step, whether or not the downloads succeeded. Once the main thread sees
        // it, the worker no longer touches the client's rows.
        m_done = true;
    });
}

// Runs on each tick and returns at once while the worker is busy, so the screen stays responsive.
// The join below is short because the worker sets m_done as its last act.
void CTournamentScoresProcess::OnUpdate(int32_t /*elapsedMs*/) {
    InitializeOnFirstUpdate();
    if (IsDead() || !m_done) {
        return;
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // The base Kill is enough, as the thread is already joined; this class's own Kill would only
    // look for a thread to stop.
    CProcess::Kill();
    // The screen that asked may have asked again since, or be gone.
    CTournamentWnd* screen = GetTournamentScreen();
    // The rows are shown only if the screen still exists with its campaign and the game mode still
    // uses the client that was asked. FillLeaderboard takes the game mode's client, so after a
    // change it would read rows this request did not fetch.
    if (screen != nullptr && screen->GetCampaign() != nullptr && m_client != nullptr &&
        GetGameModeOnlineClient(GetGameModeInfo()) == m_client) {
        screen->FillLeaderboard();
    }
}

// Blocks the calling thread until the worker has ended, so on return the client is free for
// another request. Calling it before the thread was started, or twice, is harmless to the join.
void CTournamentScoresProcess::Kill() {
    if (m_thread.joinable()) {
        if (m_client != nullptr) {
            m_client->RequestStop();
        }
        m_thread.join();
    }
    CProcess::Kill();
}

// ----------------------------------------------------------------------------------------------
CTournamentWnd::CTournamentWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("TournamentWnd");
    // Registers the screen under the name that GetTournamentScreen looks up; the destructor takes
    // it out again so that no lookup finds a destroyed screen.
    SetCreatedScreen("CTournamentWnd", this);
}

CTournamentWnd::~CTournamentWnd() {
    for (CCustomListBox* list : {m_grid, m_leaderboard}) {
        // The lists are fields of the layout, not owned through these pointers, so each is checked
        // to be still part of this window before it is used.
        if (HoldsWindow(*this, list)) {
            list->RemoveAllEntries();
        }
    }
    if (m_campaign != nullptr) {
        // Gives back the reference taken in Create. The campaign may live on, because
        // ApplyTournamentSetup also hands it over as the running campaign.
        m_campaign->Release();
        m_campaign = nullptr;
    }
    ForgetCreatedScreen(this);
}

// Builds the screen once; a second call returns 0 and leaves everything as it is. The package has
// to be loaded before the rest, since the buttons, texts and lists are found by the names of its
// fields.
int32_t CTournamentWnd::Create() {
    if (m_created) {
        return 0;
    }
    m_created = true;
    m_campaign = new CCampaign;
    m_campaign->AddRef();
    LoadPackage(*this, "screens\\TournamentWnd.dxpack", "Tournament_Screen_Back", {.fit = BackFit::AtBack});
    // The control names don't tell the two buttons apart: "Tournament_Play_Button2" refreshes the
    // list and "Tournament_Play_Button" starts the game.
    m_clicks.Resolve(*this, {{"Tournament_Back_Button",
                              [this] {
                                  InterfaceHooks().PlaySound(kMenuClickSound);
                                  Hide(1);
                                  QueueTitleScreen();
                              }},
                             {"Tournament_Play_Button2", [this] { Refresh(); }},
                             {"Tournament_Play_Button", [this] { Play(); }},
                             {"Tournament_Description_Tab", [this] { SetTab(false); }},
                             {"Tournament_Stats_Tab", [this] { SetTab(true); }}});
    SetPictureIfFound(*this, GetObjId("Tournament_Screen_Back"), "./Velmora/gfx/TitleBack.png");
    SetFieldTexts(*this, kTournamentTexts,
                  {{"Tournament_Title", "Title"},
                   {"Tournament_Leaderboard_Title", "LeaderboardTitle"},
                   {"Tournament_Difficulty_Title", "Difficulty"},
                   {"Tournament_Back_Button", "BackBtn"},
                   {"Tournament_Play_Button2", "RefreshBtn"},
                   {"Tournament_Play_Button", "PlayBtn"},
                   {"Tournament_Description_Tab", "DescriptionTab"},
                   {"Tournament_Stats_Tab", "StatisticsTab"}});
    // Exactly one tab starts checked. UpdateDetailsText picks its text by the checked tab, and
    // with neither checked it would show nothing.
    SetFieldChecked(GetObjId("Tournament_Description_Tab"), 1);
    SetFieldChecked(GetObjId("Tournament_Stats_Tab"), 0);
    SetFieldFormattedText(GetObjId("Tournament_Details_Text"), "");
    SetFieldText(GetObjId("Tournament_Map_Name_Title"), "");
    SetFieldText(GetObjId("Tournament_Details_Title"), "");
    // The cast gives null when the layout lacks the field or has another kind there, which is why
    // the methods below test the lists and the spinner before use.
    m_grid = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Tournament_Grid_List")));
    m_leaderboard = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Tournament_Leaderboard_List")));
    for (CCustomListBox* list : {m_grid, m_leaderboard}) {
        if (list != nullptr) {
            // The rows are made with new and never deleted in this code; the list frees them when
            // they are removed.
            list->SetOwnsEntries(1);
        }
    }
    if (m_grid != nullptr) {
        m_grid->SetHorizontal(1);
        m_grid->SetScrollBarSuppressed(1);
    }
    m_spinner = dynamic_cast<SpinnerWin*>(GetField(GetObjId("Tournament_Difficulty_Spinner_Back")));
    if (m_spinner != nullptr) {
        m_spinner->Clear();
        AddNumberedTexts(*m_spinner, "Common", "Difficulty%lu");
        // The index counts the texts just added, so they must be in place first. It is the value
        // ApplyTournamentSetup stored when a tournament was last played.
        m_spinner->SetIndex(
            GameFolders().Preferences().GetInt(kOpponentPrefs, "DifficultyIndex", kDefaultTournamentDifficulty));
    }
    SetTint(GetInterfaceColor());
    return classEditFieldWin::Create();
}

void CTournamentWnd::Show() {
    ShowRefreshed(*this);
}

void CTournamentWnd::Refresh() {
    if (!m_created) {
        return;
    }
    ReloadTournaments();
    classEditFieldWin::Refresh();
}

std::vector<CTournamentEntry*> CTournamentWnd::Entries() const {
    return ListRows<CTournamentEntry>(m_grid);
}

std::vector<CTournamentLeaderEntryWnd*> CTournamentWnd::LeaderRows() const {
    return ListRows<CTournamentLeaderEntryWnd>(m_leaderboard);
}

// Rebuilds the row of tournaments from the files on disk and ends by selecting the first. The held
// campaign is reset too, so nothing of the former choice is kept while the list is remade.
void CTournamentWnd::ReloadTournaments() {
    if (m_grid == nullptr || m_campaign == nullptr) {
        return;
    }
    m_grid->RemoveAllEntries();
    m_campaign->Reset();
    m_paths.clear();
    // The ranking service's data folder, and the game's own data folder where the shipped
    // tournaments are installed; a title is listed once.
    IGameFolders& folders = GameFolders();
    std::vector<std::string> files;
    // The order of the folders decides between files with the same title: if both hold a "Spring
    // Cup", the ranking service's file is listed and the game's own is skipped.
    for (const std::string& folder :
         {folders.GetLarkmoorDefaultLanguageFolder(), folders.GetDefaultLanguageDataFolder()}) {
        // A new registry for each folder keeps the first folder's files ahead of the second's,
        // which the choice between equal titles depends on.
        FileRegistry registry;
        registry.upperCaseNames = false;
        registry.AddFiles(folder + "Tournaments/*.xr2campaign", false, 0);
        for (auto [it, end] = registry.BeginOfType(0); it != end; ++it) {
            files.push_back(it->second.path);
        }
    }
    int32_t count = 0;
    for (const std::string& path : files) {
        DefinitionFile file;
        file.Load(path);
        std::string title = file.GetText("INFO", "Title", {}, kTournamentTitleChars);
        if (title.empty()) {
            title = TournamentFileBaseName(path);
        }
        // Compared after the fallback to the base name, so an untitled file can also be a
        // duplicate of a titled one.
        if (m_paths.count(title) != 0) {
            continue;
        }
        m_paths[title] = path;
        auto* entry = new CTournamentEntry(m_grid, &m_iconLayout);
        entry->SetTournament(title, path, file.GetText("INFO", "Icon", {}, kTournamentIconChars));
        // Only listed rows are numbered. Of three files where the second repeats the first one's
        // title, the rows get 0 and 1.
        entry->SetEntryData(count++);
        m_grid->AppendEntry(entry, 0, 0);
    }
    m_grid->SetTint(GetTintColor());
    m_grid->Layout();
    // Selected without a notice: the one selection below asks for the leaderboard once.
    if (m_grid->GetEntry(0) != nullptr) {
        m_grid->SelectEntry(m_grid->GetEntry(0), 0);
    }
    // Called for an empty list as well: there is then no row to load, but the old leaderboard is
    // still cleared.
    SelectTournament();
}

// Finds the file of the campaign's mission scenario next to the campaign's own definition file.
// Returns an empty path when there is no campaign, scenario or definition path, and the caller
// then shows no scenario texts.
std::string CTournamentWnd::ScenarioFilePath() const {
    const char* scenario = m_campaign != nullptr ? m_campaign->GetMissionScenario() : nullptr;
    if (scenario == nullptr || m_campaign->GetDefinitionPath().empty()) {
        return {};
    }
    std::string name = scenario;
    const size_t dot = name.rfind(".xr2scenario");
    // The extension has 12 characters and is cut only at the very end, so that it isn't doubled
    // below. "Arena.xr2scenario" has 17 characters with the dot at 5, and 5 + 12 = 17 leaves
    // "Arena"; "Arena.xr2scenario.bak" has 21 and stays as it is.
    if (dot != std::string::npos && dot + 12 == name.size()) {
        name.resize(dot);
    }
    // A name from the file is joined to the tournament's folder only as a plain file name.
    if (!IsValidFileName(name.c_str())) {
        return {};
    }
    return os::FolderOfPath(m_campaign->GetDefinitionPath()) + "/" + name + ".xr2scenario";
}

void CTournamentWnd::SelectTournament() {
    // The static cast relies on ReloadTournaments being the one place that adds rows to this list,
    // all of them CTournamentEntry.
    auto* entry = m_grid != nullptr ? static_cast<CTournamentEntry*>(m_grid->GetSelectedEntry()) : nullptr;
    if (entry != nullptr && m_campaign != nullptr) {
        m_campaign->Reset();
        m_campaign->LoadDefinition(entry->GetPath());
        SetFieldText(GetObjId("Tournament_Map_Name_Title"), m_campaign->GetTitle().c_str());
        // Must follow LoadDefinition, because the path is put together from the campaign's
        // scenario name and definition path.
        const std::string scenario = ScenarioFilePath();
        const TournamentScenarioTexts texts =
            scenario.empty() ? TournamentScenarioTexts{} : ReadTournamentScenarioTexts(scenario);
        SetFieldText(GetObjId("Tournament_Details_Title"), texts.title.c_str());
        m_scenarioDetails = texts.details;
        UpdateDetailsText();
    }
    RefreshLeaderboard();
}

// The description is taken from the campaign each time, with its line breaks made here; the
// statistics were read and converted when the tournament was chosen, so switching tabs reads no
// file.
void CTournamentWnd::UpdateDetailsText() {
    const uint32_t text = GetObjId("Tournament_Details_Text");
    if (m_campaign == nullptr) {
        return;
    }
    if (IsFieldChecked(GetObjId("Tournament_Description_Tab")) != 0) {
        SetFieldFormattedText(text, PipesToLineBreaks(m_campaign->GetPrologue()).c_str());
    } else if (IsFieldChecked(GetObjId("Tournament_Stats_Tab")) != 0) {
        SetFieldFormattedText(text, m_scenarioDetails.c_str());
    }
}

// Measures a row by building one that belongs to no list. With a list 330 high and rows of 24, 13
// rows fit and 13 are asked for; with a list 200 high only 8 fit, so 10 are asked for.
uint32_t CTournamentWnd::WantedRows() const {
    uint32_t visible = 0;
    if (m_leaderboard != nullptr) {
        // The probe gets a copy of the cached layout, since this method is const and must not
        // change the screen's own.
        std::vector<EditFieldDef> probeLayout = m_leaderLayout;
        CTournamentLeaderEntryWnd probe(nullptr, &probeLayout);
        const WindowRect row = probe.GetRect();
        const WindowRect list = m_leaderboard->GetRect();
        const int32_t height = row.bottom - row.top;
        // A row without height counts as none visible instead of dividing by zero, and a negative
        // list height is raised to 0 before the conversion to unsigned would turn it into a huge
        // count.
        visible = height > 0 ? static_cast<uint32_t>(std::max(0, (list.bottom - list.top) / height)) : 0;
    }
    return std::max(visible, kLeastWantedRows);
}

void CTournamentWnd::RefreshLeaderboard() {
    if (m_leaderboard == nullptr) {
        return;
    }
    m_leaderboard->RemoveAllEntries();
    LarkmoorClient* client = GetGameModeOnlineClient(GetGameModeInfo());
    if (client != nullptr && m_campaign != nullptr && !m_campaign->GetTitle().empty()) {
        // A request still running is given up: its answer is for another tournament.
        std::vector<ProcessPtr> running;
        // The old requests must be ended before the new one is attached: all of them use the same
        // client, with one set of rows and one stop request. Kill waits for each worker, so the
        // client is idle afterwards.
        GameProcessManager().GetProcessesOfType(CTournamentScoresProcess::kType, running, false, 0);
        for (const ProcessPtr& process : running) {
            process->Kill();
        }
        GameProcessManager().Attach(
            ProcessPtr(new CTournamentScoresProcess(client, m_campaign->GetTitle(), WantedRows())));
        ++m_requests;
    }
    m_leaderboard->SetTint(GetTintColor());
    m_leaderboard->Layout();
}

// Reads the client's rows without a lock, so it may run only when no worker is downloading;
// CTournamentScoresProcess calls it after joining its thread. Rows are taken from 0 up until the
// client has no more.
void CTournamentWnd::FillLeaderboard() {
    LarkmoorClient* client = GetGameModeOnlineClient(GetGameModeInfo());
    if (m_leaderboard == nullptr || client == nullptr) {
        return;
    }
    m_leaderboard->RemoveAllEntries();
    LarkmoorTournamentScore row;
    for (int32_t i = 0; client->GetTournamentScore(i, row); ++i) {
        auto* entry = new CTournamentLeaderEntryWnd(m_leaderboard, &m_leaderLayout);
        entry->SetRow(row);
        entry->SetEntryData(i);
        m_leaderboard->AppendEntry(entry, 0, 0);
    }
    m_leaderboard->SetTint(GetTintColor());
    m_leaderboard->Layout();
}

// Keeps the two tabs exclusive: one is checked and the other cleared before the text is chosen. A
// click on the tab already shown changes nothing.
void CTournamentWnd::SetTab(bool statistics) {
    const uint32_t description = GetObjId("Tournament_Description_Tab");
    const uint32_t stats = GetObjId("Tournament_Stats_Tab");
    const uint32_t chosen = statistics ? stats : description;
    if (IsFieldChecked(chosen) != 0) {
        return;
    }
    SetFieldChecked(chosen, 1);
    SetFieldChecked(statistics ? description : stats, 0);
    UpdateDetailsText();
}

// Turns the held tournament into the new-game setup. It leaves the setup untouched when there is
// no record or the definition file is gone, and stops after naming the running campaign when the
// setup has no scenario.
void CTournamentWnd::ApplyTournamentSetup() {
    NewGameSetup* setup = GameFlowHooks().SetupRecord();
    if (setup == nullptr || m_campaign == nullptr || !os::FileExists(m_campaign->GetDefinitionPath())) {
        return;
    }
    SetRunningCampaign(m_campaign);
    CScenario* scenario = setup->scenario;
    if (scenario == nullptr) {
        return;
    }
    const int32_t player = ApplyScenarioToSetup(*setup, *scenario);
    const int32_t index = m_spinner != nullptr ? m_spinner->GetIndex() : kDefaultTournamentDifficulty;
    setup->aiLevel2 = index;
    // The setup and the preferences each hold the difficulty twice, as the spinner's index and as
    // ten times that: index 4 is stored as 4 and 40. Create reads the index back.
    setup->aiLevel = index * 10;
    IniSettings& prefs = GameFolders().Preferences();
    prefs.SetInt(kOpponentPrefs, "DifficultyIndex", index);
    prefs.SetInt(kOpponentPrefs, "Difficulty", index * 10);
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const auto s = static_cast<size_t>(slot);
        // Every slot is written, inactive ones too, so nothing from an earlier setup stays behind.
        // An inactive slot, or one without a race configuration, gets an empty race name.
        const bool active = scenario->IsRaceActive(slot);
        setup->slotActive[s] = active ? 1 : 0;
        setup->slotDifficulty[s] = index;
        setup->slotRelation[s] = scenario->GetRelation(player, slot);
        CPropertyBucket* race = active ? GetRaceConfig(slot) : nullptr;
        setup->slotRaceName[s] = race != nullptr ? race->GetString("DisplayName", "") : std::string();
    }
    ApplyHumanParty(*setup, player);
}

// The setup is filled in before the galaxy process is attached and before the designer opens on
// the setup's human race. Without a race designer the galaxy is still started, but this screen
// stays up.
void CTournamentWnd::Play() {
    InterfaceHooks().PlaySound(kMenuClickSound);
    ApplyTournamentSetup();
    GameProcessManager().Attach(ProcessPtr(new CCreateGalaxyProcess));
    if (!HasRaceDesigner()) {
        return;
    }
    // The tournament screen opened over the title screen, which the game leaves behind it; left up,
    // it would show through wherever the game screen gives way (the game menu, a prompt).
    GameFlowHooks().CloseTitleScreen();
    Hide(1);
    PrepareRaceDesigner();
    OpenDesignerOnHumanRace(GameFlowHooks().SetupRecord());
}

int32_t CTournamentWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam p2) {
    const uint32_t control = code & 0xFFFF;
    switch (EventKind(code)) {
    case wevent::EntryActivated: {
        // Only the tournaments' row chooses; the leaderboard's rows do nothing.
        auto* entry = reinterpret_cast<CCustomListBoxEntry*>(p2);
        // An activation that names no row is taken as one of the tournaments' list, and the
        // current selection is loaded again.
        if (entry == nullptr || (m_grid != nullptr && m_grid->IndexOfEntry(entry) >= 0)) {
            SelectTournament();
        }
        return 1;
    }
    case wevent::ButtonClicked:
        // The low 16 bits of the code are the control's id, which the click table matches to the
        // actions set up in Create.
        m_clicks.Dispatch(control);
        return 1;
    default:
        return StopsAtScreen(EventKind(code)) ? 1 : 0;
    }
}

// Null until the screen has been constructed and again after its destruction, so callers such as
// the leaderboard process must test the result.
CTournamentWnd* GetTournamentScreen() {
    return dynamic_cast<CTournamentWnd*>(FindCreatedScreen("CTournamentWnd"));
}

void ShowTournamentScreen() {
    if (CTournamentWnd* screen = GetTournamentScreen()) {
        screen->Show();
    }
}

// The campaign chooser and the running campaign of the new-game setup.
#include "Screens/FrontEnd/CampaignWnd.h"

#include "Battles/GameFlowHooks.h"
#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FileRegistry.h"
#include "Foundation/Helpers.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/NewGameSetup.h"
#include "Platform/Os/FileIo.h"
#include "Platform/Os/Paths.h"
#include "Saves/Campaign.h"
#include "Saves/DefinitionFile.h"
#include "Saves/Scenario.h"
#include "Screens/FrontEnd/CampaignSaveListWnd.h"
#include "Screens/FrontEnd/FrontEndControls.h"
#include "Screens/FrontEnd/FrontEndPictures.h"
#include "Screens/FrontEnd/FrontEndRequests.h"
#include "Screens/FrontEnd/FrontEndSounds.h"
#include "Screens/FrontEnd/GalaxyWnd.h"
#include "Screens/FrontEnd/ScenarioSetup.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

#include <algorithm>

namespace {
// Lists the campaign files as rows with four start options, keeps one CCampaign for the chosen row
// and turns Play into a mission start, a loaded save or the save list. Selecting a row fills the
// held campaign from its progress file or, failing that, its definition. A mission start runs
// through BeginMission, StartMission and SetRunningCampaign, which fills the shared setup record
// before the galaxy process is attached. Campaigns are reference counted: the screen and the setup
// hold separate references, so either can let go first. Rows report back through OnRowToggled,
// which closes the others.
const char* const kCampaignChooserTexts = "CampaignWnd";
const char* const kRowTexts = "CampaignListEntryWnd";
// The row's four choice texts, by option.
const char* const kOptionControls[] = {"RestartCampaign", "RestartMission", "ContinueMission", "LoadSaveGame"};
// Paths built from campaign files stay below this length; a longer one is refused, never cut.
constexpr size_t kMaxCampaignPathChars = 260;
// The mission data set of the rule loader.
constexpr int32_t kMissionDataSet = 4;

// Can be null, which the callers test before they touch the setup.
NewGameSetup* CampaignSetup() {
    return GameFlowHooks().SetupRecord();
}

// The galaxy's campaign has run out of missions.
bool IsGalaxyCampaignOver() {
    const classGalaxy* galaxy = GameView::Galaxy();
    return galaxy != nullptr && galaxy->campaign != nullptr && galaxy->campaign->IsFinished();
}

// The galaxy's game has ended without a human victory while its campaign's current mission has
// another mission on loss.
bool LostMissionHasAlternative() {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr || galaxy->campaign == nullptr || galaxy->campaign->IsFinished()) {
        return false;
    }
    // The argument false asks about the way on after a loss. Play applies the same conditions to
    // the held campaign before it advances, so the row's label and the action must be changed
    // together.
    return galaxy->IsGameOver() != 0 && galaxy->IsHumanVictory() == 0 && !galaxy->campaign->IsLastMission(false);
}

std::string UserFolder() {
    return GameFolders().GetUserGameFolder();
}

// A name from a campaign file joined to the campaign file's folder: only a plain file name, and
// only while the whole path stays within bounds. Empty otherwise.
std::string MissionFilePath(const std::string& folder, const char* name, const char* extension) {
    if (name == nullptr || !IsValidFileName(name)) {
        // A null name is logged as empty text, since handing null to %s is undefined.
        DebugMessage("Campaign mission file name '%s' refused.", name != nullptr ? name : "");
        return {};
    }
    std::string path = folder + "/" + name + extension;
    // The extension is counted too: a path of 259 characters passes, one of 260 is refused.
    if (path.size() >= kMaxCampaignPathChars) {
        DebugMessage("Campaign mission path too long, refused: %s", path.c_str());
        return {};
    }
    return path;
}

// The campaign's definition file: its own path, else the file listed under its title, else the
// shipped campaigns' file of its folder name.
std::string CampaignDefinitionFile(CCampaign& campaign) {
    std::string file = campaign.GetDefinitionPath();
    if (!os::FileExists(file)) {
        file = FindCampaignFileByTitle(campaign.GetTitle());
        if (file.empty() || !os::FileExists(file)) {
            // This last choice is not tested for existence, so callers can get a path to a file
            // that is not there.
            file = GameFolders().GetDefaultLanguageDataFolder() + "Campaigns/" + CampaignFolderName(campaign) +
                   ".xr2campaign";
        }
    }
    return file;
}

// The current mission's scenario file, beside the campaign's file; empty when its name is refused.
std::string MissionScenarioPath(CCampaign& campaign) {
    return MissionFilePath(os::FolderOfPath(CampaignDefinitionFile(campaign)), campaign.GetMissionScenario(),
                           ".xr2scenario");
}

// The title a campaign file is listed under, in the configured language when a translation of the
// file exists.
std::string ListedCampaignTitle(const std::string& path) {
    IGameFolders& folders = GameFolders();
    const std::string english = folders.GetDefaultLanguageDataFolder();
    const std::string language = folders.GetLanguageDataFolder();
    const size_t at = path.find(english);
    // Swaps the default language folder inside the path for the configured one:
    // "Data/English/Campaigns/a" would become "Data/German/Campaigns/a". A path outside the
    // default folder, such as one from a mod, keeps the title of its own file.
    if (language != english && at != std::string::npos) {
        std::string translated = path;
        translated.replace(at, english.size(), language);
        if (os::FileExists(translated)) {
            return ReadCampaignTitle(translated);
        }
    }
    return ReadCampaignTitle(path);
}
} // namespace

bool HasCampaignProgress(const std::string& title) {
    const std::string path = CCampaign::ProgressFilePath(title);
    // An empty path counts as no progress.
    return !path.empty() && os::FileExists(path);
}

bool HasCampaignSaves(const std::string& title, const std::string& definitionPath) {
    const std::string user = UserFolder();
    // Without a user folder the search pattern would begin at the root of the drive.
    if (user.empty()) {
        return false;
    }
    return !os::FindFiles(user + "\\" + CampaignFolderName(title, definitionPath) + "\\*.sav").empty();
}

void ReleaseRunningCampaign() {
    NewGameSetup* setup = CampaignSetup();
    if (setup == nullptr) {
        return;
    }
    ReleaseSetupCampaign(*setup);
    if (setup->scenario != nullptr) {
        setup->scenario->Release();
        // Clearing the pointer lets this function run again without releasing the same scenario
        // twice.
        setup->scenario = nullptr;
    }
    setup->scenarioPath.clear();
}

// Makes the given campaign the running one and derives the map and scenario paths from its current
// mission. Null just ends the running campaign.
void SetRunningCampaign(CCampaign* campaign) {
    NewGameSetup* setup = CampaignSetup();
    if (setup == nullptr) {
        return;
    }
    // Hold the new campaign before letting go of the old one: they may be the same object.
    if (campaign != nullptr) {
        campaign->AddRef();
    }
    ReleaseRunningCampaign();
    setup->galaxySize = kFirstCustomMapSize;
    if (campaign == nullptr) {
        return;
    }
    // The reference taken above now belongs to the setup.
    setup->campaign = campaign;

    const std::string file = CampaignDefinitionFile(*campaign);
    // Map and scenario are looked for beside the definition file; a refused name leaves its path
    // empty.
    const std::string folder = os::FolderOfPath(file);
    setup->customMapPath = MissionFilePath(folder, campaign->GetMissionMap(), ".xr2map");
    setup->scenarioPath = MissionScenarioPath(*campaign);
    auto* scenario = new CScenario;
    // This reference is the setup's, and ReleaseRunningCampaign drops it.
    scenario->AddRef();
    scenario->LoadDefinition(setup->scenarioPath);
    setup->scenario = scenario;
    // A path that is too long leaves the name empty, since a shortened one would point to another
    // file.
    setup->campaignName = file.size() < kMaxCampaignPathChars ? file : std::string();
}

// ----------------------------------------------------------------------------------------------
CCampaignListEntryWnd::CCampaignListEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache,
                                             CCampaignWnd* owner)
    : CCustomListBoxEntry(list), m_owner(owner) {
    SetName("CampaignListEntryWnd");
    // The cache belongs to the screen and is handed to each row it builds, so the rows share one
    // layout.
    LoadPackage(*this, "screens\\CampaignListEntryWnd.dxpack", "Campaign_List_Entry", {.cache = layoutCache});
    SetFieldHidden(GetObjId("OptionsFrame"), 1, 0);
    if (MWin* marker = GetField(GetObjId("SelectedOption"))) {
        // Lets clicks through to the option texts, as the marker is moved next to whichever one is
        // chosen.
        marker->AddFlags(wflag::MouseTransparent);
    }
    for (int32_t option = 0; option < 4; ++option) {
        // Two text keys differ from their control names: ContinueMission shows "ContinueCampaign"
        // and LoadSaveGame shows "LoadSavedGame". The two restart options use the same word for
        // both.
        const char* key = option == kCampaignContinue ? "ContinueCampaign" : kOptionControls[option];
        if (option == kCampaignLoadSave) {
            key = "LoadSavedGame";
        }
        SetFieldText(OptionId(option), GameString(kRowTexts, key));
    }
    SelectOption(kCampaignContinue);
    SetTint(GetInterfaceColor());
}

uint32_t CCampaignListEntryWnd::OptionId(int32_t option) const {
    // The range test keeps a bad option from reading past the four names; it gets 0xFFFF instead
    // of a control id.
    return option >= 0 && option < 4 ? GetObjId(kOptionControls[option]) : 0xFFFF;
}

std::string CCampaignListEntryWnd::OptionText(int32_t option) const {
    return GetFieldText(OptionId(option));
}

bool CCampaignListEntryWnd::IsOptionDisabled(int32_t option) const {
    MWin* w = GetField(OptionId(option));
    // A control missing from the layout counts as disabled, and IsOptionShown counts it as not
    // shown.
    return w == nullptr || w->IsDisabled() != 0;
}

bool CCampaignListEntryWnd::IsOptionShown(int32_t option) const {
    MWin* w = GetField(OptionId(option));
    return w != nullptr && w->IsHiddenInTree() == 0;
}

void CCampaignListEntryWnd::SetCampaignTitle(const char* title) {
    m_title = title != nullptr ? title : "";
    SetFieldText(GetObjId("CampaignName"), m_title.c_str());
}

void CCampaignListEntryWnd::SelectOption(int32_t option) {
    if (option < 0 || option > 3) {
        return;
    }
    // The choice is stored before the controls are looked up, so it holds even when the marker
    // cannot be moved.
    m_option = option;
    MWin* text = GetField(OptionId(option));
    MWin* marker = GetField(GetObjId("SelectedOption"));
    if (text != nullptr && marker != nullptr) {
        const WindowRect r = text->GetRect();
        const WindowRect m = marker->GetRect();
        const int32_t markerHeight = m.bottom - m.top;
        // Centres the marker on the option's text and keeps its left edge. For a text from 40 to
        // 60 and a marker 10 high, the top becomes 40 + (20 - 10) / 2 = 45.
        marker->SetPosition(m.left, static_cast<int16_t>(r.top + (r.bottom - r.top - markerHeight) / 2));
    }
}

// Opens or closes the row's options. A row with neither progress nor saves stays closed, because
// it has nothing to continue or load.
void CCampaignListEntryWnd::ToggleOptions() {
    if (m_collapsed) {
        if (!HasCampaignProgress(m_title) && !HasCampaignSaves(m_title, m_file)) {
            return;
        }
        // Progress alone is enough to open the row, so the load option has to be hidden separately
        // when there are no saves.
        SetFieldHidden(OptionId(kCampaignLoadSave), HasCampaignSaves(m_title, m_file) ? 0 : 1, 0);
        SizeToBack(*this, "OptionsFrame");
        if (MWin* frame = GetField(GetObjId("OptionsFrame"))) {
            frame->SetPosition(0, 0);
        }
        SetFieldHidden(GetObjId("OptionsFrame"), 0, 0);
        m_collapsed = false;
    } else {
        SizeToBack(*this, "Campaign_List_Entry");
        SetFieldHidden(GetObjId("OptionsFrame"), 1, 0);
        m_collapsed = true;
    }
    // The row has a new size, so the list has to place its rows again.
    if (CCustomListBox* list = GetList()) {
        list->Layout();
    }
    Refresh();
}

void CCampaignListEntryWnd::SetCollapsed(bool collapse) {
    // Opening can be refused by ToggleOptions, so a caller that needs to know must ask IsCollapsed
    // afterwards.
    if (collapse != m_collapsed) {
        ToggleOptions();
    }
}

void CCampaignListEntryWnd::Refresh() {
    const bool alternative = LostMissionHasAlternative();
    SetFieldText(OptionId(kCampaignContinue),
                 GameString(kRowTexts, alternative ? "AlternativeMission" : "ContinueCampaign"));
    const int32_t over = IsGalaxyCampaignOver() ? 1 : 0;
    // Restarting or continuing a mission needs a current one, which a finished campaign lacks.
    // Restarting the campaign and loading a save are left enabled.
    SetFieldDisabled(OptionId(kCampaignRestartMission), over, 1);
    SetFieldDisabled(OptionId(kCampaignContinue), over, 1);
    CCustomListBoxEntry::Refresh();
}

int32_t CCampaignListEntryWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    if (kind != wevent::LeftClick && kind != wevent::StaticClicked) {
        // Other events go to the base class, and its answer is replaced by 1, so they count as
        // handled here.
        CCustomListBoxEntry::OnEvent(sender, code, p1, p2);
        return 1;
    }
    CCustomListBox* list = GetList();
    // The row is selected before the click is acted on, because Play takes its option from the
    // selected row.
    if (list != nullptr && IsSelected() == 0) {
        list->SelectEntry(this, 1);
    }
    // A click on the row itself does not toggle it; the screen just closes the other rows and
    // scrolls to this one if it is open.
    if (kind == wevent::LeftClick) {
        if (m_owner != nullptr) {
            m_owner->OnRowToggled(this);
        }
        return 1;
    }
    // The low 16 bits of the code carry the control's id.
    const uint32_t control = code & 0xFFFF;
    if (control == GetObjId("CampaignName")) {
        ToggleOptions();
        if (m_owner != nullptr) {
            m_owner->OnRowToggled(this);
        }
        return 1;
    }
    for (int32_t option = 0; option < 4; ++option) {
        // A click on a disabled option leaves the earlier choice in place.
        if (control == OptionId(option) && !IsOptionDisabled(option)) {
            SelectOption(option);
        }
    }
    return 1;
}

// ----------------------------------------------------------------------------------------------
CCampaignWnd::CCampaignWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("CampaignWnd");
    // A campaign is held from the start, so SelectCampaign can release the old one without a null
    // test.
    m_campaign = new CCampaign;
    m_campaign->AddRef();
}

CCampaignWnd::~CCampaignWnd() {
    // Torn down with its parent, the screen may have lost its list already.
    if (HoldsWindow(*this, m_list)) {
        m_list->RemoveAllEntries();
    }
    if (m_campaign != nullptr) {
        // Drops the screen's own reference; a running campaign lives on through the setup's.
        m_campaign->Release();
        m_campaign = nullptr;
    }
}

int32_t CCampaignWnd::Create() {
    if (m_created) {
        return 0;
    }
    // SelectCampaign does nothing until this flag is set, and SetCampaign does not refresh before
    // it.
    m_created = true;
    LoadPackage(*this, "screens\\CampaignWnd.dxpack", "Campaign_Screen_Back", {.tooltips = 1, .fit = BackFit::AtBack});
    // The handlers capture this screen and are kept in its own member; OnEvent runs them by
    // control id.
    m_clicks.Resolve(*this, {{"Campaign_Back_Button",
                              [this] {
                                  Hide(1);
                                  QueueTitleScreen();
                              }},
                             {"Campaign_Play_Button", [this] { Play(); }}});
    SetPictureIfFound(*this, GetObjId("Campaign_Screen_Back"), "./Velmora/gfx/TitleBack.png");
    SetFieldTexts(*this, kCampaignChooserTexts,
                  {{"Campaign_Title", "ScreenTitle"},
                   {"Campaign_Select_Title", "SelectPrompt"},
                   {"Campaign_Back_Button", "CancelBtn"},
                   {"Campaign_Play_Button", "ContinueBtn"},
                   {"Campaign_Status_Title", "Status"}});
    SetPictureFrame(GetObjId("Campaign_Picture"), "");
    SetFieldFormattedText(GetObjId("Campaign_Discription_Text"), "");
    SetFieldText(GetObjId("Campaign_Name_Title"), "");
    SetFieldText(GetObjId("Campaign_Status_Value"), "");
    m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Campaign_List")));
    if (m_list != nullptr) {
        m_list->SetOwnsEntries(1);
    }
    SetTint(GetInterfaceColor());
    return classEditFieldWin::Create();
}

void CCampaignWnd::Show() {
    ShowRefreshed(*this);
}

// Rebuilds the list from the campaign files on disk, then restores the selection. Row pointers
// taken before this call are no longer valid afterwards, because the list owns its rows and is
// emptied first.
void CCampaignWnd::Refresh() {
    if (m_list == nullptr) {
        return;
    }
    m_list->RemoveAllEntries();
    IGameFolders& folders = GameFolders();
    FileRegistry files;
    files.upperCaseNames = false;
    files.AddFiles(folders.GetDefaultLanguageDataFolder() + "Campaigns/*.xr2Campaign", false, 0);
    const std::string mod = folders.GetModFolder();
    // An empty mod folder would turn the pattern into a path from the root, hence the second test.
    if (folders.ModsEnabled() && !mod.empty()) {
        files.AddFiles(mod + "/Campaigns/*.xr2Campaign", true, 0);
    }
    int32_t count = 0;
    for (auto [it, end] = files.BeginOfType(0); it != end; ++it) {
        const std::string& path = it->second.path;
        auto* row = new CCampaignListEntryWnd(m_list, &m_rowLayout, this);
        // The title may come from a translated file, but the row keeps the path of the file that
        // was found.
        row->SetCampaignTitle(ListedCampaignTitle(path).c_str());
        row->SetCampaignFile(path);
        row->SetEntryData(count++);
        row->Refresh();
        m_list->AppendEntry(row, 0, 0);
    }
    m_list->Layout();
    m_list->SetTint(GetTintColor());
    // The campaign held (the one a mission came back from) stays selected; else the first row.
    CCampaignListEntryWnd* chosen = static_cast<CCampaignListEntryWnd*>(m_list->GetEntry(0));
    for (CCampaignListEntryWnd* row : Rows()) {
        if (!m_selectedTitle.empty() && row->GetCampaignTitle() == m_selectedTitle) {
            chosen = row;
            break;
        }
    }
    if (chosen != nullptr) {
        m_list->SelectEntry(chosen, 1);
        // For the title already held this returns at once, so the held campaign and its progress
        // survive a refresh.
        SelectCampaign(chosen->GetCampaignTitle(), chosen->GetCampaignFile());
        // Has to come before OnRowToggled, which scrolls to the row only if it is open.
        chosen->SetCollapsed(false);
        OnRowToggled(chosen);
    }
    // Needed even after SelectCampaign, which skips the details when the title has not changed.
    UpdateDetails();
}

std::vector<CCampaignListEntryWnd*> CCampaignWnd::Rows() const {
    return ListRows<CCampaignListEntryWnd>(m_list);
}

CCampaignListEntryWnd* CCampaignWnd::SelectedRow() const {
    // The cast holds because Refresh appends no other kind of row to this list.
    return m_list != nullptr ? static_cast<CCampaignListEntryWnd*>(m_list->GetSelectedEntry()) : nullptr;
}

std::string CCampaignWnd::HeldCampaignFolder() const {
    return m_campaign != nullptr ? CampaignFolderName(*m_campaign) : std::string();
}

void CCampaignWnd::SelectCampaign(const std::string& title, const std::string& path) {
    // Choosing the same title again must not reload it, as that would throw away the state of a
    // campaign that came back from a mission.
    if (!m_created || title.empty() || title == m_selectedTitle) {
        return;
    }
    // The held campaign may be the running one, which the setup and the ended game still hold:
    // another campaign gets an object of its own.
    m_campaign->Release();
    m_campaign = new CCampaign;
    m_campaign->AddRef();
    m_selectedTitle = title;
    const std::string user = UserFolder();
    if (!user.empty()) {
        // Makes the folder in which HasCampaignSaves looks for this campaign's saves.
        os::CreateFolders(user + "\\" + CampaignFolderName(title, path));
    }
    if (!m_campaign->LoadProgress(title)) {
        // Reset clears anything a failed progress load may have left before the definition is
        // read.
        m_campaign->Reset();
        m_campaign->LoadDefinition(path);
    }
    UpdateDetails();
}

void CCampaignWnd::UpdateDetails() {
    if (m_campaign == nullptr) {
        return;
    }
    const std::string image = m_campaign->GetImage();
    SetPictureFrame(GetObjId("Campaign_Picture"), image.c_str());
    SetFieldFormattedText(GetObjId("Campaign_Discription_Text"), m_campaign->GetPrologue().c_str());
    SetFieldText(GetObjId("Campaign_Name_Title"), m_campaign->GetTitle().c_str());
    const char* scenario = m_campaign->GetMissionScenario();
    std::string status;
    // The name is checked before it becomes part of a path; a missing or refused one leaves the
    // status empty.
    if (scenario != nullptr && IsValidFileName(scenario)) {
        const std::string path =
            GameFolders().GetDefaultLanguageDataFolder() + "Campaigns/" + scenario + ".xr2scenario";
        DefinitionFile file;
        file.Load(path);
        status = file.GetText("INFO", "Title", scenario, 1000);
    }
    SetFieldText(GetObjId("Campaign_Status_Value"), status.c_str());
}

// Takes over a campaign from outside and shares it with the caller by reference count. Null is
// ignored and the held one stays.
void CCampaignWnd::SetCampaign(CCampaign* campaign) {
    if (campaign == nullptr) {
        return;
    }
    // Comes before the release, since both may be the same object and its last reference could go.
    campaign->AddRef();
    if (m_campaign != nullptr) {
        m_campaign->Release();
    }
    m_campaign = campaign;
    m_selectedTitle = campaign->GetTitle();
    const std::string user = UserFolder();
    if (!user.empty()) {
        os::CreateFolders(user + "\\" + CampaignFolderName(*campaign));
    }
    // A hidden screen is left alone, because Show refreshes it anyway.
    if (m_created && IsHiddenInTree() == 0) {
        Refresh();
    }
}

void CCampaignWnd::OnRowToggled(CCampaignListEntryWnd* row) {
    if (m_list == nullptr || row == nullptr) {
        return;
    }
    for (CCampaignListEntryWnd* other : Rows()) {
        if (other != row) {
            // This cannot come back here: SetCollapsed goes through ToggleOptions, which does not
            // call OnRowToggled.
            other->SetCollapsed(true);
        }
    }
    if (!row->IsCollapsed()) {
        // A row that is not in the list has a negative index, which becomes position 0.
        m_list->SetScrollPosition(std::max(m_list->IndexOfEntry(row), 0));
    }
    m_list->Layout();
}

void CCampaignWnd::StartMission() {
    NewGameSetup* setup = CampaignSetup();
    if (setup != nullptr) {
        setup->gameOptions[3] = GameFolders().Preferences().GetInt("GalaxySetup", "SuperAbilities", 1);
    }
    SetRunningCampaign(m_campaign);
}

void CCampaignWnd::BeginMission() {
    // A damaged mission scenario starts no mission: the player is told which file and why, and the
    // chooser stays.
    const std::string scenario = MissionScenarioPath(*m_campaign);
    std::string missing;
    // The test runs before StartMission, so a refused file never gets into the setup.
    if (!scenario.empty() && RefuseDamagedSetupFile(scenario, ScenarioFileFault(scenario, &missing),
                                                    GameString(kCampaignChooserTexts, "ScreenTitle"), missing)) {
        Refresh();
        return;
    }
    // The order matters: the setup is filled, then the mission data set is loaded, and only then
    // is the process that creates the galaxy attached.
    StartMission();
    if (classGalaxy* galaxy = GameActions::Galaxy()) {
        galaxy->LoadGameData(kMissionDataSet);
    }
    GameProcessManager().Attach(ProcessPtr(new CCreateGalaxyProcess));
    QueueMissionScreen();
    Hide(1);
}

// Acts on the selected row's option. Any running campaign is released first, and the held one
// survives that through the screen's own reference.
void CCampaignWnd::Play() {
    CCampaignListEntryWnd* row = SelectedRow();
    if (row == nullptr || m_campaign == nullptr) {
        return;
    }
    // A copy, so the path stays valid whatever happens to the row later.
    const std::string file = row->GetCampaignFile();
    const int32_t option = row->GetOption();
    NewGameSetup* setup = CampaignSetup();
    bool returning = false;
    if (setup != nullptr && setup->campaign != nullptr) {
        // A campaign is running: let it go; it was ours when one of our missions came back here.
        returning = setup->campaign == m_campaign;
        ReleaseRunningCampaign();
    }
    CCampaignSaveListWnd* saves = GetCampaignSaveList();

    switch (option) {
    case kCampaignRestart:
        // Goes straight to BeginMission, without the finished test made on the other ways to a
        // mission.
        m_campaign->Restart();
        BeginMission();
        return;
    case kCampaignRestartMission:
        // Reads the progress file again, so the mission restarts from the saved state and not from
        // the one in memory.
        LoadProgressOrReset(*row, file);
        BeginMissionUnlessFinished();
        return;
    case kCampaignLoadSave:
        if (saves != nullptr) {
            // The list must know its campaign before it is shown.
            saves->SetCampaign(HeldCampaignFolder());
            saves->Show();
        }
        Hide(1);
        return;
    default:
        break;
    }

    // Continue.
    if (returning) {
        const classGalaxy* galaxy = GameView::Galaxy();
        if (!m_campaign->IsFinished() && galaxy != nullptr && galaxy->IsGameOver() != 0 &&
            galaxy->IsHumanVictory() == 0 && !m_campaign->IsLastMission(false)) {
            // The lost mission leads on to its alternative.
            m_campaign->AdvanceMission(false, galaxy->CalcScore(g_currentPlayer, galaxy->endMode, nullptr));
            // Saved at once, so a later progress load, as in Restart Mission, finds the
            // alternative mission and not the lost one.
            m_campaign->SaveProgress();
        }
        // The newest save is not tried here, because the held campaign already carries the state
        // the mission came back with.
        BeginMissionUnlessFinished();
        return;
    }
    // The order of the tests matters: when SetCampaign refuses the name, the list keeps its former
    // campaign, and LoadNewestSave would start a game from that one. An empty folder or an
    // end-of-game save falls through to the progress file.
    if (saves != nullptr && saves->SetCampaign(HeldCampaignFolder()) && saves->LoadNewestSave()) {
        Hide(1);
        return;
    }
    if (LoadProgressOrReset(*row, file)) {
        // Moves the row's marker to what is about to happen; without progress, LoadProgressOrReset
        // has already set it to Restart.
        row->SelectOption(kCampaignRestartMission);
    }
    // Stays last, because it can call Refresh, which removes the row used above.
    BeginMissionUnlessFinished();
}

// Returns true when a progress file was loaded. Otherwise the campaign begins anew from its
// definition and the row's choice moves to Restart to match.
bool CCampaignWnd::LoadProgressOrReset(CCampaignListEntryWnd& row, const std::string& file) {
    if (m_campaign->LoadProgress(m_selectedTitle)) {
        return true;
    }
    m_campaign->Reset();
    m_campaign->LoadDefinition(file);
    row.SelectOption(kCampaignRestart);
    return false;
}

void CCampaignWnd::BeginMissionUnlessFinished() {
    if (m_campaign->IsFinished()) {
        // A finished campaign has no mission to start, so the chooser stays and its rows are built
        // again.
        Refresh();
    } else {
        BeginMission();
    }
}

int32_t CCampaignWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t control = code & 0xFFFF;
    switch (EventKind(code)) {
    case wevent::EntryActivated: {
        // The list tells which row was chosen; only one of this list's rows is taken.
        auto* entry = reinterpret_cast<CCustomListBoxEntry*>(p2);
        // The event carries the row as a plain number, so it is looked up in the list before it is
        // used as a row. If it is not found, the selected row is taken.
        CCampaignListEntryWnd* row = entry != nullptr && m_list != nullptr && m_list->IndexOfEntry(entry) >= 0
                                         ? static_cast<CCampaignListEntryWnd*>(entry)
                                         : SelectedRow();
        if (row != nullptr) {
            SelectCampaign(row->GetCampaignTitle(), row->GetCampaignFile());
        }
        (void)p1;
        return 1;
    }
    case wevent::ButtonClicked:
        // The sound comes before Dispatch, whose handlers may hide this screen.
        InterfaceHooks().PlaySound(kMenuClickSound);
        m_clicks.Dispatch(control);
        return 1;
    default:
        return StopsAtScreen(EventKind(code)) ? 1 : 0;
    }
}

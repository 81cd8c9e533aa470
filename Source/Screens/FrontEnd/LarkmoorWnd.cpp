// The ranking service's login and ranking screens and the medal rows.
#include "Screens/FrontEnd/LarkmoorWnd.h"

#include "Battles/TurnProcesses.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Foundation/Semaphores.h"
#include "Foundation/StringTable.h"
#include "Galaxy/GameModeInfo.h"
#include "Online/LarkmoorClient.h"
#include "Online/LarkmoorProcesses.h"
#include "Platform/Os/FileIo.h"
#include "Platform/Os/Paths.h"
#include "Screens/FrontEnd/FrontEndControls.h"
#include "Screens/FrontEnd/FrontEndPictures.h"
#include "Screens/FrontEnd/FrontEndSounds.h"
#include "Screens/FrontEnd/TournamentWnd.h"
#include "Shell/FrontEndLink.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/PromptClasses.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Window/ComboBoxWin.h"
#include "Window/EntryFieldWin.h"
#include "Window/LayoutPackage.h"
#include "Window/ListBoxWin.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

namespace {
// Leads the player from login to the ranking page and on into a ranked or tournament game.
// CLarkmoorWnd::ShowScreen chooses by what the client already holds: the characters, a fresh
// download or the login window. Downloads run as attached processes, and timer ticks in both
// windows ask whether they have ended and then act on the result. FillCharacters brings the data
// to the page: it fills the choice box, settles m_selected and copies the character to m_shown,
// which ShowCharacter displays and Play later hands to the game mode.
const char* const kLoginTexts = "LarkmoorLoginWnd";
const char* const kRankingTexts = "LarkmoorWnd";
const char* const kLarkmoorPrefs = "Larkmoor";
const char* const kNoPortrait = "./gfx/Larkmoor/NoPortrait.png";
const char* const kNoEmpire = "./gfx/Larkmoor/NoEmpire.png";
const char* const kUserNameCharacters = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_- ";
constexpr int32_t kUserNameChars = 30;
// Mode numbers as CGameModeInfo holds them: Play compares the current mode with the tournament
// value and otherwise sets the ranked one.
constexpr int32_t kRankedMode = 2;
constexpr int32_t kTournamentMode = 3;

// The client can be null. The callers here either test it or pass it to Start or FillCharacters,
// which do.
LarkmoorClient* OnlineClient() {
    return GetGameModeOnlineClient(GetGameModeInfo());
}

void PlayLarkmoorClick() {
    InterfaceHooks().PlaySound(kMenuClickSound);
}

void OpenLarkmoorPage(const char* key) {
    OpenWebPage(GameString("LarkmoorURLs", key));
}

// Turns a download result into the key of a line in the login texts. Results without a case of
// their own, such as 5, get the general server line, so a key always comes back.
const char* LoginErrorKey(int32_t result) {
    switch (result) {
    case 1:
        return "ErrorNoInternetConnection";
    case 2:
        return "ErrorLarkmoorLoginFailure";
    case 3:
        return "ErrorLarkmoorTokenExpired";
    case 6:
        return "ErrorLarkmoorTimeout";
    default:
        return "ErrorUnexpectedServerResponse";
    }
}
} // namespace

// ----------------------------------------------------------------------------------------------
CLarkmoorMedalsEntryWnd::CLarkmoorMedalsEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache,
                                                 const std::string& image, const std::string& name)
    : CCustomListBoxEntry(list) {
    SetName("LarkmoorMedalsEntryWnd");
    // ShowCharacter passes the same cache for each medal row it builds.
    LoadPackage(*this, "screens\\LarkmoorEntryWnd.dxpack", "Larkmoor_Medals_ListBox_Entry", {.cache = layoutCache});
    SetPictureFrame(GetObjId("Larkmoor_Entry_Medal_Picture"), CLarkmoorWnd::ServicePicture(image, "").c_str());
    SetFieldText(GetObjId("Larkmoor_Entry_Title"), name.c_str());
}

std::string CLarkmoorMedalsEntryWnd::GetTitle() const {
    return GetFieldText(GetObjId("Larkmoor_Entry_Title"));
}

// ----------------------------------------------------------------------------------------------
CPlayerDataDownload::CPlayerDataDownload() = default;
CPlayerDataDownload::~CPlayerDataDownload() = default;

// Begins one download and returns at once. It refuses a null client, and also a second start while
// m_done exists, since that semaphore marks a download still under way.
bool CPlayerDataDownload::Start(LarkmoorClient* client, const LarkmoorCredentials& credentials) {
    if (client == nullptr || m_done != nullptr) {
        return false;
    }
    m_done = std::make_unique<EventSem>();
    // The process gets bare pointers to the semaphore and to m_result, so this object must stay in
    // place until the process has finished with them.
    GameProcessManager().Attach(
        ProcessPtr(new CLarkmoorDownloadPlayerDataProcess(m_done.get(), &m_result, client, credentials)));
    return true;
}

// Answers true once for each download: the call that sees the posted semaphore also frees it. The
// caller must therefore act on Result straight away, and from then on Start is allowed again.
bool CPlayerDataDownload::Finished() {
    if (m_done == nullptr || !m_done->IsPosted()) {
        return false;
    }
    m_done.reset();
    return true;
}

// ----------------------------------------------------------------------------------------------
CLarkmoorLoginWnd::CLarkmoorLoginWnd(MWin* parent, CLarkmoorWnd* ranking, MWin* returnWindow, bool posting)
    : classEditFieldWin(parent), m_ranking(ranking), m_returnWindow(returnWindow), m_posting(posting) {
    SetName("LarkmoorLoginWnd");
    Hide(0);
}

CLarkmoorLoginWnd::~CLarkmoorLoginWnd() = default;

int32_t CLarkmoorLoginWnd::Create() {
    if (m_created) {
        return 0;
    }
    m_created = true;
    // The window covers the screen with its shade; the panel stands in the middle of it.
    LoadPackage(*this, "screens\\LarkmoorLoginWnd.dxpack", "Larkmoor_Login_Shade",
                {.tooltips = 1, .fit = BackFit::AtBack});
    // The buttons are tied to their actions by name here, after the package is loaded; OnEvent
    // then only passes on the control's id.
    m_clicks.Resolve(*this, {{"Larkmoor_Login_Login_Button", [this] { Login(); }},
                             {"Larkmoor_Login_Back_Button", [this] { GoBack(); }},
                             {"Larkmoor_Login_Discription_Button", [] { OpenLarkmoorPage("LarkmoorCreateAccount"); }}});
    SetFieldTexts(*this, kLoginTexts,
                  {{"Larkmoor_Login_Title", "WindowTitle"},
                   {"Larkmoor_Login_User_Title", "UserName"},
                   {"Larkmoor_Login_Password_Title", "Password"},
                   {"Larkmoor_Login_Create_Title", "CreateAccount"},
                   {"Larkmoor_Login_Discription_Title", "Description"},
                   {"Larkmoor_Login_Login_Button", "LoginBtn"},
                   {"Larkmoor_Login_Back_Button", "BackBtn"},
                   {"Larkmoor_Login_Discription_Button", "CreateAccountBtn"}});
    auto* user = dynamic_cast<EntryFieldWin*>(GetField(GetObjId("Larkmoor_Login_User_Value")));
    auto* password = dynamic_cast<EntryFieldWin*>(GetField(GetObjId("Larkmoor_Login_Password_Value")));
    if (password != nullptr) {
        password->SetPassword(1);
    }
    if (user != nullptr) {
        user->SetAllowedCharacters(kUserNameCharacters);
        user->SetMaxLength(kUserNameChars);
        // When a finished game is to be posted, the user name is fixed and only the password can
        // be typed.
        user->SetReadOnly(m_posting ? 1 : 0);
    }
    // Prefilled from the client, else the name last used to log in.
    std::string name, secret;
    if (LarkmoorClient* client = OnlineClient()) {
        LarkmoorCredentials credentials;
        // Full credentials fill both fields. Without them only the client's user name is used, and
        // the password field stays empty.
        if (client->GetCredentials(credentials)) {
            name = credentials.userName;
            secret = credentials.password;
        } else {
            name = client->GetUserName();
        }
    }
    if (name.empty()) {
        name = GameFolders().Preferences().GetString(kLarkmoorPrefs, "LastLoginName", "");
    }
    SetFieldText(GetObjId("Larkmoor_Login_User_Value"), name.c_str());
    SetFieldText(GetObjId("Larkmoor_Login_Password_Value"), secret.c_str());
    SetTint(GetInterfaceColor());
    // Login does not wait for its download. The ticks drive PollLogin, and without them the result
    // would never be picked up.
    EnableTickEvents();
    return classEditFieldWin::Create();
}

void CLarkmoorLoginWnd::Show() {
    Create();
    classEditFieldWin::Show();
    // Sets the line anew at each showing, so an error left by an earlier try does not remain.
    SetFieldText(GetObjId("Larkmoor_Login_Discription_Title"),
                 GameString(kLoginTexts, m_posting ? "EnterPassword" : "Description"));
}

std::string CLarkmoorLoginWnd::GetDescriptionText() const {
    return GetFieldText(GetObjId("Larkmoor_Login_Discription_Title"));
}

// Reads both fields and starts the download; the outcome arrives later through PollLogin. Pressing
// Enter again while it runs changes nothing, because Start refuses and the method returns.
void CLarkmoorLoginWnd::Login() {
    LarkmoorCredentials credentials;
    credentials.userName = GetFieldText(GetObjId("Larkmoor_Login_User_Value"));
    credentials.password = GetFieldText(GetObjId("Larkmoor_Login_Password_Value"));
    if (!m_download.Start(OnlineClient(), credentials)) {
        return;
    }
    // The name is saved once the download has started, whether or not the login then succeeds. The
    // password is not written to the preferences here.
    GameFolders().Preferences().SetString(kLarkmoorPrefs, "LastLoginName", credentials.userName);
}

void CLarkmoorLoginWnd::PollLogin() {
    if (m_download.Finished()) {
        OnLoginDone();
    }
}

// Handles the result in three ways: success closes the window and moves on, an account without
// characters leads to the prompt for making one, and the remaining results stay here with a line
// of text for another try.
void CLarkmoorLoginWnd::OnLoginDone() {
    if (m_download.Result() == kLarkmoorSuccess) {
        Hide(1);
        // GetLoginWnd gives a posting login no ranking screen, so that login goes straight on to
        // posting the game's outcome.
        if (m_ranking != nullptr) {
            m_ranking->ShowScreen(false, false);
        }
        if (m_posting) {
            if (LarkmoorClient* client = OnlineClient()) {
                GameProcessManager().Attach(ProcessPtr(new CLarkmoorPostGameOutcomeProcess(client)));
            }
        }
        return;
    }
    // A posting login does not leave for the character prompt; for it this result falls through to
    // the error line below.
    if (m_download.Result() == kLarkmoorNoCharacters && !m_posting) {
        Hide(1);
        if (m_returnWindow != nullptr) {
            m_returnWindow->Show();
        } else {
            QueueTitleScreen();
        }
        AskCreateOnlineCharacter();
        return;
    }
    // Cancelled from the progress box: the screen as it was, for another try.
    const char* line = m_download.Result() == kLarkmoorCancelled ? (m_posting ? "EnterPassword" : "Description")
                                                                 : LoginErrorKey(m_download.Result());
    SetFieldText(GetObjId("Larkmoor_Login_Discription_Title"), GameString(kLoginTexts, line));
}

// Leaves the login for the window it was given to return to, or for the title screen if there was
// none. The ranking screen and the game screen are hidden too, so neither stays up behind it.
void CLarkmoorLoginWnd::GoBack() {
    if (m_ranking != nullptr) {
        m_ranking->Hide(1);
    }
    Hide(1);
    if (m_returnWindow != nullptr) {
        m_returnWindow->Show();
    } else {
        QueueTitleScreen();
    }
    if (classEditFieldWin* game = FindCreatedScreen("CGameScreen")) {
        game->Hide(1);
    }
}

int32_t CLarkmoorLoginWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t control = code & 0xFFFF;
    const uint32_t user = GetObjId("Larkmoor_Login_User_Value");
    const uint32_t password = GetObjId("Larkmoor_Login_Password_Value");
    switch (EventKind(code)) {
    case wevent::TimerTick:
        PollLogin();
        return 1;
    case wevent::EnterPressed:
        // Enter logs in only from the two entry fields; from another control the event is taken
        // and nothing happens.
        if (control == user || control == password) {
            PlayLarkmoorClick();
            Login();
        }
        return 1;
    case wevent::TabPressed:
        // Tab moves between the two fields: from the user name to the password, and from anywhere
        // else to the user name.
        if (MWin* next = GetField(control == user ? password : user)) {
            next->SetFocus();
        }
        return 1;
    case wevent::ButtonClicked:
        PlayLarkmoorClick();
        m_clicks.Dispatch(control);
        return 1;
    default:
        return StopsAtScreen(EventKind(code)) ? 1 : 0;
    }
}

// ----------------------------------------------------------------------------------------------
CLarkmoorWnd::CLarkmoorWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("LarkmoorWnd");
    SetCreatedScreen("CLarkmoorWnd", this);
    Hide(0);
}

CLarkmoorWnd::~CLarkmoorWnd() {
    // Window teardown may already have taken the medal list, so m_medals is used only if this
    // window still holds it.
    if (HoldsWindow(*this, m_medals)) {
        m_medals->RemoveAllEntries();
    }
    ForgetCreatedScreen(this);
}

int32_t CLarkmoorWnd::Create() {
    if (m_created) {
        return 0;
    }
    m_created = true;
    LoadPackage(*this, "screens\\LarkmoorWnd.dxpack", "Larkmoor_Screen_Back", {.tooltips = 1, .fit = BackFit::AtBack});
    m_clicks.Resolve(*this, {{"Larkmoor_Play_Button", [this] { Play(); }},
                             {"Larkmoor_Back_Button",
                              [this] {
                                  Hide(1);
                                  QueueTitleScreen();
                              }},
                             {"Larkmoor_Refresh_Button", [this] { RefreshPlayerData(); }},
                             {"Larkmoor_Change_Button", [] { OpenLarkmoorPage("LarkmoorAddCharacter"); }},
                             {"Larkmoor_Manage_Button", [] { OpenLarkmoorPage("LarkmoorManager"); }}});
    SetFieldTexts(*this, kRankingTexts,
                  {{"Larkmoor_Play_Button", "PlayBtn"},
                   {"Larkmoor_Back_Button", "BackBtn"},
                   {"Larkmoor_Change_Button", "ChangeBtn"},
                   {"Larkmoor_Manage_Button", "LarkmoorManagerBtn"},
                   {"Larkmoor_Refresh_Button", "RefreshBtn"},
                   {"Larkmoor_Screen_Title", "WindowTitle"},
                   {"Larkmoor_Character_Title", "CharacterSectionTitle"},
                   {"Larkmoor_Character_Name_Title", "CharacterNameTitle"},
                   {"Larkmoor_Character_Race_Title", "CharacterRaceTitle"},
                   {"Larkmoor_Character_Score_Title", "CharacterScoreTitle"},
                   {"Larkmoor_Character_Rank_Title", "CharacvedUzakTitle"},
                   {"Larkmoor_Character_Games_Title", "CharacterGamesTitle"},
                   {"Larkmoor_Character_Morality_Title", "CharacterMoralityTitle"},
                   {"Larkmoor_Character_Difficulty_Title", "CharacterDifficultyTitle"},
                   {"Larkmoor_Empire_Title", "EmpireSectionTitle"},
                   {"Larkmoor_Empire_Empire_Title", "EmpireNameTitle"},
                   {"Larkmoor_Empire_Rank", "EmpireRankTitle"},
                   {"Larkmoor_Empire_Control_Title", "EmpireControlTitle"},
                   {"Larkmoor_Empire_Website_Title", "EmpireWebsiteTitle"},
                   {"Larkmoor_Medals_Title", "MedalsSectionTitle"}});
    // Play stays disabled until FillCharacters has a character to show, because Play takes its
    // name and id from m_shown.
    SetFieldDisabled(GetObjId("Larkmoor_Play_Button"), 1, 1);
    SetPictureIfFound(*this, GetObjId("Larkmoor_Screen_Back"), "./Velmora/gfx/TitleBack.png");
    m_choice = dynamic_cast<ComboBoxWin*>(GetField(GetObjId("Larkmoor_Combo_Container")));
    m_medals = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Larkmoor_Medals_ListBox_Back")));
    if (m_medals != nullptr) {
        // ShowCharacter makes the medal rows with new and keeps no pointer to them, so the list
        // has to own them.
        m_medals->SetOwnsEntries(1);
    }
    SetTint(GetInterfaceColor());
    EnableTickEvents();
    return classEditFieldWin::Create();
}

void CLarkmoorWnd::Show() {
    Create();
    ShowScreen(false, false);
}

// Keeps two login windows, one for posting and one for the ranking screen, each built at its first
// use. The reference picks the matching member, so the new window is stored there and returned by
// later calls. The return window is looked up only at that first use.
CLarkmoorLoginWnd* CLarkmoorWnd::GetLoginWnd(bool posting) {
    CLarkmoorLoginWnd*& login = posting ? m_postingLogin : m_login;
    if (login == nullptr) {
        // Owned by the window tree, as the screens are; Back returns to the title screen.
        login = new CLarkmoorLoginWnd(GetParent(), posting ? nullptr : this, FindCreatedScreen("CTitleWnd"), posting);
        login->Create();
    }
    return login;
}

// Shows the page and then decides whether it can stay. With characters at hand they are filled in;
// with player data but no characters, known credentials lead to a new download, and missing ones
// to the title screen and the character prompt. No player data, or forceLogin, leads to the login
// window. Without a client the page stays as it is.
void CLarkmoorWnd::ShowScreen(bool useGameModeCharacter, bool forceLogin) {
    Create();
    // Calls the base class because this class's own Show calls ShowScreen, and the two would
    // otherwise call each other without end.
    classEditFieldWin::Show();
    LarkmoorClient* client = OnlineClient();
    if (client == nullptr) {
        return;
    }
    if (client->HasPlayerData() && !forceLogin) {
        if (client->HasCharacters()) {
            FillCharacters(client, useGameModeCharacter);
            return;
        }
        LarkmoorCredentials credentials;
        if (client->GetCredentials(credentials)) {
            // This cannot go round in a circle: if the download again finds no characters,
            // OnUpdateDone leaves for the title screen.
            RefreshPlayerData();
            return;
        }
        Hide(1);
        QueueTitleScreen();
        AskCreateOnlineCharacter();
        return;
    }
    Hide(1);
    // The title screen is shown first, so that it stands behind the login popup.
    if (classEditFieldWin* title = FindCreatedScreen("CTitleWnd")) {
        title->Show();
    }
    CLarkmoorLoginWnd* login = GetLoginWnd(false);
    login->SetPopup(1);
    login->Show();
}

// Starts a new download unless one is running, so repeated clicks on Refresh do not pile up. The
// page keeps its old data until PollUpdate sees the end.
void CLarkmoorWnd::RefreshPlayerData() {
    LarkmoorClient* client = OnlineClient();
    if (client == nullptr || m_update.IsRunning()) {
        return;
    }
    LarkmoorCredentials credentials;
    client->GetCredentials(credentials);
    m_update.Start(client, credentials);
}

void CLarkmoorWnd::PollUpdate() {
    if (m_update.Finished()) {
        OnUpdateDone();
    }
}

// Only success and an account without characters change the screen. After another result, such as
// a cancelled download, the page keeps the character it showed.
void CLarkmoorWnd::OnUpdateDone() {
    if (m_update.Result() == kLarkmoorSuccess) {
        FillCharacters(OnlineClient(), false);
    } else if (m_update.Result() == kLarkmoorNoCharacters) {
        Hide(1);
        QueueTitleScreen();
        AskCreateOnlineCharacter();
    }
}

// Rebuilds the choice box from the client's characters and shows the selected one. m_selected
// holds a character id, and 0 means no choice yet, in which case the first character found is
// taken. If no character can be shown, the page closes and the title screen is queued.
void CLarkmoorWnd::FillCharacters(LarkmoorClient* client, bool useGameModeCharacter) {
    // Disabled first, so a way out that shows no character also leaves Play disabled.
    SetFieldDisabled(GetObjId("Larkmoor_Play_Button"), 1, 1);
    std::vector<int32_t> ids;
    if (client != nullptr && client->GetCharacterIds(ids) && !ids.empty()) {
        if (useGameModeCharacter) {
            if (CGameModeInfo* mode = GetGameModeInfo()) {
                m_selected = static_cast<uint32_t>(mode->GetCharacterId());
            }
        }
        m_ids.clear();
        bool chosen = false;
        LarkmoorCharacter record;
        if (m_choice != nullptr) {
            m_choice->Clear();
        }
        for (int32_t id : ids) {
            if (!client->FindCharacter(id, record)) {
                continue;
            }
            // The position counts only characters that were found, so it matches the index in
            // m_ids. With ids 11, 12, 13 and no record for 12, the box gets positions 0 and 1 and
            // m_ids holds 11 and 13; a selected 13 is then position 1.
            const auto position = static_cast<int32_t>(m_ids.size());
            m_ids.push_back(static_cast<uint32_t>(id));
            if (m_choice != nullptr) {
                m_choice->AddItem(record.name.c_str(), position, listplace::Last);
            }
            if (!chosen && (m_selected == 0 || m_selected == static_cast<uint32_t>(id))) {
                if (m_choice != nullptr) {
                    m_choice->SelectValue(position, 0);
                }
                m_selected = static_cast<uint32_t>(id);
                chosen = true;
            }
        }
        // A remembered id that is no longer among the characters is cleared, and this call ends at
        // the title screen. The next call starts from 0 and takes the first character found.
        if (!chosen) {
            m_selected = 0;
        }
        // Looked up again because the loop reuses record, which by now may hold a later character
        // than the selected one.
        if (m_selected != 0 && client->FindCharacter(static_cast<int32_t>(m_selected), record)) {
            m_shown = record;
            ShowCharacter(m_shown);
            SetFieldDisabled(GetObjId("Larkmoor_Play_Button"), 0, 1);
            return;
        }
    }
    Hide(1);
    QueueTitleScreen();
}

// Splits the morality value into five bands, tested from the top: 99 and up, 60 to 98, 41 to 59, 1
// to 40, and 0. A value of 50 fails the first two tests and gives "Alignment2".
const char* CLarkmoorWnd::MoralityKey(uint32_t morality) {
    if (morality >= 99) {
        return "Alignment0";
    }
    if (morality >= 60) {
        return "Alignment1";
    }
    if (morality >= 41) {
        return "Alignment2";
    }
    return morality >= 1 ? "Alignment3" : "Alignment4";
}

std::string CLarkmoorWnd::ServicePicture(const std::string& file, const std::string& fallback) {
    // The client writes the service's pictures into its own folder under names it makes safe; any
    // other path is not shown.
    const std::string folder = GameFolders().GetUserGameFolder() + "/Larkmoor/";
    // The folder ends in a slash, so a neighbour folder whose name merely begins the same does not
    // match. Two dots anywhere refuse the path, even inside a file name, and the file must exist.
    if (file.size() > folder.size() && file.compare(0, folder.size(), folder) == 0 &&
        file.find("..") == std::string::npos && os::FileExists(file)) {
        return file;
    }
    return fallback;
}

// Writes one character to the page. Each field is set in each case, with a text for missing data
// where needed, so nothing of the character shown before remains.
void CLarkmoorWnd::ShowCharacter(const LarkmoorCharacter& character) {
    const auto number = [](uint32_t value) { return FormatText("%lu", value); };
    const auto text = [this](const char* control, const std::string& value) {
        SetFieldText(GetObjId(control), value.c_str());
    };
    const std::string noData = GameString(kRankingTexts, "NullEmpireData");
    const std::string noRank = GameString(kRankingTexts, "NullRanking");
    text("Larkmoor_Character_Name_Value", character.name);
    text("Larkmoor_Character_Score_Value", number(character.score));
    // Rank 0 means unranked and shows the text for no ranking; the empire's rank below follows the
    // same rule.
    text("Larkmoor_Character_Rank_Value", character.rank != 0 ? number(character.rank) : noRank);
    text("Larkmoor_Character_Games_Value", number(character.gamesPlayed));
    // Morality and difficulty are shown only after at least one game; before that both fields show
    // the text for no data.
    if (character.gamesPlayed > 0) {
        text("Larkmoor_Character_Morality_Value", GameString("Common", MoralityKey(character.morality)));
        const char* difficulty =
            GameStrings().GetString("Common", FormatText("Difficulty%lu", character.averageDifficulty).c_str(), true);
        text("Larkmoor_Character_Difficulty_Value",
             difficulty != nullptr ? difficulty : GameString("Common", "Difficulty0"));
    } else {
        text("Larkmoor_Character_Morality_Value", noData);
        text("Larkmoor_Character_Difficulty_Value", noData);
    }
    m_portrait = ServicePicture(character.portraitFile, kNoPortrait);
    SetPictureFrame(GetObjId("Larkmoor_Character_Logo"), m_portrait.c_str());
    if (character.hasEmpire) {
        text("Larkmoor_Empire_Empire_Value", character.empireName);
        text("Larkmoor_Empire_Rank_Value", character.empireRank != 0 ? number(character.empireRank) : noRank);
        // The doubled percent sign prints a single one: 45 becomes "45%".
        text("Larkmoor_Empire_Control_Value", FormatText("%lu%%", character.empireGalaxyControl));
        text("Larkmoor_Empire_Website_Value", character.empireWebsite.empty() ? noData : character.empireWebsite);
        m_empireLogo = ServicePicture(character.empireLogoFile, kNoEmpire);
    } else {
        text("Larkmoor_Empire_Empire_Value", GameString(kRankingTexts, "NullEmpireName"));
        text("Larkmoor_Empire_Rank_Value", noData);
        text("Larkmoor_Empire_Control_Value", noData);
        text("Larkmoor_Empire_Website_Value", noData);
        m_empireLogo = kNoEmpire;
    }
    SetPictureFrame(GetObjId("Larkmoor_Empire_Logo"), m_empireLogo.c_str());
    if (m_medals != nullptr) {
        // The old rows are removed first; otherwise each change of character would add its medals
        // to those already listed.
        m_medals->RemoveAllEntries();
        for (const LarkmoorMedal& medal : character.medals) {
            m_medals->AppendEntry(new CLarkmoorMedalsEntryWnd(m_medals, &m_medalLayout, medal.imageFile, medal.name), 0,
                                  0);
        }
        m_medals->SetTint(GetTintColor());
        m_medals->Layout();
    }
}

std::vector<CLarkmoorMedalsEntryWnd*> CLarkmoorWnd::Medals() const {
    return ListRows<CLarkmoorMedalsEntryWnd>(m_medals);
}

// A missing button counts as not enabled.
bool CLarkmoorWnd::IsPlayEnabled() const {
    MWin* play = GetField(GetObjId("Larkmoor_Play_Button"));
    return play != nullptr && play->IsDisabled() == 0;
}

// Hands the chosen character to the game mode and opens the next screen. It relies on m_shown,
// which FillCharacters sets before it enables the button.
void CLarkmoorWnd::Play() {
    Hide(1);
    CGameModeInfo* mode = GetGameModeInfo();
    LarkmoorClient* client = OnlineClient();
    if (mode != nullptr) {
        // Without a client these stay as constructed, and the mode's user name is set from them
        // all the same.
        LarkmoorCredentials credentials;
        if (client != nullptr) {
            client->GetCredentials(credentials);
        }
        mode->SetInGame(false);
        mode->SetUserName(credentials.userName);
        mode->SetCharacterName(m_shown.name);
        mode->SetCharacterId(m_shown.id);
    }
    FrontEndScreens().CloseTitleScreen();
    // The tournament way returns before SetMode below, so a tournament keeps its mode; other modes
    // become ranked and go on to the galaxy setup.
    if (mode != nullptr && mode->GetMode() == kTournamentMode) {
        ShowTournamentScreen();
        return;
    }
    if (mode != nullptr) {
        mode->SetMode(kRankedMode);
    }
    if (classEditFieldWin* setup = FindCreatedScreen("CGalaxyWnd")) {
        setup->Show();
    }
}

int32_t CLarkmoorWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam /*p2*/) {
    const uint32_t control = code & 0xFFFF;
    switch (EventKind(code)) {
    case wevent::TimerTick:
        PollUpdate();
        return 1;
    case wevent::ComboChosen:
    case wevent::ItemPicked: {
        if (m_choice == nullptr || control != GetObjId("Larkmoor_Combo_Container")) {
            return 1;
        }
        // The box's value is the position given to AddItem, so it is an index into m_ids. The
        // range check covers an empty choice and keeps a bad value from reading outside the list.
        const int32_t position = m_choice->GetSelectedValue();
        if (position >= 0 && static_cast<size_t>(position) < m_ids.size()) {
            m_selected = m_ids[static_cast<size_t>(position)];
            // Refills the page from data the client already holds; no download is started for a
            // change of character.
            FillCharacters(OnlineClient(), false);
        }
        (void)p1;
        return 1;
    }
    case wevent::ButtonClicked:
        PlayLarkmoorClick();
        m_clicks.Dispatch(control);
        return 1;
    default:
        return StopsAtScreen(EventKind(code)) ? 1 : 0;
    }
}

// Null when no screen is registered under this name or when it is of another class, so callers
// must test the result.
CLarkmoorWnd* GetLarkmoorScreen() {
    return dynamic_cast<CLarkmoorWnd*>(FindCreatedScreen("CLarkmoorWnd"));
}

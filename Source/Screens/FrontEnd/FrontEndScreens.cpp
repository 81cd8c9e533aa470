// The front end lent to the shell.
#include "Screens/FrontEnd/FrontEndScreens.h"

#include "Platform/Os/Clock.h"
#include "Screens/FrontEnd/CampaignSaveListWnd.h"
#include "Screens/FrontEnd/CampaignVictoryWnd.h"
#include "Screens/FrontEnd/CampaignWnd.h"
#include "Screens/FrontEnd/ColorPickerWnd.h"
#include "Screens/FrontEnd/CreditsWnd.h"
#include "Screens/FrontEnd/CustomRaceWnd.h"
#include "Screens/FrontEnd/CustomShipStyleWnd.h"
#include "Screens/FrontEnd/FrontEndRandom.h"
#include "Screens/FrontEnd/FrontEndRequests.h"
#include "Screens/FrontEnd/GalaxyWnd.h"
#include "Screens/FrontEnd/HighScoresWnd.h"
#include "Screens/FrontEnd/LarkmoorWnd.h"
#include "Screens/FrontEnd/LoadSaveWnd.h"
#include "Screens/FrontEnd/LoadingScreen.h"
#include "Screens/FrontEnd/MissionWnd.h"
#include "Screens/FrontEnd/OpponentWnd.h"
#include "Screens/FrontEnd/OptionsWnd.h"
#include "Screens/FrontEnd/RaceWnd.h"
#include "Screens/FrontEnd/SaveCustomShipStyleWnd.h"
#include "Screens/FrontEnd/SaveGameWnd.h"
#include "Screens/FrontEnd/SaveItemWnd.h"
#include "Screens/FrontEnd/SaveRaceWnd.h"
#include "Screens/FrontEnd/ScenarioWnd.h"
#include "Screens/FrontEnd/TitleWnd.h"
#include "Screens/FrontEnd/TournamentWnd.h"
#include "Screens/FrontEnd/TutorialWnd.h"
#include "Shell/ScreenCreation.h"
#include "Window/MWin.h"

#include <pugixml.hpp>

namespace {
// Connects the shell to the front end's screens. RegisterFrontEndScreens installs one link object
// and registers a maker function under each screen's class name; the link then passes the shell's
// requests on to the screens. Setup and save screens are looked up anew at each request, so one
// that is not made yields a quiet fallback instead of a crash. The loading screen is owned by the
// link itself, from CreateLoadingScreen to DestroyLoadingScreen, and requests to it outside that
// span change nothing.
FrontEndScreensLink* g_frontEndLink = nullptr;

// The makers share one signature so that their addresses fit the shell's creation table, which
// knows the screens by name and not by class.
classEditFieldWin* MakeGalaxyPage(MWin* parent) {
    return new CGalaxyWnd(parent);
}
classEditFieldWin* MakeRacePage(MWin* parent) {
    return new CRaceWnd(parent);
}
classEditFieldWin* MakeOpponentPage(MWin* parent) {
    return new COpponentWnd(parent);
}
classEditFieldWin* MakeSaveGameScreen(MWin* parent) {
    return new CSaveGameWnd(parent);
}
classEditFieldWin* MakeSaveItemDialog(MWin* parent) {
    return new CSaveItemWnd(parent);
}
classEditFieldWin* MakeScenarioChooser(MWin* parent) {
    return new CScenarioWnd(parent);
}
classEditFieldWin* MakeColourPicker(MWin* parent) {
    return new CColorPickerWnd(parent);
}
classEditFieldWin* MakeRaceDesigner(MWin* parent) {
    return new CCustomRaceWnd(parent);
}
classEditFieldWin* MakeRaceList(MWin* parent) {
    return new CSaveRaceWnd(parent);
}
classEditFieldWin* MakeShipStyleDesigner(MWin* parent) {
    return new CCustomShipStyleWnd(parent);
}
classEditFieldWin* MakeShipStyleList(MWin* parent) {
    return new CSaveCustomShipStyleWnd(parent);
}
classEditFieldWin* MakeCampaignSaveList(MWin* parent) {
    return new CCampaignSaveListWnd(parent);
}
classEditFieldWin* MakeCampaignChooser(MWin* parent) {
    return new CCampaignWnd(parent);
}
classEditFieldWin* MakeMissionBriefing(MWin* parent) {
    return new CMissionWnd(parent);
}
classEditFieldWin* MakeTutorialChooser(MWin* parent) {
    return new CTutorialWnd(parent);
}
classEditFieldWin* MakeCreditsScreen(MWin* parent) {
    return new CCreditsWnd(parent);
}
classEditFieldWin* MakeHighScoresScreen(MWin* parent) {
    return new CHighScoresWnd(parent);
}
classEditFieldWin* MakeOptionsScreen(MWin* parent) {
    return new COptionsWnd(parent);
}
classEditFieldWin* MakeTournamentScreen(MWin* parent) {
    return new CTournamentWnd(parent);
}
classEditFieldWin* MakeRankingScreen(MWin* parent) {
    return new CLarkmoorWnd(parent);
}
} // namespace

MWin* FrontEndScreensLink::CreateTitleScreen(MWin* parent) {
    return new CTitleWnd(parent);
}

bool FrontEndScreensLink::TitleScreenHasLayout() {
    const CTitleWnd* title = GetTitleScreen();
    // Without a title screen the answer is true, so a caller does not take its absence for a
    // missing layout.
    return title == nullptr || title->HasLayout();
}

void FrontEndScreensLink::CloseTitleScreen() {
    if (CTitleWnd* title = GetTitleScreen()) {
        title->Dismiss();
    }
}

void FrontEndScreensLink::CreateLoadingScreen() {
    // A second call keeps the existing screen, and the hint tables are built just once for it.
    if (!m_loading) {
        m_loading = std::make_unique<LoadingScreen>(GetDesktopWindow());
        BuildHintTables(m_loading->Hints());
    }
}

void FrontEndScreensLink::DestroyLoadingScreen() {
    // The program's end: the record last handed over is freed once, then the screen goes.
    if (m_loading) {
        m_loading->ClearMessage();
    }
    m_loading.reset();
}

// The leading :: in the body selects the free function of the same name; without it the method
// would call itself without end.
void FrontEndScreensLink::ReleaseRunningCampaign() {
    ::ReleaseRunningCampaign();
}

void FrontEndScreensLink::SetupLoadingScreen(const std::string& title, const std::string& background, bool hint,
                                             const std::string& hintPicture, bool raceHint) {
    // Only the contents are set here; ShowLoadingScreen brings the screen up. A message given
    // before the screen is made is dropped, not kept for later.
    if (m_loading) {
        m_loading->SetMessage(title, background, hint, hintPicture, raceHint);
    }
}

void FrontEndScreensLink::OfferLoadingScreenCancel(const std::function<void()>& cancel) {
    if (m_loading) {
        m_loading->OfferCancel(cancel);
    }
}

bool FrontEndScreensLink::IsLoadingScreenIdle() {
    // A loading screen that was never made counts as idle, the same as a hidden one.
    return !m_loading || m_loading->IsHidden();
}

void FrontEndScreensLink::ShowLoadingScreen() {
    if (m_loading) {
        m_loading->Show();
    }
}

bool FrontEndScreensLink::IsRandomIntelligence() {
    return IsCommittedRandomIntelligence();
}

bool FrontEndScreensLink::GetSpinnerChoice(int32_t kind, int32_t* index) {
    CGalaxyWnd* page = GetGalaxyPage();
    // False has two meanings for the caller: no page exists, and then index is left unwritten, or
    // the page itself answered false.
    return page != nullptr && page->GetSpinnerChoice(kind, index);
}

void FrontEndScreensLink::DrawRandomSetupChoices(NewGameSetup& setup) {
    if (CGalaxyWnd* page = GetGalaxyPage()) {
        // The draw reads the page's spinners, which Create fills. On a page not yet built every
        // spinner would be missing and the choices could not be told.
        if (page->IsCreated() == 0) {
            page->Create();
        }
        page->DrawRandomChoices(setup);
    }
}

void FrontEndScreensLink::AddHighScoreRecord(const CPropertyBucket& record) {
    if (CHighScoresWnd* scores = GetHighScoresScreen()) {
        scores->AddHighScore(record);
    }
}

void FrontEndScreensLink::ReadTutorialDocument(const pugi::xml_node& root) {
    ReadTutorialsFile(root);
}

void FrontEndScreensLink::ActivateCampaign(CCampaign* campaign) {
    SetRunningCampaign(campaign);
}

void FrontEndScreensLink::GiveCampaignToChooser(CCampaign* campaign) {
    // The lookup goes by name and the cast checks the class, so both an absent screen and one of
    // another type end in null and the campaign is not passed on.
    if (auto* chooser = dynamic_cast<CCampaignWnd*>(FindCreatedScreen("CCampaignWnd"))) {
        chooser->SetCampaign(campaign);
    }
}

classEditFieldWin* FrontEndScreensLink::CreateCampaignVictoryPage(MWin* parent) {
    return new CCampaignVictoryWnd(parent);
}

bool FrontEndScreensLink::SetGameOption(const char* section, const char* key, int32_t value) {
    COptionsWnd* options = GetOptionsScreen();
    // False tells the caller that no options screen took the value; this method does not store it
    // anywhere else.
    if (options == nullptr) {
        return false;
    }
    options->SetOptionValue(section, key, value);
    return true;
}

bool FrontEndScreensLink::ShowRankingScreen(bool useGameModeCharacter) {
    CLarkmoorWnd* ranking = GetLarkmoorScreen();
    if (ranking == nullptr) {
        return false;
    }
    // Made a popup before it is shown, so that it already comes up as one.
    ranking->SetPopup(1);
    ranking->ShowScreen(useGameModeCharacter, false);
    return true;
}

MWin* FrontEndScreensLink::PostingLoginWindow() {
    CLarkmoorWnd* ranking = GetLarkmoorScreen();
    return ranking != nullptr ? ranking->GetLoginWnd(true) : nullptr;
}

void FrontEndScreensLink::GameBegins() {
    // Looks for an existing designer and makes none, as a designer never opened has no thumbnails
    // to release.
    if (auto* styles = dynamic_cast<CCustomShipStyleWnd*>(FindCreatedScreen("CCustomShipStyleWnd"))) {
        styles->ReleasePreviews();
    }
}

void FrontEndScreensLink::CloseLoadingScreen() {
    if (m_loading) {
        // Hiding keeps the object and its hint tables, so the next ShowLoadingScreen can use them
        // again.
        m_loading->Hide();
    }
}

void RegisterFrontEndScreens() {
    // Static, because the shell and g_frontEndLink keep its address after this function returns.
    static FrontEndScreensLink link;
    g_frontEndLink = &link;
    InstallFrontEndScreens(&link);
    // These strings are the names the shell creates screens by. They are spelled like the names
    // used for lookup, as in FindCreatedScreen("CCampaignWnd"), so a renamed screen has to change
    // in both places.
    RegisterScreenFactory("CGalaxyWnd", &MakeGalaxyPage);
    RegisterScreenFactory("CRaceWnd", &MakeRacePage);
    RegisterScreenFactory("COpponentWnd", &MakeOpponentPage);
    RegisterScreenFactory("CSaveGameWnd", &MakeSaveGameScreen);
    RegisterScreenFactory("CSaveItemWnd", &MakeSaveItemDialog);
    RegisterScreenFactory("CScenarioWnd", &MakeScenarioChooser);
    RegisterScreenFactory("CColorPickerWnd", &MakeColourPicker);
    RegisterScreenFactory("CCustomRaceWnd", &MakeRaceDesigner);
    RegisterScreenFactory("CSaveRaceWnd", &MakeRaceList);
    RegisterScreenFactory("CCustomShipStyleWnd", &MakeShipStyleDesigner);
    RegisterScreenFactory("CSaveCustomShipStyleWnd", &MakeShipStyleList);
    RegisterScreenFactory("COptionsWnd", &MakeOptionsScreen);
    RegisterScreenFactory("CCreditsWnd", &MakeCreditsScreen);
    RegisterScreenFactory("CCampaignSaveListWnd", &MakeCampaignSaveList);
    RegisterScreenFactory("CHighScoresWnd", &MakeHighScoresScreen);
    RegisterScreenFactory("CCampaignWnd", &MakeCampaignChooser);
    RegisterScreenFactory("CMissionWnd", &MakeMissionBriefing);
    RegisterScreenFactory("CTutorialWnd", &MakeTutorialChooser);
    RegisterScreenFactory("CTournamentWnd", &MakeTournamentScreen);
    RegisterScreenFactory("CLarkmoorWnd", &MakeRankingScreen);
    // The clock replaces the fixed starting seed, so menu choices differ from one run to the next.
    SeedFrontEndRandom(os::TickCount());
}

FrontEndScreensLink* GetFrontEndScreensLink() {
    return g_frontEndLink;
}

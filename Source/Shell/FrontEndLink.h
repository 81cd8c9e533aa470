// What the front-end screens lend the shell: the title screen and the loading screen, which the
// shell makes at start-up and the game-flow processes drive, and the opponents page's answers to
// the galaxy creation. The program installs the front end's implementation before it starts; the
// default (a shell without screens) makes nothing and reports the loading screen idle.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CCampaign;
class CPropertyBucket;
class MWin;
class classEditFieldWin;
struct NewGameSetup;

namespace pugi {
class xml_node;
}

class IFrontEndScreens {
public:
    virtual ~IFrontEndScreens() = default;

    // The title screen under the desktop root (start-up), or null.
    virtual MWin* CreateTitleScreen(MWin* /*parent*/) { return nullptr; }
    // False when the title screen made could not read its layout (a damaged or missing file): it
    // offers nothing to press.
    virtual bool TitleScreenHasLayout() { return true; }
    // Stops the title movie and hides the title screen.
    virtual void CloseTitleScreen() {}
    // The loading screen's holder (game initialisation) and its use by the game-flow processes.
    virtual void CreateLoadingScreen() {}
    virtual void DestroyLoadingScreen() {}
    // Gives back the new-game record's hold on the running campaign and its mission's scenario
    // (program end).
    virtual void ReleaseRunningCampaign() {}
    virtual void SetupLoadingScreen(const std::string& /*title*/, const std::string& /*background*/, bool /*hint*/,
                                    const std::string& /*hintPicture*/, bool /*raceHint*/) {}
    // The loading screen set up last offers a Cancel button that runs the function (main thread)
    // until the screen is set up again or hidden; an empty function offers none.
    virtual void OfferLoadingScreenCancel(const std::function<void()>& /*cancel*/) {}
    virtual bool IsLoadingScreenIdle() { return true; }
    virtual void ShowLoadingScreen() {}
    virtual void CloseLoadingScreen() {}
    // Whether the opponents page had random intelligence on when the game was started; the galaxy
    // creation's thread asks, so the answer is a copy taken on the main thread.
    virtual bool IsRandomIntelligence() { return false; }
    // The galaxy page's choice on one of its spinners (kinds 0 to 7: size, anomalies, star density,
    // technology rate, stars, planets, habitable planets, asteroid fields): stores the index and
    // answers whether it is the random item. False, storing nothing, without the page.
    virtual bool GetSpinnerChoice(int32_t /*kind*/, int32_t* /*index*/) { return false; }
    // Each galaxy spinner left on its random item gives the record one of its real items (a quick
    // start reads the preferences, which keep the random items as the player left them).
    virtual void DrawRandomSetupChoices(NewGameSetup& /*setup*/) {}
    // A game record of the high-score file reader, for the high scores screen.
    virtual void AddHighScoreRecord(const CPropertyBucket& /*record*/) {}
    // A tutorial file's root element, for the tutorial table.
    virtual void ReadTutorialDocument(const pugi::xml_node& /*root*/) {}
    // After a won mission: the campaign becomes the running one of the new-game setup, on the
    // mission it has moved on to.
    virtual void ActivateCampaign(CCampaign* /*campaign*/) {}
    // After a game loaded from a campaign's folder: the campaign chooser holds the loaded campaign,
    // so that coming back to it after the mission goes on with that campaign.
    virtual void GiveCampaignToChooser(CCampaign* /*campaign*/) {}
    // The victory page of a campaign game, made under a parent (the civilization manager's page
    // container), or null.
    virtual classEditFieldWin* CreateCampaignVictoryPage(MWin* /*parent*/) { return nullptr; }
    // A game option set from another screen, through the options screen so that its entry shows
    // the new value; false without the options screen (the caller then writes the setting).
    virtual bool SetGameOption(const char* /*section*/, const char* /*key*/, int32_t /*value*/) { return false; }
    // The ranking screen, on the game-mode record's character when asked; false when there is none.
    virtual bool ShowRankingScreen(bool /*useGameModeCharacter*/) { return false; }
    // The login screen in its posting mode (a finished game waits to be posted), made on first use;
    // null without the ranking screen. The popup queue shows it.
    virtual MWin* PostingLoginWindow() { return nullptr; }
    // A game begins (a new or loaded galaxy goes on the screen): what only the setup screens needed
    // is let go (the ship style designer's lists and thumbnails).
    virtual void GameBegins() {}
};

// The installed front end, else the default.
IFrontEndScreens& FrontEndScreens();
// Installs the program's front end (not owned; null puts the default back).
void InstallFrontEndScreens(IFrontEndScreens* screens);

// The front end's part of the program: the title and loading screens it lends the shell, and the
// setup and save screens it registers in the shell's creation table.
#pragma once

#include "Shell/FrontEndLink.h"

#include <memory>

class LoadingScreen;

class FrontEndScreensLink : public IFrontEndScreens {
public:
    MWin* CreateTitleScreen(MWin* parent) override;
    bool TitleScreenHasLayout() override;
    void CloseTitleScreen() override;
    void CreateLoadingScreen() override;
    void DestroyLoadingScreen() override;
    void ReleaseRunningCampaign() override;
    void SetupLoadingScreen(const std::string& title, const std::string& background, bool hint,
                            const std::string& hintPicture, bool raceHint) override;
    void OfferLoadingScreenCancel(const std::function<void()>& cancel) override;
    bool IsLoadingScreenIdle() override;
    void ShowLoadingScreen() override;
    void CloseLoadingScreen() override;
    bool IsRandomIntelligence() override;
    // The galaxy page's (made when it is not yet).
    bool GetSpinnerChoice(int32_t kind, int32_t* index) override;
    void DrawRandomSetupChoices(NewGameSetup& setup) override;
    // To the high scores screen, when it exists.
    void AddHighScoreRecord(const CPropertyBucket& record) override;
    // Into the tutorial table.
    void ReadTutorialDocument(const pugi::xml_node& root) override;
    // The running campaign of the new-game setup (SetRunningCampaign).
    void ActivateCampaign(CCampaign* campaign) override;
    // CCampaignWnd::SetCampaign on the campaign chooser, when it is made.
    void GiveCampaignToChooser(CCampaign* campaign) override;
    // A CCampaignVictoryWnd.
    classEditFieldWin* CreateCampaignVictoryPage(MWin* parent) override;
    // COptionsWnd::SetOptionValue on the options screen, when it is made.
    bool SetGameOption(const char* section, const char* key, int32_t value) override;
    bool ShowRankingScreen(bool useGameModeCharacter) override;
    MWin* PostingLoginWindow() override;
    // The ship style designer's previews are released.
    void GameBegins() override;

    LoadingScreen* GetLoadingScreen() const { return m_loading.get(); }

private:
    std::unique_ptr<LoadingScreen> m_loading;
};

// Installs the front end in the shell and registers its screens' factories; the program calls it
// once before it starts.
void RegisterFrontEndScreens();
// The installed front end (null before RegisterFrontEndScreens).
FrontEndScreensLink* GetFrontEndScreensLink();

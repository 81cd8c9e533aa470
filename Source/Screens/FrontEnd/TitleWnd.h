// The title screen: the program's main menu over the title movie. While the shell is still making
// the other screens it shows a loading state; then its buttons lead to the new-game setup, the
// running game, saving and loading, the campaigns, the online service, tournaments, options,
// tutorials, credits, high scores and quitting.
#pragma once

#include "Window/EditFieldWin.h"

#include <cstdint>

class BinkMovieWin;
class CBitstripAnimWin;

class CTitleWnd : public classEditFieldWin {
public:
    // Loads its layout at once (the language picks the package) and attaches to the parent.
    explicit CTitleWnd(MWin* parent);
    ~CTitleWnd() override;

    void Show() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
    // Closes the title movie and hides the screen; the screen calls it when it hands over.
    virtual void Dismiss();

    // The tick's work (also run by tests without a frame driver).
    void Tick();

    BinkMovieWin* GetMovieWindow() const { return m_movie; }
    CBitstripAnimWin* GetProgressWindow() const { return m_progress; }
    uint32_t NewGameId() const { return m_newGameId; }
    uint32_t ContinueId() const { return m_continueId; }
    uint32_t SaveId() const { return m_saveId; }
    uint32_t CampaignId() const { return m_campaignId; }
    uint32_t OnlineId() const { return m_onlineId; }
    uint32_t TournamentId() const { return m_tournamentId; }
    uint32_t OptionsId() const { return m_optionsId; }
    uint32_t TutorialsId() const { return m_tutorialsId; }
    uint32_t CreditsId() const { return m_creditsId; }
    uint32_t ScoresId() const { return m_scoresId; }
    uint32_t QuitId() const { return m_quitId; }
    uint32_t MaskId() const { return m_maskId; }
    // False when the layout package could not be read (a damaged or missing file): the screen has
    // no buttons and the program cannot go on.
    bool HasLayout() const { return !m_layoutMissing; }

private:
    void ShowProgress();
    void OnButton(uint32_t control);
    void OpenOnlineScreen(const char* className, int32_t mode);

    BinkMovieWin* m_movie = nullptr;
    CBitstripAnimWin* m_progress = nullptr;
    bool m_busyLoaded = false;
    // The title movie was opened (or failed to open) during this showing.
    bool m_movieTried = false;
    uint32_t m_backId = 0xFFFF, m_logoId = 0xFFFF, m_versionId = 0xFFFF, m_loadingId = 0xFFFF, m_maskId = 0xFFFF;
    uint32_t m_newGameId = 0xFFFF, m_continueId = 0xFFFF, m_saveId = 0xFFFF, m_campaignId = 0xFFFF;
    uint32_t m_onlineId = 0xFFFF, m_tournamentId = 0xFFFF, m_optionsId = 0xFFFF, m_tutorialsId = 0xFFFF;
    uint32_t m_creditsId = 0xFFFF, m_scoresId = 0xFFFF, m_quitId = 0xFFFF;
    bool m_layoutMissing = false;
};

// The title screen the shell made and keeps, or null.
CTitleWnd* GetTitleScreen();

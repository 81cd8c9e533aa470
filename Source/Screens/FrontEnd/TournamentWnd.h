// The tournament screen: the tournaments shipped with the game as a row of icons, the chosen one's
// title, first scenario and description or statistics, the difficulty, and the ranking service's
// leaderboard of its best scores. A tournament is a campaign whose first mission is played: Play
// prepares the new-game setup as a campaign mission, starts building the galaxy and hands over to
// the custom race designer. The leaderboard is asked for on the online worker and filled when the
// service answers; the screen never waits for it.
#pragma once

#include "Foundation/Process.h"
#include "Window/CustomListBox.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

class CCampaign;
class LarkmoorClient;
class SpinnerWin;
struct LarkmoorTournamentScore;

class CTournamentEntry : public CCustomListBoxEntry {
public:
    CTournamentEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);

    void SetTournament(const std::string& title, const std::string& path, const std::string& icon);
    const std::string& GetTitle() const { return m_title; }
    const std::string& GetPath() const { return m_path; }
    const std::string& GetIcon() const { return m_icon; }
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

private:
    std::string m_title;
    std::string m_path;
    std::string m_icon;
};

class CTournamentLeaderEntryWnd : public CCustomListBoxEntry {
public:
    CTournamentLeaderEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);

    // The character's name and the score (as an unsigned number).
    void SetRow(const LarkmoorTournamentScore& row);
    std::string GetName() const;
    std::string GetScoreText() const;
};

// One leaderboard request on a worker thread: the tournament's best scores, or when it has none
// the five best of all tournaments ("All"). Done once the thread has ended; the client's rows are
// read on the main thread only then.
class CTournamentScoresProcess : public CProcess {
public:
    static constexpr int32_t kType = 210;
    static constexpr uint32_t kFallbackRows = 5;

    CTournamentScoresProcess(LarkmoorClient* client, const std::string& title, uint32_t wanted);
    ~CTournamentScoresProcess() override;

    void OnInitialize() override;
    void OnUpdate(int32_t elapsedMs) override;
    // Asks the exchange to stop and waits for the thread.
    void Kill() override;
    const std::string& GetTitle() const { return m_title; }

private:
    LarkmoorClient* m_client;
    std::string m_title;
    uint32_t m_wanted;
    std::thread m_thread;
    std::atomic<bool> m_done{false};
};

class CTournamentWnd : public classEditFieldWin {
public:
    explicit CTournamentWnd(MWin* parent);
    ~CTournamentWnd() override;

    int32_t Create() override;
    // Every showing lists the tournaments again and asks for the leaderboard.
    void Show() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void ReloadTournaments();
    // Holds the selected tournament's campaign and shows its texts; the leaderboard is asked for.
    void SelectTournament();
    void UpdateDetailsText();
    // Empties the leaderboard and asks the online client for it (nothing without a client or a
    // tournament); the rows come with FillLeaderboard.
    void RefreshLeaderboard();
    // The rows the client holds from the last answer.
    void FillLeaderboard();
    // The new-game setup of the held tournament (only when its file was found).
    void ApplyTournamentSetup();
    void Play();

    CCampaign* GetCampaign() const { return m_campaign; }
    std::vector<CTournamentEntry*> Entries() const;
    std::vector<CTournamentLeaderEntryWnd*> LeaderRows() const;
    CCustomListBox* GetTournamentList() const { return m_grid; }
    CCustomListBox* GetLeaderboard() const { return m_leaderboard; }
    SpinnerWin* GetDifficultySpinner() const { return m_spinner; }
    // How many leaderboard requests this screen has made.
    int32_t GetLeaderboardRequests() const { return m_requests; }
    // The number of rows asked for: the leaderboard's visible rows, at least 10.
    uint32_t WantedRows() const;

private:
    void SetTab(bool statistics);
    std::string ScenarioFilePath() const;

    bool m_created = false;
    CCampaign* m_campaign = nullptr;
    // The chosen tournament's scenario details, read with its title when it is chosen.
    std::string m_scenarioDetails;
    std::map<std::string, std::string> m_paths;
    CCustomListBox* m_grid = nullptr;
    CCustomListBox* m_leaderboard = nullptr;
    SpinnerWin* m_spinner = nullptr;
    std::vector<EditFieldDef> m_iconLayout;
    std::vector<EditFieldDef> m_leaderLayout;
    int32_t m_requests = 0;
    ClickTable m_clicks;
};

CTournamentWnd* GetTournamentScreen();
// Shows the tournament screen when it exists (the race designer's Back in a tournament game).
void ShowTournamentScreen();

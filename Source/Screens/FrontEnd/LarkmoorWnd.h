// The ranking service's screens: the login screen, where the player gives the account's name and
// password (also in a posting mode, when a finished game waits to be posted), and the ranking
// screen, which lists the account's characters with the chosen one's statistics, empire and medals
// and starts a ranked or tournament game with it. Neither talks to the service: they start the
// online client's download and post processes and read what the client holds when a process has
// finished (seen on the screens' ticks).
#pragma once

#include "Online/LarkmoorReplies.h"
#include "Window/CustomListBox.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ComboBoxWin;
class EventSem;
class LarkmoorClient;
struct LarkmoorCredentials;
class CLarkmoorWnd;

// A download of the player's data from the ranking service, one at a time: its process posts the
// event it was given, which the screen polls on its ticks.
class CPlayerDataDownload {
public:
    CPlayerDataDownload();
    ~CPlayerDataDownload();
    // Starts the download; false (nothing started) without a client or while one runs.
    bool Start(LarkmoorClient* client, const LarkmoorCredentials& credentials);
    // True once, on the first poll after the download finished.
    bool Finished();
    bool IsRunning() const { return m_done != nullptr; }
    // The online client's result code of the last download.
    int32_t Result() const { return m_result; }

private:
    std::unique_ptr<EventSem> m_done;
    int32_t m_result = 16;
};

class CLarkmoorMedalsEntryWnd : public CCustomListBoxEntry {
public:
    CLarkmoorMedalsEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache, const std::string& image,
                            const std::string& name);
    std::string GetTitle() const;
};

class CLarkmoorLoginWnd : public classEditFieldWin {
public:
    // The ranking screen to show after a log-in (null in posting mode) and the window Back returns to.
    CLarkmoorLoginWnd(MWin* parent, CLarkmoorWnd* ranking, MWin* returnWindow, bool posting);
    ~CLarkmoorLoginWnd() override;

    int32_t Create() override;
    void Show() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Starts the download of the player data with the entered name and password.
    void Login();
    // What the finished download leads to (result codes of the online client).
    void OnLoginDone();
    // The tick's work: a finished download is taken up.
    void PollLogin();

    bool IsPosting() const { return m_posting; }
    int32_t GetResult() const { return m_download.Result(); }
    bool IsWaiting() const { return m_download.IsRunning(); }
    std::string GetDescriptionText() const;

private:
    // Back: the ranking and game screens close; the window the log-in came from (else the title) shows.
    void GoBack();

    CLarkmoorWnd* m_ranking;
    MWin* m_returnWindow;
    bool m_posting;
    bool m_created = false;
    ClickTable m_clicks;
    CPlayerDataDownload m_download;
};

class CLarkmoorWnd : public classEditFieldWin {
public:
    explicit CLarkmoorWnd(MWin* parent);
    ~CLarkmoorWnd() override;

    int32_t Create() override;
    void Show() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Shows the screen with the client's characters, or hands over to the login screen (always
    // when forced), or back to the title screen when the account has no character.
    void ShowScreen(bool useGameModeCharacter, bool forceLogin);
    // The login screen of that mode, made on first use.
    CLarkmoorLoginWnd* GetLoginWnd(bool posting);
    // Downloads the player data again. Not the window library's Refresh, which runs at every Show:
    // a download started there would run beside the login's own on the one client.
    void RefreshPlayerData();
    void OnUpdateDone();
    void PollUpdate();
    void FillCharacters(LarkmoorClient* client, bool useGameModeCharacter);
    void ShowCharacter(const LarkmoorCharacter& character);

    uint32_t GetSelectedCharacter() const { return m_selected; }
    const std::vector<uint32_t>& GetCharacterIds() const { return m_ids; }
    ComboBoxWin* GetCharacterChoice() const { return m_choice; }
    std::vector<CLarkmoorMedalsEntryWnd*> Medals() const;
    bool IsPlayEnabled() const;
    std::string ShownPortrait() const { return m_portrait; }
    std::string ShownEmpireLogo() const { return m_empireLogo; }

    // The morality text key of section "Common" ("Alignment0" for 99 and above ... "Alignment4" for 0).
    static const char* MoralityKey(uint32_t morality);
    // A picture the client saved into its folder, used only from there; else the fallback.
    static std::string ServicePicture(const std::string& file, const std::string& fallback);

private:
    void Play();

    bool m_created = false;
    ClickTable m_clicks;
    CLarkmoorLoginWnd* m_login = nullptr;
    CLarkmoorLoginWnd* m_postingLogin = nullptr;
    ComboBoxWin* m_choice = nullptr;
    CCustomListBox* m_medals = nullptr;
    std::vector<EditFieldDef> m_medalLayout;
    uint32_t m_selected = 0;
    std::vector<uint32_t> m_ids;
    LarkmoorCharacter m_shown;
    CPlayerDataDownload m_update;
    std::string m_portrait;
    std::string m_empireLogo;
};

CLarkmoorWnd* GetLarkmoorScreen();

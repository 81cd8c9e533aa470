// What the front end's tests share: the content fixture's off-screen device and working folder,
// the shell's services over a fresh shell state with a temporary user folder, the game's texts,
// and recording screens that stand in the creation table's rows.
#pragma once

#include "ContentTestSupport.h"
#include "LogCapture.h"

#include "Battles/TurnProcesses.h"
#include "Core/GameTexts.h"
#include "Foundation/Process.h"
#include "Foundation/StringTable.h"
#include "Foundation/XmlParse.h"
#include "Platform/Os/RegistryStore.h"
#include "Rules/RaceConfig.h"
#include "Rules/RegistryGameFolders.h"
#include "Rules/ShipStyle.h"
#include "Shell/MessageData.h"
#include "Shell/PopupManager.h"
#include "Shell/FrameDriver.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellInput.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "Shell/ShellWorkers.h"
#include "Window/EditFieldWin.h"
#include "Window/TestSupport/ScreenInput.h"
#include "Window/WindowEvents.h"

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A layout window standing in a creation-table row under a class name; counts its showings.
class StandInScreen : public classEditFieldWin {
public:
    explicit StandInScreen(const char* className) : classEditFieldWin(GetDesktopWindow()) {
        SetName(className);
        classEditFieldWin::Hide(1);
        SetCreatedScreen(className, this);
    }
    ~StandInScreen() override {
        GetDesktopWindow()->RemoveChild(this);
        ForgetCreatedScreen(this);
    }
    void Show() override {
        ++shows;
        classEditFieldWin::Show();
    }
    int32_t shows = 0;
};

// The game's folders with mods on and the mod in the folder given.
struct ModFolders : ShellGameFolders {
    explicit ModFolders(std::string folder) : mod(std::move(folder)) {}
    std::string mod;
    std::string GetModFolder() override { return mod; }
    bool ModsEnabled() override { return true; }
};

class FrontEndTest : public ContentScreenFixture {
protected:
    void SetUp() override {
        const char* previous = std::getenv("HALVANE_USER_DIR");
        m_previousUserDir = previous != nullptr ? previous : "";
        m_hadUserDir = previous != nullptr;
        setenv("HALVANE_USER_DIR", m_user.Path().c_str(), 1);
        ResetShellState();
        ClearShellMessages();
        InstallShellServices();
        Shell().popups = std::make_unique<PopupManager>();
        ASSERT_NO_FATAL_FAILURE(Open(1024, 768));
        GameStrings().LoadFiles((ContentDir() + "/Data/English/*.str").c_str());
    }
    void TearDown() override {
        standIns.clear();
        ResetScreenCreation();
        StopShellWorkers();
        ShellEvents().CloseAll();
        ClearShellMessages();
        ResetShellState();
        RemoveShellServices();
        GameStrings().Clear();
        ResetRaceConfigs();
        ContentScreenFixture::TearDown();
        if (m_hadUserDir) {
            setenv("HALVANE_USER_DIR", m_previousUserDir.c_str(), 1);
        } else {
            unsetenv("HALVANE_USER_DIR");
        }
    }
    // Points the registry at a file in the user folder whose game key names base/ there as the
    // game's folder; the test's TearDown points it back (SetRegistryFile("")).
    void UseRegistryBaseFolder() {
        os::testing::SetRegistryFile(m_user.Path() + "/registry.ini");
        ASSERT_TRUE(os::RegistryCreateKey(os::RegistryRoot::LocalMachine, RegistryGameFolders::GetRegistryKey()));
        ASSERT_TRUE(os::RegistryWriteString(os::RegistryRoot::LocalMachine, RegistryGameFolders::GetRegistryKey(),
                                            "Path", m_user.Path() + "/base"));
    }
    // The shipped ship styles of those files, read as the rule data reads them.
    static void LoadShippedShipStyles(std::initializer_list<const char*> files) {
        for (const char* file : files) {
            pugi::xml_document document;
            LoadXmlFile(document, (ContentDir() + "/Data/English/ShipStyles/" + file).c_str(),
                        XmlParseOption::RuleFiles);
            ReadShipStyleFile(document);
        }
    }
    // The processes of a type the game's process manager runs, as T where they are one.
    template <class T = CProcess> static std::vector<T*> ProcessesOf(int32_t type) {
        std::vector<ProcessPtr> list;
        GameProcessManager().GetProcessesOfType(type, list, false, 0);
        std::vector<T*> out;
        for (const ProcessPtr& p : list) {
            if (auto* t = dynamic_cast<T*>(p.Get())) {
                out.push_back(t);
            }
        }
        return out;
    }
    static int32_t CountProcesses(int32_t type) { return static_cast<int32_t>(ProcessesOf(type).size()); }
    // The shipped races, as the rule data loads them, kept as the races first loaded.
    static void LoadShippedRaces() {
        pugi::xml_document document;
        LoadXmlFile(document, (ContentDir() + "/Data/English/RaceConfig.xml").c_str(), XmlParseOption::RuleFiles);
        ReadRaceConfigFile(document, false);
        SaveDefaultRaceConfigs();
    }
    // The texts of the popups queued so far, in order.
    static std::vector<std::string> QueuedTexts() {
        std::vector<std::string> texts;
        if (PopupManager* popups = Shell().popups.get()) {
            for (size_t i = 0; i < popups->Count(); ++i) {
                const CMessageData* m = popups->RequestAt(i).Message;
                texts.push_back(m != nullptr ? m->text : std::string());
            }
        }
        return texts;
    }
    static bool Queued(const char* table, const char* key) {
        const std::string text = GameString(table, key);
        for (const std::string& t : QueuedTexts()) {
            if (t == text) {
                return true;
            }
        }
        return false;
    }
    StandInScreen* StandIn(const char* className) {
        standIns.push_back(std::make_unique<StandInScreen>(className));
        return standIns.back().get();
    }
    // The screens are made: the game-windows event is signalled.
    void MarkScreensCreated() {
        ShellEvents().Create(kGameWindowsCreatedEvent);
        ShellEvents().Signal(kGameWindowsCreatedEvent);
    }
    // A player's click on a control through the input path: 1 when a player could click it there,
    // else 0 and the test fails.
    static int32_t Click(classEditFieldWin& screen, uint32_t control) { return ClickControl(screen, control) ? 1 : 0; }
    static bool Visible(MWin* w) { return w != nullptr && w->IsHiddenInTree() == 0; }
    // The player opens the save screen from the game menu: the menu comes up through the popup
    // queue and a click on its Load button asks for the save screen.
    static void OpenSaveScreenFromGameMenu(classEditFieldWin& menu, MWin& saves) {
        QueueOptions();
        Shell().popups->Update();
        ASSERT_TRUE(Visible(&menu));
        ASSERT_TRUE(ClickControl(menu, "Options_Button_Load"));
        for (int i = 0; i < 3 && !Visible(&saves); ++i) {
            Shell().popups->Update();
        }
        ASSERT_TRUE(Visible(&saves));
    }
    static bool Disabled(classEditFieldWin& screen, uint32_t control) {
        MWin* w = screen.GetField(control);
        return w == nullptr || w->IsDisabled() != 0;
    }

    TempFolder m_user;
    LogCapture capture;
    std::vector<std::unique_ptr<StandInScreen>> standIns;

private:
    std::string m_previousUserDir;
    bool m_hadUserDir = false;
};

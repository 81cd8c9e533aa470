// Recording screens for the popup tests: layout windows that stand in the creation table's rows
// under their class names and count how often they are shown; a fixture that makes a popup
// manager and removes the screens again.
#pragma once

#include "ShellTestSupport.h"

#include "Shell/MessageData.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Window/EditFieldWin.h"

#include <memory>
#include <string>
#include <vector>

class ShowCountingScreen : public classEditFieldWin {
public:
    explicit ShowCountingScreen(const char* className) : classEditFieldWin(GetDesktopWindow()), m_class(className) {
        SetName(className);
        classEditFieldWin::Hide(1);
        SetCreatedScreen(className, this);
    }
    void Show() override {
        ++shows;
        classEditFieldWin::Show();
    }
    void SetPopup(int32_t on) override {
        ++raises;
        classEditFieldWin::SetPopup(on);
    }
    int32_t shows = 0;
    int32_t raises = 0;

private:
    std::string m_class;
};

// A record that remembers its answer and its deletion.
class RecordingMessage : public CMessageData {
public:
    struct Log {
        int32_t answers = 0;
        int32_t lastAnswer = 0;
        std::string lastEntry;
        int32_t deleted = 0;
    };
    explicit RecordingMessage(Log* log) : m_log(log) {}
    ~RecordingMessage() override { ++m_log->deleted; }
    void OnResult(const std::string& entryText, int32_t answer) override {
        ++m_log->answers;
        m_log->lastAnswer = answer;
        m_log->lastEntry = entryText;
    }

private:
    Log* m_log;
};

class PopupTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Shell().popups = std::make_unique<PopupManager>();
    }
    void TearDown() override {
        Shell().popups.reset();
        for (MWin* screen : m_screens) {
            GetDesktopWindow()->RemoveChild(screen);
            delete screen;
        }
        m_screens.clear();
        ResetScreenCreation();
        ShellTest::TearDown();
    }
    PopupManager& Popups() { return *Shell().popups; }
    ShowCountingScreen* MakeScreen(const char* className) {
        auto* screen = new ShowCountingScreen(className);
        m_screens.push_back(screen);
        return screen;
    }
    // A screen outside the creation table (the title screen).
    ShowCountingScreen* MakeLooseScreen(const char* name) {
        auto* screen = new ShowCountingScreen(name);
        m_screens.push_back(screen);
        return screen;
    }
    template <typename T> T* Adopt(T* window) {
        m_screens.push_back(window);
        return window;
    }
    std::vector<int32_t> Kinds() const {
        std::vector<int32_t> kinds;
        for (size_t i = 0; i < Shell().popups->Count(); ++i) {
            kinds.push_back(Shell().popups->KindAt(i));
        }
        return kinds;
    }

    std::vector<MWin*> m_screens;
};

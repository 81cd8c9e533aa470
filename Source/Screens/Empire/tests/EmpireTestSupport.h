// What the empire screens' tests share: a seeded computer game on the default content with slot 0
// as the player, over the shell fixture (user folder, services, device, texts, captured log); and
// the civilization manager or the domestic screen made, tinted and shown over it.
#pragma once

#include "ShellGameFixture.h"

#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Screens/Empire/CivManagerWnd.h"
#include "Screens/Empire/DomesticWnd.h"
#include "Shell/ScreenCreation.h"
#include "TestSupport/ComputerTestGame.h"

#include "Window/TestSupport/ScreenInput.h"
#include "Window/WindowEvents.h"

#include <memory>

class EmpireScreenTest : public ShellGameFixture {
protected:
    void SetUp() override {
        EnterUserFolder();
        ComputerTestGameSetup setup;
        setup.civilizations = Civilizations();
        setup.seed = 11;
        setup.generatedMajors = GeneratedMajors();
        // The texts before the game, as the program loads them: the galaxy module takes the
        // currency's name from them when it starts.
        setup.textFiles = ContentDir() + "/Data/English/*.str";
        game = std::make_unique<ComputerTestGame>(setup);
        ASSERT_NO_FATAL_FAILURE(PlayBeforeTheShell());
        ASSERT_NO_FATAL_FAILURE(OpenShell());
        civ = game->Galaxy().GetCivilization(0);
        ASSERT_NE(civ, nullptr);
    }
    void TearDown() override {
        CloseScreen(domestic);
        CloseScreen(manager);
        ShellGameFixture::TearDown();
    }
    // Whether the galaxy generation places the majors itself (with their starting ships and
    // designs) instead of the fixture.
    virtual bool GeneratedMajors() const { return false; }
    // Turns a test plays on the seeded game before the shell's services are installed.
    virtual void PlayBeforeTheShell() {}
    // How many civilizations the seeded game has.
    virtual int32_t Civilizations() const { return 3; }
    // A screen made as the shell makes it (under its class name), tinted for a new game and shown.
    template <class Screen> void OpenScreen(std::unique_ptr<Screen>& screen, const char* className) {
        screen = std::make_unique<Screen>(GetDesktopWindow());
        SetCreatedScreen(className, screen.get());
        ASSERT_EQ(screen->CreateSprite(device.Get()), gfx::kOk);
        screen->SetTintPending(1);
        screen->ApplyTint();
        screen->Show();
    }
    template <class Screen> void CloseScreen(std::unique_ptr<Screen>& screen) {
        if (screen) {
            GetDesktopWindow()->RemoveChild(screen.get());
            screen.reset();
        }
    }
    void OpenManager() { OpenScreen(manager, "CCivManagerWnd"); }
    void OpenDomestic() { OpenScreen(domestic, "CDomesticWnd"); }
    void CloseDomestic() { CloseScreen(domestic); }
    // A player's click on a control of a window (a double or right click for those button kinds)
    // through the input path: 1 when a player could click it there, else 0 and the test fails.
    static int32_t Click(classEditFieldWin& window, const char* control, uint32_t kind = wevent::ButtonClicked) {
        const bool sent = kind == wevent::ButtonDoubleClicked  ? DoubleClickControl(window, control)
                          : kind == wevent::ButtonRightClicked ? RightClickControl(window, control)
                                                               : ClickControl(window, control);
        return sent ? 1 : 0;
    }
    classCivilization* civ = nullptr;
    std::unique_ptr<CCivManagerWnd> manager;
    std::unique_ptr<CDomesticWnd> domestic;
};

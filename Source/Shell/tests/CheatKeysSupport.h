// The cheat keys as a player reaches them: the program's key maps, the desktop's key handling and
// the main screen that binds them with the cheat keys on; a command's key pressed on the keyboard.
#pragma once

#include "MapView/GameScreen.h"
#include "MapView/GameScreenShell.h"
#include "Shell/DesktopEvents.h"
#include "Shell/GameScreenLink.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "Window/KeyMapManager.h"
#include "Window/MWin.h"
#include "Window/TestSupport/ScreenInput.h"
#include "Window/WindowEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <memory>

class CheatKeysMainScreen {
public:
    void Open() {
        ResetShellState();
        Shell().switches.cheat = 1;
        Shell().popups = std::make_unique<PopupManager>();
        SetKeyMapManager(&keys);
        CreateGameKeyMaps(keys);
        GetDesktopWindow()->SetEventCallback(&DesktopEventHandler);
        RegisterGameScreen();
        screen = std::make_unique<CGameScreen>(GetDesktopWindow());
        screen->ActivateKeyMap();
    }
    void Close() {
        ResetShellState();
        if (screen) {
            GetDesktopWindow()->RemoveChild(screen.get());
            screen.reset();
        }
        InstallGameScreenShell(nullptr);
        ResetScreenCreation();
        GetDesktopWindow()->SetEventCallback(nullptr);
        SetKeyMapManager(nullptr);
    }

    KeyMapManager keys;
    std::unique_ptr<CGameScreen> screen;
};

// The command's key of the cheat key table, pressed and released on the keyboard.
inline void PressCheatKey(uint32_t command) {
    for (const KeyBindingEntry* b = CheatKeyTable(); b->flags != -1; ++b) {
        if (static_cast<uint32_t>(b->command) == command) {
            uint16_t mods = 0;
            mods |= (b->modifiers & wkey::CtrlBit) != 0 ? KMOD_LCTRL : 0;
            mods |= (b->modifiers & wkey::ShiftBit) != 0 ? KMOD_LSHIFT : 0;
            EXPECT_TRUE(KeyPress(std::tolower(b->key), mods)) << std::hex << command;
            return;
        }
    }
    ADD_FAILURE() << "no key for command " << std::hex << command;
}

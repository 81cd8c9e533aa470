// The shell's side of input and messages: SDL events go to the input translator (mouse and keys
// for the desktop root), window events to activation and shutdown, and the shell's own messages
// (close, quit, application messages of 0x0400-0x7FFF) through one queue that any thread may post
// to and the main thread drains.
#pragma once

#include <cstdint>

union SDL_Event;

enum class ShellMessageKind : uint32_t { Close, Quit, App };

struct ShellMessage {
    ShellMessageKind kind = ShellMessageKind::App;
    uint32_t message = 0; // App: 0x0400-0x7FFF
    uintptr_t wParam = 0;
    uintptr_t lParam = 0;
};

void PostShellMessage(const ShellMessage& message);
// Posts an application message to the window tree (any thread).
void PostAppMessage(uint32_t message, uintptr_t wParam, uintptr_t lParam);
// Takes one message: the shell's queue first, then SDL's. 1 when one was handled, 0 when none was
// waiting, -1 when it was the quit message.
int32_t HandleNextMessage();
// Whether the player's mouse, keys and typing wait in the queue: while the computer players plan
// the turn just begun and the culture pass runs, and until what they asked of the interface has been
// handed over. The workers read and change the ships, planets and civilizations the player's orders
// touch, so the order of the two would otherwise depend on the machine's pace; held, the player's
// input always comes after the passes. The screens go on drawing meanwhile.
bool IsPlayerInputHeld();
// Handles one SDL event; the translator's or the window's answer.
int32_t HandleShellEvent(const SDL_Event& event);
// Hands an application message to the desktop root's window tree: the answer of the tree.
int32_t DispatchAppMessage(uint32_t code, uintptr_t wParam, uintptr_t lParam);
// Drops the queue (tests).
void ClearShellMessages();

void SetSoftwareCursor(int32_t on);
void RefreshCursor();
void SetSoundActive(int32_t active);

// Input events, window events and the shell's message queue.
#include "Shell/ShellInput.h"

#include "Foundation/DebugLog.h"
#include "Foundation/SoundManager.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Shell/FrameDriver.h"
#include "Shell/ShellState.h"
#include "Shell/Shutdown.h"
#include "Window/AnimatedCursor.h"
#include "Window/EventRouting.h"
#include "Window/InputTranslator.h"
#include "Window/MWin.h"
#include "Window/WindowEvents.h"

#include <SDL.h>

#include <deque>
#include <mutex>

namespace {
// Turns whatever is waiting into work for the main thread, one message per call of
// HandleNextMessage. The shell's own queue, filled through PostShellMessage and guarded by a lock,
// is emptied first; then one SDL event is taken and given to HandleShellEvent. Closing, focus,
// Print Screen and the end of a movie are dealt with there, and the rest goes to the input
// translator. While the workers still run, TakeNextEvent leaves the player's input in SDL's queue.
// Focus changes also pause or resume the music.
constexpr uint32_t kFirstAppMessage = 0x0400, kLastAppMessage = 0x7FFF;
constexpr uint32_t kPrintScreenCode = 44;

// Held for every read and change of g_messages, since posting may come from any thread.
std::mutex g_messageLock;
std::deque<ShellMessage> g_messages;

// The lock covers just the copy and the pop. The message is handled after it is released, so a
// handler may post again without blocking on itself.
bool TakeShellMessage(ShellMessage& out) {
    std::lock_guard<std::mutex> guard(g_messageLock);
    if (g_messages.empty()) {
        return false;
    }
    out = g_messages.front();
    g_messages.pop_front();
    return true;
}

// The translator gives Print Screen no key code; the desktop takes it as code 44 (screenshots).
int32_t SendPrintScreen(bool down) {
    MWin* root = GetDesktopWindow();
    WindowEventCallback callback = root->GetEventCallback();
    if (callback == nullptr) {
        return 0;
    }
    SDL_Keymod state = SDL_GetModState();
    uint32_t mods = ((state & KMOD_CTRL) != 0 ? wkey::CtrlBit : 0u) | ((state & KMOD_SHIFT) != 0 ? wkey::ShiftBit : 0u);
    // The modifier bits go into the upper half and the Ctrl bit is repeated in the lower half
    // beside the key code; with no modifier held the value is plain 44.
    EventParam p1 = mods << 16 | (mods & wkey::CtrlBit) | kPrintScreenCode;
    return callback(root, EventCode(down ? wevent::KeyDown : wevent::KeyUp), p1, down ? mods : 0);
}

void SetActive(int32_t active) {
    Shell().appActive = active;
    SetSoundActive(active);
}

// The next SDL event to handle: while the player's input is held only the window's own events
// (quit, close, focus, the end of a movie), the input staying queued in its order.
bool TakeNextEvent(SDL_Event& event) {
    if (!IsPlayerInputHeld()) {
        return SDL_PollEvent(&event) != 0;
    }
    // SDL_PeepEvents does not gather new events from the system as SDL_PollEvent does, so they are
    // pumped first.
    SDL_PumpEvents();
    // The two ranges leave out all types from SDL_KEYDOWN up to just below SDL_USEREVENT.
    // Comparing with > 0 also treats SDL's error answer of -1 as no event.
    return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_KEYDOWN - 1) > 0 ||
           SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_USEREVENT, SDL_LASTEVENT) > 0;
}
} // namespace

bool IsPlayerInputHeld() {
    const classGalaxy* galaxy = GetGalaxy();
    // Without a galaxy or a game in progress nothing is held, so the front end's input flows
    // freely.
    return galaxy != nullptr && IsGameInProgress() && galaxy->WorkerPassesPending();
}

void PostShellMessage(const ShellMessage& message) {
    std::lock_guard<std::mutex> guard(g_messageLock);
    g_messages.push_back(message);
}

void PostAppMessage(uint32_t message, uintptr_t wParam, uintptr_t lParam) {
    PostShellMessage(ShellMessage{ShellMessageKind::App, message, wParam, lParam});
}

void ClearShellMessages() {
    std::lock_guard<std::mutex> guard(g_messageLock);
    g_messages.clear();
}

int32_t DispatchAppMessage(uint32_t code, uintptr_t wParam, uintptr_t lParam) {
    // The message number sits in the upper 16 bits; the lower half is cleared before the window
    // tree sees it.
    return DispatchWindowEvent(GetDesktopWindow(), code & 0xFFFF0000u, wParam, lParam);
}

int32_t HandleNextMessage() {
    ShellMessage message;
    if (TakeShellMessage(message)) {
        switch (message.kind) {
        case ShellMessageKind::Quit:
            Shell().quitCode = static_cast<int32_t>(message.wParam);
            return -1;
        case ShellMessageKind::Close:
            OnCloseWindow();
            return 1;
        case ShellMessageKind::App:
            // After the quit request the window tree no longer receives them.
            if (Shell().closing == 0 && message.message >= kFirstAppMessage && message.message <= kLastAppMessage) {
                // Message 0x0400 becomes the code 0x04000000. The upper limit of 0x7FFF keeps the
                // shifted value clear of the sign bit.
                DispatchAppMessage(message.message << 16, message.wParam, message.lParam);
            }
            return 1;
        }
        return 1;
    }
    SDL_Event event;
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0 || !TakeNextEvent(event)) {
        return 0;
    }
    HandleShellEvent(event);
    return 1;
}

int32_t HandleShellEvent(const SDL_Event& event) {
    ShellState& shell = Shell();
    switch (event.type) {
    case SDL_QUIT:
        // Quit and window close can both arrive for one request; once closing is set, the second
        // does nothing.
        if (shell.closing == 0) {
            OnCloseWindow();
        }
        return 1;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            if (shell.closing == 0) {
                OnCloseWindow();
            }
            return 1;
        }
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            SetActive(1);
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            SetActive(0);
        }
        // Focus and other window events still reach the translator at the end.
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.type == SDL_KEYUP && event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0) {
            DebugMessage("Alt-Enter received.");
        }
        if (event.key.keysym.sym == SDLK_PRINTSCREEN) {
            return SendPrintScreen(event.type == SDL_KEYDOWN);
        }
        break;
    case SDL_USEREVENT:
        // A movie window without an owner reports the end of its movie to the main window; the
        // desktop's handler hides the full-screen movie and goes on with the start-up.
        if (event.user.code == static_cast<int32_t>(wevent::MovieEnded) ||
            event.user.code == static_cast<int32_t>(wevent::MovieSkipped)) {
            if (shell.closing == 0) {
                DispatchAppMessage(EventCode(static_cast<uint32_t>(event.user.code)), 0, 0);
            }
            return 1;
        }
        break;
    case SDL_MOUSEMOTION: {
        int32_t result = shell.input ? shell.input->HandleEvent(event) : 0;
        // The cursor's place is read from the translator, so the motion must be handed over first.
        RefreshCursor();
        return result;
    }
    default:
        break;
    }
    return shell.input ? shell.input->HandleEvent(event) : 0;
}

void SetSoftwareCursor(int32_t on) {
    ShellState& shell = Shell();
    shell.switches.softwareCursor = on;
    if (shell.input) {
        shell.input->SetAnimatedCursor(on != 0 ? shell.animatedCursor.get() : nullptr);
    }
    // SDL's own cursor can be restored only while its video part is running.
    if (on == 0 && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_ShowCursor(SDL_ENABLE);
    }
}

void RefreshCursor() {
    ShellState& shell = Shell();
    if (shell.switches.softwareCursor == 0 || !shell.animatedCursor || shell.window == nullptr) {
        return;
    }
    int16_t x = 0, y = 0;
    shell.input->GetMousePosition(&x, &y);
    shell.animatedCursor->SetPosition(x, y, false, shell.window);
}

void SetSoundActive(int32_t active) {
    SoundManager* sound = Shell().sound.get();
    if (sound == nullptr) {
        return;
    }
    // Either kind of music counts as playing, so a repeated focus event neither resumes nor pauses
    // twice.
    bool playing = sound->IsMusicPlaying() || sound->IsEventMusicPlaying();
    if (active != 0 && !playing) {
        sound->ResumeMusic();
    } else if (active == 0 && playing) {
        sound->Pause(SoundManager::kAllMusic);
    }
}

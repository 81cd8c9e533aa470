// The scripted player's actions on the running program.
#include "ScriptedPlayer.h"

#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/XRObject.h"
#include "MapView/3DWindow.h"
#include "MapView/GameScreen.h"
#include "Platform/Os/Clock.h"
#include "Rendra/Camera.h"
#include "Screens/Research/ShipDesignScreen.h"
#include "Screens/Research/ShipDesignWindow.h"
#include "Shell/DesktopEvents.h"
#include "Shell/FrameDriver.h"
#include "Shell/ShellInput.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Turn/TurnDigest.h"
#include "Window/ComboBoxWin.h"
#include "Window/CustomListBox.h"
#include "Window/EventRouting.h"
#include "Window/ListBoxWin.h"
#include "Window/MWin.h"
#include "Window/PushButtonWin.h"
#include "Window/SliderWin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

// Whether window is ancestor or the window itself.
bool IsWithin(const MWin* window, const MWin* ancestor) {
    for (const MWin* w = window; w != nullptr; w = w->GetParent()) {
        if (w == ancestor) {
            return true;
        }
    }
    return false;
}

void CollectShownByName(MWin* window, const std::string& name, std::vector<MWin*>& found) {
    if (window == nullptr || window->IsHiddenInTree() != 0) {
        return;
    }
    if (name == window->GetName()) {
        found.push_back(window);
    }
    for (int i = 0; i < window->ChildCount(); ++i) {
        CollectShownByName(window->GetChildLocked(i), name, found);
    }
}

void CentreOf(MWin* window, int32_t* x, int32_t* y) {
    const WindowRect& rect = window->GetScreenRect();
    *x = (rect.left + rect.right) / 2;
    *y = (rect.top + rect.bottom) / 2;
}

// The screen (a window of the desktop's own) that holds the window.
const MWin* ScreenOf(const MWin* window) {
    const MWin* root = GetDesktopWindow();
    while (window != nullptr && window->GetParent() != nullptr && window->GetParent() != root) {
        window = window->GetParent();
    }
    return window;
}

// For a failure's message: what a click at the point reaches instead of the control, by its name
// and its screen's, or nothing when it reaches the control.
std::string CoverNote(int32_t x, int32_t y, const MWin* control) {
    const MWin* reached = GetDesktopWindow()->WindowAtPoint(x, y);
    if (IsWithin(reached, control)) {
        return {};
    }
    if (reached == nullptr) {
        return " (nothing takes a click there)";
    }
    const MWin* screen = ScreenOf(reached);
    return std::string(" (covered by ") + reached->GetName() +
           (screen != nullptr && screen != reached ? std::string(" of ") + screen->GetName() : std::string()) + ")";
}

// What a click at the control's centre reaches: the control itself or one of its parts.
bool ReachesControl(MWin* control) {
    int32_t x = 0, y = 0;
    CentreOf(control, &x, &y);
    return IsWithin(GetDesktopWindow()->WindowAtPoint(x, y), control);
}

// The names a popup's answering button carries (or its label reads), in the order a player looks
// for them. A popup
// whose only way out is named Cancel (a random event's Done) is left by it last.
constexpr const char* kAnswerWords[] = {"_OK", "Done", "Close", "Accept", "Continue", "Vote", "Cancel"};
// The name parts of a choice a popup wants made before it can be answered (a random event's
// options, the ethics dialog's alignments).
constexpr const char* kChoiceWords[] = {"CheckBox", "Align_Button"};

// The first shown list of the popup with entries (a council's options), or null.
CCustomListBox* FirstListWithEntries(MWin* window) {
    if (window == nullptr || window->IsHiddenInTree() != 0) {
        return nullptr;
    }
    if (auto* list = dynamic_cast<CCustomListBox*>(window); list != nullptr && list->GetEntryCount() > 0) {
        return list;
    }
    for (int i = 0; i < window->ChildCount(); ++i) {
        if (CCustomListBox* list = FirstListWithEntries(window->GetChildLocked(i))) {
            return list;
        }
    }
    return nullptr;
}

void CollectAnswerButtons(MWin* window, const char* word, std::vector<MWin*>& found) {
    if (window == nullptr || window->IsHiddenInTree() != 0) {
        return;
    }
    // The button named with the word, or one that reads it (the research headline's Done).
    const std::string label = word[0] == '_' ? word + 1 : word;
    if (dynamic_cast<PushButtonWin*>(window) != nullptr && window->IsDisabled() == 0 &&
        (std::string(window->GetName()).find(word) != std::string::npos || window->GetText() == label)) {
        found.push_back(window);
    }
    for (int i = 0; i < window->ChildCount(); ++i) {
        CollectAnswerButtons(window->GetChildLocked(i), word, found);
    }
}

// The layout name of the first button named with the word that a click reaches, or empty.
std::string ReachableButtonOf(MWin* popup, const char* word) {
    std::vector<MWin*> found;
    CollectAnswerButtons(popup, word, found);
    for (MWin* button : found) {
        if (ReachesControl(button)) {
            return button->GetName();
        }
    }
    return {};
}

// The layout name of the control a popup is answered by, or empty.
std::string AnswerButtonOf(MWin* popup) {
    for (const char* word : kAnswerWords) {
        if (std::string name = ReachableButtonOf(popup, word); !name.empty()) {
            return name;
        }
    }
    return {};
}

} // namespace

ScriptedPlayer::ScriptedPlayer(std::string shotsFolder) : m_shots(std::move(shotsFolder)) {
    std::error_code ignored;
    std::filesystem::remove_all(m_shots, ignored);
    std::filesystem::create_directories(m_shots);
}

void ScriptedPlayer::PlayAtFixedPace(int64_t frameNanoseconds) {
    m_frameNanoseconds = frameNanoseconds;
    os::testing::SetFakeClock(frameNanoseconds > 0 ? &m_clock : nullptr);
}

bool ScriptedPlayer::StepFrame(bool waitForPasses) {
    if (!RunLoopPass()) {
        ADD_FAILURE() << "the program's loop ended";
        return false;
    }
    if (m_frameNanoseconds > 0 && waitForPasses) {
        // A pass of the workers under way ends before the next frame, and the clock moves one
        // frame's step: what the frames show then stands where it stood at the same frame of the
        // same game played before, however fast the machine ran.
        const auto start = std::chrono::steady_clock::now();
        const classGalaxy* galaxy = GetGalaxy();
        while (galaxy != nullptr && (galaxy->aiDone.load() == 0 || galaxy->cultureDone.load() == 0)) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(kMostPassSeconds)) {
                ADD_FAILURE() << "the workers' pass did not end within " << kMostPassSeconds << " seconds";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    m_clock += m_frameNanoseconds;
    if (m_frameObserver) {
        m_frameObserver();
    }
    return true;
}

bool ScriptedPlayer::StepFrames(int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
        if (!StepFrame()) {
            return false;
        }
    }
    // While the game holds the player's input (the computer players plan the turn just begun) the
    // hands wait with it, as a player sees the game take no clicks: what they look at next and act
    // on comes after the passes.
    while (IsPlayerInputHeld()) {
        if (!StepFrame()) {
            return false;
        }
    }
    return true;
}

bool ScriptedPlayer::StepFramesWhilePassesRun(int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
        if (!StepFrame(false)) {
            return false;
        }
    }
    return true;
}

bool ScriptedPlayer::StepUntil(const std::function<bool()>& done, int32_t maxFrames) {
    for (int32_t i = 0; i < maxFrames; ++i) {
        if (done()) {
            return true;
        }
        if (!StepFrames(1)) {
            return false;
        }
    }
    return done();
}

MWin* ScriptedPlayer::FindControl(const std::string& name) const {
    std::vector<MWin*> shown;
    CollectShownByName(GetDesktopWindow(), name, shown);
    if (shown.size() > 1) {
        for (MWin* control : shown) {
            if (ReachesControl(control)) {
                return control;
            }
        }
    }
    return shown.empty() ? nullptr : shown.front();
}

MWin* ScriptedPlayer::WaitForControl(const std::string& name, int32_t maxFrames) {
    MWin* control = nullptr;
    StepUntil(
        [&] {
            control = FindControl(name);
            return control != nullptr && control->IsDisabled() == 0;
        },
        maxFrames);
    if (control == nullptr || control->IsDisabled() != 0) {
        // What the player saw instead, for whoever reads the failure.
        Shot("waited-for-" + name);
        return nullptr;
    }
    return control;
}

bool ScriptedPlayer::IsReachable(const std::string& name) const {
    MWin* control = FindControl(name);
    return control != nullptr && ReachesControl(control);
}

MWin* ScriptedPlayer::ReachableControl(const std::string& name, int32_t waitFrames, int32_t* x, int32_t* y) {
    MWin* control = WaitForControl(name, waitFrames);
    if (control == nullptr) {
        ADD_FAILURE() << name << (FindControl(name) != nullptr ? " stays disabled" : " is not shown");
        return nullptr;
    }
    CentreOf(control, x, y);
    MWin* reached = GetDesktopWindow()->WindowAtPoint(*x, *y);
    if (!IsWithin(reached, control)) {
        ADD_FAILURE() << name << " at (" << *x << ", " << *y << ") is covered by "
                      << (reached != nullptr ? reached->GetName() : "nothing");
        Shot("covered-" + name);
        return nullptr;
    }
    return control;
}

bool ScriptedPlayer::ClickControlWith(const std::string& name, uint8_t button, int32_t waitFrames) {
    int32_t x = 0, y = 0;
    if (ReachableControl(name, waitFrames, &x, &y) == nullptr) {
        return false;
    }
    ClickAt(x, y, button);
    return true;
}

bool ScriptedPlayer::ClickControl(const std::string& name, int32_t waitFrames) {
    return ClickControlWith(name, SDL_BUTTON_LEFT, waitFrames);
}

bool ScriptedPlayer::RightClickControl(const std::string& name, int32_t waitFrames) {
    return ClickControlWith(name, SDL_BUTTON_RIGHT, waitFrames);
}

bool ScriptedPlayer::ClickListEntry(const std::string& list, int32_t index, uint8_t clicks) {
    auto* box = dynamic_cast<CCustomListBox*>(WaitForControl(list));
    if (box == nullptr) {
        ADD_FAILURE() << list << " is not a shown list";
        return false;
    }
    MWin* entry = box->GetEntry(index);
    if (entry == nullptr) {
        ADD_FAILURE() << list << " has " << box->GetEntryCount() << " entries, none at " << index;
        return false;
    }
    int32_t x = 0, y = 0;
    CentreOf(entry, &x, &y);
    // The list takes the pointer and hands it to the entry under it.
    if (entry->IsHiddenInTree() != 0 || !IsWithin(GetDesktopWindow()->WindowAtPoint(x, y), box) ||
        box->EntryAtPoint(x, y) != entry) {
        ADD_FAILURE() << list << "'s entry " << index << " is scrolled away or covered" << CoverNote(x, y, box);
        return false;
    }
    ClickAt(x, y, SDL_BUTTON_LEFT, 1);
    if (clicks == 2) {
        PushMouseButton(x, y, SDL_BUTTON_LEFT, true, 2);
        PushMouseButton(x, y, SDL_BUTTON_LEFT, false, 2);
    }
    return true;
}

bool ScriptedPlayer::ChooseInComboBox(const std::string& name, const std::string& text) {
    auto* combo = dynamic_cast<ComboBoxWin*>(WaitForControl(name));
    if (combo == nullptr || combo->GetButton() == nullptr || combo->GetList() == nullptr) {
        ADD_FAILURE() << name << " is not a shown combo box";
        return false;
    }
    int32_t x = 0, y = 0;
    CentreOf(combo->GetButton(), &x, &y);
    ClickAt(x, y, SDL_BUTTON_LEFT, 1);
    ListBoxWin* list = combo->GetList();
    if (!StepUntil([list] { return list->IsHiddenInTree() == 0; }, kControlWaitFrames)) {
        ADD_FAILURE() << name << "'s list did not open";
        return false;
    }
    int32_t index = -1;
    for (int32_t i = 0; i < list->GetItemCount() && index < 0; ++i) {
        const ListBoxItem* item = list->ItemAtIndex(i);
        if (item != nullptr && text == list->ColumnText(*item, 0)) {
            index = i;
        }
    }
    if (index < 0) {
        ADD_FAILURE() << name << " offers no " << text;
        return false;
    }
    // The list's rows are one line each, from its top item down.
    const int32_t row = index - list->GetTopIndex();
    if (row < 0 || row >= list->GetVisibleLines()) {
        ADD_FAILURE() << name << "'s row " << text << " is scrolled away";
        return false;
    }
    const WindowRect& rect = list->GetScreenRect();
    x = (rect.left + rect.right) / 2;
    y = rect.top + list->GetTextOffsetY() + row * list->GetLineHeight() + list->GetLineHeight() / 2;
    if (!IsWithin(GetDesktopWindow()->WindowAtPoint(x, y), list)) {
        ADD_FAILURE() << name << "'s row " << text << " is covered" << CoverNote(x, y, list);
        return false;
    }
    ClickAt(x, y, SDL_BUTTON_LEFT, 1);
    StepFrames(2);
    const char* shown = combo->GetSelectedText();
    if (shown == nullptr || text != shown) {
        ADD_FAILURE() << name << " shows " << (shown != nullptr ? shown : "nothing") << " after " << text
                      << " was clicked";
        return false;
    }
    return true;
}

bool ScriptedPlayer::DragControl(const std::string& name, int32_t toX, int32_t toY) {
    int32_t x = 0, y = 0;
    if (ReachableControl(name, kControlWaitFrames, &x, &y) == nullptr) {
        return false;
    }
    Drag(x, y, toX, toY);
    return true;
}

bool ScriptedPlayer::DragSlider(const std::string& name, float fraction) {
    int32_t x = 0, y = 0;
    auto* slider = dynamic_cast<SliderWin*>(ReachableControl(name, kControlWaitFrames, &x, &y));
    if (slider == nullptr) {
        ADD_FAILURE() << name << " is no slider a player can reach";
        return false;
    }
    int32_t start = 0, end = 0;
    slider->GetThumbGrabSpan(&start, &end);
    const WindowRect& rect = slider->GetScreenRect();
    const auto along = static_cast<int32_t>(fraction * static_cast<float>(slider->GetTrackLength()));
    if (slider->IsHorizontal()) {
        Drag(rect.left + (start + end) / 2, y, rect.left + along, y);
    } else {
        Drag(x, rect.top + (start + end) / 2, x, rect.top + along);
    }
    return true;
}

void ScriptedPlayer::Drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    MoveMouse(fromX, fromY);
    PushMouseButton(fromX, fromY, SDL_BUTTON_LEFT, true, 1);
    // The hand moves in a few steps, as a mouse reports a drag: the window library starts the drag
    // on the first step and carries it over whatever lies between.
    constexpr int32_t kDragSteps = 4;
    for (int32_t step = 1; step <= kDragSteps; ++step) {
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.state = SDL_BUTTON_LMASK;
        motion.motion.x = fromX + (toX - fromX) * step / kDragSteps;
        motion.motion.y = fromY + (toY - fromY) * step / kDragSteps;
        SDL_PushEvent(&motion);
        StepFrames(kFramesPerInput);
    }
    PushMouseButton(toX, toY, SDL_BUTTON_LEFT, false, 1);
}

int32_t ScriptedPlayer::FindListEntry(const std::string& list, const std::function<bool(MWin& entry)>& takes) {
    auto* box = dynamic_cast<CCustomListBox*>(WaitForControl(list));
    if (box == nullptr) {
        ADD_FAILURE() << list << " is not a shown list";
        return -1;
    }
    for (int32_t i = 0; i < box->GetEntryCount(); ++i) {
        if (MWin* entry = box->GetEntry(i); entry != nullptr && takes(*entry)) {
            return i;
        }
    }
    ADD_FAILURE() << list << " has no such entry among its " << box->GetEntryCount();
    return -1;
}

bool ScriptedPlayer::DragListEntry(const std::string& list, int32_t index, int32_t toX, int32_t toY) {
    auto* box = dynamic_cast<CCustomListBox*>(WaitForControl(list));
    if (box == nullptr) {
        ADD_FAILURE() << list << " is not a shown list";
        return false;
    }
    MWin* entry = box->GetEntry(index);
    if (entry == nullptr) {
        ADD_FAILURE() << list << " has " << box->GetEntryCount() << " entries, none at " << index;
        return false;
    }
    int32_t x = 0, y = 0;
    CentreOf(entry, &x, &y);
    if (entry->IsHiddenInTree() != 0 || !IsWithin(GetDesktopWindow()->WindowAtPoint(x, y), box) ||
        box->EntryAtPoint(x, y) != entry) {
        ADD_FAILURE() << list << "'s entry " << index << " is scrolled away or covered";
        return false;
    }
    Drag(x, y, toX, toY);
    return true;
}

bool ScriptedPlayer::DesignHardpointPoint(char letter, int32_t* x, int32_t* y, std::string* hardpoint) {
    auto* screen = dynamic_cast<CShipDesignScreen*>(FindCreatedScreen("CShipDesignScreen"));
    CShipDesignWindow* view = screen != nullptr ? screen->GetView() : nullptr;
    if (view == nullptr || view->IsHiddenInTree() != 0) {
        return false;
    }
    const WindowRect& area = view->GetScreenRect();
    for (const std::string& name : view->FreeHardpoints(letter)) {
        float hx = 0.0f, hy = 0.0f;
        if (!view->HardpointScreenPoint(name, hx, hy)) {
            continue;
        }
        const auto px = static_cast<int32_t>(hx + 0.5f), py = static_cast<int32_t>(hy + 0.5f);
        if (px < area.left || px >= area.right || py < area.top || py >= area.bottom ||
            GetDesktopWindow()->WindowAtPoint(px, py) != view) {
            continue;
        }
        *x = px;
        *y = py;
        if (hardpoint != nullptr) {
            *hardpoint = name;
        }
        return true;
    }
    return false;
}

void ScriptedPlayer::MoveMouse(int32_t x, int32_t y) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = x;
    motion.motion.y = y;
    SDL_PushEvent(&motion);
    StepFrames(kFramesPerInput);
}

void ScriptedPlayer::TurnWheel(int32_t x, int32_t y, int32_t notches) {
    MoveMouse(x, y);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = notches;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&wheel);
    StepFrames(kFramesPerInput);
}

void ScriptedPlayer::PushMouseButton(int32_t x, int32_t y, uint8_t button, bool down, uint8_t clicks) {
    SDL_Event press{};
    press.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    press.button.button = button;
    press.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    press.button.clicks = clicks;
    press.button.x = x;
    press.button.y = y;
    SDL_PushEvent(&press);
    StepFrames(kFramesPerInput);
}

void ScriptedPlayer::PushClickUnstepped(int32_t x, int32_t y) {
    for (const bool down : {true, false}) {
        SDL_Event press{};
        press.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        press.button.button = SDL_BUTTON_LEFT;
        press.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        press.button.clicks = 1;
        press.button.x = x;
        press.button.y = y;
        SDL_PushEvent(&press);
    }
}

void ScriptedPlayer::ClickAt(int32_t x, int32_t y, uint8_t button, uint8_t clicks) {
    MoveMouse(x, y);
    PushMouseButton(x, y, button, true, clicks);
    PushMouseButton(x, y, button, false, clicks);
}

bool ScriptedPlayer::MapScreenPoint(const XRObject& object, int32_t* x, int32_t* y) {
    return MapScreenPoint(object.GetPosition(), x, y);
}

bool ScriptedPlayer::MapScreenPoint(const Vec3& at, int32_t* x, int32_t* y) {
    CGameScreen* screen = GetGameScreen();
    C3DWindow* map = screen != nullptr ? screen->GetMapView() : nullptr;
    ICamera* camera = map != nullptr ? map->GetCamera() : nullptr;
    // The map's scene stands the galaxy's plane up: its height is the scene's depth.
    const gfx::Vec3 world{at.x, at.z, at.y};
    gfx::Vec2 point;
    if (camera == nullptr || camera->Project(&point, &world) != gfx::kOk) {
        return false;
    }
    *x = static_cast<int32_t>(point.x);
    *y = static_cast<int32_t>(point.y);
    const WindowRect& rect = map->GetScreenRect();
    return *x >= rect.left && *x < rect.right && *y >= rect.top && *y < rect.bottom &&
           IsWithin(GetDesktopWindow()->WindowAtPoint(*x, *y), map);
}

bool ScriptedPlayer::ClickMapWith(int32_t x, int32_t y, uint8_t button) {
    CGameScreen* screen = GetGameScreen();
    MWin* map = screen != nullptr ? screen->GetMapView() : nullptr;
    MWin* reached = GetDesktopWindow()->WindowAtPoint(x, y);
    if (map == nullptr || !IsWithin(reached, map)) {
        ADD_FAILURE() << "the map is not under (" << x << ", " << y
                      << "): " << (reached != nullptr ? reached->GetName() : "nothing") << " is";
        return false;
    }
    ClickAt(x, y, button);
    return true;
}

bool ScriptedPlayer::ClickMap(int32_t x, int32_t y) {
    return ClickMapWith(x, y, SDL_BUTTON_LEFT);
}

bool ScriptedPlayer::RightClickMap(int32_t x, int32_t y) {
    return ClickMapWith(x, y, SDL_BUTTON_RIGHT);
}

void ScriptedPlayer::PressKey(SDL_Keycode key, uint16_t mods) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = mods;
    SDL_PushEvent(&event);
    StepFrames(kFramesPerInput);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
    StepFrames(kFramesPerInput);
}

void ScriptedPlayer::TypeText(const std::string& text) {
    for (char c : text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.text[0] = c;
        SDL_PushEvent(&event);
    }
    StepFrames(kFramesPerInput);
}

bool ScriptedPlayer::WaitForPopup(int32_t maxFrames) {
    return StepUntil(
        [] {
            PopupManager* popups = GetPopupManager();
            return popups != nullptr && popups->IsShowing();
        },
        maxFrames);
}

bool ScriptedPlayer::AnswerWaitingMessageBox() {
    MWin* box = FindCreatedScreen("CMessageBoxWnd");
    if (box == nullptr || box->IsHiddenInTree() != 0) {
        return false;
    }
    const std::string answer = AnswerButtonOf(box);
    return !answer.empty() && ClickControl(answer, 1);
}

bool ScriptedPlayer::AnswerPopup() {
    PopupManager* popups = GetPopupManager();
    if (popups == nullptr || !popups->IsShowing()) {
        return false;
    }
    MWin* popup = popups->GetCurrentWindow();
    if (popups->GetCurrentKind() == kPopupMovie) {
        PressKey(SDLK_ESCAPE);
        return true;
    }
    // A message box shown at once beside the queue (the answer to the player's last step) stands
    // above the popup: the player answers it first.
    if (MWin* box = FindCreatedScreen("CMessageBoxWnd"); box != nullptr && box != popup && box->IsHiddenInTree() == 0) {
        if (const std::string boxAnswer = AnswerButtonOf(box); !boxAnswer.empty()) {
            return ClickControl(boxAnswer, 1);
        }
    }
    std::string answer = AnswerButtonOf(popup);
    if (answer.empty() || answer.find("Cancel") != std::string::npos) {
        // A choice to make first (the answer stays disabled until then): the player takes the
        // first one offered, a choice box or the first row of a list.
        std::string choice;
        for (const char* word : kChoiceWords) {
            choice = choice.empty() ? ReachableButtonOf(popup, word) : choice;
        }
        if (!choice.empty()) {
            if (!ClickControl(choice, 1)) {
                return false;
            }
            answer = AnswerButtonOf(popup);
        } else if (CCustomListBox* list = FirstListWithEntries(popup); list != nullptr && answer.empty()) {
            if (!ClickListEntry(list->GetName(), 0)) {
                return false;
            }
            answer = AnswerButtonOf(popup);
        }
    }
    if (answer.empty()) {
        // Something may still cover the popup for a while (the autosave's screen): the player waits.
        StepUntil(
            [&] {
                answer = popups->GetCurrentWindow() == popup ? AnswerButtonOf(popup) : std::string();
                return !answer.empty() || popups->GetCurrentWindow() != popup;
            },
            kControlWaitFrames);
        if (popups->GetCurrentWindow() != popup) {
            return true;
        }
    }
    if (answer.empty()) {
        int32_t x = 0, y = 0;
        CentreOf(popup, &x, &y);
        const std::string cover = CoverNote(x, y, popup);
        ADD_FAILURE() << "the popup " << popup->GetName() << " (kind " << popups->GetCurrentKind()
                      << ") has no OK, Done, Close or Accept button a player could press; its middle"
                      << (cover.empty() ? std::string(" takes clicks") : cover);
        Shot(std::string("unanswered-") + popup->GetName());
        return false;
    }
    return ClickControl(answer, 1);
}

bool ScriptedPlayer::AnswerShowingPopup(std::vector<std::string>* answered) {
    const std::string name = GetPopupManager()->GetCurrentWindow()->GetName();
    const bool research = GetPopupManager()->GetCurrentKind() == kPopupResearch;
    if (answered != nullptr) {
        answered->push_back(name);
    }
    if (m_answerer && m_answerer(name)) {
        return true;
    }
    if (!AnswerPopup()) {
        return false;
    }
    // The research screen's first closing in a game opens the capital's colony screen (a panel of
    // the main screen, not a popup): the player closes it as well.
    if (research) {
        StepFrames(2);
        if (IsShown("Planet_Done_Button") && !GetPopupManager()->IsShowing()) {
            return ClickControl("Planet_Done_Button", 1);
        }
        // Another popup came first: the colony screen shows once the queue is done.
        m_colonyScreenToClose = true;
    }
    return true;
}

int32_t ScriptedPlayer::AnswerPopups(int32_t quietFrames, int32_t maxFrames, std::vector<std::string>* answered) {
    int32_t count = 0;
    int32_t quiet = 0;
    for (int32_t frame = 0; frame < maxFrames; ++frame) {
        PopupManager* popups = GetPopupManager();
        if (popups != nullptr && popups->IsShowing()) {
            quiet = 0;
            if (!AnswerShowingPopup(answered)) {
                return count;
            }
            ++count;
            continue;
        }
        if (m_colonyScreenToClose && IsShown("Planet_Done_Button")) {
            m_colonyScreenToClose = false;
            if (!ClickControl("Planet_Done_Button", 1)) {
                return count;
            }
        }
        if (++quiet > quietFrames || !StepFrames(1)) {
            break;
        }
    }
    return count;
}

bool ScriptedPlayer::AnswerEveryPopup(int32_t maxFrames, std::vector<std::string>* answered) {
    return StepUntil(
        [&] {
            AnswerPopups(0, 1, answered);
            const PopupManager* popups = GetPopupManager();
            return popups == nullptr || (!popups->IsShowing() && popups->Count() == 0);
        },
        maxFrames);
}

int32_t ScriptedPlayer::EndTurn(int32_t maxFrames, std::vector<std::string>* answered) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        ADD_FAILURE() << "End Turn without a galaxy";
        return -1;
    }
    const int32_t turn = galaxy->turn;
    const uint64_t start = GetFrameCounters().frames;
    // What the last turn left showing, or has still to show, is answered first, as a player would
    // before reaching the button: End Turn stays disabled while a popup shows.
    if (!AnswerEveryPopup(maxFrames, answered)) {
        ADD_FAILURE() << "the popups of turn " << turn << " were not all answered within " << maxFrames << " frames";
        return -1;
    }
    WriteDigest();
    if (!ClickControl("MainTurnBtn")) {
        return -1;
    }
    // The player's phase of the next turn, or the end of the game within this one (its summary is
    // left to the caller).
    auto playersPhase = [turn] {
        classGalaxy* now = GetGalaxy();
        return !IsGameInProgress() ||
               (now != nullptr && now->turn > turn && now->turnPhase == 0 && now->nextTurnRequested == 0);
    };
    while (!playersPhase()) {
        if (GetFrameCounters().frames - start > static_cast<uint64_t>(maxFrames)) {
            ADD_FAILURE() << "turn " << turn << " did not end within " << maxFrames << " frames";
            return -1;
        }
        PopupManager* popups = GetPopupManager();
        if (popups != nullptr && popups->IsShowing()) {
            if (!AnswerShowingPopup(answered)) {
                return -1;
            }
        } else if (MWin* skip = FindControl("MainSkipBtn"); skip != nullptr && skip->IsDisabled() == 0) {
            // A ship that arrived with moves to spare waits for an order; the player lets it rest.
            if (!ClickControl("MainSkipBtn", 1)) {
                return -1;
            }
            ++m_skips;
        } else if (!StepFrames(1)) {
            return -1;
        }
    }
    // The new turn's own popups (reports, news) show over its first frames.
    if (IsGameInProgress()) {
        AnswerPopups(kQuietFramesAfterTurn, maxFrames, answered);
    }
    return static_cast<int32_t>(GetFrameCounters().frames - start);
}

void ScriptedPlayer::WriteDigest() {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || !IsGameInProgress()) {
        return;
    }
    const std::string line = MakeTurnDigest(*galaxy).Line();
    std::printf("[ digest ] %s\n", line.c_str());
    std::fflush(stdout);
    // HALVANE_DIGEST_FILE collects the digests of a run, every ship and planet below each with
    // HALVANE_DIGEST_OBJECTS=1, for comparing two runs turn by turn.
    if (const char* path = std::getenv("HALVANE_DIGEST_FILE"); path != nullptr && *path != '\0') {
        if (FILE* file = std::fopen(path, "a")) {
            std::fprintf(file, "%s\n", line.c_str());
            if (const char* objects = std::getenv("HALVANE_DIGEST_OBJECTS"); objects != nullptr && *objects == '1') {
                std::fputs(DescribeTurnDigestObjects(*galaxy).c_str(), file);
            }
            std::fclose(file);
        }
    }
}

classCivilization* ScriptedPlayer::PlayerCivilization() {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy != nullptr ? galaxy->GetCivilization(g_currentPlayer) : nullptr;
}

void ScriptedPlayer::Shot(const std::string& step) {
    char number[8];
    std::snprintf(number, sizeof number, "%02d-", ++m_shotNumber);
    const std::string path = m_shots + "/" + number + step + ".png";
    EXPECT_TRUE(WriteScreenshotFile(path)) << path;
}

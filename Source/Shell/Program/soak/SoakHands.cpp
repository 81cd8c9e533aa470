// The soak's random human.
#include "SoakHands.h"

#include "ScriptedPlayer.h"
#include "SoakSettings.h"

#include "Civs/GameView.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "MapView/3DWindow.h"
#include "MapView/GameScreen.h"
#include "MapView/MiniMap.h"
#include "Shell/DesktopEvents.h"
#include "Shell/PopupManager.h"
#include "Ships/StarShip.h"
#include "Window/ComboBoxWin.h"
#include "Window/CustomListBox.h"
#include "Window/EntryFieldWin.h"
#include "Window/ListBoxWin.h"
#include "Window/MWin.h"
#include "Window/PushButtonWin.h"
#include "Window/SliderWin.h"

#include <SDL.h>

#include <array>

namespace {

// The controls the random human leaves alone: those that quit the program or leave the game, and
// End Turn, save and load, which the soak does itself and checks.
constexpr const char* kSoakLeftAlone[] = {"Options_Button_Quit", "Options_Button_Menu", "Options_Button_Retire",
                                          "Options_Button_Save", "Options_Button_Load", "Quit_Btn",
                                          "MainTurnBtn",         "SaveGames_"};

// A key of the game's own (the map's and the game screen's bindings), never one that ends the turn
// (Enter), pauses the game, starts a new one (Ctrl+N), saves (Ctrl+S) or is a cheat.
struct SoakKey {
    // The keycode and modifiers go to the scripted player as they stand; the name serves only the
    // line PressAKey returns, so it has to be kept in step with them by hand.
    SDL_Keycode key;
    uint16_t mods;
    const char* name;
};
// PressAKey picks each row with equal chance and takes the count from the array, so a key is added
// or dropped here alone. No filter such as IsLeftAlone stands behind this table: a key that must
// not be pressed has to be absent from it.
constexpr SoakKey kSoakKeys[] = {
    {SDLK_z, KMOD_NONE, "Z"},
    {SDLK_x, KMOD_NONE, "X"},
    {SDLK_a, KMOD_NONE, "A"},
    {SDLK_b, KMOD_NONE, "B"},
    {SDLK_c, KMOD_NONE, "C"},
    {SDLK_d, KMOD_NONE, "D"},
    {SDLK_f, KMOD_NONE, "F"},
    {SDLK_g, KMOD_NONE, "G"},
    {SDLK_h, KMOD_NONE, "H"},
    {SDLK_i, KMOD_NONE, "I"},
    {SDLK_j, KMOD_NONE, "J"},
    {SDLK_k, KMOD_NONE, "K"},
    {SDLK_l, KMOD_NONE, "L"},
    {SDLK_m, KMOD_NONE, "M"},
    {SDLK_p, KMOD_NONE, "P"},
    {SDLK_r, KMOD_NONE, "R"},
    {SDLK_s, KMOD_NONE, "S"},
    {SDLK_t, KMOD_NONE, "T"},
    {SDLK_u, KMOD_NONE, "U"},
    {SDLK_w, KMOD_NONE, "W"},
    {SDLK_TAB, KMOD_NONE, "Tab"},
    {SDLK_SPACE, KMOD_NONE, "Space"},
    {SDLK_DELETE, KMOD_NONE, "Delete"},
    {SDLK_BACKSPACE, KMOD_NONE, "Backspace"},
    {SDLK_EQUALS, KMOD_NONE, "="},
    {SDLK_MINUS, KMOD_NONE, "-"},
    {SDLK_KP_PLUS, KMOD_NONE, "keypad +"},
    {SDLK_KP_MINUS, KMOD_NONE, "keypad -"},
    {SDLK_1, KMOD_NONE, "1"},
    {SDLK_2, KMOD_NONE, "2"},
    {SDLK_3, KMOD_NONE, "3"},
    {SDLK_4, KMOD_NONE, "4"},
    {SDLK_5, KMOD_NONE, "5"},
    {SDLK_F1, KMOD_NONE, "F1"},
    {SDLK_F2, KMOD_NONE, "F2"},
    {SDLK_F3, KMOD_NONE, "F3"},
    {SDLK_F4, KMOD_NONE, "F4"},
    {SDLK_F5, KMOD_NONE, "F5"},
    {SDLK_F6, KMOD_NONE, "F6"},
    {SDLK_F7, KMOD_NONE, "F7"},
    {SDLK_F8, KMOD_NONE, "F8"},
    {SDLK_F9, KMOD_NONE, "F9"},
    {SDLK_F10, KMOD_NONE, "F10"},
    {SDLK_F11, KMOD_NONE, "F11"},
    {SDLK_ESCAPE, KMOD_NONE, "Escape"},
    {SDLK_UP, KMOD_CTRL, "Ctrl+Up"},
    {SDLK_DOWN, KMOD_CTRL, "Ctrl+Down"},
    {SDLK_LEFT, KMOD_SHIFT, "Shift+Left"},
    {SDLK_RIGHT, KMOD_SHIFT, "Shift+Right"},
    {SDLK_f, KMOD_SHIFT, "Shift+F"},
    {SDLK_p, KMOD_SHIFT, "Shift+P"},
    {SDLK_s, KMOD_SHIFT, "Shift+S"},
    {SDLK_m, KMOD_SHIFT, "Shift+M"},
    {SDLK_g, KMOD_CTRL, "Ctrl+G"},
    {SDLK_f, KMOD_CTRL, "Ctrl+F"},
    {SDLK_1, KMOD_CTRL, "Ctrl+1"},
    {SDLK_2, KMOD_CTRL, "Ctrl+2"},
    {SDLK_3, KMOD_CTRL, "Ctrl+3"},
};

// Words typed into a field.
constexpr const char* kSoakWords[] = {"Soak", "x", "New Name 7", "", "Qq"};

// Points tried on a window before it counts as covered.
constexpr int32_t kSoakPointTries = 8;

// Climbs from the window to the root, so a hit on a child, such as a label drawn inside a button,
// counts as a hit on the button, and a window is within itself. A null window, as when no window
// lies under a point, gives false.
bool SoakIsWithin(const MWin* window, const MWin* ancestor) {
    for (const MWin* w = window; w != nullptr; w = w->GetParent()) {
        if (w == ancestor) {
            return true;
        }
    }
    return false;
}

// The window a player's input goes to first: the showing popup, else the whole screen.
MWin* SoakForeground() {
    const PopupManager* popups = GetPopupManager();
    // All three conditions are needed: with no manager, no popup showing or no current window, the
    // desktop is the root that the controls are searched from.
    if (popups != nullptr && popups->IsShowing() && popups->GetCurrentWindow() != nullptr) {
        return popups->GetCurrentWindow();
    }
    return GetDesktopWindow();
}

// A null window or one of another type fails every cast and gives false, while classes derived
// from these count too. Sliders are missing here because DragASlider handles them with a drag.
bool SoakIsClickable(MWin* window) {
    return dynamic_cast<PushButtonWin*>(window) != nullptr || dynamic_cast<CCustomListBoxEntry*>(window) != nullptr ||
           dynamic_cast<ListBoxWin*>(window) != nullptr || dynamic_cast<ComboBoxWin*>(window) != nullptr ||
           dynamic_cast<EntryFieldWin*>(window) != nullptr;
}

// Walks the tree depth first and adds a parent before its children. A hidden window ends its whole
// branch, but a disabled or left alone one is only skipped itself: its children are still visited
// and judged by their own state and name.
void SoakCollect(MWin* window, std::vector<MWin*>& found) {
    if (window == nullptr || window->IsHiddenInTree() != 0) {
        return;
    }
    if (window->IsDisabled() == 0 && SoakIsClickable(window) && !SoakHands::IsLeftAlone(window->GetName())) {
        found.push_back(window);
    }
    for (int i = 0; i < window->ChildCount(); ++i) {
        SoakCollect(window->GetChildLocked(i), found);
    }
}

// The same walk for one control type, used for sliders and entry fields. The type and the disabled
// state alone decide here; the clickable test and the names are not consulted.
template <typename T> void SoakCollectOfType(MWin* window, std::vector<T*>& found) {
    if (window == nullptr || window->IsHiddenInTree() != 0) {
        return;
    }
    if (auto* typed = dynamic_cast<T*>(window); typed != nullptr && window->IsDisabled() == 0) {
        found.push_back(typed);
    }
    for (int i = 0; i < window->ChildCount(); ++i) {
        SoakCollectOfType(window->GetChildLocked(i), found);
    }
}

} // namespace

// Matches any part of the name, case included, so the entry "SaveGames_" covers a whole family of
// controls: "SaveGames_3" is left alone, "savegames_3" is not. A short new entry can therefore
// shut out more controls than intended.
bool SoakHands::IsLeftAlone(const std::string& name) {
    for (const char* part : kSoakLeftAlone) {
        if (name.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Finds a point where a click would really land on the window. The outputs are written on each
// try, so they hold a tested point only when this returns true. A window uncovered at its centre
// gives the centre and uses no random number.
bool SoakHands::PointOn(MWin* window, int32_t* x, int32_t* y) const {
    const WindowRect& rect = window->GetScreenRect();
    // An empty rectangle has no point to click, and leaving here also keeps a zero width or height
    // from reaching the random draws below.
    if (rect.IsEmpty()) {
        return false;
    }
    // Right and bottom lie outside the range drawn: with left 100 and right 140 the first try is x
    // 120, and the later ones fall between 100 and 139.
    for (int32_t attempt = 0; attempt < kSoakPointTries; ++attempt) {
        // The centre first, then anywhere inside.
        *x = attempt == 0 ? (rect.left + rect.right) / 2 : rect.left + m_random.Below(rect.right - rect.left);
        *y = attempt == 0 ? (rect.top + rect.bottom) / 2 : rect.top + m_random.Below(rect.bottom - rect.top);
        // The search starts at the desktop and not at the window itself, so that a popup or panel
        // lying over the point is found instead and the point is refused.
        if (SoakIsWithin(GetDesktopWindow()->WindowAtPoint(*x, *y), window)) {
            return true;
        }
    }
    return false;
}

// Tests only the centre of each control, unlike PointOn, so one covered there is left out even if
// an edge shows. No random number is drawn, and the point tested is kept in the target as the one
// to click.
std::vector<SoakHands::Target> SoakHands::ClickableControls() const {
    std::vector<MWin*> found;
    SoakCollect(SoakForeground(), found);
    std::vector<Target> reachable;
    for (MWin* window : found) {
        const WindowRect& rect = window->GetScreenRect();
        const int32_t x = (rect.left + rect.right) / 2;
        const int32_t y = (rect.top + rect.bottom) / 2;
        if (!rect.IsEmpty() && SoakIsWithin(GetDesktopWindow()->WindowAtPoint(x, y), window)) {
            reachable.push_back({window, x, y});
        }
    }
    return reachable;
}

// Does one random act and returns a line telling what was done. The roll from 0 to 99 gives the
// shares: 40 in 100 a control, 10 a ship, 10 the map, 4 the minimap, 6 the wheel, 5 a slider, 3 a
// field and the remaining 22 a key. A roll of 63, for example, goes to the minimap.
std::string SoakHands::Act() {
    const int32_t roll = m_random.Below(100);
    std::string done;
    if (roll < 40) {
        done = ClickAControl();
    } else if (roll < 50) {
        done = SendAShip();
    } else if (roll < 60) {
        done = ClickTheMap();
    } else if (roll < 64) {
        done = ClickTheMiniMap();
    } else if (roll < 70) {
        done = TurnTheWheel();
    } else if (roll < 75) {
        done = DragASlider();
    } else if (roll < 78) {
        done = TypeIntoAField();
    } else {
        done = PressAKey();
    }
    // An empty text means that the act found nothing to work on, so each act must return some text
    // once it has sent any input. PressAKey always returns text, which means the result is never
    // empty.
    if (done.empty()) {
        // Nothing of that kind showed: a control instead, or a key when none is shown either.
        done = ClickAControl();
        if (done.empty()) {
            done = PressAKey();
        }
    }
    // Lets zero, one or two frames pass, so the next act sometimes follows at once and sometimes
    // after the game has had time to respond.
    m_player.StepFrames(m_random.Below(3));
    return done;
}

std::string SoakHands::ClickAControl() {
    const std::vector<Target> controls = ClickableControls();
    if (controls.empty()) {
        return {};
    }
    const Target& target = controls[static_cast<size_t>(m_random.Below(static_cast<int32_t>(controls.size())))];
    // The name is copied before the click because a click may close the window it lands on; from
    // there on only the copy and the stored point are used.
    const std::string name = target.window->GetName();
    const bool right = m_random.Percent(5);
    // A right click is never doubled, so the 10 percent applies to the other 95: about 5 percent
    // right clicks, 9.5 double and 85.5 single.
    const bool twice = !right && m_random.Percent(10);
    m_player.ClickAt(target.x, target.y, right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
    if (twice) {
        // A double click is a plain click followed by one with a count of 2, the way SDL reports
        // the two presses.
        m_player.ClickAt(target.x, target.y, SDL_BUTTON_LEFT, 2);
    }
    return std::string(right   ? "right click "
                       : twice ? "double click "
                               : "click ") +
           name + " at " + std::to_string(target.x) + "," + std::to_string(target.y);
}

std::string SoakHands::DragASlider() {
    std::vector<SliderWin*> sliders;
    SoakCollectOfType(SoakForeground(), sliders);
    std::vector<SliderWin*> reachable;
    for (SliderWin* slider : sliders) {
        const WindowRect& rect = slider->GetScreenRect();
        // The same centre test as in ClickableControls: a slider covered in the middle is not
        // dragged.
        if (!rect.IsEmpty() &&
            SoakIsWithin(GetDesktopWindow()->WindowAtPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2),
                         slider)) {
            reachable.push_back(slider);
        }
    }
    if (reachable.empty()) {
        return {};
    }
    SliderWin* slider = reachable[static_cast<size_t>(m_random.Below(static_cast<int32_t>(reachable.size())))];
    int32_t start = 0, end = 0;
    // The drag has to begin on the thumb, so it starts at the middle of the span: with a span of
    // 20 to 30 the pointer goes down 25 pixels from the slider's left or top edge.
    slider->GetThumbGrabSpan(&start, &end);
    const WindowRect& rect = slider->GetScreenRect();
    // The added 1 lets the draw reach the far end of the track: a length of 100 gives 0 to 100.
    const int32_t along = m_random.Below(slider->GetTrackLength() + 1);
    const int32_t middleX = (rect.left + rect.right) / 2;
    const int32_t middleY = (rect.top + rect.bottom) / 2;
    if (slider->IsHorizontal()) {
        m_player.Drag(rect.left + (start + end) / 2, middleY, rect.left + along, middleY);
    } else {
        m_player.Drag(middleX, rect.top + (start + end) / 2, middleX, rect.top + along);
    }
    // Reports where the pointer was let go along the track, not the value the slider took.
    return "drag " + std::string(slider->GetName()) + " to " + std::to_string(along) + " of " +
           std::to_string(slider->GetTrackLength());
}

std::string SoakHands::TypeIntoAField() {
    std::vector<EntryFieldWin*> fields;
    SoakCollectOfType(SoakForeground(), fields);
    // The first field in tree order that can be clicked is used, with no random choice among
    // several; the loop moves on only past covered or empty ones.
    for (EntryFieldWin* field : fields) {
        int32_t x = 0, y = 0;
        if (!PointOn(field, &x, &y)) {
            continue;
        }
        const std::string word = kSoakWords[m_random.Below(static_cast<int32_t>(std::size(kSoakWords)))];
        m_player.ClickAt(x, y);
        // The count is drawn once, when the loop starts, and gives zero to three backspaces before
        // the word is typed.
        for (int32_t i = m_random.Below(4); i > 0; --i) {
            m_player.PressKey(SDLK_BACKSPACE);
        }
        m_player.TypeText(word);
        return "type \"" + word + "\" into " + field->GetName();
    }
    return {};
}

std::string SoakHands::ClickTheMap() {
    CGameScreen* screen = GetGameScreen();
    C3DWindow* map = screen != nullptr ? screen->GetMapView() : nullptr;
    if (map == nullptr || map->IsHiddenInTree() != 0) {
        return {};
    }
    int32_t x = 0, y = 0;
    std::string what = "the map";
    // Half the clicks go to a planet or ship that shows, the rest anywhere on the map.
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy != nullptr && m_random.Percent(50)) {
        std::vector<const XRObject*> shown;
        // Ships and planets of every owner are candidates. In both loops x and y are only scratch
        // space for the visibility test; the point of the object chosen is worked out again
        // afterwards.
        for (const classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
             ship = static_cast<const classStarShip*>(ship->GetNext())) {
            if (ship->IsActive() && ship->IsDestroyed() == 0 && ScriptedPlayer::MapScreenPoint(*ship, &x, &y)) {
                shown.push_back(ship);
            }
        }
        for (const classPlanet* planet : galaxy->planets) {
            if (planet != nullptr && ScriptedPlayer::MapScreenPoint(*planet, &x, &y)) {
                shown.push_back(planet);
            }
        }
        if (!shown.empty()) {
            const XRObject* object = shown[static_cast<size_t>(m_random.Below(static_cast<int32_t>(shown.size())))];
            ScriptedPlayer::MapScreenPoint(*object, &x, &y);
            what = object->GetName();
        } else if (!PointOn(map, &x, &y)) {
            return {};
        }
    } else if (!PointOn(map, &x, &y)) {
        return {};
    }
    // Of ten draws, 0 to 5 give a single click, 6 and 7 a double click, 8 and 9 a right click.
    const int32_t kind = m_random.Below(10);
    if (kind < 6) {
        m_player.ClickAt(x, y);
        return "click " + what + " at " + std::to_string(x) + "," + std::to_string(y);
    }
    if (kind < 8) {
        m_player.ClickAt(x, y);
        m_player.ClickAt(x, y, SDL_BUTTON_LEFT, 2);
        return "double click " + what + " at " + std::to_string(x) + "," + std::to_string(y);
    }
    m_player.ClickAt(x, y, SDL_BUTTON_RIGHT);
    return "right click " + what + " at " + std::to_string(x) + "," + std::to_string(y);
}

std::string SoakHands::SendAShip() {
    const classGalaxy* galaxy = GameView::Galaxy();
    CGameScreen* screen = GetGameScreen();
    C3DWindow* map = screen != nullptr ? screen->GetMapView() : nullptr;
    // A showing popup takes the input first, so ships are sent only while the desktop itself is in
    // the foreground.
    if (galaxy == nullptr || map == nullptr || map->IsHiddenInTree() != 0 || SoakForeground() != GetDesktopWindow()) {
        return {};
    }
    std::vector<const classStarShip*> own;
    int32_t x = 0, y = 0;
    for (const classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<const classStarShip*>(ship->GetNext())) {
        if (ship->GetOwner() == GameView::PlayerSlot() && ship->IsActive() && ship->IsDestroyed() == 0 &&
            ScriptedPlayer::MapScreenPoint(*ship, &x, &y)) {
            own.push_back(ship);
        }
    }
    if (own.empty()) {
        // With no ship of the player's in view, the act turns into a launch from one of the
        // player's planets, which also relies on the galaxy having been checked above.
        return LaunchAShip();
    }
    const classStarShip* ship = own[static_cast<size_t>(m_random.Below(static_cast<int32_t>(own.size())))];
    const std::string name = ship->GetName();
    ScriptedPlayer::MapScreenPoint(*ship, &x, &y);
    // The left click on the ship must come before the right click on the map, which is meant for
    // the ship just selected.
    m_player.ClickAt(x, y);
    int32_t toX = 0, toY = 0;
    if (!PointOn(map, &toX, &toY)) {
        // The ship has already been clicked, so this returns text and not an empty string;
        // otherwise Act would take it that nothing was done and add another act.
        return "click " + name + " at " + std::to_string(x) + "," + std::to_string(y);
    }
    // Whether the ship accepts the order is not looked at; the text tells only which clicks were
    // made.
    m_player.ClickAt(toX, toY, SDL_BUTTON_RIGHT);
    return "send " + name + " from " + std::to_string(x) + "," + std::to_string(y) + " with a right click at " +
           std::to_string(toX) + "," + std::to_string(toY);
}

// Needs a galaxy, which it does not test for itself; SendAShip calls it only after that check. An
// empty result, when none of the player's planets is in view, passes through SendAShip to Act,
// which then tries a control.
std::string SoakHands::LaunchAShip() {
    const classGalaxy* galaxy = GameView::Galaxy();
    std::vector<const classPlanet*> own;
    int32_t x = 0, y = 0;
    for (const classPlanet* planet : galaxy->planets) {
        if (planet != nullptr && planet->GetOwner() == GameView::PlayerSlot() &&
            ScriptedPlayer::MapScreenPoint(*planet, &x, &y)) {
            own.push_back(planet);
        }
    }
    if (own.empty()) {
        return {};
    }
    const classPlanet* planet = own[static_cast<size_t>(m_random.Below(static_cast<int32_t>(own.size())))];
    ScriptedPlayer::MapScreenPoint(*planet, &x, &y);
    m_player.ClickAt(x, y);
    std::string done = "click " + planet->GetName() + " at " + std::to_string(x) + "," + std::to_string(y);
    // A frame has to pass between the click on the planet and the search for the button, so that
    // the game can react to the selection first.
    m_player.StepFrames(1);
    MWin* launch = m_player.FindControl("Planet_Launch_Button");
    int32_t launchX = 0, launchY = 0;
    // If the button is missing, disabled or covered, the act ends with the planet's click and the
    // report names that alone.
    if (launch != nullptr && launch->IsDisabled() == 0 && PointOn(launch, &launchX, &launchY)) {
        m_player.ClickAt(launchX, launchY);
        done += ", then Planet_Launch_Button";
    }
    return done;
}

std::string SoakHands::ClickTheMiniMap() {
    CMiniMap* minimap = GetMainMiniMap();
    int32_t x = 0, y = 0;
    // PointOn also rules out a minimap that lies wholly under a popup, so the foreground needs no
    // test of its own here.
    if (minimap == nullptr || minimap->IsHiddenInTree() != 0 || !PointOn(minimap, &x, &y)) {
        return {};
    }
    const bool right = m_random.Percent(30);
    m_player.ClickAt(x, y, right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
    return std::string(right ? "right click" : "click") + " the minimap at " + std::to_string(x) + "," +
           std::to_string(y);
}

std::string SoakHands::TurnTheWheel() {
    MWin* foreground = SoakForeground();
    int32_t x = 0, y = 0;
    if (!PointOn(foreground, &x, &y)) {
        return {};
    }
    // The size is drawn first and the direction after it, so the result is 1 to 3 notches either
    // way and never 0: a draw of 2 becomes 3, then 3 or -3.
    int32_t notches = 1 + m_random.Below(3);
    notches = m_random.Percent(50) ? notches : -notches;
    m_player.TurnWheel(x, y, notches);
    return "wheel " + std::to_string(notches) + " at " + std::to_string(x) + "," + std::to_string(y);
}

// Needs no window or galaxy and cannot come back empty, which makes it the last resort in Act.
std::string SoakHands::PressAKey() {
    const SoakKey& key = kSoakKeys[m_random.Below(static_cast<int32_t>(std::size(kSoakKeys)))];
    m_player.PressKey(key.key, key.mods);
    return std::string("key ") + key.name;
}

// The scripted player's hands and eyes: it steps the running program's own message loop and plays
// through SDL events pushed into it, at the places the loaded layouts give the controls, as a
// player's mouse and keyboard would. Each action fails the test (and answers false) when the
// player could not have done it: the control hidden, disabled or covered by another window.
//
// A step of the script reads as a player's: the controls by their layout names, then what the
// model says, then a screenshot:
//     ASSERT_TRUE(player.ClickControl("MainDomesticBtn"));
//     ASSERT_TRUE(player.DragSlider("Economic_Research_Slider", 0.5f));
//     EXPECT_GT(ScriptedPlayer::PlayerCivilization()->GetResearchShare(), 0);
//     player.Shot("budget");
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class MWin;
class XRObject;
struct Vec3;
class classCivilization;

class ScriptedPlayer {
public:
    // Frames a control may take to appear (or become enabled) before a click on it fails.
    static constexpr int32_t kControlWaitFrames = 120;
    // Frames stepped after each mouse or key event, so that the program draws between them as it
    // does for a player.
    static constexpr int32_t kFramesPerInput = 1;
    // Frames without a popup after which a new turn counts as settled.
    static constexpr int32_t kQuietFramesAfterTurn = 2;

    // Screenshots go to shotsFolder as "NN-step.png", numbered in order.
    explicit ScriptedPlayer(std::string shotsFolder);

    // Seconds a pass of the workers may take before a fixed-pace frame gives up waiting for it.
    static constexpr int32_t kMostPassSeconds = 600;
    // A frame's step of the game's clock at the pace the tests play at (30 frames a second).
    static constexpr int64_t kFrameNanoseconds = 1'000'000'000 / 30;

    // --- time
    // The game's clocks move a fixed step a frame (0: the real clock again), and a pass of the
    // workers under way ends before the next frame begins: the same script then plays the same
    // game, frame for frame, on any machine and under any load.
    void PlayAtFixedPace(int64_t frameNanoseconds = kFrameNanoseconds);
    // The clock's step of one frame, for a pass of the loop the test runs itself (the program's end).
    void AdvanceClock() { m_clock += m_frameNanoseconds; }
    // Passes of the program's loop (its messages, then a frame); then more while the game holds the
    // player's input. False once the loop has ended.
    bool StepFrames(int32_t frames);
    // Passes of the loop that neither wait for the workers' passes nor for the game to take the
    // player's input again: for watching what the game does while a pass runs.
    bool StepFramesWhilePassesRun(int32_t frames);
    // Steps until done() holds, at most maxFrames; answers whether it held.
    bool StepUntil(const std::function<bool()>& done, int32_t maxFrames);
    // Called after each pass of the loop (the soak's watch counts the frames); empty for none.
    void SetFrameObserver(std::function<void()> observer) { m_frameObserver = std::move(observer); }

    // --- what is on screen
    // The shown window of that layout name; where several are shown, the one a click at its
    // centre reaches. Null when none is shown.
    MWin* FindControl(const std::string& name) const;
    bool IsShown(const std::string& name) const { return FindControl(name) != nullptr; }
    // Whether a click at the shown control's centre would reach it now (nothing covers it).
    bool IsReachable(const std::string& name) const;
    // Steps until the control is shown and enabled (at most maxFrames); null after that, with a
    // screenshot of what showed instead ("NN-waited-for-name.png").
    MWin* WaitForControl(const std::string& name, int32_t maxFrames = kControlWaitFrames);

    // --- mouse and keys
    // Waits for the control, then moves to its centre, presses and releases the left button.
    bool ClickControl(const std::string& name, int32_t waitFrames = kControlWaitFrames);
    // The same with the right button.
    bool RightClickControl(const std::string& name, int32_t waitFrames = kControlWaitFrames);
    // Clicks the index-th entry of a custom list box (clicks 2: a double click); fails when the
    // list has fewer entries or the entry is scrolled away or covered.
    bool ClickListEntry(const std::string& list, int32_t index, uint8_t clicks = 1);
    // Opens a combo box with a click on its button and clicks the row of its list that reads text;
    // fails when the list does not open, holds no such row, or the combo box does not show it after.
    bool ChooseInComboBox(const std::string& combo, const std::string& text);
    // Presses the left button on the control's centre, moves with it held to a screen point and
    // lets go there (a slider's thumb, a dragged part).
    bool DragControl(const std::string& name, int32_t toX, int32_t toY);
    // Takes a slider's thumb where it stands and drags it to a fraction (0 to 1) of the track.
    bool DragSlider(const std::string& name, float fraction);
    // Presses the left button at one screen point, moves with it held in a few steps and lets go
    // at another.
    void Drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
    // Presses the left button on the index-th entry of a custom list box, moves with it held to a
    // screen point and lets go there: a part dragged from the ship design screen's list onto its
    // view (the point from DesignHardpointPoint). Fails as ClickListEntry does when the entry is
    // scrolled away or covered.
    bool DragListEntry(const std::string& list, int32_t index, int32_t toX, int32_t toY);
    // The index of the first entry of a custom list box that the test takes, or -1 (and a failure)
    // when none does or the list is not shown.
    int32_t FindListEntry(const std::string& list, const std::function<bool(MWin& entry)>& takes);
    // Where the ship design screen's view shows the marker of a free hardpoint that takes a part
    // ('W' weapons, 'P' every other part): the first such marker inside the view, with its name.
    // False when the screen does not show, or no free hardpoint of the letter lies in the view.
    static bool DesignHardpointPoint(char letter, int32_t* x, int32_t* y, std::string* hardpoint = nullptr);
    // A click at a screen point, whatever is there (button: SDL_BUTTON_LEFT or _RIGHT).
    void ClickAt(int32_t x, int32_t y, uint8_t button = SDL_BUTTON_LEFT, uint8_t clicks = 1);
    // Clicks on the galaxy map at a screen point; fails when the map is not what lies there.
    bool ClickMap(int32_t x, int32_t y);
    bool RightClickMap(int32_t x, int32_t y);
    // Where a map object (a planet, a ship, a star) lies on the screen through the map's camera;
    // false when there is no map, or the object is outside its window or covered by another.
    static bool MapScreenPoint(const XRObject& object, int32_t* x, int32_t* y);
    // The same for a point of the galaxy (a tile's centre).
    static bool MapScreenPoint(const Vec3& at, int32_t* x, int32_t* y);
    void MoveMouse(int32_t x, int32_t y);
    // The mouse wheel turned by notches (away from the player above 0) with the pointer at a point.
    void TurnWheel(int32_t x, int32_t y, int32_t notches);
    // A key pressed and released (mods: KMOD_SHIFT, KMOD_CTRL...).
    void PressKey(SDL_Keycode key, uint16_t mods = KMOD_NONE);
    // Text typed into the focused field.
    void TypeText(const std::string& text);

    // --- popups
    // Steps until a popup of the queue is showing; answers whether one showed.
    bool WaitForPopup(int32_t maxFrames);
    // Answers the showing popup by its own control (OK, Done, Close or Accept; a movie with a key),
    // once; false (and a failure) when it has none a player could press.
    bool AnswerPopup();
    // Answers every popup that shows while frames pass, until none has shown for quietFrames (0:
    // only what shows now) or maxFrames have passed; the popup windows' names are added to
    // answered when given. Answers how many it answered.
    int32_t AnswerPopups(int32_t quietFrames, int32_t maxFrames, std::vector<std::string>* answered = nullptr);

    // Answers the message box shown at once (the answer to the player's last step, which stands
    // above every screen and popup) by its own answer, when one shows; true when one was answered.
    // A player answers it before going on with what it covers.
    bool AnswerWaitingMessageBox();

    // Answers popups until none shows and none waits in the queue to show; false when some still did
    // after maxFrames.
    bool AnswerEveryPopup(int32_t maxFrames, std::vector<std::string>* answered = nullptr);

    // A player's own answer to popups: called with the popup window's name when one shows, before
    // the popup's own OK or Done is pressed; true when it has answered the popup itself. One at a
    // time; an empty function leaves every popup to the default answer.
    void SetPopupAnswerer(std::function<bool(const std::string& popup)> answerer) { m_answerer = std::move(answerer); }

    // Pushes a left press and release at (x, y) into the window's input and steps no frame, for a
    // caller that counts the frames the click takes.
    void PushClickUnstepped(int32_t x, int32_t y);

    // --- turns
    // Presses End Turn and plays the turn out, answering every popup: steps until the galaxy's turn
    // number has moved on, the player's phase has come back and no popup has shown for a few
    // frames. A ship that arrived with moves to spare holds the turn for the player's next order:
    // Skip is pressed for it. A game that ends within the turn stops it there, its summary left
    // showing. Answers the frames it took, or -1 (and a failure) after maxFrames.
    int32_t EndTurn(int32_t maxFrames, std::vector<std::string>* answered = nullptr);
    // Writes the model's digest ("[ digest ] turn N ...") to the output, and to the file
    // HALVANE_DIGEST_FILE names; End Turn writes it before each press.
    static void WriteDigest();
    // How often End Turn has pressed Skip for a waiting ship.
    int32_t SkipsPressed() const { return m_skips; }

    // --- what the model says
    // The human player's civilization, or null before a game.
    static classCivilization* PlayerCivilization();

    // Writes the last presented frame as "NN-step.png".
    void Shot(const std::string& step);
    const std::string& ShotsFolder() const { return m_shots; }

private:
    bool ClickControlWith(const std::string& name, uint8_t button, int32_t waitFrames);
    bool ClickMapWith(int32_t x, int32_t y, uint8_t button);
    void PushMouseButton(int32_t x, int32_t y, uint8_t button, bool down, uint8_t clicks);
    // The control shown, enabled and reached by a click at its centre (x, y); else a failure and null.
    MWin* ReachableControl(const std::string& name, int32_t waitFrames, int32_t* x, int32_t* y);

    // Answers the showing popup, by the answerer first; false when it could not be answered.
    bool AnswerShowingPopup(std::vector<std::string>* answered);

    std::string m_shots;
    int32_t m_shotNumber = 0;
    int32_t m_skips = 0;
    std::function<bool(const std::string&)> m_answerer;
    // The research screen was closed while other popups waited: the capital's colony screen its
    // first closing opens is closed once they are answered.
    bool m_colonyScreenToClose = false;
    std::function<void()> m_frameObserver;
    int64_t m_frameNanoseconds = 0;
    // The game's clock at the fixed pace.
    int64_t m_clock = 1'000'000'000;

    bool StepFrame(bool waitForPasses = true);
};

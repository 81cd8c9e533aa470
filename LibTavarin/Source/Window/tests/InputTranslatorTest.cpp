// The input translator's drags: a held left button moved five pixels from its press starts a drag
// on the window under the press, moves and drops on the window under the pointer, and leaves the
// presses, releases and clicks as they were; a window that holds the mouse gets the drag first.
#include "WindowTestSupport.h"

#include "Window/InputTranslator.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace wevent;

SDL_Event Motion(int32_t x, int32_t y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Button(bool down, int32_t x, int32_t y, uint8_t button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return e;
}

std::unique_ptr<MWin> MakeWindow(MWin* parent, const char* name, int16_t x, int16_t y, uint32_t id) {
    auto win = std::make_unique<MWin>(parent);
    win->SetName(name);
    win->SetId(id);
    win->SetPosition(x, y);
    win->SetSize(100, 100);
    win->SetEventCallback(&RecordingCallback);
    return win;
}

// A window that holds the mouse from its press to its release, as the views that turn a camera do.
int32_t CapturingCallback(MWin* window, uint32_t code, EventParam p1, EventParam p2) {
    RecordingCallback(window, code, p1, p2);
    if (EventKind(code) == LeftDown) {
        SetCaptureWindow(window);
        return 1;
    }
    if (EventKind(code) == LeftUp) {
        ReleaseCaptureWindow();
        return 1;
    }
    return 0;
}

class InputTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventLog::Current().Clear();
        root = GetDesktopWindow();
        root->SetName("root");
        root->SetPosition(0, 0);
        root->SetSize(800, 600);
        root->SetEventCallback(nullptr);
        source = MakeWindow(root, "source", 10, 10, 1);
        target = MakeWindow(root, "target", 300, 10, 2);
    }
    void TearDown() override {
        source.reset();
        target.reset();
        EventLog::Current().Clear();
    }
    // "window:kind" of the drag kinds and the left button's own events, in order.
    static std::vector<std::string> Gesture() {
        return EventLog::Current().Sequence({DragStart, DragMove, DragDrop, LeftDown, LeftUp, LeftClick});
    }
    // The point the window received with its first event of the kind.
    static EventPoint PointOf(const std::string& window, uint32_t kind) {
        for (const RecordedEvent& e : EventLog::Current().events) {
            if (e.window == window && e.kind == kind) {
                return MouseEventPoint(e.p1, e.p2);
            }
        }
        ADD_FAILURE() << window << " received no " << std::hex << kind;
        return {};
    }

    HooksScope scope;
    MWin* root = nullptr;
    std::unique_ptr<MWin> source, target;
};

TEST_F(InputTranslatorTest, AHeldButtonMovedFivePixelsDragsFromThePressToTheWindowUnderTheRelease) {
    InputTranslator input;
    input.HandleEvent(Motion(20, 20));
    input.HandleEvent(Button(true, 20, 20));
    input.HandleEvent(Motion(24, 24)); // 4 pixels on each axis: no drag yet
    EXPECT_FALSE(input.IsDragging());
    EXPECT_EQ(Gesture(), (std::vector<std::string>{"source:8012"}));
    input.HandleEvent(Motion(25, 21)); // 5 pixels across
    EXPECT_TRUE(input.IsDragging());
    input.HandleEvent(Motion(350, 40));
    input.HandleEvent(Button(false, 350, 40));
    EXPECT_FALSE(input.IsDragging());
    // The drag starts on the window under the press, at the press point, then follows the pointer;
    // the drop comes before the release, and a release this far off is no click.
    EXPECT_EQ(Gesture(), (std::vector<std::string>{"source:8012", "source:8100", "source:8101", "target:8101",
                                                   "target:8102", "target:800E"}));
    EXPECT_EQ(PointOf("source", DragStart).x, 10);
    EXPECT_EQ(PointOf("source", DragStart).y, 10);
    EXPECT_EQ(PointOf("target", DragDrop).x, 50);
    EXPECT_EQ(PointOf("target", DragDrop).y, 30);
    // The move that started the drag reached the window under the pointer before its drag move.
    const auto moves = EventLog::Current().Sequence({MouseMove, DragStart, DragMove});
    const auto start = std::find(moves.begin(), moves.end(), "source:8100");
    ASSERT_NE(start, moves.end());
    EXPECT_EQ(*(start + 1), "source:8004");
    EXPECT_EQ(*(start + 2), "source:8101");
}

TEST_F(InputTranslatorTest, DragsAddToTheButtonsEventsAndTakeNoClickAway) {
    struct Case {
        const char* what;
        uint8_t button;
        std::vector<std::pair<int32_t, int32_t>> moves; // with the button held, then released at the last
        std::vector<std::string> gesture;
    };
    const Case cases[] = {
        {"a click that trembles", SDL_BUTTON_LEFT, {{23, 24}}, {"source:8012", "source:800E", "source:8006"}},
        // Released 3 pixels right and 40 lower: a drag, and still a click by the horizontal distance.
        {"a drag straight down",
         SDL_BUTTON_LEFT,
         {{23, 40}, {23, 60}},
         {"source:8012", "source:8100", "source:8101", "source:8101", "source:8102", "source:800E", "source:8006"}},
        // No motion is reported between the press and a release elsewhere: the drag is made there.
        {"a release away from the press",
         SDL_BUTTON_LEFT,
         {{330, 60}},
         {"source:8012", "source:8100", "target:8102", "target:800E"}},
        {"the right button", SDL_BUTTON_RIGHT, {{60, 60}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventLog::Current().events.clear();
        InputTranslator input;
        input.HandleEvent(Motion(20, 20));
        input.HandleEvent(Button(true, 20, 20, c.button));
        const bool motions = std::string(c.what) != "a release away from the press";
        for (const auto& [x, y] : c.moves) {
            if (motions) {
                input.HandleEvent(Motion(x, y));
            }
        }
        input.HandleEvent(Button(false, c.moves.back().first, c.moves.back().second, c.button));
        EXPECT_EQ(Gesture(), c.gesture);
    }
    // A release with no press this translator saw (a gesture taken apart) drags nothing.
    EventLog::Current().events.clear();
    InputTranslator fresh;
    fresh.HandleEvent(Motion(350, 50));
    fresh.HandleEvent(Button(false, 350, 50));
    EXPECT_EQ(Gesture(), (std::vector<std::string>{"target:800E"}));
}

TEST_F(InputTranslatorTest, TheWindowHoldingTheMouseLearnsOfTheDragBeforeTheMoveThatStartedIt) {
    source->SetEventCallback(&CapturingCallback);
    InputTranslator input;
    input.HandleEvent(Motion(20, 20));
    input.HandleEvent(Button(true, 20, 20));
    ASSERT_EQ(GetCaptureWindow(), source.get());
    input.HandleEvent(Motion(330, 30));
    input.HandleEvent(Button(false, 330, 30));
    EXPECT_EQ(GetCaptureWindow(), nullptr);
    // The moves to the press and after it, then every positional event went to the holder until its
    // release, the drag start before the move, in its own coordinates; the window under the pointer
    // saw only the move after the release.
    EXPECT_EQ(EventLog::Current().Sequence({DragStart, MouseMove, DragMove, DragDrop}),
              (std::vector<std::string>{"source:8004", "source:8004", "source:8100", "source:8004", "source:8101",
                                        "source:8102", "target:8004"}));
    EXPECT_EQ(PointOf("source", DragStart).x, 10);
    EXPECT_EQ(PointOf("source", DragDrop).x, 320);
}

} // namespace

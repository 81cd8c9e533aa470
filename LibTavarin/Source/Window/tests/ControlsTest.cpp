// Static text, push buttons and check boxes driven by synthetic events; the animated cursor.
#include "WindowTestSupport.h"

#include "Window/AnimatedCursor.h"
#include "Window/PushButtonWin.h"
#include "Window/StaticStringWin.h"
#include "Window/TexturePainter.h"

#include "Platform/Gfx/TextureIO.h"
#include "Platform/Os/IniProfile.h"

namespace {

using namespace wevent;

// Feeds synthetic mouse events to the desktop window and checks how the controls below it answer:
// who holds the focus lock, which painter state shows and which notices reach the parent. Events
// enter through Send at desktop coordinates, so the positions given in SetUp decide which control
// they hit. Notices end in the shared EventLog, cleared before and after a fixture test. The
// cursor test stands apart: it writes its own image strip and settings to a temporary folder, then
// steps through the frames.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventLog::Current().Clear();
        GetDesktopWindow()->SetPosition(0, 0);
        GetDesktopWindow()->SetSize(800, 600);
        screen.SetName("screen");
        screen.SetSize(400, 300);
        screen.SetEventCallback(&RecordingCallback);
        button.SetName("button");
        button.SetPosition(10, 10);
        button.SetSize(80, 20);
        button.SetPainter(std::make_unique<TexturePainter>());
        button.SetPainterStateMask(0x2 | 0x4);
    }
    void TearDown() override { EventLog::Current().Clear(); }
    int32_t Send(uint32_t kind, int16_t x, int16_t y) {
        return DispatchWindowEvent(GetDesktopWindow(), EventCode(kind), 0, MakePointParam(x, y));
    }

    // Members are destroyed in reverse order: the button goes before its parent screen, and both
    // go before the hooks scope.
    HooksScope scope;
    MWin screen{GetDesktopWindow()};
    PushButtonWin button{&screen, 42};
};

TEST_F(ControlsTest, PressAndReleaseGiveTheLockBackAndClickTheOwner) {
    MWin* popup = &screen;
    popup->LockFocus();
    // (15, 15) lies on the button, which covers x 10 to 90 and y 10 to 30.
    Send(LeftDown, 15, 15);
    EXPECT_EQ(GetFocusLockHolder(), &button);
    EXPECT_EQ(button.GetPainter()->GetState(), 2u);
    EXPECT_EQ(button.IsChecked(), 1); // held down counts as checked
    Send(LeftUp, 15, 15);
    Send(LeftClick, 15, 15);
    EXPECT_EQ(GetFocusLockHolder(), popup);
    EXPECT_EQ(button.GetPainter()->GetState(), 1u);
    EXPECT_EQ(button.IsChecked(), 0);
    // Press, release and click together give one notice, sent under the button's own ID 42.
    auto notices = EventLog::Current().Sequence({ButtonClicked});
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(EventLog::Current().events.back().id, 42u);
    popup->UnlockFocus();
}

TEST_F(ControlsTest, PressEndedOutsideTheButtonAlsoGivesTheLockBack) {
    screen.LockFocus();
    Send(LeftDown, 15, 15);
    // An assertion, since the lock's return proves nothing unless the press took it first.
    ASSERT_EQ(GetFocusLockHolder(), &button);
    // The mouse leaves the pressed button: the press ends and the earlier lock is back.
    Send(MouseMove, 200, 200);
    EXPECT_EQ(GetFocusLockHolder(), &screen);
    EXPECT_EQ(button.GetFlags() & (buttonflag::Pressed | buttonflag::Armed), 0u);
    EXPECT_EQ(button.GetPainter()->GetState(), 1u);
    screen.UnlockFocus();
    // Without an earlier holder nobody keeps the lock.
    Send(LeftDown, 15, 15);
    Send(MouseMove, 200, 200);
    EXPECT_EQ(GetFocusLockHolder(), nullptr);
}

TEST_F(ControlsTest, DisabledButtonsSwallowClicksAndCheckBoxesShowNoHover) {
    button.SetDisabled(1, 0);
    // The disabled button still answers 1 for the click, but the parent gets no notice.
    EXPECT_EQ(Send(LeftClick, 15, 15), 1);
    EXPECT_TRUE(EventLog::Current().Sequence({ButtonClicked}).empty());
    button.SetDisabled(0, 0);
    // No push mode: entering shows nothing.
    Send(MouseMove, 15, 15);
    EXPECT_EQ(button.GetPainter()->GetState(), 1u);
    button.SetPushMode(1);
    // The pointer already stands on the button, so it has to leave and come back to count as
    // entering; state 3 is the hover look.
    Send(MouseMove, 200, 200);
    Send(MouseMove, 16, 16);
    EXPECT_EQ(button.GetPainter()->GetState(), 3u);
    // A latched button keeps its look when the mouse leaves.
    button.SetLatched(1);
    Send(MouseMove, 200, 200);
    EXPECT_EQ(button.GetPainter()->GetState(), 2u);
    button.SetChecked(0);
    EXPECT_EQ(button.IsChecked(), 1); // still latched
}

TEST_F(ControlsTest, StaticTextClicksAndSize) {
    StaticStringWin label(&screen, nullptr, 7, 0);
    label.SetName("label");
    label.SetPosition(200, 10);
    label.SetSize(100, 30);
    EXPECT_EQ(label.GetTextOffsetY(), 7);
    label.SetText("Hello");
    EXPECT_EQ(label.GetTextLength(), 5);
    // x = 210 is on the label, which starts at 200, and clear of the button, which ends at 90.
    Send(LeftClick, 210, 20);
    ASSERT_EQ(EventLog::Current().Sequence({StaticClicked}), std::vector<std::string>{"screen:8036"});
    EXPECT_EQ(EventLog::Current().events.back().id, 7u);
    label.SetDisabled(1, 0);
    // Without this the notice of the first click would still be in the log and fail the check
    // below.
    EventLog::Current().Clear();
    EXPECT_EQ(Send(LeftClick, 210, 20), 1);
    EXPECT_TRUE(EventLog::Current().Sequence({StaticClicked}).empty());
}

TEST(AnimatedCursorTest, StripFramesAdvanceOnTicksAndWrap) {
    HooksScope scope;
    gfx::Ref<gfx::NullDevice> device = MakeNullDevice();
    TempFolder folder;
    // A 128 x 32 strip of four frames, each a different colour.
    gfx::Ref<gfx::Texture> strip;
    ASSERT_EQ(device->CreateTexture(128, 32, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, strip.Out()), gfx::kOk);
    gfx::LockedRect l;
    strip->LockRect(0, &l, nullptr, 0);
    for (int y = 0; y < 32; ++y) {
        // Rows are stepped by the pitch in bytes, which may be larger than the 512 bytes that 128
        // pixels take.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(l.bits) + y * l.pitch);
        for (int x = 0; x < 128; ++x) {
            // The low byte holds the frame number from 1 to 4: x = 70 gives 70 / 32 + 1 = 3.
            row[x] = 0xFF000000u | static_cast<uint32_t>(x / 32 + 1);
        }
    }
    strip->UnlockRect(0);
    ASSERT_EQ(gfx::SaveTextureToFile(folder.File("Arrow.png"), gfx::ImageFileFormat::Png, strip.Get()), gfx::kOk);
    // The settings stand in a section named after the image and must be written before the cursor
    // is constructed, which loads it.
    ASSERT_TRUE(os::ProfileWriteString(folder.File("Default.ini"), "Arrow.png", "Frames", "4"));
    ASSERT_TRUE(os::ProfileWriteString(folder.File("Default.ini"), "Arrow.png", "Hot spot x", "3"));
    AnimatedCursor cursor(device.Get(), (folder.Path() + "/").c_str(), "Arrow.png");
    EXPECT_EQ(cursor.GetFolder(), folder.Path() + "/");
    ASSERT_EQ(cursor.GetCurrentName(), "Arrow.png");
    EXPECT_EQ(cursor.GetFrameCount(), 4);
    EXPECT_EQ(cursor.GetHotSpotX(), 3);
    // Reads the first pixel's low byte from the cursor surface, which tells the frame now shown.
    auto shown = [&] {
        gfx::LockedRect c;
        cursor.GetCursorSurface()->LockRect(&c, nullptr, gfx::lock::ReadOnly);
        uint32_t v = *static_cast<uint32_t*>(c.bits) & 0xFF;
        cursor.GetCursorSurface()->UnlockRect();
        return v;
    };
    // Starts with the frame shown before any tick, so four ticks give five entries and the last
    // proves the wrap from 4 to 1.
    std::vector<uint32_t> frames = {shown()};
    for (int i = 0; i < 4; ++i) {
        cursor.GetTickCounter().PostTick();
        cursor.Animate(0.016f);
        frames.push_back(shown());
    }
    EXPECT_EQ(frames, (std::vector<uint32_t>{1, 2, 3, 4, 1}));
    // A missing image fails and keeps the previous frame on the surface.
    EXPECT_EQ(cursor.SetCursor("Missing.png"), gfx::kFail);
    // The name is emptied although the surface still shows frame 1.
    EXPECT_EQ(cursor.GetCurrentName(), "");
    EXPECT_EQ(shown(), 1u);
    cursor.SetFolder("Gfx\\Cursors\\Default");
    // A missing closing backslash is added, while the folder given with a closing slash above was
    // kept as it was.
    EXPECT_EQ(cursor.GetFolder(), "Gfx\\Cursors\\Default\\");
}

} // namespace

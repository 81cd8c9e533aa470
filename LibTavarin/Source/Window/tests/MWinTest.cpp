// The base window: the root, geometry, hit tests, visibility, disabling, tints and lookups.
#include "WindowTestSupport.h"

#include "Window/TexturePainter.h"
#include "Window/WindowTreeSearch.h"

#include <memory>

namespace {

// The desktop is fetched before a parentless window is built, so the root is already taken when
// that window's constructor runs and has to stay as it was.
TEST(MWin, TheDesktopIsTheRootAndLaterParentlessWindowsAreNot) {
    MWin* desktop = GetDesktopWindow();
    EXPECT_EQ(MWin::GetRoot(), desktop);
    MWin loose(nullptr);
    EXPECT_EQ(MWin::GetRoot(), desktop);
}

TEST(MWin, ZeroSidesTakeTheOtherSideAndAreLogged) {
    LogCapture log;
    MWin w(nullptr);
    w.SetName("panel");
    // A single zero side borrows the other one, so 0 x 40 becomes 40 x 40. With 0 x 0 there is
    // nothing to borrow and the size stays zero.
    w.SetSize(0, 40);
    EXPECT_EQ(w.GetWidth(), 40);
    EXPECT_EQ(w.GetHeight(), 40);
    w.SetSize(0, 0);
    EXPECT_EQ(w.GetWidth(), 0);
    // One line for each of the two calls; the text holds the size as asked for, not the 40 x 40
    // that was kept.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("panel setting size 0 x 40"));
}

TEST(MWin, ScreenRectanglesAddTheAncestorsAndHitsExcludeTheFarEdges) {
    MWin parent(nullptr);
    parent.SetPosition(20, 5);
    parent.SetSize(200, 100);
    MWin child(&parent);
    child.SetPosition(10, 7);
    child.SetSize(30, 20);
    const WindowRect& r = child.GetScreenRect();
    // Left is 20 + 10 = 30 and top 5 + 7 = 12; adding the child's 30 x 20 gives right 60 and
    // bottom 32.
    EXPECT_EQ(r, (WindowRect{30, 12, 60, 32}));
    struct Case {
        int32_t x, y, hit;
    } cases[] = {{30, 12, 1}, {59, 31, 1}, {60, 20, 0}, {40, 32, 0}, {29, 20, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(child.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
    }
    int16_t sx = 0, sy = 0;
    child.ClientToScreen(1, 2, &sx, &sy);
    EXPECT_EQ(sx, 31);
    EXPECT_EQ(sy, 14);
}

TEST(MWin, WindowAtPointPrefersLaterSiblingsAndSkipsTransparentOnes) {
    MWin screen(nullptr);
    screen.SetSize(100, 100);
    MWin early(&screen), late(&screen);
    // Both siblings cover the same square, so only their order and flags can decide which one is
    // hit.
    for (MWin* w : {&early, &late}) {
        w->SetPosition(10, 10);
        w->SetSize(20, 20);
    }
    EXPECT_EQ(screen.WindowAtPoint(15, 15), &late);
    late.AddFlags(wflag::MouseTransparent);
    EXPECT_EQ(screen.WindowAtPoint(15, 15), &early);
    // A transparent window whose children are all wholly transparent is skipped as a whole.
    MWin inner(&late);
    inner.SetSize(5, 5);
    inner.AddFlags(wflag::MouseTransparent);
    // The flag tested next is read after this pass over the tree, which runs once the child's own
    // flag is set.
    screen.UpdateMouseTransparency();
    EXPECT_TRUE(late.GetFlags() & wflag::WhollyTransparent);
    EXPECT_EQ(screen.WindowAtPoint(11, 11), &early);
    late.SetPopup(0);
    early.SetPopup(1);
    EXPECT_EQ(screen.GetChildLocked(1), &early);
}

TEST(MWin, VisualStatesNeedTheirImageAndDisablingDimsOnlyWhenAsked) {
    MWin w(nullptr);
    w.SetPainter(std::make_unique<TexturePainter>());
    TexturePainter* painter = w.GetPainter();
    // Without an image for state 3 the painter stays in state 1.
    w.SetVisualState(3);
    EXPECT_EQ(painter->GetState(), 1u);
    // Bit 2 (0x4) admits state 3, so the same request now goes through.
    w.SetPainterStateMask(0x4);
    w.SetVisualState(3);
    EXPECT_EQ(painter->GetState(), 3u);
    w.SetVisualState(1);
    uint32_t color = 0;
    w.SetDisabled(1, 0);
    ASSERT_TRUE(painter->GetStateColor(1, &color));
    EXPECT_EQ(color, 0xFFFFFFFFu);
    EXPECT_EQ(w.IsDisabled(), 1);
    w.SetDisabled(1, 1); // same state: nothing happens, whatever the dim flag
    painter->GetStateColor(1, &color);
    EXPECT_EQ(color >> 24, 255u);
    // Enabling first is needed: a second disable in the same state does nothing, so the dim flag
    // would be ignored.
    w.SetDisabled(0, 0);
    w.SetDisabled(1, 1);
    painter->GetStateColor(1, &color);
    // Dimming lowers the alpha to 102, which is 40% of 255, where undimmed it is 255.
    EXPECT_EQ(color >> 24, 102u);
}

TEST(MWin, TintReachesEveryDescendantButOnlyHueShiftedPaintersChange) {
    MWin screen(nullptr);
    MWin plain(&screen), shifted(&screen);
    MWin deep(&shifted);
    for (MWin* w : {&plain, &shifted}) {
        w->SetPainter(std::make_unique<TexturePainter>());
    }
    shifted.SetHueShift(1);
    // The tint is set on the top window only; the grandchild gets it too, stored with full alpha
    // as 0xFF102030.
    screen.SetTintRGB(0x10, 0x20, 0x30);
    EXPECT_EQ(deep.GetTintColor(), 0xFF102030u);
    uint32_t color = 0;
    plain.GetPainter()->GetStateColor(1, &color);
    // This painter's window has no hue shift, so its colour stays opaque white.
    EXPECT_EQ(color, 0xFFFFFFFFu);
    shifted.GetPainter()->GetStateColor(1, &color);
    EXPECT_EQ(color, 0xFF102030u);
}

TEST(MWin, LookupsByNameIdAndType) {
    MWin screen(nullptr);
    MWin ok(&screen), list(&screen);
    MWin entry(&list);
    ok.SetName("OK");
    ok.SetId(7);
    list.SetControlType(15);
    entry.SetControlType(15);
    EXPECT_EQ(screen.FindByName("OK"), &ok);
    EXPECT_EQ(screen.FindByName("ok"), nullptr);
    // Only the low 16 bits of the id count here: 0x10007 still finds the window with id 7.
    EXPECT_EQ(screen.FindById(0x10007), &ok);
    std::vector<MWin*> lists;
    screen.CollectByType(15, lists);
    EXPECT_EQ(lists, std::vector<MWin*>{&list}); // the subtree below a match is not searched
}

TEST(MWin, HideAndShowOnlyActOnAChange) {
    HooksScope scope;
    MWin w(GetDesktopWindow());
    w.SetName("shy");
    w.SetEventCallback(&RecordingCallback);
    // Events from the setup are dropped, so the next check sees only what hiding sends.
    EventLog::Current().Clear();
    w.Hide(0);
    EXPECT_EQ(EventLog::Current().KindsOf("shy"), std::vector<uint32_t>{wevent::MouseLeave});
    EXPECT_TRUE(w.IsHiddenInTree());
    EventLog::Current().Clear();
    w.Hide(0);
    EXPECT_TRUE(EventLog::Current().events.empty());
    w.Show();
    EXPECT_FALSE(w.IsHiddenInTree());
    EXPECT_EQ(w.IsCreated(), 1);
    EventLog::Current().Clear();
}

TEST(MWin, DeleteChildrenDestroysTheWholeSubtree) {
    MWin screen(nullptr);
    // The children live on the heap because the parent destroys them; one on the stack would be
    // destroyed twice.
    auto* a = new MWin(&screen);
    new MWin(a);
    new MWin(&screen);
    screen.DeleteChildren();
    EXPECT_EQ(screen.ChildCount(), 0);
}

TEST(MWin, HoldsWindowFindsDescendantsAndNeverReadsAGoneWindow) {
    MWin screen(nullptr);
    auto* panel = new MWin(&screen);
    auto* deep = new MWin(panel);
    MWin other(nullptr);
    EXPECT_TRUE(HoldsWindow(screen, panel));
    EXPECT_TRUE(HoldsWindow(screen, deep));
    EXPECT_FALSE(HoldsWindow(screen, &other));
    EXPECT_FALSE(HoldsWindow(screen, nullptr));
    // The search only goes downwards, so a window does not hold its own parent.
    EXPECT_FALSE(HoldsWindow(*deep, panel));
    // After the tree lets it go, the old address is only compared, never read.
    screen.DeleteChildren();
    EXPECT_FALSE(HoldsWindow(screen, deep));
}

} // namespace

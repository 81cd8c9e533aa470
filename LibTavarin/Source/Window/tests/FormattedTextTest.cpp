// Formatted text and the tooltip: lines shown and scrolled, vertical centring, a text laid out once
// until it changes, fitting the height, the crawl and its step limit; the tooltip's size and its
// place beside a control.
#include "WindowTestSupport.h"

#include "Window/FormattedTextWin.h"
#include "Window/ScrollbarWin.h"
#include "Window/ToolTipWin.h"

#include "Platform/Gfx/Font.h"

namespace {

using namespace wevent;

constexpr uint32_t kWrapped = gfx::dt::WordBreak | gfx::dt::NoClip;

std::string Lines(int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i) {
        text += "Line" + std::to_string(i) + (i < last ? "\n" : "");
    }
    return text;
}

class FormattedTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        scope.hooks.device = device.Get();
        scope.hooks.fonts = &fonts;
        ASSERT_EQ(fonts.RequestFont(&key, "Arial", -12, false, false, device.Get(), true), gfx::kOk);
        WindowRect probe{0, 0, 400, 100};
        lineHeight = fonts.CalcTextRect(key.c_str(), "Ag", &probe, kWrapped);
        ASSERT_GT(lineHeight, 0);
        text.SetFontName(key.c_str());
        text.SetTextFormat(kWrapped);
        text.SetPosition(0, 0);
        text.SetSize(300, static_cast<int16_t>(5 * lineHeight));
        text.Show();
    }

    HooksScope scope;
    gfx::Ref<gfx::NullDevice> device = MakeNullDevice();
    FontManager fonts;
    std::string key;
    int32_t lineHeight = 0;
    MWin parent{GetDesktopWindow()};
    FormattedTextWin text{&parent, 40};
};

TEST_F(FormattedTextTest, FiveLinesShowAndTheScrollBarReachesTheRest) {
    ScrollbarWin bar(&text, 41);
    bar.SetPosition(284, 0);
    bar.SetSize(16, static_cast<int16_t>(5 * lineHeight));
    bar.AddFlags(sliderflag::MovesItself);
    bar.GetSlider()->AddFlags(sliderflag::MovesItself);
    text.SetScrollBar(&bar);
    text.SetText(Lines(1, 8).c_str(), device.Get(), &fonts);
    EXPECT_EQ(text.GetVisibleLines(), 5);
    EXPECT_EQ(text.GetTotalLines(), 8);
    EXPECT_EQ(bar.GetSlider()->GetMaximum(), 3);
    EXPECT_FALSE(bar.IsHiddenInTree());
    EXPECT_EQ(text.GetVisibleText(), Lines(1, 5));
    // The scroll bar's value becomes the top line.
    bar.SetPosition(3);
    FormattedTextWin::OnWindowEvent(&text, EventCode(ValueChanged, 41), 0, 0);
    EXPECT_EQ(text.GetVisibleText(), Lines(4, 8));
    // The same text again is not laid out again (the top line stays); a text differing only in
    // case is.
    text.SetText(Lines(1, 8).c_str(), device.Get(), &fonts);
    EXPECT_EQ(text.GetTopLine(), 3);
    std::string upper = Lines(1, 8);
    upper[0] = 'l';
    text.SetText(upper.c_str(), device.Get(), &fonts);
    EXPECT_EQ(text.GetTopLine(), 0);
    // Short texts hide the bar.
    text.SetText("One line", device.Get(), &fonts);
    EXPECT_TRUE(bar.IsHiddenInTree());
    text.SetScrollBar(nullptr);
}

TEST_F(FormattedTextTest, ATextSetThroughTheWindowsOwnSetterIsDrawnInPlaceOfTheOldOne) {
    // A layout's field text reaches the control through the window's own setter, as a screen's
    // SetFieldText does; each change shows on the next draw, an empty text shows nothing.
    ASSERT_EQ(text.CreateSprite(device.Get()), gfx::kOk);
    MWin& asWindow = text;
    const std::string texts[] = {Lines(1, 2), Lines(3, 3), "", Lines(4, 5)};
    for (const std::string& shown : texts) {
        asWindow.SetText(shown.c_str());
        ASSERT_EQ(device->BeginScene(), gfx::kOk);
        text.RenderText(device.Get(), &fonts);
        device->EndScene();
        EXPECT_EQ(text.GetText(), shown);
        EXPECT_EQ(text.GetVisibleText(), shown);
    }
}

TEST_F(FormattedTextTest, CentredTextsGetLineBreaksInFront) {
    text.SetSize(300, static_cast<int16_t>(6 * lineHeight));
    text.SetTextFormat(kWrapped | gfx::dt::VCenter);
    text.SetText(Lines(1, 2).c_str(), device.Get(), &fonts);
    EXPECT_EQ(text.GetLaidOutText(), "\n\n" + Lines(1, 2));
}

TEST_F(FormattedTextTest, AutoHeightFitsTheWindowToItsText) {
    text.SetAutoHeight(1, 3 * lineHeight);
    text.SetText(Lines(1, 2).c_str(), device.Get(), &fonts);
    EXPECT_EQ(text.GetHeight(), 2 * lineHeight);
    text.SetText(Lines(1, 6).c_str(), device.Get(), &fonts);
    EXPECT_EQ(text.GetHeight(), 3 * lineHeight);
}

TEST_F(FormattedTextTest, TheCrawlRisesAtItsSpeedAndStepsAtMostHalfASecond) {
    text.StartCrawl(60, true);
    EXPECT_TRUE(IsTickListed(&text));
    text.SetText(Lines(1, 3).c_str(), device.Get(), &fonts);
    text.Layout(&fonts);
    ASSERT_EQ(text.GetLineTexts().size(), 3u);
    EXPECT_EQ(text.GetLineTexts()[2], "Line3");
    // Every line starts just below the window; as the first rises, the next is put under it.
    FormattedTextWin::OnWindowEvent(&text, EventCode(TimerTick, 40), 20, 0);
    EXPECT_LT(text.GetCrawlPositions()[0].top, text.GetScreenRect().bottom + 1);
    EXPECT_EQ(text.GetCrawlPositions()[1].top, text.GetCrawlPositions()[0].bottom);
    // 60 pixels a second: half a second moves 30, and a longer stall no more than that.
    const int32_t top = text.GetCrawlPositions()[0].top;
    FormattedTextWin::OnWindowEvent(&text, EventCode(TimerTick, 40), 500, 0);
    EXPECT_EQ(text.GetCrawlPositions()[0].top, top - 30);
    FormattedTextWin::OnWindowEvent(&text, EventCode(TimerTick, 40), 2000, 0);
    EXPECT_EQ(text.GetCrawlPositions()[0].top, top - 60);
    ASSERT_EQ(text.CreateSprite(device.Get()), gfx::kOk);
    ASSERT_EQ(device->BeginScene(), gfx::kOk);
    EXPECT_EQ(text.Render(device.Get(), &fonts), gfx::kOk);
    device->EndScene();
    text.StopCrawl();
    EXPECT_FALSE(IsTickListed(&text));
}

TEST_F(FormattedTextTest, ToolTipsWrapIntoAboutThreeLines) {
    ToolTipWin tip(GetDesktopWindow(), 999);
    tip.SetFontName(key.c_str());
    const char* sentence = "Colony ships settle new worlds; escorts keep raiders from the transports on long voyages";
    WindowRect oneLine{0, 0, 4000, 100};
    fonts.CalcTextRect(key.c_str(), sentence, &oneLine, gfx::dt::SingleLine);
    ASSERT_EQ(tip.ShowTip(sentence, 100, 200, 0), 1);
    EXPECT_FALSE(tip.IsHiddenInTree());
    EXPECT_LT(tip.GetWidth(), oneLine.right - oneLine.left);
    const int32_t lines = tip.GetHeight() / lineHeight;
    EXPECT_GE(lines, 2);
    EXPECT_LE(lines, 4);
    EXPECT_EQ(tip.GetX(), 100);
    EXPECT_EQ(tip.GetY(), 200);
    // Above the point when asked.
    tip.ShowTip(nullptr, 0, 0, 0);
    tip.ShowTip(sentence, 100, 200, 1);
    EXPECT_EQ(tip.GetY(), 200 - tip.GetHeight());
}

TEST_F(FormattedTextTest, ToolTipsGoBesideTheControlWhereTheScreenHasRoom) {
    ToolTipWin tip(GetDesktopWindow(), 998);
    tip.SetSize(100, 40);
    struct Case {
        const char* what;
        WindowRect control;
        int32_t screenWidth;
        int32_t x, y;
    } cases[] = {
        {"above", {300, 200, 350, 220}, 800, 7, 160},
        {"right at the top edge", {300, 0, 350, 20}, 800, 350, 9},
        {"left at the top right corner", {740, 0, 800, 20}, 800, 640, 9},
        {"below when both sides are too narrow", {50, 0, 150, 20}, 200, 7, 20},
    };
    for (const Case& c : cases) {
        tip.SetPosition(7, 9);
        tip.PlaceBesideControl(c.control, c.screenWidth, 600, 0);
        EXPECT_EQ(tip.GetX(), c.x) << c.what;
        EXPECT_EQ(tip.GetY(), c.y) << c.what;
    }
    // Kept where ShowTip put it when the control asks.
    tip.SetPosition(7, 9);
    tip.PlaceBesideControl({300, 200, 350, 220}, 800, 600, 1);
    EXPECT_EQ(tip.GetY(), 9);
}

} // namespace

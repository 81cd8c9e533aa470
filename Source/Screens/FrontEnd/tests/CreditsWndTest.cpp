// The credits built from their package: the text of the credits file, the loading pictures'
// slide show, and the crawl that a long frame cannot throw far.
#include "FrontEndTestSupport.h"

#include "Screens/FrontEnd/CreditsWnd.h"
#include "Window/FormattedTextWin.h"
#include "Window/PictureFrameWin.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {
class CreditsWndTest : public FrontEndTest {
protected:
    void TearDown() override {
        if (screen) {
            GetDesktopWindow()->RemoveChild(screen.get());
            screen.reset();
        }
        FrontEndTest::TearDown();
    }
    void Make() {
        screen = std::make_unique<CCreditsWnd>(GetDesktopWindow());
        SetCreatedScreen("CCreditsWnd", screen.get());
        ASSERT_EQ(screen->CreateSprite(device.Get()), gfx::kOk);
        screen->Show();
    }
    // The top of the first line still crawling.
    float FirstLineTop() {
        const auto& places = screen->TextControl()->GetCrawlPositions();
        return places.empty() ? 0.0f : static_cast<float>(places.front().top);
    }
    std::unique_ptr<CCreditsWnd> screen;
};

TEST(CreditsTextTest, EveryLineEndsWithALineBreakTheLastToo) {
    TempFolder folder;
    const std::string path = folder.Path() + "/Credits.txt";
    std::ofstream(path, std::ios::binary) << "First\r\nSecond\nLast without a break";
    EXPECT_EQ(ReadCreditsText(path), "First\nSecond\nLast without a break\n");
    EXPECT_EQ(ReadCreditsText(folder.Path() + "/Missing.txt"), "");
}

TEST_F(CreditsWndTest, TheCreditsRiseSlowlyBesideTheLoadingPictures) {
    Make();
    ASSERT_NE(screen->TextControl(), nullptr);
    EXPECT_NE(screen->GetCreditsText().find("Thank you for playing."), std::string::npos);
    ASSERT_NE(screen->SlideShow(), nullptr);
    // Every picture of the loading folder: the three loading pictures and the campaigns' two defaults.
    EXPECT_EQ(screen->SlideShow()->GetImageCount(), 5);
    // The first step places the lines below the text's bottom edge.
    screen->OnEvent(nullptr, EventCode(wevent::TimerTick, 0), 10, 0);
    const float start = FirstLineTop();
    EXPECT_GE(start, static_cast<float>(screen->TextControl()->GetScreenRect().bottom));
    // A frame of 0.6 s moves the text by at most half a second's worth: 16 pixels.
    screen->OnEvent(nullptr, EventCode(wevent::TimerTick, 0), 600, 0);
    EXPECT_NEAR(start - FirstLineTop(), 16.0f, 0.5f);
    for (int32_t i = 0; i < 40; ++i) {
        screen->OnEvent(nullptr, EventCode(wevent::TimerTick, 0), 500, 0);
    }
    WriteShot(*screen, "CreditsWnd.png");
    // Done goes back to the title screen; showing again starts from below once more.
    Click(*screen, screen->GetObjId("Credits_Done_Button"));
    EXPECT_NE(screen->IsHiddenInTree(), 0);
    screen->Show();
    screen->OnEvent(nullptr, EventCode(wevent::TimerTick, 0), 10, 0);
    EXPECT_GE(FirstLineTop(), static_cast<float>(screen->TextControl()->GetScreenRect().bottom));
    EXPECT_FALSE(capture.Contains("String Not Found")) << capture.Text();
}
} // namespace

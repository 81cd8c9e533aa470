// A layout window's package step: loading (logged when it cannot), fitting the window to its back
// control in each of the four ways, and a click table run by clicks made at a control's place.
#include "ScreenFixture.h"

#include "Window/LayoutPackage.h"
#include "Window/TestSupport/ScreenInput.h"

#include <string>

namespace {

struct FitCase {
    const char* what;
    BackFit fit;
    // Where the window and the back control ("Box", 100 x 100 at 520, 10 in its parent) stand after.
    int16_t windowX, windowY, backX, backY;
};

class LayoutPackageFit : public ScreenFixture, public ::testing::WithParamInterface<FitCase> {};

TEST_P(LayoutPackageFit, TheWindowTakesItsBackControlsSizeAndThePlaceAsked) {
    const FitCase& c = GetParam();
    screen->SetPosition(5, 7);
    LogCapture log;
    ASSERT_EQ(LoadPackage(*screen, folder.File("Main.dxpack").c_str(), "Box", {.fit = c.fit}), 0);
    EXPECT_FALSE(log.Contains("cannot load")) << log.Text();
    MWin* back = Control("Box");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(screen->GetWidth(), 100);
    EXPECT_EQ(screen->GetHeight(), 100);
    EXPECT_EQ(screen->GetX(), c.windowX);
    EXPECT_EQ(screen->GetY(), c.windowY);
    EXPECT_EQ(back->GetX(), c.backX);
    EXPECT_EQ(back->GetY(), c.backY);
}

INSTANTIATE_TEST_SUITE_P(EveryFit, LayoutPackageFit,
                         ::testing::Values(FitCase{"size only", BackFit::Size, 5, 7, 520, 10},
                                           FitCase{"back inside", BackFit::Inside, 5, 7, 0, 0},
                                           FitCase{"at the back", BackFit::AtBack, 520, 10, 0, 0},
                                           FitCase{"at the origin", BackFit::AtOrigin, 0, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name) {
                                 ch = ch == ' ' ? '_' : ch;
                             }
                             return name;
                         });

TEST_F(ScreenFixture, APackageThatCannotBeLoadedIsLoggedAndLeavesTheWindowAsItWas) {
    LogCapture log;
    const int16_t width = screen->GetWidth(), height = screen->GetHeight();
    EXPECT_NE(LoadPackage(*screen, "Screens\\Nowhere.dxpack", "Box"), 0);
    EXPECT_TRUE(log.Contains("MainScreen: cannot load Screens\\Nowhere.dxpack")) << log.Text();
    EXPECT_EQ(screen->GetWidth(), width);
    EXPECT_EQ(screen->GetHeight(), height);
    // A back control the layout lacks leaves the size too.
    ASSERT_EQ(Build(), 0);
    EXPECT_FALSE(SizeToBack(*screen, "NoSuchBack"));
    EXPECT_EQ(screen->GetWidth(), width);
}

TEST_F(ScreenFixture, AClickRunsTheRowOfTheControlClickedAndNoOther) {
    ASSERT_EQ(Build(), 0);
    int32_t ok = 0, sound = 0;
    ClickTable clicks;
    clicks.Resolve(*screen, {{"Ok", [&ok] { ++ok; }}, {"Sound", [&sound] { ++sound; }}});
    screen->clicks = &clicks;
    screen->Show();
    ASSERT_TRUE(ClickControl(*screen, "Ok"));
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(sound, 0);
    ASSERT_TRUE(ClickControl(*screen, "Sound"));
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(sound, 1);
    // A button without a row is nobody's click.
    EXPECT_TRUE(clicks.Has(screen->GetObjId("Ok")));
    EXPECT_FALSE(clicks.Has(screen->GetObjId("Loud")));
    ASSERT_TRUE(ClickControl(*screen, "Loud"));
    EXPECT_EQ(ok + sound, 2);
    screen->clicks = nullptr;
}

TEST_F(ScreenFixture, ARowForAControlTheLayoutLacksTakesNoClick) {
    ASSERT_EQ(Build(), 0);
    int32_t runs = 0;
    ClickTable clicks;
    clicks.Resolve(*screen, {{"NoSuchControl", [&runs] { ++runs; }}, {"Ok", [] {}}});
    // The missing control answers the "no such control" ID, which no click may run.
    const uint32_t missing = screen->GetObjId("NoSuchControl");
    EXPECT_FALSE(clicks.Has(missing));
    EXPECT_FALSE(clicks.Dispatch(missing));
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(clicks.Has(screen->GetObjId("Ok")));
}

} // namespace

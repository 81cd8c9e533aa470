// The front end's screens as the shell's creation table holds them: each is found under its class
// name while it lives, through the table and through the front end's own getter, and forgotten when
// it is destroyed, so that nothing reaches a screen its owner or a test deleted.
#include "FrontEndTestSupport.h"

#include "Screens/FrontEnd/CampaignSaveListWnd.h"
#include "Screens/FrontEnd/ColorPickerWnd.h"
#include "Screens/FrontEnd/CustomRaceWnd.h"
#include "Screens/FrontEnd/CustomShipStyleWnd.h"
#include "Screens/FrontEnd/GalaxyWnd.h"
#include "Screens/FrontEnd/HighScoresWnd.h"
#include "Screens/FrontEnd/LarkmoorWnd.h"
#include "Screens/FrontEnd/OpponentWnd.h"
#include "Screens/FrontEnd/OptionsWnd.h"
#include "Screens/FrontEnd/SaveCustomShipStyleWnd.h"
#include "Screens/FrontEnd/SaveRaceWnd.h"
#include "Screens/FrontEnd/TitleWnd.h"
#include "Screens/FrontEnd/TournamentWnd.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class FrontEndScreenTableTest : public FrontEndTest {};

template <class Window> classEditFieldWin* MakeTableScreen(MWin* parent) {
    return new Window(parent);
}
template <auto Getter> classEditFieldWin* TableScreenFound() {
    return Getter();
}

TEST_F(FrontEndScreenTableTest, AScreenIsFoundWhileItLivesAndForgottenOnceDestroyed) {
    const struct {
        const char* className;
        classEditFieldWin* (*make)(MWin*);
        classEditFieldWin* (*found)();
    } screens[] = {
        {"CSaveRaceWnd", &MakeTableScreen<CSaveRaceWnd>, &TableScreenFound<&GetSaveRaceScreen>},
        {"CCustomShipStyleWnd", &MakeTableScreen<CCustomShipStyleWnd>, &TableScreenFound<&GetShipStyleDesigner>},
        {"CHighScoresWnd", &MakeTableScreen<CHighScoresWnd>, &TableScreenFound<&GetHighScoresScreen>},
        {"COpponentWnd", &MakeTableScreen<COpponentWnd>, &TableScreenFound<&GetOpponentPage>},
        {"CSaveCustomShipStyleWnd", &MakeTableScreen<CSaveCustomShipStyleWnd>,
         &TableScreenFound<&GetSaveShipStyleScreen>},
        {"CColorPickerWnd", &MakeTableScreen<CColorPickerWnd>, &TableScreenFound<&GetColorPicker>},
        {"COptionsWnd", &MakeTableScreen<COptionsWnd>, &TableScreenFound<&GetOptionsScreen>},
        {"CGalaxyWnd", &MakeTableScreen<CGalaxyWnd>, &TableScreenFound<&GetGalaxyPage>},
        {"CTournamentWnd", &MakeTableScreen<CTournamentWnd>, &TableScreenFound<&GetTournamentScreen>},
        {"CCampaignSaveListWnd", &MakeTableScreen<CCampaignSaveListWnd>, &TableScreenFound<&GetCampaignSaveList>},
        {"CLarkmoorWnd", &MakeTableScreen<CLarkmoorWnd>, &TableScreenFound<&GetLarkmoorScreen>},
        {"CCustomRaceWnd", &MakeTableScreen<CCustomRaceWnd>, &TableScreenFound<&GetCustomRaceDesigner>},
    };
    for (const auto& c : screens) {
        SCOPED_TRACE(c.className);
        std::unique_ptr<classEditFieldWin> screen(c.make(GetDesktopWindow()));
        EXPECT_EQ(FindCreatedScreen(c.className), screen.get());
        EXPECT_EQ(c.found(), screen.get());
        GetDesktopWindow()->RemoveChild(screen.get());
        screen.reset();
        EXPECT_EQ(FindCreatedScreen(c.className), nullptr);
        EXPECT_EQ(c.found(), nullptr);
    }
}

// The title screen is the shell's own, not a row of the table: the front end reaches the one the
// shell keeps, and the shell forgets it when it is destroyed.
TEST_F(FrontEndScreenTableTest, TheTitleScreenIsTheShellsUntilDestroyed) {
    auto title = std::make_unique<CTitleWnd>(GetDesktopWindow());
    EXPECT_EQ(GetTitleScreen(), nullptr);
    Shell().titleScreen = title.get();
    EXPECT_EQ(GetTitleScreen(), title.get());
    GetDesktopWindow()->RemoveChild(title.get());
    title.reset();
    EXPECT_EQ(Shell().titleScreen, nullptr);
    EXPECT_EQ(GetTitleScreen(), nullptr);
}

} // namespace

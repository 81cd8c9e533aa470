// The achievement popup from its generated package over a small galaxy: the texts by improvement
// kind, the picture named by the data taken only as a plain name, the popup queued only after the
// galaxy's second turn and shown with its record, Done tearing the scene down so that the next
// achievement builds a fresh one; a screenshot of an announcement.
#include "MainWindowsTestSupport.h"

#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "MapView/MainWindows/AchievementWnd.h"
#include "Foundation/Helpers.h"
#include "MapView/ModelViewWindow.h"
#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"
#include "Shell/ImprovementMessageData.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "TestSupport/PlanetTestSupport.h"
#include "Window/PictureFrameWin.h"
#include "Window/WindowEvents.h"
#include "Window/TestSupport/ScreenInput.h"

#include <memory>
#include <string>

namespace {

// Drives CAchievementWnd over a galaxy with one star, one planet and one civilization. SetUp loads
// three improvements, one for each announced kind, and one of them names a picture outside its
// folder. Records reach the window either straight through SetMessage or by way of
// QueueAchievementPopup and the popup manager; the tests then read back texts, picture name and
// scene state. The window starts hidden, so a test sets the message, shows the window and
// refreshes it before it reads anything.
class AchievementWndTest : public MainWindowsTest {
protected:
    void SetUp() override {
        // A fatal failure inside a called function returns only from that function; this wrapper
        // makes SetUp stop as well instead of going on without a galaxy or screen.
        ASSERT_NO_FATAL_FAILURE(MainWindowsTest::SetUp());
        LoadMainScreenTexts();
        LoadImprovements(
            ImprovementXml("Skyforge", "<S_Type>Super</S_Type>"
                                       "<S_QueryGraphicName>AdvancedLab_Query.png</S_QueryGraphicName>") +
            ImprovementXml("Starlight Archive", "<S_Type>Galactic</S_Type>"
                                                "<S_QueryGraphicName>../../secret.png</S_QueryGraphicName>") +
            ImprovementXml("Glowsilk", "<S_Type>Trade</S_Type>"
                                       "<S_QueryGraphicName>AdvancedFactory_Query.png</S_QueryGraphicName>"));
        // Number 0 ties the data together: the civilization, the planet's owner and the race
        // number in Record must stay the same.
        builder = AddCiv(0);
        builder->displayName = "Vesperans";
        builder->interfaceColor = 0xFF30C060u;
        classStar* star = AddStar(1, 4, 4);
        planet = AddPlanet(1, 4, 4, star);
        planet->SetName("Halden");
        planet->SetOwner(0);
        window = new CAchievementWnd(GetDesktopWindow());
        window->Hide(1);
        window->Create();
        ASSERT_EQ(window->CreateSprite(screen.Device()), gfx::kOk);
    }
    void TearDown() override {
        // The window goes before the base fixture's teardown because its sprite was created on
        // that fixture's device.
        DeleteMainWindow(window, "CAchievementWnd");
        MainWindowsTest::TearDown();
    }
    // Returns a raw pointer meant for SetMessage, after which the window owns the record. A record
    // that is never handed over would have to be deleted by the test.
    CImprovementMessageData* Record(const char* improvement) {
        auto* record = new CImprovementMessageData();
        CoreRef<IPlanetImprovement> made = Make(improvement);
        record->SetImprovement(made.Get());
        record->raceNumber = 0;
        return record;
    }
    std::string FieldText(const char* name) {
        MWin* field = window->FindByName(name);
        // A control that is not found reads as "<missing>", so it cannot pass for an empty text in
        // the checks that expect "".
        return field != nullptr ? field->GetText() : std::string("<missing>");
    }
    // The player's click on Done, through the input path at its place on the screen.
    void ClickDone() { ClickControl(*window, window->DoneId()); }

    // As a member it exists before SetUp runs, so it also catches what is logged while the window
    // is created.
    LogCapture capture;
    CAchievementWnd* window = nullptr;
    classCivilization* builder = nullptr;
    classPlanet* planet = nullptr;
};

TEST_F(AchievementWndTest, KindsNameTheirTexts) {
    const struct {
        int32_t kind;
        bool known;
        const char* title;
        const char* text;
    } cases[] = {
        {kImprovementNormal, false, "", ""},
        {kImprovementSuperProject, true, "AchievementBuiltTitle", "AchievementBuilt"},
        {kImprovementGalacticAchievement, true, "WonderBuiltTitle", "WonderBuilt"},
        {kImprovementTradeGood, true, "TradeGoodBuiltTitle", "TradeGoodBuilt"},
        {kImprovementFifthKind, false, "", ""},
    };
    for (const auto& c : cases) {
        // Both strings start as "x" so that the unknown kinds must really empty them; a KindTexts
        // that returned false and left them alone would fail the checks below.
        std::string title = "x", text = "x";
        EXPECT_EQ(CAchievementWnd::KindTexts(c.kind, title, text), c.known) << c.kind;
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(text, c.text);
    }
}

// One window takes three messages in a row, so each step also proves that nothing of the message
// before it is left over.
TEST_F(AchievementWndTest, FillsTheTextsByKindAndTakesOnlyAPlainPictureName) {
    window->SetMessage(Record("Skyforge"), planet);
    window->Show();
    window->Refresh();
    EXPECT_EQ(FieldText("Achievement_Title"), "Super Project Completed");
    EXPECT_EQ(FieldText("Achievement_Headline_Title"), "Breaking news from Halden");
    auto* icon = dynamic_cast<PictureFrameWin*>(window->FindByName("Achievement_Icon"));
    ASSERT_NE(icon, nullptr);
    // Searches for the file name alone, which leaves the folder in front of it open.
    EXPECT_NE(icon->GetImageName().find("AdvancedLab_Query.png"), std::string::npos) << icon->GetImageName();

    window->SetMessage(Record("Starlight Archive"), planet); // its picture name leaves the folder
    window->Refresh();
    EXPECT_EQ(FieldText("Achievement_Title"), "Galactic Achievement Completed");
    // The record itself is accepted, as its new title shows; it is only the picture name that is
    // refused.
    EXPECT_EQ(icon->GetImageName().find("secret"), std::string::npos) << icon->GetImageName();

    // A null record with a null planet is a legal message and must empty both texts instead of
    // keeping the Starlight Archive ones.
    window->SetMessage(nullptr, nullptr);
    window->Refresh();
    EXPECT_EQ(FieldText("Achievement_Title"), "");
    EXPECT_EQ(FieldText("Achievement_Headline_Title"), "");
    const std::string text = capture.Text();
    EXPECT_EQ(text.find("Table: AchievementWnd"), std::string::npos) << text;
}

TEST_F(AchievementWndTest, QueuedOnlyAfterTheSecondTurnAndShownWithItsRecord) {
    Shell().popups = std::make_unique<PopupManager>();
    // Puts the fixture's window under the name the popup uses, so the manager shows this very
    // instance and the test can look into it.
    ASSERT_TRUE(SetCreatedScreen("CAchievementWnd", window));
    CoreRef<IPlanetImprovement> made = Make("Glowsilk");
    // Turns 2 and 3 are the two sides of the limit: on 2 the call answers false and the queue
    // stays empty, on 3 the same call queues one popup.
    galaxy->turn = 2;
    EXPECT_FALSE(QueueAchievementPopup(made.Get(), 0, planet));
    EXPECT_EQ(Shell().popups->Count(), 0u);
    galaxy->turn = 3;
    EXPECT_TRUE(QueueAchievementPopup(made.Get(), 0, planet));
    ASSERT_EQ(Shell().popups->Count(), 1u);
    EXPECT_EQ(Shell().popups->KindAt(0), kPopupAchievement);
    // Update shows the window and moves the record into it. The request's pointer is null
    // afterwards, so the record has one owner and is not deleted twice.
    Shell().popups->Update();
    EXPECT_EQ(window->IsHiddenInTree(), 0);
    ASSERT_NE(window->GetMessage(), nullptr);
    EXPECT_EQ(window->GetMessage()->GetImprovement(), made.Get());
    EXPECT_EQ(Shell().popups->RequestAt(0).Message, nullptr); // the window owns it
    window->Refresh();
    EXPECT_EQ(FieldText("Achievement_Title"), "Trade Good Established");
    ClickDone();
    // The request leaves the queue through Update, so the count is read after one more call.
    Shell().popups->Update();
    EXPECT_EQ(Shell().popups->Count(), 0u);
}

TEST_F(AchievementWndTest, DoneClearsTheSceneSoTheNextAchievementBuildsAFreshOne) {
    // Checked first because without a scene view the later checks on the built scene would say
    // nothing about Done.
    ASSERT_NE(window->GetSceneView(), nullptr);
    window->SetMessage(Record("Skyforge"), planet);
    window->Show();
    window->Refresh();
    EXPECT_TRUE(window->IsSceneBuilt());
    ClickDone();
    EXPECT_NE(window->IsHiddenInTree(), 0);
    EXPECT_FALSE(window->IsSceneBuilt());
    // The next message uses another improvement on the same planet, and the scene must be built
    // again although the window object is the same.
    window->SetMessage(Record("Glowsilk"), planet);
    window->Show();
    window->Refresh();
    EXPECT_TRUE(window->IsSceneBuilt());
    EXPECT_EQ(window->OnEvent(window, EventCode(wevent::KeyUp), 0, 0), 0);
    EXPECT_EQ(window->OnEvent(window, EventCode(wevent::MouseMove), 0, 0), 1);
}

TEST_F(AchievementWndTest, TheSceneShowsThePlanetBesideItsStar) {
    ASSERT_NE(window->GetSceneView(), nullptr);
    window->SetMessage(Record("Skyforge"), planet);
    window->Show();
    window->Refresh();
    ASSERT_TRUE(window->IsSceneBuilt());
    ISceneNode* root = window->GetSceneView()->GetScene()->GetRoot();
    ASSERT_NE(root, nullptr);
    // The node is searched by the name given to the planet in SetUp, so renaming the planet there
    // breaks this lookup.
    EXPECT_NE(root->FindDescendant("Halden"), nullptr) << "the planet's graphic, named after it";
}

TEST_F(AchievementWndTest, ScreenshotOfAnAnnouncement) {
    window->SetMessage(Record("Skyforge"), planet);
    window->SetPopup(1);
    window->Show();
    window->Refresh();
    screen.Shot(*window, "AchievementWnd.png");
    // The capture has run since the fixture was made, so this one check covers creation, filling
    // and drawing together.
    const std::string text = capture.Text();
    EXPECT_EQ(text.find("Cannot find OBJID"), std::string::npos) << text;
}

} // namespace

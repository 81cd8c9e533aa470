// The random event popup on a seeded game: the answers' boxes and Done, the effects applied
// through the model, the texts with their tokens, the movie and the music, and the event and news
// message requests through the shell's popup queue.
#include "EmpireTestSupport.h"

#include "Core/ModelHooks.h"
#include "Foundation/SoundManager.h"
#include "Galaxy/Planet.h"
#include "Graphics/PlanetoidGraphic.h"
#include "MapView/ModelViewWindow.h"
#include "Rules/RandomEvent.h"
#include "Screens/Empire/RandomEventWnd.h"
#include "Shell/MessageData.h"
#include "Shell/PopupManager.h"
#include "Shell/ShellTurnHooks.h"
#include "Window/BinkMovieWin.h"

namespace {
// Shows one prepared event, or a news message, in CRandomEventWnd and checks its texts, movie,
// music and the effect of an answer on the civilization. ShowEvent sets the window up directly
// with fixed amounts; the later tests go through the turn hooks and the popup queue, where Update
// shows the next entry. An event waits for one of three boxes before Done applies it, while a
// message has no answers and can be closed at once. The event belongs to the fixture and the
// window points to it, so it has to outlive its showing.
class RandomEventWndTest : public EmpireScreenTest {
protected:
    void SetUp() override {
        EmpireScreenTest::SetUp();
        // Movies are found by name among the registered files, so this comes before the window
        // shows its first event.
        RegisterMovieFiles((ContentDir() + "/Movies/*.bik").c_str(), MovieFileTag());
        // The music's mute state is read from this manager; TearDown removes it again.
        Shell().sound = std::make_unique<SoundManager>();
        planet = civ->GetCapitalPlanet(0);
        ASSERT_NE(planet, nullptr);
        event.internalName = "Refugees";
        event.description = "Refugees arrive over [PLANETNAME] and beg the [CIVNAME] to let them land.";
        event.image = "mini_meanwhile";
        // [GOODVALUE] takes the amount drawn for the answer, not goodValue, while [GOODPOPCHANGE]
        // takes the event's own field.
        event.goodOption = "Take them in. ([GOODVALUE] credits, [GOODPOPCHANGE] population)";
        event.neutralOption = "Let them land. ([NEUTRALPOPCHANGE] population)";
        event.evilOption = "Seize their ships. ([EVILVALUE] credits)";
        // With attribute 200 the amount goes to the treasury, for the good answer as for the evil
        // one.
        event.goodAttribute = 200;
        event.goodValue = 120;
        event.goodPopChange = 1000;
        event.neutralPopChange = 500;
        event.evilAttribute = 200;
        event.evilValue = 150;
        event.moralityWeight = 1;
        window = std::make_unique<CRandomEventWnd>(GetDesktopWindow());
        SetCreatedScreen("CRandomEventWnd", window.get());
        ASSERT_EQ(window->CreateSprite(device.Get()), gfx::kOk);
        window->SetTintPending(1);
        window->ApplyTint();
    }
    void TearDown() override {
        // A failed assertion in SetUp can end it before the window is made, and TearDown still
        // runs.
        if (window) {
            // Hiding stops the movie and gives the music back, so the window goes before the sound
            // manager and the movie files do.
            window->Hide(1);
            GetDesktopWindow()->RemoveChild(window.get());
            window.reset();
        }
        Shell().popups.reset();
        Shell().sound.reset();
        ShutdownMovieFiles();
        EmpireScreenTest::TearDown();
    }
    void ShowEvent(classPlanet* at) {
        // This call draws random amounts, so the fixed ones must come after it: -45 for the good
        // answer and 80 for the evil one.
        window->SetRandomEvent(&event, at);
        window->SetAmounts({-45, 30, 80});
        window->SetPopup(1);
        window->Show();
        window->Refresh();
    }
    std::string Text(const char* control) const { return window->GetFieldText(window->GetObjId(control)); }
    // Done's control is the one called Event_Cancel_Button.
    bool DoneEnabled() const { return window->GetField(window->GetObjId("Event_Cancel_Button"))->IsDisabled() == 0; }
    // Choices count from 0 and the boxes' names from 1: choice 0 is Event_CheckBox_1.
    bool Checked(int32_t choice) const { return window->IsFieldChecked(window->CheckBoxId(choice)) != 0; }
    bool Hidden() const { return (window->GetFlags() & wflag::Hidden) != 0; }

    classPlanet* planet = nullptr;
    classRandomEvent event;
    std::unique_ptr<CRandomEventWnd> window;
};

TEST_F(RandomEventWndTest, DrawnAmountsAreGoodNegativeAndEvilPositive) {
    // Each call draws anew; fifty rounds make it unlikely that a wrong sign or a zero slips
    // through by luck.
    for (int32_t i = 0; i < 50; ++i) {
        window->SetRandomEvent(&event, planet);
        EXPECT_LE(window->GetAmounts().good, -1);
        EXPECT_GE(window->GetAmounts().evil, 1);
    }
    EXPECT_EQ(window->GetCivilization(), civ) << "the planet's owner";
}

TEST_F(RandomEventWndTest, TheTextsCarryTheTokensAndTheMoviePlays) {
    ShowEvent(planet);
    const std::string title = Text("Event_Details_Title");
    // A search pinned to position 0 succeeds only if the title starts with the planet's name.
    EXPECT_EQ(title.rfind(planet->GetName() + " - ", 0), 0u) << title;
    EXPECT_NE(title.find(std::to_string(game->Galaxy().year)), std::string::npos) << title;
    // The -45 is the fixed amount, not the event's 120; the 1000 is its goodPopChange.
    EXPECT_EQ(Text("Event_CheckBox_Title_1"), "Take them in. (-45 credits, 1000 population)");
    EXPECT_EQ(Text("Event_CheckBox_Title_2"), "Let them land. (500 population)");
    EXPECT_EQ(Text("Event_CheckBox_Title_3"), "Seize their ships. (80 credits)");
    ASSERT_NE(window->GetMovie(), nullptr);
    EXPECT_TRUE(window->GetMovie()->IsOpen());
    EXPECT_EQ(window->GetMovie()->GetMovieName(), "mini_meanwhile");
    EXPECT_TRUE(window->GetMovie()->HoldsLastFrame()) << "the picture stays beside the text at its end";
    EXPECT_FALSE(Shell().sound->IsMusicMuted()) << "an event's movie leaves the music alone";
    EXPECT_FALSE(DoneEnabled()) << "Done waits for an answer";
    // The planet view draws the planet in its own scene: no galaxy map view exists here.
    ASSERT_NE(window->GetPlanetView(), nullptr);
    ASSERT_NE(window->GetPlanetView()->GetScene(), nullptr);
    ISceneNode* model = window->GetPlanetView()->GetModelNode();
    ASSERT_NE(model, nullptr) << "the event's planet is shown without a map view";
    EXPECT_NE(dynamic_cast<CPlanetoidGraphic*>(model), nullptr);
    // GetModelNode hands out a counted reference, which the caller gives back.
    model->Release();
    ExpectCleanLog();
    for (int i = 0; i < 5; ++i) {
        window->Update();
    }
    WriteShot(*window, "EventWnd.png");
}

TEST_F(RandomEventWndTest, TheBoxesActAsOneChoiceAndDoneAppliesIt) {
    ShowEvent(planet);
    const int32_t treasury = civ->treasury;
    const int32_t alignment = civ->alignmentScore;
    EXPECT_EQ(Click(*window, "Event_CheckBox_2"), 1);
    EXPECT_TRUE(Checked(1));
    EXPECT_TRUE(DoneEnabled());
    // Picking the first box must clear the second; the treasury does not change until Done.
    EXPECT_EQ(Click(*window, "Event_CheckBox_1"), 1);
    EXPECT_TRUE(Checked(0));
    EXPECT_FALSE(Checked(1));
    EXPECT_FALSE(Checked(2));
    EXPECT_EQ(Click(*window, "Event_Cancel_Button"), 1);
    EXPECT_TRUE(Hidden());
    EXPECT_FALSE(window->GetMovie()->IsOpen());
    EXPECT_EQ(civ->treasury, treasury - 45);
    // Whole-number division gives -45 / 10 = -4; times the weight of 1 its size is 4, and the
    // added 1 makes 5. The score stops at 100.
    EXPECT_EQ(civ->alignmentScore, std::min(alignment + 5, 100)) << "|(-45 / 10) x 1| + 1";
}

TEST_F(RandomEventWndTest, ADoubleClickChoosesAndClosesInOneStep) {
    ShowEvent(planet);
    const int32_t treasury = civ->treasury;
    // The double click both picks the evil answer and applies it, with no click on Done.
    EXPECT_EQ(Click(*window, "Event_CheckBox_3", wevent::ButtonDoubleClicked), 1);
    EXPECT_TRUE(Hidden());
    EXPECT_EQ(civ->treasury, treasury + 80);
}

TEST_F(RandomEventWndTest, AnEventWithoutAPlanetClearsTheTitleAndLogoAndNamesThePlayer) {
    ShowEvent(planet);
    ASSERT_FALSE(Text("Event_Details_Title").empty());
    window->Hide(1);
    ShowEvent(nullptr);
    EXPECT_EQ(Text("Event_Details_Title"), "");
    EXPECT_EQ(window->GetPlanetView()->GetModelNode(), nullptr) << "the last event's planet is gone";
    // With no planet there is no owner to take, so the player's civilization stands in.
    EXPECT_EQ(window->GetCivilization(), civ);
    const std::string description = window->GetFieldText(window->GetObjId("Event_Details_FText"));
    // The planet's token stays as written when there is no planet to name, while [CIVNAME] is
    // still replaced.
    EXPECT_NE(description.find("[PLANETNAME]"), std::string::npos) << description;
    EXPECT_NE(description.find(civ->displayName), std::string::npos) << description;
    // The answer changes no planet.
    const int32_t bonus = planet->GetBonus(kPlanetBonusProduction);
    // Set on the event already showing, which works because the window keeps a pointer to it.
    event.goodAttribute = 3;
    EXPECT_EQ(Click(*window, "Event_CheckBox_1", wevent::ButtonDoubleClicked), 1);
    EXPECT_EQ(planet->GetBonus(kPlanetBonusProduction), bonus);
}

TEST_F(RandomEventWndTest, AMessageWithAMissingMoviePlaysTheFallbackAndHidingUnmutesTheMusic) {
    // An unknown file, a path leading out of the folder and an empty name must all end at the same
    // fallback movie.
    for (const char* picture : {"gfx\\no_such_movie.png", "..\\..\\outside", ""}) {
        // Each round makes a new message and hands the pointer to the window; the test does not
        // free it.
        auto* message = new CMessageData;
        message->SetCaption("Meanwhile");
        message->SetPicture(picture);
        message->SetText("Far away, something happened.");
        window->SetMessage(message);
        window->SetPopup(1);
        window->Show();
        window->Refresh();
        EXPECT_TRUE(window->IsMessageMode());
        EXPECT_TRUE(window->GetMovie()->IsOpen()) << picture;
        EXPECT_EQ(window->GetMovie()->GetMovieName(), "mini_meanwhile") << picture;
        // A message's movie mutes the music, unlike an event's.
        EXPECT_TRUE(Shell().sound->IsMusicMuted());
        EXPECT_EQ(Text("Event_Details_Title"), "Meanwhile");
        EXPECT_TRUE(DoneEnabled());
        // Hidden by the queue (not by Done): the music still comes back.
        window->Hide(1);
        EXPECT_FALSE(Shell().sound->IsMusicMuted()) << picture;
    }
}

// A load (or a new game) begun while an event's popup shows closes it, and the events waiting in
// the queue go: the game they name is about to be freed, and Done would answer with its event. A
// message that names nothing of the game waits on and shows next.
TEST_F(RandomEventWndTest, TheInterfaceResetOfALoadClosesTheEventsPopupAndDropsTheWaitingEvents) {
    Shell().popups = std::make_unique<PopupManager>();
    ShellTurnHooks hooks;
    hooks.QueueRandomEventPopup(&event, planet);
    // The same event twice: the first copy will be showing and the second waiting when the reset
    // comes.
    hooks.QueueRandomEventPopup(&event, planet);
    PopupHooks().QueueEventMessage("War", "gfx\\a_strike_force.png", "The fleets are gathering.");
    Shell().popups->Update();
    ASSERT_EQ(Shell().popups->GetCurrentWindow(), window.get());
    // The entry on screen still counts: two events and one message.
    ASSERT_EQ(Shell().popups->Count(), 3u);
    // What a load runs first, before the galaxy is replaced (a game has begun since the program's
    // start, whose first reset is skipped).
    Shell().skipFirstGameReset = 0;
    InterfaceHooks().ResetGameInterface();
    EXPECT_TRUE(Hidden()) << "the event's popup stayed over the load";
    // Both pointers are cleared, since the planet and the event would otherwise be used after
    // their game is gone.
    EXPECT_EQ(window->GetEvent(), nullptr);
    EXPECT_EQ(window->GetPlanet(), nullptr);
    // Two passes give the queue time to drop the closed popup and then bring up the message.
    Shell().popups->Update();
    Shell().popups->Update();
    EXPECT_EQ(Shell().popups->Count(), 1u) << "an event waits to show from the game before";
    EXPECT_EQ(Shell().popups->GetCurrentWindow(), window.get());
    EXPECT_TRUE(window->IsMessageMode());
    EXPECT_EQ(Text("Event_Details_Title"), "War");
}

TEST_F(RandomEventWndTest, TheTurnsEventAndANewsMessageReachTheWindowThroughTheQueue) {
    Shell().popups = std::make_unique<PopupManager>();
    ShellTurnHooks hooks;
    hooks.QueueRandomEventPopup(&event, planet);
    ASSERT_EQ(Shell().popups->Count(), 1u);
    Shell().popups->Update();
    EXPECT_EQ(Shell().popups->GetCurrentWindow(), window.get());
    EXPECT_FALSE(Hidden());
    EXPECT_EQ(window->GetEvent(), &event);
    EXPECT_EQ(window->GetPlanet(), planet);
    EXPECT_FALSE(window->IsMessageMode());
    const int32_t alignment = civ->alignmentScore;
    EXPECT_EQ(Click(*window, "Event_CheckBox_3", wevent::ButtonDoubleClicked), 1);
    // The evil answer lowers the score. A start at 0 is compared with 1, so a score that stays at
    // 0 passes too.
    EXPECT_LT(civ->alignmentScore, std::max(alignment, 1));
    // The closed popup leaves the queue on the next Update, not at the click itself.
    Shell().popups->Update();
    EXPECT_EQ(Shell().popups->Count(), 0u);

    PopupHooks().QueueEventMessage("War", "gfx\\a_strike_force.png", "The fleets are gathering.");
    Shell().popups->Update();
    EXPECT_EQ(Shell().popups->GetCurrentWindow(), window.get());
    // The same window served an event just before, so it has to switch over to message mode
    // completely.
    EXPECT_TRUE(window->IsMessageMode());
    EXPECT_EQ(Text("Event_Details_Title"), "War");
    ExpectCleanLog();
    WriteShot(*window, "EventWnd_message.png");
    EXPECT_EQ(Click(*window, "Event_Cancel_Button"), 1);
    EXPECT_TRUE(Hidden());
}
} // namespace

namespace {
// The news of a first time (the first anomaly a survey ship explores, the first battleship) comes
// as a short movie with its text: the window names it and shows the movie's picture.
TEST_F(RandomEventWndTest, AFirstTimesNewsNamesItselfAndShowsItsMovie) {
    Shell().popups = std::make_unique<PopupManager>();
    // Only a movie name and a text are passed; the title checked below has to come from elsewhere.
    PopupHooks().QueueMiniEventMessage("mini_Anomaly", GameString("EventScreen", "FirstAnomaly"));
    Shell().popups->Update();
    ASSERT_EQ(Shell().popups->GetCurrentWindow(), window.get());
    ASSERT_TRUE(window->IsMessageMode());
    // Lets the movie run for ten ticks, so that the shot is not taken at its very start.
    for (int32_t i = 0; i < 10; ++i) {
        TickWindows(0.05f);
    }
    WriteShot(*window, "EventWnd_firstAnomaly.png");
    EXPECT_FALSE(Text("Event_Details_Title").empty()) << "the news has no title";
    EXPECT_EQ(window->GetMovie()->GetMovieName(), "mini_Anomaly");
    ExpectCleanLog();
    EXPECT_EQ(Click(*window, "Event_Cancel_Button"), 1);
}
} // namespace

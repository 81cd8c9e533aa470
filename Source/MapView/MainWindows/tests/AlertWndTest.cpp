// The alert popup from its generated package on the off-screen GL device: its place and controls,
// one record at a time (a second is refused and stays with the caller), the record's action run
// exactly once however the window closes, the popup manager showing a second alert after the first
// and keeping a refused record queued; a screenshot of an alert.
#include "MainWindowsTestSupport.h"

#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "MapView/MainWindows/AlertWnd.h"
#include "Shell/MessageData.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "Window/WindowEvents.h"
#include "Window/TestSupport/ScreenInput.h"

#include <memory>
#include <string>

namespace {

// Checks who owns an alert's record, when its action runs and how alerts take turns in the popup
// queue. A LoggedAlertRecord writes its answers and its deletion into an AlertLog on the test's
// stack, so they can be counted after the record is gone. When SetMessage answers true the window
// owns the record, and closing the window answers and deletes it; when it answers false the record
// stays with the caller. A log must outlive its record, so tests close the window before the log
// goes out of scope.
struct AlertLog {
    int32_t answers = 0;
    int32_t lastAnswer = 0;
    int32_t deleted = 0;
};

class LoggedAlertRecord : public CMessageData {
public:
    explicit LoggedAlertRecord(AlertLog* log) : m_log(log) {}
    ~LoggedAlertRecord() override { ++m_log->deleted; }
    void OnResult(const std::string&, int32_t answer) override {
        // Counted, not flagged: an action run twice for one closing shows as 2 where the tests
        // expect 1.
        ++m_log->answers;
        m_log->lastAnswer = answer;
    }

private:
    // Borrowed from the test and written to even in the destructor, so it must still be alive when
    // the record is deleted.
    AlertLog* m_log;
};

// Opens a 1024 by 768 screen, on which the placement numbers rest, and builds the window hidden so
// that each test decides when it shows.
class AlertWndTest : public ContentScreenFixture {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Open(1024, 768));
        LoadMainScreenTexts();
        alert = new CAlertWnd(GetDesktopWindow());
        alert->Hide(1);
        alert->Create();
        ASSERT_EQ(alert->CreateSprite(device.Get()), gfx::kOk);
    }
    void TearDown() override {
        // Deleted while the base fixture still has the device on which the window's sprite was
        // created.
        DeleteMainWindow(alert, "CAlertWnd");
        ContentScreenFixture::TearDown();
    }
    // Gives out a new record that belongs to the caller until SetMessage accepts it or a popup
    // request carries it into the queue.
    LoggedAlertRecord* Record(AlertLog* log, const char* title, const char* text) {
        auto* record = new LoggedAlertRecord(log);
        record->SetPicture("Gfx/Message_RobotNeutral.png");
        record->SetCaption(title);
        record->SetText(text);
        return record;
    }
    // The player's click on Done, through the input path at its place on the screen.
    void ClickDone() { ClickControl(*alert, alert->DoneId()); }
    // A null window counts as not shown, so the checks need no null test of their own.
    static bool Shown(MWin* w) { return w != nullptr && w->IsHiddenInTree() == 0; }

    LogCapture capture;
    CAlertWnd* alert = nullptr;
};

TEST_F(AlertWndTest, TakesTheBacksPlaceAndFindsItsControls) {
    const WindowRect r = alert->GetRect();
    EXPECT_EQ(r.right - r.left, 460);
    EXPECT_EQ(r.bottom - r.top, 280);
    // The window is centred: (1024 - 460) / 2 puts its left edge at 282, and (768 - 280) / 2 puts
    // its top at 244.
    EXPECT_EQ(r.left, (1024 - 460) / 2);
    EXPECT_EQ(r.top, (768 - 280) / 2);
    MWin* back = alert->FindByName("Alert_Window_Back");
    ASSERT_NE(back, nullptr);
    // The back's offset now belongs to the window, so the back itself must stand at 0, 0; if it
    // kept 282, 244 it would be drawn that far from the window's corner.
    EXPECT_EQ(back->GetRect().left, 0);
    EXPECT_EQ(back->GetRect().top, 0);
    for (uint32_t id : {alert->TextId(), alert->PictureId(), alert->TitleId(), alert->DoneId()}) {
        EXPECT_NE(alert->GetField(id), nullptr) << id;
    }
    EXPECT_EQ(alert->GetField(alert->DoneId())->GetText(), "Done");
    EXPECT_TRUE(alert->IsFree());
    const std::string text = capture.Text();
    EXPECT_EQ(text.find("Cannot find OBJID"), std::string::npos) << text;
    EXPECT_EQ(text.find("String Not Found"), std::string::npos) << text;
}

TEST_F(AlertWndTest, HoldsOneRecordAndRefusesASecondWhichStaysWithTheCaller) {
    AlertLog first, second;
    LoggedAlertRecord* a = Record(&first, "First", "The first alert.");
    // Held by a unique_ptr because the first attempt to hand it over is refused and the test
    // remains its owner. The first record is a plain pointer since the window takes it at once.
    std::unique_ptr<LoggedAlertRecord> b(Record(&second, "Second", "The second alert."));
    // A null record is refused and does not occupy the window, as the next call shows by
    // succeeding.
    EXPECT_FALSE(alert->SetMessage(nullptr));
    EXPECT_TRUE(alert->SetMessage(a));
    EXPECT_FALSE(alert->IsFree());
    EXPECT_FALSE(alert->SetMessage(b.get()));
    EXPECT_EQ(alert->GetMessage(), a);
    EXPECT_EQ(second.deleted, 0);
    alert->Show();
    alert->Refresh();
    EXPECT_EQ(alert->GetField(alert->TitleId())->GetText(), "First");
    // Hiding is enough to end the alert: the record is answered, then deleted, and the window is
    // free for the next one.
    alert->Hide(1);
    EXPECT_EQ(first.answers, 1);
    EXPECT_EQ(first.deleted, 1);
    EXPECT_TRUE(alert->IsFree());
    // release() gives up ownership before the answer is known, which is right only because the
    // window has just been found free.
    EXPECT_TRUE(alert->SetMessage(b.release())); // free again: the kept record is taken now
    alert->Show();
    alert->Hide(1);
    EXPECT_EQ(second.answers, 1);
    EXPECT_EQ(second.deleted, 1);
}

TEST_F(AlertWndTest, ClosingRunsTheRecordsActionExactlyOnce) {
    // The lambdas capture nothing, so they convert to plain function pointers; the fixture reaches
    // them as a parameter.
    struct Case {
        const char* how;
        void (*close)(AlertWndTest&);
    };
    const Case cases[] = {
        {"Done", [](AlertWndTest& t) { t.ClickDone(); }},
        {"hidden by another screen", [](AlertWndTest& t) { t.alert->Hide(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        AlertLog log;
        // Both cases use the same window, so this also proves that the case before left it free; a
        // record still held would be refused here.
        ASSERT_TRUE(alert->SetMessage(Record(&log, "Title", "Text")));
        alert->Show();
        c.close(*this);
        EXPECT_FALSE(Shown(alert));
        EXPECT_EQ(log.answers, 1);
        EXPECT_EQ(log.lastAnswer, kAnswerOk);
        EXPECT_EQ(log.deleted, 1);
        // With the record gone, a second Hide has nothing to answer, and the count stays at 1.
        alert->Hide(1); // already hidden: nothing more
        EXPECT_EQ(log.answers, 1);
        EXPECT_EQ(alert->GetMessage(), nullptr);
    }
}

TEST_F(AlertWndTest, AnswersOnlyTheMouseAndButtonKinds) {
    EXPECT_EQ(alert->OnEvent(alert, EventCode(wevent::MouseMove), 0, 0), 1);
    EXPECT_EQ(alert->OnEvent(alert, EventCode(wevent::LeftClick), 0, 0), 1);
    EXPECT_EQ(alert->OnEvent(alert, EventCode(wevent::RightClick), 0, 0), 1);
    EXPECT_EQ(alert->OnEvent(alert, EventCode(wevent::LeftDoubleClick), 0, 0), 0);
    EXPECT_EQ(alert->OnEvent(alert, EventCode(wevent::KeyUp), 0, 0), 0);
    EXPECT_EQ(alert->OnEvent(alert, EventCode(wevent::MouseEnter), 0, 0), 0);
}

TEST_F(AlertWndTest, ThePopupManagerShowsASecondAlertAfterTheFirst) {
    Shell().popups = std::make_unique<PopupManager>();
    ASSERT_TRUE(SetCreatedScreen("CAlertWnd", alert));
    PopupManager& popups = *Shell().popups;
    AlertLog first, second;
    PopupRequest request;
    request.Message = Record(&first, "First", "The first alert.");
    popups.Add(kPopupAlert, request);
    // The request is filled a second time, which works because the queue keeps its own copy: the
    // first alert still appears with its own title.
    request.Message = Record(&second, "Second", "The second alert.");
    popups.Add(kPopupAlert, request);
    popups.Update();
    ASSERT_TRUE(Shown(alert));
    alert->Refresh();
    EXPECT_EQ(alert->GetField(alert->TitleId())->GetText(), "First");
    popups.Update(); // the first still shows: the second waits
    // The count includes the alert on the screen: one showing and one waiting make 2.
    EXPECT_EQ(popups.Count(), 2u);
    ClickDone();
    EXPECT_EQ(first.answers, 1);
    EXPECT_EQ(first.deleted, 1);
    popups.Update(); // notices the hidden alert
    popups.Update(); // starts the second
    ASSERT_TRUE(Shown(alert));
    alert->Refresh();
    EXPECT_EQ(alert->GetField(alert->TitleId())->GetText(), "Second");
    EXPECT_EQ(second.deleted, 0);
    ClickDone();
    popups.Update();
    EXPECT_EQ(popups.Count(), 0u);
    EXPECT_EQ(second.answers, 1);
    EXPECT_EQ(second.deleted, 1);
}

TEST_F(AlertWndTest, ARecordTheWindowCannotTakeStaysQueuedUntilItIsFree) {
    Shell().popups = std::make_unique<PopupManager>();
    ASSERT_TRUE(SetCreatedScreen("CAlertWnd", alert));
    PopupManager& popups = *Shell().popups;
    AlertLog held, queued;
    // Given straight to the window, past the queue, so the manager knows of no alert of its own
    // and yet finds the window taken.
    ASSERT_TRUE(alert->SetMessage(Record(&held, "Held", "Shown outside the queue.")));
    alert->Show();
    PopupRequest request;
    request.Message = Record(&queued, "Queued", "Waits for the window.");
    popups.Add(kPopupAlert, request);
    popups.Update();
    EXPECT_EQ(popups.Count(), 1u);
    // The pointer would be null had the window taken the record. Still set, it shows that the
    // refused request keeps its record for a later try.
    EXPECT_NE(popups.RequestAt(0).Message, nullptr);
    EXPECT_EQ(queued.deleted, 0);
    alert->Hide(1); // the held one closes
    EXPECT_EQ(held.answers, 1);
    // One Update is enough here, unlike after a queued alert, because the closed alert was never
    // in the queue and leaves no finished request to remove first.
    popups.Update();
    ASSERT_TRUE(Shown(alert));
    alert->Refresh();
    EXPECT_EQ(alert->GetField(alert->TitleId())->GetText(), "Queued");
    alert->Hide(1);
    popups.Update();
    EXPECT_EQ(queued.answers, 1);
    EXPECT_EQ(queued.deleted, 1);
    EXPECT_EQ(popups.Count(), 0u);
}

TEST_F(AlertWndTest, ScreenshotOfAnAlert) {
    AlertLog log;
    ASSERT_TRUE(alert->SetMessage(Record(&log, "Colony founded",
                                         "A colony ship has settled Vesper IV.\nIts first settlers are "
                                         "building shelters against the long night.")));
    alert->SetPopup(1);
    alert->Show();
    alert->Refresh();
    WriteShot(*alert, "AlertWnd.png");
    alert->Hide(1); // the record ends while its log lives
    EXPECT_EQ(log.deleted, 1);
    const std::string text = capture.Text();
    EXPECT_EQ(text.find("Cannot find OBJID"), std::string::npos) << text;
}

} // namespace

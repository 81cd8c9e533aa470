// The message box built from its generated package on the off-screen GL device: the buttons and
// the entry field for each combination of the record's flags, the answers the buttons give, the
// record's deletion on answer and on hide, the box placed where the layout put its back, the
// property page container; screenshots of a message and a question go into the build folder.
#include "ContentTestSupport.h"

#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Shell/MessageBoxWnd.h"
#include "Shell/MessageData.h"
#include "Shell/PropertyPageWnd.h"
#include "Window/EntryFieldWin.h"
#include "Window/PushButtonWin.h"
#include "Window/StaticStringWin.h"
#include "Window/ToolTipWin.h"
#include "Window/WindowEvents.h"
#include "Window/TestSupport/ScreenInput.h"

#include <memory>
#include <string>

namespace {

// Shows message records in a real message box and checks what the player would see and what the
// record gets back. ShowRecord makes a record on the heap, lets the test adjust it and hands it to
// the box; a button click then leads to OnResult and the record's deletion, while a hide deletes
// it unanswered. Records are gone by the time a test looks, so they write into this log, which
// belongs to the fixture and outlives them. The last test needs no message box and checks the
// property page container under its own hooks.
struct BoxAnswers {
    int32_t answers = 0;
    int32_t lastAnswer = 0;
    std::string lastEntry;
    int32_t deleted = 0;
};

// A record that reports its answer and its end to the log. It does not own the log, which must
// outlive it.
class AnsweringMessage : public CMessageData {
public:
    explicit AnsweringMessage(BoxAnswers* log) : m_log(log) {}
    // Counting here is how a test sees the deletion, since the record's pointer can no longer be
    // used afterwards.
    ~AnsweringMessage() override { ++m_log->deleted; }
    void OnResult(const std::string& entryText, int32_t answer) override {
        ++m_log->answers;
        m_log->lastAnswer = answer;
        m_log->lastEntry = entryText;
    }

private:
    BoxAnswers* m_log;
};

class MessageBoxTest : public ContentScreenFixture {
protected:
    void SetUp() override {
        // A fatal failure inside Open only leaves Open; the wrapper makes SetUp stop as well. The
        // size matters to the placement test, which expects the box centred in 1024 by 768.
        ASSERT_NO_FATAL_FAILURE(Open(1024, 768));
        GameStrings().LoadFiles((ContentDir() + "/Data/English/Shell.str").c_str());
        box = std::make_unique<CMessageBoxWnd>(GetDesktopWindow());
        box->Hide(1);
        box->Create();
        box->SetPopup(1);
        ASSERT_EQ(box->CreateSprite(device.Get()), gfx::kOk); // texts draw through the screen's sprite
    }
    void TearDown() override {
        // SetUp may have stopped before the box was made.
        if (box) {
            GetDesktopWindow()->RemoveChild(box.get());
            // The box goes here rather than with the members: those are destroyed in reverse
            // order, so the log would go before the box and a record deleted after that would
            // write into a dead log.
            box.reset();
        }
        ContentScreenFixture::TearDown();
    }
    // Shows the record as the popup manager does.
    AnsweringMessage* ShowRecord(void (*fill)(CMessageData&)) {
        // The box takes the record over and deletes it on answer or hide, so the returned pointer
        // is good only until then.
        auto* message = new AnsweringMessage(&log);
        message->SetPicture("Gfx/Message_RobotNeutral.png");
        message->SetCaption("A message for the player");
        message->SetText("The council has reached a decision about the sector.");
        // Runs after the defaults, so a test can replace the picture, caption or text, and before
        // the box sees the record, so its flags count when the box is shown. It is a plain
        // function pointer, so the lambdas passed in cannot capture anything.
        fill(*message);
        box->SetMessage(message);
        box->Show();
        return message;
    }
    // A control that was not found counts as not visible, so a check for false does not prove that
    // the control exists.
    static bool Visible(MWin* w) { return w != nullptr && w->IsHiddenInTree() == 0; }
    // A click on a button as the player makes it: through the input path at its place on the screen.
    void Click(MWin* button) {
        // A failure here ends only this helper; the calling test goes on.
        ASSERT_NE(button, nullptr);
        ClickWindow(*button);
    }

    // Built with the fixture, so its text also covers what is logged while the box is created in
    // SetUp.
    LogCapture capture;
    std::unique_ptr<CMessageBoxWnd> box;
    BoxAnswers log;
};

TEST_F(MessageBoxTest, TakesTheBacksPlaceAndFindsItsControls) {
    MWin* back = box->FindByName("MessageBox_Back");
    ASSERT_NE(back, nullptr);
    // The size comes from the back window, and the position is the centre of the screen: left
    // (1024 - 480) / 2 = 272, top (768 - 300) / 2 = 234.
    const WindowRect r = box->GetRect();
    EXPECT_EQ(r.right - r.left, 480);
    EXPECT_EQ(r.bottom - r.top, 300);
    EXPECT_EQ(r.left, (1024 - 480) / 2);
    EXPECT_EQ(r.top, (768 - 300) / 2);
    // The box has taken over the back's position, so the back itself moves to the box's origin;
    // otherwise the offset would count twice.
    EXPECT_EQ(back->GetRect().left, 0);
    EXPECT_EQ(back->GetRect().top, 0);
    EXPECT_NE(box->GetEntryField(), nullptr);
    EXPECT_NE(box->GetOkButton(), nullptr);
    EXPECT_NE(box->GetCancelButton(), nullptr);
}

TEST_F(MessageBoxTest, ButtonsFollowTheFlags) {
    // A null text means the button is hidden in that case and its text is not checked.
    struct Case {
        const char* name;
        void (*fill)(CMessageData&);
        bool cancelShown;
        const char* cancelText;
        bool okShown;
        const char* okText;
    };
    // The flags have an order of precedence: noButtons beats yesNo, and yesNo beats cancelDone.
    // With yesNo the cancel button carries "Yes" and the OK button "No", so the names of the
    // buttons do not tell what they mean to the player.
    const Case cases[] = {
        {"plain", [](CMessageData&) {}, false, nullptr, true, "Done"},
        {"yes/no", [](CMessageData& m) { m.yesNo = 1; }, true, "Yes", true, "No"},
        {"yes/no over cancel/done",
         [](CMessageData& m) {
             m.yesNo = 1;
             m.cancelDone = 1;
         },
         true, "Yes", true, "No"},
        {"cancel/done", [](CMessageData& m) { m.cancelDone = 1; }, true, "Cancel", true, "Done"},
        {"no buttons",
         [](CMessageData& m) {
             m.noButtons = 1;
             m.yesNo = 1;
         },
         false, nullptr, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowRecord(c.fill);
        EXPECT_EQ(Visible(box->GetCancelButton()), c.cancelShown);
        EXPECT_EQ(Visible(box->GetOkButton()), c.okShown);
        if (c.cancelText != nullptr) {
            EXPECT_EQ(box->GetCancelButton()->GetText(), c.cancelText);
        }
        if (c.okText != nullptr) {
            EXPECT_EQ(box->GetOkButton()->GetText(), c.okText);
        }
        EXPECT_EQ(box->GetFieldText(box->TitleId()), "A message for the player");
        // Ends the case: hiding deletes the record, which gives the five deletions counted below
        // for the five cases.
        box->Hide(1);
    }
    // Every record went with its hide, unanswered.
    EXPECT_EQ(log.deleted, 5);
    EXPECT_EQ(log.answers, 0);
}

TEST_F(MessageBoxTest, ButtonsAnswerOnceAndTheBoxHides) {
    ShowRecord([](CMessageData& m) { m.yesNo = 1; });
    Click(box->GetOkButton());
    EXPECT_EQ(log.answers, 1);
    // The button reads "No" here, so kAnswerOk is the player's no and kAnswerCancel, further down,
    // the yes. A record with yesNo set has to read its answer that way round.
    EXPECT_EQ(log.lastAnswer, kAnswerOk);
    EXPECT_EQ(log.deleted, 1);
    EXPECT_NE(box->IsHiddenInTree(), 0);
    // The box forgets the record along with deleting it, so a later hide cannot delete it a second
    // time.
    EXPECT_EQ(box->GetMessage(), nullptr);

    ShowRecord([](CMessageData& m) { m.yesNo = 1; });
    Click(box->GetCancelButton());
    EXPECT_EQ(log.answers, 2);
    EXPECT_EQ(log.lastAnswer, kAnswerCancel);
    EXPECT_EQ(log.deleted, 2);
    box->Hide(1); // nothing left to delete
    EXPECT_EQ(log.deleted, 2);
}

TEST_F(MessageBoxTest, EntryFieldShowsForItsFlagOrAText) {
    // The flag alone shows an empty field, with the caret at 0.
    ShowRecord([](CMessageData& m) { m.entry = 1; });
    EntryFieldWin* entry = box->GetEntryField();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(Visible(entry));
    // The well the field stands in comes and goes with it (alone it drew an empty bar).
    MWin* well = box->FindByName("MessageBox_Entry_Value_Well");
    ASSERT_NE(well, nullptr);
    EXPECT_TRUE(Visible(well));
    EXPECT_EQ(entry->GetCaret(), 0);
    box->Hide(1);
    EXPECT_FALSE(Visible(entry));

    // Here the entry flag stays unset; a text is enough to bring the field up.
    ShowRecord([](CMessageData& m) { m.SetEntryText("Vesper Reach"); });
    EXPECT_TRUE(Visible(entry));
    // The caret stands behind the last character: 6 letters, a space and 5 letters make 12.
    EXPECT_EQ(entry->GetCaret(), 12);
    EXPECT_EQ(entry->IsReplaceAll(), 1);
    EXPECT_EQ(std::string(entry->GetBuffer()), "Vesper Reach");
    Click(box->GetOkButton());
    EXPECT_EQ(log.lastEntry, "Vesper Reach");

    // A record without an entry still answers with what the field holds from before.
    ShowRecord([](CMessageData&) {});
    EXPECT_FALSE(Visible(entry));
    EXPECT_FALSE(Visible(well));
    Click(box->GetOkButton());
    // So an entry text passed to OnResult does not prove that the field was shown; a record
    // without an entry should ignore it.
    EXPECT_EQ(log.lastEntry, "Vesper Reach");
}

// Calls the handler directly, with no record shown. A return of 1 ends the event at the box, 0
// leaves it unhandled, as for the key.
TEST_F(MessageBoxTest, MouseEventsStopAtTheBox) {
    EXPECT_EQ(box->OnEvent(box.get(), EventCode(wevent::MouseMove), 0, 0), 1);
    EXPECT_EQ(box->OnEvent(box.get(), EventCode(wevent::LeftClick), 0, 0), 1);
    EXPECT_EQ(box->OnEvent(box.get(), EventCode(wevent::RightClick), 0, 0), 1);
    EXPECT_EQ(box->OnEvent(box.get(), EventCode(wevent::KeyUp), 0, 0), 0);
}

TEST_F(MessageBoxTest, ScreenshotsOfAMessageAndAQuestion) {
    ShowRecord([](CMessageData&) {});
    WriteShot(*box, "MessageBoxWnd_message.png");
    box->Hide(1);
    // These settings replace ShowRecord's defaults, and the line break in the text puts a second
    // line into the picture.
    ShowRecord([](CMessageData& m) {
        m.yesNo = 1;
        m.SetPicture("Gfx/Thumbnails/S0_MilitaryStarbase2.png");
        m.SetCaption("Starbase upgrade");
        m.SetText("Upgrade the Halden Watch starbase?\n2 Military Modules available");
    });
    WriteShot(*box, "MessageBoxWnd_question.png");
    box->Hide(1);
    ShowRecord([](CMessageData& m) {
        m.cancelDone = 1;
        m.SetPicture("Gfx/Star05.png");
        // An empty caption replaces the default one, so this shot shows the box without a title
        // text.
        m.SetCaption("");
        m.SetText("Rename the star:");
        m.SetEntryText("Vesper");
    });
    WriteShot(*box, "MessageBoxWnd_entry.png");
    // The pictures are not compared with anything; the test itself checks only that no window id
    // or string was reported missing. The log is printed on failure.
    const std::string text = capture.Text();
    EXPECT_EQ(text.find("Cannot find OBJID"), std::string::npos) << text;
    EXPECT_EQ(text.find("String Not Found"), std::string::npos) << text;
}

// The mouse resting on the box's button shows its tooltip, made as game initialisation makes it: a
// long text wraps into about three lines, drawn inside the white box just above the button.
TEST_F(MessageBoxTest, ALongTooltipShowsOnHoverInAboutThreeLinesAboveTheButton) {
    ShowRecord([](CMessageData&) {});
    // The tip is a child of the desktop, not of the box, which is why the shot below is taken of
    // the whole desktop.
    ToolTipWin tip(GetDesktopWindow(), 999);
    std::string key;
    // The request fills in the key, which then serves both the tip and the line measurement below,
    // so the two use the same font.
    ASSERT_EQ(fonts.RequestFont(&key, "BankGothic Md BT", -12, false, false, device.Get(), true), gfx::kOk);
    tip.SetFontName(key.c_str());
    tip.SetTextColor(0xFF000000u);
    tip.SetBackgroundColor(255, 255, 255, 255);
    tip.SetOutlineColor(0, 0, 0, 255);
    // A global switch, turned off again at the end so that it does not carry over into other
    // tests.
    SetToolTipsEnabled(true);
    MWin* ok = box->GetOkButton();
    ASSERT_NE(ok, nullptr);
    ok->SetToolTip("Puts this colony's weight on military production; a second click takes it off.");
    const WindowRect r = ok->GetScreenRect();
    // Aims at the middle of the button. The tip is expected right after the move, without any
    // waiting.
    MoveMouseTo((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ASSERT_FALSE(tip.IsHiddenInTree());
    // Wide enough that the two letters cannot wrap, so the result is the height of a single line.
    WindowRect probe{0, 0, 1000, 100};
    const int32_t lineHeight = fonts.CalcTextRect(key.c_str(), "Ag", &probe, tip.GetTextFormat());
    ASSERT_GT(lineHeight, 0);
    // Whole-number division leaves room for a margin: any height from three up to just under four
    // lines gives 3.
    EXPECT_EQ(tip.GetHeight() / lineHeight, 3);
    // The tip's bottom edge meets the button's top edge exactly, with no gap or overlap.
    EXPECT_EQ(tip.GetY() + tip.GetHeight(), r.top) << "above the button";
    ASSERT_EQ(GetDesktopWindow()->CreateSprite(device.Get()), gfx::kOk); // as the game's desktop has
    WriteShot(*GetDesktopWindow(), "MessageBoxWnd_tooltip.png");
    GetDesktopWindow()->ReleaseSprite();
    // Dark text on the white ground along the tip's middle line.
    const BackBufferPixels shot = ReadShotPixels();
    const WindowRect& t = tip.GetScreenRect();
    int32_t white = 0, dark = 0;
    // Leaves out one pixel at each end, where the black outline runs.
    for (int32_t x = t.left + 1; x < t.right - 1; ++x) {
        // Masks off the top byte so that only the colour is compared.
        const uint32_t p = shot.At(x, (t.top + t.bottom) / 2) & 0xFFFFFFu;
        // White must match exactly, while dark needs only the lowest byte below 0x60. Shades
        // between, such as 0x808080 at a letter's smoothed edge, count as neither.
        white += p == 0xFFFFFFu ? 1 : 0;
        dark += (p & 0xFF) < 0x60 ? 1 : 0;
    }
    // The limits are loose because the row may cut the letters anywhere: a tip 200 pixels wide
    // needs at least 41 white pixels and 4 dark ones.
    EXPECT_GT(white, (t.right - t.left) / 5);
    EXPECT_GT(dark, 3);
    SetToolTipsEnabled(false);
    // The tip is a local, so it has to leave the desktop's children before it is destroyed.
    GetDesktopWindow()->RemoveChild(&tip);
}

TEST(PropertyPage, AddsHiddenPagesAndShowsTheActiveOne) {
    HooksScope scope;
    CPropertyPageWnd pages(GetDesktopWindow());
    classEditFieldWin* made[3];
    for (int i = 0; i < 3; ++i) {
        made[i] = new classEditFieldWin(GetDesktopWindow());
        // The page starts away from the origin and shown, so the checks below prove that AddPage
        // moves it to 0, 0 and hides it.
        made[i]->SetPosition(40, 30);
        made[i]->Show();
        // AddPage returns the page's index, counted from 0, and makes the container the page's
        // parent in place of the desktop.
        EXPECT_EQ(pages.AddPage(made[i]), i);
        EXPECT_EQ(made[i]->GetParent(), &pages);
        EXPECT_NE(made[i]->IsHiddenInTree(), 0);
        EXPECT_EQ(made[i]->GetRect().left, 0);
        EXPECT_EQ(made[i]->GetRect().top, 0);
    }
    // A null page is refused with -1 and leaves the count at 3.
    EXPECT_EQ(pages.AddPage(nullptr), -1);
    EXPECT_EQ(pages.PageCount(), 3u);
    pages.Show();
    pages.SetActivePage(made[0]);
    // Switching hides the page that was active before, so the first page is hidden again while the
    // second shows.
    pages.SetActivePage(made[1]);
    EXPECT_NE(made[0]->IsHiddenInTree(), 0);
    EXPECT_EQ(made[1]->IsHiddenInTree(), 0);
    EXPECT_EQ(pages.GetActivePage(), made[1]);
    // Unlike the message box, the container does not claim a click on itself.
    EXPECT_EQ(pages.OnEvent(&pages, EventCode(wevent::LeftClick), 0, 0), 0);
    GetDesktopWindow()->RemoveChild(&pages);
}

} // namespace

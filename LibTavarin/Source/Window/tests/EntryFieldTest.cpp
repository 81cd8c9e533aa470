// Entry fields: typing in insert and overwrite modes, the caret keys, digits and allowed characters,
// the maximum length (the caret stays on the text when it shrinks), replace-all after a double
// click, texts set from outside, password display with the caret, Enter, Tab and the focus.
#include "WindowTestSupport.h"

#include "Window/EntryFieldWin.h"

#include "Foundation/MemManager.h"
#include "Foundation/MemPools.h"

namespace {

using namespace wevent;

// An input: a typed character, or a key press when key is set.
struct Input {
    uint32_t code;
    bool key = false;
};
Input Key(uint32_t k) {
    return {k, true};
}
std::vector<Input> Typed(const std::string& text) {
    std::vector<Input> inputs;
    for (char c : text) {
        // A plain char may be signed; without the cast a character above 127 would turn into a
        // huge code when widened to 32 bits.
        inputs.push_back({static_cast<uint8_t>(c), false});
    }
    return inputs;
}

// Events go straight into the field's event function, so no message loop is needed. The owner is
// the field's parent and records the notices it gets under the name "owner", which is how the
// tests find them in the log.
class EntryFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is shared by all tests, so each starts and ends with it empty.
        EventLog::Current().Clear();
        owner.SetName("owner");
        owner.SetEventCallback(&RecordingCallback);
        field.SetSize(120, 20);
    }
    void TearDown() override { EventLog::Current().Clear(); }
    void Send(const std::vector<Input>& inputs) {
        for (const Input& in : inputs) {
            EntryFieldWin::OnWindowEvent(&field, EventCode(in.key ? KeyDown : Character, field.GetId()), in.code, 0);
        }
    }
    // Counts the edit notices since the log was last cleared, so a test that clears it in between
    // starts again from 0.
    size_t Edits() const {
        size_t n = 0;
        for (uint32_t kind : EventLog::Current().KindsOf("owner")) {
            n += kind == TextEdited ? 1 : 0;
        }
        return n;
    }

    HooksScope scope;
    // Declared before the field, so the parent is built first and destroyed last.
    MWin owner{GetDesktopWindow()};
    EntryFieldWin field{&owner, &GetMemPool(MemPool::EditFields), 31};
};

TEST_F(EntryFieldTest, TypingAndCaretKeys) {
    // An empty setup leaves the field with its defaults; edits is the number of notices the owner
    // must get for all the inputs together.
    struct Case {
        const char* what;
        std::function<void(EntryFieldWin&)> setup;
        std::vector<Input> inputs;
        std::string text;
        int32_t caret;
        size_t edits;
    };
    auto concat = [](std::vector<Input> a, const std::vector<Input>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Each accepted character gives one notice and a refused one none: "5-7a" in a digits field
    // keeps 5 and 7 and gives 2, as a minus counts only at the start. Caret keys give none either,
    // but Backspace gives one even when nothing stands before the caret.
    const Case cases[] = {
        {"insert", nullptr, concat(concat(Typed("abc"), {Key(wkey::Home)}), Typed("X")), "Xabc", 1, 4},
        {"overwrite", [](EntryFieldWin& f) { f.SetInsertMode(0); },
         concat(concat(Typed("abc"), {Key(wkey::Home)}), Typed("X")), "Xbc", 1, 4},
        {"insert key toggles", nullptr, concat(concat(Typed("abc"), {Key(wkey::Home), Key(wkey::Insert)}), Typed("X")),
         "Xbc", 1, 4},
        {"digits", [](EntryFieldWin& f) { f.SetDigitsOnly(1); }, Typed("5-7a"), "57", 2, 2},
        {"leading minus", [](EntryFieldWin& f) { f.SetDigitsOnly(1); }, Typed("-5"), "-5", 2, 2},
        {"allowed", [](EntryFieldWin& f) { f.SetAllowedCharacters("ab"); }, Typed("abcab"), "abab", 4, 4},
        {"full", [](EntryFieldWin& f) { f.SetMaxLength(5); }, Typed("123456"), "12345", 5, 5},
        {"backspace at the start", nullptr, {Key(wkey::Backspace)}, "", 0, 1},
        {"backspace", nullptr, concat(Typed("abc"), {Key(wkey::Left), Key(wkey::Backspace)}), "ac", 1, 4},
        {"delete", nullptr, concat(Typed("abc"), {Key(wkey::Home), Key(wkey::Delete)}), "bc", 0, 4},
        {"end and right", nullptr,
         concat(Typed("abc"), {Key(wkey::Home), Key(wkey::Right), Key(wkey::End), Key(wkey::Right)}), "abc", 3, 3},
        {"read only", [](EntryFieldWin& f) { f.SetReadOnly(1); }, Typed("abc"), "", 0, 0},
        // Control characters come as key presses too; their character events change nothing.
        {"control characters", nullptr, concat(Typed("ab"), {{'\b', false}, {'\r', false}}), "ab", 2, 2},
    };
    for (const Case& c : cases) {
        // A new field for each case, so that no mode, text or caret is carried over from the one
        // before.
        EntryFieldWin f(&owner, &GetMemPool(MemPool::EditFields), 32);
        if (c.setup) {
            c.setup(f);
        }
        // Cleared after the setup, so that only notices caused by the inputs are counted.
        EventLog::Current().Clear();
        for (const Input& in : c.inputs) {
            EntryFieldWin::OnWindowEvent(&f, EventCode(in.key ? KeyDown : Character, f.GetId()), in.code, 0);
        }
        EXPECT_EQ(f.GetText(), c.text) << c.what;
        // The raw buffer is compared as well, to catch a terminator left in the wrong place after
        // an edit.
        EXPECT_STREQ(f.GetBuffer(), c.text.c_str()) << c.what;
        EXPECT_EQ(f.GetCaret(), c.caret) << c.what;
        EXPECT_EQ(Edits(), c.edits) << c.what;
    }
}

TEST_F(EntryFieldTest, ADoubleClickReplacesTheWholeText) {
    field.SetText("Old name");
    EntryFieldWin::OnWindowEvent(&field, EventCode(LeftDoubleClick, 31), 0, 0);
    EXPECT_EQ(field.IsReplaceAll(), 1);
    Send(Typed("Z"));
    EXPECT_EQ(field.GetText(), "Z");
    EXPECT_EQ(field.GetCaret(), 1);
    // The character that replaces the whole text sends no edit notice, while Backspace in the same
    // state, below, sends one.
    EXPECT_EQ(Edits(), 0u);
    EntryFieldWin::OnWindowEvent(&field, EventCode(LeftDoubleClick, 31), 0, 0);
    Send({Key(wkey::Backspace)});
    EXPECT_EQ(field.GetText(), "");
    EXPECT_EQ(Edits(), 1u);
}

TEST_F(EntryFieldTest, TextsSetFromOutsideFitTheBuffer) {
    struct Case {
        // Without a fixed length the maximum grows from 5 to 9 to take the whole text; with it the
        // text is cut to 5. The caret is at 0 either way.
        int32_t fixed;
        std::string shown;
        int32_t maximum;
    } cases[] = {{0, "123456789", 9}, {1, "12345", 5}};
    for (const Case& c : cases) {
        EntryFieldWin f(&owner, &GetMemPool(MemPool::EditFields), 33);
        f.SetMaxLength(5);
        f.SetFixedLength(c.fixed);
        f.SetText("123456789");
        EXPECT_EQ(f.GetText(), c.shown);
        EXPECT_EQ(f.GetMaxLength(), c.maximum);
        EXPECT_EQ(f.GetCaret(), 0);
    }
    // SetCaret stops at the end of the text.
    field.SetText("abc");
    EXPECT_EQ(field.SetCaret(10), 3);
    EXPECT_EQ(field.GetCaret(), 3);
    field.SetCaret(1);
    EXPECT_EQ(field.GetCaret(), 1);
}

TEST_F(EntryFieldTest, ShrinkingTheMaximumKeepsTheCaretOnTheText) {
    Send(Typed("abcdefgh"));
    ASSERT_EQ(field.GetCaret(), 8);
    field.SetMaxLength(4);
    EXPECT_EQ(field.GetText(), "abcd");
    EXPECT_EQ(field.GetCaret(), 4);
    // The field is full with 4 of 4 characters, so the X is dropped.
    Send(Typed("X"));
    EXPECT_EQ(field.GetText(), "abcd");
    // Room again: typing goes on at the end of what is shown.
    field.SetMaxLength(10);
    EXPECT_EQ(field.GetCaret(), 4);
    Send(Typed("Z"));
    // The cut characters do not come back with the larger maximum: Z follows "abcd" directly, with
    // nothing of "efgh" after it.
    EXPECT_EQ(field.GetText(), "abcdZ");
    EXPECT_STREQ(field.GetBuffer(), "abcdZ");
}

// The bar stands at the caret's index and is shown only while the field has the focus and may be
// edited. Stars replace the characters one for one, but not the bar.
TEST_F(EntryFieldTest, FocusedFieldsShowTheCaretAndStarsForPasswords) {
    field.SetText("abc");
    field.SetCaret(1);
    EXPECT_EQ(field.ShownText(), "abc");
    field.SetFocus();
    EXPECT_EQ(field.ShownText(), "a|bc");
    field.SetPassword(1);
    EXPECT_EQ(field.ShownText(), "*|**");
    field.SetCaret(3);
    EXPECT_EQ(field.ShownText(), "***|");
    field.SetReadOnly(1);
    EXPECT_EQ(field.ShownText(), "***");
    field.KillFocus();
}

TEST_F(EntryFieldTest, EnterAndTabReachTheOwnerAndEnterGivesUpTheFocus) {
    field.SetFocus();
    // Setting the focus may log notices of its own; only those caused by the two keys are wanted.
    EventLog::Current().Clear();
    Send({Key(wkey::Tab)});
    Send({Key(wkey::Enter)});
    // The owner hears of Enter before the field gives up the focus. Entries are the window's name
    // and the event kind in hexadecimal.
    EXPECT_EQ(EventLog::Current().Sequence({TabPressed, EnterPressed, FocusLost}),
              (std::vector<std::string>{"owner:8055", "owner:802C", "owner:8031"}));
    EXPECT_EQ(GetFocusWindow(), nullptr);
}

TEST_F(EntryFieldTest, UnprintableCharactersAreRefusedAndLogged) {
    LogCapture log;
    // The refused character does not stop the input: the x after it is still entered.
    Send({{1, false}, {'x', false}});
    EXPECT_EQ(field.GetText(), "x");
    EXPECT_TRUE(log.Contains("Tried to enter unprintable character: 1"));
}

TEST_F(EntryFieldTest, ReplaceAllDrawsAHighlight) {
    gfx::Ref<gfx::NullDevice> device = MakeNullDevice();
    FontManager fonts;
    std::string key;
    // The request fills in the key under which the field later finds its font in the manager.
    ASSERT_EQ(fonts.RequestFont(&key, "Arial", -11, false, false, device.Get(), true), gfx::kOk);
    field.SetFontName(key.c_str());
    ASSERT_EQ(field.CreateSprite(device.Get()), gfx::kOk);
    field.SetText("Vekran");
    ASSERT_EQ(device->BeginScene(), gfx::kOk);
    device->ClearCalls();
    ASSERT_EQ(field.RenderText(device.Get(), &fonts), gfx::kOk);
    const size_t plain = DrawCount(*device);
    EntryFieldWin::OnWindowEvent(&field, EventCode(LeftDoubleClick, 31), 0, 0);
    // Cleared again so that the count covers one rendering. The text is the same in both, so the
    // one extra draw is the highlight.
    device->ClearCalls();
    ASSERT_EQ(field.RenderText(device.Get(), &fonts), gfx::kOk);
    EXPECT_EQ(DrawCount(*device), plain + 1);
    device->EndScene();
}

} // namespace

// The campaign editor's window under a virtual display: the in-place edit of the missions list
// driven by the edit box's own events, and a picture of the window.
#include "EditorMainFrame.h"
#include "EditorTestSupport.h"
#include "PelluminView.h"

#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {
class PelluminViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new CMainFrame(EditorFrameTexts{"Pellumin", "Vekran2 Campaign Editor", "XR2Campaign", "", "", "", ""},
                               prompt);
        view = new CPelluminView(frame, doc, prompt);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizerAndFit(sizer);
        frame->SetEditorView(view);
        frame->NewFile();
        frame->Show();
        PumpEditorEvents();
    }
    void TearDown() override {
        frame->Destroy();
        PumpEditorEvents();
    }
    void Type(const wxString& text) { view->CellEditor()->SetValue(text); }
    void PressEnter() {
        wxCommandEvent enter(wxEVT_TEXT_ENTER, view->CellEditor()->GetId());
        enter.SetEventObject(view->CellEditor());
        view->CellEditor()->GetEventHandler()->ProcessEvent(enter);
    }
    void PressEscape() {
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(view->CellEditor());
        view->CellEditor()->GetEventHandler()->ProcessEvent(escape);
    }

    ScriptedPrompt prompt;
    CPelluminDoc doc;
    CMainFrame* frame = nullptr;
    CPelluminView* view = nullptr;
};
} // namespace

TEST_F(PelluminViewTest, EnterOnTheLastRowAppendsARowAndEscapeKeepsTheCell) {
    wxListCtrl* list = view->MissionList();
    ASSERT_EQ(list->GetItemCount(), 1);
    view->BeginCellEdit(0, 1);
    EXPECT_TRUE(view->CellEditor()->IsShown());
    Type("Landing.xr2scenario");
    PressEnter();
    EXPECT_FALSE(view->CellEditor()->IsShown());
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(0, 1), "Landing.xr2scenario");
    EXPECT_EQ(list->GetItemText(1, 0), "2");
    EXPECT_TRUE(doc.IsModified());

    view->BeginCellEdit(0, 4);
    Type("7");
    PressEscape();
    EXPECT_FALSE(view->CellEditor()->IsShown());
    EXPECT_EQ(list->GetItemText(0, 4), "");
    EXPECT_EQ(list->GetItemCount(), 2);

    // An empty text leaves the cell as it was.
    view->BeginCellEdit(0, 1);
    Type("");
    PressEnter();
    EXPECT_EQ(list->GetItemText(0, 1), "Landing.xr2scenario");
}

TEST_F(PelluminViewTest, PictureOfTheWindow) {
    auto* book = dynamic_cast<wxNotebook*>(view->GetChildren().front());
    ASSERT_NE(book, nullptr);
    view->BeginCellEdit(0, 2);
    Type("Landing.xr2map");
    PressEnter();
    PumpEditorEvents();
    EXPECT_TRUE(SaveWindowPicture(frame, "Pellumin.png"));
    book->SetSelection(1);
    EXPECT_EQ(book->GetSelection(), 1);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!StartEditorTestFramework(argc, argv)) {
        return 1;
    }
    int result = RUN_ALL_TESTS();
    StopEditorTestFramework();
    return result;
}

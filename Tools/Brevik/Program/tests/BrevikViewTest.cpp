// The tech tree editor's window under a virtual display: an edited technology left for another
// with the apply question answered No or Yes, and a picture of the window.
#include "BrevikView.h"
#include "EditorInstallFolder.h"
#include "EditorMainFrame.h"
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {
constexpr size_t kCostField = 6;

class BrevikViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new CMainFrame(EditorFrameTexts{"Brevik", "Vekran2 Tech Tree Editor", "XR2TechTree", "", "", "", ""},
                               prompt);
        ASSERT_TRUE(doc.LoadBaseTechs(BaseTechnologiesPath(HALVANE_SOURCE_DIR), prompt));
        view = new CBrevikView(frame, doc, prompt);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizerAndFit(sizer);
        frame->SetEditorView(view);
        ASSERT_TRUE(
            frame->OpenFile(std::string(HALVANE_SOURCE_DIR) + "/Content/Data/English/TechTrees/Vodo_TechTree.xml"));
        frame->Show();
        PumpEditorEvents();
    }
    void TearDown() override {
        frame->Destroy();
        PumpEditorEvents();
    }

    ScriptedPrompt prompt;
    CBrevikDoc doc;
    CMainFrame* frame = nullptr;
    CBrevikView* view = nullptr;
};
} // namespace

TEST_F(BrevikViewTest, AnEditLeftUnappliedIsKeptOnlyWhenTheAnswerIsYes) {
    ASSERT_GT(view->TechList()->GetCount(), 2u);
    const std::string cost = doc.Tree().Records[0].Cost;
    view->FieldControl(kCostField)->SetValue("12345");
    EXPECT_TRUE(view->HasUnappliedChanges());
    prompt.answers = {PromptAnswer::No};
    view->SelectTechnology(1);
    EXPECT_EQ(doc.Tree().Records[0].Cost, cost);
    EXPECT_EQ(prompt.shown.size(), 1u);

    view->FieldControl(kCostField)->SetValue("777");
    prompt.answers = {PromptAnswer::Yes};
    view->SelectTechnology(2);
    EXPECT_EQ(doc.Tree().Records[1].Cost, "777");
    EXPECT_TRUE(doc.IsModified());
    PumpEditorEvents();
    EXPECT_TRUE(SaveWindowPicture(frame, "Brevik.png"));
}

TEST_F(BrevikViewTest, AddAndDeleteKeepTheListInStep) {
    const unsigned count = view->TechList()->GetCount();
    ASSERT_TRUE(view->AddTechnology("Test Tech"));
    EXPECT_EQ(view->TechList()->GetCount(), count + 1);
    EXPECT_EQ(view->TechList()->GetSelection(), static_cast<int>(count));
    EXPECT_EQ(view->FieldControl(1)->GetValue(), "Test Tech");
    EXPECT_FALSE(view->AddTechnology("test tech"));
    ASSERT_TRUE(view->DeleteSelected());
    EXPECT_EQ(view->TechList()->GetCount(), count);
    EXPECT_EQ(view->TechList()->GetSelection(), static_cast<int>(count) - 1);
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

// The loading screen on its package: the record's caption, pictures and hint, the hint container
// shown only with a hint's words, a caller's picture in place of the words, Show twice, the
// record freed on hide; the hint choice over 1,000 seeded draws and the tables' file order.
#include "FrontEndTestSupport.h"

#include "Rules/FlavorTexts.h"
#include "Screens/FrontEnd/FrontEndRandom.h"
#include "Screens/FrontEnd/LoadSaveWnd.h"
#include "Screens/FrontEnd/LoadingScreen.h"
#include "Shell/MessageData.h"

namespace {

class LoadingScreenTest : public FrontEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrontEndTest::SetUp());
        loading = std::make_unique<LoadingScreen>(GetDesktopWindow());
        ASSERT_EQ(loading->GetWindow()->CreateSprite(device.Get()), gfx::kOk);
        Hint general;
        general.Text = "Farms feed a growing world.";
        general.Image = "Gfx\\TitleBack.png";
        loading->Hints().general.push_back(general);
        SeedFrontEndRandom(7);
    }
    void TearDown() override {
        loading.reset();
        FrontEndTest::TearDown();
    }
    uint32_t Id(const char* name) const { return loading->GetWindow()->GetObjId(name); }
    std::unique_ptr<LoadingScreen> loading;
};

TEST_F(LoadingScreenTest, ShowsCaptionBackgroundAndAHint) {
    EXPECT_TRUE(loading->IsHidden());
    EXPECT_EQ(std::string(loading->GetWindow()->GetName()), "Loading dialog.");
    EXPECT_EQ(loading->GetWindow()->IsPopupWindow(), 1);
    loading->SetMessage("Loading", ".\\gfx\\TitleBack.png", true, "", true);
    EXPECT_TRUE(loading->IsHidden()); // SetMessage does not show
    loading->Show();
    EXPECT_FALSE(loading->IsHidden());
    CLoadSaveWnd& w = *loading->GetWindow();
    EXPECT_TRUE(Visible(&w));
    EXPECT_EQ(w.GetFieldText(Id("Loading_Bottom_Title")), "Loading");
    EXPECT_EQ(w.GetFieldText(Id("Loading_Hint_Title")), "Hint");
    EXPECT_TRUE(Visible(w.GetField(Id("Loading_Hint_Container"))));
    EXPECT_TRUE(Visible(w.GetField(Id("Loading_Picture_Container"))));
    // Clicks stop at the loading screen.
    EXPECT_EQ(w.OnEvent(nullptr, EventCode(wevent::LeftClick, 0), 0, 0), 1);
    EXPECT_FALSE(capture.Contains("Cannot find OBJID"));
    WriteShot(w, "LoadingWnd_hint.png");
    loading->Hide();
    EXPECT_TRUE(loading->IsHidden());
    EXPECT_EQ(w.GetMessage(), nullptr);
}

TEST_F(LoadingScreenTest, ACallersPictureReplacesTheHintsWords) {
    loading->SetMessage("Loading: The First Mission", ".\\gfx\\TitleBack.png", true, "Gfx\\TitleBack.png", true);
    loading->Show();
    CLoadSaveWnd& w = *loading->GetWindow();
    ASSERT_NE(w.GetMessage(), nullptr);
    EXPECT_STREQ(w.GetMessage()->pictureFile, "Gfx\\TitleBack.png");
    EXPECT_TRUE(w.GetMessage()->text.empty());
    EXPECT_FALSE(Visible(w.GetField(Id("Loading_Hint_Container"))));
    EXPECT_TRUE(Visible(w.GetField(Id("Loading_Picture_Container"))));
    loading->Hide();
}

TEST_F(LoadingScreenTest, WithoutAPictureNoEmptyPictureFrameShowsAndASaveShowsNone) {
    // A hint whose picture cannot be found shows its words without an empty frame.
    loading->Hints().general[0].Image = ".\\gfx\\loading\\Missing.png";
    loading->SetMessage("Loading", "", true, "", false);
    loading->Show();
    CLoadSaveWnd& w = *loading->GetWindow();
    EXPECT_TRUE(Visible(w.GetField(Id("Loading_Hint_Container"))));
    EXPECT_FALSE(Visible(w.GetField(Id("Loading_Picture_Container"))));
    WriteShot(w, "LoadingWnd_hint_without_picture.png");
    loading->Hide();
    loading->Hints().general.clear();
    loading->SetMessage("Loading", "", true, "Gfx\\TitleBack.png", false);
    loading->Show();
    EXPECT_FALSE(Visible(w.GetField(Id("Loading_Picture_Container"))));
    EXPECT_STREQ(w.GetMessage()->pictureFile, ""); // no hint chosen: the given picture is not used
    loading->Hide();
    loading->SetMessage("Saving", "", false, "", false);
    loading->Show();
    EXPECT_FALSE(Visible(w.GetField(Id("Loading_Picture_Container"))));
    EXPECT_FALSE(Visible(w.GetField(Id("Loading_Hint_Container"))));
    // A second Show without Hide does nothing.
    CMessageData* held = w.GetMessage();
    loading->Show();
    EXPECT_EQ(w.GetMessage(), held);
    loading->Hide();
}

TEST_F(LoadingScreenTest, ClearMessageFreesTheRecordOnce) {
    loading->SetMessage("Loading", "", false, "", false);
    loading->ClearMessage();
    EXPECT_EQ(loading->GetWindow()->GetMessage(), nullptr);
    loading->ClearMessage();
    loading->Hide();
}

TEST(LoadingHints, TreeHintsAreChosenAboutSevenTimesInTen) {
    HintTables tables;
    tables.general.push_back({"", "general", ""});
    tables.trees["Veduza_TechTree"].push_back({"", "tree one", "Veduza_TechTree"});
    tables.trees["Veduza_TechTree"].push_back({"", "tree two", "Veduza_TechTree"});
    RuntimeRandom random(12345);
    int32_t tree = 0;
    constexpr int32_t kDraws = 1000;
    for (int32_t i = 0; i < kDraws; ++i) {
        const Hint* hint = ChooseHint(tables, "Veduza_TechTree", true, random);
        ASSERT_NE(hint, nullptr);
        tree += hint->TechTree.empty() ? 0 : 1;
    }
    EXPECT_GT(tree, 650);
    EXPECT_LT(tree, 750);
    // A tree without hints, or tree hints not preferred, always gives a general hint.
    for (int32_t i = 0; i < 50; ++i) {
        EXPECT_EQ(ChooseHint(tables, "Other_TechTree", true, random)->Text, "general");
        EXPECT_EQ(ChooseHint(tables, "Veduza_TechTree", false, random)->Text, "general");
    }
    tables.general.clear();
    EXPECT_EQ(ChooseHint(tables, "", true, random), nullptr);
}

TEST(LoadingHints, TablesKeepFileOrderDuplicatesAndThePictureFolder) {
    ResetFlavorTexts();
    LoadHints(); // once per run: the tables then take the list as it stands
    LoadingHints().clear();
    LoadingHints().push_back({"First words.", "", "Farms.png"});
    LoadingHints().push_back({"First words.", "", ""});
    LoadingHints().push_back({"Tree words.", "Dividez_TechTree", ""});
    HintTables tables;
    BuildHintTables(tables);
    ASSERT_EQ(tables.general.size(), 2u);
    EXPECT_EQ(tables.general[0].Image, ".\\gfx\\loading\\Farms.png");
    EXPECT_EQ(tables.general[1].Image, "");
    ASSERT_EQ(tables.trees["Dividez_TechTree"].size(), 1u);
    ResetFlavorTexts();
}

} // namespace

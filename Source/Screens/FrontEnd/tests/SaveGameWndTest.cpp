// The save and load screen over a temporary user folder: the list newest first across the user
// folder and a campaign folder, the load-only mode, names refused and accepted ('*' saves and
// deletes one file, nothing expands it), the overwrite question, the 260-character limit, load and
// delete; the save item dialog's fields, template box and answers.
#include "FrontEndTestSupport.h"

#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Galaxy/GameModeInfo.h"
#include "Saves/SaveGameManager.h"
#include "Screens/FrontEnd/OptionsWnd.h"
#include "Screens/FrontEnd/SaveGameWnd.h"
#include "Screens/FrontEnd/SaveItemWnd.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "Shell/PopupManager.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/PromptClasses.h"
#include "TestSupport/SmallGalaxy.h"
#include "Window/EntryFieldWin.h"
#include "Window/TestSupport/ScreenInput.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class SaveGameWndTest : public FrontEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrontEndTest::SetUp());
        ResetGameProcessManager();
        Shell().saveGames = std::make_unique<CSaveGameManager>(m_user.Path());
        fs::create_directories(m_user.Path() + "/Campaign One");
        // Oldest to newest.
        WriteSave("Early", "", 0);
        WriteSave("Middle", "Campaign One", 60);
        WriteSave("Middle", "", 120);
        WriteSave("Latest", "", 180);
        screen = std::make_unique<CSaveGameWnd>(GetDesktopWindow());
        SetCreatedScreen("CSaveGameWnd", screen.get());
        ASSERT_EQ(screen->CreateSprite(device.Get()), gfx::kOk);
    }
    void TearDown() override {
        if (screen) {
            GetDesktopWindow()->RemoveChild(screen.get());
            screen.reset();
        }
        ResetGameProcessManager();
        FrontEndTest::TearDown();
    }
    void WriteSave(const std::string& name, const std::string& folder, int seconds) {
        const std::string path = m_user.Path() + "/" + (folder.empty() ? "" : folder + "/") + name + ".sav";
        std::ofstream(path) << std::string(2000, 'x');
        fs::last_write_time(path,
                            fs::file_time_type::clock::now() - std::chrono::hours(1) + std::chrono::seconds(seconds));
    }
    // The colour of one pixel of the last frame drawn.
    uint32_t SaveScreenPixelAt(int32_t x, int32_t y) {
        uint32_t width = 0;
        const std::vector<uint32_t> pixels = ReadBackBuffer(&width);
        const size_t at = static_cast<size_t>(y) * width + static_cast<size_t>(x);
        return at < pixels.size() ? pixels[at] : 0u;
    }
    std::unique_ptr<CSaveGameWnd> screen;
};

TEST_F(SaveGameWndTest, ListsEverySaveNewestFirstInLoadOnlyMode) {
    screen->Show();
    EXPECT_FALSE(capture.Contains("Cannot find OBJID"));
    EXPECT_FALSE(capture.Contains("String Not Found"));
    ASSERT_EQ(screen->RowCount(), 4);
    const char* expected[][2] = {{"Latest", ""}, {"Middle", ""}, {"Middle", "Campaign One"}, {"Early", ""}};
    for (int32_t i = 0; i < 4; ++i) {
        CSaveGameWndEntry* row = screen->GetRow(i);
        EXPECT_STREQ(row->GetName(), expected[i][0]) << i;
        EXPECT_EQ(std::string(row->GetFolder() != nullptr ? row->GetFolder() : ""), expected[i][1]) << i;
    }
    // The newest save's name lands in the name field; no game runs: Save is off.
    EXPECT_EQ(screen->GetNameField(), "Latest");
    EXPECT_TRUE(Disabled(*screen, screen->Id("SaveGames_Button_Save")));
    EXPECT_EQ(screen->GetFieldText(screen->Id("SaveGames_SaveGames_Tab_Title2")),
              GameString("SaveGameWnd", "PleaseSelect"));
    EXPECT_TRUE(screen->HasSaveRow("Campaign One", "Middle"));
    EXPECT_FALSE(screen->HasSaveRow("", "latest")); // names compare with their case
    EXPECT_EQ(screen->AddSaveRow("", "Gone", nullptr, nullptr), 0);
    WriteShot(*screen, "SaveGameWnd.png");
}

TEST_F(SaveGameWndTest, NamesWithStopsSlashesOrPercentsAreRefusedAndAStarIsAPlainName) {
    screen->Show();
    for (const char* name : {"my.save", "a/b", "100%"}) {
        SCOPED_TRACE(name);
        screen->Show();
        screen->SetNameField(name);
        screen->SaveUnderName();
        EXPECT_FALSE(Visible(screen.get()));
        EXPECT_TRUE(Queued("ErrorMsgs", "InvalidFileName"));
        EXPECT_TRUE(ProcessesOf<CSaveGameProcess>(kSaveGameProcessType).empty());
    }
    screen->Show();
    screen->SetNameField("*");
    screen->SaveUnderName();
    auto saves = ProcessesOf<CSaveGameProcess>(kSaveGameProcessType);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0]->GetFileName(), "*");
    EXPECT_EQ(saves[0]->GetFolder(), "");
    // A path past 260 characters is refused, not cut to another name.
    screen->Show();
    screen->SetNameField(std::string(60, 'n'));
    const size_t before = QueuedTexts().size();
    Shell().saveGames = std::make_unique<CSaveGameManager>(m_user.Path() + "/" + std::string(220, 'f'));
    screen->SaveUnderName();
    EXPECT_EQ(QueuedTexts().size(), before + 1);
    EXPECT_EQ(ProcessesOf<CSaveGameProcess>(kSaveGameProcessType).size(), 1u);
}

TEST_F(SaveGameWndTest, AListedNameAsksBeforeReplacingAndLoadTakesTheSelectedRow) {
    screen->Show();
    screen->SaveUnderName(); // the newest save's name, from the field
    EXPECT_TRUE(ProcessesOf<CSaveGameProcess>(kSaveGameProcessType).empty());
    const std::vector<std::string> texts = QueuedTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts.back().find("Latest"), std::string::npos);
    screen->Show();
    screen->GetList()->SelectEntry(screen->GetRow(2), 0);
    screen->LoadSelected();
    auto loads = ProcessesOf<CLoadGameProcess>(kLoadGameProcessType);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]->GetFileName(), "Middle");
    EXPECT_EQ(loads[0]->GetFolder(), "Campaign One");
    // Nothing selected: the message, and the screen stays.
    screen->Show();
    screen->GetList()->ClearAllSelection();
    screen->LoadSelected();
    EXPECT_TRUE(Queued("SaveGameWnd", "NothingSelected"));
    EXPECT_TRUE(Visible(screen.get()));
}

TEST_F(SaveGameWndTest, DeletingAStarNamedSaveDeletesThatFileAlone) {
    WriteSave("*", "", 240);
    screen->Show();
    ASSERT_STREQ(screen->GetRow(0)->GetName(), "*");
    screen->DeleteSelected();
    PopupManager& popups = *Shell().popups;
    ASSERT_GT(popups.Count(), 0u);
    CMessageData* prompt = popups.RequestAt(popups.Count() - 1).Message;
    ASSERT_NE(dynamic_cast<CDeleteSaveGamePrompt*>(prompt), nullptr);
    prompt->OnResult("", kAnswerCancel); // "Yes"
    EXPECT_FALSE(fs::exists(m_user.Path() + "/*.sav"));
    for (const char* left : {"Early.sav", "Middle.sav", "Latest.sav", "Campaign One/Middle.sav"}) {
        EXPECT_TRUE(fs::exists(m_user.Path() + "/" + left)) << left;
    }
    // Whatever the answer, the save screen shows again with a fresh list (when it is the
    // creation table's screen).
    EXPECT_EQ(screen->RowCount(), 4);
}

TEST_F(FrontEndTest, SaveItemDialogKeepsItsTextsAndAnswersItsPrompt) {
    struct Answer : CMessageData {
        explicit Answer(std::vector<int32_t>* log) : answers(log) {}
        void OnResult(const std::string&, int32_t answer) override { answers->push_back(answer); }
        std::vector<int32_t>* answers;
    };
    std::vector<int32_t> answers;
    CSaveItemWnd dialog(GetDesktopWindow());
    // Set before the dialog was ever shown: the layout is loaded first and the text kept.
    dialog.SetName("Ring Of Fire");
    const std::string details(1200, 'd');
    dialog.SetDetails(details.c_str());
    dialog.SetTemplateOptionHidden(false);
    dialog.SetFieldChecked(dialog.Id("SaveItem_Template_Checkbox"), 1);
    dialog.SetPrompt(new Answer(&answers));
    dialog.SetPopup(1);
    dialog.Show();
    EXPECT_STREQ(dialog.GetName(), "Ring Of Fire");
    EXPECT_EQ(std::string(dialog.GetDetails()), details);
    EXPECT_FALSE(dialog.IsTemplateChecked()); // every showing starts unticked
    ClickControl(dialog, "SaveItem_Template_Checkbox");
    EXPECT_TRUE(dialog.IsTemplateChecked());
    EXPECT_TRUE(ClickControl(dialog, "SaveItem_Button_2"));
    dialog.Show();
    ClickControl(dialog, "SaveItem_Button_1");
    EXPECT_EQ(answers, (std::vector<int32_t>{1, 2}));
    EXPECT_NE(dialog.GetPrompt(), nullptr); // neither answer deletes the record
    EXPECT_FALSE(capture.Contains("Cannot find OBJID"));
    GetDesktopWindow()->RemoveChild(&dialog);
}

// A custom map's name is asked in the save-item window with empty fields and no template choice;
// a second request while the window shows waits next in the popup queue.
TEST_F(FrontEndTest, SaveItemDialogAsksACustomMapsName) {
    auto dialog = std::make_unique<CSaveItemWnd>(GetDesktopWindow());
    SetCreatedScreen("CSaveItemWnd", dialog.get());
    dialog->SetName("Old design");
    dialog->SetTemplateOptionHidden(false);
    dialog->Hide(1);
    Shell().popups = std::make_unique<PopupManager>();
    AskSaveCustomMap();
    EXPECT_EQ(dialog->IsHiddenInTree(), 0);
    EXPECT_NE(dynamic_cast<CSaveCustomMapPrompt*>(dialog->GetPrompt()), nullptr);
    EXPECT_STREQ(dialog->GetName(), "");
    EXPECT_NE(dialog->GetField(dialog->Id("SaveItem_Template_Checkbox"))->IsHiddenInTree(), 0);
    AskSaveCustomMap();
    ASSERT_EQ(Shell().popups->Count(), 1u);
    EXPECT_EQ(Shell().popups->KindAt(0), kPopupSaveItem);
    Shell().popups.reset();
    SetCreatedScreen("CSaveItemWnd", nullptr);
    GetDesktopWindow()->RemoveChild(dialog.get());
}

TEST_F(SaveGameWndTest, EachSaveShowsItsDayAndMinute) {
    screen->Show();
    screen->Refresh();
    ASSERT_GT(screen->RowCount(), 0);
    const std::string shown = screen->GetRow(0)->GetFieldText(screen->GetRow(0)->GetObjId("TimeStampTitle"));
    // "Saved: YYYY-MM-DD HH:MM": never the clock down to the hundredth of a second.
    const std::string label = std::string(GameString("SaveGame", "Time")) + ": ";
    ASSERT_EQ(shown.rfind(label, 0), 0u) << shown;
    const std::string stamp = shown.substr(label.size());
    ASSERT_EQ(stamp.size(), 16u) << shown;
    EXPECT_EQ(stamp[4], '-');
    EXPECT_EQ(stamp[10], ' ');
    EXPECT_EQ(stamp[13], ':');
    WriteShot(*screen, "SaveGameWnd_times.png");
}

TEST_F(SaveGameWndTest, ANewPlayersFirstOpeningFromTheGameMenuShowsWhereTheNameGoes) {
    // No saved game yet.
    for (const char* save : {"Early.sav", "Middle.sav", "Latest.sav", "Campaign One/Middle.sav"}) {
        fs::remove(m_user.Path() + "/" + save);
    }
    std::unique_ptr<classGalaxy> galaxy;
    ASSERT_NO_FATAL_FAILURE(MakeSmallGalaxy(galaxy));
    CGameModeInfo mode;
    SetGameModeInfo(&mode);
    mode.SetInGame(true);
    auto menu = std::make_unique<COptionsWnd>(GetDesktopWindow());
    SetCreatedScreen("COptionsWnd", menu.get());
    ASSERT_EQ(menu->CreateSprite(device.Get()), gfx::kOk);
    menu->UseDisplaySizes({{1024, 768}, {0, 0}});
    ASSERT_NO_FATAL_FAILURE(OpenSaveScreenFromGameMenu(*menu, *screen));
    EXPECT_EQ(screen->RowCount(), 0);
    auto* name = dynamic_cast<EntryFieldWin*>(screen->GetField(screen->Id("SaveGames_SaveGames_Tab_Title")));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(Visible(name));
    EXPECT_EQ(name->IsDisabled(), 0);
    EXPECT_EQ(screen->GetNameField(), "");
    // The empty field is seen: its well's light border runs along its top, over the dark panel.
    WriteShot(*GetDesktopWindow(), "SaveGameWnd_FirstOpening.png");
    const WindowRect r = name->GetScreenRect();
    const uint32_t edge = SaveScreenPixelAt((r.left + r.right) / 2, r.top);
    EXPECT_GT(edge & 0xFF, 0x60u) << std::hex << edge;
    // The player types a name into it.
    ASSERT_TRUE(ClickWindow(*name));
    EXPECT_FALSE(capture.Contains("Cannot find OBJID"));

    Shell().popups->Clear(1);
    GetDesktopWindow()->RemoveChild(menu.get());
    menu.reset();
    SetGameModeInfo(nullptr);
    DestroySmallGalaxy(galaxy);
}

// Torn down with its parent (as at shutdown, deepest windows first), the screen does not touch
// the list it has already lost.
TEST_F(SaveGameWndTest, TornDownWithItsParentTheScreenLeavesItsLostListAlone) {
    auto holder = std::make_unique<classEditFieldWin>(GetDesktopWindow());
    auto* shown = new CSaveGameWnd(holder.get());
    shown->Show();
    shown->Refresh();
    ASSERT_GT(shown->RowCount(), 0);
    holder->DeleteChildren();
    GetDesktopWindow()->RemoveChild(holder.get());
    SetCreatedScreen("CSaveGameWnd", screen.get());
}

} // namespace

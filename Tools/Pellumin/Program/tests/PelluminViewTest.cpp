// The campaign editor's window under a virtual display: the in-place edit of the missions list
// driven by a real click and the edit box's own events, the sample campaign opened and saved, and
// pictures of both pages.
#include "EditorMainFrame.h"
#include "EditorTestSupport.h"
#include "PelluminView.h"

#include "Platform/Os/RegistryStore.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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

TEST_F(PelluminViewTest, ARealClickOnACellOpensTheEditBoxOverIt) {
    view->Book()->SetSelection(1);
    PumpEditorEvents();
    wxListCtrl* list = view->MissionList();
    const struct {
        int column;
        bool browse;
    } cases[] = {{2, true}, {4, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        wxRect cell;
        ASSERT_TRUE(list->GetSubItemRect(0, c.column, cell, wxLIST_RECT_LABEL));
        wxUIActionSimulator mouse;
        mouse.MouseMove(list->ClientToScreen(wxPoint(cell.GetLeft() + 4, cell.GetTop() + cell.GetHeight() / 2)));
        PumpEditorEvents();
        mouse.MouseClick();
        PumpEditorEvents();
        ASSERT_TRUE(view->CellEditor()->IsShown());
        EXPECT_EQ(view->CellBrowseButton()->IsShown(), c.browse);
        // The box covers the cell from its left edge, the browse button's width short of its right.
        const wxRect box = view->CellEditor()->GetRect();
        EXPECT_EQ(box.GetLeft(), cell.GetLeft());
        EXPECT_EQ(box.GetTop(), cell.GetTop());
        EXPECT_EQ(box.GetWidth(), cell.GetWidth() - view->CellBrowseButton()->GetSize().GetWidth());
        if (c.column == 1) {
            Type("Meridian.xr2scenario");
            PressEnter();
        } else {
            PressEscape();
        }
    }
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(0, 1), "Meridian.xr2scenario");
    // A click on the number column starts nothing.
    wxRect number;
    ASSERT_TRUE(list->GetSubItemRect(1, 0, number, wxLIST_RECT_LABEL));
    wxUIActionSimulator mouse;
    mouse.MouseMove(list->ClientToScreen(wxPoint(number.GetLeft() + 4, number.GetTop() + number.GetHeight() / 2)));
    PumpEditorEvents();
    mouse.MouseClick();
    PumpEditorEvents();
    EXPECT_FALSE(view->CellEditor()->IsShown());
}

// The edit box a click opens takes the keys at once: the name typed on the keyboard, then Enter,
// fills the cell without a second click into the box.
TEST_F(PelluminViewTest, TheBoxAClickOpensTakesTheTypedKeysAtOnce) {
    view->Book()->SetSelection(1);
    PumpEditorEvents();
    wxListCtrl* list = view->MissionList();
    wxRect cell;
    ASSERT_TRUE(list->GetSubItemRect(0, 1, cell, wxLIST_RECT_LABEL));
    wxUIActionSimulator keys;
    keys.MouseMove(list->ClientToScreen(wxPoint(cell.GetLeft() + 4, cell.GetTop() + cell.GetHeight() / 2)));
    PumpEditorEvents();
    keys.MouseClick();
    PumpEditorEvents();
    ASSERT_TRUE(view->CellEditor()->IsShown());
    EXPECT_EQ(wxWindow::FindFocus(), view->CellEditor());
    keys.Text("Landing.xr2scenario");
    PumpEditorEvents();
    keys.Char(WXK_RETURN);
    PumpEditorEvents();
    EXPECT_FALSE(view->CellEditor()->IsShown());
    EXPECT_EQ(list->GetItemText(0, 1), "Landing.xr2scenario");
}

// With several missions, a real click on a row's cell edits that row: each filled row, the empty
// entry row at the end (which adds a mission), and nothing for a click on the space below the rows.
TEST_F(PelluminViewTest, ARealClickEditsTheRowUnderThePointer) {
    const std::string sample =
        std::string(HALVANE_SOURCE_DIR) + "/Content/Data/English/Campaigns/MeridianWatch.xr2Campaign";
    ASSERT_TRUE(frame->OpenFile(sample));
    view->Book()->SetSelection(1);
    PumpEditorEvents();
    wxListCtrl* list = view->MissionList();
    ASSERT_EQ(list->GetItemCount(), 3);
    // The loaded list gets its entry row once its last row is filled.
    view->BeginCellEdit(2, 4);
    Type("1");
    PressEnter();
    ASSERT_EQ(list->GetItemCount(), 4);
    PumpEditorEvents();
    auto clickAt = [&](const wxPoint& at) {
        wxUIActionSimulator mouse;
        mouse.MouseMove(list->ClientToScreen(at));
        PumpEditorEvents();
        mouse.MouseClick();
        PumpEditorEvents();
    };
    // Each row's Map cell, clicked in its lower half, where a row taken one too high would show.
    for (long row = 0; row < list->GetItemCount(); ++row) {
        SCOPED_TRACE(row);
        wxRect cell;
        ASSERT_TRUE(list->GetSubItemRect(row, 2, cell, wxLIST_RECT_LABEL));
        clickAt(wxPoint(cell.GetLeft() + 8, cell.GetTop() + cell.GetHeight() * 3 / 4));
        ASSERT_TRUE(view->CellEditor()->IsShown());
        EXPECT_EQ(view->CellEditor()->GetRect().GetTop(), cell.GetTop());
        EXPECT_EQ(view->CellEditor()->GetValue(), list->GetItemText(row, 2));
        PressEscape();
    }
    // The entry row's Scenario cell, typed into: a fifth mission's row appears.
    wxRect entry;
    ASSERT_TRUE(list->GetSubItemRect(3, 1, entry, wxLIST_RECT_LABEL));
    clickAt(wxPoint(entry.GetLeft() + 8, entry.GetTop() + entry.GetHeight() / 2));
    ASSERT_TRUE(view->CellEditor()->IsShown());
    Type("Landing.xr2scenario");
    PressEnter();
    ASSERT_EQ(list->GetItemCount(), 5);
    EXPECT_EQ(list->GetItemText(3, 1), "Landing.xr2scenario");
    EXPECT_EQ(list->GetItemText(2, 1), "MeridianFallback.xr2scenario");
    // Below the last row nothing is edited.
    wxRect last;
    ASSERT_TRUE(list->GetSubItemRect(4, 1, last, wxLIST_RECT_LABEL));
    clickAt(wxPoint(last.GetLeft() + 8, last.GetBottom() + last.GetHeight() / 2));
    EXPECT_FALSE(view->CellEditor()->IsShown());
    EXPECT_EQ(list->GetItemCount(), 5);
}

TEST_F(PelluminViewTest, TheSampleCampaignOpensAndSavesUnchanged) {
    const std::string sample =
        std::string(HALVANE_SOURCE_DIR) + "/Content/Data/English/Campaigns/MeridianWatch.xr2Campaign";
    ASSERT_TRUE(frame->OpenFile(sample));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(view->TitleCtrl()->GetValue(), "Meridian Watch");
    // "|" is shown as a line break.
    EXPECT_NE(view->PrologueCtrl()->GetValue().Find("Now its gate is shut"), wxNOT_FOUND);
    EXPECT_EQ(view->PrologueCtrl()->GetValue().Find("|"), wxNOT_FOUND);
    wxListCtrl* list = view->MissionList();
    // Three missions; a loaded list gets no entry row until its last row is filled.
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(0, 1), "MeridianGate.xr2scenario");
    EXPECT_EQ(list->GetItemText(0, 2), "MeridianGate.xr2map");
    EXPECT_EQ(list->GetItemText(0, 3), "3");
    EXPECT_EQ(list->GetItemText(0, 4), "2");
    EXPECT_EQ(list->GetItemText(2, 1), "MeridianFallback.xr2scenario");
    EXPECT_EQ(list->GetItemText(2, 0), "3");
    view->Book()->SetSelection(1);
    PumpEditorEvents();
    EXPECT_TRUE(SaveDrawnWindowPicture(frame, "Pellumin-missions.png"));

    // Saved elsewhere, it reads back with the same missions.
    const auto folder = std::filesystem::temp_directory_path() / ("pellumin_view_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string copy = (folder / "MeridianWatch.xr2campaign").string();
    ASSERT_TRUE(view->SaveToPath(copy));
    CPelluminDoc reread;
    ASSERT_TRUE(reread.LoadFromPath(copy));
    EXPECT_EQ(reread.Campaign().Title, "Meridian Watch");
    ASSERT_EQ(reread.Campaign().Missions.size(), 3u);
    EXPECT_EQ(reread.Campaign().Missions[2].Scenario, "MeridianFallback.xr2scenario");
    EXPECT_EQ(reread.Campaign().Missions[2].Win, "2");
    EXPECT_EQ(reread.Campaign().Missions[2].Lose, "-1");
    std::filesystem::remove_all(folder);
}

// A damaged campaign (cut short, garbage, empty) is refused with a dialog that names the file and
// why; the campaign open before keeps its missions and its path, and neither file is written.
TEST_F(PelluminViewTest, ADamagedFileIsRefusedAndTheOpenCampaignStays) {
    const auto folder = std::filesystem::temp_directory_path() / ("pellumin_damaged_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string sound =
        FileBytes(std::string(HALVANE_SOURCE_DIR) + "/Content/Data/English/Campaigns/MeridianWatch.xr2Campaign");
    ASSERT_FALSE(sound.empty());
    const std::string kept = (folder / "Kept.xr2campaign").string();
    std::ofstream(kept, std::ios::binary) << sound;
    ASSERT_TRUE(frame->OpenFile(kept));
    for (const DamagedFileCase& c : DamagedCopiesOf(sound, false)) {
        SCOPED_TRACE(c.name);
        const std::string bad = (folder / (c.name + ".xr2campaign")).string();
        EXPECT_EQ(OpenDamagedCopy(*frame, prompt, c, bad), "");
        EXPECT_EQ(view->TitleCtrl()->GetValue(), "Meridian Watch");
        ASSERT_EQ(doc.Campaign().Missions.size(), 3u);
        EXPECT_EQ(view->MissionList()->GetItemCount(), 3);
        EXPECT_EQ(frame->CurrentPath(), kept);
        EXPECT_EQ(FileBytes(bad), c.bytes);
        // A save goes where the open campaign came from.
        ASSERT_TRUE(frame->SaveFile(false));
        EXPECT_EQ(FileBytes(bad), c.bytes);
        CPelluminDoc reread;
        ASSERT_TRUE(reread.LoadFromPath(kept));
        EXPECT_EQ(reread.Campaign().Missions.size(), 3u);
    }
    // Named on the command line, a refused file is told once and ends the start-up: the window is
    // never shown.
    CPelluminDoc started;
    auto* program = new CMainFrame(PelluminFrameTexts(), prompt);
    auto* programView = new CPelluminView(program, started, prompt);
    prompt.shown.clear();
    EXPECT_FALSE(program->Start(programView, programView, {(folder / "Garbage.xr2campaign").string()}));
    PumpEditorEvents();
    EXPECT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(program->CurrentPath(), "");
    EXPECT_FALSE(program->IsShown());
    program->Destroy();
    PumpEditorEvents();
    std::filesystem::remove_all(folder);
}

// A scenario chosen to open as a campaign is refused with one dialog that says what it is; the
// campaign open before stays, with its path.
TEST_F(PelluminViewTest, AScenarioIsRefusedAsACampaign) {
    const std::string folder = std::string(HALVANE_SOURCE_DIR) + "/Content/Data/English/Campaigns/";
    ASSERT_TRUE(frame->OpenFile(folder + "MeridianWatch.xr2Campaign"));
    prompt.shown.clear();
    EXPECT_FALSE(frame->OpenFile(folder + "MeridianGate.xr2scenario"));
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].rfind("Pellumin: Cannot open " + folder +
                                        "MeridianGate.xr2scenario: it is a scenario file, not a campaign",
                                    0),
              0u)
        << prompt.shown[0];
    EXPECT_EQ(view->TitleCtrl()->GetValue(), "Meridian Watch");
    EXPECT_EQ(view->MissionList()->GetItemCount(), 3);
    EXPECT_EQ(frame->CurrentPath(), folder + "MeridianWatch.xr2Campaign");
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

// The sample campaign's scenario and map names show whole in the missions list, whose columns all
// lie inside the list.
TEST_F(PelluminViewTest, TheMissionsListShowsWholeFileNames) {
    const std::string sample =
        std::string(HALVANE_SOURCE_DIR) + "/Content/Data/English/Campaigns/MeridianWatch.xr2Campaign";
    ASSERT_TRUE(frame->OpenFile(sample));
    view->Book()->SetSelection(1);
    PumpEditorEvents();
    wxListCtrl* list = view->MissionList();
    ASSERT_EQ(list->GetItemCount(), 3);
    int columns = 0;
    for (int column = 0; column < list->GetColumnCount(); ++column) {
        columns += list->GetColumnWidth(column);
    }
    EXPECT_LE(columns, list->GetClientSize().GetWidth());
    for (long row = 0; row < list->GetItemCount(); ++row) {
        for (int column : {1, 2}) {
            const wxString name = list->GetItemText(row, column);
            EXPECT_LE(list->GetTextExtent(name).GetWidth() + 8, list->GetColumnWidth(column)) << name;
        }
    }
}

// A file opened in one run is on the recent-file list of the next.
TEST_F(PelluminViewTest, TheRecentFileListIsKeptBetweenRuns) {
    const std::filesystem::path store =
        std::filesystem::temp_directory_path() / ("pellumin_recent_" + std::to_string(::getpid()) + ".ini");
    os::testing::SetRegistryFile(store.string());
    frame->KeepRecentFiles();
    EXPECT_TRUE(frame->RecentFiles().empty());
    const std::string sample =
        std::string(HALVANE_SOURCE_DIR) + "/Content/Data/English/Campaigns/MeridianWatch.xr2Campaign";
    ASSERT_TRUE(frame->OpenFile(sample));
    // The next run: a new frame of the same program.
    ScriptedPrompt nextPrompt;
    auto* next = new CMainFrame(EditorFrameTexts{"Pellumin", "Vekran2 Campaign Editor", "XR2Campaign", "", "", "", ""},
                                nextPrompt);
    next->KeepRecentFiles();
    EXPECT_EQ(next->RecentFiles(), std::vector<std::string>{sample});
    // The File menu's Recent Files list shows it.
    wxMenu* file = next->GetMenuBar()->GetMenu(0);
    wxMenuItem* recent = file->FindItem(file->FindItem("Recent Files"));
    ASSERT_NE(recent, nullptr);
    ASSERT_NE(recent->GetSubMenu(), nullptr);
    ASSERT_EQ(recent->GetSubMenu()->GetMenuItemCount(), 1u);
    EXPECT_NE(recent->GetSubMenu()->FindItemByPosition(0)->GetItemLabelText().Find("MeridianWatch"), wxNOT_FOUND);
    next->Destroy();
    PumpEditorEvents();
    os::testing::SetRegistryFile("");
    std::filesystem::remove(store);
}

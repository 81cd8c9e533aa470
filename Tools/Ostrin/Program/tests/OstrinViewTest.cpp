// The scenario editor's window under a virtual display, driven by the controls' own events: the
// eight tabs, the range check that keeps the tab, the sliders, the Relations dialog, the
// technologies dialog, the events list, and pictures of pages.
#include "AgentsPage.h"
#include "EditorMainFrame.h"
#include "EditorTestSupport.h"
#include "EventDialog.h"
#include "EventPage.h"
#include "InfoPage.h"
#include "OstrinView.h"
#include "RacePage.h"
#include "RelationsDialog.h"
#include "RulesPage.h"
#include "ScenarioFile.h"
#include "TeamPage.h"
#include "TechDialog.h"
#include "TechPage.h"
#include "UniversePage.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstdio>
#include <fstream>
#include <filesystem>

namespace {
// Each test gets a fresh frame, view and document. The prompt and the document are members while
// the frame is destroyed in TearDown, so both still exist for as long as the windows refer to
// them. ScriptedPrompt collects messages in its shown list instead of opening a box that would
// block the test.
class OstrinViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new CMainFrame(EditorFrameTexts{"Ostrin", "Vekran2 Scenario Editor", "XR2Scenario", "", "", "", ""},
                               prompt);
        view = new COstrinView(frame, doc, prompt);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizerAndFit(sizer);
        frame->SetEditorView(view);
        // Starts from a new scenario, so the tests can rely on its default values and on an
        // unmodified document.
        frame->NewFile();
        frame->Show();
        PumpEditorEvents();
    }
    void TearDown() override {
        // Destroy on a frame only schedules the deletion; pumping the events afterwards gives it
        // the chance to happen before the next test.
        frame->Destroy();
        PumpEditorEvents();
    }
    // SetValue on a check box sends no event, so the click is completed by hand with the event the
    // page has bound.
    static void Click(wxCheckBox* box, bool value) {
        box->SetValue(value);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetInt(value ? 1 : 0);
        event.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(event);
    }
    // Places the slider and then sends the event of letting go of the thumb. Setting the position
    // alone would not reach the page's handler.
    static void Release(wxSlider* slider, int position) {
        slider->SetValue(position);
        wxScrollEvent event(wxEVT_SCROLL_THUMBRELEASE, slider->GetId(), position);
        event.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(event);
    }
    static std::string PicturePath(const char* name) { return std::string(OSTRIN_PICTURE_DIR) + "/" + name; }
    // A new event from the dialog, as Add... and OK give it.
    void AddEvent(int radio, int race, const char* description) {
        // Index -1 stands for a new event, both here and in FinishEventDialog.
        CEventDlg* dialog = view->Events()->MakeEventDialog(-1);
        dialog->SelectRadio(radio);
        // A kind of event without a race list leaves the pointer null, and the race argument is
        // then ignored.
        if (dialog->GroupOf(radio).race) {
            dialog->GroupOf(radio).race->SetSelection(race);
        }
        dialog->Description()->ChangeValue(description);
        view->Events()->FinishEventDialog(-1, *dialog, wxID_OK);
        dialog->Destroy();
    }

    ScriptedPrompt prompt;
    COstrinDoc doc;
    CMainFrame* frame = nullptr;
    COstrinView* view = nullptr;
};
} // namespace

TEST_F(OstrinViewTest, EightTabsWithInfoFirstAndTheNewScenariosValues) {
    wxNotebook* book = view->Book();
    ASSERT_EQ(book->GetPageCount(), 8u);
    EXPECT_EQ(book->GetSelection(), 0);
    const char* captions[] = {" Info ",     " Teams ", " Agents ",       " Races ",
                              " Universe ", " Rules ", " Technologies ", " Win/Lose Events "};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(book->GetPageText(i), captions[i]);
    }
    // One entry fewer than the fourteen race slots.
    EXPECT_EQ(view->Info()->PlayerRace()->GetCount(), 13u);
    EXPECT_EQ(view->Universe()->Slider(kSliderInfluence)->GetValue(), 50);
    // No race enabled: every team list and relations button is disabled.
    for (int32_t s = 0; s < kScenarioRaceSlots; ++s) {
        EXPECT_FALSE(view->Teams()->Team(s)->IsEnabled());
        EXPECT_FALSE(view->Teams()->Relations(s)->IsEnabled());
    }
    // Filling all the pages with the new values must not count as an edit.
    EXPECT_FALSE(doc.IsModified());
}

// Runs the page's range check by way of a tab change. 1001 lies just above the limit and 1000
// exactly on it, so both sides of the border are covered.
TEST_F(OstrinViewTest, AnAgentsValueOutOfRangeShowsTheMessageAndKeepsTheTab) {
    wxNotebook* book = view->Book();
    book->SetSelection(2);
    PumpEditorEvents();
    ASSERT_EQ(book->GetSelection(), 2);
    // SetValue sends a text event as typing does, which is why the document is marked at once,
    // before any range check.
    view->Agents()->Edit(4)->SetValue("1001");
    EXPECT_TRUE(doc.IsModified());
    book->SetSelection(3);
    PumpEditorEvents();
    // The attempt to go to tab 3 was refused, so the Agents page is still open for correcting the
    // value.
    EXPECT_EQ(book->GetSelection(), 2);
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_EQ(prompt.shown.back(), "Ostrin: Please enter an integer between 0 and 1000.");
    view->Agents()->Edit(4)->SetValue("1000");
    book->SetSelection(3);
    PumpEditorEvents();
    EXPECT_EQ(book->GetSelection(), 3);
    // Leaving the tab is what moved the value from the edit into the document.
    EXPECT_EQ(doc.Data().Agents[4], 1000);
}

// Only the position at release counts, compared with the one last shown, here the default 50.
TEST_F(OstrinViewTest, ASliderPutBackMarksNothing) {
    wxSlider* slider = view->Universe()->Slider(kSliderShipCost);
    Release(slider, 50);
    EXPECT_FALSE(doc.IsModified());
    // Moves the slider without a release, as in the middle of a drag; going back to 50 before
    // letting go leaves the document clean.
    slider->SetValue(80);
    Release(slider, 50);
    EXPECT_FALSE(doc.IsModified());
    Release(slider, 75);
    EXPECT_TRUE(doc.IsModified());
}

// Follows a relation from the dialog through the document into a saved file and back.
TEST_F(OstrinViewTest, RelationsOkWritesBothWaysAndMarksTheDocument) {
    CTeamPage* teams = view->Teams();
    // The click's handler takes the page's values, so the document already has race 1 as active
    // when the dialog is made.
    Click(teams->Enabled(1), true);
    EXPECT_TRUE(teams->Team(1)->IsEnabled());
    // Enabling the race has marked the document; clearing the flag lets the checks below see the
    // mark that FinishRelations sets.
    doc.SetModifiedFlag(false);

    CRelationsDialog* dialog = teams->MakeRelationsDialog(0);
    EXPECT_TRUE(dialog->List(1)->IsEnabled());
    // Slot 0 is the dialog's own race, and the Custom race is shut out whether it takes part or
    // not.
    EXPECT_FALSE(dialog->List(0)->IsEnabled());
    EXPECT_FALSE(dialog->List(kScenarioCustomSlot)->IsEnabled());
    EXPECT_FALSE(dialog->List(5)->IsEnabled()); // Ruv takes no part
    dialog->List(1)->SetSelection(kAllyIndex);
    // Cancel comes first with the changed selection still in the list, which shows that the result
    // code and not the list decides.
    teams->FinishRelations(0, *dialog, wxID_CANCEL);
    EXPECT_EQ(doc.Data().Teams.Relation[0][1], 0);
    EXPECT_FALSE(doc.IsModified());
    teams->FinishRelations(0, *dialog, wxID_OK);
    dialog->Destroy();
    EXPECT_EQ(doc.Data().Teams.Relation[0][1], kAllyIndex);
    EXPECT_EQ(doc.Data().Teams.Relation[1][0], kAllyIndex);
    EXPECT_TRUE(doc.IsModified());

    const std::string path = PicturePath("Relations.xr2scenario");
    ASSERT_TRUE(view->SaveToPath(path));
    const ScenarioData read = ReadScenarioFile(path);
    // The document holds list indexes while RelationValueOfIndex gives the relation value, 9 for
    // an ally.
    EXPECT_EQ(RelationValueOfIndex(read.Teams.Relation[0][1]), 9);
    EXPECT_EQ(RelationValueOfIndex(read.Teams.Relation[1][0]), 9);
    EXPECT_TRUE(read.Teams.Active[1]);
    std::remove(path.c_str());

    // After a scenario with teams, New shows every team list at "-".
    teams->Team(1)->SetSelection(3);
    // Selecting in code sends no event, so the team is taken into the document by hand; New then
    // has a real value to reset.
    teams->TakeValues(false);
    view->NewDocument();
    EXPECT_EQ(teams->Team(1)->GetSelection(), 0);
}

// Runs the same kind of move twice, once cancelled and once accepted, to show that only OK reaches
// the scenario's lists.
TEST_F(OstrinViewTest, MovingThreeTechnologiesThenCancelChangesNothing) {
    CTechPage* page = view->Techs();
    CTechDialog* dialog = page->MakeTechDialog(6);
    ASSERT_GE(dialog->Available()->GetCount(), 3u);
    const unsigned offered = dialog->Available()->GetCount();
    // Positions with gaps between them check that several separate items move in one go.
    for (int i : {0, 2, 4}) {
        dialog->Available()->SetSelection(i);
    }
    dialog->AddStarting();
    EXPECT_EQ(dialog->Starting()->GetCount(), 3u);
    EXPECT_EQ(dialog->Available()->GetCount(), offered - 3);
    // The mark comes with the move itself and does not wait for OK.
    EXPECT_TRUE(doc.IsModified());
    page->FinishTechDialog(6, wxID_CANCEL);
    dialog->Destroy();
    EXPECT_TRUE(doc.Data().Techs[6].Starting.empty());

    // A new dialog loads the choice from the slot's stored lists again, so the cancelled move has
    // left no trace.
    dialog = page->MakeTechDialog(6);
    for (int i : {0, 2, 4}) {
        dialog->Available()->SetSelection(i);
    }
    dialog->AddRestricted();
    page->FinishTechDialog(6, wxID_OK);
    dialog->Destroy();
    EXPECT_EQ(doc.Data().Techs[6].Restricted.size(), 3u);
    // No warning means that both tech files were found, which depends on the working folder set in
    // main.
    EXPECT_TRUE(prompt.shown.empty());
}

// Five events with races 0 to 4 make every list entry different, so an event that lands in the
// wrong place would show in the texts.
TEST_F(OstrinViewTest, EditingTheThirdOfFiveEventsKeepsItThird) {
    for (int i = 0; i < 5; ++i) {
        AddEvent(3, i, ""); // race elimination
    }
    wxListBox* list = view->Events()->List();
    ASSERT_EQ(list->GetCount(), 5u);
    // Without a description the list shows the sentence made from the record; index 2 is the third
    // event.
    EXPECT_EQ(list->GetString(2), "If Vodadoda are eliminated then Defeat");

    CEventDlg* dialog = view->Events()->MakeEventDialog(2);
    EXPECT_EQ(dialog->Kinds()->GetSelection(), 3);
    EXPECT_EQ(dialog->GroupOf(3).race->GetSelection(), 2);
    // Changes the kind of an existing event. Each kind has its own group of controls, so the race
    // 2 chosen in group 3 does not carry over, and the sentence below names Veduza, the first
    // race.
    dialog->SelectRadio(2); // diplomatic relations
    dialog->GroupOf(2).comparison->SetSelection(1);
    dialog->GroupOf(2).level->SetSelection(8);
    dialog->Description()->ChangeValue("Befriend them");
    view->Events()->FinishEventDialog(2, *dialog, wxID_OK);
    dialog->Destroy();
    ASSERT_EQ(list->GetCount(), 5u);
    EXPECT_EQ(list->GetString(2), "Befriend them");
    const CWinLoseEvent& edited = doc.Data().Events[2];
    EXPECT_EQ(edited.Kind, kWinLoseRelations);
    // Position 8 of the level list stands for relation value 9, so the record holds the value and
    // not the position.
    EXPECT_EQ(edited.Relation, 9);
    EXPECT_EQ(edited.Comparison, 1);
    // Describe builds the sentence from the record's fields and passes over the description that
    // the list shows.
    EXPECT_EQ(edited.Describe(), "If relations with Veduza are Higher than Ally then Defeat.");
    // The neighbour after the edited event is still the one for race 3.
    EXPECT_EQ(list->GetString(3), "If Zeriru are eliminated then Defeat");

    // Clearing the description brings the sentence back; a new event with the first entries.
    dialog = view->Events()->MakeEventDialog(2);
    dialog->Description()->ChangeValue("");
    view->Events()->FinishEventDialog(2, *dialog, wxID_OK);
    dialog->Destroy();
    EXPECT_EQ(list->GetString(2), "If relations with Veduza are Higher than Ally then Defeat.");
    dialog = view->Events()->MakeEventDialog(-1);
    view->Events()->FinishEventDialog(-1, *dialog, wxID_OK);
    dialog->Destroy();
    // A new event goes to the end: with five already there it gets index 5.
    EXPECT_EQ(list->GetString(5), "If Veduza own  then Defeat");

    list->SetSelection(0);
    view->Events()->RemoveSelected();
    // Six events less the removed one. The list and the document must shrink together, as a list
    // position is used as the event's index.
    EXPECT_EQ(list->GetCount(), 5u);
    EXPECT_EQ(doc.Data().Events.size(), 5u);
}

// Checks controls that depend on others: the minor-race and funds settings follow their boxes,
// while the Custom race's lists stay disabled.
TEST_F(OstrinViewTest, RulesEnablingAndTheCustomRacesLists) {
    CRulesPage* rules = view->Rules();
    // A new scenario starts with minor races disabled and no funds given, so the dependent
    // controls begin greyed out.
    EXPECT_TRUE(rules->DisableMinor()->GetValue());
    EXPECT_FALSE(rules->MinorColonize()->IsEnabled());
    EXPECT_FALSE(rules->Funds()->IsEnabled());
    Click(rules->DisableMinor(), false);
    EXPECT_TRUE(rules->MinorColonize()->IsEnabled());
    Click(rules->FundsGiven(), true);
    EXPECT_TRUE(rules->Funds()->IsEnabled());
    EXPECT_TRUE(doc.IsModified());
    // Starting funds of 0 with the box set are written as 0, with the box clear as -1.
    rules->Funds()->SetValue("0");
    // Asks for the range check as well: 0 is the lowest value allowed and must not be mistaken for
    // a missing one.
    ASSERT_TRUE(rules->TakeValues(true));
    EXPECT_TRUE(doc.Data().Rules.FundsGiven);
    EXPECT_EQ(doc.Data().Rules.StartingFunds, 0);

    EXPECT_FALSE(view->Races()->Morality(kScenarioCustomSlot)->IsEnabled());
    EXPECT_FALSE(view->Races()->Intelligence(kScenarioCustomSlot)->IsEnabled());
    EXPECT_TRUE(view->Races()->Morality(0)->IsEnabled());
}

// Loads a small file with odd values: a player race past the end of the list, a morality for the
// Custom race and one event of an unknown type.
TEST_F(OstrinViewTest, OpeningAFileShowsItsValuesAndTellsWhatCouldNotBeRead) {
    const std::string path = PicturePath("Opened.xr2scenario");
    std::ofstream(path, std::ios::binary)
        << "[INFO]\nVersion=2\nPlayerRace=20\n[AGENTS]\nZuzeza=12\n[MORALITY]\n"
           "Custom=4\n[EVENT]\ncount=2\n[EVENT0]\ntype=1\nrace=3\n[EVENT1]\ntype=12\n";
    view->Book()->SetSelection(2);
    PumpEditorEvents();
    ASSERT_TRUE(frame->OpenFile(path));
    EXPECT_EQ(view->Agents()->Edit(4)->GetValue(), "12");
    EXPECT_EQ(view->Races()->Morality(kScenarioCustomSlot)->GetSelection(), 4);
    // A player race outside the list shows no race and is kept.
    EXPECT_EQ(view->Info()->PlayerRace()->GetSelection(), wxNOT_FOUND);
    // The file announces two events, but only EVENT0 has a type that can be read; EVENT1 is left
    // out and named in the message.
    EXPECT_EQ(view->Events()->List()->GetCount(), 1u);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_NE(prompt.shown[0].find("EVENT1 has no event type 0-7 (12)"), std::string::npos);
    ASSERT_TRUE(view->SaveToPath(path));
    const ScenarioData read = ReadScenarioFile(path);
    // The race list had no selection for 20, and saving must still write 20 rather than replace it
    // with a listed race.
    EXPECT_EQ(read.Info.PlayerRace, 20);
    // The disabled Custom list is read and written like the others.
    EXPECT_EQ(read.Morality[kScenarioCustomSlot], 4);
    EXPECT_FALSE(doc.IsModified());
    std::remove(path.c_str());
}

// A scenario the editor saved, cut at a line end inside its RULES, opens with what it holds and one
// dialog that says it was cut short and names what it lacks.
TEST_F(OstrinViewTest, AScenarioCutAtALineEndOpensAndSaysWhatItLacks) {
    const std::string whole = PicturePath("Whole.xr2scenario");
    ScenarioData data = NewScenarioData();
    // A value that differs from the default and is written before the cut, so the test can tell
    // that the part ahead of it was read.
    data.Agents[4] = 12;
    ASSERT_TRUE(WriteScenarioFile(whole, data));
    const std::string text = FileBytes(whole);
    const std::string cut = PicturePath("Cut.xr2scenario");
    // Cuts right before the DisableRange key, so the line ahead of it is complete and the rest of
    // RULES and all that follows it are gone.
    std::ofstream(cut, std::ios::binary) << text.substr(0, text.find("DisableRange="));
    frame->NewFile();
    // Empties the record of messages, so the count below covers the opening of the cut file alone.
    prompt.shown.clear();
    ASSERT_TRUE(frame->OpenFile(cut));
    EXPECT_EQ(frame->CurrentPath(), cut);
    ASSERT_EQ(prompt.shown.size(), 1u);
    // A result of 0 from rfind with start 0 means that the message begins with this text.
    EXPECT_EQ(prompt.shown[0].rfind("Ostrin: Parts of " + cut + " could not be read:\nThe file ends early", 0), 0u)
        << prompt.shown[0];
    EXPECT_NE(prompt.shown[0].find("[RULES] lacks DisableRange"), std::string::npos) << prompt.shown[0];
    EXPECT_NE(prompt.shown[0].find("[TECHNOLOGY] and [EVENT] are missing"), std::string::npos) << prompt.shown[0];
    // What the file holds before the cut is shown.
    EXPECT_EQ(view->Agents()->Edit(4)->GetValue(), "12");
    EXPECT_FALSE(doc.IsModified());
    std::remove(whole.c_str());
    std::remove(cut.c_str());
}

// A damaged scenario (cut short, garbage, empty) is refused with a dialog that names the file and
// why; the scenario open before keeps its values and its path, and neither file is written.
TEST_F(OstrinViewTest, ADamagedFileIsRefusedAndTheOpenScenarioStays) {
    const std::string kept = PicturePath("Kept.xr2scenario");
    // Agent value 12 serves as the marker of the open scenario in the loop below.
    const std::string sound =
        "[INFO]\nVersion=2\nTitle=Kept\nPlayerRace=1\n[AGENTS]\nZuzeza=12\n[UNIVERSE]\nTechRate=60\n";
    std::ofstream(kept, std::ios::binary) << sound;
    ASSERT_TRUE(frame->OpenFile(kept));
    ASSERT_EQ(view->Agents()->Edit(4)->GetValue(), "12");
    for (const DamagedFileCase& c : DamagedCopiesOf(sound, false)) {
        // Adds the case's name to a failure message, as the same checks run for every damaged
        // copy.
        SCOPED_TRACE(c.name);
        const std::string bad = PicturePath((c.name + ".xr2scenario").c_str());
        EXPECT_EQ(OpenDamagedCopy(*frame, prompt, c, bad), "");
        EXPECT_EQ(view->Agents()->Edit(4)->GetValue(), "12");
        EXPECT_EQ(doc.Data().Agents[4], 12);
        EXPECT_EQ(frame->CurrentPath(), kept);
        EXPECT_EQ(FileBytes(bad), c.bytes);
        // A save goes where the open scenario came from.
        ASSERT_TRUE(frame->SaveFile(false));
        // Compared once more after the save: had the refused open changed the current path, the
        // save would have landed in the damaged file.
        EXPECT_EQ(FileBytes(bad), c.bytes);
        EXPECT_EQ(ReadScenarioFile(kept).Agents[4], 12);
        std::remove(bad.c_str());
    }
    std::remove(kept.c_str());
}

TEST_F(OstrinViewTest, EventCoordinatesMustBeIntegers) {
    CEventDlg* dialog = view->Events()->MakeEventDialog(-1);
    dialog->SelectRadio(7); // ship at a tile
    // Choosing a kind shows its panel and hides the others, here checked with group 0.
    EXPECT_TRUE(dialog->GroupOf(7).panel->IsShown());
    EXPECT_FALSE(dialog->GroupOf(0).panel->IsShown());
    dialog->GroupOf(7).x->ChangeValue("twelve");
    // The text is judged when the values are checked, not while it is entered; ChangeValue sends
    // no event either.
    EXPECT_FALSE(dialog->CheckValues());
    EXPECT_EQ(prompt.shown.back(), "Ostrin: Please enter an integer.");
    dialog->GroupOf(7).x->ChangeValue("12");
    // Negative coordinates are accepted, since the check asks for an integer and not for a range.
    dialog->GroupOf(7).y->ChangeValue("-3");
    EXPECT_TRUE(dialog->CheckValues());
    // Built after the check has passed, when both texts are known to be integers, and while the
    // dialog still exists.
    const CWinLoseEvent record = dialog->BuildRecord();
    dialog->Destroy();
    EXPECT_EQ(record.Kind, kWinLoseShipTile);
    EXPECT_EQ(record.X, 12);
    EXPECT_EQ(record.Y, -3);
    EXPECT_EQ(record.Describe(), "If Veduza have ship at tile[12][-3] then Defeat");
}

TEST_F(OstrinViewTest, LeavingTheIntroEditCompletesItsExtension) {
    wxTextCtrl* intro = view->Info()->IntroMovie();
    Click(view->Info()->IntroOn(), true);
    EXPECT_TRUE(intro->IsEnabled());
    // The first name has no extension and comes back in lower case with .bik added. The second
    // already has one, in capitals, and must stay exactly as typed.
    for (auto [typed, shown] : {std::pair{"Opening", "opening.bik"}, std::pair{"Movies\\END.BIK", "Movies\\END.BIK"}}) {
        intro->SetValue(typed);
        // Sends the focus loss by hand, so the outcome does not depend on whether the window has
        // the focus on the test display.
        wxFocusEvent leave(wxEVT_KILL_FOCUS, intro->GetId());
        leave.SetEventObject(intro);
        intro->GetEventHandler()->ProcessEvent(leave);
        EXPECT_EQ(intro->GetValue(), shown);
    }
    // A path typed while its box is set and then the box cleared is still written, and the box is
    // set again when the file is read.
    Click(view->Info()->IntroOn(), false);
    EXPECT_FALSE(intro->IsEnabled());
    const std::string path = PicturePath("Intro.xr2scenario");
    ASSERT_TRUE(view->SaveToPath(path));
    ASSERT_TRUE(view->LoadFromPath(path));
    EXPECT_TRUE(view->Info()->IntroOn()->GetValue());
    EXPECT_EQ(intro->GetValue(), "Movies\\END.BIK");
    std::remove(path.c_str());
}

// The scenario editor's frame: the status bar holds the message pane and Caps Lock only, and the
// skin commands prompt in this editor's words.
TEST_F(OstrinViewTest, TheFrameShowsCapsLockAndItsOwnSkinPrompts) {
    // Uses the editor's own frame texts, where the fixture's frame was given several empty ones.
    // This second frame is destroyed at the end of the test, apart from TearDown.
    auto* program = new CMainFrame(OstrinFrameTexts(), prompt);
    ASSERT_NE(program->GetStatusBar(), nullptr);
    EXPECT_EQ(program->GetStatusBar()->GetFieldsCount(), 2);
    // Compares with the real state of the key, so the test passes whether Caps Lock is on or off.
    EXPECT_EQ(program->GetStatusBar()->GetStatusText(1), wxGetKeyState(WXK_CAPITAL) ? "CAP" : "");
    wxMenuBar* menus = program->GetMenuBar();
    EXPECT_EQ(menus->GetHelpString(menus->FindMenuItem("View", "Vorn Oriel")), "Switch to a Vorn Oriel inspired skin.");
    EXPECT_EQ(menus->GetHelpString(menus->FindMenuItem("View", "Vekran2")), "Switch to a Vekran2 inspired skin.");
    program->Destroy();
    PumpEditorEvents();
}

// Gives the pages some content and saves each as a picture; a failure to draw or to write one
// fails the test, but the look itself is not compared.
TEST_F(OstrinViewTest, PicturesOfTheInfoTeamsAndEventsPages) {
    view->Info()->Description()->SetValue("Hold the reach.\nThree rivals start close together.");
    view->Info()->PlayerRace()->SetSelection(6);
    Click(view->Info()->IntroOn(), true);
    view->Info()->IntroMovie()->SetValue("Movies\\ember.bik");
    Click(view->Teams()->Enabled(0), true);
    Click(view->Teams()->Enabled(6), true);
    view->Teams()->Team(6)->SetSelection(2);
    AddEvent(0, 6, "");
    AddEvent(7, 0, "Reach the far rim");
    PumpEditorEvents();
    // The Info page is the first tab and already open, so it needs no selection.
    EXPECT_TRUE(SaveDrawnWindowPicture(frame, PicturePath("OstrinInfo.png")));
    // Pairs a tab index with a file name. The order is free, since every tab is selected by its
    // index before it is drawn.
    for (auto [tab, name] :
         {std::pair{1, "OstrinTeams.png"}, std::pair{7, "OstrinEvents.png"}, std::pair{4, "OstrinUniverse.png"},
          std::pair{5, "OstrinRules.png"}, std::pair{2, "OstrinAgents.png"}, std::pair{3, "OstrinRaces.png"}}) {
        view->Book()->SetSelection(static_cast<size_t>(tab));
        PumpEditorEvents();
        EXPECT_EQ(view->Book()->GetSelection(), tab);
        EXPECT_TRUE(SaveDrawnWindowPicture(frame, PicturePath(name)));
    }
    // The technologies dialog of the Vodo, with two technologies moved to each list.
    CTechDialog* dialog = view->Techs()->MakeTechDialog(6);
    // In a list with extended selection a second SetSelection adds to the first, so items 1 and 3
    // move together.
    dialog->Available()->SetSelection(1);
    dialog->Available()->SetSelection(3);
    dialog->AddStarting();
    // Positions count in the shortened list: with the old items 1 and 3 gone, 5 and 6 are what
    // were 7 and 8 before.
    dialog->Available()->SetSelection(5);
    dialog->Available()->SetSelection(6);
    dialog->AddRestricted();
    // Show returns at once, where ShowModal would wait for a user who is not there.
    dialog->Show();
    PumpEditorEvents();
    EXPECT_TRUE(SaveDrawnWindowPicture(dialog, PicturePath("OstrinTechnologies.png")));
    view->Techs()->FinishTechDialog(6, wxID_CANCEL);
    dialog->Destroy();
}

// Google Test takes its own arguments out of argv first, and the framework gets the rest. A
// framework that cannot start ends the program with 1, so the run counts as failed rather than as
// having no tests.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The Technologies dialog reads the game's tech trees below the install folder, here the
    // working folder.
    std::filesystem::current_path(HALVANE_SOURCE_DIR);
    if (!StartEditorTestFramework(argc, argv)) {
        return 1;
    }
    int result = RUN_ALL_TESTS();
    // Stopped only after all the tests, since their windows need the framework; the result is kept
    // aside to be returned afterwards.
    StopEditorTestFramework();
    return result;
}

// The tech tree editor's window under a virtual display: the choices and their name lists, an
// edited technology left for another with the apply question answered No or Yes, requirements
// outside the tree and by exact name, the model field, the ability edits applied with the
// technology, the help dialog, and pictures of the window.
#include "BrevikView.h"
#include "EditorInstallFolder.h"
#include "EditorMainFrame.h"
#include "EditorTestSupport.h"
#include "TechTreeFile.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {
std::string TempPath(const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() / ("brevik_view_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

// A small tree: names that begin like one another, a requirement outside the tree, an alignment
// the list does not offer, a decimal ability value.
const char* const kSmallTree = R"(<?xml version="1.0" encoding="iso-8859-1" standalone="yes" ?>
<TechTrees>
	<TechTree InternalName="Small_TechTree">
		<DisplayName>Small Research</DisplayName>
		<Weapons ID="Lasers">
			<DisplayName>Lasers</DisplayName>
			<Category>Beam</Category>
			<Requires>None</Requires>
		</Weapons>
		<Weapons ID="Lasers II">
			<DisplayName>Lasers II</DisplayName>
			<Category>Beam</Category>
			<Requires>Lasers</Requires>
		</Weapons>
		<Defenses ID="Armor">
			<DisplayName>Armor</DisplayName>
			<Category>Armor</Category>
			<Requires>Ancient Plating</Requires>
			<Alignment>Chaotic</Alignment>
			<ResearchAbility>0.5</ResearchAbility>
			<MoraleAbility>2</MoraleAbility>
		</Defenses>
	</TechTree>
</TechTrees>
)";

std::vector<std::string> Entries(wxItemContainerImmutable* control) {
    std::vector<std::string> entries;
    for (unsigned i = 0; i < control->GetCount(); ++i) {
        entries.push_back(control->GetString(i).ToStdString());
    }
    return entries;
}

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
        frame->Show();
        PumpEditorEvents();
    }
    void TearDown() override {
        frame->Destroy();
        PumpEditorEvents();
    }
    void OpenVodo() {
        ASSERT_TRUE(
            frame->OpenFile(std::string(HALVANE_SOURCE_DIR) + "/Content/Data/English/TechTrees/Vodo_TechTree.xml"));
    }
    void OpenSmall() {
        const std::string path = TempPath("Small_TechTree.xml");
        std::ofstream(path, std::ios::binary) << kSmallTree;
        ASSERT_TRUE(frame->OpenFile(path));
    }
    void Choose(wxChoice* choice, const std::string& text) {
        ASSERT_TRUE(choice->SetStringSelection(text)) << text;
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(choice->GetSelection());
        choice->GetEventHandler()->ProcessEvent(event);
    }
    void SelectAbility(const std::string& text) {
        const int row = view->AbilityList()->FindString(text, true);
        ASSERT_NE(row, wxNOT_FOUND) << text;
        view->AbilityList()->SetSelection(row);
        view->ShowSelectedAbility();
    }

    ScriptedPrompt prompt;
    CBrevikDoc doc;
    CMainFrame* frame = nullptr;
    CBrevikView* view = nullptr;
};
} // namespace

TEST_F(BrevikViewTest, ChoicesOfferTheirNamesAndNothingIsEditableBeforeASelection) {
    EXPECT_EQ(Entries(view->BranchChoice()), TechBranchNames());
    EXPECT_EQ(view->CategoryChoice()->GetCount(), 40u);
    EXPECT_EQ(view->AbilityNameChoice()->GetCount(), 38u);
    EXPECT_EQ(view->AlignmentChoice()->GetCount(), 4u);
    // The sorted choices are sorted, without regard to case.
    std::vector<std::string> categories = Entries(view->CategoryChoice());
    EXPECT_TRUE(std::is_sorted(categories.begin(), categories.end(), [](const std::string& a, const std::string& b) {
        return wxString(a).CmpNoCase(wxString(b)) < 0;
    }));
    EXPECT_NE(view->CategoryChoice()->FindString("Radioactive Terraforming"), wxNOT_FOUND);
    EXPECT_NE(view->AbilityNameChoice()->FindString("PersistentTradeRoutes"), wxNOT_FOUND);

    frame->NewFile();
    EXPECT_EQ(view->TechList()->GetCount(), 0u);
    EXPECT_FALSE(view->ApplyButton()->IsEnabled());
    EXPECT_FALSE(view->CostCtrl()->IsEnabled());
    EXPECT_FALSE(view->WillingnessSlider()->IsEnabled());
    EXPECT_EQ(view->CostCtrl()->GetValue(), "0");
    EXPECT_EQ(view->RequiresChoice()->GetStringSelection(), "None");
    EXPECT_EQ(view->AlignmentChoice()->GetStringSelection(), "None");
    EXPECT_EQ(view->WillingnessSlider()->GetValue(), 50);
    EXPECT_TRUE(view->StolenBox()->GetValue());
    EXPECT_FALSE(doc.IsModified());

    ASSERT_TRUE(view->AddTechnology("Test Tech"));
    EXPECT_TRUE(view->ApplyButton()->IsEnabled());
    EXPECT_TRUE(view->WillingnessSlider()->IsEnabled());
    EXPECT_EQ(view->DisplayNameCtrl()->GetValue(), "Test Tech");
    EXPECT_EQ(view->GroupCtrl()->GetValue(), "None");
}

TEST_F(BrevikViewTest, AnEditLeftUnappliedIsKeptOnlyWhenTheAnswerIsYes) {
    OpenVodo();
    ASSERT_GT(view->TechList()->GetCount(), 2u);
    // The list is sorted: the first entry shows with its own requirement selected.
    EXPECT_EQ(view->TechList()->GetSelection(), 0);
    TechRecord* first = view->SelectedRecord();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(view->TechIdCtrl()->GetValue(), first->ID);
    EXPECT_EQ(view->RequiresChoice()->GetStringSelection().ToStdString(), first->Requires);

    const std::string cost = first->Cost;
    view->CostCtrl()->SetValue("12345");
    EXPECT_TRUE(view->HasUnappliedChanges());
    prompt.answers = {PromptAnswer::No};
    view->SelectTechnology(1);
    EXPECT_EQ(first->Cost, cost);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0], "Warning: Do you want to apply the changes you've made to the selected Tech?\nThey will "
                               "be discarded otherwise.");

    TechRecord* second = view->SelectedRecord();
    ASSERT_NE(second, nullptr);
    view->CostCtrl()->SetValue("777");
    prompt.answers = {PromptAnswer::Yes};
    view->SelectTechnology(2);
    EXPECT_EQ(second->Cost, "777");
    EXPECT_TRUE(doc.IsModified());
    PumpEditorEvents();
    EXPECT_TRUE(SaveDrawnWindowPicture(frame, "Brevik.png"));
}

TEST_F(BrevikViewTest, SavingAtOnceKeepsEveryRequirement) {
    OpenVodo();
    std::vector<std::pair<std::string, std::string>> before;
    for (const TechRecord& record : doc.Tree().Records) {
        before.emplace_back(record.ID, record.Requires);
    }
    const std::string path = TempPath("Vodo_Saved.xml");
    ASSERT_TRUE(view->SaveToPath(path));
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(doc.Tree().Records[i].Requires, before[i].second) << before[i].first;
    }
}

TEST_F(BrevikViewTest, RequirementsAndAlignmentsAreShownWithoutLosingTheStoredValue) {
    OpenSmall();
    ASSERT_EQ(Entries(view->TechList()), (std::vector<std::string>{"Armor", "Lasers", "Lasers II"}));
    // Armor requires a technology outside the tree: it is kept as an entry, not made "None".
    EXPECT_EQ(view->RequiresChoice()->GetStringSelection(), "Ancient Plating");
    EXPECT_EQ(view->AlignmentChoice()->GetStringSelection(), "None");
    view->ApplyFields();
    TechRecord* armor = doc.Tree().FindByID("Armor");
    ASSERT_NE(armor, nullptr);
    EXPECT_EQ(armor->Requires, "Ancient Plating");
    EXPECT_EQ(armor->Alignment, "Chaotic");
    // Its requirement list offers the other technologies, not itself.
    EXPECT_EQ(view->RequiresChoice()->FindString("Armor"), wxNOT_FOUND);
    EXPECT_NE(view->RequiresChoice()->FindString("ImpossibleTech"), wxNOT_FOUND);

    // Lasers II requires Lasers: the exact entry, not the first that begins with it.
    ASSERT_TRUE(view->SelectTechnologyByID("Lasers II"));
    EXPECT_EQ(view->RequiresChoice()->GetStringSelection(), "Lasers");
    EXPECT_EQ(view->CategoryChoice()->GetStringSelection(), "Beam");
    EXPECT_EQ(view->BranchChoice()->GetStringSelection(), "Weapons");

    // A chosen alignment is stored.
    Choose(view->AlignmentChoice(), "Good");
    EXPECT_TRUE(view->HasUnappliedChanges());
    view->ApplyFields();
    EXPECT_EQ(doc.Tree().FindByID("Lasers II")->Alignment, "Good");
}

TEST_F(BrevikViewTest, TheModelIsShownWithItsExtensionAndStoredInLowerCase) {
    OpenSmall();
    view->ModelCtrl()->SetFocus();
    view->ModelCtrl()->SetValue("Intro");
    wxFocusEvent left(wxEVT_KILL_FOCUS, view->ModelCtrl()->GetId());
    left.SetEventObject(view->ModelCtrl());
    view->ModelCtrl()->GetEventHandler()->ProcessEvent(left);
    EXPECT_EQ(view->ModelCtrl()->GetValue(), "intro.bik");
    view->ApplyFields();
    EXPECT_EQ(view->SelectedRecord()->Model, "intro");
    view->ModelCtrl()->SetValue("Battle.BIK");
    view->ApplyFields();
    EXPECT_EQ(view->SelectedRecord()->Model, "battle");
    EXPECT_EQ(view->ModelCtrl()->GetValue(), "battle.bik");

    // The "?" button's dialog.
    CHelpDialog help(frame, CBrevikView::ModelHelpText());
    EXPECT_EQ(help.GetTitle(), "Help");
    EXPECT_EQ(help.TextCtrl()->GetValue(), "/movies/techs/");
}

TEST_F(BrevikViewTest, TradingTurnsTheWillingnessControlsOnAndOff) {
    OpenSmall();
    EXPECT_TRUE(view->TradedBox()->GetValue());
    EXPECT_TRUE(view->WillingnessSlider()->IsEnabled());
    view->TradedBox()->SetValue(false);
    wxCommandEvent click(wxEVT_CHECKBOX, view->TradedBox()->GetId());
    click.SetEventObject(view->TradedBox());
    click.SetInt(0);
    view->TradedBox()->GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(view->WillingnessSlider()->IsEnabled());
    EXPECT_TRUE(view->HasUnappliedChanges());
    view->ApplyFields();
    EXPECT_EQ(view->SelectedRecord()->CanBeTraded, "0");
    EXPECT_EQ(view->SelectedRecord()->WillingnessToTrade, "50");
}

TEST_F(BrevikViewTest, AbilityEditsReachTheTechnologyOnlyWhenItIsApplied) {
    OpenSmall();
    TechRecord* armor = doc.Tree().FindByID("Armor");
    ASSERT_NE(armor, nullptr);
    ASSERT_EQ(Entries(view->AbilityList()), (std::vector<std::string>{"Morale (2)", "Research (0.5)"}));
    // The decimal value's entry is reachable: selecting it shows its name and value.
    SelectAbility("Research (0.5)");
    EXPECT_EQ(view->AbilityNameChoice()->GetStringSelection(), "Research");
    EXPECT_EQ(view->AbilityValueCtrl()->GetValue(), "0.5");

    // Adding a listed name is refused with a note; "Trade" is not "TradeRoutes".
    Choose(view->AbilityNameChoice(), "Morale");
    view->AbilityValueCtrl()->SetValue("5");
    view->OnAddAbility();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0], "Non-Unique Ability: An ability of that name already exists.  You should consider "
                               "modifing that one and pressing Apply instead of Add.");
    Choose(view->AbilityNameChoice(), "Luck");
    view->AbilityValueCtrl()->SetValue("1");
    view->OnAddAbility();
    Choose(view->AbilityNameChoice(), "Courage");
    view->AbilityValueCtrl()->SetValue("3");
    view->OnAddAbility();
    EXPECT_TRUE(view->HasUnappliedChanges());
    EXPECT_EQ(armor->Abilities.size(), 2u);

    // Delete the decimal one; revalue Morale twice.
    SelectAbility("Research (0.5)");
    view->OnDeleteAbility();
    SelectAbility("Morale (2)");
    view->AbilityValueCtrl()->SetValue("4");
    view->OnApplyAbility();
    view->AbilityValueCtrl()->SetValue("6");
    view->OnApplyAbility();
    EXPECT_EQ(Entries(view->AbilityList()), (std::vector<std::string>{"Courage (3)", "Luck (1)", "Morale (6)"}));
    EXPECT_EQ(view->AbilityList()->GetStringSelection(), "Morale (6)");
    EXPECT_EQ(armor->Abilities.size(), 2u);

    view->ApplyFields();
    ASSERT_EQ(armor->Abilities.size(), 3u);
    EXPECT_EQ(armor->Abilities[0].Name, "Morale");
    EXPECT_EQ(armor->Abilities[0].Value, "6");
    // Added Luck then Courage: stored Courage, Luck.
    EXPECT_EQ(armor->Abilities[1].Name, "Courage");
    EXPECT_EQ(armor->Abilities[2].Name, "Luck");
    EXPECT_FALSE(view->HasUnappliedChanges());
    PumpEditorEvents();
    EXPECT_TRUE(SaveDrawnWindowPicture(frame, "Brevik-abilities.png"));

    // Pending edits are dropped when another technology is shown with No.
    Choose(view->AbilityNameChoice(), "Crime");
    view->OnAddAbility();
    prompt.answers = {PromptAnswer::No};
    view->SelectTechnology(1);
    EXPECT_EQ(armor->Abilities.size(), 3u);
}

TEST_F(BrevikViewTest, AddAndDeleteKeepTheListInStep) {
    OpenVodo();
    const unsigned count = view->TechList()->GetCount();
    ASSERT_TRUE(view->AddTechnology("Test Tech"));
    EXPECT_EQ(view->TechList()->GetCount(), count + 1);
    EXPECT_EQ(view->TechList()->GetStringSelection(), "Test Tech");
    EXPECT_EQ(view->DisplayNameCtrl()->GetValue(), "Test Tech");
    EXPECT_EQ(view->RequiresChoice()->GetStringSelection(), "None");
    EXPECT_FALSE(view->AddTechnology("test tech"));
    const int row = view->TechList()->GetSelection();
    ASSERT_TRUE(view->DeleteSelected());
    EXPECT_EQ(view->TechList()->GetCount(), count);
    EXPECT_EQ(view->TechList()->GetSelection(), std::min<int>(row, static_cast<int>(count) - 1));
    EXPECT_EQ(view->RequiresChoice()->FindString("Test Tech"), wxNOT_FOUND);
}

// File > Save with a tree name that holds no letter or digit is refused before anything is applied:
// the shown technology's edit stays unapplied, the file stays as it was and the keyboard goes to
// the name to fill.
TEST_F(BrevikViewTest, ASaveRefusedForTheTreeNamesAppliesNothing) {
    const struct {
        const char* internalName;
        const char* displayName;
        const char* shown;
        wxTextCtrl* (CBrevikView::*field)() const;
    } cases[] = {
        {"---", "Small Research", "Missing Tech Tree Info: Please specify an Internal Name for the tech tree.",
         &CBrevikView::InternalNameCtrl},
        {"Small_TechTree", "", "Missing Tech Tree Info: Please specify a Display Name for the tech tree.",
         &CBrevikView::TreeDisplayNameCtrl},
    };
    OpenSmall();
    const std::string path = frame->CurrentPath();
    const std::string bytes = FileBytes(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        TechRecord* armor = view->SelectedRecord();
        ASSERT_NE(armor, nullptr);
        const std::string cost = armor->Cost;
        view->CostCtrl()->SetValue("4321");
        ASSERT_TRUE(view->HasUnappliedChanges());
        view->InternalNameCtrl()->SetValue(c.internalName);
        view->TreeDisplayNameCtrl()->SetValue(c.displayName);
        view->DescriptionCtrl()->SetFocus();
        PumpEditorEvents();
        prompt.shown.clear();
        wxCommandEvent save(wxEVT_MENU, wxID_SAVE);
        save.SetEventObject(frame);
        frame->ProcessWindowEvent(save);
        PumpEditorEvents();
        ASSERT_EQ(prompt.shown, std::vector<std::string>{c.shown});
        EXPECT_EQ(armor->Cost, cost);
        EXPECT_TRUE(view->HasUnappliedChanges());
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(FileBytes(path), bytes);
        EXPECT_EQ(wxWindow::FindFocus(), (view->*c.field)());
        view->InternalNameCtrl()->SetValue("Small_TechTree");
        view->TreeDisplayNameCtrl()->SetValue("Small Research");
    }
    // With both names given the same command applies the edit and writes it.
    wxCommandEvent save(wxEVT_MENU, wxID_SAVE);
    save.SetEventObject(frame);
    frame->ProcessWindowEvent(save);
    EXPECT_FALSE(view->HasUnappliedChanges());
    EXPECT_EQ(view->SelectedRecord()->Cost, "4321");
    EXPECT_NE(FileBytes(path).find("<Cost>4321</Cost>"), std::string::npos);
}

// "Add New..." opens the New Technology dialog: an empty or reserved ID is refused with the dialog
// left open and the text as typed; an accepted one (blanks and all) closes it and adds the
// technology, which is then shown.
TEST_F(BrevikViewTest, TheNewTechnologyDialogStaysOpenWhileItsIdIsRefused) {
    OpenSmall();
    const struct {
        const char* typed;
        const char* shown;
    } refused[] = {
        {"", "Error!: Please fill in a value for Tech ID."},
        {"none", "Error!: The tech ID \"None\" is reserved.  Please fill in a different value for Tech ID."},
        {"IMPOSSIBLETECH",
         "Error!: The tech ID \"ImpossibleTech\" is reserved.  Please fill in a different value for Tech ID."},
    };
    CNewTechDialog* dialog = nullptr;
    bool closedByTimer = false;
    wxTimer guard;
    // The dialog runs its own loop: the IDs are typed and OK clicked from inside that loop.
    frame->CallAfter([&] {
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* found = dynamic_cast<CNewTechDialog*>(window)) {
                dialog = found;
            }
        }
        if (dialog == nullptr) {
            return;
        }
        // A click that never lands must not leave the test waiting.
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (dialog->IsModal()) {
                closedByTimer = true;
                dialog->EndModal(wxID_CANCEL);
            }
        });
        guard.StartOnce(10000);
        auto clickOk = [&] {
            wxWindow* ok = dialog->FindWindow(wxID_OK);
            ASSERT_NE(ok, nullptr);
            wxUIActionSimulator mouse;
            mouse.MouseMove(ok->GetScreenRect().GetPosition() + ok->GetSize() / 2);
            PumpEditorEvents();
            mouse.MouseClick();
            PumpEditorEvents();
        };
        for (const auto& step : refused) {
            SCOPED_TRACE(step.typed);
            prompt.shown.clear();
            dialog->IdCtrl()->SetValue(step.typed);
            clickOk();
            EXPECT_TRUE(dialog->IsModal());
            EXPECT_EQ(dialog->IdCtrl()->GetValue(), step.typed);
            EXPECT_EQ(prompt.shown, std::vector<std::string>{step.shown});
        }
        dialog->IdCtrl()->SetValue(" Photonics");
        clickOk();
    });
    wxCommandEvent click(wxEVT_BUTTON, view->AddTechButton()->GetId());
    click.SetEventObject(view->AddTechButton());
    view->AddTechButton()->ProcessWindowEvent(click);
    guard.Stop();
    ASSERT_NE(dialog, nullptr) << "no New Technology dialog was shown";
    EXPECT_FALSE(closedByTimer);
    EXPECT_EQ(view->TechList()->GetStringSelection(), " Photonics");
    ASSERT_NE(doc.Tree().FindByID(" Photonics"), nullptr);
    EXPECT_EQ(doc.Tree().FindByID(" Photonics")->Requires, "None");
}

// The tech tree editor's frame: the status bar holds the message pane, Caps Lock and Num Lock, and
// the skin commands prompt in this editor's words. Caps Lock pressed shows "CAP" in its pane.
TEST_F(BrevikViewTest, TheFrameShowsTheLockKeysAndItsOwnSkinPrompts) {
    auto* program = new CMainFrame(BrevikFrameTexts(), prompt);
    program->Show();
    PumpEditorEvents();
    wxStatusBar* bar = program->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetFieldsCount(), 3);
    wxMenuBar* menus = program->GetMenuBar();
    const int first = menus->FindMenuItem("View", "Vorn Oriel");
    const int second = menus->FindMenuItem("View", "Vekran2");
    ASSERT_NE(first, wxNOT_FOUND);
    ASSERT_NE(second, wxNOT_FOUND);
    EXPECT_EQ(menus->GetHelpString(first), "Use a Vorn Oriel-inspired skin.");
    EXPECT_EQ(menus->GetHelpString(second), "Use a Vekran2-inspired skin.");
    const bool capsBefore = wxGetKeyState(WXK_CAPITAL);
    EXPECT_EQ(bar->GetStatusText(1), capsBefore ? "CAP" : "");
    EXPECT_EQ(bar->GetStatusText(2), wxGetKeyState(WXK_NUMLOCK) ? "NUM" : "");
    wxUIActionSimulator keys;
    keys.Char(WXK_CAPITAL);
    PumpEditorEvents();
    const bool capsAfter = wxGetKeyState(WXK_CAPITAL);
    const wxString shown = bar->GetStatusText(1);
    // Caps Lock goes back as it was for the tests after this one.
    keys.Char(WXK_CAPITAL);
    PumpEditorEvents();
    EXPECT_NE(capsAfter, capsBefore) << "the display did not take the Caps Lock key";
    EXPECT_EQ(shown, capsAfter ? "CAP" : "");
    EXPECT_EQ(bar->GetStatusText(1), capsBefore ? "CAP" : "");
    program->Destroy();
    PumpEditorEvents();
}

// A damaged tech tree (cut short, garbage, empty) is refused with a dialog that names the file and
// why; the tree open before keeps its technologies and its path, and neither file is written.
TEST_F(BrevikViewTest, ADamagedFileIsRefusedAndTheOpenTreeStays) {
    OpenSmall();
    const std::string kept = frame->CurrentPath();
    for (const DamagedFileCase& c : DamagedCopiesOf(kSmallTree, true)) {
        SCOPED_TRACE(c.name);
        const std::string bad = TempPath(c.name + "_TechTree.xml");
        EXPECT_EQ(OpenDamagedCopy(*frame, prompt, c, bad), "");
        EXPECT_EQ(Entries(view->TechList()), (std::vector<std::string>{"Armor", "Lasers", "Lasers II"}));
        EXPECT_EQ(doc.Tree().InternalName, "Small_TechTree");
        EXPECT_EQ(frame->CurrentPath(), kept);
        EXPECT_EQ(FileBytes(bad), c.bytes);
        // A save goes where the open tree came from.
        ASSERT_TRUE(frame->SaveFile(false));
        EXPECT_EQ(FileBytes(bad), c.bytes);
        EXPECT_NE(FileBytes(kept).find("Small_TechTree"), std::string::npos);
    }
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!StartEditorTestFramework(argc, argv)) {
        return 1;
    }
    int result = RUN_ALL_TESTS();
    StopEditorTestFramework();
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("brevik_view_" + std::to_string(::getpid())));
    return result;
}

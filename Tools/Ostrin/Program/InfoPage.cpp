/*
 * Moves the scenario's Info record between the document and one page of controls. ShowValues fills
 * the controls and TakeValues copies them all back, with line ends converted on the way. Typing in
 * a text only marks the document modified and waits for the next TakeValues, whereas a new race or
 * a toggled check box runs TakeValues at once. The check boxes also decide, through ApplyEnabling,
 * which path edits and browse buttons can be used.
 */
#include "InfoPage.h"

#include "EditorText.h"
#include "EnsureExtension.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {
// The controls hold line feeds; the document holds CR LF.
std::string InfoTextFromControl(const wxString& text) {
    wxString out = text;
    // Existing CR LF pairs are reduced first, otherwise the second step would turn them into CR CR
    // LF. "a\r\nb" becomes "a\nb" and then "a\r\nb" again, and "a\nb" ends the same way.
    out.Replace("\r\n", "\n");
    out.Replace("\n", "\r\n");
    return FromControlText(out);
}

// The way back from InfoTextFromControl: each CR LF becomes a single line feed, and a lone line
// feed stays as it is.
wxString InfoTextToControl(const std::string& text) {
    wxString out = ToControlText(text);
    out.Replace("\r\n", "\n");
    return out;
}

// The prefix and the picked file's name without its folder.
void BrowseInfoPath(wxWindow* parent, wxTextCtrl* field, const char* filter, const char* prefix) {
    wxFileDialog dialog(parent, "Open", "", "", filter, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK) {
        field->SetValue(wxString(prefix) + wxFileName(dialog.GetPath()).GetFullName());
    }
}
} // namespace

CInfoPage::CInfoPage(wxWindow* parent, COstrinDoc& doc, IEditorPrompt& prompt) : COstrinPage(parent, doc, prompt) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(3, wxSize(6, 4));
    grid->AddGrowableCol(1);
    auto addRow = [&](wxWindow* label, wxWindow* field, wxWindow* extra) {
        grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(field, 1, wxEXPAND);
        if (extra) {
            grid->Add(extra);
        } else {
            // The grid fills its cells in order, so a row without a button still needs a third
            // item, or the next label would slide into this row.
            grid->AddSpacer(0);
        }
    };
    // The count is one past the custom slot, so the list runs from slot 0 up to and including that
    // slot, and a selection index is the slot number itself.
    m_race = MakeNameChoice(this, ScenarioRaceKeys(kScenarioCustomSlot + 1));
    addRow(new wxStaticText(this, wxID_ANY, "Player Race:"), m_race, nullptr);
    m_title = new wxTextCtrl(this, wxID_ANY);
    addRow(new wxStaticText(this, wxID_ANY, "Scenario Title:"), m_title, nullptr);
    m_image = new wxTextCtrl(this, wxID_ANY);
    auto* imageBrowse = new wxButton(this, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    addRow(new wxStaticText(this, wxID_ANY, "Scenario Load Image:"), m_image, imageBrowse);
    // The control pointers come in by reference, so each call sets the page's own members, which
    // the handlers below and ApplyEnabling use.
    auto pathRow = [&](const char* label, wxCheckBox*& box, wxTextCtrl*& field, wxButton*& browse) {
        box = new wxCheckBox(this, wxID_ANY, label);
        field = new wxTextCtrl(this, wxID_ANY);
        browse = new wxButton(this, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        addRow(box, field, browse);
    };
    pathRow("Intro Cutscene:", m_introOn, m_intro, m_introBrowse);
    pathRow("Victory Cutscene:", m_victoryOn, m_victory, m_victoryBrowse);
    pathRow("Conversation file:", m_conversationOn, m_conversation, m_conversationBrowse);
    top->Add(grid, 0, wxEXPAND | wxALL, 6);

    auto* texts = new wxFlexGridSizer(2, wxSize(6, 6));
    texts->AddGrowableCol(0);
    texts->AddGrowableCol(1);
    auto textBox = [&](const char* label) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, label);
        // The edit is a child of the static box, not of the page, as wxWidgets advises for
        // controls inside a static box sizer.
        auto* field =
            new wxTextCtrl(box->GetStaticBox(), wxID_ANY, "", wxDefaultPosition, wxSize(220, 90), wxTE_MULTILINE);
        box->Add(field, 1, wxEXPAND | wxALL, 2);
        texts->Add(box, 1, wxEXPAND);
        return field;
    };
    m_description = textBox("In-Game Description");
    m_details = textBox("In-Game Details:");
    m_victoryText = textBox("Victory Text");
    m_defeatText = textBox("Defeat Text");
    top->Add(texts, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    SetSizer(top);

    auto mark = [this](wxCommandEvent&) { MarkModified(); };
    m_race->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        MarkModified();
        // Takes the whole page, not only the race, so texts typed so far reach the document too.
        TakeValues(false);
    });
    for (wxTextCtrl* field : {m_title, m_image, m_intro, m_victory, m_conversation, m_description, m_details,
                              m_victoryText, m_defeatText}) {
        field->Bind(wxEVT_TEXT, mark);
    }
    // Completes a typed name when the focus leaves the field, not at each key, so the extension
    // does not get in the way of typing. The lambda copies the pointer and the extension because
    // the loop's variables end with each round.
    for (auto [field, extension] : {std::pair{m_image, ".png"}, std::pair{m_intro, ".bik"},
                                    std::pair{m_victory, ".bik"}, std::pair{m_conversation, ".xml"}}) {
        field->Bind(wxEVT_KILL_FOCUS, [field, extension](wxFocusEvent& event) {
            field->ChangeValue(ToControlText(EnsureExtension(FromControlText(field->GetValue()), extension)));
            // The native control needs the focus event as well, so it must be passed on.
            event.Skip();
        });
    }
    for (wxCheckBox* box : {m_introOn, m_victoryOn, m_conversationOn}) {
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            MarkModified();
            TakeValues(false);
            ApplyEnabling();
        });
    }
    imageBrowse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        BrowseInfoPath(this, m_image, "Supported Image Type (*.png)|*.png", "gfx\\Loading\\");
    });
    m_introBrowse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        BrowseInfoPath(this, m_intro, "Bink files (*.bik)|*.bik", "Movies\\");
    });
    m_victoryBrowse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        BrowseInfoPath(this, m_victory, "Bink files (*.bik)|*.bik", "Movies\\");
    });
    m_conversationBrowse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        BrowseInfoPath(this, m_conversation, "Supported File Type (*.xml)|*.xml", "Campaigns\\");
    });
}

// Disabling leaves the text in the field, and TakeValues copies it whatever the box says, so
// switching a box off and on again loses no path.
void CInfoPage::ApplyEnabling() {
    m_intro->Enable(m_introOn->GetValue());
    m_introBrowse->Enable(m_introOn->GetValue());
    m_victory->Enable(m_victoryOn->GetValue());
    m_victoryBrowse->Enable(m_victoryOn->GetValue());
    m_conversation->Enable(m_conversationOn->GetValue());
    m_conversationBrowse->Enable(m_conversationOn->GetValue());
}

void CInfoPage::ShowValues() {
    // While this is set MarkModified does nothing, so filling the page does not count as a change
    // by the user.
    m_showing = true;
    const ScenarioInfo& info = m_doc.Data().Info;
    ShowChoiceValue(m_race, info.PlayerRace);
    m_title->ChangeValue(InfoTextToControl(info.Title));
    m_image->ChangeValue(InfoTextToControl(info.Image));
    m_introOn->SetValue(info.IntroOn);
    m_victoryOn->SetValue(info.VictoryMovieOn);
    m_conversationOn->SetValue(info.ConversationOn);
    m_intro->ChangeValue(InfoTextToControl(info.IntroMovie));
    m_victory->ChangeValue(InfoTextToControl(info.VictoryMovie));
    m_conversation->ChangeValue(InfoTextToControl(info.Conversation));
    m_description->ChangeValue(InfoTextToControl(info.Description));
    m_details->ChangeValue(InfoTextToControl(info.Details));
    m_victoryText->ChangeValue(InfoTextToControl(info.VictoryText));
    m_defeatText->ChangeValue(InfoTextToControl(info.DefeatText));
    // Must follow the check boxes' SetValue calls above, since it reads their state.
    ApplyEnabling();
    m_showing = false;
}

// The page has no numeric edits to check, so the argument is ignored and the answer is true.
bool CInfoPage::TakeValues(bool) {
    ScenarioInfo& info = m_doc.Data().Info;
    TakeChoiceValue(m_race, info.PlayerRace);
    info.Title = InfoTextFromControl(m_title->GetValue());
    info.Image = InfoTextFromControl(m_image->GetValue());
    info.IntroOn = m_introOn->GetValue();
    info.VictoryMovieOn = m_victoryOn->GetValue();
    info.ConversationOn = m_conversationOn->GetValue();
    info.IntroMovie = InfoTextFromControl(m_intro->GetValue());
    info.VictoryMovie = InfoTextFromControl(m_victory->GetValue());
    info.Conversation = InfoTextFromControl(m_conversation->GetValue());
    info.Description = InfoTextFromControl(m_description->GetValue());
    info.Details = InfoTextFromControl(m_details->GetValue());
    info.VictoryText = InfoTextFromControl(m_victoryText->GetValue());
    info.DefeatText = InfoTextFromControl(m_defeatText->GetValue());
    return true;
}

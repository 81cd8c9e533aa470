/*
 * Edits one win or lose event. The constructor builds a panel of controls for every event kind,
 * and SelectRadio shows the one that matches the chosen radio button. Fill copies an existing
 * record into its panel; OK closes the dialog only once CheckValues accepts the coordinates, and
 * BuildRecord turns the visible panel back into a record. The radio position is the shared key: it
 * indexes the kind table, the radio labels and the groups alike.
 */
#include "EventDialog.h"

#include "EditorText.h"
#include "OstrinPage.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <charconv>

namespace {
// The position in this table is the radio button's position, which need not equal the kind's
// number. Reordering it moves buttons and panels together, because both are built from it.
constexpr int32_t kRadioKinds[kWinLoseKindCount] = {
    kWinLosePlanetOwnership, kWinLoseAgents,          kWinLoseRelations,  kWinLoseRaceElimination,
    kWinLoseTeamElimination, kWinLoseStarElimination, kWinLoseShipSector, kWinLoseShipTile};

// Accepts a whole decimal integer with blanks around it, and a minus sign but no plus sign. Empty
// text, trailing characters such as in "12x" and numbers beyond 32 bits return false.
bool ReadEventInteger(const wxTextCtrl* edit, int32_t& value) {
    const std::string text = FromControlText(edit->GetValue().Strip(wxString::both));
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

void ShowEventNumber(wxTextCtrl* edit, int32_t value) {
    edit->ChangeValue(std::to_string(value));
}
} // namespace

int32_t EventKindOfRadio(int radio) {
    return radio >= 0 && radio < kWinLoseKindCount ? kRadioKinds[radio] : -1;
}

// The reverse of EventKindOfRadio; a kind without a button gives -1, which Fill has to handle.
int EventRadioOfKind(int32_t kind) {
    for (int radio = 0; radio < kWinLoseKindCount; ++radio) {
        if (kRadioKinds[radio] == kind) {
            return radio;
        }
    }
    return -1;
}

CEventDlg::CEventDlg(wxWindow* parent, IEditorPrompt& prompt, const CWinLoseEvent* record)
    : wxDialog(parent, wxID_ANY, "Win/Lose Event"), m_prompt(prompt) {
    if (record) {
        m_record = *record;
    }
    wxArrayString labels;
    for (int32_t kind : kRadioKinds) {
        labels.Add(WinLoseKindLabel(kind));
    }
    m_kinds = new wxRadioBox(this, wxID_ANY, "Event Type:", wxDefaultPosition, wxDefaultSize, labels, 2);
    auto* parameters = new wxStaticBoxSizer(wxVERTICAL, this, "Event Parameters");
    for (int radio = 0; radio < kWinLoseKindCount; ++radio) {
        MakeGroup(radio, parameters);
    }
    m_description = new wxTextCtrl(this, wxID_ANY);
    m_description->SetMaxLength(kMaxEventTextChars);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_kinds, 0, wxEXPAND | wxALL, 8);
    top->Add(parameters, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    top->Add(new wxStaticText(this, wxID_ANY, "In-Game Description:"), 0, wxLEFT | wxTOP, 8);
    top->Add(m_description, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizer(top);
    m_kinds->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent& event) { SelectRadio(event.GetInt()); });
    // The event is not skipped, so the dialog's default OK handling does not run and a failed
    // check leaves the dialog open with the user's input.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (CheckValues()) {
                EndModal(wxID_OK);
            }
        },
        wxID_OK);
    // This has to follow the MakeGroup loop and the description edit, since both branches use the
    // panels and Fill also writes the description.
    if (m_record) {
        Fill(*m_record);
    } else {
        SelectRadio(0);
    }
    Fit();
}

// Creates only the controls that the kind uses. The others stay null, and Fill, CheckValues and
// BuildRecord test for that to learn which fields apply, so a new control here needs its
// counterpart in those methods.
void CEventDlg::MakeGroup(int radio, wxStaticBoxSizer* sizer) {
    Group& group = m_groups[static_cast<size_t>(radio)];
    group.panel = new wxPanel(sizer->GetStaticBox());
    auto* row = new wxFlexGridSizer(6, wxSize(4, 4));
    wxPanel* panel = group.panel;
    auto label = [&](const char* text) {
        row->Add(new wxStaticText(panel, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL);
    };
    auto choice = [&](const std::vector<const char*>& names) {
        wxChoice* made = MakeNameChoice(panel, names);
        made->SetSelection(0);
        row->Add(made);
        return made;
    };
    auto edit = [&](int width) {
        auto* made = new wxTextCtrl(panel, wxID_ANY, "", wxDefaultPosition, wxSize(width, -1));
        row->Add(made);
        return made;
    };
    const std::vector<const char*> races = ScenarioRaceKeys(kScenarioRaceSlots);
    const std::vector<const char*> outcomes = {"Defeat", "Victory"};
    switch (EventKindOfRadio(radio)) {
    case kWinLosePlanetOwnership:
        label("If");
        group.race = choice(races);
        label("own (planet name):");
        group.planet = edit(140);
        label("then");
        group.outcome = choice(outcomes);
        break;
    case kWinLoseAgents:
        label("If");
        group.race = choice(races);
        label("have");
        group.count = choice({"1", "2", "3", "4"});
        label("agents on");
        // The row has six cells and five are taken, so this empty one pushes the planet name to
        // the start of the second row.
        row->AddSpacer(0);
        label("(planet name):");
        group.planet = edit(140);
        label("then");
        group.outcome = choice(outcomes);
        break;
    case kWinLoseRelations:
        label("If relations with");
        group.race = choice(races);
        label("are");
        group.comparison = choice({"Lower", "Higher"});
        label("than");
        group.level =
            choice({"At War", "Hostile", "Unfriendly", "Cool", "Neutral", "Warm", "Friendly", "Close", "Ally"});
        label("then");
        group.outcome = choice(outcomes);
        break;
    case kWinLoseRaceElimination:
        label("If");
        group.race = choice(races);
        label("are eliminated then");
        group.outcome = choice(outcomes);
        break;
    case kWinLoseTeamElimination:
        label("If all members of team number");
        group.team = choice({"1", "2", "3", "4", "5", "6", "7", "8"});
        label("are eliminated");
        label("then");
        group.outcome = choice(outcomes);
        break;
    case kWinLoseStarElimination:
        label("If (planet name):");
        group.planet = edit(140);
        label("'s star");
        label("is destroyed then");
        group.outcome = choice(outcomes);
        break;
    default: {
        const bool sector = EventKindOfRadio(radio) == kWinLoseShipSector;
        label("If");
        group.race = choice(races);
        label("have ship at");
        label(sector ? "sector X:" : "tile X:");
        group.x = edit(60);
        // The X edit is the fifth of six cells. The first spacer completes that row and the other
        // two leave the first two cells of the next one empty.
        row->AddSpacer(0);
        row->AddSpacer(0);
        row->AddSpacer(0);
        label(sector ? "sector Y:" : "tile Y:");
        group.y = edit(60);
        label("then");
        group.outcome = choice(outcomes);
        break;
    }
    }
    if (group.x) {
        // Both coordinates start at 0, so an untouched edit already holds a valid integer. X and Y
        // are created together, which is why testing X alone is enough.
        ShowEventNumber(group.x, 0);
        ShowEventNumber(group.y, 0);
    }
    if (group.planet) {
        group.planet->SetMaxLength(kMaxEventTextChars);
    }
    panel->SetSizer(row);
    sizer->Add(panel, 0, wxALL, 6);
}

void CEventDlg::SelectRadio(int radio) {
    if (radio < 0 || radio >= kWinLoseKindCount) {
        return;
    }
    m_kinds->SetSelection(radio);
    for (int other = 0; other < kWinLoseKindCount; ++other) {
        m_groups[static_cast<size_t>(other)].panel->Show(other == radio);
    }
    Layout();
}

void CEventDlg::Fill(const CWinLoseEvent& record) {
    const int radio = EventRadioOfKind(record.Kind);
    if (radio < 0) {
        // A record of an unknown kind opens on the first kind with its default controls, and none
        // of its fields are shown.
        SelectRadio(0);
        return;
    }
    Group& group = m_groups[static_cast<size_t>(radio)];
    if (group.race) {
        ShowChoiceValue(group.race, record.Race);
    }
    if (group.planet) {
        group.planet->ChangeValue(ToControlText(record.Planet));
    }
    ShowChoiceValue(group.outcome, record.Outcome);
    if (group.level) {
        // Relations are stored from 1 and list positions count from 0: "Warm" is at position 5 and
        // is stored as 6. Teams are shifted in the same way, while AgentIndex is the list position
        // itself.
        ShowChoiceValue(group.level, record.Relation - 1);
        ShowChoiceValue(group.comparison, record.Comparison);
    }
    if (group.count) {
        ShowChoiceValue(group.count, record.AgentIndex);
    }
    if (group.team) {
        ShowChoiceValue(group.team, record.Team - 1);
    }
    if (group.x) {
        ShowEventNumber(group.x, record.X);
        ShowEventNumber(group.y, record.Y);
    }
    m_description->ChangeValue(ToControlText(record.Description));
    SelectRadio(radio);
}

bool CEventDlg::CheckValues() {
    // A radio box without a selection gives -1, which is taken as the first group so that the
    // index stays valid.
    const Group& group = m_groups[static_cast<size_t>(std::max(0, m_kinds->GetSelection()))];
    int32_t value = 0;
    for (wxTextCtrl* edit : {group.x, group.y}) {
        if (edit && !ReadEventInteger(edit, value)) {
            m_prompt.Warn("Please enter an integer.", "Ostrin");
            edit->SetFocus();
            return false;
        }
    }
    return true;
}

CWinLoseEvent CEventDlg::BuildRecord() const {
    const int radio = std::max(0, m_kinds->GetSelection());
    const int32_t kind = EventKindOfRadio(radio);
    // With the kind unchanged, the original record is the starting point, so fields that this
    // dialog does not show are kept. After a change of kind a fresh record is used, and nothing of
    // the old one carries over except what the controls hold.
    CWinLoseEvent record = m_record && m_record->Kind == kind ? *m_record : CWinLoseEvent(kind);
    const Group& group = m_groups[static_cast<size_t>(radio)];
    if (group.race) {
        TakeChoiceValue(group.race, record.Race);
    }
    if (group.planet) {
        record.Planet = FromControlText(group.planet->GetValue());
    }
    TakeChoiceValue(group.outcome, record.Outcome);
    // Without this test a missing selection, -1, would be stored as relation 0, below the first
    // level.
    if (group.level && group.level->GetSelection() != wxNOT_FOUND) {
        record.Relation = group.level->GetSelection() + 1;
    }
    if (group.comparison) {
        TakeChoiceValue(group.comparison, record.Comparison);
    }
    if (group.count) {
        TakeChoiceValue(group.count, record.AgentIndex);
    }
    if (group.team && group.team->GetSelection() != wxNOT_FOUND) {
        record.Team = group.team->GetSelection() + 1;
    }
    if (group.x) {
        // The results are ignored because OK has already passed both edits through CheckValues.
        ReadEventInteger(group.x, record.X);
        ReadEventInteger(group.y, record.Y);
    }
    record.Description = FromControlText(m_description->GetValue());
    return record;
}

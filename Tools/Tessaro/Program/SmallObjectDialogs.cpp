/*
 * Runs the dialogs for a resource, an asteroid field and an ascension crystal, and holds the
 * button row, number field and closing step they share. Each constructor builds its controls and
 * then loads the object if there is one. Ok writes what can be edited, refreshes the object's
 * node, drops the pointer and clears the frame's selection; Cancel writes nothing to the object
 * and leaves the selection alone. Only the resource dialog previews a change before OK, and its
 * type also goes into the placement template.
 */
#include "SmallObjectDialogs.h"

#include "MapEditorFrame.h"
#include "PlacementTemplate.h"
#include "PlacementText.h"

#include "MapObjects.h"

#include "EditorText.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <ctime>
#include <strings.h>

// Ordered by resource type, which counts from 1: type 1 is entry 0, "Influence (blue)", and type 5
// is entry 4. Reordering the names would change the type each row stands for.
const char* const kResourceTypeNames[5] = {"Influence (blue)", "Military (red)", "Economy (green)", "Morale (yellow)",
                                           "Technology (purple)"};

// The standard ids let wxStdDialogButtonSizer recognise the buttons, and the dialogs bind their Ok
// and Cancel to the same ids. Realize must follow the last AddButton, as it lays the buttons out
// in the platform's order.
void AddOkCancel(wxDialog* dialog, wxSizer* sizer) {
    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(dialog, wxID_OK, "OK");
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(dialog, wxID_CANCEL, "Cancel"));
    buttons->Realize();
    sizer->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 6);
}

// The field starts disabled, so it shows a value the user cannot type over until a caller enables
// it. The parent is passed apart from the sizer because fields in a static box must be children of
// that box, while the row goes into its sizer.
wxTextCtrl* AddNumberField(wxWindow* parent, wxSizer* sizer, int32_t id, const std::string& label) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(parent, wxID_ANY, label, wxDefaultPosition, wxSize(140, -1)), 0, wxALIGN_CENTER_VERTICAL);
    auto* edit = new wxTextCtrl(parent, id, "", wxDefaultPosition, wxSize(90, -1), wxTE_CENTRE);
    edit->Enable(false);
    row->Add(edit, 0);
    sizer->Add(row, 0, wxALL, 3);
    return edit;
}

// EndModal is valid only while the dialog runs modally. Otherwise only the return code is set, and
// the window is neither hidden nor destroyed here.
void FinishDialog(wxDialog* dialog, int code) {
    if (dialog->IsModal()) {
        dialog->EndModal(code);
    } else {
        dialog->SetReturnCode(code);
    }
}

// ---- resource ----

CResourceDlg::CResourceDlg(wxWindow* parent, CMapEditorFrame* frame, CXRResource* resource)
    : wxDialog(parent, 231, "Selected Resource"), m_frame(frame), m_resource(resource) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Type:", wxDefaultPosition, wxSize(60, -1)), 0, wxALIGN_CENTER_VERTICAL);
    m_types = new wxChoice(this, 1069);
    for (const char* name : kResourceTypeNames) {
        m_types->Append(name);
    }
    m_types->SetSelection(0);
    row->Add(m_types, 1);
    sizer->Add(row, 0, wxEXPAND | wxALL, 6);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Map Position:");
    m_tileX = AddNumberField(box->GetStaticBox(), box, 1098, "Tile X:");
    m_tileY = AddNumberField(box->GetStaticBox(), box, 1097, "Tile Y:");
    sizer->Add(box, 0, wxEXPAND | wxALL, 6);
    AddOkCancel(this, sizer);
    SetSizerAndFit(sizer);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Ok(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Cancel(); }, wxID_CANCEL);
    m_types->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { TakeType(); });
    if (m_resource != nullptr) {
        m_type = m_resource->GetType();
        GetPlacementTemplate().resource.type = m_type;
        // Types 1 to 5 map to rows 0 to 4, so type 3 selects row 2, "Economy (green)". Another
        // value shows no selection but stays in m_type, and OK writes it back unless a row is
        // chosen.
        m_types->SetSelection(m_type >= 1 && m_type <= 5 ? m_type - 1 : wxNOT_FOUND);
        m_tileX->ChangeValue(std::to_string(m_resource->GetX()));
        m_tileY->ChangeValue(std::to_string(m_resource->GetY()));
    }
    CentreOnParent();
}

// Turns the row back into a type, so row 4 gives type 5. The template takes it at once and keeps
// it even after Cancel.
void CResourceDlg::TakeType() {
    m_type = m_types->GetSelection() + 1;
    GetPlacementTemplate().resource.type = m_type;
    if (m_frame != nullptr && m_resource != nullptr) {
        // A temporary resource carries the new type for the preview, with the map, position and
        // name of the real one, which stays unchanged until Ok.
        CXRResource look;
        look.SetMap(m_resource->GetMap());
        look.SetPosition(m_resource->GetX(), m_resource->GetY());
        look.SetName(m_resource->GetName());
        look.SetType(m_type);
        m_frame->PreviewObjectNode(m_resource, look, NodeKind::Resource);
    }
}

void CResourceDlg::Ok() {
    if (m_resource != nullptr) {
        m_resource->SetType(m_type);
        if (m_frame != nullptr) {
            // Must follow SetType, so that the node is rebuilt with the chosen type.
            m_frame->RefreshObjectNode(m_resource);
        }
    }
    m_resource = nullptr;
    m_types->SetSelection(0);
    if (m_frame != nullptr) {
        m_frame->ClearSelection();
    }
    FinishDialog(this, wxID_OK);
}

void CResourceDlg::Cancel() {
    if (m_resource != nullptr && m_frame != nullptr) {
        // The resource still has its old type, so rebuilding its node from it removes the preview.
        m_frame->RefreshObjectNode(m_resource);
    }
    m_resource = nullptr;
    m_types->SetSelection(0);
    FinishDialog(this, wxID_CANCEL);
}

// ---- asteroid field ----

CAsteroidFieldDlg::CAsteroidFieldDlg(wxWindow* parent, CMapEditorFrame* frame, CXRAsteroidField* field)
    : wxDialog(parent, 232, "Selected Asteroid Field"), m_frame(frame), m_field(field) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Name:", wxDefaultPosition, wxSize(140, -1)), 0, wxALIGN_CENTER_VERTICAL);
    m_name = new wxTextCtrl(this, 1073, "", wxDefaultPosition, wxSize(220, -1));
    row->Add(m_name, 1);
    sizer->Add(row, 0, wxEXPAND | wxALL, 3);
    m_count = AddNumberField(this, sizer, 1075, "Number of Asteroids:");
    m_seed = AddNumberField(this, sizer, 1076, "Random Seed:");
    AddOkCancel(this, sizer);
    SetSizerAndFit(sizer);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Ok(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Cancel(); }, wxID_CANCEL);
    if (m_field != nullptr) {
        // The name goes through ToControlText here and FromControlText in Ok; the two have to
        // match for an unedited name to come back unchanged.
        m_name->ChangeValue(ToControlText(m_field->GetName()));
        m_count->ChangeValue(std::to_string(m_field->GetNumAsteroids()));
        m_seed->ChangeValue(std::to_string(m_field->GetRandomSeed()));
    }
    CentreOnParent();
}

// Reads all three boxes back into the field, so they must still hold their text here and are
// emptied only afterwards. The name is stored first and then compared with the name made from the
// field's coordinates, which decides the custom-name flag.
void CAsteroidFieldDlg::Ok() {
    if (m_field != nullptr) {
        // Text without a leading number, an empty box included, gives 0.
        m_field->SetNumAsteroids(std::atoi(m_count->GetValue().ToStdString().substr(0, 99).c_str()));
        m_field->SetRandomSeed(std::atoi(m_seed->GetValue().ToStdString().substr(0, 99).c_str()));
        m_field->SetName(FromControlText(m_name->GetValue()).substr(0, 99));
        if (m_frame != nullptr) {
            // The default name depends on the document's tiles per sector, so without a frame the
            // typed name is stored as it is, even when empty, and the flag is not touched.
            const std::string coordinates = PlacedObjectName(PlacementKind::AsteroidField, m_field->GetX(),
                                                             m_field->GetY(), m_frame->Document().GetTilesPerSector());
            // Three outcomes: an empty name becomes the coordinate name and is marked not custom;
            // a different name is marked custom; the coordinate name itself, in upper or lower
            // case, leaves the flag as it was.
            if (m_field->GetName().empty()) {
                m_field->SetName(coordinates);
                m_field->SetCustomName(false);
            } else if (strcasecmp(m_field->GetName().c_str(), coordinates.c_str()) != 0) {
                m_field->SetCustomName(true);
            }
            // Rebuilt from its count and seed alone: the same field looks the same.
            m_frame->RefreshObjectNode(m_field);
        }
    }
    // Dropped before the boxes are emptied, so the blank texts can no longer be written into the
    // field by another Ok.
    m_field = nullptr;
    m_name->ChangeValue("");
    m_count->ChangeValue("");
    m_seed->ChangeValue("");
    if (m_frame != nullptr) {
        m_frame->ClearSelection();
    }
    FinishDialog(this, wxID_OK);
}

// The boxes are read only in Ok, so the field still has its old name, count and seed and the node
// is rebuilt from those.
void CAsteroidFieldDlg::Cancel() {
    if (m_field != nullptr && m_frame != nullptr) {
        m_frame->RefreshObjectNode(m_field);
    }
    m_field = nullptr;
    m_name->ChangeValue("");
    m_count->ChangeValue("");
    m_seed->ChangeValue("");
    FinishDialog(this, wxID_CANCEL);
}

// ---- ascension crystal ----

CAscensionCrystalDlg::CAscensionCrystalDlg(wxWindow* parent, CMapEditorFrame* frame, CXRAscensionCrystal* crystal)
    : wxDialog(parent, 237, "Selected Ascension Crystal"), m_frame(frame), m_crystal(crystal) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Map Position:");
    // Both positions are for display: the fields stay disabled and Ok does not read them.
    m_tileX = AddNumberField(box->GetStaticBox(), box, 1099, "Tile X:");
    m_tileY = AddNumberField(box->GetStaticBox(), box, 1100, "Tile Y:");
    sizer->Add(box, 0, wxEXPAND | wxALL, 6);
    AddOkCancel(this, sizer);
    SetSizerAndFit(sizer);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Ok(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Cancel(); }, wxID_CANCEL);
    if (m_crystal != nullptr) {
        m_tileX->ChangeValue(std::to_string(m_crystal->GetX()));
        m_tileY->ChangeValue(std::to_string(m_crystal->GetY()));
    }
    CentreOnParent();
}

// There is no value to write, so OK differs from Cancel only in refreshing the node, clearing the
// frame's selection and the code it returns.
void CAscensionCrystalDlg::Ok() {
    if (m_crystal != nullptr && m_frame != nullptr) {
        m_frame->RefreshObjectNode(m_crystal);
    }
    m_crystal = nullptr;
    if (m_frame != nullptr) {
        m_frame->ClearSelection();
    }
    FinishDialog(this, wxID_OK);
}

void CAscensionCrystalDlg::Cancel() {
    // No preview was shown, so the node needs no refresh here.
    m_crystal = nullptr;
    FinishDialog(this, wxID_CANCEL);
}

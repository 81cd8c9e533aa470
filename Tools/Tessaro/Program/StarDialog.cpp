/*
 * Edits one star through working values kept apart from it until OK. Each trackbar callback and
 * TakeColour turns a control's position into a working value, copies it into the shared placement
 * template and calls Preview, which redraws the star's node from a temporary star. The constructor
 * fills the controls while m_loading holds the previews back. Ok writes the working values to the
 * star and Cancel only rebuilds its node; both then drop the star pointer, so a later call has no
 * star to change.
 */
#include "StarDialog.h"

#include "MapEditorFrame.h"
#include "MapObjectGraphics.h"
#include "PlacementTemplate.h"
#include "PlacementText.h"

#include "MapObjects.h"

#include "EditorText.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <strings.h>

CStarDlg::CStarDlg(wxWindow* parent, CMapEditorFrame* frame, CXRStar* star)
    : wxDialog(parent, 230, "Selected Star"), m_frame(frame), m_star(star) {
    PlacementTemplate& values = GetPlacementTemplate();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(new wxStaticText(this, wxID_ANY, "Name:", wxDefaultPosition, wxSize(80, -1)), 0,
                 wxALIGN_CENTER_VERTICAL);
    m_name = new wxTextCtrl(this, 1058, "", wxDefaultPosition, wxSize(240, -1));
    nameRow->Add(m_name, 1);
    sizer->Add(nameRow, 0, wxEXPAND | wxALL, 4);
    auto* typeRow = new wxBoxSizer(wxHORIZONTAL);
    typeRow->Add(new wxStaticText(this, wxID_ANY, "Type:", wxDefaultPosition, wxSize(80, -1)), 0,
                 wxALIGN_CENTER_VERTICAL);
    m_colours = new wxChoice(this, 1060);
    // The game's star types by their number: the list index is the star's Type.
    for (int32_t type = 0; type < kMapEditorStarTypes; ++type) {
        m_colours->Append(MapEditorStarTypeName(type));
    }
    typeRow->Add(m_colours, 1);
    sizer->Add(typeRow, 0, wxEXPAND | wxALL, 4);
    // The position, 50 to 100, is the size itself. The callback writes through the reference into
    // the template object, so that object must outlive the dialog.
    m_size = std::make_unique<CDialogTrackbar>(this, 1061, 1088, 50, 100, 75, false, [this, &values](int32_t p) {
        m_sizeValue = static_cast<float>(p);
        values.star.size = m_sizeValue;
        Preview();
    });
    // Positions 0 to 100 give speeds of 0.02 to 0.08: position 5 gives 5 * 0.0006 + 0.02 = 0.023.
    m_rotation = std::make_unique<CDialogTrackbar>(this, 1062, 1089, 0, 100, 0, false, [this, &values](int32_t p) {
        m_rotationValue = static_cast<float>(p) * 0.0006f + 0.02f;
        values.star.rotationSpeed = m_rotationValue;
        Preview();
    });
    m_pattern = std::make_unique<CDialogTrackbar>(this, 1063, 1090, 1, 100, 50, false, [this, &values](int32_t p) {
        m_patternValue = static_cast<float>(p) * 0.75f;
        values.star.pattern = m_patternValue;
        Preview();
    });
    m_density = std::make_unique<CDialogTrackbar>(this, 1064, 1091, 1, 100, 50, false, [this, &values](int32_t p) {
        m_densityValue = static_cast<float>(p) * 0.04f;
        values.star.density = m_densityValue;
        Preview();
    });
    m_size->AddTo(sizer, "Size:");
    m_rotation->AddTo(sizer, "Rotation:");
    m_pattern->AddTo(sizer, "Noise 1:");
    m_density->AddTo(sizer, "Noise 2:");
    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "Cancel"));
    buttons->Realize();
    sizer->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 6);
    SetSizerAndFit(sizer);
    // These handlers do not call Skip, so the toolkit's own OK and Cancel handling does not run
    // after them and Finish alone ends the dialog.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Ok(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Cancel(); }, wxID_CANCEL);
    m_colours->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { TakeColour(); });

    // The defaults, then the star's values on the trackbars' steps.
    m_size->Derive();
    m_rotation->Derive();
    // SetSelection sends no choice event, so TakeColour has to be called by hand here and below.
    m_colours->SetSelection(3);
    TakeColour();
    m_pattern->Derive();
    m_density->Derive();
    if (m_star != nullptr) {
        m_name->ChangeValue(ToControlText(m_star->GetName()));
        // A stored size may lie between steps: 75.6 lands on position 75, and OK then writes 75
        // even if nothing was touched.
        m_size->SetPosition(m_size->PositionOf(m_star->GetSize()));
        // Undoes the callback's formula: 0.023 gives 0.003 * 1667, about 5.001, so position 5.
        m_rotation->SetPosition(m_rotation->PositionOf((m_star->GetRotationSpeed() - 0.02) * 1667.0));
        // The two factors together divide by 0.75. A pattern of 0.5 gives about 0.67 and ends on
        // the lowest position, 1, which stands for 0.75.
        m_pattern->SetPosition(m_pattern->PositionOf(m_star->GetPattern() * 100.0f * 0.013333334f));
        m_density->SetPosition(m_density->PositionOf(m_star->GetDensity() * 100.0f * 0.25f));
        const int32_t type = m_star->GetType();
        // A type outside the list leaves nothing selected, which TakeColour turns into type 0.
        m_colours->SetSelection(type >= 0 && type < kMapEditorStarTypes ? type : wxNOT_FOUND);
        m_size->Derive();
        m_rotation->Derive();
        TakeColour();
        m_pattern->Derive();
        m_density->Derive();
    }
    // Cleared last, so that filling the controls does not rebuild the node; the first change by
    // the user does.
    m_loading = false;
    CentreOnParent();
}

void CStarDlg::TakeColour() {
    const int selection = m_colours->GetSelection();
    m_colour = selection == wxNOT_FOUND ? 0 : selection;
    GetPlacementTemplate().star.type = m_colour;
    Preview();
}

void CStarDlg::Preview() {
    // The star's node shows the working values (the node is made again from them).
    if (m_loading || m_frame == nullptr || m_star == nullptr) {
        return;
    }
    // The working values go into a temporary star and m_star stays untouched, which is what lets
    // Cancel restore the node. The name comes from the star, not from the edit.
    CXRStar look;
    look.SetMap(m_star->GetMap());
    look.SetPosition(m_star->GetX(), m_star->GetY());
    look.SetName(m_star->GetName());
    look.SetType(m_colour);
    look.SetSize(m_sizeValue);
    look.SetRotationSpeed(m_rotationValue);
    look.SetPattern(m_patternValue);
    look.SetDensity(m_densityValue);
    m_frame->PreviewObjectNode(m_star, look, NodeKind::Star);
}

void CStarDlg::Finish(int code) {
    // EndModal is valid only for a dialog run by ShowModal; otherwise just the code is recorded
    // and the window is not hidden.
    if (IsModal()) {
        EndModal(code);
    } else {
        SetReturnCode(code);
    }
}

void CStarDlg::Ok() {
    const std::string name = FromControlText(m_name->GetValue()).substr(0, 99);
    if (m_star != nullptr) {
        m_star->SetRotationSpeed(m_rotationValue);
        m_star->SetSize(m_sizeValue);
        m_star->SetPattern(m_patternValue);
        m_star->SetDensity(m_densityValue);
        m_star->SetType(m_colour);
        m_star->SetName(name);
        if (m_frame != nullptr) {
            // The name made from the star's place: with 15 tiles per sector, tile (17, 31) gives
            // "Star [1,2].[17,31]".
            const std::string coordinates = PlacedObjectName(PlacementKind::Star, m_star->GetX(), m_star->GetY(),
                                                             m_frame->Document().GetTilesPerSector());
            // An empty name becomes the place name and is not custom. A name that differs from it
            // by more than case is custom; one that matches leaves the flag as it was.
            if (m_star->GetName().empty()) {
                m_star->SetName(coordinates);
                m_star->SetCustomName(false);
            } else if (strcasecmp(m_star->GetName().c_str(), coordinates.c_str()) != 0) {
                m_star->SetCustomName(true);
            }
            m_frame->RefreshObjectNode(m_star);
        }
    }
    // Dropped only after the node was refreshed; from here on Preview returns early.
    m_star = nullptr;
    m_name->ChangeValue("");
    if (m_frame != nullptr) {
        m_frame->ClearSelection();
    }
    Finish(wxID_OK);
}

void CStarDlg::Cancel() {
    // The star was never written, so rebuilding the node from it is enough to undo the previews.
    // Unlike Ok, this leaves the selection alone.
    if (m_star != nullptr && m_frame != nullptr) {
        m_frame->RefreshObjectNode(m_star);
    }
    m_star = nullptr;
    m_name->ChangeValue("");
    Finish(wxID_CANCEL);
}

/*
 * Edits a ship through m_working, a copy that the controls change and the preview draws. The type
 * and race handlers put the chosen row into the copy and try it on the ship's node with
 * ShowWorking: success records the row as last good and fills the placement template, failure
 * returns to the last good row. Ok carries the copy into the real ship, Cancel rebuilds the node
 * from the real ship, and both drop the ship pointer before finishing. Three maps keyed by display
 * name, filled once in the constructor, turn the list's text back into row, type name and model.
 */
#include "ShipDialog.h"

#include "MapEditorFrame.h"
#include "SmallObjectDialogs.h"

#include "MapRaceList.h"
#include "MapSerializer.h"

#include "Rules/ComponentDef.h"

#include "EditorText.h"

#include <wx/choice.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <vector>

namespace {

// The suffix runs from 0 to 999 without padding, giving names such as "Avatar 7". Nothing checks
// for a name already in use, so two ships can get the same one.
std::string NumberedShipName(const std::string& type) {
    return type + " " + std::to_string(std::rand() % 1000);
}

} // namespace

// Builds and binds the controls first, then fills the lists, then loads the ship. Loading uses
// ChangeValue and SetSelection, which raise no events, so it never counts as typing a name or
// choosing a row.
CShipDlg::CShipDlg(wxWindow* parent, CMapEditorFrame* frame, CXRShip* ship)
    : wxDialog(parent, 236, "Selected Ship"), m_frame(frame), m_ship(ship) {
    // Starting values for a dialog opened without a ship; a given ship overwrites them further
    // down.
    m_working.SetOwner(0);
    m_working.SetShipStyle(0);
    m_working.SetType("Avatar");
    m_working.SetModel("Avatar");
    if (m_frame != nullptr) {
        for (int32_t i = 0; i < 3; ++i) {
            static const char* const kValues[3] = {"BaseColor", "TrimColor", "EngineColor"};
            RaceColour(m_frame->Races(), 0, kValues[i], &m_colours[i]);
        }
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 4, 6);
    grid->Add(new wxStaticText(this, wxID_ANY, "Name:"), 0, wxALIGN_CENTER_VERTICAL);
    m_name = new wxTextCtrl(this, 1093, "", wxDefaultPosition, wxSize(240, -1));
    grid->Add(m_name, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Type:"), 0, wxALIGN_CENTER_VERTICAL);
    m_types = new wxChoice(this, 1094);
    grid->Add(m_types, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Race:"), 0, wxALIGN_CENTER_VERTICAL);
    m_races = new wxOwnerDrawnComboBox(this, 1095, "", wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY);
    grid->Add(m_races, 1, wxEXPAND);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 8);
    AddOkCancel(this, sizer);
    SetSizerAndFit(sizer);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Ok(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Cancel(); }, wxID_CANCEL);
    m_types->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { TakeType(); });
    m_races->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { TakeRace(); });
    m_name->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { TakeName(); });

    // The ship designs of the rules, by their names' order.
    std::vector<CComponentDef*> designs;
    GetComponentsOfClass(kComponentShip, designs);
    for (CComponentDef* design : designs) {
        const char* display = design->GetString("DisplayName", "");
        // A design without a display name is not listed, so it cannot be chosen here.
        if (*display == '\0') {
            continue;
        }
        const int index = m_types->Append(ToControlText(display));
        // The maps ignore case, so display names must differ by more than case: a later design
        // with the same name replaces the earlier one's row, type and model.
        m_indexByDisplayName[display] = index;
        m_nameByDisplayName[display] = design->GetName();
        m_modelByDisplayName[display] = design->GetString("Model", "");
    }
    if (m_types->GetCount() > 0) {
        m_types->SetSelection(0);
        m_working.SetType(m_nameByDisplayName[FromControlText(m_types->GetString(0))]);
    }
    for (const char* race : MapRaceNames) {
        m_races->Append(race);
    }
    m_races->SetSelection(0);
    if (m_ship != nullptr) {
        // A type that matches no listed design leaves row 0 showing, while the working ship still
        // takes the ship's own type below. OK without a new choice therefore writes the original
        // type back.
        int typeIndex = 0;
        for (const auto& [display, name] : m_nameByDisplayName) {
            if (name == m_ship->GetType()) {
                typeIndex = m_indexByDisplayName[display];
            }
        }
        if (m_types->GetCount() > 0) {
            m_types->SetSelection(typeIndex);
        }
        const int32_t owner = m_ship->GetOwner();
        // The row number is the owner number, 0 to 13. Owner 13 selects the last accepted row; 14
        // or -1 shows no selection, though the working ship keeps that owner.
        m_races->SetSelection(owner >= 0 && owner < 14 ? owner : wxNOT_FOUND);
        m_name->ChangeValue(ToControlText(m_ship->GetDisplayName()));
        m_lastGoodRace = m_races->GetSelection();
        m_lastGoodType = m_types->GetSelection();
        GetPlacementTemplate().ship.owner = owner;
        m_working.SetOwner(m_ship->GetOwner());
        m_working.SetShipStyle(m_ship->GetShipStyle());
        m_working.SetType(m_ship->GetType());
        m_working.SetDisplayName(m_ship->GetDisplayName());
        m_working.SetModel(m_ship->GetModel());
        m_working.SetMap(m_ship->GetMap());
        m_working.SetPosition(m_ship->GetX(), m_ship->GetY());
        m_working.SetName(m_ship->GetName());
        GetPlacementTemplate().ship.shipStyle = m_working.GetShipStyle();
        // A nameless ship is named as soon as the dialog opens. The name goes into the ship itself
        // as well as the copy, so it stays after Cancel.
        if (m_name->GetValue().empty()) {
            const std::string name = NumberedShipName(m_working.GetType());
            m_ship->SetDisplayName(name);
            m_working.SetDisplayName(name);
            m_name->ChangeValue(ToControlText(name));
        }
        m_hasNode = m_frame != nullptr && m_frame->NodeOf(m_ship) != nullptr;
    }
    // Cleared before the colours are applied, so that ApplyRaceColours also draws the working ship
    // on its node at opening.
    m_loading = false;
    ApplyRaceColours();
    CentreOnParent();
}

// Looks up the selected race's three colours for the template, then redraws the node unless
// m_loading is set. With no race selected the template keeps its earlier colours, but the redraw
// still happens.
void CShipDlg::ApplyRaceColours() {
    PlacementTemplate& values = GetPlacementTemplate();
    const int slot = m_races->GetSelection();
    if (m_frame != nullptr && slot != wxNOT_FOUND) {
        static const char* const kValues[3] = {"BaseColor", "TrimColor", "EngineColor"};
        for (int32_t i = 0; i < 3; ++i) {
            RaceColour(m_frame->Races(), slot, kValues[i], &m_colours[i]);
        }
        values.ship.baseColour = m_colours[0];
        values.ship.trimColour = m_colours[1];
        values.ship.engineColour = m_colours[2];
    }
    if (!m_loading && m_hasNode) {
        ShowWorking();
    }
}

bool CShipDlg::ShowWorking() {
    if (m_frame == nullptr || m_ship == nullptr) {
        return false;
    }
    // The node is made from the working ship (its race's colours come with it).
    if (!m_frame->PreviewObjectNode(m_ship, m_working, NodeKind::Ship)) {
        // A failed preview puts the real ship's look back, so the node does not depend on the
        // rejected values.
        m_frame->RefreshObjectNode(m_ship);
        return false;
    }
    return true;
}

// Changes only the working ship's type and model; a row outside the list changes nothing. The
// lookup relies on the list text converting back to the exact key, since a missing key would yield
// an empty type and model.
void CShipDlg::SetTypeFromEntry(int index) {
    if (index == wxNOT_FOUND || index >= static_cast<int>(m_types->GetCount())) {
        return;
    }
    const std::string display = FromControlText(m_types->GetString(static_cast<unsigned>(index)));
    m_working.SetType(m_nameByDisplayName[display]);
    m_working.SetModel(m_modelByDisplayName[display]);
}

// Runs only for the user's own edits, because code fills the box with ChangeValue. Emptying the
// box counts as typing too. The limit cuts the stored name, not the text shown in the box.
void CShipDlg::TakeName() {
    // Taken also for a ship without a node: OK writes the working ship whatever its node.
    m_working.SetDisplayName(FromControlText(m_name->GetValue()).substr(0, kMaxTypedName));
    m_nameTyped = true;
}

void CShipDlg::TakeType() {
    SetTypeFromEntry(m_types->GetSelection());
    // The name the box shows is the name OK writes: a typed one stays, else the ship is named
    // after its new type in both.
    if (!m_nameTyped) {
        const std::string name = NumberedShipName(m_working.GetType());
        m_working.SetDisplayName(name);
        m_name->ChangeValue(ToControlText(name));
    }
    // Without a node there is no preview to judge the model by, so the choice stays in the working
    // ship and the template's type and model are left alone.
    if (!m_hasNode) {
        return;
    }
    PlacementTemplate& values = GetPlacementTemplate();
    if (ShowWorking()) {
        m_lastGoodType = m_types->GetSelection();
        values.ship.model = m_working.GetModel();
        values.ship.type = m_working.GetType();
        values.ship.shipCfgPath = m_working.GetShipCfgPath();
        values.ship.vornOrielShipCfgPath = m_working.GetVornOrielShipCfgPath();
        values.ship.velmoraShipCfgPath = m_working.GetVelmoraShipCfgPath();
    } else {
        // Selecting the row raises no event, so the type and model must be put back by hand before
        // the node is drawn again.
        m_types->SetSelection(m_lastGoodType);
        SetTypeFromEntry(m_lastGoodType);
        ShowWorking();
    }
}

void CShipDlg::TakeRace() {
    m_working.SetOwner(m_races->GetSelection());
    m_working.SetShipStyle(0);
    // Comes before the node check so that the template's colours follow the race even for a ship
    // without a node. Its own redraw ignores failure; the ShowWorking call below decides whether
    // the race is kept.
    ApplyRaceColours();
    if (!m_hasNode) {
        return;
    }
    PlacementTemplate& values = GetPlacementTemplate();
    if (ShowWorking()) {
        m_lastGoodRace = m_races->GetSelection();
        values.ship.owner = m_working.GetOwner();
        values.ship.shipStyle = m_working.GetShipStyle();
        values.ship.shipCfgPath = m_working.GetShipCfgPath();
        values.ship.vornOrielShipCfgPath = m_working.GetVornOrielShipCfgPath();
        values.ship.velmoraShipCfgPath = m_working.GetVelmoraShipCfgPath();
    } else {
        m_races->SetSelection(m_lastGoodRace);
        m_working.SetOwner(m_lastGoodRace);
        m_working.SetShipStyle(0);
        // Needed after the selection is put back: it reads the selected row, returns the template
        // to that race's colours and redraws the node.
        ApplyRaceColours();
    }
}

void CShipDlg::Finish(int code) {
    FinishDialog(this, code);
}

// Copies just the values this dialog can change; map, position and object name stay as they are in
// the ship. The node is refreshed after the last setter so that it shows the complete result.
void CShipDlg::Ok() {
    // Written also when the ship has no node: the edits are not dropped.
    if (m_ship != nullptr) {
        m_ship->SetType(m_working.GetType());
        m_ship->SetOwner(m_working.GetOwner());
        m_ship->SetShipStyle(m_working.GetShipStyle());
        m_ship->SetDisplayName(m_working.GetDisplayName());
        m_ship->SetModel(m_working.GetModel());
        if (m_frame != nullptr) {
            m_frame->RefreshObjectNode(m_ship);
        }
    }
    // With the pointer dropped, a further Ok or Cancel cannot touch the ship.
    m_ship = nullptr;
    m_name->ChangeValue("");
    if (m_types->GetCount() > 0) {
        m_types->SetSelection(0);
    }
    m_races->SetSelection(0);
    if (m_frame != nullptr) {
        m_frame->ClearSelection();
    }
    Finish(wxID_OK);
}

void CShipDlg::Cancel() {
    if (m_ship != nullptr && m_frame != nullptr) {
        m_frame->RefreshObjectNode(m_ship);
        const int32_t owner = m_ship->GetOwner();
        m_races->SetSelection(owner >= 0 && owner < 14 ? owner : wxNOT_FOUND);
        // Keeps ApplyRaceColours from drawing the edited copy over the node just restored. Only
        // the template's colours return to the ship's race; its other ship values stay as last
        // set.
        m_loading = true;
        ApplyRaceColours();
    }
    m_ship = nullptr;
    m_name->ChangeValue("");
    if (m_types->GetCount() > 0) {
        m_types->SetSelection(0);
    }
    m_races->SetSelection(0);
    Finish(wxID_CANCEL);
}

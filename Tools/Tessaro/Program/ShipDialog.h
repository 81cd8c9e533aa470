// "Selected Ship": the ship's own name, its type (one of the ship designs of the rules, listed by
// display name in the designs' name order) and its race. The dialog edits a copy of the ship; the
// ship's node shows the chosen model and race colours at once, and the placement template follows
// every change whose model loads. OK writes the copy into the ship (also when the ship has no node);
// Cancel puts the ship's own look back on its node. A change of type names the ship after its new
// type, in the box as well, unless a name was typed in the dialog: the typed name is kept.
#pragma once

#include "PlacementTemplate.h"

#include "MapObjects.h"

#include <wx/dialog.h>

#include <map>
#include <string>
#include <strings.h>

class CMapEditorFrame;
class wxChoice;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

class CShipDlg : public wxDialog {
public:
    static constexpr size_t kMaxTypedName = 29;

    CShipDlg(wxWindow* parent, CMapEditorFrame* frame, CXRShip* ship);

    void Ok();
    void Cancel();
    // What choosing a type, a race and typing a name do.
    void TakeType();
    void TakeRace();
    void TakeName();

    wxTextCtrl* NameEdit() const { return m_name; }
    wxChoice* TypeList() const { return m_types; }
    wxOwnerDrawnComboBox* RaceList() const { return m_races; }
    const CXRShip& Working() const { return m_working; }

private:
    struct IgnoreCase {
        bool operator()(const std::string& a, const std::string& b) const {
            return strcasecmp(a.c_str(), b.c_str()) < 0;
        }
    };
    // The working ship on its node; false when its model does not load.
    bool ShowWorking();
    void ApplyRaceColours();
    void SetTypeFromEntry(int index);
    void Finish(int code);

    CMapEditorFrame* m_frame;
    CXRShip* m_ship;
    CXRShip m_working;
    std::map<std::string, int, IgnoreCase> m_indexByDisplayName;
    std::map<std::string, std::string, IgnoreCase> m_nameByDisplayName;
    std::map<std::string, std::string, IgnoreCase> m_modelByDisplayName;
    gfx::Color m_colours[3] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    int m_lastGoodType = 0;
    int m_lastGoodRace = 0;
    bool m_hasNode = false;
    bool m_loading = true;
    // A name was typed into the box in this dialog: a change of type keeps it.
    bool m_nameTyped = false;
    wxTextCtrl* m_name = nullptr;
    wxChoice* m_types = nullptr;
    // The owner's list drops below its box (a choice's menu stood over the box from its chosen
    // row up, the races above it reaching off the screen).
    wxOwnerDrawnComboBox* m_races = nullptr;
};

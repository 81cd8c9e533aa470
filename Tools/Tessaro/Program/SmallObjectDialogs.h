// The dialogs of a selected resource ("Selected Resource": its type), asteroid field ("Selected
// Asteroid Field": its name, with its asteroid count and seed shown) and ascension crystal
// ("Selected Ascension Crystal": where it lies). OK writes back and clears the selection; Cancel
// puts the node back as the object describes it.
#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <string>

class CMapEditorFrame;
class CXRAscensionCrystal;
class CXRAsteroidField;
class CXRResource;
class wxChoice;
class wxSizer;
class wxTextCtrl;

// "Influence (blue)" ... "Technology (purple)" for types 1-5.
extern const char* const kResourceTypeNames[5];

class CResourceDlg : public wxDialog {
public:
    CResourceDlg(wxWindow* parent, CMapEditorFrame* frame, CXRResource* resource);
    void TakeType();
    void Ok();
    void Cancel();
    wxChoice* TypeList() const { return m_types; }
    wxTextCtrl* TileXEdit() const { return m_tileX; }

private:
    CMapEditorFrame* m_frame;
    CXRResource* m_resource;
    int32_t m_type = 1;
    wxChoice* m_types = nullptr;
    wxTextCtrl* m_tileX = nullptr;
    wxTextCtrl* m_tileY = nullptr;
};

class CAsteroidFieldDlg : public wxDialog {
public:
    CAsteroidFieldDlg(wxWindow* parent, CMapEditorFrame* frame, CXRAsteroidField* field);
    void Ok();
    void Cancel();
    wxTextCtrl* NameEdit() const { return m_name; }
    wxTextCtrl* CountEdit() const { return m_count; }
    wxTextCtrl* SeedEdit() const { return m_seed; }

private:
    CMapEditorFrame* m_frame;
    CXRAsteroidField* m_field;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_count = nullptr;
    wxTextCtrl* m_seed = nullptr;
};

class CAscensionCrystalDlg : public wxDialog {
public:
    CAscensionCrystalDlg(wxWindow* parent, CMapEditorFrame* frame, CXRAscensionCrystal* crystal);
    void Ok();
    void Cancel();
    wxTextCtrl* TileXEdit() const { return m_tileX; }
    wxTextCtrl* TileYEdit() const { return m_tileY; }

private:
    CMapEditorFrame* m_frame;
    CXRAscensionCrystal* m_crystal;
    wxTextCtrl* m_tileX = nullptr;
    wxTextCtrl* m_tileY = nullptr;
};

// The OK and Cancel row of the editor's dialogs, bound to the dialog's own Ok and Cancel.
void AddOkCancel(wxDialog* dialog, wxSizer* sizer);
// A disabled edit showing a number, in a labelled row.
wxTextCtrl* AddNumberField(wxWindow* parent, wxSizer* sizer, int32_t id, const std::string& label);
// Ends a modal dialog with the code, or records it for a dialog that is not shown modally.
void FinishDialog(wxDialog* dialog, int code);

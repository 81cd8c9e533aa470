/*
 * Builds the map editor's New Map, Map Details and About dialogs, with the functions that show
 * them modally and hand back or store their results. Each dialog lives on the stack of its
 * function, and its results are copied from the controls into members before the modal loop ends.
 * The size lists are filled in the order of the map's size table, so a list selection is also a
 * size index. Map texts are converted on their way into the controls and back.
 */
#include "MapEditorDialogs.h"

#include "MapDocument.h"

#include "EditorText.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstdio>

namespace {

// Runs parallel to CXRMap::kMapSizeTable. A size added there needs a name here at the same place,
// because the index is checked against the table's length only.
constexpr const char* kSizeNames[] = {"Tiny", "Small", "Medium", "Large", "Huge", "Gigantic", "Immense"};

// Appends in table order and leaves nothing out; the dialogs rely on this when they use the
// selection as a size index.
void FillSizes(wxChoice* list) {
    for (int32_t i = 0; i < static_cast<int32_t>(CXRMap::kMapSizeTable.size()); ++i) {
        list->Append(MapSizeEntryText(i));
    }
}

} // namespace

// An index outside the table gives an empty text. Otherwise the sector count stands for both
// sides, as maps are square: a count of 5 ends in "(5x5)".
std::string MapSizeEntryText(int32_t sizeIndex) {
    if (sizeIndex < 0 || sizeIndex >= static_cast<int32_t>(CXRMap::kMapSizeTable.size())) {
        return {};
    }
    const int32_t sectors = CXRMap::kMapSizeTable[static_cast<size_t>(sizeIndex)];
    char text[64];
    std::snprintf(text, sizeof text, "%s (%dx%d)", kSizeNames[sizeIndex], sectors, sectors);
    return text;
}

std::string SectorWidthText() {
    char text[64];
    std::snprintf(text, sizeof text, "Sectors are %d spaces across", 15);
    return text;
}

CNewMapDlg::CNewMapDlg(wxWindow* parent) : wxDialog(parent, 201, "New Map") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Size:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_sizes = new wxChoice(this, 1001);
    FillSizes(m_sizes);
    // Starts on the first size, so OK without touching the list answers 0, a valid index.
    m_sizes->SetSelection(0);
    row->Add(m_sizes, 1);
    row->Add(new wxStaticText(this, 1002, SectorWidthText()), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    sizer->Add(row, 0, wxALL | wxEXPAND, 10);
    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "Cancel"));
    buttons->Realize();
    sizer->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(sizer);
    // Both buttons go through Finish, so the selection is read before the dialog closes.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(wxID_OK); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(wxID_CANCEL); }, wxID_CANCEL);
    CentreOnParent();
}

// EndModal may be called only while a modal loop runs. A dialog that is not modal just records the
// code, so the buttons' path also works without ShowModal.
void CNewMapDlg::Finish(int code) {
    m_sizeIndex = m_sizes->GetSelection() == wxNOT_FOUND ? -1 : m_sizes->GetSelection();
    if (IsModal()) {
        EndModal(code);
    } else {
        SetReturnCode(code);
    }
}

// Cancel and an OK without a selection both give -1, so a caller needs one check: below zero means
// no new map.
int32_t AskNewMapSize(wxWindow* parent) {
    CNewMapDlg dialog(parent);
    return dialog.ShowModal() == wxID_OK ? dialog.GetSizeIndex() : -1;
}

// The members start with the given texts and change only in TakeTexts, so after Cancel they still
// hold what was passed in. Cancel needs no handler here: wxDialog ends the modal loop for
// wxID_CANCEL itself.
CMapDetailsDlg::CMapDetailsDlg(wxWindow* parent, const std::string& title, const std::string& description,
                               int32_t sizeIndex)
    : wxDialog(parent, 233, "Map Details"), m_title(title), m_description(description) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Map Title:"), 0, wxLEFT | wxTOP, 10);
    m_titleEdit = new wxTextCtrl(this, 1070, ToControlText(title), wxDefaultPosition, wxSize(420, -1));
    sizer->Add(m_titleEdit, 0, wxALL | wxEXPAND, 6);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Map Size (in Sectors):"), 0, wxLEFT, 10);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_sizes = new wxChoice(this, 1086);
    FillSizes(m_sizes);
    // An index outside the list leaves the choice blank instead of showing a wrong size.
    if (sizeIndex >= 0 && sizeIndex < static_cast<int32_t>(m_sizes->GetCount())) {
        m_sizes->SetSelection(sizeIndex);
    }
    // The size is shown for information; nothing reads it back from this dialog.
    m_sizes->Enable(false);
    row->Add(m_sizes, 0);
    row->Add(new wxStaticText(this, 1085, SectorWidthText()), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    sizer->Add(row, 0, wxALL, 6);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Map Description:"), 0, wxLEFT, 10);
    m_descriptionEdit =
        new wxTextCtrl(this, 1071, ToControlText(description), wxDefaultPosition, wxSize(420, 200), wxTE_MULTILINE);
    sizer->Add(m_descriptionEdit, 1, wxALL | wxEXPAND, 6);
    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "Cancel"));
    buttons->Realize();
    sizer->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(sizer);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // The texts must be taken before the loop ends, since ShowMapDetails reads the members
            // and not the controls.
            TakeTexts();
            EndModal(wxID_OK);
        },
        wxID_OK);
    CentreOnParent();
}

// The cut follows the conversion, so the limits count the text as the map stores it, not as the
// control shows it. Shorter texts pass whole.
void CMapDetailsDlg::TakeTexts() {
    m_title = FromControlText(m_titleEdit->GetValue()).substr(0, kMaxTitle);
    m_description = FromControlText(m_descriptionEdit->GetValue()).substr(0, kMaxDescription);
}

// The map is written on OK only, and then both texts are set even if neither was edited.
void ShowMapDetails(wxWindow* parent, CXRMap& map) {
    CMapDetailsDlg dialog(parent, map.GetTitle(), map.GetDescription(), map.GetSizeIndex());
    if (dialog.ShowModal() == wxID_OK) {
        map.SetDescription(dialog.GetDescription());
        map.SetTitle(dialog.GetTitleText());
    }
}

bool IsWebAddress(const std::string& address) {
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

CAboutDlg::CAboutDlg(wxWindow* parent) : wxDialog(parent, 100, "About") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The program's icon, the one its main window carries.
    auto* top = wxDynamicCast(parent != nullptr ? wxGetTopLevelParent(parent) : nullptr, wxTopLevelWindow);
    // Without a parent, or with a window that carries no icon, this is an empty icon and the
    // dialog is laid out without a picture. A valid icon therefore also means that top is not null
    // below.
    const wxIcon icon = top != nullptr && !top->GetIcons().IsEmpty() ? top->GetIcons().GetIconByIndex(0) : wxIcon();
    if (icon.IsOk()) {
        SetIcons(top->GetIcons());
        wxBitmap picture;
        picture.CopyFromIcon(icon);
        m_icon = new wxStaticBitmap(this, wxID_ANY, picture);
        row->Add(m_icon, 0, wxALL | wxALIGN_TOP, 8);
    }
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Vekran2 Map Editor");
    // The box's contents are children of the static box itself, not of the dialog.
    box->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, "Map Editor Version 1.0"), 0, wxALL, 4);
    box->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, "Builds custom maps for Vekran2."), 0, wxALL, 4);
    box->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, "Made by the Halvane team."), 0, wxALL, 4);
    m_link = new wxHyperlinkCtrl(box->GetStaticBox(), 1102, "Visit the game's webpage", kGameWebAddress);
    // Only a web address goes to the browser.
    m_link->Bind(wxEVT_HYPERLINK, [](wxHyperlinkEvent& event) {
        const std::string address = event.GetURL().ToStdString();
        // The event is not skipped, so the control does not open the address by itself afterwards;
        // a refused address simply does nothing.
        if (IsWebAddress(address)) {
            wxLaunchDefaultBrowser(address);
        }
    });
    box->Add(m_link, 0, wxALL, 4);
    row->Add(box, 1, wxALL | wxEXPAND, 8);
    sizer->Add(row, 1, wxEXPAND);
    // No handler is bound: wxDialog closes itself on wxID_OK.
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    sizer->Add(ok, 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(sizer);
    CentreOnParent();
}

void ShowAbout(wxWindow* parent) {
    CAboutDlg dialog(parent);
    dialog.ShowModal();
}

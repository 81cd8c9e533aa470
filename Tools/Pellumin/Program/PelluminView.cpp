/*
 * Builds the campaign pages and carries data between their controls and the document. The
 * information fields are filled from the document by ShowCampaign and copied back only in
 * SaveToPath, while a mission cell goes into the document as soon as CommitCell accepts it, after
 * which ShowMissions rebuilds the list. A click on a cell runs from OnListClick to BeginCellEdit
 * and ends in EndCellEdit or OnBrowseCell. Those two find their cell through m_editRow and
 * m_editColumn, so BeginCellEdit has to come first.
 */
#include "PelluminView.h"

#include "EditorFileFault.h"
#include "EditorText.h"
#include "EnsureExtension.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {
// Stacks a label and a text field on the page. With browse given, the field is 40 pixels narrower
// to leave room for a "..." button, which is handed back through the pointer for the caller to
// bind.
wxTextCtrl* AddCampaignField(wxWindow* page, wxSizer* sizer, const char* label, long style = 0, int height = -1,
                             wxButton** browse = nullptr) {
    sizer->Add(new wxStaticText(page, wxID_ANY, label), 0, wxLEFT | wxTOP, 6);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* field = new wxTextCtrl(page, wxID_ANY, "", wxDefaultPosition, wxSize(browse ? 420 : 460, height), style);
    row->Add(field, 0, wxRIGHT, 4);
    if (browse) {
        *browse = new wxButton(page, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        row->Add(*browse);
    }
    sizer->Add(row, 0, wxALL, 4);
    return field;
}

// "gfx\Loading\" and the chosen file's name.
void BrowseImage(wxWindow* parent, wxTextCtrl* field, const char* folder) {
    wxFileDialog dialog(parent, "Open", "", "", "Supported Image Type (*.png)|*.png", wxFD_OPEN);
    if (dialog.ShowModal() == wxID_OK) {
        // Only the file's name is kept: a chosen Gate.png becomes "gfx\Loading\Gate.png", whatever
        // folder it was picked from. SetValue sends a text event, unlike ChangeValue, so the
        // choice marks the document modified.
        field->SetValue(wxString(folder) + wxFileName(dialog.GetPath()).GetFullName());
    }
}
} // namespace

EditorFrameTexts PelluminFrameTexts() {
    // The texts are matched by position, so their order must follow the fields of
    // EditorFrameTexts.
    return {"Pellumin",    "Vekran2 Campaign Editor",
            "XR2Campaign", "Vekran2 Campaign Editor",
            "Version 2.0", "Vekran2 Campaign Files (*.xr2campaign)|*.xr2campaign",
            ".xr2campaign"};
}

// The document and the prompt are held by reference and must outlive the view.
CPelluminView::CPelluminView(wxWindow* parent, CPelluminDoc& doc, IEditorPrompt& prompt)
    : wxPanel(parent), m_doc(doc), m_prompt(prompt) {
    m_book = new wxNotebook(this, wxID_ANY);
    auto* info = new wxPanel(m_book);
    auto* infoSizer = new wxBoxSizer(wxVERTICAL);
    m_title = AddCampaignField(info, infoSizer, "Display Name:");
    wxButton* browseImage = nullptr;
    wxButton* browseIcon = nullptr;
    m_image = AddCampaignField(info, infoSizer, "Loading Image:", 0, -1, &browseImage);
    m_icon = AddCampaignField(info, infoSizer, "Tournament Icon:", 0, -1, &browseIcon);
    m_prologue = AddCampaignField(info, infoSizer, "Prologue Text:", wxTE_MULTILINE, 90);
    m_epilogue = AddCampaignField(info, infoSizer, "Epilogue Text:", wxTE_MULTILINE, 90);
    info->SetSizer(infoSizer);
    m_book->AddPage(info, "   Campaign Information   ");

    auto* missions = new wxPanel(m_book);
    auto* missionSizer = new wxBoxSizer(wxVERTICAL);
    missionSizer->Add(new wxStaticText(missions, wxID_ANY, "Mission Setup:"), 0, wxALL, 4);
    // Wide enough for the file names of a campaign's scenarios and maps side by side.
    m_list = new wxListCtrl(missions, wxID_ANY, wxDefaultPosition, wxSize(kMissionListWidth, 380),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES | wxLC_NO_SORT_HEADER);
    const int w = kMissionListWidth - 20;
    // The Scenario column takes what the other four leave, so rounding never makes the sum differ
    // from w. With w at 620, three columns of 62 and a Map of 217 make 403, which leaves 217.
    const int other = static_cast<int>(w * 0.1) * 3 + static_cast<int>(w * 0.35);
    m_list->AppendColumn(" # ", wxLIST_FORMAT_LEFT, static_cast<int>(w * 0.1));
    m_list->AppendColumn(" Scenario ", wxLIST_FORMAT_LEFT, w - other);
    m_list->AppendColumn(" Map ", wxLIST_FORMAT_LEFT, static_cast<int>(w * 0.35));
    m_list->AppendColumn(" Lose ", wxLIST_FORMAT_LEFT, static_cast<int>(w * 0.1));
    m_list->AppendColumn(" Win ", wxLIST_FORMAT_LEFT, static_cast<int>(w * 0.1));
    missionSizer->Add(m_list, 1, wxALL | wxEXPAND, 4);
    missions->SetSizer(missionSizer);
    // The edit box and its button are children of the list, so a cell's rectangle in list
    // coordinates places them directly. Without wxTE_PROCESS_ENTER the box would send no
    // wxEVT_TEXT_ENTER and Enter could not commit.
    m_cellEdit = new wxTextCtrl(m_list, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    m_cellEdit->Hide();
    m_browse = new wxButton(m_list, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    m_browse->Hide();
    m_book->AddPage(missions, "   Missions   ");

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_book, 1, wxEXPAND | wxALL, 4);
    SetSizerAndFit(top);

    auto markModified = [this](wxCommandEvent&) {
        if (!m_showing) {
            m_doc.SetModifiedFlag();
        }
    };
    for (wxTextCtrl* field : {m_title, m_image, m_icon, m_prologue, m_epilogue}) {
        field->Bind(wxEVT_TEXT, markModified);
    }
    for (wxTextCtrl* field : {m_image, m_icon}) {
        field->Bind(wxEVT_KILL_FOCUS, [field](wxFocusEvent& event) {
            // ChangeValue sends no text event, so completing the name on leaving the field does
            // not by itself mark the document modified.
            field->ChangeValue(ToControlText(EnsureExtension(FromControlText(field->GetValue()), ".png")));
            event.Skip();
        });
    }
    browseImage->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { BrowseImage(this, m_image, "gfx\\Loading\\"); });
    browseIcon->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { BrowseImage(this, m_icon, "gfx\\InfoIcons\\"); });
    // Only a committed cell marks the document modified: a row merely selected (or the rows
    // refilled to show the document) is no change to save, and must not bring the save question.
    // The list's rows are drawn by a window of its own inside the list, which gets the clicks.
    // That window hands each click on to the list as well, its position still in the inner
    // window's coordinates: taken there too, it would open the row above the one clicked.
    for (wxWindow* child : m_list->GetChildren()) {
        // The edit box and the button are children of the list too, but must keep their own
        // clicks.
        if (child != m_cellEdit && child != m_browse) {
            child->Bind(wxEVT_LEFT_DOWN, &CPelluminView::OnListClick, this);
        }
    }
    m_cellEdit->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { EndCellEdit(true); });
    m_cellEdit->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE) {
            EndCellEdit(false);
        } else {
            // Every other key has to be skipped, or it would never reach the box as typing.
            event.Skip();
        }
    });
    m_browse->Bind(wxEVT_BUTTON, &CPelluminView::OnBrowseCell, this);
}

void CPelluminView::NewDocument() {
    m_doc.NewDocument();
    ShowCampaign();
}

bool CPelluminView::LoadFromPath(const std::string& path) {
    if (!m_doc.LoadFromPath(path)) {
        // A refused file returns before ShowCampaign, so the controls go on showing what they did.
        m_prompt.Warn(OpenRefusedText(path, m_doc.LoadFault()), "Pellumin");
        return false;
    }
    ShowCampaign();
    return true;
}

bool CPelluminView::SaveToPath(const std::string& path) {
    // The fields are copied into the document before it is written. Missions need no copy here, as
    // CommitCell has already stored them.
    CampaignData& campaign = m_doc.Campaign();
    campaign.Title = FromControlText(m_title->GetValue());
    campaign.Image = FromControlText(m_image->GetValue());
    campaign.Icon = FromControlText(m_icon->GetValue());
    // The controls' line breaks are line feeds; the document holds CR LF.
    auto lines = [](const wxString& text) {
        wxString out = text;
        // Existing CR LF pairs are first reduced to LF; otherwise the next step would turn
        // "a\r\nb" into "a\r\r\nb".
        out.Replace("\r\n", "\n");
        out.Replace("\n", "\r\n");
        return FromControlText(out);
    };
    campaign.Prologue = lines(m_prologue->GetValue());
    campaign.Epilogue = lines(m_epilogue->GetValue());
    return m_doc.Save(path, m_prompt);
}

void CPelluminView::ShowCampaign() {
    // While this is set, markModified ignores text events, so filling the fields does not count as
    // an edit.
    m_showing = true;
    const CampaignData& campaign = m_doc.Campaign();
    m_title->ChangeValue(ToControlText(campaign.Title));
    m_image->ChangeValue(ToControlText(campaign.Image));
    m_icon->ChangeValue(ToControlText(campaign.Icon));
    m_prologue->ChangeValue(ToControlText(campaign.Prologue));
    m_epilogue->ChangeValue(ToControlText(campaign.Epilogue));
    m_showing = false;
    ShowMissions();
}

void CPelluminView::ShowMissions() {
    m_list->DeleteAllItems();
    for (size_t row = 0; row < m_doc.Campaign().Missions.size(); ++row) {
        long item =
            m_list->InsertItem(static_cast<long>(row), ToControlText(m_doc.CellText(row, MissionColumn::Number)));
        // The list's column index is cast straight to MissionColumn, here and when a cell is
        // committed, so the order of the columns must match that enum.
        for (int column = 1; column <= 4; ++column) {
            m_list->SetItem(item, column, ToControlText(m_doc.CellText(row, static_cast<MissionColumn>(column))));
        }
    }
    // A name longer than its column widens the column (the list scrolls sideways when it must).
    for (int column : {1, 2}) {
        int widest = 0;
        for (long row = 0; row < m_list->GetItemCount(); ++row) {
            widest = std::max(widest, m_list->GetTextExtent(m_list->GetItemText(row, column)).GetWidth());
        }
        // Columns are only ever widened here: a text of 210 pixels needs 226 and widens a column
        // of 217, but shorter names later do not narrow it again.
        if (widest + kCellMargin > m_list->GetColumnWidth(column)) {
            m_list->SetColumnWidth(column, widest + kCellMargin);
        }
    }
}

void CPelluminView::OnListClick(wxMouseEvent& event) {
    // The click is placed in the list's own coordinates, whichever of its windows got it, and
    // matched against the cells' rectangles there. A click that opens a cell's edit box is the box's:
    // the list does not take it (nor the keyboard focus with it).
    auto* source = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!source) {
        event.Skip();
        return;
    }
    const wxPoint at = m_list->ScreenToClient(source->ClientToScreen(event.GetPosition()));
    const long first = std::max(0L, m_list->GetTopItem());
    // One row more than a full page is checked, for a row partly visible at the bottom. With row 2
    // on top, 10 to a page and 30 rows, rows 2 to 12 are tried.
    const long last = std::min(static_cast<long>(m_list->GetItemCount()), first + m_list->GetCountPerPage() + 1);
    for (long row = first; row < last; ++row) {
        for (int column = 0; column < m_list->GetColumnCount(); ++column) {
            wxRect cell;
            if (m_list->GetSubItemRect(row, column, cell, wxLIST_RECT_LABEL) && cell.Contains(at)) {
                if (column > 0) {
                    BeginCellEdit(row, column);
                } else {
                    // The number column is not editable, so its click goes on to the list as
                    // usual.
                    event.Skip();
                }
                return;
            }
        }
    }
    event.Skip();
}

void CPelluminView::BeginCellEdit(long row, int column) {
    if (row < 0 || row >= m_list->GetItemCount() || column <= 0 || column > 4) {
        return;
    }
    // Remembered for EndCellEdit and OnBrowseCell, which are not told the cell.
    m_editRow = row;
    m_editColumn = column;
    wxRect cell;
    m_list->GetSubItemRect(row, column, cell, wxLIST_RECT_LABEL);
    const int browseWidth = m_browse->GetSize().GetWidth();
    m_browse->SetSize(cell.GetRight() - browseWidth, cell.GetTop(), browseWidth, cell.GetHeight());
    m_browse->Show(column == 1 || column == 2);
    // The button's width is left free even for Lose and Win, where the button is hidden: a cell of
    // 62 with a button of 20 gets a box of 42.
    m_cellEdit->SetSize(cell.GetLeft(), cell.GetTop(), cell.GetWidth() - browseWidth, cell.GetHeight());
    m_cellEdit->ChangeValue(m_list->GetItemText(row, column));
    m_cellEdit->SelectAll();
    m_cellEdit->Show();
    m_cellEdit->SetFocus();
    // Once the click that opened it has been handled, whatever took the focus meanwhile gives it back.
    CallAfter([this] {
        // The edit may have ended before this runs, and a hidden box must not take the focus.
        if (m_cellEdit->IsShown() && wxWindow::FindFocus() != m_cellEdit) {
            m_cellEdit->SetFocus();
        }
    });
}

void CPelluminView::EndCellEdit(bool commit) {
    m_cellEdit->Hide();
    if (!commit) {
        m_cellEdit->ChangeValue("");
        return;
    }
    m_browse->Hide();
    // A text the document refuses, such as an empty one, leaves the list as it is.
    if (m_doc.CommitCell(static_cast<size_t>(m_editRow), static_cast<MissionColumn>(m_editColumn),
                         FromControlText(m_cellEdit->GetValue()))) {
        m_editRow = -1;
        m_editColumn = 0;
        // The whole list is refilled because a commit can also add a row, as filling the last one
        // does.
        ShowMissions();
    }
}

void CPelluminView::OnBrowseCell(wxCommandEvent&) {
    // Text typed in the box is not used: the chosen file's name goes to CommitCell instead, and
    // cancelling the dialog leaves the cell unchanged.
    m_cellEdit->Hide();
    m_browse->Hide();
    // The button shows only for columns 1 and 2, so any column but 1 means a map.
    const bool scenario = m_editColumn == 1;
    wxFileDialog dialog(this, "Open", "", "",
                        scenario ? "Vekran Scenario Files (*.xr2scenario)|*.xr2scenario|All Files (*.*)|*.*"
                                 : "Vekran Map Files (*.xr2map)|*.xr2map|All Files (*.*)|*.*",
                        wxFD_OPEN);
    if (dialog.ShowModal() == wxID_OK &&
        m_doc.CommitCell(static_cast<size_t>(m_editRow), static_cast<MissionColumn>(m_editColumn),
                         FromControlText(wxFileName(dialog.GetPath()).GetFullName()))) {
        ShowMissions();
    }
}

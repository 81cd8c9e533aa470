// The campaign editor's window: a notebook with the campaign information page and the missions
// page, whose list is edited in place (an edit box over the clicked cell, "..." to browse).
#pragma once

#include "EditorMainFrame.h"
#include "PelluminDoc.h"

#include <wx/panel.h>

class wxButton;
class wxListCtrl;
class wxListEvent;
class wxNotebook;
class wxTextCtrl;

// The main frame's texts of the campaign editor.
EditorFrameTexts PelluminFrameTexts();

class CPelluminView : public wxPanel, public CEditorView {
public:
    // The missions list's width, and the room a cell keeps beside its text.
    static constexpr int kMissionListWidth = 640;
    static constexpr int kCellMargin = 16;

    CPelluminView(wxWindow* parent, CPelluminDoc& doc, IEditorPrompt& prompt);

    void NewDocument() override;
    bool LoadFromPath(const std::string& path) override;
    bool SaveToPath(const std::string& path) override;
    bool IsModified() const override { return m_doc.IsModified(); }

    // Opens the in-place edit box over a cell (the list's click does this).
    void BeginCellEdit(long row, int column);
    // Ends the edit: Enter commits the text, Escape keeps the cell.
    void EndCellEdit(bool commit);
    wxListCtrl* MissionList() const { return m_list; }
    wxTextCtrl* CellEditor() const { return m_cellEdit; }
    wxButton* CellBrowseButton() const { return m_browse; }
    wxNotebook* Book() const { return m_book; }
    wxTextCtrl* TitleCtrl() const { return m_title; }
    wxTextCtrl* PrologueCtrl() const { return m_prologue; }

private:
    void ShowCampaign();
    void ShowMissions();
    void OnListClick(wxMouseEvent& event);
    void OnBrowseCell(wxCommandEvent&);

    CPelluminDoc& m_doc;
    IEditorPrompt& m_prompt;
    wxNotebook* m_book = nullptr;
    wxTextCtrl* m_title = nullptr;
    wxTextCtrl* m_image = nullptr;
    wxTextCtrl* m_icon = nullptr;
    wxTextCtrl* m_prologue = nullptr;
    wxTextCtrl* m_epilogue = nullptr;
    wxListCtrl* m_list = nullptr;
    wxTextCtrl* m_cellEdit = nullptr;
    wxButton* m_browse = nullptr;
    long m_editRow = -1;
    int m_editColumn = 0;
    bool m_showing = false;
};

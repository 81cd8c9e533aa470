/*
 * Runs the editors' document cycle: menu commands arrive at the handlers bound in the constructor,
 * a modified document is confirmed first, and the view then does the actual new, load or save.
 * m_path, the title and the recent-file list follow only after the view has done its part, so a
 * refused load or save changes none of them. The view has to be set first, which Start does,
 * because NewFile, OpenFile and SaveFile return false without one.
 */
#include "EditorMainFrame.h"

#include "EditorText.h"
#include "RecentFileStore.h"

#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

namespace {
enum FrameCommand {
    // Counted from wxID_HIGHEST to stay clear of the stock ids. The two must stay adjacent, as
    // OnSkin is bound to the range between them.
    kFirstSkinCommand = wxID_HIGHEST + 1,
    kSecondSkinCommand,
};
// The width of a lock key indicator pane, in pixels.
constexpr int kIndicatorWidth = 48;
} // namespace

// The prompt is only stored as a reference here, so the caller may finish setting it up once the
// frame exists, but it must stay alive while the frame can ask.
CMainFrame::CMainFrame(const EditorFrameTexts& texts, IEditorPrompt& prompt)
    : wxFrame(nullptr, wxID_ANY, ToControlText(texts.windowTitle), wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX),
      m_texts(texts), m_prompt(prompt), m_history(std::make_unique<wxFileHistory>(kRecentFileCount)) {
    auto* file = new wxMenu;
    file->Append(wxID_NEW, "&New\tCtrl+N");
    file->Append(wxID_OPEN, "&Open...\tCtrl+O");
    file->Append(wxID_SAVE, "&Save\tCtrl+S");
    file->Append(wxID_SAVEAS, "Save &As...");
    file->AppendSeparator();
    auto* recent = new wxMenu;
    file->AppendSubMenu(recent, "Recent Files");
    m_history->UseMenu(recent);
    file->AppendSeparator();
    file->Append(wxID_EXIT, "E&xit");
    auto* skin = new wxMenu;
    skin->AppendCheckItem(kFirstSkinCommand, "&Vorn Oriel", ToControlText(texts.firstSkinPrompt));
    skin->AppendCheckItem(kSecondSkinCommand, "&Vekran2", ToControlText(texts.secondSkinPrompt));
    auto* view = new wxMenu;
    view->AppendCheckItem(wxID_VIEW_DETAILS, "&Status Bar");
    view->AppendSubMenu(skin, "S&kin");
    auto* help = new wxMenu;
    help->Append(wxID_ABOUT, ToControlText("&About " + texts.programTitle + "..."));
    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    bar->Append(view, "&View");
    bar->Append(help, "&Help");
    SetMenuBar(bar);
    bar->Check(wxID_VIEW_DETAILS, true);
    bar->Check(kFirstSkinCommand, true);
    // The message pane, then the lock key indicators: Caps Lock, and Num Lock where the editor
    // shows it.
    const int panes = texts.numLockIndicator ? 3 : 2;
    CreateStatusBar(panes);
    // -1 lets the message pane take the remaining width; with two panes the third entry goes
    // unused.
    const int widths[] = {-1, kIndicatorWidth, kIndicatorWidth};
    GetStatusBar()->SetStatusWidths(panes, widths);
    SetStatusText("Ready");
    UpdateKeyIndicators();

    Bind(wxEVT_MENU, &CMainFrame::OnNew, this, wxID_NEW);
    Bind(wxEVT_MENU, &CMainFrame::OnOpen, this, wxID_OPEN);
    Bind(wxEVT_MENU, &CMainFrame::OnSave, this, wxID_SAVE);
    Bind(wxEVT_MENU, &CMainFrame::OnSaveAs, this, wxID_SAVEAS);
    // Four ids for the kRecentFileCount slots: a longer list needs a wider range here.
    Bind(wxEVT_MENU, &CMainFrame::OnRecent, this, wxID_FILE1, wxID_FILE4);
    Bind(wxEVT_MENU, &CMainFrame::OnExit, this, wxID_EXIT);
    Bind(wxEVT_MENU, &CMainFrame::OnToggleStatusBar, this, wxID_VIEW_DETAILS);
    Bind(wxEVT_MENU, &CMainFrame::OnSkin, this, kFirstSkinCommand, kSecondSkinCommand);
    Bind(wxEVT_MENU, &CMainFrame::OnAbout, this, wxID_ABOUT);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        UpdateKeyIndicators();
        // Lets other idle handlers see the event too.
        event.Skip();
    });
}

void CMainFrame::UpdateKeyIndicators() {
    wxStatusBar* bar = GetStatusBar();
    if (!bar) {
        return;
    }
    const struct {
        wxKeyCode key;
        const char* text;
    } indicators[] = {{WXK_CAPITAL, "CAP"}, {WXK_NUMLOCK, "NUM"}};
    // Pane 0 holds the message, so pane 1 shows indicators[0]. The limit of 2 keeps the index
    // inside the array.
    for (int pane = 1; pane < bar->GetFieldsCount() && pane <= 2; ++pane) {
        const auto& indicator = indicators[pane - 1];
        const wxString text = wxGetKeyState(indicator.key) ? indicator.text : "";
        // Set only on a change: the bar is repainted on every set, and this runs when idle.
        if (bar->GetStatusText(pane) != text) {
            bar->SetStatusText(text, pane);
        }
    }
}

// Defined here, where wxFileHistory is a complete type: unique_ptr needs that to delete it, and
// the header only declares the class.
CMainFrame::~CMainFrame() = default;

void CMainFrame::UpdateTitle() {
    std::string name = m_path.empty() ? m_texts.newDocumentName : wxFileName(m_path).GetFullName().ToStdString();
    SetTitle(ToControlText(name + " - " + m_texts.windowTitle));
}

// True lets the caller replace or close the document. Yes counts only when the save succeeds, so
// cancelling the Save As dialog after it also stops the close.
bool CMainFrame::ConfirmDiscard() {
    if (!m_view || !m_view->IsModified()) {
        return true;
    }
    const std::string name = m_path.empty() ? m_texts.newDocumentName : m_path;
    switch (m_prompt.Ask("Save changes to " + name + "?", m_texts.programTitle, true)) {
    case PromptAnswer::Yes:
        return SaveFile(false);
    case PromptAnswer::No:
        return true;
    default:
        return false;
    }
}

bool CMainFrame::Start(wxWindow* window, CEditorView* view, const std::vector<std::string>& arguments) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(window, 1, wxEXPAND);
    SetSizerAndFit(sizer);
    // Must come before NewFile and OpenFile below, which do nothing without a view.
    SetEditorView(view);
    bool close = false;
    std::string file;
    for (const std::string& argument : arguments) {
        if (argument == "--close") {
            close = true;
        } else {
            // The last name wins: "a", "b", "--close" opens b and then closes.
            file = argument;
        }
    }
    if (file.empty()) {
        NewFile();
    } else if (!OpenFile(file)) {
        return false;
    }
    Show();
    if (close) {
        // Queued so that Start returns before the close runs. Close(true) can't be vetoed, so
        // OnClose asks nothing.
        CallAfter([this] { Close(true); });
    }
    return true;
}

bool CMainFrame::NewFile() {
    if (!m_view || !ConfirmDiscard()) {
        return false;
    }
    m_view->NewDocument();
    m_path.clear();
    UpdateTitle();
    return true;
}

// Doesn't ask about unsaved changes itself: OnOpen and OnRecent call ConfirmDiscard first, and a
// new caller that may meet a modified document must do so too.
bool CMainFrame::OpenFile(const std::string& path) {
    if (!m_view) {
        return false;
    }
    // A refused file leaves the document, its path and the title as they were: a save then
    // writes where the document came from, never over the refused file.
    if (!m_view->LoadFromPath(path)) {
        return false;
    }
    m_path = path;
    RememberFile(path);
    UpdateTitle();
    return true;
}

bool CMainFrame::SaveFile(bool askForPath) {
    if (!m_view) {
        return false;
    }
    std::string path = m_path;
    // A document without a path has nowhere to go, so a plain Save turns into Save As.
    if (askForPath || path.empty()) {
        wxFileDialog dialog(this, "Save As", "", ToControlText(m_texts.newDocumentName),
                            ToControlText(m_texts.fileFilter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK) {
            return false;
        }
        path = FromControlText(dialog.GetPath());
        if (wxFileName(dialog.GetPath()).GetExt().empty()) {
            path += m_texts.extension;
        }
    }
    // A refused or failed save keeps the old path and the modified flag.
    if (!m_view->SaveToPath(path)) {
        return false;
    }
    m_path = path;
    RememberFile(path);
    UpdateTitle();
    return true;
}

void CMainFrame::KeepRecentFiles() {
    m_keepRecentFiles = true;
    const std::vector<std::string> stored = LoadRecentFiles(m_texts.programTitle);
    // Added oldest first, so the newest ends on top.
    for (auto it = stored.rbegin(); it != stored.rend(); ++it) {
        // Goes straight to the history, as RememberFile would write the half-filled list back to
        // the store.
        m_history->AddFileToHistory(ToControlText(*it));
    }
}

std::vector<std::string> CMainFrame::RecentFiles() const {
    std::vector<std::string> files;
    // Index 0 is the newest entry, which is the order SaveRecentFiles expects.
    for (size_t i = 0; i < m_history->GetCount(); ++i) {
        files.push_back(FromControlText(m_history->GetHistoryFile(i)));
    }
    return files;
}

void CMainFrame::RememberFile(const std::string& path) {
    // A path already listed moves to the top instead of appearing twice, and a full list drops its
    // oldest.
    m_history->AddFileToHistory(ToControlText(path));
    if (m_keepRecentFiles) {
        SaveRecentFiles(m_texts.programTitle, RecentFiles());
    }
}

void CMainFrame::OnNew(wxCommandEvent&) {
    NewFile();
}

void CMainFrame::OnOpen(wxCommandEvent&) {
    // Asked before the dialog, so after a Yes the document stays saved even when the Open dialog
    // is cancelled.
    if (!ConfirmDiscard()) {
        return;
    }
    wxFileDialog dialog(this, "Open", "", "", ToControlText(m_texts.fileFilter), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK) {
        OpenFile(FromControlText(dialog.GetPath()));
    }
}

void CMainFrame::OnSave(wxCommandEvent&) {
    SaveFile(false);
}

void CMainFrame::OnSaveAs(wxCommandEvent&) {
    SaveFile(true);
}

void CMainFrame::OnRecent(wxCommandEvent& event) {
    // wxID_FILE3 gives index 2. The path is fetched before ConfirmDiscard because a save there can
    // reorder the history, and the index would then name another file.
    wxString path = m_history->GetHistoryFile(static_cast<size_t>(event.GetId() - wxID_FILE1));
    if (!path.empty() && ConfirmDiscard()) {
        OpenFile(FromControlText(path));
    }
}

void CMainFrame::OnExit(wxCommandEvent&) {
    // Close(false) sends a close event that OnClose can veto, so Exit asks about changes like the
    // window's close button.
    Close(false);
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    // A close that can't be vetoed skips the question and drops unsaved changes.
    if (event.CanVeto() && !ConfirmDiscard()) {
        event.Veto();
        return;
    }
    Destroy();
}

void CMainFrame::OnToggleStatusBar(wxCommandEvent&) {
    if (wxStatusBar* bar = GetStatusBar()) {
        bar->Show(!bar->IsShown());
        // Makes the frame lay out its view again in the space the bar gave up or took.
        SendSizeEvent();
    }
}

void CMainFrame::OnSkin(wxCommandEvent& event) {
    // Without a skinning control the editor runs unskinned; the menu keeps its check marks.
    m_firstSkin = event.GetId() == kFirstSkinCommand;
    // Check items toggle by themselves, so both are set to act as a pair: choosing the checked
    // skin again leaves it checked.
    GetMenuBar()->Check(kFirstSkinCommand, m_firstSkin);
    GetMenuBar()->Check(kSecondSkinCommand, !m_firstSkin);
}

void CMainFrame::OnAbout(wxCommandEvent&) {
    wxMessageBox(ToControlText(m_texts.aboutTitle + "\n" + m_texts.version),
                 ToControlText("About " + m_texts.programTitle), wxOK | wxICON_INFORMATION, this);
}

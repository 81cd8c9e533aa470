// The data editors' shared main frame: a fixed-size window with a status bar, the File, View and
// Help menus, the recent-file list (4) and the save prompt. The editor's own view fills it and
// answers the document commands through CEditorView.
#pragma once

#include "EditorPrompt.h"

#include <wx/frame.h>

#include <memory>
#include <string>
#include <vector>

class wxFileHistory;

// What the frame needs of an editor's view and document.
class CEditorView {
public:
    virtual ~CEditorView() = default;
    virtual void NewDocument() = 0;
    virtual bool LoadFromPath(const std::string& path) = 0;
    virtual bool SaveToPath(const std::string& path) = 0;
    virtual bool IsModified() const = 0;
};

// The program's texts: its title ("Brevik"), the window title, the new-document name, the About
// box's title and version, and the file dialog's filter and extension; then what differs between
// the editors' frames: the skin commands' status-bar prompts and whether the status bar shows Num
// Lock beside Caps Lock.
struct EditorFrameTexts {
    std::string programTitle;
    std::string windowTitle;
    std::string newDocumentName;
    std::string aboutTitle;
    std::string version;
    std::string fileFilter;
    std::string extension;
    std::string firstSkinPrompt = "Switch to a Vorn Oriel inspired skin.";
    std::string secondSkinPrompt = "Switch to a Vekran2 inspired skin.";
    bool numLockIndicator = false;
};

class CMainFrame : public wxFrame {
public:
    CMainFrame(const EditorFrameTexts& texts, IEditorPrompt& prompt);
    ~CMainFrame() override;

    // The view the frame routes its commands to; set once after the frame is made.
    void SetEditorView(CEditorView* view) { m_view = view; }
    // The program's start: the view fills the frame and takes its commands, the file named by the
    // arguments is opened (none: a new document) and the frame shown; "--close" closes it again
    // once shown (the start-up test). False, the frame not shown, when the named file could not be
    // opened (the refusal was told): the start-up ends there.
    bool Start(wxWindow* window, CEditorView* view, const std::vector<std::string>& arguments);
    // Opens a file (the command line's); false when it could not be read.
    bool OpenFile(const std::string& path);
    // New document, asking to save a modified one first; false when the user cancelled.
    bool NewFile();
    bool SaveFile(bool askForPath);
    const std::string& CurrentPath() const { return m_path; }
    void UpdateTitle();
    bool IsFirstSkinChosen() const { return m_firstSkin; }
    // Keeps the recent-file list between runs in the settings store under the program's title: the
    // stored list is shown now, and every change to it is stored.
    void KeepRecentFiles();
    // The recent files shown, newest first.
    std::vector<std::string> RecentFiles() const;
    // Shows the lock keys' state in the status bar's indicator panes ("CAP", "NUM"); the frame
    // calls it when idle.
    void UpdateKeyIndicators();

private:
    // Asks to save a modified document; false when the user cancelled (or the save failed).
    bool ConfirmDiscard();
    void OnNew(wxCommandEvent&);
    void OnOpen(wxCommandEvent&);
    void OnSave(wxCommandEvent&);
    void OnSaveAs(wxCommandEvent&);
    void OnRecent(wxCommandEvent& event);
    void OnExit(wxCommandEvent&);
    void OnClose(wxCloseEvent& event);
    void OnToggleStatusBar(wxCommandEvent&);
    void OnSkin(wxCommandEvent& event);
    void OnAbout(wxCommandEvent&);
    // A file opened or saved goes to the top of the recent-file list.
    void RememberFile(const std::string& path);

    EditorFrameTexts m_texts;
    IEditorPrompt& m_prompt;
    CEditorView* m_view = nullptr;
    std::unique_ptr<wxFileHistory> m_history;
    std::string m_path;
    bool m_firstSkin = true;
    bool m_keepRecentFiles = false;
};

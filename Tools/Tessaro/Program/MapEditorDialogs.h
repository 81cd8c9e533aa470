// The map editor's dialogs about the whole map (New Map, Map Details, About) and the entry to the
// dialog of a selected map object.
#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <string>

class CXRMap;
class CXRMapObject;
class CMapEditorFrame;
class wxChoice;
class wxHyperlinkCtrl;
class wxStaticBitmap;
class wxTextCtrl;

// "Tiny (3x3)" ... "Immense (22x22)" by size index 0-6; empty outside.
std::string MapSizeEntryText(int32_t sizeIndex);
// "Sectors are 15 spaces across".
std::string SectorWidthText();

class CNewMapDlg : public wxDialog {
public:
    explicit CNewMapDlg(wxWindow* parent);
    // The list's selection when the dialog ended (also on Cancel); -1 without one.
    int32_t GetSizeIndex() const { return m_sizeIndex; }
    wxChoice* SizeList() const { return m_sizes; }
    // What OK and Cancel do: the selection is recorded, the dialog ends.
    void Finish(int code);

private:
    wxChoice* m_sizes = nullptr;
    int32_t m_sizeIndex = 0;
};

class CMapDetailsDlg : public wxDialog {
public:
    static constexpr size_t kMaxTitle = 999;
    static constexpr size_t kMaxDescription = 4999;

    CMapDetailsDlg(wxWindow* parent, const std::string& title, const std::string& description, int32_t sizeIndex);
    // The edits' texts, cut to their limits (OK).
    void TakeTexts();
    const std::string& GetTitleText() const { return m_title; }
    const std::string& GetDescription() const { return m_description; }
    wxTextCtrl* TitleEdit() const { return m_titleEdit; }
    wxTextCtrl* DescriptionEdit() const { return m_descriptionEdit; }
    wxChoice* SizeList() const { return m_sizes; }

private:
    std::string m_title;
    std::string m_description;
    wxTextCtrl* m_titleEdit = nullptr;
    wxTextCtrl* m_descriptionEdit = nullptr;
    wxChoice* m_sizes = nullptr;
};

// The New Map dialog shown modally: the size index on OK, -1 on Cancel.
int32_t AskNewMapSize(wxWindow* parent);
// Map Details shown modally; on OK the description, then the title, go into the document.
void ShowMapDetails(wxWindow* parent, CXRMap& map);
// The link's address is opened only when it is an http or https address.
bool IsWebAddress(const std::string& address);
inline constexpr const char* kGameWebAddress = "https://www.halvane.net/";

// "About": the program's title, version and maker lines, and the link to the game's web page
// (control 1102); OK or Escape ends it.
class CAboutDlg : public wxDialog {
public:
    explicit CAboutDlg(wxWindow* parent);
    wxHyperlinkCtrl* Link() const { return m_link; }
    // The program's icon; null when the main window has none.
    wxStaticBitmap* Icon() const { return m_icon; }

private:
    wxHyperlinkCtrl* m_link = nullptr;
    wxStaticBitmap* m_icon = nullptr;
};

// The About dialog shown modally, centred over its parent.
void ShowAbout(wxWindow* parent);
// The dialog of a selected object's kind, modal; OK writes the object and refreshes its node.
void ShowMapObjectDialog(CMapEditorFrame* frame, CXRMapObject* object);

// The file-list screens' shared layout and click dispatch.
#include "Screens/FrontEnd/FileListWnd.h"

#include "Core/ModelHooks.h"
#include "Screens/FrontEnd/FrontEndControls.h"
#include "Screens/FrontEnd/FrontEndSounds.h"
#include "Shell/InterfaceHelpers.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

// Builds the shared file-list layout and turns its button and row events into calls the concrete
// screens answer. BuildFileList has to run first: it finds the list box behind m_list, without
// which RowCount gives 0, and ties the buttons to SaveClicked, LoadClicked, DeleteClicked or
// hiding. Rows load their layout through a cache the screen passes in, and OnEvent routes row
// events to RowChosen and RowOpened.
CFileListRow::CFileListRow(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache, const char* picture)
    : CCustomListBoxEntry(list) {
    SetName("SaveGameWndEntry");
    LoadPackage(*this, "screens\\SaveGameEntryWnd.dxpack", "SaveGames_ListBox_Entry", {.cache = layoutCache});
    if (picture != nullptr) {
        SetPictureFrame(GetObjId("SaveGames_Image_Logo"), picture);
    }
    SetTint(GetInterfaceColor());
}

void CFileListRow::ShowTitles(const std::string& name, const std::string& second, const std::string& timeText) {
    SetFieldText(GetObjId("SaveGameTitle"), name.c_str());
    SetFieldText(GetObjId("CampaignTitle"), second.c_str());
    SetFieldText(GetObjId("TimeStampTitle"), timeText.c_str());
}

namespace {
constexpr const char* kFileNameField = "SaveGames_SaveGames_Tab_Title";
}

void CFileListWndBase::BuildFileList(const char* texts, bool fileNameTitle) {
    LoadPackage(*this, "screens\\SaveGameWnd.dxpack", "SaveGames_Window", {.fit = BackFit::AtBack});
    SetFieldTexts(*this, texts,
                  {{"SaveGames_Window_Title", "ScreenTitle"},
                   {"SaveGames_Button_Save", "SaveBtn"},
                   {"SaveGames_Button_Load", "LoadBtn"},
                   {"SaveGames_Button_Delete", "DeleteBtn"},
                   {"SaveGames_Done_Button", "DoneBtn"}});
    if (fileNameTitle) {
        SetFieldTexts(*this, texts, {{"SaveGames_SaveGames_Tab_Title2", "Filename"}});
    }
    SetFieldText(GetObjId(kFileNameField), "");
    m_clicks.Resolve(*this, {{"SaveGames_Button_Save", [this] { SaveClicked(); }},
                             {"SaveGames_Button_Load", [this] { LoadClicked(); }},
                             {"SaveGames_Button_Delete", [this] { DeleteClicked(); }},
                             {"SaveGames_Done_Button", [this] { Hide(1); }}});
    m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("SaveGames_ListBox_Back")));
    if (m_list != nullptr) {
        // The screen keeps its rows and refills them, so the list must not free them when
        // RemoveAllEntries takes them out.
        m_list->SetOwnsEntries(0);
    }
    SetTint(GetInterfaceColor());
}

void CFileListWndBase::LetGoOfRows() {
    // The window tree is asked before m_list is used, since the pointer may outlive the list.
    if (HoldsWindow(*this, m_list)) {
        m_list->RemoveAllEntries();
    }
}

int32_t CFileListWndBase::RowCount() const {
    int32_t n = 0;
    // Counts up to the first null entry: with three rows, GetEntry(3) is null and the result is 3.
    while (m_list != nullptr && m_list->GetEntry(n) != nullptr) {
        ++n;
    }
    return n;
}

std::string CFileListWndBase::GetNameField() const {
    return GetFieldText(GetObjId(kFileNameField));
}

int32_t CFileListWndBase::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    switch (EventKind(code)) {
    case wevent::ButtonClicked:
        if (m_clickSound) {
            InterfaceHooks().PlaySound(kMenuClickSound);
        }
        // The result is ignored, so a click on a button without an action still counts as handled.
        m_clicks.Dispatch(code);
        return 1;
    case wevent::EntryDoubleClicked:
        return RowOpened() ? 1 : 0;
    case wevent::EntryActivated:
        RowChosen();
        return 1;
    default:
        return StopsAtScreen(EventKind(code)) ? 1 : 0;
    }
}

// The save ship style list.
#include "Screens/FrontEnd/SaveCustomShipStyleWnd.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Platform/Os/Paths.h"
#include "Screens/FrontEnd/CustomRaceRequests.h"
#include "Screens/FrontEnd/FrontEndControls.h"
#include "Screens/FrontEnd/FrontEndSounds.h"
#include "Screens/FrontEnd/SaveTimeText.h"
#include "Shell/ScreenCreation.h"
#include "Window/WindowTreeSearch.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/MessageData.h"
#include "Shell/ScreenRequests.h"
#include "Window/EntryFieldWin.h"
#include "Window/WindowEvents.h"

#include <algorithm>

namespace {
// Lists the ship style files on disk and saves or deletes a style by name. Refresh rebuilds the
// rows from the folder; SaveNamedStyle takes its name from the name field, else from the chosen
// row, else from a default text. A name not yet listed is saved at once, while a listed name, and
// each deletion, goes through a queued question whose OnResult does the work later. The questions
// keep their own copy of the name and look the list up again through GetSaveShipStyleScreen, so
// they hold no pointer to a window that may be gone by then.
const char* const kStyleListTexts = "SaveCustomShipStyleWnd";
const char* const kStyleListPortrait = "gfx\\Message_RobotNeutral.png";

// Drops the folder and only the last extension: "Styles/Red.v2.xml" gives "Red.v2", and a name
// without a dot comes back whole.
std::string StyleStem(const std::string& file) {
    const size_t slash = file.find_last_of("/\\");
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    const size_t dot = base.rfind('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

class COverwriteCustomShipStylePrompt : public CMessageData {
public:
    explicit COverwriteCustomShipStylePrompt(std::string name) : m_name(std::move(name)) {}
    void OnResult(const std::string& /*entryText*/, int32_t answer) override {
        // kAnswerCancel is the answer that goes ahead with the overwrite; any other one saves
        // nothing and takes the player back to the designer.
        if (answer != kAnswerCancel) {
            ShowShipStyleDesigner();
            return;
        }
        SaveShipStyle(m_name.c_str());
        // SaveNamedStyle leaves the list open while the question waits, so it is closed here, if
        // it still exists.
        if (CSaveCustomShipStyleWnd* list = GetSaveShipStyleScreen()) {
            list->Hide(1);
        }
    }

private:
    std::string m_name;
};

class CDeleteCustomShipStylePrompt : public CMessageData {
public:
    explicit CDeleteCustomShipStylePrompt(std::string name) : m_name(std::move(name)) {}
    void OnResult(const std::string& /*entryText*/, int32_t answer) override {
        CSaveCustomShipStyleWnd* list = GetSaveShipStyleScreen();
        // As with the overwrite question, kAnswerCancel carries out the action and any other
        // answer only shows the list again.
        if (answer != kAnswerCancel) {
            if (list != nullptr) {
                list->Show();
            }
            return;
        }
        DeleteShipStyle(m_name.c_str());
        if (list != nullptr) {
            // The folder is read again, so the rows follow what is really on disk after the
            // deletion.
            list->Refresh();
        }
    }

private:
    std::string m_name;
};

void QueueStyleQuestion(CMessageData* prompt, const std::string& text) {
    prompt->SetPicture(kStyleListPortrait);
    prompt->SetText(text.c_str());
    prompt->yesNo = 1;
    DeliverMessage(prompt, MessageDelivery::Queue);
}
} // namespace

// Null when no such screen is registered or the registered one is of another type, so callers must
// check.
CSaveCustomShipStyleWnd* GetSaveShipStyleScreen() {
    return dynamic_cast<CSaveCustomShipStyleWnd*>(FindCreatedScreen("CSaveCustomShipStyleWnd"));
}

CSaveCustomShipStyleEntryWnd::CSaveCustomShipStyleEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CFileListRow(list, layoutCache) {}

void CSaveCustomShipStyleEntryWnd::SetStyle(const std::string& name, const std::string& timeText) {
    m_name = name;
    m_timeText = timeText;
    ShowTitles(name, "", timeText);
    SetPictureFrame(GetObjId("SaveGames_Image_Logo"), nullptr);
}

CSaveCustomShipStyleWnd::CSaveCustomShipStyleWnd(MWin* parent) : CFileListWnd(parent) {
    // The string must match the one GetSaveShipStyleScreen searches for, and the destructor takes
    // the entry out again so the lookup cannot return a destroyed window.
    SetCreatedScreen("CSaveCustomShipStyleWnd", this);
    Hide(1);
    SetName("SaveCustomShipStyleWnd");
}

CSaveCustomShipStyleWnd::~CSaveCustomShipStyleWnd() {
    ForgetCreatedScreen(this);
}

int32_t CSaveCustomShipStyleWnd::Create() {
    if (m_created) {
        return 0;
    }
    // Set before the build, so a Refresh reached while building would not start a second Create.
    m_created = true;
    BuildFileList(kStyleListTexts, true);
    SetFieldHidden(GetObjId("SaveGames_Button_Load"), 1, 0);
    return classEditFieldWin::Create();
}

void CSaveCustomShipStyleWnd::Show() {
    // Showing the hidden list refills it (a shown one is refilled): the folder is read once.
    ShowRefreshed(*this);
}

void CSaveCustomShipStyleWnd::SetFileName(const std::string& name) {
    SetFieldText(GetObjId("SaveGames_SaveGames_Tab_Title"), name.c_str());
}

// A null timeText means the time is read from the file at path; any other text, even an empty one,
// is shown as given and path is not used.
void CSaveCustomShipStyleWnd::AddStyleEntry(const std::string& name, const char* timeText, const std::string& path) {
    if (m_list == nullptr) {
        return;
    }
    const std::string time =
        timeText != nullptr ? std::string(timeText) : FormatFileTimeText(path, GameString("SaveGame", "Time"));
    CSaveCustomShipStyleEntryWnd* row = NextRow();
    row->SetStyle(name, time);
    m_list->AppendEntry(row, 0, 0);
}

void CSaveCustomShipStyleWnd::Refresh() {
    if (!m_created) {
        Create();
    }
    if (m_list == nullptr) {
        return;
    }
    ClearRows();
    const std::string pattern = ShipStyleFilePath("*", false);
    if (!pattern.empty()) {
        const std::string folder = os::FolderOfPath(pattern);
        std::vector<std::string> files = os::FindFiles(pattern, os::ListKind::Files);
        // All files come from one folder, so sorting them puts the rows in name order whatever
        // order the search returned.
        std::sort(files.begin(), files.end());
        for (const std::string& file : files) {
            AddStyleEntry(StyleStem(file), nullptr, folder + "/" + file);
        }
    }
    m_list->Layout();
}

// The refill makes the test run against the files present now, but it also rebuilds the rows:
// don't keep a row pointer across this call. The comparison is case-sensitive.
bool CSaveCustomShipStyleWnd::IsNameInList(const std::string& name) {
    Refresh();
    for (int32_t i = 0; CSaveCustomShipStyleEntryWnd* row = GetRow(i); ++i) {
        if (row->GetName() == name) {
            return true;
        }
    }
    return false;
}

void CSaveCustomShipStyleWnd::SaveNamedStyle() {
    std::string name = GetNameField();
    if (name.empty()) {
        CSaveCustomShipStyleEntryWnd* chosen = GetSelectedRow();
        // The name is copied out of the row here, before IsNameInList refills the list.
        name = chosen != nullptr ? chosen->GetName() : GameString(kStyleListTexts, "NewShipStyle");
    }
    // The name becomes a file name: a name with a folder or a wildcard step is refused.
    if (!IsValidFileName(name.c_str())) {
        QueueMessageBoxAt(kStyleListPortrait, GameString("ErrorMsgs", "InvalidShipStyleName"), nullptr, -1, -1);
        return;
    }
    if (IsNameInList(name)) {
        QueueStyleQuestion(new COverwriteCustomShipStylePrompt(name),
                           FormatText(GameString("ErrorMsgs", "OverwriteCustomShipStyle"), name.c_str()));
        return;
    }
    SaveShipStyle(name.c_str());
    // The empty time text avoids a file read; the row has no time until the next Refresh.
    AddStyleEntry(name, "", {});
    if (m_list != nullptr) {
        m_list->Layout();
    }
    Hide(1);
}

void CSaveCustomShipStyleWnd::DeleteSelected() {
    CSaveCustomShipStyleEntryWnd* chosen = GetSelectedRow();
    if (chosen == nullptr) {
        QueueMessageBoxAt(kStyleListPortrait, GameString(kStyleListTexts, "NothingSelected"), nullptr, -1, -1);
        return;
    }
    QueueStyleQuestion(new CDeleteCustomShipStylePrompt(chosen->GetName()),
                       FormatText(GameString("Dialog", "DeleteCustomShipStyle"), chosen->GetName().c_str()));
}

// Loads nothing itself: with a row chosen it just closes the list. Create hides the Load button on
// this screen.
void CSaveCustomShipStyleWnd::LoadClicked() {
    if (GetSelectedRow() != nullptr) {
        Hide(1);
    } else {
        QueueMessageBoxAt(kStyleListPortrait, GameString(kStyleListTexts, "NothingSelected"), nullptr, -1, -1);
    }
}

void CSaveCustomShipStyleWnd::RowChosen() {
    if (CSaveCustomShipStyleEntryWnd* chosen = GetSelectedRow()) {
        SetFileName(chosen->GetName());
    }
}

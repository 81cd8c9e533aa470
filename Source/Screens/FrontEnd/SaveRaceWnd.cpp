// The saved custom races' list.
#include "Screens/FrontEnd/SaveRaceWnd.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FileRegistry.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Foundation/PropertyBucket.h"
#include "Platform/Os/Paths.h"
#include "Rules/RaceConfig.h"
#include "Screens/FrontEnd/CustomRacePrompts.h"
#include "Screens/FrontEnd/CustomRaceRequests.h"
#include "Screens/FrontEnd/FrontEndControls.h"
#include "Screens/FrontEnd/FrontEndSounds.h"
#include "Screens/FrontEnd/SaveTimeText.h"
#include "Shell/ScreenCreation.h"
#include "Window/WindowTreeSearch.h"
#include "Shell/ScreenRequests.h"
#include "Window/EntryFieldWin.h"
#include "Window/WindowEvents.h"

#include <algorithm>

namespace {
// Lists the race files of the current race folder and lets the player load, delete or save one.
// Refresh scans the folder and feeds each file to AddEntry, which finds the race's configuration
// for its portrait and appends a row. The buttons work on the selected row or the name field, and
// hand the real work to the race designer or to queued prompts. The window registers itself under
// its class name on construction, and the free functions reach it through that registration.
const char* const kRaceListTexts = "SaveRaceWnd";
const char* const kRaceListPortrait = "gfx\\Message_RobotNeutral.png";
} // namespace

CSaveRaceWnd* GetSaveRaceScreen() {
    // The text must equal the one the constructor registers with. The helpers below do nothing
    // when no such screen is found, so they may be called before it exists.
    return dynamic_cast<CSaveRaceWnd*>(FindCreatedScreen("CSaveRaceWnd"));
}

void ShowRaceList() {
    if (CSaveRaceWnd* list = GetSaveRaceScreen()) {
        list->Show();
    }
}

void HideRaceList() {
    if (CSaveRaceWnd* list = GetSaveRaceScreen()) {
        list->Hide(1);
    }
}

void RefreshRaceList() {
    if (CSaveRaceWnd* list = GetSaveRaceScreen()) {
        list->Refresh();
    }
}

// ----------------------------------------------------------------------------------------------
CSaveRaceWndEntry::CSaveRaceWndEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CFileListRow(list, layoutCache) {}

void CSaveRaceWndEntry::SetRace(const std::string& name, const std::string& timeText, const std::string& portrait) {
    m_name = name;
    m_timeText = timeText;
    m_portrait = portrait;
    ShowTitles(name, "", timeText);
    // A race without a portrait passes null rather than an empty file name, which also replaces
    // the picture a reused row may still show.
    SetPictureFrame(GetObjId("SaveGames_Image_Logo"), portrait.empty() ? nullptr : portrait.c_str());
}

// ----------------------------------------------------------------------------------------------
CSaveRaceWnd::CSaveRaceWnd(MWin* parent) : CFileListWnd(parent) {
    SetCreatedScreen("CSaveRaceWnd", this);
    Hide(1);
    SetName("SaveRaceWnd");
}

CSaveRaceWnd::~CSaveRaceWnd() {
    // Takes the window out of the registration, or GetSaveRaceScreen would go on finding a
    // destroyed screen.
    ForgetCreatedScreen(this);
}

void CSaveRaceWnd::Show() {
    // Showing the hidden list refills it (a shown one is refilled): the folder is read once.
    ShowRefreshed(*this);
}

int32_t CSaveRaceWnd::Create() {
    if (m_created) {
        return 0;
    }
    // Set before the list is built, so a Refresh that comes in meanwhile does not start Create
    // again.
    m_created = true;
    BuildFileList(kRaceListTexts, true);
    SetFieldReadOnly(GetObjId("SaveGames_SaveGames_Tab_Title"), 1);
    return classEditFieldWin::Create();
}

// A null time text means "use the file's time", while an empty one is shown as it is, with no
// time. Without a list nothing is added. The caller lays the list out afterwards, once for however
// many rows it adds.
void CSaveRaceWnd::AddEntry(const std::string& name, const char* timeText, const std::string& path) {
    if (m_list == nullptr) {
        return;
    }
    const std::string time = timeText != nullptr ? std::string(timeText)
                                                 : FormatFileTimeToTheMillisecond(path, GameString("SaveGame", "Time"));
    CPropertyBucket* race = FindRaceConfigByName(name.c_str());
    // The portrait comes from the loaded configuration, not from the file directly. A race not
    // known yet is therefore loaded from its file and looked up again; if it is still not found,
    // the row appears without a portrait.
    if (race == nullptr && !path.empty() && os::FileExists(path)) {
        LoadUserRaceFile(path);
        race = FindRaceConfigByName(name.c_str());
    }
    const std::string portrait = race != nullptr ? race->GetString("Portrait", "") : "";
    CSaveRaceWndEntry* row = NextRow();
    row->SetRace(name, time, portrait);
    m_list->AppendEntry(row, 0, 0);
}

void CSaveRaceWnd::Refresh() {
    if (!m_created) {
        Create();
    }
    if (m_list == nullptr) {
        return;
    }
    ClearRows();
    // The asterisk stands where a race's name would go, which turns the path of one race file into
    // a search mask for them all. An empty answer leaves the list empty.
    const std::string pattern = GameFolders().BuildRaceConfigPath("*");
    if (!pattern.empty()) {
        // The race files found through a file registry of their own, named as they are spelled.
        FileRegistry found;
        found.upperCaseNames = false;
        found.AddFiles(pattern, false, 0);
        std::vector<FileRegistry::Entry> files;
        for (auto [it, end] = found.BeginOfType(0); it != end; ++it) {
            files.push_back(it->second);
        }
        // Sorted here so that the rows do not depend on the order in which the registry hands out
        // its entries.
        std::sort(files.begin(), files.end(),
                  [](const FileRegistry::Entry& a, const FileRegistry::Entry& b) { return a.name < b.name; });
        for (const FileRegistry::Entry& file : files) {
            AddEntry(file.name, nullptr, file.path);
        }
    }
    m_list->Layout();
}

bool CSaveRaceWnd::IsListed(const std::string& name) {
    // The folder is read again first, so the answer also counts files added or removed since the
    // list was last filled. Callers must not keep row pointers across this call, because the rows
    // are rebuilt.
    Refresh();
    if (CSaveRaceWndEntry* chosen = GetSelectedRow(); chosen != nullptr && chosen->GetName() == name) {
        return true;
    }
    for (int32_t i = 0; CSaveRaceWndEntry* row = GetRow(i); ++i) {
        if (row->GetName() == name) {
            return true;
        }
    }
    return false;
}

void CSaveRaceWnd::SaveRace() {
    // The typed name comes first, then the selected row's, then the default text for a new race.
    // The result is a copy, so it outlives the refresh that IsListed does.
    std::string name = GetNameField();
    if (name.empty()) {
        CSaveRaceWndEntry* chosen = GetSelectedRow();
        name = chosen != nullptr ? chosen->GetName() : GameString("CustomRaceWnd", "NewCustomRace");
    }
    if (IsListed(name)) {
        QueueOverwriteCustomRacePrompt(name);
        return;
    }
    // A name no race has only joins the list, without time and without a file: the working race is
    // saved by the overwrite question once that entry is chosen and saved again.
    AddEntry(name, "", "");
    m_list->Layout();
}

void CSaveRaceWnd::LoadSelected() {
    CSaveRaceWndEntry* chosen = GetSelectedRow();
    if (chosen == nullptr) {
        QueueMessageBoxAt(kRaceListPortrait, GameString(kRaceListTexts, "NothingSelected"), nullptr, -1, -1);
        return;
    }
    // Copied because GetName answers a reference into the row, and the name must stay valid
    // whatever loading does to the list.
    const std::string name = chosen->GetName();
    LoadDesignedRace(name.c_str(), true);
    Hide(1);
}

void CSaveRaceWnd::DeleteSelected() {
    CSaveRaceWndEntry* chosen = GetSelectedRow();
    if (chosen == nullptr) {
        QueueMessageBoxAt(kRaceListPortrait, GameString(kRaceListTexts, "NothingSelected"), nullptr, -1, -1);
        return;
    }
    // Nothing is deleted here; the prompt carries the name, and the row stays until the list is
    // refreshed.
    QueueDeleteCustomRacePrompt(chosen->GetName());
}

void CSaveRaceWnd::RowChosen() {
    if (CSaveRaceWndEntry* chosen = GetSelectedRow()) {
        SetFieldText(GetObjId("SaveGames_SaveGames_Tab_Title"), chosen->GetName().c_str());
    }
}

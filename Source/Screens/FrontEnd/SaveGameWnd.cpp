// The save and load screen: the list of saves, saving under a name, loading and deleting.
#include "Screens/FrontEnd/SaveGameWnd.h"

#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Platform/Os/Paths.h"
#include "Saves/Campaign.h"
#include "Window/WindowTreeSearch.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/MessageData.h"
#include "Screens/FrontEnd/SaveTimeText.h"
#include "Shell/PromptClasses.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellState.h"
#include "Window/EntryFieldWin.h"
#include "Window/WindowEvents.h"

#include <memory>

namespace {
// Shows the saved games newest first and starts saving, loading or deleting one. Refresh sets the
// mode by whether a game is in progress, fills the rows from the save manager's scan, sorts them
// and copies the first row's name into the name field. A save is identified by its folder and name
// together, where an empty folder means a save outside a campaign. The window does no file work on
// the saves itself: it attaches a save or load process to the game's process manager, or queues a
// question for overwriting and deleting, and then hides.
const char* const kSaveTexts = "SaveGameWnd";
const char* const kSavePortrait = "gfx\\Message_RobotNeutral.png";
// A save's path is refused, never cut, beyond this many characters.
constexpr size_t kMaxSavePathChars = 260;

void QueueSaveMessage(const char* text) {
    QueueMessageBoxAt(kSavePortrait, text, nullptr, -1, -1);
}

// The delete and overwrite questions: "Yes" (the left answer) runs the prompt's action.
void QueueSaveQuestion(CMessageData* prompt, const std::string& text) {
    prompt->SetPicture(kSavePortrait);
    prompt->SetText(text.c_str());
    prompt->yesNo = 1;
    DeliverMessage(prompt, MessageDelivery::Queue);
}

// An empty folder selects the plain question and reaches the prompt as null; otherwise the text
// names the folder first and the save second.
void QueueDeleteSavePrompt(const std::string& name, const std::string& folder) {
    const std::string text = folder.empty()
                                 ? FormatText(GameString("Dialog", "DeleteSaveGame"), name.c_str())
                                 : FormatText(GameString("Dialog", "DeleteCampaignSave"), folder.c_str(), name.c_str());
    QueueSaveQuestion(new CDeleteSaveGamePrompt(name.c_str(), folder.empty() ? nullptr : folder.c_str()), text);
}

void QueueOverwriteSavePrompt(const std::string& name, const std::string& folder) {
    const std::string text =
        folder.empty() ? FormatText(GameString("Dialog", "OverwriteSaveGame"), name.c_str())
                       : FormatText(GameString("Dialog", "OverwriteCampaignSave"), folder.c_str(), name.c_str());
    QueueSaveQuestion(new COverwriteSaveGamePrompt(name.c_str(), folder.empty() ? nullptr : folder.c_str()), text);
}
} // namespace

// Gives the folder part of a save's identity: empty without a galaxy or a campaign, else the
// campaign's name when it can serve as a file name.
std::string RunningCampaignSaveFolder() {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr || galaxy->campaign == nullptr) {
        return {};
    }
    const char* name = galaxy->GetCampaignName();
    if (name != nullptr && IsValidFileName(name)) {
        return name;
    }
    // A campaign name that is no file name: its file's base name names the folder instead.
    const std::string& path = galaxy->campaign->GetDefinitionPath();
    size_t slash = path.find_last_of("/\\");
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    // Only the last extension goes: "Campaigns/Dawn.v2.xml" gives "Dawn.v2".
    return dot == std::string::npos ? base : base.substr(0, dot);
}

// Positive when a is the later save, negative when b is, and only the sign matters. A null entry
// compares greater than a real one, and two nulls are equal.
int32_t CompareSaveTimes(const CSaveGameWndEntry* a, const CSaveGameWndEntry* b) {
    if (a == nullptr || b == nullptr) {
        return a == b ? 0 : (a == nullptr ? 1 : -1);
    }
    const SaveTime& x = a->time;
    const SaveTime& y = b->time;
    for (auto [p, q] : {std::pair{x.year, y.year}, std::pair{x.month, y.month}, std::pair{x.day, y.day},
                        std::pair{x.hour, y.hour}, std::pair{x.minute, y.minute}, std::pair{x.second, y.second}}) {
        // The first differing field decides: for 1 March against 28 February of the same year the
        // months give 3 - 2 = 1, and the days are not looked at.
        if (p != q) {
            return p - q;
        }
    }
    return 0;
}

void SortSavesNewestFirst(CCustomListBox& list) {
    // The comparison orders oldest first; the -1 reverses it. The casts are unchecked, so the list
    // may hold only CSaveGameWndEntry rows.
    list.SortEntries(
        [](const CCustomListBoxEntry& a, const CCustomListBoxEntry& b) {
            return CompareSaveTimes(static_cast<const CSaveGameWndEntry*>(&a),
                                    static_cast<const CSaveGameWndEntry*>(&b));
        },
        -1);
}

// ----------------------------------------------------------------------------------------------
CSaveGameWndEntry::CSaveGameWndEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CFileListRow(list, layoutCache, ".\\gfx\\SaveGameIcon.png") {}

void CSaveGameWndEntry::SetSave(const std::string& name, const std::string& folder, const std::string& timeText) {
    m_name = name;
    m_folder = folder;
    m_timeText = timeText;
    // A key that is already set is kept, which is why AddSaveRow clears it before calling this.
    if (m_key.empty()) {
        m_key = name;
    }
    ShowTitles(name, folder, timeText);
}

// ----------------------------------------------------------------------------------------------
CSaveGameWnd::CSaveGameWnd(MWin* parent) : CFileListWnd(parent) {
    m_clickSound = false;
    Hide(1);
    SetName("SaveGameWnd");
}

CSaveGameWnd::~CSaveGameWnd() {}

// The manager is made on first use and belongs to the shell state, not to this window, so it
// outlasts the screen and is shared with other users of that state.
CSaveGameManager& CSaveGameWnd::Saves() {
    ShellState& shell = Shell();
    if (!shell.saveGames) {
        shell.saveGames = std::make_unique<CSaveGameManager>();
    }
    return *shell.saveGames;
}

void CSaveGameWnd::Show() {
    if (IsCreated() == 0) {
        Create();
    }
    classEditFieldWin::Show();
}

int32_t CSaveGameWnd::Create() {
    if (m_created) {
        return 0;
    }
    m_created = true;
    BuildFileList(kSaveTexts, false);
    return classEditFieldWin::Create();
}

void CSaveGameWnd::SetSaveMode() {
    SetFieldDisabled(GetObjId("SaveGames_Button_Save"), 0, 1);
    SetFieldDisabled(GetObjId("SaveGames_SaveGames_Tab_Title"), 0, 1);
    SetFieldText(GetObjId("SaveGames_SaveGames_Tab_Title2"), GameString(kSaveTexts, "EnterName"));
}

// Differs from SetSaveMode only in the disabled Save button and the prompt text; the name field
// stays enabled in both.
void CSaveGameWnd::SetLoadOnlyMode() {
    SetFieldDisabled(GetObjId("SaveGames_Button_Save"), 1, 1);
    SetFieldDisabled(GetObjId("SaveGames_SaveGames_Tab_Title"), 0, 1);
    SetFieldText(GetObjId("SaveGames_SaveGames_Tab_Title2"), GameString(kSaveTexts, "PleaseSelect"));
}

// Both parts must match, since two folders may hold saves of the same name. Only the rows are
// searched, not the disk, so the answer is as fresh as the last Refresh.
bool CSaveGameWnd::HasSaveRow(const std::string& folder, const std::string& name) const {
    for (int32_t i = 0; CSaveGameWndEntry* row = GetRow(i); ++i) {
        const std::string rowName = row->GetName() != nullptr ? row->GetName() : "";
        const std::string rowFolder = row->GetFolder() != nullptr ? row->GetFolder() : "";
        if (rowName == name && rowFolder == folder) {
            return true;
        }
    }
    return false;
}

// Returns 0 when there is no list or the save's file does not exist, 1 when the save is already
// listed, and otherwise the result of AppendEntry.
int32_t CSaveGameWnd::AddSaveRow(const std::string& folder, const std::string& name, const SaveTime* time,
                                 const char* timeText) {
    if (m_list == nullptr) {
        return 0;
    }
    const std::string path = Saves().BuildSavePath(folder, name);
    if (!os::FileExists(path)) {
        return 0;
    }
    if (HasSaveRow(folder, name)) {
        return 1;
    }
    CSaveGameWndEntry* row = NextRow();
    row->SetKey({});
    std::string text = timeText != nullptr ? timeText : "";
    SaveTime when{};
    // Text and time count only as a pair: if either is missing, both are read from the save file.
    if (timeText == nullptr || time == nullptr) {
        CSaveGameManager::GetSaveTime(path, text, when);
    } else {
        when = *time;
    }
    // The list shows the day and the minute, not the manager's stamp down to the millisecond.
    if (when.year != 0) {
        text = FormatSaveTimeText(when, GameString("SaveGame", "Time"));
    }
    row->SetSave(name, folder, text);
    // Sorting uses this value and not the shown text, so saves made within the same minute still
    // sort by their seconds.
    row->time = when;
    return m_list->AppendEntry(row, 0, 0);
}

void CSaveGameWnd::Refresh() {
    if (IsGameInProgress()) {
        SetSaveMode();
    } else {
        SetLoadOnlyMode();
    }
    if (m_list == nullptr) {
        return;
    }
    ClearRows();
    Saves().ScanSaveGameFolder(
        [this](const SaveListing& save) { AddSaveRow(save.subfolder, save.name, &save.time, save.timeText.c_str()); });
    // The order matters: sorting comes before the selection, so the first entry, whose name goes
    // into the name field, is the newest save.
    SortSavesNewestFirst(*m_list);
    m_list->Layout();
    if (m_list->SelectFirstEntry() != 0) {
        CopySelectedName();
    }
}

void CSaveGameWnd::SetNameField(const std::string& text) {
    if (auto* field = dynamic_cast<EntryFieldWin*>(GetField(GetObjId("SaveGames_SaveGames_Tab_Title")))) {
        // The text is cut to what the field accepts. A negative maximum becomes 0, giving an empty
        // text; cast directly to size_t it would turn into a huge length and cut nothing.
        field->SetTextString(text.substr(0, static_cast<size_t>(std::max(field->GetMaxLength(), 0))));
    }
}

void CSaveGameWnd::CopySelectedName() {
    CSaveGameWndEntry* row = GetSelectedRow();
    if (row != nullptr && row->GetName() != nullptr) {
        SetNameField(row->GetName());
    }
}

void CSaveGameWnd::ShowNothingSelected() {
    QueueSaveMessage(GameString(kSaveTexts, "NothingSelected"));
}

void CSaveGameWnd::SaveUnderName() {
    std::string name = GetNameField();
    // With an empty field the selected save's name is used, which normally leads to the overwrite
    // question, and without a selection a default name.
    if (name.empty()) {
        CSaveGameWndEntry* row = GetSelectedRow();
        name = row != nullptr && row->GetName() != nullptr ? row->GetName() : GameString("SaveGame", "NewSaveGame");
    }
    const std::string folder = RunningCampaignSaveFolder();
    // A name is one plain file name in its folder ('*' included: nothing expands it), and its
    // path must fit: a longer one is refused rather than cut to another name.
    if (!IsValidFileName(name.c_str()) || Saves().BuildSavePath(folder, name).size() > kMaxSavePathChars) {
        QueueSaveMessage(GameString("ErrorMsgs", "InvalidFileName"));
        Hide(1);
        return;
    }
    // Nothing is written on this branch: the window closes at once and the queued prompt alone
    // decides what happens to the listed save.
    if (HasSaveRow(folder, name)) {
        QueueOverwriteSavePrompt(name, folder);
        Hide(1);
        return;
    }
    // The save runs as a process, so this method returns without knowing its outcome. ProcessPtr
    // takes over the new object, which must have its arguments before it is attached.
    auto* process = new CSaveGameProcess;
    process->SetArguments(folder.empty() ? nullptr : folder.c_str(), name.c_str(), 0);
    GameProcessManager().Attach(ProcessPtr(process));
    Hide(1);
}

// Works from the selected row alone and ignores the name field, so a typed name has no effect on
// loading.
void CSaveGameWnd::LoadSelected() {
    CSaveGameWndEntry* row = GetSelectedRow();
    if (row == nullptr) {
        ShowNothingSelected();
        return;
    }
    auto* process = new CLoadGameProcess;
    // The row's own folder is passed, not the running campaign's, so a save from another campaign
    // can be loaded.
    process->SetArguments(row->GetFolder(), row->GetName());
    GameProcessManager().Attach(ProcessPtr(process));
    Hide(1);
}

void CSaveGameWnd::DeleteSelected() {
    CSaveGameWndEntry* row = GetSelectedRow();
    if (row == nullptr) {
        ShowNothingSelected();
        return;
    }
    // Null parts become empty strings, because the prompt helper takes std::string and building
    // one from a null pointer is undefined.
    QueueDeleteSavePrompt(row->GetName() != nullptr ? row->GetName() : "",
                          row->GetFolder() != nullptr ? row->GetFolder() : "");
    Hide(1);
}

// The campaign save list.
#include "Screens/FrontEnd/CampaignSaveListWnd.h"

#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FileRegistry.h"
#include "Foundation/Helpers.h"
#include "Platform/Os/Paths.h"
#include "Saves/SaveGameManager.h"
#include "Screens/FrontEnd/FrontEndControls.h"
#include "Screens/FrontEnd/FrontEndRequests.h"
#include "Screens/FrontEnd/SaveTimeText.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

#include <algorithm>

namespace {
// Lists the save files of one campaign, newest first, and starts loading the chosen one.
// SetCampaign picks the folder, Create builds the layout once, and Refresh rebuilds the rows from
// the files on disk, then selects the first. That selection feeds both the name field and the two
// load paths, which hand a load process to the process manager. The rows belong to m_rows while
// the list box only points at them, so the list must be emptied before the rows go.
const char* const kCampaignSaveTexts = "CampaignSaveListWnd";

// Gives the user folder and the campaign joined by a backslash, or an empty string when either is
// missing; callers test for that before touching the disk.
std::string CampaignSavesFolderOf(const std::string& campaign) {
    const std::string user = GameFolders().GetUserGameFolder();
    return user.empty() || campaign.empty() ? std::string() : user + "\\" + campaign;
}
} // namespace

CCampaignSaveListWnd* GetCampaignSaveList() {
    return dynamic_cast<CCampaignSaveListWnd*>(FindCreatedScreen("CCampaignSaveListWnd"));
}

CCampaignSaveListWnd::CCampaignSaveListWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("CampaignSaveListWnd");
    SetCreatedScreen("CCampaignSaveListWnd", this);
    SetCampaign(GameString(kCampaignSaveTexts, "DefaultCampaign"));
}

CCampaignSaveListWnd::~CCampaignSaveListWnd() {
    // Torn down with its parent, the screen may have lost its list already.
    if (HoldsWindow(*this, m_list)) {
        // m_rows is destroyed after this body, so the list has to drop its row pointers now.
        m_list->RemoveAllEntries();
    }
    ForgetCreatedScreen(this);
}

bool CCampaignSaveListWnd::SetCampaign(const std::string& name) {
    // An empty name is refused, while the current name counts as success without any further work.
    if (name.empty() || name == m_campaign) {
        return !name.empty();
    }
    // The name becomes a folder name, so one that cannot be a file name is turned down and the
    // previous campaign stays in force.
    if (!IsValidFileName(name.c_str())) {
        DebugMessage("CampaignSaveListWnd: campaign name '%s' names no folder; kept '%s'", name.c_str(),
                     m_campaign.c_str());
        return false;
    }
    m_campaign = name;
    const std::string folder = CampaignSavesFolderOf(m_campaign);
    if (!folder.empty()) {
        os::CreateFolders(folder);
    }
    return true;
}

int32_t CCampaignSaveListWnd::Create() {
    if (m_created) {
        return 0;
    }
    m_created = true;
    LoadPackage(*this, "screens\\CampaignSaveListWnd.dxpack", "SaveGames_Window",
                {.tooltips = 1, .fit = BackFit::AtBack});
    SetFieldText(GetObjId("SaveGames_Window_Title"), GameString(kCampaignSaveTexts, "ScreenTitle"));
    SetFieldText(GetObjId("SaveGames_SaveGames_Tab_Title2"), GameString(kCampaignSaveTexts, "SelectPrompt"));
    SetFieldText(GetObjId("SaveGames_Button_Save"), GameString(kCampaignSaveTexts, "CancelBtn"));
    SetFieldText(GetObjId("SaveGames_Done_Button"), GameString(kCampaignSaveTexts, "ContinueBtn"));
    SetFieldText(GetObjId("SaveGames_SaveGames_Tab_Title"), "");
    SetFieldReadOnly(GetObjId("SaveGames_SaveGames_Tab_Title"), 1);
    m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("SaveGames_ListBox_Back")));
    // Refresh keeps each row in m_rows; if the list owned its entries too, they would be deleted
    // twice.
    if (m_list != nullptr) {
        m_list->SetOwnsEntries(0);
    }
    SetTint(GetInterfaceColor());
    return classEditFieldWin::Create();
}

void CCampaignSaveListWnd::Show() {
    if (!m_created) {
        Create();
    }
    classEditFieldWin::Show();
    Refresh();
}

void CCampaignSaveListWnd::Refresh() {
    if (m_list == nullptr) {
        return;
    }
    // The list lets go of the rows before m_rows.clear() destroys them; the other order would
    // leave it with dangling pointers.
    m_list->RemoveAllEntries();
    m_rows.clear();
    const std::string folder = CampaignSavesFolderOf(m_campaign);
    if (!folder.empty()) {
        int32_t count = 0;
        for (const std::string& file : os::FindFiles(folder + "\\*.sav")) {
            const std::string path = folder + "\\" + file;
            std::string text;
            SaveTime when{};
            CSaveGameManager::GetSaveTime(path, text, when);
            // A year of 0 means no time was filled in, and the row then shows whatever text
            // GetSaveTime left.
            if (when.year != 0) {
                text = FormatSaveTimeText(when, GameString("SaveGame", "Time"));
            }
            auto row = std::make_unique<CSaveGameWndEntry>(m_list, &m_rowLayout);
            // Only the last dot ends the name, so "Turn.5.sav" is listed as "Turn.5".
            const size_t dot = file.rfind('.');
            row->SetSave(file.substr(0, dot), m_campaign, text);
            row->time = when;
            row->SetKey(path);
            // The number follows the order in which the files were found, before sorting, so it is
            // not the row's place on screen.
            row->SetEntryData(count++);
            // The list takes the raw pointer first; moving the unique_ptr into m_rows afterwards
            // leaves the row at the same address.
            m_list->AppendEntry(row.get(), 0, 0);
            m_rows.push_back(std::move(row));
        }
    }
    SortSavesNewestFirst(*m_list);
    m_list->Layout();
    m_list->SetTint(GetInterfaceColor());
    // After the sort, entry 0 is the newest save. LoadNewestSave relies on this selection to find
    // its file.
    if (CCustomListBoxEntry* first = m_list->GetEntry(0)) {
        m_list->SelectEntry(first, 1);
        CopySelectedName();
    }
}

std::vector<CSaveGameWndEntry*> CCampaignSaveListWnd::Rows() const {
    return ListRows<CSaveGameWndEntry>(m_list);
}

std::string CCampaignSaveListWnd::GetNameField() const {
    return GetFieldText(GetObjId("SaveGames_SaveGames_Tab_Title"));
}

void CCampaignSaveListWnd::CopySelectedName() {
    // The static cast holds because Refresh fills this list with CSaveGameWndEntry rows only.
    auto* row = m_list != nullptr ? static_cast<CSaveGameWndEntry*>(m_list->GetSelectedEntry()) : nullptr;
    SetFieldText(GetObjId("SaveGames_SaveGames_Tab_Title"),
                 row != nullptr && row->GetName() != nullptr ? row->GetName() : "");
}

bool CCampaignSaveListWnd::LoadNewestSave() {
    if (!m_created) {
        Create();
    }
    // Reads the folder again so that saves written since the last listing count, and leaves the
    // newest one selected.
    Refresh();
    auto* row = m_list != nullptr ? static_cast<CSaveGameWndEntry*>(m_list->GetSelectedEntry()) : nullptr;
    if (row == nullptr || row->GetName() == nullptr) {
        return false;
    }
    // An end-of-game save is not resumed.
    if (std::string(row->GetName()).find(GameString("SaveGame", "EndGameSave")) != std::string::npos) {
        return false;
    }
    auto* process = new CLoadGameProcess;
    process->SetArguments(row->GetFolder(), row->GetName());
    GameProcessManager().Attach(ProcessPtr(process));
    // True says that a load process was attached, not that the game has been loaded.
    return true;
}

void CCampaignSaveListWnd::LoadSelected() {
    // The loaded game brings its own campaign: the setup's running one is let go first.
    ReleaseRunningCampaign();
    auto* row = m_list != nullptr ? static_cast<CSaveGameWndEntry*>(m_list->GetSelectedEntry()) : nullptr;
    if (row == nullptr || row->GetName() == nullptr) {
        return;
    }
    auto* process = new CLoadGameProcess;
    process->SetArguments(row->GetFolder(), row->GetName());
    GameProcessManager().Attach(ProcessPtr(process));
    Hide(1);
}

// The event kind selects the case, and the low 16 bits of the code carry the id of the button.
int32_t CCampaignSaveListWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    switch (EventKind(code)) {
    case wevent::EntryActivated:
        CopySelectedName();
        return 1;
    case wevent::ButtonClicked:
        // Despite its id, this button bears the "CancelBtn" text set in Create: it hides the list
        // and queues the campaign screen without loading anything.
        if ((code & 0xFFFF) == GetObjId("SaveGames_Button_Save")) {
            Hide(1);
            QueueCampaignScreen();
        } else if ((code & 0xFFFF) == GetObjId("SaveGames_Done_Button")) {
            LoadSelected();
        }
        return 1;
    default:
        // For other kinds StopsAtScreen decides whether the event is reported as handled here.
        return StopsAtScreen(EventKind(code)) ? 1 : 0;
    }
}

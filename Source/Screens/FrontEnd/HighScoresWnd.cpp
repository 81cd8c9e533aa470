// The high scores screen.
#include "Screens/FrontEnd/HighScoresWnd.h"

#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Galaxy/Galaxy.h"
#include "Online/GameReport.h"
#include "Platform/Os/Paths.h"
#include "Rules/HighScoreFiles.h"
#include "Screens/FrontEnd/FrontEndControls.h"
#include "Screens/FrontEnd/GamePicturePath.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

#include <algorithm>

namespace {
// Shows past games as a ranked list with a panel of details for the chosen row. Show drops the old
// records and calls ReloadHighScores, which reads the report files, sorts the records and builds a
// row for each nonzero score. The screen owns the records in m_records while the rows hold bare
// pointers to them, so the rows must go before the records do. A row's entry data is its place in
// the list, and OnEvent uses it to find the row to show in the panel.
const char* const kScoresTexts = "HighScoresWnd";
} // namespace

CHighScoresWnd* GetHighScoresScreen() {
    return dynamic_cast<CHighScoresWnd*>(FindCreatedScreen("CHighScoresWnd"));
}

CHighScoresEntry::CHighScoresEntry(CCustomListBox* list) : CCustomListBoxEntry(list) {
    SetName("HighScoresEntry");
    LoadPackage(*this, "screens\\HighScoresEntryWnd.dxpack", "High_Scores_Box_List_Entry_Back", {.tooltips = 1});
    SetTint(GetInterfaceColor());
}

// The row borrows the record and does not free it. A null record leaves the fields as they were,
// and GetScore then answers 0.
void CHighScoresEntry::SetRecord(CHighScoreType* record) {
    m_record = record;
    if (record == nullptr) {
        return;
    }
    SetFieldText(GetObjId("High_Scores_Rank_Title"), record->rankText.c_str());
    SetFieldText(GetObjId("High_Scores_Race_Title"), record->leaderName.c_str());
    SetFieldText(GetObjId("High_Scores_Score_Value"), record->scoreText.c_str());
    SetPictureFrame(GetObjId("High_Scores_Race_Logo"), record->raceLogo.c_str());
    SetTint(record->interfaceColor);
}

// Needs SetRecord first; without a record it does nothing. The rank text is stored in the record
// itself and then copied to the row's field.
void CHighScoresEntry::SetRank(uint32_t rank) {
    if (m_record != nullptr) {
        SetHighScoreRankText(*m_record, rank);
        SetFieldText(GetObjId("High_Scores_Rank_Title"), m_record->rankText.c_str());
    }
}

// ----------------------------------------------------------------------------------------------
CHighScoresWnd::CHighScoresWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("HighScoresWnd");
    SetCreatedScreen("CHighScoresWnd", this);
}

CHighScoresWnd::~CHighScoresWnd() {
    // Torn down with its parent, the screen may have lost its list already.
    if (HoldsWindow(*this, m_list)) {
        // The rows point into m_records, which is destroyed after this body, so they are removed
        // while the records still exist.
        m_list->RemoveAllEntries();
    }
    ForgetCreatedScreen(this);
}

std::string CHighScoresWnd::DefaultScoresFolder(const std::string& baseGamePath) {
    return baseGamePath + "/VornOriel/Data/DefaultHighScores";
}

int32_t CHighScoresWnd::Create() {
    if (m_created) {
        return 0;
    }
    // Set before the work starts, so a later Create returns at once and the package is not loaded
    // twice.
    m_created = true;
    LoadPackage(*this, "screens\\HighScoresWnd.dxpack", "High_Scores_Window", {.tooltips = 1, .fit = BackFit::AtBack});
    SetFieldTexts(*this, kScoresTexts,
                  {{"High_Scores_Diologue_Title", "HighScores"},
                   {"High_Scores_Score_Title", "Score"},
                   {"High_Scores_Galaxy_Title", "GalaxySize"},
                   {"High_Scores_Difficulty_Title", "Difficulty"},
                   {"High_Scores_Length_Title", "GameLength"},
                   {"High_Scores_Morality_Title", "Morality"},
                   {"High_Scores_Date_Title", "DatePlayed"},
                   {"High_Scores_Done_Button", "DoneBtn"}});
    m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("High_Scores_Custom_List_Back")));
    if (m_list != nullptr) {
        // The flag is added to the style the list already has, so the other style bits stay as
        // they are.
        m_list->SetListStyle(m_list->GetListStyle() | customlistflag::ReselectNotifies);
    }
    SetTint(GetInterfaceColor());
    return classEditFieldWin::Create();
}

void CHighScoresWnd::Show() {
    if (!m_created) {
        Create();
    }
    classEditFieldWin::Show();
    // AddHighScore only appends and ReloadHighScores does not clear m_records, so without this
    // step a second showing would list the same games again.
    FreeRecords();
    ReloadHighScores();
}

int32_t CHighScoresWnd::Hide(int32_t alsoParent) {
    FreeRecords();
    return classEditFieldWin::Hide(alsoParent);
}

void CHighScoresWnd::FreeRecords() {
    if (m_list != nullptr) {
        // Rows first, then records: in the other order the rows would be left for a moment with
        // pointers to freed records.
        m_list->RemoveAllEntries();
    }
    m_records.clear();
}

void CHighScoresWnd::AddHighScore(const CPropertyBucket& bucket) {
    auto record = std::make_unique<CHighScoreType>();
    // This has to come before the logo check, which reads the path from the record and writes the
    // accepted one back.
    record->ReadFromBucket(bucket);
    // The logo path comes from a report file: only a picture inside the game's picture folder.
    record->raceLogo = GamePictureOrDefault(record->raceLogo, kDefaultRaceLogo, GameFolders().GetBaseGamePath());
    m_records.push_back(std::move(record));
}

void CHighScoresWnd::ReloadHighScores() {
    IGameFolders& folders = GameFolders();
    const std::string defaults = DefaultScoresFolder(folders.GetBaseGamePath());
    // The scores are written only when the folder was missing and could be created. A folder that
    // already exists is left alone, even if it is empty.
    if (!os::FolderExists(defaults) && os::CreateFolders(defaults)) {
        // The first showing after install writes the shipped scores.
        WriteDefaultHighScores(folders.GetBaseGamePath());
    }
    // Without a galaxy no file is read, so after Show has cleared the records the list stays
    // empty.
    if (GameView::Galaxy() != nullptr) {
        ReadHighScoreFiles(defaults + "/*.xml");
        const std::string user = folders.GetUserGameFolder();
        if (!user.empty()) {
            ReadHighScoreFiles(user + "/SandboxGames/*.xml");
            ReadHighScoreFiles(user + "/Larkmoor/*.xml");
        }
    }
    if (m_list == nullptr) {
        return;
    }
    m_list->RemoveAllEntries();
    // Highest first; equal scores keep the order they were read in.
    std::vector<CHighScoreType*> listed;
    for (const auto& record : m_records) {
        // A record with score 0 stays in m_records but gets no row.
        if (record->score != 0) {
            listed.push_back(record.get());
        }
    }
    std::stable_sort(listed.begin(), listed.end(), [](const CHighScoreType* a, const CHighScoreType* b) {
        // The scores are compared as unsigned numbers, so -1 would count as 4294967295 and come
        // first.
        return static_cast<uint32_t>(a->score) > static_cast<uint32_t>(b->score);
    });
    // m_maximumRows starts at SIZE_MAX, which cuts nothing; a smaller value keeps the best scores
    // because the cut follows the sort.
    if (listed.size() > m_maximumRows) {
        listed.resize(m_maximumRows);
    }
    int32_t count = 0;
    for (CHighScoreType* record : listed) {
        auto* row = new CHighScoresEntry(nullptr);
        // Entry data runs 0, 1, 2 from the top; OnEvent compares it with the event's p1.
        row->SetEntryData(count++);
        row->SetRecord(record);
        m_list->AppendEntry(row, 0, 0);
    }
    m_list->Layout();
    // Ranks follow the row order, so equal scores get different ranks: 900, 700, 700 become 1, 2,
    // 3.
    RenumberRanks();
    if (CCustomListBoxEntry* first = m_list->GetEntry(0)) {
        m_list->SelectEntry(first, 1);
        ShowDetails(static_cast<CHighScoresEntry*>(first));
    }
}

std::vector<CHighScoresEntry*> CHighScoresWnd::Rows() const {
    return ListRows<CHighScoresEntry>(m_list);
}

void CHighScoresWnd::RenumberRanks() {
    uint32_t rank = 1;
    for (CHighScoresEntry* row : Rows()) {
        row->SetRank(rank++);
    }
}

// Copies the row's record into the panel. With a null row, or a row without a record, the panel
// keeps what it showed before.
void CHighScoresWnd::ShowDetails(CHighScoresEntry* row) {
    const CHighScoreType* record = row != nullptr ? row->GetRecord() : nullptr;
    if (record == nullptr) {
        return;
    }
    SetFieldText(GetObjId("High_Scores_Race_Title"), record->raceName.c_str());
    SetFieldText(GetObjId("High_Scores_Score_Value"), record->scoreText.c_str());
    SetFieldText(GetObjId("High_Scores_Galaxy_Value"), record->galaxySizeText.c_str());
    SetFieldText(GetObjId("High_Scores_Difficulty_Value"), record->difficultyText.c_str());
    SetFieldText(GetObjId("High_Scores_Length_Value"), record->gameLengthText.c_str());
    SetFieldText(GetObjId("High_Scores_Morality_Value"), record->alignmentText.c_str());
    SetFieldText(GetObjId("High_Scores_Date_Value"), record->dateText.c_str());
    SetPictureFrame(GetObjId("High_Scores_Race_Logo"), record->raceLogo.c_str());
}

int32_t CHighScoresWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam /*p2*/) {
    switch (EventKind(code)) {
    case wevent::EntryActivated:
        for (CHighScoresEntry* row : Rows()) {
            if (row->GetEntryData() == static_cast<int32_t>(p1)) {
                ShowDetails(row);
            }
        }
        return 1;
    case wevent::ButtonClicked:
        // The low 16 bits of the code hold the control's id; EventKind gives the kind of event
        // from the same value.
        if ((code & 0xFFFF) == GetObjId("High_Scores_Done_Button")) {
            Hide(1);
            QueueTitleScreen();
        }
        return 1;
    case wevent::FieldChanged:
    case wevent::LeftDoubleClick:
        return 1;
    default:
        return StopsAtScreen(EventKind(code)) ? 1 : 0;
    }
}

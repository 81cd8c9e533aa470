// The tutorial chooser.
#include "Screens/FrontEnd/TutorialWnd.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/IniSettings.h"
#include "Foundation/SoundManager.h"
#include "Galaxy/Galaxy.h"
#include "Screens/FrontEnd/FrontEndControls.h"
#include "Screens/FrontEnd/FrontEndPictures.h"
#include "Screens/FrontEnd/FrontEndSounds.h"
#include "Screens/FrontEnd/GamePicturePath.h"
#include "Screens/FrontEnd/TitleWnd.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellState.h"
#include "Window/BinkMovieWin.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

namespace {
// Lists the tutorials that have a movie and plays the chosen one, either in a window of the screen
// with its transcript or full screen through the queue. Show makes sure Create has run, because
// Create finds the list and movie windows that filling and playing depend on. Each row holds a
// copy of its record, and playback takes the movie name and transcript from the row. Button clicks
// pass from OnEvent through the click table to the handlers bound in Create. PlaySelected mutes
// the music and Close unmutes it.
const char* const kTutorialTexts = "TutorialWnd";
constexpr double kTutorialFrameRate = 30.0;

SoundManager* TutorialSound() {
    return Shell().sound.get();
}

IniSettings& TutorialPrefs() {
    return GameFolders().Preferences();
}

// A movie name from a tutorial file names a movie, never a path.
bool IsTutorialMovieName(const std::string& name) {
    // The colon rules out drive prefixes, and ".." is refused anywhere, so "Intro" passes while
    // "C:Intro" and "Part..2" fail. An empty name fails too, which spares callers a separate test
    // for a missing movie.
    return !name.empty() && name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
}
} // namespace

// ----------------------------------------------------------------------------------------------
CTutorialEntryWnd::CTutorialEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("UpgradeEntryWnd");
    LoadPackage(*this, "screens\\TutorialEntryWnd.dxpack", "Totorial_Entry_Back", {.cache = layoutCache});
    SetTint(GetInterfaceColor());
}

void CTutorialEntryWnd::SetRecord(const TutorialRecord& record) {
    // The row copies the record, so the strings GetMovie and GetTranscript refer to stay valid
    // even if the table grows and moves its elements.
    m_record = record;
    SetFieldText(GetObjId("Totorial_Entry_Title"), m_record.title.c_str());
    SetFieldText(GetObjId("Totorial_Descrtiption_Title"), m_record.description.c_str());
    // The picture path comes from a tutorial file: only a picture inside the game's folders.
    std::string image = m_record.image;
    // rfind with position 0 is a starts-with test. One leading ".\" or "./" is dropped, so
    // "./gfx/a.png" becomes "gfx/a.png" before it is looked up under the base game path.
    if (image.rfind(".\\", 0) == 0 || image.rfind("./", 0) == 0) {
        image.erase(0, 2);
    }
    const std::string picture = GamePictureOrDefault(image, "", GameFolders().GetBaseGamePath());
    SetPictureFrame(GetObjId("Totorial_Entry_Image"), picture.c_str());
    Refresh();
}

int32_t CTutorialEntryWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    switch (EventKind(code)) {
    case wevent::LeftClick:
    case wevent::ButtonClicked:
    case wevent::StaticClicked:
        InterfaceHooks().PlaySound(kMenuClickSound);
        // Clicking the row that is already selected still makes the sound but does not select it
        // again.
        if (CCustomListBox* list = GetList(); list != nullptr && IsSelected() == 0) {
            list->SelectEntry(this, 1);
        }
        return 1;
    case wevent::ButtonDoubleClicked:
        // This path queues the movie whatever the FullScreen preference says. The
        // EntryDoubleClicked event handled in CTutorialWnd::OnEvent goes through PlaySelected,
        // which follows the preference.
        if (IsTutorialMovieName(m_record.movie)) {
            QueueMovie(m_record.movie.c_str());
            if (SoundManager* sound = TutorialSound()) {
                sound->SetEventMusicMode(true);
            }
        }
        return 1;
    default:
        return CCustomListBoxEntry::OnEvent(sender, code, p1, p2);
    }
}

// ----------------------------------------------------------------------------------------------
CTutorialWnd::CTutorialWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("TutorialWnd");
    // Registered before Create loads the package, since Create then looks for a BinkMovieWin by
    // name among its windows.
    if (MWinEditFields* controls = GetControlSet()) {
        RegisterMovieWindowType(*controls);
    }
    m_fullScreen = TutorialPrefs().GetInt("Tutorials", "FullScreen", 0) != 0;
    // The tutorial files are read once per run, the first time the chooser is made.
    LoadTutorialList();
}

CTutorialWnd::~CTutorialWnd() {
    // Torn down with its parent, the screen may have lost its list already.
    if (HoldsWindow(*this, m_list)) {
        m_list->RemoveAllEntries();
    }
}

int32_t CTutorialWnd::Create() {
    // A second call answers 0 without loading the package again, so a caller may run Create itself
    // or leave it to Show.
    if (m_created) {
        return 0;
    }
    m_created = true;
    LoadPackage(*this, "screens\\TutorialWnd.dxpack", "Totorial_Screen_Back", {.tooltips = 1, .fit = BackFit::AtBack});
    // The names are resolved to controls, so the package must be loaded first. The handlers
    // capture this, which holds because the table is a member and goes away with the screen.
    m_clicks.Resolve(*this, {{"Totorial_Back_Button",
                              [this] {
                                  Close();
                                  // The title screen may not exist at this point; it is then
                                  // queued for creation instead of shown.
                                  if (CTitleWnd* title = GetTitleScreen()) {
                                      title->Show();
                                  } else {
                                      QueueTitleScreen();
                                  }
                              }},
                             {"Totorial_Play_Button", [this] { PlaySelected(true); }},
                             {"Totorial_All_Button", [this] { PlayAll(); }},
                             {"Totorial_Fullscreen_Checkbox", [this] { SetFullScreen(!m_fullScreen); }}});
    SetPictureIfFound(*this, GetObjId("Totorial_Screen_Back"), "./Velmora/gfx/TitleBack.png");
    SetFieldTexts(*this, kTutorialTexts,
                  {{"Totorial_Title", "Title"},
                   {"Totorial_Play_Button", "Play"},
                   {"Totorial_All_Button", "PlayAll"},
                   {"Totorial_Back_Button", "Back"},
                   {"Quarterly_Show_Title", "FullScreen"}});
    SetFieldChecked(GetObjId("Totorial_Fullscreen_Checkbox"), m_fullScreen ? 1 : 0);
    // The cast gives null when the field is missing or of another type. FillList and PlaySelected
    // check for that, so the screen still opens without its list.
    m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Totorial_GridList_Back")));
    if (m_list != nullptr) {
        // FillList allocates the rows with new and never deletes them; the list is made their
        // owner here.
        m_list->SetOwnsEntries(1);
    }
    m_movie = dynamic_cast<BinkMovieWin*>(FindByName("Totorial_Bink_Window"));
    SetFieldFormattedText(GetObjId("Totorial_Text_Back"), "");
    SetTint(GetInterfaceColor());
    return classEditFieldWin::Create();
}

void CTutorialWnd::Show() {
    if (!m_created) {
        Create();
    }
    // Clears the transcript left by a movie from an earlier showing.
    SetFieldFormattedText(GetObjId("Totorial_Text_Back"), "");
    FillList();
    classEditFieldWin::Show();
}

void CTutorialWnd::FillList() {
    // The rows are built once per screen, so records added to the table later do not appear here.
    // Without a list the flag stays false.
    if (m_filled || m_list == nullptr) {
        return;
    }
    m_filled = true;
    const std::vector<TutorialRecord>& table = TutorialTable();
    for (size_t j = 0; j < table.size(); ++j) {
        if (table[j].movie.empty()) {
            continue;
        }
        auto* row = new CTutorialEntryWnd(m_list, nullptr);
        row->SetRecord(table[j]);
        // The entry data is the index in the table, not the row number, because records without a
        // movie are skipped. If only records 0 and 2 have movies, rows 0 and 1 carry 0 and 2.
        row->SetEntryData(static_cast<int32_t>(j));
        m_list->AppendEntry(row, 0, 0);
    }
    m_list->Layout();
    m_list->SetTint(GetTintColor());
}

std::vector<CTutorialEntryWnd*> CTutorialWnd::Rows() const {
    return ListRows<CTutorialEntryWnd>(m_list);
}

std::string CTutorialWnd::GetTranscriptText() const {
    return GetFieldText(GetObjId("Totorial_Text_Back"));
}

void CTutorialWnd::Close() {
    if (m_movie != nullptr) {
        m_movie->Close();
    }
    if (SoundManager* sound = TutorialSound()) {
        sound->SetMusicMuted(false);
        if (!sound->IsMusicPlaying()) {
            sound->PlaySound("QJ_MainTheme");
        }
    }
    Hide(1);
}

// Runs when a movie ends or is skipped; unlike Close, it keeps the chooser on screen for another
// choice.
void CTutorialWnd::StopMovie() {
    if (m_movie != nullptr) {
        m_movie->Close();
    }
    SetFieldFormattedText(GetObjId("Totorial_Text_Back"), "");
}

void CTutorialWnd::PlaySelected(bool closeFirst) {
    if (m_movie == nullptr) {
        return;
    }
    if (SoundManager* sound = TutorialSound()) {
        sound->SetMusicMuted(true);
    }
    m_movie->Close();
    // A full-screen movie may still be running from elsewhere, so it is closed along with the one
    // in this window.
    if (BinkMovieWin* fullscreen = Shell().fullscreenMovie) {
        fullscreen->Close();
    }
    // The unchecked cast relies on the list holding nothing but CTutorialEntryWnd rows, which is
    // what FillList appends. Any other entry type added to this list would break it.
    auto* row = m_list != nullptr ? static_cast<CTutorialEntryWnd*>(m_list->GetSelectedEntry()) : nullptr;
    if (row == nullptr || !IsTutorialMovieName(row->GetMovie())) {
        return;
    }
    if (m_fullScreen) {
        // Close hides the screen without removing its rows, so row is still valid for the lines
        // below.
        if (closeFirst) {
            Close();
        }
        // The movie is queued ahead of the chooser so that the chooser comes back after it.
        QueueMovie(row->GetMovie().c_str());
        QueueTutorialScreen();
        return;
    }
    m_movie->Open(row->GetMovie().c_str(), kTutorialFrameRate, 0, 1);
    SetFieldFormattedText(GetObjId("Totorial_Text_Back"), row->GetTranscript().c_str());
}

void CTutorialWnd::PlayAll() {
    for (CTutorialEntryWnd* row : Rows()) {
        if (m_movie == nullptr || !IsTutorialMovieName(row->GetMovie())) {
            continue;
        }
        if (SoundManager* sound = TutorialSound()) {
            sound->SetMusicMuted(true);
        }
        m_movie->Close();
        m_movie->Open(row->GetMovie().c_str(), kTutorialFrameRate, 0, 1);
    }
}

void CTutorialWnd::SetFullScreen(bool on) {
    m_fullScreen = on;
    SetFieldChecked(GetObjId("Totorial_Fullscreen_Checkbox"), on ? 1 : 0);
    // Written at once, so the next chooser constructed starts with this choice.
    TutorialPrefs().SetInt("Tutorials", "FullScreen", on ? 1 : 0);
}

int32_t CTutorialWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    // The low 16 bits of the event code hold the control id that the click table dispatches on;
    // EventKind takes the kind from the same code.
    const uint32_t control = code & 0xFFFF;
    switch (EventKind(code)) {
    case wevent::MovieEnded:
    case wevent::MovieSkipped:
        StopMovie();
        return 1;
    case wevent::EntryDoubleClicked:
        PlaySelected(false);
        return 0;
    case wevent::ButtonClicked:
        InterfaceHooks().PlaySound(kMenuClickSound);
        m_clicks.Dispatch(control);
        return 1;
    default:
        return StopsAtScreen(EventKind(code)) ? 1 : 0;
    }
}

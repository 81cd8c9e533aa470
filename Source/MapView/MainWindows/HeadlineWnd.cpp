// The research headline: its layout and movies, the announcement's texts and Done.
#include "MapView/MainWindows/HeadlineWnd.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationLogo.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/ParseBuffer.h"
#include "Foundation/SoundManager.h"
#include "Galaxy/Galaxy.h"
#include "Foundation/Helpers.h"
#include "Rules/Tech.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/PopupManager.h"
#include "Shell/ShellState.h"
#include "Window/BinkMovieWin.h"
#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"
#include "Window/LayoutPackage.h"

#include <map>

namespace {
// Announces one completed technology with two movies, a sound and a set of texts. The popup
// request hands over the technology through TakePopupRecord, Create loads the layout and looks up
// the controls once, and Refresh then opens the movies and fills the texts from m_tech and the
// viewing player. Refresh silences the music and only the Done button in OnEvent lets it play
// again, so the two belong together. The technology is a borrowed pointer that must stay valid
// while the window can refresh. Movies that cannot be opened fall back to a more general file.
const char* const kHeadlineLayout = "screens\\HeadlineWnd.dxpack";
const char* const kHeadlineTexts = "HeadlineWnd";
const char* const kHeadlineBackdrop = "Gfx/NewsRobotBG00.png";
const char* const kDefaultTechMovie = "nanometal0";
constexpr double kHeadlineFrameRate = 30.0;
constexpr uint32_t kNoHeadlineControl = 0xFFFF;
constexpr uint32_t kMovieNotice = 0x0400, kMovieEnded = 0x0401;
constexpr int32_t kMovieOpened = 0;

// Looked up at each use and may be null; the logo and the name tokens are then skipped.
const classCivilization* HeadlinePlayer() {
    return GameView::Civ(GetViewingPlayer());
}

std::string CivilizationTitle(const classCivilization& civ) {
    return civ.displayName.empty() ? civ.name : civ.displayName;
}

// A borrowed pointer, null when the shell has no sound manager, so callers test it.
SoundManager* HeadlineSound() {
    return Shell().sound.get();
}
} // namespace

CHeadlineWnd::CHeadlineWnd(MWin* parent) : classEditFieldWin(parent) {
    // The movie window type has to be known to the control set before Create loads the layout,
    // whose two movie fields are expected to be BinkMovieWin objects.
    if (MWinEditFields* controls = GetControlSet()) {
        RegisterMovieWindowType(*controls);
    }
    SetName("HeadlineWnd");
}

CHeadlineWnd::~CHeadlineWnd() = default;

classEditFieldWin* CreateHeadlineWnd(MWin* parent) {
    return new CHeadlineWnd(parent);
}

// Only the technology is taken over; a request without one clears the previous announcement's.
bool CHeadlineWnd::TakePopupRecord(CMessageData* /*message*/, const PopupRequest& request) {
    SetTechnology(request.Tech);
    return false;
}

std::string CHeadlineWnd::RobotMovieVariant(const std::string& movie, int32_t alignment) {
    // Both ends of the middle band are neutral: 39 gives "_Evil.bik", 40 and 60 give
    // "_Neutral.bik", 61 gives "_Good.bik". Whether such a file exists is not tested here;
    // OpenRobotMovie finds out by opening it.
    const char* band = alignment < 40 ? "_Evil.bik" : alignment <= 60 ? "_Neutral.bik" : "_Good.bik";
    return movie + band;
}

std::string CHeadlineWnd::TechMovieFile(const classTech* tech) {
    std::string name = tech != nullptr ? tech->model : std::string();
    // The name comes from the technology data: only a plain name inside the movie folder is opened.
    if (name.empty() || !IsPlainFileName(name + ".bik")) {
        name = kDefaultTechMovie;
    }
    return "Movies/techs/" + name + ".bik";
}

int32_t CHeadlineWnd::Create() {
    if (!m_layoutLoaded) {
        m_layoutLoaded = true;
        LoadPackage(*this, kHeadlineLayout, nullptr, {.tooltips = 1});
        // Null when the field is missing or of another type; the two opening methods then return
        // without a movie.
        m_techMovie = dynamic_cast<BinkMovieWin*>(GetField(GetObjId("Headline_Bink_Window")));
        m_robotMovie = dynamic_cast<BinkMovieWin*>(GetField(GetObjId("Headline_Robot_Bink")));
        m_doneId = GetObjId("Headline_Button_6");
        if (MWin* done = GetField(m_doneId)) {
            done->SetText(GameString(kHeadlineTexts, "DoneBtn"));
        }
        m_improvementsId = GetObjId("Headline_Improvments_Back");
        m_descriptionId = GetObjId("Headline_Description_Back");
        m_screenBackId = GetObjId("Headline_Screen_Back");
        // The backdrop stays blank until Refresh sets it.
        SetPictureFrame(m_screenBackId, nullptr);
        m_logoId = GetObjId("Headline_Race_Logo");
        m_techNameId = GetObjId("Headline_Tech_Name_Title");
        m_tickerId = GetObjId("Headline_Ticker_Title");
        m_mainTitleId = GetObjId("Headline_Main_Title");
        m_networkId = GetObjId("Headline_Network_Title");
    }
    return classEditFieldWin::Create();
}

void CHeadlineWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    // The logo and network title are set through ids that hold 0xFFFF until Create has run, so the
    // window is created first if need be.
    if (IsCreated() == 0) {
        Create();
    }
    SetTint(GetInterfaceColor());
    if (const classCivilization* player = HeadlinePlayer()) {
        const std::string logo = CivilizationLogoPicture(player);
        SetPictureFrame(m_logoId, logo.empty() ? nullptr : logo.c_str());
    }
    SetFieldText(m_networkId, GameString(kHeadlineTexts, "NetworkTitle"));
    // The base class comes last, after the tint and the fields have been set.
    classEditFieldWin::ApplyTint();
}

void CHeadlineWnd::OpenRobotMovie() {
    // Cleared first, so each early return leaves the record saying that no movie was opened.
    m_openedRobot.clear();
    if (m_robotMovie == nullptr) {
        return;
    }
    const classCivilization* player = HeadlinePlayer();
    const std::string base = player != nullptr ? player->robotMovie : std::string();
    m_robotMovie->Show();
    if (IsPlainFileName(base + ".bik")) {
        const int32_t alignment = player->alignmentScore;
        // The alignment variant is tried before the plain movie. With base "bot" and alignment 75
        // the order is "Movies/bot_Good.bik", then "Movies/bot.bik"; the first that opens ends the
        // search.
        for (const std::string& file :
             {"Movies/" + RobotMovieVariant(base, alignment), "Movies/" + base + std::string(".bik")}) {
            if (m_robotMovie->Open(file.c_str(), kHeadlineFrameRate, 0, 0) == kMovieOpened) {
                m_openedRobot = file;
                return;
            }
        }
    }
    // Reached when no file opened: the movie window shown above is hidden again instead of
    // standing empty.
    m_robotMovie->Hide(1);
}

void CHeadlineWnd::OpenTechMovie() {
    m_openedTech.clear();
    if (m_techMovie == nullptr || m_tech == nullptr) {
        return;
    }
    // The movie of an earlier announcement is closed before the next one is opened in the same
    // window.
    m_techMovie->Close();
    const std::string file = TechMovieFile(m_tech);
    if (m_techMovie->Open(file.c_str(), kHeadlineFrameRate, 1, 0) == kMovieOpened) {
        m_openedTech = file;
        return;
    }
    DebugMessage("Could not play model for tech %s", m_tech->displayName.c_str());
    // The name was acceptable but the file did not open, so the default movie takes its place. If
    // that fails too, m_openedTech stays empty and the texts are still shown.
    const std::string fallback = std::string("Movies/techs/") + kDefaultTechMovie + ".bik";
    if (m_techMovie->Open(fallback.c_str(), kHeadlineFrameRate, 1, 0) == kMovieOpened) {
        m_openedTech = fallback;
    }
}

void CHeadlineWnd::Refresh() {
    if (SoundManager* sound = HeadlineSound()) {
        sound->SilenceMusic(true);
    }
    InterfaceHooks().PlaySound("DISC");
    SetPictureFrame(m_screenBackId, kHeadlineBackdrop);
    OpenRobotMovie();
    // Stays empty without a technology, so the main title is blanked instead of keeping the last
    // announcement's.
    std::string mainTitle;
    if (m_tech != nullptr) {
        OpenTechMovie();
        // What the technology grants and unlocks for the player: abilities, modules, ships,
        // improvements, components, technologies, tactics and mining base modules.
        std::string granted;
        // Without a galaxy the text stays empty, and setting it clears what an earlier technology
        // left in the field.
        if (const classGalaxy* galaxy = GameView::Galaxy()) {
            galaxy->BuildTechUnlockText(granted, m_tech);
        }
        SetFieldFormattedText(m_improvementsId, granted.c_str());
        // A working copy: the tokens are replaced in it, and the technology keeps its description
        // with the tokens for the next reader.
        std::string description = m_tech->description;
        if (const classCivilization* player = HeadlinePlayer()) {
            // Each token in the description is exchanged for the player's own value, so
            // "[YOURHOMEWORLD]" becomes the homeworld's name. A null possessive is turned into ""
            // because a std::string must not be built from a null pointer.
            const std::map<std::string, std::string> names = {
                {"[YOUREMPIRENAME]", CivilizationTitle(*player)},
                {"[YOURLEADERNAME]", player->raceLeader},
                {"[YOURSHORTCIVNAME]", player->shortEmpireName},
                {"[YOURHOMEWORLD]", player->homeworld},
                {"[LEADERHISHER]", player->GetLeaderPossessive() != nullptr ? player->GetLeaderPossessive() : ""},
            };
            ParseBuffer buffer;
            buffer.SetText(description.c_str());
            buffer.ReplaceTokens(names);
            // The same null guard applies to the buffer's result.
            description = buffer.GetBuffer() != nullptr ? buffer.GetBuffer() : "";
        }
        SetFieldFormattedText(m_descriptionId, description.c_str());
        SetFieldText(m_techNameId, m_tech->displayName.c_str());
        SetFieldText(m_tickerId, GameString(kHeadlineTexts, "ResearchComplete"));
        mainTitle = FormatText("%s %s", m_tech->displayName, std::string(GameString(kHeadlineTexts, "Perfected")));
    }
    SetFieldText(m_mainTitleId, mainTitle.c_str());
}

int32_t CHeadlineWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    const uint32_t control = code & 0xFFFF;
    switch (kind) {
    // Movie events are acknowledged and nothing more: the end of a movie does not close the
    // headline, which waits for Done.
    case kMovieNotice:
    case kMovieEnded:
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
        return 1;
    case wevent::ButtonClicked:
        if (control == m_doneId && m_doneId != kNoHeadlineControl) {
            InterfaceHooks().PlaySound("Click1");
            Hide(1);
            // Undoes the silence set by Refresh, then turns on the event music mode.
            if (SoundManager* sound = HeadlineSound()) {
                sound->SilenceMusic(false);
                sound->SetEventMusicMode(true);
            }
        }
        return 1;
    default:
        return 0;
    }
}

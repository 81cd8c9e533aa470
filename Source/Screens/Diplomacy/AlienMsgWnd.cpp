// The message window of other civilizations.
#include "Screens/Diplomacy/AlienMsgWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Foundation/SoundManager.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Screens/Planets/PlanetScreenCommon.h"
#include "Shell/MessageData.h"
#include "Shell/ShellState.h"

#include "Window/BinkMovieWin.h"
#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"

namespace {
// Shows one message from another civilization and deletes it once it is answered. The record has
// to arrive first, through TakePopupRecord or SetMessage; Show then creates the window if needed,
// marks the message unanswered and calls Refresh, which fills the fields from the record and from
// the sender's civilization. A click on Done or Speak To runs a handler that ends in Answer, after
// which OnEvent hides the window. Hiding it any other way gives the Done answer from inside Hide,
// so a visible window does not close with a message still pending.
const char* const kAlienTexts = "AlienMsgWnd";
constexpr int32_t kAnswerSpeakTo = 1;
constexpr int32_t kAnswerDone = 2;
} // namespace

CAlienMsgWnd::CAlienMsgWnd(MWin* parent) : classEditFieldWin(parent) {
    if (MWinEditFields* controls = GetControlSet()) {
        // Registered before Create loads the layout, whose portrait field is expected to turn out
        // a BinkMovieWin.
        RegisterMovieWindowType(*controls);
    }
    SetName("AlienMsgWnd");
    Hide(1);
}

// Defined here and not in the header because unique_ptr needs the full CMessageData type to delete
// it, and the header only declares that class.
CAlienMsgWnd::~CAlienMsgWnd() = default;

int32_t CAlienMsgWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    // The layout is loaded once per object: a later Create on a window that is no longer created
    // skips this block and keeps the click table and the portrait pointer found the first time.
    if (!m_layoutLoaded) {
        m_layoutLoaded = true;
        LoadPackage(*this, "screens\\AlienMsgWnd.dxpack", "AlienMsg_Window_Back", {.fit = BackFit::AtOrigin});
        m_clicks.Resolve(*this, {{"AlienMsgWnd_DoneBtn", [this] { Answer(kAnswerDone); }},
                                 {"AlienMsgWnd_SpeakToBtn", [this] {
                                      // The sender must be read before Answer runs, because Answer
                                      // deletes the message. Without a message the slot is -1 and
                                      // no talks are requested, but the answer is still given.
                                      const int32_t senderSlot = m_message != nullptr ? m_message->raceNumber : -1;
                                      classCivilization* human = GameActions::Player();
                                      if (senderSlot != -1 && human != nullptr) {
                                          human->RequestTalks(senderSlot);
                                      }
                                      Answer(kAnswerSpeakTo);
                                  }}});
        m_portrait = dynamic_cast<BinkMovieWin*>(GetField(GetObjId("AlienMsgWnd_AlienPortrait_Image")));
        SetFieldText(GetObjId("AlienMsgWnd_DoneBtn"), GameString(kAlienTexts, "DoneBtn"));
        SetFieldText(GetObjId("AlienMsgWnd_SpeakToBtn"), GameString(kAlienTexts, "SpeakToBtn"));
    }
    return classEditFieldWin::Create();
}

bool CAlienMsgWnd::TakePopupRecord(CMessageData* message, const PopupRequest&) {
    if (message == nullptr) {
        return false;
    }
    SetMessage(message);
    return true;
}

void CAlienMsgWnd::SetMessage(CMessageData* message) {
    // Takes ownership and deletes the message held before, answered or not.
    m_message.reset(message);
}

void CAlienMsgWnd::Show() {
    if (IsCreated() == 0) {
        Create();
    }
    m_answered = false;
    ApplyTint();
    classEditFieldWin::Show();
    Refresh();
}

int32_t CAlienMsgWnd::Hide(int32_t alsoParent) {
    // An already hidden window only passes the call on: no answer is given and the music mode is
    // left alone. The constructor's Hide also comes through here, when there is no message yet.
    if (IsHiddenInTree() != 0) {
        return classEditFieldWin::Hide(alsoParent);
    }
    if (!m_answered && m_message != nullptr) {
        Answer(kAnswerDone);
    }
    const int32_t result = classEditFieldWin::Hide(alsoParent);
    if (SoundManager* sound = Shell().sound.get()) {
        sound->SetEventMusicMode(true);
    }
    return result;
}

void CAlienMsgWnd::ApplyTint() {
    // Applies the player's colour only while a tint is pending, and clears the flag even when
    // there is no player. Refresh runs later in Show and replaces this tint with the sender's
    // colour if the sender is found.
    if (IsTintPending() == 0) {
        return;
    }
    if (IsCreated() == 0) {
        Create();
    }
    if (const classCivilization* human = GameView::Player()) {
        SetTint(human->interfaceColor);
    }
    SetTintPending(0);
}

// Returns true only when the movie window accepted the file, for which Open gives 0. The previous
// portrait is closed before the attempt, so a failed Open leaves none playing; a rejected name
// returns earlier and leaves it untouched. The shown name changes only on success, which lets
// Refresh chain calls as fallbacks.
bool CAlienMsgWnd::OpenPortrait(const std::string& name, bool inMovies) {
    // Names come from race files players make: only plain names are opened.
    if (m_portrait == nullptr || name.empty() || !IsSafeDataPath(name)) {
        return false;
    }
    const std::string path = inMovies ? "Movies\\" + name : name;
    m_portrait->Close();
    if (m_portrait->Open(path.c_str(), 30.0, 1, 1) != 0) {
        return false;
    }
    m_shownPortrait = path;
    return true;
}

void CAlienMsgWnd::Refresh() {
    if (m_message == nullptr) {
        return;
    }
    const int32_t sender = m_message->raceNumber;
    // The slot is range-checked before the lookup. With no civilization found, everything about
    // the sender is skipped and only the message text is written at the end.
    const classCivilization* civ = sender >= 0 && sender < kMaxCivs ? GameView::Civ(sender) : nullptr;
    if (civ != nullptr) {
        m_shownPortrait.clear();
        if (civ->civType == kCivTypeMajor) {
            std::string title;
            FormatString(title, "%s : %s", civ->raceLeader, civ->displayName);
            SetFieldText(GetObjId("AlienMsgWnd_Title_Text"), title.c_str());
            const classCivilization* human = GameView::Player();
            // Relations up to 3 pick the unfriendly movie, 7 and above the friendly one, and 4 to
            // 6 the default. A missing player counts as 5 and so gets the default movie.
            const int32_t relation = human != nullptr ? civ->GetRelation(human->slotIndex) : 5;
            const std::string& movie = relation <= 3   ? civ->unfriendlyTradeMovie
                                       : relation >= 7 ? civ->friendlyTradeMovie
                                                       : civ->defaultTradeMovie;
            // The && chain stops at the first portrait that opens: the trade movie, then the trade
            // portrait, then the general portrait, with the logo as last resort.
            if (!OpenPortrait(movie, true) && !OpenPortrait(civ->defaultTradePortrait, false) &&
                !OpenPortrait(civ->portrait, false)) {
                OpenPortrait(civ->logo, false);
            }
        } else {
            SetFieldText(GetObjId("AlienMsgWnd_Title_Text"), civ->displayName.c_str());
            if (!OpenPortrait(civ->portrait, false)) {
                OpenPortrait(civ->logo, false);
            }
        }
        SetPictureFrame(GetObjId("AlienMsgWnd_Logo_Image"), IsSafeDataPath(civ->logo) ? civ->logo.c_str() : nullptr);
        // The sender's homeworld, by its planet picture when it has a capital.
        const classPlanet* home = GameActions::Civ(civ->slotIndex)->GetCapitalPlanet(0);
        const char* texture = home != nullptr ? home->GetTextureFile() : nullptr;
        if (texture != nullptr && texture[0] != 0 && IsSafeDataPath(texture)) {
            SetPictureFrame(GetObjId("AlienMsgWnd_Homeworld_Image"), PlanetScreenFileName(texture).c_str());
        } else {
            SetPictureFrame(GetObjId("AlienMsgWnd_Homeworld_Image"), nullptr);
        }
        SetTint(civ->interfaceColor);
        // A major sender's message may carry a sound of its own.
        SoundManager* sound = Shell().sound.get();
        if (sender < kMaxMajorCivs && sound != nullptr && !m_message->sound.empty() &&
            sound->HasSound(m_message->sound.c_str())) {
            sound->PlaySound(m_message->sound.c_str());
        }
    }
    SetFieldFormattedText(GetObjId("AlienMsgWnd_Conversation_FText"), m_message->text.c_str());
}

// Both answers have the same effect here, as the value is not used. Dropping the message makes a
// second call harmless to the state: the Hide that follows a button click finds nothing left to
// answer.
void CAlienMsgWnd::Answer(int32_t) {
    if (m_message != nullptr) {
        m_answered = true;
        m_message.reset();
    }
    if (m_portrait != nullptr) {
        m_portrait->Close();
    }
}

int32_t CAlienMsgWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    const uint32_t control = code & 0xFFFF;
    if (kind == wevent::MovieEnded || kind == wevent::MovieSkipped || kind == wevent::MouseMove ||
        kind == wevent::LeftClick || kind == wevent::RightClick) {
        return 1;
    }
    // The pointer's other passing events and left clicks, and the application kinds below them.
    if (kind <= wevent::LeftClick) {
        return 0;
    }
    if (kind != wevent::ButtonClicked) {
        return classEditFieldWin::OnEvent(sender, code, p1, p2);
    }
    if (m_clicks.Has(control)) {
        if (const classGalaxy* galaxy = GameView::Galaxy()) {
            galaxy->PlayAlignmentClick(2);
        }
        m_clicks.Dispatch(control);
    }
    // Reached for every button click, including one from a control not in the click table; in that
    // case Hide itself gives the Done answer.
    Hide(1);
    return 1;
}

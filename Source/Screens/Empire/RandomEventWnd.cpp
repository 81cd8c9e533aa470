// The random event popup: its layout, the event's or message's texts and movie, the answers.
#include "Screens/Empire/RandomEventWnd.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationLogo.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Foundation/ParseBuffer.h"
#include "Foundation/RuntimeRandom.h"
#include "Foundation/SoundManager.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "Graphics/PlanetSceneGraphic.h"
#include "MapView/MainWindows/PopupLayout.h"
#include "MapView/ModelViewWindow.h"
#include "Rules/RandomEvent.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/MessageData.h"
#include "Shell/PopupManager.h"
#include "Shell/ShellState.h"

#include "Rendra/SceneNode.h"
#include "Window/BinkMovieWin.h"
#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

namespace {
// Shows one popup in two modes: a random event with three answers, or a news message that is only
// read. TakePopupRecord picks the mode by storing either a message or an event with its planet,
// and Refresh then fills the controls from that state. OnEvent turns clicks into a checked answer,
// passes it to ApplyCoice and closes through Hide. Hide drops the event, planet and civilization,
// so an answer must be applied before it runs. The event and planet are borrowed pointers, while
// the message belongs to the window.
constexpr const char* kRandomEventTexts = "RandomEventWnd";
constexpr const char* kFallbackMovie = "mini_meanwhile";
constexpr double kEventFrameRate = 30.0;
constexpr uint32_t kEventModelViewType = 12348;
constexpr uint32_t kNoEventControl = 0xFFFF;
constexpr const char* kCheckBoxes[CRandomEventWnd::kChoices] = {"Event_CheckBox_1", "Event_CheckBox_2",
                                                                "Event_CheckBox_3"};
constexpr const char* kOptionTitles[CRandomEventWnd::kChoices] = {"Event_CheckBox_Title_1", "Event_CheckBox_Title_2",
                                                                  "Event_CheckBox_Title_3"};

std::string ReplaceEventTokens(const std::string& text, const std::map<std::string, std::string>& tokens) {
    ParseBuffer buffer;
    buffer.SetText(text.c_str());
    buffer.ReplaceTokens(tokens);
    // A parse buffer without text gives an empty string, since a std::string can't be built from
    // null.
    return buffer.GetBuffer() != nullptr ? buffer.GetBuffer() : "";
}

// A movie named by event data plays only under a plain name; a message may name one in a game
// folder. Anything else plays the fallback.
bool UsableEventMovie(const std::string& name) {
    return IsValidFileName(name.c_str());
}
bool UsableMessageMovie(const std::string& name) {
    return !name.empty() && IsSafeDataPath(name);
}

// The planet view lights the planet from the upper left.
const gfx::Vec3 kEventPlanetLight{1.0f, -1.0f, -1.0f};

void MuteMusic(bool on) {
    // Does nothing when the shell has no sound manager, so callers need no check of their own.
    if (Shell().sound) {
        Shell().sound->SetMusicMuted(on);
    }
}
} // namespace

classEditFieldWin* CreateRandomEventWnd(MWin* parent) {
    return new CRandomEventWnd(parent);
}

CRandomEventWnd::CRandomEventWnd(MWin* parent) : classEditFieldWin(parent) {
    // The movie and model view types are registered before LoadPopupLayout reads the package,
    // because the layout's custom controls are made through these registrations.
    if (MWinEditFields* controls = GetControlSet()) {
        RegisterMovieWindowType(*controls);
        controls->RegisterCustomType(kEventModelViewType, &CreateModelViewControl, nullptr, nullptr, "ModelViewWindow");
    }
    SetName("RandomEventWnd");
    Hide(0);
}

CRandomEventWnd::~CRandomEventWnd() {
    // The last message stays with the window after the popup closes, so it is freed here.
    delete m_message;
}

uint32_t CRandomEventWnd::CheckBoxId(int32_t choice) const {
    // An index outside 0 to 2 gives kNoEventControl, a value OnEvent refuses to match, so an event
    // carrying that id is not taken for an answer.
    return choice >= 0 && choice < kChoices ? GetObjId(kCheckBoxes[choice]) : kNoEventControl;
}

int32_t CRandomEventWnd::Create() {
    // Refresh and ApplyTint call this freely: a window already created returns at once.
    if (IsCreated() != 0) {
        return 0;
    }
    LoadPopupLayout();
    return classEditFieldWin::Create();
}

void CRandomEventWnd::LoadPopupLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // Set before the loading starts, so the package is read once per window even if Create runs
    // again.
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\EventWnd.dxpack", nullptr, {.tooltips = 1});
    FitWindowToBack(*this, "Event_Window_Back");
    // The interface colour's alpha is forced to 255, whatever the setting holds there.
    SetTint(GetInterfaceColor() | 0xFF000000u);
    // The cast gives null when the layout lacks the control or has another type under that name,
    // so each later use of m_movie tests it first. The same holds for m_planetView.
    m_movie = dynamic_cast<BinkMovieWin*>(GetField(GetObjId("Event_Display_Picture")));
    if (m_movie != nullptr) {
        // The news' movies are short: the picture stays beside the text once its movie has ended.
        m_movie->SetHoldLastFrame(true);
        m_movie->Show();
    }
    m_planetView = dynamic_cast<CModelViewWindow*>(GetField(GetObjId("Event_Planet_Picture")));
    if (m_planetView != nullptr) {
        m_planetView->Show();
        m_planetView->SetupCamera();
    }
    for (const char* box : kCheckBoxes) {
        if (auto* button = dynamic_cast<PushButtonWin*>(GetField(GetObjId(box)))) {
            button->SetPushMode(0);
        }
    }
    const uint32_t done = GetObjId("Event_Cancel_Button");
    // Done starts disabled; Refresh sets it again for the mode, and checking an answer enables it.
    SetFieldDisabled(done, 1, 1);
    SetFieldText(done, GameString(kRandomEventTexts, "DoneBtn"));
    SetFieldFormattedText(GetObjId("Event_Details_FText"), "");
    SetFieldFormattedText(GetObjId("Event_MoreDetails_FText"), "");
}

// Amounts are drawn once here and not in Refresh, so a repaint shows the same numbers and
// ApplyCoice applies the ones the player read. A message held from before is neither shown nor
// freed, as m_messageMode decides what Refresh looks at.
void CRandomEventWnd::SetRandomEvent(const classRandomEvent* event, const classPlanet* planet) {
    m_messageMode = 0;
    m_event = event;
    m_planet = planet;
    const classGalaxy* galaxy = GameView::Galaxy();
    // The civilization named in the texts is the planet's owner; with no planet, no galaxy or no
    // owner found it falls back to the player.
    m_civ = planet != nullptr && galaxy != nullptr ? GameView::Civ(planet->GetOwner()) : nullptr;
    if (m_civ == nullptr) {
        m_civ = GameView::Player();
    }
    // The interface's own stream: what the player is shown draws nothing from the game's streams.
    m_amounts = event != nullptr ? DrawRandomEventAmounts(*event, [] { return RuntimeRand(); }) : RandomEventAmounts{};
}

void CRandomEventWnd::SetMessage(CMessageData* message) {
    m_event = nullptr;
    m_planet = nullptr;
    m_civ = nullptr;
    // Being handed the message it already holds must not free it, or the window would go on to
    // show a deleted record. A different one replaces and frees the old.
    if (message != m_message) {
        delete m_message;
        m_message = message;
    }
    m_messageMode = 1;
}

// Returns true when the window has kept the message and will delete it. The event path returns
// false, as nothing changes hands there. A message wins if the request also carries an event.
bool CRandomEventWnd::TakePopupRecord(CMessageData* message, const PopupRequest& request) {
    if (message != nullptr) {
        SetMessage(message);
        return true;
    }
    SetRandomEvent(static_cast<const classRandomEvent*>(request.Event), dynamic_cast<classPlanet*>(request.Planet));
    return false;
}

// Rebuilds the popup from the stored mode. The planet and civilization fill the token map first,
// because the event texts further down are expanded from it. With neither an event nor a message
// set, only the shared parts at the top are updated.
void CRandomEventWnd::Refresh() {
    Create();
    const bool messages = m_messageMode != 0;
    for (int32_t choice = 0; choice < kChoices; ++choice) {
        const uint32_t box = CheckBoxId(choice);
        SetFieldHidden(box, messages ? 1 : 0, 0);
        SetFieldHidden(GetObjId(kOptionTitles[choice]), messages ? 1 : 0, 0);
        // An event starts with no box checked, so the answer to the previous one can't carry over.
        if (!messages) {
            SetFieldChecked(box, 0);
        }
    }
    // A message can be closed at once, but an event keeps Done disabled until OnEvent sees a box
    // checked.
    SetFieldDisabled(GetObjId("Event_Cancel_Button"), messages ? 0 : 1, 1);

    const classGalaxy* galaxy = GameView::Galaxy();
    std::map<std::string, std::string> tokens;
    const uint32_t title = GetObjId("Event_Details_Title");
    const uint32_t logo = GetObjId("Event_Logo_Picture");
    // SetMessage clears the planet, so this branch is reached only for events.
    if (m_planet != nullptr) {
        const classCivilization* owner = galaxy != nullptr ? GameView::Civ(m_planet->GetOwner()) : nullptr;
        const std::string picture = CivilizationLogoPicture(owner);
        SetPictureFrame(logo, picture.empty() ? nullptr : picture.c_str());
        // The month is padded to two digits: month 3 of year 2225 gives the planet's name followed
        // by "- 03 2225". Without a galaxy both numbers are 0.
        SetFieldText(title, FormatText("%s - %02lu %lu", m_planet->GetName(),
                                       static_cast<uint32_t>(galaxy != nullptr ? galaxy->month : 0),
                                       static_cast<uint32_t>(galaxy != nullptr ? galaxy->year : 0))
                                .c_str());
        tokens["[PLANETNAME]"] = m_planet->GetName();
        ShowEventPlanet();
    } else {
        if (m_planetView != nullptr) {
            m_planetView->RemoveModel();
        }
        // Without a planet nothing names the place: the title and logo are cleared rather than
        // left from the last event or message.
        SetFieldText(title, "");
        SetPictureFrame(logo, nullptr);
        // A message keeps a null civilization, so no name tokens are made for it; its text is
        // shown without token replacement.
        if (!messages) {
            m_civ = GameView::Player();
        }
    }
    // Still null when there is no player, in which case the two name tokens are not added to the
    // map.
    if (m_civ != nullptr) {
        tokens["[CIVNAME]"] = m_civ->displayName;
        tokens["[PLAYERNAME]"] = m_civ->raceLeader;
    }

    const uint32_t description = GetObjId("Event_Details_FText");
    const uint32_t moreDetails = GetObjId("Event_MoreDetails_FText");
    const uint32_t backdrop = GetObjId("Event_Display_Back");
    if (!messages && m_event != nullptr) {
        SetFieldHidden(description, 0, 0);
        SetFieldHidden(GetObjId("Event_Planet_Picture"), 0, 0);
        SetFieldHidden(logo, 0, 0);
        SetFieldHidden(moreDetails, 1, 0);
        SetFieldFormattedText(moreDetails, "");
        // These arrays, the option texts below and the check box names share one order: good,
        // neutral, evil. The index is also the choice given to ApplyCoice, so checking the second
        // box (1) applies the neutral answer. Reordering one array alone would pair a text with
        // another answer's effect.
        const int32_t values[kChoices] = {m_amounts.good, m_amounts.neutral, m_amounts.evil};
        const int32_t changes[kChoices] = {m_event->goodPopChange, m_event->neutralPopChange, m_event->evilPopChange};
        const char* const valueTokens[kChoices] = {"[GOODVALUE]", "[NEUTRALVALUE]", "[EVILVALUE]"};
        const char* const changeTokens[kChoices] = {"[GOODPOPCHANGE]", "[NEUTRALPOPCHANGE]", "[EVILPOPCHANGE]"};
        for (int32_t i = 0; i < kChoices; ++i) {
            tokens[valueTokens[i]] = FormatText("%ld", values[i]);
            tokens[changeTokens[i]] = FormatText("%ld", changes[i]);
        }
        if (m_movie != nullptr) {
            m_movie->Show();
            const std::string& image = m_event->image;
            // An image name that fails the check is never opened; the fallback movie plays
            // instead.
            m_movie->Open(UsableEventMovie(image) ? image.c_str() : kFallbackMovie, kEventFrameRate, 0, 1);
        }
        SetFieldFormattedText(description, ReplaceEventTokens(m_event->description, tokens).c_str());
        const std::string* options[kChoices] = {&m_event->goodOption, &m_event->neutralOption, &m_event->evilOption};
        for (int32_t i = 0; i < kChoices; ++i) {
            // Option texts may hold the same tokens as the description, so they are expanded from
            // the same map.
            SetFieldText(GetObjId(kOptionTitles[i]), ReplaceEventTokens(*options[i], tokens).c_str());
        }
        SetFieldHidden(backdrop, 0, 0);
    } else if (messages && m_message != nullptr) {
        SetFieldHidden(moreDetails, 0, 0);
        SetFieldHidden(description, 1, 0);
        SetFieldHidden(GetObjId("Event_Planet_Picture"), 1, 0);
        SetFieldHidden(logo, 1, 0);
        SetFieldHidden(backdrop, 1, 0);
        if (m_movie != nullptr) {
            const std::string movie = m_message->pictureFile;
            // The name is tested before Open is called, so an unusable one is not tried. A nonzero
            // result from Open also leads to the fallback movie.
            if (!UsableMessageMovie(movie) || m_movie->Open(movie.c_str(), kEventFrameRate, 0, 1) != 0) {
                m_movie->Open(kFallbackMovie, kEventFrameRate, 0, 1);
            }
            // Music is muted only if a movie did open, which may be the fallback. Hide brings the
            // music back.
            if (m_movie->IsOpen()) {
                MuteMusic(true);
            }
        }
        // Replaces the empty title set above for a popup without a planet.
        SetFieldText(title, m_message->caption.c_str());
        SetFieldFormattedText(moreDetails, m_message->text.c_str());
    }
    classEditFieldWin::Refresh();
}

// Needs a planet, which Refresh checks before the call. The graphic is built in the view's own
// scene, lit, handed to the view and then released here.
void CRandomEventWnd::ShowEventPlanet() {
    if (m_planetView == nullptr) {
        return;
    }
    // The planet as the map draws it (its surface, population lights and clouds, its moon or ring):
    // it shows whether or not a galaxy map exists.
    PlanetSceneLook look;
    // The graphic and the view's light use the same direction, so the two agree on which side of
    // the planet is lit.
    look.lightDirection = kEventPlanetLight;
    ISceneNode* graphic = CreatePlanetSceneGraphic(m_planetView->GetScene(), *m_planet, look);
    if (graphic == nullptr) {
        // Without a graphic the old model is removed, or the previous event's planet would stay on
        // show.
        m_planetView->RemoveModel();
        return;
    }
    // Lit by its star's light, coloured by its owner.
    const classStar* star = m_planet->GetStar();
    // A planet without a star is lit in plain white.
    const std::array<float, 4> light =
        star != nullptr ? star->GetLightColour() : std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f};
    m_planetView->SetLight(kEventPlanetLight, gfx::Color{light[0], light[1], light[2], light[3]});
    m_planetView->SetModel(graphic);
    // Gives up the reference held here, and only after SetModel has been handed the graphic.
    graphic->Release();
}

void CRandomEventWnd::ApplyTint() {
    // Recolours only when a tint is pending and clears the mark afterwards, so repeated calls cost
    // nothing.
    if (IsTintPending() == 0) {
        return;
    }
    Create();
    SetTint(GetInterfaceColor() | 0xFF000000u);
    SetTintPending(0);
}

// Returns the lowest checked index. OnEvent keeps at most one box checked, so the order of the
// search doesn't matter after a click.
int32_t CRandomEventWnd::CheckedChoice() const {
    for (int32_t choice = 0; choice < kChoices; ++choice) {
        if (IsFieldChecked(CheckBoxId(choice)) != 0) {
            return choice;
        }
    }
    return -1;
}

// Applies the answer but doesn't close the popup. It must run before Hide, which clears m_event;
// called after that, or in message mode, it only logs and returns.
void CRandomEventWnd::ApplyCoice(int32_t choice) {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (m_event == nullptr || galaxy == nullptr) {
        DebugMessage("CRandomEventWnd::ApplyCoice called with no random event");
        return;
    }
    // The choice is carried out on the running galaxy and the event's planet.
    ApplyRandomEventChoice(*GameActions::Galaxy(), *m_event,
                           m_planet != nullptr ? GameActions::Planet(m_planet->GetId()) : nullptr, choice, m_amounts);
}

void CRandomEventWnd::CloseMovie() {
    if (m_movie != nullptr) {
        m_movie->Close();
    }
}

int32_t CRandomEventWnd::Hide(int32_t alsoParent) {
    // A hidden window returns before anything is cleared, so an event set while the popup is
    // hidden survives another Hide call.
    if ((GetFlags() & wflag::Hidden) != 0) {
        return 0;
    }
    // However the popup goes (Done, a double click or the queue clearing), the music comes back.
    MuteMusic(false);
    CloseMovie();
    // The event is answered or dropped: nothing of the game stays named by a closed popup.
    m_event = nullptr;
    m_planet = nullptr;
    m_civ = nullptr;
    return classEditFieldWin::Hide(alsoParent);
}

int32_t CRandomEventWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    // The low 16 bits of the code hold the id of the control that sent the event.
    const uint32_t id = code & 0xFFFFu;
    switch (kind) {
    // These are answered with 1 and no action, so the end of a movie or a click on the background
    // doesn't close the popup.
    case wevent::MovieEnded:
    case wevent::MovieSkipped:
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
        return 1;
    case wevent::ButtonClicked:
    case wevent::ButtonDoubleClicked:
        break;
    default:
        return 0;
    }
    int32_t clicked = -1;
    for (int32_t choice = 0; choice < kChoices; ++choice) {
        if (id == CheckBoxId(choice) && id != kNoEventControl) {
            clicked = choice;
        }
    }
    if (kind == wevent::ButtonClicked) {
        if (clicked >= 0) {
            // The boxes act as one group: clicking the second sets them to 0, 1, 0. Clicking a
            // checked box leaves it checked, so once an answer is picked one always remains.
            for (int32_t choice = 0; choice < kChoices; ++choice) {
                SetFieldChecked(CheckBoxId(choice), choice == clicked ? 1 : 0);
            }
            SetFieldDisabled(GetObjId("Event_Cancel_Button"), 0, 1);
        } else if (id == GetObjId("Event_Cancel_Button") && id != kNoEventControl) {
            // The answer is applied before Hide drops the event. In message mode Done simply
            // closes the popup.
            if (m_messageMode == 0) {
                const int32_t choice = CheckedChoice();
                if (choice >= 0) {
                    ApplyCoice(choice);
                }
            }
            Hide(1);
        }
        return 1;
    }
    if (kind == wevent::ButtonDoubleClicked) {
        // A double click on an answer applies it and closes at once, without Done. Elsewhere, or
        // in message mode, it is swallowed.
        if (clicked >= 0 && m_messageMode == 0) {
            ApplyCoice(clicked);
            Hide(1);
        }
        return 1;
    }
    return 0;
}

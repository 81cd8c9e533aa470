// The alert popup: its layout, filling from the record, Done and the record's end on hiding.
#include "MapView/MainWindows/AlertWnd.h"

#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Galaxy/Galaxy.h"
#include "Shell/MessageData.h"
#include "Window/WindowEvents.h"
#include "Window/LayoutPackage.h"

namespace {
// Shows one message record at a time and ends it when the window closes. A record comes in through
// SetMessage; Refresh copies its text, picture and caption into the controls whose numbers Create
// looked up. A click on Done reaches OnEvent, which calls Hide, and Hide gives the record its
// result. m_message and m_free change together, so IsFree agrees with whether a record is held.
const char* const kAlertLayout = "screens\\AlertWnd.dxpack";
const char* const kAlertTexts = "AlertWnd";
constexpr uint32_t kNoAlertControl = 0xFFFF;
} // namespace

CAlertWnd::CAlertWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("AlertWnd");
}

CAlertWnd::~CAlertWnd() {
    // A record still held when the window is destroyed is deleted without its OnResult being
    // called.
    delete m_message;
}

classEditFieldWin* CreateAlertWnd(MWin* parent) {
    return new CAlertWnd(parent);
}

bool CAlertWnd::SetMessage(CMessageData* message) {
    if (message == nullptr || m_message != nullptr) {
        return false;
    }
    m_message = message;
    m_free = 0;
    return true;
}

bool CAlertWnd::TakePopupRecord(CMessageData* message, const PopupRequest& /*request*/) {
    return SetMessage(message);
}

int32_t CAlertWnd::Create() {
    // The layout is loaded once; later calls skip it and so leave the filled controls alone.
    if (!m_layoutLoaded) {
        m_layoutLoaded = true;
        LoadPackage(*this, kAlertLayout, "Alert_Window_Back", {.tooltips = 1, .fit = BackFit::AtBack});
        m_textId = GetObjId("Alert_FText");
        m_pictureId = GetObjId("Alert_Picture");
        m_titleId = GetObjId("Alert_Title_Text");
        m_doneId = GetObjId("Alert_Done_Button");
        if (MWin* done = GetField(m_doneId)) {
            done->SetText(GameString(kAlertTexts, "DoneBtn"));
        }
        SetFieldFormattedText(m_textId, "");
        SetPictureFrame(m_pictureId, nullptr);
        SetFieldText(m_titleId, "");
    }
    return classEditFieldWin::Create();
}

void CAlertWnd::Refresh() {
    if (m_message == nullptr) {
        return;
    }
    SetFieldFormattedText(m_textId, m_message->text.c_str());
    SetPictureFrame(m_pictureId, m_message->pictureFile);
    SetFieldText(m_titleId, m_message->caption.c_str());
}

int32_t CAlertWnd::Hide(int32_t alsoParent) {
    // A hidden window leaves its record untouched, so one taken while hidden waits until the
    // window has been shown and hidden again.
    if ((GetFlags() & wflag::Hidden) != 0) {
        return 0;
    }
    const int32_t result = classEditFieldWin::Hide(alsoParent);
    if (m_message != nullptr) {
        // Forgotten before its action runs, so an action that offers another alert finds the window free.
        CMessageData* message = m_message;
        m_message = nullptr;
        m_free = 1;
        message->OnResult(std::string(), kAnswerOk);
        delete message;
    }
    return result;
}

int32_t CAlertWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    if (kind < wevent::MouseMove || kind > wevent::ButtonClicked) {
        return 0;
    }
    const uint32_t control = code & 0xFFFF;
    // Until Create runs m_doneId is 0xFFFF, a value the masked control number can also have, so
    // the last test keeps such an event from counting as Done.
    if (kind == wevent::ButtonClicked && control == m_doneId && m_doneId != kNoAlertControl) {
        if (classGalaxy* galaxy = GameActions::Galaxy()) {
            // Both flushes come before Hide, so they are finished when the record's action runs.
            galaxy->FlushGraphicUpdates();
            galaxy->FlushPlanetInfoUpdates();
        }
        Hide(1);
    }
    switch (kind) {
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
    case wevent::ButtonClicked:
        return 1;
    default:
        return 0;
    }
}

// The message box: its layout, filling from the record, answers and hiding.
#include "Shell/MessageBoxWnd.h"

#include "Core/GameTexts.h"
#include "Foundation/DebugLog.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/MessageData.h"
#include "Window/EntryFieldWin.h"
#include "Window/WindowEvents.h"

#include <string>

namespace {
// Shows one message record at a time in a window built from a layout, and reports the player's
// button press back to that record. SetMessage takes the record over, Refresh copies it into the
// controls, and OnEvent turns a click on either button into Answer followed by Hide. They share
// m_message: whichever step clears it also deletes the record, so a record gets at most one
// answer. Create has to find the controls before Refresh can fill them, and a control pointer left
// null is skipped.
const char* const kMessageBoxLayout = "screens\\MessageBoxWnd.dxpack";
const char* const kMessageBoxTexts = "MessageBoxWnd";
constexpr uint32_t kNoLayoutId = 0xFFFF;
// Bit 0 of the focus flags: the field takes the keyboard focus when its window shows.
constexpr uint32_t kFocusOnShow = 0x1;

void SetButtonText(MWin* button, const char* key) {
    if (button != nullptr) {
        button->SetText(GameString(kMessageBoxTexts, key));
    }
}
} // namespace

CMessageBoxWnd::CMessageBoxWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("MessageBoxWnd");
}

CMessageBoxWnd::~CMessageBoxWnd() {
    delete m_message;
}

classEditFieldWin* CreateMessageBoxWnd(MWin* parent) {
    return new CMessageBoxWnd(parent);
}

// Passing the record already held keeps it alive; a different one, null included, deletes the old
// one first.
void CMessageBoxWnd::SetMessage(CMessageData* message) {
    if (message != m_message) {
        delete m_message;
    }
    m_message = message;
}

int32_t CMessageBoxWnd::Create() {
    if (!m_layoutLoaded) {
        // Set before loading, so a layout that failed is not tried again by a later Create.
        m_layoutLoaded = true;
        if (LoadLayout(kMessageBoxLayout, 1) != 0) {
            DebugMessage("MessageBoxWnd: cannot load %s", kMessageBoxLayout);
        }
        if (MWin* back = FindByName("MessageBox_Back")) {
            // The box is exactly the background picture, where the layout put it.
            const WindowRect r = back->GetRect();
            // A picture at 300,200 to 700,500 makes the box 400 by 300 at 300,200. The picture
            // then moves to 0,0 inside the box, or the offset would count twice.
            SetSize(static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top));
            SetPosition(static_cast<int16_t>(r.left), static_cast<int16_t>(r.top));
            back->SetPosition(0, 0);
        }
        m_titleId = GetObjId("MessageBox_Title");
        m_textId = GetObjId("MessageBox_FText_Container");
        m_pictureId = GetObjId("MessageBox_PictureFrame");
        m_entryId = GetObjId("MessageBox_Entry_Value");
        m_okId = GetObjId("MessageBox_Button_OK");
        m_cancelId = GetObjId("MessageBox_Button_Cancel");
        // The cast gives null when the control is missing or of another type, and the entry steps
        // are then left out.
        m_entry = dynamic_cast<EntryFieldWin*>(GetField(m_entryId));
        // The well the field stands in is a frame of its own: it shows and hides with the field.
        m_entryWell = FindByName("MessageBox_Entry_Value_Well");
        m_ok = GetField(m_okId);
        m_cancel = GetField(m_cancelId);
    }
    return classEditFieldWin::Create();
}

void CMessageBoxWnd::Refresh() {
    if (m_message == nullptr) {
        return;
    }
    const CMessageData& m = *m_message;
    SetFieldText(m_titleId, m.caption.c_str());
    SetFieldFormattedText(m_textId, m.text.c_str());
    if (m.pictureMode != 0) {
        SetPictureFrameTexture(m_pictureId, m.pictureFile, nullptr, 1, 0);
    } else {
        SetPictureFrame(m_pictureId, m.pictureFile);
    }
    if (m_entry != nullptr) {
        // Either a prefilled text or the entry flag brings the field up, so a prompt that starts
        // empty has to set entry.
        if (m.entryText.empty() && m.entry == 0) {
            HideEntry();
        } else {
            m_entry->SetTextString(m.entryText);
            m_entry->SetCaret(static_cast<int32_t>(m.entryText.size()));
            m_entry->SetReplaceAll(1);
            m_entry->SetFocusFlags(m_entry->GetFocusFlags() | kFocusOnShow);
            m_entry->Show();
            if (m_entryWell != nullptr) {
                m_entryWell->Show();
            }
        }
    }
    if (m.noButtons != 0) {
        HideButtons();
        return;
    }
    // In a yes/no box the cancel button carries "Yes" and the OK button "No", so a Yes reaches
    // OnResult as kAnswerCancel.
    if (m.yesNo != 0) {
        SetButtonText(m_cancel, "Yes");
        SetButtonText(m_ok, "No");
        if (m_cancel != nullptr) {
            m_cancel->Show();
        }
    } else {
        if (m_cancel != nullptr) {
            if (m.cancelDone != 0) {
                SetButtonText(m_cancel, "Cancel");
                m_cancel->Show();
            } else {
                m_cancel->Hide(1);
            }
        }
        SetButtonText(m_ok, "Done");
    }
    if (m_ok != nullptr) {
        m_ok->Show();
    }
}

void CMessageBoxWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    // The entry field is only known after Create, and its highlight colour is set below.
    if (IsCreated() == 0) {
        Create();
    }
    const uint32_t color = GetInterfaceColor();
    SetTint(color);
    if (m_entry != nullptr) {
        m_entry->SetHighlightColor(color);
    }
    classEditFieldWin::ApplyTint();
}

void CMessageBoxWnd::Answer(int32_t answer) {
    if (m_message != nullptr) {
        const char* buffer = m_entry != nullptr ? m_entry->GetBuffer() : nullptr;
        // Copied before the answer runs, so the record gets the typed text whatever happens to the
        // field's buffer meanwhile.
        const std::string entryText = buffer != nullptr ? buffer : "";
        // The record is forgotten before its answer runs, so an answer that queues or shows another
        // message cannot reach this one again.
        CMessageData* message = m_message;
        m_message = nullptr;
        message->OnResult(entryText, answer);
        delete message;
    }
    HideEntry();
}

// After Answer the record is already null and the delete does nothing. Hidden any other way, the
// box drops its record without calling OnResult.
int32_t CMessageBoxWnd::Hide(int32_t alsoParent) {
    const int32_t result = MWin::Hide(alsoParent);
    delete m_message;
    m_message = nullptr;
    HideEntry();
    return result;
}

void CMessageBoxWnd::HideEntry() {
    if (m_entry != nullptr) {
        m_entry->Hide(1);
    }
    if (m_entryWell != nullptr) {
        m_entryWell->Hide(1);
    }
}

void CMessageBoxWnd::HideButtons() {
    if (m_cancel != nullptr) {
        m_cancel->Hide(1);
    }
    if (m_ok != nullptr) {
        m_ok->Hide(1);
    }
}

int32_t CMessageBoxWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    const uint32_t control = code & 0xFFFF;
    switch (kind) {
    case wevent::ButtonClicked:
        if (control == m_okId && m_okId != kNoLayoutId) {
            Answer(kAnswerOk);
        } else if (control == m_cancelId && m_cancelId != kNoLayoutId) {
            Answer(kAnswerCancel);
        }
        // Comes after Answer, so the box still shows while the answer runs; a message delivered
        // AtOnce from there is put next in the popup queue instead.
        Hide(1);
        return 1;
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
        return 1;
    default:
        return 0;
    }
}

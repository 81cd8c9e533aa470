// The loading screen's window: its layout, filling from the record and swallowing clicks.
#include "Screens/FrontEnd/LoadSaveWnd.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Platform/Os/Paths.h"
#include "Screens/FrontEnd/FrontEndSounds.h"
#include "Window/EventRouting.h"
#include "Window/LayoutPackage.h"
#include "Window/TexturePainter.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/MessageData.h"
#include "Window/WindowEvents.h"

namespace {
// Shows one message record as the loading screen. SetMessage takes over the record, Refresh copies
// it into the layout's fields, and hiding a shown window frees it, so the next showing needs a new
// record. The cancel function lives beside the record: SetCancel drives the button and the
// keyboard focus, OnEvent sends a click or Escape to RunCancel, and the offer is dropped when a
// different record arrives.
const char* const kLoadingLayout = "screens\\LoadingWnd.dxpack";

void ShowPicture(classEditFieldWin& window, uint32_t id, const char* file, bool fromCache) {
    if (fromCache) {
        window.SetPictureFrameTexture(id, file, nullptr, 1, 0);
    } else {
        window.SetPictureFrame(id, file[0] != '\0' ? file : nullptr);
    }
}
bool HasPicture(const char* file, bool fromCache) {
    // An empty name means no picture even for the cache. A cached name is not looked up; any other
    // must resolve as a resource or exist as a plain path.
    if (file == nullptr || file[0] == '\0') {
        return false;
    }
    return fromCache || !ResolveResourceFile(file).empty() || os::FileExists(file);
}
} // namespace

CLoadSaveWnd::CLoadSaveWnd(MWin* parent) : classEditFieldWin(parent) {}

CLoadSaveWnd::~CLoadSaveWnd() {
    delete m_message;
}

void CLoadSaveWnd::SetMessage(CMessageData* message) {
    // Handing over the record already held must not free it, and it keeps its Cancel.
    if (message != m_message) {
        delete m_message;
        SetCancel({});
    }
    m_message = message;
}

void CLoadSaveWnd::SetCancel(const std::function<void()>& cancel) {
    m_cancel = cancel;
    // The button is found through the layout, so a Cancel offered early creates the window first.
    if (IsCreated() == 0) {
        Create();
    }
    const uint32_t button = GetObjId("Loading_Cancel_Button");
    SetFieldText(button, GameString("LoadingWnd", "CancelBtn"));
    SetFieldHidden(button, m_cancel ? 0 : 1, 0);
    FollowCancelWithFocus();
}

void CLoadSaveWnd::FollowCancelWithFocus() {
    // Focus is given up only when this window holds it, so another window's focus stays untouched.
    const bool offered = m_cancel && IsHiddenInTree() == 0;
    if (offered && GetFocusWindow() != this) {
        SetFocus();
    } else if (!offered && GetFocusWindow() == this) {
        KillFocus();
    }
}

void CLoadSaveWnd::Show() {
    classEditFieldWin::Show();
    // Must follow the base Show: a Cancel offered while the window was hidden takes the focus only
    // now.
    FollowCancelWithFocus();
}

void CLoadSaveWnd::ClearMessage() {
    delete m_message;
    m_message = nullptr;
}

int32_t CLoadSaveWnd::Create() {
    if (!m_layoutLoaded) {
        m_layoutLoaded = true;
        LoadPackage(*this, kLoadingLayout, "MessageBox_Back", {.tooltips = 1, .fit = BackFit::AtBack});
        // The Cancel button shows only while work the player may stop offers it.
        SetFieldHidden(GetObjId("Loading_Cancel_Button"), m_cancel ? 0 : 1, 0);
    }
    return classEditFieldWin::Create();
}

void CLoadSaveWnd::Refresh() {
    SetTint(GetInterfaceColor());
    if (m_message == nullptr) {
        return;
    }
    const CMessageData& m = *m_message;
    SetFieldText(GetObjId("Loading_Bottom_Title"), m.caption.c_str());
    // The hint box needs both title and text; a picture alone still shows through its own
    // container below.
    const bool hintText = !m.secondText.empty() && !m.text.empty();
    SetFieldHidden(GetObjId("Loading_Hint_Container"), hintText ? 0 : 1, 0);
    ShowPicture(*this, GetObjId("Loading_Background_Picture"), m.secondFile, m.spare1 != 0);
    const uint32_t pictures = GetObjId("Loading_Picture_Container");
    if (m.entry != 0) {
        SetFieldText(GetObjId("Loading_Hint_Title"), m.secondText.c_str());
        SetFieldFormattedText(GetObjId("Loading_Hint_Text"), m.text.c_str());
        ShowPicture(*this, GetObjId("Loading_Campaing_Picture"), m.pictureFile, m.pictureMode != 0);
        // A hint without a picture (or with one that cannot be found) shows no empty frame.
        SetFieldHidden(pictures, HasPicture(m.pictureFile, m.pictureMode != 0) ? 0 : 1, 0);
    } else {
        SetFieldHidden(pictures, 1, 0);
    }
}

int32_t CLoadSaveWnd::Hide(int32_t alsoParent) {
    // Tested before the base call hides the window. A record handed over while hidden survives
    // this, and LoadingScreen::Hide clears it.
    if (IsHiddenInTree() == 0) {
        ClearMessage();
        SetCancel({});
    }
    return classEditFieldWin::Hide(alsoParent);
}

void CLoadSaveWnd::ApplyTint() {
    if (IsCreated() == 0) {
        Create();
    }
    SetTintPending(0);
}

int32_t CLoadSaveWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    if (kind == wevent::ButtonClicked && (code & 0xFFFF) == GetObjId("Loading_Cancel_Button") && m_cancel) {
        RunCancel();
        return 1;
    }
    // Escape is the Cancel button's key while it is offered.
    if ((kind == wevent::KeyDown || kind == wevent::Character) && (static_cast<uint32_t>(p1) & 0xFFFF) == wkey::Escape &&
        m_cancel) {
        // Only the key press cancels; an Escape character arriving while the offer stands is just
        // swallowed.
        if (kind == wevent::KeyDown) {
            RunCancel();
        }
        return 1;
    }
    return StopsAtScreen(kind) ? 1 : 0;
}

void CLoadSaveWnd::RunCancel() {
    // Once: the button goes at once, the work it stops hides the screen when it has ended.
    const std::function<void()> cancel = std::move(m_cancel);
    // The function was moved to a local, so clearing the offer here cannot destroy it before it
    // runs below.
    SetCancel({});
    InterfaceHooks().PlaySound(kMenuClickSound);
    cancel();
}

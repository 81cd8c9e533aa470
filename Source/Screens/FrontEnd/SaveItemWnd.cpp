// The save item dialog: its fields, the template choice and the answer to its prompt.
#include "Screens/FrontEnd/SaveItemWnd.h"

#include "Core/GameTexts.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/MessageData.h"
#include "Shell/PromptClasses.h"
#include "Window/EntryFieldWin.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

#include <cstring>

namespace {
// Runs a modal question for a name, a description and a template choice, and passes the answer to
// the prompt record it holds. A caller hands in a record through TakePopupRecord or SetPrompt, the
// player edits the fields, and OnEvent reports the button pressed to that record before the window
// hides. The values live in the layout's fields, not in members, so the setters load the layout
// before they write. The dialog owns the record until another replaces it or the dialog is
// destroyed.
const char* const kSaveItemTexts = "SaveItemWnd";
// The description holds this much typed text; a longer one set by the program widens the field.
constexpr int32_t kDetailsChars = 1000;
} // namespace

CSaveItemWnd::CSaveItemWnd(MWin* parent) : classEditFieldWin(parent) {
    Hide(1);
    SetName("SaveItemWnd");
}

CSaveItemWnd::~CSaveItemWnd() {
    // The record stays held after it has been answered, so an answered one is freed here as well.
    delete m_prompt;
}

void CSaveItemWnd::LoadItemLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // Set before the package loads, so that a nested call returns at once instead of loading the
    // layout twice.
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\SaveItemWnd.dxpack", "SaveItem_Back", {.fit = BackFit::AtBack});
    SetFieldText(GetObjId("SaveItem_Name_Title"), GameString(kSaveItemTexts, "NameTitle"));
    SetFieldText(GetObjId("SaveItem_Details_Title"), GameString(kSaveItemTexts, "DetailsTitle"));
    SetFieldText(GetObjId("SaveItem_Button_1"), GameString(kSaveItemTexts, "OK"));
    SetFieldText(GetObjId("SaveItem_Button_2"), GameString(kSaveItemTexts, "Cancel"));
    SetFieldText(GetObjId("SaveItem_Template_Title"), GameString(kSaveItemTexts, "SaveAsTemplate"));
    if (auto* details = dynamic_cast<EntryFieldWin*>(GetField(GetObjId("SaveItem_Details_Value")))) {
        details->SetMaxLength(kDetailsChars);
        details->SetFixedLength(0);
        details->SetTextFormat(details->GetTextFormat() & ~0x4u); // top-aligned, not centred
    }
    SetFieldTransparent(GetObjId("SaveItem_Glare"), 1, 0);
}

int32_t CSaveItemWnd::Create() {
    LoadItemLayout();
    return classEditFieldWin::Create();
}

void CSaveItemWnd::Show() {
    if (IsCreated() == 0) {
        Create();
    }
    classEditFieldWin::Show();
}

void CSaveItemWnd::Refresh() {
    // Only the template choice is reset; the name and description keep what they held.
    SetFieldChecked(GetObjId("SaveItem_Template_Checkbox"), 0);
}

void CSaveItemWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    // The layout must be there first, since the tint is meant for its fields.
    LoadItemLayout();
    SetTint(GetInterfaceColor());
    classEditFieldWin::ApplyTint();
}

void CSaveItemWnd::SetName(const char* text) {
    LoadItemLayout();
    SetFieldText(GetObjId("SaveItem_Name_Value"), text != nullptr ? text : "");
}

void CSaveItemWnd::SetDetails(const char* text) {
    LoadItemLayout();
    if (auto* details = dynamic_cast<EntryFieldWin*>(GetField(GetObjId("SaveItem_Details_Value")))) {
        const auto length = static_cast<int32_t>(text != nullptr ? std::strlen(text) : 0);
        // The limit only grows: a text of 1200 characters raises it from 1000 to 1200, and a later
        // one of 50 leaves it at 1200. It is raised before the text is set so that the text fits.
        if (length > details->GetMaxLength()) {
            details->SetMaxLength(length);
        }
        details->SetText(text != nullptr ? text : "");
    }
}

const char* CSaveItemWnd::GetName() const {
    return GetFieldBuffer(GetObjId("SaveItem_Name_Value"));
}

const char* CSaveItemWnd::GetDetails() const {
    return GetFieldBuffer(GetObjId("SaveItem_Details_Value"));
}

void CSaveItemWnd::SetTemplateOptionHidden(bool hidden) {
    LoadItemLayout();
    SetFieldHidden(GetObjId("SaveItem_Template_Checkbox"), hidden ? 1 : 0, 0);
    SetFieldHidden(GetObjId("SaveItem_Template_Title"), hidden ? 1 : 0, 0);
}

bool CSaveItemWnd::IsTemplateChecked() const {
    return IsFieldChecked(GetObjId("SaveItem_Template_Checkbox")) != 0;
}

void CSaveItemWnd::SetPrompt(CMessageData* prompt) {
    // Handing in the record already held must not delete it, or the dialog would keep a dangling
    // pointer. Null just lets go of the old one.
    if (prompt != m_prompt) {
        delete m_prompt;
    }
    m_prompt = prompt;
}

// A null message is refused and leaves the held prompt alone. Only a custom map's prompt resets
// the fields; for another kind the caller's earlier SetName, SetDetails and
// SetTemplateOptionHidden stand, including a template choice hidden by a previous map prompt.
bool CSaveItemWnd::TakePopupRecord(CMessageData* message, const PopupRequest& /*request*/) {
    if (message == nullptr) {
        return false;
    }
    if (dynamic_cast<CSaveCustomMapPrompt*>(message) != nullptr) {
        SetName("");
        SetDetails("");
        SetTemplateOptionHidden(true);
    }
    SetPrompt(message);
    return true;
}

int32_t CSaveItemWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    const uint32_t control = code & 0xFFFF;
    if (kind == wevent::ButtonClicked) {
        if (control == GetObjId("SaveItem_Button_1") || control == GetObjId("SaveItem_Button_2")) {
            const int32_t answer = control == GetObjId("SaveItem_Button_1") ? kAnswerOk : kAnswerCancel;
            if (m_prompt != nullptr) {
                // Cancel reports the typed name too, so the record has to look at the answer and
                // not at the name. The description and the template choice are not passed along;
                // they are read through GetDetails and IsTemplateChecked.
                m_prompt->OnResult(GetName() != nullptr ? GetName() : "", answer);
            }
            Hide(1);
            return 1;
        }
        if (control == GetObjId("SaveItem_Template_Checkbox")) {
            // The click does not flip the box by itself here; its state is read and the opposite
            // written back.
            SetFieldChecked(control, IsTemplateChecked() ? 0 : 1);
        }
        return 0;
    }
    if (StopsAtScreen(kind)) {
        return 1;
    }
    return 0;
}

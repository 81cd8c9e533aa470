// The information icon's shared layout, its fading and its mouse handling.
#include "MapView/InfoIcon.h"

#include "Civs/GameView.h"
#include "Core/ModelHooks.h"
#include "Galaxy/Galaxy.h"
#include "MapView/InfoIconManager.h"
#include "Window/WindowEvents.h"
#include "Window/LayoutPackage.h"

#include <algorithm>

namespace {
const char* const kInfoIconLayout = "screens\\InfoIcon.dxpack";
constexpr int32_t kInfoIconClickSound = 3;
constexpr int32_t kInfoIconLifeTurns = 4;

// The layout parsed once for every icon.
std::vector<EditFieldDef>& InfoIconLayoutCache() {
    // Built on the first call and kept until the program ends, so the pointer that Create hands to
    // LoadPackage stays valid from one icon to the next.
    static std::vector<EditFieldDef> cache;
    return cache;
}

uint32_t ColourByte(float value) {
    // Clamping first keeps the result in 0-255, so TintWithAlpha can shift it without spilling
    // into the next byte. Adding 0.5 rounds to nearest: 0.5 gives 128.
    return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

CInfoIcon::CInfoIcon(MWin* parent, const std::string& text) : classEditFieldWin(parent), m_text(text) {
    SetName("InfoIcon");
}

CInfoIcon::~CInfoIcon() {
    // Drops the manager's pointers to this icon whoever deletes it. For an icon deleted by
    // FlushDeleted there is no entry left to find.
    InfoIconManager().Forget(this);
}

void CInfoIcon::LeaveParent() {
    if (m_parent != nullptr) {
        m_parent->RemoveChild(this);
        m_parent = nullptr;
    }
}

uint32_t CInfoIcon::TintWithAlpha(uint32_t alpha) const {
    const Colour colour = GetColour();
    // Packed as alpha, red, green, blue from the top byte down: the default red with alpha 255
    // gives 0xFFFF0000. The alpha from GetColour is not used.
    return (std::min(alpha, 255u) << 24) | (ColourByte(colour.red) << 16) | (ColourByte(colour.green) << 8) |
           ColourByte(colour.blue);
}

int32_t CInfoIcon::Age() {
    ++m_age;
    // Integer division gives 191, 127 and 63 for ages 1 to 3. The lower bound matters from age 5,
    // where the product turns negative and would corrupt the alpha byte.
    const int32_t alpha = std::max(0, (kInfoIconLifeTurns - m_age) * 255 / kInfoIconLifeTurns);
    SetTint((GetTintColor() & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24));
    return m_age;
}

int32_t CInfoIcon::Create() {
    // The layout is loaded once, while the base Create below runs on every call.
    if (!m_created) {
        m_created = true;
        LoadPackage(*this, kInfoIconLayout, nullptr, {.cache = &InfoIconLayoutCache()});
        const uint32_t iconId = GetObjId("Info_Icon");
        SetPictureFrame(iconId, GetImage());
        SetFieldText(GetObjId("Info_Text"), m_text.c_str());
        SetFieldHidden(GetObjId("Info_Text"), 1, 0);
        if (MWin* picture = GetField(iconId)) {
            SetSize(picture->GetWidth(), picture->GetHeight());
            picture->SetHueShift(1);
        }
    }
    return classEditFieldWin::Create();
}

int32_t CInfoIcon::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    // Relies on the numeric order of the event constants. Kinds inside the range answer 1 even
    // when the switch does nothing for them.
    if (kind < wevent::MouseEnter || kind > wevent::RightClick) {
        return 0;
    }
    switch (kind) {
    case wevent::MouseEnter:
        SetFieldHidden(GetObjId("Info_Text"), 0, 0);
        break;
    case wevent::MouseLeave:
        SetFieldHidden(GetObjId("Info_Text"), 1, 0);
        break;
    case wevent::LeftClick:
        if (OnLeftClick()) {
            if (const classGalaxy* galaxy = GameView::Galaxy()) {
                galaxy->PlayAlignmentClick(kInfoIconClickSound);
            }
            Hide(0);
            // Deletion must be deferred because this object's method is still running. RemoveIcon
            // flushes older icons before it queues this one, so the icon outlives the call.
            InfoIconManager().RemoveIcon(this, true);
        }
        break;
    case wevent::RightClick:
        // ConfirmRightClick is asked only after OnRightClick has returned true.
        if (OnRightClick() && ConfirmRightClick()) {
            InterfaceHooks().PlaySound("Click1");
            Hide(0);
            InfoIconManager().RemoveIcon(this, true);
        }
        break;
    default:
        break;
    }
    return 1;
}

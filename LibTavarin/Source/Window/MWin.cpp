// The base window: the tree, geometry, hit testing, drawing, visibility, disabling and tints.
#include "Window/MWin.h"

#include "Window/AppHooks.h"
#include "Window/EventRouting.h"
#include "Window/FontManager.h"
#include "Window/TexturePainter.h"
#include "Window/ToolTipWin.h"

#include "Foundation/DebugLog.h"

#include <algorithm>
#include <cstring>

namespace {

// Holds the first window constructed without a parent, until its destructor clears it. A second
// parentless window does not replace it.
MWin* g_rootWindow = nullptr;
uint32_t g_windowIdCounter = 1;

// Visual states of the painter and the state-mask bits that allow them.
constexpr uint32_t kStateNormal = 1, kStateDown = 2, kStateOver = 3, kStateHide = 4;
// Each mask bit is 1 shifted left by the state minus 1: state 3 gives 0x4. The normal state has no
// bit here because SetVisualState lets it through without one.
constexpr uint32_t kMaskDown = 0x2, kMaskOver = 0x4, kMaskHide = 0x8;
// Dimmed alpha is 40 percent of full: 102 of 255.
constexpr uint8_t kAlphaEnabled = 255, kAlphaDimmed = 102;
constexpr size_t kMaxNameLength = 255;

} // namespace

// Hands out the current value and then advances, so the first call gives 1 and the next gives 2.
// PeekWindowId shows the coming value without using it up.
uint32_t TakeWindowId() {
    return g_windowIdCounter++;
}

uint32_t PeekWindowId() {
    return g_windowIdCounter;
}

void SetWindowMaterial(gfx::Device* device, const WindowMaterial& m) {
    if (device == nullptr) {
        return;
    }
    gfx::Material material;
    material.diffuse = {m.diffuse[0], m.diffuse[1], m.diffuse[2], m.diffuse[3]};
    material.ambient = {m.ambient[0], m.ambient[1], m.ambient[2], m.ambient[3]};
    material.specular = {m.specular[0], m.specular[1], m.specular[2], m.specular[3]};
    material.emissive = {m.emissive[0], m.emissive[1], m.emissive[2], m.emissive[3]};
    material.power = m.power;
    device->SetMaterial(&material);
}

MWin* MWin::GetRoot() {
    return g_rootWindow;
}

MWin* GetDesktopWindow() {
    // Made before anything else can make a window without a parent, and never destroyed, so it
    // is always the root.
    static MWin* desktop = new MWin(nullptr);
    return desktop;
}

namespace {
// Kept only for its side effect: it forces the desktop into being during static initialization. An
// earlier call from another initializer also works, since the function's static is made on first
// use.
[[maybe_unused]] MWin* const g_desktopAtStart = GetDesktopWindow();
}

MWin::MWin(MWin* parent) {
    if (parent == nullptr && g_rootWindow == nullptr) {
        g_rootWindow = this;
    }
    m_self = this;
    m_parent = parent;
    m_owner = parent;
    if (parent != nullptr) {
        // The parent's AddChild takes this same mutex again, which works only because it is
        // recursive.
        std::lock_guard<std::recursive_mutex> guard(parent->m_lock);
        parent->AddChild(this);
        m_parent = parent;
        m_owner = parent;
    }
}

// Children are orphaned here, not deleted; an owner that wants them gone calls DeleteChildren
// first. The tooltip and event routing drop this window before the tree links are cut.
MWin::~MWin() {
    HideToolTipWithin(this);
    m_tooltip.reset();
    ForgetWindowInRouting(this);
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        if (!m_children.empty()) {
            DebugMessage("Not all child windows deleted for window ID: %d, pos %d, %d, size %d, %d.",
                         static_cast<int>(m_id), m_x, m_y, m_width, m_height);
            for (MWin* child : m_children) {
                DebugMessage("Child %s with ID: %d, pos %d, %d, size %d, %d.", child->GetName(),
                             static_cast<int>(child->m_id), child->m_x, child->m_y, child->m_width, child->m_height);
                // The children outlive this window: they must not keep a pointer to it.
                child->m_parent = nullptr;
                // A child whose owner was set to another window keeps that owner; only pointers to
                // this one are cleared.
                if (child->m_owner == this) {
                    child->m_owner = nullptr;
                }
            }
            m_children.clear();
        }
    }
    // A window leaves its parent's list, so the parent never walks into freed memory.
    if (m_parent != nullptr) {
        m_parent->RemoveChild(this);
        m_parent = nullptr;
    }
    if (g_rootWindow == this) {
        g_rootWindow = nullptr;
    }
    m_painter.reset();
    m_sprite.Reset();
}

gfx::Result MWin::AddChild(MWin* child) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return CHierarchical<MWin*>::AddChild(child);
}

gfx::Result MWin::RemoveChild(MWin* child) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return CHierarchical<MWin*>::RemoveChild(child);
}

int32_t MWin::Create() {
    m_created = 1;
    return 1;
}

int32_t MWin::IsCreated() {
    return m_created;
}

// The screen rectangle does not come from m_bounds: UpdateRects rebuilds it from position and
// size, for the children as well.
void MWin::SetPosition(int16_t x, int16_t y) {
    m_x = x;
    m_y = y;
    m_bounds.left = m_bounds.right = x;
    m_bounds.top = m_bounds.bottom = y;
    UpdateRects();
}

void MWin::SetSize(int16_t width, int16_t height) {
    // A single zero dimension copies the other one, so 100 x 0 becomes 100 x 100. With both zero
    // the window stays 0 x 0.
    if (width == 0 || height == 0) {
        DebugMessage("%s setting size %d x %d", m_name.c_str(), width, height);
        if (width == 0) {
            width = height;
        } else {
            height = width;
        }
    }
    m_width = width;
    m_height = height;
    m_bounds.left = m_x;
    // Right and bottom in m_bounds are inclusive: x 10 with width 5 gives 14. The screen
    // rectangle's edges are exclusive and would give 15 for a window without a parent.
    m_bounds.right = static_cast<int16_t>(m_x + width - 1);
    m_bounds.top = m_y;
    m_bounds.bottom = static_cast<int16_t>(m_y + height - 1);
    UpdateRects();
}

void MWin::SetDisabled(int32_t disabled, int32_t dim) {
    // A repeated call with the same value changes nothing, so a window disabled without dimming
    // cannot be dimmed by a second call; it has to be enabled first.
    if (disabled == m_disabled) {
        return;
    }
    m_disabled = disabled;
    if (!disabled) {
        // A painter whose mask allows the hide state shows disabling through that state; the
        // others fade through alpha. Enabling undoes whichever of the two applies, even if the
        // window was never dimmed.
        if (m_painterStateMask & kMaskHide) {
            SetVisualState(kStateNormal);
        } else if (m_painter) {
            m_painter->SetAlpha(kAlphaEnabled);
        }
    } else if (dim) {
        if (m_painterStateMask & kMaskHide) {
            SetVisualState(kStateHide);
        } else if (m_painter) {
            m_painter->SetAlpha(kAlphaDimmed);
        }
    }
}

void MWin::SetDisabledTree(int32_t disabled, int32_t dim) {
    SetDisabled(disabled, dim);
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Enabling through the tree enables the children too; disabling disables them.
    for (size_t i = 0; i < m_children.size(); ++i) {
        // Children are visited even when this window already had the requested state, because the
        // early return leaves only SetDisabled.
        m_children[i]->SetDisabledTree(disabled, dim);
    }
}

void MWin::HideChildren(int32_t hideSelf) {
    if (hideSelf) {
        Hide(1);
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Hide dispatches events while the lock is held, and a handler on this thread may re-enter it
    // and change the list. Indexing with a fresh size each pass avoids holding an iterator across
    // that.
    for (size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->Hide(1);
    }
}

// Positions are relative to the parent, so they are summed up to the root: x 10 inside a parent at
// 100 gives left 110, and width 50 gives right 160, exclusive. The hit rectangle restarts from
// this, discarding what ComputeBounds added.
void MWin::ComputeScreenRect() {
    int32_t left = 0, top = 0;
    for (const MWin* w = this; w != nullptr; w = w->m_parent) {
        left += w->m_x;
        top += w->m_y;
    }
    m_screenRect = {left, top, left + m_width, top + m_height};
    m_hitRect = m_screenRect;
}

void MWin::UpdateRects() {
    ComputeScreenRect();
    if (m_painter) {
        m_painter->SetRect(m_screenRect);
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->UpdateRects();
    }
}

// Draws back to front: painter, own text, then children on top. The result reports the text alone,
// so a window without text returns kFail although its painter and children were drawn.
gfx::Result MWin::Render(gfx::Device* device, FontManager* fonts) {
    if (IsHiddenInTree()) {
        return gfx::kFail;
    }
    if (m_painter) {
        m_painter->Render(device);
    }
    gfx::Result result = RenderText(device, fonts);
    RenderChildren(device, fonts);
    return result;
}

void MWin::RenderChildren(gfx::Device* device, FontManager* fonts) {
    for (int i = 0;; ++i) {
        // The lock covers only the fetch of each child and is not held while the child draws. The
        // null for an index past the end is what stops the loop.
        MWin* child = GetChildLocked(i);
        if (child == nullptr) {
            break;
        }
        child->Render(device, fonts);
    }
}

gfx::Result MWin::RenderText(gfx::Device*, FontManager* fonts) {
    // The sprite may belong to an ancestor, so one sprite can serve a whole subtree. End is
    // reached only after a successful Begin, which keeps the two paired.
    gfx::Sprite* sprite = FindSprite();
    if (m_text.empty() || m_fontName.empty() || sprite == nullptr || fonts == nullptr) {
        return gfx::kFail;
    }
    gfx::Result r = sprite->Begin(gfx::spriteflag::AlphaBlend);
    if (gfx::Failed(r)) {
        return r;
    }
    fonts->DrawText(m_fontName.c_str(), m_text.c_str(), GetTextRect(), GetTextFormat(), m_textColor, sprite,
                    GetTextBorderSize(), HasTextBorder() != 0, GetTextBorderColor(), 0);
    return sprite->End();
}

// Each window passes the loss to the sprite it owns; a sprite borrowed through FindSprite is
// handled when its owner is visited. OnResetDevice mirrors this walk and clears the flag.
void MWin::OnLostDevice() {
    m_flags |= wflag::DeviceLost;
    if (m_sprite) {
        m_sprite->OnLostDevice();
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->OnLostDevice();
    }
}

void MWin::OnResetDevice() {
    m_flags &= ~wflag::DeviceLost;
    if (m_sprite) {
        m_sprite->OnResetDevice();
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->OnResetDevice();
    }
}

void MWin::SetVisualState(uint32_t state) {
    if (!m_painter) {
        return;
    }
    // States 0, 1 and those above 4 always pass, while 2 to 4 need their mask bit. With mask 0x2,
    // state 3 is refused and the painter keeps the state it had.
    bool allowed = state == 0 || state == kStateNormal || state > kStateHide ||
                   (state == kStateDown && (m_painterStateMask & kMaskDown)) ||
                   (state == kStateOver && (m_painterStateMask & kMaskOver)) ||
                   (state == kStateHide && (m_painterStateMask & kMaskHide));
    if (allowed) {
        m_painter->SetState(state);
    }
}

int32_t MWin::HitTest(int32_t x, int32_t y) {
    const WindowRect& r = m_hitRect;
    // Left and top are inside, right and bottom are outside, so two windows side by side never
    // both claim the shared edge.
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) {
        return 0;
    }
    if (!m_pixelTesting || !m_painter) {
        return 1;
    }
    int16_t lx = 0, ly = 0;
    // The painter gets coordinates relative to the window's own corner. They can be negative or
    // exceed its size when ComputeBounds has grown the hit rectangle to cover children.
    ScreenToClient(static_cast<int16_t>(x), static_cast<int16_t>(y), &lx, &ly);
    return m_painter->HitTestPixel(lx, ly) != 0 ? 1 : 0;
}

// Grows the hit rectangle to enclose the whole subtree. WindowAtPoint tests a parent before its
// children, so a child sticking out of its parent is found there only after this has run.
// UpdateRects resets the growth, so this must be run again after a move or resize.
void MWin::ComputeBounds() {
    ComputeScreenRect();
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (size_t i = 0; i < m_children.size(); ++i) {
        MWin* child = m_children[i];
        child->ComputeBounds();
        const WindowRect& h = child->GetHitRect();
        m_hitRect.left = std::min(m_hitRect.left, h.left);
        m_hitRect.top = std::min(m_hitRect.top, h.top);
        m_hitRect.right = std::max(m_hitRect.right, h.right);
        m_hitRect.bottom = std::max(m_hitRect.bottom, h.bottom);
    }
}

const WindowRect& MWin::GetTextRect() {
    if (m_screenRect.IsEmpty()) {
        ComputeScreenRect();
    }
    m_textRect = m_screenRect;
    return m_textRect;
}

// Null keeps the current font, whereas an empty name stops RenderText from drawing. SetText
// differs: there null clears the text.
void MWin::SetFontName(const char* name) {
    if (name != nullptr) {
        m_fontName = name;
    }
}

void MWin::SetAltText(const char* text) {
    if (text != nullptr) {
        m_altText = text;
    }
}

void MWin::SetTintRGB(uint8_t red, uint8_t green, uint8_t blue) {
    // Packs the channels as alpha, red, green, blue with full alpha: 0x12, 0x34, 0x56 give
    // 0xFF123456.
    m_tintColor = 0xFF000000u | static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 | blue;
    if (m_hueShift && m_painter) {
        m_painter->SetTintRGB(red, green, blue);
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->SetTintRGB(red, green, blue);
    }
}

// Takes the color with its own alpha, unlike SetTintRGB. The hue-shift switch guards only this
// window's painter; the color is stored and passed to the children either way.
void MWin::SetTint(uint32_t color) {
    m_tintColor = color;
    if (m_hueShift && m_painter) {
        m_painter->SetTint(color, true);
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->SetTint(m_tintColor);
    }
}

void MWin::SetText(const char* text) {
    if (text == nullptr) {
        m_text.clear();
    } else {
        m_text = text;
    }
}

void MWin::SetTextOffset(int16_t x, int16_t y) {
    m_textOffsetX = x;
    m_textOffsetY = y;
}

void MWin::SetPopup(int32_t on) {
    if (!on || m_parent == nullptr) {
        return;
    }
    // Re-adding places the window where AddChild puts newcomers; the end of the list is drawn last
    // and hit-tested first. It is added only if the removal succeeded, so it cannot be listed
    // twice. Passing 0 does not undo this.
    if (gfx::Succeeded(m_parent->RemoveChild(this))) {
        m_parent->AddChild(this);
    }
}

int32_t MWin::Hide(int32_t alsoParent) {
    if (m_flags & wflag::Hidden) {
        return 0;
    }
    // The mark is also set on the ancestors of the lock's holder, so hiding a container releases a
    // focus lock held somewhere inside it.
    if (m_lockMarks & wlock::FocusLock) {
        if (MWin* holder = FindFocusLockHolder()) {
            holder->UnlockFocus();
        }
    }
    // Sent before the hidden flag is set, so handlers still see the window as it was.
    DispatchWindowEvent(this, EventCode(wevent::MouseLeave), 0, 0);
    HideToolTipWithin(this);
    m_flags |= wflag::Hidden;
    InvalidateRect(nullptr);
    m_lockMarks |= wlock::HiddenByHide;
    if (alsoParent == 1 && m_parent != nullptr) {
        m_parent->InvalidateRect(nullptr);
    }
    KillFocusInTree();
    MWin* root = GetRoot();
    if (root == nullptr) {
        return 0;
    }
    int16_t mx = 0, my = 0;
    GetAppHooks()->GetMousePosition(&mx, &my);
    // Replays the current pointer position from the root, so handlers can react to what the window
    // uncovered although the mouse has not moved. Hide returns this dispatch's result, not a
    // success flag.
    return DispatchWindowEvent(root, EventCode(wevent::MouseMove), reinterpret_cast<EventParam>(&root->m_bounds),
                               MakePointParam(mx, my));
}

void MWin::Show() {
    // Creation happens on the first Show even if the window was never hidden. The hidden flag is
    // cleared before RestoreFocus; a hidden ancestor still keeps the window out of sight.
    if (!IsCreated()) {
        Create();
    }
    if ((m_flags & wflag::Hidden) == 0) {
        return;
    }
    m_lockMarks &= ~wlock::HiddenByHide;
    m_flags &= ~wflag::Hidden;
    RestoreFocus();
    InvalidateRect(nullptr);
}

MWin* MWin::WindowAtPoint(int32_t x, int32_t y) {
    if (IsHiddenInTree() || !HitTest(x, y)) {
        return nullptr;
    }
    // The wholly-transparent flag is only as fresh as the last UpdateMouseTransparency; a stale
    // one would cut off the whole subtree here.
    if ((m_flags & wflag::WhollyTransparent) == 0) {
        // Goes from last to first, the reverse of drawing order, so the topmost child under the
        // point wins.
        for (int i = ChildCount() - 1; i >= 0; --i) {
            MWin* child = GetChildLocked(i);
            if (child == nullptr || child->IsHiddenInTree() || (child->m_flags & wflag::WhollyTransparent)) {
                continue;
            }
            if (MWin* found = child->WindowAtPoint(x, y)) {
                return found;
            }
        }
    }
    // A mouse-transparent window gives up itself but not its children, which were tried above.
    // Returning null lets the caller go on to the sibling beneath.
    return (m_flags & wflag::MouseTransparent) ? nullptr : this;
}

void MWin::AttachChild(MWin* child, uint32_t flags) {
    if (child == nullptr) {
        _AssertMsg(__FILE__, static_cast<uint32_t>(__LINE__));
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The child leaves its old parent first, so it is never listed under two parents.
    if (child->m_parent != nullptr && child->m_parent != this) {
        child->m_parent->RemoveChild(child);
    }
    if (IndexOfChild(child) < 0) {
        AddChild(child);
    } else if (flags & 1) {
        RemoveChild(child);
        AddChild(child);
    }
    child->m_parent = this;
    child->m_owner = this;
}

void MWin::SetName(const char* name) {
    if (name == nullptr || *name == '\0') {
        m_name.clear();
    } else {
        // Longer names are cut to 255 bytes, and strnlen reads no further than that into the
        // caller's buffer.
        m_name.assign(name, strnlen(name, kMaxNameLength));
    }
    if (m_painter) {
        m_painter->SetName(m_name.c_str());
    }
}

void MWin::SetToolTip(const char* text) {
    if (text == nullptr || *text == '\0') {
        m_tooltip.reset();
    } else {
        m_tooltip = std::make_unique<std::string>(text);
    }
}

WindowRect MWin::GetRect() const {
    return {m_x, m_y, m_x + m_width, m_y + m_height};
}

const WindowRect& MWin::GetScreenRect() {
    // An empty rectangle counts as not yet computed. Anything else is returned as cached, so
    // position and size changes must go through UpdateRects to show here.
    if (m_screenRect.IsEmpty()) {
        ComputeScreenRect();
    }
    return m_screenRect;
}

const WindowRect& MWin::GetHitRect() {
    if (m_hitRect.IsEmpty()) {
        ComputeScreenRect();
    }
    return m_hitRect;
}

// Adds the offset of each window up to the root: x 5 in a window at 10 under a parent at 100 gives
// 115. ScreenToClient subtracts the same offsets, so the two are inverses. Every step is narrowed
// to 16 bits.
void MWin::ClientToScreen(int16_t x, int16_t y, int16_t* outX, int16_t* outY) const {
    for (const MWin* w = this; w != nullptr; w = w->m_parent) {
        x = static_cast<int16_t>(x + w->m_x);
        y = static_cast<int16_t>(y + w->m_y);
    }
    *outX = x;
    *outY = y;
}

void MWin::ScreenToClient(int16_t x, int16_t y, int16_t* outX, int16_t* outY) const {
    for (const MWin* w = this; w != nullptr; w = w->m_parent) {
        x = static_cast<int16_t>(x - w->m_x);
        y = static_cast<int16_t>(y - w->m_y);
    }
    *outX = x;
    *outY = y;
}

// Works in the parent's coordinates and includes both edges: x 10, width 20 and margin 5 accept 5
// through 35.
int32_t MWin::PointNearRect(int32_t x, int32_t y, int32_t margin) const {
    return x >= m_x - margin && x <= m_x + m_width + margin && y >= m_y - margin && y <= m_y + m_height + margin;
}

MWin* MWin::GetChildLocked(int index) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return GetChild(index);
}

int MWin::ChildCount() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return static_cast<int>(m_children.size());
}

// Searches depth first, this window before its children, and ignores the upper half of the id:
// 0x10005 finds the window with id 5.
MWin* MWin::FindById(uint32_t id) {
    if (m_id == (id & 0xFFFF)) {
        return this;
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (MWin* found = m_children[i]->FindById(id)) {
            return found;
        }
    }
    return nullptr;
}

MWin* MWin::FindByName(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    // The match is exact and case-sensitive. An empty string finds the first unnamed window, not
    // nothing.
    if (m_name == name) {
        return this;
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (MWin* found = m_children[i]->FindByName(name)) {
            return found;
        }
    }
    return nullptr;
}

// This window itself is not tested, and the search does not go below a match, so a window of the
// type nested in another of that type is not listed. Results are appended to what the list already
// holds.
void MWin::CollectByType(int32_t type, std::vector<MWin*>& list) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (size_t i = 0; i < m_children.size(); ++i) {
        MWin* child = m_children[i];
        if (child->m_controlType == type) {
            list.push_back(child);
        } else {
            child->CollectByType(type, list);
        }
    }
}

void MWin::DeleteChildren() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Ends only because each child's destructor removes it through its parent pointer, so every
    // listed child must have this window as its parent. That removal locks this mutex again on the
    // same thread.
    while (!m_children.empty()) {
        MWin* child = m_children.front();
        child->DeleteChildren();
        // The child leaves this list as it is destroyed.
        delete child;
    }
}

gfx::Result MWin::CreateSprite(gfx::Device* device) {
    // The old sprite is released before its pointer is overwritten. If creation fails, the window
    // has none and FindSprite falls back to an ancestor's.
    m_sprite.Reset();
    return gfx::Sprite::Create(device, m_sprite.Out());
}

gfx::Sprite* MWin::FindSprite() {
    for (MWin* w = this; w != nullptr; w = w->m_parent) {
        if (w->m_sprite) {
            return w->m_sprite.Get();
        }
    }
    return nullptr;
}

void MWin::ReleaseSprite() {
    m_sprite.Reset();
}

int32_t MWin::IsHiddenInTree() const {
    for (const MWin* w = this; w != nullptr; w = w->m_parent) {
        if (w->m_flags & wflag::Hidden) {
            return 1;
        }
    }
    return 0;
}

// Works bottom up, since a window is wholly transparent only if it and all its children are. One
// child that takes the mouse clears the flag on every window above it.
void MWin::UpdateMouseTransparency() {
    bool allChildrenTransparent = true;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        for (size_t i = 0; i < m_children.size(); ++i) {
            m_children[i]->UpdateMouseTransparency();
            if ((m_children[i]->m_flags & wflag::WhollyTransparent) == 0) {
                allChildrenTransparent = false;
            }
        }
    }
    if ((m_flags & wflag::MouseTransparent) && allChildrenTransparent) {
        m_flags |= wflag::WhollyTransparent;
    } else {
        m_flags &= ~wflag::WhollyTransparent;
    }
}

// Takes ownership and destroys the previous painter; null just removes it. Only the name is handed
// over here, and the rectangle follows with the next UpdateRects.
void MWin::SetPainter(std::unique_ptr<TexturePainter> painter) {
    m_painter = std::move(painter);
    if (m_painter) {
        m_painter->SetName(m_name.c_str());
    }
}

void MWin::SetNeighbour(int32_t direction, uint16_t id) {
    // There are five slots, 0 to 4. Other directions are ignored here and read as 0 in
    // GetNeighbour.
    if (direction >= 0 && direction < 5) {
        m_neighbours[direction] = id;
    }
}

uint16_t MWin::GetNeighbour(int32_t direction) const {
    return direction >= 0 && direction < 5 ? m_neighbours[direction] : 0;
}

// Marks the whole path to the root, so that Hide on any window along it can tell from its own
// flags that a lock lies within. The mark is a single bit, not a count.
void MWin::MarkLockOnAncestors(bool set) {
    for (MWin* w = this; w != nullptr; w = w->m_parent) {
        if (set) {
            w->m_lockMarks |= wlock::FocusLock;
        } else {
            w->m_lockMarks &= ~wlock::FocusLock;
        }
    }
}

void NotifyWindowList(QVLinkedList* head, uint32_t code, EventParam p1, EventParam p2) {
    // The next node is read after the callback returns, so a callback must not free the node it is
    // being called for. Every node must be a MWinListNode, because the cast is unchecked.
    for (QVLinkedList* node = head; node != nullptr; node = node->GetNext()) {
        MWin* w = static_cast<MWinListNode*>(node)->GetWindow();
        if (w != nullptr && w->GetEventCallback() != nullptr && !w->IsHiddenInTree()) {
            w->GetEventCallback()(w, code, p1, p2);
        }
    }
}

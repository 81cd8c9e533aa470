// The base window: every screen, control and list entry is an MWin. Windows form one tree whose
// child order is the drawing order (later children drawn over earlier ones and hit first); each
// window is placed relative to its parent, draws its images through its texture painter and its
// text through the font manager, and receives events through its callback (EventRouting.h).
#pragma once

#include "Window/WindowEvents.h"

#include "Foundation/QVLinkedList.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Sprite.h"
#include "Rendra/Hierarchical.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FontManager;
class MWin;
class TexturePainter;

// Receives a window's events: returns non-zero when it handled the event.
using WindowEventCallback = int32_t (*)(MWin* window, uint32_t code, EventParam p1, EventParam p2);

// Left, right, top and bottom in parent coordinates; its address travels in leave events.
struct WindowBounds {
    int16_t left = 0, right = 0, top = 0, bottom = 0;
};

struct WindowRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool IsEmpty() const { return right == left || bottom == top; }
    bool operator==(const WindowRect&) const = default;
};

// Bits of the lock marks.
namespace wlock {
enum : uint32_t { FocusLock = 0x1, HiddenByHide = 0x4 };
}

// A window's own record of the material some controls set on the device before drawing.
struct WindowMaterial {
    float diffuse[4] = {1, 1, 1, 1};
    float ambient[4] = {1, 1, 1, 1};
    float specular[4] = {0, 0, 0, 0};
    float emissive[4] = {0, 0, 0, 0};
    float power = 0;
};

class MWin : public CHierarchical<MWin*> {
public:
    // A window without a parent becomes the root when no root exists yet; with a parent it is
    // appended to the parent's children.
    explicit MWin(MWin* parent);
    // Leaves its parent's child list and every routing reference (focus, capture, hover, focus
    // lock, tick list); children still attached are logged and detached, not destroyed.
    ~MWin() override;
    MWin(const MWin&) = delete;
    MWin& operator=(const MWin&) = delete;

    // Child list, under the window's lock.
    gfx::Result AddChild(MWin* child) override;
    gfx::Result RemoveChild(MWin* child) override;

    virtual int32_t Create();
    virtual int32_t IsCreated();
    virtual void SetPosition(int16_t x, int16_t y);
    // A zero side takes the other side's value (logged).
    virtual void SetSize(int16_t width, int16_t height);
    virtual void OnStateChanged() {}
    virtual void InvalidateRect(const WindowRect*) {}
    virtual int32_t AcceptsMouseWheel() { return m_acceptsWheel; }
    virtual void SetDisabled(int32_t disabled, int32_t dim);
    virtual void SetDisabledTree(int32_t disabled, int32_t dim);
    virtual void HideChildren(int32_t hideSelf);
    virtual void UpdateRects();
    // Draws the window and then its children, unless it or an ancestor is hidden (kFail).
    virtual gfx::Result Render(gfx::Device* device, FontManager* fonts);
    virtual gfx::Result RenderText(gfx::Device* device, FontManager* fonts);
    virtual void OnLostDevice();
    virtual void OnResetDevice();
    virtual void SetVisualState(uint32_t state);
    virtual uint32_t GetTextFormat() { return m_textFormat; }
    virtual int32_t HitTest(int32_t x, int32_t y);
    virtual void ComputeBounds();
    virtual const WindowRect& GetTextRect();
    virtual int32_t HasTextBorder() { return (m_flags & wflag::TextBorder) != 0 ? 1 : 0; }
    virtual int32_t GetTextBorderSize() { return m_textBorderSize; }
    virtual void SetTextBorderSize(int32_t size) { m_textBorderSize = size; }
    virtual std::string GetFontName() { return m_fontName; }
    virtual std::string GetAltText() { return m_altText; }
    virtual void SetFontName(const char* name);
    virtual void SetAltText(const char* text);
    virtual void SetTintRGB(uint8_t red, uint8_t green, uint8_t blue);
    virtual void SetTint(uint32_t color);
    virtual void SetHueShift(int32_t on) { m_hueShift = on; }
    virtual void SetText(const char* text);
    virtual std::string GetText() { return m_text; }
    virtual void SetTextColor(uint32_t color) { m_textColor = color; }
    virtual uint32_t GetTextBorderColor() { return m_textBorderColor; }
    virtual void SetTextOffset(int16_t x, int16_t y);
    // Moves the window to the end of its parent's children: drawn last, hit first.
    virtual void SetPopup(int32_t on);
    virtual int32_t Hide(int32_t alsoParent);
    virtual void Show();
    // The deepest visible window under a screen point that takes the mouse, or null.
    virtual MWin* WindowAtPoint(int32_t x, int32_t y);

    // Appends a child under the lock and makes this window its parent and owner; with bit 0 of
    // flags the child moves to the end when it was already listed.
    void AttachChild(MWin* child, uint32_t flags);
    void SetName(const char* name);
    const char* GetName() const { return m_name.c_str(); }
    void SetToolTip(const char* text);
    const char* GetToolTip() const { return m_tooltip ? m_tooltip->c_str() : nullptr; }
    void SetOwner(MWin* owner) { m_owner = owner != nullptr ? owner : m_parent; }
    MWin* GetOwner() const { return m_owner; }
    MWin* GetParent() const { return m_parent; }
    // Parent-relative rectangle.
    WindowRect GetRect() const;
    const WindowRect& GetScreenRect();
    const WindowRect& GetHitRect();
    void ClientToScreen(int16_t x, int16_t y, int16_t* outX, int16_t* outY) const;
    void ScreenToClient(int16_t x, int16_t y, int16_t* outX, int16_t* outY) const;
    int32_t PointNearRect(int32_t x, int32_t y, int32_t margin) const;
    MWin* GetChildLocked(int index);
    int ChildCount();
    MWin* FindById(uint32_t id);
    MWin* FindByName(const char* name);
    void CollectByType(int32_t type, std::vector<MWin*>& list);
    // Destroys every descendant, deepest first, and empties the child list.
    void DeleteChildren();
    gfx::Result CreateSprite(gfx::Device* device);
    gfx::Sprite* FindSprite();
    void ReleaseSprite();
    int32_t IsHiddenInTree() const;
    void UpdateMouseTransparency();
    void SetUserValue(uint32_t value) { m_userValue = value; }
    uint32_t GetUserValue() const { return m_userValue; }
    MWin* AsWindow() { return this; }

    // Events (EventRouting.cpp).
    int32_t FireEvent(uint32_t code, EventParam p1, EventParam p2);
    int32_t NotifyParent(uint32_t code, EventParam p1, EventParam p2);
    int32_t NotifyOwner(uint32_t code, EventParam p1, EventParam p2);
    int32_t BroadcastEvent(uint32_t code, EventParam p1, EventParam p2);
    MWin* SetFocus();
    void KillFocus();
    void RestoreFocus();
    void KillFocusInTree();
    MWin* LockFocus();
    void UnlockFocus();
    MWin* FindFocusLockHolder();
    void NavigateFocus(int32_t direction);

    // Fields that controls and screens set directly.
    uint32_t GetId() const { return m_id; }
    void SetId(uint32_t id) { m_id = id & 0xFFFF; }
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    void AddFlags(uint32_t bits) { m_flags |= bits; }
    void ClearFlags(uint32_t bits) { m_flags &= ~bits; }
    uint32_t GetFocusFlags() const { return m_focusFlags; }
    void SetFocusFlags(uint32_t flags) { m_focusFlags = flags; }
    uint32_t GetLockMarks() const { return m_lockMarks; }
    void SetEventCallback(WindowEventCallback callback) { m_callback = callback; }
    WindowEventCallback GetEventCallback() const { return m_callback; }
    int32_t IsDisabled() const { return m_disabled; }
    void SetAcceptsWheel(int32_t on) { m_acceptsWheel = on; }
    void SetPixelTesting(int32_t on) { m_pixelTesting = on; }
    int32_t GetControlType() const { return m_controlType; }
    void SetControlType(int32_t type) { m_controlType = type; }
    TexturePainter* GetPainter() const { return m_painter.get(); }
    // The window owns the painter it is given.
    void SetPainter(std::unique_ptr<TexturePainter> painter);
    uint32_t GetPainterStateMask() const { return m_painterStateMask; }
    void SetPainterStateMask(uint32_t mask) { m_painterStateMask = mask; }
    uint32_t GetTextColor() const { return m_textColor; }
    void SetTextBorderColor(uint32_t color) { m_textBorderColor = color; }
    uint32_t GetHoverTextColor() const { return m_hoverTextColor; }
    void SetHoverTextColor(uint32_t color) { m_hoverTextColor = color; }
    void SetTextFormat(uint32_t format) { m_textFormat = format; }
    int16_t GetTextOffsetX() const { return m_textOffsetX; }
    int16_t GetTextOffsetY() const { return m_textOffsetY; }
    uint32_t GetTintColor() const { return m_tintColor; }
    int32_t GetHueShift() const { return m_hueShift; }
    int16_t GetX() const { return m_x; }
    int16_t GetY() const { return m_y; }
    int16_t GetWidth() const { return m_width; }
    int16_t GetHeight() const { return m_height; }
    const WindowBounds& GetBounds() const { return m_bounds; }
    WindowMaterial& GetMaterial() { return m_material; }
    MWin* GetKeyTarget() const { return m_keyTarget; }
    void SetKeyTarget(MWin* target) { m_keyTarget = target; }
    void* GetEventBinding() const { return m_eventBinding; }
    void SetEventBinding(void* binding) { m_eventBinding = binding; }
    int32_t GetNavigationLevels() const { return m_navigationLevels; }
    void SetNavigationLevels(int32_t levels) { m_navigationLevels = levels; }
    // Neighbours reached by Left, Right, Up, Down and Enter.
    void SetNeighbour(int32_t direction, uint16_t id);
    uint16_t GetNeighbour(int32_t direction) const;
    int32_t GetRedrawFlag() const { return m_redraw; }
    void SetRedrawFlag(int32_t on) { m_redraw = on; }

    // The first window made without a parent (the desktop root).
    static MWin* GetRoot();

protected:
    // Draws every child in order, under the child lock.
    void RenderChildren(gfx::Device* device, FontManager* fonts);
    void ComputeScreenRect();
    void MarkLockOnAncestors(bool set);
    friend class EventRoutingAccess;

    // m_parent comes from the child-list base.
    int32_t m_created = 0;
    int16_t m_x = 0, m_y = 0;
    int16_t m_width = 2, m_height = 2;
    WindowBounds m_bounds;
    uint32_t m_id = 0;
    MWin* m_self = nullptr;
    uint32_t m_lockMarks = 0;
    int32_t m_pixelTesting = 0;
    std::string m_name;
    int32_t m_controlType = 0;
    std::string m_fontName;
    std::string m_altText;
    std::string m_text;
    gfx::Ref<gfx::Sprite> m_sprite;
    int32_t m_redraw = 0;
    WindowRect m_textRect;
    int32_t m_textBorderSize = 0;
    uint32_t m_hoverTextColor = 0;
    uint32_t m_textColor = 0;
    uint32_t m_textBorderColor = 0xFF000000u;
    uint32_t m_textFormat = 0x111;
    int16_t m_textOffsetX = 0, m_textOffsetY = 0;
    std::unique_ptr<TexturePainter> m_painter;
    uint32_t m_painterStateMask = 0;
    WindowRect m_screenRect;
    WindowRect m_hitRect;
    WindowMaterial m_material;
    std::unique_ptr<std::string> m_tooltip;
    uint32_t m_userValue = 0;
    MWin* m_owner = nullptr;
    uint32_t m_flags = 0;
    uint32_t m_focusFlags = 0;
    WindowEventCallback m_callback = nullptr;
    void* m_eventBinding = nullptr;
    int32_t m_navigationLevels = 0;
    uint16_t m_neighbours[5] = {};
    MWin* m_keyTarget = nullptr;
    int32_t m_disabled = 0;
    int32_t m_acceptsWheel = 0;
    int32_t m_hueShift = 0;
    uint32_t m_tintColor = 0xFFFFFFFFu;
    std::recursive_mutex m_lock;
};

// A node of the window lists through which sliders and scroll bars notify linked windows.
class MWinListNode : public QVLinkedList {
public:
    explicit MWinListNode(MWin* window) : m_window(window) {}
    MWin* GetWindow() const { return m_window; }

private:
    MWin* m_window;
};
// Calls the callback of every listed window that has one and is not hidden in the tree.
void NotifyWindowList(QVLinkedList* head, uint32_t code, EventParam p1, EventParam p2);

// The desktop root: a window made before anything else and never destroyed.
MWin* GetDesktopWindow();

// Sets a window's material on the device (drawers of untextured quads use it).
void SetWindowMaterial(gfx::Device* device, const WindowMaterial& material);

// The one window ID counter of the process (1 at start): layout windows and the controls made from
// layouts take their IDs from it. Answers the counter's value and moves it on.
uint32_t TakeWindowId();
// The value the next TakeWindowId answers.
uint32_t PeekWindowId();

// Entry fields: the buffer, editing keys, typed characters and drawing with the caret.
#include "Window/EntryFieldWin.h"

#include "Window/EventRouting.h"
#include "Window/FontManager.h"

#include "Foundation/DebugLog.h"
#include "Foundation/Helpers.h"
#include "Foundation/MemManager.h"

#include "Platform/Gfx/Font.h"

#include <algorithm>
#include <cstring>

namespace {

// Control characters the input translator also reports as key presses (Backspace, Tab, Enter,
// Escape): the key press does their work, so their character events are dropped quietly.
bool IsKeyPressCharacter(uint32_t c) {
    return c == '\b' || c == '\t' || c == '\r' || c == 27;
}

} // namespace

// A fresh field starts with room for 39 characters. When no pool is given, the assertion is logged
// twice, here and in Allocate, and the field lives on with a null buffer, so the other methods
// test m_buffer before they touch it.
EntryFieldWin::EntryFieldWin(MWin* parent, MemManager* pool, uint32_t id) : MWin(parent), m_pool(pool) {
    if (pool == nullptr) {
        _AssertMsg("EntryFieldWin", static_cast<uint32_t>(__LINE__));
    }
    SetId(id);
    m_callback = &EntryFieldWin::OnWindowEvent;
    Allocate(kDefaultMaxLength);
}

EntryFieldWin::~EntryFieldWin() {
    FreeBuffer();
}

// Replaces the buffer and leaves it zero-filled, so whatever is copied in afterwards is already
// terminated. The old block goes first: its text is lost even when this returns false, and then
// m_buffer is null while m_maxLength keeps its old value. Callers that need the text copy it
// beforehand, as SetMaxLength does.
bool EntryFieldWin::Allocate(int32_t maxLength) {
    FreeBuffer();
    if (m_pool == nullptr || maxLength < 0) {
        _AssertMsg("EntryFieldWin", static_cast<uint32_t>(__LINE__));
        return false;
    }
    void* block = nullptr;
    // One byte more than the limit holds the terminator: a limit of 39 takes 40 bytes, and index
    // m_maxLength is the last valid one.
    if (m_pool->Allocate(&block, static_cast<uint32_t>(maxLength) + 1, __FILE__, __LINE__) != kStatusOk ||
        block == nullptr) {
        _AssertMsg("EntryFieldWin", static_cast<uint32_t>(__LINE__));
        return false;
    }
    m_buffer = static_cast<char*>(block);
    std::memset(m_buffer, 0, static_cast<size_t>(maxLength) + 1);
    m_maxLength = maxLength;
    return true;
}

void EntryFieldWin::FreeBuffer() {
    if (m_buffer != nullptr && m_pool != nullptr) {
        void* block = m_buffer;
        m_pool->Free(&block);
    }
    m_buffer = nullptr;
}

int32_t EntryFieldWin::Length() const {
    return m_buffer != nullptr ? static_cast<int32_t>(std::strlen(m_buffer)) : 0;
}

void EntryFieldWin::SetMaxLength(int32_t n) {
    // The copy has to be made before Allocate, which frees the buffer the text lives in. With
    // "abcdef", the caret at 5 and a new limit of 3, the buffer ends up as "abc" and the caret at
    // 3.
    const std::string kept = m_buffer != nullptr ? std::string(m_buffer) : std::string();
    if (!Allocate(std::max(n, 0))) {
        m_caret = 0;
        return;
    }
    // The text stays as far as it fits, and the caret on it: a caret past a shorter text would let
    // typing write behind the terminator, where nothing is shown or kept.
    std::memcpy(m_buffer, kept.data(), std::min<size_t>(kept.size(), static_cast<size_t>(m_maxLength)));
    MWin::SetText(m_buffer);
    m_caret = std::min(m_caret, Length());
    m_redraw = 1;
}

int32_t EntryFieldWin::SetCaret(int32_t position) {
    const int32_t length = Length();
    // Clamps to 0..length: for a text of 5 characters, 9 becomes 5 and -2 becomes 0. The return
    // value is the text length, not the caret that was set.
    m_caret = length == 0 || length < position ? length : std::max(position, 0);
    return length;
}

void EntryFieldWin::SetText(const char* text) {
    if (text == nullptr || *text == '\0') {
        if (m_buffer != nullptr) {
            std::memset(m_buffer, 0, static_cast<size_t>(m_maxLength) + 1);
        }
        MWin::SetText(nullptr);
        m_caret = 0;
        m_redraw = 1;
        return;
    }
    // Setting the text that is already there changes nothing: the caret stays where it is and no
    // redraw is requested.
    if (m_buffer != nullptr && std::strcmp(m_buffer, text) == 0) {
        return;
    }
    const auto length = static_cast<int32_t>(std::strlen(text));
    // Without fixed length the limit grows with the text: 50 characters in a field of 39 give a
    // new buffer of 51 bytes, and m_maxLength stays at 50 from then on. With fixed length the
    // limit stands and the copy below cuts the text to it.
    if ((!m_fixedLength && length >= m_maxLength) || m_buffer == nullptr) {
        if (!Allocate(m_fixedLength ? m_maxLength : std::max(length, m_maxLength))) {
            return;
        }
    }
    std::memset(m_buffer, 0, static_cast<size_t>(m_maxLength) + 1);
    std::memcpy(m_buffer, text, static_cast<size_t>(std::min(length, m_maxLength)));
    MWin::SetText(m_buffer);
    m_caret = 0;
    m_redraw = 1;
    OnStateChanged();
}

void EntryFieldWin::SetTextOffset(int16_t x, int16_t y) {
    m_textOffsetX = x;
    m_textOffsetY = y;
}

const WindowRect& EntryFieldWin::GetTextRect() {
    m_textRect = GetScreenRect();
    m_textRect.left += m_textBorderSize + m_textOffsetX;
    // Vertically centred text ignores the y offset, while the x offset and the border width apply
    // in either case. Only the left and top edges move; right and bottom stay those of the window.
    if ((GetTextFormat() & gfx::dt::VCenter) == 0) {
        m_textRect.top += m_textOffsetY;
    }
    m_textRect.top += m_textBorderSize;
    return m_textRect;
}

void EntryFieldWin::SetPassword(int32_t on) {
    // The entry flags share m_flags with the window's own flags, such as Hidden and HasFocus, so
    // single bits are set and cleared here and the word is never overwritten as a whole.
    m_flags = on ? (m_flags | entryflag::Password) : (m_flags & ~entryflag::Password);
    OnStateChanged();
}

void EntryFieldWin::SetReadOnly(int32_t on) {
    m_flags = on ? (m_flags | entryflag::ReadOnly) : (m_flags & ~entryflag::ReadOnly);
    OnStateChanged();
}

void EntryFieldWin::SetDigitsOnly(int32_t on) {
    m_flags = on ? (m_flags | entryflag::DigitsOnly) : (m_flags & ~entryflag::DigitsOnly);
    OnStateChanged();
}

void EntryFieldWin::SetAllowedCharacters(const char* text) {
    m_allowed = text != nullptr ? text : "";
    // Each call turns the filter on, and no method of this class turns it off again.
    m_allowedActive = 1;
}

void EntryFieldWin::TextChanged() {
    m_replaceAll = 0;
    // The base class keeps its own copy of the text, and drawing and mouse positioning read that
    // copy. Code that edits m_buffer in place has to come through here, or the screen keeps
    // showing the old text.
    MWin::SetText(m_buffer);
    m_redraw = 1;
    NotifyOwner(EventCode(wevent::TextEdited, m_id), 0, 0);
}

void EntryFieldWin::TypeCharacter(uint32_t c) {
    // The range test comes before the cast to 16 bits; otherwise 0x10041 would be cut to 0x41 and
    // typed as "A".
    if (c > 0xFFFF || !IsPrintableChar(static_cast<uint16_t>(c))) {
        DebugMessage("Tried to enter unprintable character: %u", c);
        return;
    }
    if (m_allowedActive && m_allowed.find(static_cast<char>(c)) == std::string::npos) {
        return;
    }
    // A minus sign passes only at the very start: with "12" it is accepted at caret 0, giving
    // "-12", and refused at caret 2.
    if ((m_flags & entryflag::DigitsOnly) && !((c >= '0' && c <= '9') || (c == '-' && m_caret == 0))) {
        return;
    }
    const char ch = static_cast<char>(c);
    if (m_replaceAll) {
        const char one[2] = {ch, '\0'};
        SetText(one);
        m_caret = std::min(1, Length());
        m_replaceAll = 0;
        return;
    }
    // Reached when an earlier allocation failed. The buffer is tried again with the current limit,
    // or with the default when that limit is 0.
    if (m_buffer == nullptr) {
        if (!Allocate(m_maxLength == 0 ? kDefaultMaxLength : m_maxLength)) {
            return;
        }
        MWin::SetText(nullptr);
        m_caret = 0;
    }
    m_caret = std::min(m_caret, Length());
    // The caret is compared with the limit, not the text length, so a full field still accepts
    // typing in its middle.
    if (m_caret >= m_maxLength) {
        return;
    }
    if (m_insertMode) {
        // Shifts the tail right by one, from the end backwards so that no byte is overwritten
        // before it is moved. In a full field the last character drops out: limit 4, "abcd", caret
        // 1 and a typed "x" give "axbc". Index m_maxLength is not touched and stays the
        // terminator.
        for (int32_t i = m_maxLength - 1; i > m_caret; --i) {
            m_buffer[i] = m_buffer[i - 1];
        }
    } else if (m_caret == Length() && m_caret + 1 <= m_maxLength) {
        m_buffer[m_caret + 1] = '\0';
    }
    m_buffer[m_caret] = ch;
    if (m_caret < m_maxLength) {
        ++m_caret;
    }
    TextChanged();
}

// Applies one key or character. A read-only field ignores all of them, including caret movement,
// and therefore sends its owner no Tab or Enter notice either.
void EntryFieldWin::OnKey(uint32_t key) {
    if (m_flags & entryflag::ReadOnly) {
        return;
    }
    switch (key) {
    case wkey::Escape:
        return;
    case wkey::Backspace:
        if (m_replaceAll) {
            SetText(nullptr);
        } else if (m_caret > 0 && m_buffer != nullptr) {
            m_caret = std::min(m_caret, Length());
            --m_caret;
            // The count reaches to the buffer's last byte, so the terminator moves with the tail:
            // "abc" with the caret at 2 becomes "ac" with the caret at 1.
            std::memmove(m_buffer + m_caret, m_buffer + m_caret + 1, static_cast<size_t>(m_maxLength - m_caret));
        }
        // Runs even when nothing was removed, for example at caret 0, so the owner must not take
        // the notice as proof of a different text.
        TextChanged();
        return;
    case wkey::Delete:
        if (m_replaceAll) {
            SetText(nullptr);
        } else if (m_buffer != nullptr && m_caret < m_maxLength && m_buffer[m_caret] != '\0') {
            std::memmove(m_buffer + m_caret, m_buffer + m_caret + 1, static_cast<size_t>(m_maxLength - m_caret));
        }
        TextChanged();
        return;
    case wkey::Tab:
        NotifyOwner(EventCode(wevent::TabPressed, m_id), 0, 0);
        return;
    case wkey::End:
        m_caret = Length();
        m_replaceAll = 0;
        return;
    case wkey::Home:
        m_caret = 0;
        m_replaceAll = 0;
        return;
    case wkey::Left:
        m_caret = std::max(m_caret - 1, 0);
        m_replaceAll = 0;
        return;
    case wkey::Right:
        if (m_caret < Length() && m_caret < m_maxLength) {
            ++m_caret;
        }
        m_replaceAll = 0;
        return;
    case wkey::Insert:
        m_insertMode = m_insertMode ? 0 : 1;
        return;
    case wkey::Enter:
        if (MWin* owner = GetOwner(); owner != nullptr && owner->GetEventCallback() != nullptr) {
            NotifyOwner(EventCode(wevent::EnterPressed, m_id), 0, 0);
            // The owner's handler may have moved the focus already. KillFocus drops the focus of
            // whichever window has it, so without this test it would take it from the window the
            // handler chose.
            if (GetFocusWindow() == this) {
                KillFocus();
            }
        }
        return;
    default:
        TypeCharacter(key);
        return;
    }
}

// The callback the constructor installs. A nonzero answer means handled and stops the dispatcher
// from offering a mouse event to the parents; 0 lets it travel on.
int32_t EntryFieldWin::OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2) {
    auto* self = static_cast<EntryFieldWin*>(window);
    const uint32_t kind = EventKind(code);
    switch (kind) {
    case wevent::MouseEnter:
    case wevent::MouseLeave:
    case wevent::LeftClick:
        return 1;
    case wevent::LeftDoubleClick:
        self->m_replaceAll = 1;
        return 1;
    case wevent::LeftDown: {
        self->SetFocus();
        self->OnStateChanged();
        FontManager* fonts = GetTextFontManager();
        if (fonts != nullptr) {
            int16_t x = 0, y = 0;
            const EventPoint at = MouseEventPoint(p1, p2);
            // GetTextRect works in screen coordinates while the event point is local, so the point
            // is converted before the two are compared.
            self->ClientToScreen(at.x, at.y, &x, &y);
            WindowRect rect = self->GetTextRect();
            // The clicked character is looked up in the string as drawn: a password is measured as
            // stars, since the real letters may have other widths and would put the caret in the
            // wrong place.
            const std::string text =
                (self->m_flags & entryflag::Password) ? std::string(self->m_text.size(), '*') : self->m_text;
            self->m_caret = std::clamp(
                fonts->CharIndexAtPoint(self->m_fontName.c_str(), text.c_str(), &rect, x, y, self->GetTextFormat()), 0,
                self->Length());
        }
        return 1;
    }
    case wevent::Character: {
        // Characters typed with Ctrl are reported as unhandled, so that others can use them as
        // shortcuts.
        if (((p1 | p2) & wkey::CtrlBit) != 0) {
            return 0;
        }
        const uint32_t c = static_cast<uint32_t>(p1) & 0xFFFF;
        const bool navigation = (c >= 259 && c <= 262) || c == wkey::Up || c == wkey::Down;
        // Codes from Escape to Enter are swallowed here because KeyDown does the work of editing
        // keys; handling both events would apply a key twice.
        if (c >= wkey::Escape && c <= wkey::Enter && !navigation) {
            return 1;
        }
        if (!IsKeyPressCharacter(c)) {
            self->OnKey(c);
            self->OnStateChanged();
        }
        return 1;
    }
    case wevent::FocusGained:
    case wevent::FocusLost:
        // The code passes through unchanged and carries this field's ID, which tells the parent
        // which of its fields gained or lost the focus.
        return self->NotifyParent(code, p1, p2);
    case wevent::KeyDown: {
        const uint32_t key = static_cast<uint32_t>(p1) & 0xFFFF;
        // Only editing keys act on the key press. Other keys are still answered with 1, and their
        // text arrives through Character events.
        switch (key) {
        case wkey::Backspace:
        case wkey::Tab:
        case wkey::End:
        case wkey::Home:
        case wkey::Left:
        case wkey::Right:
        case wkey::Insert:
        case wkey::Delete:
        case wkey::Enter:
            self->OnKey(key);
            self->OnStateChanged();
            break;
        default:
            break;
        }
        return 1;
    }
    default:
        return 0;
    }
}

std::string EntryFieldWin::ShownText() const {
    std::string shown = (m_flags & entryflag::Password) ? std::string(m_text.size(), '*') : m_text;
    // A read-only field shows no caret even with the focus. Otherwise "abc" with the caret at 1
    // gives "a|bc", or "*|**" as a password; the bar exists only in this string and never reaches
    // the buffer.
    if ((m_flags & wflag::HasFocus) && (m_flags & entryflag::ReadOnly) == 0) {
        const auto at = static_cast<size_t>(std::max(m_caret, 0));
        shown.insert(std::min(at, shown.size()), 1, '|');
    }
    return shown;
}

gfx::Result EntryFieldWin::RenderText(gfx::Device* device, FontManager* fonts) {
    gfx::Sprite* sprite = FindSprite();
    if (sprite == nullptr || fonts == nullptr) {
        return gfx::kFail;
    }
    const WindowRect rect = GetTextRect();
    if (!m_text.empty() && m_replaceAll && device != nullptr) {
        if (m_redraw) {
            // A highlight colour with zero alpha would be invisible, so it gets half opacity:
            // 0x00FF0000 becomes 0x80FF0000. Any other alpha is kept.
            const uint32_t color = (m_highlightColor >> 24) == 0 ? (m_highlightColor | 0x80000000u) : m_highlightColor;
            const float l = static_cast<float>(rect.left) - 0.5f, t = static_cast<float>(rect.top) - 0.5f;
            const float r = static_cast<float>(rect.right) - 0.5f, b = static_cast<float>(rect.bottom) - 0.5f;
            // The corners go bottom left, top left, bottom right, top right, the order in which a
            // strip of four vertices forms two triangles covering the rectangle.
            m_highlight[0] = {l, b, 0, 1.0f, color, 0, 1};
            m_highlight[1] = {l, t, 0, 1.0f, color, 0, 0};
            m_highlight[2] = {r, b, 0, 1.0f, color, 1, 1};
            m_highlight[3] = {r, t, 0, 1.0f, color, 1, 0};
        }
        device->SetFVF(kPainterVertexFvf);
        device->SetTexture(0, nullptr);
        SetWindowMaterial(device, m_material);
        // The highlight must be drawn before the text, which would otherwise lie beneath it.
        device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, m_highlight, sizeof(PainterVertex));
    }
    const std::string shown = ShownText();
    gfx::Result result = gfx::kOk;
    // A focused, editable field with no text still gets here with the caret bar alone. When there
    // is nothing at all to show, the sprite is left untouched and the result is kOk.
    if (!shown.empty()) {
        result = sprite->Begin(gfx::spriteflag::AlphaBlend);
        if (gfx::Succeeded(result)) {
            fonts->DrawText(m_fontName.c_str(), shown.c_str(), rect, GetTextFormat(), m_textColor, sprite,
                            GetTextBorderSize(), HasTextBorder() != 0, GetTextBorderColor(), 0);
            result = sprite->End();
        }
    }
    m_redraw = 0;
    return result;
}

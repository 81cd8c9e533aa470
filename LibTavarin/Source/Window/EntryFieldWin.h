// A single-line text input: a fixed-size buffer from the control's memory pool, a caret, insert or
// overwrite typing, password display, digits-only input and a set of allowed characters. It tells
// its owner when the text changes (0x802D), when Enter (0x802C) or Tab (0x8055) is pressed, and
// passes its focus changes on to its parent. The caret is drawn as "|" inside the text while the
// field has the keyboard focus.
#pragma once

#include "Window/MWin.h"
#include "Window/TexturePainter.h"

#include <string>

class MemManager;

namespace entryflag {
enum : uint32_t { Password = 0x20000, ReadOnly = 0x40000, DigitsOnly = 0x80000 };
}

class EntryFieldWin : public MWin {
public:
    static constexpr int32_t kDefaultMaxLength = 39;

    EntryFieldWin(MWin* parent, MemManager* pool, uint32_t id);
    ~EntryFieldWin() override;

    gfx::Result RenderText(gfx::Device* device, FontManager* fonts) override;
    const WindowRect& GetTextRect() override;
    void SetText(const char* text) override;
    void SetTextOffset(int16_t x, int16_t y) override;

    // A new buffer of n + 1 bytes holding as much of the current text as fits; the caret stays on
    // the text.
    void SetMaxLength(int32_t n);
    int32_t GetMaxLength() const { return m_maxLength; }
    char* GetBuffer() { return m_buffer; }
    // The text length; the caret goes to the position, or to the end when the text is shorter.
    int32_t SetCaret(int32_t position);
    int32_t GetCaret() const { return m_caret; }
    void SetTextString(const std::string& text) { SetText(text.c_str()); }
    void SetPassword(int32_t on);
    void SetReadOnly(int32_t on);
    void SetDigitsOnly(int32_t on);
    void SetAllowedCharacters(const char* text);
    void SetFixedLength(int32_t on) { m_fixedLength = on; }
    int32_t IsFixedLength() const { return m_fixedLength; }
    void SetInsertMode(int32_t on) { m_insertMode = on; }
    int32_t GetInsertMode() const { return m_insertMode; }
    void SetHighlightColor(uint32_t color) { m_highlightColor = color; }
    int32_t IsReplaceAll() const { return m_replaceAll; }
    // The whole text shows highlighted and the first typed character replaces it.
    void SetReplaceAll(int32_t on) { m_replaceAll = on; }
    // The string drawn: the text or its stars, with the caret bar while focused and editable.
    std::string ShownText() const;

    void OnKey(uint32_t key);
    static int32_t OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2);

private:
    bool Allocate(int32_t maxLength);
    void FreeBuffer();
    void TypeCharacter(uint32_t c);
    void TextChanged();
    int32_t Length() const;

    char* m_buffer = nullptr;
    int32_t m_maxLength = kDefaultMaxLength;
    int32_t m_replaceAll = 0;
    uint32_t m_highlightColor = 0xFFFFFFFFu;
    int32_t m_caret = 0;
    MemManager* m_pool;
    int32_t m_insertMode = 1;
    int32_t m_fixedLength = 0;
    std::string m_allowed;
    int32_t m_allowedActive = 0;
    PainterVertex m_highlight[4];
};

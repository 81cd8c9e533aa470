// The one message box of the game: picture, caption, formatted text, an entry field and up to two
// buttons, laid out from "screens\MessageBoxWnd.dxpack". It owns the record it shows, runs the
// record's answer when a button is pressed and deletes the record.
#pragma once

#include "Window/EditFieldWin.h"

#include <cstdint>

class CMessageData;
class EntryFieldWin;
class PushButtonWin;

class CMessageBoxWnd : public classEditFieldWin {
public:
    explicit CMessageBoxWnd(MWin* parent);
    ~CMessageBoxWnd() override;

    // The record to show from now on (owned); a record still held is deleted unanswered.
    void SetMessage(CMessageData* message);
    CMessageData* GetMessage() const { return m_message; }

    int32_t Create() override;
    int32_t Hide(int32_t alsoParent) override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Runs the record's answer with the entry field's text, deletes the record, hides the entry.
    void Answer(int32_t answer);
    void HideButtons();
    // The entry field and the well it stands in, hidden together.
    void HideEntry();

    EntryFieldWin* GetEntryField() const { return m_entry; }
    MWin* GetCancelButton() const { return m_cancel; }
    MWin* GetOkButton() const { return m_ok; }
    uint32_t TitleId() const { return m_titleId; }
    uint32_t TextId() const { return m_textId; }
    uint32_t PictureId() const { return m_pictureId; }

private:
    EntryFieldWin* m_entry = nullptr;
    MWin* m_entryWell = nullptr;
    MWin* m_cancel = nullptr;
    MWin* m_ok = nullptr;
    CMessageData* m_message = nullptr;
    bool m_layoutLoaded = false;
    uint32_t m_titleId = 0xFFFF, m_textId = 0xFFFF, m_pictureId = 0xFFFF, m_entryId = 0xFFFF;
    uint32_t m_okId = 0xFFFF, m_cancelId = 0xFFFF;
};

// The screen creation's factory: the box under the desktop root.
classEditFieldWin* CreateMessageBoxWnd(MWin* parent);

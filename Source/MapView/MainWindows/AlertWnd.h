// The alert popup (popup kind 11): one prompt record's title, picture and formatted text with a
// Done button. It holds at most one record; closing the window, by Done or otherwise, runs the
// record's action once and deletes it.
#pragma once

#include "Shell/PopupRecordWindow.h"
#include "Window/EditFieldWin.h"

#include <cstdint>

class CMessageData;

class CAlertWnd : public classEditFieldWin, public IPopupRecordWindow {
public:
    explicit CAlertWnd(MWin* parent);
    ~CAlertWnd() override;

    // Takes the record when the window holds none (true); a record offered while another is held
    // is not taken (false) and stays with the caller, who keeps it for later.
    bool SetMessage(CMessageData* message);
    bool TakePopupRecord(CMessageData* message, const PopupRequest& request) override;
    CMessageData* GetMessage() const { return m_message; }
    bool IsFree() const { return m_free != 0; }

    int32_t Create() override;
    int32_t Hide(int32_t alsoParent) override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    uint32_t TextId() const { return m_textId; }
    uint32_t PictureId() const { return m_pictureId; }
    uint32_t TitleId() const { return m_titleId; }
    uint32_t DoneId() const { return m_doneId; }

private:
    CMessageData* m_message = nullptr;
    int32_t m_free = 1;
    bool m_layoutLoaded = false;
    uint32_t m_textId = 0xFFFF, m_pictureId = 0xFFFF, m_titleId = 0xFFFF, m_doneId = 0xFFFF;
};

// The screen creation's factory: the alert under the desktop root.
classEditFieldWin* CreateAlertWnd(MWin* parent);

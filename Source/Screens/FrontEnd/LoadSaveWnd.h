// The loading screen's window: a background picture, a caption line at the bottom and, for game
// starts and loads, a hint with its picture; for work the player may stop (an online exchange),
// a Cancel button. A popup in front of the others that swallows clicks; it shows the record its
// controller hands it and frees the record when it hides.
#pragma once

#include "Window/EditFieldWin.h"

#include <cstdint>
#include <functional>

class CMessageData;

// The record fields a loading screen uses: pictureFile the hint picture, secondFile the
// background, text the hint, secondText the hint title, caption the bottom line, pictureMode and
// spare1 whether the hint picture and the background come from the texture cache, entry the
// show-hint flag.
class CLoadSaveWnd : public classEditFieldWin {
public:
    explicit CLoadSaveWnd(MWin* parent);
    ~CLoadSaveWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    int32_t Hide(int32_t alsoParent) override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Takes the record (owned); a record held before is freed, and with it a Cancel offered.
    void SetMessage(CMessageData* message);
    // Offers the Cancel button, which runs the function once and hides itself; an empty function
    // hides it. Hiding the window withdraws it. While it is offered and shown the window holds the
    // keyboard focus: Escape cancels as the button does.
    void SetCancel(const std::function<void()>& cancel);
    bool OffersCancel() const { return static_cast<bool>(m_cancel); }
    CMessageData* GetMessage() const { return m_message; }
    // Frees the record without hiding (the controller's clear).
    void ClearMessage();

private:
    // The Cancel pressed (by the button or Escape): the work is stopped once.
    void RunCancel();
    // The focus taken while the Cancel is offered and shown, and given up when it is not.
    void FollowCancelWithFocus();

    CMessageData* m_message = nullptr;
    std::function<void()> m_cancel;
    bool m_layoutLoaded = false;
};

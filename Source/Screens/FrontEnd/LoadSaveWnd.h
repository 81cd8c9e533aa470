// The loading screen's window: a background picture, a caption line at the bottom and, for game
// starts and loads, a hint with its picture. A popup in front of the others that swallows clicks;
// it shows the record its controller hands it and frees the record when it hides.
#pragma once

#include "Window/EditFieldWin.h"

#include <cstdint>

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
    void Refresh() override;
    int32_t Hide(int32_t alsoParent) override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Takes the record (owned); a record held before is freed.
    void SetMessage(CMessageData* message);
    CMessageData* GetMessage() const { return m_message; }
    // Frees the record without hiding (the controller's clear).
    void ClearMessage();

private:
    CMessageData* m_message = nullptr;
    bool m_layoutLoaded = false;
};

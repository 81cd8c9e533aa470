// The end-of-game summary's epic page: the story generator's epic of the game with the player's
// logo.
#pragma once

#include "Window/EditFieldWin.h"

#include <cstdint>

class CSummaryEpicWnd : public classEditFieldWin {
public:
    explicit CSummaryEpicWnd(MWin* parent);

    int32_t Create() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

private:
    bool m_layoutLoaded = false;
};

// The end-of-game summary's overview page: Victory or Defeat, the story of how the game ended,
// the player's total score and logo.
#pragma once

#include "Window/EditFieldWin.h"

#include <cstdint>
#include <string>

class CSummaryOverviewWnd : public classEditFieldWin {
public:
    explicit CSummaryOverviewWnd(MWin* parent);

    int32_t Create() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // The story of the current game-end mode; a mode without a story gives the last story again.
    static std::string BuildStoryText();
    // "Victory", "Defeat" or, for a mode that names neither, null.
    static const char* TitleKeyOfEndMode(int32_t endMode, bool humanIsWinner);

private:
    bool m_layoutLoaded = false;
};

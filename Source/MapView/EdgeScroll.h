// An edge-scroll strip of the main screen: a thin invisible window at an edge or corner that,
// while the mouse rests on it, reports a velocity the main screen turns into panning the map.
#pragma once

#include "Window/MWin.h"

#include <array>
#include <cstdint>
#include <functional>

class MWinEditFields;

class CEdgeScroll : public MWin {
public:
    explicit CEdgeScroll(MWin* parent);

    // The direction from the strip's shape and place: a wide strip at the top scrolls up (+y),
    // elsewhere down; a tall strip at the left scrolls left (-x), elsewhere right; a square both.
    int32_t Create() override;
    // An explicit direction (corner pieces); the strip counts as created, so showing it later
    // keeps this direction.
    void SetDirection(float x, float y, float z);
    const std::array<float, 3>& GetDirection() const { return m_direction; }
    const std::array<float, 3>& GetVelocity() const { return m_velocity; }

    // The speed option of the strips: "EdgeScrollSpeed" of "Display", 0 to 100 (50 by default);
    // the velocity is the direction times ten times it.
    static constexpr int32_t kDefaultSpeed = 50;
    static void SetSpeedOption(int32_t speed);
    // Where the option is read each time a strip takes the mouse, so that the options screen's
    // slider takes effect at once; without one, the value last set.
    static void SetSpeedSource(std::function<int32_t()> source);
    static int32_t GetSpeedOption();

    static int32_t OnStripEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2);

private:
    std::array<float, 3> m_direction{};
    std::array<float, 3> m_velocity{};
};

// The layout factory of the "EdgeScroll" kind and its registration.
MWin* CreateEdgeScrollControl(MWin* parent, uint16_t windowId);
int32_t RegisterEdgeScrollType(MWinEditFields& controls, uint32_t number);

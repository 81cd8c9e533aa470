// A ship on the map turning to face another (the simple battles' opening), over the frames.
#pragma once

#include "Foundation/Process.h"

#include <cstdint>

class classStarShip;

constexpr int32_t kRotateShipProcessType = 10;

class CRotateShipProcess : public CProcess {
public:
    // The turn toward the target's tile starts at once.
    CRotateShipProcess(classStarShip* ship, classStarShip* target);
    void OnUpdate(int32_t elapsedMs) override;

private:
    int32_t DirectionToTarget() const;

    classStarShip* m_ship;
    classStarShip* m_target;
};

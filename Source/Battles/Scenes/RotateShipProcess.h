// A ship on the map turning to face another (the simple battles' opening), over the frames, and the
// opening itself: both sides turning toward each other after a short wait.
#pragma once

#include "Battles/ObjectProcesses.h"
#include "Foundation/Process.h"

#include <cstdint>

class XRObject;
class classStarShip;

constexpr int32_t kRotateShipProcessType = 10;
// The composite in which both sides turn.
constexpr int32_t kFaceEachOtherProcessType = 2;

class CRotateShipProcess : public CProcess, public IObjectProcess {
public:
    bool RefersTo(const XRObject* object) const override;
    // The turn toward the target's tile starts at once.
    CRotateShipProcess(classStarShip* ship, XRObject* target);
    void OnUpdate(int32_t elapsedMs) override;

private:
    int32_t DirectionToTarget() const;

    classStarShip* m_ship;
    XRObject* m_target;
};

// A wait of the seconds, whose chain goes on with the ship turning toward the target and, side by
// side, a target that is a ship turning toward the ship; a starbase turns on neither side. The
// caller appends the battle to the returned wait's chain. Null when it cannot be made.
ProcessPtr CreateFaceEachOtherProcess(classStarShip* ship, XRObject* target, float seconds);

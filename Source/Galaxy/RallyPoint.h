// A rally point: a tile marker of a civilization where arriving ships gather into fleets or switch
// to automatic attack.
#pragma once

#include "Galaxy/XRObject.h"

#include <cstdint>

class MemBuffer;
class classStarShip;

enum RallyPointMode : int32_t {
    kRallyNothing = 0,
    kRallyGatherFleets = 1,
    kRallyAutoAttack = 2,
};

class classRallyPoint : public XRObject {
public:
    classRallyPoint();
    // Leaves the rally point bucket.
    ~classRallyPoint() override;

    // The base behaviour, then the point snaps to its tile's centre and is filed again: a rally
    // point always stands on a tile centre.
    void SetPosition(const Vec3& position) override;
    void SetPositionXYZ(float x, float y, float z) override;
    void UpdateSector() override;

    int32_t GetMode() const { return m_mode; }
    void SetMode(int32_t mode) { m_mode = mode; }
    // A ship of the owner arriving: it gathers into a fleet or turns to automatic attack, by mode.
    void OnShipArrived(classStarShip* ship);

    // One length-prefixed chunk: the base image, then the mode.
    uint32_t Save(MemBuffer& buffer) const;
    bool Load(const uint8_t* bytes, uint32_t count, uint32_t& consumed, int32_t version);

private:
    int32_t m_mode = kRallyNothing;
};

// A galactic resource: an instance of a resource type on the map that a civilization claims by
// building a mining starbase on it.
#pragma once

#include "Galaxy/XRObject.h"

#include <cstdint>

class MemBuffer;
class classResourceType;
class classStarShip;

class classResource : public XRObject {
public:
    classResource();
    // Leaves the resource bucket.
    ~classResource() override;

    // Filed in the resource bucket while no starbase mines it.
    void UpdateSector() override;

    classResourceType* GetResourceType() const { return m_type; }
    void SetResourceType(classResourceType* type) { m_type = type; }
    int32_t GetClaimingStarbaseId() const { return m_claimingStarbaseId; }
    void SetClaimingStarbaseId(int32_t id) { m_claimingStarbaseId = id; }
    // The starbase ship that mines the resource; null for none.
    classStarShip* GetClaimingStarbase() const;
    // A ship reaching the resource: the current player's builds (or is asked to build) a mining
    // starbase when it can pay; computer players' ships take their own way.
    void OnShipArrived(classStarShip* ship);

    // One length-prefixed chunk: the base image, the type's id and the type's type value.
    uint32_t Save(MemBuffer& buffer) const;
    // Reads an image (the bytes after its length field); the type is found by id. False when cut short.
    bool Load(const uint8_t* bytes, uint32_t count, uint32_t& consumed, int32_t version);

private:
    classResourceType* m_type = nullptr;
    int32_t m_claimingStarbaseId = -1;
};

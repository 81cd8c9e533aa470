// An ascension crystal: claimed by building an ascension starbase on it; while claimed it leaves
// the map.
#pragma once

#include "Galaxy/XRObject.h"

#include <cstdint>

class MemBuffer;
class classStarShip;

class CAscensionCrystal : public XRObject {
public:
    CAscensionCrystal();
    // Leaves the crystal bucket.
    ~CAscensionCrystal() override;

    // Filed in the crystal bucket while unclaimed and active.
    void UpdateSector() override;

    classStarShip* GetClaimant() const { return m_claimant; }
    // With a starbase: its owner's, and off the map; with null: no owner, back on the map.
    void SetClaimant(classStarShip* starbase);
    // The current player's ship builds an ascension starbase when it can pay; computer players'
    // ships take their own way.
    void OnShipArrived(classStarShip* ship);

    // The base image only, in its own chunk.
    uint32_t Save(MemBuffer& buffer) const;
    bool Load(const uint8_t* bytes, uint32_t count, uint32_t& consumed, int32_t version);

private:
    classStarShip* m_claimant = nullptr;
};

// A fleet: a ship object whose members move and fight together. The members stay in the galaxy's
// ship list; the fleet only points at them. Its rules grow on this class.
#pragma once

#include "Ships/StarShip.h"

#include <vector>

class CFleet : public classStarShip {
public:
    // Takes in the owner's ships standing on the position's tile, merging other fleets.
    void GatherShipsAt(const Vec3& position, int32_t first, int32_t second);
    // Whether the ship joined: the fleet itself, a member, a member of another fleet, a ship in a
    // battle or with a running job is refused and nothing changes.
    bool AddShip(classStarShip* ship);
    // Every member leaves the fleet and is back on the map at the fleet's position; the member
    // list is left as it was and the count becomes 0.
    void Disband();
    const std::vector<classStarShip*>& GetMembers() const { return vecMembers; }
    uint32_t GetMemberCount() const { return nMemberCount; }
    std::string GetDesignName() const override;
    std::string GetDesignDisplayName() const override;

    // Saved image (FleetImage.cpp): the fleet's own ship image, the member count and each
    // member's image. Loading makes the members through the galaxy and takes them in; a member
    // that cannot join stands on the map by itself.
    uint32_t Save(MemBuffer& buffer) const override;
    using classStarShip::LoadFromBlock;
    bool LoadFromBlock(MemBuffer& block, int32_t version) override;

    uint32_t nMemberCount = 0;
    std::vector<classStarShip*> vecMembers;
};

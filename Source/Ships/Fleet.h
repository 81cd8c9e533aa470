// A fleet: a ship object whose members move and fight together. The members stay in the galaxy's
// ship list; the fleet only points at them, and while they belong to it they are off the map.
//
// Source files by job: Fleet.cpp (membership: joining, leaving, disbanding, troops, queries),
// FleetStatistics.cpp (the sums over the members, merged moves, display ships, the ship operations
// a fleet answers for its members, turn start), FleetEncounters.cpp (tile reactions and the
// constructors' starbase work), FleetBattle.cpp (a battle with a fleet on either
// side), FleetImage.cpp (saved image).
#pragma once

#include "Ships/StarShip.h"

#include <array>
#include <string>
#include <functional>
#include <vector>

class CFleet : public classStarShip {
public:
    // Work done on every member in member order.
    class IShipFunctor {
    public:
        virtual void Apply(classStarShip* ship) const;
        virtual ~IShipFunctor() = default;
    };

    // A temporary fleet (a screen's or an orbit defence's) tells the map view nothing.
    explicit CFleet(int32_t temporary = 0);
    ~CFleet() override;

    // ------------------------------------------------------------------------------------------
    // Membership (Fleet.cpp)
    // 1 when the ship joined. Without force, the fleet itself, a member, a member of another
    // fleet, a ship over the owner's logistics limit, in a battle or with a running job is
    // refused and nothing changes. A fleet hands over its members.
    // A member read from a saved fleet keeps its orders (keepOrders): the saved game had them.
    int32_t AddShip(classStarShip* ship, int32_t recalc = 1, int32_t force = 0, bool keepOrders = false);
    void AddShips(const std::vector<classStarShip*>& ships, int32_t checkFleetLogistics, int32_t onlySelected);
    void AddShipsOnTile(const Vec3& position, int32_t checkFleetLogistics, int32_t onlySelected);
    // The owner's ships standing on the position's tile (the fleet's gathering order).
    void GatherShipsAt(const Vec3& position, int32_t checkFleetLogistics, int32_t onlySelected);
    int32_t MergeFleet(CFleet* other, int32_t recalc);
    void RemoveShip(classStarShip* ship, int32_t recalc, int32_t disbandIfEmpty);
    classStarShip* TakeMemberWithAbility(uint32_t mask);
    void TakeMembersWithAbility(uint32_t mask, std::vector<classStarShip*>& out);
    void CollectMembersWithAbility(uint32_t mask, std::vector<classStarShip*>& out);
    // Destroys the members a battle left without hit points; a fleet left with one member or
    // none is disbanded.
    void RemoveDeadShips();
    // Whether a member the battle left without hit points is still in the fleet.
    bool HasDeadShips() const;
    // Lands the troop ships' cargo on a planet, keeping reserve troops aboard; answers the troops
    // landed less the reserve.
    int32_t LandTroops(int32_t reserve);
    // Every member stands on the map again and the fleet is destroyed silently; the member list
    // is emptied, so the fleet points at none of them afterwards.
    void Disband();
    void DisbandInto(std::vector<classStarShip*>& out);
    void Destroy(int32_t notify) override;

    uint32_t GetShips(std::vector<classStarShip*>& out) const;
    classStarShip* GetFirstMember() const { return vecMembers.empty() ? nullptr : vecMembers.front(); }
    bool IsMemberOrSelf(const XRObject* object) const;
    uint32_t GetArmedMembers(std::vector<classStarShip*>& out) const;
    uint32_t GetUnarmedMembers(std::vector<classStarShip*>& out) const;
    uint32_t GetUpgradingMembers(std::vector<classStarShip*>& out) const;
    int32_t GetTotalTroops() const;
    int32_t GetTotalColonists() const;
    classStarShip* GetDisplayShip(uint32_t index) const { return index < 3 ? apDisplayShips[index] : nullptr; }
    int32_t IsMembersChanged() const { return bMembersChanged; }
    int32_t GetBestFleetAttackStrength() const { return nBestFleetAttackStrength; }
    int32_t GetBestFirstRoundStrength() const { return nBestFirstRoundStrength; }
    int32_t GetBestFleetDefenseStrength() const { return nBestFleetDefenseStrength; }
    void ForEachMember(const IShipFunctor& functor) const;
    const std::vector<classStarShip*>& GetMembers() const { return vecMembers; }
    uint32_t GetMemberCount() const { return nMemberCount; }

    // ------------------------------------------------------------------------------------------
    // Sums over the members and the operations a fleet answers for them (FleetStatistics.cpp)
    void RecalcStats();
    void MergeMoves(classStarShip* member, int32_t skipTotal);
    // The moves the fleet would have left with the member taken out, as RemoveShip and the recount
    // after it leave them; nothing changes.
    int32_t MovesLeftWithout(const classStarShip* leaving) const;
    void UpdateDisplayShips();
    // One member's moves merged into the fleet's moves left and total moves (MergeMoves on the
    // fleet's own fields, MovesLeftWithout on its own count).
    void MergeMovesInto(int32_t& movesLeft, int32_t& totalMoves, int32_t driver, classStarShip* member,
                        int32_t memberMovesLeft, int32_t skipTotal) const;
    void BeginTurn(classCivilization* owner) override;
    virtual bool IsUpgrading() const;

    void SetPosition(const Vec3& position) override;
    bool IsMobileStarbase(bool terrorStarCounts) const override;
    int32_t GetCost() const override { return nTotalCost; }
    std::string GetDesignName() const override;
    std::string GetDesignDisplayName() const override;
    std::string GetDesignDescription() const override { return strDescription; }
    int32_t GetCargoCapacity() const override { return nCargoCapacity; }
    int32_t GetLogistics() const override { return nLogistics; }
    int32_t GetBaseAttack(int32_t weaponClass) const override;
    int32_t GetBaseDefense(int32_t defenseClass) const override;
    int32_t GetAttack(int32_t weaponClass) const override;
    int32_t GetDefense(int32_t defenseClass) const override;
    int32_t CalcTotalAttackRating() override;
    int32_t CalcTotalDefenseRating() override;
    int32_t GetAttackBonusPercent(int32_t weaponClass, int32_t firstRound, int32_t includeFleet) const override;
    int32_t GetDefenseBonusPercent(int32_t defenseClass, int32_t includeFleet) const override;
    int32_t GetAttackBonus(int32_t weaponClass, int32_t firstRound, int32_t includeFleet) const override;
    int32_t GetDefenseBonus(int32_t defenseClass, int32_t includeFleet) const override;
    void GetAttackBonusPercents(std::array<float, 3>& out, int32_t firstRound, int32_t includeFleet,
                                int32_t clear) const override;
    void GetDefenseBonusPercents(std::array<float, 3>& out, int32_t includeFleet, int32_t clear) const override;
    void GetAttackBonuses(std::array<float, 3>& out, int32_t firstRound, int32_t includeFleet,
                          int32_t clear) const override;
    void GetDefenseBonuses(std::array<float, 3>& out, int32_t includeFleet, int32_t clear) const override;
    int32_t CalcMaxHitPoints() override { return nBaseHitPoints; }
    int32_t UpdateHitPoints() override { return nHitPoints; }
    int32_t GetRange() override { return nRange; }
    int32_t GetSensorRange() const override { return XRObject::GetSensorRange(); }
    std::string GetModelName() const override;
    int32_t SetFleetID(int32_t id) override;

    // ------------------------------------------------------------------------------------------
    // Tile reactions and the constructors' starbase work (FleetEncounters.cpp)
    void OnMeetShip(classStarShip* other) override;
    void OnEnterStar(classStar* star) override;
    void OnEnterPlanet(classPlanet* planet) override;
    void OnEnterResource(XRObject* resource) override;
    void OnEnterAscensionCrystal(XRObject* crystal) override;
    // Anomalies and asteroid fields (FleetSiteEncounters.cpp); a rally point as for a ship.
    void OnEnterAnomaly(XRObject* anomaly) override;
    void OnEnterAsteroidField(XRObject* field) override;
    // The constructors leave the fleet; the first founds a starbase on the resource and the
    // others fit it with modules; answers the starbase or null.
    virtual classStarShip* GetConstructor(classResource* resource);
    void BuildStarbaseOnResource(classResource* resource);
    void BuildStarbaseOnCrystal(CAscensionCrystal* crystal);
    void EnterStarbaseSite(XRObject* site, const char* blockedKey, const std::function<void()>& build);
    void UpgradeStarbaseWithConstructors(classStarShip* starbase);

    // ------------------------------------------------------------------------------------------
    // Battle (FleetBattle.cpp)
    int32_t ResolveBattle(classStarShip* attacker, classStarShip* defender) override;

    // ------------------------------------------------------------------------------------------
    // Saved image (FleetImage.cpp): the fleet's own ship image, the member count and each
    // member's image. Loading makes the members through the galaxy and takes them in; a member
    // that cannot join stands on the map by itself.
    uint32_t Save(MemBuffer& buffer) const override;
    using classStarShip::LoadFromBlock;
    bool LoadFromBlock(MemBuffer& block, int32_t version) override;

    uint32_t nMemberCount = 0;
    std::vector<classStarShip*> vecMembers;
    int32_t nModelMember = 0;
    std::array<float, 3> vAttack{};
    std::array<float, 3> vDefense{};
    std::array<float, 3> vBaseAttack{};
    std::array<float, 3> vBaseDefense{};
    int32_t nTotalCost = 0;
    std::string strDescription;
    int32_t nCargoCapacity = 0;
    int32_t nLogistics = 0;
    std::array<classStarShip*, 3> apDisplayShips{};
    int32_t bMembersChanged = 0;
    int32_t bTemporary = 0;
    int32_t bSingleSurvivor = 0;
    int32_t nBestFleetAttackStrength = 0;
    int32_t nBestFirstRoundStrength = 0;
    int32_t nBestFleetDefenseStrength = 0;
    int32_t nDriverStrength = 0;
    int32_t bHasMobileStarbase = 0;

private:
    // The member leaves: fleet id, cost, upkeep and logistics, moves, back on the map. The member
    // stays in the list; the caller erases it.
    void DetachMember(classStarShip* ship);
    // Joining steps for a ship already checked (ids, orders, sums, off the map). A loaded member
    // keeps its orders, targets and modes as its image holds them.
    void TakeIn(classStarShip* ship, bool keepOrders = false);
    void Erase(classStarShip* ship);
    int32_t LogisticsLimit() const;
    void OnEnterForeignPlanet(classPlanet* planet);
    // Tells the player a planet needs troops (and the technology to land them); stops the fleet.
    void TellNeedTroops();
};

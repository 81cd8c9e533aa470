// Every ship on the galaxy map: warships, colony and troop transports, freighters, constructors,
// survey ships, space trucks, starbases (a ship with a starbase record) and, through their own
// class, fleets. The record and its statistics, the turn start and movement allowance, paths and
// moves, the reactions to what stands on a tile, and the orders and automatic modes.
//
// Source files by job: StarShip.cpp (record, design, identity), ShipOwnership.cpp (change of owner), ShipStatistics.cpp
// (hit points, ranges, attack, defence, bonuses, experience), ShipDisplay.cpp (role, overlay, fog of war, sensor
// footprint), ShipTurn.cpp (turn start, movement allowance, repair, range), ShipPaths.cpp (destination, path steps,
// step costs, free tiles), ShipMoves.cpp (carrying out moves), ShipEncounters.cpp (tile reactions), ShipOrbit.cpp
// (orbit, colonisation, invasion), ShipOrders.cpp (orders, hold modes), ShipAutomation.cpp (automatic modes, truck
// jobs, reach questions), ShipCombat.cpp (attack checks and the battle entry), ShipBattle.cpp (battle rounds, rolls,
// log, presentation), ShipDestruction.cpp (destruction and defeat), ShipCommands.cpp (the commands the automatic
// modes give).
#pragma once

#include "Galaxy/AStarCalculator.h"
#include "Galaxy/XRObject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAscensionCrystal;
class CAsteroidField;
class CAsteroidFieldMiningBase;
class CComponentDef;
class CFleet;
class CShipStyle;
class MemBuffer;
class classCivilization;
class classColony;
class classPlanet;
class classShipTypes;
class classResource;
class classStar;
class classStarbase;
class classStarbaseModule;

// Ability flag bits of a ship (the design's bits plus the fleet and monster bits).
constexpr uint32_t kShipAbilityColony = 1u << 0;
constexpr uint32_t kShipAbilityCargo = 1u << 1;
constexpr uint32_t kShipAbilityTrade = kShipAbilityCargo;
constexpr uint32_t kShipAbilityTroops = 1u << 2;
constexpr uint32_t kShipAbilityStealth = 1u << 3;
constexpr uint32_t kShipAbilityDetectStealth = 1u << 4;
constexpr uint32_t kShipAbilitySurvey = 1u << 5;
constexpr uint32_t kShipAbilityConstruct = 1u << 6;
constexpr uint32_t kShipAbilityAttack = 1u << 8;
constexpr uint32_t kShipAbilityDetonate = 1u << 9;
constexpr uint32_t kShipAbilityBombard = 1u << 10;
constexpr uint32_t kShipAbilityMissile = 1u << 11;
constexpr uint32_t kShipAbilityVampire = 1u << 12;
constexpr uint32_t kShipAbilityHeal = 1u << 13;
constexpr uint32_t kShipAbilityWraith = 1u << 14;
constexpr uint32_t kShipAbilityAntiWraith = 1u << 15;
constexpr uint32_t kShipAbilityStarbase = 1u << 16;
constexpr uint32_t kShipAbilityFleet = 1u << 17;
constexpr uint32_t kShipAbilityMonster = 1u << 18;
constexpr uint32_t kShipAbilitySpaceTruck = 1u << 24;
constexpr uint32_t kShipAbilitySpore = 1u << 25;
// The bits a ship copies from its design.
constexpr uint32_t kShipDesignAbilityMask = 0x0001FFFFu | 0x03F80000u;

// Role codes.
enum ShipRoleCode : int32_t {
    kRoleDefender = 1,
    kRoleWarship = 2,
    kRoleTroopTransport = 3,
    kRoleSurvey = 6,
    kRoleColonyShip = 7,
    kRoleFreighter = 8,
    kRoleConstructor = 10,
    kRoleUnarmed = 17,
    kRoleSpaceTruck = 18,
    kRoleSporeShip = 19,
};

// What a tile question is asked for (the reactions read it).
enum ShipMoveMode : int32_t {
    kMoveAnimatedEnter = 1,
    kMovePathCost = 2,
    kMoveStepEnded = 3,
    kMoveInstantEnter = 4,
    kMoveHiddenEnd = 5,
};

// Bit 0 of the stop flags: the ship must not enter or must stop.
constexpr uint32_t kShipStopBlocked = 1u;
// The computer commands the automatic modes give.
enum ShipCommand : uint32_t {
    kCommandInvade = 1,
    kCommandColonize = 2,
    kCommandAttack = 3,
    kCommandSurveyNearest = 5,
    kCommandTrade = 6,
    kCommandConstructStarbase = 7,
    kCommandSurvey = 8,
    kCommandRetreat = 9,
    kCommandSectorSweep = 10,
    kCommandExploreOrReturn = 14,
    kCommandImprove = 15,
    // The space miner's assignment: given at its path end, it does the improve command's work.
    kCommandImproveField = 16,
};
constexpr int32_t kNoAssignment = -1;
// A path plan count at which a blocked move gives up for the turn.
constexpr int32_t kMaxPathPlansPerTurn = 50;

// One planned step of a path, taken from the path-step pool.
struct ShipPathStep {
    static constexpr uint32_t kStarted = 1u;
    static constexpr uint32_t kPause = 2u;
    static constexpr int32_t kKindMove = 0;
    static constexpr int32_t kKindTurn = 1;

    uint32_t flags = 0;
    int32_t kind = kKindMove;
    float heading = 0.0f;
    int32_t direction = 0;
    Vec3 displacement;
    int32_t cost = 1;
    ShipPathStep* next = nullptr;
};

// The eight step directions of ships (0 (-1,-1), 1 (0,-1), 2 (+1,-1), 3 (+1,0), 4 (+1,+1),
// 5 (0,+1), 6 (-1,+1), 7 (-1,0); 8 the own tile), with the heading after a step.
struct ShipDirection {
    int32_t columnStep;
    int32_t rowStep;
    float heading;
};
extern const ShipDirection kShipDirections[9];
// The direction index of the step from one tile to a neighbour (8 for the same tile; the signs
// of the differences decide for tiles further apart).
int32_t ShipDirectionBetween(int32_t fromColumn, int32_t fromRow, int32_t toColumn, int32_t toRow);

// The kinds of a battle log's entries: the second round begins, a volley, the blow that decides.
constexpr int32_t kBattleLogSecondRound = 1;
constexpr int32_t kBattleLogVolley = 3;
constexpr int32_t kBattleLogDecisiveBlow = 6;

// One entry of a ship's battle log.
struct BattleLogEntry {
    int32_t kind = 0;
    class classStarShip* shooter = nullptr;
    class classStarShip* target = nullptr;
    int32_t damage = 0;
    uint8_t targetDestroyed = 0;
    std::array<int32_t, 3> weaponsFired{};
};

class classStarShip : public XRObject {
public:
    // A ship without a design (fleets, and ships about to read a saved image).
    classStarShip();
    // A ship of the design, inactive until placed.
    explicit classStarShip(classShipTypes* design);
    ~classStarShip() override;

    // ------------------------------------------------------------------------------------------
    // Record, identity and design (StarShip.cpp)
    // Every field to its default and facing direction 4.
    void InitFields();
    // Null or empty names change nothing; the cursor becomes "<name> Destination" (79 characters).
    void SetName(const std::string& name);
    void SetOwner(int32_t owner) override;
    void SetId(int32_t id) override;
    void SetSectorMapper(CSectorMapper* mapper) override;
    void UpdateSector() override;
    // Gives the ship another design (renamed, abilities, cargo and hit points follow).
    void ApplyDesign(classShipTypes* design);

    virtual bool IsMobileStarbase(bool terrorStarCounts) const;
    virtual int32_t GetCost() const;
    virtual std::string GetDesignName() const;
    virtual std::string GetDesignDisplayName() const;
    virtual std::string GetDesignDescription() const;
    virtual int32_t GetCargoCapacity() const;
    virtual int32_t GetLogistics() const;
    int32_t GetHullSizeClass() const;
    int32_t GetFleetFirstRoundStrength() const;
    int32_t GetFleetAttackStrength() const;
    int32_t GetFleetDefenseStrength() const;
    int32_t GetDriverStrength() const;
    int32_t HasSpecialStrength() const;
    int32_t HasDriverStrength() const;
    CComponentDef* GetStrongestWeapon() const;
    CComponentDef* GetStrongestDefense() const;

    uint32_t HasAbility(uint32_t mask) const { return nAbilities & mask; }
    bool CanColonize() const { return (nAbilities & kShipAbilityColony) != 0; }
    bool CanTrade() const { return (nAbilities & kShipAbilityCargo) != 0; }
    bool CanInvade() const { return (nAbilities & (kShipAbilityTroops | kShipAbilitySpore)) != 0; }
    bool CanConstructStarbase() const { return (nAbilities & kShipAbilityConstruct) != 0; }
    bool IsSpaceTruck() const { return (nAbilities & kShipAbilitySpaceTruck) != 0; }
    bool IsSporeShip() const { return (nAbilities & kShipAbilitySpore) != 0; }
    // The Starbase bit (logged when the record is missing).
    virtual bool IsStarbase() const;
    virtual bool IsFleet() const;
    virtual bool IsInFleet() const;

    classColony* GetHomeColony() const { return pHomeColony; }
    void SetHomeColony(classColony* colony) { pHomeColony = colony; }
    classPlanet* GetHomePlanet() const;
    int32_t GetFleetID() const { return nFleetID; }
    virtual int32_t SetFleetID(int32_t id);
    bool IsOnTradeRoute() const { return bOnTradeRoute != 0; }
    int32_t SetOnTradeRoute(int32_t on);
    classStarbase* GetStarbase() const { return pStarbase.get(); }
    void SetBonusesActive(int32_t on) { bBonusesActive = on; }
    int32_t GetHoldTurns() const { return nHoldTurns; }
    void SetHoldTurns(int32_t turns) { nHoldTurns = turns; }
    void SetLostLastBattle(int32_t lost) { bLostLastBattle = lost; }
    int32_t GetMapViewValueA() const { return nMapViewValueA; }
    void SetMapViewValueA(int32_t value) { nMapViewValueA = value; }
    int32_t GetMapViewValueB() const { return nMapViewValueB; }
    void SetMapViewValueB(int32_t value) { nMapViewValueB = value; }
    XRObject* GetDestinationCursor() const { return pDestinationCursor.get(); }
    // The planet the ship orbits, seen as a map object, and the id of that planet's star (-1).
    XRObject* GetOrbitObject() const;
    int32_t GetSystemStarId() const;
    classShipTypes* GetDesign() const { return pShipType; }
    // The tiles the ship is from the fleet's owner's territory, for the computer players' fleet
    // ranges (0 for a member of that fleet).
    int32_t GetRangeMeasureTo(const classStarShip* fleet) const;
    // ------------------------------------------------------------------------------------------
    // Saved image (ShipImage.cpp)
    // Appends the ship's image as one length-prefixed chunk; answers its length.
    virtual uint32_t Save(MemBuffer& buffer) const;
    // Reads one image (the bytes after its length word) from the block's position and moves the
    // position past what it used; false (logged) when the image does not fit. Without a version,
    // the image is taken as one of the newest file version.
    virtual bool LoadFromBlock(MemBuffer& block, int32_t version);
    bool LoadFromBlock(MemBuffer& block);
    // The same over bytes in place; consumed receives the bytes used.
    bool LoadImage(const uint8_t* bytes, uint32_t size, uint32_t& consumed, int32_t version);
    // The target ship's id as the image holds it (a target not yet found keeps its id).
    int32_t TargetShipIdForImage() const;

    using XRObject::GetDistanceTo;
    // The larger of the x and y differences to the object's position (world units, Chebyshev).
    float GetDistanceTo(const XRObject* object) const;
    int32_t GetWorldDistance(const XRObject* object) const;
    // Hands the cargo to the home colony (or a random own colony); lost without either.
    void ReturnCargo();

    // ------------------------------------------------------------------------------------------
    // Statistics (ShipStatistics.cpp)
    virtual int32_t CalcMaxHitPoints();
    virtual int32_t UpdateHitPoints();
    // Makes the ship whole: no damage and its hit points at their most. A ship without hit points
    // yet (one just made without a design) is not taken for a wreck, whose damage the count sets to
    // the most it can hold.
    void RestoreFullHitPoints();
    // The sensor range worked out now (at most 15); CalcSensorRange also keeps it in the base.
    int32_t GetSensorRange() const override;
    int32_t CalcSensorRange();
    virtual int32_t GetRange();
    int32_t CalcRange();
    // The supply range worked out now, without keeping it.
    int32_t ComputeRange() const;
    virtual int32_t CalcMaintenance();
    virtual int32_t GetMaintenance() const { return nMaintenance; }
    virtual int32_t GetBaseAttack(int32_t weaponClass) const;
    virtual int32_t GetBaseDefense(int32_t defenseClass) const;
    virtual int32_t GetAttack(int32_t weaponClass) const;
    virtual int32_t GetDefense(int32_t defenseClass) const;
    std::array<float, 3> GetStarbaseAttackAssist() const;
    std::array<float, 3> GetStarbaseDefenseAssist() const;
    virtual int32_t CalcTotalAttackRating();
    virtual int32_t CalcTotalDefenseRating();
    virtual int32_t GetAttackBonusPercent(int32_t weaponClass, int32_t firstRound, int32_t includeFleet) const;
    virtual int32_t GetDefenseBonusPercent(int32_t defenseClass, int32_t includeFleet) const;
    virtual int32_t GetAttackBonus(int32_t weaponClass, int32_t firstRound, int32_t includeFleet) const;
    virtual int32_t GetDefenseBonus(int32_t defenseClass, int32_t includeFleet) const;
    virtual void GetAttackBonusPercents(std::array<float, 3>& out, int32_t firstRound, int32_t includeFleet,
                                        int32_t clear) const;
    virtual void GetDefenseBonusPercents(std::array<float, 3>& out, int32_t includeFleet, int32_t clear) const;
    virtual void GetAttackBonuses(std::array<float, 3>& out, int32_t firstRound, int32_t includeFleet,
                                  int32_t clear) const;
    virtual void GetDefenseBonuses(std::array<float, 3>& out, int32_t includeFleet, int32_t clear) const;
    virtual float GetPowerRating() const;
    int32_t GetLevelThreshold(int32_t level) const;
    void AddExperience(int32_t points);

    // ------------------------------------------------------------------------------------------
    // Display and visibility (ShipDisplay.cpp)
    void ClassifyRole();
    int32_t IsHidden(int32_t viewer) override;
    int32_t IsPointHidden(const Vec3& point, int32_t viewer) override;
    // Moves the ship's footprint in the current player's sensor grid to its tile (remove 0) or
    // takes it out (remove 1).
    void UpdateSensorCoverage(int32_t remove);
    virtual std::string GetModelName() const;
    virtual std::string GetDesignModel() const;
    // Null without a style.
    const char* GetStylePrefix() const;

    // ------------------------------------------------------------------------------------------
    // Turn start and movement allowance (ShipTurn.cpp)
    virtual void BeginTurn(classCivilization* owner);
    int32_t CalcTotalMoves();
    int32_t GetTotalMoves() const { return nTotalMoves; }
    int32_t SetMovesLeft(int32_t moves);
    int32_t AddMovesLeft(int32_t delta);
    bool CanMove() const;
    bool IsTileInRange(int32_t column, int32_t row, bool tellPlayer) const;
    bool IsPositionInRange(int32_t worldX, int32_t worldY, bool tellPlayer) const;
    int32_t GetStarbaseSpeedAssist() const;
    int32_t GetStarbaseSlowdown() const;
    int32_t GetStarbaseRepairAssist() const;
    void RepairDamage(classCivilization* owner);

    // ------------------------------------------------------------------------------------------
    // Paths (ShipPaths.cpp)
    bool HasOrders() const;
    // Moves the destination cursor to the position's tile; refused on the own tile and, with
    // withinRange, outside the ship's range.
    bool SetDestination(const Vec3& position, bool withinRange);
    bool SetDestinationAt(int32_t worldX, int32_t worldY);
    int32_t PlotPathToDestination();
    // The player's order to gather at a rally point: orders cleared, then on autopilot towards the
    // point, out of a planet's orbit first and its move queued when its owner is moving. False
    // (orders cleared) when the point is out of reach; leftOrbit tells whether it left an orbit.
    bool SendToRallyPoint(XRObject* point, bool* leftOrbit);
    // The same towards the ship's home planet, which becomes its target; it stays in orbit.
    bool SendHome();
    // The player's move order from the map: orders and automation cleared, then a path to the
    // position within range, noted as given on the turn. False when the position is refused.
    bool OrderMoveTo(const Vec3& position, int32_t turn);
    int32_t PlotPath(int32_t fromColumn, int32_t fromRow, int32_t toColumn, int32_t toRow);
    int32_t PlotTradeRoutePath();
    // 1 when no path leads to the tile; the steps the path would take go to stepCount.
    int32_t CanReachTile(int32_t column, int32_t row, int32_t* stepCount);
    void ClearPath(bool all);
    // The battles' turn of a ship on the map (ShipTurnAnimation.cpp): a turn step toward the
    // direction goes in front of the path, and AnimateMoveStep turns the shown heading toward it for
    // the elapsed seconds, answering true once the head step is done (the facing then set, the step
    // gone). A move step, or no step, is done at once: the turn engine moves ships.
    void PushTurnStep(int32_t direction);
    bool AnimateMoveStep(float seconds);
    void PopPathStep();
    // Turns the waypoints (goal first) into move steps.
    void BuildPathSteps(const TilePath& waypoints);
    ShipPathStep* CreateMoveStep(int32_t direction, int32_t cost);
    ShipPathStep* CreateTurnStep(int32_t direction, int32_t cost);
    void AppendMoveStep(int32_t direction, int32_t cost);
    void InsertTurnStep(int32_t direction, int32_t cost);
    bool HasStartedStep() const;
    ShipPathStep* GetPathHead() const { return pPathHead; }
    int32_t CountPathSteps() const;
    // The step cost callback of the path finder (context: the ship).
    static int32_t AStarCostCallback(void* context, CAStarCalculator* finder, int32_t fromColumn, int32_t fromRow,
                                     int32_t column, int32_t row, int32_t angle, int32_t flags);
    int32_t CalcAStarMoveCost(CAStarCalculator* finder, int32_t parentColumn, int32_t parentRow, int32_t column,
                              int32_t row, int32_t angle, int32_t flags);
    int32_t FindEmptyTile(float& offsetX, float& offsetY, float& offsetZ, int32_t radius);
    int32_t PlaceOnEmptyTile();
    int32_t FindFreeDirection(int32_t* direction);
    int32_t StepAside();
    int32_t UnstickFromStack();

    // ------------------------------------------------------------------------------------------
    // Carrying out moves (ShipMoves.cpp)
    int32_t PrepareMove();
    int32_t ExecuteMove();
    // Goes on with a move that a shown battle stopped on the way (the path kept), as the move goes
    // on after a battle settled at once.
    int32_t ResumeMoveAfterBattle();
    int32_t AnimateMove(float seconds);
    int32_t MoveOneTile();
    // The steps of a move along the path, then its arrival; stepFailed when the step just taken
    // failed (met a battle).
    int32_t MoveAlongPath(bool stepFailed);
    int32_t MoveHidden();
    int32_t CheckNextStep(int32_t mode);
    bool ShouldShowMove();

    // ------------------------------------------------------------------------------------------
    // Tile reactions (ShipEncounters.cpp)
    int32_t ProcessTileContents(const Vec3& position);
    // Whether something on the tile would stop the ship from ending its move there (a star, an
    // anomaly it cannot survey, a starbase site it cannot build on, another owner's mining base).
    // Asks without reacting: nothing is explored, told or cleared.
    bool CannotEndMoveOn(int32_t column, int32_t row) const;
    virtual void OnMeetShip(classStarShip* other);
    virtual void OnEnterStar(classStar* star);
    // The player's loading of troops: without a planet the ship simply carries the count; from a
    // planet, what the ship carried goes back first, then the troops come from the population (no
    // more than it holds) and the loaded ship leaves its orbit slot. Answers the troops aboard.
    int32_t LoadTroops(classPlanet* from, int32_t count);
    virtual void OnEnterPlanet(classPlanet* planet);
    virtual void OnEnterAnomaly(XRObject* anomaly);
    virtual void OnEnterResource(XRObject* resource);
    virtual void OnEnterAscensionCrystal(XRObject* crystal);
    virtual void OnReachRallyPoint(XRObject* rallyPoint);
    virtual void OnEnterAsteroidField(XRObject* field);
    virtual void OnEnterMiningBase(XRObject* base);
    bool IsStopped() const { return (nStopFlags & kShipStopBlocked) != 0; }
    void Stop() { nStopFlags |= kShipStopBlocked; }

    // ------------------------------------------------------------------------------------------
    // Orbit, colonisation and invasion (ShipOrbit.cpp)
    void SetOrbit(classPlanet* planet, int32_t direction);
    void EnterOrbit(classPlanet* planet);
    void LeaveOrbit(int32_t startDirection);
    int32_t UnloadCargo(classPlanet* planet);
    void Colonize(classPlanet* planet);
    bool CheckColonyModules(classPlanet* planet, bool tellPlayer);
    void InvadePlanet(classPlanet* planet);
    void UseGermWarfare(classPlanet* planet);
    bool AttackOrbitDefender(classPlanet* planet);
    void TradeWithPlanet(classPlanet* planet, classCivilization* owner);
    void UseTerrorStarOnStar(classStar* star);

    // ------------------------------------------------------------------------------------------
    // Terror star (ShipTerrorStar.cpp)
    // 1 when the council lets this terror star strike the star (the player told when asked).
    int32_t IsTerrorStarAllowed(classStar* star, int32_t tellPlayer);
    // What a strike on the star would hit and the wars it would start (text for the player's
    // confirmation, empty when nothing needs confirming); refused for an ally's or team mate's
    // losses. Each civilization newly at war goes into warList once.
    void ConfirmTerrorStarWar(classStar* star, std::string& text, int32_t& declaresWar, int32_t& refused,
                              std::vector<classCivilization*>* warList);
    // Spends a move, drops the orders and strikes (through its presentation when one is shown).
    void StartTerrorStarStrike(classStar* star);
    // The strike: the star system and everything within 3 tiles destroyed, the victims at war.
    void UseTerrorStar(classStar* star);
    // A terror star entering a star's tile: the council, the player's confirmation, the strike.
    void OnTerrorStarAtStar(classStar* star);

    // ------------------------------------------------------------------------------------------
    // Orders and hold modes (ShipOrders.cpp)
    virtual void ClearOrders(int32_t snap);
    void SetTargetObject(XRObject* object);
    XRObject* GetOrderTarget() const;
    // The order target of an object kind: the slot SetTargetObject fills for that kind (null for a
    // kind no order aims at).
    XRObject* GetTargetObjectOfKind(int32_t kind) const;
    // Whether the object is the ship's target object: the target of the object's kind is it.
    bool HasTargetObject(const XRObject* object) const;
    int32_t HeadForTile(int32_t column, int32_t row);
    void OrderMoveToTile(int32_t column, int32_t row);
    int32_t OrderAttackShip(classStarShip* target);
    bool OrderMoveNear(XRObject* object, int32_t distance);
    void FleeFrom(int32_t column, int32_t row);
    // Following a ship (the peacekeepers' and the guards' pursuit): the ship becomes the target
    // ship, its tile the destination, and the ship heads there unless it already stands on it.
    void FollowShip(classStarShip* target);
    void StepByKey(uint32_t keyDirection, int32_t pressed);
    void DescribeDestination(std::string& text, bool withLabel) const;
    void SetSentry(bool on);
    void SetGuard(bool on);
    bool WakeFromSentry();
    bool WakeFromGuard();

    // ------------------------------------------------------------------------------------------
    // Automatic modes, truck jobs and reach questions (ShipAutomation.cpp)
    void SetAutoSurvey(bool on);
    void SetAutoAttack(bool on = true);
    void SetSectorSweep(bool on);
    void SetAutoRetreat(bool on);
    void SetAutoImprove(bool on);
    bool HasAutomaticMode() const;
    virtual int32_t ClearAutomation();
    int32_t ClearAutomationAndMarks();
    void ResumeAutomation();
    // The start of the human player's turn, for a ship not on a trade route: orders aimed at a ship
    // follow it to where it has gone (path plotted again) or end when it is gone, and the automatic
    // modes take their next step.
    void RefreshOrders();
    void AutoAttackStep();
    void SectorSweepStep();
    int32_t UseSpaceTruck(CAsteroidField* field, int32_t improvementKind);
    void UseSpaceTruckOnMiningBase(CAsteroidFieldMiningBase* base);
    void StartTruckJob(CAsteroidField* field);
    // The ship's fleet (itself when it is a fleet), null when in none.
    classStarShip* GetFleet();
    // The fleet this ship is a member of; null when in none or when its fleet is not found.
    const CFleet* MemberFleet() const;
    void CheckTileOccupancy();
    bool IsTargetInReach(int32_t owner) const;
    float TurnsToReach(int32_t column, int32_t row);
    float TurnsToReachPosition(const Vec3& position);
    bool IsInOwnTerritoryRange(bool tell);
    bool IsDestinationInRange();

    // ------------------------------------------------------------------------------------------
    // Starbase founding, module fitting and space-truck jobs (ShipStarbaseWork.cpp)
    classStarShip* ExecuteConstructOrder(classResource* resource, CAscensionCrystal* crystal);
    classStarShip* BuildStarbase(int32_t kind, classResource* resource, CAscensionCrystal* crystal);
    bool CanUpgradeStarbase(classStarShip* starbase);
    void UpgradeStarbase(classStarShip* starbase);
    // Called on the starbase: fits the module and consumes the constructor.
    void AddModuleToStarbase(const classStarbaseModule* module, classStarShip* constructor);
    const classStarbaseModule* ChooseStarbaseModule(classStarShip* starbase);
    int32_t CountOwnStarbases() const;
    int32_t GetStarbaseExtraCost(classResource* resource, CAscensionCrystal* crystal) const;
    int32_t CanAffordStarbase(classResource* resource, CAscensionCrystal* crystal) const;
    bool IsConstructing() const { return nTruckJobTurns > 0; }
    int32_t GetTruckJobTurns() const { return nTruckJobTurns; }
    // The id of the asteroid field a truck job works on; -1 when none.
    int32_t GetConstructionTargetID() const;
    // The mining kind a truck builds when it reaches its target field (industrial).
    int32_t GetDefaultTruckImprovement() const { return 4; }
    int32_t CancelConstruction();
    void TickConstruction();
    void CompleteConstruction();

    // ------------------------------------------------------------------------------------------
    // Upgrades (ShipUpgrades.cpp)
    // Turns a refit to the design takes: trunc(q^0.4), at least 1, with q the ship's distance from
    // the owner's territory x 100 / (galaxy size x 15); 0 for its own design.
    int32_t GetUpgradeTurns(const classShipTypes* design) const;
    // The human player's refit (turns and price from the upgrade screen).
    void BeginUpgrade(int32_t designId, int32_t turns);
    // The computer players' refit.
    void BeginUpgradeToDesign(const classShipTypes* design);
    void TickUpgrade();
    void CompleteUpgrade();
    void CancelUpgrade();

    // ------------------------------------------------------------------------------------------
    // Attack checks and the battle entry (ShipCombat.cpp)
    int32_t IsAttackAllowed(classStarShip* target, int32_t notify);
    int32_t MayAttackOwnerOf(XRObject* object, int32_t notify);
    void EngageShip(classStarShip* target);
    void EngagePlanetDefenders(classPlanet* planet);
    void EngageMiningBase(XRObject* base);
    classStarShip* Attack(classStarShip* target, XRObject* object);
    virtual int32_t ResolveBattle(classStarShip* attacker, classStarShip* defender);
    void Detonate();
    virtual void Destroy(int32_t notify);

    // ------------------------------------------------------------------------------------------
    // Battles (ShipBattle.cpp) and destruction (ShipDestruction.cpp)
    // Strength of a minus strength of b (the ship it is called on plays no part).
    virtual int32_t CompareStrength(classStarShip* a, classStarShip* b);
    // The rating the computer players sort and pick ships by (0 without hit points).
    virtual float GetTacticalValue();
    // Hands a resolved battle to its presentation (through the hooks); answers null.
    classStarShip* PresentBattle(classStarShip* target, XRObject* object, int32_t show, int32_t result,
                                 int32_t targetDamageChange, int32_t attackerDamageChange);
    // +10 or -10 from the Wraith and AntiWraith ships in the ship's sector, else 0.
    int32_t GetWraithAuraModifier();
    // Tells both owners how the battle with the other ship ended.
    void ReportDefeat(classStarShip* other);
    void LogSecondRound(classStarShip* attacker, classStarShip* defender);
    void LogVolley(classStarShip* shooter, classStarShip* target, int32_t damage, int32_t targetDestroyed,
                   const std::array<int32_t, 3>& fired);
    void LogDecisiveBlow(classStarShip* shooter, classStarShip* target, int32_t damage,
                         const std::array<int32_t, 3>& fired);
    void ClearBattleLog();
    void CopyBattleLog(const classStarShip& other);
    const std::vector<BattleLogEntry>& GetBattleLog() const { return vecBattleLog; }
    int32_t GetBattleLogCount() const { return static_cast<int32_t>(vecBattleLog.size()); }
    intptr_t GetBattle() const { return pBattle; }
    void SetBattle(intptr_t value) { pBattle = value; }
    // A destroyed ship's graphic stays on the map while its battle shows.
    bool HoldsMapGraphic() const override { return pBattle != 0 && IsDestroyed() != 0; }
    // The shown battle is over: the battle mark goes, and the map lets go of a destroyed ship.
    void EndShownBattle();

    // Freighters and their trade routes (ShipTradeOrder.cpp, CivilizationTradeRoutes.cpp)
    // Founds a route of the owner to the planet (the ship has a home colony); 1 when founded.
    int32_t EstablishTradeRoute(classPlanet* planet);
    // Released for good by its route's cancellation: destroyed silently, never restored.
    void RetireFreighter();
    // A route freighter at a planet: turns around at an end, drops orders elsewhere.
    void ReachRoutePlanet(classPlanet* planet, int32_t distance);
    // The income the economic starbases reaching the freighter add to the route's income.
    int32_t GetEconomicStarbaseBonus(int32_t income) const;
    // ------------------------------------------------------------------------------------------
    // Target searches (ShipTargetSearches.cpp)
    // The nearest starbase of an enemy at war, weaker than 1.5 x this ship, inside its owner's range.
    classStarShip* FindEnemyStarbase();
    // The nearest ship of the civilization within its own range and nearer than the limit.
    classStarShip* FindNearestShipOfCivilization(const classCivilization* civ, uint32_t limit);
    // The nearest own unarmed troop carrier to escort (mode 1 only): in this sector, or in range.
    classStarShip* FindTransportInSector(int32_t mode);
    classStarShip* FindTransportInRange(int32_t mode);
    // Enemy ships to attack, weighed by the flag bits the callers pass (1 strength filter, 8 random
    // jitter, 16 prefer troop carriers and constructors, 256 home and target sectors, 4096
    // starbases only, 65536 within 48 tiles, 1048576 home sectors only): at war in the ship's
    // sector; not friendlier than neutral in the sector, then in the galaxy; at war anywhere.
    classStarShip* FindEnemyShipInSector(uint32_t flags);
    classStarShip* FindEnemyShipToEngage(uint32_t flags);
    classStarShip* FindEnemyShip(uint32_t flags);
    // The nearest undefended planet of an enemy at war in range worth a troop ship.
    classPlanet* FindPlanetToInvade();
    // The asteroid field worth a truck's work: with the tile check the field must be filed on its
    // own tile; with weighting the industrial bonus near an own planet per distance decides
    // (fields in another's zone or without an own planet left out), else the nearest wins.
    CAsteroidField* FindAsteroidFieldToImprove(int32_t tileCheck, int32_t weighting);
    // A mining base to upgrade: with upgradable only, one that can be upgraded now; with the job
    // flag, an own base in range nobody works on whose next module is soonest built counting the
    // way there, else the nearest.
    CAsteroidFieldMiningBase* FindMiningBaseToUpgrade(int32_t upgradableOnly, int32_t job);
    // Marks every ship and planet filed in the ship's sector explored by its owner.
    void MarkSectorExplored();
    // ------------------------------------------------------------------------------------------
    // Starbase sites (ShipStarbaseSites.cpp): (column, row, 0) of the tile a constructor heads for,
    // column 0 when there is none; both set nStarbaseKindOrdered.
    // Mostly an own starbase that can take a module, when the owner's planning asks for one.
    Vec3 FindStarbaseSite();
    // The nearest free resource in range (a mining base), else a random free tile near the owner's
    // territory for a kind drawn from the owner's site weights.
    Vec3 FindRandomStarbaseSite();
    // ------------------------------------------------------------------------------------------
    // Change of owner (ShipOwnership.cpp)
    // Hands the ship to another civilization (a trade-route freighter stays where it is).
    void SetToNewOwner(int32_t newOwner);

    // ------------------------------------------------------------------------------------------
    // Computer commands (ShipCommands.cpp)
    virtual int32_t ExecuteAICommand(uint32_t command);
    void CheckAIAssignment(uint32_t command);
    int32_t SetAIAssignment(int32_t assignment) { return nAIAssignment = assignment; }

    // ------------------------------------------------------------------------------------------
    // The record (public: the galaxy, the fleets, the civilizations and the screens read it)
    classShipTypes* pShipType = nullptr;
    int32_t bSentry = 0;
    int32_t bGuard = 0;
    int32_t bAutoAttack = 0;
    int32_t bAutoSurvey = 0;
    int32_t bSurveyExhausted = 0;
    int32_t bImproveExhausted = 0;
    int32_t bAutoRetreat = 0;
    int32_t bAutoImprove = 0;
    int32_t bSectorSweep = 0;
    int32_t nSweepSector = -1;
    std::array<int32_t, 2> nReservedA{};
    int32_t nFleetID = -1;
    int32_t nShipTypeID = -1;
    int32_t nHitPoints = 0;
    int32_t nBaseHitPoints = 0;
    int32_t nDamage = 0;
    int32_t nBattleStartDamage = 0;
    int32_t nBattleStartMaxHitPoints = 0;
    int32_t nMovesLeft = 0;
    int32_t nTotalMoves = 0;
    int32_t nMaintenance = 0;
    int32_t nReservedB = 0;
    int32_t nCargo = 0;
    classStarShip* pTargetShip = nullptr;
    classPlanet* pTargetPlanet = nullptr;
    XRObject* pTargetResource = nullptr;
    XRObject* pTargetAnomaly = nullptr;
    XRObject* pTargetAsteroidField = nullptr;
    XRObject* pTargetMiningBase = nullptr;
    XRObject* pTargetRallyPoint = nullptr;
    XRObject* pTargetCrystal = nullptr;
    classPlanet* pOrbitPlanet = nullptr;
    classColony* pHomeColony = nullptr;
    int32_t nHoldTurns = 0;
    int32_t nOrbitSlot = -1;
    int32_t bCommissioned = 0;
    int32_t nCreationYear = 2227;
    int32_t nAIAssignment = kNoAssignment;
    int32_t nRole = 0;
    int32_t nDestTileX = -1;
    int32_t nDestTileY = -1;
    int32_t nStarbaseKindOrdered = -1;
    std::array<int32_t, kMaxCivs> anTargetedBy{};
    int32_t nAIMissionTurns = 0;
    int32_t nAIWaitTurns = 0;
    int32_t nTotalAttackRating = 0;
    int32_t nTotalDefenseRating = 0;
    int32_t nExperience = 0;
    int32_t nLevel = 0;
    ShipPathStep* pPathHead = nullptr;
    TilePath vecWaypoints;
    float fTurnRate = 7.853982f;
    float fTravelSpeed = 800.0f;
    int32_t nAttackBonus = 0;
    int32_t nDefenseBonus = 0;
    int32_t nHitPointBonus = 0;
    int32_t nSpeedBonus = 0;
    int32_t nColonySpeedBonusCap = 0;
    int32_t nAttackPercentBonus = 0;
    std::array<float, 3> vecFleetAttackAssist{};
    std::array<float, 3> vecFleetDefenseAssist{};
    std::unique_ptr<XRObject> pDestinationCursor;
    int32_t nPathSteps = -1;
    int32_t nPathGoalX = -1;
    int32_t nPathGoalY = -1;
    CAStarCalculator* pPathFinder = nullptr;
    int32_t bAIMove = 0;
    int32_t nTurnMark = 0;
    int32_t nMoveMode = 0;
    int32_t bAnimated = 0;
    uint32_t nStopFlags = 0;
    int32_t nTradeRouteIndex = -1;
    int32_t nFreighterLosses = 0;
    uint32_t nAbilities = 0;
    int32_t bRelocated = 0;
    int16_t nDestroyedTurn = 0;
    Vec3 vLastVisitPos;
    int32_t nRange = 1;
    std::unique_ptr<classStarbase> pStarbase;
    int32_t nBlockedMoves = 0;
    int32_t bOnTradeRoute = 0;
    // Battle marker: the battle presentation stores 1 in both ships, its processes clear it.
    intptr_t pBattle = 0;
    std::string strOverlayImage;
    CShipStyle* pShipStyle = nullptr;
    int32_t nModuleStyle = 0;
    std::vector<BattleLogEntry> vecBattleLog;
    int32_t nMapViewValueA = -1;
    int32_t nMapViewValueB = -1;
    int32_t bBonusesActive = 1;
    int32_t nUpgradeTurns = 0;
    int32_t nUpgradeTypeID = -1;
    int32_t nUpgradeSavedDamage = 0;
    int32_t nTruckJobTurns = 0;
    XRObject* pTruckJobTarget = nullptr;
    int32_t bLostLastBattle = 0;
    // Set by the colony that launches the ship: the order mode its build order gave, whether it
    // leaves beside the planet, and the id of the object its order names (-1 none).
    int32_t nOrderMode = 0;
    int32_t bLeavingPlanet = 0;
    int32_t nTargetId = -1;
    // The turn engine: the ship moves by itself this turn along its orders.
    int32_t bAutoPilot = 0;
    // The turn of the player's last move order to the ship on the map (-1 none): a click on the
    // ship that turn does not take it up again as the ship to move. Not saved: a loaded game
    // starts its turn without orders given.
    int32_t nMoveOrderTurn = -1;
    // A target ship named by a loaded image and not yet found (-1 none): found again once the
    // whole saved game's ships are read.
    int32_t nPendingTargetShipId = -1;

    // The tile under which the sector map lists the ship (the sector map's bookkeeping).
    int32_t listedTileX = -1;
    int32_t listedTileY = -1;

protected:
    // The owner's civilization, null without one.
    classCivilization* OwnerCivilization() const;
    bool IsHumanPlayers() const;

private:
    void CreateDestinationCursor(bool named);
    int32_t PathPlanningTileCount() const;
    enum class TileQuestion { Dispatch, PathCost, StepEnded };
    void AskTileObjects(const Vec3& position, TileQuestion question);
    void ArriveAtDestination();
    // Orders naming an object that has been destroyed are dropped (logged); answers whether they were.
    bool DropOrdersToVanishedTargets();
    void FinishAnimatedStep();
    int32_t ReplanAfterBlock(const Vec3& blockedPosition);
    void ExecuteArrivalConstruction();
    bool HumanIdle() const;
    void OnMeetOwnShip(classStarShip* other, bool chosen, bool destOther);
    void OnMeetForeignShip(classStarShip* other, bool chosen, bool atWar, bool destOther);
    void OnEnterPlanetForeign(classPlanet* planet, bool atWar);
};

// The battle rolls shared by the ship and fleet battles. Damage of one weapon (its strength plus
// the extra attack) against three defence pools, which it depletes.
int32_t RollWeaponDamage(CComponentDef* weapon, int32_t extraAttack, int32_t& pool0, int32_t& pool1, int32_t& pool2,
                         uint32_t luck);
// Damage of per-class attack values against three defence pools, which it depletes.
int32_t RollClassDamage(const std::array<float, 3>& attack, int32_t& pool0, int32_t& pool1, int32_t& pool2,
                        uint32_t luck);
// Orders weapons by strength less the opponent's effective defence of their class, strongest first.
struct WeaponNetStrengthGreater {
    explicit WeaponNetStrengthGreater(const std::array<int32_t, 3>& defence);
    bool operator()(const CComponentDef* a, const CComponentDef* b) const;
    int32_t NetStrength(const CComponentDef* weapon) const;
    std::array<int32_t, 3> effective{};
};

// Whether a's owner is at war (relation 1) with b's owner (false for null ships or one owner).
bool AreAtWar(const classStarShip* a, const classStarShip* b);
// Writes the overlay picture name of the ship's role into its overlay text and answers it; the
// drawing size (16, 20 or 24) goes to size when given.
const std::string& GetShipRoleOverlayImage(classStarShip* ship, uint32_t variant, int32_t* size);
// Start of a civilization's turn for its ships: every ship of the slot, or every computer
// player's ship.
void BeginCivilizationShipsTurn(int32_t slot);
void BeginComputerShipsTurn();
// After every ship and fleet of a saved game is read: the target ships the images named that
// were not read yet are looked up again (a target still missing is dropped, logged).
void ResolveLoadedShipTargets();
// After a saved game is read: the ship list back in the order the game made its ships (by id, as
// ids are handed out in that order). The file holds lone ships, then each fleet with its members,
// and route freighters come with their civilizations; the turn walks the list in its order.
void RestoreLoadedShipOrder();
// Sends the ship to the nearest own colony with a free orbit slot (nothing for a ship in orbit).
void ReturnToNearestColony(classStarShip* ship);

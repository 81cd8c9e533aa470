// The ship record: construction, identity passed on to the destination cursor, the design and
// what is read from it, the ability tests and the plain accessors.
#include "Ships/StarShip.h"

#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/ParseBuffer.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Ships/ShipWorld.h"
#include "Galaxy/SectorMapper.h"
#include "Planets/Colony.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Ships/Starbase.h"

#include <algorithm>
#include <cmath>

namespace {

// The marker of a ship's destination on the map: a plain map object of the cursor kind.
class DestinationCursor : public XRObject {
public:
    DestinationCursor() { SetKind(kKindDestinationCursor); }
};

// A colony of the owner chosen at random among its colonised planets, null when it has none.
classColony* RandomOwnColony(int32_t owner) {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return nullptr;
    }
    std::vector<classColony*> owned;
    for (classColony* colony : galaxy->colonies) {
        if (colony != nullptr && colony->owner == owner) {
            owned.push_back(colony);
        }
    }
    // The empty test must come first, since a remainder by zero is undefined. With five colonies a
    // draw of 17 picks index 2; without colonies no random number is drawn.
    return owned.empty() ? nullptr : owned[static_cast<size_t>(RuntimeRand()) % owned.size()];
}

// The facing a new ship takes (heading 0).
constexpr int32_t kInitialFacing = 4;
// The room of the cursor's name ("<ship name> Destination").
constexpr size_t kCursorNameRoom = 80;
} // namespace

// The index is the direction number used throughout, so the rows must keep their order. Headings
// start at 0 for direction 4 and grow by an eighth of a full turn per index, wrapping after 7: 5
// is a quarter of kShipHalfTurn, 0 is all of it and 3 is seven quarters. Row 8 is the step that
// goes nowhere; its heading equals that of direction 4, so a heading alone does not identify a
// direction.
const ShipDirection kShipDirections[9] = {
    {-1, -1, kShipHalfTurn},
    {0, -1, 5 * kShipHalfTurn / 4},
    {1, -1, 3 * kShipHalfTurn / 2},
    {1, 0, 7 * kShipHalfTurn / 4},
    {1, 1, 0.0f},
    {0, 1, kShipHalfTurn / 4},
    {-1, 1, kShipHalfTurn / 2},
    {-1, 0, 3 * kShipHalfTurn / 4},
    {0, 0, 0.0f},
};

int32_t ShipDirectionBetween(int32_t fromColumn, int32_t fromRow, int32_t toColumn, int32_t toRow) {
    // The difference of the two comparisons is the sign of the distance: -1, 0 or 1. From (2,7) to
    // (5,7) this gives (1,0), which is direction 3.
    const int32_t dx = (toColumn > fromColumn) - (toColumn < fromColumn);
    const int32_t dy = (toRow > fromRow) - (toRow < fromRow);
    for (int32_t direction = 0; direction < 9; ++direction) {
        if (kShipDirections[direction].columnStep == dx && kShipDirections[direction].rowStep == dy) {
            return direction;
        }
    }
    // The table holds all nine sign pairs, so the loop has already returned; this only gives the
    // function an end.
    return 8;
}

classStarShip::classStarShip() {
    SetKind(kKindShip);
    InitFields();
    CreateDestinationCursor(true);
    // CalcMaintenance is virtual, but during this constructor the call reaches the ship's own
    // version even when the object being made is a fleet.
    nMaintenance = CalcMaintenance();
}

classStarShip::classStarShip(classShipTypes* design) {
    SetKind(kKindShip);
    InitFields();
    CreateDestinationCursor(false);
    if (design != nullptr) {
        nShipTypeID = design->designId;
        nHitPoints = design->currentStats.hitPoints;
        nBaseHitPoints = design->currentStats.hitPoints;
        nMovesLeft = design->currentStats.speed;
        // The mask leaves out bits 17 and 18, the fleet and monster bits, so a design can never
        // make a ship pass for either.
        nAbilities = design->currentStats.abilityFlags & kShipDesignAbilityMask;
    }
    bCommissioned = 0;
    SetActive(0);
    pShipType = design;
    ClearOrders(1);
    // The Starbase bit and the record belong together: IsStarbase looks at the bit alone and logs
    // a warning when the record is missing.
    if (nAbilities & kShipAbilityStarbase) {
        const classGalaxy* galaxy = GetGalaxy();
        pStarbase = std::make_unique<classStarbase>(galaxy ? galaxy->starbaseModuleCount : 0);
    }
    // Worked out last, when the design, the abilities and the starbase record are in place for the
    // calculation to read.
    nMaintenance = CalcMaintenance();
}

classStarShip::~classStarShip() {
    // The planned steps hang on the raw pointer pPathHead, which the destruction of the members
    // would not follow, so the path is cleared while the ship is still whole.
    ClearPath(true);
    vecWaypoints.clear();
    if (pDestinationCursor) {
        pDestinationCursor->SetActive(0);
        pDestinationCursor.reset();
    }
    if (pStarbase) {
        pStarbase->Clear();
        pStarbase.reset();
    }
}

// Sets plain values only. The step list, the destination cursor and the starbase record are not
// touched: they begin with their member initialisers, and calling this on a ship in use does not
// release them.
void classStarShip::InitFields() {
    pShipType = nullptr;
    bSentry = bGuard = bAutoAttack = bAutoSurvey = bSurveyExhausted = bImproveExhausted = 0;
    bAutoRetreat = bAutoImprove = bSectorSweep = 0;
    nSweepSector = -1;
    nReservedA = {};
    // The value -1 means no fleet, and IsInFleet tests for exactly that; 0 would count as
    // membership.
    nFleetID = -1;
    nShipTypeID = -1;
    nHitPoints = nBaseHitPoints = nDamage = nBattleStartDamage = nBattleStartMaxHitPoints = 0;
    nMovesLeft = nTotalMoves = nMaintenance = nReservedB = nCargo = 0;
    pTargetShip = nullptr;
    pTargetPlanet = nullptr;
    pTargetResource = pTargetAnomaly = pTargetAsteroidField = pTargetMiningBase = nullptr;
    pTargetRallyPoint = pTargetCrystal = nullptr;
    pOrbitPlanet = nullptr;
    pHomeColony = nullptr;
    nHoldTurns = 0;
    nOrbitSlot = -1;
    bCommissioned = 0;
    nCreationYear = 2227;
    nAIAssignment = kNoAssignment;
    nRole = 0;
    nDestTileX = nDestTileY = -1;
    nStarbaseKindOrdered = -1;
    anTargetedBy.fill(0);
    nAIMissionTurns = nAIWaitTurns = 0;
    nTotalAttackRating = nTotalDefenseRating = 0;
    nExperience = nLevel = 0;
    fTurnRate = 7.853982f;
    fTravelSpeed = 800.0f;
    nAttackBonus = nDefenseBonus = nHitPointBonus = nSpeedBonus = nColonySpeedBonusCap = nAttackPercentBonus = 0;
    vecFleetAttackAssist.fill(0.0f);
    vecFleetDefenseAssist.fill(0.0f);
    nPathSteps = -1;
    pPathFinder = nullptr;
    bAIMove = nTurnMark = nMoveMode = bAnimated = 0;
    nStopFlags = 0;
    nTradeRouteIndex = -1;
    nFreighterLosses = 0;
    nAbilities = 0;
    bRelocated = 0;
    nDestroyedTurn = 0;
    vLastVisitPos = Vec3{};
    nRange = 1;
    nBlockedMoves = 0;
    bOnTradeRoute = 0;
    pBattle = 0;
    strOverlayImage.clear();
    pShipStyle = nullptr;
    nModuleStyle = 0;
    vecBattleLog.clear();
    nMapViewValueA = nMapViewValueB = -1;
    bBonusesActive = 1;
    nUpgradeTurns = 0;
    nUpgradeTypeID = -1;
    nUpgradeSavedDamage = 0;
    nTruckJobTurns = 0;
    pTruckJobTarget = nullptr;
    bLostLastBattle = 0;
    SetFacing(kInitialFacing);
}

// The cursor takes the ship's id, owner and sector mapper as they are at this moment; the setters
// below pass on later changes. It starts inactive at (-1,-1). A ship made from a design gets an
// unnamed cursor, which is named by the first SetName.
void classStarShip::CreateDestinationCursor(bool named) {
    pDestinationCursor = std::make_unique<DestinationCursor>();
    pDestinationCursor->SetId(GetId());
    pDestinationCursor->SetOwner(GetOwner());
    pDestinationCursor->SetSectorMapper(GetSectorMapper());
    pDestinationCursor->SetActive(0);
    pDestinationCursor->SetPosition(Vec3{-1.0f, -1.0f, 0.0f});
    if (named) {
        pDestinationCursor->SetName(FormatText("DestinationCursor %lu", GetId()));
    }
}

void classStarShip::SetName(const std::string& name) {
    if (name.empty()) {
        return;
    }
    XRObject::SetName(name);
    if (pDestinationCursor) {
        std::string cursorName = name + " Destination";
        // The suffix is 12 characters long and 79 are kept, so a ship name of more than 67
        // characters cuts into the word "Destination". The ship's own name is not shortened here.
        if (cursorName.size() > kCursorNameRoom - 1) {
            cursorName.resize(kCursorNameRoom - 1);
        }
        pDestinationCursor->SetName(cursorName);
    }
}

// The cursor and the starbase record hold owners of their own, so a change that bypassed this
// setter would leave them with the previous civilization.
void classStarShip::SetOwner(int32_t owner) {
    XRObject::SetOwner(owner);
    if (pDestinationCursor) {
        pDestinationCursor->SetOwner(owner);
    }
    if (pStarbase) {
        pStarbase->SetOwner(owner);
    }
}

void classStarShip::SetId(int32_t id) {
    XRObject::SetId(id);
    if (pDestinationCursor) {
        // The cursor shares the ship's id; the two are told apart by their kind.
        pDestinationCursor->SetId(id);
    }
}

void classStarShip::SetSectorMapper(CSectorMapper* mapper) {
    XRObject::SetSectorMapper(mapper);
    if (pDestinationCursor) {
        pDestinationCursor->SetSectorMapper(mapper);
    }
}

void classStarShip::UpdateSector() {
    if (m_sectorMapper) {
        m_sectorMapper->UpdateShipSector(this);
    }
}

// Does nothing for a ship without a design, because the old design is needed for renaming.
// CompleteUpgrade relies on this to install the refitted design before it works out moves and hit
// points again.
void classStarShip::ApplyDesign(classShipTypes* design) {
    if (pShipType == nullptr || design == nullptr) {
        return;
    }
    // Must run before pShipType changes, as it looks for the old design's display name within the
    // ship's name. "Scout 3" refitted from "Scout" to "Ranger" becomes "Ranger 3", while a name
    // that does not contain the old design's stays as it is.
    std::string renamed = GetName();
    if (ReplaceFirst(renamed, pShipType->displayName, design->displayName)) {
        SetName(renamed);
    }
    classCivilization* owner = OwnerCivilization();
    nAbilities = 0;
    pShipType = design;
    nShipTypeID = design->designId;
    nBaseHitPoints = design->currentStats.hitPoints;
    nAbilities = design->currentStats.abilityFlags & kShipDesignAbilityMask;
    // Asked only after the new design is in place, so the Attack bit follows the new weapons and
    // is added to the bits the design brought.
    if (GetAttack(-1) > 0) {
        nAbilities |= kShipAbilityAttack;
    }
    // Cargo has to fit the new role. A ship that can no longer carry sends its cargo back to a
    // colony, an empty one that becomes a carrier starts with 1, and a loaded one that still
    // carries keeps its count.
    const bool carries = (nAbilities & (kShipAbilityColony | kShipAbilityTroops | kShipAbilitySpore)) != 0;
    if (nCargo > 0 && !carries) {
        ReturnCargo();
    } else if (nCargo <= 0 && carries) {
        nCargo = 1;
    }
    RestoreFullHitPoints();
    // Follows the new abilities and hit points so that the turn start works with them. The owner
    // may be null here, when there is no galaxy.
    BeginTurn(owner);
    MapViewHooks().NotifyMapViewObject(kNoticeRebuild, this);
    InterfaceHooks().UpdateShipInPlanetShipList(this, false);
}

// There are two ways to qualify: being of the terror star type, which counts only when the caller
// asks for it, or a module ability value of exactly 100. The comparison is for equality, so
// neither 50 nor 200 would do.
bool classStarShip::IsMobileStarbase(bool terrorStarCounts) const {
    if (!IsStarbase() || !pStarbase) {
        return false;
    }
    if (terrorStarCounts && pStarbase->nType == kStarbaseTerrorStar) {
        return true;
    }
    constexpr int32_t kMobile = 100;
    return pStarbase->GetModuleAbilityValue(kStarbaseAbilityTerrorStar) == kMobile;
}

// This and the getters below read the design at each call, so they change as soon as ApplyDesign
// switches it. A ship without a design answers with 0, an empty text or null, except for the hull
// size class, where 0 is not used for "none".
int32_t classStarShip::GetCost() const {
    return pShipType ? pShipType->currentStats.cost : 0;
}

std::string classStarShip::GetDesignName() const {
    return pShipType ? pShipType->name : std::string();
}

std::string classStarShip::GetDesignDisplayName() const {
    return pShipType ? pShipType->displayName : std::string();
}

std::string classStarShip::GetDesignDescription() const {
    return pShipType ? pShipType->description : std::string();
}

int32_t classStarShip::GetCargoCapacity() const {
    return pShipType ? pShipType->currentStats.carryingCapacity : 0;
}

int32_t classStarShip::GetLogistics() const {
    return pShipType ? pShipType->logistics : 0;
}

int32_t classStarShip::GetHullSizeClass() const {
    constexpr int32_t kNoHull = 7;
    return pShipType ? pShipType->GetHullSizeClass() : kNoHull;
}

int32_t classStarShip::GetFleetFirstRoundStrength() const {
    return pShipType ? pShipType->GetAtlasFleetAttackFirstRoundStrength() : 0;
}

int32_t classStarShip::GetFleetAttackStrength() const {
    return pShipType ? pShipType->GetAtlasFleetAttackStrength() : 0;
}

int32_t classStarShip::GetFleetDefenseStrength() const {
    return pShipType ? pShipType->GetAtlasFleetDefenseStrength() : 0;
}

int32_t classStarShip::GetDriverStrength() const {
    return pShipType ? pShipType->currentStats.driverStrength : 0;
}

int32_t classStarShip::HasSpecialStrength() const {
    if (pShipType == nullptr) {
        return 0;
    }
    const auto& ratings = pShipType->currentStats.battleRatings;
    // One rating above zero is enough; zero and negative ratings do not count.
    return std::any_of(ratings.begin(), ratings.end(), [](int32_t rating) { return rating > 0; }) ? 1 : 0;
}

int32_t classStarShip::HasDriverStrength() const {
    return GetDriverStrength() > 0 ? 1 : 0;
}

CComponentDef* classStarShip::GetStrongestWeapon() const {
    return pShipType ? pShipType->GetStrongestWeapon() : nullptr;
}

CComponentDef* classStarShip::GetStrongestDefense() const {
    return pShipType ? pShipType->GetStrongestDefense() : nullptr;
}

bool classStarShip::IsStarbase() const {
    if ((nAbilities & kShipAbilityStarbase) == 0) {
        return false;
    }
    if (!pStarbase) {
        // The answer stays true without the record, so a caller about to use pStarbase must test
        // the pointer as well, as IsMobileStarbase does.
        DebugMessage("Warning: IsStarbase returned TRUE but pStarbase not set. Ship: %s", GetName().c_str());
    }
    return true;
}

bool classStarShip::IsFleet() const {
    return !IsDestroyed() && (nAbilities & kShipAbilityFleet) != 0;
}

bool classStarShip::IsInFleet() const {
    // The fleet bit is excluded because a fleet has an nFleetID too and would otherwise count as
    // its own member. A destroyed ship is in no fleet, even while its nFleetID is still set.
    return !IsDestroyed() && (nAbilities & kShipAbilityFleet) == 0 && nFleetID != -1;
}

classPlanet* classStarShip::GetHomePlanet() const {
    return pHomeColony ? pHomeColony->planet : nullptr;
}

int32_t classStarShip::SetFleetID(int32_t id) {
    nFleetID = id;
    return id;
}

int32_t classStarShip::SetOnTradeRoute(int32_t on) {
    // The flag is set before the calculation so that the new state can count. The result goes to
    // the caller; nMaintenance is not assigned here.
    bOnTradeRoute = on;
    return CalcMaintenance();
}

XRObject* classStarShip::GetOrbitObject() const {
    return pOrbitPlanet;
}

int32_t classStarShip::GetSystemStarId() const {
    return pOrbitPlanet ? pOrbitPlanet->GetStarId() : -1;
}

int32_t classStarShip::GetConstructionTargetID() const {
    return pTruckJobTarget ? pTruckJobTarget->GetId() : -1;
}

float classStarShip::GetDistanceTo(const XRObject* object) const {
    // A null object gives 0, the same as an object at the ship's own position, so callers that
    // need the difference must test for null first.
    return object ? GetDistanceToPoint(object->GetPosition(), kMetricChebyshev) : 0.0f;
}

int32_t classStarShip::GetWorldDistance(const XRObject* object) const {
    if (object == nullptr) {
        return 0;
    }
    const float dx = std::fabs(GetPosition().x - object->GetPosition().x);
    const float dy = std::fabs(GetPosition().y - object->GetPosition().y);
    // Each difference loses its fraction before the larger is taken: 12.9 and 7.2 give 12.
    return std::max(static_cast<int32_t>(dx), static_cast<int32_t>(dy));
}

void classStarShip::ReturnCargo() {
    const int32_t cargo = nCargo;
    // Emptied before anything is handed over, so a second call finds no cargo and cannot add the
    // same people twice.
    nCargo = 0;
    if (cargo <= 0) {
        return;
    }
    classColony* colony = nullptr;
    // A home colony that has changed hands must not receive the population, so its owner is
    // compared first; otherwise any colony of the ship's owner may be drawn.
    if (pHomeColony != nullptr && pHomeColony->owner == GetOwner()) {
        colony = pHomeColony;
    } else {
        colony = RandomOwnColony(GetOwner());
    }
    if (colony != nullptr) {
        colony->AddPopulation(cargo);
    }
}

classCivilization* classStarShip::OwnerCivilization() const {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->GetCivilization(GetOwner()) : nullptr;
}

bool classStarShip::IsHumanPlayers() const {
    // The range test matters when no player is current: without it a ship with owner -1 would
    // match a current player of -1.
    return GetOwner() == g_currentPlayer && g_currentPlayer >= 0 && g_currentPlayer < kMaxCivs;
}

int32_t classStarShip::GetRangeMeasureTo(const classStarShip* fleet) const {
    const classGalaxy* galaxy = GetGalaxy();
    // Comes before the galaxy test, so a member of the fleet gets 0 in every case; everyone else
    // gets at least 1.
    if (fleet != nullptr && fleet->nFleetID == nFleetID) {
        return 0;
    }
    if (galaxy == nullptr || galaxy->sectorsAcross <= 0) {
        return 1;
    }
    const int32_t distance = galaxy->GetDistanceFromCivilization(GetOwner(), GetTileX(), GetTileY());
    // The distance is taken as a percentage of the galaxy's width in tiles, 15 to a sector, and
    // then flattened by the power. At 10 sectors across and 30 tiles away the share is 3000 / 150
    // = 20, and 20 to the power 0.4 is about 3.3, so the answer is 3.
    const double share = static_cast<double>(distance) * 100.0 / static_cast<double>(galaxy->sectorsAcross * 15);
    return std::max(1, static_cast<int32_t>(std::pow(share, 0.4)));
}


// The ship's saved image: one length-prefixed block written by Save and read back by
// LoadFromBlock, shared by the ship section, the fleet image and the trade-route image. Fields
// added in later file versions are read only from those versions; the trailing fields are read
// with a success test so that an image that ends early leaves their defaults.
#include "Core/FileVersions.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Ships/Starbase.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <cstring>

namespace {

// Images from this version on carry the hold turns.
constexpr int32_t kVersionHoldTurns = 60;
constexpr uint32_t kTargetedByBytes = sizeof(int32_t) * kMaxCivs;
constexpr float kHalfTile = 50.0f;

int32_t IdOf(const XRObject* object) {
    return object != nullptr ? object->GetId() : -1;
}

int32_t CountStarbaseModules(const classGalaxy* galaxy) {
    return galaxy != nullptr ? galaxy->starbaseModuleCount : 0;
}

// Reads a length-prefixed base chunk into the object; false when the chunk does not fit.
bool ReadBaseChunk(ImageReader& in, XRObject& object, int32_t version) {
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
    if (!in.ReadBlock(bytes, length)) {
        return false;
    }
    uint32_t consumed = 0;
    return object.Load(bytes, length, consumed, version);
}

// The design a ship image names: designs keep their ids in the file and several may share a name,
// so the design of that id and name first, the name alone when the id no longer fits it.
classShipTypes* FindSavedShipDesign(const classGalaxy* galaxy, int32_t id, const std::string& name,
                                    int32_t revision) {
    if (galaxy == nullptr) {
        return nullptr;
    }
    if (classShipTypes* design = id != -1 ? galaxy->FindShipTypeById(id, true) : nullptr;
        design != nullptr && design->name == name && design->revision >= revision) {
        return design;
    }
    return galaxy->FindShipType(name.c_str(), 1, revision);
}

} // namespace

int32_t classStarShip::TargetShipIdForImage() const {
    return pTargetShip != nullptr ? pTargetShip->GetId() : nPendingTargetShipId;
}

uint32_t classStarShip::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    XRObject::Save(buffer);
    out.Int(GetId());
    out.Int(nHitPoints);
    out.Int(nBaseHitPoints);
    out.Int(nExperience);
    out.Int(nMovesLeft);
    out.Int(nReservedB);
    out.Int(nCargo);
    out.Int(TargetShipIdForImage());
    out.Int(IdOf(pTargetPlanet));
    out.Int(IdOf(pTargetAnomaly));
    out.Int(IdOf(pTargetRallyPoint));
    out.Int(IdOf(pOrbitPlanet));
    out.Int(pHomeColony != nullptr ? GetHomePlanet() != nullptr ? GetHomePlanet()->GetId() : -1 : -1);
    out.Int(nOrbitSlot);
    out.Int(bCommissioned);
    out.Int(nAIAssignment);
    out.Int(nRole);
    out.Int(static_cast<int32_t>(kTargetedByBytes));
    out.Bytes(anTargetedBy.data(), kTargetedByBytes);
    out.Float(fTurnRate);
    out.Float(fTravelSpeed);
    if (pDestinationCursor) {
        pDestinationCursor->XRObject::Save(buffer);
    } else {
        XRObject().Save(buffer);
    }
    for (int32_t value : {bAIMove, bSentry, bGuard, nAttackBonus, nDefenseBonus, nHitPointBonus, nSpeedBonus, nLevel,
                          nTradeRouteIndex, nFreighterLosses, bOnTradeRoute, nModuleStyle}) {
        out.Int(value);
    }
    out.Int(pShipType != nullptr ? pShipType->revision : 0);
    out.Text(GetDesignName());
    out.Int(nShipTypeID);
    for (int32_t value :
         {bAutoAttack, bAutoSurvey, bAutoRetreat, bSectorSweep, nSweepSector, nReservedA[0], nReservedA[1]}) {
        out.Int(value);
    }
    out.Int(static_cast<int32_t>(sizeof(nAbilities)));
    out.UInt(nAbilities);
    out.Int(nFleetID);
    if (pStarbase) {
        pStarbase->Save(buffer);
    } else {
        out.Int(0);
    }
    out.Int(nDamage);
    out.Int(nAttackPercentBonus);
    out.Int(nCreationYear);
    out.Int(nUpgradeTurns);
    // An upgrade design that no longer exists is written as none: its name could not follow, and
    // a reader would take the next fields for it.
    const classGalaxy* galaxy = GetGalaxy();
    const classShipTypes* upgrade =
        nUpgradeTypeID != -1 && galaxy != nullptr ? galaxy->FindShipTypeById(nUpgradeTypeID, true) : nullptr;
    out.Int(upgrade != nullptr ? nUpgradeTypeID : -1);
    if (upgrade != nullptr) {
        out.Text(upgrade->name);
        out.Int(upgrade->revision);
    }
    out.Int(nUpgradeSavedDamage);
    out.Int(IdOf(pTargetAsteroidField));
    out.Int(IdOf(pTargetMiningBase));
    out.Int(nTruckJobTurns);
    out.Int(IdOf(pTruckJobTarget));
    out.Int(bAutoImprove);
    out.Int(pShipStyle != nullptr ? pShipStyle->GetIndex() : -1);
    out.Text(pShipStyle != nullptr ? pShipStyle->GetName() : std::string("Dummy"));
    out.Int(nColonySpeedBonusCap);
    out.Int(nHoldTurns);
    // The order mode its colony's build order gave: a ship launched as a turn ends takes its role from
    // it on the computer player's next pass, so a game saved in between must keep it.
    out.Int(nOrderMode);
    // The computer player's counters it keeps across turns (a warship's wait at its rally point, a
    // ship's turns on its mission) and the starbase kind a constructor was sent to build.
    out.Int(nAIWaitTurns);
    out.Int(nAIMissionTurns);
    out.Int(nStarbaseKindOrdered);
    return out.EndBlock(start);
}

bool classStarShip::LoadFromBlock(MemBuffer& block) {
    return LoadFromBlock(block, GetSaveVersion());
}

bool classStarShip::LoadFromBlock(MemBuffer& block, int32_t version) {
    const uint32_t at = block.GetPosition();
    const uint32_t size = block.GetSize() > at ? block.GetSize() - at : 0;
    uint32_t consumed = 0;
    const bool ok =
        LoadImage(block.GetDataPointer() != nullptr ? block.GetDataPointer() + at : nullptr, size, consumed, version);
    block.SetPosition(at + consumed);
    return ok;
}

bool classStarShip::LoadImage(const uint8_t* bytes, uint32_t size, uint32_t& consumed, int32_t version) {
    ImageReader in(bytes, size);
    consumed = 0;
    auto refuse = [&](const char* what) {
        DebugError("Ship image: %s", what);
        consumed = in.Position();
        return false;
    };
    classGalaxy* galaxy = GetGalaxy();

    // 1. The map-object part.
    if (!ReadBaseChunk(in, *this, version)) {
        return refuse("the map-object part does not fit the image");
    }
    // 2. Identity, hit points and the order targets.
    int32_t id = -1;
    in.Int(id);
    SetId(id);
    for (int32_t* field : {&nHitPoints, &nBaseHitPoints, &nExperience, &nMovesLeft, &nReservedB, &nCargo}) {
        in.Int(*field);
    }
    std::array<int32_t, 6> targets{};
    for (int32_t& target : targets) {
        target = in.ReadInt();
    }
    if (in.Failed()) {
        return refuse("the image ends inside the order targets");
    }
    const auto [shipId, planetId, anomalyId, rallyId, orbitId, homeId] = targets;
    if (shipId != -1) {
        // A target written later in the game is looked up again once every ship is read.
        pTargetShip = galaxy ? galaxy->FindShip(shipId) : nullptr;
        nPendingTargetShipId = pTargetShip == nullptr ? shipId : -1;
    }
    auto planetAt = [galaxy](int32_t planet) -> classPlanet* {
        return galaxy != nullptr && planet >= 0 && planet < kMaxPlanets ? galaxy->planets[static_cast<size_t>(planet)]
                                                                        : nullptr;
    };
    if (planetId != -1) {
        pTargetPlanet = planetAt(planetId);
    }
    if (anomalyId != -1) {
        pTargetAnomaly = galaxy != nullptr && anomalyId >= 0 && anomalyId < kMaxAnomalies
                             ? static_cast<XRObject*>(galaxy->anomalies[static_cast<size_t>(anomalyId)])
                             : nullptr;
    }
    if (rallyId != -1) {
        pTargetRallyPoint = galaxy ? galaxy->FindRallyPoint(rallyId) : nullptr;
    }
    if (orbitId != -1) {
        pOrbitPlanet = planetAt(orbitId);
    }
    if (homeId != -1) {
        pHomeColony = galaxy != nullptr && homeId >= 0 && homeId < kMaxPlanets
                          ? galaxy->colonies[static_cast<size_t>(homeId)]
                          : nullptr;
    }

    // 3. Orbit slot, role and the targeted-by counts.
    for (int32_t* field : {&nOrbitSlot, &bCommissioned, &nAIAssignment, &nRole}) {
        in.Int(*field);
    }
    uint32_t targetedWidth = 0;
    if (!in.UInt(targetedWidth) || targetedWidth > kTargetedByBytes || targetedWidth % sizeof(int32_t) != 0) {
        return refuse("the targeted-by table does not fit the ship's 36 counters");
    }
    anTargetedBy.fill(0);
    if (!in.Bytes(anTargetedBy.data(), targetedWidth)) {
        return refuse("the image ends inside the targeted-by table");
    }
    in.Float(fTurnRate);
    in.Float(fTravelSpeed);

    // 4. The destination cursor, owned like the ship.
    if (!pDestinationCursor) {
        CreateDestinationCursor(true);
    }
    pDestinationCursor->SetOwner(GetOwner());
    if (!ReadBaseChunk(in, *pDestinationCursor, version)) {
        return refuse("the destination cursor does not fit the image");
    }
    const CSectorMapper* mapper = GetSectorMapper();
    const Vec3 cursor = pDestinationCursor->GetPosition();
    if (mapper != nullptr && cursor.x >= 0.0f && cursor.y >= 0.0f &&
        cursor.x < static_cast<float>(mapper->GetMapWidth()) && cursor.y < static_cast<float>(mapper->GetMapHeight())) {
        nDestTileX = pDestinationCursor->GetTileX();
        nDestTileY = pDestinationCursor->GetTileY();
    } else {
        nDestTileX = nDestTileY = -1;
    }

    // 5. Modes, bonuses, the trade route and the design.
    for (int32_t* field : {&bAIMove, &bSentry, &bGuard, &nAttackBonus, &nDefenseBonus, &nHitPointBonus, &nSpeedBonus,
                           &nLevel, &nTradeRouteIndex, &nFreighterLosses, &bOnTradeRoute, &nModuleStyle}) {
        in.Int(*field);
    }
    int32_t revision = 0;
    std::string designName;
    in.Int(revision);
    if (!in.Text(designName)) {
        return refuse("the design name does not fit the image");
    }
    in.Int(nShipTypeID);
    pShipType = FindSavedShipDesign(galaxy, nShipTypeID, designName, revision);
    if (pShipType != nullptr) {
        nShipTypeID = pShipType->designId;
    } else {
        nShipTypeID = -1;
        if (designName != "Fleet") {
            DebugMessage("Can't find ship type %s in definitions", designName.c_str());
        }
    }
    // 6. Only the human player's own ships (not route freighters) keep a visible destination.
    if (!(IsHumanPlayers() && bOnTradeRoute == 0)) {
        pDestinationCursor->SetActive(0);
    }

    // 7. Automatic modes and the abilities.
    for (int32_t* field :
         {&bAutoAttack, &bAutoSurvey, &bAutoRetreat, &bSectorSweep, &nSweepSector, &nReservedA[0], &nReservedA[1]}) {
        in.Int(*field);
    }
    uint32_t abilityWidth = 0;
    if (!in.UInt(abilityWidth) || abilityWidth > sizeof(nAbilities)) {
        return refuse("the ability field does not fit the ship's abilities");
    }
    nAbilities = 0;
    in.Bytes(&nAbilities, abilityWidth);
    in.Int(nFleetID);

    // 8. The starbase record.
    uint32_t starbaseLength = 0;
    if (!in.UInt(starbaseLength)) {
        return refuse("the image ends before the starbase record");
    }
    pStarbase.reset();
    if (starbaseLength > 0) {
        const uint8_t* starbaseBytes = nullptr;
        if (!in.Take(starbaseBytes, starbaseLength)) {
            return refuse("the starbase record is longer than the ship image");
        }
        auto starbase = std::make_unique<classStarbase>(CountStarbaseModules(galaxy));
        uint32_t starbaseConsumed = 0;
        if (!starbase->Load(starbaseBytes, starbaseLength, &starbaseConsumed, version)) {
            return refuse("the starbase record cannot be read");
        }
        starbase->GetModelName();
        starbase->SetOwner(GetOwner());
        starbase->nShipID = GetId();
        pStarbase = std::move(starbase);
    }

    // 9-11. Damage, and the trailing fields, each with its default when the image has ended.
    in.Int(nDamage);
    in.Int(nAttackPercentBonus);
    if (in.Failed()) {
        return refuse("the image ends before the damage");
    }
    auto trailing = [&in](int32_t& field, int32_t fallback) {
        if (!in.TryInt(field)) {
            field = fallback;
            return false;
        }
        return true;
    };
    trailing(nCreationYear, galaxy ? galaxy->year : nCreationYear);
    trailing(nUpgradeTurns, 0);
    trailing(nUpgradeTypeID, -1);
    if (nUpgradeTypeID != -1) {
        std::string upgradeName;
        int32_t upgradeRevision = 0;
        const bool named = in.Text(upgradeName) && in.TryInt(upgradeRevision);
        const classShipTypes* upgrade =
            named ? FindSavedShipDesign(galaxy, nUpgradeTypeID, upgradeName, upgradeRevision) : nullptr;
        nUpgradeTypeID = upgrade != nullptr ? upgrade->designId : -1;
    }
    trailing(nUpgradeSavedDamage, 0);
    int32_t fieldId = -1;
    if (trailing(fieldId, -1) && fieldId != -1) {
        pTargetAsteroidField = galaxy ? galaxy->GetAsteroidField(fieldId) : nullptr;
    }
    int32_t baseId = -1;
    if (trailing(baseId, -1) && baseId != -1) {
        pTargetMiningBase = galaxy ? galaxy->GetMiningBase(baseId) : nullptr;
    }
    trailing(nTruckJobTurns, 0);
    int32_t jobId = -1;
    trailing(jobId, -1);
    pTruckJobTarget = jobId != -1 && galaxy ? galaxy->GetAsteroidField(jobId) : nullptr;
    trailing(bAutoImprove, 0);

    // 12. Back on the map: sector, home colony, orbit.
    MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, this);
    UpdateSector();
    // A ship of the game always has its home colony when one exists: an image without one comes
    // from an older file. A fleet has none in play (its members have theirs) and gets none here,
    // so that the loaded game plays on as the saved one did.
    if (pHomeColony == nullptr && galaxy != nullptr && !IsFleet()) {
        galaxy->AssignHomeColony(this);
    }
    if (pOrbitPlanet != nullptr) {
        classPlanet* planet = pOrbitPlanet;
        pOrbitPlanet = nullptr;
        // Its own saved slot takes the ship back without orders touched; the ship keeps its planet.
        if (planet->AddOrbitingShip(this, nOrbitSlot) == 0 && pOrbitPlanet == nullptr) {
            pOrbitPlanet = planet;
        }
        SetActive(0);
        const Vec3 here = GetPosition();
        const Vec3 there = planet->GetPosition();
        if (std::fabs(here.x - there.x) > 0.0001f || std::fabs(here.y - there.y) > 0.0001f ||
            std::fabs(here.z - there.z) > 0.0001f) {
            SetPosition(there);
        }
        UpdateSector();
    }

    // 13. Derived values.
    if (!(IsFleet() && !IsDestroyed())) {
        CalcTotalMoves();
    }
    nMaintenance = CalcMaintenance();
    CheckOnScreen(g_currentPlayer);

    // 14-15. Style and hold turns.
    int32_t styleIndex = -1;
    trailing(styleIndex, 0);
    pShipStyle = galaxy != nullptr && styleIndex >= 0 && styleIndex < galaxy->GetShipStyleCount()
                     ? galaxy->shipStyles[static_cast<size_t>(styleIndex)]
                     : nullptr;
    std::string styleName;
    if (in.Text(styleName) && !styleName.empty() && galaxy != nullptr) {
        if (CShipStyle* named = galaxy->FindShipStyle(styleName.c_str())) {
            pShipStyle = named;
        }
    }
    trailing(nColonySpeedBonusCap, 0);
    if (version >= kVersionHoldTurns) {
        trailing(nHoldTurns, 0);
    } else {
        nHoldTurns = 0;
    }
    // An image written before the order mode was kept ends here: the ship has none.
    trailing(nOrderMode, 0);
    // Images written before the planning counters were kept end here: counters 0, no kind ordered.
    trailing(nAIWaitTurns, 0);
    trailing(nAIMissionTurns, 0);
    trailing(nStarbaseKindOrdered, -1);
    consumed = in.Position();

    // 17. A ship outside a smaller map is put back half a tile inside its edge.
    if (mapper != nullptr && mapper->GetMapWidth() > 0 && mapper->GetMapHeight() > 0) {
        const Vec3 old = GetPosition();
        Vec3 fixed = old;
        const float width = static_cast<float>(mapper->GetMapWidth());
        const float height = static_cast<float>(mapper->GetMapHeight());
        fixed.x = old.x < 0.0f ? kHalfTile : old.x >= width ? width - kHalfTile : old.x;
        fixed.y = old.y < 0.0f ? kHalfTile : old.y >= height ? height - kHalfTile : old.y;
        if (fixed.x != old.x || fixed.y != old.y) {
            SetPosition(fixed);
            UpdateSector();
            DebugMessage(
                "WARNING: Ship From Block ( %s ) - Had To Correct Position ( Old Pos: %f %f)  (New Pos: %f %f)",
                GetName().c_str(), static_cast<double>(old.x), static_cast<double>(old.y), static_cast<double>(fixed.x),
                static_cast<double>(fixed.y));
        }
    }
    return true;
}

void ResolveLoadedShipTargets() {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
        auto* ship = static_cast<classStarShip*>(node);
        if (ship->nPendingTargetShipId == -1) {
            continue;
        }
        ship->pTargetShip = galaxy->FindShip(ship->nPendingTargetShipId);
        if (ship->pTargetShip == nullptr) {
            DebugMessage("Ship %s: its target ship %d is not in the saved game.", ship->GetName().c_str(),
                         ship->nPendingTargetShipId);
        }
        ship->nPendingTargetShipId = -1;
    }
}

void RestoreLoadedShipOrder() {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    std::vector<QVLinkedList*> nodes;
    for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
        nodes.push_back(node);
    }
    std::stable_sort(nodes.begin(), nodes.end(), [](const QVLinkedList* a, const QVLinkedList* b) {
        return static_cast<const classStarShip*>(a)->GetId() < static_cast<const classStarShip*>(b)->GetId();
    });
    QVLinkedList* head = nullptr;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        (*it)->SetNext(head);
        head = *it;
    }
    galaxy->shipList = head;
    galaxy->ShipListChanged();
}

// The random events that place ships or change the map: a comet turning a planet into an asteroid
// field, the prison breakout, ships found, pirates and the vengeance fleet.
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Galaxy/CouncilLaws.h"
#include "Rules/ShipTypes.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Turn/TurnShared.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
constexpr int32_t kLuckAbility = 23;
// Upper bound on the ships one event may place; both the corvette and the vengeance counts grow
// with military might and are cut off here.
constexpr int32_t kMaxEventShips = 100;
constexpr uint8_t kIncludeHidden = 1;

// Makes a ship of the design for the owner on the tile, named; null (and the half-made ship
// destroyed) when it cannot be made with its design.
classStarShip* PlaceEventShip(classGalaxy& galaxy, const classShipTypes* design, int32_t owner, int32_t column,
                              int32_t row, const std::string& name) {
    classStarShip* ship = galaxy.CreateShip(design, owner, nullptr);
    if (ship == nullptr) {
        return nullptr;
    }
    // A ship can come back without its design. It is destroyed here, so callers get either a ship
    // with a type or null and need no second check.
    if (ship->pShipType == nullptr) {
        ship->Destroy(0);
        return nullptr;
    }
    ship->SetActive(1);
    ship->SetName(name);
    ship->MoveToTile(column, row);
    ship->UpdateSector();
    // Ships of other owners need a role and an assignment for the AI. The current player's ship
    // gets neither; its entry in the planet ship list is refreshed instead.
    if (owner != g_currentPlayer) {
        ship->nRole = turn::kEventWarshipRole;
        ship->SetAIAssignment(turn::kEventWarshipAssignment);
    } else {
        InterfaceHooks().UpdateShipInPlanetShipList(ship, false);
    }
    return ship;
}

// Queues the ship for moving in its owner's phase and shows it on the map.
void AnnounceShip(classGalaxy& galaxy, classStarShip* ship) {
    // Outside the owner's phase nothing is queued here, because RebuildMoveQueue collects movable
    // ships from the ship list when it builds a phase's queue.
    if (galaxy.IsCivsTurnPhase(ship->GetOwner())) {
        galaxy.QueueShipMove(ship);
    }
    MapViewHooks().NotifyMapViewObject(1031, ship);
}

// The tile one column and one row beyond the planet's.
void TileBeyond(const classPlanet& planet, int32_t& column, int32_t& row) {
    column = planet.GetTileX() + 1;
    row = planet.GetTileY() + 1;
}

// A ranger of the design placed beyond the planet for the owner and announced; null (with the
// log line) when it cannot be made.
classStarShip* PlaceRangerBeyond(classGalaxy& galaxy, const classShipTypes* design, const classCivilization& owner,
                                 const classPlanet& planet, const char* nameKey) {
    int32_t column = 0;
    int32_t row = 0;
    TileBeyond(planet, column, row);
    // The ship is only placed here. Callers run AnnounceShip themselves, so that LuckyRanger can
    // first raise the hit points.
    classStarShip* ship =
        PlaceEventShip(galaxy, design, owner.slotIndex, column, row, GameString("EventScreen", nameKey));
    if (ship == nullptr) {
        DebugMessage("Could not create Ranger for %s", owner.displayName.c_str());
    }
    return ship;
}

// Rolls against the human's luck, then places a Ranger near one of their colonies. Returns 1 only
// when the ship was made and the popup queued. The event is refused while the human leads or has a
// strength rating of 120 or more.
int32_t LuckyRanger(classGalaxy& galaxy, classCivilization& human) {
    const int32_t luck = human.GetAbilityBonus(kLuckAbility);
    const int32_t range = (luck + 10) * 100;
    // With luck 0 the range is 1000 and only remainders 991 to 999 pass, 9 in 1000; with luck 10
    // the range is 2000 and 991 to 1999 pass, about half. A luck of -1 gives 900, which can never
    // pass, and the test for a range of zero or less must come first because it guards the modulo.
    if (range <= 0 || turn::EventDraw() % range <= 990 || galaxy.GetLeadingCivilization() == g_currentPlayer ||
        human.GetMilitaryStrengthRating() >= 120) {
        return 0;
    }
    const classShipTypes* design = galaxy.FindShipType("Ranger", kIncludeHidden, 0);
    const classPlanet* planet = human.GetRandomColonyPlanet();
    if (design == nullptr || planet == nullptr) {
        return 0;
    }
    classStarShip* ship = PlaceRangerBeyond(galaxy, design, human, *planet, "LuckyRanger");
    if (ship == nullptr) {
        return 0;
    }
    // Adds up to 24 to the base hit points. The current hit points are then set to the new base,
    // so the ship starts undamaged.
    ship->nBaseHitPoints += turn::EventDraw() % 25;
    ship->nHitPoints = ship->nBaseHitPoints;
    AnnounceShip(galaxy, ship);
    PopupHooks().QueueEventMessage("", "gfx\\Ship_found.png", turn::EventText("NewEvent_Luck_1"));
    return 1;
}

// Draws one major slot, the human's included, and gives that civilization the ship. A slot without
// a living civilization ends the event; no other slot is tried.
int32_t ForerunnerRanger(classGalaxy& galaxy) {
    const int32_t slot = turn::EventDraw() % kMaxMajorCivs;
    classCivilization* civ = turn::LivingCivAt(galaxy, slot);
    const classShipTypes* design = galaxy.FindShipType("Ossenian_Huge", kIncludeHidden, 0);
    // A null civilization leaves the planet null as well, so the check below covers both and civ
    // can be dereferenced after it.
    const classPlanet* planet = civ != nullptr ? civ->GetRandomColonyPlanet() : nullptr;
    if (design == nullptr || planet == nullptr) {
        return 0;
    }
    classStarShip* ship = PlaceRangerBeyond(galaxy, design, *civ, *planet, "ForerunnerRanger");
    if (ship == nullptr) {
        return 0;
    }
    AnnounceShip(galaxy, ship);
    // The human gets the full popup naming the planet. For another civilization there is only a
    // mini message, which names the owner but not the place.
    if (slot == g_currentPlayer) {
        PopupHooks().QueueEventMessage("", "gfx\\Ship_found.png",
                                       turn::EventText("Event_NewShip_2", planet->GetName().c_str()));
    } else {
        PopupHooks().QueueMiniEventMessage("mini_meanwhile_desert",
                                           turn::EventText("Event_NewShip_1", civ->displayName.c_str()));
    }
    return 1;
}

// The corvettes gather into as many new fleets as their logistics over the owner's needs, each at
// the tile's corner + (50, 50), filled in order until a fleet refuses a ship; each fleet is queued
// to move in its owner's phase. A ship left out of every fleet stays where it is, unannounced.
void GatherCorvettes(classGalaxy& galaxy, classCivilization& owner, const classPlanet& planet, int32_t column,
                     int32_t row, const std::vector<classStarShip*>& ships, int32_t ownerLogistics) {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr || ships.empty()) {
        return;
    }
    // One ship's logistics stands for all of them, since the caller makes every ship from the same
    // design.
    const int32_t shipLogistics = ships.back()->GetLogistics();
    const int32_t total = static_cast<int32_t>(ships.size()) * shipLogistics;
    // Division rounded up: seven ships of logistics 4 need 28, and with an owner value of 10 that
    // gives (28 + 9) / 10 = 3 fleets. The caller must pass an owner value above zero.
    const int32_t fleetCount = total <= 0 ? 0 : (total + ownerLogistics - 1) / ownerLogistics;
    const Vec3 position{static_cast<float>(mapper->TileToWorldX(column) + 50),
                        static_cast<float>(mapper->TileToWorldY(row) + 50), planet.GetPosition().z};
    size_t next = 0;
    for (int32_t made = 0; made < fleetCount; ++made) {
        CFleet* fleet = galaxy.CreateFleet(position, owner.slotIndex, -1);
        if (fleet == nullptr) {
            return;
        }
        // The index moves on only when a ship is accepted, so a refused ship is the first one
        // offered to the next fleet. A ship that no fleet takes also keeps those behind it out.
        while (next < ships.size() && fleet->AddShip(ships[next]) != 0) {
            ++next;
        }
        if (fleet->GetMemberCount() == 0) {
            // A fleet that took no ship is not kept on the map.
            fleet->Destroy(0);
            continue;
        }
        // Done once the members are in, before the fleet is asked whether it can move.
        fleet->RecalcStats();
        if (fleet->CanMove() && galaxy.IsCivsTurnPhase(owner.slotIndex)) {
            galaxy.QueueShipMove(fleet);
        }
    }
}

// Gives a randomly drawn major civilization a group of SolarWing ships, larger the further it lags
// behind its strongest enemy. The ships are made one by one on a single tile and then handed to
// GatherCorvettes.
int32_t ForerunnerCorvettes(classGalaxy& galaxy) {
    const int32_t slot = turn::EventDraw() % kMaxMajorCivs;
    classCivilization* civ = turn::LivingCivAt(galaxy, slot);
    if (civ == nullptr) {
        return 0;
    }
    int32_t count = 2;
    classCivilization* enemy = turn::LivingCivAt(galaxy, civ->FindStrongestEnemy());
    if (enemy != nullptr) {
        const int32_t enemyMight = enemy->CalcMilitaryMight();
        const int32_t ownMight = civ->CalcMilitaryMight();
        if (enemyMight > ownMight) {
            // The count grows by one for every 3 points of might the owner is behind: 100 against
            // 40 gives 60 / 3 + 2 = 22. The cap of 100 is reached at a gap of 294. Without a
            // living enemy, or with a weaker one, the count stays 2.
            count = std::min((enemyMight - ownMight) / 3 + 2, kMaxEventShips);
        }
    }
    const classShipTypes* design = galaxy.FindShipType("SolarWing", kIncludeHidden, 0);
    const classPlanet* planet = civ->GetRandomColonyPlanet();
    if (design == nullptr || planet == nullptr) {
        return 0;
    }
    int32_t column = 0;
    int32_t row = 0;
    TileBeyond(*planet, column, row);
    std::vector<classStarShip*> ships;
    for (int32_t i = 0; i < count; ++i) {
        classStarShip* ship =
            PlaceEventShip(galaxy, design, slot, column, row, GameString("EventScreen", "ForerunnerCorvette"));
        if (ship == nullptr) {
            // The ships made so far stay; no popup.
            return 0;
        }
        ships.push_back(ship);
    }
    const int32_t logistics = civ->GetAbilityBonus(turn::kLogisticsAbilityIndex);
    // GatherCorvettes divides by the logistics value, so it must be positive. Otherwise the ships
    // stay single on their tile.
    if (count > 1 && logistics > 0) {
        GatherCorvettes(galaxy, *civ, *planet, column, row, ships, logistics);
    }
    if (slot == g_currentPlayer) {
        PopupHooks().QueueEventMessage("", "gfx\\Ship_found.png",
                                       turn::EventText("Event_NewShip_4", planet->GetName().c_str()));
    } else {
        PopupHooks().QueueEventMessage("", "gfx\\Ship_found.png",
                                       turn::EventText("Event_NewShip_3", civ->displayName.c_str()));
    }
    return 1;
}
} // namespace

// Creates the asteroid field first and retires the planet only after that has worked, so a failed
// creation leaves the map as it was.
int32_t classGalaxy::RunCometEvent() {
    classPlanet* planet = PickRandomFreePlanet(0, 0);
    if (planet == nullptr || !planet->IsActive()) {
        return 0;
    }
    classStar* star = GetStar(planet->GetStarId());
    if (star == nullptr) {
        return 0;
    }
    // The field count before creation is also the index given to the new group, which is how the
    // field is fetched again below.
    const int32_t first = asteroidFieldCount;
    const std::string name = planet->GetName() + " " + GameString("Common", "AsteroidField");
    if (CreateAsteroidFieldGroupAt(star, first, name.c_str(), 1, planet->GetTileX(), planet->GetTileY(), 0) < 1) {
        return 0;
    }
    CAsteroidField* field = GetAsteroidField(first);
    classCivilization* human = HumanCivilization();
    // A field hidden from the human is not reported to the map view, though the popup further down
    // still appears.
    if (field != nullptr && (human == nullptr || !field->IsHidden(g_currentPlayer))) {
        MapViewHooks().NotifyMapViewObject(1031, field);
    }
    // The planet is deactivated and taken out of the sector mapper, but the object remains in use:
    // the popup still reads its name.
    planet->SetActive(0);
    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        mapper->RemovePlanet(planet);
    }
    if (field != nullptr) {
        PopupHooks().QueueEventMessage("", "gfx\\Event_Blasted_Planet.png",
                                       turn::EventText("Event_CometHitsPlanet_1", planet->GetName().c_str()));
    }
    return 1;
}

// Needs the prison planet law in force, with the law's value serving as the planet's index. The
// pirates are revived, learn from the prison's owner and get three warships beside the planet.
int32_t classGalaxy::RunPrisonBreakoutEvent() {
    const int32_t prisonId = GetLawValue(this, kLawPrisonPlanet);
    // The range test protects the index into planets below.
    if (!IsLawInForce(this, kLawPrisonPlanet) || prisonId < 0 || prisonId >= kMaxPlanets) {
        return 0;
    }
    classPlanet* prison = planets[static_cast<size_t>(prisonId)];
    if (prison == nullptr || prison->IsDestroyed()) {
        return 0;
    }
    // The owner may be null when no living civilization holds the planet. The breakout still
    // happens, but the pirates gain no techs.
    classCivilization* owner = turn::LivingCivAt(*this, prison->GetOwner());
    classCivilization* pirates = GetCivilizationByRace(turn::kPirateRaceId);
    if (pirates == nullptr) {
        return 0;
    }
    pirates->dead = 0;
    if (owner != nullptr) {
        // Techs are taken before the warships are requested with redesign set, so the pirates
        // already have them by then.
        pirates->TakeTechsFrom(owner);
    }
    EventWarshipRequest request;
    request.count = 3;
    request.x = prison->GetPosition().x + 100.0f;
    request.y = prison->GetPosition().y + 100.0f;
    request.redesign = 1;
    // The law is repealed only if at least one warship appeared. The message is shown and 1
    // returned in either case.
    if (pirates->SpawnEventWarships(request) > 0) {
        RepealLaw(this, kLawPrisonPlanet);
    }
    std::string text;
    FormatString(text, GameString("DVLaws", "PrisonBreakout"), prison->GetName().c_str());
    ShowMapMessage("gfx\\Conquered.png", text, "", Vec3{});
    return 1;
}

// Makes up to three separate draws, and the first that hits decides the event. Its result is
// returned directly, so a LuckyRanger that fails its own roll does not fall through to the later
// events.
int32_t classGalaxy::RunShipFoundEvent() {
    classCivilization* human = HumanCivilization();
    if (year < 2233 || human == nullptr) {
        return 0;
    }
    if (turn::EventDraw() % 25 == 11) {
        return LuckyRanger(*this, *human);
    }
    if (turn::EventDraw() % 200 == 11) {
        return ForerunnerRanger(*this);
    }
    if (turn::EventDraw() % 200 == 1) {
        return ForerunnerCorvettes(*this);
    }
    return 0;
}

// Places pirate warships on a random free tile of a random sector. Returns 0 if no count, tile or
// ship results.
int32_t classGalaxy::RunPiratesEvent() {
    if (sectorsAcross <= 0) {
        return 0;
    }
    // The divisor grows by one every 96 turns. Up to turn 95 it is 1 and the count always 0; at
    // turn 200 it is 3, so at most 2 ships come. The product is unsigned, so a large draw wraps
    // instead of overflowing.
    const uint32_t count = (static_cast<uint32_t>(turn::EventDraw()) * static_cast<uint32_t>(sectorsAcross)) %
                           static_cast<uint32_t>(turn / 96 + 1);
    if (count == 0) {
        return 0;
    }
    CSectorMapper* mapper = GetGlobalSectorMapper();
    classCivilization* pirates = GetCivilizationByRace(turn::kPirateRaceId);
    if (mapper == nullptr || pirates == nullptr) {
        return 0;
    }
    const int32_t sectorColumn = turn::EventDraw() % sectorsAcross;
    const int32_t sectorRow = turn::EventDraw() % sectorsAcross;
    int32_t column = 0;
    int32_t row = 0;
    // The tile is found before the pirates are touched, so a full sector ends the event without
    // reviving them.
    if (mapper->GetRandomFreeTile(mapper->MakeSectorKey(sectorColumn, sectorRow), column, row) == 0) {
        return 0;
    }
    pirates->dead = 0;
    const int32_t leader = GetLeadingCivilization();
    if (classCivilization* leading = turn::LivingCivAt(*this, leader)) {
        // The techs come from whichever living civilization leads, which may be the human.
        pirates->TakeTechsFrom(leading);
    }
    EventWarshipRequest request;
    request.count = count;
    request.x = static_cast<float>(mapper->TileToWorldX(column) + 50);
    request.y = static_cast<float>(mapper->TileToWorldY(row) + 50);
    request.redesign = 1;
    if (pirates->SpawnEventWarships(request) <= 0) {
        return 0;
    }
    PopupHooks().QueueEventMessage("", "gfx\\colonyship_attack.png",
                                   turn::EventText(year > 2250 ? "Event_Pirates2" : "Event_Pirates"));
    return 1;
}

// Once the human's strength rating is above 100, a major civilization not yet at war with them may
// attack: its ships are scattered over the map first, then war is declared.
int32_t classGalaxy::RunVengeanceEvent() {
    classCivilization* human = HumanCivilization();
    if (human == nullptr || human->GetMilitaryStrengthRating() <= 100) {
        return 0;
    }
    classCivilization* avenger = nullptr;
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        classCivilization* civ = slot == g_currentPlayer ? nullptr : turn::LivingCivAt(*this, slot);
        if (civ == nullptr || civ->civType != kCivTypeMajor ||
            civ->GetRelation(g_currentPlayer) == turn::kRelationWar || civ->GetMilitaryStrengthRating() <= 20) {
            continue;
        }
        // Each candidate has a one in three chance, in slot order, so earlier slots are favoured:
        // the first gets 1/3, the second 2/9. With three candidates nobody is chosen in 8 of 27
        // cases.
        if (turn::EventDraw() % 3 == 0) {
            avenger = civ;
            break;
        }
    }
    // The loop skips only a relation equal to war; this also rules out values below it. The event
    // then ends without trying later slots.
    if (avenger == nullptr || avenger->GetRelation(g_currentPlayer) <= turn::kRelationWar) {
        return 0;
    }
    const classPlanet* planet = avenger->GetRandomColonyPlanet();
    const classShipTypes* design = FindShipType("SolarWing", kIncludeHidden, 0);
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (planet == nullptr || design == nullptr || mapper == nullptr) {
        return 0;
    }
    // One ship for every 20 points of the human's might: 450 gives 22, and the cap applies from
    // 2000. Below 20 no ship is placed, but war is still declared.
    const int32_t count = std::min(human->CalcMilitaryMight() / 20, kMaxEventShips);
    const std::string shipName = GameString("EventScreen", "ShipName_Vengeance");
    for (int32_t i = 0; i < count; ++i) {
        int32_t column = 0;
        int32_t row = 0;
        // A new tile is drawn for each ship, so they do not arrive as one group. If a tile or ship
        // fails, those already placed stay, and neither the war nor the popup follows.
        if (mapper->GetRandomFreeTile(-1, column, row) == 0) {
            return 0;
        }
        classStarShip* ship = PlaceEventShip(*this, design, avenger->slotIndex, column, row, shipName);
        if (ship == nullptr) {
            return 0;
        }
        AnnounceShip(*this, ship);
    }
    // Copied before the leader is renamed below, because the popup must name the old one.
    const std::string leader = avenger->raceLeader;
    avenger->DeclareWarOn(g_currentPlayer);
    avenger->raceLeader = "Azurelas";
    PopupHooks().QueueEventMessage("war", "gfx\\a_strike_force.png",
                                   turn::EventText("Event_Assasinate_Human", avenger->displayName.c_str(),
                                                   planet->GetName().c_str(), leader.c_str(),
                                                   avenger->displayName.c_str()));
    return 1;
}

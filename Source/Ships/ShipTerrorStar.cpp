// A terror star's strike on a star system: the council's refusal, the list of what it would hit
// and the wars it would start, the start of the strike (presented or not), and the destruction:
// the star leaves the map, its planets become asteroid fields, and every ship, mining base, field,
// anomaly and resource within 3 tiles is removed, each victim's owner going to war with the
// striker.
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Rules/CivilizationRules.h"
#include "Rules/ScenarioRules.h"
#include "Galaxy/CouncilLaws.h"
#include "Ships/Fleet.h"
#include "Ships/ShipWorld.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {
// The reach includes the limit itself, and the same number picks the ring of tiles to which the
// rest of a fleet withdraws. The forecast, the withdrawal and the destruction all read it here, so
// the warning a player confirms covers the same radius as the strike.
constexpr int32_t kStrikeReach = 3;
// Relations are compared as ordered numbers, not only for equality: tests such as "> 8", ">=
// kRelationAlly" and "< kRelationTeam" need ally and team to stay the two highest values in use
// here.
constexpr int32_t kRelationAtWar = 1;
constexpr int32_t kRelationAlly = 9;
constexpr int32_t kRelationTeam = 10;

int32_t TerrorStarOption(const char* key) {
    return GameFolders().Preferences().GetInt("GameOptions", key, 0);
}

// Straight-line distance, used by both the forecast and the destruction. StartTerrorStarStrike
// measures with the Chebyshev metric instead, so an object 3 columns and 3 rows away (Chebyshev 3,
// Euclidean about 4.2) can make the player count as involved there, yet is not hit here.
bool WithinStrike(const XRObject& object, int32_t column, int32_t row) {
    return object.GetDistanceToTile(column, row, kMetricEuclidean) <= kStrikeReach;
}

// Gives null for an empty orbit, an id outside the planet table or a missing galaxy, so callers
// loop over the slots and must test each result.
classPlanet* StarPlanet(const classStar& star, int32_t slot) {
    const classGalaxy* galaxy = GetGalaxy();
    const int32_t id = star.GetPlanetId(slot);
    return galaxy != nullptr && id >= 0 && id < kMaxPlanets ? galaxy->planets[static_cast<size_t>(id)] : nullptr;
}

// Reads the relation from the striker's side. A missing civilization or a slot outside the table
// gives 0, which is neither war nor alliance; an unowned planet (owner -1) therefore needs its own
// test wherever 0 would be taken for a new war.
int32_t StrikerRelationTo(const classCivilization* owner, int32_t slot) {
    return owner != nullptr && slot >= 0 && slot < kMaxCivs ? owner->GetRelation(slot) : 0;
}

// Counts the living major civilizations other than the current player, whoever owns the terror
// star. UseTerrorStar calls it before and after the destruction and compares the two counts.
int32_t LivingRivalMajors() {
    const classGalaxy* galaxy = GetGalaxy();
    int32_t count = 0;
    for (int32_t slot = 0; galaxy != nullptr && slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = galaxy->GetCivilization(slot);
        count += civ != nullptr && !civ->IsDead() && slot != g_currentPlayer ? 1 : 0;
    }
    return count;
}

// Whether the running scenario asks for this star's destruction (one of its star objectives names
// a planet of the star): allies and team mates then do not shield it.
bool IsScenarioTargetStar(const classStar& star) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || galaxy->scenario == nullptr) {
        return false;
    }
    IScenarioRules* rules = RulesModelLink().ScenarioRules(galaxy->scenario);
    if (rules == nullptr) {
        return false;
    }
    for (const std::string& name : rules->GetStarTargetPlanets()) {
        const classPlanet* planet = galaxy->FindPlanetByName(name.c_str());
        if (planet != nullptr && planet->GetStarId() == star.GetId()) {
            return true;
        }
    }
    return false;
}

// Both sides go to war (a civilization declaring on itself does nothing).
void StartWarBetween(classCivilization* victim, classCivilization* striker, int32_t victimSlot) {
    // The victim comes straight from a lookup and may be null. The striker is dereferenced without
    // a test, so the caller has to check it first, as UseTerrorStar does.
    if (victim != nullptr) {
        victim->DeclareWarOn(striker->slotIndex);
    }
    striker->DeclareWarOn(victimSlot);
}

// The confirmation texts of the ships or mining bases of one owner.
struct StrikeTexts {
    // These are keys into the "Dialog" texts, not the texts themselves. "hit" is formatted with a
    // count and the owner's name and is followed by either the "own" line or the declaration of
    // war.
    const char* hit;
    const char* own;
    // The ally and team texts replace everything gathered so far, because they explain a refusal
    // and not a list of losses.
    const char* ally;
    const char* team;
};
} // namespace

// Looks at the council laws and the star's colonies only; ships and mining bases in reach are
// judged later by ConfirmTerrorStarWar. A null star or a ship that does not pass as a mobile
// starbase gives 0 without any message.
int32_t classStarShip::IsTerrorStarAllowed(classStar* star, int32_t tellPlayer) {
    if (!IsMobileStarbase(false) || star == nullptr) {
        return 0;
    }
    // Messages go out only for a human player's ship, while the result is the same for everyone.
    const bool tell = tellPlayer != 0 && IsHumanPlayers();
    if (IsLawInForce(kLawNoTerrorStars)) {
        if (tell) {
            PopupHooks().QueueTitledMessageBox(PlayerMessagePortrait(),
                                               GameText("Dialog", "NoTerrorsStarsAllowedDVLaw"), std::string());
        }
        return 0;
    }
    const classCivilization* owner = OwnerCivilization();
    // Without the anti-aggression law, only alliances protect a star. The loop runs through all
    // the orbits even after a refusal, so a star with two allied colonies prompts twice.
    if (!IsLawInForce(kLawAntiAggression)) {
        int32_t allowed = 1;
        for (int32_t slot = 0; slot < kStarOrbitSlots; ++slot) {
            classPlanet* planet = StarPlanet(*star, slot);
            // A relation of 9 or 10 refuses the strike and 8 lets it pass. A planet without a
            // colony is passed over, whoever owns it.
            if (planet != nullptr && planet->GetColony() != nullptr &&
                StrikerRelationTo(owner, planet->GetOwner()) > 8) {
                allowed = 0;
                if (tell) {
                    PopupHooks().PromptCannotAttackAllyPlanet(this, planet);
                }
            }
        }
        return allowed;
    }
    for (int32_t slot = 0; slot < kStarOrbitSlots; ++slot) {
        classPlanet* planet = StarPlanet(*star, slot);
        if (planet == nullptr || planet->GetColony() == nullptr) {
            continue;
        }
        // Under the law the first protected colony settles the matter, so at most one message is
        // shown, unlike in the loop above.
        if (IsAggressionForbidden(GetOwner(), planet->GetOwner())) {
            if (tell) {
                ShowPlayerMessageAt(kCouncilPicture, GameText("DVLaws", "AntiAggression_CantAttack"), GetPosition());
            }
            return 0;
        }
    }
    return 1;
}

// Foretells what UseTerrorStar would do and leaves one of three results: refused set, with a text
// giving the reason; a list of losses and wars ending in a question; or an empty text when nothing
// needs confirming. Test refused first: a neutral planet in an early orbit may already have set
// declaresWar and entered warList before an allied planet in a later orbit causes the refusal.
void classStarShip::ConfirmTerrorStarWar(classStar* star, std::string& text, int32_t& declaresWar, int32_t& refused,
                                         std::vector<classCivilization*>* warList) {
    declaresWar = 0;
    refused = 0;
    text.clear();
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* owner = OwnerCivilization();
    if (!IsMobileStarbase(false) || star == nullptr || galaxy == nullptr) {
        return;
    }
    auto name = [&](int32_t slot) {
        const classCivilization* civ = galaxy->GetCivilization(slot);
        return civ != nullptr ? civ->displayName : std::string();
    };
    // An owner may be met through several planets, then ships, then bases, but enters the list
    // once. The list is never cleared here, so entries the caller already had are kept.
    auto listWar = [&](int32_t slot) {
        classCivilization* civ = galaxy->GetCivilization(slot);
        if (warList != nullptr && civ != nullptr &&
            std::find(warList->begin(), warList->end(), civ) == warList->end()) {
            warList->push_back(civ);
        }
    };
    const bool scenarioTarget = IsScenarioTargetStar(*star);
    // The heading is written before it is known whether anything needs confirming; it is thrown
    // away at the end if "affected" is still false.
    text = GameText("Dialog", "StartWarTerrorStar") + "\n" +
           FormatText(GameText("Dialog", "StartWarTerrorStarStar").c_str(), star->GetName()) + "\n";
    bool affected = false;

    for (int32_t slot = 0; slot < kStarOrbitSlots; ++slot) {
        classPlanet* planet = StarPlanet(*star, slot);
        if (planet == nullptr) {
            continue;
        }
        const int32_t o = planet->GetOwner();
        const std::string planetLine =
            FormatText(GameText("Dialog", "StartWarTerrorStarPlanet").c_str(), planet->GetName()) + " ";
        // Losing one's own planet calls for a confirmation but starts no war, so it sets
        // "affected" and leaves declaresWar alone.
        if (o == GetOwner()) {
            affected = true;
            text += planetLine + GameText("Dialog", "StartWarTerrorStarOwnPlanets") + "\n";
            continue;
        }
        const int32_t relation = StrikerRelationTo(owner, o);
        // Planets of nobody or of an enemy are destroyed too, but need no warning. The test for -1
        // matters because StrikerRelationTo returns 0 for it, which would otherwise be listed as a
        // new war.
        if (o == -1 || relation == kRelationAtWar) {
            continue;
        }
        // At a scenario's target star this branch is skipped, and an ally or team mate is listed
        // below as a war to be declared, like any other owner.
        if (!scenarioTarget && (relation == kRelationAlly || relation == kRelationTeam)) {
            refused = 1;
            text = FormatText(GameText("Dialog", relation == kRelationAlly ? "StartWarTerrorStarAllyPlanet"
                                                                           : "StartWarTerrorStarTeamPlanet")
                                  .c_str(),
                              planet->GetName(), name(o));
            return;
        }
        declaresWar = 1;
        affected = true;
        text += planetLine + FormatText(GameText("Dialog", "StartWarTerrorStarDeclareWar").c_str(), name(o)) + "\n";
        listWar(o);
    }

    // The terror star itself, and for a fleet the fleet, are not among the ships hit.
    classStarShip* terrorStar = this;
    // A fleet is represented by its first member that passes as a mobile starbase, the same choice
    // UseTerrorStarOnStar makes. Keep the two searches alike, or the forecast would spare a
    // different ship from the one that strikes.
    if (IsFleet()) {
        terrorStar = nullptr;
        for (classStarShip* member : static_cast<CFleet*>(this)->GetMembers()) {
            if (member->IsMobileStarbase(false)) {
                terrorStar = member;
                break;
            }
        }
    }
    // Members of the fleet that will move away before the strike are not hit.
    const bool fleetLeaves = IsFleet() && (!IsHumanPlayers() || TerrorStarOption("AutoMoveFleetAwayFromTerrorStar"));
    bool membersEscape = false;
    if (fleetLeaves) {
        if (CSectorMapper* mapper = GetSectorMapper()) {
            // The strike takes the terror star out of the fleet first and moves the rest with the
            // moves they then have, to the first free tile of the ring the strike finds.
            mapper->RebuildOccupiedTiles(-1, 0, -1);
            const PathTile ring = mapper->FindFreeTileAtRange(star->GetTileX(), star->GetTileY(), kStrikeReach);
            const int32_t movesLeft = static_cast<const CFleet*>(this)->MovesLeftWithout(terrorStar);
            // Tiles are 100 units wide, so column 12 has its centre at 1250. The fleet escapes as
            // a whole or not at all: with the free tile 3 columns and 2 rows away the Chebyshev
            // distance is 3, so 3 moves suffice, while with 2 all members in reach are counted as
            // hit.
            membersEscape = ring.column >= 0 &&
                            movesLeft >= GetTileDistanceToPoint(Vec3{static_cast<float>(ring.column * 100 + 50),
                                                                     static_cast<float>(ring.row * 100 + 50), 0.0f},
                                                                kMetricChebyshev);
        }
    }
    // Losses are first added up per owner, so that each civilization gets one line with a count
    // and not one line per ship.
    std::array<int32_t, kMaxCivs> ships{};
    for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        // The owner range test also guards the array index below. For a fleet, both the fleet
        // object and the chosen terror star are left out; for a lone ship the two are the same.
        if (ship == this || ship == terrorStar || ship->IsDestroyed() || ship->GetOwner() < 0 ||
            ship->GetOwner() >= kMaxCivs || !WithinStrike(*ship, star->GetTileX(), star->GetTileY())) {
            continue;
        }
        if (membersEscape && !ship->IsFleet() && ship->GetFleetID() == GetFleetID() && IsFleet()) {
            continue;
        }
        ++ships[static_cast<size_t>(ship->GetOwner())];
    }
    std::array<int32_t, kMaxCivs> bases{};
    // Mining bases are looked up by asteroid field index, hence the loop over the field count and
    // the null test for entries without a base.
    for (int32_t index = 0; index < galaxy->asteroidFieldCount; ++index) {
        const CAsteroidFieldMiningBase* base = galaxy->GetMiningBase(index);
        if (base != nullptr && !base->IsDestroyed() && base->GetOwner() >= 0 && base->GetOwner() < kMaxCivs &&
            WithinStrike(*base, star->GetTileX(), star->GetTileY())) {
            ++bases[static_cast<size_t>(base->GetOwner())];
        }
    }
    // Adds one line per owner in slot order and returns false as soon as an ally or team mate
    // forbids the strike, so the caller must then keep the text as it is.
    auto listOwners = [&](const std::array<int32_t, kMaxCivs>& counts, const StrikeTexts& keys) {
        for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
            const int32_t count = counts[static_cast<size_t>(slot)];
            if (count == 0) {
                continue;
            }
            const int32_t relation = StrikerRelationTo(owner, slot);
            const classCivilization* civ = galaxy->GetCivilization(slot);
            // Tested before the relation, so the striker's own losses never go through the war or
            // alliance branches.
            if (slot == GetOwner()) {
                affected = true;
                text += FormatText(GameText("Dialog", keys.hit).c_str(), count, name(slot)) + " " +
                        GameText("Dialog", keys.own) + "\n";
            } else if (relation == kRelationAtWar) {
                continue;
            } else if (!scenarioTarget && (relation == kRelationAlly || relation == kRelationTeam)) {
                refused = 1;
                if (civ != nullptr) {
                    text = FormatText(GameText("Dialog", relation == kRelationAlly ? keys.ally : keys.team).c_str(),
                                      count, name(slot));
                }
                return false;
            } else if (civ != nullptr) {
                declaresWar = 1;
                affected = true;
                text += FormatText(GameText("Dialog", keys.hit).c_str(), count, name(slot)) + " " +
                        FormatText(GameText("Dialog", "StartWarTerrorStarDeclareWar").c_str(), name(slot)) + "\n";
                listWar(slot);
            }
        }
        return true;
    };
    // Ships come before bases, and the short circuit matters: after a refusal over ships the bases
    // are not examined, which would otherwise add lines to the refusal text.
    if (!listOwners(ships, {"StartWarTerrorStarShips", "StartWarTerrorStarOwnShips", "StartWarTerrorStarAllyShips",
                            "StartWarTerrorStarTeamShips"}) ||
        !listOwners(bases, {"StartWarTerrorStarMiningBases", "StartWarTerrorStarOwnMiningBases",
                            "StartWarTerrorStarAllyBases", "StartWarTerrorStarTeamBases"})) {
        return;
    }
    // When only enemies or unowned things would be hit the text ends up empty, which
    // OnTerrorStarAtStar takes as leave to strike without asking.
    if (affected) {
        text += GameText("Dialog", "StartWarTerrorStarAreYouSure");
    } else {
        text.clear();
    }
}

// Spends a move, decides whether the strike is to be watched, and then either hands it to the
// presentation or calls UseTerrorStar directly. Permission and wars are not examined here; the
// callers have to settle them first.
void classStarShip::StartTerrorStarStrike(classStar* star) {
    if (!IsMobileStarbase(false) || star == nullptr) {
        return;
    }
    // This is only logged and the strike goes on. The test below keeps the moves from dropping
    // below zero in that case.
    if (nMovesLeft <= 0 && pPathHead == nullptr) {
        DebugMessage("Assertion failed: Source/Starship line 17916: a terror star strikes without moves or path");
    }
    // One move is paid at the start, for example 3 becomes 2. The remainder is taken by
    // UseTerrorStar, which for a presented strike comes later.
    if (nMovesLeft > 0) {
        SetMovesLeft(nMovesLeft - 1);
        if (IsSelected()) {
            InterfaceHooks().RequestMainScreenRefresh();
        }
    }
    const classGalaxy* galaxy = GetGalaxy();
    // The current player is involved as the striker or as the owner of a planet, ship or mining
    // base in range. Each search stops once an earlier one has found something.
    bool playerInvolved = IsHumanPlayers();
    if (!playerInvolved && galaxy != nullptr) {
        const int32_t active = star->CountActivePlanets();
        for (int32_t slot = 0; slot < active && !playerInvolved; ++slot) {
            const classPlanet* planet = StarPlanet(*star, slot);
            playerInvolved = planet != nullptr && planet->GetOwner() == g_currentPlayer;
        }
        for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr && !playerInvolved;
             ship = static_cast<classStarShip*>(ship->GetNext())) {
            playerInvolved = ship->GetOwner() == g_currentPlayer && !ship->IsDestroyed() &&
                             ship->GetDistanceTo(star, kMetricChebyshev) <= kStrikeReach;
        }
        for (int32_t index = 0; index < galaxy->asteroidFieldCount && !playerInvolved; ++index) {
            const CAsteroidFieldMiningBase* base = galaxy->GetMiningBase(index);
            playerInvolved = base != nullptr && !base->IsDestroyed() && base->GetOwner() == g_currentPlayer &&
                             base->GetDistanceTo(star, kMetricChebyshev) <= kStrikeReach;
        }
    }
    // The two options are independent: the first needs the player to be involved, the second only
    // needs the terror star to be on screen. A player's own strike can thus still be shown through
    // the second when the first is off.
    const bool presented = (playerInvolved && TerrorStarOption("ShowShipBattles") != 0) ||
                           (TerrorStarOption("ShowAIShipBattles") != 0 && GetOnScreenCache() != 0);
    // A presentation ends in the strike itself; a strike nobody watches happens at once.
    const bool shown = presented && MapViewHooks().IsMapViewShown() && PopupHooks().StartTerrorStarAttack(this, star);
    // Orders are dropped whether or not the strike is shown, and before a direct strike, which may
    // place the ship on the star's tile.
    ClearOrders(1);
    Stop();
    if (!shown) {
        UseTerrorStar(star);
    }
}

// Carries out the destruction without asking again about laws or alliances. Objects are marked
// destroyed and taken off the sector map but mostly stay in their tables, so every loop skips
// those already destroyed.
void classStarShip::UseTerrorStar(classStar* star) {
    // Has to be taken before anything is destroyed, since the victory test near the end compares
    // it with the count afterwards.
    const int32_t rivalsBefore = LivingRivalMajors();
    classGalaxy* galaxy = GetGalaxy();
    if (!IsMobileStarbase(false) || star == nullptr || galaxy == nullptr) {
        return;
    }
    classCivilization* striker = OwnerCivilization();
    if (striker == nullptr) {
        DebugMessage("WARNING: UseTerrorStar: Attacker civ is NULL");
        return;
    }
    CSectorMapper* mapper = GetSectorMapper();
    auto leave = [](XRObject& object) { MapViewHooks().DeselectMapObject(&object); };

    star->SetSelected(0);
    star->SetDestroyed(1);
    star->SetActive(0);
    if (mapper != nullptr) {
        mapper->RemoveStar(star);
    }
    leave(*star);
    // The star is still read after its removal: its tile is the centre for all the distance tests,
    // and its planet slots and id are used further down.
    const int32_t column = star->GetTileX();
    const int32_t row = star->GetTileY();

    for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        // The terror star spares itself only. Fleet companions that did not get out of reach are
        // destroyed like any other ship.
        if (ship == this || ship->IsDestroyed() || !WithinStrike(*ship, column, row)) {
            continue;
        }
        classCivilization* victim = galaxy->GetCivilization(ship->GetOwner());
        if (victim == nullptr) {
            continue;
        }
        // Here the relation is read from the victim's side. A team mate (10) loses the ship
        // without a war, while an ally (9) goes to war.
        if (victim->GetRelation(striker->slotIndex) < kRelationTeam) {
            StartWarBetween(victim, striker, ship->GetOwner());
        }
        // The loop asks this ship for the next one after destroying it, so Destroy must leave the
        // object allocated and linked in the list.
        ship->Destroy(1);
        leave(*ship);
    }
    for (int32_t index = 0; index < galaxy->asteroidFieldCount; ++index) {
        CAsteroidFieldMiningBase* base = galaxy->GetMiningBase(index);
        if (base == nullptr || base->IsDestroyed() || !WithinStrike(*base, column, row)) {
            continue;
        }
        StartWarBetween(galaxy->GetCivilization(base->GetOwner()), striker, base->GetOwner());
        base->Demolish();
        leave(*base);
    }
    // Old fields must go before the planets are handled. The planet loop adds new fields, and any
    // of them within reach would be wiped out if this loop ran afterwards.
    for (int32_t index = 0; index < galaxy->asteroidFieldCount; ++index) {
        CAsteroidField* field = galaxy->GetAsteroidField(index);
        if (field == nullptr || field->IsDestroyed() || !WithinStrike(*field, column, row)) {
            continue;
        }
        field->SetDestroyed(1);
        field->SetActive(0);
        if (mapper != nullptr) {
            mapper->RemoveAsteroidField(field);
        }
        leave(*field);
    }
    // The star's planets are destroyed whatever their distance, with no reach test, unlike
    // everything else around it.
    for (int32_t slot = 0; slot < kStarOrbitSlots; ++slot) {
        classPlanet* planet = StarPlanet(*star, slot);
        if (planet == nullptr || planet->IsDestroyed()) {
            continue;
        }
        const int32_t planetOwner = planet->GetOwner();
        if (planetOwner >= 0) {
            StartWarBetween(galaxy->GetCivilization(planetOwner), striker, planetOwner);
        }
        // Kept from before the destruction because the new asteroid field is named after the
        // planet.
        const std::string planetName = planet->GetName();
        planet->DestroyByTerrorStar(GetOwner());
        leave(*planet);
        // With the field table full or no sector map, the planet is still destroyed but leaves no
        // field behind.
        if (galaxy->asteroidFieldCount >= kMaxAsteroidFields || mapper == nullptr) {
            continue;
        }
        CAsteroidField* field = galaxy->NewAsteroidField();
        if (field == nullptr) {
            continue;
        }
        // The new field takes the first slot past the current count, and its id equals that index.
        // The count is raised only once the field is stored.
        const int32_t index = galaxy->asteroidFieldCount;
        field->SetId(index);
        field->SetStar(star);
        field->MoveToTile(planet->GetTileX(), planet->GetTileY());
        field->UpdateSector();
        field->SetName(FormatText("%s %s", planetName, GameText("Common", "AsteroidField")));
        // The same field for the same tile in every game, drawn apart from the game's stream.
        const int32_t seed = planet->GetTileX() + planet->GetTileY();
        field->SetSeed(seed);
        RuntimeRandom rocks(static_cast<uint32_t>(seed));
        // The remainder runs from 0 to 9, which gives 5 to 14 asteroids.
        field->SetAsteroidCount(5 + static_cast<int32_t>(rocks.Next() % 10));
        // The slot past the count may still hold an older object, which is freed before being
        // overwritten; deleting a null pointer does nothing.
        delete galaxy->asteroidFields[static_cast<size_t>(index)];
        galaxy->asteroidFields[static_cast<size_t>(index)] = field;
        ++galaxy->asteroidFieldCount;
        if (field->IsHidden(g_currentPlayer) == 0) {
            MapViewHooks().NotifyMapViewObject(kNoticeRebuild, field);
        }
    }
    // The smaller of the two limits keeps the index inside the fixed anomaly table.
    for (int32_t index = 0; index < std::min(galaxy->anomalyCount, kMaxAnomalies); ++index) {
        classAnomaly* anomaly = galaxy->anomalies[static_cast<size_t>(index)];
        if (anomaly == nullptr || anomaly->IsDestroyed() || !WithinStrike(*anomaly, column, row)) {
            continue;
        }
        anomaly->SetDestroyed(1);
        anomaly->SetActive(0);
        if (mapper != nullptr) {
            mapper->RemoveAnomaly(anomaly);
        }
        leave(*anomaly);
    }
    for (int32_t index = 0; index < galaxy->resourceCount; ++index) {
        classResource* resource = galaxy->GetResource(index);
        if (resource == nullptr || resource->IsDestroyed() || !WithinStrike(*resource, column, row)) {
            continue;
        }
        resource->SetDestroyed(1);
        resource->SetActive(0);
        if (mapper != nullptr) {
            mapper->RemoveResource(resource);
        }
        leave(*resource);
    }
    // Fields belonging to this star are redrawn once all removals are done, including those
    // outside the reach and those created above.
    for (int32_t index = 0; index < galaxy->asteroidFieldCount; ++index) {
        CAsteroidField* field = galaxy->GetAsteroidField(index);
        if (field != nullptr && field->GetStarId() == star->GetId()) {
            MapViewHooks().NotifyMapViewObject(kNoticeRebuild, field);
        }
    }
    // Striking one's own last world for a scenario's star objective is no defeat.
    if (galaxy->terrorStarLossFlag != 0 && galaxy->scenario != nullptr && IsScenarioTargetStar(*star)) {
        galaxy->terrorStarLossFlag = 0;
    }
    // Set only outside scenarios, and only if at least two rivals were alive before: going from 2
    // to 0 sets the flag, going from 1 to 0 does not.
    if (galaxy->scenario == nullptr && rivalsBefore > 1 && LivingRivalMajors() == 0) {
        galaxy->terrorStarWinFlag = 1;
    }
    // The terror star moves onto the star's former tile. Under the neutral ground law it does so
    // only if that zone belongs to its owner; otherwise it stays where it is.
    if (!IsLawInForce(kLawNeutralGround) || ZoneOwnerAt(column, row) == GetOwner()) {
        MoveToTile(column, row);
        UpdateSector();
        UpdateSensorCoverage(0);
    }
    // The strike uses up the turn. A negative total is carried over and not raised to zero: a
    // total of 4 leaves 0, a total of -1 leaves -1.
    nMovesLeft = nTotalMoves < 0 ? nTotalMoves : 0;
    g_bPreventMoveShip = 0;
    InterfaceHooks().RefreshAgentButton();
}

// A fleet first gives up its terror star, moves the rest away if it should, and then calls this
// method again on that single ship, which skips the fleet branch and reaches the alliance test and
// the strike.
void classStarShip::UseTerrorStarOnStar(classStar* star) {
    if (star == nullptr) {
        return;
    }
    if (IsFleet() && !IsDestroyed()) {
        auto* fleet = static_cast<CFleet*>(this);
        classStarShip* terrorStar = nullptr;
        for (classStarShip* member : fleet->GetMembers()) {
            if (member->IsMobileStarbase(false)) {
                terrorStar = member;
                break;
            }
        }
        if (terrorStar == nullptr) {
            return;
        }
        // The terror star leaves first, so that the withdrawal uses the moves of the remaining
        // ships. Removing it may end the fleet, which is why the fleet's state and member count
        // are tested again below.
        fleet->RemoveShip(terrorStar, 1, 1);
        CSectorMapper* mapper = GetSectorMapper();
        if ((TerrorStarOption("AutoMoveFleetAwayFromTerrorStar") != 0 || !IsHumanPlayers()) && !IsDestroyed() &&
            fleet->GetMemberCount() > 0 && mapper != nullptr) {
            // The occupied tiles are refreshed first so that the search does not work from
            // outdated positions; ConfirmTerrorStarWar does the same to arrive at the same tile.
            mapper->RebuildOccupiedTiles(-1, 0, -1);
            const PathTile away = mapper->FindFreeTileAtRange(star->GetTileX(), star->GetTileY(), kStrikeReach);
            if (away.column >= 0) {
                bAIMove = 1;
                SetDestinationAt(away.column * 100 + 50, away.row * 100 + 50);
                // Out of the strike's reach before it comes, as far as this turn's moves allow.
                for (int32_t step = 0; step < 100 && HasOrders() && nMovesLeft > 0 && ExecuteMove() != 0; ++step) {
                }
                // Whatever is left of the withdrawal path is dropped, and the fleet is given the
                // terror star as its target instead.
                ClearPath(true);
                bAIMove = 1;
                SetTargetObject(terrorStar);
                if (IsHumanPlayers()) {
                    MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, this);
                }
            }
        }
        terrorStar->UseTerrorStarOnStar(star);
        return;
    }
    const classCivilization* owner = OwnerCivilization();
    // Looks at the star's owner only and refuses for an ally or team mate. The orders are cleared
    // as well, so the ship does not keep its order against this star.
    if (star->GetOwner() != -1 && StrikerRelationTo(owner, star->GetOwner()) >= kRelationAlly) {
        ClearOrders(0);
        if (IsHumanPlayers()) {
            ShowPlayerMessage(PlayerMessagePortrait(), GameText("ErrorMessages", "Ally"));
        }
        return;
    }
    StartTerrorStarStrike(star);
}

// Takes the steps in order: council and alliance check, forecast, then a refusal, a question to
// the player or the strike itself. No war list is requested, as only the text and the two flags
// are used.
void classStarShip::OnTerrorStarAtStar(classStar* star) {
    if (!IsTerrorStarAllowed(star, 1)) {
        return;
    }
    std::string text;
    int32_t war = 0;
    int32_t refused = 0;
    ConfirmTerrorStarWar(star, text, war, refused, nullptr);
    if (refused != 0) {
        Stop();
        if (IsHumanPlayers()) {
            PopupHooks().QueueTitledMessageBox(PlayerMessagePortrait(), text, std::string());
        }
    } else if (IsHumanPlayers() && !text.empty()) {
        // The player confirms the wars first; the confirmation strikes.
        PopupHooks().PromptTerrorStarWar(this, star, text, war != 0);
    } else {
        // Reached by computer players even when wars would follow, and by a human player only when
        // there is nothing to confirm.
        UseTerrorStarOnStar(star);
    }
}

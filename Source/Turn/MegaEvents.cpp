// The galaxy-wide events tried in a fixed order after the random events: each happens at most
// once a game (the ultimate doom keeps strengthening its civilization), at most one per call.
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Planets/Colony.h"
#include "Planets/PlanetSurface.h"
#include "Rules/ShipTypes.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Turn/TurnShared.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {
// Runs the rare events that change a whole game, with RunMegaEvent as the way in. It tests an
// event's switch in eventState, then its gate, and acts inline or through a Run function whose
// answer decides whether the call ends or the next event is tried. These values are the indexes
// into eventState. Chances, start sectors and bonuses come from turn::EventDraw, so the order of
// the tests also decides which draw each event gets. The menace and the peacekeepers both make a
// minor civilization, walk the sectors with it and discard it if it found nothing to do.
enum MegaSwitch : size_t {
    kAlliedWar = 13,
    kPlague = 14,
    kCultureShock = 15,
    // Holds the slot of the doomed civilization instead of a plain 1. As 0 means not struck yet,
    // slot 0 can never be the one chosen.
    kDoomCivilization = 16,
    kPirateWar = 17,
    kKeshVarinInvasion = 18,
    kMenace = 19,
    kDisease = 20,
    kUnlimitedRange = 22,
    kCorruption = 23,
    kTourism = 24,
    kSuperTourism = 25,
    kOrganizedCrime = 26,
    kPeacekeepers = 27,
    kSomber = 28,
    kSubspaceTear = 29,
};

// Also the race handed to CreateCivilization for both event civilizations; CreateEventMinor then
// writes the caller's race over it.
constexpr int32_t kMenaceRace = 31;
constexpr int32_t kPeacekeeperRace = 30;
constexpr int32_t kColonyStatistic = 1;
// An aggressor must rate below this to set off the allied war.
constexpr int32_t kEconomicAverage = 3;
// The two cure values are positions in specialTechIds, not technology ids.
constexpr int32_t kPlagueCureIndex = 11;
constexpr int32_t kDiseaseCureIndex = 12;
// A technology every alignment may research.
constexpr int32_t kTechAnyAlignment = 3;
// Used here only as the number put into the subspace tear's message.
constexpr uint32_t kSubspaceMoveCap = 5;
// A peacekeeper response never makes more ships than this: a design whose attack cannot reach the
// offender's strength would otherwise be built without end.
constexpr int32_t kMaxResponseShips = 100;
// Nor raises its logistics for a fleet more often than this.
constexpr int32_t kMaxLogisticsRaises = 20;

// Indexes into a civilization's abilities, and so also into the best arrays, which hold
// kAbilityCount entries.
enum Ability : int32_t {
    kEconomics = 0,
    kWeapons = 1,
    kDefense = 2,
    kSpeed = 3,
    kSocialProduction = 6,
    kMilitaryProduction = 7,
    kResearch = 8,
    kInfluence = 9,
    kHitPoints = 12,
    kSoldiering = 16,
    kLogistics = 28,
    kMiniaturization = 29,
};

// The gate of an event: its chance draw and year unless forced.
bool Gate(const classGalaxy& galaxy, int32_t force, int32_t firstYear, int32_t k, int32_t n) {
    // A forced event skips the year as well as the chance, and takes no draw.
    if (force != 0) {
        return true;
    }
    // The year is tested first, so an event too early takes no draw. With n 2500 and k 1, a draw
    // of 1 or 2501 passes and 2500 does not: one chance in 2500 per try. k must stay below n or
    // the gate never opens.
    return galaxy.year >= firstYear && turn::EventDraw() % n == k;
}

template <class... Args> void Announce(const char* movie, const char* key, const Args&... args) {
    std::string text;
    // The arguments must suit the placeholders of the text stored under this key in the
    // "MegaEvents" group.
    FormatString(text, GameString("MegaEvents", key), args...);
    PopupHooks().QueueMiniEventMessage(movie, text);
}

// The first slot of first-12 that lives, is not the human player and is last on the colony count.
classCivilization* FindLastOnColonies(const classGalaxy& galaxy, int32_t first) {
    // Ranks count from the top, so the last place equals the number of living majors: with five
    // alive, rank 5 is wanted.
    const int32_t living = galaxy.CountLivingMajorCivilizations();
    for (int32_t slot = first; slot < kMaxMajorCivs; ++slot) {
        // The human's slot is treated like an empty one; if the human is the one in last place,
        // the search may well answer null.
        classCivilization* civ = slot == g_currentPlayer ? nullptr : turn::LivingCivAt(galaxy, slot);
        if (civ != nullptr && civ->GetStatisticRank(kColonyStatistic) == living) {
            return civ;
        }
    }
    return nullptr;
}

// Empties the slot of a civilization made by an event and frees it, with the ships it made and
// the relations others took up toward it (a later civilization in the slot starts unmet).
void DiscardCivilization(classGalaxy& galaxy, classCivilization* civ) {
    const int32_t slot = civ->slotIndex;
    // The walk asks a ship for its successor after Destroy, so a destroyed ship has to stay
    // readable and linked until the loop has moved on. Ships already destroyed are passed over and
    // not destroyed twice.
    for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->GetOwner() == slot && !ship->IsDestroyed()) {
            ship->Destroy(0);
        }
    }
    for (classCivilization* other : galaxy.civs) {
        if (other != nullptr && other != civ && slot >= 0 && slot < kMaxCivs) {
            other->relations[static_cast<size_t>(slot)] = turn::kRelationNotMet;
        }
    }
    // Cleared only while the slot still holds this civilization, so another one that took it over
    // is left alone. The race entry below is guarded the same way.
    if (slot >= 0 && slot < kMaxCivs && galaxy.civs[static_cast<size_t>(slot)] == civ) {
        galaxy.civs[static_cast<size_t>(slot)] = nullptr;
    }
    if (civ->raceID >= 0 && civ->raceID < kMaxCivs && galaxy.raceSlot[static_cast<size_t>(civ->raceID)] == slot) {
        galaxy.raceSlot[static_cast<size_t>(civ->raceID)] = -1;
    }
    // The pointer is dead from here on, so callers must not touch the civilization after this
    // call.
    delete civ;
}

// The common start of the menace and the peacekeepers: a minor civilization with the event's
// texts, the minor races' tree, high intelligence, logistics +8, alive, with its score and treasury.
classCivilization* CreateEventMinor(classGalaxy& galaxy, int32_t race, int32_t category, const char* leaderKey,
                                    const char* nameKey, const char* descriptionKey, uint32_t alignment) {
    classCivilization* civ = galaxy.CreateCivilization("MinorRace", kMenaceRace, turn::kGeneralPersonality, nullptr);
    if (civ == nullptr) {
        return nullptr;
    }
    // The human gets top espionage on the newcomer's slot, which is known only once the
    // civilization exists.
    if (classCivilization* human = HumanCivilization()) {
        human->SetEspionageLevel(civ->slotIndex, turn::kTopEspionageLevel);
    }
    civ->raceID = race;
    // Keeps raceSlot in step with the race just assigned; DiscardCivilization undoes this entry by
    // the same raceID.
    galaxy.raceSlot[static_cast<size_t>(race)] = civ->slotIndex;
    civ->raceLeader = turn::EventScreenText(leaderKey);
    civ->civType = category;
    civ->displayName = turn::EventScreenText(nameKey);
    civ->shortEmpireName = civ->displayName;
    civ->SetDescription(turn::EventScreenText(descriptionKey).c_str());
    civ->SetTechTree("MinorRace_TechTree");
    civ->MarkTechsOutsideDefaultTree();
    // Gives 80 to 99: a draw of 47 leaves 7 and makes 87.
    civ->intelligence = turn::EventDraw() % 20 + 80;
    civ->AddAbilityBonus(kLogistics, 8);
    civ->dead = 0;
    civ->SetAlignmentScore(alignment);
    civ->treasury = 3000;
    return civ;
}

// Every tech tree gets the cure: the tree's own entry or a new one, needing "Xeno Medicine" when
// the tree has it, open to every alignment.
void SpreadCure(classGalaxy& galaxy, int32_t cureId) {
    // A negative id, or one without a technology, leaves cure null: no tree is changed, and only
    // the research screen is marked stale.
    const classTech* cure = cureId >= 0 ? galaxy.GetTech(cureId, true) : nullptr;
    for (int32_t index = 0; index < galaxy.GetTechTreeCount(); ++index) {
        CTechTree* tree = galaxy.GetTechTreeDef(index);
        if (tree == nullptr || cure == nullptr) {
            continue;
        }
        CTechTreeEntry* entry = tree->FindEntryByID(cureId, true);
        if (entry == nullptr) {
            // The tree has no entry for the cure, so one is made from the technology's internal
            // name. If that fails, this tree goes without and the others are still served.
            entry = galaxy.CreateTechTreeEntry(cure->internalName.c_str(), cureId, true);
            if (entry == nullptr) {
                continue;
            }
            tree->AddEntry(entry);
            // A new entry starts with no first prerequisite, so in a tree without "Xeno Medicine"
            // it stays open from the start. An entry the tree already had keeps its own
            // prerequisite in that case.
            entry->prerequisites[0] = -1;
        }
        if (const CTechTreeEntry* medicine = tree->FindEntryByName("Xeno Medicine", true)) {
            entry->prerequisites[0] = medicine->id;
        }
        entry->alignment = kTechAnyAlignment;
    }
    InterfaceHooks().MarkStale(StaleDisplay::ResearchScreen);
    if (cure != nullptr) {
        InterfaceHooks().AddTechnologyToResearchScreen(cureId);
    }
}

// The sector walk of the menace and the peacekeepers: from a random sector, every sector once.
template <class Visit> void WalkSectorsFromRandomStart(const classGalaxy& galaxy, Visit&& visit) {
    const int32_t count = galaxy.GetSectorCount();
    const int32_t across = galaxy.sectorsAcross;
    if (count <= 0 || across <= 0) {
        return;
    }
    // Takes one draw for the whole walk, after the check that there are sectors to divide by.
    const int32_t start = turn::EventDraw() % count;
    for (int32_t d = 0; d < count; ++d) {
        // Wraps past the last sector. With 4 across, 12 sectors and start 10, the walk visits 10,
        // 11, 0 and on to 9; sector 10 is column 2, row 2.
        const int32_t sector = (start + d) % count;
        // The visitor answers false to end the walk early.
        if (!visit(sector % across, sector / across)) {
            return;
        }
    }
}

// What an event that can fail part-way tells the dispatcher: it happened (the call answers 1),
// the whole call ends with 0, or the next event is tried.
enum class MegaOutcome { Happened, EndCall, TryNext };

// Gives a new civilization up to a third of each major's planets. The quotas are worked out first,
// the sector walk then takes planets until they are used up, and the menace inherits technologies
// and the best bonuses from those it robbed. The switch is set only at the very end, so the
// earlier ways out leave the event open for another try.
MegaOutcome RunMenace(classGalaxy& galaxy) {
    DebugMessage("Mega event: menace");
    std::array<int32_t, kMaxMajorCivs> quota{};
    int32_t total = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (const classCivilization* civ = turn::LivingCivAt(galaxy, slot)) {
            // Whole division: majors with 8, 5 and 2 planets owe 2, 1 and 0, a total of 3.
            quota[static_cast<size_t>(slot)] = civ->planetCount / 3;
            total += quota[static_cast<size_t>(slot)];
        }
    }
    // Too few planets to share: the call answers 1 and nothing else happens this time; the
    // switch stays 0, so the menace can still come later.
    if (total < 2) {
        return MegaOutcome::Happened;
    }
    CSectorMapper* mapper = GetGlobalSectorMapper();
    // Tested before the civilization is made, so this way out has nothing to undo.
    if (mapper == nullptr) {
        return MegaOutcome::EndCall;
    }
    classCivilization* menace =
        CreateEventMinor(galaxy, kMenaceRace, 3, "NewMenanceLeader", "NewMenanceCiv", "NewMenanceDescription", 0);
    if (menace == nullptr) {
        return MegaOutcome::EndCall;
    }
    std::array<int32_t, kMaxMajorCivs> taken{};
    int32_t takenTotal = 0;
    bool humanHit = false;
    WalkSectorsFromRandomStart(galaxy, [&](int32_t column, int32_t row) {
        // The sector's planets are copied out first, so no iterator into the mapper is held while
        // planets change owner.
        std::vector<classPlanet*> inSector;
        for (auto [it, end] = mapper->GetPlanetsInSector(mapper->MakeSectorKey(column, row)); it != end; ++it) {
            inSector.push_back(static_cast<classPlanet*>(it->second));
        }
        for (classPlanet* planet : inSector) {
            const int32_t owner = planet != nullptr ? planet->GetOwner() : -1;
            // The range test has to come before the quota lookup, as owner is its index.
            // Homeworlds are never taken, whatever is still owed.
            if (owner < 0 || owner >= kMaxMajorCivs || !planet->IsActive() || planet->IsHomeworld() ||
                quota[static_cast<size_t>(owner)] < 1) {
                continue;
            }
            // The first planet taken settles how the menace looks: its pictures follow the race of
            // that planet's owner.
            if (takenTotal == 0) {
                const int32_t race = galaxy.civs[static_cast<size_t>(owner)]->raceID;
                // Race 4 gives RaceImage34, and races from 12 on share RaceImage59.
                const std::string portrait = FormatText("Gfx\\Race\\RaceImage%02lu.png",
                                                        static_cast<unsigned long>(race >= 12 ? 59 : race + 30));
                menace->portrait = portrait;
                menace->portraitVariant = portrait;
                menace->defaultTradePortrait = portrait;
                // Race 3 gives logo 16, race 8 gives 53, and races above 11 get 61.
                const int32_t logo = race <= 5 ? race + 13 : race <= 11 ? race + 45 : 61;
                menace->logo = FormatText("Gfx\\Race\\RaceLogo%02lu.png", static_cast<unsigned long>(logo));
            }
            planet->ChangeOwner(menace->slotIndex, 0, 0, -1);
            // The owner's quota and the overall total go down together, so the total reaches 0
            // exactly when nobody owes a planet.
            --quota[static_cast<size_t>(owner)];
            --total;
            ++taken[static_cast<size_t>(owner)];
            ++takenTotal;
            humanHit = humanHit || owner == g_currentPlayer;
            // Stops in the middle of a sector as well; the false also ends the walk over the
            // remaining sectors.
            if (total <= 0) {
                return false;
            }
        }
        return true;
    });
    // A menace that found no planet to take (every owed planet a homeworld or inactive) leaves
    // again instead of staying in the game without a world.
    if (takenTotal == 0) {
        DiscardCivilization(galaxy, menace);
        return MegaOutcome::TryNext;
    }
    // Starts at zero, so an ability in which every victim has a negative bonus ends up as 0.
    std::array<int32_t, kAbilityCount> best{};
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        classCivilization* victim = turn::LivingCivAt(galaxy, slot);
        // Only majors that really lost a planet count here; one that owed planets but kept them
        // gives no technology and gets no new relation.
        if (victim == nullptr || taken[static_cast<size_t>(slot)] == 0) {
            continue;
        }
        for (int32_t ability = 0; ability < kAbilityCount; ++ability) {
            best[static_cast<size_t>(ability)] =
                std::max(best[static_cast<size_t>(ability)], victim->GetAbilityBonus(ability));
        }
        menace->TakeTechsFrom(victim);
        // Set on both sides, as each civilization keeps its own record of the other.
        menace->SetRelation(slot, 2);
        victim->SetRelation(menace->slotIndex, 2);
    }
    for (int32_t ability = 0; ability < kAbilityCount; ++ability) {
        // The assigned value has to be in place before the ability is recalculated from it.
        menace->SetAssignedAbility(ability, best[static_cast<size_t>(ability)]);
        menace->RecalcAbility(ability);
    }
    menace->GetCapitalPlanet(0);
    std::string text;
    // humanHit is true only if g_currentPlayer owned a planet taken, which also keeps it a valid
    // index into taken.
    if (humanHit) {
        text = turn::EventText("Event_NewMenance_PlayerLostPlanets", takenTotal,
                               taken[static_cast<size_t>(g_currentPlayer)]);
    } else {
        text = turn::EventText("Event_NewMenance", takenTotal);
    }
    PopupHooks().QueueEventMessage("", "gfx\\Juggernaut01.png", text);
    galaxy.eventState[kMenace] = 1;
    return MegaOutcome::Happened;
}

// Wakes the existing pirates instead of making a civilization, arms them with what the majors
// have, and sets them against the ships on the map sector by sector. An answer of 0 lets the
// dispatcher go on to the next event, with the switch still open.
int32_t RunPirateWar(classGalaxy& galaxy) {
    classCivilization* pirates = galaxy.GetCivilizationByRace(turn::kPirateRaceId);
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (pirates == nullptr || mapper == nullptr) {
        return 0;
    }
    pirates->dead = 0;
    std::array<int32_t, kAbilityCount> best{};
    // Unlike the menace, the pirates learn from every living major, not just from victims.
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        classCivilization* civ = turn::LivingCivAt(galaxy, slot);
        if (civ == nullptr) {
            continue;
        }
        pirates->TakeTechsFrom(civ);
        for (int32_t ability = 0; ability < kAbilityCount; ++ability) {
            best[static_cast<size_t>(ability)] =
                std::max(best[static_cast<size_t>(ability)], civ->GetAbilityBonus(ability));
        }
    }
    for (int32_t ability = 0; ability < kAbilityCount; ++ability) {
        pirates->SetAssignedAbility(ability, best[static_cast<size_t>(ability)]);
        pirates->RecalcAbility(ability);
    }
    // Has to follow the loop above, which would otherwise put the majors' best logistics back over
    // this fixed value.
    pirates->SetAssignedAbility(kLogistics, 15);
    const int32_t across = galaxy.sectorsAcross;
    // One counter per sector, stored row by row: with 10 across, column 3 of row 2 is entry 23.
    std::vector<int32_t> counts(static_cast<size_t>(std::max(0, galaxy.GetSectorCount())), 0);
    for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->IsDestroyed()) {
            continue;
        }
        // A ship in a fleet is counted in the fleet's sector, and each one counts by itself, so
        // three ships in one fleet add 3.
        const classStarShip* counted = ship->GetFleet() != nullptr ? ship->GetFleet() : ship;
        const int32_t column = counted->GetSectorX();
        const int32_t row = counted->GetSectorY();
        // Rows are held to the width too, here and in the loops below, so the counters fit a grid
        // as high as it is wide.
        if (column >= 0 && row >= 0 && column < across && row < across) {
            ++counts[static_cast<size_t>(row * across + column)];
        }
    }
    // The free-tile search below works between this rebuild and ClearOccupiedTiles, so the two
    // calls belong together around the loop.
    mapper->RebuildOccupiedTiles(-1, 0, -1);
    int32_t made = 0;
    int32_t redesign = 1;
    for (int32_t column = 0; column < across; ++column) {
        for (int32_t row = 0; row < across; ++row) {
            int32_t tileColumn = 0;
            int32_t tileRow = 0;
            // A sector without a free tile gets no pirates, however many ships are in it.
            if (mapper->GetRandomFreeTile(mapper->MakeSectorKey(column, row), tileColumn, tileRow) == 0) {
                continue;
            }
            EventWarshipRequest request;
            // The pirates match the sector ship for ship: four ships there ask for four raiders,
            // and an empty sector asks for none.
            request.count = static_cast<uint32_t>(counts[static_cast<size_t>(row * across + column)]);
            request.x = static_cast<float>(mapper->TileToWorldX(tileColumn) + 50);
            request.y = static_cast<float>(mapper->TileToWorldY(tileRow) + 50);
            request.redesign = redesign;
            redesign = 0;
            if (request.count > 0) {
                made += pirates->SpawnEventWarships(request);
            }
        }
    }
    mapper->ClearOccupiedTiles();
    // Nothing could be placed, so there is no announcement and the event may be tried again.
    if (made == 0) {
        return 0;
    }
    Announce("mini_Meanwhile_dogfight", "PirateWar");
    galaxy.eventState[kPirateWar] = 1;
    return 1;
}

int32_t RunOrganizedCrime(classGalaxy& galaxy) {
    DebugMessage("Mega Event: Organized Crime.");
    // The pirates' race id serves directly as a slot here, and as the agents' owner further down.
    classCivilization* crime = galaxy.civs[turn::kPirateRaceId];
    if (crime == nullptr) {
        return 0;
    }
    crime->dead = 0;
    crime->AddEspionageAgents(5000, false);
    // The order is the preference: a colony is searched for an improvement of the first kind, then
    // of the next, until one is found.
    static constexpr std::array<uint32_t, 5> kBonusKinds = {0, 6, 2, 9, 8};
    for (classColony* colony : galaxy.colonies) {
        classCivilization* owner = colony != nullptr ? colony->GetOwnerCivilization() : nullptr;
        CPlanetSurface* surface = colony != nullptr ? colony->GetGeneratedSurface() : nullptr;
        if (owner == nullptr || surface == nullptr) {
            continue;
        }
        for (uint32_t kind : kBonusKinds) {
            const auto [column, row] = owner->FindImprovementTileByBonus(colony, kind, 0);
            // A negative column or row means the colony has no improvement of this kind.
            if (column >= 0 && row >= 0) {
                surface->PlaceAgent(column, row, turn::kPirateRaceId);
                // Limits each colony to one agent.
                break;
            }
        }
    }
    // Set whether or not an agent found a place, so a crime wave that reached no colony is spent
    // too.
    galaxy.eventState[kOrganizedCrime] = 1;
    Announce("mini_meanwhile", "OrganizedCrime");
    return 1;
}

Vec3 ResponseFleetPosition(const CSectorMapper& mapper, int32_t column, int32_t row) {
    return Vec3{static_cast<float>(mapper.TileToWorldX(column) + 50), static_cast<float>(mapper.TileToWorldY(row) + 50),
                0.0f};
}

// The ships of one peacekeeper response, made into the fleet until their attack exceeds the
// need and at least two are in. A fleet that refuses a ship gets the peacekeepers' logistics
// raised by 10 and is asked again, a bounded number of times; a ship it still refuses is taken
// back. Answers the number of ships in the fleet.
int32_t BuildResponseFleet(classGalaxy& galaxy, classCivilization& keepers, const classShipTypes& design, CFleet& fleet,
                           const classStarShip& offender, int32_t need) {
    // Every ship of the response bears the same name, made from the offender's id.
    const std::string name =
        FormatText("%s%lu", GameString("EventScreen", "RobotShipName"), static_cast<unsigned long>(offender.GetId()));
    int32_t attack = 0;
    int32_t made = 0;
    int32_t raises = 0;
    // With a need of 12 and ships of attack 5, the sums run 5, 10, 15 and three ships are made. A
    // design of attack 30 still gives two.
    while ((attack < need || made < 2) && made < kMaxResponseShips) {
        classStarShip* ship = galaxy.CreateShip(&design, keepers.slotIndex, nullptr);
        if (ship == nullptr) {
            // The ships already in the fleet stay and are counted in the answer.
            break;
        }
        ship->SetName(name);
        ship->SetActive(1);
        // The ship is put at the fleet's place, and its sector brought up to date, before it is
        // asked to join.
        ship->SetPosition(fleet.GetPosition());
        ship->UpdateSector();
        ship->nRole = turn::kEventWarshipRole;
        ship->SetAIAssignment(turn::kEventWarshipAssignment);
        // raises is kept across all ships of this fleet, so the limit covers the whole response
        // and not each ship. The larger logistics stay with the civilization and help its later
        // fleets.
        while (fleet.AddShip(ship) == 0 && raises < kMaxLogisticsRaises) {
            keepers.AddAbilityBonus(kLogistics, 10);
            keepers.RecalcAbility(kLogistics);
            ++raises;
        }
        // The loop above also ends when the raises run out, so membership tells whether the ship
        // really got in.
        if (!fleet.IsMemberOrSelf(ship)) {
            ship->Destroy(0);
            break;
        }
        attack += ship->GetAttack(-1);
        ++made;
    }
    return made;
}

// The designs a design update just made for an event (those still waiting to be listed) carry
// the event flag, so the start-of-turn clean-up retires them once no ship uses them.
void MarkEventDesigns(classCivilization& civ) {
    // Has to run after UpdateShipDesigns while the pending flags are still set, as those flags are
    // what mark a design as new. Both arrays are read by role, so they must match in length.
    for (size_t role = 0; role < civ.currentDesigns.size(); ++role) {
        if (civ.designPendingFlags[role] != 0 && civ.currentDesigns[role] != nullptr) {
            civ.currentDesigns[role]->eventFlag = 1;
        }
    }
}

// Makes a civilization that answers every armed ship standing in another's zone of control with a
// fleet of its own. Technologies and bonuses come first, since the designs are made from them, and
// the sector walk then builds the fleets. Every way out after the civilization exists, other than
// success, goes through eliminate.
MegaOutcome RunPeacekeepers(classGalaxy& galaxy) {
    DebugMessage("Mega Event: Peacekeepers");
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return MegaOutcome::EndCall;
    }
    classCivilization* keepers = CreateEventMinor(galaxy, kPeacekeeperRace, 5, "PeacekeepersLeader", "PeacekeepersCiv",
                                                  "PeacekeepersDescription", 50);
    if (keepers == nullptr) {
        return MegaOutcome::EndCall;
    }
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (classCivilization* civ = turn::LivingCivAt(galaxy, slot)) {
            keepers->TakeTechsFrom(civ);
        }
    }
    // One or the other: keepers who already learned this from a major get bonuses, while the rest
    // get the technology and no bonus.
    if (keepers->HasTechNamed("Large Scale Building")) {
        keepers->AddAbilityBonus(kMiniaturization, 10);
        keepers->AddAbilityBonus(kHitPoints, 10);
    } else if (const int32_t id = galaxy.GetTechId("Large Scale Building", true); id >= 0) {
        if (keepers->techTree != nullptr) {
            // The entry is put into the tree before the research is completed, in case the minor
            // races' tree lacks it.
            AddTechTreeIfMissing(keepers->techTree, id);
        }
        keepers->CompleteResearchOnTech(id, false, false, false);
    }
    keepers->AddAbilityBonus(kWeapons, 10);
    keepers->AddAbilityBonus(kDefense, 10);
    keepers->AddAbilityBonus(kSpeed, 70);
    keepers->AddAbilityBonus(kLogistics, 10);
    // The bonuses above must be worked in before weapons are chosen and ships designed.
    keepers->RecalcAllAbilities();
    keepers->ChooseWeaponFocus();
    keepers->UpdateShipDesigns();
    MarkEventDesigns(*keepers);
    const classShipTypes* design = nullptr;
    // Tried in this order, and the first role that has a design supplies every ship of every
    // response.
    for (uint32_t role : {15u, 5u, 16u, 4u}) {
        if ((design = keepers->GetRoleDesign(role)) != nullptr) {
            break;
        }
    }
    // Killed first, then discarded. The second step deletes keepers, so each use of this is
    // followed by a return.
    const auto eliminate = [&]() {
        keepers->KillCivilization();
        DiscardCivilization(galaxy, keepers);
    };
    if (design == nullptr) {
        eliminate();
        return MegaOutcome::EndCall;
    }
    const int32_t own = keepers->slotIndex;
    int32_t madeInAll = 0;
    bool failed = false;
    WalkSectorsFromRandomStart(galaxy, [&](int32_t column, int32_t row) {
        // Gathered before any is answered, because each answer adds ships to the map and could
        // change the list being read.
        std::vector<classStarShip*> offenders;
        for (auto [it, end] = mapper->GetShipsInSector(mapper->MakeSectorKey(column, row)); it != end; ++it) {
            auto* ship = static_cast<classStarShip*>(it->second);
            if (ship == nullptr || !ship->IsActive() || ship->IsDestroyed() ||
                (ship->nAbilities & kShipAbilityAttack) == 0 || ship->GetOwner() == own) {
                continue;
            }
            // A ship in unclaimed space or in its own zone is left alone. Relations are not asked
            // about, so a ship in a friend's zone counts as an offender too.
            const int32_t zoc = galaxy.GetZocOwner(ship->GetTileX(), ship->GetTileY());
            if (zoc < 0 || zoc == ship->GetOwner()) {
                continue;
            }
            offenders.push_back(ship);
        }
        for (classStarShip* offender : offenders) {
            const int32_t victim = offender->GetOwner();
            keepers->DeclareWarOn(victim);
            keepers->SetGrudge(victim, 10.0f);
            // Two above the stronger side: attack 7 and defense 10 give a need of 12.
            const int32_t need = std::max(offender->GetAttack(-1), offender->GetDefense(-1)) + 2;
            const PathTile tile = mapper->FindFreeTileAtRange(offender->GetTileX(), offender->GetTileY(), 1);
            CFleet* fleet = tile.column >= 0 && tile.row >= 0
                                ? galaxy.CreateFleet(ResponseFleetPosition(*mapper, tile.column, tile.row), own, -1)
                                : nullptr;
            // No free tile beside the offender, or no fleet, gives up the whole event and not just
            // this offender; the ships made so far go with the civilization.
            if (fleet == nullptr) {
                failed = true;
                return false;
            }
            const int32_t made = BuildResponseFleet(galaxy, *keepers, *design, *fleet, *offender, need);
            madeInAll += made;
            if (made == 0) {
                // The empty fleet is removed and the next offender still gets its answer.
                fleet->Destroy(0);
                continue;
            }
            fleet->SnapToTileCenter();
            fleet->RecalcStats();
            // The target has to be set before the path to it is plotted.
            fleet->FollowShip(offender);
            fleet->PlotPathToDestination();
            MapViewHooks().NotifyMapViewObject(1031, fleet);
        }
        return true;
    });
    if (failed) {
        eliminate();
        return MegaOutcome::EndCall;
    }
    if (madeInAll == 0) {
        // Nobody to answer: the next event is tried. The peacekeepers leave again instead of
        // staying without a ship or a planet: each later try would otherwise add another such
        // civilization to a free slot.
        eliminate();
        return MegaOutcome::TryNext;
    }
    galaxy.eventState[kPeacekeepers] = 1;
    classCivilization* human = HumanCivilization();
    // Only the name in the message depends on this planet; without a human or a colony the name is
    // empty.
    const classPlanet* planet = human != nullptr ? human->GetRandomColonyPlanet() : nullptr;
    Announce("mini_meanwhile", "PeaceKeepers", planet != nullptr ? planet->GetName().c_str() : "");
    return MegaOutcome::Happened;
}
} // namespace

// Answers 1 when an event ended the call as done and 0 otherwise. A nonzero force opens the gates
// but not the switches, so repeated forced calls step through the events still open. The allied
// war asks for no gate and is looked at in every call until it has happened.
int32_t classGalaxy::RunMegaEvent(int32_t force) {
    // 1. Allied war: no gate; the first aggressor with allies.
    if (eventState[kAlliedWar] == 0) {
        for (int32_t x = 0; x < kMaxMajorCivs; ++x) {
            classCivilization* aggressor = turn::LivingCivAt(*this, x);
            // An aggressor must face enemies with some might, have a nonzero alignment, have
            // eliminated at least one civilization and be economically below average.
            if (aggressor == nullptr || aggressor->enemiesMight == 0 || aggressor->GetAlignment(true) == 0 ||
                aggressor->civsEliminated < 1 || aggressor->economicRating >= kEconomicAverage) {
                continue;
            }
            std::vector<classCivilization*> allies;
            for (int32_t y = 0; y < kMaxMajorCivs; ++y) {
                classCivilization* ally = turn::LivingCivAt(*this, y);
                // The human is never drawn into the alliance, and neither is a civilization whose
                // enemies outweigh its own might.
                if (ally == nullptr || y == x || y == g_currentPlayer || ally->GetAlignment(true) != 0 ||
                    ally->enemiesMight > ally->militaryMight) {
                    continue;
                }
                const int32_t relation = ally->GetRelationWith(aggressor);
                // Those already at war with the aggressor have nothing to declare, and its allies
                // do not turn on it.
                if (relation == turn::kRelationWar || relation >= turn::kRelationAllied) {
                    continue;
                }
                allies.push_back(ally);
            }
            // Nobody would join against this one, so the next slot is looked at and the switch
            // stays open.
            if (allies.empty()) {
                continue;
            }
            DebugMessage("Mega Event: Allied War.");
            Announce("mini_Fleet", "Alliance", turn::CivNameOf(aggressor).c_str());
            eventState[kAlliedWar] = 1;
            for (classCivilization* ally : allies) {
                ally->DeclareWarOn(x);
                ally->SetGrudge(x, 3.0f);
            }
            return 1;
        }
    }
    // 2. Plague.
    if (eventState[kPlague] == 0 && Gate(*this, force, 2230, 1, 2500)) {
        DebugMessage("Mega Event: Plague");
        SpreadCure(*this, specialTechIds[kPlagueCureIndex]);
        Announce("mini_Meanwhile_water", "Plague");
        eventState[kPlague] = 1;
        return 1;
    }
    // 3. Culture shock.
    if (eventState[kCultureShock] == 0 && Gate(*this, force, 2229, 1, 2500)) {
        DebugMessage("Mega Event: Culture Shock.");
        // If no civilization fits, the switch stays open and the call goes on to the next event.
        if (classCivilization* civ = FindLastOnColonies(*this, 0)) {
            civ->SetAssignedAbility(kInfluence, 200);
            Announce("mini_meanwhile", "CultureShock", turn::CivNameOf(civ).c_str());
            eventState[kCultureShock] = 1;
            return 1;
        }
    }
    // 4. Ultimate doom: once struck, its civilization gains every time.
    const int32_t doomSlot = eventState[kDoomCivilization];
    // Does not return, so the later events still get their turn in the same call. If the doomed
    // civilization's slot is empty, neither branch runs, because the stored slot is no longer 0:
    // no second one is chosen.
    if (doomSlot > 0 && doomSlot < kMaxCivs && civs[static_cast<size_t>(doomSlot)] != nullptr) {
        classCivilization* doomed = civs[static_cast<size_t>(doomSlot)];
        for (int32_t ability : {kEconomics, kMilitaryProduction, kSocialProduction, kResearch}) {
            // Adds 0 to 4 to each of the four abilities in every call, with a draw for each: a
            // draw of 13 adds 3.
            doomed->AddAbilityBonus(ability, turn::EventDraw() % 5);
        }
        doomed->AddAbilityBonus(kSoldiering, turn::EventDraw() % 2);
    } else if (doomSlot == 0 && Gate(*this, force, 2230, 1, 1500)) {
        DebugMessage("Mega Event: Ultimate Doom.");
        // Starts at slot 1, since a stored 0 would read as not struck.
        if (classCivilization* civ = FindLastOnColonies(*this, 1)) {
            eventState[kDoomCivilization] = civ->slotIndex;
            Announce("mini_Meanwhile_desert", "UltimateDoom", turn::CivNameOf(civ).c_str());
            // Spends the culture shock as well, so it cannot come after the doom.
            eventState[kCultureShock] = 1;
            return 1;
        }
    }
    // 5. KeshVarin invasion: tried once; spent without an event when no planet of quality 1 or
    // more is free.
    if (eventState[kKeshVarinInvasion] == 0 && Gate(*this, force, 2231, 1, 900)) {
        // Fills startPlanetQueue, which the test below reads.
        BuildAvailablePlanetLists(1, 1, 0);
        // Set before the tests, so each return below spends the event; those that answer 0 also
        // end the call without trying later events.
        eventState[kKeshVarinInvasion] = 1;
        if (startPlanetQueue.empty()) {
            return 0;
        }
        // KeshVarins already in the game (a scenario brings them from the start) do not invade
        // a second time, and an invasion that found no free slot is not announced.
        if (GetCivilizationByRace(turn::kKeshVarinRaceId) != nullptr) {
            return 0;
        }
        DebugMessage("Mega Events: Kesh Varins.");
        CreateKeshVarins(1, 0);
        // Looked up again because CreateKeshVarins' success shows only in whether the race is now
        // in the game.
        if (GetCivilizationByRace(turn::kKeshVarinRaceId) == nullptr) {
            return 0;
        }
        Announce("mini_Invasion", "KeshVarins");
        return 1;
    }
    // 6. Menace.
    if (eventState[kMenace] == 0 && newCivilizationsAllowed != 0 && Gate(*this, force, 2228, 1, 1500)) {
        const MegaOutcome menace = RunMenace(*this);
        // Only TryNext goes on to the pirate war; EndCall answers 0 although later events were not
        // tried.
        if (menace != MegaOutcome::TryNext) {
            return menace == MegaOutcome::Happened ? 1 : 0;
        }
    }
    // 7. Pirate war.
    if (eventState[kPirateWar] == 0 && Gate(*this, force, 2229, 1, 3550) && RunPirateWar(*this)) {
        return 1;
    }
    // 8. Disease.
    if (eventState[kDisease] == 0 && Gate(*this, force, 2231, 1, 3500)) {
        DebugMessage("Mega Event: Disease");
        SpreadCure(*this, specialTechIds[kDiseaseCureIndex]);
        Announce("mini_Meanwhile_water", "Disease");
        eventState[kDisease] = 1;
        return 1;
    }
    // 9. Unlimited range.
    if (eventState[kUnlimitedRange] == 0 && Gate(*this, force, 2230, 5, 2500)) {
        DebugMessage("Mega Event: Unlimited Range");
        disableRangeRules = 1;
        eventState[kUnlimitedRange] = 1;
        const classCivilization* human = HumanCivilization();
        const classPlanet* planet = human != nullptr ? human->GetRandomColonyPlanet() : nullptr;
        Announce("mini_meanwhile", "NoRangeLimit", planet != nullptr ? planet->GetName().c_str() : "",
                 planet != nullptr ? planet->GetSectorX() : 0, planet != nullptr ? planet->GetSectorY() : 0);
        return 1;
    }
    // 10-12. Corruption, tourism and super tourism: switches the formulas read.
    struct Switched {
        MegaSwitch which;
        int32_t year;
        int32_t k;
        int32_t n;
        const char* debug;
        const char* movie;
        const char* key;
    };
    // Tried from top to bottom, each with its own draw. From 2229 on, tourism passes when the draw
    // modulo 1000 is 50, one chance in a thousand.
    static constexpr Switched kEconomic[] = {
        {kCorruption, 2230, 5, 3500, "Mega Event: Corruption.", "mini_traderoute", "Corruption"},
        {kTourism, 2229, 50, 1000, "Mega Event: Tourism", "mini_traderoute", "Tourism"},
        {kSuperTourism, 2229, 50, 2500, "Mega Event: Super Tourism.", "mini_traderoute", "SuperTourism"}};
    for (const Switched& event : kEconomic) {
        if (eventState[event.which] == 0 && Gate(*this, force, event.year, event.k, event.n)) {
            DebugMessage("%s", event.debug);
            eventState[event.which] = 1;
            Announce(event.movie, event.key);
            return 1;
        }
    }
    // 13. Organized crime.
    if (eventState[kOrganizedCrime] == 0 && Gate(*this, force, 2229, 1, 1500) && RunOrganizedCrime(*this)) {
        return 1;
    }
    // 14. Peacekeepers.
    if (eventState[kPeacekeepers] == 0 && newCivilizationsAllowed != 0 && Gate(*this, force, 2233, 4, 4500)) {
        const MegaOutcome keepers = RunPeacekeepers(*this);
        // Peacekeepers who found nobody to answer leave the last two events their chance.
        if (keepers != MegaOutcome::TryNext) {
            return keepers == MegaOutcome::Happened ? 1 : 0;
        }
    }
    // 15. Somber.
    if (eventState[kSomber] == 0 && Gate(*this, force, 2229, 4, 2500)) {
        DebugMessage("Mega Event: Somber.");
        eventState[kSomber] = 1;
        Announce("mini_meanwhile", "Somber");
        return 1;
    }
    // 16. Subspace tear.
    if (eventState[kSubspaceTear] == 0 && Gate(*this, force, 2229, 4, 4500)) {
        DebugMessage("Mega Event: Subspace Tear");
        eventState[kSubspaceTear] = 1;
        Announce("mini_Anomaly.bik", "SubSpaceTear", kSubspaceMoveCap);
        return 1;
    }
    // Reached when nothing happened, which includes calls that only strengthened the doomed
    // civilization.
    return 0;
}

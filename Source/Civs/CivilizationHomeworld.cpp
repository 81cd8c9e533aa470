// A civilization's capital, the planet classes it may colonise, and its elimination with what
// becomes of its ships, agents and treaties.
#include "Civs/Civilization.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Planets/Agent.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "Planets/Colony.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

// The population an event's new civilization settles its home with.
constexpr int32_t kEventHomePopulation = 1000;
// Looked up by race in KillCivilization, because the slot of these pirates is not fixed there.
constexpr int32_t kPirateRace = 26;
constexpr int32_t kSurvivingShipsOption = 5;
// The lowest relation at which another civilization takes in the ships of a fallen one.
constexpr int32_t kRefugeRelation = 6;
// One of these bits is enough to make a ship unarmed when a civilization falls, whatever its
// attack. Such ships are destroyed rather than handed on.
constexpr uint32_t kUnarmedRoles = kShipAbilityColony | kShipAbilityTrade | kShipAbilityTroops | kShipAbilitySurvey |
                                   kShipAbilityConstruct | kShipAbilityDetonate | kShipAbilityMissile |
                                   kShipAbilityVampire | kShipAbilityHeal | kShipAbilityWraith |
                                   kShipAbilityAntiWraith | kShipAbilitySpaceTruck | kShipAbilitySpore;

// One row for each planet class that needs an ability to settle. The row's place in kPlanetClasses
// gives its class, so rows cannot be reordered or inserted without changing ClassInfo.
struct PlanetClassInfo {
    // Index into assignedAbilities, also passed to RecalcAbility.
    int32_t ability;
    const char* messageKey;
    // Path without its ending; GetPlanetClassOverlay adds the colour and the file extension.
    const char* overlay;
    const char* nameKey;
};

// Classes 2-6: the ability that opens them, the refusal, the overlay picture and the class name.
constexpr PlanetClassInfo kPlanetClasses[5] = {
    {31, "NeedHeavyGravityModule", ".\\Gfx\\Overlays\\Gravity", "HeavyGravity"},
    {32, "NeedWaterWorldModule", ".\\Gfx\\Overlays\\Aquatic", "Aquatic"},
    {33, "NeedToxicModule", ".\\Gfx\\Overlays\\Toxic", "Toxic"},
    {34, "NeedBarrenModule", ".\\Gfx\\Overlays\\Barren", "Barren"},
    {35, "NeedRadioactiveModule", ".\\Gfx\\Overlays\\Radioactive", "Radioactive"},
};

// Class 2 maps to row 0 and class 6 to row 4. Class 1 has no row since it needs no ability, so
// callers must deal with it before they read null as uninhabitable.
const PlanetClassInfo* ClassInfo(int32_t planetClass) {
    return planetClass >= 2 && planetClass <= 6 ? &kPlanetClasses[planetClass - 2] : nullptr;
}

} // namespace

// ------------------------------------------------------------------------------------------------
// Capital

void classCivilization::SetHomeworldName(const char* name) {
    // Null keeps the present name. The name matters beyond display: GetCapitalPlanet searches for
    // it, ignoring case, once the stored capital is gone.
    if (name == nullptr) {
        return;
    }
    // At most 32 characters, always kept as a whole text (a stored name of exactly 32 characters
    // would otherwise run into what follows it).
    homeworld.assign(name, strnlen(name, kHomeworldNameLimit));
}

// More than a getter: if the stored capital no longer belongs to this civilization, it finds a new
// one and stores it. A planet bearing the homeworld name is preferred, then the owned colony with
// the lowest id. With no colony left it answers null and leaves capitalPlanet as it was.
classPlanet* classCivilization::GetCapitalPlanet(int32_t notify) {
    if (capitalPlanet != nullptr && capitalPlanet->GetOwner() == slotIndex) {
        return capitalPlanet;
    }
    classGalaxy* galaxy = GetGalaxy();
    classPlanet* first = nullptr;
    // Planets and colonies share one id, so both arrays are read at the same index. An entry
    // counts only if colony and planet both name this civilization as owner.
    for (int32_t id = 0, used = UsedPlanetIds(); galaxy != nullptr && id < used; ++id) {
        const classColony* colony = galaxy->colonies[static_cast<size_t>(id)];
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (colony == nullptr || colony->owner != slotIndex || planet == nullptr || planet->GetOwner() != slotIndex) {
            continue;
        }
        if (first == nullptr) {
            // Remembered as a fallback while the search for the homeworld name goes on through the
            // remaining ids.
            first = planet;
        }
        if (!homeworld.empty() && strcasecmp(planet->GetName().c_str(), homeworld.c_str()) == 0) {
            capitalPlanet = planet;
            return planet;
        }
    }
    if (first == nullptr) {
        return nullptr;
    }
    if (capitalPlanet != nullptr) {
        // Read before SetHomeworld takes the old planet's status away. Without a capital city on
        // the old planet, the caller's notify value is dropped for the new one.
        const int32_t hadCapitalCity = capitalPlanet->HasCapitalCity();
        capitalPlanet->SetHomeworld(0, notify);
        notify = hadCapitalCity ? notify : 0;
    }
    capitalPlanet = first;
    first->SetHomeworld(1, notify);
    // The new name is stored so that later searches look for this planet, no longer for the lost
    // one.
    homeworld = first->GetName().substr(0, CivilizationRace::kShortTextLimit);
    return first;
}

// Moves the capital to the given planet, or clears it for null, and answers 1 only if a planet was
// set. Neither ownership nor the homeworld name is touched: GetCapitalPlanet will replace a planet
// owned by someone else, and it still searches for the old name.
int32_t classCivilization::SetCapitalPlanet(classPlanet* planet, int32_t notify) {
    int32_t result = 0;
    if (capitalPlanet != nullptr) {
        const int32_t hadCapitalCity = capitalPlanet->HasCapitalCity();
        capitalPlanet->SetHomeworld(0, notify);
        notify = hadCapitalCity ? notify : 0;
    }
    capitalPlanet = planet;
    if (planet != nullptr) {
        planet->SetHomeworld(1, notify);
        result = 1;
    }
    return result;
}

// ------------------------------------------------------------------------------------------------
// Colonisation

bool classCivilization::CanColonizePlanet(classPlanet* planet, int32_t tellPlayer) {
    // Class 1 is open to everyone, classes 2 to 6 need their ability above 0, and the rest are
    // refused. The ability is read as stored, while GetColonizationLevel goes through
    // RecalcAbility.
    if (planet == nullptr) {
        return false;
    }
    const int32_t planetClass = planet->GetType();
    if (planetClass == 1) {
        return true;
    }
    const PlanetClassInfo* info = ClassInfo(planetClass);
    if (info != nullptr && assignedAbilities[static_cast<size_t>(info->ability)] > 0) {
        return true;
    }
    // A class with a row names the missing module; one without gets the general refusal. Pass 0 to
    // test planets silently.
    if (tellPlayer != 0) {
        if (GetGalaxy() != nullptr) {
            ShowUnplacedMessage(GetPortraitImage(1),
                                GameString("Dialog", info ? info->messageKey : "UnhabitablePlanet"), "");
        }
    }
    return false;
}

// Answers 0 for closed, 1 for partly and 2 for fully habitable. Higher totals count as 2, so an
// ability of 3 gives no more than 2.
int32_t classCivilization::GetColonizationLevel(int32_t planetClass) {
    if (planetClass == 1) {
        return 2;
    }
    const PlanetClassInfo* info = ClassInfo(planetClass);
    if (info == nullptr) {
        return 0;
    }
    const int32_t total = RecalcAbility(info->ability);
    return total == 0 ? 0 : total == 1 ? 1 : 2;
}

// Turns the level into a share of full habitability. The default branch is reached only if
// GetColonizationLevel starts to return something other than 0, 1 or 2.
float classCivilization::GetHabitabilityBonus(int32_t planetClass) {
    switch (GetColonizationLevel(planetClass)) {
    case 0:
        return 0.0f;
    case 1:
        return 0.5f;
    case 2:
        return 1.0f;
    default:
        DebugError("Unknown colonization ability level in GetHabitabilityBonus");
        return 0.0f;
    }
}

// Which picture and name appear depends on the class, but the colour and percentage come from the
// human player's abilities, not from this civilization's. Classes 0 and 1 clear both texts, and
// any other class outside the table leaves them as the caller passed them.
void classCivilization::GetPlanetClassOverlay(int32_t planetClass, std::string& image, std::string& text) const {
    if (const PlanetClassInfo* info = ClassInfo(planetClass)) {
        image = info->overlay;
        text = GameString("PlanetWnd", info->nameKey);
    } else if (planetClass == 0 || planetClass == 1) {
        image.clear();
        text.clear();
    }
    classCivilization* human = HumanCivilization();
    if (human == nullptr || image.empty()) {
        return;
    }
    std::string percent;
    // Level 1 has a bonus of 0.5 and is shown as 50.
    FormatString(percent, GameString("PlanetWnd", "ColonizationAbilityBonus"),
                 static_cast<int32_t>(human->GetHabitabilityBonus(planetClass) * 100.0f));
    switch (human->GetColonizationLevel(planetClass)) {
    case 0:
        image += "_Red.png";
        text += " " + percent;
        break;
    case 1:
        image += "_Yellow.png";
        text += " " + percent;
        break;
    // Fully habitable: green, and no percentage is added to the name.
    default:
        image += "_Green.png";
        break;
    }
}

// ------------------------------------------------------------------------------------------------
// Elimination

ShipHandout classCivilization::PlanShipHandout(const std::vector<classStarShip*>& armed,
                                               const std::vector<int32_t>& refuges, int32_t alignment,
                                               bool piratesExist) const {
    // Only decides who gets which ship and moves none, so the caller can report and carry out the
    // plan afterwards. Each armed ship ends up in exactly one of the refuges, pirates or doomed
    // lists.
    ShipHandout plan;
    // Every ship handed to the refuges in batches, the refuges taken in turn; the ships of a last,
    // smaller batch go on in the same turn instead of staying with the dead civilization.
    auto toRefuges = [&](std::vector<classStarShip*>::const_iterator first,
                         std::vector<classStarShip*>::const_iterator last) {
        const size_t count = static_cast<size_t>(last - first);
        // Ten ships and three refuges give batches of 3, 3, 3 and 1, the last going to the first
        // refuge again. With two ships and three refuges the division gives 0, which the minimum
        // of 1 raises so that the loop advances. The refuge list must not be empty, as its size is
        // the divisor.
        const size_t batch = std::max<size_t>(count / refuges.size(), 1);
        size_t refuge = 0;
        while (first != last) {
            const size_t take = std::min(batch, static_cast<size_t>(last - first));
            plan.refuges.emplace_back(refuges[refuge], std::vector<classStarShip*>(first, first + take));
            first += static_cast<std::ptrdiff_t>(take);
            // Wraps round to the first refuge, so the same slot can appear in more than one entry
            // of the plan.
            refuge = (refuge + 1) % refuges.size();
        }
    };
    auto toPirates = [&](std::vector<classStarShip*>::const_iterator first,
                         std::vector<classStarShip*>::const_iterator last) {
        // Without a pirate civilization the ships have nobody to join and are marked for
        // destruction.
        auto& target = piratesExist ? plan.pirates : plan.doomed;
        target.insert(target.end(), first, last);
    };
    if (armed.empty()) {
        return plan;
    }
    switch (alignment) {
    case kAlignmentEvil:
        toPirates(armed.begin(), armed.end());
        break;
    case kAlignmentGood:
        if (!refuges.empty()) {
            toRefuges(armed.begin(), armed.end());
        } else {
            toPirates(armed.begin(), armed.end());
        }
        break;
    default: {
        // The neutral case: the first half turns pirate and the rest seeks refuge, so 7 ships
        // split into 3 and 4. Without a refuge, split is the end and all of them go to the
        // pirates.
        const auto split =
            refuges.empty() ? armed.end() : armed.begin() + static_cast<std::ptrdiff_t>(armed.size() / 2);
        toPirates(armed.begin(), split);
        if (!refuges.empty()) {
            toRefuges(split, armed.end());
        }
        break;
    }
    }
    return plan;
}

// Takes a list gathered beforehand, so a change of owner cannot upset the walk.
void classCivilization::HandShipsTo(const std::vector<classStarShip*>& ships, int32_t newOwner) {
    classGalaxy* galaxy = GetGalaxy();
    for (classStarShip* ship : ships) {
        ship->SetToNewOwner(newOwner);
        // Ships that were after it go after a ship of another owner no more.
        if (galaxy != nullptr) {
            galaxy->CancelOrdersToTarget(ship);
        }
    }
}

// Reads GetNext after Destroy, which relies on a destroyed ship staying in the list; removed ships
// are deleted only some turns later.
void classCivilization::DestroyOwnShips() {
    classGalaxy* galaxy = GetGalaxy();
    for (classStarShip* ship = galaxy ? galaxy->GetFirstShip() : nullptr; ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->GetOwner() == slotIndex && !ship->IsDestroyed()) {
            ship->Destroy(0);
        }
    }
}

// Ends trade and espionage first, then destroys the ships or hands them on, tells the human
// player, and finally closes the mining bases and treaties. Monsters are exempt. It does not test
// whether the civilization is already dead; CheckEliminated does that before calling.
void classCivilization::KillCivilization() {
    if (civType == kCivTypeMonsters) {
        return;
    }
    // Set before anything else, so that later calls to CheckEliminated stop at once.
    dead = 1;
    classGalaxy* galaxy = GetGalaxy();
    CancelOwnTradeRoutes(GetMaxTradeRoutes());
    EndTradeRoutesOfOthersHere();

    // Own agents abroad come home; agents of this civilization leave the other planets. The
    // counts are taken before the own agents lower them, so that no slot keeps foreign agents of
    // a dead civilization whatever its place in the slot order.
    const std::array<int32_t, kMaxCivs> agentsBefore = agentsOn;
    // Takes one off the count of the target slot for each agent placed, and never below 0.
    for (const auto& agent : placedAgents) {
        const int32_t target = agent->GetTargetIndex();
        if (target >= 0 && target < kMaxCivs && agentsOn[static_cast<size_t>(target)] > 0) {
            --agentsOn[static_cast<size_t>(target)];
        }
    }
    placedAgents.clear();
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        classCivilization* other = CivilizationOfSlot(slot);
        // Uses the copy made before the counts were lowered: a slot that held 2 agents may now
        // read 0 and would otherwise be skipped.
        if (!IsLiving(other) || other == this || agentsBefore[static_cast<size_t>(slot)] == 0) {
            continue;
        }
        auto& hostile = other->hostileAgents;
        // The list owns its agents through unique_ptr, so erasing an entry also deletes the agent.
        hostile.erase(std::remove_if(hostile.begin(), hostile.end(),
                                     [this](const std::unique_ptr<classAgent>& agent) {
                                         return agent->GetOwnerIndex() == slotIndex;
                                     }),
                      hostile.end());
    }

    // Ships outlive their owner only for a major race, with the game option on, and never for the
    // current player. The test for a galaxy comes first because the options are read through it.
    const bool shipsSurvive = galaxy != nullptr && raceID < kMaxMajorCivs &&
                              galaxy->gameOptions[kSurvivingShipsOption] != 0 && slotIndex != g_currentPlayer;
    if (!shipsSurvive) {
        DestroyOwnShips();
    } else {
        std::string report;
        FormatString(report, GameString("ConqueredShipsSurvive", "BaseMessage"), displayName);
        report += "\n";
        // Its fleets are disbanded first: their members are sorted as ships.
        std::vector<CFleet*> fleets;
        // The fleets are gathered before any is disbanded, which keeps Disband out of the walk
        // over the ship list.
        for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
             ship = static_cast<classStarShip*>(ship->GetNext())) {
            if (ship->GetOwner() == slotIndex && !ship->IsDestroyed() && ship->IsFleet()) {
                fleets.push_back(static_cast<CFleet*>(ship));
            }
        }
        for (CFleet* fleet : fleets) {
            fleet->Disband();
        }
        std::vector<classStarShip*> armed;
        std::vector<classStarShip*> doomed;
        for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
             ship = static_cast<classStarShip*>(ship->GetNext())) {
            if (ship->GetOwner() != slotIndex || ship->IsDestroyed() || ship->IsFleet()) {
                continue;
            }
            // A ship with an attack below 1 is doomed even without one of the listed roles.
            const bool unarmed = (ship->nAbilities & kUnarmedRoles) != 0 || ship->GetAttack(-1) < 1;
            (unarmed ? doomed : armed).push_back(ship);
        }
        // Resolved by score, so an undecided civilization also gets one of the three outcomes in
        // PlanShipHandout.
        const int32_t alignment = GetAlignment(true);
        std::vector<int32_t> refuges;
        // An evil civilization finds no refuge, and PlanShipHandout sends all its armed ships to
        // the pirates.
        if (alignment != kAlignmentEvil) {
            for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
                const classCivilization* civ = CivilizationOfSlot(slot);
                if (IsLiving(civ) && civ != this && GetRelation(slot) >= kRefugeRelation) {
                    refuges.push_back(slot);
                }
            }
        }
        classCivilization* pirates = galaxy->GetCivilizationByRace(kPirateRace);
        ShipHandout plan = PlanShipHandout(armed, refuges, alignment, pirates != nullptr);
        // One report line for each batch, not for each refuge: ten ships and three refuges give
        // four lines, two of them for the first refuge.
        for (const auto& [refuge, ships] : plan.refuges) {
            std::string line;
            if (refuge == g_currentPlayer) {
                FormatString(line, GameString("ConqueredShipsSurvive", "SeekRefugeUs"),
                             static_cast<int32_t>(ships.size()));
            } else {
                FormatString(line, GameString("ConqueredShipsSurvive", "SeekRefuge"),
                             static_cast<int32_t>(ships.size()), CivilizationOfSlot(refuge)->displayName);
            }
            report += line + "\n";
            HandShipsTo(ships, refuge);
        }
        if (!plan.pirates.empty() && pirates != nullptr) {
            // The pirates may have been out of the game; they are brought back to life before they
            // receive ships.
            pirates->dead = 0;
            HandShipsTo(plan.pirates, pirates->slotIndex);
            std::string line;
            if (alignment == kAlignmentEvil) {
                line = GameString("ConqueredShipsSurvive", "EvilPirates");
            } else if (alignment == kAlignmentGood) {
                line = GameString("ConqueredShipsSurvive", "GoodPirates");
            } else {
                FormatString(line, GameString("ConqueredShipsSurvive", "NeutralPirates"),
                             static_cast<int32_t>(plan.pirates.size()));
            }
            report += line + "\n";
        }
        // The plan adds ships here only when there is no pirate civilization; they share the fate
        // of the unarmed ones.
        doomed.insert(doomed.end(), plan.doomed.begin(), plan.doomed.end());
        for (classStarShip* ship : doomed) {
            ship->Destroy(0);
        }
        // A civilization that had only unarmed ships left gets no report, as there is nothing to
        // tell about survivors.
        if (HumanCivilization() != nullptr && !armed.empty()) {
            PopupHooks().QueueTitledMessageBox(GetPlayerMessagePortrait(), report, displayName);
        }
    }

    // Separate from the report above: this entry goes into the human player's message history
    // whichever way the ships went.
    if (classCivilization* human = HumanCivilization()) {
        classCivMessage message;
        message.type = kMessageCivDestroyed;
        std::string text;
        FormatString(text, GameString("Dialog", "CivDestroyed"), displayName);
        message.SetText(text.c_str());
        human->AddToMessageHistory(message, true);
    }
    // Its mining bases go with it.
    if (galaxy != nullptr) {
        // The list can hold empty entries, hence the null test.
        for (CAsteroidFieldMiningBase* base : galaxy->miningBases) {
            if (base != nullptr && base->GetOwner() == slotIndex && !base->IsDestroyed()) {
                base->Demolish();
            }
        }
    }
    // Comes after the refuges have been picked by relation.
    EndAllTreaties();
}

// Answers true for a civilization that is already dead without running the elimination again.
// Having no colonies is the only cause tested here; surviving ships do not count.
bool classCivilization::CheckEliminated() {
    if (dead != 0) {
        return true;
    }
    if (colonyCount == 0) {
        KillCivilization();
        return true;
    }
    return false;
}

// Takes the first suitable planet out of the pool and returns it unsettled. Unlike PlaceHomeworld,
// it never raises the quality: planets below minQuality are passed over.
classPlanet* classCivilization::ChooseStartPlanet(int32_t minQuality, int32_t rebuild) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return nullptr;
    }
    if (rebuild) {
        // The quality is passed as unsigned, so a negative minimum is raised to 0 first; -1 would
        // otherwise become 4294967295.
        galaxy->BuildAvailablePlanetLists(1, static_cast<uint32_t>(std::max(minQuality, 0)), 1);
    }
    auto& queue = galaxy->startPlanetQueue;
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        auto* planet = static_cast<classPlanet*>(*it);
        // Checked again for each entry because a planet may have been settled since the pool was
        // built.
        if (planet != nullptr && planet->IsActive() && !planet->IsColonised() && planet->GetOwner() == -1 &&
            planet->GetQuality() >= minQuality) {
            // Erasing makes the iterator unusable, so the method returns straight after it.
            queue.erase(it);
            return planet;
        }
    }
    return nullptr;
}

namespace {

// Whether the pool planet stands closer than the distance (in units of 1500) to a random colony
// planet of some other living major civilization.
bool HomeworldTooClose(const classCivilization& civ, const classPlanet& candidate, int32_t distance) {
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* other = CivilizationOfSlot(slot);
        if (!IsLiving(other) || other == &civ) {
            continue;
        }
        // One random colony stands for the whole rival, so a second call for the same planet may
        // answer differently.
        const classPlanet* colony = other->GetRandomColonyPlanet();
        // With a distance of 3, a planet 3000 away is too close (3000 / 1500 = 2) and one 4500
        // away is accepted.
        if (colony != nullptr && candidate.GetDistanceTo(colony, kMetricEuclidean) / 1500 < distance) {
            return true;
        }
    }
    return false;
}

// Whether the star system already holds a planet of a major civilization.
bool SystemHeldByMajor(const classPlanet& planet) {
    // A planet without a star counts as not held. Unowned planets have a negative owner and are
    // ignored.
    const classStar* star = planet.GetStar();
    for (int32_t slot = 0; star != nullptr && slot < kStarOrbitSlots; ++slot) {
        const classPlanet* other = star->GetPlanet(slot);
        if (other != nullptr && other->GetOwner() >= 0 && other->GetOwner() < kMaxMajorCivs) {
            return true;
        }
    }
    return false;
}

} // namespace

// The home of a civilization entering the game: a planet of the galaxy's pool, kept away from the
// other majors for the human player, raised to the quality and settled by this civilization.
classPlanet* classCivilization::PlaceHomeworld(int32_t minQuality, int32_t rebuild) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return nullptr;
    }
    // The flag is set by the civilization type, not by a comparison with g_currentPlayer, so it
    // holds for any civilization of the major type.
    const bool human = civType == kCivTypeMajor;
    // Grows slowly with the map: 10 sectors across give 2 and 20 give 3, which HomeworldTooClose
    // measures in units of 1500.
    const int32_t distance =
        human ? static_cast<int32_t>(std::pow(static_cast<double>(galaxy->sectorsAcross), 0.4)) : 0;
    auto& pool = galaxy->startPlanetQueue;
    if (rebuild != 0) {
        galaxy->BuildAvailablePlanetLists(1, 0, 1);
    }
    // A major civilization gives up on an empty pool; others get one more try with lists built
    // from different arguments.
    if (pool.empty()) {
        if (human) {
            return nullptr;
        }
        galaxy->BuildAvailablePlanetLists(0, 0, 1);
        if (pool.empty()) {
            return nullptr;
        }
    }
    // Only before the first turn are systems that already hold a major's planet struck from the
    // pool. This may empty it, in which case the fallback further down takes over.
    if (galaxy->turn == 0) {
        std::erase_if(pool,
                      [](const auto* entry) { return SystemHeldByMajor(*static_cast<const classPlanet*>(entry)); });
    }
    classPlanet* chosen = nullptr;
    if (human) {
        int32_t tried = 0;
        // First pass, with the full distance, over at most 1000 entries.
        for (auto it = pool.begin(); it != pool.end() && tried < 1000; ++it, ++tried) {
            auto* planet = static_cast<classPlanet*>(*it);
            if (!HomeworldTooClose(*this, *planet, distance)) {
                chosen = planet;
                pool.erase(it);
                break;
            }
        }
        // Second pass, only if the first found nothing: the distance drops to 1, so just planets
        // less than 1500 from the sampled colonies are refused.
        for (auto it = pool.begin(); chosen == nullptr && it != pool.end(); ++it) {
            auto* planet = static_cast<classPlanet*>(*it);
            if (!HomeworldTooClose(*this, *planet, 1)) {
                chosen = planet;
                pool.erase(it);
                break;
            }
        }
    }
    // Reached by civilizations not of the major type, which skip both passes, and by majors for
    // whom both failed. The planet taken here is not checked for distance.
    if (chosen == nullptr) {
        galaxy->BuildAvailablePlanetLists(0, 0, 1);
        chosen = galaxy->TakeAvailablePlanet(0, 0, 0);
        if (chosen == nullptr) {
            return nullptr;
        }
    }
    // Whatever class the planet had, it becomes a normal one, so the newcomer needs no special
    // ability to live there.
    chosen->SetType(kPlanetNormal);
    if (chosen->GetQuality() < minQuality) {
        chosen->SetQuality(minQuality);
    }
    if (classStar* star = chosen->GetStar()) {
        bool taken = false;
        // Must run before ColonizePlanet, or the new colony itself would make the system look
        // taken. The star type is changed only where nobody has settled yet.
        for (int32_t slot = 0; slot < kStarOrbitSlots; ++slot) {
            taken = taken || star->GetColonisedId(slot) != -1;
        }
        if (!taken) {
            star->SetStarType(2);
        }
    }
    galaxy->ColonizePlanet(chosen, slotIndex, kEventHomePopulation);
    chosen->SetOwner(slotIndex);
    return chosen;
}

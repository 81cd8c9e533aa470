// What changes who owns a planet or what it is worth: influence, the culture-defection warning,
// a change of owner, conquest, destruction by a terror star, quality with its usable tiles, and
// the improvements an invasion destroys.
#include "Galaxy/Planet.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/ZocMap.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetSurface.h"
#include "Ships/StarShip.h"
#include "Turn/StoryGenerator.h"
#include "Planets/PlanetsShared.h"

#include <algorithm>
#include <cmath>

namespace {
// Event switches of the influence formula.
constexpr size_t kEventXenophobia = 2;
constexpr size_t kEventXenophile = 3;
// Unlike the two switches above, this entry of eventState holds a civilization slot, with -1 for
// none, so it must be compared with slots and not tested for nonzero.
constexpr size_t kEventNativeCulture = 11;
constexpr int32_t kPlanetInfluenceAbility = 9;
// The upper limit of CalcInfluence. A result of exactly 500 passes unchanged; anything above is
// cut to it with a debug message.
constexpr float kMaxInfluence = 500.0f;
// Story events of this file.
constexpr int32_t kStoryDefectionWarning = 90;
constexpr int32_t kStoryQualityChanged = 128;
// Events of a change of owner.
constexpr int32_t kEventTransfer = 4;
// Besides being recorded as the way the colony was acquired, this value makes ChangeOwner count
// the loss in planetsLostTo and report a defection victory. It shares the setting of transferMark
// with a plain transfer.
constexpr int32_t kEventDefection = 7;
constexpr int32_t kEventConquest = 2;
constexpr const char* kConqueredPicture = "Gfx\\Conquered.png";
// The first-time event flag of the current player's first invasion.
constexpr size_t kFirstTimeInvasion = 4;

// Ships of other civilizations bound for a planet that changed hands give up, unless their owner is
// at war with the new owner (or, at peace, runs a trade route there).
void CallOffForeignShips(classGalaxy* galaxy, const classPlanet& planet, int32_t newOwner) {
    // Without a galaxy the walk starts at null and the function does nothing. The next node is
    // read after the loop body, so the ship must still be linked in the list once its orders are
    // cleared.
    for (QVLinkedList* node = galaxy != nullptr ? galaxy->shipList : nullptr; node != nullptr; node = node->GetNext()) {
        auto* ship = static_cast<classStarShip*>(node);
        if (ship->pTargetPlanet != &planet || ship->GetOwner() == newOwner) {
            continue;
        }
        const classCivilization* civ = galaxy->GetCivilization(ship->GetOwner());
        // A slot without a civilization counts as not being at war, so its ships give up as well
        // unless they run a trade route.
        const bool atWar = civ != nullptr && civ->GetRelation(newOwner) == kRelationWar;
        if (!atWar && !ship->IsOnTradeRoute()) {
            ship->ClearOrders(1);
        }
    }
}

// Has to run after HandOver, because CountColonies must no longer find the lost planet. That count
// comes last in the condition and is skipped for a missing or dead civilization. When the winner
// is not the current player, the message goes out with an empty picture name.
void ReportDefectionVictory(classCivilization* oldCiv, classCivilization* newCiv, const std::string& planetName) {
    // Only a defection that took the old civilization's last world is news.
    if (oldCiv == nullptr || newCiv == nullptr || oldCiv->IsDead() || oldCiv->CountColonies() != 0) {
        return;
    }
    const std::string oldName = oldCiv->displayName;
    const std::string newName = newCiv->displayName;
    std::string text;
    std::string picture;
    if (newCiv->slotIndex == g_currentPlayer) {
        FormatString(text, GameString("SocialNews", "Defection_Victory"), oldName, planetName);
        picture = GetPlayerMessagePortrait();
    } else {
        FormatString(text, GameString("SocialNews", "Defection_Victory_AI"), oldName, newName, newName);
    }
    PopupHooks().QueueTitledMessageBox(picture, text, GameString("SocialNews", "Defection_Victory_Header"));
}

// A ship whose home colony went to another owner (or is gone) gets one of its owner's colonies.
void RehomeShip(classGalaxy* galaxy, classStarShip& ship) {
    // With a galaxy the choice is left to it, whatever home the ship has now. Without one no
    // replacement can be looked up, so a home that belongs to another owner is merely dropped and
    // the ship stays without one.
    if (galaxy != nullptr) {
        galaxy->AssignHomeColony(&ship);
    } else if (ship.pHomeColony != nullptr && ship.pHomeColony->owner != ship.GetOwner()) {
        ship.pHomeColony = nullptr;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Influence

float classPlanet::CalcInfluence() const {
    float value = static_cast<float>(m_baseInfluence);
    // An unowned planet returns its base value at once, so neither the replacement by 1 nor the
    // limit of 500 at the end applies to it: a base of 0 stays 0.
    if (m_owner == -1) {
        return value;
    }
    const classGalaxy* galaxy = GetGalaxy();
    const classCivilization* civ = CivilizationInSlot(m_owner);
    if (civ != nullptr) {
        // A negative ability bonus is read as 0, so it cannot pull the percentage below.
        const float c = static_cast<float>(std::max(civ->GetAbilityBonus(kPlanetInfluenceAbility), 0));
        float e = 0.0f;
        bool designated = false;
        if (const classColony* colony = GetColony()) {
            // Population counts in whole thousands and with falling returns: 5400 gives 5, plus
            // one makes 6, and 6 to the power 0.7 adds about 3.5. The added one means that even a
            // colony of 0 people contributes 1.
            value += std::pow(std::floor(static_cast<float>(colony->population) / 1000.0f) + 1.0f, 0.7f);
            e = static_cast<float>(colony->GetAbilityBonus(kBonusPrestige) + m_bonus[kPlanetBonusInfluence]);
            designated = galaxy != nullptr && galaxy->designatedPlanetSwitch != 0 && galaxy->designatedPlanetId == m_id;
        }
        // The bonuses are percentages that are summed before they are applied, so 10 from the
        // civilization and 15 from the colony give a factor of 1.25, not 1.1 times 1.15. The share
        // of accumulated influence is added after all the factors and is not scaled by them.
        value *= (c + e + 100.0f) * 0.01f;
        if (designated) {
            // The galaxy's designated planet counts half again.
            value *= 1.5f;
        }
        if (galaxy != nullptr) {
            // The two switches are tested independently: with both on, the doubling and the
            // halving cancel out.
            if (galaxy->eventState[kEventXenophile] != 0) {
                value *= 2.0f;
            }
            if (galaxy->eventState[kEventXenophobia] != 0) {
                value *= 0.5f;
            }
            // While a slot is named here, the planets of every other owner are doubled and those
            // of the named civilization are not.
            const int32_t native = galaxy->eventState[kEventNativeCulture];
            if (native != -1 && native != m_owner) {
                value *= 2.0f;
            }
        }
        // Points given away below nothing (a trade can take more than a civilization holds) add
        // nothing: read as an unsigned number they would add the most there is, and the root of a
        // negative number is no number at all.
        value += std::pow(static_cast<float>(std::max(civ->accumulatedInfluence, 0)), 0.3f);
    }
    // Replaces zero and negative results by 1. It is not a lower limit of 1: a small positive
    // result such as 0.4 passes through as it is.
    if (value <= 0.0f) {
        return 1.0f;
    }
    if (value > kMaxInfluence) {
        DebugMessage("Warning: Excessive Influence on planet.");
        return kMaxInfluence;
    }
    return value;
}

float classPlanet::GetLocalInfluence() const {
    // The owner's influence ratio at the tile from the zone-of-control map, the colony's
    // resistance bonus helping the owner. A tile no culture holds presses on nobody.
    classCivilization* civ = CivilizationInSlot(m_owner);
    const classGalaxy* galaxy = GetGalaxy();
    if (civ == nullptr || galaxy == nullptr || galaxy->GetZocOwner(GetTileX(), GetTileY()) < 0) {
        return 0.0f;
    }
    const classColony* colony = GetColony();
    return civ->GetInfluencePressure(GetTileY(), GetTileX(),
                                     colony != nullptr ? colony->GetAbilityBonus(kBonusResist) : 0);
}

int32_t classPlanet::GetStrongestForeignInfluence() const {
    // -1 is also the answer when the map shows no foreign influence above zero, so callers cannot
    // tell the two cases apart and must accept -1 as a slot.
    if (m_sectorMapper == nullptr) {
        return -1;
    }
    const CZocMap& zoc = m_sectorMapper->GetZocMap();
    const int32_t column = GetTileX();
    const int32_t row = GetTileY();
    int32_t strongest = -1;
    float most = 0.0f;
    for (int32_t slot = 0; slot < kZocLayers; ++slot) {
        // The owner's own layer is read as 0 and so can never win. On an unowned planet m_owner is
        // -1, which matches no layer, and all of them compete.
        const float influence = slot == m_owner ? 0.0f : zoc.GetInfluence(column, row, slot);
        // The comparison is strict, so a tie goes to the lower slot: with 4.0 in slots 1 and 3 the
        // result is 1.
        if (influence > most) {
            most = influence;
            strongest = slot;
        }
    }
    return strongest;
}

void classPlanet::SetDefectionWarning(int32_t on) {
    const classGalaxy* galaxy = GetGalaxy();
    // The story event is written on the step from 0 to 1 alone. Setting the warning again while it
    // is on logs nothing, and without a galaxy or story generator the flag is still stored below.
    if (on == 1 && m_defectionWarning == 0 && galaxy != nullptr && galaxy->storyGenerator != nullptr) {
        auto* event = new CStoryEvent(kStoryDefectionWarning, galaxy->turn, GetTileX(), GetTileY());
        event->AddPlayer(m_owner, -1);
        event->AddPlayer(GetStrongestForeignInfluence(), -1);
        event->AddNumber(IsHomeworld(), -1);
        event->AddText(m_name, -1);
        LogStoryEvent(event);
    }
    m_defectionWarning = on;
}

// ---------------------------------------------------------------------------------------------
// Change of owner

classColony* classPlanet::HandOver(int32_t newOwner) {
    classGalaxy* galaxy = GetGalaxy();
    // Read before SetOwner overwrites it; the distance update, the planet counts and the ship-list
    // refresh below still need the old slot.
    const int32_t oldOwner = m_owner;
    classCivilization* oldCiv = CivilizationInSlot(oldOwner);
    classCivilization* newCiv = CivilizationInSlot(newOwner);
    SetOwner(newOwner);
    if (galaxy != nullptr) {
        galaxy->zocDirty = 1;
    }
    if (m_sectorMapper != nullptr) {
        // The zone map and the distances of both sides go stale, since one side gained a position
        // and the other lost it.
        m_sectorMapper->SetZocDirty(1);
        m_sectorMapper->SetDistanceDirty(1, newOwner);
        m_sectorMapper->SetDistanceDirty(1, oldOwner);
    }
    m_defectionWarning = 0;
    classColony* colony = GetColony();
    // A planet without a colony has changed its owner by now, but the planet counts stay
    // untouched. The null result tells the callers to leave out their own colony steps.
    if (colony == nullptr) {
        return nullptr;
    }
    colony->SetOwner(newOwner);
    colony->SetRallyTarget(nullptr);
    CPlanetSurface* surface = GetSurface();
    // The call names no owner, so it has to come after both the planet and the colony carry the
    // new one; otherwise the improvements would be measured against the old owner's technology.
    const int32_t destroyed = surface ? surface->RemoveImprovementsWithoutTech() : 0;
    if (destroyed > 0 && newOwner == g_currentPlayer) {
        std::string text;
        FormatString(text, GameString("Dialog", "UnuseableImpsDestroyed"), destroyed);
        PopupHooks().QueueMessageBoxAt(kConqueredPicture, text, std::string(), true, m_position.x, m_position.y,
                                       m_position.z);
    }
    if (oldCiv != nullptr) {
        --oldCiv->planetCount;
    }
    if (newCiv != nullptr) {
        ++newCiv->planetCount;
    }
    if (oldOwner == g_currentPlayer || newOwner == g_currentPlayer) {
        InterfaceHooks().UpdatePlanetInPlanetShipList(this, false);
    }
    // The ship the colony has launched goes over with it and does not stay behind under the old
    // flag.
    if (colony->launchedShip != nullptr) {
        colony->launchedShip->SetOwner(newOwner);
        if (newOwner == g_currentPlayer) {
            InterfaceHooks().UpdateShipInPlanetShipList(colony->launchedShip, false);
        }
    }
    // The colony's build queue starts over: no ship, and none of the old owner's queued
    // improvements, which the new owner neither chose nor may have the technology for.
    colony->BuildShip(nullptr, 0);
    if (surface != nullptr) {
        surface->ClearQueue();
    }
    if (newCiv != nullptr && newCiv->alignmentKind == 1) {
        colony->ApplyTerraformingLevel(newCiv->GetTerraformingLevel());
    }
    return colony;
}

// The peaceful counterpart of Conquer. What depends on the old owner is read first, HandOver then
// switches planet and colony, and the ships, counts, records and reports follow, so that they see
// the new ownership. With keepOrbit at 0 the ships in orbit are sent away but keep their owner.
void classPlanet::ChangeOwner(int32_t newOwner, int32_t keepOrbit, int32_t recount, int32_t eventType) {
    classGalaxy* galaxy = GetGalaxy();
    const int32_t oldOwner = m_owner;
    classCivilization* oldCiv = CivilizationInSlot(oldOwner);
    classCivilization* newCiv = CivilizationInSlot(newOwner);
    // Asked before HandOver, since afterwards the planet no longer belongs to the civilization
    // whose homeworld it was. FinishOwnerChange gets the answer as a parameter.
    const bool wasHomeworld = IsHomeworld() != 0;
    // newOwner indexes planetsLostTo, so -1 and slots from kMaxCivs up have to be kept out here.
    if (eventType == kEventDefection && oldCiv != nullptr && newOwner >= 0 && newOwner < kMaxCivs) {
        ++oldCiv->planetsLostTo[static_cast<size_t>(newOwner)];
    }
    classColony* colony = HandOver(newOwner);
    if (colony != nullptr && newCiv != nullptr && (eventType == kEventTransfer || eventType == kEventDefection)) {
        newCiv->transferMark = 1;
    }
    if (!keepOrbit) {
        // The loop variable is a copy of the slot's pointer, so the ship can still be used after
        // RemoveOrbitingShip has taken it out of orbit.
        for (classStarShip* ship : m_orbitSlots) {
            // Ships already destroyed or out of hit points are passed over and keep their slots.
            if (ship == nullptr || ship->IsDestroyed() || ship->nHitPoints <= 0) {
                continue;
            }
            RemoveOrbitingShip(ship);
            ship->ClearOrders(1);
            // The colony now belongs to newOwner. The pointer is cleared first, so the ship does
            // not keep this colony as its home even when there is no galaxy to find another.
            if (colony != nullptr && ship->pHomeColony == colony) {
                ship->pHomeColony = nullptr;
                RehomeShip(galaxy, *ship);
            }
        }
    }
    CallOffForeignShips(galaxy, *this, newOwner);
    UpdateSensorStamp(0);
    Notify(kNoticeInfoChanged);
    if (recount != 0) {
        if (oldCiv != nullptr) {
            oldCiv->CountColonies();
        }
        if (newCiv != nullptr) {
            newCiv->CountColonies();
        }
    }
    // An eventType of -1 means that the change is not to be recorded: the colony keeps the
    // acquisition it had.
    if (eventType != -1 && colony != nullptr && galaxy != nullptr) {
        colony->SetAcquisition(galaxy->turn, eventType, oldOwner);
    }
    // Runs over every slot, the new owner's included. Without a galaxy the loop ends before its
    // first pass.
    for (int32_t slot = 0; galaxy != nullptr && slot < kMaxCivs; ++slot) {
        if (classCivilization* civ = galaxy->GetCivilization(slot)) {
            civ->ForgetPlanet(this);
        }
    }
    if (eventType == kEventDefection) {
        ReportDefectionVictory(oldCiv, newCiv, m_name);
    }
    FinishOwnerChange(oldCiv, oldOwner, wasHomeworld);
}

// What a change of owner ends with: the old owner's capital chosen again when it lost it, the
// usable tiles matched to the new owner's figure, and the mining bases and asteroid-field workers
// that served the planet for the old owner re-targeted.
void classPlanet::FinishOwnerChange(classCivilization* oldCiv, int32_t oldOwner, bool wasHomeworld) {
    if (wasHomeworld && oldCiv != nullptr) {
        oldCiv->GetCapitalPlanet(0);
    }
    if (m_surface) {
        // The difference carries the direction: an effective quality of 12 with 9 usable tiles
        // gives 3 and opens tiles, while 8 with 10 gives -2 and closes them. The number of tiles
        // that could not be closed is ignored here, where SetQuality makes use of it.
        AdjustUsableTiles(GetEffectiveQuality() - m_surface->CountUsableTiles());
    }
    if (classGalaxy* galaxy = GetGalaxy()) {
        // m_owner already names the new owner, so the old slot has to be passed in for the bases
        // and workers to be found.
        galaxy->ReleaseAsteroidFieldsOfPlanet(this, oldOwner);
        galaxy->ReassignMiningBasesOfPlanet(this, oldOwner);
    }
}

// Taking a planet by force. Unlike in ChangeOwner, the living ships in orbit are captured along
// with the planet. The order matters: the player's sensor stamp is taken out before HandOver, the
// new one is set after it, and the old civilization is tested for elimination once the planet is
// gone.
void classPlanet::Conquer(int32_t newOwner, int32_t bySpores) {
    classGalaxy* galaxy = GetGalaxy();
    const int32_t oldOwner = m_owner;
    classCivilization* oldCiv = CivilizationInSlot(oldOwner);
    classCivilization* newCiv = CivilizationInSlot(newOwner);
    const bool wasHomeworld = IsHomeworld() != 0;
    // Remembered from before the attack, so that a civilization that was already dead is not
    // reported and credited as eliminated a second time.
    const bool oldCivAlive = oldCiv != nullptr && !oldCiv->IsDead();
    if (oldOwner == g_currentPlayer) {
        // The player's footprint goes with the planet. It is taken out while the planet is still
        // the player's (afterwards the stamp no longer answers for the player), and its tile is
        // forgotten, so that a later stamp takes out no other source standing on that tile.
        UpdateSensorStamp(1);
        m_stampTileX = -1;
        m_stampTileY = -1;
    }
    if (classColony* colony = HandOver(newOwner)) {
        if (galaxy != nullptr) {
            colony->SetAcquisition(galaxy->turn, kEventConquest, oldOwner);
        }
        // Spores empty the colony, but the colony object stays and belongs to the conqueror.
        if (bySpores) {
            colony->SetPopulation(0);
        }
    }
    for (classStarShip* ship : m_orbitSlots) {
        if (ship != nullptr && !ship->IsDestroyed() && ship->nHitPoints > 0) {
            // The owner is changed before the new home is chosen, because RehomeShip looks for a
            // colony of the ship's current owner.
            ship->SetOwner(newOwner);
            ship->ClearOrders(1);
            RehomeShip(galaxy, *ship);
            if (newOwner == g_currentPlayer || oldOwner == g_currentPlayer) {
                InterfaceHooks().UpdateShipInPlanetShipList(ship, false);
            }
        }
    }
    if (oldOwner == g_currentPlayer && newCiv != nullptr) {
        const char* key = !bySpores                ? "HumanPlanetConquered"
                          : m_type == kPlanetToxic ? "HumanPlanetConqueredSpore"
                                                   : "HumanPlanetConqueredSporeToxic";
        std::string text;
        FormatString(text, GameString("Dialog", key), std::string(newCiv->displayName), m_name);
        PopupHooks().QueueMessageBoxAt(kConqueredPicture, text, std::string(), true, m_position.x, m_position.y,
                                       m_position.z);
    }
    if (newOwner == g_currentPlayer) {
        UpdateSensorStamp(0);
    }
    // Shown once: the flag is set together with the message, and later invasions find it nonzero.
    // A conquest by spores neither shows the message nor uses up the flag.
    if (newOwner == g_currentPlayer && !bySpores && galaxy != nullptr &&
        galaxy->firstTimeEvents[kFirstTimeInvasion] == 0) {
        galaxy->firstTimeEvents[kFirstTimeInvasion] = 1;
        const char* image = RuntimeRand() % 2 == 0 ? "mini_invasion" : "mini_fleet";
        PopupHooks().QueueMiniEventMessage(image, GameString("EventScreen", "FirstInvasion"));
    }
    if (oldCivAlive) {
        // The count is taken after HandOver, so the lost planet is no longer in it when the
        // elimination test follows.
        oldCiv->CountColonies();
        if (oldCiv->CheckEliminated()) {
            ReportConquestElimination(*oldCiv, newCiv);
        }
    }
    FinishOwnerChange(oldCiv, oldOwner, wasHomeworld);
    Notify(kNoticeInfoChanged);
}

void classPlanet::ReportConquestElimination(const classCivilization& oldCiv, classCivilization* newCiv) {
    // Without a conqueror there is neither a message nor anyone to credit.
    if (newCiv == nullptr) {
        return;
    }
    const std::string oldName = oldCiv.displayName;
    std::string text;
    FormatString(text, GameString("EventScreen", "Event_PlayerDies"), oldName, std::string(newCiv->displayName), m_name,
                 oldName);
    PopupHooks().QueueMiniEventMessage("mini_meanwhile_dogfight", text);
    ++newCiv->civsEliminated;
}

void classPlanet::DestroyByTerrorStar(int32_t attacker) {
    classGalaxy* galaxy = GetGalaxy();
    const int32_t oldOwner = m_owner;
    if (galaxy != nullptr) {
        galaxy->zocDirty = 1;
    }
    if (m_sectorMapper != nullptr) {
        m_sectorMapper->SetZocDirty(1);
        m_sectorMapper->SetDistanceDirty(1, oldOwner);
    }
    // A reference to the slot, so the assignment empties the slot itself. No owner is spared: the
    // attacker's own ships in orbit are destroyed too.
    for (classStarShip*& ship : m_orbitSlots) {
        if (ship != nullptr) {
            ship->SetDestroyed(1);
            ship = nullptr;
        }
    }
    for (int32_t slot = 0; galaxy != nullptr && slot < kMaxCivs; ++slot) {
        if (classCivilization* civ = galaxy->GetCivilization(slot)) {
            civ->ForgetPlanet(this);
        }
    }
    classColony* dying = GetColony();
    if (galaxy != nullptr) {
        galaxy->CancelOrdersToPlanet(this);
        // No ship keeps the colony that is about to go as its home: those that had it get another
        // of their owner's (the dying one no longer counts as the owner's).
        std::vector<classStarShip*> homeless;
        // Collecting and reassigning are separate passes. The dying colony gets owner -1 in
        // between, and without that step AssignHomeColony could hand a ship the very colony that
        // is about to be deleted.
        for (QVLinkedList* node = galaxy->shipList; node != nullptr && dying != nullptr; node = node->GetNext()) {
            auto* ship = static_cast<classStarShip*>(node);
            if (ship->pHomeColony == dying) {
                ship->pHomeColony = nullptr;
                homeless.push_back(ship);
            }
        }
        if (dying != nullptr) {
            dying->owner = -1;
        }
        for (classStarShip* ship : homeless) {
            galaxy->AssignHomeColony(ship);
        }
    }
    if (classColony* colony = GetColony()) {
        colony->SetPopulation(0);
        if (galaxy != nullptr) {
            // The galaxy's table is indexed by planet id. The entry is cleared before the delete,
            // so that no lookup returns a dangling pointer afterwards.
            galaxy->colonies[static_cast<size_t>(m_id)] = nullptr;
        }
        colony->owner = -1;
        delete colony;
        m_colonised = 0;
    }
    if (m_sectorMapper != nullptr) {
        m_sectorMapper->RemovePlanet(this);
    }
    m_destroyed = 1;
    SetActive(0);
    SetOwner(-1);
    // Written directly and not through SetQuality, so no tiles are adjusted and no quality event
    // is logged for a planet that is gone.
    m_quality = 1;
    // Comes last because it counts the old owner's colonies, and this one must have disappeared by
    // then.
    ReportTerrorStarLoss(oldOwner, attacker);
}

void classPlanet::ReportTerrorStarLoss(int32_t oldOwner, int32_t attacker) {
    classCivilization* oldCiv = CivilizationInSlot(oldOwner);
    if (oldCiv == nullptr || oldCiv->IsDead()) {
        return;
    }
    oldCiv->CountColonies();
    if (!oldCiv->CheckEliminated()) {
        return;
    }
    classGalaxy* galaxy = GetGalaxy();
    // The human player struck its own last world: the game ends in that defeat.
    if (galaxy != nullptr && oldOwner == g_currentPlayer && attacker == oldOwner) {
        galaxy->terrorStarLossFlag = 1;
    }
    classCivilization* attackerCiv = CivilizationInSlot(attacker);
    // A civilization that wiped itself out earns no credit and no message; the same holds when the
    // attacker's slot has no civilization.
    if (attackerCiv == nullptr || attacker == oldOwner) {
        return;
    }
    const std::string oldName = oldCiv->displayName;
    std::string text;
    FormatString(text, GameString("EventScreen", "Event_PlayerDiesTerrorStar"), oldName,
                 std::string(attackerCiv->displayName), m_name, oldName);
    PopupHooks().QueueMiniEventMessage("mini_meanwhile_dogfight", text);
    ++attackerCiv->civsEliminated;
}

// ---------------------------------------------------------------------------------------------
// Quality and usable tiles

void classPlanet::SetQuality(int32_t quality) {
    const int32_t old = m_quality;
    // The type follows the quality across zero, but the former type is not remembered: a toxic
    // planet that drops to 0 and later rises to 4 comes back as normal. A negative quality leaves
    // the type alone.
    if (quality == 0) {
        m_type = kPlanetNoTiles;
    } else if (quality > 0 && m_type == kPlanetNoTiles) {
        m_type = kPlanetNormal;
    }
    m_quality = quality;
    // Before the surface is generated there are no tiles to match, so only the number changes.
    if (m_surface && m_surface->IsGenerated()) {
        const int32_t kept = AdjustUsableTiles(quality - old);
        // Tiles that could not be closed hold the quality up. Say it falls from 6 to 1 and three
        // of the six usable tiles carry improvements that stay: five should close, three do, and
        // the quality ends at 3.
        if (kept > quality) {
            m_quality = kept;
        }
    }
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy != nullptr && galaxy->storyGenerator != nullptr) {
        auto* event = new CStoryEvent(kStoryQualityChanged, galaxy->turn, GetTileX(), GetTileY());
        event->AddPlayer(m_owner, -1);
        event->AddNumber(old, -1);
        // Logs the quality actually reached, which can be higher than the one asked for. The event
        // is written even when the quality did not change.
        event->AddNumber(m_quality, -1);
        event->AddNumber(m_id, -1);
        event->AddText(m_name, -1);
        LogStoryEvent(event);
    }
}

int32_t classPlanet::AdjustUsableTiles(int32_t n) {
    if (n == 0 || !m_surface) {
        return 0;
    }
    CPlanetSurface* surface = m_surface.Get();
    if (n > 0) {
        std::vector<SurfacePos> preferred;
        std::vector<SurfacePos> others;
        for (int32_t x = 0; x < kSurfaceColumns; ++x) {
            for (int32_t y = 0; y < kSurfaceRows; ++y) {
                const int32_t terrain = surface->GetTerrain(x, y);
                // Tiles already usable are no candidates, and neither are tiles with an
                // improvement on them.
                if (terrain == kTerrainUsable || surface->GetImprovement(x, y) != nullptr) {
                    continue;
                }
                (terrain == kTerrainEquatorialUnusable || terrain == kTerrainHighAltUnusable ? preferred : others)
                    .push_back({x, y});
            }
        }
        // Equatorial and high-altitude tiles are opened first, the other kinds once those run out.
        // Within each group the order is column by column, so the same surface gives the same
        // result.
        preferred.insert(preferred.end(), others.begin(), others.end());
        // Asking for more tiles than there are is allowed: with 3 candidates and n at 5, three are
        // opened and the rest of the request is dropped without notice.
        for (size_t i = 0; i < preferred.size() && i < static_cast<size_t>(n); ++i) {
            surface->SetTileLevel(preferred[i], 0);
            surface->SetTerrain(preferred[i].x, preferred[i].y, kTerrainUsable);
            ++m_freeTileCount;
        }
        return 0;
    }
    const int32_t wanted = -n;
    int32_t done = 0;
    auto makeUnusable = [&](SurfacePos pos) {
        surface->RemoveAgentAt(pos);
        surface->SetTileLevel(pos, -1);
        // Whatever the tile was before, it closes as equatorial terrain, which puts it among the
        // preferred ones if tiles are opened again later.
        surface->SetTerrain(pos.x, pos.y, kTerrainEquatorialUnusable);
        m_freeTileCount = std::max(m_freeTileCount - 1, 0);
        ++done;
    };
    // The first pass takes empty tiles, so improvements are touched only when those do not
    // suffice. Both loop conditions test the count, which ends the scan as soon as enough tiles
    // are closed.
    for (int32_t x = 0; x < kSurfaceColumns && done < wanted; ++x) {
        for (int32_t y = 0; y < kSurfaceRows && done < wanted; ++y) {
            if (surface->GetTerrain(x, y) == kTerrainUsable && surface->GetImprovement(x, y) == nullptr) {
                makeUnusable({x, y});
            }
        }
    }
    int32_t kept = 0;
    for (int32_t x = 0; x < kSurfaceColumns && done < wanted; ++x) {
        for (int32_t y = 0; y < kSurfaceRows && done < wanted; ++y) {
            IPlanetImprovement* improvement = surface->GetImprovement(x, y);
            if (surface->GetTerrain(x, y) != kTerrainUsable || improvement == nullptr) {
                continue;
            }
            std::string name;
            improvement->GetInternalName(name);
            // A super project must be finished to hold its tile; one still queued or under
            // construction does not. The basic starport holds its tile in any state.
            const bool stays =
                (improvement->GetType() == kImprovementSuperProject && improvement->GetState() == kImprovementBuilt) ||
                name == "BasicStarport";
            if (stays) {
                ++kept;
            } else {
                makeUnusable({x, y});
            }
        }
    }
    // Complete only if the second pass ran to its end. If enough tiles were closed earlier, the
    // count may be partial; when the empty tiles sufficed it is 0.
    return kept;
}

int32_t classPlanet::DestroyImprovementsPercent(int32_t percent, std::vector<std::string>& names) {
    percent = std::min(percent, 100);
    classColony* colony = GetColony();
    CPlanetSurface* surface = GetSurface();
    if (colony == nullptr || surface == nullptr) {
        return 0;
    }
    std::vector<CoreRef<IPlanetImprovement>> list;
    int32_t width = 0;
    int32_t height = 0;
    surface->GetSize(width, height);
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            if (IPlanetImprovement* improvement = surface->GetImprovement(x, y)) {
                list.emplace_back(improvement);
            }
        }
    }
    // A shuffle from the back: with four entries, the last swaps with one of four, the third with
    // one of three, the second with one of two. Lists of none or one need no step. Taking victims
    // from the end afterwards gives a random choice without repeats.
    for (size_t i = list.size(); i > 1; --i) {
        std::swap(list[i - 1], list[static_cast<size_t>(RuntimeRand()) % i]);
    }
    // Whole-number division rounds down: 30 percent of 7 gives 2. Above 50 percent at least one is
    // destroyed, so 60 percent of a single improvement gives 1 and not 0. The cut to the list size
    // comes after that, because an empty list must still end at 0.
    int32_t count = percent * static_cast<int32_t>(list.size()) / 100;
    if (percent > 50) {
        count = std::max(count, 1);
    }
    count = std::min(count, static_cast<int32_t>(list.size()));
    for (int32_t i = 0; i < count; ++i) {
        // Keeps the improvement alive through the iteration: its name and position are still read
        // after it has left the list, and its tile's reference goes at the end.
        CoreRef<IPlanetImprovement> victim = std::move(list.back());
        list.pop_back();
        // The effects are taken off the colony while the improvement still stands on its tile.
        // Names are appended, so what the caller already had in the list stays.
        colony->RemoveImprovementEffects(victim.Get());
        names.push_back(victim->GetDisplayName());
        surface->RemoveImprovementAt(victim->GetPosition());
    }
    return count;
}

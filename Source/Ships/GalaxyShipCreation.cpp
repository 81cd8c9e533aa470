// Ships the galaxy makes and unmakes: a new ship of a design for an owner, a colony ship turned
// into a colony, and the removal of a ship design or template with what refers to it.
#include "Galaxy/Galaxy.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Planets/Colony.h"
#include "Rules/CivilizationRules.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipCreationPlan.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Rules/Topics.h"
#include "Ships/StarShip.h"
#include "Turn/StoryGenerator.h"

#include <new>

namespace {
// The colony's speed bonus index that a ship built there may take.
constexpr int32_t kBuiltColonySpeedBonus = 15;
constexpr int32_t kStoryColonized = 86;
constexpr int32_t kFirstTimeColonize = 0;
// Computer civilizations below this alignment may find a better planet when settling.
constexpr int32_t kEvilLeaning = 40;

// Drops the caches the interface keeps of a design in a style and hands the owner's colonies off it.
void ForgetDesignFiles(const classShipTypes& design, ICivilizationRules* civ) {
    // Both cache names are built from the civilization's style prefix or race, so without one
    // there is nothing to look up.
    if (civ == nullptr) {
        return;
    }
    const char* prefix = GetShipStylePrefix(*civ);
    // This has to match the name the interface cached it under: prefix "Abc" and design "Scout"
    // give "Abc_Scout.shipcfg", and a null prefix gives "_Scout.shipcfg".
    const std::string config = FormatText("%s_%s.shipcfg", prefix ? prefix : "", design.name);
    if (InterfaceHooks().IsShipConfigCached(config)) {
        InterfaceHooks().DropCachedShipConfig(config);
    }
    std::string thumbnail;
    design.GetThumbnailPath(prefix, civ->Race().raceID, thumbnail);
    InterfaceHooks().ReleaseCachedTexture(thumbnail);
}
} // namespace

// A null design gives a ship without a planned name or thumbnail. An owner without a civilization
// still gets a linked ship, but the style, hit point and move steps are skipped. Null is returned
// only when the allocation fails.
classStarShip* classGalaxy::CreateShip(const classShipTypes* design, int32_t owner, classPlanet* planet) {
    classCivilization* civ = GetCivilization(owner);
    auto* typed = const_cast<classShipTypes*>(design);
    classStarShip* ship = typed ? new (std::nothrow) classStarShip(typed) : new (std::nothrow) classStarShip();
    if (ship == nullptr) {
        return nullptr;
    }
    // Taken only after the allocation succeeded, and used for both the plan and the ship so that
    // the two agree.
    const int32_t id = nextShipId++;
    ShipCreationPlan plan;
    PlanShipCreation(design, owner, id, plan);
    ship->SetOwner(owner);
    ship->SetId(id);
    ship->SetSectorMapper(GetGlobalSectorMapper());
    ship->SetUniqueKey(plan.uniqueKey);
    ship->nCreationYear = plan.creationYear;
    if (design != nullptr) {
        ship->SetName(plan.name);
    }
    // A ship built at a colony calls that colony home; with no planet, or a planet without a
    // colony, AssignHomeColony has to find one.
    classColony* built = planet != nullptr ? planet->GetColony() : nullptr;
    if (built != nullptr) {
        ship->SetHomeColony(built);
    } else {
        AssignHomeColony(ship);
    }
    if (civ != nullptr && plan.owner != nullptr) {
        ship->pShipStyle = plan.style;
        ship->nModuleStyle = plan.moduleStyle;
        if (design != nullptr) {
            ship->SetThumbnailPath(plan.thumbnail);
        }
        ship->RestoreFullHitPoints();
        if (built != nullptr && ship->GetHomeColony() != nullptr) {
            ship->nColonySpeedBonusCap += built->GetAbilityBonus(kBuiltColonySpeedBonus);
        }
        // Moves are only raised here: a ship with 3 left and a total of 5 goes to 5, while one
        // with 6 left keeps them.
        if (ship->CalcTotalMoves() > ship->nMovesLeft) {
            ship->SetMovesLeft(ship->nTotalMoves);
        }
    }
    // The ship joins the list last, so code that walks shipList does not meet a half-prepared one.
    ship->AddToList(shipList);
    ShipLinked(ship);
    return ship;
}

// Settles the planet with the ship's cargo as its population and uses up the ship, which the
// caller must not touch after a non-null result. The planet id indexes the colonies array, so an
// id outside 0 to kMaxPlanets - 1 is refused before anything changes.
classColony* classGalaxy::ColonizePlanetWithShip(classPlanet* planet, classStarShip* ship) {
    if (planet == nullptr || ship == nullptr || planet->GetId() < 0 || planet->GetId() >= kMaxPlanets) {
        return nullptr;
    }
    const int32_t owner = ship->GetOwner();
    const int32_t id = planet->GetId();
    planet->SetOwner(owner);
    planet->SetColonised(1);
    zocDirty = 1;
    // A reference into the array, so the assignment below stores the new colony there. A colony
    // object already in the slot is reused without a Reset.
    classColony*& colony = colonies[static_cast<size_t>(id)];
    if (colony == nullptr) {
        colony = new classColony;
        colony->Reset();
    }
    colony->planetId = id;
    // The council's laws and the summaries name a colony by it.
    colony->colonyId = id;
    colony->SetOwner(owner);
    colony->AddPopulation(ship->nCargo);
    colony->SetPlanet(id);
    colony->SetAcquisition(turn, kAcquiredColonised, -1);

    classStar* star =
        planet->GetStarId() >= 0 && planet->GetStarId() < kMaxStars ? stars[planet->GetStarId()] : nullptr;
    if (star != nullptr) {
        // Only the orbit slot that holds this planet is marked as colonised, and the search stops
        // there.
        for (int32_t slot = 0; slot < kStarOrbitSlots; ++slot) {
            if (star->GetPlanetId(slot) == id) {
                star->SetColonisedId(slot, id);
                break;
            }
        }
        // This sits inside the star check, so a planet without a valid star skips the interface
        // and sensor updates.
        if (owner == g_currentPlayer) {
            InterfaceHooks().UpdatePlanetInPlanetShipList(planet, true);
            planet->UpdateSensorStamp(0);
        }
    }
    classCivilization* civ = GetCivilization(owner);
    ICivilizationRules* rules = CivilizationAt(owner);
    if (civ != nullptr) {
        // Raised before the first-time message below is considered: the first planet brings the
        // count to 1, which that check leaves out, so the message waits for a later colony.
        ++civ->planetCount;
        // One remainder in seven passes, and the bonus then grows by 0 to 32, so even a lucky
        // planet may gain nothing. It is set before the initial improvements are built.
        if (owner != g_currentPlayer && civ->alignmentScore < kEvilLeaning && RuntimeRand() % 7 == 3) {
            planet->SetBonus(kBonusUsableTiles, planet->GetBonus(kBonusUsableTiles) + RuntimeRand() % 33);
        }
    }
    planet->BuildInitialImprovements(0);
    NotifyOwnerPlanets(owner);
    if (campaign == nullptr && civ != nullptr && owner == g_currentPlayer && firstTimeEvents[kFirstTimeColonize] == 0 &&
        civ->planetCount != 1) {
        // This text is shown as it stands when no phrase is found or the phrase is empty.
        std::string text = "Phrase not Found: First_Time_Colonize";
        const int32_t race = rules ? rules->Race().raceID : civ->raceID;
        if (CTopicPhrase* phrase = FindConversationPhrase("First_Time_Colonize", -1, race, civ->alignmentScore)) {
            if (phrase->HasText()) {
                text = phrase->GetRandomText();
                if (rules != nullptr) {
                    ReplaceAllInString(text, "[YourEmpireName]", rules->Race().displayName.c_str());
                    ReplaceAllInString(text, "[YourShortCivName]", rules->Race().shortEmpireName.c_str());
                    ReplaceAllInString(text, "[YourLeaderName]", rules->Race().raceLeader.c_str());
                }
                ReplaceAllInString(text, "[PlanetName]", planet->GetName().c_str());
            }
        }
        PopupHooks().QueueMiniEventMessage("mini_colony", text);
        // Set once the message is queued, so it appears only once while the flag stands.
        firstTimeEvents[kFirstTimeColonize] = 1;
    }
    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        mapper->SetZocDirty(1);
        mapper->SetDistanceDirty(1, owner);
    }
    // The event reads the ship's cargo and name, so it must be recorded before the ship is emptied
    // and destroyed below.
    if (storyGenerator != nullptr) {
        auto* event = new CStoryEvent(kStoryColonized, turn, planet->GetTileX(), planet->GetTileY());
        event->AddPlayer(owner, -1);
        event->AddPlayer(GetZocOwner(planet->GetTileX(), planet->GetTileY()), -1);
        event->AddNumber(ship->nCargo, -1);
        event->AddNumber(planet->GetEffectiveQuality(), -1);
        event->AddText(ship->GetName(), -1);
        event->AddText(planet->GetName(), -1);
        if (star != nullptr) {
            event->AddText(star->GetName(), -1);
        }
        event->AddText(planet->GetSecondTerrainFile(), -1);
        storyGenerator->AddEvent(event);
    }
    // The cargo was already added to the colony as population, so the ship goes down empty.
    ship->nCargo = 0;
    ship->Destroy(0);
    if (civ != nullptr && civ->GetAlignment(false) == kAlignmentNeutral) {
        // A neutral civilization's new colony has every tile its terraforming reaches at once.
        colony->ApplyTerraformingLevel(civ->GetTerraformingLevel());
        DebugMessage("NEUTRAL ETHICAL ALIGNMENT BONUS - All Upgradeable Tiles Available Immediately");
    }
    return colony;
}

// Everything that refers to the design is released first, because those steps read its name and
// id; the delete must stay last. There is no check here for ships still using the design:
// DeleteUserDesign makes that check before it calls.
void classGalaxy::DeleteShipDesign(classShipTypes* design) {
    if (design == nullptr) {
        return;
    }
    ICivilizationRules* civ = FindCivilizationRulesByNameHash(static_cast<uint32_t>(design->ownerKey));
    // A user design whose key matches no civilization is treated as the current player's, so that
    // its cached files can still be found.
    if (civ == nullptr && design->userDefined) {
        civ = CurrentPlayerCivilization();
    }
    ForgetDesignFiles(*design, civ);
    design->RemoveFromList(shipTypes);
    // The design screens let go of their entries of the definition before it goes.
    InterfaceHooks().ForgetShipDesignComponent(design);
    if (const CComponentDef* component = GetComponentDef(design->name.c_str())) {
        RemoveComponentDef(component);
    }
    // Ships halfway through an upgrade to this design would otherwise finish with a type that is
    // gone. Those with no upgrade turns left to run are passed over, even if the id matches.
    for (QVLinkedList* node = shipList; node != nullptr; node = node->GetNext()) {
        auto* ship = static_cast<classStarShip*>(node);
        if (ship->nUpgradeTurns > 0 && ship->nUpgradeTypeID == design->designId) {
            ship->CancelUpgrade();
        }
    }
    delete design;
}

// Templates need less than designs: no component definition is removed and no upgrade cancelled.
// There is also no fallback to the current player, so a key that matches no civilization leaves
// the cached files alone.
void classGalaxy::DeleteShipTemplate(classShipTypes* shipTemplate) {
    if (shipTemplate == nullptr) {
        return;
    }
    ForgetDesignFiles(*shipTemplate, FindCivilizationRulesByNameHash(static_cast<uint32_t>(shipTemplate->ownerKey)));
    shipTemplate->RemoveFromList(shipTemplates);
    delete shipTemplate;
}

// What the ship rules ask of the galaxy around them: improvements and wonders, messages to the
// human player, story events and the turn drivers' records.
#include "Ships/ShipWorld.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Planets/PlanetImprovement.h"
#include "Planets/PlanetSurface.h"
#include "Turn/StoryGenerator.h"

namespace {
// The improvement's "F_AbilityFactor", 0 when it has none.
float AbilityFactorOf(IPlanetImprovement& improvement) {
    const float none = 0.0f;
    return improvement.GetFloat("F_AbilityFactor", &none);
}

// An improvement that stands on a planet surface with no espionage agent on its tile.
bool IsUndisturbed(IPlanetImprovement& improvement) {
    // An improvement without a surface counts as disturbed, so both callers answer false for it
    // just as they do when an agent stands on the tile.
    IPlanetSurface* surface = improvement.GetSurface();
    if (surface == nullptr) {
        return false;
    }
    const SurfacePos pos = improvement.GetPosition();
    return !surface->HasAgent(pos.x, pos.y);
}
} // namespace

// The factor is zeroed before the lookup, so every false answer leaves 0 behind. A true answer can
// carry 0 as well, so test the result and not the factor to learn whether the improvement stands.
// Agents on the tile play no part here.
bool FindPlanetImprovementFactor(classPlanet* planet, const char* name, float& factor) {
    factor = 0.0f;
    CPlanetSurface* surface = planet != nullptr ? planet->GetSurface() : nullptr;
    IPlanetImprovement* improvement = surface != nullptr ? surface->FindImprovement(name, kImprovementBuilt) : nullptr;
    if (improvement == nullptr) {
        return false;
    }
    factor = AbilityFactorOf(*improvement);
    return true;
}

bool FindUndisturbedOwnedImprovement(const classCivilization& civ, const char* name, float& factor) {
    factor = 0.0f;
    IPlanetImprovement* improvement = civ.FindOwnedObjectByName(name);
    // Only the one object the lookup returns is tested. When it is disturbed the answer is false
    // with factor 0, the same as for a civilization that owns none.
    if (improvement == nullptr || !IsUndisturbed(*improvement)) {
        return false;
    }
    factor = AbilityFactorOf(*improvement);
    return true;
}

bool FindOwnedTradeGoodValue(const classCivilization& civ, const char* name, int32_t& value) {
    value = 0;
    IPlanetImprovement* good = civ.FindOwnedTradeGoodByName(name);
    if (good == nullptr) {
        return false;
    }
    // A trade good is valued by its ability amount at index 0, a whole number, and not by
    // "F_AbilityFactor". No tile is looked at, so agents do not matter.
    value = good->GetAbilityAmount(0);
    return true;
}

bool OwnsUndisturbedWonder(const char* name, int32_t owner, float& factor) {
    factor = 0.0f;
    const classGalaxy* galaxy = GetGalaxy();
    // The null test on the name covers the lookup too: without a galaxy or a name the wonder is
    // null and the test below answers false.
    IPlanetImprovement* wonder = galaxy != nullptr && name != nullptr ? galaxy->FindGalacticWonder(name) : nullptr;
    if (wonder == nullptr || wonder->GetOwner() != owner || !IsUndisturbed(*wonder)) {
        return false;
    }
    factor = AbilityFactorOf(*wonder);
    return true;
}

int32_t ZoneOwnerAt(int32_t column, int32_t row) {
    const classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->GetZocOwner(column, row) : -1;
}

uint32_t DistanceFromTerritory(int32_t slot, int32_t column, int32_t row) {
    const classGalaxy* galaxy = GetGalaxy();
    // The cast turns a negative distance into a huge one: -1 becomes 4294967295, equal to the
    // UINT32_MAX given without a galaxy. A test for "within n tiles" therefore fails in both
    // cases, provided the caller compares without sign.
    return galaxy ? static_cast<uint32_t>(galaxy->GetDistanceFromCivilization(slot, column, row)) : UINT32_MAX;
}

std::string GameText(const char* section, const char* key) {
    return GameString(section, key);
}

std::string PlayerMessagePortrait() {
    return GetPlayerMessagePortrait();
}

void ShowPlayerMessage(const std::string& picture, const std::string& text) {
    // The false flag marks a message without a map position; the -1 coordinates only fill the
    // places that ShowPlayerMessageAt uses with a true flag.
    PopupHooks().QueueMessageBoxAt(picture, text, std::string(), false, -1.0f, -1.0f, 0.0f);
}

void ShowPlayerMessageAt(const std::string& picture, const std::string& text, const Vec3& position) {
    PopupHooks().QueueMessageBoxAt(picture, text, std::string(), true, position.x, position.y, position.z);
}

void TellOrbitDefended(const classPlanet& planet) {
    ShowPlayerMessageAt(PlayerMessagePortrait(),
                        FormatText(GameText("Dialog", "OrbitDefended").c_str(), planet.GetName()),
                        planet.GetPosition());
}

void RecordShipStory(int32_t storyId, const XRObject& at, std::initializer_list<int32_t> players,
                     std::initializer_list<int32_t> numbers, std::initializer_list<std::string> texts) {
    // Copies the numbers into a vector so that both forms build their event in one place.
    RecordShipStoryList(storyId, at, players, std::vector<int32_t>(numbers), texts);
}

void RecordShipStoryList(int32_t storyId, const XRObject& at, std::initializer_list<int32_t> players,
                         const std::vector<int32_t>& numbers, std::initializer_list<std::string> texts) {
    classGalaxy* galaxy = GetGalaxy();
    // Tested before the event is allocated, so nothing has to be released when no story is kept.
    if (galaxy == nullptr || galaxy->storyGenerator == nullptr) {
        return;
    }
    // The event is stamped with the current turn and the object's tile as they are now. Its lists
    // are filled in the caller's order, and the raw pointer then goes to the story generator; it
    // is not deleted here.
    auto* event = new CStoryEvent(storyId, galaxy->turn, at.GetTileX(), at.GetTileY());
    for (int32_t player : players) {
        event->AddPlayer(player, -1);
    }
    for (int32_t number : numbers) {
        event->AddNumber(number, -1);
    }
    for (const std::string& text : texts) {
        event->AddText(text, -1);
    }
    galaxy->storyGenerator->AddEvent(event);
}

void NoteStrongestShip(classCivilization* civ, classStarShip* ship) {
    if (civ != nullptr && ship != nullptr) {
        civ->OfferPowerfulShip(*ship);
    }
}

void SetCivilizationRange(int32_t slot, int32_t range) {
    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        // The slot picks the distance layer, so a value outside 0 to kDistanceLayers - 1 is
        // dropped. Note that the mapper takes the range first and the slot second, the reverse of
        // this function.
        if (slot >= 0 && slot < kDistanceLayers) {
            mapper->SetDistanceRadius(range, slot);
        }
    }
}

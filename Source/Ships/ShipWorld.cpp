// What the ship rules ask of the galaxy around them: improvements and wonders, messages to the
// human player, story events and the turn drivers' records.
#include "Ships/ShipWorld.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Turn/StoryGenerator.h"

bool FindPlanetImprovementFactor(classPlanet* planet, const char* name, float& factor) {
    factor = 0.0f;
    // Placed improvements and their records come with the planet surfaces; a surface holds none
    // until then, so no planet answers an improvement.
    (void)planet;
    (void)name;
    return false;
}

bool FindUndisturbedOwnedImprovement(const classCivilization& civ, const char* name, float& factor) {
    factor = 0.0f;
    (void)civ;
    (void)name;
    return false;
}

bool FindOwnedTradeGoodValue(const classCivilization& civ, const char* name, int32_t& value) {
    value = 0;
    (void)civ;
    (void)name;
    return false;
}

bool OwnsUndisturbedWonder(const char* name, int32_t owner, float& factor) {
    factor = 0.0f;
    (void)name;
    (void)owner;
    return false;
}

int32_t ZoneOwnerAt(int32_t column, int32_t row) {
    const classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->GetZocOwner(column, row) : -1;
}

uint32_t DistanceFromTerritory(int32_t slot, int32_t column, int32_t row) {
    const classGalaxy* galaxy = GetGalaxy();
    return galaxy ? static_cast<uint32_t>(galaxy->GetDistanceFromCivilization(slot, column, row)) : UINT32_MAX;
}

std::string GameText(const char* section, const char* key) {
    return GameString(section, key);
}

std::string PlayerMessagePortrait() {
    return GetPlayerMessagePortrait();
}

void ShowPlayerMessage(const std::string& picture, const std::string& text) {
    PopupHooks().QueueMessageBoxAt(picture, text, std::string(), false, -1.0f, -1.0f, 0.0f);
}

void ShowPlayerMessageAt(const std::string& picture, const std::string& text, const Vec3& position) {
    PopupHooks().QueueMessageBoxAt(picture, text, std::string(), true, position.x, position.y, position.z);
}

void RecordShipStory(int32_t storyId, const XRObject& at, std::initializer_list<int32_t> players,
                     std::initializer_list<int32_t> numbers, std::initializer_list<std::string> texts) {
    RecordShipStoryList(storyId, at, players, std::vector<int32_t>(numbers), texts);
}

void RecordShipStoryList(int32_t storyId, const XRObject& at, std::initializer_list<int32_t> players,
                         const std::vector<int32_t>& numbers, std::initializer_list<std::string> texts) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || galaxy->storyGenerator == nullptr) {
        return;
    }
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
        if (slot >= 0 && slot < kDistanceLayers) {
            mapper->SetDistanceRadius(range, slot);
        }
    }
}

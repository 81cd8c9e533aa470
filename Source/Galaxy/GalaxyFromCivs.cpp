// classGalaxy: AddCivilizationStat and ShowMapMessage (borrowed for the civilizations).
#include "Galaxy/Galaxy.h"

#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"

// Adds an amount to one of a civilization's summary counters, chosen by kind, and passes map
// messages to the popup hooks. A slot out of range, an empty slot or an unlisted kind changes
// nothing.
void classGalaxy::AddCivilizationStat(int32_t slot, int32_t kind, int32_t amount) {
    classCivilization* civ = slot >= 0 && slot < kMaxCivs ? civs[static_cast<size_t>(slot)] : nullptr;
    if (civ == nullptr) {
        return;
    }
    SummaryRecords& s = civ->summaryRecords;
    switch (kind) {
    case 10:
        // The sum is cast to 16 bits before it is stored.
        s.techsResearched = static_cast<int16_t>(s.techsResearched + amount);
        break;
    case 11:
        s.techsStolen = static_cast<int16_t>(s.techsStolen + amount);
        break;
    case 20:
        s.enemyShipsDestroyed += amount;
        break;
    case 21:
        s.ownShipsDestroyed += amount;
        break;
    case 23:
        s.soldiersKilled += amount;
        break;
    default:
        break;
    }
}

void classGalaxy::ShowMapMessage(const std::string& picture, const std::string& message, const std::string& extra,
                                 float x, float y, float z) {
    // Only x and y both at -1 mean no position: x = -1, y = 3 still counts as one, and z is not
    // tested.
    const bool hasPosition = x != -1.0f || y != -1.0f;
    PopupHooks().QueueMessageBoxAt(picture, message, extra, hasPosition, x, y, z);
}

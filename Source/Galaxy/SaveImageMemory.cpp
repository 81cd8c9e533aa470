// The size a saved image of the galaxy is likely to take, and its memory made ahead.
#include "Galaxy/Galaxy.h"

#include "Foundation/LargePages.h"
#include "Foundation/QVLinkedList.h"

#include <algorithm>

// From the images that make up most of a save: the definitions, the planets, the civilizations
// (their records and sampled histories) and the ships. The sizes are those of turn-200 games on
// the largest galaxy, a little on the high side; a short guess costs one growth, a long one pages
// the save never touches.
uint32_t classGalaxy::EstimateSaveBytes() const {
    constexpr uint64_t kDefinitionsBytes = 1048576;
    constexpr uint64_t kPlanetBytes = 1536;
    constexpr uint64_t kCivilizationBytes = 139264;
    constexpr uint64_t kShipBytes = 2048;
    constexpr uint64_t kMostBytes = 256u * 1048576u;
    uint64_t civilizations = 0;
    for (const classCivilization* civ : civs) {
        civilizations += civ != nullptr ? 1 : 0;
    }
    uint64_t ships = 0;
    for (const QVLinkedList* node = shipList; node != nullptr; node = node->GetNext()) {
        ++ships;
    }
    const uint64_t planets = static_cast<uint64_t>(std::max(planetCount, 0));
    const uint64_t bytes =
        kDefinitionsBytes + planets * kPlanetBytes + civilizations * kCivilizationBytes + ships * kShipBytes;
    return static_cast<uint32_t>(std::min(bytes, kMostBytes));
}

void classGalaxy::PrepareSaveImageMemory() const {
    // The image's block also holds room to align its start to a disk block and the memory pool's
    // guard bytes; a quarter more leaves room for the game to grow before its first save.
    constexpr uint64_t kBlockExtra = 8192;
    const uint64_t estimate = EstimateSaveBytes();
    largepages::PrepareAhead(static_cast<size_t>(estimate + estimate / 4 + kBlockExtra));
}

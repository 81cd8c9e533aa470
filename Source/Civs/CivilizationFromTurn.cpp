// The civilization's culture share, read by the turn engine.
#include "Civs/Civilization.h"

#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/ZocMap.h"

void classCivilization::UpdateCultureShare() {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        cultureShare = 0;
        return;
    }
    const CZocMap& zoc = mapper->GetZocMap();
    const int64_t across = zoc.GetTilesAcross();
    const int64_t down = zoc.GetTilesDown();
    if (across <= 0 || down <= 0) {
        cultureShare = 0;
        return;
    }
    int64_t own = 0;
    for (int32_t row = 0; row < down; ++row) {
        for (int32_t column = 0; column < across; ++column) {
            own += zoc.GetOwner(column, row) == slotIndex ? 1 : 0;
        }
    }
    cultureShare = static_cast<int32_t>(own * 100 / (across * down));
}

// The territory laid over the sector map: the zone-of-control rebuild from the planets and
// starbases of the living major civilizations, and the distance layers built from its sources.
#include "Galaxy/SectorMapper.h"

#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"

#include <cmath>

void CSectorMapper::RebuildDistance(int32_t civIndex) {
    if (civIndex == -1) {
        m_distanceGrid.RebuildDirtyLayers(&m_zocMap, m_distanceLayerFlags.data());
        m_distanceLayerFlags.fill(0);
        m_distanceDirty = 0;
        return;
    }
    if (civIndex < 0 || civIndex >= kDistanceLayers || m_distanceLayerFlags[static_cast<size_t>(civIndex)] == 0) {
        return;
    }
    m_distanceGrid.RebuildLayer(&m_zocMap, civIndex);
    m_distanceLayerFlags[static_cast<size_t>(civIndex)] = 0;
    m_distanceDirty = 0;
    for (int32_t layer = 0; layer < kDistanceLayers; ++layer) {
        if (m_distanceLayerFlags[static_cast<size_t>(layer)] != 0) {
            m_distanceDirty = 1;
        }
    }
}

void CSectorMapper::SetDistanceRadius(int32_t radius, int32_t layer) {
    m_distanceGrid.SetRadius(radius, layer);
}

// The zones of control on the map: one band per outline of every civilization, rebuilt whenever
// the zone-of-control map is, and masked by the current player's fog of war.
#include "Civs/GameView.h"
#include "MapView/3DWindow.h"

#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/ZocMap.h"
#include "Graphics/ZOCGraphic.h"

#include "Rendra/Scene.h"

void C3DWindow::RebuildZoneOfControl(const CZocMap* zones) {
    ReleaseNodeList(m_zocNodes);
    const classGalaxy* galaxy = GameView::Galaxy();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (zones == nullptr || galaxy == nullptr || m_scene == nullptr) {
        return;
    }
    for (int32_t slot = 0; slot < kZocLayers; ++slot) {
        const classCivilization* civ = GameView::Civ(slot);
        if (civ == nullptr) {
            continue;
        }
        for (const Polyline& outline : zones->GetOutlines(slot)) {
            auto* band = new CZOCGraphic();
            band->AddRef();
            band->Build(outline, civ->sectorColor != 0 ? civ->sectorColor : civ->raceColor, slot != g_currentPlayer);
            band->UpdateVisibility(mapper != nullptr ? &mapper->GetSensorGrid() : nullptr);
            band->Init(m_scene);
            m_zocNodes.push_back(band);
            m_scene->AddNode(band);
        }
    }
}

void C3DWindow::MaskZonesOfControl() {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    for (ISceneNode* node : m_zocNodes) {
        static_cast<CZOCGraphic*>(node)->UpdateVisibility(mapper != nullptr ? &mapper->GetSensorGrid() : nullptr);
    }
}

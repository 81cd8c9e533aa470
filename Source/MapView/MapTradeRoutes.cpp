// The trade routes of every civilization drawn on the map as ribbons, rebuilt when the model
// reports a route gone and shown or hidden by the options. A route's line is the root's child
// named "Trade Route <slot> <index>"; the view keeps which routes have one.
#include "Civs/GameView.h"
#include "MapView/3DWindow.h"

#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Graphics/TradeRouteGraphic.h"
#include "Ships/TradeRoute.h"

#include "Rendra/Scene.h"

#include <cstdio>
#include <string>

namespace {

std::string TradeRouteNodeName(int32_t slot, int32_t index) {
    char name[48];
    std::snprintf(name, sizeof(name), "Trade Route %d %d", slot, index);
    return name;
}

// The civilization of a slot that exists and lives; null for a slot out of range.
const classCivilization* LivingCivilization(int32_t slot) {
    if (slot < 0 || slot >= kMaxCivs) {
        return nullptr;
    }
    const classCivilization* civ = GameView::Civ(slot);
    return civ != nullptr && !civ->IsDead() ? civ : nullptr;
}

} // namespace

bool C3DWindow::CreateTradeRouteGraphic(classTradeRoute* route, int32_t slot, int32_t index, uint32_t argb) {
    if (route == nullptr || route->source == nullptr || route->destination == nullptr || m_scene == nullptr) {
        return false;
    }
    Polyline points;
    const int32_t found = BuildRoutePolyline(points, route->source->GetTileX(), route->source->GetTileY(),
                                             route->destination->GetTileX(), route->destination->GetTileY());
    if (found < 0 || points.empty()) {
        return false;
    }
    auto* line = new CTradeRouteGraphic();
    line->AddRef();
    line->SetRoute(points, argb);
    line->Init(m_scene);
    const std::string name = TradeRouteNodeName(slot, index);
    line->SetName(name.c_str());
    line->SetHidden(!MapViewDisplaySettings().showTradeRouteLines);
    m_scene->AddNode(line);
    line->Release();
    m_tradeRouteLines.insert({slot, index});
    return true;
}

void C3DWindow::RemoveTradeRouteLine(int32_t slot, int32_t index) {
    m_tradeRouteLines.erase({slot, index});
    if (m_scene == nullptr) {
        return;
    }
    const std::string name = TradeRouteNodeName(slot, index);
    if (ISceneNode* node = m_scene->GetRoot()->FindChild(name.c_str())) {
        m_scene->GetRoot()->RemoveChild(node);
    }
}

void C3DWindow::RebuildTradeRoute(int32_t slot, int32_t index) {
    // Both numbers come from senders outside the view: a slot or index out of range finds nothing.
    const classCivilization* civ = LivingCivilization(slot);
    classTradeRoute* route = civ != nullptr ? civ->GetTradeRoute(index) : nullptr;
    if (route == nullptr) {
        if (index >= 0) {
            RemoveTradeRouteLine(slot, index);
        }
        return;
    }
    RemoveTradeRouteLine(slot, index);
    if (route->IsEstablished()) {
        CreateTradeRouteGraphic(route, slot, index, civ->raceColor);
    }
}

void C3DWindow::BuildTradeRoutes() {
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        const classCivilization* civ = LivingCivilization(slot);
        if (civ == nullptr) {
            continue;
        }
        for (int32_t index = 0; index < kTradeRouteSlots; ++index) {
            classTradeRoute* route = civ->GetTradeRoute(index);
            if (route != nullptr && route->IsEstablished()) {
                CreateTradeRouteGraphic(route, slot, index, civ->raceColor);
            }
        }
    }
}

void C3DWindow::SetTradeRouteLinesHidden(bool hide) {
    if (m_scene == nullptr) {
        return;
    }
    for (const auto& [slot, index] : m_tradeRouteLines) {
        const std::string name = TradeRouteNodeName(slot, index);
        if (ISceneNode* node = m_scene->GetRoot()->FindChild(name.c_str())) {
            node->SetHidden(hide);
        }
    }
}

// A trade route on the galaxy map: a translucent ribbon ten units wide along a path of tiles
// between two planets, its corners rounded, drawn in world coordinates whatever its parents.
#pragma once

#include "Galaxy/Polyline.h"

#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"
#include "Rendra/VertexRecords.h"

#include <cstdint>
#include <vector>

class CTradeRouteGraphic : public CSceneNode {
public:
    CTradeRouteGraphic() = default;
    ~CTradeRouteGraphic() override;

    // Loads "traderoute.png" (".dds" as the other extension) and keeps the scene.
    gfx::Result Init(IScene* scene);
    // The ribbon along the points (x, world z), in the colour's red, green and blue at alpha 0.1.
    gfx::Result SetRoute(const Polyline& points, uint32_t argb);

    gfx::Result FrameMove(float) override { return gfx::kOk; }
    gfx::Result PreRender(IScene* scene) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result PostRender(IScene* scene) override;
    gfx::Result InvalidateDeviceObjects(IScene*) override { return gfx::kOk; }
    gfx::Result RestoreDeviceObjects(IScene* scene) override { return Init(scene); }
    int GetPolyCount() override { return m_primitives; }

    const std::vector<LITCOLOREDVERTEX>& Vertices() const { return m_vertices; }

private:
    IScene* m_scene = nullptr;
    gfx::Texture* m_texture = nullptr;
    std::vector<LITCOLOREDVERTEX> m_vertices;
    int32_t m_primitives = 0;
    bool m_pushedLocal = false;
};

// The tile path between two tiles as points at the tiles' centres; the path finder's result, which
// is negative (and the output left alone) when there is no path or start and end are one tile.
int32_t BuildRoutePolyline(Polyline& out, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);

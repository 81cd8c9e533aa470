// A route on the galaxy map: a flat ribbon along the route's points, simplified, rounded at its
// corners and resampled, drawn additively in the route's colour with a pulse running along it
// (mode 0 a wave, 1 one bright pair per waypoint period, 2 a pair of bright pairs in every ten,
// 3 still and faint).
#pragma once

#include "Galaxy/Polyline.h"

#include "Rendra/SceneNode.h"
#include "Rendra/VertexRecords.h"

#include "Platform/Gfx/GfxTypes.h"

#include <vector>

class CAutoPilotGraphic : public CSceneNode {
public:
    CAutoPilotGraphic();

    gfx::Result FrameMove(float seconds) override;
    gfx::Result PreRender(IScene* scene) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override { return Init(scene); }
    int GetPolyCount() override { return m_primitives; }

    gfx::Result Init(IScene* scene) {
        m_scene = scene;
        return gfx::kOk;
    }
    // points: map points (x, z); colour ARGB; pointsPerTile sets the spacing 100 / pointsPerTile.
    void Build(const Polyline& points, uint32_t colour, float width, int32_t pointsPerTile, int32_t mode);

    const std::vector<LITCOLOREDVERTEX>& Vertices() const { return m_vertices; }
    int32_t GetPointCount() const { return m_points; }
    float GetClock() const { return m_clock; }

private:
    IScene* m_scene = nullptr;
    std::vector<LITCOLOREDVERTEX> m_vertices;
    gfx::Material m_material;
    int32_t m_primitives = 0;
    float m_clock = 0.0f;
    int32_t m_points = 0;
    float m_width = 10.0f;
    int32_t m_mode = 0;
    int32_t m_waypoints = 0;
};

class CSectorMapper;
// Tile centres of the mapper's path from one tile to another ((x + 0.5) x 100, (y + 0.5) x 100);
// the path finder's result, the points replaced only when it is not negative.
int32_t BuildRoutePoints(CSectorMapper& mapper, Polyline& out, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);

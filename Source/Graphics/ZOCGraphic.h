// One territory outline of one civilization on the galaxy map: a soft band in the civilization's
// colour, strongest at the border and fading to nothing 40 units inside it, hidden over tiles the
// current player never explored unless it is the player's own.
#pragma once

#include "Galaxy/Polyline.h"

#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"
#include "Rendra/VertexRecords.h"

#include <cstdint>
#include <vector>

class CSensorGrid;
class classStarShip;

class CZOCGraphic : public CSceneNode {
public:
    CZOCGraphic() = default;
    ~CZOCGraphic() override = default;

    // The band of a closed polygon of points (x, world z); colour 0x00RRGGBB.
    gfx::Result Build(const Polyline& points, uint32_t rgb, bool fogMasked);
    // Vertices on tiles never explored go transparent; explored outer vertices get the band colour
    // back. Nothing for a band that is not fog masked. A tile outside the grid counts as unexplored.
    void UpdateVisibility(const CSensorGrid* grid);
    gfx::Result Init(IScene* scene);

    gfx::Result PreRender(IScene* scene) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result PostRender(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override { return Init(scene); }
    int GetPolyCount() override { return m_primitives; }

    const std::vector<LITCOLOREDVERTEX>& Vertices() const { return m_vertices; }
    uint32_t BandColour() const { return m_bandColour; }

private:
    IScene* m_scene = nullptr;
    std::vector<LITCOLOREDVERTEX> m_vertices;
    int32_t m_primitives = 0;
    bool m_fogMasked = true;
    uint32_t m_bandColour = 0xFFFFFFFFu;
};

// The reach of a starbase, or of a ship that can build one: a slowly turning translucent disc with a
// dashed rim in the owner's colour, centred on the ship, drawn in the transparent pass.
class CZOCHighlightGraphic : public CSceneNode {
public:
    static constexpr int32_t kFanVertices = 61;
    static constexpr int32_t kRimVertices = 62;

    CZOCHighlightGraphic();
    ~CZOCHighlightGraphic() override = default;

    // Radius 850, or (range + 0.5) x 100 for a starbase with its record; fainter for a constructor.
    gfx::Result Build(const classStarShip* ship, bool constructor);
    gfx::Result Init(IScene* scene);
    float GetRadius() const { return m_radius; }

    gfx::Result FrameMove(float elapsedSeconds) override;
    gfx::Result PreRender(IScene* scene) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result PostRender(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override { return Init(scene); }
    int GetPolyCount() override { return m_disc.empty() ? 0 : 59 + 30; }

    const std::vector<LITCOLOREDVERTEX>& Disc() const { return m_disc; }
    const std::vector<LITCOLOREDVERTEX>& Rim() const { return m_rim; }

private:
    IScene* m_scene = nullptr;
    std::vector<LITCOLOREDVERTEX> m_disc;
    std::vector<LITCOLOREDVERTEX> m_rim;
    float m_radius = 0.0f;
    float m_clock = 0.0f;
};

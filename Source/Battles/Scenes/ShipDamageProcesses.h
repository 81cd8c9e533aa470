// Effect processes on a ship graphic: the damage effects a hit leaves on it, and its break-up
// when it dies (the mesh pieces drift apart while the graphic turns transparent).
#pragma once

#include "Battles/Scenes/ShipVolley.h"
#include "Battles/ObjectProcesses.h"
#include "Foundation/Process.h"
#include "Platform/Gfx/MathTypes.h"

#include <cstdint>
#include <vector>

class ISceneNode;
class classStarShip;

constexpr int32_t kApplyDamageProcessType = 18;
constexpr int32_t kShipBreakupProcessType = 16;
constexpr int32_t kMiningBaseBreakupProcessType = 49;

// Tells the fleet battle screen of the damage, then draws one damage effect per two points: the
// first at the given hardpoint when it is 0 or more, the rest at random hardpoints.
class CApplyDamageProcess : public CNodeProcess, public IObjectProcess {
public:
    bool RefersTo(const XRObject* object) const override;
    CApplyDamageProcess(IVolleyGraphics* graphics, classStarShip* ship, int32_t damage, int16_t hardpoint,
                        int32_t option, ISceneNode* node);
    void OnInitialize() override;
    int32_t GetDamage() const { return m_damage; }

private:
    IVolleyGraphics* m_graphics;
    classStarShip* m_ship;
    int32_t m_damage;
    int16_t m_hardpoint;
    int32_t m_option;
};

class CShipBreakupProcess : public CNodeProcess, public IObjectProcess {
public:
    bool RefersTo(const XRObject* object) const override;
    CShipBreakupProcess(IVolleyGraphics* graphics, classStarShip* ship, ISceneNode* node, float seconds,
                        int32_t option);
    // Rebuilds the pieces from the graphic (after a device reset the graphic rebuilds its frames).
    void CollectPieces();
    void OnInitialize() override;
    void OnUpdate(int32_t elapsedMs) override;
    void Kill() override;

    size_t GetPieceCount() const { return m_pieces.size(); }
    const std::vector<gfx::Vec3>& GetDirections() const { return m_directions; }

protected:
    // The mining base's break-up: no ship, and none of the ship graphic's own calls.
    CShipBreakupProcess(int32_t type, IVolleyGraphics* graphics, ISceneNode* node, float seconds);

private:
    void PreparePieces();
    void Step();

    bool m_shipGraphic = true;
    IVolleyGraphics* m_graphics;
    classStarShip* m_ship;
    int32_t m_option;
    std::vector<ShipGraphicPiece> m_pieces;
    std::vector<gfx::Vec3> m_directions;
    std::vector<gfx::Matrix> m_accumulated;
    float m_timeLeft;
    float m_totalTime;
    float m_stepClock = 0.0f;
    float m_stepInterval = 1.0f / 30.0f;
};

// A mining base's graphic breaking apart: its pieces drift as a ship's do, nothing else.
class CAsteroidFieldMiningBaseBreakupProcess : public CShipBreakupProcess {
public:
    CAsteroidFieldMiningBaseBreakupProcess(IVolleyGraphics* graphics, ISceneNode* node, float seconds)
        : CShipBreakupProcess(kMiningBaseBreakupProcessType, graphics, node, seconds) {}
};

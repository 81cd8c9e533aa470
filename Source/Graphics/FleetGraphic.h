// A fleet on the galaxy map: up to three member ship graphics as children, placed in a fleet
// formation, each bobbing gently on its own phase while the camera is close.
#pragma once

#include "Graphics/LitNode.h"

#include "Rendra/ColoredNode.h"
#include "Rendra/SceneNode.h"

inline constexpr CoreGuid IID_CFleetGraphic = CoreGuid::FromString("DF2CCE9D-B175-45E2-BDD6-92F548DD89F2");

class CFleetFormation;

class CFleetGraphic : public CSceneNode, public IColoredNode, public CLitNode {
public:
    CFleetGraphic();
    ~CFleetGraphic() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    gfx::Result FrameMove(float elapsedSeconds) override;
    // The members draw themselves as children.
    gfx::Result Render(IScene*) override { return gfx::kOk; }
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override;
    int GetPolyCount() override { return 0; }

    gfx::Result Init(IScene* scene);
    // Any member may be null; none (or no formation) changes nothing. One member keeps its size,
    // two or three are shrunk to 0.7.
    void SetMembers(ISceneNode* first, ISceneNode* second, ISceneNode* third);
    // The formation's first member; null without members or formation.
    ISceneNode* GetLeader() const;
    CFleetFormation* GetFormation() const { return m_formation; }
    float GetBobClock() const { return m_bobClock; }
    float GetBobPhase(int index) const { return m_bobPhases[index]; }

    // IColoredNode: three colours kept for callers; the members draw in their own.
    gfx::Result SetColor(int index, const gfx::Color* colour) override;
    gfx::Color* GetColor(int index, gfx::Color* out) override;
    int GetColorCount() override { return 3; }

private:
    CFleetFormation* m_formation = nullptr;
    float m_bobClock = 0.0f;
    float m_bobPhases[3] = {0.0f, 0.0f, 0.0f};
    IScene* m_scene = nullptr;
    gfx::Color m_colors[3];
};

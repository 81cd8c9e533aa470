// The formation of one fleet: a list of slots read from a ".fleet" file, each a position in the
// formation node's space, filled with the member ships' graphics in slot order. The formation
// only writes the members' positions; they stay children of whatever node holds them.
#pragma once

#include "Graphics/LitNode.h"

#include "Rendra/SceneNode.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class classStarShip;

inline constexpr CoreGuid IID_CFleetFormation = CoreGuid::FromString("5C3E0C41-8A7E-4F0B-9B7C-2E4AF1D6B3A8");

// The formation kinds the callers choose; each names a formation file.
enum FleetFormationType : int32_t {
    kFormationNone = 0,
    kFormationVee = 1,
    kFormationVee3 = 2,
    kFormationEchelon = 3,
    kFormationPyramid = 4,
    kFormationModPick = 5,
    kFormationRandom = 6,
    kFormationRanks = 7,
};

struct FleetFormationSlot {
    gfx::Vec3 position;
    ISceneNode* node = nullptr; // not counted: the caller keeps the member alive
    classStarShip* ship = nullptr;
    int32_t attribute1 = -1; // 0-based, -1 none
    int32_t attribute2 = -1;
};

class CFleetFormation : public CSceneNode, public CLitNode {
public:
    CFleetFormation() = default;
    ~CFleetFormation() override = default;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    gfx::Result FrameMove(float) override { return gfx::kOk; }
    gfx::Result Render(IScene*) override { return gfx::kOk; }
    gfx::Result InvalidateDeviceObjects(IScene*) override { return gfx::kOk; }
    gfx::Result RestoreDeviceObjects(IScene*) override { return gfx::kOk; }
    // Keeps the matrix's x translation besides setting it.
    gfx::Result SetLocalTransform(const gfx::Matrix* matrix) override;

    // Types 0 and 8 answer false and change nothing; any other empties the formation first.
    bool SetFormation(int32_t type);
    // Stores the type and loads its file; an unknown type is stored as 0 and answers false.
    bool SetFormationType(int32_t type);
    // The file of that name (without regard to case) in the process-wide formation list.
    bool LoadFormationByName(std::string_view name);
    bool LoadFromFile(const std::string& path);
    // Reads a formation from the text of a file; false (no slots) when it is malformed.
    bool LoadFromText(std::string_view text);

    // False without slots, when locked or full.
    bool AddShip(classStarShip* ship, ISceneNode* node);
    // Moves every placed member to its slot, as transformed by the formation's own matrix; the
    // members' rotation and scale are kept.
    void ApplyPositions();
    bool IsFull() const { return m_locked || m_placed == SlotCount(); }
    bool IsEmpty() const { return m_placed == 0; }
    void Lock() { m_locked = true; }
    bool IsLocked() const { return m_locked; }
    // Negates every slot's x.
    void Mirror();
    // Multiplies every slot position by the factors, then updates the extents.
    void Scale(float sx, float sy, float sz);
    void UpdateExtents();

    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    float GetDepth() const { return m_depth; }
    float GetMinX() const { return m_minX; }
    float GetMaxX() const { return m_maxX; }
    int32_t GetFormationType() const { return m_type; }
    uint32_t SlotCount() const { return static_cast<uint32_t>(m_slots.size()); }
    uint32_t PlacedCount() const { return m_placed; }
    const FleetFormationSlot* GetSlot(uint32_t index) const { return index < SlotCount() ? &m_slots[index] : nullptr; }
    classStarShip* GetShip(uint32_t index) const { return index < m_placed ? m_slots[index].ship : nullptr; }
    ISceneNode* GetShipNode(uint32_t index) const { return index < m_placed ? m_slots[index].node : nullptr; }
    // The first slot's node; null without slots.
    ISceneNode* GetLeaderNode() const { return m_slots.empty() ? nullptr : m_slots[0].node; }
    const gfx::Vec3& GetScale() const { return m_scale; }

    void SetFormationName(const std::string& name) { m_name = name; }
    const std::string& GetFormationName() const { return m_name; }
    void SetOwnerMark(int32_t mark) { m_ownerMark = mark; }
    int32_t GetOwnerMark() const { return m_ownerMark; }
    void SetDisplayMode(int32_t mode) { m_displayMode = mode; }
    int32_t GetDisplayMode() const { return m_displayMode; }
    float GetTranslationX() const { return m_translationX; }
    void ResetFormation();

    // The name under which the process-wide list holds a file picked at random (graphics stream);
    // "std_vee_3" when the list is empty.
    static std::string PickRandomFormationFile();

private:
    int32_t m_type = kFormationNone;
    uint32_t m_placed = 0;
    std::string m_name;
    std::vector<FleetFormationSlot> m_slots;
    float m_minX = 0, m_maxX = 0, m_width = 0;
    float m_minY = 0, m_maxY = 0, m_height = 0;
    float m_minZ = 0, m_maxZ = 0, m_depth = 0;
    gfx::Vec3 m_slotMin;
    gfx::Vec3 m_slotMax;
    gfx::Vec3 m_scale{1.0f, 1.0f, 1.0f};
    float m_translationX = 0.0f;
    float m_resetValue = 0.0f;
    bool m_locked = false;
    int32_t m_ownerMark = 0;
    int32_t m_displayMode = 0;
};

// Spreads the formation's slots for ships of the hull class (the class's display scale plus a
// quarter); an echelon of ships above medium size becomes a vee.
void ScaleFormationForHull(CFleetFormation& formation, int32_t hullClass);

// The battles' view of the real ship graphics: weapon and hardpoint frames of a CShipGraphic by
// their index in the model's frames (depth first), the weapon mounted at a frame, the model's
// frames and mesh pieces, transparency, damage effects (one damage indicator per ship graphic)
// shock waves, weapon fire graphics and defence spheres.
#pragma once

#include "Battles/Scenes/ShipVolley.h"

#include <map>
#include <memory>

class CShipDamageIndicator;
class CShipGraphic;

class CShipVolleyGraphics : public IVolleyGraphics {
public:
    CShipVolleyGraphics();
    ~CShipVolleyGraphics() override;

    void GetWeaponHardpoints(ISceneNode* node, int32_t weaponClass, std::vector<ShipGraphicFrame>& out) override;
    void GetHardpointFrames(ISceneNode* node, std::vector<ShipGraphicFrame>& out) override;
    const CComponentDef* GetMountedWeapon(ISceneNode* node, int32_t frameIndex) override;
    // "Defense_Sphere.x" of the weapons folder with the class's texture, at the size, under the
    // target's ship graphic; null when the target is not one or the sphere cannot be loaded.
    ISceneNode* CreateWeaponDefense(int32_t defenseClass, float size, classStarShip* target,
                                    ISceneNode* targetNode) override;

    bool IsShipGraphic(ISceneNode* node) override;
    void GetModelFrames(ISceneNode* node, std::vector<ShipGraphicFrame>& out) override;
    void GetMeshPieces(ISceneNode* node, std::vector<ShipGraphicPiece>& out) override;
    void SetTransparency(ISceneNode* node, float transparency) override;
    void AddDamageEffect(ISceneNode* node, int32_t hardpoint, int32_t option) override;
    void ClearDamageEffects(ISceneNode* node) override;
    ISceneNode* CreateShockWave(IScene* scene) override;
    ISceneNode* CreateNamedShockWave(IScene* scene, const char* model, const char* texture, float growth) override;
    // The weapon's animated model ("./gfx/weapons/"); null when it cannot be loaded.
    ISceneNode* CreateWeaponFireGraphic(IScene* scene, const std::string& model, bool fireFlag, int32_t startFrame,
                                        int32_t holdFrame, int32_t endFrame) override;

    // The ship a graphic shows, whose damage its effects follow (none: no effects). The node is
    // held (its address cannot pass to another graphic while it is remembered) and the ship known
    // by its id as well: an indicator whose ship has left the galaxy is forgotten when next asked for.
    void SetShipOfNode(ISceneNode* node, classStarShip* ship, IScene* scene);
    CShipDamageIndicator* GetDamageIndicator(ISceneNode* node);
    // The node remembered for the ship, or null.
    ISceneNode* FindNodeOfShip(const classStarShip* ship) const;
    // Forgets the node's indicator (its effects stay on the node), every indicator of the ship, or all.
    void ForgetNode(ISceneNode* node);
    void ForgetShip(const classStarShip* ship);
    void ForgetAll();
    // Forgets every indicator whose ship has left the galaxy.
    void ForgetDepartedShips();
    size_t GetIndicatorCount() const { return m_indicators.size(); }

    static CShipGraphic* AsShipGraphic(ISceneNode* node);

private:
    struct RememberedIndicator {
        std::unique_ptr<CShipDamageIndicator> indicator;
        ISceneNode* node = nullptr; // one reference
        const classStarShip* ship = nullptr;
        int32_t shipId = 0;
        RememberedIndicator() = default;
        RememberedIndicator(RememberedIndicator&& other) noexcept;
        RememberedIndicator& operator=(RememberedIndicator&& other) noexcept;
        ~RememberedIndicator();
    };
    static bool ShipStillPresent(const RememberedIndicator& entry);
    std::map<ISceneNode*, RememberedIndicator> m_indicators;
};

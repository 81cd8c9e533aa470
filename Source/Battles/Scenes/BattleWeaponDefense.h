// The weapon defence graphic as the battles' shots meet it: the impact search and the hits
// reached through the battles' defence interface.
#pragma once

#include "Battles/Scenes/WeaponShotEffect.h"

#include "Graphics/WeaponDefenseGraphic.h"

class CBattleWeaponDefense : public CWeaponDefense, public IWeaponDefense {
public:
    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    void HitTest(const gfx::Vec3& from, const gfx::Vec3& to, gfx::Vec3& worldPoint, gfx::Vec3& localPoint) override {
        FindImpact(from, to, &worldPoint, &localPoint);
    }
    void AddHit(const gfx::Vec3& localPoint) override { CWeaponDefense::AddHit(localPoint); }
};

// The defence texture of a weapon class: armour against guns (0), shields against beams (1),
// point defence against missiles (2); empty for any other class.
const char* DefenseTextureOfClass(int32_t weaponClass);

// A battle defence with one reference for the caller, made as CreateWeaponDefense makes one.
CBattleWeaponDefense* CreateBattleWeaponDefense(IScene* scene, const char* modelFile, const char* textureFile,
                                                float duration, float scale, XRObject* defended,
                                                ISceneNode* reference);

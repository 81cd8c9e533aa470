// The weapon fire graphic as the battles' fire processes drive it: the graphic's own operations
// reached through the battles' weapon-fire interface. The fire processes give the end of the
// animation as a time from the graphic's three frames (counted at 30 a second).
#pragma once

#include "Battles/Scenes/WeaponFireProcesses.h"

#include "Graphics/WeaponFireGraphic.h"

class CBattleWeaponFire : public CWeaponFire, public IWeaponFire {
public:
    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    void SetLength(float length) override { CWeaponFire::SetLength(length); }
    float GetLength() override { return CWeaponFire::GetLength(); }
    // A positive value is the animation's speed; 0 (no value given) keeps the graphic's own.
    void SetFireValue(float value) override;
    // Launch, impact and whole-shot frames.
    void GetFrameRange(int32_t& first, int32_t& last, int32_t& loop) override;
    // The animation time at which the fire ends.
    void SetStartTime(float seconds) override { SetEndTime(seconds); }
    bool IsFinished() override { return CWeaponFire::IsFinished(); }
    // A fraction of the model's own width (1 = as modelled); negative widths draw nothing across.
    void SetWidth(float width) override;
    // The option is the colour the model is drawn in (ARGB); the graphic builds itself again.
    void SetOption(int32_t option, IScene* scene) override;
};

// A battle weapon fire with one reference for the caller, made as CreateWeaponFire makes one.
CBattleWeaponFire* CreateBattleWeaponFire(IScene* scene, const char* modelFile, bool beam, int32_t launchFrame,
                                          int32_t impactFrame, int32_t frameCount);

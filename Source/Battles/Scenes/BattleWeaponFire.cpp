// The weapon fire graphic behind the battles' weapon-fire interface.
#include "Battles/Scenes/BattleWeaponFire.h"

#include <algorithm>
#include <cmath>
#include <new>

// Puts the battles' calls for speed, frames, width and colour into the form the underlying graphic
// takes, and makes the graphic for callers.
bool CBattleWeaponFire::QueryInterface(const CoreGuid& iid, void** out) {
    if (iid == IID_IWeaponFire) {
        return AnswerGraphicsInterface(this, static_cast<IWeaponFire*>(this), out);
    }
    return CWeaponFire::QueryInterface(iid, out);
}

void CBattleWeaponFire::SetFireValue(float value) {
    if (value > 0.0f) {
        SetSpeed(value);
    }
}

void CBattleWeaponFire::GetFrameRange(int32_t& first, int32_t& last, int32_t& loop) {
    GetFireInfo(&first, &last, &loop);
}

void CBattleWeaponFire::SetWidth(float width) {
    // The clamp comes before the unsigned cast, so a negative width gives 0 instead of wrapping;
    // 0.5 becomes 50 percent and 250 is held at 10000.
    SetWidthPercent(static_cast<uint32_t>(std::lround(std::clamp(width, 0.0f, 100.0f) * 100.0f)));
}

void CBattleWeaponFire::SetOption(int32_t option, IScene* scene) {
    // The colour is set before Init so that the rebuild uses it.
    SetRecolor(true, static_cast<uint32_t>(option));
    Init(scene);
}

CBattleWeaponFire* CreateBattleWeaponFire(IScene* scene, const char* modelFile, bool beam, int32_t launchFrame,
                                          int32_t impactFrame, int32_t frameCount) {
    auto* fire = new (std::nothrow) CBattleWeaponFire();
    if (fire == nullptr) {
        return nullptr;
    }
    fire->AddRef();
    fire->Prepare(scene, modelFile, beam, launchFrame, impactFrame, frameCount);
    return fire;
}

// The weapon defence graphic behind the battles' defence interface.
#include "Battles/Scenes/BattleWeaponDefense.h"

#include <new>

// Extends the graphic's interface query with the battles' defence interface, maps weapon classes
// to texture files and makes the graphic for callers.
bool CBattleWeaponDefense::QueryInterface(const CoreGuid& iid, void** out) {
    if (iid == IID_IWeaponDefense) {
        // The cast picks the IWeaponDefense base; with two bases its address can differ from this,
        // and the caller must get the interface's own.
        return AnswerGraphicsInterface(this, static_cast<IWeaponDefense*>(this), out);
    }
    return CWeaponDefense::QueryInterface(iid, out);
}

const char* DefenseTextureOfClass(int32_t weaponClass) {
    switch (weaponClass) {
    case 0:
        return "armor_texture.png";
    case 1:
        return "shield_texture.png";
    case 2:
        return "point_texture.png";
    default:
        return "";
    }
}

CBattleWeaponDefense* CreateBattleWeaponDefense(IScene* scene, const char* modelFile, const char* textureFile,
                                                float duration, float scale, XRObject* defended,
                                                ISceneNode* reference) {
    auto* defense = new (std::nothrow) CBattleWeaponDefense();
    if (defense == nullptr) {
        return nullptr;
    }
    // The caller's reference, given up with Release; a null return carries none.
    defense->AddRef();
    defense->Prepare(scene, modelFile, textureFile, duration, scale, defended, reference);
    return defense;
}

// The battle effect builders for explosions: an explosion billboard, and a ship's death (blasts
// over its model's frames, its break-up and fade, shock waves for a starbase, then its end).
// Each returns one process, often the head of a small chain, for the caller to attach or chain.
#pragma once

#include "Graphics/OrbitingGraphic.h"

#include "Foundation/Process.h"
#include "Platform/Gfx/MathTypes.h"
#include "Rendra/InterfaceIds.h"

#include <cstdint>
#include <string>

class IScene;
class ISceneNode;
class CAsteroidFieldMiningBase;
class IVolleyGraphics;
class classStarShip;

constexpr int32_t kExplosionImageCount = 13;
constexpr float kBlastSeconds = 1.66f;
constexpr uint32_t kDieAfterBreakupMs = 1500;

// "Exp_01.png" .. "Exp_13.png", drawn from the presentations' stream.
std::string RandomExplosionImage();
// "BATTLE_DEFAULT_EXPLOSION" or one of its five variants, drawn from the presentations' stream.
std::string RandomExplosionSound();

// An explosion strip from "./gfx/explosions/" (random image) where the node is: beside it under
// its parent with its matrix, or under the node itself. Hidden and paused until its process
// starts. The billboard is handed out with a reference when asked. Null when it cannot be made.
SmartPtr<CProcess> CreateExplosionBillboardProcess(IScene* scene, ISceneNode* node, float seconds, float width,
                                                   float height, ISceneNode** outBillboard = nullptr);

// The same for a moon: the billboard stands where the moon is on its orbit, and the moon's orbit
// stops. Without a parent the billboard goes under the moon itself.
SmartPtr<CProcess> CreateMoonExplosionProcess(IScene* scene, ISceneNode* moon, float seconds, float width, float height,
                                              ISceneNode** outBillboard = nullptr);

// A ship's death after the start delay. Without ShowExplosions, or for a node that is not a ship
// graphic, the plain step only: the ship destroyed (destroyShip) or, in a fleet battle, hidden and
// reported dead. Null without ship or node.
SmartPtr<CProcess> CreateShipDeathEffect(IVolleyGraphics* graphics, bool attachedToNode, IScene* scene,
                                         classStarShip* ship, ISceneNode* node, float startDelaySeconds,
                                         bool destroyShip, float fadeSeconds, bool onScreenTest);

// A mining base's end after the start time: blasts over its graphic's frames (the last with the
// base's explosion sound), its break-up and fade for the duration. Without ShowExplosions or for a
// node that is not a base graphic, the delay alone. Null without scene or node.
SmartPtr<CProcess> CreateMiningBaseExplosionEffect(IVolleyGraphics* graphics, IScene* scene,
                                                   CAsteroidFieldMiningBase* base, ISceneNode* baseNode,
                                                   float startSeconds, float seconds, bool onScreenTest);

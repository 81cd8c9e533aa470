// Explosion billboards and ship deaths.
#include "Battles/Scenes/ExplosionEffects.h"

#include "Battles/BattleProcesses.h"
#include "Battles/Scenes/EffectProcesses.h"
#include "Battles/Scenes/PresentationRandom.h"
#include "Battles/Scenes/ShipDamageProcesses.h"
#include "Battles/Scenes/ShipVolley.h"
#include "Core/ModelHooks.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Platform/Gfx/GfxMath.h"
#include "Rendra/BillboardQuad.h"
#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <numbers>
#include <vector>

namespace {
constexpr const char* kExplosionFolder = "./gfx/explosions/";
constexpr const char* kDefaultExplosionSound = "BATTLE_DEFAULT_EXPLOSION";
constexpr const char* kStarbaseExplosionSound = "BATTLE_STARBASE_EXPLOSION";
constexpr const char* kMiningBaseExplosionSound = "BATTLE_MININGBASE_EXPLOSION";
constexpr gfx::Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
constexpr float kFramesPerSecond = 30.0f;
constexpr float kShockWaveSeconds = 1.0f;
constexpr uint32_t kBreakupDelayMs = 2;
// Applies only to a starbase whose blasts are attached to its node; a starbase's blasts placed in
// world space keep scale 1.
constexpr float kStarbaseBlastScale = 14.0f;

// Negative times become 0 before the narrowing to unsigned; otherwise -1 would turn into
// 4294967295 ms, a wait of about 49 days. Null when the allocation fails, which callers have to
// check.
SmartPtr<CProcess> Delay(int64_t ms) {
    return SmartPtr<CProcess>(new (std::nothrow) CDelayProcess(static_cast<uint32_t>(std::max<int64_t>(ms, 0))));
}

// A delay followed by the given process; the process alone when the delay cannot be made.
SmartPtr<CProcess> After(int64_t ms, const SmartPtr<CProcess>& process) {
    SmartPtr<CProcess> head = Delay(ms);
    if (!head) {
        return process;
    }
    head->SetNext(process);
    return head;
}

// The fallback is used when there is no scene or the scene has no root, and it is not checked, so
// it must not be null then.
void AddUnder(IScene* scene, ISceneNode* fallback, ISceneNode* node) {
    ISceneNode* parent = scene != nullptr && scene->GetRoot() != nullptr ? scene->GetRoot() : fallback;
    parent->AddChild(node);
}

// The ship's plain end: destroyed, or hidden and reported dead in a fleet battle.
SmartPtr<CProcess> PlainDeath(classStarShip* ship, ISceneNode* node, bool destroyShip) {
    if (destroyShip) {
        SmartPtr<CProcess> destroy(new (std::nothrow) CDestroyShipProcess(ship));
        if (!destroy) {
            // Without a process to do it later, the ship is destroyed right here while the effect
            // is still being built, so that a casualty does not survive a failed allocation. The
            // caller then gets null and has nothing to chain.
            DestroyBattleCasualty(ship);
        }
        return destroy;
    }
    return SmartPtr<CProcess>(new (std::nothrow) CFleetShipDieProcess(node, ship->GetId(), false));
}

// The frames of the model shuffled; blast 0 sits at the model's origin, blast i at frame i (the
// last frame past the end).
gfx::Vec3 BlastPosition(const std::vector<ShipGraphicFrame>& frames, int32_t blast) {
    if (blast == 0 || frames.empty()) {
        return gfx::Vec3();
    }
    // The clamp matters for the mining base, whose blast count can exceed its frames: with 6
    // frames and 9 blasts, blasts 5 to 8 all sit at frame 5.
    return frames[std::min(static_cast<size_t>(blast), frames.size() - 1)].local;
}

int32_t BlastCount(size_t frameCount, bool simple) {
    if (simple) {
        return 1;
    }
    // Draws 4 to 9 blasts, capped by the number of frames so that a ship's blasts do not share
    // one: 7 drawn with 12 frames gives 7, with 5 frames gives 5. The simple setting returns
    // earlier and uses up no random number.
    const int32_t drawn = PresentationRand() % 6 + 4;
    // A model without frames still shows its one blast at the origin.
    return std::max<int32_t>(1, static_cast<size_t>(drawn) < frameCount ? drawn : static_cast<int32_t>(frameCount));
}

// Swaps from the back, each place with a random one at or before it. Blasts take the frames in
// list order, so this shuffle is what varies where they appear. Lists of none or one are left as
// they are.
void Shuffle(std::vector<ShipGraphicFrame>& frames) {
    for (size_t i = frames.size(); i > 1; --i) {
        std::swap(frames[i - 1], frames[static_cast<size_t>(PresentationRand()) % i]);
    }
}

// Combines the shift with the transform the billboard already has and does not replace it, so
// repeated calls on one billboard add up.
void Offset(ISceneNode* billboard, float x, float y, float z) {
    gfx::Matrix local;
    billboard->GetLocalTransform(&local);
    gfx::Matrix move;
    gfx::MatrixTranslation(&move, x, y, z);
    const gfx::Matrix moved = local * move;
    billboard->SetLocalTransform(&moved);
}

// What the building steps share. The pointers are borrowed: the composite belongs to the smart
// pointer in the creating function, which has to outlive this struct. The ship is null for a
// mining base, so code reached from there has to use the object in BlastKind.
struct DeathBuild {
    IVolleyGraphics* graphics;
    bool attached;
    IScene* scene;
    classStarShip* ship;
    ISceneNode* node;
    bool onScreenTest;
    CCompositeProcess* composite;
};

// How one set of blasts differs: a ship's death or a mining base's end.
struct BlastKind {
    XRObject* object;
    float scale;
    // The last blast's sound; null for a ship's random default explosion.
    const char* lastSound;
    // The mining base draws the size before the image.
    bool sizeFirst;
};

// One blast: its billboard and, behind a delay of t ms, its explosion (with the sound before the
// last one).
void AddBlast(const DeathBuild& b, const BlastKind& kind, const std::vector<ShipGraphicFrame>& frames, int32_t blast,
              bool last, int32_t t) {
    std::string image;
    float size = 0.0f;
    // Both branches draw the same two random values and differ only in their order, which decides
    // what size and image a given random sequence produces.
    if (kind.sizeFirst) {
        size = static_cast<float>(50 + PresentationRand() % 25);
        image = RandomExplosionImage();
    } else {
        image = RandomExplosionImage();
        size = static_cast<float>(50 + PresentationRand() % 25);
    }
    // The drawn size is 50 to 74. An attached starbase's last blast that draws 60 comes to 60 * 14
    // * 2 = 1680.
    size *= kind.scale;
    if (last) {
        size *= 2.0f;
    }
    gfx::Vec3 position = BlastPosition(frames, blast);
    // Has to agree with the choice of parent further down: an attached billboard becomes a child
    // of the node and keeps model coordinates, while one under the scene root needs world
    // coordinates.
    if (!b.attached) {
        gfx::Matrix world;
        b.node->GetWorldTransform(&world);
        gfx::Vec3TransformCoord(&position, &position, &world);
    }
    SmartPtr<CProcess> sound;
    if (last) {
        sound.Reset(new (std::nothrow)
                        CPlaySoundProcess(kind.lastSound != nullptr ? kind.lastSound : RandomExplosionSound(), 0));
    }
    ISceneNode* billboard = CreateBitstripBillboard(b.scene, position, kWhite, size, size, kExplosionFolder,
                                                    image.c_str(), kFramesPerSecond, false);
    // Without a billboard the whole blast is dropped, and for the last blast that includes its
    // sound.
    if (billboard == nullptr) {
        return;
    }
    // Kept hidden and paused until CExplosionProcess starts and undoes both; otherwise the
    // animation would be seen running during the delay.
    billboard->SetHidden(true);
    billboard->SetPaused(true);
    billboard->SetTransparent(true);
    if (PresentationRand() % 2 == 0) {
        Offset(billboard, -1.0f, 1.0f, 1.0f);
    }
    if (PresentationRand() % 2 == 0) {
        Offset(billboard, 1.0f, -1.0f, 1.0f);
    }
    if (PresentationRand() % 2 == 0) {
        Offset(billboard, PresentationRandomRange(0.4f, 1.0f), 1.0f, 1.0f);
    }
    if (PresentationRand() % 2 == 0) {
        Offset(billboard, 1.0f, PresentationRandomRange(0.4f, 1.0f), 1.0f);
    }
    if (b.attached) {
        b.node->AddChild(billboard);
    } else {
        AddUnder(b.scene, b.node, billboard);
    }
    SmartPtr<CProcess> explosion(new (std::nothrow)
                                     CExplosionProcess(billboard, kBlastSeconds, "", b.onScreenTest, kind.object));
    // The explosion process has taken its own reference, so the one from creation is given back.
    billboard->Release();
    if (!explosion) {
        return;
    }
    SmartPtr<CProcess> head = Delay(t);
    if (!head) {
        return;
    }
    // The last blast runs as delay, sound, explosion, so its sound starts when the delay ends and
    // not when the group does.
    if (sound) {
        head->SetNext(sound);
        sound->SetNext(explosion);
    } else {
        head->SetNext(explosion);
    }
    // Every blast is a chain of its own in the composite, which is why t counts from the group's
    // start and not from the blast before.
    b.composite->Attach(head);
}

// The blasts one after another, each rand() % 10 ms after the one before; answers when the last
// one starts (ms).
int32_t AddBlasts(const DeathBuild& b, const BlastKind& kind, const std::vector<ShipGraphicFrame>& frames,
                  int32_t blasts) {
    int32_t t = 0;
    int32_t lastBlastMs = 0;
    for (int32_t i = 0; i < blasts; ++i) {
        AddBlast(b, kind, frames, i, i == blasts - 1, t);
        // Remembers the start of the last blast without the gap drawn after it. Gaps of 3, 7, 0
        // and 5 for four blasts give starts at 0, 3, 10 and 10 ms, and the answer is 10, not 15.
        lastBlastMs = t;
        t += PresentationRand() % 10;
    }
    return lastBlastMs;
}

// One to four shock waves under the scene root, each turned at random about z, starting a little
// after the last blast.
void AddShockWaves(const DeathBuild& b, int32_t lastBlastMs) {
    if (b.graphics == nullptr) {
        return;
    }
    const auto count = static_cast<int32_t>(PresentationRandomRange(1.0f, 4.0f));
    for (int32_t i = 0; i < count; ++i) {
        ISceneNode* wave = b.graphics->CreateShockWave(b.scene);
        if (wave == nullptr) {
            continue;
        }
        wave->SetHidden(true);
        wave->SetPaused(true);
        gfx::Matrix turn;
        gfx::MatrixRotationZ(&turn, PresentationRandomRange(0.0f, std::numbers::pi_v<float>));
        gfx::Matrix world;
        // The node's world transform is read while the effect is being built, so a wave under the
        // scene root stays at that place even if the node moves afterwards.
        b.node->GetWorldTransform(&world);
        const gfx::Matrix placed = turn * world;
        wave->SetLocalTransform(&placed);
        AddUnder(b.scene, b.node, wave);
        SmartPtr<CProcess> explosion(new (std::nothrow)
                                         CExplosionProcess(wave, kShockWaveSeconds, "", b.onScreenTest, b.ship));
        wave->Release();
        // Counted from the group's start like the blasts: with the last blast at 27 ms a wave
        // starts between 77 and 377 ms, then shows for kShockWaveSeconds.
        const auto startMs = static_cast<int64_t>(lastBlastMs + PresentationRandomRange(50.0f, 350.0f));
        if (explosion) {
            b.composite->Attach(After(startMs, explosion));
        }
    }
}
} // namespace

std::string RandomExplosionImage() {
    char name[16];
    // Image numbers start at 1 and are padded to two digits, so a remainder of 6 gives Exp_07.png.
    std::snprintf(name, sizeof(name), "Exp_%02d.png", PresentationRand() % kExplosionImageCount + 1);
    return name;
}

// One of six names: variant 0 is the plain name, and 1 to 5 add a suffix, as in
// BATTLE_DEFAULT_EXPLOSION_3.
std::string RandomExplosionSound() {
    const int32_t variant = PresentationRand() % 6;
    if (variant == 0) {
        return kDefaultExplosionSound;
    }
    return std::string(kDefaultExplosionSound) + "_" + std::to_string(variant);
}

namespace {
// The explosion billboard beside a node: placed by `place` under the node's parent, else under the
// node itself; hidden and paused until its process starts.
template <typename Place>
SmartPtr<CProcess> ExplosionBesideNode(IScene* scene, ISceneNode* node, float seconds, float width, float height,
                                       ISceneNode** outBillboard, Place place) {
    // Cleared before anything can fail, so the caller finds null there on every path that makes no
    // explosion.
    if (outBillboard != nullptr) {
        *outBillboard = nullptr;
    }
    if (node == nullptr) {
        return SmartPtr<CProcess>();
    }
    const std::string image = RandomExplosionImage();
    ISceneNode* billboard = CreateBitstripBillboard(scene, gfx::Vec3(), kWhite, width, height, kExplosionFolder,
                                                    image.c_str(), kFramesPerSecond, false);
    if (billboard == nullptr) {
        return SmartPtr<CProcess>();
    }
    // The placing step runs only for a sibling, because it copies a transform relative to the
    // node's parent. A child of the node already inherits that transform and would have it applied
    // twice, so it stays at the node's origin.
    if (ISceneNode* parent = node->GetParent()) {
        parent->AddChild(billboard);
        place(billboard);
    } else {
        node->AddChild(billboard);
    }
    billboard->SetHidden(true);
    billboard->SetPaused(true);
    SmartPtr<CProcess> explosion(new (std::nothrow) CExplosionProcess(billboard, seconds, ""));
    if (!explosion) {
        // Takes the billboard out of its new parent again and gives back the creation reference,
        // so a failed explosion leaves nothing in the scene.
        TakeNodeOffScene(billboard);
        return explosion;
    }
    if (outBillboard != nullptr) {
        // The caller gets a reference of its own and has to release it; the billboard object then
        // outlasts the process, although the explosion still takes it out of the scene when it
        // ends.
        billboard->AddRef();
        *outBillboard = billboard;
    }
    billboard->Release();
    return explosion;
}
} // namespace

SmartPtr<CProcess> CreateExplosionBillboardProcess(IScene* scene, ISceneNode* node, float seconds, float width,
                                                   float height, ISceneNode** outBillboard) {
    return ExplosionBesideNode(scene, node, seconds, width, height, outBillboard, [node](ISceneNode* billboard) {
        gfx::Matrix local;
        node->GetLocalTransform(&local);
        billboard->SetLocalTransform(&local);
    });
}

SmartPtr<CProcess> CreateMoonExplosionProcess(IScene* scene, ISceneNode* moon, float seconds, float width, float height,
                                              ISceneNode** outBillboard) {
    return ExplosionBesideNode(scene, moon, seconds, width, height, outBillboard, [moon](ISceneNode* billboard) {
        // The moon's place on its orbit now; the orbit stops there while the moon blows up.
        IOrbitingGraphic* orbit = nullptr;
        gfx::Matrix place;
        if (moon->QueryInterface(IID_IOrbitingGraphic, reinterpret_cast<void**>(&orbit)) && orbit != nullptr) {
            orbit->GetOrbitMatrix(&place);
            orbit->Release();
        } else {
            moon->GetLocalTransform(&place);
        }
        billboard->SetLocalTransform(&place);
        // Happens while the effect is being built, before the returned process has started, so any
        // wait the caller puts in front of it also passes with the moon standing still.
        moon->SetPaused(true);
    });
}

// Builds a delay followed by a composite in which the blasts, the breakup, a starbase's shock
// waves and the fade run side by side. A ship to be destroyed goes after the whole composite; a
// fleet battle's ship is reported dead after its breakup. With explosions switched off or no
// composite available, the delay leads straight to the plain end. Null for a null ship or node, or
// when the delay cannot be made.
SmartPtr<CProcess> CreateShipDeathEffect(IVolleyGraphics* graphics, bool attachedToNode, IScene* scene,
                                         classStarShip* ship, ISceneNode* node, float startDelaySeconds,
                                         bool destroyShip, float fadeSeconds, bool onScreenTest) {
    if (ship == nullptr || node == nullptr) {
        return SmartPtr<CProcess>();
    }
    SmartPtr<CProcess> start = Delay(static_cast<int64_t>(std::max(startDelaySeconds, 0.0f) * 1000.0f));
    if (!start) {
        return start;
    }
    IniSettings& preferences = GameFolders().Preferences();
    const bool show = preferences.GetInt("GameOptions", "ShowExplosions", 1) != 0;
    SmartPtr<CProcess> group;
    if (show) {
        group.Reset(new (std::nothrow) CCompositeProcess(kCompositeProcessType));
    }
    // A node that is not a ship graphic has no frames to blast: it still gets its end.
    if (!group || graphics == nullptr || !graphics->IsShipGraphic(node)) {
        // PlainDeath can answer null after destroying the ship itself, in which case the delay is
        // returned alone.
        if (SmartPtr<CProcess> end = PlainDeath(ship, node, destroyShip)) {
            start->SetNext(end);
        }
        return start;
    }
    const bool simple = preferences.GetInt("GameOptions", "SimpleExplosions", 0) != 0;
    // The composite pointer stays valid because group holds the object until the end of this
    // function, and start takes it over after that.
    const DeathBuild build{
        graphics, attachedToNode, scene, ship, node, onScreenTest, static_cast<CCompositeProcess*>(group.Get())};

    std::vector<ShipGraphicFrame> frames;
    graphics->GetModelFrames(node, frames);
    Shuffle(frames);
    const int32_t blasts = BlastCount(frames.size(), simple);
    const bool starbase = ship->IsStarbase();
    // The larger blasts need both a starbase and attachment to the node, while the starbase sound
    // depends on the ship alone. A null sound makes AddBlast pick a random default one.
    const BlastKind kind{ship, starbase && attachedToNode ? kStarbaseBlastScale : 1.0f,
                         starbase ? kStarbaseExplosionSound : nullptr, false};
    const int32_t lastBlastMs = AddBlasts(build, kind, frames, blasts);

    SmartPtr<CProcess> breakup(new (std::nothrow)
                                   CShipBreakupProcess(graphics, ship, node, fadeSeconds, attachedToNode ? 1 : 0));
    if (breakup) {
        build.composite->Attach(After(kBreakupDelayMs, breakup));
    }
    // Comes after AddBlasts because the waves are timed from the last blast's start. The simple
    // setting leaves them out along with the extra blasts.
    if (starbase && !simple) {
        AddShockWaves(build, lastBlastMs);
    }
    // Uses the same duration as the breakup, so the model fades while it comes apart. The fade has
    // no delay and starts kBreakupDelayMs earlier.
    if (SmartPtr<CProcess> fade(new (std::nothrow) CFadeNodeProcess(node, fadeSeconds, false)); fade) {
        build.composite->Attach(fade);
    }
    if (destroyShip) {
        if (SmartPtr<CProcess> destroy = PlainDeath(ship, node, true)) {
            // Chained to the group and not to a member of it: the blasts and the breakup were
            // given the ship's pointer, so the ship has to exist until all of them have ended.
            group->SetNext(destroy);
        }
    } else if (breakup) {
        // Chained to the breakup, so the ship is hidden kDieAfterBreakupMs after that ends without
        // waiting for the rest of the group. The map view is told only when the effect is not
        // attached to the node.
        SmartPtr<CProcess> die(new (std::nothrow) CFleetShipDieProcess(node, ship->GetId(), !attachedToNode));
        if (die) {
            breakup->SetNext(After(kDieAfterBreakupMs, die));
        }
    }
    start->SetNext(group);
    return start;
}

// Builds the same delay and composite as a ship's death, but without shock waves and without a
// step that destroys the base, so removing it is left to the caller.
SmartPtr<CProcess> CreateMiningBaseExplosionEffect(IVolleyGraphics* graphics, IScene* scene,
                                                   CAsteroidFieldMiningBase* base, ISceneNode* baseNode,
                                                   float startSeconds, float seconds, bool onScreenTest) {
    if (scene == nullptr || baseNode == nullptr) {
        return SmartPtr<CProcess>();
    }
    SmartPtr<CProcess> start = Delay(static_cast<int64_t>(std::max(startSeconds, 0.0f) * 1000.0f));
    IniSettings& preferences = GameFolders().Preferences();
    // With explosions off, no graphics or a node that is no ship graphic, the bare delay is
    // returned, so a caller chaining onto it still gets the same wait.
    if (!start || preferences.GetInt("GameOptions", "ShowExplosions", 1) == 0 || graphics == nullptr ||
        !graphics->IsShipGraphic(baseNode)) {
        return start;
    }
    SmartPtr<CProcess> group(new (std::nothrow) CCompositeProcess(kCompositeProcessType));
    if (!group) {
        return start;
    }
    std::vector<ShipGraphicFrame> frames;
    graphics->GetModelFrames(baseNode, frames);
    Shuffle(frames);
    if (frames.empty()) {
        // A model without frames gets one at its origin, so the count below comes out as 1 and not
        // 0.
        frames.push_back({0, gfx::Vec3()});
    }
    int32_t blasts = 1;
    if (preferences.GetInt("GameOptions", "SimpleExplosions", 0) == 0) {
        const int32_t first = PresentationRand() % 6 + 4;
        // The first draw only decides whether the frame count is the limit; otherwise a second
        // draw gives the number. With 6 frames, a first draw of 7 gives 6 blasts, while 4 followed
        // by 9 gives 9, and BlastPosition puts the surplus at the last frame.
        blasts = first >= static_cast<int32_t>(frames.size()) ? static_cast<int32_t>(frames.size())
                                                              : PresentationRand() % 6 + 4;
    }
    // Not attached, so the blasts are placed in world space. There is no ship here; the base goes
    // in through BlastKind, and the on-screen test uses it.
    const DeathBuild build{
        graphics, false, scene, nullptr, baseNode, onScreenTest, static_cast<CCompositeProcess*>(group.Get())};
    AddBlasts(build, BlastKind{base, 1.0f, kMiningBaseExplosionSound, true}, frames, blasts);
    SmartPtr<CProcess> breakup(new (std::nothrow) CAsteroidFieldMiningBaseBreakupProcess(graphics, baseNode, seconds));
    if (breakup) {
        build.composite->Attach(After(kBreakupDelayMs, breakup));
    }
    if (SmartPtr<CProcess> fade(new (std::nothrow) CFadeNodeProcess(baseNode, seconds, false)); fade) {
        build.composite->Attach(fade);
    }
    // Linked once the group is complete; the delay then holds the group, and the caller only has
    // to keep the returned process.
    start->SetNext(group);
    return start;
}

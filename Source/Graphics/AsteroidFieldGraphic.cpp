// The asteroid field graphic.
#include "Graphics/AsteroidFieldGraphic.h"

#include "Rendra/BillboardQuad.h"
#include "Rendra/ParticleEmitter.h"

#include "Platform/Gfx/GfxMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The expanding mode's fade: alpha x e^(-rate x seconds).
constexpr float kExpandFadePerSecond = 1.4f;

constexpr float kFieldPi = 3.14159265f;

// (x, y, z) drawn z, then y, then x.
gfx::Vec3 DrawZyx(RuntimeRandom& random, float x0, float x1, float y0, float y1, float z0, float z1) {
    gfx::Vec3 p;
    // Three separate statements fix the order of the draws. As arguments of one constructor call
    // their order would be up to the compiler, and the same seed could give different fields.
    p.z = RandomRange(random, z0, z1);
    p.y = RandomRange(random, y0, y1);
    p.x = RandomRange(random, x0, x1);
    return p;
}

// Brings a coordinate that left the range of -65 to 65 back in from the opposite side: 70 becomes
// -60 and -80 becomes 50, while exactly 65 stays. It wraps once, which is enough up to 195 either
// way.
float WrapField(float v) {
    if (v > 65) {
        return v - 130;
    }
    if (v < -65) {
        return v + 130;
    }
    return v;
}

} // namespace

// Gives up the references that Build stored in the two lists, one for each entry.
CAsteroidFieldGraphic::~CAsteroidFieldGraphic() {
    for (CAsteroidGraphic* asteroid : m_asteroids) {
        asteroid->Release();
    }
    for (ISceneNode* cloud : m_clouds) {
        cloud->Release();
    }
}

bool CAsteroidFieldGraphic::QueryInterface(const CoreGuid& iid, void** out) {
    if (iid == IID_ILitNode) {
        return AnswerGraphicsInterface(this, static_cast<ILitNode*>(this), out);
    }
    if (iid == IID_IAsteroidFieldGraphic) {
        return AnswerGraphicsInterface(this, static_cast<IAsteroidFieldGraphic*>(this), out);
    }
    return CSceneNode::QueryInterface(iid, out);
}

// Rebuilds from the stored count, seed and light, so a Build made before there was a scene takes
// effect here.
gfx::Result CAsteroidFieldGraphic::Init(IScene* scene) {
    m_scene = scene;
    gfx::Vec3 light;
    GetLightDirection(&light);
    return Build(m_count, m_seed, light);
}

std::string CAsteroidFieldGraphic::DustCloudPicture(uint32_t draw) const {
    char texture[40];
    // The remainder picks one of four pictures, 0 to 3; a draw of 10 gives
    // "AsteroidDustCloud_2.png".
    std::snprintf(texture, sizeof(texture), "AsteroidDustCloud_%u.png", draw % 4);
    return texture;
}

// Each node leaves its parent before the field's reference is released, so it is still alive
// during RemoveChild. Build relies on this to avoid keeping the previous layout as children.
void CAsteroidFieldGraphic::ClearAsteroids() {
    for (CAsteroidGraphic* asteroid : m_asteroids) {
        if (ISceneNode* parent = asteroid->GetParent()) {
            parent->RemoveChild(asteroid);
        }
        asteroid->Release();
    }
    m_asteroids.clear();
    for (ISceneNode* cloud : m_clouds) {
        if (ISceneNode* parent = cloud->GetParent()) {
            parent->RemoveChild(cloud);
        }
        cloud->Release();
    }
    m_clouds.clear();
}

// Lays out the field: the first asteroid is the large main one near the middle, the others are
// small and moved away from it, and dust clouds follow. The numbers come from one generator
// started with the seed, so the order of the draws is part of the layout; adding, dropping or
// swapping one changes whatever is drawn after it. Without a scene the arguments are merely stored
// for Init.
gfx::Result CAsteroidFieldGraphic::Build(int count, int seed, const gfx::Vec3& lightDirection) {
    m_count = count;
    m_seed = seed;
    SetLightDirection(&lightDirection);
    if (m_scene == nullptr) {
        return gfx::kOk;
    }
    ClearAsteroids();
    // The layout's own generator, seeded as the field's seed says.
    RuntimeRandom random(static_cast<uint32_t>(seed));
    gfx::Color lightColour;
    GetLightColor(&lightColour);
    float mx = 0, mz = 0;
    CBoundBox mainBox;
    for (int i = 0; i < count; ++i) {
        CAsteroidGraphic* asteroid = NewAsteroid();
        // This is the field's own reference, released by ClearAsteroids or the destructor.
        asteroid->AddRef();
        char file[32];
        std::snprintf(file, sizeof(file), "Asteroid_%d.x", random.Next() % 5);
        asteroid->LoadModel(i != 0, file);
        // The asteroid gets the same generator, so any number it draws here also shifts the rest
        // of the layout.
        asteroid->Init(m_scene, &random);
        const CBoundBox& bounds = asteroid->GetModelBox();
        const gfx::Vec3 high = bounds.IsEmpty() ? gfx::Vec3(0, 0, 0) : bounds.Hi();
        const gfx::Vec3 low = bounds.IsEmpty() ? gfx::Vec3(0, 0, 0) : bounds.Lo();
        float scale = 1;
        gfx::Matrix place;
        if (i == 0) {
            scale = RandomRange(random, 2.3f, 2.4f);
            m_mainScale = scale;
            const float r = std::max(high.x * scale, high.z * scale);
            // The keep-out radius around the main asteroid: its scaled extent plus 15, at most 50.
            // An extent of 12 at scale 2.35 gives 28.2 + 15 = 43.2. With an empty model box it is
            // just the 15.
            m_mainRadius = std::min(r + 15.000001f, 50.0f);
            mainBox.Set(low * scale, high * scale);
            mx = RandomRange(random, -25, 25);
            mz = RandomRange(random, -25, 25);
            gfx::MatrixTranslation(&place, mx, 0, mz);
        } else {
            scale = RandomRange(random, 0.3f, 0.8f);
            float z = RandomRange(random, -50, 50);
            float y = RandomRange(random, -25, 25);
            float x = RandomRange(random, -50, 50);
            const float r = std::max(high.x * scale, high.z * scale);
            // The clearance is the asteroid's own radius, a gap of 10 and the main radius; 5 and
            // 30 give 45.
            const float w = r + 10 + m_mainRadius;
            const float dx = x - mx, dz = z - mz;
            // Asteroids at or below the main one's lowest point are left where they are; without a
            // box, height 0 is the limit.
            const bool aboveMainFloor = !mainBox.IsEmpty() ? y > mainBox.Lo().y : y > 0;
            const gfx::Vec3 boxLow = mainBox.IsEmpty() ? gfx::Vec3(0, 0, 0) : mainBox.Lo();
            const gfx::Vec3 boxHigh = mainBox.IsEmpty() ? gfx::Vec3(0, 0, 0) : mainBox.Hi();
            bool moved = false;
            if (w * w >= dx * dx + dz * dz && aboveMainFloor) {
                // The new place lies in the asteroid's direction from the field's origin. Height
                // counts in the normalising, so a high asteroid moves out less than d: (24, 18, 0)
                // has length 30 and unit.x 0.8, and a d of 48 puts x at 38.4. The height itself is
                // kept.
                gfx::Vec3 n(x, y, z), unit;
                gfx::Vec3Normalize(&unit, &n);
                unit.y = 0;
                const float d = RandomRange(random, 0, 50 - w) + w;
                x = unit.x * d;
                z = unit.z * d;
                moved = true;
            } else if (x > mx + boxLow.x && x < mx + boxHigh.x && z > mz + boxLow.z && z < mz + boxHigh.z &&
                       aboveMainFloor) {
                // Reached by an asteroid outside the clearance circle but within the main box's
                // footprint. That is possible because the radius uses the box's high corner alone
                // and is capped. The shift goes to the side on which the asteroid already lies.
                x += dx > 0 ? boxHigh.x : boxLow.x;
                z += dz > 0 ? boxHigh.z : boxLow.z;
                moved = true;
            }
            // Unmoved asteroids were drawn within 50 of the origin and need no wrapping.
            if (moved) {
                x = WrapField(x);
                z = WrapField(z);
            }
            const float roll = RandomRange(random, -kFieldPi, kFieldPi);
            const float pitch = RandomRange(random, -kFieldPi, kFieldPi);
            const float yaw = RandomRange(random, -kFieldPi, kFieldPi);
            gfx::Matrix translation, rotation;
            gfx::MatrixTranslation(&translation, x, y, z);
            gfx::MatrixRotationYawPitchRoll(&rotation, yaw, pitch, roll);
            // The translation comes first in the product, so the rotation also swings the asteroid
            // around the field's origin; its distance from there does not change.
            gfx::MatrixMultiply(&place, &translation, &rotation);
        }
        gfx::Matrix scaling, local;
        gfx::MatrixScaling(&scaling, scale, scale, scale);
        // Scaling comes first, so it sizes the asteroid without stretching its distance from the
        // origin.
        gfx::MatrixMultiply(&local, &scaling, &place);
        asteroid->SetLocalTransform(&local);
        asteroid->SetLightDirection(&lightDirection);
        asteroid->SetLightColor(&lightColour);
        AddChild(asteroid);
        m_asteroids.push_back(asteroid);
    }
    // Dust clouds: five preset places, then free ones.
    const float e = 15.000001f;
    // One place at each end of z, one at each end of x and one above, 40 to 50 out along that
    // axis. They are drawn even when no clouds will be made.
    gfx::Vec3 presets[5];
    presets[0] = DrawZyx(random, -e, e, -e, e, -50, -40);
    presets[1] = DrawZyx(random, -e, e, -e, e, 40, 50);
    presets[2] = DrawZyx(random, -50, -40, -e, e, -e, e);
    presets[3] = DrawZyx(random, 40, 50, -e, e, -e, e);
    presets[4] = DrawZyx(random, -e, e, 40, 50, -e, e);
    // At least 8 when textures are on, so the five presets are always used up before the free
    // places begin.
    const int clouds = CAsteroidGraphic::Switches().forceNoTex ? 0 : static_cast<int>(RandomRange(random, 8, 16));
    for (int i = 0; i < clouds; ++i) {
        gfx::Vec3 at;
        if (i <= 4) {
            at = presets[i];
        } else {
            at.x = RandomRange(random, -50, 50);
            at.y = RandomRange(random, -25, 25);
            at.z = RandomRange(random, -50, 50);
        }
        // Clouds farther from the origin are smaller: at a distance of 60 the size is 100 - 39 =
        // 61.
        const float size = std::max(100 - 0.65f * gfx::Vec3Length(&at), 4.0f);
        const std::string texture = DustCloudPicture(static_cast<uint32_t>(random.Next()));
        ISceneNode* cloud =
            CreateBillboardQuad(m_scene, at, gfx::Color(1, 1, 1, 1), size, size, "./gfx/models/", texture.c_str(), 0);
        if (cloud != nullptr) {
            AddChild(cloud);
            m_clouds.push_back(cloud); // the creator's reference
        }
    }
    return gfx::kOk;
}

// Answers for the main asteroid. The index returned is the one that asteroid gives back, which may
// differ from the one asked for; an empty field gives -1 and the identity matrix.
int CAsteroidFieldGraphic::GetAttachPoint(gfx::Matrix* out, int index) {
    if (m_asteroids.empty()) {
        if (out != nullptr) {
            *out = gfx::Matrix::Identity();
        }
        return -1;
    }
    CAsteroidGraphic* main = m_asteroids.front();
    gfx::Matrix point;
    index = main->GetAttachPoint(&point, index);
    gfx::Matrix scaling, scaled;
    gfx::MatrixScaling(&scaling, m_mainScale, m_mainScale, m_mainScale);
    gfx::MatrixMultiply(&scaled, &point, &scaling);
    gfx::Matrix local;
    main->GetLocalTransform(&local);
    // Just the place of the main asteroid is added, because its scale is already in the matrix and
    // its local transform holds no rotation after Build. A point at (10, 0, 0) with scale 2.35 and
    // the asteroid at (20, 0, -5) ends at (43.5, 0, -5).
    scaled(3, 0) += local(3, 0);
    scaled(3, 1) += local(3, 1);
    scaled(3, 2) += local(3, 2);
    if (out != nullptr) {
        *out = scaled;
    }
    return index;
}

// The centre is the main asteroid's place, read from the translation row of its local transform,
// or the origin when the field is empty.
gfx::Vec3* CAsteroidFieldGraphic::GetCenter(gfx::Vec3* out) {
    if (out == nullptr) {
        return nullptr;
    }
    *out = gfx::Vec3(0, 0, 0);
    if (!m_asteroids.empty()) {
        gfx::Matrix local;
        m_asteroids.front()->GetLocalTransform(&local);
        *out = gfx::Vec3(local(3, 0), local(3, 1), local(3, 2));
    }
    return out;
}

float CAsteroidFieldGraphic::GetHeight() {
    if (m_asteroids.empty() || m_asteroids.front()->GetModelBox().IsEmpty()) {
        return 0;
    }
    // Read from the model's box, so the height is in model units, before m_mainScale.
    return m_asteroids.front()->GetModelBox().Hi().y;
}

// Expanding and breaking up are separate modes, and both can act in the same frame.
gfx::Result CAsteroidFieldGraphic::FrameMove(float seconds) {
    if (m_expanding && seconds > 0.0f) {
        ExpandOneFrame(seconds);
    }
    if (!m_breakingUp || m_scene == nullptr || m_scene->GetRenderStateManager() == nullptr) {
        return gfx::kOk;
    }
    const float grow = 1 + 0.1f * seconds;
    // The size is divided by the growth and also loses 2.2 percent at each call, whatever its
    // length: a step of 0.02 seconds gives 0.978 / 1.002, about 0.976.
    const float shrink = 0.978f / grow;
    // Green and blue are lowered while red is kept, so the asteroids turn redder; a step of 0.1
    // seconds takes about 0.077 from green.
    const float reddenGreen = 0.77246f * seconds;
    const float reddenBlue = 0.87844f * seconds;
    for (int i = 0; i < GetChildCount(); ++i) {
        ISceneNode* child = GetChild(i);
        gfx::Matrix local;
        child->GetLocalTransform(&local);
        for (int c = 0; c < 3; ++c) {
            local(3, c) *= grow;
            local(c, c) *= shrink;
        }
        child->SetLocalTransform(&local);
        void* asteroidInterface = nullptr;
        // The children include the dust clouds, which do not pass as asteroids here and so keep
        // their colour. A successful query hands over a reference, released after use.
        if (child->QueryInterface(IID_IAsteroidGraphic, &asteroidInterface)) {
            auto* asteroid = static_cast<IAsteroidGraphic*>(asteroidInterface);
            float r = 0, g = 0, b = 0, a = 0;
            asteroid->GetColor(&r, &g, &b, &a);
            asteroid->SetColor(r, std::min(g - reddenGreen, 1.0f), std::min(b - reddenBlue, 1.0f), a * shrink);
            asteroid->Release();
        }
        gfx::Matrix own, turn, turned;
        GetLocalTransform(&own);
        // Turns the field itself about its own X axis, by at most 6 degrees per second either way.
        // It runs once per child, so the small random turns add up within a frame.
        gfx::MatrixRotationX(&turn, RandomRange(-0.10471976f, 0.10471976f) * seconds);
        gfx::MatrixMultiply(&turned, &turn, &own);
        SetLocalTransform(&turned);
    }
    return gfx::kOk;
}

void CAsteroidFieldGraphic::ExpandOneFrame(float seconds) {
    // Distances grow by a tenth per second, a little at each call: in a step of 0.02 seconds a
    // place at 40 moves to 40.08.
    const float grow = 1 + 0.1f * seconds;
    // The fade follows the time, not the frame count, so that an expanding field looks the same
    // at any frame rate: alpha falls to about half in the half second a strike lets it expand.
    const float fade = std::exp(-kExpandFadePerSecond * seconds);
    for (int i = 0; i < GetChildCount(); ++i) {
        ISceneNode* child = GetChild(i);
        gfx::Matrix local;
        child->GetLocalTransform(&local);
        // Outward from the field's own origin: only the place moves, the asteroid keeps its size.
        for (int c = 0; c < 3; ++c) {
            local(3, c) *= grow;
        }
        child->SetLocalTransform(&local);
        void* asteroidInterface = nullptr;
        if (child->QueryInterface(IID_IAsteroidGraphic, &asteroidInterface)) {
            auto* asteroid = static_cast<IAsteroidGraphic*>(asteroidInterface);
            float r = 0, g = 0, b = 0, a = 0;
            asteroid->GetColor(&r, &g, &b, &a);
            // The alpha is multiplied in place, so the asteroid's own colour carries the progress
            // of the fade and no elapsed time is stored. Two steps of 0.01 seconds fade exactly as
            // much as one of 0.02.
            asteroid->SetColor(r, g, b, a * fade);
            asteroid->Release();
        }
    }
}

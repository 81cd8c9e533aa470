// The animation collection: reading the sets of a file and posing frames from them.
#include "Rendra/AnimationCollection.h"

#include "Platform/Gfx/GfxMath.h"
#include "Platform/Os/DebugOutput.h"
#include "Platform/Os/Paths.h"

#include <algorithm>
#include <cstring>
#include <string>

CAnimationCollection::CAnimationCollection() = default;
CAnimationCollection::~CAnimationCollection() = default;

// The old sets go first, so a failed load does not bring them back. New animations start without
// frames; call BindFrames after each load.
bool CAnimationCollection::LoadFromFile(const char* path) {
    m_sets.clear();
    return ParseFile(path, nullptr);
}

const char* CAnimationCollection::GetSetName(unsigned int index) {
    return index < m_sets.size() ? m_sets[index].name.get() : nullptr;
}

// The frames are only borrowed: they must outlive their use in Apply, or be unbound first by
// passing null. A name that is not found also leaves the animation unbound.
void CAnimationCollection::BindFrames(D3DXFRAME_EX* root) {
    for (AnimationSet& set : m_sets) {
        for (Animation& a : set.animations) {
            a.frame = root != nullptr ? root->Find(a.frameName.get(), 0) : nullptr;
        }
    }
}

// Reads one key object into local lists and moves the finished list into the animation. Each exit
// after a successful lock unlocks the data again.
void CAnimationCollection::ReadKeys(gfx::XFileData* key, Animation& animation, AnimationSet& set) {
    size_t size = 0;
    const void* data = LockObjectData(key, &size);
    if (data == nullptr) {
        return;
    }
    // The counts come from the file: every key is checked against what the data holds.
    gfx::XDataCursor c(data, size);
    uint32_t type = 0, count = 0;
    if (!c.ReadU32(&type) || !c.ReadU32(&count)) {
        os::DebugOutput("Animation collection: an animation key is cut short\n");
        UnlockObjectData(key);
        return;
    }
    // Numbers needed per key: four for a rotation (type 0), sixteen for a matrix (type 4), three
    // for scale (1) and translation (2). Other types read no keys and leave the animation as it
    // was.
    const uint32_t wanted = type == 0 ? 4 : type == 4 ? 16 : 3;
    bool known = type == 0 || type == 1 || type == 2 || type == 4;
    std::vector<TimedVector> vectors;
    std::vector<TimedQuaternion> quaternions;
    std::vector<TimedMatrix> matrices;
    for (uint32_t k = 0; k < count && known; ++k) {
        uint32_t time = 0, values = 0;
        float v[16];
        // Dividing the bytes left avoids an overflow: 0x40000001 values times 4 would wrap to 4 in
        // 32 bits and pass. Keys read before the break are kept.
        if (!c.ReadU32(&time) || !c.ReadU32(&values) || c.Left() / 4 < values) {
            os::DebugOutput("Animation collection: key " + std::to_string(k) + " of " + std::to_string(count) +
                            " reaches past the data; the keys after it are dropped\n");
            break;
        }
        // A key with too few numbers is dropped, but its bytes are stepped over so that the next
        // key is read from the right place.
        if (values < wanted) {
            c.Skip(size_t{values} * 4);
            continue;
        }
        c.ReadFloats(v, wanted);
        // Surplus numbers are passed over too: a scale key with five values uses three and skips 8
        // bytes.
        c.Skip(size_t{values - wanted} * 4);
        // The length is shared by all animations of the set, so the longest one decides where time
        // wraps or holds.
        set.length = std::max(set.length, time);
        if (type == 0) {
            // The data holds w first, while the record wants x, y, z, w.
            quaternions.push_back(TimedQuaternion{time, v[1], v[2], v[3], v[0]});
        } else if (type == 4) {
            TimedMatrix m;
            m.time = time;
            std::memcpy(m.m, v, sizeof m.m);
            matrices.push_back(m);
        } else {
            vectors.push_back(TimedVector{time, v[0], v[1], v[2]});
        }
    }
    UnlockObjectData(key);
    // A later key object of the same type replaces the earlier list; the two are not merged.
    switch (type) {
    case 0:
        animation.rotation = std::move(quaternions);
        break;
    case 1:
        animation.scale = std::move(vectors);
        break;
    case 2:
        animation.translation = std::move(vectors);
        break;
    case 4:
        animation.matrix = std::move(matrices);
        break;
    default:
        break;
    }
}

// Builds the sets as the walk meets the objects. The front set and its front animation are the
// current ones, so names and keys met below go to them.
bool CAnimationCollection::HandleObject(gfx::XFileData* object, gfx::XFileData* parent, uint32_t depth, void* userData,
                                        bool reference) {
    gfx::Guid type = ReadTemplateId(object);
    if (type == gfx::xtemplate::AnimationSet) {
        AnimationSet set;
        set.name.reset(ReadObjectName(object));
        // Inserting at the front makes this set current and gives the reversed order described in
        // the header.
        m_sets.insert(m_sets.begin(), std::move(set));
    } else if (type == gfx::xtemplate::Animation) {
        if (!m_sets.empty()) {
            m_sets.front().animations.insert(m_sets.front().animations.begin(), Animation());
        }
    } else if (type == gfx::xtemplate::Frame && reference &&
               (parent == nullptr || (!m_sets.empty() && !m_sets.front().animations.empty()))) {
        // A frame referenced inside an animation gives only its name. The walk does not go down
        // into the referenced frame.
        if (parent != nullptr && ReadTemplateId(parent) == gfx::xtemplate::Animation) {
            m_sets.front().animations.front().frameName.reset(ReadObjectName(object));
        }
        return true;
    } else if (type == gfx::xtemplate::AnimationKey) {
        if (!m_sets.empty() && !m_sets.front().animations.empty()) {
            ReadKeys(object, m_sets.front().animations.front(), m_sets.front());
        }
    }
    return WalkChildren(object, depth, userData, reference);
}

namespace {

// The keys around a time: i the last not after it (0 when none is), j the next (i at the end),
// and how far between them the time lies. Before the first key the first key's value holds.
template <class Key> void Around(const std::vector<Key>& keys, uint32_t time, size_t* i, size_t* j, float* factor) {
    // The list must not be empty, and its times should ascend. For keys at 0, 10 and 20 and time
    // 15, i is 1, j is 2 and the factor 0.5.
    size_t last = 0;
    for (size_t k = 0; k < keys.size(); ++k) {
        if (keys[k].time <= time) {
            last = k;
        }
    }
    *i = last;
    *j = last + 1 < keys.size() ? last + 1 : last;
    uint32_t span = keys[*j].time - keys[*i].time;
    // Converting before subtracting lets a time before the first key go negative and clamp to 0,
    // where unsigned numbers would wrap. A zero span, as at the last key, divides by 1.
    float f = (static_cast<float>(time) - static_cast<float>(keys[*i].time)) / static_cast<float>(span == 0 ? 1 : span);
    *factor = std::clamp(f, 0.0f, 1.0f);
}

// A vector key's value at a time, straight between the keys around it.
gfx::Vec3 VectorAt(const std::vector<CAnimationCollection::TimedVector>& keys, uint32_t time) {
    size_t i = 0, j = 0;
    float t = 0;
    Around(keys, time, &i, &j, &t);
    const CAnimationCollection::TimedVector &k0 = keys[i], &k1 = keys[j];
    return gfx::Vec3(k0.x + t * (k1.x - k0.x), k0.y + t * (k1.y - k0.y), k0.z + t * (k1.z - k0.z));
}

} // namespace

void CAnimationCollection::Apply(const char* setName, uint32_t time, int loop) {
    const AnimationSet* set = nullptr;
    for (const AnimationSet& s : m_sets) {
        // A set without a name can be chosen only by a null setName.
        if (setName == nullptr || (s.name != nullptr && os::EqualNoCase(s.name.get(), setName))) {
            set = &s;
            break;
        }
    }
    if (set == nullptr) {
        return;
    }
    if (time > set->length) {
        // Dividing by length + 1 keeps the end time itself in the loop and avoids dividing by
        // zero. With length 100, time 101 becomes 0 and 150 becomes 49; without looping both
        // become 100.
        time = loop == 1 ? time % (set->length + 1) : set->length;
    }
    for (const Animation& a : set->animations) {
        if (a.frame == nullptr) {
            continue;
        }
        // The parts are multiplied on in a fixed order: scale, rotation, translation, then matrix.
        // Changing the order changes the pose.
        gfx::Matrix m = gfx::Matrix::Identity();
        size_t i = 0, j = 0;
        float t = 0;
        if (!a.scale.empty()) {
            gfx::Vec3 v = VectorAt(a.scale, time);
            gfx::Matrix s;
            gfx::MatrixScaling(&s, v.x, v.y, v.z);
            m = m * s;
        }
        if (!a.rotation.empty()) {
            Around(a.rotation, time, &i, &j, &t);
            gfx::Quat q0(a.rotation[i].x, a.rotation[i].y, a.rotation[i].z, a.rotation[i].w);
            gfx::Quat q1(a.rotation[j].x, a.rotation[j].y, a.rotation[j].z, a.rotation[j].w), q;
            gfx::QuatSlerp(&q, &q0, &q1, t);
            gfx::Matrix r;
            gfx::MatrixRotationQuaternion(&r, &q);
            m = m * r;
        }
        if (!a.translation.empty()) {
            gfx::Vec3 v = VectorAt(a.translation, time);
            gfx::Matrix tr;
            gfx::MatrixTranslation(&tr, v.x, v.y, v.z);
            m = m * tr;
        }
        if (!a.matrix.empty()) {
            Around(a.matrix, time, &i, &j, &t);
            gfx::Matrix mm;
            for (int e = 0; e < 16; ++e) {
                // Each of the sixteen elements is blended on its own, in a straight line.
                mm.m[e / 4][e % 4] = a.matrix[i].m[e] + t * (a.matrix[j].m[e] - a.matrix[i].m[e]);
            }
            m = m * mm;
        }
        // The frame's old transformation is overwritten, not combined; an animation without keys
        // sets the identity.
        a.frame->TransformationMatrix = m;
    }
}

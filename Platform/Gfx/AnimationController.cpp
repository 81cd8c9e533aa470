// Keyframed animation sets and the controller that plays them.
#include "Platform/Gfx/AnimationController.h"

#include "Platform/Gfx/GfxMath.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace gfx {
namespace {

// The two keys around a tick and how far between them it lies; before the first key the first
// holds, after the last the last.
template <class Key> void Around(const std::vector<Key>& keys, float tick, const Key** a, const Key** b, float* t) {
    // Finds the first key strictly later than the tick, so a tick equal to a key's time starts the
    // span at that key. With keys at 0, 10 and 20, tick 10 gives keys 10 and 20 with t = 0, and
    // tick 15 gives the same keys with t = 0.5. The keys must be sorted by time and not empty,
    // since front() and back() are taken unchecked; GetSRT skips empty lists before calling.
    auto upper = std::upper_bound(keys.begin(), keys.end(), tick, [](float v, const Key& k) { return v < k.time; });
    if (upper == keys.begin()) {
        *a = *b = &keys.front();
        *t = 0;
        return;
    }
    if (upper == keys.end()) {
        *a = *b = &keys.back();
        *t = 0;
        return;
    }
    *a = &*(upper - 1);
    *b = &*upper;
    float span = (*b)->time - (*a)->time;
    *t = span > 0 ? (tick - (*a)->time) / span : 0.0f;
}

} // namespace

Result KeyframedAnimationSet::Create(std::string_view name, double ticksPerSecond, bool loop,
                                     KeyframedAnimationSet** out) {
    // Written as a negated comparison so that NaN is refused along with zero and negative rates.
    // GetPeriod divides by this value.
    if (out == nullptr || !(ticksPerSecond > 0)) {
        return kInvalidCall;
    }
    auto* set = new (std::nothrow) KeyframedAnimationSet();
    if (set == nullptr) {
        return kOutOfMemory;
    }
    set->m_name = name;
    set->m_ticksPerSecond = ticksPerSecond;
    set->m_loop = loop;
    *out = set;
    return kOk;
}

uint32_t KeyframedAnimationSet::AddAnimation(std::string_view frameName, std::vector<ScaleKey> scale,
                                             std::vector<RotationKey> rotation,
                                             std::vector<TranslationKey> translation) {
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    // Around searches by bisection and needs sorted keys. The stable sort keeps keys of equal time
    // in the order given, so a pair at the same tick makes a jump: the earlier one ends the span
    // before it and the later one starts the span after.
    std::stable_sort(scale.begin(), scale.end(), byTime);
    std::stable_sort(rotation.begin(), rotation.end(), byTime);
    std::stable_sort(translation.begin(), translation.end(), byTime);
    // The last tick is shared by the whole set and only grows. If one frame's keys end at tick
    // 4800 and another's at 9600, at 4800 ticks per second the period is 2 seconds, and the first
    // frame holds its last key through the second one.
    for (float t : {scale.empty() ? 0.0f : scale.back().time, rotation.empty() ? 0.0f : rotation.back().time,
                    translation.empty() ? 0.0f : translation.back().time}) {
        m_lastTick = std::max(m_lastTick, t);
    }
    m_animations.push_back(
        Animation{std::string(frameName), std::move(scale), std::move(rotation), std::move(translation)});
    return static_cast<uint32_t>(m_animations.size() - 1);
}

double KeyframedAnimationSet::GetPeriod() const {
    return m_lastTick / m_ticksPerSecond;
}

double KeyframedAnimationSet::GetPeriodicPosition(double position) const {
    double period = GetPeriod();
    // A set with no key after tick 0 has period 0, and fmod by zero would give NaN.
    if (period <= 0) {
        return 0;
    }
    if (!m_loop) {
        return std::clamp(position, 0.0, period);
    }
    // fmod keeps the sign of the position, so negative results are moved up by one period: with a
    // period of 2, position 5 plays at 1 and -0.5 at 1.5. A position of exactly 2 wraps to 0,
    // whereas a set that does not loop can rest at 2.
    double p = std::fmod(position, period);
    return p < 0 ? p + period : p;
}

// The name returned points into the set's own storage. It must not be used after the set is gone
// or after another AddAnimation, which may move the strings.
Result KeyframedAnimationSet::GetAnimationNameByIndex(uint32_t index, const char** name) const {
    if (name == nullptr || index >= m_animations.size()) {
        return kInvalidCall;
    }
    *name = m_animations[index].frame.c_str();
    return kOk;
}

Result KeyframedAnimationSet::GetAnimationIndexByName(std::string_view name, uint32_t* index) const {
    if (index == nullptr) {
        return kInvalidCall;
    }
    // Names are not required to be unique; the animation added first wins.
    for (uint32_t i = 0; i < m_animations.size(); ++i) {
        if (m_animations[i].frame == name) {
            *index = i;
            return kOk;
        }
    }
    return kNotFound;
}

Result KeyframedAnimationSet::GetSRT(double periodicPosition, uint32_t animation, Vec3* scale, Quat* rotation,
                                     Vec3* translation) const {
    if (animation >= m_animations.size() || scale == nullptr || rotation == nullptr || translation == nullptr) {
        return kInvalidCall;
    }
    const Animation& a = m_animations[animation];
    // The position is used as given, without wrapping, so callers pass it through
    // GetPeriodicPosition first. At 4800 ticks per second, 0.5 seconds becomes tick 2400.
    auto tick = static_cast<float>(periodicPosition * m_ticksPerSecond);
    *scale = Vec3(1, 1, 1);
    *rotation = Quat();
    *translation = Vec3();
    float t = 0;
    if (!a.scale.empty()) {
        const ScaleKey *k0, *k1;
        Around(a.scale, tick, &k0, &k1, &t);
        Vec3Lerp(scale, &k0->value, &k1->value, t);
    }
    if (!a.rotation.empty()) {
        const RotationKey *k0, *k1;
        Around(a.rotation, tick, &k0, &k1, &t);
        QuatSlerp(rotation, &k0->value, &k1->value, t);
    }
    if (!a.translation.empty()) {
        const TranslationKey *k0, *k1;
        Around(a.translation, tick, &k0, &k1, &t);
        Vec3Lerp(translation, &k0->value, &k1->value, t);
    }
    return kOk;
}

Result AnimationController::Create(uint32_t maxOutputs, uint32_t maxSets, uint32_t maxTracks, uint32_t maxEvents,
                                   AnimationController** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    auto* c = new (std::nothrow) AnimationController();
    if (c == nullptr) {
        return kOutOfMemory;
    }
    c->m_maxOutputs = maxOutputs;
    c->m_maxSets = maxSets;
    c->m_maxEvents = maxEvents;
    // All tracks exist from the start, disabled and without a set, so a track index is valid when
    // it is below maxTracks. Outputs and sets are instead added one by one up to their limits.
    c->m_tracks.resize(maxTracks);
    *out = c;
    return kOk;
}

Result AnimationController::RegisterAnimationOutput(std::string_view name, Matrix* matrix) {
    if (matrix == nullptr) {
        return kInvalidCall;
    }
    // A name already registered is pointed at the new matrix. This takes no further slot, so it
    // works even when the outputs are full.
    for (Output& o : m_outputs) {
        if (o.name == name) {
            o.matrix = matrix;
            return kOk;
        }
    }
    if (m_outputs.size() >= m_maxOutputs) {
        return kInvalidCall;
    }
    m_outputs.push_back(Output{std::string(name), matrix});
    return kOk;
}

Result AnimationController::RegisterAnimationSet(KeyframedAnimationSet* set) {
    if (set == nullptr || m_sets.size() >= m_maxSets) {
        return kInvalidCall;
    }
    // Only the same object is refused twice. Two sets with equal names may both be registered, and
    // GetAnimationSetByName returns the earlier one.
    for (const auto& s : m_sets) {
        if (s.Get() == set) {
            return kInvalidCall;
        }
    }
    m_sets.push_back(Ref<KeyframedAnimationSet>::Share(set));
    return kOk;
}

Result AnimationController::UnregisterAnimationSet(KeyframedAnimationSet* set) {
    auto it = std::find_if(m_sets.begin(), m_sets.end(), [&](const auto& s) { return s.Get() == set; });
    if (it == m_sets.end()) {
        return kInvalidCall;
    }
    m_sets.erase(it);
    // Tracks hold their own reference and would go on playing the set. Only the set is dropped;
    // the track keeps its position, speed, weight and enable flag. From here on the pointer is
    // only compared, never followed.
    for (Track& t : m_tracks) {
        if (t.set.Get() == set) {
            t.set.Reset();
        }
    }
    return kOk;
}

// The temporary copy takes a reference of its own and Detach hands it to the caller, who must
// release it. Indices follow registration order and shift down when an earlier set is
// unregistered.
Result AnimationController::GetAnimationSet(uint32_t index, KeyframedAnimationSet** out) const {
    if (out == nullptr || index >= m_sets.size()) {
        return kInvalidCall;
    }
    *out = Ref<KeyframedAnimationSet>(m_sets[index]).Detach();
    return kOk;
}

Result AnimationController::GetAnimationSetByName(std::string_view name, KeyframedAnimationSet** out) const {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    for (const auto& s : m_sets) {
        if (s->GetName() == name) {
            *out = Ref<KeyframedAnimationSet>(s).Detach();
            return kOk;
        }
    }
    return kNotFound;
}

// The set need not be registered with the controller, and the track's position is not rewound when
// the set changes.
Result AnimationController::SetTrackAnimationSet(uint32_t track, KeyframedAnimationSet* set) {
    if (track >= m_tracks.size()) {
        return kInvalidCall;
    }
    m_tracks[track].set = Ref<KeyframedAnimationSet>::Share(set);
    return kOk;
}

Result AnimationController::GetTrackAnimationSet(uint32_t track, KeyframedAnimationSet** out) const {
    if (out == nullptr || track >= m_tracks.size()) {
        return kInvalidCall;
    }
    *out = Ref<KeyframedAnimationSet>(m_tracks[track].set).Detach();
    return kOk;
}

Result AnimationController::SetTrackEnable(uint32_t track, bool enable) {
    return SetTrackField(track, &TrackDesc::enable, enable);
}

Result AnimationController::SetTrackSpeed(uint32_t track, float speed) {
    return SetTrackField(track, &TrackDesc::speed, speed);
}

// Weights count relative to the other tracks animating the same output. At zero or below the track
// adds nothing to the pose, yet its position still advances while it is enabled.
Result AnimationController::SetTrackWeight(uint32_t track, float weight) {
    return SetTrackField(track, &TrackDesc::weight, weight);
}

Result AnimationController::SetTrackPosition(uint32_t track, double position) {
    return SetTrackField(track, &TrackDesc::position, position);
}

Result AnimationController::GetTrackDesc(uint32_t track, TrackDesc* out) const {
    if (out == nullptr || track >= m_tracks.size()) {
        return kInvalidCall;
    }
    *out = m_tracks[track].desc;
    return kOk;
}

// Resets only the controller's clock; track positions stay where they are, and SetTrackPosition
// rewinds those.
Result AnimationController::ResetTime() {
    m_time = 0;
    return kOk;
}

// All tracks move before any output is sampled, so every output sees the same moment. Advancing by
// 0 seconds rewrites the matrices from the current settings without moving anything.
Result AnimationController::AdvanceTime(double seconds) {
    m_time += seconds;
    for (Track& t : m_tracks) {
        if (t.desc.enable) {
            // Positions are stored unwrapped, and GetPeriodicPosition folds them when sampling. A
            // negative speed plays backwards.
            t.desc.position += seconds * t.desc.speed;
        }
    }
    for (Output& o : m_outputs) {
        Vec3 scale, translation;
        Quat rotation(0, 0, 0, 0);
        float total = 0;
        for (const Track& t : m_tracks) {
            uint32_t index = 0;
            if (!t.desc.enable || !t.set || t.desc.weight <= 0 ||
                Failed(t.set->GetAnimationIndexByName(o.name, &index))) {
                continue;
            }
            Vec3 s, tr;
            Quat r;
            t.set->GetSRT(t.set->GetPeriodicPosition(t.desc.position), index, &s, &r, &tr);
            float w = t.desc.weight;
            // The first contributing track sets the rotation outright, because the all-zero start
            // value is no rotation to blend from.
            if (total == 0) {
                scale = s * w;
                translation = tr * w;
                rotation = r;
            } else {
                scale += s * w;
                translation += tr * w;
                Quat blended;
                // The fraction is the new track's share of the weight so far. Weights 1, 1 and 2
                // give fractions 1/2 and then 2/4, leaving shares of 1/4, 1/4 and 1/2. With three
                // or more differing rotations the result can depend on track order.
                QuatSlerp(&blended, &rotation, &r, w / (total + w));
                rotation = blended;
            }
            total += w;
        }
        // When no track animates this output, its matrix keeps its earlier contents, and the
        // division below is avoided.
        if (total <= 0) {
            continue;
        }
        scale = scale / total;
        translation = translation / total;
        Matrix s, r, t;
        MatrixScaling(&s, scale.x, scale.y, scale.z);
        MatrixRotationQuaternion(&r, &rotation);
        MatrixTranslation(&t, translation.x, translation.y, translation.z);
        *o.matrix = s * r * t;
    }
    return kOk;
}

Result AnimationController::CloneAnimationController(uint32_t maxOutputs, uint32_t maxSets, uint32_t maxTracks,
                                                     uint32_t maxEvents, AnimationController** out) const {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    // Outputs and sets must all fit, but fewer tracks are allowed: those beyond maxTracks are left
    // out of the clone.
    if (maxOutputs < m_outputs.size() || maxSets < m_sets.size()) {
        return kInvalidCall;
    }
    Ref<AnimationController> clone;
    Result r = Create(maxOutputs, maxSets, maxTracks, maxEvents, clone.Out());
    if (Failed(r)) {
        return r;
    }
    // The matrix pointers are copied, so both controllers write into the same matrices until the
    // clone's outputs are registered anew. The sets are shared too, so keys added through one are
    // seen by the other.
    clone->m_outputs = m_outputs;
    clone->m_sets = m_sets;
    for (uint32_t i = 0; i < maxTracks && i < m_tracks.size(); ++i) {
        clone->m_tracks[i] = m_tracks[i];
    }
    clone->m_time = m_time;
    *out = clone.Detach();
    return kOk;
}

} // namespace gfx

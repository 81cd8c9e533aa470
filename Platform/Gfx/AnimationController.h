// Keyframed animation: animation sets (per animated frame: scale, rotation and translation keys,
// interpolated linearly and the rotations spherically) played on tracks by a controller that
// writes the blended poses into the transformation matrices registered with it.
#pragma once

#include "Platform/Gfx/GfxResult.h"
#include "Platform/Gfx/MathTypes.h"
#include "Platform/Gfx/RefCounted.h"

#include <string>
#include <string_view>
#include <vector>

namespace gfx {

struct ScaleKey {
    float time = 0; // ticks
    Vec3 value;
};
struct RotationKey {
    float time = 0;
    Quat value;
};
struct TranslationKey {
    float time = 0;
    Vec3 value;
};

class KeyframedAnimationSet : public RefCounted {
public:
    // A set playing at the given ticks per second; looping sets wrap their time at the period.
    static Result Create(std::string_view name, double ticksPerSecond, bool loop, KeyframedAnimationSet** out);

    // Adds the keys of one animated frame (keys in time order); its index.
    uint32_t AddAnimation(std::string_view frameName, std::vector<ScaleKey> scale, std::vector<RotationKey> rotation,
                          std::vector<TranslationKey> translation);

    const std::string& GetName() const { return m_name; }
    // Seconds: the last key's time over the ticks per second.
    double GetPeriod() const;
    // The time within the period that a time plays (wrapped when looping, held at the end otherwise).
    double GetPeriodicPosition(double position) const;
    uint32_t GetNumAnimations() const { return static_cast<uint32_t>(m_animations.size()); }
    Result GetAnimationNameByIndex(uint32_t index, const char** name) const;
    Result GetAnimationIndexByName(std::string_view name, uint32_t* index) const;
    // The pose of one animation at a periodic position (seconds); kinds without keys give the
    // identity scale, rotation or no translation.
    Result GetSRT(double periodicPosition, uint32_t animation, Vec3* scale, Quat* rotation, Vec3* translation) const;
    double GetSourceTicksPerSecond() const { return m_ticksPerSecond; }

private:
    KeyframedAnimationSet() = default;
    struct Animation {
        std::string frame;
        std::vector<ScaleKey> scale;
        std::vector<RotationKey> rotation;
        std::vector<TranslationKey> translation;
    };
    std::string m_name;
    double m_ticksPerSecond = 4800;
    bool m_loop = true;
    float m_lastTick = 0;
    std::vector<Animation> m_animations;
};

struct TrackDesc {
    float weight = 1.0f;
    float speed = 1.0f;
    double position = 0.0;
    bool enable = false;
};

class AnimationController : public RefCounted {
public:
    static Result Create(uint32_t maxOutputs, uint32_t maxSets, uint32_t maxTracks, uint32_t maxEvents,
                         AnimationController** out);

    uint32_t GetMaxNumAnimationOutputs() const { return m_maxOutputs; }
    uint32_t GetMaxNumAnimationSets() const { return m_maxSets; }
    uint32_t GetMaxNumTracks() const { return static_cast<uint32_t>(m_tracks.size()); }
    uint32_t GetMaxNumEvents() const { return m_maxEvents; }

    // The matrix (which the caller keeps alive) that the frame's pose is written into.
    Result RegisterAnimationOutput(std::string_view name, Matrix* matrix);
    Result RegisterAnimationSet(KeyframedAnimationSet* set);
    Result UnregisterAnimationSet(KeyframedAnimationSet* set);
    uint32_t GetNumAnimationSets() const { return static_cast<uint32_t>(m_sets.size()); }
    // With a reference added.
    Result GetAnimationSet(uint32_t index, KeyframedAnimationSet** out) const;
    Result GetAnimationSetByName(std::string_view name, KeyframedAnimationSet** out) const;

    Result SetTrackAnimationSet(uint32_t track, KeyframedAnimationSet* set);
    Result GetTrackAnimationSet(uint32_t track, KeyframedAnimationSet** out) const;
    Result SetTrackEnable(uint32_t track, bool enable);
    Result SetTrackSpeed(uint32_t track, float speed);
    Result SetTrackWeight(uint32_t track, float weight);
    Result SetTrackPosition(uint32_t track, double position);
    Result GetTrackDesc(uint32_t track, TrackDesc* out) const;

    // Moves time and every enabled track on, and writes the blend of their poses (weights
    // normalised; rotations blended spherically) into each output that some track animates.
    Result AdvanceTime(double seconds);
    Result ResetTime();
    double GetTime() const { return m_time; }

    // A controller with the same outputs, sets and tracks, sized by the new maximums.
    Result CloneAnimationController(uint32_t maxOutputs, uint32_t maxSets, uint32_t maxTracks, uint32_t maxEvents,
                                    AnimationController** out) const;

private:
    AnimationController() = default;
    struct Output {
        std::string name;
        Matrix* matrix = nullptr;
    };
    struct Track {
        Ref<KeyframedAnimationSet> set;
        TrackDesc desc;
    };
    // Sets one field of a track's description; kInvalidCall for a track it does not have.
    template <class T> Result SetTrackField(uint32_t track, T TrackDesc::*field, T value) {
        if (track >= m_tracks.size()) {
            return kInvalidCall;
        }
        m_tracks[track].desc.*field = value;
        return kOk;
    }
    uint32_t m_maxOutputs = 0, m_maxSets = 0, m_maxEvents = 0;
    std::vector<Output> m_outputs;
    std::vector<Ref<KeyframedAnimationSet>> m_sets;
    std::vector<Track> m_tracks;
    double m_time = 0;
};

} // namespace gfx

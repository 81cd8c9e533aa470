// The animation sets of an ".x" file as a small keyframe player: bound to a hierarchy of frames, it
// writes the pose of a named set at a time straight into the frames' transformations. Sets and
// their animations are kept in the reverse of the file's order (the set at index 0 is the file's
// last).
#pragma once

#include "Rendra/FrameRecords.h"
#include "Rendra/InterfaceIds.h"
#include "Rendra/RendraApi.h"
#include "Rendra/XParser.h"

#include <memory>
#include <vector>

class RENDRA_API IAnimationCollection : public ICoreUnknown {
public:
    // Each animation takes the frame of its name (without regard to case) from the hierarchy, or
    // none.
    virtual void BindFrames(D3DXFRAME_EX* root) = 0;
    // Poses the bound frames from the set of that name (without regard to case; null: the first
    // set) at a time in the file's key units: past the set's length the time wraps (loop 1) or
    // holds at the end. Combined transformations are left for UpdateHierarchy.
    virtual void Apply(const char* setName, uint32_t time, int loop) = 0;
    virtual uint32_t GetSetCount() = 0;
    // Null for an index past the sets, or for a set without a name.
    virtual const char* GetSetName(unsigned int index) = 0;

protected:
    ~IAnimationCollection() = default;
};

class RENDRA_API CAnimationCollection : public cXParser, public CoreRefCounted<IAnimationCollection> {
public:
    struct TimedVector {
        uint32_t time = 0;
        float x = 0, y = 0, z = 0;
    };
    struct TimedQuaternion {
        uint32_t time = 0;
        float x = 0, y = 0, z = 0, w = 1;
    };
    struct TimedMatrix {
        uint32_t time = 0;
        float m[16] = {};
    };
    struct Animation {
        std::unique_ptr<char[]> frameName;
        D3DXFRAME_EX* frame = nullptr; // borrowed
        std::vector<TimedVector> translation;
        std::vector<TimedVector> scale;
        std::vector<TimedQuaternion> rotation;
        std::vector<TimedMatrix> matrix;
    };
    struct AnimationSet {
        std::unique_ptr<char[]> name;
        uint32_t length = 0;               // the largest key time
        std::vector<Animation> animations; // front first
    };

    CAnimationCollection();
    ~CAnimationCollection() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override {
        return AnswerInterface(iid, IID_IAnimationCollection, out);
    }
    void BindFrames(D3DXFRAME_EX* root) override;
    void Apply(const char* setName, uint32_t time, int loop) override;
    uint32_t GetSetCount() override { return static_cast<uint32_t>(m_sets.size()); }
    const char* GetSetName(unsigned int index) override;

    // Drops every set, then reads the file's sets; the walk's result.
    bool LoadFromFile(const char* path);
    const std::vector<AnimationSet>& Sets() const { return m_sets; }

    bool HandleObject(gfx::XFileData* object, gfx::XFileData* parent, uint32_t depth, void* userData,
                      bool reference) override;

private:
    void ReadKeys(gfx::XFileData* key, Animation& animation, AnimationSet& set);
    std::vector<AnimationSet> m_sets; // front first
};

// Paths that hosts move things along: a chain of straight and cubic Bezier segments measured once
// as they are added, giving position and heading at any fraction of the whole length, and the two
// Bezier curve functions the segments use.
#pragma once

#include "Rendra/InterfaceIds.h"
#include "Rendra/RendraApi.h"
#include "Rendra/VertexRecords.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/MathTypes.h"

#include <cstdint>
#include <vector>

// The point at t (0 to 1) of the cubic Bezier curve P0..P3; null, with nothing written, when a
// pointer is null or t lies outside 0 to 1.
RENDRA_API gfx::Vec3* CubicBezierCurve(gfx::Vec3* out, float t, const gfx::Vec3* p0, const gfx::Vec3* p1,
                                       const gfx::Vec3* p2, const gfx::Vec3* p3);
// The mean of the control polygon's length and the chord's length: a cheap length estimate.
RENDRA_API float CubicBezierCurveLength(const gfx::Vec3* p0, const gfx::Vec3* p1, const gfx::Vec3* p2,
                                        const gfx::Vec3* p3);

struct RENDRA_API MotionPathSegment {
    enum Kind : int32_t { kLine = 0, kBezier = 1, kNone = 2 };
    int32_t kind = kLine;
    gfx::Vec3 start;
    gfx::Vec3 end;
    gfx::Vec3 control1; // Bezier only
    gfx::Vec3 control2; // Bezier only
};

class RENDRA_API IMotionPath : public ICoreUnknown {
public:
    // Appends a segment and measures it; always kOk.
    virtual gfx::Result AddSegment(const MotionPathSegment* segment) = 0;
    // Position and heading at a fraction of the whole length (looping paths wrap fractions above
    // 1). kOk on the path; kFail past its end (the end point written) or when it is empty (zeros).
    virtual gfx::Result GetPosition(float fraction, gfx::Vec3* outPosition, gfx::Vec3* outDirection) = 0;
    virtual float GetLength() = 0;
    // The stored segment, or kind kNone with every point 0 for an index that does not exist.
    virtual MotionPathSegment* GetSegment(MotionPathSegment* out, uint32_t index) = 0;
    virtual int GetSegmentCount() = 0;
    virtual float GetSegmentLength(uint32_t index) = 0;
    // Draws the debug lines as a line list; the caller sets the vertex format and world transform.
    virtual gfx::Result RenderDebug(gfx::Device* device) = 0;
    virtual void Clear() = 0;
    virtual void SetLooping(bool looping) = 0;
    // Colours every debug vertex; the number of them.
    virtual int SetDebugColor(uint32_t argb) = 0;

protected:
    ~IMotionPath() = default;
};

class RENDRA_API CMotionPath : public CoreRefCounted<IMotionPath> {
public:
    bool QueryInterface(const CoreGuid& iid, void** out) override { return AnswerInterface(iid, IID_IMotionPath, out); }
    gfx::Result AddSegment(const MotionPathSegment* segment) override;
    gfx::Result GetPosition(float fraction, gfx::Vec3* outPosition, gfx::Vec3* outDirection) override;
    float GetLength() override { return m_totalLength; }
    MotionPathSegment* GetSegment(MotionPathSegment* out, uint32_t index) override;
    int GetSegmentCount() override { return static_cast<int>(m_segments.size()); }
    float GetSegmentLength(uint32_t index) override;
    gfx::Result RenderDebug(gfx::Device* device) override;
    void Clear() override;
    void SetLooping(bool looping) override { m_looping = looping; }
    int SetDebugColor(uint32_t argb) override;

private:
    struct Segment {
        MotionPathSegment shape;
        float length = 0;
    };
    void RebuildDebugLines();

    std::vector<Segment> m_segments;
    float m_totalLength = 0;
    std::vector<LITCOLOREDVERTEX> m_debugLines;
    uint32_t m_debugColor = 0xFFFFFFFFu;
    bool m_looping = false;
};

// A new empty path with one reference for the caller.
RENDRA_API IMotionPath* CreateMotionPath();

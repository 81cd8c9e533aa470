// A uniform cubic B-spline through a list of control points, each carrying the length of the
// curve piece it ends, giving position and heading at any distance along it. Ships in battle fly
// along these, the host adding points as they move.
#pragma once

#include "Rendra/InterfaceIds.h"
#include "Rendra/RendraApi.h"
#include "Rendra/VertexRecords.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/MathTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct SplinePoint {
    gfx::Vec3 position;
    // Length of the curve piece this point ends, as the host measures it (0 for the lead-in points).
    float length = 0;
};

class RENDRA_API IBSplineMotionPath : public ICoreUnknown {
public:
    virtual void AddPoint(const gfx::Vec3* position, float length) = 0;
    // Removes the last n points (all of them when n is at least their number).
    virtual void RemovePoints(uint32_t n) = 0;
    virtual int GetPointCount() = 0;
    // Position (required) at a distance along the path, and the heading (normalised) with its
    // squared length before normalising when asked. Nothing is written past the last point.
    virtual void GetPosition(float distance, gfx::Vec3* outPosition, gfx::Vec3* outDirection,
                             float* outSquaredLength) = 0;
    // Leaves out untouched for an index outside the points.
    virtual void GetPoint(uint32_t index, gfx::Vec3* out) = 0;
    virtual float GetLength() = 0;
    // Reverses the order of the points; each keeps its length.
    virtual void Reverse() = 0;
    // Draws the curve as a line strip (rebuilt from at least 5 points); the caller sets the vertex
    // format and the world transform.
    virtual gfx::Result RenderDebug(gfx::Device* device) = 0;

protected:
    ~IBSplineMotionPath() = default;
};

class RENDRA_API CBSplineMotionPath : public CoreRefCounted<IBSplineMotionPath> {
public:
    bool QueryInterface(const CoreGuid& iid, void** out) override {
        return AnswerInterface(iid, IID_IBSplineMotionPath, out);
    }
    void AddPoint(const gfx::Vec3* position, float length) override;
    void RemovePoints(uint32_t n) override;
    int GetPointCount() override { return static_cast<int>(m_count); }
    void GetPosition(float distance, gfx::Vec3* outPosition, gfx::Vec3* outDirection, float* outSquaredLength) override;
    void GetPoint(uint32_t index, gfx::Vec3* out) override;
    float GetLength() override { return m_totalLength; }
    void Reverse() override;
    gfx::Result RenderDebug(gfx::Device* device) override;

    // The point of piece i at t. Pieces 2 to n - 2 have all four points they blend; other pieces
    // repeat the end points for the ones the path does not have.
    gfx::Vec3 PiecePoint(int piece, float t) const;

private:
    // A battle's plan adds points for as long as it lasts: they are kept in blocks of fixed size,
    // so that a long path grows without copying its points to new memory at every growth.
    static constexpr size_t kBlockShift = 12;
    static constexpr size_t kBlockPoints = size_t{1} << kBlockShift;
    SplinePoint& Point(size_t i) { return m_blocks[i >> kBlockShift][i & (kBlockPoints - 1)]; }
    const SplinePoint& Point(size_t i) const { return m_blocks[i >> kBlockShift][i & (kBlockPoints - 1)]; }

    std::vector<std::unique_ptr<SplinePoint[]>> m_blocks;
    size_t m_count = 0;
    float m_totalLength = 0;
    std::vector<LITCOLOREDVERTEX> m_debugStrip;
};

// A new empty path with one reference for the caller.
RENDRA_API IBSplineMotionPath* CreateBSplineMotionPath();

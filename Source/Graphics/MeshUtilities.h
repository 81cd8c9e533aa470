// Walkers over model frame hierarchies and the face counter the model graphics report as their
// primitive count.
#pragma once

#include "Rendra/FrameRecords.h"

#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/GfxResult.h"

#include <unordered_map>
#include <vector>

using FrameList = std::vector<D3DXFRAME_EX*>;
// A combined matrix for each frame of a hierarchy.
using FramePoses = std::unordered_map<const D3DXFRAME_EX*, gfx::Matrix>;

class IScene;
class RuntimeRandom;
namespace gfx {
class AnimationController;
class Mesh;
} // namespace gfx

// Each walks the frame's sibling chain and descends into first children, depth first, pre-order.
void CollectMeshFrames(D3DXFRAME_EX* frame, FrameList& list);
// Frames without a first child; with stopAtSpecial a sibling chain is abandoned at its first
// special frame.
void CollectLeafFrames(D3DXFRAME_EX* frame, FrameList& list, bool stopAtSpecial);
void CollectAllFrames(D3DXFRAME_EX* frame, FrameList& list);
// The combined matrix of every frame of the hierarchy in its rest pose: each frame's saved matrix
// (its transformation as the resource manager loaded it) times its parent's, down from the root.
// Worked out aside: the frames' transformations and combined matrices, which every animation and
// draw of a shared model rewrites, are neither read nor changed.
FramePoses RestPoseMatrices(const D3DXFRAME_EX* root);
// Makes the controller write each animated frame's pose into the frame of that name in this
// hierarchy (a copy of the model its animation was loaded with) in place of the frame it wrote
// before. Frames the model did not have (attached components) are offered too; a controller with
// no room left for them leaves them alone, as no animation of the model names them.
void RegisterFrameMatrices(D3DXFRAME_EX* root, gfx::AnimationController* controller);
// The faces of each frame's first mesh container, over the frame, its subtree and its siblings.
int CountMeshFaces(const D3DXFRAME_EX* frame);

// Where a ray meets a triangle (Moeller-Trumbore): the distance along the unit direction and the
// barycentric u and v; false when it does not (or meets it behind the start).
bool RayMeetsTriangle(const gfx::Vec3& from, const gfx::Vec3& direction, const gfx::Vec3& a, const gfx::Vec3& b,
                      const gfx::Vec3& c, float* distance, float* u, float* v);
// The nearest triangle of the mesh the ray (unit direction, in the mesh's own space) meets: the
// distance along it and the point; false when it meets none, or without a mesh or its vertices.
// Indices are read in the mesh's own width; faces naming vertices past the end are skipped.
bool RayMeetsMesh(gfx::Mesh* mesh, const gfx::Vec3& from, const gfx::Vec3& direction, float* distance,
                  gfx::Vec3* point);

// The animated model of a map graphic (rally point, resource): the hierarchy of the resource
// manager's cache, its frames that carry meshes, their faces and the model's own animation
// controller (one reference).
struct AnimatedModel {
    D3DXFRAME_EX* root = nullptr;
    FrameList meshFrames;
    int polyCount = 0;
    gfx::AnimationController* controller = nullptr;

    void ReleaseController();
    // Advances the controller by the seconds not yet applied (then 0) and updates the combined
    // matrices of the hierarchy.
    void Animate(float& animationTime);
};

// Loads a model of "./gfx/models/" (textures from there, ".dds" as alternative). kInvalidArg
// without the hierarchy. With a controller its time is reset and animationTime becomes a draw of
// 0-99.99 s from the graphics stream (or the generator given), so graphics of one model do not move
// in step.
gfx::Result LoadAnimatedModel(IScene* scene, const char* file, AnimatedModel& model, float& animationTime,
                              RuntimeRandom* random = nullptr);

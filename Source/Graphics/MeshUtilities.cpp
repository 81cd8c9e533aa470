// Frame walkers, the face counter and the ray tests against meshes.
#include "Graphics/MeshUtilities.h"

#include "Rendra/ParticleEmitter.h"
#include "Rendra/ResManager.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/AnimationController.h"
#include "Platform/Gfx/Mesh.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// Siblings are taken in the loop and children by recursion, so the call depth follows the depth of
// the tree and not the length of a chain. The list is appended to and never cleared, so a caller
// that reuses one has to empty it first, as LoadAnimatedModel does.
void CollectMeshFrames(D3DXFRAME_EX* frame, FrameList& list) {
    for (; frame != nullptr; frame = frame->Sibling()) {
        if (frame->pMeshContainer != nullptr) {
            list.push_back(frame);
        }
        CollectMeshFrames(frame->Child(), list);
    }
}

void CollectLeafFrames(D3DXFRAME_EX* frame, FrameList& list, bool stopAtSpecial) {
    for (; frame != nullptr; frame = frame->Sibling()) {
        // The return ends this chain alone. With siblings A, S (special) and B, A is still
        // searched, S with its subtree and B are left out, and the walk goes on with the next
        // sibling of their parent.
        if (stopAtSpecial && frame->IsSpecial()) {
            return;
        }
        if (frame->Child() == nullptr) {
            list.push_back(frame);
        } else {
            CollectLeafFrames(frame->Child(), list, stopAtSpecial);
        }
    }
}

void CollectAllFrames(D3DXFRAME_EX* frame, FrameList& list) {
    for (; frame != nullptr; frame = frame->Sibling()) {
        list.push_back(frame);
        CollectAllFrames(frame->Child(), list);
    }
}

namespace {

// Siblings share the parent matrix passed in, while children get this frame's product. The saved
// matrix is the left factor and the parent the right one; swapping them would apply the parent's
// movement first.
void AddRestPoses(const D3DXFRAME_EX* frame, const gfx::Matrix& parent, FramePoses& poses) {
    for (; frame != nullptr; frame = frame->Sibling()) {
        gfx::Matrix combined;
        gfx::MatrixMultiply(&combined, &frame->matSaved, &parent);
        poses[frame] = combined;
        AddRestPoses(frame->Child(), combined, poses);
    }
}

} // namespace

FramePoses RestPoseMatrices(const D3DXFRAME_EX* root) {
    FramePoses poses;
    AddRestPoses(root, gfx::Matrix::Identity(), poses);
    return poses;
}

int CountMeshFaces(const D3DXFRAME_EX* frame) {
    int faces = 0;
    for (; frame != nullptr; frame = frame->Sibling()) {
        const gfx::MeshContainer* container = frame->pMeshContainer;
        // A container without a mesh adds nothing, but the frame's children are still counted.
        if (container != nullptr && container->MeshData.pMesh != nullptr) {
            faces += static_cast<int>(container->MeshData.pMesh->GetNumFaces());
        }
        faces += CountMeshFaces(frame->Child());
    }
    return faces;
}

// The pointer is cleared with the reference, so a second call does nothing.
void AnimatedModel::ReleaseController() {
    if (controller != nullptr) {
        controller->Release();
        controller = nullptr;
    }
}

// The controller has to write the frames' poses before UpdateHierarchy combines them, or the
// matrices would lag one step behind. Without a controller animationTime is left as it is and the
// hierarchy is still updated.
void AnimatedModel::Animate(float& animationTime) {
    if (controller != nullptr) {
        controller->AdvanceTime(animationTime);
        animationTime = 0;
    }
    if (root != nullptr) {
        root->UpdateHierarchy(nullptr);
    }
}

void RegisterFrameMatrices(D3DXFRAME_EX* root, gfx::AnimationController* controller) {
    if (root == nullptr || controller == nullptr) {
        return;
    }
    FrameList frames;
    CollectAllFrames(root, frames);
    for (D3DXFRAME_EX* frame : frames) {
        // Outputs are matched by name, so a frame without one cannot be registered. The controller
        // is given the address of the frame's matrix, so the hierarchy has to outlive its use by
        // the controller.
        if (frame->Name != nullptr && frame->Name[0] != '\0') {
            controller->RegisterAnimationOutput(frame->Name, &frame->TransformationMatrix);
        }
    }
}

gfx::Result LoadAnimatedModel(IScene* scene, const char* file, AnimatedModel& model, float& animationTime,
                              RuntimeRandom* random) {
    constexpr const char* kModelFolder = "./gfx/models/";
    IResManager* resources = scene != nullptr ? scene->GetResourceManager() : nullptr;
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    // A missing scene, manager, device or file name ends in the same null root as a failed load,
    // so one test below covers them.
    model.root = resources != nullptr && device != nullptr && file != nullptr
                     ? resources->GetFrameHierarchy(device, kModelFolder, file, kModelFolder, ".dds", 1)
                     : nullptr;
    model.meshFrames.clear();
    model.polyCount = 0;
    if (model.root == nullptr) {
        return gfx::kInvalidArg;
    }
    model.root->UpdateHierarchy(nullptr);
    CollectMeshFrames(model.root, model.meshFrames);
    model.polyCount = CountMeshFaces(model.root);
    // The old reference goes first because the clone is written over the same pointer.
    model.ReleaseController();
    if (gfx::Succeeded(resources->CloneAnimationController(&model.controller, kModelFolder, file)) &&
        model.controller != nullptr) {
        model.controller->ResetTime();
        // A draw of 1234 gives 12.34 s. The first Animate call hands this time to the controller
        // as its first step.
        animationTime = static_cast<float>((random != nullptr ? *random : GraphicsRandom()).Next() % 10000) * 0.01f;
    } else {
        model.controller = nullptr;
    }
    return gfx::kOk;
}

// Solves from + distance * direction = a + u * ab + v * ac by cross and dot products. The outputs
// are written as they are worked out, so after false they may hold values of a rejected triangle.
bool RayMeetsTriangle(const gfx::Vec3& from, const gfx::Vec3& direction, const gfx::Vec3& a, const gfx::Vec3& b,
                      const gfx::Vec3& c, float* distance, float* u, float* v) {
    const gfx::Vec3 ab = b - a, ac = c - a;
    gfx::Vec3 p;
    gfx::Vec3Cross(&p, &direction, &ac);
    const float det = gfx::Vec3Dot(&ab, &p);
    // A determinant near 0 means the ray runs parallel to the triangle's plane or the triangle has
    // no area. Its sign is not looked at, so both faces of a triangle can be hit.
    if (std::fabs(det) < 1e-9f) {
        return false;
    }
    const float inv = 1.0f / det;
    const gfx::Vec3 t = from - a;
    *u = gfx::Vec3Dot(&t, &p) * inv;
    if (*u < 0.0f || *u > 1.0f) {
        return false;
    }
    gfx::Vec3 q;
    gfx::Vec3Cross(&q, &t, &ab);
    *v = gfx::Vec3Dot(&direction, &q) * inv;
    // With u = 0.7 and v = 0.5 both are in range, yet the point lies beyond the edge from b to c,
    // since their sum passes 1.
    if (*v < 0.0f || *u + *v > 1.0f) {
        return false;
    }
    *distance = gfx::Vec3Dot(&ac, &q) * inv;
    return *distance >= 0.0f;
}

bool RayMeetsMesh(gfx::Mesh* mesh, const gfx::Vec3& from, const gfx::Vec3& direction, float* distance,
                  gfx::Vec3* point) {
    void* bytes = nullptr;
    if (mesh == nullptr || gfx::Failed(mesh->LockVertexBuffer(0, &bytes)) || bytes == nullptr) {
        return false;
    }
    const uint32_t stride = mesh->GetNumBytesPerVertex();
    const uint32_t vertices = mesh->GetNumVertices();
    // Reads the position from the first bytes of a vertex, so the vertex layout has to begin with
    // it.
    auto position = [&](uint32_t index) {
        gfx::Vec3 p;
        std::memcpy(&p, static_cast<uint8_t*>(bytes) + size_t{index} * stride, sizeof p);
        return p;
    };
    bool hit = false;
    float nearest = 0.0f;
    for (uint32_t face = 0; face < mesh->GetNumFaces(); ++face) {
        const uint32_t i0 = mesh->IndexAt(face * 3), i1 = mesh->IndexAt(face * 3 + 1), i2 = mesh->IndexAt(face * 3 + 2);
        if (i0 >= vertices || i1 >= vertices || i2 >= vertices) {
            continue;
        }
        const gfx::Vec3 a = position(i0), b = position(i1), c = position(i2);
        float along = 0.0f, u = 0.0f, v = 0.0f;
        // The first hit is taken whatever nearest holds; later ones must be strictly closer, so of
        // two equally distant faces the earlier one stays.
        if (RayMeetsTriangle(from, direction, a, b, c, &along, &u, &v) && (!hit || along < nearest)) {
            hit = true;
            nearest = along;
            if (point != nullptr) {
                *point = a + (b - a) * u + (c - a) * v;
            }
        }
    }
    mesh->UnlockVertexBuffer();
    // On a miss neither distance nor point is written.
    if (hit && distance != nullptr) {
        *distance = nearest;
    }
    return hit;
}

// Frame walkers and the face counter.
#include "Graphics/MeshUtilities.h"

#include "Rendra/ParticleEmitter.h"
#include "Rendra/ResManager.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/AnimationController.h"
#include "Platform/Gfx/Mesh.h"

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

int CountMeshFaces(const D3DXFRAME_EX* frame) {
    int faces = 0;
    for (; frame != nullptr; frame = frame->Sibling()) {
        const gfx::MeshContainer* container = frame->pMeshContainer;
        if (container != nullptr && container->MeshData.pMesh != nullptr) {
            faces += static_cast<int>(container->MeshData.pMesh->GetNumFaces());
        }
        faces += CountMeshFaces(frame->Child());
    }
    return faces;
}

void AnimatedModel::ReleaseController() {
    if (controller != nullptr) {
        controller->Release();
        controller = nullptr;
    }
}

void AnimatedModel::Animate(float& animationTime) {
    if (controller != nullptr) {
        controller->AdvanceTime(animationTime);
        animationTime = 0;
    }
    if (root != nullptr) {
        root->UpdateHierarchy(nullptr);
    }
}

gfx::Result LoadAnimatedModel(IScene* scene, const char* file, AnimatedModel& model, float& animationTime,
                              RuntimeRandom* random) {
    constexpr const char* kModelFolder = "./gfx/models/";
    IResManager* resources = scene != nullptr ? scene->GetResourceManager() : nullptr;
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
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
    model.ReleaseController();
    if (gfx::Succeeded(resources->CloneAnimationController(&model.controller, kModelFolder, file)) &&
        model.controller != nullptr) {
        model.controller->ResetTime();
        animationTime = static_cast<float>((random != nullptr ? *random : GraphicsRandom()).Next() % 10000) * 0.01f;
    } else {
        model.controller = nullptr;
    }
    return gfx::kOk;
}

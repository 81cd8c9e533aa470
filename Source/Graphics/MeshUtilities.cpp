// Frame walkers and the face counter.
#include "Graphics/MeshUtilities.h"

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

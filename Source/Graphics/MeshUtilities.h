// Walkers over model frame hierarchies and the face counter the model graphics report as their
// primitive count.
#pragma once

#include "Rendra/FrameRecords.h"

#include <vector>

using FrameList = std::vector<D3DXFRAME_EX*>;

// Each walks the frame's sibling chain and descends into first children, depth first, pre-order.
void CollectMeshFrames(D3DXFRAME_EX* frame, FrameList& list);
// Frames without a first child; with stopAtSpecial a sibling chain is abandoned at its first
// special frame.
void CollectLeafFrames(D3DXFRAME_EX* frame, FrameList& list, bool stopAtSpecial);
void CollectAllFrames(D3DXFRAME_EX* frame, FrameList& list);
// The faces of each frame's first mesh container, over the frame, its subtree and its siblings.
int CountMeshFaces(const D3DXFRAME_EX* frame);

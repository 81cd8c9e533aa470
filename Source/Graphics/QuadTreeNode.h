// One partition of the galaxy map's quad tree: a plain node covering a rectangle of sectors (1500
// world units each) that, when wider and higher than two sectors, splits it among four children, so
// that the scene's frustum test rejects large parts of the map at once.
#pragma once

#include "Rendra/SceneNode.h"

#include <cstdint>

// World units per sector side: 15 tiles of 100 units.
constexpr int32_t kSectorWorldSize = 1500;

class CQuadTreeNode : public CSceneNode {
public:
    // Builds the node and, recursively, its subtree; ranges are inclusive.
    CQuadTreeNode(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

    // The partition under which the sector's node goes.
    CQuadTreeNode* FindLeaf(int32_t column, int32_t row);

    int32_t FirstColumn() const { return m_x0; }
    int32_t FirstRow() const { return m_y0; }
    int32_t LastColumn() const { return m_x1; }
    int32_t LastRow() const { return m_y1; }

private:
    int32_t m_x0, m_y0, m_x1, m_y1;
    int32_t m_middleX, m_middleY;
};

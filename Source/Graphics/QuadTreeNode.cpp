// The quad tree partition of the galaxy map.
#include "Graphics/QuadTreeNode.h"

#include <cstdio>

// Splits a rectangle of sectors into quarters, level by level, and finds the partition a sector
// belongs to. The constructor sets name, flat world bounds and split lines, and adds four children
// while both sides exceed two sectors. FindLeaf walks down by the same split lines and so relies
// on the order in which the children were added.
CQuadTreeNode::CQuadTreeNode(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    : m_x0(x0), m_y0(y0), m_x1(x1), m_y1(y1), m_middleX(x0 + (x1 - x0 + 1) / 2), m_middleY(y0 + (y1 - y0 + 1) / 2) {
    char name[80];
    std::snprintf(name, sizeof name, "Partition %d, %d, %d, %d", x0, y0, x1, y1);
    SetName(name);
    CBoundBox box;
    box.Set(gfx::Vec3(static_cast<float>(x0 * kSectorWorldSize), 0.0f, static_cast<float>(y0 * kSectorWorldSize)),
            gfx::Vec3(static_cast<float>((x1 + 1) * kSectorWorldSize), 0.0f,
                      static_cast<float>((y1 + 1) * kSectorWorldSize)));
    SetLocalBounds(&box);
    if (x1 - x0 + 1 > 2 && y1 - y0 + 1 > 2) {
        const int32_t mx = m_middleX, my = m_middleY;
        const int32_t quarters[4][4] = {
            {x0, y0, mx - 1, my - 1}, {mx, y0, x1, my - 1}, {x0, my, mx - 1, y1}, {mx, my, x1, y1}};
        for (const auto& q : quarters) {
            auto* child = new CQuadTreeNode(q[0], q[1], q[2], q[3]);
            AddChild(child); // the child list holds the only reference
        }
    }
}

CQuadTreeNode* CQuadTreeNode::FindLeaf(int32_t column, int32_t row) {
    CQuadTreeNode* node = this;
    while (node->GetChildCount() > 0) {
        if (node->m_x1 - node->m_x0 <= 2 || node->m_y1 - node->m_y0 <= 2) {
            break;
        }
        // Matches the order of the quarters: over 0 to 7 both ways the middle is 4, so sector (5,
        // 2) goes to child 1, {4, 0, 7, 3}.
        int index = (column >= node->m_middleX ? 1 : 0) + (row >= node->m_middleY ? 2 : 0);
        node = static_cast<CQuadTreeNode*>(node->GetChild(index));
    }
    return node;
}

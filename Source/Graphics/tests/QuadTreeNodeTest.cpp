// The quad tree partition of the galaxy map.
#include "Graphics/QuadTreeNode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// First column, first row, last column, last row, with both ends included: "1,0,2,0" is two
// sectors wide and one high.
std::string Span(CQuadTreeNode* node) {
    return std::to_string(node->FirstColumn()) + "," + std::to_string(node->FirstRow()) + "," +
           std::to_string(node->LastColumn()) + "," + std::to_string(node->LastRow());
}

TEST(QuadTreeNode, ThreeByThreeSplitsOnceAndEveryLookupAnswersTheRoot) {
    auto* root = new CQuadTreeNode(0, 0, 2, 2);
    root->AddRef();
    EXPECT_STREQ(root->GetName(), "Partition 0, 0, 2, 2");
    ASSERT_EQ(root->GetChildCount(), 4);
    // The lower half gets the smaller share of an odd width: column 0 against columns 1 and 2.
    // Columns advance first in the child order, then rows.
    const char* spans[4] = {"0,0,0,0", "1,0,2,0", "0,1,0,2", "1,1,2,2"};
    for (int i = 0; i < 4; ++i) {
        auto* child = static_cast<CQuadTreeNode*>(root->GetChild(i));
        EXPECT_EQ(Span(child), spans[i]);
        EXPECT_EQ(child->GetChildCount(), 0);
    }
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            // The lookup stops above the smallest partitions, so the root answers although it has
            // children.
            EXPECT_EQ(root->FindLeaf(x, y), root);
        }
    }
    root->Release();
}

TEST(QuadTreeNode, EightByEightLooksUpThePartitionsOfTwo) {
    auto* root = new CQuadTreeNode(0, 0, 7, 7);
    root->AddRef();
    struct Case {
        int column, row;
        const char* span;
    } cases[] = {{4, 0, "4,0,5,1"}, {3, 7, "2,6,3,7"}, {0, 0, "0,0,1,1"}, {7, 7, "6,6,7,7"}};
    // The answers are two by two: column 4, row 0 lies in columns 4 to 5 and rows 0 to 1.
    for (const Case& c : cases) {
        EXPECT_EQ(Span(root->FindLeaf(c.column, c.row)), c.span) << c.column << "," << c.row;
    }
    // The bounds of a partition cover its sectors.
    CBoundBox box;
    static_cast<CQuadTreeNode*>(root->GetChild(3))->GetBounds(&box);
    // Child 3 holds sectors 4 to 7 both ways. The last sector counts in full, so the far edge is
    // at 8 * 1500 = 12000, and rows run along z.
    EXPECT_EQ(box.Lo().x, 4 * 1500.0f);
    EXPECT_EQ(box.Hi().z, 8 * 1500.0f);
    root->Release();
}

TEST(QuadTreeNode, TwoSectorsAcrossMakeALeafRoot) {
    auto* root = new CQuadTreeNode(0, 0, 1, 9);
    root->AddRef();
    // Ten rows alone do not cause a split while there are only two columns.
    EXPECT_EQ(root->GetChildCount(), 0);
    EXPECT_EQ(root->FindLeaf(1, 8), root);
    root->Release();
}

} // namespace

// The layout writer's cases (tests/writer_cases.py, written by the build) read back through the
// window library's own package reader and parser: what each table row means once it is a record.
#include "ContentTestSupport.h"

#include "Window/EditFieldDef.h"
#include "Window/LayoutParser.h"

#include <map>
#include <string>
#include <vector>

namespace {

class WriterCases : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateZipPackageManager(&packages));
        scope.hooks.packages = packages;
        scope.hooks.screenWidth = 1280;
        scope.hooks.screenHeight = 1024;
        LogCapture log;
        LayoutParser parser;
        ASSERT_EQ(parser.Load(HALVANE_WRITER_CASES), gfx::kOk);
        std::vector<EditFieldDef> list;
        ASSERT_GT(parser.ParseObjects(list), 0);
        for (const EditFieldDef& r : list) {
            order.push_back(r.objectId);
            records[r.objectId] = r;
        }
        logged = log.Text();
    }
    void TearDown() override {
        scope.hooks.packages = nullptr;
        if (packages != nullptr) {
            packages->Release();
        }
    }
    HooksScope scope;
    IZipPackageManager* packages = nullptr;
    std::vector<std::string> order;
    std::map<std::string, EditFieldDef> records;
    std::string logged;
};

TEST_F(WriterCases, ParentsCloseFirstSoEveryObjectIsKeptInTreeOrder) {
    EXPECT_EQ(logged, "");
    ASSERT_EQ(order.size(), 14u);
    // Breadth first: the root, its children in table order, then B under A and the font under the row.
    EXPECT_EQ(order[0], "Back");
    EXPECT_EQ(order[1], "A");
    EXPECT_EQ(order[2], "C");
    EXPECT_EQ(records["B"].parentId, "A");
    EXPECT_GT(records["B"].layoutId, records["Span"].layoutId);
}

TEST_F(WriterCases, AlphaFiftyMeansNoImageAndFiftyOneKeepsThePicture) {
    const EditFieldDef& empty = records["Empty"];
    EXPECT_NE(empty.flags & EF_FLAG_NO_IMAGE, 0u);
    EXPECT_EQ(empty.GetImage(imageslot::Normal), "");
    EXPECT_EQ(empty.GetAlpha(imageslot::Normal), 0);
    const EditFieldDef& glass = records["Glass"];
    EXPECT_EQ(glass.flags & EF_FLAG_NO_IMAGE, 0u);
    EXPECT_EQ(glass.GetImage(imageslot::Normal), "Square.png");
    EXPECT_EQ(glass.GetAlpha(imageslot::Normal), 130);
}

TEST_F(WriterCases, EachRowKeepsItsMeaning) {
    EXPECT_EQ(records["Sound"].type, 14);
    EXPECT_EQ(records["Sound"].tag, "Checkbox");
    EXPECT_EQ(records["Sound"].minimum, 4);
    // Picture boxes: Image01 is slot 6, its alpha unconverted.
    EXPECT_EQ(records["Face"].GetImage(imageslot::FirstCustom), "Square.png");
    EXPECT_EQ(records["Face"].GetAlpha(imageslot::FirstCustom), 80);
    EXPECT_EQ(records["Face"].GetImage(imageslot::FirstCustom + 1), "Wide.png");
    // A custom keyword reaches control creation as written, with the table's type 0.
    EXPECT_EQ(records["Movie"].tag, "Bink");
    EXPECT_EQ(records["Movie"].type, 0);
    // The normal look's hue shift and tiling; the hover picture.
    const EditFieldDef& ok = records["Ok"];
    EXPECT_EQ(ok.hueShift, 1);
    EXPECT_EQ(ok.tiling[0], 8);
    EXPECT_EQ(ok.tiling[2], 8);
    EXPECT_EQ(ok.tiling[4], 1); // three-sliced across
    EXPECT_EQ(ok.GetImage(imageslot::Over), "Square.png");
    EXPECT_EQ(ok.GetImage(imageslot::Normal), "Wide.png");
    // Size scripts against the screen.
    EXPECT_EQ(records["Span"].width, 1280);
    EXPECT_EQ(records["Span"].y, 1004);
    EXPECT_EQ(records["Span"].childFlag, 0);
    EXPECT_EQ(records["A"].childFlag, 1);
}

TEST_F(WriterCases, AFontUnderAListEntryCarriesFaceSizeColoursAndPlace) {
    const EditFieldDef& f = records["ItemsFont"];
    // The font of a list entry is the list's own font.
    EXPECT_EQ(f.parentId, "Items");
    EXPECT_EQ(f.type, 26);
    EXPECT_EQ(f.fontName, "Arial");
    EXPECT_EQ(f.fontSize, -12);
    EXPECT_EQ(f.bold, 1);
    EXPECT_EQ(f.fontColor, 0xFFFF0000u);
    EXPECT_EQ(f.hoverColor, 0xFF0000FFu);
    EXPECT_EQ(f.textAlign, 2);
    EXPECT_EQ(f.x, 3);
    EXPECT_EQ(f.y, 1);
    EXPECT_EQ(records["ItemsRow"].height, 14);
}

} // namespace

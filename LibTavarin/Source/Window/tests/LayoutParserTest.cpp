// Layout texts and packages: the grammar, the tree by PARENTID, records in breadth-first order with
// their types, flags, images and alphas, size scripts, and refusal of damaged input.
#include "WindowTestSupport.h"

#include "Window/LayoutParser.h"

#include "Platform/Gfx/TextureIO.h"

#include <climits>
#include <memory>

namespace {

// There is no operator precedence: 10+20*2 is (10+20)*2 = 60, and only brackets change the order.
// The percent sign divides like the slash, so 7%2 is 3. A minus after an operator is no sign: 2*-3
// works out as 2*0-3 and 10--2 as 10-0-2, so negative divisors are written (0-1). Results wrap at
// 32 bits, where plain signed arithmetic would be undefined, and dividing by zero gives 0.
TEST(SizeExpression, EvaluatesLeftToRightWithQuotientsAndWrap) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"10+20*2", 60},
        {"(10+20)*2", 60},
        {"20*(1+2)", 60},
        {"7%2", 3},
        {"-5+3", -2},
        {"2*-3", -3},
        {"10--2", 8},
        {"", -48},
        {"Object.Width = 30 + 4", 34},
        {"2147483647+1", INT_MIN},
        {"65536*65536", 0},
        {"10/0", 0},
        {"10%0", 0},
        {"(0-2147483647-1)/(0-1)", INT_MIN},
        {"(0-2147483647-1)%(0-1)", INT_MIN},
        {"+", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EvaluateSizeExpression(c.text), c.value) << c.text;
    }
}

// A parser over a layout text with a parent record standing for earlier objects.
class LayoutTextTest : public ::testing::Test {
protected:
    // The path counts as well as the text: its folder is put before image names, and error
    // messages quote it.
    std::vector<EditFieldDef> Parse(const std::string& text, const char* path = "Screens/Test.ini") {
        parser.SetText(text, path);
        std::vector<EditFieldDef> records;
        parser.ParseObjects(records);
        return records;
    }
    HooksScope scope;
    LayoutParser parser;
};

// Records come out level by level; going depth first would put B before C. Layout IDs count from 1
// in the same order, PARENTID ignores case (ROOT and a both match), and an object whose parent is
// nowhere in the text is dropped.
TEST_F(LayoutTextTest, TreeByParentIdGivesBreadthFirstRecords) {
    auto records = Parse("OBJECT\nOBJID root\nEXPANDEDW 100\nEXPANDEDH 100\n!OBJECT\n"
                         "OBJECT\nOBJID A\nPARENTID root\n!OBJECT\n"
                         "OBJECT\nOBJID C\nPARENTID ROOT\n!OBJECT\n"
                         "OBJECT\nOBJID B\nPARENTID a\n!OBJECT\n"
                         "OBJECT\nOBJID lost\nPARENTID nobody\n!OBJECT\n");
    ASSERT_EQ(records.size(), 4u);
    std::vector<std::string> order;
    for (const auto& r : records) {
        order.push_back(r.objectId + std::to_string(r.layoutId));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"root1", "A2", "C3", "B4"}));
}

// A parent is looked up among the objects already closed, so child, which names early before early
// appears, is dropped while the objects after it are still read.
TEST_F(LayoutTextTest, ChildClosedBeforeItsParentIsLostWithItsSubtree) {
    auto records = Parse("OBJECT\nOBJID root\n!OBJECT\n"
                         "OBJECT\nOBJID child\nPARENTID early\n!OBJECT\n"
                         "OBJECT\nOBJID early\nPARENTID root\n!OBJECT\n");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].objectId, "early");
}

// Tags match whatever their letter case. An unknown one leaves type 0 but keeps the record and its
// tag text. A string without MaxValue gets a maximum of 20.
TEST_F(LayoutTextTest, TypesFlagsAndValueRanges) {
    auto records = Parse("OBJECT\nOBJID root\n!OBJECT\n"
                         "OBJECT\nOBJID name\nPARENTID root\nTAG string\n!OBJECT\n"
                         "OBJECT\nOBJID check\nPARENTID root\nTAG CHECKBOX\nMinValue 4\n!OBJECT\n"
                         "OBJECT\nOBJID odd\nPARENTID root\nTAG Nonsense\n!OBJECT\n"
                         "OBJECT\nOBJID bar\nPARENTID root\nTAG StatusBar\nMaxValue 7\n!OBJECT\n");
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].type, EF_TYPE_FRAME);
    EXPECT_EQ(records[1].type, EF_TYPE_STRING);
    EXPECT_EQ(records[1].maximum, 20);
    EXPECT_EQ(records[1].flags, EF_FLAG_NO_IMAGE | EF_FLAG_DIRECT_DATA);
    EXPECT_EQ(records[2].type, EF_TYPE_BUTTON);
    // A check box is a button with a flag, not a type of its own; the mask leaves its other flags
    // unchecked.
    EXPECT_EQ(records[2].flags & (EF_FLAG_CHECKBOX | EF_FLAG_DIRECT_DATA), EF_FLAG_CHECKBOX | EF_FLAG_DIRECT_DATA);
    EXPECT_EQ(records[2].minimum, 4);
    EXPECT_EQ(records[3].type, 0);
    EXPECT_EQ(records[3].tag, "Nonsense");
    EXPECT_EQ(records[4].maximum, 7);
}

// Images are read by number: 1 is the normal look, 2 mouse down, 3 mouse over, 4 hide, and custom
// blocks start at 6 in text order. The drive prefix C: is taken off the folder before it goes in
// front of an image name.
TEST_F(LayoutTextTest, StateImagesAndAlphasFollowTheirFallbacks) {
    auto records = Parse("OBJECT\nOBJID root\nEXPANDEDW 10\nEXPANDEDH 10\n"
                         "EVENT Mouse away\nIMAGEFILE away.png\nALPHAVALUE1 20\nHUESHIFT\n!EVENT\n"
                         "EVENT mouse over\nIMAGEFILE over.png\n!EVENT\n"
                         "EVENT Hide\nALPHAVALUE1 40\n!EVENT\n"
                         "EVENT Glow\nIMAGEFILE glow.png\nALPHAVALUE1 51\n!EVENT\n"
                         "EVENT  Mouse over\nIMAGEFILE second.png\n!EVENT\n"
                         "EVENT Empty\n!EVENT\n"
                         "EVENT After\nIMAGEFILE never.png\n!EVENT\n!OBJECT\n",
                         "C:Screens/Test.ini");
    ASSERT_EQ(records.size(), 1u);
    const EditFieldDef& r = records[0];
    EXPECT_EQ(r.hueShift, 1);
    EXPECT_EQ(r.GetImage(1), "Screens/away.png");
    // ALPHAVALUE1 is a percentage scaled to 255: 20 * 255 / 100 = 51.
    EXPECT_EQ(r.GetAlpha(1), 51);
    // No "Mouse down" block: the normal look's image stands in with alpha 0.
    EXPECT_EQ(r.GetImage(2), "Screens/away.png");
    EXPECT_EQ(r.GetAlpha(2), 0);
    EXPECT_EQ(r.GetImage(3), "Screens/over.png");
    EXPECT_EQ(r.GetAlpha(3), 255);
    // A "Hide" block without an image gives none.
    EXPECT_EQ(r.GetImage(4), "");
    // Custom blocks: the one named with a leading blank counts; the run stops at "Empty".
    EXPECT_EQ(r.GetImage(6), "Screens/glow.png");
    // 51 * 255 / 100 is 130.05, cut to 130.
    EXPECT_EQ(r.GetAlpha(6), 130);
    EXPECT_EQ(r.GetImage(7), "Screens/second.png");
    EXPECT_EQ(r.GetImage(8), "");
    EXPECT_EQ(r.extraImageCount, 2);
    EXPECT_TRUE(r.flags & EF_FLAG_PAINTER);
}

// Fifty is a special value for the normal look and is not scaled to 127: the image is dropped, the
// flag set and the alpha 0. A Default block fills the same image 1 as Mouse away does.
TEST_F(LayoutTextTest, AlphaFiftyMeansNoNormalImage) {
    auto records = Parse("OBJECT\nOBJID root\nEXPANDEDW 10\nEXPANDEDH 10\n"
                         "EVENT Default\nIMAGEFILE a.png\nALPHAVALUE1 50\n!EVENT\n!OBJECT\n");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].flags & EF_FLAG_NO_IMAGE);
    EXPECT_EQ(records[0].GetImage(1), "");
    EXPECT_EQ(records[0].GetAlpha(1), 0);
}

// The width has to be settled first: 300-20 = 280. The right edge is then 100+300-10 = 390 and
// becomes a position by taking off that new width, not the 50 in the text, so x is 110. The bottom
// edge likewise moves y, to 600-10 = 590 on a screen 600 high, and leaves the height alone.
TEST_F(LayoutTextTest, SizeScriptsReadTheParentAndTheScreen) {
    auto records = Parse("OBJECT\nOBJID root\nX 100\nEXPANDEDW 300\nEXPANDEDH 200\n!OBJECT\n"
                         "OBJECT\nOBJID inner\nPARENTID root\nEXPANDEDW 50\nEXPANDEDH 10\n"
                         "Object.Width Object.Parent.Object.Width-20\n"
                         "Object.Right Object.Parent.Object.Right-10\n"
                         "Object.Bottom System.ScreenHeight\n!OBJECT\n"
                         "OBJECT\nOBJID short\nPARENTID root\nEXPANDEDW 5\nEXPANDEDH 5\nObject.Height Obj+1\n"
                         "Object.Left Objec\n!OBJECT\n");
    ASSERT_EQ(records.size(), 3u);
    const EditFieldDef& inner = records[1];
    EXPECT_EQ(inner.width, 280);
    EXPECT_EQ(inner.x, 390 - 280);
    EXPECT_EQ(inner.y, 600 - 10);
    // The script is kept as text beside its result, so it can be run again on live windows.
    EXPECT_EQ(inner.sizeScripts.at("Object.Width"), "Object.Parent.Object.Width-20");
    // "Obj" names the parent's width; its three letters hold only "300", so the value fits.
    EXPECT_EQ(records[2].height, 301);
    // A five-letter token keeps the first five characters of the value.
    EXPECT_EQ(records[2].x, 300);
    EXPECT_EQ(records[2].tiling[10], 1); // a size script ran without tiling: scaled
}

// Colours in the text are decimal with red in the low byte and come out as ARGB with full alpha:
// 255 becomes 0xFFFF0000, and 16711680 (0xFF0000) becomes 0xFF0000FF.
TEST_F(LayoutTextTest, FontObjectsAndTheirHoverColour) {
    auto records = Parse("OBJECT\nOBJID root\n!OBJECT\n"
                         "OBJECT\nOBJID f\nPARENTID root\nTAG Font\nFONTNAME Tahoma\nTEXTALIGN 2\n"
                         "EVENT Default\nFONTSIZE -14\nFONTBOLD 0\nFONTCOLOR 255\n!EVENT\n"
                         "EVENT Mouse over\nFONTCOLOR 16711680\n!EVENT\n!OBJECT\n");
    ASSERT_EQ(records.size(), 2u);
    const EditFieldDef& f = records[1];
    EXPECT_EQ(f.type, EF_TYPE_FONT);
    EXPECT_EQ(f.fontName, "Tahoma");
    EXPECT_EQ(f.fontSize, -14);
    EXPECT_EQ(f.bold, 1);
    EXPECT_EQ(f.fontColor, 0xFFFF0000u);
    EXPECT_EQ(f.hoverColor, 0xFF0000FFu);
    EXPECT_EQ(f.textAlign, 2);
}

TEST_F(LayoutTextTest, DamagedLinesAreRefusedWithTheFileAndLine) {
    LogCapture log;
    std::string text = "OBJECT\nOBJID root\nEXPANDEDW 5\nEXPANDEDH 5\nbad";
    text += '\x01';
    text += "line\n!OBJECT\nOBJECT\nOBJID open\nPARENTID root\n";
    auto records = Parse(text, "Screens/Broken.ini");
    // The bad line is skipped and root still closes normally, but the object left open at the end
    // of the text yields no record.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(log.Contains("Error parsing file Screens/Broken.ini line 5: control character in line"));
    EXPECT_TRUE(log.Contains("Error parsing file Screens/Broken.ini line 9: object open not closed"));
}

// Only the log matters here. Root is given no size and ends at 0 x 0; the object without an ID has
// a width of 3 and no height.
TEST_F(LayoutTextTest, SizesMissingOrWithoutIdAreReported) {
    LogCapture log;
    Parse("OBJECT\nOBJID root\n!OBJECT\nOBJECT\nPARENTID root\nEXPANDEDW 3\n!OBJECT\n", "L.ini");
    EXPECT_TRUE(log.Contains("Error parsing file L.ini. Object with OBJID root has wrong size after parsing scripts "
                             "0 x 0"));
    EXPECT_TRUE(log.Contains("Error parsing file L.ini. Object of type without OBJID found. Size 3 x 0"));
}

// A layout package written by the test: parsed into records and the records into a window tree.
TEST(LayoutPackage, PackageBecomesAWindowTree) {
    HooksScope scope;
    TempFolder folder;
    IZipPackageManager* packages = nullptr;
    ASSERT_TRUE(CreateZipPackageManager(&packages));
    scope.hooks.packages = packages;
    std::string ini = "OBJECT\r\nOBJID Screen\r\nEXPANDEDW 400\r\nEXPANDEDH 300\r\n!OBJECT\r\n"
                      "OBJECT\r\nOBJID Ok\r\nPARENTID Screen\r\nTAG Button\r\nX 10\r\nY 20\r\n"
                      "EVENT Default\r\nIMAGEFILE Button.png\r\n!EVENT\r\n!OBJECT\r\n"
                      "OBJECT\r\nOBJID Label\r\nPARENTID Screen\r\nTAG StaticString\r\nEXPANDEDW 100\r\n"
                      "EXPANDEDH 20\r\n!OBJECT\r\n";
    // A 24 x 12 PNG for the button's size.
    std::vector<uint8_t> png;
    {
        gfx::Ref<gfx::NullDevice> device = MakeNullDevice(64, 64);
        gfx::Ref<gfx::Texture> tex;
        ASSERT_EQ(device->CreateTexture(24, 12, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, tex.Out()), gfx::kOk);
        ASSERT_EQ(gfx::SaveTextureToFileInMemory(&png, gfx::ImageFileFormat::Png, tex.Get()), gfx::kOk);
    }
    std::string path = folder.File("Main.dxpack");
    ASSERT_TRUE(WriteZip(path, {{"package.ini", ini}, {"Button.png", std::string(png.begin(), png.end())}}));

    LayoutParser parser;
    // Asked for by its plain name, the package form is tried first.
    ASSERT_EQ(parser.Load(folder.File("Main.ini").c_str()), gfx::kOk);
    // No Main.ini was written, so the path reported is that of the package really opened.
    EXPECT_EQ(parser.GetPath(), path);
    std::vector<EditFieldDef> records;
    ASSERT_EQ(parser.ParseObjects(records), 3);
    // The button's text gives no EXPANDEDW or EXPANDEDH, so its size is taken from its image.
    EXPECT_EQ(records[1].width, 24);
    EXPECT_EQ(records[1].height, 12);
    EXPECT_EQ(records[1].GetImage(1), "Button.png");

    // The tree a control set would make: a window per record under the window named by PARENTID.
    std::vector<std::unique_ptr<MWin>> windows;
    // Breadth-first order means a parent's window exists by the time its child's record comes, so
    // one pass is enough. The windows are held by pointer, so their addresses stay good when the
    // vector grows.
    for (const EditFieldDef& r : records) {
        MWin* parent = nullptr;
        for (auto& w : windows) {
            if (r.parentId == w->GetName()) {
                parent = w.get();
            }
        }
        windows.push_back(std::make_unique<MWin>(parent));
        MWin* w = windows.back().get();
        w->SetName(r.objectId.c_str());
        w->SetId(static_cast<uint32_t>(r.layoutId));
        w->SetControlType(r.type);
        w->SetPosition(static_cast<int16_t>(r.x), static_cast<int16_t>(r.y));
        w->SetSize(static_cast<int16_t>(r.width), static_cast<int16_t>(r.height));
    }
    MWin* screen = windows[0].get();
    EXPECT_EQ(screen->ChildCount(), 2);
    EXPECT_EQ(screen->FindByName("Ok")->GetScreenRect(), (WindowRect{10, 20, 34, 32}));
    EXPECT_EQ(screen->FindById(3)->GetControlType(), EF_TYPE_STATIC_STRING);
    // Laid out again after the screen grew: the label's scripts would follow; without scripts it stays.
    ReapplyLayoutSizes(records, screen);
    EXPECT_EQ(screen->FindByName("Label")->GetWidth(), 100);
    // Children come after their parents in the list, so deleting from the back never removes a
    // parent before its child.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        it->reset();
    }
    // Taken out of the hooks before the release, so that nothing can reach the released manager
    // through them.
    scope.hooks.packages = nullptr;
    packages->Release();
}

TEST(LayoutPackage, DamagedPackageIsRefusedWithItsName) {
    HooksScope scope;
    TempFolder folder;
    LogCapture log;
    // The text starts with the signature of a zip entry, so a check of the first bytes alone would
    // not refuse it.
    folder.Write("Broken.dxpack", "PK\x03\x04 this is not really a zip archive");
    LayoutParser parser;
    EXPECT_EQ(parser.Load(folder.File("Broken.dxpack").c_str()), gfx::kFail);
    EXPECT_TRUE(log.Contains("Error parsing file " + folder.File("Broken.dxpack")));
    std::string noIni = folder.File("Empty.dxpack");
    // A well-formed archive is not enough either: without package.ini the load fails, with a
    // message of its own.
    ASSERT_TRUE(WriteZip(noIni, {{"readme.txt", "nothing"}}));
    EXPECT_EQ(parser.Load(noIni.c_str()), gfx::kFail);
    EXPECT_TRUE(log.Contains("holds no package.ini"));
}

// Scripts also run on live windows without any parsing: the parent window's width gives 300-20 =
// 280, and its bottom edge at 200 puts y at 200-10 = 190.
TEST(LayoutPackage, ApplySizeScriptsFollowsTheLiveParent) {
    HooksScope scope;
    MWin parent(nullptr);
    parent.SetPosition(0, 0);
    parent.SetSize(300, 200);
    MWin child(&parent);
    child.SetName("bar");
    child.SetPosition(5, 5);
    child.SetSize(10, 10);
    EditFieldDef r;
    r.objectId = "BAR";
    r.sizeScripts["Object.Width"] = "Object.Parent.Object.Width-20";
    r.sizeScripts["Object.Bottom"] = "Object.Parent.Object.Bottom";
    ReapplyLayoutSizes({r}, &parent); // the parent has no record: nothing happens
    EXPECT_EQ(child.GetWidth(), 10);
    ApplySizeScripts(r, &child);
    EXPECT_EQ(child.GetWidth(), 280);
    EXPECT_EQ(child.GetY(), 190);
}

TEST(LayoutPackage, SizeScriptsAreEvaluatedAfterTheirFirstEqualsSign) {
    // What stands before the first equals sign is ignored, leaving -10+5. With nothing after the
    // sign the result is that of an empty text, -48.
    EXPECT_EQ(EvaluateSizeExpression("-10=-10+5"), -5);
    EXPECT_EQ(EvaluateSizeExpression("="), -48);
    EXPECT_EQ(EvaluateSizeExpression("Object.Height = 20 - 30"), -10);

    HooksScope scope;
    MWin parent(nullptr);
    parent.SetPosition(0, 0);
    parent.SetSize(300, 200);
    MWin child(&parent);
    child.SetName("bar");
    child.SetPosition(-10, 5);
    child.SetSize(10, 10);
    EditFieldDef r;
    r.objectId = "bar";
    // The name is replaced by its number on both sides, which gives -10 = -10 + 5, the form
    // checked above; the child therefore moves from -10 to -5.
    r.sizeScripts["Object.Left"] = "Object.Left = Object.Left + 5";
    ApplySizeScripts(r, &child);
    EXPECT_EQ(child.GetX(), -5);
}

} // namespace

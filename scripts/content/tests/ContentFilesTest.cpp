// The generated content files as the program reads them: the shipped fonts through their slots and
// aliases, every face a layout names, every picture through the image reader, and the cursor
// strips against the cursor folder's Default.ini.
#include "ContentTestSupport.h"

#include "Window/AnimatedCursor.h"
#include "Window/FontManager.h"

#include "Foundation/ZipPackage.h"

#include "Platform/Gfx/FontAliases.h"
#include "Platform/Gfx/FontFaces.h"
#include "Platform/Gfx/NullDevice.h"
#include "Platform/Gfx/TextureIO.h"
#include "Platform/Os/IniProfile.h"

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string FileNameOf(const std::string& path) {
    return path.substr(path.find_last_of("/\\") + 1);
}

// Installs the two files the game installs at start, from the content folder, for one test.
class ShippedFonts : public ::testing::Test {
protected:
    void SetUp() override {
        previous = fs::current_path();
        fs::current_path(ContentDir());
    }
    void TearDown() override { fs::current_path(previous); }
    fs::path previous;
};

TEST_F(ShippedFonts, SlotsInstallTheShippedFilesInPlaceOfTheFilesTheGameNames) {
    FontManager fonts;
    struct Case {
        const char* asked;
        const char* shipped;
    } cases[] = {{"fonts/ARLRDBD.TTF", "HalvaneText.ttf"}, {"fonts/BankGthd.ttf", "HalvaneTitle.ttf"}};
    for (const Case& c : cases) {
        EXPECT_EQ(gfx::ResolveFontSlot(c.asked), std::string("fonts/") + c.shipped);
        std::string family;
        ASSERT_TRUE(fonts.AddFont(c.asked, &family)) << c.asked;
        EXPECT_FALSE(family.empty());
        EXPECT_TRUE(fs::exists(std::string("fonts/") + c.shipped)) << c.shipped;
        const std::string licence = std::string("fonts/") + fs::path(c.shipped).stem().string() + ".LICENSE.txt";
        EXPECT_GT(fs::file_size(licence), 0u) << licence;
    }
    // The name compares without regard to case and keeps its folder, as the game writes it.
    EXPECT_EQ(gfx::ResolveFontSlot("Fonts\\arlrdbd.ttf"), "Fonts\\HalvaneText.ttf");
    EXPECT_EQ(gfx::ResolveFontSlot("fonts/Other.ttf"), "fonts/Other.ttf");
}

TEST_F(ShippedFonts, AliasesDrawWithTheShippedFilesOnceInstalled) {
    struct Case {
        const char* face;
        uint32_t weight;
        const char* file;
    } cases[] = {{"BankGothic Md BT", 400, "HalvaneTitle.ttf"},
                 {"bankgothic md bt", 400, "HalvaneTitle.ttf"},
                 {"Arial", 400, "HalvaneText.ttf"},
                 {"Arial", 700, "HalvaneText.ttf"},
                 {"MS Sans Serif", 400, "HalvaneText.ttf"}};
    {
        FontManager fonts;
        ASSERT_TRUE(fonts.AddFont("fonts/ARLRDBD.TTF", nullptr));
        ASSERT_TRUE(fonts.AddFont("fonts/BankGthd.ttf", nullptr));
        for (const Case& c : cases) {
            gfx::FaceMatch match;
            ASSERT_TRUE(gfx::MatchFontFace(c.face, c.weight, false, &match)) << c.face;
            EXPECT_EQ(FileNameOf(match.path), c.file) << c.face;
            EXPECT_FALSE(match.substitute) << c.face;
            EXPECT_EQ(match.embolden, c.weight >= 600) << c.face;
        }
    }
    // Without the shipped files (a program that installed none) the faces get system stand-ins.
    gfx::FaceMatch match;
    ASSERT_TRUE(gfx::MatchFontFace("BankGothic Md BT", 400, false, &match));
    EXPECT_NE(FileNameOf(match.path), "HalvaneTitle.ttf");
    EXPECT_TRUE(match.substitute);
}

// Every FONTNAME of every layout package is a face the alias table maps to a shipped file.
TEST(ContentLayouts, EveryFaceALayoutNamesHasAnAlias) {
    size_t faces = 0, packages = 0;
    for (const auto& entry : fs::directory_iterator(ContentDir() + "/Screens")) {
        if (entry.path().extension() != ".dxpack") {
            continue;
        }
        ++packages;
        CZipPackage* package = new CZipPackage(entry.path().string().c_str());
        package->AddRef();
        ASSERT_TRUE(package->Open()) << entry.path();
        const uint8_t* data = package->GetFileData("package.ini");
        ASSERT_NE(data, nullptr) << entry.path();
        std::istringstream text(std::string(reinterpret_cast<const char*>(data), package->GetFileSize("package.ini")));
        for (std::string line; std::getline(text, line);) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (line.rfind("FONTNAME ", 0) == 0) {
                ++faces;
                EXPECT_FALSE(gfx::FontAliasFile(line.substr(9)).empty()) << entry.path() << ": " << line;
            }
        }
        package->Release();
    }
    EXPECT_GE(packages, 3u);
    EXPECT_GT(faces, 0u);
}

// Every picture below Gfx opens through the image reader with a size.
TEST(ContentPictures, EveryPictureOpensWithItsSize) {
    size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(ContentDir() + "/Gfx")) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        ++count;
        gfx::ImageInfo info;
        ASSERT_EQ(gfx::GetImageInfoFromFile(entry.path().string(), &info), gfx::kOk) << entry.path();
        EXPECT_GT(info.width, 0u) << entry.path();
        EXPECT_GT(info.height, 0u) << entry.path();
    }
    EXPECT_GT(count, 400u);
}

// Each cursor strip is its frame count of 32 x 32 squares, and the drawn cursor takes it whole.
TEST(ContentPictures, CursorStripsMatchDefaultIni) {
    const std::string folder = ContentDir() + "/Gfx/Cursors/Default/";
    const std::string ini = folder + "Default.ini";
    gfx::Ref<gfx::NullDevice> device = MakeNullDevice(64, 64);
    for (const char* name :
         {"Arrow.png", "Place_Agent.png", "Remove_Agent.png", "LaunchPt.png", "Cross.png", "Move_Asteroid.png"}) {
        gfx::ImageInfo info;
        ASSERT_EQ(gfx::GetImageInfoFromFile(folder + name, &info), gfx::kOk) << name;
        const int32_t frames = os::ProfileGetInt(ini, name, "Frames", 0);
        ASSERT_GT(frames, 0) << name;
        EXPECT_EQ(info.width, static_cast<uint32_t>(32 * frames)) << name;
        EXPECT_EQ(info.height, 32u) << name;
        const int32_t x = os::ProfileGetInt(ini, name, "Hot spot x", -1),
                      y = os::ProfileGetInt(ini, name, "Hot spot y", -1);
        EXPECT_TRUE(x >= 0 && x < 32 && y >= 0 && y < 32) << name;
        AnimatedCursor cursor(device.Get(), folder.c_str(), name);
        EXPECT_EQ(cursor.GetFrameCount(), frames) << name;
        EXPECT_EQ(cursor.SetCursor(name), gfx::kOk) << name;
    }
}

} // namespace

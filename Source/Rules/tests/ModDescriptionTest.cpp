// Mod description files: reading the name and description, and writing the default file.
#include "Rules/ModDescription.h"
#include "Rules/RegistryGameFolders.h"
#include "TestSupport/RulesTestSupport.h"

using namespace rulestest;

namespace {
// Puts the two OptionsModsWnd texts into the string table after the base set-up; the name and
// description expected of a default file below come from them.
class ModDescriptionFixture : public RulesFixture {
protected:
    void SetUp() override {
        RulesFixture::SetUp();
        GameStrings().SetString("OptionsModsWnd", "DefaultModName", "Default Mod");
        GameStrings().SetString("OptionsModsWnd", "GenericDescription", "Changes to the rules.");
    }
};
} // namespace

TEST_F(ModDescriptionFixture, NamesAndDescriptionsInAnyLetterCase) {
    struct Case {
        const char* body; // the children of XR2Mods; null: no file
        const char* description;
        const char* name;
    };
    const Case cases[] = {
        {nullptr, "", "Default Mod"},
        {R"(<Mod Name="Stars"><Description>Bright.</Description></Mod>)", "Bright.", "Stars"},
        {R"(<mod name="Lower"><description>quiet</description></mod>)", "quiet", "Lower"},
        {R"(<MOD NAME="Upper"><DESCRIPTION>LOUD</DESCRIPTION></MOD>)", "LOUD", "Upper"},
        // The first child has no description, so the second is walked too and its name wins.
        {R"(<Mod Name="First"/><Mod Name="Second"><Description>Two.</Description></Mod>)", "Two.", "Second"},
        {R"(<Mod Name="Only"/>)", "", "Only"},
    };
    int index = 0;
    for (const Case& c : cases) {
        // The index moves on here, so the first case uses folder mod0 while its failure message
        // prints 1.
        std::string mod = folder.Path() + "/mod" + std::to_string(index++);
        std::filesystem::create_directories(mod);
        // A null body leaves the folder empty: the reader then falls back to the default name but
        // gives no description.
        if (c.body != nullptr) {
            WriteFile(mod, "ModDescription.xml", Xml(std::string("<XR2Mods>") + c.body + "</XR2Mods>"));
        }
        // Starts non-empty to show that the reader clears it when there is no file or no
        // Description element.
        std::string description = "old";
        std::string name;
        ReadModDescription(&description, mod, &name);
        EXPECT_EQ(description, c.description) << index;
        EXPECT_EQ(name, c.name) << index;
    }
}

TEST_F(ModDescriptionFixture, TheDefaultDescriptionIsWrittenOnce) {
    std::string mod = folder.Path() + "/mod";
    std::filesystem::create_directories(mod);
    EXPECT_TRUE(WriteDefaultModDescription(mod));
    std::string written = TempFolder::ReadFile(mod + "/ModDescription.xml");
    EXPECT_NE(written.find("encoding=\"ISO-8859-1\""), std::string::npos);
    EXPECT_NE(written.find("<Mod Name=\"Default Mod\">"), std::string::npos);
    std::string description;
    std::string name;
    // Reading the written file back proves that writer and reader agree on element and attribute
    // names.
    ReadModDescription(&description, mod, &name);
    EXPECT_EQ(description, "Changes to the rules.");
    EXPECT_EQ(name, "Default Mod");

    // A file that is already there is left alone even when it is not XML; false tells the caller
    // that nothing was written.
    WriteFile(mod, "ModDescription.xml", "mine");
    EXPECT_FALSE(WriteDefaultModDescription(mod));
    EXPECT_EQ(TempFolder::ReadFile(mod + "/ModDescription.xml"), "mine");
}

TEST_F(ModDescriptionFixture, PreparingTheModFolderMakesItsTreeAndDescription) {
    // This test creates neither Mods nor Mine, so PrepareModFolder has to make the parent folders
    // as well.
    std::string mod = folder.Path() + "/Mods/Mine";
    PrepareModFolder(mod);
    EXPECT_TRUE(std::filesystem::exists(mod + "/ModDescription.xml"));
    EXPECT_TRUE(std::filesystem::is_directory(mod + "/Data/Techs"));
    EXPECT_TRUE(std::filesystem::is_directory(mod + "/Gfx/Planets"));
    EXPECT_TRUE(std::filesystem::is_directory(mod + "/Event Music"));
}

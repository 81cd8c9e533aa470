/*
 * Checks how a ship design becomes an XML file and how a design finds its thumbnail and its
 * configuration files. The fixture reads a few component definitions and makes the two output
 * folders; designs built from those components are written, then parsed again or fed to the design
 * reader to compare the result. Later tests fill several folders with configuration files,
 * register them, and ask whether a design has one for a given style prefix. Registration has to
 * come before those lookups, which answer from the registry and from the list of configurations
 * the graphics hold.
 */
#include "Rules/ShipDesignFile.h"

#include "Foundation/FileRegistry.h"
#include "Foundation/XmlParse.h"
#include "TestSupport/ShipRulesTestSupport.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

constexpr const char* kDesignFileParts = R"(<XR2Types>
    <Hull Name="Frame"><Size>20</Size><Model>Hull_Small</Model></Hull>
    <Drive Name="Engine"><Speed>2</Speed><Size>2</Size></Drive>
    <Weapon Name="Laser"><Damage>4</Damage><Class>B</Class><Size>3</Size></Weapon>
    <Structure Name="Spine"><Size>1</Size></Structure>
</XR2Types>)";

class ShipDesignFileFixture : public ShipRulesFixture {
protected:
    // The components must be read before Scout can look them up. Both output folders are made here
    // because the writer reports a failure when the folder is absent, as the last check of
    // AFailedWriteKeepsTheOldFile shows.
    void SetUp() override {
        ShipRulesFixture::SetUp();
        ReadComponents(kDesignFileParts);
        std::filesystem::create_directories(folder.File("ships"));
        std::filesystem::create_directories(folder.File("shiptemplates"));
    }

    // The design of the worked example: Scout, display name Scout Mk I, model M1, no description.
    std::unique_ptr<classShipTypes> Scout(std::initializer_list<const char*> components = {"Engine", "Laser"}) {
        auto design = std::make_unique<classShipTypes>();
        design->name = "Scout";
        design->displayName = "Scout Mk I";
        design->model = "M1";
        design->userDefined = 1;
        for (const char* component : components) {
            design->AddComponent(FindComponentDef(component));
        }
        return design;
    }

    // The child elements of the design element as (name, text) pairs.
    static std::vector<std::pair<std::string, std::string>> Elements(pugi::xml_node element) {
        std::vector<std::pair<std::string, std::string>> found;
        for (pugi::xml_node child : element.children()) {
            found.emplace_back(child.name(), child.text().get());
        }
        return found;
    }
};

// Runs the test from a working folder of its own (the program's data folder is "./Data/").
class ScopedWorkingFolder {
public:
    // The old path is taken in the initialiser list, before the body changes it. The working
    // folder belongs to the whole process, so code running in another thread would see the change
    // too.
    explicit ScopedWorkingFolder(const std::string& path) : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    // Runs when an ASSERT returns early as well, so a failed test does not leave the next one in
    // the wrong folder.
    ~ScopedWorkingFolder() { std::filesystem::current_path(m_previous); }

private:
    std::filesystem::path m_previous;
};

void Touch(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and a scan right after it finds the file.
    std::ofstream(path) << "[HULL]\nVersion=26\n";
}

} // namespace

TEST_F(ShipDesignFileFixture, ADesignFileHoldsItsComponentsAndNonEmptyTextsInNameOrder) {
    // Spine is a Structure and has to drop out: three components go in, two Component elements
    // come out.
    auto design = Scout({"Engine", "Spine", "Laser"});
    ASSERT_EQ(design->WriteDesignFile(0), 0);
    std::string text = TempFolder::ReadFile(folder.File("ships/Scout.xml"));
    // rfind with start 0 can match at position 0 alone, which makes this a test for the beginning
    // of the text.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>", 0), 0u) << text;

    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(text.c_str()));
    pugi::xml_node ship = document.child("XR2Ships").child("Ship");
    ASSERT_TRUE(ship);
    EXPECT_STREQ(ship.attribute("Name").value(), "Scout");
    std::vector<std::pair<std::string, std::string>> expected = {{"Component", "Engine"},
                                                                 {"Component", "Laser"},
                                                                 {"DisplayName", "Scout Mk I"},
                                                                 {"Model", "M1"},
                                                                 {"UserDefined", "1"}};
    EXPECT_EQ(Elements(ship), expected) << "no structure component and no empty Description";

    // Read back by the design reader, it rebuilds the same design.
    ReadShipDefinitionFile(document, false);
    // The reader files a design as a definition in the component registry, under the design's
    // name; the design object is built from that definition in a second step.
    CComponentDef* definition = FindComponentDef("Scout");
    ASSERT_NE(definition, nullptr);
    classShipTypes loaded;
    ASSERT_EQ(loaded.InitFromDefinition(*definition), 0);
    EXPECT_EQ(loaded.displayName, "Scout Mk I");
    EXPECT_EQ(loaded.model, "M1");
    // An empty Description is left out of the file, so the design read back gets the placeholder
    // text and not an empty string.
    EXPECT_EQ(loaded.description, "**No Description**");
    EXPECT_EQ(loaded.userDefined, 1);
    EXPECT_EQ(loaded.components.size(), 2u);
}

TEST_F(ShipDesignFileFixture, ATemplateGoesToTheTemplateFolderUnderItsOwnElement) {
    auto design = Scout();
    design->description = "Looks ahead";
    // The argument picks the folder and the element: 0 gives ships and Ship, 1 gives shiptemplates
    // and ShipTemplate.
    ASSERT_EQ(design->WriteDesignFile(1), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.File("ships/Scout.xml")));
    pugi::xml_document document;
    ASSERT_TRUE(LoadXmlFile(document, folder.File("shiptemplates/Scout.xml").c_str(), XmlParseOption::RuleFiles));
    pugi::xml_node element = document.child("XR2Ships").child("ShipTemplate");
    ASSERT_TRUE(element);
    EXPECT_STREQ(element.child_value("Description"), "Looks ahead");
}

TEST_F(ShipDesignFileFixture, NamesThatAreNoPlainFileNameAreRefused) {
    // The name becomes the file name, as Scout becomes ships/Scout.xml, so separators, a colon, a
    // dot and an empty name are refused with 1.
    for (const char* name : {"..\\..\\evil", "a/b", "", "x.y", "Nul:"}) {
        auto design = Scout();
        design->name = name;
        EXPECT_EQ(design->WriteDesignFile(0), 1) << name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.File("ships")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("evil.xml")));
}

TEST_F(ShipDesignFileFixture, AFailedWriteKeepsTheOldFile) {
    auto design = Scout();
    ASSERT_EQ(design->WriteDesignFile(0), 0);
    std::string before = TempFolder::ReadFile(folder.File("ships/Scout.xml"));
    // Without write permission on the folder no entry can be created or replaced in it, while read
    // and execute still let the old file be opened.
    std::filesystem::permissions(folder.File("ships"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    design->displayName = "Changed";
    int32_t result = design->WriteDesignFile(0);
    // Given back before any check, so that the folder can be cleaned up whatever the outcome.
    std::filesystem::permissions(folder.File("ships"), std::filesystem::perms::owner_all);
    // Root passes permission checks, so the failure is demanded of other users; if the write
    // succeeds under root, the comparison below is skipped.
    if (::geteuid() != 0) {
        EXPECT_EQ(result, 1);
    }
    if (result == 1) {
        EXPECT_EQ(TempFolder::ReadFile(folder.File("ships/Scout.xml")), before);
    }
    // A folder that does not exist fails for root too.
    EXPECT_EQ(WriteShipDesignFile(folder.File("missing/Scout.xml").c_str(), "Scout", CPropertyBucket(), false),
              kDesignFileWriteFailed);
}

TEST_F(ShipDesignFileFixture, ThumbnailNamesFollowTheDesignKind) {
    classShipTypes design;
    design.model = "Frigate";
    std::string path;
    // The name is put together from prefix, underscore, model, R and the number: A, Frigate and 3
    // give A_FrigateR3.png. A template gets T_ before the model.
    design.GetThumbnailPath("A", 3, path);
    EXPECT_EQ(path, "./Gfx/Thumbnails/A_FrigateR3.png");
    design.isTemplate = 1;
    design.GetThumbnailPath("A", 3, path);
    EXPECT_EQ(path, "./Gfx/Thumbnails/A_T_FrigateR3.png");
}

TEST_F(ShipDesignFileFixture, ConfigurationRegistryLetsModsReplaceBaseFilesAndKeepsKindsApart) {
    std::string root = folder.File("install");
    hooks.baseGamePath = folder.File("base");
    hooks.modFolder = folder.File("mod");
    Touch(hooks.baseGamePath + "/Data/ShipCfg/DE_M1.shipcfg");
    Touch(root + "/Data/ShipTemplates/DE_Frigate.shipcfg");
    Touch(root + "/Data/ShipCfg/ZZ_M1.shipcfg");
    Touch(hooks.modFolder + "/Data/ShipCfg/DE_M1.shipcfg");
    Touch(folder.File("ships/PL_M1.shipcfg"));
    // Files under root are reached through the relative data folder, so registration has to run
    // while this object lives.
    ScopedWorkingFolder working(root);

    // With false the mod's file stays out although its folder is passed, and the base game's
    // DE_M1.shipcfg is found.
    RegisterShipConfigFolders(false, hooks.modFolder.c_str());
    FileRegistry* registry = GetShipConfigRegistry();
    ASSERT_NE(registry, nullptr);
    const char* base = registry->FindPath("DE_M1.shipcfg", kShipConfigDesignTag);
    ASSERT_NE(base, nullptr);
    EXPECT_NE(std::string(base).find("base"), std::string::npos);

    // Registering again must keep the same registry object, because the pointer taken earlier is
    // used for the next lookup.
    RegisterShipConfigFolders(true, hooks.modFolder.c_str());
    const char* modded = registry->FindPath("DE_M1.shipcfg", kShipConfigDesignTag);
    ASSERT_NE(modded, nullptr);
    EXPECT_NE(std::string(modded).find("mod"), std::string::npos);

    auto design = Scout();
    // The file asked for is prefix, underscore, model: DE and M1 make DE_M1.shipcfg. ZZ_M1 lies in
    // the install folder alone and PL_M1 in the player's ships folder.
    EXPECT_EQ(ShipConfigExists(design.get(), "DE"), 1);
    EXPECT_EQ(ShipConfigExists(design.get(), "ZZ"), 1);
    EXPECT_EQ(ShipConfigExists(design.get(), "PL"), 1) << "the player's own configurations count";
    EXPECT_EQ(ShipConfigExists(design.get(), "VR"), 0);
    EXPECT_EQ(ShipConfigExists(nullptr, "DE"), 0);

    classShipTypes frigate;
    frigate.model = "Frigate";
    EXPECT_EQ(ShipConfigExists(&frigate, "DE"), 0) << "a template configuration does not serve a design";
    frigate.isTemplate = 1;
    EXPECT_EQ(ShipConfigExists(&frigate, "DE"), 1);

    frigate.isTemplate = 0;
    // DE_Frigate.shipcfg is registered for templates, so the answer 1 for a design has to come
    // from this list.
    hooks.cachedShipConfigs.push_back("DE_Frigate.shipcfg");
    EXPECT_EQ(ShipConfigExists(&frigate, "DE"), 1) << "a configuration the ship graphics hold counts";
}

TEST_F(ShipDesignFileFixture, AvailabilityNeedsTheOwnerAndAConfigurationInItsStyle) {
    // The cached entry supplies the configuration without a file on disk.
    hooks.cachedShipConfigs.push_back("DE_M1.shipcfg");
    CShipStyle* style = new CShipStyle();
    CPropertyBucket properties;
    properties.AddProperty("Name", "Dividez Empire Style");
    properties.AddProperty("Prefix", "DE");
    style->ReadProperties(properties);
    AddShipStyleToGalaxy(*galaxy, style);

    FakeCivilization& owner = PlaceCivilization(0, 5);
    auto design = Scout();
    // The key equals the one given to PlaceCivilization, so the 0 below is due to the style, not
    // the owner.
    design->ownerKey = 5;
    EXPECT_EQ(design->IsAvailableTo(owner), 0) << "a civilization without a style";
    owner.race.shipStyle = style;
    EXPECT_EQ(design->IsAvailableTo(owner), 1);
    design->ownerKey = 6;
    EXPECT_EQ(design->IsAvailableTo(owner), 0);
}

// The loader's ship and race steps over a small tree of folders made by the tests: the game's own
// data folder, a translation, a mod and the player's folders.
#include "Rules/RaceDefinition.h"
#include "Rules/ComponentDef.h"
#include "Rules/RaceConfig.h"
#include "Rules/RuleLookups.h"
#include "Rules/RulesLoader.h"
#include "Rules/ShipDesignFile.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "TestSupport/RulesTestSupport.h"

using namespace rulestest;

namespace {

// Builds a small but complete data tree in SetUp and leaves the loading to the test. A test adds
// its translation, mod or player files and sets its hooks first, then calls Load, because one load
// reads them all in a single pass. The results are read from the galaxy's lists and from the
// global registries.
class ShipLoadingFixture : public RulesFixture {
protected:
    void SetUp() override {
        RulesFixture::SetUp();
        GameStrings().SetString("OptionsModsWnd", "DefaultModName", "Default Mod");
        game = folder.Path() + "/game";
        mod = folder.Path() + "/mod";
        std::filesystem::create_directories(mod);
        WriteFile(game, "Data/English/XR2Types.xml",
                  Xml(R"(<XR2Types><Weapon Name="Laser"><DisplayName>Laser</DisplayName><Damage>4</Damage>
                         <Size>2</Size><Model>Laser</Model></Weapon></XR2Types>)"));
        // The game's own ship file may hold a Hull next to its designs. Frame has to become a
        // known component for Picket, and its Size of 20 is the capacity the first test expects.
        WriteFile(game, "Data/English/XR2Ships.xml",
                  Xml(R"(<XR2Ships><Hull Name="Frame"><Size>20</Size><HP>10</HP></Hull>
                         <Ship Name="Picket"><DisplayName>Picket</DisplayName><Model>Picket</Model>
                         <Component>Frame</Component><Component>Laser</Component></Ship></XR2Ships>)"));
        WriteFile(game, "Data/ShipTemplates/Templates.xml",
                  Xml(R"(<XR2Ships><ShipTemplate Name="Fighter_t"><Model>Fighter</Model>
                         <Component>Frame</Component></ShipTemplate></XR2Ships>)"));
        // The style refers to Fighter_t by name, so the link can be made once the templates are
        // read. It names a fighter and a transport but no spore ship, which leaves that slot to
        // its fallback.
        WriteFile(game, "Data/English/ShipStyles/Blue.xml",
                  Xml(R"(<XR2ShipStyles><ShipStyle Name="Blue Style"><Prefix>BL</Prefix>
                         <AIFighter1>Fighter_t</AIFighter1><AITransport1>Fighter_t</AITransport1></ShipStyle>
                         </XR2ShipStyles>)"));
        // Two races have CivType 4 and one has CivType 3, which gives the counts of 2 race
        // configurations and 1 minor race checked below.
        WriteFile(game, "Data/English/RaceConfig.xml",
                  Xml(R"(<Races><Race Name="Blue Folk"><ConfigVersion>27</ConfigVersion><RaceID>0</RaceID>
                         <CivType>4</CivType><DisplayName>Blue Folk</DisplayName><ShipStyle>Blue Style</ShipStyle>
                         </Race><Race Name="Custom Race"><ConfigVersion>27</ConfigVersion><RaceID>12</RaceID>
                         <CivType>4</CivType></Race><Race Name="Drifters"><CivType>3</CivType></Race></Races>)"));
        WriteFile(game, "Data/ShipCfg/BL_Picket.shipcfg", "[HULL]\n");
    }

    void Load() {
        // LoadGameData is given no path; the tree under game is reached through the working
        // folder, so this object must live until the load returns.
        WorkingFolder here(game);
        galaxy->LoadGameData(kDataNormal);
    }

    // Searches the designs alone. Templates sit in a list of their own and are looked up with
    // FindStyleTemplate.
    classShipTypes* Design(const char* name) { return FindShipTypeInList(galaxy->shipTypes, name, false, 0, false); }

    std::string game;
    std::string mod;
};

} // namespace

TEST_F(ShipLoadingFixture, TheShipFamiliesLoadInTheirOrder) {
    Load();
    ASSERT_NE(FindComponentDef("Laser"), nullptr);
    classShipTypes* picket = Design("Picket");
    ASSERT_NE(picket, nullptr);
    EXPECT_EQ(picket->components.size(), 2u);
    // Capacity is the hull's full Size; the 2 that Laser takes up is not subtracted from it.
    EXPECT_EQ(picket->currentStats.capacity, 20);
    ASSERT_EQ(galaxy->shipStyles.size(), 1u);
    CShipStyle* blue = galaxy->shipStyles[0];
    classShipTypes* fighter = FindStyleTemplate("Fighter_t");
    ASSERT_NE(fighter, nullptr);
    // The pointers are compared, not the names: the slot must refer to the very template object
    // the galaxy holds.
    EXPECT_EQ(blue->GetTemplate(ShipRole::Fighter, 0), fighter);
    EXPECT_EQ(blue->GetTemplate(ShipRole::Spore, 0), fighter) << "the spore slot falls back to the transport";
    EXPECT_EQ(ShipConfigExists(picket, "BL"), 1);
    EXPECT_EQ(GetRaceConfigCount(), 2);
    EXPECT_EQ(GetDefaultRaceConfigCount(), 2);
    EXPECT_EQ(GetMinorRaceConfigCount(), 1);
    // A technology that no component asks for gives an empty range, so a caller can loop over it
    // without a check.
    auto [first, last] = GetComponentsForTech("Nothing");
    EXPECT_EQ(first, last);
}

TEST_F(ShipLoadingFixture, TranslationsModsAndThePlayersFoldersJoinIn) {
    hooks.language = "Deutsch";
    // The translated file carries just the name and the text. Laser's numbers stay in the English
    // file, so the translation is laid over the base entry.
    WriteFile(game, "Data/Deutsch/XR2Types.xml",
              Xml(R"(<XR2Types><Weapon Name="Laser"><DisplayName>Lasergewehr</DisplayName></Weapon></XR2Types>)"));
    WriteFile(game, "Data/Deutsch/RaceConfig.xml",
              Xml(R"(<Races><Race Name="Blue Folk"><RaceID>0</RaceID><DisplayName>Blaues Volk</DisplayName>
                     </Race></Races>)"));
    hooks.modsEnabled = true;
    WriteFile(mod, "Data/ShipComponents/Extra.xml",
              Xml(R"(<XR2Types><Drive Name="Warp"><Speed>3</Speed></Drive></XR2Types>)"));
    // Raider needs Warp from the mod's component folder, so components must be read before
    // designs. The Hull is there to be passed over, unlike the Hull in the game's own ship file.
    WriteFile(mod, "Data/ShipDefs/Ships.xml",
              Xml(R"(<XR2Ships><Ship Name="Raider"><Component>Frame</Component><Component>Warp</Component></Ship>
                     <Hull Name="Ignored"><Size>5</Size></Hull></XR2Ships>)"));
    WriteFile(mod, "Data/ShipStyles/Red.xml",
              Xml(R"(<XR2ShipStyles><ShipStyle Name="Red Style"><Prefix>RD</Prefix></ShipStyle></XR2ShipStyles>)"));
    // The player's folders lie directly under the test folder, beside game and mod, and not inside
    // a Data folder.
    WriteFile(folder.Path(), "ships/Mine.xml",
              Xml(R"(<XR2Ships><Ship Name="Mine"><Component>Frame</Component><Model>Mine</Model>
                     <UserDefined>1</UserDefined></Ship></XR2Ships>)"));
    WriteFile(folder.Path(), "shiptemplates/Mine_t.xml",
              Xml(R"(<XR2Ships><ShipTemplate Name="Mine_t"><Component>Frame</Component></ShipTemplate></XR2Ships>)"));
    WriteFile(folder.Path(), "ShipStyles/Own.xml",
              Xml(R"(<XR2ShipStyles><ShipStyle Name="Own Style"><Prefix>OW</Prefix></ShipStyle></XR2ShipStyles>)"));
    Load();

    EXPECT_STREQ(FindComponentDef("Laser")->GetString("DisplayName", ""), "Lasergewehr");
    // A definition read from a mod carries the property Mod with 1; the design built from one
    // shows the same through fromMod.
    EXPECT_EQ(FindComponentDef("Warp")->GetInt("Mod", 0), 1);
    EXPECT_EQ(FindComponentDef("Ignored"), nullptr) << "a mod's ship folder holds designs only";
    classShipTypes* raider = Design("Raider");
    ASSERT_NE(raider, nullptr);
    EXPECT_EQ(raider->fromMod, 1);
    // The speed of 3 comes from Warp, which proves that the component was known when the design
    // was built.
    EXPECT_EQ(raider->currentStats.speed, 3);
    classShipTypes* mine = Design("Mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->userDefined, 1);
    EXPECT_NE(FindStyleTemplate("Mine_t"), nullptr);
    std::vector<std::string> styles;
    for (CShipStyle* style : galaxy->shipStyles) {
        styles.push_back(style->GetName());
    }
    // The order shows the sequence of the sources: the game, then the mod, then the player.
    EXPECT_EQ(styles, (std::vector<std::string>{"Blue Style", "Red Style", "Own Style"}));
    // The translated DisplayName ends up under Name as well, so code that looks a race up by name
    // has to expect the translated text.
    EXPECT_STREQ(GetRaceConfig(0)->GetString("Name", ""), "Blaues Volk");
}

TEST_F(ShipLoadingFixture, CustomRacesAreUpgradedAndOffered) {
    // This race shares RaceID 12 with the base entry Custom Race but has another name, and it is
    // added beside that entry.
    WriteFile(folder.Path(), "Star Folk.raceconfigxml",
              Xml(R"(<Races><Race Name="Star Folk"><ConfigVersion>27</ConfigVersion><RaceID>12</RaceID>
                     <CivType>4</CivType></Race></Races>)"));
    // ConfigVersion 26 against the 27 of the other files marks this one as old. It is upgraded,
    // and a copy under its file name is found in Backup afterwards.
    WriteFile(folder.Path(), "Old.raceconfigxml", Xml(R"(<Races><Race Name="Blue Folk"><ConfigVersion>26</ConfigVersion>
                     <RaceLeader>Elder</RaceLeader></Race></Races>)"));
    Load();
    EXPECT_TRUE(std::filesystem::exists(folder.File("Backup/Old.raceconfigxml")));
    EXPECT_NE(FindRaceConfigByName("Star Folk"), nullptr);
    CPropertyBucket* upgraded = FindRaceConfigByName("Blue Folk");
    ASSERT_NE(upgraded, nullptr);
    EXPECT_STREQ(upgraded->GetString("RaceLeader", ""), "Elder") << "the upgraded custom race replaces the base";
    // The base gives 2, Star Folk adds 1, and the upgraded Blue Folk takes the place of the base
    // entry: 3 and not 4.
    EXPECT_EQ(GetRaceConfigCount(), 3);
    // The text none is the fallback passed to GetString, so getting it back means that the default
    // entry has no RaceLeader.
    EXPECT_STREQ(GetDefaultRaceConfig(0)->GetString("RaceLeader", "none"), "none") << "defaults stay the base races";
}

TEST_F(ShipLoadingFixture, ThePlayersConfigurationFilesSurviveEveryLoad) {
    WriteFile(folder.Path(), "ships/Mine.xml",
              Xml(R"(<XR2Ships><Ship Name="Mine"><Component>Frame</Component><Model>Mine</Model>
                     <UserDefined>1</UserDefined></Ship></XR2Ships>)"));
    WriteFile(folder.Path(), "ships/BL_Mine.shipcfg", "[HULL]\n");
    // BL is a real style prefix, but no design has the model Forgotten. BL_Mine belongs to the
    // design Mine through its model.
    WriteFile(folder.Path(), "ships/BL_Forgotten.shipcfg", "[HULL]\n");
    Load();
    EXPECT_TRUE(std::filesystem::exists(folder.File("ships/BL_Forgotten.shipcfg")));
    EXPECT_TRUE(std::filesystem::exists(folder.File("ships/BL_Mine.shipcfg")));
    EXPECT_NE(log.Text().find("BL_Forgotten.shipcfg belongs to no ship design; it is kept."), std::string::npos);
    EXPECT_EQ(ShipConfigExists(Design("Mine"), "BL"), 1);

    // A second load starts from nothing: no design, template or style is doubled.
    g_reloadDefinitions = true;
    Load();
    int32_t pickets = 0;
    // The whole list is counted because Design would return a match and say nothing about a second
    // Picket behind it.
    for (QVLinkedList* node = galaxy->shipTypes; node != nullptr; node = node->GetNext()) {
        pickets += static_cast<classShipTypes*>(node)->name == "Picket" ? 1 : 0;
    }
    EXPECT_EQ(pickets, 1);
    EXPECT_EQ(galaxy->shipStyles.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder.File("ships/BL_Forgotten.shipcfg")));
}

TEST_F(ShipLoadingFixture, ClearingTheDefinitionsEmptiesTheShipFamilies) {
    Load();
    galaxy->ClearDataDefinitions();
    // The component registry is global and not part of the galaxy, yet the same call has to empty
    // it.
    EXPECT_TRUE(GetComponentRegistry().empty());
    EXPECT_EQ(galaxy->shipTypes, nullptr);
    EXPECT_EQ(galaxy->shipTemplates, nullptr);
    EXPECT_TRUE(galaxy->shipStyles.empty());
    EXPECT_NE(log.Text().find("Killing ship styles:"), std::string::npos);
}

TEST_F(ShipLoadingFixture, TheRulesLookUpTheGalaxysTechnologiesAndRaceNames) {
    WriteFile(game, "Data/English/TechTree.xml",
              Xml(R"(<Technologies><Computing ID="Optics"><Cost>120</Cost><Alignment>Good</Alignment>
                     <TradeAbility>2</TradeAbility></Computing>
                     <Computing ID="Lenses"><Cost>80</Cost></Computing></Technologies>)"));
    Load();
    TechnologyInfo optics;
    ASSERT_TRUE(RuleLookups().FindTechnology("Optics", false, optics));
    EXPECT_EQ(optics.id, galaxy->GetTechId("Optics", false));
    EXPECT_EQ(optics.cost, 120);
    // The word Good in the file is turned into the number 2 here.
    EXPECT_EQ(optics.alignmentRequirement, 2);
    EXPECT_EQ(optics.tradeAbility, 2);
    EXPECT_FALSE(RuleLookups().FindTechnology("Nothing", true, optics));
    EXPECT_EQ(RuleLookups().GetTechnologyCount(), static_cast<int32_t>(galaxy->techs.size()));

    // A name in the table wins over the number passed along with it: Nhulvar gives 17 although 3
    // alone would give 31.
    RaceNameTable()["Nhulvar"] = 17;
    EXPECT_EQ(RuleLookups().GetDefaultRaceId("Nhulvar", 3), 17);
    // Without a table entry the second argument decides: 4 gives 12, 3 gives 31 and 5 gives 32. A
    // null name takes the same path.
    EXPECT_EQ(RuleLookups().GetDefaultRaceId("Someone", 4), 12);
    EXPECT_EQ(RuleLookups().GetDefaultRaceId("Someone", 3), 31);
    EXPECT_EQ(RuleLookups().GetDefaultRaceId(nullptr, 5), 32);
    // The table outlives the test, so the added name is removed before other tests look up races.
    RaceNameTable().clear();
}

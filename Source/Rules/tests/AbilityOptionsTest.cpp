// Ability bonus options: reading the option sets, the table with its translation and mod, the
// level lookups, and the ability text of a political party.
#include "Rules/AbilityOptions.h"
#include "Foundation/SavedImage.h"
#include "Rules/PoliticalParty.h"
#include "TestSupport/RulesTestSupport.h"

using namespace rulestest;

namespace {
// Checks how ability options are read from XML and how the shared option table answers afterwards,
// and what text a party's bonuses produce. Bonuses wraps the given sets in a root element, behind
// a checksum record marked NoParse. The reading tests write such documents into the fixture's
// folder, load them and compare the results. The table outlives a single test, so the fixture
// empties it after each one.
std::string Bonuses(const std::string& sets) {
    return Xml("<AbilityBonuses><DataChecksum NoParse=\"1\"><Ignore>Name</Ignore></DataChecksum>" + sets +
               "</AbilityBonuses>");
}

class AbilityFixture : public RulesFixture {
protected:
    void TearDown() override {
        for (auto& set : AbilityOptions()) {
            set.reset();
        }
        RulesFixture::TearDown();
    }
};
} // namespace

TEST_F(AbilityFixture, OptionsEndWithTheirCost) {
    std::string path = WriteFile(folder.Path(), "AbilityBonuses.xml", Bonuses(R"(
        <AbilityBonus Name="Economics">
            <AbilityIndex>0</AbilityIndex><AvailableOptions>3</AvailableOptions>
            <Option1Text>Weak</Option1Text><Option1Bonus>-10</Option1Bonus><Option1Cost>-1</Option1Cost>
            <Option2Text>Good</Option2Text><Option2Bonus>10</Option2Bonus><PriceCost>2</PriceCost>
            <Option3Text>Lost</Option3Text><Option3Bonus>20</Option3Bonus>
        </AbilityBonus>
        <AbilityBonus Name="Speed"><AbilityIndex>3</AbilityIndex><BonusUnits> tiles</BonusUnits></AbilityBonus>
        <AbilityBonus><AbilityIndex>4</AbilityIndex></AbilityBonus>
        <AbilityBonus Name="Skipped" NoParse="1"/>)"));
    AbilityOptionSets sets;
    std::string checksum;
    ReadAbilityBonuses(sets, path, &checksum, true);
    // Four elements are given but two sets remain: the one without a Name and the one marked
    // NoParse are left out.
    ASSERT_EQ(sets.size(), 2u);
    const AbilityOptionSet& economics = *sets[0];
    EXPECT_EQ(economics.name, "Economics");
    // The first set gives no BonusUnits and gets the default. The second writes " tiles", and the
    // expected "tiles" shows that the leading space is trimmed.
    EXPECT_EQ(economics.GetBonusUnits(), "%%");
    ASSERT_EQ(economics.options.size(), 2u); // a prefix before "Cost" commits an option too
    EXPECT_EQ(economics.GetOptionCost(1), 2);
    EXPECT_EQ(economics.GetOption(2), nullptr); // three declared, the third has no cost
    // An index past the options gives a bonus of 0 instead of failing.
    EXPECT_EQ(economics.GetOptionBonus(5), 0);
    EXPECT_EQ(sets[1]->GetBonusUnits(), "tiles");
    EXPECT_EQ(checksum.size(), 45u);
}

TEST_F(AbilityFixture, TheTableTakesTranslationsAndTheModsSets) {
    std::string english = WriteFile(folder.Path(), "English/AbilityBonuses.xml", Bonuses(R"(
        <AbilityBonus Name="Economics"><AbilityIndex>0</AbilityIndex><AvailableOptions>2</AvailableOptions>
            <O1Text>Weak</O1Text><O1Bonus>-10</O1Bonus><O1Cost>-1</O1Cost>
            <O2Text>Good</O2Text><O2Bonus>10</O2Bonus><O2Cost>1</O2Cost></AbilityBonus>
        <AbilityBonus Name="Weapons"><AbilityIndex>1</AbilityIndex><AvailableOptions>1</AvailableOptions>
            <O1Text>Sharp</O1Text><O1Bonus>10</O1Bonus><O1Cost>1</O1Cost></AbilityBonus>
        <AbilityBonus Name="Out"><AbilityIndex>38</AbilityIndex></AbilityBonus>)"));
    std::string german = WriteFile(folder.Path(), "German/AbilityBonuses.xml", Bonuses(R"(
        <AbilityBonus Name="Economics"><AbilityIndex>0</AbilityIndex><AvailableOptions>1</AvailableOptions>
            <O1Text>Schwach</O1Text><O1Cost>-1</O1Cost></AbilityBonus>)"));
    WriteFile(folder.Path(), "mod/Data/AbilityBonuses.xml", Bonuses(R"(
        <AbilityBonus Name="Weapons"><AbilityIndex>1</AbilityIndex><AvailableOptions>1</AvailableOptions>
            <O1Text>Blunt</O1Text><O1Bonus>-5</O1Bonus><O1Cost>-2</O1Cost></AbilityBonus>)"));
    // The mod folder has to be set before the table is loaded, since the loader finds the mod's
    // file through it, under Data.
    CopyTextField(galaxy->modFolder, folder.Path() + "/mod");

    LoadAbilityOptionTable(english, german, true, nullptr);
    const AbilityOptionTable& table = AbilityOptions();
    ASSERT_NE(table[0], nullptr);
    // The German option gives no bonus. The level -10 must survive from the English file, which
    // the case {0, -10, 1, -1} below confirms.
    EXPECT_EQ(table[0]->GetOption(0)->text, "Schwach");
    EXPECT_EQ(table[0]->GetOption(1)->text, "Good"); // the translation had fewer options
    // The mod's set takes the place of the earlier one, so below the level 10 of ability 1 is no
    // longer offered and -5 costs -2.
    EXPECT_EQ(table[1]->GetOption(0)->text, "Blunt");
    // The set indexed past the table is refused, and the log says which one.
    bool refusalLogged = false;
    for (const std::string& line : log.Lines()) {
        refusalLogged |= line.find("'Out'") != std::string::npos && line.find("AbilityIndex 38") != std::string::npos;
    }
    EXPECT_TRUE(refusalLogged);

    struct Case {
        int32_t ability;
        int32_t level;
        int32_t offered;
        int32_t cost;
    };
    // Level 0 is offered at cost 0 even for ability 2, which has no set, but not for 38, which
    // lies past the table. A level that is not offered costs -1, and so does the offered level -10
    // of ability 0, so the cost alone cannot tell whether a level is offered.
    const Case cases[] = {{0, 0, 1, 0},   {0, 10, 1, 1},  {0, -10, 1, -1}, {0, 20, 0, -1},
                          {1, 10, 0, -1}, {1, -5, 1, -2}, {2, 0, 1, 0},    {38, 0, 0, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsAbilityLevelOffered(c.ability, c.level), c.offered) << c.ability << " " << c.level;
        EXPECT_EQ(GetAbilityLevelCost(c.ability, c.level), c.cost) << c.ability << " " << c.level;
    }
}

TEST_F(AbilityFixture, PartyAbilityTextListsTheBonuses) {
    GameStrings().SetString("Abilities", "Ability3", "Speed");
    GameStrings().SetString("Abilities", "Ability27", "Loyalty");
    classPoliticalPartyType party;
    // The bonuses are set in the order 27, 3, but the text lists them by ascending ability number.
    // The penalty on ability 4 must not show up in it.
    party.SetBonus(27, -5);
    party.SetBonus(3, 10);
    party.SetPenalty(4, 9);
    std::string text;
    galaxy->BuildPartyAbilityText(text, &party);
    // A positive bonus is written with its plus sign, and every line ends with a line break, the
    // last one included.
    EXPECT_EQ(text, "Speed: +10\nLoyalty: -5\n");
}

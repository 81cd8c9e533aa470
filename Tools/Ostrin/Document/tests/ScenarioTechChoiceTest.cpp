// The choice of a slot's technologies: what is offered from the base and race trees, where the
// slot's lists are placed, moves, and the lists an accepted choice gives.
#include "EditorInstallFolder.h"
#include "ScenarioTechChoice.h"
#include "TechTreeFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
TechRecordList TechList(const char* text, TechFileKind kind) {
    TechRecordList list;
    EXPECT_TRUE(ReadTechText(list, text, std::strlen(text), kind));
    return list;
}

std::vector<std::string> Texts(const std::vector<TechListItem>& items) {
    std::vector<std::string> texts;
    for (const TechListItem& item : items) {
        texts.push_back(item.Text);
    }
    return texts;
}

const char* const kBaseTechs = R"(<Technologies>
  <Weapons ID="Laser"><DisplayName>Laser</DisplayName></Weapons>
  <Weapons ID="Laser2"><DisplayName>Laser II</DisplayName></Weapons>
  <Weapons ID="Shield"><DisplayName>shield</DisplayName></Weapons>
  <Weapons ID="Base"><DisplayName>Base Only</DisplayName></Weapons>
</Technologies>)";

const char* const kRaceTechs = R"(<TechTree InternalName="Vodo">
  <DataChecksum NoParse="1"><Ignore>DisplayName</Ignore></DataChecksum>
  <Weapons ID="Laser2"/>
  <Weapons ID="Laser"/>
  <Weapons ID="Shield"/>
  <Weapons ID="Hidden" NoParse="1"><DisplayName>Hidden</DisplayName></Weapons>
  <Weapons ID="Unnamed"/>
  <Weapons ID="Twin1"><DisplayName>Twin</DisplayName></Weapons>
  <Weapons ID="Twin2"><DisplayName>Twin</DisplayName></Weapons>
  <Weapons ID="Drive"><DisplayName>Drive</DisplayName></Weapons>
</TechTree>)";
} // namespace

TEST(ScenarioTechChoice, OffersTheRaceTreeUnderItsNamesAndPlacesTheSlotsLists) {
    const TechRecordList base = TechList(kBaseTechs, TechFileKind::Technologies);
    const TechRecordList race = TechList(kRaceTechs, TechFileKind::TechTree);
    ScenarioTechLists lists;
    lists.Starting = {{"Laser", ""}, {"Missing", ""}};
    lists.Restricted = {{"Twin2", ""}};
    ScenarioTechChoice choice;
    choice.Open(6, lists, base, race);
    EXPECT_EQ(choice.RaceTitle(), "Dominion of Vodo");
    // "Laser" takes Laser, not "Laser II"; an unknown identifier is not placed; the NoParse entry
    // and the one named nowhere are not offered; base names fill the race tree's gaps.
    EXPECT_EQ(Texts(choice.Starting), (std::vector<std::string>{"Laser"}));
    EXPECT_EQ(Texts(choice.Available), (std::vector<std::string>{"Drive", "Laser II", "shield", "Twin"}));
    EXPECT_EQ(Texts(choice.Restricted), (std::vector<std::string>{"Twin"}));

    // Three moved at once; the accepted lists take each item's own technology, so the two of one
    // name keep their identifiers.
    EXPECT_TRUE(ScenarioTechChoice::MoveItems(choice.Available, choice.Starting, {0, 1, 3}));
    EXPECT_EQ(Texts(choice.Starting), (std::vector<std::string>{"Drive", "Laser", "Laser II", "Twin"}));
    EXPECT_FALSE(ScenarioTechChoice::MoveItems(choice.Available, choice.Restricted, {}));
    const ScenarioTechLists accepted = choice.Accept();
    ASSERT_EQ(accepted.Starting.size(), 4u);
    EXPECT_EQ(accepted.Starting[2], (ScenarioTech{"Laser2", "Laser II"}));
    EXPECT_EQ(accepted.Starting[3], (ScenarioTech{"Twin1", "Twin"}));
    ASSERT_EQ(accepted.Restricted.size(), 1u);
    EXPECT_EQ(accepted.Restricted[0], (ScenarioTech{"Twin2", "Twin"}));
}

TEST(ScenarioTechChoice, ASlotOutsideTheRacesOffersNothing) {
    ScenarioTechChoice choice;
    choice.Open(14, {}, {}, TechList(kRaceTechs, TechFileKind::TechTree));
    EXPECT_EQ(choice.RaceTitle(), "ERROR: \"14\" is not a valid RaceNum");
    EXPECT_TRUE(choice.Available.empty());
    EXPECT_EQ(ScenarioRaceTechTreePath("/x", -1), "");
}

TEST(ScenarioTechChoice, TheGamesTreesAreReadForEachSlot) {
    const std::string install = HALVANE_SOURCE_DIR;
    EXPECT_NE(ScenarioRaceTechTreePath(install, kScenarioCustomSlot).find("TechTrees/MinorRace_TechTree.xml"),
              std::string::npos);
    EXPECT_NE(ScenarioRaceTechTreePath(install, 5).find("TechTrees/Ruv_TechTree.xml"), std::string::npos);
    TechRecordList base;
    ASSERT_TRUE(ReadTechFile(base, BaseTechnologiesPath(install), TechFileKind::Technologies));
    for (int32_t slot = 0; slot < kScenarioRaceSlots; ++slot) {
        TechRecordList race;
        ASSERT_TRUE(ReadTechFile(race, ScenarioRaceTechTreePath(install, slot), TechFileKind::TechTree)) << slot;
        ScenarioTechChoice choice;
        choice.Open(slot, {}, base, race);
        EXPECT_FALSE(choice.Available.empty()) << slot;
        // Every offered technology goes through the file and comes back placed.
        const size_t offered = choice.Available.size();
        std::vector<size_t> all(offered);
        for (size_t i = 0; i < offered; ++i) {
            all[i] = i;
        }
        ScenarioTechChoice::MoveItems(choice.Available, choice.Starting, all);
        ScenarioTechChoice again;
        again.Open(slot, choice.Accept(), base, race);
        EXPECT_EQ(again.Starting.size(), offered) << slot;
    }
}

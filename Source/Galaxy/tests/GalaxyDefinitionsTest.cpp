// The galaxy's definition lists: story event files, the maps of where unique improvements
// stand, star types, and what the kill of the galaxy frees.
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Galaxy/Galaxy.h"
#include "TestSupport/ModelTestSupport.h"
#include "TestSupport/RecordingModelHooks.h"
#include "LogCapture.h"
#include "Rules/StarType.h"
#include "Rules/TechTree.h"
#include "Turn/StoryGenerator.h"

#include <gtest/gtest.h>

namespace {
// Gives each test a bare galaxy with recording hooks and no map. The services go in before the
// galaxy is built and come out after KillGalaxy, which still logs. The folder is declared before
// the hooks because their initializer reads its path.
class DefinitionsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        BeginModelTest(hooks.AsServices());
        galaxy = std::make_unique<classGalaxy>();
        SetGalaxy(galaxy.get());
    }
    void TearDown() override {
        // A test may already have killed the galaxy itself, so a second kill has to work on one
        // that is empty.
        galaxy->KillGalaxy();
        SetGalaxy(nullptr);
        EndModelTest();
    }

    TempFolder folder;
    LogCapture log;
    RecordingModelHooks hooks{folder.Path()};
    std::unique_ptr<classGalaxy> galaxy;
};
} // namespace

TEST_F(DefinitionsFixture, StoryEventFilesFillTheStoryHistory) {
    folder.Write("game.eventlog", R"(<?xml version="1.0" encoding="ISO-8859-1"?><Events>
        <Event><StoryID>95</StoryID><Turn>12</Turn><XPos>4</XPos><YPos>9</YPos>
            <PlayerID>2</PlayerID><PlayerID>0</PlayerID><PlayerID>7</PlayerID>
            <StringVal>Derelict</StringVal><StringVal>Scout</StringVal><LongVal>150</LongVal><LongVal>lots</LongVal>
        </Event>
        <Event><StoryID>128</StoryID></Event>
        <Event NoParse="1"><StoryID>1</StoryID></Event>
    </Events>)");
    // Without a story generator there is nowhere to put the events, and the read reports failure.
    EXPECT_FALSE(galaxy->ReadStoryEventFile(folder.File("game.eventlog").c_str()));

    galaxy->storyGenerator = new CStoryGenerator();
    // This event must be gone after the read: the file holds two events that count, and the total
    // is 2, so reading replaces the history and does not add to it. The event marked NoParse is
    // skipped.
    galaxy->storyGenerator->AddEvent(new CStoryEvent(1, 1, 1, 1));
    EXPECT_TRUE(galaxy->ReadStoryEventFile(folder.File("game.eventlog").c_str()));
    ASSERT_EQ(galaxy->storyGenerator->GetEventCount(), 2);
    const CStoryEvent* first = galaxy->storyGenerator->GetEvent(0);
    EXPECT_EQ(first->GetStoryId(), 95);
    EXPECT_EQ(first->GetTurn(), 12);
    EXPECT_EQ(first->GetX(), 4);
    EXPECT_EQ(first->GetY(), 9);
    EXPECT_EQ(first->GetPlayers(), (std::vector<int32_t>{2, 0, 7}));
    EXPECT_EQ(first->GetTexts(), (std::vector<std::string>{"Derelict", "Scout"}));
    // A number that cannot be read becomes 0 and keeps its place, so the values after it do not
    // shift.
    EXPECT_EQ(first->GetNumbers(), (std::vector<int32_t>{150, 0}));
    const CStoryEvent* second = galaxy->storyGenerator->GetEvent(1);
    // Turn and position are optional in the file, and -1 marks each one that was absent.
    EXPECT_EQ(second->GetTurn(), -1);
    EXPECT_EQ(second->GetX(), -1);
    EXPECT_EQ(second->GetY(), -1);
}

TEST(StoryEvent, TextsFillUpToTheirPosition) {
    CStoryEvent event(1, 0, -1, -1);
    event.AddText("first", 0);
    // Positions count from 1. With one text present, position 3 first adds an empty second text so
    // that this one lands third.
    event.AddText("third", 3);
    event.AddNumber(5, -1);
    event.AddNumber(4, 0);
    EXPECT_EQ(event.GetTexts(), (std::vector<std::string>{"first", "", "third"}));
    EXPECT_EQ(event.GetNumbers(), (std::vector<int32_t>{5, 4})) << "position 0 appends";
}

TEST_F(DefinitionsFixture, ImprovementLocationsAndTheirImage) {
    auto* planet = reinterpret_cast<classPlanet*>(galaxy.get()); // any address stands for a planet
    // The planet is found by comparing addresses in this array, within the first planetCount
    // entries, so index 3 needs a count above 3. Its memory is never read as a planet.
    galaxy->planets[3] = planet;
    galaxy->planetCount = 5;
    galaxy->RecordImprovementLocation("Temple", planet, 4, 2, galaxy->wondersByName);
    // The name already has an entry, and this call without a planet leaves it as it was: Temple
    // keeps index 3 and column 4. For a new name, as in the next call, a missing planet is stored
    // as index 5000.
    galaxy->RecordImprovementLocation("Temple", nullptr, 9, 9, galaxy->wondersByName);
    galaxy->RecordImprovementLocation("Accelerators", nullptr, 1, 5, galaxy->wondersByName);
    // The false planet must leave the array before the teardown, where the kill would meet it as a
    // real one.
    galaxy->planets[3] = nullptr;
    EXPECT_EQ(galaxy->wondersByName.at("Temple").planetIndex, 3);
    EXPECT_EQ(galaxy->wondersByName.at("Temple").column, 4);
    EXPECT_EQ(galaxy->wondersByName.at("Accelerators").planetIndex, 5000);

    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    galaxy->SaveImprovementLocations(buffer, galaxy->wondersByName);
    uint32_t written = buffer.GetPosition();
    // The image is a count of 4 bytes, then for each entry a 4-byte length, the characters of the
    // name without a terminator, and three 4-byte numbers. Accelerators takes 28 bytes and Temple
    // 22, which makes 54 in all.
    EXPECT_EQ(written, 4 + (4 + 12 + 12) + (4 + 6 + 12));
    buffer.SetPosition(0);
    std::map<std::string, ImprovementLocation> loaded;
    EXPECT_TRUE(galaxy->LoadImprovementLocations(buffer, loaded));
    // Loading must stop exactly where saving did, or whatever follows in a saved game would be
    // read from the wrong place.
    EXPECT_EQ(buffer.GetPosition(), written);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded.at("Temple").row, 2);

    MemBuffer empty(&GetMemPool(MemPool::UIGame));
    galaxy->SaveImprovementLocations(empty, {});
    ASSERT_EQ(empty.GetPosition(), 4u);
    // An empty map still writes its count, so the loader can read the section without a special
    // case.
    EXPECT_EQ(std::vector<uint8_t>(empty.GetDataPointer(), empty.GetDataPointer() + 4), std::vector<uint8_t>(4, 0));
}

TEST_F(DefinitionsFixture, TheKillFreesEveryDefinition) {
    galaxy->FindOrAddTech("Root");
    galaxy->FindOrCreatePoliticalParty("Unity");
    galaxy->AddStarType("Red");
    CTechTree* tree = galaxy->FindOrAddGameTechTree("Game");
    // The tree entry names a technology that the galaxy also holds, so the kill has to take down
    // both lists, whose contents are connected.
    tree->AddEntry(galaxy->CreateTechTreeEntry("Root", 0, true));
    galaxy->storyGenerator = new CStoryGenerator();
    EXPECT_EQ(galaxy->starTypeCount, 1);

    galaxy->KillGalaxy();
    // Counts and pointers are both checked, because a pointer left behind after the release would
    // be freed again by the kill in TearDown.
    EXPECT_EQ(galaxy->techCount, 0);
    EXPECT_EQ(galaxy->politicalParties, nullptr);
    EXPECT_EQ(galaxy->starTypeCount, 0);
    EXPECT_EQ(galaxy->GetGameTechTreeCount(), 0);
    EXPECT_EQ(galaxy->GetGameTreeTechCount(), 0);
    EXPECT_EQ(galaxy->storyGenerator, nullptr);
    EXPECT_TRUE(log.Contains("Debug Message:  Clear data definitions."));
}

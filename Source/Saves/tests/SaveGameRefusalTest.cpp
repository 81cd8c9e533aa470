// The saved-game reader's refusals: sections that come twice, out of their order or not at all,
// technology counts that disagree with the file's definitions, and a damaged section, each fail the
// whole load with a message naming the section and leave a clean empty galaxy; a planet type
// record that ends early is kept zero-filled and the game loads; and a planet marked colonised
// without a colony saves to a file that loads whole.
#include "SaveGameTestSupport.h"

#include "Core/FileVersions.h"
#include "Rules/PlanetTypeRecord.h"
#include "Rules/Tech.h"

#include <string>
#include <vector>

namespace {
// The sections of the writer's outline from "Planets" on, in their order.
constexpr const char* kObjectOutline[] = {savegame::kPlanets,      savegame::kStars,    savegame::kAnomalies,
                                          savegame::kResources,    savegame::kCrystals, savegame::kAsteroidFields,
                                          savegame::kMiningBases,  savegame::kCivs,     savegame::kColonies,
                                          savegame::kRallyPoints,  savegame::kShips,    savegame::kFleets,
                                          savegame::kTurnEventLog, savegame::kTreaties, savegame::kEnd};

// The bytes of one object section, its name included: up to the next section's name.
std::vector<uint8_t> SectionBytes(const std::vector<uint8_t>& image, const char* name) {
    const size_t from = FindName(image, name);
    size_t to = image.size();
    bool after = false;
    for (const char* next : kObjectOutline) {
        if (after) {
            to = FindName(image, next, from);
            break;
        }
        after = std::string(next) == name;
    }
    return std::vector<uint8_t>(image.begin() + static_cast<std::ptrdiff_t>(from),
                                image.begin() + static_cast<std::ptrdiff_t>(to));
}

std::vector<uint8_t> Without(std::vector<uint8_t> image, const std::vector<uint8_t>& section, size_t at) {
    image.erase(image.begin() + static_cast<std::ptrdiff_t>(at),
                image.begin() + static_cast<std::ptrdiff_t>(at + section.size()));
    return image;
}

std::vector<uint8_t> With(std::vector<uint8_t> image, const std::vector<uint8_t>& section, size_t at) {
    image.insert(image.begin() + static_cast<std::ptrdiff_t>(at), section.begin(), section.end());
    return image;
}

// Where the "Galaxy" section's count of defined technologies stands: after its length word, 18
// words, the dominant-civilization table (its width word and 22 x 22 words), the explored table
// and two more words. The galaxy's own technology count follows it.
size_t DefinedTechCountAt(const std::vector<uint8_t>& image) {
    return FindName(image, savegame::kGalaxy) + savegame::kNameBytes + 4 + 18 * 4 + (4 + 1936) + 1936 + 2 * 4;
}
} // namespace

class SaveGameRefusalTest : public SaveGameTest {
protected:
    // After a refused load the galaxy is empty and the sector map files nothing that was freed
    // (the address sanitizer sees a freed object the rebuild would reach).
    void ExpectCleanEmptyGalaxy() {
        EXPECT_EQ(galaxy->planetCount, 0);
        EXPECT_EQ(galaxy->starCount, 0);
        for (const classCivilization* civ : galaxy->civs) {
            EXPECT_EQ(civ, nullptr);
        }
        EXPECT_EQ(galaxy->planets[0], nullptr);
        EXPECT_EQ(galaxy->stars[0], nullptr);
        EXPECT_EQ(galaxy->rallyPointList, nullptr);
        if (CSectorMapper* map = GetGlobalSectorMapper()) {
            map->RebuildOccupiedTiles(-1, 0, -1);
        }
    }
};

TEST_F(SaveGameRefusalTest, SectionsThatRepeatComeOutOfOrderOrAreMissingAreRefused) {
    MakeGame();
    const std::vector<uint8_t> image = SaveImageOf(*galaxy);
    const std::vector<uint8_t> planets = SectionBytes(image, savegame::kPlanets);
    const std::vector<uint8_t> stars = SectionBytes(image, savegame::kStars);
    const std::vector<uint8_t> colonies = SectionBytes(image, savegame::kColonies);
    const size_t planetsAt = FindName(image, savegame::kPlanets);
    const size_t starsAt = FindName(image, savegame::kStars);
    const size_t anomaliesAt = FindName(image, savegame::kAnomalies);
    const size_t coloniesAt = FindName(image, savegame::kColonies);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"Planets twice", With(image, planets, starsAt), "the section \"Planets\" comes twice"},
        {"Stars twice", With(image, stars, anomaliesAt), "the section \"Stars\" comes twice"},
        {"Planets again after Stars", With(image, planets, anomaliesAt), "the section \"Planets\" comes twice"},
        {"Stars before Planets", With(Without(image, stars, starsAt), stars, planetsAt),
         "the section \"Planets\" is out of its order"},
        {"no Planets", Without(image, planets, planetsAt),
         "the section \"Colonies\" comes before the \"Planets\" section"},
        {"no Stars", Without(image, stars, starsAt), "the section \"Stars\" is missing"},
        {"Planets before Galaxy", With(image, planets, FindName(image, savegame::kGalaxy)),
         "the section \"Planets\" comes before the \"Galaxy\" section"},
        {"Colonies twice", With(image, colonies, coloniesAt), "the section \"Colonies\" comes twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Load(c.file), 0);
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        EXPECT_TRUE(log.Contains("the saved game is damaged and was not loaded"));
        ExpectCleanEmptyGalaxy();
    }
    // The galaxy a refused load left takes the next good file.
    ASSERT_EQ(Load(image), 1);
    EXPECT_NE(galaxy->civs[0], nullptr);
    EXPECT_EQ(galaxy->invalidDataFlag, 0);
}

TEST_F(SaveGameRefusalTest, TechnologyCountsMustBeTheDefinedTechnologies) {
    MakeGame();
    galaxy->FindOrAddTech("Lasers");
    galaxy->FindOrAddTech("Shields");
    for (classCivilization* civ : galaxy->civs) {
        if (civ != nullptr) {
            civ->ResizeTechProgress(galaxy->techCount);
        }
    }
    const std::vector<uint8_t> image = SaveImageOf(*galaxy);
    const size_t defined = DefinedTechCountAt(image);
    ASSERT_EQ(ValueAt<int32_t>(image, defined), galaxy->techCount);
    ASSERT_EQ(ValueAt<int32_t>(image, defined + 4), galaxy->techCount);
    ASSERT_EQ(Load(image), 1);
    EXPECT_EQ(galaxy->techCount, 2);

    // 8,000,000 would have the writer write as many empty definitions; 0x7fffffff would size every
    // civilization's research table at 8 GB.
    for (int32_t count : {8000000, 0x7fffffff, -1, 3}) {
        for (size_t at : {defined, defined + 4}) {
            SCOPED_TRACE(count);
            std::vector<uint8_t> changed = image;
            std::memcpy(changed.data() + at, &count, 4);
            EXPECT_EQ(Load(changed), 0);
            EXPECT_TRUE(log.Contains("disagree with the 2 technologies defined"));
            EXPECT_TRUE(log.Contains("the section \"Galaxy\" could not be read"));
            ExpectCleanEmptyGalaxy();
        }
    }
}

TEST_F(SaveGameRefusalTest, DefinitionsThatRepeatOrCannotBeReadFailTheLoad) {
    MakeGame();
    galaxy->FindOrAddTech("Lasers");
    galaxy->FindOrAddTech("Shields");
    for (classCivilization* civ : galaxy->civs) {
        if (civ != nullptr) {
            civ->ResizeTechProgress(galaxy->techCount);
        }
    }
    const std::vector<uint8_t> image = SaveImageOf(*galaxy);
    ASSERT_EQ(Load(image), 1);
    // The "Data Defs" section: its name, the mod folder (a width word and its text), the mods flag,
    // the checksum, then the length word of the block that holds the sub-sections.
    const size_t defs = FindName(image, savegame::kDataDefs) + savegame::kNameBytes;
    const size_t blockLengthAt = defs + 4 + ValueAt<uint32_t>(image, defs) + 8;
    const size_t techDefs = FindName(image, "TechDefs", defs);
    const size_t improvements = FindName(image, "ImprovementDB", techDefs);
    ASSERT_EQ(ValueAt<int32_t>(image, techDefs + savegame::kNameBytes), 2);
    // The technology sub-section once more after itself, the block's length grown to hold it: read
    // again, the first technologies were lost unfreed.
    const std::vector<uint8_t> techs(image.begin() + static_cast<std::ptrdiff_t>(techDefs),
                                     image.begin() + static_cast<std::ptrdiff_t>(improvements));
    std::vector<uint8_t> twice = With(image, techs, improvements);
    const uint32_t grown = ValueAt<uint32_t>(image, blockLengthAt) + static_cast<uint32_t>(techs.size());
    std::memcpy(twice.data() + blockLengthAt, &grown, 4);
    EXPECT_EQ(Load(twice), 0);
    EXPECT_TRUE(log.Contains("the sub-section \"TechDefs\" comes twice"));
    EXPECT_TRUE(log.Contains("the section \"Data Defs\" could not be read"));
    ExpectCleanEmptyGalaxy();

    // The first technology's name claims more bytes than its image holds: the technology is not
    // kept half-read, the load fails.
    std::vector<uint8_t> damaged = image;
    const uint32_t claimed = 0x7FFFFFF0;
    std::memcpy(damaged.data() + techDefs + savegame::kNameBytes + 4 + 4, &claimed, 4);
    EXPECT_EQ(Load(damaged), 0);
    EXPECT_TRUE(log.Contains("technology 0 could not be read"));
    EXPECT_TRUE(log.Contains("the section \"Data Defs\" could not be read"));
    ExpectCleanEmptyGalaxy();

    ASSERT_EQ(Load(image), 1);
    EXPECT_EQ(galaxy->techCount, 2);
}

TEST_F(SaveGameRefusalTest, ADefinitionOfAListThatCannotBeReadFailsTheLoad) {
    MakeGame();
    galaxy->AddStarType("Yellow");
    galaxy->AddStarType("Red");
    const int32_t types = galaxy->starTypeCount;
    const std::vector<uint8_t> image = SaveImageOf(*galaxy);
    ASSERT_EQ(Load(image), 1);
    ASSERT_EQ(galaxy->starTypeCount, types);
    // The first star type's name claims more bytes than its image holds. Left out, it would have
    // moved every later star type to the place of the one before it, which the stars name by place.
    const size_t list = FindName(image, "Star Types") + savegame::kNameBytes;
    ASSERT_EQ(ValueAt<int32_t>(image, list), types);
    std::vector<uint8_t> damaged = image;
    const int32_t claimed = 0x7FFFFFF0;
    std::memcpy(damaged.data() + list + 4 + 4, &claimed, 4);
    EXPECT_EQ(Load(damaged), 0);
    EXPECT_TRUE(log.Contains("Loading Star Types: definition 0 could not be read"));
    EXPECT_TRUE(log.Contains("the section \"Data Defs\" could not be read"));
    ExpectCleanEmptyGalaxy();
}

TEST_F(SaveGameRefusalTest, APlanetTypeRecordThatEndsEarlyIsKeptZeroFilledAndTheGameLoads) {
    MakeGame();
    const std::vector<uint8_t> image = SaveImageOf(*galaxy);
    const size_t defs = FindName(image, savegame::kDataDefs) + savegame::kNameBytes;
    const size_t blockLengthAt = defs + 4 + ValueAt<uint32_t>(image, defs) + 8;
    const size_t countAt = FindName(image, "Planet Types", defs) + savegame::kNameBytes;
    ASSERT_EQ(ValueAt<int32_t>(image, countAt), 0) << "a new game has no planet type records";

    // Two records: the first one's block holds its name width and only 20 of the 50 name bytes,
    // the second is whole.
    PlanetTypeRecord whole;
    std::memcpy(whole.name, "Ice", 3);
    whole.value4 = 9;
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    whole.Save(buffer);
    std::vector<uint8_t> records = {24, 0, 0, 0, 50, 0, 0, 0};
    records.resize(records.size() + 20, 'x');
    records.insert(records.end(), buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
    std::vector<uint8_t> changed = With(image, records, countAt + 4);
    const int32_t count = 2;
    std::memcpy(changed.data() + countAt, &count, 4);
    const uint32_t grown = ValueAt<uint32_t>(image, blockLengthAt) + static_cast<uint32_t>(records.size());
    std::memcpy(changed.data() + blockLengthAt, &grown, 4);

    ASSERT_EQ(Load(changed), 1);
    EXPECT_TRUE(log.Contains("Planet type record: the image ends early"));
    EXPECT_NE(galaxy->civs[0], nullptr);
    ASSERT_EQ(galaxy->planetTypes.size(), 2u);
    EXPECT_EQ(galaxy->planetTypeCount, 2);
    const PlanetTypeRecord& cut = galaxy->planetTypes[0];
    EXPECT_EQ(cut.name[0], 0);
    EXPECT_EQ(cut.text2[0], 0) << "the default text is zero-filled too";
    EXPECT_EQ(cut.value1, 0);
    EXPECT_EQ(cut.value2, 0);
    EXPECT_STREQ(galaxy->planetTypes[1].name, "Ice");
    EXPECT_EQ(galaxy->planetTypes[1].value4, 9);

    // Saved again, both records are written whole and read back the same.
    const std::vector<uint8_t> again = SaveImageOf(*galaxy);
    ASSERT_EQ(Load(again), 1);
    ASSERT_EQ(galaxy->planetTypes.size(), 2u);
    EXPECT_EQ(galaxy->planetTypes[0].value1, 0);
    EXPECT_STREQ(galaxy->planetTypes[1].name, "Ice");
    EXPECT_EQ(SaveImageOf(*galaxy).size(), again.size());
}

TEST_F(SaveGameRefusalTest, APlanetMarkedColonisedWithoutAColonySavesAGameThatLoadsWhole) {
    MakeGame();
    int32_t bare = -1;
    for (int32_t id = galaxy->planetCount - 1; id >= 0 && bare < 0; --id) {
        if (galaxy->colonies[static_cast<size_t>(id)] != nullptr) {
            bare = id;
        }
    }
    ASSERT_GE(bare, 0);
    // The last colony of the file goes: the reader would have read the next section as its image.
    delete galaxy->colonies[static_cast<size_t>(bare)];
    galaxy->colonies[static_cast<size_t>(bare)] = nullptr;
    ASSERT_TRUE(galaxy->planets[static_cast<size_t>(bare)]->IsColonised());

    const std::vector<uint8_t> image = SaveImageOf(*galaxy);
    EXPECT_TRUE(log.Contains("is marked colonised but has no colony"));
    ASSERT_EQ(Load(image), 1);
    EXPECT_EQ(galaxy->invalidDataFlag, 0);
    EXPECT_FALSE(galaxy->planets[static_cast<size_t>(bare)]->IsColonised());
    EXPECT_EQ(galaxy->colonies[static_cast<size_t>(bare)], nullptr);
    // The sections after the colonies are all there.
    EXPECT_EQ(galaxy->rallyPointCount, 2);
    ASSERT_NE(galaxy->civs[0], nullptr);
    EXPECT_EQ(galaxy->civs[0]->treaties.size(), 1u);
    const std::vector<uint8_t> again = SaveImageOf(*galaxy);
    EXPECT_EQ(Load(again), 1);
}

TEST_F(SaveGameRefusalTest, ADamagedSectionFailsTheLoadNamingIt) {
    MakeGame();
    const std::vector<uint8_t> image = SaveImageOf(*galaxy);
    struct Case {
        const char* section;
        size_t offset; // from the end of the name
        int32_t value;
    };
    const std::vector<Case> cases = {
        {savegame::kPlanets, 0, 6000},  {savegame::kStars, 0, 0x7FFFFFFF},   {savegame::kAnomalies, 0, -1},
        {savegame::kCrystals, 0, 1000}, {savegame::kCivs, 0, 100000},        {savegame::kTreaties, 0, 1 << 30},
        {savegame::kColonies, 0, -3},   {savegame::kPlanets, 4, 0x7FFFFFF0}, {savegame::kRallyPoints, 4, 0x7FFFFFF0},
        {savegame::kGalaxy, 0, 0x10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        std::vector<uint8_t> damaged = image;
        const size_t at = FindName(damaged, c.section) + savegame::kNameBytes + c.offset;
        std::memcpy(damaged.data() + at, &c.value, 4);
        EXPECT_EQ(Load(damaged), 0);
        EXPECT_TRUE(log.Contains(std::string("the section \"") + c.section + "\" could not be read"));
        ExpectCleanEmptyGalaxy();
    }
    EXPECT_EQ(galaxy->loadFailure, "LoadFailedDamaged");
    EXPECT_FALSE(galaxy->loadKeptGame);
}

// A file that is not a whole saved game of a version the reader knows is refused before anything of
// the running game is let go of: cut short, run on past its end, too short for a header, or saved
// by a version before or after those read.
TEST_F(SaveGameRefusalTest, AFileThatIsNotWholeIsRefusedBeforeTheRunningGameIsTouched) {
    MakeGame();
    const std::vector<uint8_t> image = SaveImageOf(*galaxy);
    const int32_t planets = galaxy->planetCount;
    ASSERT_GT(planets, 0);
    const auto withVersion = [&image](int32_t version) {
        std::vector<uint8_t> changed = image;
        std::memcpy(changed.data(), &version, 4);
        return changed;
    };
    std::vector<uint8_t> longer = image;
    longer.push_back(0);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* failure;
    };
    const std::vector<Case> cases = {
        {"cut before the ships",
         {image.begin(), image.begin() + static_cast<std::ptrdiff_t>(FindName(image, savegame::kShips))},
         "LoadFailedCut"},
        {"cut by one byte", {image.begin(), image.end() - 1}, "LoadFailedCut"},
        {"one byte more", longer, "LoadFailedCut"},
        {"a header only", {image.begin(), image.begin() + 8}, "LoadFailedShort"},
        {"version 51", withVersion(51), "LoadFailedVersion"},
        {"a later version", withVersion(GetSaveVersion() + 1), "LoadFailedVersion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(c.bytes), 0);
        EXPECT_EQ(galaxy->loadFailure, c.failure);
        EXPECT_TRUE(galaxy->loadKeptGame);
        EXPECT_EQ(galaxy->planetCount, planets);
    }
    // The running game, untouched, still saves to the same bytes.
    EXPECT_EQ(SaveImageOf(*galaxy), image);
}

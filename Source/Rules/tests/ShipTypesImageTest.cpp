/*
 * Checks the binary image in which a saved game stores a ship design. One test saves a design,
 * loads it and compares fields and bytes. The others build images by hand with OldImage, whose
 * Write takes a saved-game version and leaves out or adds fields to match, and hand them to Load
 * with the same version. Load depends on that number, as most fields carry no tag and are told
 * apart by position alone. The remaining tests cover wrong version words, cut or damaged images,
 * and values that are corrected while loading.
 */
#include "Rules/ShipTypes.h"

#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "TestSupport/ShipRulesTestSupport.h"
#include "Rules/ComponentDef.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr const char* kImageTestParts = R"(<XR2Types>
    <Hull Name="Frame"><Size>20</Size><HP>30</HP><Logistics>3</Logistics><Cost>40</Cost></Hull>
    <Weapon Name="Laser"><Damage>4</Damage><Class>B</Class><Size>3</Size><Cost>10</Cost></Weapon>
    <LifeSupport Name="Air"><Range>5</Range><Size>2</Size><Cost>4</Cost></LifeSupport>
</XR2Types>)";

std::vector<uint8_t> BytesOf(const MemBuffer& buffer) {
    return std::vector<uint8_t>(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
}

// Copied with memcpy because the offset need not be aligned for an int. The caller must leave at
// least 4 bytes after the offset; nothing is checked here.
int32_t IntAt(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Writes an image in the layout a saved game of the given version holds, field by field, the way
// those versions wrote it.
struct OldImage {
    // The version word of the design layout, which stays 26 for the images that load. It is
    // separate from the saved-game version passed to Write.
    int32_t versionWord = 26;
    int32_t designId = 17;
    int32_t userDefined = 0;
    std::string name = "Raider";
    std::string displayName = "Raider Mk I";
    std::string description = "Fast";
    std::string model = "Fighter";
    int32_t hitPoints = 33;
    int32_t fortitude = 9;
    uint32_t flags = ShipAbility::Attack;
    float beamAttack = 4.0f;
    std::vector<int32_t> techs = {3};
    std::vector<std::string> techNames;
    int32_t hidden = 0;
    int32_t ownerKey = 99;
    // This requirement marks a design as impossible. It matters for images that hold properties
    // but no impossible word.
    std::vector<std::pair<std::string, std::string>> properties = {{"Tech_Requirement", "ImpossibleTech"}};
    int32_t impossible = 0;
    std::vector<std::string> components = {"Frame", "Laser", "Air"};
    std::vector<std::string> parked = {"Laser"};
    int32_t revision = 2;
    // Zero makes the loader take the value from the hull, which is 3 for Frame.
    int32_t logistics = 0;
    int32_t autoDesigned = 1;
    int32_t deleted = 0;
    bool withTail = true;
    int32_t isTemplate = 1;
    int32_t creationTurn = 44;

    // The sizes add up to the size word: 11 and 8 ints are 76 bytes, fortitude adds 4, the flags
    // 4, six floats 24 and the last word 4, together 112. Below version 67 fortitude is absent and
    // the block has 108.
    void WriteStats(MemBuffer& out, int32_t version) const {
        for (int32_t i = 0; i < 11; ++i) {
            out.WriteValue<int32_t>(i == 3 ? hitPoints : 0);
        }
        for (int32_t i = 0; i < 8; ++i) {
            out.WriteValue<int32_t>(0); // battle ratings and driver strength
        }
        if (version >= 67) {
            out.WriteValue(fortitude);
        }
        out.WriteValue(flags);
        out.WriteValue(0.0f);
        // The second of the six floats, which the loader returns as attack.y.
        out.WriteValue(beamAttack);
        out.WriteValue(0.0f);
        out.WriteValue(0.0f);
        out.WriteValue(0.0f);
        out.WriteValue(0.0f);
        // On a little-endian machine the second byte of this word is the one set to 1, so a reader
        // off by one byte would miss it.
        out.WriteValue<uint32_t>(0x0100); // evil-only byte set
    }

    std::vector<uint8_t> Write(int32_t version) const {
        MemBuffer out(&GetMemPool(MemPool::UIGame));
        // Versions 1 to 7 start directly with the design id. Version 0 does have the word, so a
        // plain comparison with 7 would not do.
        if (version == 0 || version > 7) {
            out.WriteValue(versionWord);
        }
        out.WriteValue(designId);
        out.WriteValue(userDefined);
        for (const std::string* text : {&name, &displayName, &description, &model}) {
            out.WriteString(*text);
        }
        // Written once, although two blocks of stats follow; it gives the size of one block.
        if (version > 67) {
            out.WriteValue<uint32_t>(112);
        }
        WriteStats(out, version);
        WriteStats(out, version);
        // Version 0 stores technologies by name and the others by number. The count comes first in
        // both forms.
        if (version == 0) {
            out.WriteValue(static_cast<int32_t>(techNames.size()));
            for (const std::string& tech : techNames) {
                out.WriteString(tech);
            }
        } else {
            out.WriteValue(static_cast<int32_t>(techs.size()));
            for (int32_t tech : techs) {
                out.WriteValue(tech);
            }
        }
        out.WriteValue(hidden);
        out.WriteValue(ownerKey);
        if (version > 68) {
            out.WriteValue(static_cast<int32_t>(properties.size()));
            for (const auto& [key, value] : properties) {
                out.WriteString(key);
                out.WriteString(value);
            }
        }
        // Version 69 has properties but not this word, so the bound differs from the one above.
        if (version >= 70) {
            out.WriteValue(impossible);
        }
        out.WriteValue(static_cast<int32_t>(components.size()));
        // These names end with a zero byte and have no length in front, unlike the parked ones
        // below. The added 1 writes that zero.
        for (const std::string& component : components) {
            out.Write(component.c_str(), static_cast<uint32_t>(component.size() + 1));
        }
        if (version > 68) {
            out.WriteValue(static_cast<int32_t>(parked.size()));
            for (const std::string& component : parked) {
                out.WriteString(component);
            }
        }
        out.WriteValue(revision);
        out.WriteValue(logistics);
        out.WriteValue(autoDesigned);
        out.WriteValue(deleted);
        // Without these two words the image ends after the deleted flag, and the loader must
        // accept that.
        if (withTail) {
            out.WriteValue(isTemplate);
            out.WriteValue(creationTurn);
        }
        return BytesOf(out);
    }
};

class ShipTypesImageFixture : public ShipRulesFixture {
protected:
    void SetUp() override {
        ShipRulesFixture::SetUp();
        ReadComponents(kImageTestParts);
    }

    static bool Load(classShipTypes& design, const std::vector<uint8_t>& image, int32_t version,
                     uint32_t* consumed = nullptr) {
        // A null consumed pointer is allowed, for tests that do not care where reading stopped.
        return design.Load(image.data(), static_cast<uint32_t>(image.size()), consumed, version);
    }
};

} // namespace

TEST_F(ShipTypesImageFixture, CurrentImageRoundTripsEveryField) {
    CPropertyBucket definition;
    definition.AddProperty("Name", "Raider");
    definition.AddProperty("DisplayName", "Raider Mk I");
    definition.AddProperty("Description", "Fast");
    definition.AddProperty("Model", "Fighter");
    definition.AddProperty("Component", "Frame");
    definition.AddProperty("Component", "Laser");
    definition.AddProperty("Component", "Air");
    definition.AddProperty("Ability", "Stealth");
    classShipTypes design;
    design.InitFromDefinition(definition);
    design.name = "Raider";
    design.designId = 12;
    design.revision = 3;
    design.currentStats.fortitudeStrength = 7;
    design.currentStats.battleRatings[6] = 11;
    design.parkedComponents.push_back(FindComponentDef("Laser"));
    design.isTemplate = 1;
    design.creationTurn = 5;
    // The -1 is no usable technology number, but it has to come back as it was saved.
    design.requiredTechs = {4, -1};

    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    // Save returns the length of the body. The length word in front is not counted, so the image
    // is 4 bytes longer.
    int32_t length = design.Save(buffer);
    std::vector<uint8_t> image = BytesOf(buffer);
    ASSERT_EQ(static_cast<size_t>(length) + 4, image.size());
    EXPECT_EQ(IntAt(image, 0), length);
    EXPECT_EQ(IntAt(image, 4), 26) << "the version word";
    EXPECT_EQ(IntAt(image, 8), 12) << "the design id";
    // Four words make 16: length, version, id and userDefined. A text takes 4 bytes for its length
    // plus its characters, without a closing zero: 10, 15, 8 and 11 make 44. The size word is
    // therefore at byte 60.
    size_t statsAt = 16 + (4 + 6) + (4 + 11) + (4 + 4) + (4 + 7);
    EXPECT_EQ(IntAt(image, statsAt), 112) << "the stats size word";

    // The length word is taken off, since Load starts at the version word.
    std::vector<uint8_t> body(image.begin() + 4, image.end());
    classShipTypes loaded;
    uint32_t consumed = 0;
    ASSERT_TRUE(Load(loaded, body, 72, &consumed));
    EXPECT_EQ(consumed, body.size());
    EXPECT_EQ(loaded.designId, -1) << "ids are handed out again when designs are filed";
    EXPECT_EQ(loaded.name, "Raider");
    EXPECT_EQ(loaded.displayName, "Raider Mk I");
    EXPECT_EQ(loaded.model, "Fighter");
    EXPECT_EQ(loaded.revision, 3);
    EXPECT_EQ(loaded.requiredTechs, design.requiredTechs);
    EXPECT_TRUE(CompareShipStats(loaded.currentStats, design.currentStats));
    EXPECT_EQ(loaded.currentStats.fortitudeStrength, 7);
    EXPECT_EQ(loaded.currentStats.battleRatings[6], 11);
    EXPECT_TRUE(CompareShipStats(loaded.baseStats, design.baseStats));
    EXPECT_EQ(loaded.components, design.components);
    EXPECT_EQ(loaded.parkedComponents, design.parkedComponents);
    EXPECT_EQ(loaded.rangeComponentCount, 2);
    // No logistics was set on the design; the 3 is the one of its hull, Frame.
    EXPECT_EQ(loaded.logistics, 3);
    EXPECT_EQ(loaded.isTemplate, 1);
    EXPECT_EQ(loaded.creationTurn, 5);
    EXPECT_EQ(loaded.definition.GetProperties(), design.definition.GetProperties());

    // Written again, the image is the same byte for byte (apart from the id, which is now -1).
    MemBuffer again(&GetMemPool(MemPool::UIGame));
    loaded.designId = 12;
    loaded.Save(again);
    EXPECT_EQ(BytesOf(again), image);
}

TEST_F(ShipTypesImageFixture, OlderLayoutsAreReadByTheirSavedGameVersion) {
    struct Case {
        int32_t version;
        int32_t fortitude;
        int32_t impossible;
        size_t parked;
        bool hasProperties;
    };
    // 7: no version word; 66: 108-byte stats; 67: 112 bytes without a size word; 68: a size word;
    // 69: properties and parked components; 70: the impossible word is stored.
    const Case cases[] = {
        {7, 0, 0, 0, false},  {66, 0, 0, 0, false}, {67, 9, 0, 0, false},
        {68, 9, 0, 0, false}, {69, 9, 1, 1, true},  {70, 9, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        OldImage old;
        std::vector<uint8_t> image = old.Write(c.version);
        classShipTypes loaded;
        uint32_t consumed = 0;
        ASSERT_TRUE(Load(loaded, image, c.version, &consumed));
        // A field read in the wrong version, or left out in the right one, would shift the end and
        // show up here.
        EXPECT_EQ(consumed, image.size());
        EXPECT_EQ(loaded.name, "Raider");
        EXPECT_EQ(loaded.currentStats.hitPoints, 33);
        EXPECT_EQ(loaded.currentStats.fortitudeStrength, c.fortitude);
        EXPECT_EQ(loaded.currentStats.abilityFlags, ShipAbility::Attack);
        EXPECT_FLOAT_EQ(loaded.currentStats.attack.y, 4.0f);
        EXPECT_EQ(loaded.currentStats.evilOnly, 1);
        EXPECT_EQ(loaded.impossible, c.impossible);
        EXPECT_EQ(loaded.parkedComponents.size(), c.parked);
        EXPECT_EQ(loaded.definition.HasProperty("Tech_Requirement"), c.hasProperties);
        EXPECT_EQ(loaded.components.size(), 3u);
        EXPECT_EQ(loaded.logistics, 3) << "an empty logistics value takes the hull's";
        EXPECT_EQ(loaded.requiredTechs, (std::vector<int32_t>{3}));
        EXPECT_EQ(loaded.isTemplate, 1);
        EXPECT_EQ(loaded.creationTurn, 44);
    }
}

TEST_F(ShipTypesImageFixture, TheOldestImagesNameTheirTechnologies) {
    // Masers is filed second and has number 1. Lost is unknown and becomes 0 but keeps its place,
    // so three names give three entries.
    int32_t optics = lookups.AddTech("Optics");
    lookups.AddTech("Masers");
    OldImage old;
    old.techNames = {"Masers", "Lost", "Optics"};
    classShipTypes loaded;
    ASSERT_TRUE(Load(loaded, old.Write(0), 0));
    EXPECT_EQ(loaded.requiredTechs, (std::vector<int32_t>{1, 0, optics}));
}

TEST_F(ShipTypesImageFixture, AWrongVersionWordIsReadWholeAndFailsTheLoad) {
    // Two images in a row, the way a section holds them: the reader goes on by the bytes
    // consumed, so the first one's wrong word must not lose the second.
    OldImage wrong;
    wrong.versionWord = 25;
    std::vector<uint8_t> section = wrong.Write(72);
    const size_t firstSize = section.size();
    OldImage right;
    right.name = "Lancer";
    std::vector<uint8_t> second = right.Write(72);
    section.insert(section.end(), second.begin(), second.end());

    classShipTypes first;
    uint32_t consumed = 0;
    // The whole section is passed, more than this image needs. Load must read on to the image's
    // own end although the version word has already decided the result.
    EXPECT_FALSE(Load(first, section, 72, &consumed));
    EXPECT_EQ(consumed, firstSize);
    EXPECT_TRUE(log.Contains("its saved image has version 25 where 26 is expected"));
    classShipTypes next;
    // Starts where the first load stopped; a count that is off by a single byte would garble the
    // name checked next.
    ASSERT_TRUE(next.Load(section.data() + consumed, static_cast<uint32_t>(section.size() - consumed), nullptr, 72));
    EXPECT_EQ(next.name, "Lancer");
}

TEST_F(ShipTypesImageFixture, ACutImageFailsAndADamagedStatsSizeIsRefused) {
    OldImage old;
    std::vector<uint8_t> image = old.Write(72);
    ASSERT_GT(image.size(), 20u);
    // Six words follow the parked components, 24 bytes in all. Cutting 20 leaves the revision and
    // nothing after it, so this is not the accepted short form without the last two words.
    image.erase(image.end() - 20, image.end());
    classShipTypes cut;
    EXPECT_FALSE(Load(cut, image, 72));

    std::vector<uint8_t> huge = old.Write(72);
    // The same sum as in the round trip but without the length word: 12 and 44 make 56.
    size_t sizeWord = 4 + 4 + 4 + (4 + 6) + (4 + 11) + (4 + 4) + (4 + 7);
    // The largest positive 32-bit number, far beyond the bytes in the image. It has to be refused
    // before it is used as a length.
    uint32_t big = 0x7fffffff;
    std::memcpy(huge.data() + sizeWord, &big, 4);
    classShipTypes damaged;
    EXPECT_FALSE(Load(damaged, huge, 72));
}

TEST_F(ShipTypesImageFixture, ReadingRepairsFlagsAndLogsMissingComponents) {
    FakeCivilization& player = PlaceCivilization(0, 777);
    // Slot 0 is the civilization placed above, so its key 777 is the one a user's design is given.
    g_currentPlayer = 0;
    struct Case {
        int32_t deleted;
        int32_t userDefined;
        int32_t expectDeleted;
        int32_t expectHidden;
        int32_t expectOwner;
    };
    // A deleted flag of 1 stays and hides the design; 5 is not a valid flag and turns into 0,
    // leaving the design visible. A userDefined design changes its owner from the stored 99 to the
    // current player's 777.
    const Case cases[] = {{1, 0, 1, 1, 99}, {5, 0, 0, 0, 99}, {0, 1, 0, 0, 777}};
    for (const Case& c : cases) {
        OldImage old;
        old.deleted = c.deleted;
        old.userDefined = c.userDefined;
        old.components = {"Frame", "Warp Core"};
        old.withTail = false;
        classShipTypes loaded;
        ASSERT_TRUE(Load(loaded, old.Write(72), 72));
        EXPECT_EQ(loaded.deleted, c.expectDeleted);
        EXPECT_EQ(loaded.hidden, c.expectHidden);
        EXPECT_EQ(loaded.ownerKey, c.expectOwner);
        // Warp Core is not in the registry, so it is logged and left out; the load still succeeds
        // with Frame alone.
        EXPECT_EQ(loaded.components.size(), 1u);
        EXPECT_EQ(loaded.isTemplate, 0) << "an image without the template word is a design";
    }
    (void)player;
    EXPECT_TRUE(log.Contains("Debug Message:  Cannot find component Warp Core for shiptype Raider Mk I."));
}

TEST_F(ShipTypesImageFixture, LongTextsAreCutTo998Characters) {
    OldImage old;
    old.description = std::string(1500, 'x');
    classShipTypes loaded;
    ASSERT_TRUE(Load(loaded, old.Write(72), 72));
    EXPECT_EQ(loaded.description.size(), 998u);
    // The model comes right after the description. It is correct only if all 1500 characters were
    // passed over, not just the 998 that were kept.
    EXPECT_EQ(loaded.model, "Fighter");
}

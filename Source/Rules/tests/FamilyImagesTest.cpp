// Saved images of every definition family: saving, loading and saving again gives the same
// bytes; older layouts read by their version.
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Rules/AnomalyType.h"
#include "Rules/MiningBaseModule.h"
#include "Rules/ResourceType.h"
#include "Planets/PlanetImpDatabase.h"
#include "Rules/DVIssue.h"
#include "Foundation/SavedImage.h"
#include "Rules/InvasionTactic.h"
#include "Rules/PoliticalParty.h"
#include "Rules/RandomEvent.h"
#include "Rules/SenateRecord.h"
#include "Rules/StarType.h"
#include "Rules/StarbaseModule.h"
#include "TestSupport/RulesTestSupport.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {
using Bytes = std::vector<uint8_t>;
using rulestest::ImageOf;

// Saves the object, loads the image (without its length word) into a fresh one, saves that, and
// answers both images.
template <class T>
std::pair<Bytes, Bytes> RoundTrip(
    const T& object, std::function<T*()> make = [] { return new T(); }) {
    // The image begins with a 4-byte length word that Load does not expect, hence the offset of 4
    // and the size less 4 below.
    Bytes first = ImageOf(object);
    std::unique_ptr<T> loaded(make());
    uint32_t consumed = 0;
    // The last argument is the version of the layout. With 72 the current one is read; older
    // numbers choose the layouts tested further down.
    loaded->Load(first.data() + 4, static_cast<uint32_t>(first.size() - 4), &consumed, 72);
    // A reader that stops early or runs on is caught here, even if the fields it did read are
    // right.
    EXPECT_EQ(consumed, first.size() - 4);
    return {first, ImageOf(*loaded)};
}

// Copies the bytes out, so the image need not be aligned for a 32-bit read.
uint32_t LengthWord(const Bytes& image) {
    uint32_t length = 0;
    std::memcpy(&length, image.data(), 4);
    return length;
}
} // namespace

TEST(FamilyImages, SaveLoadSaveGivesTheSameBytes) {
    // The fields get values other than their defaults. One that is saved but not loaded then
    // differs in the second image.
    classPoliticalPartyType party;
    CopyTextField(party.internalName, "Unity");
    CopyTextField(party.displayName, "Unity Party");
    party.SetDescription("Order and loyalty.");
    CopyTextField(party.opposingParty, "Liberty");
    CopyTextField(party.model, "Party_Unity.png");
    party.SetBonus(16, 5);
    party.SetPenalty(37, -5);
    party.id = 2;
    party.opposingId = 3;
    party.colorRed = 200;
    auto [partyFirst, partySecond] = RoundTrip(party);
    EXPECT_EQ(partyFirst, partySecond);
    // Pins the layout: blocks of 150, 999, 260 and 304 bytes with a 4-byte word before each, then
    // 4 and 20 bytes, 1753 in all. The text fields take their full width however short the text
    // is.
    EXPECT_EQ(LengthWord(partyFirst), 4 + 150 + 4 + 999 + 4 + 260 + 4 + 304 + 4 + 20u);

    classRandomEvent event;
    event.internalName = "Flood";
    event.title = "Flood";
    event.goodOption = "Help";
    event.evilValue = -3;
    event.moralityWeight = 2;
    auto [eventFirst, eventSecond] = RoundTrip(event);
    EXPECT_EQ(eventFirst, eventSecond);

    classStarType star;
    CopyTextField(star.internalName, "RedDwarf");
    CopyTextField(star.texture, "Gfx\\Stars\\Red.png");
    star.type = 4;
    star.valueD = 9;
    star.lightColor = {0.5f, 0.5f, 0.5f, 1.0f};
    auto [starFirst, starSecond] = RoundTrip(star);
    EXPECT_EQ(starFirst, starSecond);
    // Fixed widths again, 862 bytes in all, so a texture path of any length leaves the size as it
    // is.
    EXPECT_EQ(LengthWord(starFirst), 4 + 50 + 4 + 780 + 24u);

    classDVIssue issue;
    CopyTextField(issue.internalName, "Anthem");
    issue.SetQuestion("Shall we sing?");
    // Entries past the first are set in the option and question tables, so that a wrong index or
    // count shows up.
    issue.SetOption(5, "Never");
    issue.optionValues[5] = 7;
    issue.questionStrings[3] = 1;
    issue.yearsInEffect = 4;
    auto [issueFirst, issueSecond] = RoundTrip(issue);
    EXPECT_EQ(issueFirst, issueSecond);

    classInvasionTactic tactic;
    tactic.internalName = "Bombard";
    tactic.techRequirement = "Mass Drivers";
    tactic.cost = 120;
    tactic.savedValue = 5;
    tactic.improvementPenaltyMax = 30;
    auto [tacticFirst, tacticSecond] = RoundTrip(tactic);
    EXPECT_EQ(tacticFirst, tacticSecond);

    AnomalyType anomaly;
    CopyTextField(anomaly.internalName, "Derelict");
    anomaly.SetTitle("Derelict Freighter");
    anomaly.SetDescription("Salvage.");
    CopyTextField(anomaly.model, "3");
    anomaly.power = 12.5f;
    anomaly.index = 6;
    auto [anomalyFirst, anomalySecond] = RoundTrip(anomaly);
    EXPECT_EQ(anomalyFirst, anomalySecond);

    classResourceType resource("IonStorm", 4);
    resource.title = "Ion Storm";
    resource.type = 1;
    resource.value = 30;
    auto [resourceFirst, resourceSecond] = RoundTrip(resource);
    EXPECT_EQ(resourceFirst, resourceSecond);

    CAsteroidFieldMiningBaseModule mining;
    // One argument is null, so the round trip also covers a module that was set up without it.
    mining.Set("Research0", "Outpost", "Research1", 4, 10, 100, "Asteroid Harvesting", "A base.", nullptr,
               "./gfx/thumbnails/R0.png");
    auto [miningFirst, miningSecond] = RoundTrip(mining);
    EXPECT_EQ(miningFirst, miningSecond);

    classStarbaseModule module("RepairYard");
    module.szName = "Repair Yard";
    module.nAbility = 0;
    module.szAbility = "RepairAssist";
    module.nID = 3;
    // Entry 1 here and entry 2 below are set, not entry 0, so a table read at the wrong place
    // gives other bytes.
    module.anTechRequirements[1] = 12;
    module.vecAttack[2] = 1.5f;
    module.nAbilityValue = 10;
    auto [moduleFirst, moduleSecond] = RoundTrip(module);
    EXPECT_EQ(moduleFirst, moduleSecond);

    SenateRecord senate;
    senate.owner = 3;
    // The shares are set by party index, so the record needs its three places, 0 to 2, before
    // SetShare is called.
    senate.Resize(3);
    senate.SetShare(1, 60);
    senate.SetShare(2, 40);
    // Works out the ruling party from the shares: party 1 with 60 against party 2 with 40. The
    // loaded record is asked for the same answer below.
    senate.UpdateRulingParty();
    senate.SetOwnParty(2);
    Bytes senateFirst = ImageOf(senate);
    // The parts add up to 336 bytes. The refused senate image further down follows the same order.
    EXPECT_EQ(LengthWord(senateFirst), 12 + 4 + 12 + 4 + 152 + 4 + 144 + 4u);
    SenateRecord senateLoaded;
    uint32_t consumed = 0;
    // SenateRecord's Load takes no version and its result is checked here, so the record does not
    // go through RoundTrip.
    EXPECT_TRUE(senateLoaded.Load(senateFirst.data() + 4, static_cast<uint32_t>(senateFirst.size() - 4), &consumed));
    EXPECT_EQ(ImageOf(senateLoaded), senateFirst);
    EXPECT_EQ(senateLoaded.GetRulingParty(), 1);
    EXPECT_EQ(senateLoaded.GetShare(2), 40);
}

TEST(FamilyImages, StarTypesComeBackWhite) {
    classStarType star;
    star.starColor = {1.0f, 0.2f, 0.2f, 1.0f};
    Bytes image = ImageOf(star);
    classStarType loaded;
    // Set to zeros first, so that the white checked below can only come from Load and not from the
    // constructor. The reddish colour of the saved star must not come back.
    loaded.starColor = {0.0f, 0.0f, 0.0f, 0.0f};
    // The count of bytes read is optional: Load accepts a null pointer for it.
    loaded.Load(image.data() + 4, static_cast<uint32_t>(image.size() - 4), nullptr, 72);
    EXPECT_EQ(loaded.starColor, (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_STREQ(loaded.model, "Star");
}

TEST(FamilyImages, OlderLayoutsAreReadByVersion) {
    // Random events before version 20: fixed-size text blocks, a skipped word, four skipped blocks.
    {
        MemBuffer buffer(&GetMemPool(MemPool::UIGame));
        // Pads the text with zeros to the given width. The text must not be longer than the width,
        // as the whole of it is copied.
        auto block = [&buffer](const char* text, uint32_t width) {
            std::vector<char> bytes(width, '\0');
            std::memcpy(bytes.data(), text, std::strlen(text));
            buffer.Write(bytes.data(), width);
        };
        // One width word can stand for several blocks: 8 covers the name and the title, 4 covers
        // the three options. The description and the image have widths of their own.
        buffer.WriteValue<int32_t>(8);
        block("Flood", 8);
        block("Water", 8);
        buffer.WriteValue<int32_t>(16);
        block("Rising rivers", 16);
        buffer.WriteValue<int32_t>(4);
        block("A", 4);
        block("B", 4);
        block("C", 4);
        buffer.WriteValue<int32_t>(6);
        block("img", 6);
        // The fourth word, 99, is the skipped one. So evilAttribute is the third word with 3,
        // goodValue the fifth with 4, and moralityWeight the last with 11. A reader that did not
        // skip it would put 99 into goodValue.
        for (int32_t value : {1, 2, 3, 99, 4, 5, 6, 7, 8, 9, 10, 11}) {
            buffer.WriteValue<int32_t>(value);
        }
        // Four blocks that the reader must pass over, each a width of 2 and two bytes.
        for (int i = 0; i < 4; ++i) {
            buffer.WriteValue<int32_t>(2);
            block("zz", 2);
        }
        classRandomEvent event;
        uint32_t consumed = 0;
        // 19 is the last version with this layout.
        event.Load(buffer.GetDataPointer(), buffer.GetPosition(), &consumed, 19);
        // The skipped word and blocks count as read, so whatever follows in a larger image would
        // be found at the right place.
        EXPECT_EQ(consumed, buffer.GetPosition());
        EXPECT_EQ(event.internalName, "Flood");
        EXPECT_EQ(event.description, "Rising rivers");
        EXPECT_EQ(event.evilOption, "C");
        EXPECT_EQ(event.image, "img");
        EXPECT_EQ(event.evilAttribute, 3);
        EXPECT_EQ(event.goodValue, 4);
        EXPECT_EQ(event.moralityWeight, 11);
    }
    // Resource types up to version 11: the five texts as blocks of one width.
    {
        MemBuffer buffer(&GetMemPool(MemPool::UIGame));
        buffer.WriteValue<int32_t>(2);
        // The width of all five blocks. The longest text has 5 characters, so each still ends in a
        // zero.
        buffer.WriteValue<int32_t>(6);
        // The order in the image is description, model, internal name, title and image, not the
        // order of a lookup by name. The checks below take the third and the fifth.
        for (const char* text : {"desc", "model", "Ion", "Title", "img"}) {
            char block[6] = {};
            std::memcpy(block, text, std::strlen(text));
            buffer.Write(block, 6);
        }
        buffer.WriteValue<int32_t>(30);
        buffer.WriteValue<int32_t>(4);
        classResourceType type;
        // 11 is the last version that is read this way.
        type.Load(buffer.GetDataPointer(), buffer.GetPosition(), nullptr, 11);
        EXPECT_EQ(type.internalName, "Ion");
        EXPECT_EQ(type.image, "img");
        EXPECT_EQ(type.value, 30);
        EXPECT_EQ(type.id, 4);
    }
    // A senate image whose effect table is larger than the record's is refused.
    {
        MemBuffer buffer(&GetMemPool(MemPool::UIGame));
        // The first three words are the 12-byte head, and the zero after them is the size of an
        // empty share table. 400 then stands where a current image has 152, the size of the
        // record's own table.
        for (int32_t value : {1, 0, 0, 0, 400}) {
            buffer.WriteValue<int32_t>(value);
        }
        SenateRecord senate;
        EXPECT_FALSE(senate.Load(buffer.GetDataPointer(), buffer.GetPosition(), nullptr));
    }
}

TEST(FamilyImages, ACutImageReadsWhatItHas) {
    classInvasionTactic tactic;
    tactic.internalName = "Bombard";
    tactic.cost = 120;
    Bytes image = ImageOf(tactic);
    classInvasionTactic loaded;
    uint32_t consumed = 0;
    // The image itself is whole, and only the length passed on is cut to 20 bytes. A reader that
    // went past it would find real data and raise no alarm, so the count of bytes read is checked
    // too.
    loaded.Load(image.data() + 4, 20, &consumed, 72);
    EXPECT_EQ(loaded.internalName, "Bombard");
    EXPECT_LE(consumed, 20u);
}

TEST(FamilyImages, TableWidthsPastTheImageAreRefusedBeforeAnyLoop) {
    // Each image's table width is patched to nearly 2^31: a reader that looped over it would take
    // hundreds of millions of steps past the end of the data.
    LogCapture log;
    // Each of the three objects gets a name, because the log lines checked at the end must say
    // which record was refused.
    classPoliticalPartyType party;
    CopyTextField(party.internalName, "Unity");
    party.SetBonus(2, 7);
    classDVIssue issue;
    CopyTextField(issue.internalName, "Anthem");
    issue.questionStrings[1] = 3;
    classStarbaseModule module("Dock");
    module.vecDefense[0] = 2.0f;
    // The load function makes a new object for each call, so the damaged image never meets fields
    // left by the good one.
    struct Case {
        const char* family;
        Bytes image;    // without its length word
        size_t widthAt; // where the patched width stands
        std::function<bool(const Bytes&, uint32_t*)> load;
    };
    auto body = [](const Bytes& image) { return Bytes(image.begin() + 4, image.end()); };
    const Bytes partyImage = body(ImageOf(party));
    const Bytes issueImage = body(ImageOf(issue));
    const Bytes moduleImage = body(ImageOf(module));
    // The party's width is found from the front, at 4 + 150 + 4 + 999 + 4 + 260 = 1421. The other
    // two are found from the end, as their images close with the table itself: 16 bytes for the
    // issue, 24 for the module, each after its 4-byte width.
    const Case cases[] = {
        {"party", partyImage, 4 + 150 + 4 + 999 + 4 + 260,
         [](const Bytes& image, uint32_t* used) {
             classPoliticalPartyType loaded;
             return loaded.Load(image.data(), static_cast<uint32_t>(image.size()), used, 72);
         }},
        {"council issue", issueImage, issueImage.size() - 16 - 4,
         [](const Bytes& image, uint32_t* used) {
             classDVIssue loaded;
             return loaded.Load(image.data(), static_cast<uint32_t>(image.size()), used, 72);
         }},
        {"starbase module", moduleImage, moduleImage.size() - 24 - 4,
         [](const Bytes& image, uint32_t* used) {
             // The name given here must not reach the log: the message says "Dock", which was read
             // from the image before the table was refused.
             classStarbaseModule loaded("Loaded");
             return loaded.Load(image.data(), static_cast<uint32_t>(image.size()), used, 72);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        uint32_t consumed = 0;
        // The good image must load first. Only then does the later refusal come from the patched
        // width and not from a wrong offset or loader.
        ASSERT_TRUE(c.load(c.image, &consumed)) << "the unpatched image loads";
        EXPECT_EQ(consumed, c.image.size());
        Bytes damaged = c.image;
        // This is 2147483644, the number in the log lines below. It is positive as a signed number
        // and divides by 4, so a check for the sign or for whole entries alone would let it
        // through.
        const uint32_t width = 0x7FFFFFFC;
        std::memcpy(damaged.data() + c.widthAt, &width, 4);
        EXPECT_FALSE(c.load(damaged, &consumed));
        // Even after a refusal the count must stay within the image, since a caller may go on from
        // there.
        EXPECT_LE(consumed, damaged.size());
    }
    EXPECT_TRUE(log.Contains("Political party Unity: its ability tables of 2147483644 bytes run past the end"));
    EXPECT_TRUE(log.Contains("Council issue Anthem: its question table of 2147483644 bytes runs past the end"));
    EXPECT_TRUE(log.Contains("Starbase module Dock: a table of 2147483644 bytes runs past the end"));
}

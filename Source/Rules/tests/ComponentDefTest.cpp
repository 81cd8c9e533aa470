/*
 * Checks how component definitions get from XML, property buckets and saved images into the
 * registry, and what they answer once there. Many tests read a small XML text, look a definition
 * up by name and compare its cached numbers and its raw properties. Others build a CComponentDef
 * by hand, where CacheValues has to run after numeric properties are added and before the numbers
 * are asked for. The registry is shared state, so results depend on what was read, cleared or
 * loaded earlier in the same test.
 */
#include "Rules/ComponentDef.h"
#include "Rules/Tech.h"

#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "TestSupport/ShipRulesTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Adds nothing to the shared fixture; the separate type gives these tests a suite name of their
// own.
class ComponentDefFixture : public ShipRulesFixture {};

// Copies the names into strings so that a list can be compared with literals, order included. Each
// definition must have a Name: GetName returns null without one, and a string cannot be built from
// null.
std::vector<std::string> Names(const std::vector<CComponentDef*>& list) {
    std::vector<std::string> names;
    for (CComponentDef* def : list) {
        names.emplace_back(def->GetName());
    }
    return names;
}

} // namespace

// The class letter B becomes 1. The behaviour is 1 although the XML has no Behavior element, and
// the defence class reads 3 because a weapon has none.
TEST_F(ComponentDefFixture, ALaserWeaponDecodesItsClassAndCachesItsValues) {
    ReadComponents(R"(<XR2Types><Weapon Name="Laser"><Damage>4</Damage><Class>B</Class><Size>2</Size></Weapon>
                      </XR2Types>)");
    CComponentDef* laser = FindComponentDef("Laser");
    ASSERT_NE(laser, nullptr);
    EXPECT_EQ(laser->GetClass(), kComponentWeapon);
    EXPECT_EQ(laser->GetStrength(), 4);
    EXPECT_EQ(laser->GetWeaponClass(), 1);
    EXPECT_EQ(laser->GetBehavior(), 1);
    EXPECT_EQ(laser->GetSize(), 2);
    EXPECT_EQ(laser->GetDefenseClass(), 3);
    // The whole property list is compared, so an extra or missing entry fails too. ComponentClass
    // and Mod are not in the XML but are added while reading, and Class is stored as the decoded
    // number, not as "B". The derived behaviour of 1 is cached only and does not appear as a
    // property.
    std::vector<std::pair<std::string, std::string>> pairs(laser->GetProperties().begin(),
                                                           laser->GetProperties().end());
    std::vector<std::pair<std::string, std::string>> expected = {
        {"Class", "1"}, {"ComponentClass", "1"}, {"Damage", "4"}, {"Mod", "0"}, {"Name", "Laser"}, {"Size", "2"}};
    EXPECT_EQ(pairs, expected);
}

TEST_F(ComponentDefFixture, ElementNamesDecideTheClassAndCodedLetters) {
    ReadComponents(R"(<XR2Types>
        <Defense Name="Plate"><Class>A</Class><Absorption>3</Absorption></Defense>
        <Defense Name="Odd"><Class>X</Class><Absorption>2</Absorption></Defense>
        <Defense Name="Screen"><Class>PD</Class></Defense>
        <Weapon Name="Missile"><Class>M</Class><Behavior>G</Behavior></Weapon>
        <Module Name="Pod"><Strength>7</Strength><Damage>9</Damage></Module>
        <Hull Name="Frame"><Size>20</Size></Hull>
        <Fortitude Name="Brace"><FortitudeStrength>5</FortitudeStrength></Fortitude>
        <Gadget Name="Thing"/>
    </XR2Types>)");
    // One expected row per definition; classText is what the Class property holds after decoding,
    // or null where the XML gives no Class.
    struct Case {
        const char* name;
        int32_t componentClass;
        const char* classText;
        int32_t strength;
        int32_t weaponClass;
        int32_t behavior;
        int32_t defenseClass;
    };
    // The element decides how a letter is read and where the strength comes from. A and PD on a
    // Defense give 0 and 2, M on a Weapon gives 2. The unknown letter X stays in the property as
    // text, yet its cached defence class is 0, the same as for A. Strength is Absorption for a
    // Defense; the Module takes Strength 7 and ignores Damage 9; FortitudeStrength does not count,
    // so Brace has 0. A 3 stands where a value does not apply to the component's class.
    const Case cases[] = {
        {"Plate", kComponentDefense, "0", 3, 3, 3, 0},       {"Odd", kComponentDefense, "X", 2, 3, 3, 0},
        {"Screen", kComponentDefense, "2", 0, 3, 3, 2},      {"Missile", kComponentWeapon, "2", 0, 2, 0, 3},
        {"Pod", kComponentOther, nullptr, 7, 3, 3, 3},       {"Frame", kComponentHull, nullptr, 0, 3, 3, 3},
        {"Brace", kComponentFortitude, nullptr, 0, 3, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComponentDef* def = FindComponentDef(c.name);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->GetClass(), c.componentClass);
        if (c.classText) {
            EXPECT_STREQ(def->GetString("Class", ""), c.classText);
        }
        EXPECT_EQ(def->GetStrength(), c.strength);
        EXPECT_EQ(def->GetWeaponClass(), c.weaponClass);
        EXPECT_EQ(def->GetBehavior(), c.behavior);
        EXPECT_EQ(def->GetDefenseClass(), c.defenseClass);
    }
    // "Gadget" is not an element the component file reader looks for.
    EXPECT_EQ(FindComponentDef("Thing"), nullptr);
}

// A second definition of the same name starts from nothing: Cost and Description of the first file
// are gone, not inherited. A translation works the other way round and merges only the texts.
TEST_F(ComponentDefFixture, LaterFilesReplaceDefinitionsWhollyAndTranslationsOnlyTheirTexts) {
    ReadComponents(R"(<XR2Types><Weapon Name="Laser"><Damage>4</Damage><Cost>10</Cost>
        <DisplayName>Laser</DisplayName><Description>Old</Description></Weapon></XR2Types>)");
    ReadComponents(R"(<XR2Types><Weapon Name="Laser"><Damage>6</Damage>
        <DisplayName>Laser II</DisplayName></Weapon><Weapon><Damage>1</Damage></Weapon></XR2Types>)",
                   true);
    CComponentDef* laser = FindComponentDef("Laser");
    ASSERT_NE(laser, nullptr);
    EXPECT_EQ(laser->GetStrength(), 6);
    EXPECT_FALSE(laser->HasProperty("Cost"));
    EXPECT_FALSE(laser->HasProperty("Description"));
    // The true passed to the second read marks its definitions with Mod 1; the first test shows 0
    // for a read without it.
    EXPECT_EQ(laser->GetInt("Mod", -1), 1);
    EXPECT_EQ(GetComponentRegistry().size(), 1u) << "an element without a Name is dropped";

    pugi::xml_document translation;
    translation.load_string(R"(<XR2Types><Weapon Name="Laser"><DisplayName>Lasergewehr</DisplayName>
        <Description>Neu</Description><Damage>99</Damage></Weapon>
        <Weapon Name="Unknown"><DisplayName>X</DisplayName></Weapon></XR2Types>)");
    // The pointer found before this call is used again after it, so the translation has to change
    // the definition in place. Its Damage of 99 is ignored, and a name not yet registered creates
    // no definition.
    ReadComponentTextsFile(translation, true);
    EXPECT_STREQ(laser->GetString("DisplayName", ""), "Lasergewehr");
    EXPECT_STREQ(laser->GetString("Description", ""), "Neu");
    EXPECT_EQ(laser->GetStrength(), 6);
    EXPECT_EQ(FindComponentDef("Unknown"), nullptr);
}

TEST_F(ComponentDefFixture, SizeModAndPerUnitRatios) {
    CComponentDef def;
    def.AddProperty("Size", "3");
    EXPECT_EQ(def.GetSizeModAmount(1000), 0) << "no SizeMod, no share of the hull";
    def.AddProperty("SizeMod", "10");
    def.AddProperty("Cost", "12");
    def.AddProperty("Speed", "4");
    // The properties were added one by one, so the cached numbers must be refreshed before the
    // getters below are asked.
    def.CacheValues();
    // SizeMod is a percentage of the hull: 25 * 10 / 100 is 2.5 and becomes 2. The fraction is cut
    // towards zero, so -25 gives -2, where rounding down would give -3.
    EXPECT_EQ(def.GetSizeModAmount(25), 2);
    EXPECT_EQ(def.GetSizeModAmount(-25), -2);
    // The cost of 12 divided by the speed of 4. Range was not added and counts as 0 in the next
    // check.
    EXPECT_FLOAT_EQ(def.GetCostPerSpeed(), 3.0f);
    EXPECT_TRUE(std::isinf(def.GetCostPerRange())) << "a zero divisor is a float division, not an error";
}

// The prerequisite is a prefix, a colon and a name. GA looks among the wonders and TG among the
// trade goods, with the case of the prefix ignored.
TEST_F(ComponentDefFixture, AlternativeCostNeedsAnOwnedPrerequisite) {
    FakeCivilization civ;
    civ.ownedWonders.insert("Forge");
    civ.ownedTradeGoods.insert("Silk");
    struct Case {
        const char* altCost;
        const char* prereq;
        ICivilizationRules* civ;
        int32_t expected;
    };
    // The normal cost is 10, so 10 means that the alternative was refused. That happens for a good
    // looked up in the wrong group (TG:Forge), an unknown prefix, a missing colon, an empty
    // prerequisite and a null civilization. An alternative of 12 is refused although Forge is
    // owned, because it is dearer than 10.
    const Case cases[] = {
        {"6", "GA:Forge", &civ, 6},   {"6", "ga:Forge", &civ, 6},     {"6", "TG:Silk", &civ, 6},
        {"6", "TG:Forge", &civ, 10},  {"6", "XX:Forge", &civ, 10},    {"6", "GAForge", &civ, 10},
        {"6", "", &civ, 10},          {"6", "GA:Forge", nullptr, 10}, {"12", "GA:Forge", &civ, 10},
        {nullptr, nullptr, &civ, 10},
    };
    for (const Case& c : cases) {
        CComponentDef def;
        def.AddProperty("Cost", "10");
        // The last case adds neither property, which checks a definition without an alternative
        // cost.
        if (c.altCost) {
            def.AddProperty("AltCost", c.altCost);
            def.AddProperty("AltCostPrereq", c.prereq);
        }
        def.CacheValues();
        EXPECT_EQ(def.GetCostForCivilization(c.civ), c.expected) << (c.prereq ? c.prereq : "(none)");
    }
}

// The order is the numbered text asked for, then FlavorText0, then Description. The properties are
// added from the last choice to the first, so each call finds a better one than the call before.
TEST_F(ComponentDefFixture, FlavorTextFallsBackToTheFirstThenTheDescription) {
    CComponentDef def;
    def.AddProperty("Description", "Plain");
    std::string text;
    def.GetFlavorText(2, text);
    EXPECT_EQ(text, "Plain");
    def.AddProperty("FlavorText0", "Zero");
    def.GetFlavorText(2, text);
    EXPECT_EQ(text, "Zero");
    def.AddProperty("FlavorText2", "Two");
    def.GetFlavorText(2, text);
    EXPECT_EQ(text, "Two");
}

TEST_F(ComponentDefFixture, RegistryQueriesSortByNameAndKeepWhatTheListHeld) {
    ReadComponents(R"(<XR2Types>
        <Drive Name="Zeta"><Model>MZ</Model></Drive><Drive Name="Alpha"><Model>engine_a</Model></Drive>
        <Module Name="Truck"><Ability>SpaceTruck</Ability></Module>
        <Module Name="Cargo"><Ability>Trade</Ability><Ability>SpaceTruck</Ability></Module>
    </XR2Types>)");
    // Truck is a Module, not a Drive. It is put in first to show that the query adds to the list
    // instead of emptying it.
    std::vector<CComponentDef*> list = {FindComponentDef("Truck")};
    // The result is the length of the list, not the number of matches: two drives and the Truck
    // already there make 3. The sort covers the old entry too, so Truck ends up between Alpha and
    // Zeta.
    EXPECT_EQ(GetComponentsOfClass(kComponentDrive, list), 3);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Alpha", "Truck", "Zeta"}));

    std::vector<CComponentDef*> trucks;
    // Cargo has SpaceTruck as its second Ability, after Trade, and does not count as a space truck
    // component.
    EXPECT_EQ(GetSpaceTruckComponents(trucks), 1);
    EXPECT_STREQ(trucks[0]->GetName(), "Truck");

    // The model is compared without regard to case; the XML wrote "engine_a".
    EXPECT_EQ(FindComponentDefByModel("ENGINE_A"), FindComponentDef("Alpha"));
    EXPECT_EQ(FindComponentDefByModel(nullptr), nullptr);

    std::vector<CComponentDef*> all;
    EXPECT_EQ(GetAllComponents(all, true), 4);
    EXPECT_EQ(Names(all), (std::vector<std::string>{"Alpha", "Cargo", "Truck", "Zeta"}));

    RemoveComponentDef(FindComponentDef("Zeta"));
    EXPECT_EQ(FindComponentDef("Zeta"), nullptr);
    ClearComponentDefs();
    EXPECT_TRUE(GetComponentRegistry().empty());
    // Exactly one call is expected over the whole test, with both the removal of Zeta and the
    // clearing behind it.
    EXPECT_EQ(hooks.CallsNamed("DropComponentDefCaches").size(), 1u);
}

TEST_F(ComponentDefFixture, RegisteringABucketFilesItUnderItsName) {
    CPropertyBucket bucket;
    bucket.AddProperty("ComponentClass", "3");
    bucket.AddProperty("Speed", "2");
    // The bucket has no Name, so the registry has to choose a key for it.
    RegisterComponentDef(bucket);
    CComponentDef* unknown = FindComponentDef("Unknown");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->GetSpeed(), 2) << "cached values are refreshed by the assignment";
    EXPECT_EQ(unknown->GetName(), nullptr) << "the key is Unknown, but the definition itself has no Name";
}

TEST_F(ComponentDefFixture, SavedImageRestoresTheRegistryAndSkipsEmptyChunks) {
    ReadComponents(R"(<XR2Types><Weapon Name="Laser"><Damage>4</Damage><Class>B</Class></Weapon>
        <Hull Name="Frame"><Size>20</Size><Logistics>3</Logistics></Hull></XR2Types>)");
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    SaveComponentDefs(buffer);
    // The bytes are copied out of the buffer so that the offsets and sizes below can be worked out
    // on a plain vector.
    std::vector<uint8_t> image(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
    ClearComponentDefs();

    uint32_t consumed = 0;
    // The saved image starts with four bytes that the loader is not given, so both the pointer and
    // the size are moved past them, and consumed counts from there.
    ASSERT_TRUE(LoadComponentDefs(image.data() + 4, static_cast<uint32_t>(image.size() - 4), &consumed, 72));
    EXPECT_EQ(consumed, image.size() - 4);
    CComponentDef* laser = FindComponentDef("Laser");
    ASSERT_NE(laser, nullptr);
    EXPECT_EQ(laser->GetStrength(), 4);
    EXPECT_EQ(laser->GetWeaponClass(), 1);
    EXPECT_EQ(FindComponentDef("Frame")->GetSize(), 20);

    // One entry whose definition chunk is empty: nothing is restored.
    MemBuffer empty(&GetMemPool(MemPool::UIGame));
    // The layout the loader reads: the number of entries, then for each a name, the size of its
    // chunk and the chunk itself.
    empty.WriteValue<int32_t>(1);
    empty.WriteString("Ghost");
    empty.WriteValue<uint32_t>(0);
    LoadComponentDefs(empty.GetDataPointer(), empty.GetPosition(), &consumed, 72);
    // Laser and Frame were still registered from the load above, so an empty registry also shows
    // that loading discards what was there before.
    EXPECT_TRUE(GetComponentRegistry().empty());
}

// Counts and sizes in an image are claims that must not carry the reader past the end of the data.
TEST_F(ComponentDefFixture, ADamagedImageStopsAtItsEnd) {
    MemBuffer damaged(&GetMemPool(MemPool::UIGame));
    // The entry count is the largest int32_t, and the only entry claims 100 bytes where 4 follow.
    // The load still returns true, so the stop shows in the empty registry and not in the result.
    damaged.WriteValue<int32_t>(0x7fffffff);
    damaged.WriteString("Laser");
    damaged.WriteValue<uint32_t>(100); // claims more than follows
    damaged.WriteValue<int32_t>(1);
    uint32_t consumed = 0;
    EXPECT_TRUE(LoadComponentDefs(damaged.GetDataPointer(), damaged.GetPosition(), &consumed, 72));
    EXPECT_TRUE(GetComponentRegistry().empty());

    CComponentDef def;
    MemBuffer pairs(&GetMemPool(MemPool::UIGame));
    // A million pairs are claimed and one is present. Unlike the entry cut short above, this pair
    // is complete and is kept.
    pairs.WriteValue<int32_t>(1000000);
    pairs.WriteString("Name");
    pairs.WriteString("Laser");
    EXPECT_TRUE(def.Load(pairs.GetDataPointer(), pairs.GetPosition(), &consumed, 72));
    EXPECT_STREQ(def.GetString("Name", ""), "Laser");
}

TEST_F(ComponentDefFixture, TechnologyIndexListsTheDefinitionsEachTechnologyUnlocks) {
    ReadComponents(R"(<XR2Types>
        <Weapon Name="Laser"><Tech_Requirement>Optics</Tech_Requirement></Weapon>
        <Weapon Name="Maser"><Tech_Requirement>Optics</Tech_Requirement><Tech_Requirement>Masers</Tech_Requirement>
        </Weapon></XR2Types>)");
    // The index is made from the definitions already registered, so this call comes after the read
    // and before the lookups.
    LinkComponentTechRequirements();
    // The result is a pair of iterators over the index entries of one technology. Maser names two
    // requirements and is therefore found under Optics as well as under Masers.
    auto [begin, end] = GetComponentsForTech("Optics");
    std::vector<std::string> names;
    for (auto it = begin; it != end; ++it) {
        names.emplace_back(it->second->GetName());
    }
    // Sorted here so that the test does not depend on the order of entries under one technology.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Laser", "Maser"}));
    auto none = GetComponentsForTech("Nothing");
    // A technology that nothing requires gives an empty range, so a caller's loop simply does not
    // run.
    EXPECT_EQ(none.first, none.second);
    // A technology unlocks items when the index holds its internal name (not its display name).
    struct Case {
        const char* internalName;
        const char* displayName;
        bool unlocks;
    } cases[] = {{"Optics", "Lenses", true}, {"Masers", "Optics", true}, {"Nothing", "Optics", false}, {"", "", false}};
    // The names are crossed on purpose: "Nothing" with the display name "Optics" unlocks no items,
    // although Optics is in the index. An empty internal name unlocks none either.
    for (const Case& c : cases) {
        classTech tech;
        tech.internalName = c.internalName;
        tech.displayName = c.displayName;
        EXPECT_EQ(tech.UnlocksItems(), c.unlocks) << c.internalName;
    }
}

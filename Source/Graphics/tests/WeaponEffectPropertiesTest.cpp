// A weapon's effect properties: the defaults of a component lacking them and of no component, the
// width scale's 0, the explosion sound's fall-back to lower numbers, the strongest weapon of a
// class (the first on a tie) and the stand-in weapons of each class found without regard to case.
#include "Graphics/WeaponEffectProperties.h"

#include "TestSupport/ShipRulesTestSupport.h"

#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
// The tests build components from name and value pairs and compare what the effect getters and
// weapon finders return. The fixture owns what Make builds, so the raw pointers handed out stay
// usable until the test object is destroyed. Only the last test reads components from XML, and it
// checks the finders before that read and again after it.
class WeaponEffectPropertiesTest : public ShipRulesFixture {
protected:
    // ComponentClass "1" goes in first, which makes each component a weapon to the finders; the
    // strongest-weapon test has to build its engine by hand to get another class.
    CComponentDef* Make(const std::vector<std::pair<std::string, std::string>>& properties) {
        auto component = std::make_unique<CComponentDef>();
        component->AddProperty("ComponentClass", "1");
        for (const auto& [name, value] : properties) {
            component->AddProperty(name, value);
        }
        // Run after the last property is added, so that nothing cached from the properties misses
        // one of them.
        component->CacheValues();
        // The move empties the local pointer, hence the return through the vector. When the vector
        // grows it moves the owning pointers and not the components, so addresses returned earlier
        // remain valid.
        made.push_back(std::move(component));
        return made.back().get();
    }
    std::vector<std::unique_ptr<CComponentDef>> made;
};

// The buffer starts as "unchanged", so a getter that reports success without writing fails the
// comparison instead of leaving random bytes to be read. The result is copied into a string before
// the buffer goes out of scope.
std::string Texture(const CComponentDef* component) {
    char buffer[32] = "unchanged";
    EXPECT_NE(GetWeaponExplosionTexture(component, buffer, sizeof(buffer)), 0);
    return buffer;
}
} // namespace

TEST_F(WeaponEffectPropertiesTest, ComponentsLackingThePropertiesAndNoComponentHaveTheirOwnDefaults) {
    const CComponentDef* bare = Make({});
    // A component without an animation gives null, while no component at all gives a model name
    // below; the two cases must not be merged. The impact frame and frame count differ in the same
    // way, 30 against 1.
    EXPECT_EQ(GetWeaponAnimation(bare), nullptr);
    EXPECT_EQ(GetWeaponLaunchFrame(bare), 1);
    EXPECT_EQ(GetWeaponImpactFrame(bare), 30);
    EXPECT_EQ(GetWeaponFrameCount(bare), 30);
    EXPECT_EQ(GetWeaponScaleWidthPercent(bare), 100);
    EXPECT_EQ(Texture(bare), "exp_01.png");
    EXPECT_STREQ(GetWeaponAttackSound(*bare), "BATTLE_DEFAULT_ATTACK");
    EXPECT_STREQ(GetWeaponDeflectSound(*bare), "BATTLE_DEFAULT_DEFLECT");
    EXPECT_STREQ(GetWeaponExplosionSound(*bare, 2), "BATTLE_EXPLOSION_SMALL");

    EXPECT_STREQ(GetWeaponAnimation(nullptr), "Miniballs.x");
    EXPECT_EQ(GetWeaponLaunchFrame(nullptr), 1);
    EXPECT_EQ(GetWeaponImpactFrame(nullptr), 1);
    EXPECT_EQ(GetWeaponFrameCount(nullptr), 1);
    EXPECT_EQ(GetWeaponScaleWidthPercent(nullptr), 100);
    EXPECT_EQ(Texture(nullptr), "exp_01.png");
    EXPECT_EQ(GetWeaponExplosionTexture(bare, nullptr, 10), 0) << "no buffer";

    const CComponentDef* full = Make({{"Animation", "Beam.x"},
                                      {"LaunchFrame", "4"},
                                      {"ImpactFrame", "12"},
                                      {"FrameCount", "20"},
                                      {"Explosion", "Exp_07.png"},
                                      {"AttackSound", "ZAP"},
                                      {"DeflectSound", "PING"}});
    EXPECT_STREQ(GetWeaponAnimation(full), "Beam.x");
    EXPECT_EQ(GetWeaponLaunchFrame(full), 4);
    EXPECT_EQ(GetWeaponImpactFrame(full), 12);
    EXPECT_EQ(GetWeaponFrameCount(full), 20);
    EXPECT_EQ(Texture(full), "Exp_07.png");
    EXPECT_STREQ(GetWeaponAttackSound(*full), "ZAP");
    EXPECT_STREQ(GetWeaponDeflectSound(*full), "PING");
}

TEST_F(WeaponEffectPropertiesTest, AStoredWidthOfZeroReadsAHundredPercent) {
    // 60 is there to show that only the zero is replaced: a width below 100 is not raised to it.
    for (const auto& [stored, read] : {std::pair{"0", 100}, std::pair{"150", 150}, std::pair{"60", 60}}) {
        EXPECT_EQ(GetWeaponScaleWidthPercent(Make({{"ScaleWidthPercent", stored}})), read) << stored;
    }
}

TEST_F(WeaponEffectPropertiesTest, TheExplosionSoundFallsBackToLowerNumbersThenToTheSmallExplosion) {
    const CComponentDef* onlyOne = Make({{"ExplosionSound1", "ONE"}});
    const CComponentDef* onlyZero = Make({{"ExplosionSound0", "ZERO"}});
    const CComponentDef* all =
        Make({{"ExplosionSound0", "ZERO"}, {"ExplosionSound1", "ONE"}, {"ExplosionSound2", "TWO"}});
    struct Case {
        const CComponentDef* component;
        int32_t draw;
        const char* sound;
    };
    // The results fit a draw reduced modulo 3 and then searched downwards. With all three sounds,
    // 4 leaves 1 and gives ONE, and 32765 leaves 2 and gives TWO. With only number 1, draw 5
    // leaves 2 and drops to ONE, but draw 0 has nothing below it and ends at the default, since
    // the search does not go up.
    for (const Case& c : {Case{onlyOne, 0, "BATTLE_EXPLOSION_SMALL"}, Case{onlyOne, 1, "ONE"}, Case{onlyOne, 2, "ONE"},
                          Case{onlyOne, 5, "ONE"}, Case{onlyZero, 2, "ZERO"}, Case{onlyZero, 3, "ZERO"},
                          Case{all, 0, "ZERO"}, Case{all, 4, "ONE"}, Case{all, 32765, "TWO"}}) {
        EXPECT_STREQ(GetWeaponExplosionSound(*c.component, c.draw), c.sound) << "draw " << c.draw;
    }
}

TEST_F(WeaponEffectPropertiesTest, TheStrongestWeaponOfTheClassWinsAndTheFirstKeepsATie) {
    CComponentDef* weakBeam = Make({{"Class", "1"}, {"Damage", "3"}});
    CComponentDef* strongBeam = Make({{"Class", "1"}, {"Damage", "8"}});
    CComponentDef* equalBeam = Make({{"Class", "1"}, {"Damage", "8"}});
    CComponentDef* strongerGun = Make({{"Class", "0"}, {"Damage", "20"}});
    // Its damage of 50 in weapon class 1 would beat each beam, so the test fails if the search
    // ignores ComponentClass.
    auto engine = std::make_unique<CComponentDef>();
    engine->AddProperty("ComponentClass", "3");
    engine->AddProperty("Class", "1");
    engine->AddProperty("Damage", "50");
    engine->CacheValues();
    classShipTypes design;
    // The order matters: the beam of damage 3 comes first and must be replaced by the later 8, and
    // the second 8 comes last and must not replace the first. The two equal beams can be told
    // apart only by address.
    design.components = {weakBeam, strongerGun, engine.get(), strongBeam, equalBeam};
    classStarShip ship(&design);
    EXPECT_EQ(FindStrongestWeapon(1, &ship), strongBeam);
    EXPECT_EQ(FindStrongestWeapon(0, &ship), strongerGun);
    EXPECT_EQ(FindStrongestWeapon(2, &ship), nullptr) << "no missile on the design";
    EXPECT_EQ(FindStrongestWeapon(1, nullptr), nullptr);
    classStarShip noDesign;
    EXPECT_EQ(FindStrongestWeapon(1, &noDesign), nullptr);
}

TEST_F(WeaponEffectPropertiesTest, EachClassHasItsStandInWeaponFoundWithoutRegardToCase) {
    EXPECT_EQ(FindDefaultWeaponComponent(), nullptr);
    EXPECT_EQ(FindWeaponComponentForClass(1), nullptr) << "a game without stand-ins has none";
    ReadComponents(R"(<XR2Types>
        <Weapon Name="miniBALLS0"><Class>G</Class></Weapon>
        <Weapon Name="particlebeam"><Class>B</Class></Weapon>
        <Defense Name="Sparrow"><Class>M</Class></Defense>
    </XR2Types>)");
    const CComponentDef* miniballs = FindComponentDef("miniBALLS0");
    // Stops the test if the read failed; otherwise a null here would match a null from the finders
    // and the next checks would pass without proving anything.
    ASSERT_NE(miniballs, nullptr);
    EXPECT_EQ(FindDefaultWeaponComponent(), miniballs);
    EXPECT_EQ(FindWeaponComponentForClass(1), FindComponentDef("particlebeam"));
    EXPECT_EQ(FindWeaponComponentForClass(2), miniballs) << "a Sparrow that is no weapon does not count";
    EXPECT_EQ(FindWeaponComponentForClass(0), miniballs);
}

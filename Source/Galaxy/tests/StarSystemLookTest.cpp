// A star's look from its star type (texture, halo, colours; white and none for an unknown type)
// and its system's asteroid fields with the owners of their mining bases.
#include "Civs/Civilization.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Rules/StarType.h"
#include "TestSupport/MapTestSupport.h"

#include <cstring>

TEST_F(MapTest, StarLookComesFromItsStarType) {
    classStar* star = AddStar(0, 3, 3);
    classStarType* type = galaxy->AddStarType("Ember");
    std::strcpy(type->texture, "gfx/stars/ember.png");
    std::strcpy(type->halo, "gfx/stars/ember_halo.png");
    type->starColor = {1.0f, 0.5f, 0.25f, 1.0f};
    type->lightColor = {0.9f, 0.8f, 0.7f, 1.0f};
    const int32_t known = static_cast<int32_t>(galaxy->starTypes.size()) - 1;
    struct Case {
        int32_t typeId;
        const char* texture;
        const char* halo;
        std::array<float, 4> starColour, lightColour;
    } cases[] = {
        {known, "gfx/stars/ember.png", "gfx/stars/ember_halo.png", {1.0f, 0.5f, 0.25f, 1.0f}, {0.9f, 0.8f, 0.7f, 1.0f}},
        {known + 7, nullptr, nullptr, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
        {-1, nullptr, nullptr, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        star->SetStarType(c.typeId);
        EXPECT_STREQ(star->GetTextureName(), c.texture) << c.typeId;
        EXPECT_STREQ(star->GetHaloName(), c.halo) << c.typeId;
        EXPECT_EQ(star->GetStarColour(), c.starColour) << c.typeId;
        EXPECT_EQ(star->GetLightColour(), c.lightColour) << c.typeId;
    }
}

TEST_F(MapTest, AsteroidFieldsAndMiningBaseOwnersOfASystem) {
    classStar* star = AddStar(0, 3, 3);
    classStar* other = AddStar(1, 20, 20);
    galaxy->civs[1] = new classCivilization;
    galaxy->civs[1]->displayName = "Velari";
    galaxy->civs[2] = new classCivilization;
    galaxy->civs[2]->displayName = "Oss";
    // Fields 0, 2 and 3 are the star's; 1 is another's. Bases: 0 Oss, 1 Velari (other star),
    // 2 none, 3 Velari, and a base of no civilization would add nothing.
    const int32_t starOf[] = {0, 1, 0, 0, 0};
    const int32_t baseOwner[] = {2, 1, -2, 1, 9};
    for (int32_t id = 0; id < 5; ++id) {
        auto* field = new CAsteroidField;
        field->SetId(id);
        field->SetStar(starOf[id] == 0 ? star : other);
        galaxy->asteroidFields[static_cast<size_t>(id)] = field;
        if (baseOwner[id] != -2) {
            auto* base = new CAsteroidFieldMiningBase;
            base->SetId(id);
            base->SetOwner(baseOwner[id]);
            galaxy->miningBases[static_cast<size_t>(id)] = base;
            field->SetMiningBaseId(id);
        }
    }
    galaxy->asteroidFieldCount = 5;
    EXPECT_EQ(star->CountAsteroidFields(), 4);
    EXPECT_EQ(other->CountAsteroidFields(), 1);
    std::string text;
    star->GetMiningBaseOwnersText(text);
    EXPECT_EQ(text, "Oss, Velari");
    text.clear();
    other->GetMiningBaseOwnersText(text);
    EXPECT_EQ(text, "Velari");
    // A field whose base was released names nobody.
    galaxy->asteroidFields[0]->SetMiningBaseId(-1);
    text = "Kept";
    star->GetMiningBaseOwnersText(text);
    EXPECT_EQ(text, "Kept, Velari");
}

// Stars and planets: naming of a system, the repairs and checks of their saved images, the planet
// image's version gates, surfaces, effective quality and the orbit slots.
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Civs/Civilization.h"
#include "Planets/Colony.h"
#include "Planets/PlanetSurface.h"
#include "TestSupport/MapTestSupport.h"

#include <gtest/gtest.h>

namespace {

MemBuffer NewBuffer() {
    return MemBuffer(&GetMemPool(MemPool::UIGame));
}

// A planet image written field by field in the layout of a file version, independent of the
// reader: what each version carries is written here from the layout, not from the code.
struct PlanetImage {
    int32_t version = 72;
    // Decides both the flag in the base object and whether Build writes the surface block.
    bool active = true;
    int32_t eleventhBonus = 11;
    // The first of eleven consecutive values, written only from version 15 on.
    int32_t terrainMixFirst = 9;
    // How many tiles, counted down the first column and then on to the next, are made unusable;
    // the usable count is 72 less this.
    int32_t unusableTiles = 0;
    // Bytes in each of the two planning tables: 144 is 36 four-byte entries.
    int32_t planningWidth = 144;
    uint32_t freeTileOffset = 0; // where the free tile count starts, set by Build

    // Writes the fields strictly in file order, so moving or resizing one write shifts everything
    // after it. The result has no length word in front, unlike an image from Save, so tests hand
    // it to Load from its first byte instead of from byte 4. Build also sets freeTileOffset, which
    // is therefore meaningful only after the call.
    std::vector<uint8_t> Build() {
        MemBuffer out(&GetMemPool(MemPool::UIGame));
        // Lends only its base part: the qualified Save below writes the XRObject block with the
        // name and the active flag, and the planet's own fields follow by hand.
        classPlanet base;
        base.SetName("Aster II");
        base.SetActive(active ? 1 : 0);
        base.XRObject::Save(out);
        out.WriteString("Aster II");
        out.WriteString("Aster II");
        for (int32_t value : {42, 7, 0, 12, 3}) { // id, star, colonised, quality, influence
            out.WriteValue<int32_t>(value);
        }
        // Each table is its width in bytes and then its entries. The first holds its own indexes
        // and the second -1 throughout, so a reader that slips by an entry or mixes up the tables
        // gives a wrong value.
        for (int table = 0; table < 2; ++table) {
            out.WriteValue<int32_t>(planningWidth);
            for (int32_t i = 0; i < planningWidth / 4; ++i) {
                out.WriteValue<int32_t>(table == 0 ? i : -1);
            }
        }
        // Bonus i is i + 1, with no width in front. The eleventh entry directly follows the ten,
        // and only from version 60 on.
        for (int32_t i = 0; i < 10; ++i) {
            out.WriteValue<int32_t>(i + 1);
        }
        if (version >= 60) {
            out.WriteValue<int32_t>(eleventhBonus);
        }
        for (int32_t value : {1, 1, 0, 4, 3}) { // prompt mark, moon, ring, moon number, ring number
            out.WriteValue<int32_t>(value);
        }
        for (const char* text : {"alpha", "beta", "gfx\\planets\\Tern_good.png"}) {
            out.WriteString(text);
        }
        for (float value : {0.5f, 1.0f, 2.0f, 3.0f}) {
            out.WriteValue<float>(value);
        }
        out.WriteString("Tern_good_01.raw");
        out.WriteString("");
        out.WriteValue<int32_t>(0); // hidden cache
        out.WriteValue<int32_t>(3); // type
        // Nothing in the image marks a left-out surface; the reader has to go by the active flag
        // it has already read from the base object.
        if (active) {
            out.WriteValue<uint32_t>(4242);
            if (version >= 33) {
                out.WriteValue<uint8_t>(1);
            }
            // A surface whose tiles are usable but the first few.
            CoreRef<CPlanetSurface> surface(new CPlanetSurface());
            surface->Initialize(nullptr, kSurfaceColumns, kSurfaceRows, 4);
            // The index runs down one column after another: the quotient by kSurfaceRows is the
            // column, the remainder the row.
            for (int32_t i = 0; i < 72; ++i) {
                const SurfacePos pos{i / kSurfaceRows, i % kSurfaceRows};
                surface->SetTerrain(pos.x, pos.y, i < unusableTiles ? kTerrainEquatorialUnusable : kTerrainUsable);
                surface->SetTileLevel(pos, i < unusableTiles ? -1 : 0);
            }
            MemBuffer image(&GetMemPool(MemPool::UIGame));
            surface->Save(image);
            // Surfaces before version 61 end without the flips and the tile offset.
            const uint32_t length = image.GetPosition() - 4 - (version >= 61 ? 0 : 6);
            // The first four bytes of the saved surface are skipped and a new length is written,
            // since for the older versions it must not count the six bytes cut from the end.
            out.WriteValue<uint32_t>(length);
            out.Write(image.GetDataPointer() + 4, length);
        }
        out.WriteString("");
        out.WriteString("R02.png");
        out.WriteValue<int32_t>(4);
        out.WriteValue<int32_t>(1);
        // 44 bytes are eleven four-byte entries.
        if (version >= 15) {
            out.WriteValue<int32_t>(44);
            for (int32_t i = 0; i < 11; ++i) {
                out.WriteValue<int32_t>(terrainMixFirst + i);
            }
        }
        // Taken before the free tile count is written, so a test can pass this offset as the
        // length and end the image exactly there.
        freeTileOffset = out.GetPosition();
        out.WriteValue<int32_t>(33); // free tiles
        out.WriteValue<int32_t>(2);  // cloud
        out.WriteValue<int32_t>(1);  // agents
        // A single agent in slot 4 among zeros shows whether the table is read from the right
        // place.
        for (int32_t i = 0; i < kMaxCivs; ++i) {
            out.WriteValue<int32_t>(i == 4 ? 1 : 0);
        }
        out.WriteValue<int32_t>(6); // orbit exit
        // The bytes are copied out because the buffer ends with this call.
        return std::vector<uint8_t>(out.GetDataPointer(), out.GetDataPointer() + out.GetPosition());
    }
};
} // namespace

TEST(Star, RomanNumerals) {
    // Numerals cover 1 to 10; zero, negative numbers and anything from 11 up are written as plain
    // digits.
    const std::pair<int32_t, const char*> cases[] = {{0, "0"},  {1, "I"},  {3, "III"}, {4, "IV"},
                                                     {9, "IX"}, {10, "X"}, {11, "11"}, {-2, "-2"}};
    for (auto [value, text] : cases) {
        EXPECT_EQ(FormatRomanNumeral(value), text) << value;
    }
}

TEST_F(MapTest, PlanetsAreNamedAfterTheirSlot) {
    classStar* star = AddStar(0, 3, 3);
    classPlanet* first = AddPlanet(0, 3, 4);
    classPlanet* third = AddPlanet(1, 4, 3);
    // The arguments are the slot and the planet's id. Planet 1 goes into slot 2 and slot 1 stays
    // empty, so the star's second planet is still called III: the numeral is the slot plus one,
    // not a running count.
    star->SetPlanetId(0, 0);
    star->SetPlanetId(2, 1);

    star->SetNameAndPlanets("Vela");
    EXPECT_EQ(first->GetName(), "Vela I");
    EXPECT_EQ(third->GetName(), "Vela III");
    EXPECT_EQ(star->FindPlanetByName("Vela III"), third);
    // The search is case-sensitive and answers null when no name matches.
    EXPECT_EQ(star->FindPlanetByName("vela iii"), nullptr);

    // The first naming also filled the base names. A second one changes only the current names,
    // for the star and its planets alike; RenameAll below replaces both.
    star->SetNameAndPlanets("Nox");
    EXPECT_EQ(star->GetName(), "Nox");
    EXPECT_EQ(star->GetBaseName(), "Vela");
    EXPECT_EQ(third->GetName(), "Nox III");
    EXPECT_EQ(third->GetBaseName(), "Vela III");

    star->RenameAll("Kor");
    EXPECT_EQ(star->GetBaseName(), "Kor");
    EXPECT_EQ(third->GetBaseName(), "Kor III");
}

TEST_F(MapTest, ColonyOwnersAreListedBySlot) {
    classStar* star = AddStar(0, 3, 3);
    for (int32_t id = 0; id < 3; ++id) {
        // The owners become 1, 2 and 9. Slot 9 is given no civilization, so the third colony adds
        // no name to the text but is still counted among the three.
        AddPlanet(id, 4 + id, 3, star)->SetOwner(id == 2 ? 9 : id + 1);
        star->SetColonisedId(id, id);
    }
    // The owners by the names the player knows them by, not their races' keys.
    galaxy->civs[1] = new classCivilization;
    // The two names differ here so that the text shows which of them was used.
    galaxy->civs[1]->name = "Velari Republic";
    galaxy->civs[1]->displayName = "Velari Resistance";
    galaxy->civs[2] = new classCivilization;
    galaxy->civs[2]->name = "Oss";
    galaxy->civs[2]->displayName = "Oss";
    std::string text;
    star->GetColonyOwnersText(text);
    EXPECT_EQ(text, "Velari Resistance, Oss");
    EXPECT_EQ(star->CountColonies(), 3);
}

TEST_F(MapTest, BestPlanetByEffectiveQuality) {
    classStar* star = AddStar(0, 3, 3);
    classPlanet* a = AddPlanet(0, 3, 4, star);
    classPlanet* b = AddPlanet(1, 4, 4, star);
    // Planets whose quality was not yet set are neither habitable nor candidates for the best.
    EXPECT_EQ(star->GetBestPlanet(), nullptr);
    EXPECT_EQ(star->CountHabitablePlanets(), 0);
    a->SetQuality(6);
    b->SetQuality(6);
    // On equal quality the planet in the earlier slot wins; a later one must be strictly better,
    // as b is with 7 against 6.
    EXPECT_EQ(star->GetBestPlanet(), a);
    b->SetQuality(7);
    EXPECT_EQ(star->GetBestPlanet(), b);
    EXPECT_EQ(star->CountHabitablePlanets(), 2);
    b->SetActive(0);
    EXPECT_EQ(star->CountActivePlanets(), 1);
}

// Loading brings a star's values into range: a negative speed loses its sign, the speed is then
// held between 0.02 and 0.08, and the size is at most 60. So -0.05 becomes 0.05, 0.01 becomes
// 0.02, 0.2 becomes 0.08, and a size of 75 becomes 60.
TEST_F(MapTest, StarImageRepairsAndRoundTrips) {
    struct Case {
        float speed, size, loadedSpeed, loadedSize;
    };
    for (const Case& c :
         {Case{-0.05f, 30.0f, 0.05f, 30.0f}, Case{0.01f, 75.0f, 0.02f, 60.0f}, Case{0.2f, 60.0f, 0.08f, 60.0f}}) {
        classStar* star = AddStar(0, 20, 20);
        star->SetName("Orin");
        star->SetRotationSpeed(c.speed);
        star->SetSize(c.size);
        star->SetStarType(3);
        star->SetPlanetId(1, 77);
        star->SetColonisedId(1, 77);
        MemBuffer image = NewBuffer();
        const uint32_t length = star->Save(image);

        classStar loaded;
        // Set before Load so that the loaded star gets its sector key. With sectors of 15 tiles,
        // tile (20, 20) lies in sector (1, 1).
        loaded.SetSectorMapper(mapper);
        uint32_t consumed = 0;
        // The first four bytes are the length word; Load takes what follows it, and the length
        // returned by Save does not count it.
        ASSERT_TRUE(loaded.Load(image.GetDataPointer() + 4, length, consumed, 72));
        EXPECT_EQ(consumed, length);
        EXPECT_FLOAT_EQ(loaded.GetRotationSpeed(), c.loadedSpeed);
        EXPECT_FLOAT_EQ(loaded.GetSize(), c.loadedSize);
        EXPECT_EQ(loaded.GetBaseName(), "Orin"); // empty in the image: copied from the name
        EXPECT_EQ(loaded.GetPlanetId(1), 77);
        EXPECT_EQ(loaded.GetColonisedId(1), 77);
        EXPECT_EQ(loaded.GetStarType(), 3);
        EXPECT_EQ(loaded.GetPattern(), star->GetPattern());
        EXPECT_EQ(loaded.GetSectorKey(), mapper->MakeSectorKey(1, 1));
        // Both stars leave the mapper before they die, the loaded one at the end of this pass and
        // the other by the delete. Slot 0 is emptied too, because the next pass adds a new star 0
        // on the same tile.
        mapper->RemoveStar(&loaded);
        galaxy->stars[0] = nullptr;
        mapper->RemoveStar(star);
        delete star;
    }
}

TEST_F(MapTest, StarSaveLoadSaveIsByteIdentical) {
    classStar* star = AddStar(0, 20, 20);
    star->SetNameAndPlanets("Orin");
    // Speed and size lie inside the limits Load enforces. A value outside them would be repaired
    // on loading, and the second image would then rightly differ from the first.
    star->SetRotationSpeed(0.05f);
    star->SetSize(44.0f);
    MemBuffer first = NewBuffer();
    const uint32_t length = star->Save(first);
    classStar loaded;
    uint32_t consumed = 0;
    ASSERT_TRUE(loaded.Load(first.GetDataPointer() + 4, length, consumed, 72));
    MemBuffer second = NewBuffer();
    loaded.Save(second);
    EXPECT_EQ(ImageBytes(first), ImageBytes(second));
}

TEST_F(MapTest, StarImageWithAnotherTableWidthIsRefused) {
    classStar* star = AddStar(0, 2, 2);
    MemBuffer image = NewBuffer();
    const uint32_t length = star->Save(image);
    std::vector<uint8_t> bytes = ImageBytes(image);
    uint32_t baseLength = 0;
    // The image starts with its own length (bytes 0 to 3) and the base object's length (4 to 7),
    // followed by the base data. The planet table's width therefore stands at 8 + baseLength.
    std::memcpy(&baseLength, bytes.data() + 4, 4);
    const size_t widthOffset = 8 + baseLength;
    // 21 is no multiple of a four-byte entry, and 4000000000 is far longer than the image and
    // negative as a signed 32-bit number. Each pass overwrites only the width, so nothing else in
    // the image can cause the refusal.
    for (uint32_t width : {24u, 21u, 4000000000u}) {
        std::memcpy(bytes.data() + widthOffset, &width, 4);
        classStar loaded;
        uint32_t consumed = 0;
        EXPECT_FALSE(loaded.Load(bytes.data() + 4, length, consumed, 72)) << width;
        EXPECT_TRUE(log.Contains("Star image: planet table width")) << width;
        // The refused table leaves the ids as they were in a new star.
        EXPECT_EQ(loaded.GetPlanetId(0), -1);
    }
}

TEST_F(MapTest, PlanetImageGatesByVersion) {
    struct Case {
        int32_t version;
        bool terrainMix;
        bool eleventhBonus;
    };
    // Each older version is the last one before a gate: 14 before the terrain mix (15), 32 before
    // the extra byte ahead of the surface (33), and 59 before the eleventh bonus (60) and the
    // longer surface tail (61). Version 72 has them all.
    for (const Case& c : {Case{14, false, false}, Case{32, true, false}, Case{59, true, false}, Case{72, true, true}}) {
        PlanetImage writer;
        writer.version = c.version;
        writer.unusableTiles = 3;
        const std::vector<uint8_t> image = writer.Build();
        classPlanet planet;
        uint32_t consumed = 0;
        ASSERT_TRUE(planet.Load(image.data(), static_cast<uint32_t>(image.size()), consumed, c.version)) << c.version;
        // Consuming exactly the whole image shows that no gated field was read where it is absent
        // or skipped where it is present.
        EXPECT_EQ(consumed, image.size()) << c.version;
        EXPECT_EQ(planet.GetName(), "Aster II");
        EXPECT_EQ(planet.GetId(), 42);
        EXPECT_EQ(planet.GetQuality(), 12);
        EXPECT_EQ(planet.GetPlanningCount(35), 35);
        EXPECT_EQ(planet.GetPlanningState(0), -1);
        EXPECT_EQ(planet.GetBonus(9), 10);
        // A field its version does not carry reads as 0.
        EXPECT_EQ(planet.GetBonus(10), c.eleventhBonus ? 11 : 0) << c.version;
        EXPECT_EQ(planet.GetTerrainMix(0), c.terrainMix ? 9 : 0) << c.version;
        EXPECT_STREQ(planet.GetTextureFile(), "gfx\\planets\\Tern_good.png");
        EXPECT_EQ(planet.GetType(), 3);
        EXPECT_TRUE(planet.IsSurfaceGenerated()) << c.version;
        // 72 tiles less the 3 unusable ones.
        EXPECT_EQ(planet.GetUsableTileCount(), 69) << c.version;
        EXPECT_EQ(planet.GetRingTextureName(), "R02.png");
        EXPECT_EQ(planet.GetMoonTextureName(), "M04.png");
        EXPECT_EQ(planet.GetFreeTileCount(), 33);
        EXPECT_EQ(planet.GetAgentCount(4), 1);
        EXPECT_EQ(planet.GetOrbitExitValue(), 6);
    }
}

TEST_F(MapTest, PlanetImageEndingBeforeTheFreeTilesRecountsThem) {
    PlanetImage writer;
    writer.unusableTiles = 2;
    const std::vector<uint8_t> image = writer.Build();
    classPlanet planet;
    uint32_t consumed = 0;
    // The length handed over ends the image just before the free tile count. Load still succeeds,
    // counts the tiles from the surface (72 - 2 = 70, not the 33 of the full image) and leaves the
    // cloud number at 0.
    ASSERT_TRUE(planet.Load(image.data(), writer.freeTileOffset, consumed, 72));
    EXPECT_EQ(consumed, writer.freeTileOffset);
    EXPECT_EQ(planet.GetFreeTileCount(), 70);
    EXPECT_EQ(planet.GetCloudNumber(), 0);
    EXPECT_FALSE(log.Contains("Overran"));
}

TEST_F(MapTest, InactivePlanetImageCarriesNoSurface) {
    PlanetImage writer;
    writer.active = false;
    const std::vector<uint8_t> image = writer.Build();
    classPlanet planet;
    // With a mapper set, the planet could be entered in its bucket, which the last check needs.
    planet.SetSectorMapper(mapper);
    uint32_t consumed = 0;
    ASSERT_TRUE(planet.Load(image.data(), static_cast<uint32_t>(image.size()), consumed, 72));
    EXPECT_EQ(consumed, image.size());
    EXPECT_FALSE(planet.IsSurfaceGenerated());
    // There is no surface to count from, so this 33 is the image's own figure.
    EXPECT_EQ(planet.GetFreeTileCount(), 33);
    // Not active: taken out of the planet bucket again.
    EXPECT_TRUE(mapper->GetBucket(CSectorMapper::kBucketPlanets).empty());
}

TEST_F(MapTest, PlanetTableWiderThanItsFieldIsRefused) {
    PlanetImage writer;
    // 148 bytes are 37 entries, one more than the 36 the field holds. The whole image is refused;
    // the table is not cut to fit.
    writer.planningWidth = 148;
    const std::vector<uint8_t> image = writer.Build();
    classPlanet planet;
    uint32_t consumed = 0;
    EXPECT_FALSE(planet.Load(image.data(), static_cast<uint32_t>(image.size()), consumed, 72));
    EXPECT_TRUE(log.Contains("Debug Error:  Planet image: table width 148"));
}

TEST_F(MapTest, PlanetSaveLoadSaveIsByteIdentical) {
    classStar* star = AddStar(3, 8, 8);
    classPlanet* planet = AddPlanet(12, 8, 9, star);
    star->SetNameAndPlanets("Hollis");
    planet->SetQuality(9);
    planet->SetType(kPlanetOceanic);
    planet->SetMoon(1, 7);
    planet->SetRing(1, 2); // refused: the planet has a moon
    planet->SetTerrainFile("Ocean_good_03.raw");
    planet->SetTextA("first");
    planet->SetBonus(10, 25);
    planet->SetTerrainMix(4, 8);
    planet->SetPlanningCount(3, 2);
    planet->SetAgentCount(7, 2);
    planet->SetRingValue(2, 0.75f);
    planet->BuildSurface();
    CPlanetSurface* surface = planet->GetSurface();
    // A quality of 9 gives nine usable tiles.
    ASSERT_EQ(surface->CountUsableTiles(), 9);
    // Stops after the first usable tile it spoils, since made ends the loop, leaving eight.
    for (int32_t i = 0, made = 0; i < 72 && made == 0; ++i) {
        if (surface->GetTerrain(i / kSurfaceRows, i % kSurfaceRows) == kTerrainUsable) {
            surface->SetTerrain(i / kSurfaceRows, i % kSurfaceRows, kTerrainEquatorialUnusable);
            made = 1;
        }
    }
    // The tile was changed on the surface directly, so the planet has to count again before it is
    // saved; the image then carries 8.
    planet->RecountFreeTiles();

    MemBuffer first = NewBuffer();
    const uint32_t length = planet->Save(first);
    classPlanet loaded;
    uint32_t consumed = 0;
    ASSERT_TRUE(loaded.Load(first.GetDataPointer() + 4, length, consumed, 72));
    EXPECT_EQ(consumed, length);
    EXPECT_EQ(loaded.GetName(), "Hollis I");
    EXPECT_EQ(loaded.HasRing(), 0);
    EXPECT_EQ(loaded.GetFreeTileCount(), 8);
    EXPECT_EQ(loaded.GetUsableTileCount(), 8);
    MemBuffer second = NewBuffer();
    loaded.Save(second);
    EXPECT_EQ(ImageBytes(first), ImageBytes(second));
}

TEST_F(MapTest, PlanetTextsAreCutToTheirFields) {
    classPlanet planet;
    const std::string longText(300, 'x');
    planet.SetTextA(longText.c_str());
    planet.SetTerrainFile(longText.c_str());
    // Fields of 100 and 260 characters keep one place for the terminating zero, so 300 characters
    // are cut to 99 and 259.
    EXPECT_EQ(std::string(planet.GetTextA()).size(), 99u);
    EXPECT_EQ(std::string(planet.GetTerrainFile()).size(), 259u);
}

TEST_F(MapTest, PlanetTypeQualityAndSurface) {
    classPlanet* planet = AddPlanet(0, 1, 1);
    // A type of 9 is not kept; the planet reads as kPlanetNormal.
    planet->SetType(9);
    EXPECT_EQ(planet->GetType(), kPlanetNormal);
    // Without a quality there is no surface, and asking for one does not count as a build.
    EXPECT_EQ(planet->GetSurface(), nullptr);
    EXPECT_EQ(planet->GetSurfaceBuildCount(), 0);

    struct Case {
        int32_t quality, tileBonus, colonyBonus, civBonus, effective;
    };
    // The percentages are taken of the plain quality and added up, with the colony's points on
    // top: 10 + 5 + 2 + 2 = 19 in the third case. The result never falls below 0, so 10 with -150
    // percent gives 0 and not -5.
    for (const Case& c :
         {Case{10, 50, 0, 0, 15}, Case{10, -150, 0, 0, 0}, Case{10, 50, 2, 20, 19}, Case{4, -30, -5, 0, 0}}) {
        planet->SetQuality(c.quality);
        planet->SetBonus(kBonusUsableTiles, c.tileBonus);
        // A colony and an owner exist only in the cases with a bonus from them; the first two test
        // an unowned planet.
        const bool colonised = c.colonyBonus != 0 || c.civBonus != 0;
        planet->SetColonised(colonised ? 1 : 0);
        planet->SetOwner(colonised ? 2 : -1);
        if (colonised) {
            galaxy->colonies[0] = new classColony;
            galaxy->colonies[0]->abilityBonuses[kBonusPlanetQuality] = c.colonyBonus;
            galaxy->civs[2] = new classCivilization;
            galaxy->civs[2]->abilityTotals[18] = c.civBonus;
        }
        EXPECT_EQ(planet->GetEffectiveQuality(), c.effective) << c.quality << " " << c.tileBonus;
        // Deleting null does nothing, so this also suits the cases without a colony. The pointers
        // are cleared so that neither the next case nor the fixture meets a freed object.
        delete galaxy->colonies[0];
        galaxy->colonies[0] = nullptr;
        delete galaxy->civs[2];
        galaxy->civs[2] = nullptr;
    }
    planet->SetColonised(0);
    planet->SetQuality(5);
    planet->SetBonus(kBonusUsableTiles, 0);
    // The first request builds the surface and later ones return it, so the build count stays at
    // 1.
    ASSERT_NE(planet->GetSurface(), nullptr);
    EXPECT_EQ(planet->GetSurfaceBuildCount(), 1);
    planet->GetSurface();
    EXPECT_EQ(planet->GetSurfaceBuildCount(), 1);
}

TEST_F(MapTest, AFullOrbitAnswersOne) {
    classPlanet* planet = AddPlanet(0, 14, 14);
    std::vector<classStarShip*> orbiting;
    for (int32_t i = 0; i < kOrbitSlots; ++i) {
        classStarShip* ship = AddShip(0, 14, 14);
        // A slot of -1 asks for the first free one, so the ships fill the slots in ascending
        // order. The answer is 0 for a ship in orbit and 1 for a refusal.
        EXPECT_EQ(planet->AddOrbitingShip(ship, -1), 0);
        EXPECT_EQ(ship->nOrbitSlot, i);
        EXPECT_EQ(ship->pOrbitPlanet, planet);
        orbiting.push_back(ship);
    }
    EXPECT_EQ(planet->AreOrbitSlotsFull(), 1);
    EXPECT_EQ(hooks.CallsNamed("NotifyMapViewObject").back().code, kNoticeOrbitChanged);
    classStarShip* eleventh = AddShip(0, 14, 14);
    EXPECT_EQ(planet->AddOrbitingShip(eleventh, -1), 1);
    EXPECT_EQ(eleventh->pOrbitPlanet, nullptr);
    // The refused ship has pushed none of the others out.
    for (int32_t i = 0; i < kOrbitSlots; ++i) {
        EXPECT_EQ(planet->GetOrbitingShip(i), orbiting[static_cast<size_t>(i)]);
    }

    // Removal clears both sides, the planet's slot and the ship's pointer. The other ships do not
    // move up, so slot 3 is the one left free.
    planet->RemoveOrbitingShip(orbiting[3]);
    EXPECT_EQ(planet->GetOrbitingShip(3), nullptr);
    EXPECT_EQ(orbiting[3]->pOrbitPlanet, nullptr);
    EXPECT_EQ(planet->CountFreeOrbitSlots(), 1);
    EXPECT_EQ(planet->AddOrbitingShip(eleventh, 3), 0);
    EXPECT_EQ(planet->GetOrbitingShip(3), eleventh);
    EXPECT_EQ(eleventh->pOrbitPlanet, planet) << "a ship put into the slot asked for orbits the planet";
    EXPECT_EQ(eleventh->nOrbitSlot, 3);
    planet->RemoveOrbitingShip(eleventh);
    EXPECT_EQ(planet->GetOrbitingShip(3), nullptr);
    EXPECT_EQ(eleventh->pOrbitPlanet, nullptr) << "and leaves it again";
}

TEST_F(MapTest, TheSlotAskedForTakesOnlyAShipOfNoOtherOrbit) {
    classPlanet* here = AddPlanet(0, 14, 14);
    classPlanet* there = AddPlanet(1, 20, 20);
    classStarShip* visitor = AddShip(0, 20, 20);
    ASSERT_EQ(there->AddOrbitingShip(visitor, -1), 0);
    // The refusal changes neither planet: a ship has to leave its old orbit before it can enter
    // another.
    EXPECT_EQ(here->AddOrbitingShip(visitor, 2), 1) << "a ship of another orbit is refused";
    EXPECT_EQ(here->GetOrbitingShip(2), nullptr);
    EXPECT_EQ(visitor->pOrbitPlanet, there);

    classStarShip* guest = AddShip(0, 14, 14);
    ASSERT_EQ(here->AddOrbitingShip(guest, 4), 0);
    // The answer 0 means only that the ship is in this orbit, not that it got slot 6; nOrbitSlot
    // tells where it really is.
    EXPECT_EQ(here->AddOrbitingShip(guest, 6), 0) << "a ship already in this orbit keeps its slot";
    EXPECT_EQ(here->GetOrbitingShip(4), guest);
    EXPECT_EQ(here->GetOrbitingShip(6), nullptr);
    EXPECT_EQ(guest->nOrbitSlot, 4);
    EXPECT_EQ(here->CountFreeOrbitSlots(), kOrbitSlots - 1);
}

TEST_F(MapTest, OrbitalPowerSkipsShipsWithoutHitPoints) {
    classPlanet* planet = AddPlanet(0, 14, 14);
    // In orbit the attack of 12 counts 12 x 1.25 + 1 = 16: sqrt(2 x 16 + 0 + 10 / 2) = 6.08.
    classStarShip* armed = AddShip(0, 14, 14, 12);
    classStarShip* wrecked = AddShip(0, 14, 14, 10);
    classStarShip* gone = AddShip(0, 14, 14, 10);
    planet->AddOrbitingShip(armed, 0);
    planet->AddOrbitingShip(wrecked, 1);
    planet->AddOrbitingShip(gone, 2);
    // Set after the ships entered orbit. At exactly 0 a ship adds no power but keeps its slot;
    // below 0, UpdateOrbitalPower takes it out of orbit.
    wrecked->nHitPoints = 0;
    gone->nHitPoints = -1;
    planet->UpdateOrbitalPower();
    // 6.08 is cut to a whole number.
    EXPECT_EQ(planet->GetOrbitalPower(), 6);
    EXPECT_EQ(planet->GetOrbitingShip(1), wrecked);
    EXPECT_EQ(planet->GetOrbitingShip(2), nullptr);
    // The ship with 0 hit points still counts as orbiting, though not as living.
    EXPECT_EQ(planet->CountOrbitingShips(), 2);
    EXPECT_EQ(planet->GetFirstLivingOrbitingShip(), armed);
}

// The map objects beside stars and planets: anomalies, resources, rally points, asteroid fields,
// mining bases, ascension crystals and agents — their saved images, their filing in the sector
// map, the mining bases' modules and bonuses, and the galaxy's lookups and kill of them.
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/SavedImage.h"
#include "Foundation/StringTable.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Foundation/RuntimeRandom.h"
#include "Planets/Agent.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/RallyPoint.h"
#include "Galaxy/Resource.h"
#include "TestSupport/MapTestSupport.h"
#include "Rules/AnomalyType.h"
#include "Rules/MiningBaseModule.h"
#include "Rules/ResourceType.h"
#include "Turn/TurnEventLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {
// Copies only up to the write position, so spare room in the buffer never enters a comparison.
std::vector<uint8_t> ObjectBytes(const MemBuffer& buffer) {
    return std::vector<uint8_t>(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
}

MemBuffer NewObjectBuffer() {
    return MemBuffer(&GetMemPool(MemPool::UIGame));
}

// Copies the bytes out because an offset behind a base image of varying length need not be aligned
// for an int32_t. The caller has to keep offset + 4 within the bytes, as nothing is checked here.
int32_t ObjectIntAt(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// The length of the base image that opens a kind's image (after the kind's own length word).
uint32_t BaseLength(const std::vector<uint8_t>& bytes) {
    // Byte 0 holds the kind's own length and byte 4 the base image's, so a kind's own fields begin
    // at 4 + 4 + this length.
    return static_cast<uint32_t>(ObjectIntAt(bytes, 4));
}

// Adds the definitions the map objects refer to: two anomaly types, one resource type and a chain
// of two population modules. Tests compare loaded objects against these same pointers, so a load
// has to find the existing entries and not make new ones.
class MapObjectsTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        for (const char* name : {"Drifter", "Nebula"}) {
            AnomalyType* type = galaxy->FindOrCreateAnomalyType(name);
            std::strcpy(type->model, "2");
        }
        resourceType = galaxy->FindOrAddResourceType("Crysium", 4);
        // Differs from the id 4, so an image with the two words swapped would be noticed.
        resourceType->type = 7;
        // The chain runs by name: the first module names PopulationMiningBase01 as its successor,
        // and the second names none and ends it. Their turns (4), bonuses (10 and 5) and costs
        // (100 and 60) are the source of the numbers the tests below expect.
        base = galaxy->AddMiningModule("PopulationMiningBase00", "Habitat I", "PopulationMiningBase01", 4, 10, 100, "",
                                       "", "Rock0", "./gfx/thumbnails/hab0.png");
        upgrade = galaxy->AddMiningModule("PopulationMiningBase01", "Habitat II", "", 6, 5, 60, "", "", "Rock1",
                                          "./gfx/thumbnails/hab1.png");
    }

    // Writes the object, reads it into a fresh one, writes that: both images must be the same.
    template <class Object> std::vector<uint8_t> RoundTrip(const Object& object, Object& loaded, int32_t version = 72) {
        MemBuffer first = NewObjectBuffer();
        object.Save(first);
        const std::vector<uint8_t> image = ObjectBytes(first);
        uint32_t consumed = 0;
        loaded.SetSectorMapper(mapper);
        // Load takes the image without its leading length word, so both the pointer and the length
        // skip 4 bytes, and consumed counts from there.
        EXPECT_TRUE(loaded.Load(image.data() + 4, static_cast<uint32_t>(image.size() - 4), consumed, version));
        EXPECT_EQ(consumed, image.size() - 4);
        MemBuffer second = NewObjectBuffer();
        // Save takes no version, so equal bytes can be expected only when the version passed in is
        // the one whose layout Save writes.
        loaded.Save(second);
        EXPECT_EQ(ObjectBytes(second), image);
        return image;
    }

    // The order matters: the object needs its mapper and its tile before UpdateSector can file it
    // under the right sector. The object is handed back so that creation and placing fit in one
    // expression.
    template <class Object> Object* Place(Object* object, int32_t column, int32_t row) {
        object->SetSectorMapper(mapper);
        object->MoveToTile(column, row);
        object->UpdateSector();
        return object;
    }

    classResourceType* resourceType = nullptr;
    CAsteroidFieldMiningBaseModule* base = nullptr;
    CAsteroidFieldMiningBaseModule* upgrade = nullptr;
};
} // namespace

TEST_F(MapObjectsTest, EachKindSavesLoadsAndSavesTheSameBytesInItsLayout) {
    classAnomaly anomaly;
    anomaly.SetName("Anomaly20 3");
    anomaly.SetDefinition(galaxy->FindAnomalyTypeByName("Nebula"));
    classAnomaly anomalyBack;
    std::vector<uint8_t> image = RoundTrip(anomaly, anomalyBack);
    // Skips the kind's length word, the base's length word and the base image; every offset below
    // counts from this point.
    size_t after = 4 + 4 + BaseLength(image);
    // The definition is saved by name in a fixed field: a length word of 50 and then 50 bytes,
    // however short the name is.
    EXPECT_EQ(ObjectIntAt(image, after), 50);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + after + 4)), "Nebula");
    EXPECT_EQ(image.size(), after + 4 + 50);
    // Comparing pointers proves that the saved name was resolved to the galaxy's own type.
    EXPECT_EQ(anomalyBack.GetDefinition(), anomaly.GetDefinition());
    EXPECT_EQ(anomalyBack.GetKind(), kKindAnomaly);

    classResource resource;
    resource.SetResourceType(resourceType);
    classResource resourceBack;
    image = RoundTrip(resource, resourceBack);
    after = 4 + 4 + BaseLength(image);
    EXPECT_EQ(ObjectIntAt(image, after), 4) << "the type's id";
    EXPECT_EQ(ObjectIntAt(image, after + 4), 7) << "the type's type value";
    EXPECT_EQ(resourceBack.GetResourceType(), resourceType);

    classRallyPoint point;
    point.SetMode(kRallyAutoAttack);
    classRallyPoint pointBack;
    image = RoundTrip(point, pointBack);
    EXPECT_EQ(ObjectIntAt(image, 4 + 4 + BaseLength(image)), kRallyAutoAttack);
    EXPECT_EQ(pointBack.GetMode(), kRallyAutoAttack);

    CAsteroidField field;
    field.SetMiningKind(kMiningPopulation);
    field.SetAsteroidCount(9);
    field.SetConstructionProgress(2);
    field.SetWorkMark(5, 1);
    CAsteroidField fieldBack;
    image = RoundTrip(field, fieldBack);
    after = 4 + 4 + BaseLength(image);
    EXPECT_EQ(ObjectIntAt(image, after + 4), kMiningPopulation);
    EXPECT_EQ(ObjectIntAt(image, after + 12), 9);
    EXPECT_EQ(ObjectIntAt(image, after + 24), 36) << "the count of work marks";
    // Marks are one word each behind their count, so slot 5 lies at 28 + 5 * 4 = 48.
    EXPECT_EQ(ObjectIntAt(image, after + 28 + 5 * 4), 1);
    // 28 bytes of words up to and including the count, then 36 marks of 4 bytes, 144 in all.
    EXPECT_EQ(image.size(), after + 28 + 144);
    EXPECT_EQ(fieldBack.GetWorkMark(5), 1);
    // The seed was never set here, so whatever value the new field was given must travel through
    // the image.
    EXPECT_EQ(fieldBack.GetSeed(), field.GetSeed());

    CAsteroidFieldMiningBase miningBase;
    classPlanet* target = AddPlanet(12, 3, 3);
    // The kind has to be chosen before CompleteUpgrade: from a base without a module, the call
    // then builds the first module of that kind, Habitat I, and lines up Habitat II as the next.
    miningBase.SetBonusKind(kMiningPopulation);
    miningBase.CompleteUpgrade();
    miningBase.SetTargetPlanet(target);
    // Slot 35 is the last of the 36, so a table saved one entry short would show.
    miningBase.SetWorkMark(35, 1);
    miningBase.SetDisplayValueB(4);
    miningBase.SetDefectionWarning(true);
    CAsteroidFieldMiningBase baseBack;
    image = RoundTrip(miningBase, baseBack);
    after = 4 + 4 + BaseLength(image);
    EXPECT_EQ(ObjectIntAt(image, after), kMiningPopulation);
    EXPECT_EQ(ObjectIntAt(image, after + 4), 10) << "the bonus of the module built";
    EXPECT_EQ(image.back(), 1) << "the defection warning is the last byte";
    EXPECT_EQ(baseBack.GetCurrentModule(), base);
    EXPECT_EQ(baseBack.GetNextModule(), upgrade);
    // The same planet object comes back, which works because AddPlanet has made it known to the
    // galaxy before the load.
    EXPECT_EQ(baseBack.GetTargetPlanet(), target);
    EXPECT_TRUE(baseBack.HasDefectionWarning());

    CAscensionCrystal crystal;
    crystal.SetName("Crystal 1");
    CAscensionCrystal crystalBack;
    image = RoundTrip(crystal, crystalBack);
    EXPECT_EQ(image.size(), 4 + 4 + BaseLength(image)) << "the base image only";
    EXPECT_EQ(crystalBack.GetName(), "Crystal 1");
}

// Runs the same check over five kinds. Load is tried on a temporary object each time, and the log
// must name the kind, so an error reported under another kind's name does not pass.
TEST_F(MapObjectsTest, ImagesCutShortAreRefusedWithTheirError) {
    struct Case {
        const char* kind;
        std::function<void(MemBuffer&)> save;
        std::function<bool(const uint8_t*, uint32_t, uint32_t&)> load;
    };
    // The table's save functions hold references to these objects, so they must live as long as
    // the table.
    classAnomaly anomaly;
    classResource resource;
    classRallyPoint point;
    CAsteroidField field;
    CAsteroidFieldMiningBase miningBase;
    const Case cases[] = {
        {"Anomaly", [&](MemBuffer& b) { anomaly.Save(b); },
         [](const uint8_t* d, uint32_t n, uint32_t& c) { return classAnomaly().Load(d, n, c, 72); }},
        {"Resource", [&](MemBuffer& b) { resource.Save(b); },
         [](const uint8_t* d, uint32_t n, uint32_t& c) { return classResource().Load(d, n, c, 72); }},
        {"Rally point", [&](MemBuffer& b) { point.Save(b); },
         [](const uint8_t* d, uint32_t n, uint32_t& c) { return classRallyPoint().Load(d, n, c, 72); }},
        {"Asteroid field", [&](MemBuffer& b) { field.Save(b); },
         [](const uint8_t* d, uint32_t n, uint32_t& c) { return CAsteroidField().Load(d, n, c, 72); }},
        {"Mining base", [&](MemBuffer& b) { miningBase.Save(b); },
         [](const uint8_t* d, uint32_t n, uint32_t& c) { return CAsteroidFieldMiningBase().Load(d, n, c, 72); }},
    };
    for (const Case& c : cases) {
        MemBuffer buffer = NewObjectBuffer();
        c.save(buffer);
        const std::vector<uint8_t> image = ObjectBytes(buffer);
        uint32_t consumed = 0;
        // Without its last word (the mining base: without its last two fields).
        const uint32_t cut = std::string(c.kind) == "Mining base" ? 6 : 5;
        // The full length after the skipped word is size - 4, so a cut of 5 withholds one byte and
        // a cut of 6 withholds two. The mining base needs the second byte because its last one,
        // the defection warning, may be absent without an error.
        EXPECT_FALSE(c.load(image.data() + 4, static_cast<uint32_t>(image.size() - cut), consumed)) << c.kind;
        EXPECT_TRUE(log.Contains(std::string(c.kind) + " image")) << c.kind;
        // Even a refused load must not report more bytes than it was given.
        EXPECT_LE(consumed, image.size() - cut) << c.kind;
    }
}

// Takes one image after another that differs from the current layout or names something the rules
// lack. Each must still load, with a default or a gap in place of what could not be resolved.
TEST_F(MapObjectsTest, OlderAndForeignImagesLoadWithTheirDefaults) {
    // An anomaly whose definition is gone takes one of the table's.
    classAnomaly anomaly;
    anomaly.SetDefinition(galaxy->FindAnomalyTypeByName("Nebula"));
    MemBuffer buffer = NewObjectBuffer();
    anomaly.Save(buffer);
    std::vector<uint8_t> image = ObjectBytes(buffer);
    // The name field is the last 50 bytes of the image, so overwriting it in place changes the
    // name and leaves every length word right.
    std::memcpy(image.data() + image.size() - 50, "Vanished", 8);
    classAnomaly loaded;
    uint32_t consumed = 0;
    ASSERT_TRUE(loaded.Load(image.data() + 4, static_cast<uint32_t>(image.size() - 4), consumed, 72));
    ASSERT_NE(loaded.GetDefinition(), nullptr);
    // Either type is accepted, since the rule is only that the replacement comes from the table.
    EXPECT_TRUE(loaded.GetDefinition() == galaxy->anomalyTypes[0] || loaded.GetDefinition() == galaxy->anomalyTypes[1]);
    // Kept because image is reused below, while the last check loads this one again.
    const std::vector<uint8_t> anomalyImage = image;

    // Version 42 lists the slots that had a worker; a slot outside the table is dropped.
    MemBuffer old = NewObjectBuffer();
    {
        ImageWriter out(old);
        // The block supplies the length word in front of the image; it is closed only after the
        // last slot is written, so that it covers everything between.
        const uint32_t start = out.BeginBlock();
        // The qualified call writes the base image alone, where the field's own Save would add the
        // current layout behind it.
        CAsteroidField().XRObject::Save(old);
        // Six words stand before the marks, as they do in the current layout, where the count of
        // marks also comes at byte 24.
        for (int32_t value : {-1, 2, -1, 7, 1234, 0}) {
            out.Int(value);
        }
        // Here the count says how many slot numbers follow, not how many flags: 3, 7 and 40 stand
        // for two marks and one slot beyond the last, 35.
        out.Int(3);
        for (int32_t slot : {3, 7, 40}) {
            out.Int(slot);
        }
        out.EndBlock(start);
    }
    image = ObjectBytes(old);
    CAsteroidField field;
    ASSERT_TRUE(field.Load(image.data() + 4, static_cast<uint32_t>(image.size() - 4), consumed, 42));
    // Goes over the whole table so that slot 40 cannot have ended up as a mark somewhere else.
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        EXPECT_EQ(field.GetWorkMark(slot), slot == 3 || slot == 7 ? 1 : 0) << slot;
    }

    // A mining base naming a module the rules no longer have, and without the warning byte.
    CAsteroidFieldMiningBase miningBase;
    miningBase.SetBonusKind(kMiningPopulation);
    miningBase.CompleteUpgrade();
    MemBuffer baseBuffer = NewObjectBuffer();
    miningBase.Save(baseBuffer);
    image = ObjectBytes(baseBuffer);
    // Drops the defection warning, the last byte of the image; the length passed to Load is taken
    // from the shortened image.
    image.pop_back();
    // Renamed only after the save, so the image still holds the old name and the lookup on loading
    // fails. The other module keeps its name.
    galaxy->FindMiningModuleByName("PopulationMiningBase01")->internalName = "Renamed";
    CAsteroidFieldMiningBase loadedBase;
    ASSERT_TRUE(loadedBase.Load(image.data() + 4, static_cast<uint32_t>(image.size() - 4), consumed, 72));
    EXPECT_EQ(loadedBase.GetNextModule(), nullptr);
    EXPECT_FALSE(loadedBase.HasDefectionWarning());
    EXPECT_TRUE(log.Contains("WARNING: Cannot find asteroid field mining base module: PopulationMiningBase01"));

    // An empty table of anomaly types gives no definition, without dividing by its size.
    galaxy->FreeDefinitionLists();
    // Loads into the object that already had a definition, so the null below shows that the old
    // pointer was replaced and not merely left unset. The lists are freed this late because the
    // checks above still use their types and modules.
    ASSERT_TRUE(loaded.Load(anomalyImage.data() + 4, static_cast<uint32_t>(anomalyImage.size() - 4), consumed, 72));
    EXPECT_EQ(loaded.GetDefinition(), nullptr);
}

TEST_F(MapObjectsTest, KindsAreFiledInTheirOwnBuckets) {
    auto* point = Place(new classRallyPoint, 0, 0);
    // A rally point snaps to the middle of its tile. Tiles are 100 units wide, so x 237 falls in
    // column 2 with its middle at 250, and y 412.5 in row 4 with its middle at 450.
    point->SetPosition(Vec3{237.0f, 412.5f, 0.0f});
    EXPECT_EQ(point->GetPosition().x, 250.0f);
    EXPECT_EQ(point->GetPosition().y, 450.0f);
    EXPECT_EQ(mapper->GetRallyPointInTile(2, 4, point->GetOwner()), nullptr) << "owned by nobody";
    point->SetOwner(0);
    // Lookup goes by tile and owner together, and setting the owner is enough for the point to be
    // found, without another UpdateSector.
    EXPECT_EQ(mapper->GetRallyPointInTile(2, 4, 0), point);

    auto* resource = Place(new classResource, 3, 3);
    EXPECT_EQ(mapper->GetResourceInTile(3, 3), resource);
    // A claiming starbase makes the resource count as mined. The move that follows shows that
    // filing and the sector key are separate: the key is updated even though no bucket takes the
    // object.
    resource->SetClaimingStarbaseId(8);
    resource->MoveToTile(20, 20);
    resource->UpdateSector();
    EXPECT_EQ(mapper->GetResourceInTile(20, 20), nullptr) << "a mined resource is not filed";
    EXPECT_EQ(resource->GetSectorKey(), mapper->MakeSectorKey(1, 1)) << "though its key follows it";

    auto* anomaly = Place(new classAnomaly, 5, 5);
    int32_t n = 1;
    EXPECT_EQ(mapper->FindAnomalyAt(anomaly->GetPosition(), n, 0), anomaly);
    auto* crystal = Place(new CAscensionCrystal, 6, 6);
    EXPECT_EQ(mapper->GetCrystalInTile(6, 6), crystal);

    // Each kind leaves its bucket when it is freed.
    for (XRObject* object : std::initializer_list<XRObject*>{point, resource, anomaly, crystal}) {
        // Nothing unfiles the objects beforehand, so destruction itself has to take them out;
        // otherwise the mapper would be left with pointers to freed objects.
        delete object;
    }
    for (auto bucket : {CSectorMapper::kBucketRallyPoints, CSectorMapper::kBucketResources,
                        CSectorMapper::kBucketAnomalies, CSectorMapper::kBucketCrystals}) {
        EXPECT_TRUE(mapper->GetBucket(bucket).empty()) << bucket;
    }
}

TEST_F(MapObjectsTest, AFieldBecomesAMiningBaseForTheNearestPlanetAndComesBack) {
    galaxy->civs[0] = new classCivilization;
    galaxy->civs[0]->slotIndex = 0;
    classPlanet* far = AddPlanet(0, 20, 20);
    classPlanet* near = AddPlanet(1, 12, 10);
    // One tile away and so the closest of the three, but it belongs to civilization 1. The near
    // planet can be picked only if ownership is checked as well as distance; the far one shows
    // that distance counts among the player's own.
    classPlanet* foreign = AddPlanet(2, 10, 11);
    far->SetOwner(0);
    near->SetOwner(0);
    foreign->SetOwner(1);
    auto* field = Place(new CAsteroidField, 10, 10);
    // The id matches the field's index in the galaxy's table, and the finished base is expected in
    // the same slot of miningBases.
    field->SetId(0);
    galaxy->asteroidFields[0] = field;
    galaxy->asteroidFieldCount = 1;

    field->SetMiningKind(kMiningNone);
    EXPECT_EQ(field->BuildMiningBase(0), nullptr) << "no kind chosen yet";
    field->SetMiningKind(kMiningPopulation);
    // The first module takes 4 turns, so with 3 done one remains.
    field->SetConstructionProgress(3);
    EXPECT_EQ(field->GetRemainingTurns(), 1);
    CAsteroidFieldMiningBase* built = field->BuildMiningBase(0);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(galaxy->miningBases[0], built);
    EXPECT_EQ(galaxy->GetMiningBase(0), built);
    EXPECT_EQ(galaxy->FindMiningBaseOfAsteroidField(0), built);
    EXPECT_EQ(built->GetTargetPlanet(), near);
    EXPECT_EQ(built->GetCurrentModule(), base);
    EXPECT_EQ(built->GetNextModule(), upgrade);
    EXPECT_EQ(built->GetBonusValue(), 10);
    EXPECT_EQ(field->GetMiningBaseId(), 0);
    EXPECT_EQ(mapper->GetAsteroidFieldInTile(10, 10), nullptr) << "the base covers the field";
    EXPECT_EQ(mapper->GetMiningBaseInTile(10, 10), built);
    // Progress starts again from zero, ready to count towards the upgrade.
    EXPECT_EQ(field->GetConstructionProgress(), 0);

    built->CompleteUpgrade();
    EXPECT_EQ(built->GetBonusValue(), 15);
    EXPECT_EQ(built->GetNextModule(), nullptr) << "the last module of the chain";
    EXPECT_EQ(built->GetThumbnailPath(), "./gfx/thumbnails/hab1.png");
    // Half the cost of each module built: 100 / 2 + 60 / 2 = 80.
    EXPECT_EQ(built->GetRefundValue(), 50 + 30);
    EXPECT_EQ(built->GetNextModuleCost(), 0);

    // Demolishing does not free the base: it is marked as destroyed and taken out of the lookups,
    // and can still be asked about afterwards. The field returns to the map without an owner.
    built->Demolish();
    EXPECT_TRUE(built->IsDestroyed());
    EXPECT_EQ(field->GetMiningBaseId(), -1);
    EXPECT_EQ(field->GetOwner(), -1);
    EXPECT_EQ(mapper->GetAsteroidFieldInTile(10, 10), field);
    EXPECT_EQ(mapper->GetMiningBaseInTile(10, 10), nullptr);
    EXPECT_EQ(galaxy->FindMiningBaseOfAsteroidField(0), nullptr);
    // The near planet is still the one the base was built for, so the zero comes from the base
    // being destroyed.
    EXPECT_EQ(built->GetBonusForPlanet(near, kMiningPopulation, 0), 0);
}

TEST_F(MapObjectsTest, APlanetsMiningBonusFallsWithItsDistance) {
    auto* field = Place(new CAsteroidField, 10, 10);
    // The base depends on the field being registered in the galaxy, as the last check of this test
    // shows, so id, table entry and count are all set.
    field->SetId(0);
    galaxy->asteroidFields[0] = field;
    galaxy->asteroidFieldCount = 1;
    CAsteroidFieldMiningBase miningBase;
    Place(&miningBase, 10, 10);
    miningBase.SetBonusKind(kMiningPopulation);
    // Builds Habitat I, whose bonus of 10 is the full value in the table below.
    miningBase.CompleteUpgrade();
    miningBase.SetAsteroidField(field);
    classPlanet* planet = AddPlanet(0, 10, 10);
    miningBase.SetTargetPlanet(planet);
    struct Case {
        int32_t tiles;
        int32_t bonus;
    };
    // Value 10: the full value at 0 and 1 tiles, 90% at 2, 60% at 5, a third at 20.
    for (const Case& c : {Case{0, 10}, Case{1, 10}, Case{2, 9}, Case{5, 6}, Case{20, 3}}) {
        // Moves the planet along one row, so the distance is simply the column difference.
        // Fractions are dropped: a third of 10 gives 3.
        planet->MoveToTile(10 + c.tiles, 10);
        EXPECT_EQ(miningBase.GetBonusForPlanet(planet, kMiningPopulation, 1), c.bonus) << c.tiles;
    }
    // The planet still stands 20 tiles away from the last round, so the full 10 shows that a final
    // argument of 0 leaves the distance out.
    EXPECT_EQ(miningBase.GetBonusForPlanet(planet, kMiningPopulation, 0), 10);
    EXPECT_EQ(miningBase.GetBonusForPlanet(planet, kMiningResearch, 1), 0) << "another kind";
    classPlanet* other = AddPlanet(1, 10, 10);
    EXPECT_EQ(miningBase.GetBonusForPlanet(other, kMiningPopulation, 1), 0) << "not the target";
    // A small bonus far away is 1 at least.
    base->bonusValue = 1;
    // A second base, built after the module's bonus was lowered to 1. The planet is still 20 tiles
    // off, where a third of 1 would drop to 0 without the minimum.
    CAsteroidFieldMiningBase small;
    Place(&small, 10, 10);
    small.SetBonusKind(kMiningPopulation);
    small.CompleteUpgrade();
    small.SetAsteroidField(field);
    small.SetTargetPlanet(planet);
    EXPECT_EQ(small.GetBonusForPlanet(planet, kMiningPopulation, 1), 1);
    // The pointer stays in slot 0, but only slots below the count are looked at, so the field
    // counts as gone.
    galaxy->asteroidFieldCount = 0;
    EXPECT_EQ(small.GetBonusForPlanet(planet, kMiningPopulation, 1), 0) << "the field is gone";
}

TEST_F(MapObjectsTest, CrystalsFollowTheirClaimantAndAgentsResolveTheirIndexes) {
    auto* crystal = Place(new CAscensionCrystal, 4, 4);
    classStarShip* starbase = AddShip(3, 4, 4);
    // The crystal takes the owner of the starbase that claims it, here civilization 3; a null
    // claimant below undoes both the ownership and the removal from the map.
    crystal->SetClaimant(starbase);
    EXPECT_EQ(crystal->GetOwner(), 3);
    EXPECT_FALSE(crystal->IsActive()) << "a claimed crystal leaves the map";
    crystal->SetClaimant(nullptr);
    EXPECT_EQ(crystal->GetOwner(), -1);
    EXPECT_TRUE(crystal->IsActive());
    // The crystal was never entered in the galaxy's table, so the test frees it.
    delete crystal;

    auto* civ = new classCivilization;
    civ->slotIndex = 2;
    // The civilization has to be in the slot of its own index, because SetTargetIndex below
    // resolves 2 through the galaxy.
    galaxy->civs[2] = civ;
    classPlanet* planet = AddPlanet(7, 1, 1);
    classAgent agent(civ, nullptr, planet, nullptr, 3, 4);
    EXPECT_EQ(agent.GetOwnerIndex(), 2);
    EXPECT_EQ(agent.GetTargetIndex(), -1);
    EXPECT_EQ(agent.GetPlanetId(), 7);
    // No planet has this id. The agent keeps the number and gives a null planet, so callers must
    // be ready for an index without an object.
    agent.SetPlanetId(5000);
    EXPECT_EQ(agent.GetPlanet(), nullptr);
    EXPECT_EQ(agent.GetPlanetId(), 5000) << "the index stands while no planet resolves it";
    agent.SetTargetIndex(2);
    EXPECT_EQ(agent.GetTarget(), civ);
    // Clear drops the owner pointer and the tile but leaves the owner's index, so the two can
    // disagree afterwards.
    agent.Clear();
    EXPECT_EQ(agent.GetOwner(), nullptr);
    EXPECT_EQ(agent.GetOwnerIndex(), 2);
    EXPECT_EQ(agent.GetTileX(), 0);
}

// Fills one entry of each table, looks every object up by kind and id, and then lets KillGame
// empty the tables. The objects in those tables are handed over to the galaxy, so their local
// pointers are not used after the kill.
TEST_F(MapObjectsTest, FindObjectKnowsEveryKindAndTheKillEmptiesEveryTable) {
    auto* anomaly = Place(new classAnomaly, 1, 1);
    // Uses the highest slot, so 299 tests the last valid id and 300 the first one past the end.
    galaxy->anomalies[299] = anomaly;
    auto* resource = Place(new classResource, 2, 2);
    galaxy->resources[0] = resource;
    galaxy->resourceCount = 1;
    auto* field = Place(new CAsteroidField, 3, 3);
    galaxy->asteroidFields[0] = field;
    auto* miningBase = Place(new CAsteroidFieldMiningBase, 3, 3);
    galaxy->miningBases[0] = miningBase;
    // This one count covers the mining bases too, since a base shares the index of its field.
    galaxy->asteroidFieldCount = 1;
    galaxy->crystals[0] = galaxy->CreateAscensionCrystal();
    galaxy->crystalCount = 1;
    classRallyPoint* point = galaxy->CreateRallyPoint(0);
    classStarShip* ship = AddShip(0, 4, 4);
    ship->SetId(9);
    galaxy->shipList = nullptr;
    // With the list cleared just before, this ship is its only entry, and its cursor is found
    // under the ship's id 9.
    ship->AddToList(galaxy->shipList);

    struct Case {
        int32_t kind;
        int32_t id;
        const XRObject* expected;
    };
    for (const Case& c :
         {Case{kKindAnomaly, 299, anomaly}, Case{kKindAnomaly, 300, nullptr}, Case{kKindResource, 0, resource},
          Case{kKindResource, 1, nullptr}, Case{kKindDestinationCursor, 9, ship->GetDestinationCursor()},
          Case{kKindDestinationCursor, 8, nullptr}, Case{kKindRallyPoint, 0, point}, Case{kKindAsteroidField, 0, field},
          Case{kKindMiningBase, 0, miningBase}, Case{kKindCrystal, 0, galaxy->crystals[0]},
          Case{kKindCrystal, 1, nullptr}, Case{kKindShip, 9, ship}}) {
        EXPECT_EQ(galaxy->FindObject(c.kind, c.id), c.expected) << c.kind << " " << c.id;
    }
    field->SetName("Belt of Oru");
    // Letter case is ignored, but the whole name has to match: "Belt" alone finds nothing.
    EXPECT_EQ(galaxy->FindAsteroidFieldByName("belt OF oru"), field);
    EXPECT_EQ(galaxy->FindAsteroidFieldByName("Belt"), nullptr);

    // The turn event log of the game is emptied (its events freed); the galaxy keeps the log.
    auto* turnLog = new CTurnEventLog;
    turnLog->AddEvent(new CTurnEventMoveShip);
    // A null event goes in as well, so emptying the log has to cope with it.
    turnLog->AddEvent(nullptr);
    galaxy->turnEventLog = turnLog;

    // The ship is unlinked before the kill so that KillGame does not reach it through the list.
    galaxy->shipList = nullptr;
    ship->SetNext(nullptr);
    galaxy->KillGame();
    // The log object outlives the game and only its events go, so pointers to the log stay valid.
    EXPECT_EQ(galaxy->turnEventLog, turnLog);
    EXPECT_EQ(turnLog->GetEventCount(), 0);
    EXPECT_TRUE(log.Contains("Clearing Turn Event Log"));
    EXPECT_EQ(galaxy->anomalies[299], nullptr);
    EXPECT_EQ(galaxy->resources[0], nullptr);
    EXPECT_EQ(galaxy->asteroidFields[0], nullptr);
    EXPECT_EQ(galaxy->miningBases[0], nullptr);
    EXPECT_EQ(galaxy->crystals[0], nullptr);
    EXPECT_EQ(galaxy->rallyPointList, nullptr);
    EXPECT_EQ(galaxy->crystalCount, 0);
    // Numbering starts over too, so the crystals of a next game begin at 0 again.
    EXPECT_EQ(galaxy->nextCrystalId, 0);
    for (const char* line : {"Killing anomalies.", "Killing asteroid fields.", "Killing asteroid field mining bases.",
                             "Killing space resources.", "Killing ascension crystals."}) {
        EXPECT_TRUE(log.Contains(line)) << line;
    }
}

TEST_F(MapObjectsTest, RallyPointsAndCrystalsAreNumberedInTurn) {
    // Both strings must be set before anything is created, as names are put together at creation
    // from the string and the running number.
    GameStrings().SetString("Common", "RallyPoint", "Muster");
    GameStrings().SetString("Common", "AscensionCrystal", "Shard");
    classRallyPoint* first = galaxy->CreateRallyPoint(2);
    classRallyPoint* second = galaxy->CreateRallyPoint(2);
    EXPECT_EQ(second->GetId(), first->GetId() + 1);
    EXPECT_EQ(first->GetName(), "Muster 0");
    EXPECT_EQ(second->GetName(), "Muster 1");
    // The key keeps its fixed English stem, so it does not change with the displayed name
    // "Muster".
    EXPECT_EQ(second->GetUniqueKey(), "RallyPoint1");
    EXPECT_EQ(galaxy->rallyPointCount, 2);
    // The first point stays at the head after the second is created, so new points join behind it.
    EXPECT_EQ(galaxy->GetFirstRallyPoint(), first);
    EXPECT_EQ(galaxy->FindRallyPoint(1), second);

    // Creating a crystal does not enter it in the galaxy's table, so the caller owns it and the
    // test holds it in a unique_ptr. Rally points differ: the galaxy links them into its own list
    // as they are created.
    std::unique_ptr<CAscensionCrystal> a(galaxy->CreateAscensionCrystal());
    std::unique_ptr<CAscensionCrystal> b(galaxy->CreateAscensionCrystal());
    EXPECT_EQ(b->GetId(), a->GetId() + 1);
    EXPECT_EQ(a->GetName(), "Shard 0");
    EXPECT_EQ(b->GetName(), "Shard 1");
    EXPECT_TRUE(b->IsActive());
    EXPECT_EQ(b->GetSectorMapper(), mapper);
}

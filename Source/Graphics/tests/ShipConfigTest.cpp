// Ship configuration files: the reader (first section, every key an entry), the writer and its
// round trip, C-locale numbers, design names as file names, the cache and its saved image.
#include "Graphics/ShipConfig.h"

#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Foundation/tests/LogCapture.h"
#include "TestSupport/ModelTestSupport.h"
#include "TestSupport/RecordingModelHooks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The configuration cache is shared by the whole process, so it is emptied on both sides of every
// test to keep entries from crossing over.
class ShipConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        BeginModelTest(hooks.AsServices());
        ClearShipConfigCache();
    }
    void TearDown() override {
        // The cache is emptied while the model services are still in place, and they are ended
        // after it.
        ClearShipConfigCache();
        // The recording hooks go with the fixture: no later test may reach them.
        EndModelTest();
    }

    // Binary mode keeps the line ends as given on every platform. The unnamed stream closes at the
    // end of its statement, so the file is complete when the path is returned.
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = folder.Path() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Listing the keys by index lets a single comparison check both the number of entries and
    // their order.
    static std::vector<std::string> Hardpoints(const ShipConfig& config) {
        std::vector<std::string> keys;
        for (int32_t i = 0; i < config.GetEntryCount(); ++i) {
            keys.push_back(config.GetEntry(i)->hardpoint);
        }
        return keys;
    }

    TempFolder folder;
    // This folder is the user root that the re-rooting test expects in front of old paths.
    RecordingModelHooks hooks{"/home/player/Halvane"};
};

// The little image writers of older versions, field by field.
void PutString(MemBuffer& out, const std::string& text) {
    out.WriteString(text);
}

// The bytes written so far, as a saved game's reader gets them: a buffer of exactly that size.
struct WrittenImage {
    // Copying only up to the write position leaves out any spare capacity, so a read past the
    // written data meets the end of the buffer.
    explicit WrittenImage(const MemBuffer& written)
        : bytes(written.GetDataPointer(), written.GetDataPointer() + written.GetPosition()) {
        in.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
    }
    // The buffer works on the vector's storage without owning it, so it lets go before the vector
    // frees that memory. For the same reason the vector must not be resized after construction.
    ~WrittenImage() { in.Detach(); }
    std::vector<uint8_t> bytes;
    MemBuffer in{nullptr};
};

} // namespace

TEST_F(ShipConfigTest, TheFirstSectionGivesTheHullAndOneEntryPerKeyWithTheirDefaults) {
    // The section's name does not matter, only that it is the first: HP02 in the second one must
    // not turn up.
    std::string path = Write("HP.shipcfg", "[Anything]\nBASE_HULL=Hull_A\nHP01=S0_Gun_A.x\n[Later]\nHP02=x\n");
    ShipConfig config;
    // The key passed in says which value becomes the hull model. That key is still kept as an
    // entry, so HP01 sits at index 1.
    ASSERT_EQ(LoadHardpointsFromPrefsFile(config, path, kBaseHullKey), gfx::kOk);
    EXPECT_EQ(config.GetHullModel(), "Hull_A");
    EXPECT_EQ(config.GetPath(), path);
    ASSERT_EQ(Hardpoints(config), (std::vector<std::string>{"BASE_HULL", "HP01"}));
    const ShipConfigEntry& hp = *config.GetEntry(1);
    EXPECT_EQ(hp.model, "S0_Gun_A.x");
    EXPECT_EQ(hp.scale, 1.0f);
    EXPECT_EQ(hp.yaw, 0.0f);
    EXPECT_EQ(hp.pitch, 0.0f);
    EXPECT_EQ(hp.roll, 0.0f);
    EXPECT_EQ(hp.animationType, 0);
    EXPECT_EQ(hp.animationSpeed, 0.0f);
    EXPECT_TRUE(hp.component.empty());
    // With two entries, 2 is just past the end and -1 just before the start. Both give null.
    EXPECT_EQ(config.GetEntry(2), nullptr);
    EXPECT_EQ(config.GetEntry(-1), nullptr);
}

TEST_F(ShipConfigTest, MissingOrEmptyFilesLeaveTheConfigurationUntouched) {
    ShipConfig config;
    // A hull set beforehand shows whether a failed load clears or overwrites anything. A missing
    // file gives a different error from one without any keys.
    config.SetHullModel("Kept");
    EXPECT_EQ(LoadHardpointsFromPrefsFile(config, folder.Path() + "/none.shipcfg", kBaseHullKey), gfx::kInvalidArg);
    EXPECT_EQ(LoadHardpointsFromPrefsFile(config, Write("empty.shipcfg", ""), kBaseHullKey), gfx::kFail);
    EXPECT_EQ(LoadHardpointsFromPrefsFile(config, Write("bare.shipcfg", "[HULL]\n"), kBaseHullKey), gfx::kFail);
    EXPECT_EQ(config.GetHullModel(), "Kept");
    EXPECT_EQ(config.GetEntryCount(), 0);
}

TEST_F(ShipConfigTest, AWrittenFileReadsBackWithEveryKeyAsAnEntryInFileOrder) {
    // The fields get different values, so two of them swapped on writing or reading would show up.
    ShipConfigEntry gun;
    gun.hardpoint = "W01";
    gun.model = "S0_Laser_B.x";
    gun.component = "Laser";
    gun.scale = 1.5f;
    gun.yaw = 0.25f;
    gun.pitch = -0.5f;
    gun.roll = 3.0f;
    gun.animationType = 2;
    gun.animationSpeed = 0.05f;
    std::string path = folder.Path() + "/DE_Design.shipcfg";
    // An earlier file at the same path must be replaced as a whole, not merged, so its Old key has
    // to vanish.
    std::ofstream(path) << "[HULL]\nOld=1\n";
    ASSERT_TRUE(WriteShipConfigFile(path, 26, "HULL", "DE_Hull_Medium.x", {gun}));
    // The text goes through a temporary file beside the target, and none may be left after a
    // successful write.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("Old="), std::string::npos) << text;
    // The animation type is an integer but is written as a decimal number like the others, and
    // must read back as 2.
    EXPECT_NE(text.find("W01_AnimationType=2.000000"), std::string::npos) << text;
    EXPECT_NE(text.find("W01_Scale=1.500000"), std::string::npos) << text;

    ShipConfig config;
    ASSERT_EQ(LoadHardpointsFromPrefsFile(config, path, kBaseHullKey), gfx::kOk);
    EXPECT_EQ(config.GetHullModel(), "DE_Hull_Medium.x");
    // The reader makes an entry of every key, the version and the suffixed ones included. That
    // gives ten entries, with W01 at index 2.
    EXPECT_EQ(Hardpoints(config),
              (std::vector<std::string>{"Version", "BASE_HULL", "W01", "W01_Scale", "W01_Yaw", "W01_Pitch", "W01_Roll",
                                        "W01_AnimationType", "W01_AnimationSpeed", "W01_Component"}));
    // The suffixed keys also fill in the fields of the W01 entry, besides being entries
    // themselves.
    const ShipConfigEntry& read = *config.GetEntry(2);
    EXPECT_EQ(read.model, gun.model);
    EXPECT_EQ(read.component, gun.component);
    EXPECT_FLOAT_EQ(read.scale, gun.scale);
    EXPECT_FLOAT_EQ(read.yaw, gun.yaw);
    EXPECT_FLOAT_EQ(read.pitch, gun.pitch);
    EXPECT_FLOAT_EQ(read.roll, gun.roll);
    EXPECT_EQ(read.animationType, 2);
    EXPECT_FLOAT_EQ(read.animationSpeed, gun.animationSpeed);
}

TEST_F(ShipConfigTest, AFailedWriteKeepsTheEarlierFile) {
    std::string path = Write("Kept.shipcfg", "[HULL]\nBASE_HULL=Old.x\n");
    // The temporary file cannot be made where a folder of its name stands.
    std::filesystem::create_directory(path + ".tmp");
    // The inner folder keeps the blocking one from being empty, so a plain remove cannot clear it
    // out of the way.
    std::filesystem::create_directory(path + ".tmp/x");
    // The write must fail before it touches the target, which still holds the old hull afterwards.
    EXPECT_FALSE(WriteShipConfigFile(path, 26, "HULL", "New.x", {}));
    ShipConfig config;
    ASSERT_EQ(LoadHardpointsFromPrefsFile(config, path, kBaseHullKey), gfx::kOk);
    EXPECT_EQ(config.GetHullModel(), "Old.x");
}

TEST_F(ShipConfigTest, NumbersAreReadAndWrittenInTheCLocale) {
    struct Case {
        const char* text;
        float value;
    } cases[] = {{"1.500000", 1.5f}, {"  -2.25", -2.25f}, {"+3", 3.0f},  {"4.5e1xyz", 45.0f},
                 {"0,75", 0.0f},     {"", 0.0f},          {"abc", 0.0f}, {"-", 0.0f}};
    // Leading blanks and a sign are accepted, and reading stops at the first character that does
    // not fit: \"4.5e1xyz\" gives 45, and \"0,75\" stops at the comma and gives 0. Text without a
    // number gives 0, not an error.
    for (const Case& c : cases) {
        EXPECT_EQ(ParseShipConfigFloat(c.text), c.value) << c.text;
    }
    EXPECT_EQ(FormatShipConfigFloat(2.0f), "2.000000");
    EXPECT_EQ(FormatShipConfigFloat(0.1f), "0.100000");
    EXPECT_EQ(FormatShipConfigFloat(-1.5f), "-1.500000");
    // A very large value must survive the trip as well, so its text may not be cut short.
    EXPECT_EQ(ParseShipConfigFloat(FormatShipConfigFloat(1e30f)), 1e30f);
}

TEST_F(ShipConfigTest, OnlyPlainDesignNamesBecomeFileNames) {
    for (const char* good : {"Battleship", "My Cruiser 2", "Ship-of_the.Line"}) {
        EXPECT_TRUE(IsValidShipConfigName(good)) << good;
    }
    // Dots and spaces are fine inside a name but not at its end. Separators, colons, wildcards,
    // quotes, bars and line breaks are refused anywhere.
    for (const char* bad : {"", ".", "..", "../evil", "a/b", "a\\b", "C:x", "what?", "star*", "\"q\"", "tail.", "tail ",
                            "a|b", "line\nbreak"}) {
        EXPECT_FALSE(IsValidShipConfigName(bad)) << bad;
    }
    // The name is prefix, underscore, design and extension. Both parts are checked, and a bad one
    // gives an empty string, which a caller has to test for.
    EXPECT_EQ(MakeShipConfigFileName("DE", "Battleship"), "DE_Battleship.shipcfg");
    EXPECT_EQ(MakeShipConfigFileName("DE", "..\\..\\Prefs"), "");
    EXPECT_EQ(MakeShipConfigFileName("../DE", "Battleship"), "");
    // The longest name accepted is 100 characters.
    EXPECT_TRUE(IsValidShipConfigName(std::string(100, 'a')));
    EXPECT_FALSE(IsValidShipConfigName(std::string(101, 'a')));
}

TEST_F(ShipConfigTest, TheCacheIsKeyedByCaseSensitivePathsAndItsImageRoundTrips) {
    ShipConfig* config = CacheShipConfig("Data/A.shipcfg");
    EXPECT_EQ(config->GetKey(), "Data/A.shipcfg");
    config->SetPath("Data/A.shipcfg");
    config->SetHullModel("Hull_A.x");
    ShipConfigEntry entry;
    entry.hardpoint = "W01";
    entry.model = "S0_Gun.x";
    entry.scale = 2.0f;
    entry.animationType = 3;
    entry.animationSpeed = 0.5f;
    // An index of -1 appends. With one entry present, index 5 is refused and adds nothing, as the
    // count of 1 after loading confirms.
    EXPECT_TRUE(config->SetEntry(entry, -1));
    EXPECT_FALSE(config->SetEntry(entry, 5));
    CacheShipConfig("Data/B.shipcfg");
    EXPECT_TRUE(IsShipConfigCached("Data/A.shipcfg"));
    EXPECT_FALSE(IsShipConfigCached("data/a.shipcfg"));
    // Caching a known path returns the existing object with its contents, not a fresh one.
    EXPECT_EQ(CacheShipConfig("Data/A.shipcfg"), config);
    // With the second path forgotten, the image holds one configuration.
    ForgetShipConfig("Data/B.shipcfg");
    EXPECT_EQ(GetShipConfigCacheCount(), 1);

    MemBuffer image(&GetMemPool(MemPool::UIGame));
    SaveShipConfigCache(image);
    // Emptying the cache proves that what is found later came from the image. The earlier config
    // pointer must not be used from here on.
    ClearShipConfigCache();
    EXPECT_EQ(GetShipConfigCacheCount(), 0);
    WrittenImage read(image);
    ASSERT_TRUE(LoadShipConfigCache(read.in, 58));
    ShipConfig* loaded = FindCachedShipConfig("Data/A.shipcfg");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetHullModel(), "Hull_A.x");
    ASSERT_EQ(loaded->GetEntryCount(), 1);
    EXPECT_EQ(loaded->GetEntry(0)->model, "S0_Gun.x");
    EXPECT_EQ(loaded->GetEntry(0)->scale, 2.0f);
    EXPECT_EQ(loaded->GetEntry(0)->animationType, 3);
    EXPECT_EQ(loaded->GetEntry(0)->animationSpeed, 0.5f);
    // The reader must end exactly at the last byte, which shows that it consumes every field the
    // writer puts out.
    EXPECT_EQ(read.in.GetPosition(), read.in.GetSize());
}

namespace {

// One configuration chunk of an older image, written field by field.
void WriteOldConfiguration(MemBuffer& out, int32_t version, const std::string& path) {
    // Chunks nest: the entry's chunk is opened inside this one and must be ended first.
    MemBufferChunk chunk;
    chunk.Begin(&out, MemBufferChunk::Writing, 0);
    PutString(out, path);
    PutString(out, "Hull_B.x");
    // From 55 on, the key is stored as a third string. Below that it is absent, and the loader has
    // to derive it from the path.
    if (version >= 55) {
        PutString(out, path);
    }
    out.WriteValue<int32_t>(1);
    MemBufferChunk entry;
    entry.Begin(&out, MemBufferChunk::Writing, 0);
    // The order is model, component, hardpoint, so the hardpoint comes last although it names the
    // entry.
    PutString(out, "S0_Gun.x");
    PutString(out, "Gun");
    PutString(out, "W02");
    // The scale comes first and the three angles follow, with the roll, 0.3, at the end.
    for (float f : {1.0f, 0.1f, 0.2f, 0.3f}) {
        out.WriteValue(f);
    }
    // The animation fields exist from 58 on. The loader must be told the matching version, or it
    // would read them where there are none.
    if (version >= 58) {
        out.WriteValue(0.25f);
        out.WriteValue<int32_t>(1);
    }
    entry.End();
    chunk.End();
}

} // namespace

TEST_F(ShipConfigTest, OlderImagesDeriveTheKeyAndDefaultTheAnimationAndOldUserPathsAreReRooted) {
    {
        MemBuffer image(&GetMemPool(MemPool::UIGame));
        image.WriteValue<int32_t>(1);
        // Version 57 stores the key but no animation, so type and speed must both come out as 0
        // while the other fields are read as written.
        WriteOldConfiguration(image, 57, "Data\\ShipCfg\\Foo.shipcfg");
        WrittenImage read(image);
        ASSERT_TRUE(LoadShipConfigCache(read.in, 57));
        ShipConfig* config = FindCachedShipConfig("Data\\ShipCfg\\Foo.shipcfg");
        ASSERT_NE(config, nullptr);
        ASSERT_EQ(config->GetEntryCount(), 1);
        EXPECT_EQ(config->GetEntry(0)->hardpoint, "W02");
        EXPECT_EQ(config->GetEntry(0)->animationType, 0);
        EXPECT_EQ(config->GetEntry(0)->animationSpeed, 0.0f);
        EXPECT_FLOAT_EQ(config->GetEntry(0)->roll, 0.3f);
    }
    {
        MemBuffer image(&GetMemPool(MemPool::UIGame));
        image.WriteValue<int32_t>(1);
        WriteOldConfiguration(image, 54, "C:\\Games\\Data\\ShipCfg\\Foo.shipcfg");
        WrittenImage read(image);
        ASSERT_TRUE(LoadShipConfigCache(read.in, 54));
        // Version 54 has no stored key, and the derived one is the bare file name without its
        // folders.
        EXPECT_TRUE(IsShipConfigCached("Foo.shipcfg"));
    }
    {
        MemBuffer image(&GetMemPool(MemPool::UIGame));
        image.WriteValue<int32_t>(2);
        WriteOldConfiguration(image, 58, "D:\\Docs\\My Games\\XR2VornOriel\\ships\\Bar.shipcfg");
        WriteOldConfiguration(image, 58, "D:\\Docs\\My Games\\XR2VornOriel\\shiptemplates\\Baz.shipcfg");
        WrittenImage read(image);
        ASSERT_TRUE(LoadShipConfigCache(read.in, 58));
        ShipConfig* bar = FindCachedShipConfig("D:\\Docs\\My Games\\XR2VornOriel\\ships\\Bar.shipcfg");
        ASSERT_NE(bar, nullptr);
        // The key stays as it was saved, so lookups by the old path still work, while the path
        // gets the present user folder in front of the part from \"\\ships\" on. Its backslashes
        // are kept.
        EXPECT_EQ(bar->GetPath(), "/home/player/Halvane\\ships\\Bar.shipcfg");
        ShipConfig* baz = FindCachedShipConfig("D:\\Docs\\My Games\\XR2VornOriel\\shiptemplates\\Baz.shipcfg");
        ASSERT_NE(baz, nullptr);
        EXPECT_EQ(baz->GetPath(), "/home/player/Halvane\\shiptemplates\\Baz.shipcfg");
    }
}

TEST_F(ShipConfigTest, DamagedImagesAreRefusedWithoutHugeAllocations) {
    // Counts larger than the bytes left, at both levels, and a chunk running past the end.
    {
        MemBuffer image(&GetMemPool(MemPool::UIGame));
        // Nothing follows this count, so it has to be checked against the bytes left before any
        // room is set aside for it.
        image.WriteValue<int32_t>(0x40000000);
        WrittenImage read(image);
        EXPECT_FALSE(LoadShipConfigCache(read.in, 58));
    }
    {
        MemBuffer image(&GetMemPool(MemPool::UIGame));
        image.WriteValue<int32_t>(1);
        MemBufferChunk chunk;
        chunk.Begin(&image, MemBufferChunk::Writing, 0);
        PutString(image, "p");
        PutString(image, "h");
        PutString(image, "k");
        // The chunk itself is sound here, and only its entry count, the largest 32-bit integer,
        // cannot fit in what remains.
        image.WriteValue<int32_t>(0x7FFFFFFF);
        chunk.End();
        WrittenImage read(image);
        EXPECT_FALSE(LoadShipConfigCache(read.in, 58));
    }
    {
        MemBuffer image(&GetMemPool(MemPool::UIGame));
        image.WriteValue<int32_t>(1);
        // The length is written by hand because the chunk writer would fill in a true one. It
        // claims 1000 bytes where four follow.
        image.WriteValue<uint32_t>(1000);
        image.WriteValue<int32_t>(0);
        WrittenImage read(image);
        EXPECT_FALSE(LoadShipConfigCache(read.in, 58));
    }
}

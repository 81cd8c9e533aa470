// Zip packages over archives the tests write with minizip.
#include "Foundation/ZipPackage.h"

#include "Foundation/tests/LogCapture.h"
#include "Platform/Os/tests/TempDir.h"

#include <minizip/zip.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// Once a step fails, the short-circuit skips the remaining steps, but the archive is still closed.
// zipClose stands first in the return expression for that reason: it writes the central directory
// and frees the handle even when ok is already false.
bool WriteZip(const std::string& path, const Files& files) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) {
        return false;
    }
    bool ok = true;
    for (const auto& [name, content] : files) {
        zip_fileinfo info{};
        ok = ok && zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                       Z_DEFAULT_COMPRESSION) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// The i / 13 term keeps the bytes from simply repeating every 256 positions, so data read from a
// wrong offset is likely to differ. For i = 13 the value is 91 + 1 = 92.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + i / 13) & 0xFF);
    }
    return bytes;
}

class ZipPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_zip = m_dir / "Layouts.zip";
        // Besides ordinary files the archive holds a file without content and two names that
        // differ only in case, with different contents to tell which one was served.
        ASSERT_TRUE(WriteZip(m_zip, {{"Layouts/Main.xml", "<Layout name=\"Main\"/>"},
                                     {"Images/Logo.PNG", Pattern(5000)},
                                     {"empty.txt", ""},
                                     {"Dup.txt", "first"},
                                     {"DUP.TXT", "second"}}));
        ASSERT_TRUE(CreateZipPackageManager(&m_manager));
    }
    void TearDown() override {
        // TearDown also runs when an assertion in SetUp has failed, so the manager may never have
        // been created.
        if (m_manager != nullptr) {
            m_manager->Release();
        }
    }

    std::string DebugLog() const { return m_log.Text(); }

    LogCapture m_log;
    testutil::TempDir m_dir;
    std::string m_zip;
    IZipPackageManager* m_manager = nullptr;
};

TEST_F(ZipPackageTest, FactoryHandsOutTheOnlyReference) {
    IZipPackageManager* manager = nullptr;
    ASSERT_TRUE(CreateZipPackageManager(&manager));
    // The count starts at one, the factory's reference, so AddRef gives 2 and the two releases
    // give 1 and 0; the pointer is dead after the last.
    EXPECT_EQ(manager->AddRef(), 2);
    EXPECT_EQ(manager->Release(), 1);
    EXPECT_EQ(manager->Release(), 0);
}

TEST_F(ZipPackageTest, PackagesAreKeptByTheirExactPath) {
    EXPECT_FALSE(m_manager->AddPackage(nullptr));
    EXPECT_FALSE(m_manager->AddPackage((m_dir / "missing.zip").c_str()));
    ASSERT_TRUE(m_manager->AddPackage(m_zip.c_str()));
    EXPECT_FALSE(m_manager->AddPackage(m_zip.c_str())) << "the second add of one path is refused";

    IZipPackage* first = m_manager->GetPackage(m_zip.c_str(), false);
    ASSERT_NE(first, nullptr);
    // The count of 3 is the manager's reference, the one GetPackage handed out and the one added
    // here; the release below brings it back to 2.
    EXPECT_EQ(first->AddRef(), 3) << "the manager's reference and the caller's";
    first->Release();

    // Another spelling of the same file is another package; it opens through the path layer.
    std::string otherSpelling = m_dir.Path() + "\\LAYOUTS.ZIP";
    EXPECT_EQ(m_manager->GetPackage(otherSpelling.c_str(), false), nullptr) << "nothing opened without asking";
    IZipPackage* second = m_manager->GetPackage(otherSpelling.c_str(), true);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Release(), 1) << "the manager keeps its own reference";

    EXPECT_TRUE(m_manager->RemovePackage(m_zip.c_str()));
    EXPECT_FALSE(m_manager->RemovePackage(m_zip.c_str()));
    // Removal took the manager's reference away, leaving only the one from GetPackage. This
    // release ends the package, so first must not be used afterwards.
    EXPECT_EQ(first->Release(), 0) << "the caller's reference outlived the manager's";
}

TEST_F(ZipPackageTest, FilesAreFoundWithoutRegardToCaseAndCachedByExactName) {
    IZipPackage* package = m_manager->GetPackage(m_zip.c_str(), true);
    ASSERT_NE(package, nullptr);
    // The cache queries below are made through the concrete class.
    auto* zip = static_cast<CZipPackage*>(package);
    std::string logo = Pattern(5000);

    // Asking for the size reads and caches the file, so the count is already 1 before any data is
    // requested.
    EXPECT_EQ(package->GetFileSize("Images/Logo.PNG"), 5000u) << "the size of a file never read reads it";
    EXPECT_EQ(zip->GetCachedFileCount(), 1u);
    const uint8_t* data = package->GetFileData("Images/Logo.PNG");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::memcmp(data, logo.data(), logo.size()), 0);
    // Pointer equality, not equal bytes, proves that the array is reused and that the earlier
    // pointer still holds.
    EXPECT_EQ(package->GetFileData("Images/Logo.PNG"), data) << "a second read is the cached array";

    struct Case {
        const char* name;
        const char* content;
    } cases[] = {
        {"layouts/main.XML", "<Layout name=\"Main\"/>"},
        {"Layouts\\Main.xml", "<Layout name=\"Main\"/>"}, // the game's separators
        {"dup.txt", "first"},                             // the first of two names that differ in case
    };
    for (const Case& c : cases) {
        uint32_t size = package->GetFileSize(c.name);
        ASSERT_EQ(size, std::strlen(c.content)) << c.name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(package->GetFileData(c.name)), size), c.content);
    }
    // The logo makes one entry and the three spellings in the table one each, although two of them
    // name the same Main.xml.
    EXPECT_EQ(zip->GetCachedFileCount(), 4u) << "each spelling asked for is its own cache entry";
    const ZipEntryInfo* info = zip->GetCachedInfo("Images/Logo.PNG");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->uncompressedSize, 5000u);
    EXPECT_EQ(info->compressionMethod, static_cast<uint32_t>(Z_DEFLATED));

    // A file of length zero is answered like a missing one, with null and size 0, so a caller
    // cannot tell them apart. "Images" is only the leading part of an entry's name, not an entry.
    for (const char* unserved : {"empty.txt", "Missing.xml", "Images"}) {
        EXPECT_EQ(package->GetFileData(unserved), nullptr) << unserved;
        EXPECT_EQ(package->GetFileSize(unserved), 0u) << unserved;
    }
    EXPECT_EQ(package->GetFileData(nullptr), nullptr);
    EXPECT_EQ(zip->GetCachedFileCount(), 4u) << "failures are never cached";
    package->Release();
}

TEST_F(ZipPackageTest, DamagedArchivesAreRefusedWithoutACrash) {
    // The central directory stands at the end of a zip file, so keeping only the first half or the
    // first ten bytes loses it.
    std::string whole = testutil::TempDir::Read(m_zip);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated.zip", whole.substr(0, whole.size() / 2)},
        {"short.zip", whole.substr(0, 10)},
        {"text.zip", "this is not an archive at all"},
        {"empty.zip", ""},
    };
    for (const Case& c : cases) {
        std::string path = m_dir.Write(c.name, c.bytes);
        EXPECT_FALSE(m_manager->AddPackage(path.c_str())) << c.name;
        EXPECT_EQ(m_manager->GetPackage(path.c_str(), true), nullptr) << c.name;
    }
    EXPECT_NE(DebugLog().find("truncated.zip is not a readable zip archive"), std::string::npos);
}

TEST_F(ZipPackageTest, CorruptFileDataGivesNullAndALogLine) {
    std::string path = m_dir / "corrupt.zip";
    std::string text;
    for (int i = 0; i < 400; ++i) {
        // The varying numbers (0, 919, 838 and so on) keep the text from compressing to almost
        // nothing; the compressed data must be longer than 60 bytes for the damage below to stay
        // inside the first file.
        text += "line " + std::to_string(i * 7919 % 1000) + " of the layout\n";
    }
    ASSERT_TRUE(WriteZip(path, {{"Big.txt", text}, {"Small.txt", "intact"}}));
    std::string bytes = testutil::TempDir::Read(path);
    // The first file's data starts after its 30-byte local header, name and extra field.
    size_t dataStart = 30 + static_cast<uint8_t>(bytes[26]) + static_cast<uint8_t>(bytes[28]);
    for (size_t i = dataStart + 20; i < dataStart + 60; ++i) {
        // XOR with a nonzero value changes each of the 40 bytes. The headers and the central
        // directory stay as they were, so the archive opens and only reading Big.txt fails.
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    }
    m_dir.Write("corrupt.zip", bytes);

    ASSERT_TRUE(m_manager->AddPackage(path.c_str())) << "the directory is intact";
    IZipPackage* package = m_manager->GetPackage(path.c_str(), false);
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->GetFileData("Big.txt"), nullptr);
    EXPECT_EQ(package->GetFileSize("Big.txt"), 0u);
    // Checked before Small.txt is read, as a successful read would add an entry of its own.
    EXPECT_EQ(static_cast<CZipPackage*>(package)->GetCachedFileCount(), 0u);
    EXPECT_NE(DebugLog().find("Big.txt could not be read whole"), std::string::npos);
    EXPECT_EQ(package->GetFileSize("small.TXT"), 6u) << "the other files stay readable";
    package->Release();
}

TEST_F(ZipPackageTest, SizesTheArchiveCannotHoldAreRefusedBeforeAllocating) {
    std::string path = m_dir / "forged.zip";
    std::string text(20000, 'a');
    ASSERT_TRUE(WriteZip(path, {{"Big.txt", text}, {"Small.txt", "intact"}}));
    std::string good = testutil::TempDir::Read(path);
    // Writes the low byte first, the byte order of zip headers: 0x7FFFFFF0 becomes F0 FF FF 7F.
    auto put32 = [](std::string& bytes, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<char>(value >> (8 * i));
        }
    };
    // The first local header keeps its sizes at 18 (compressed) and 22; the first central
    // directory record (signature PK 1 2) at 20 and 24.
    size_t central = good.find(std::string("PK\x01\x02", 4));
    ASSERT_NE(central, std::string::npos);
    struct Case {
        const char* name;
        uint32_t compressed, uncompressed;
    };
    const Case cases[] = {
        {"nearly 2 GB from a few bytes", 0, 0x7FFFFFF0u},
        {"more compressed bytes than the archive", 0x40000000u, 0x7FFFFFF0u},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        uint32_t compressed = c.compressed;
        // A zero in the table means the true compressed size is kept. Its two low bytes suffice,
        // since 20000 equal letters deflate to far less than 65536 bytes.
        if (compressed == 0) {
            compressed = static_cast<uint8_t>(bytes[central + 20]) | static_cast<uint8_t>(bytes[central + 21]) << 8;
        }
        // The local header and the central record are given the same sizes; if they disagreed, the
        // read could fail over the mismatch instead of the size.
        put32(bytes, 18, compressed);
        put32(bytes, 22, c.uncompressed);
        put32(bytes, central + 20, compressed);
        put32(bytes, central + 24, c.uncompressed);
        m_dir.Write("forged.zip", bytes);
        // A package made directly reads the bytes of this round. The manager keeps packages by
        // path and would return the one opened in the round before.
        CoreRef<CZipPackage> package(new CZipPackage(path.c_str()));
        // Opening succeeds despite the forged sizes; the refusal comes only when that file is
        // asked for, and Small.txt is still served.
        ASSERT_TRUE(package->Open()) << c.name;
        EXPECT_EQ(package->GetFileData("Big.txt"), nullptr) << c.name;
        EXPECT_EQ(package->GetFileSize("Small.txt"), 6u) << c.name;
    }
    // 2147483632 is 0x7FFFFFF0, the forged uncompressed size.
    EXPECT_NE(DebugLog().find("Big.txt claims 2147483632 bytes from"), std::string::npos);
}

} // namespace

// Zip archives as read-only file systems: a package reads a file out of its archive on the
// first request and keeps the bytes for its lifetime; the manager keeps the open packages by
// path. Both are shared objects counted through their interfaces.
#pragma once

#include "Foundation/CoreRefCount.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

// {11B7D177-66DD-497E-B4B1-13B6B49D1D1A}: answered by packages and by the manager alike.
inline constexpr CoreGuid IID_IZipPackage = CoreGuid::FromString("11B7D177-66DD-497E-B4B1-13B6B49D1D1A");

class IZipPackage : public ICoreUnknown {
public:
    // The uncompressed size of a file, reading it when it was not read before; 0 when the file
    // is missing, empty or unreadable.
    virtual uint32_t GetFileSize(const char* name) = 0;
    // The file's bytes, owned by the package until it is destroyed; null when the file is
    // missing, empty or unreadable. Names are found in the archive without regard to case.
    virtual const uint8_t* GetFileData(const char* name) = 0;

protected:
    ~IZipPackage() = default;
};

class IZipPackageManager : public ICoreUnknown {
public:
    // Opens the archive and keeps it under the path; false for a null path, a path already
    // kept, or an archive that cannot be opened.
    virtual bool AddPackage(const char* path) = 0;
    // Releases the package kept under the path; false when there is none.
    virtual bool RemovePackage(const char* path) = 0;
    // The package kept under the path, with a reference for the caller; when it is not kept
    // and openIfMissing is set, the archive is added first. Null when there is none.
    virtual IZipPackage* GetPackage(const char* path, bool openIfMissing) = 0;

protected:
    ~IZipPackageManager() = default;
};

// The archive's record of one file as it was read.
struct ZipEntryInfo {
    uint32_t version = 0;
    uint32_t versionNeeded = 0;
    uint32_t flag = 0;
    uint32_t compressionMethod = 0;
    uint32_t dosDate = 0;
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
    uint64_t uncompressedSize = 0;
    uint32_t nameLength = 0;
    uint32_t extraLength = 0;
    uint32_t commentLength = 0;
    uint32_t diskNumberStart = 0;
    uint32_t internalAttributes = 0;
    uint32_t externalAttributes = 0;
    // The modification time broken down: seconds, minutes, hours, day of month, month 0-11, year.
    uint32_t second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;
};

class CZipPackage : public CoreRefCounted<IZipPackage> {
public:
    // The path is kept exactly as given; it may use backslashes and any letter case.
    explicit CZipPackage(const char* path);
    ~CZipPackage() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    uint32_t GetFileSize(const char* name) override;
    const uint8_t* GetFileData(const char* name) override;

    // Opens the archive unless it is open already; false when it cannot be read as a zip file.
    bool Open();

    const std::string& GetPath() const { return m_path; }
    bool IsOpen() const { return m_archive != nullptr; }
    // The cache entries, keyed by the exact names asked for.
    size_t GetCachedFileCount() const { return m_cache.size(); }
    const ZipEntryInfo* GetCachedInfo(const char* name) const;

private:
    struct CacheEntry {
        ZipEntryInfo info;
        std::unique_ptr<uint8_t[]> data;
    };
    // Where a file's record stands in the archive's central directory.
    struct EntryPosition {
        uint64_t directoryOffset;
        uint64_t fileNumber;
    };

    void IndexEntries();
    // Reads the file at the position into a new array; null when it cannot be read whole.
    std::unique_ptr<uint8_t[]> ReadEntry(const EntryPosition& position, const char* name, ZipEntryInfo& info);

    std::string m_path;
    void* m_archive = nullptr;
    // The archive's size in bytes when it was opened: no entry's data can be longer.
    uint64_t m_archiveSize = 0;
    std::map<std::string, CacheEntry> m_cache;
    // Every name in the archive folded to lower case with '/' separators, to its first entry, so
    // that a name is located without walking the directory each time.
    std::unordered_map<std::string, EntryPosition> m_index;
};

class CZipPackageManager : public CoreRefCounted<IZipPackageManager> {
public:
    CZipPackageManager() = default;
    // Releases every package; one that somebody else still holds lives on.
    ~CZipPackageManager() override = default;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    bool AddPackage(const char* path) override;
    bool RemovePackage(const char* path) override;
    IZipPackage* GetPackage(const char* path, bool openIfMissing) override;

    size_t GetPackageCount() const { return m_packages.size(); }

private:
    std::map<std::string, CoreRef<CZipPackage>> m_packages;
};

// Makes a manager; out receives its only reference. False (out null) when that fails.
bool CreateZipPackageManager(IZipPackageManager** out);

// Zip packages read through minizip's unzip interface.
#include "Foundation/ZipPackage.h"

#include "Foundation/DebugLog.h"
#include "Platform/Os/Paths.h"

#include <minizip/unzip.h>

#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace {

// Serves whole files out of zip archives through minizip and keeps them in memory.
// CZipPackageManager holds the opened packages by path. Opening a package indexes its directory by
// folded name; GetFileData looks the position up there, has ReadEntry unpack and check the entry,
// and stores the result in the cache that GetFileSize and GetCachedInfo also read. Reading moves
// the archive handle's single current position, so calls that read from one package must not
// overlap.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Lower case and forward slashes: archives store '/', the game's code writes either.
std::string FoldName(std::string_view name) {
    // Index and lookup must both use this form, or names stop matching: "Data\Units.XML" becomes
    // "data/units.xml". Only the letters A to Z are folded; other bytes stay as they are.
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        } else if (c == '\\') {
            c = '/';
        }
    }
    return folded;
}

ZipEntryInfo ToEntryInfo(const unz_file_info64& raw) {
    ZipEntryInfo info;
    info.version = static_cast<uint32_t>(raw.version);
    info.versionNeeded = static_cast<uint32_t>(raw.version_needed);
    info.flag = static_cast<uint32_t>(raw.flag);
    info.compressionMethod = static_cast<uint32_t>(raw.compression_method);
    info.dosDate = static_cast<uint32_t>(raw.dosDate);
    info.crc = static_cast<uint32_t>(raw.crc);
    info.compressedSize = raw.compressed_size;
    info.uncompressedSize = raw.uncompressed_size;
    info.nameLength = static_cast<uint32_t>(raw.size_filename);
    info.extraLength = static_cast<uint32_t>(raw.size_file_extra);
    info.commentLength = static_cast<uint32_t>(raw.size_file_comment);
    info.diskNumberStart = static_cast<uint32_t>(raw.disk_num_start);
    info.internalAttributes = static_cast<uint32_t>(raw.internal_fa);
    info.externalAttributes = static_cast<uint32_t>(raw.external_fa);
    info.second = raw.tmu_date.tm_sec;
    info.minute = raw.tmu_date.tm_min;
    info.hour = raw.tmu_date.tm_hour;
    info.day = raw.tmu_date.tm_mday;
    // Taken over as minizip counts it, with January as 0.
    info.month = raw.tmu_date.tm_mon;
    info.year = raw.tmu_date.tm_year;
    return info;
}

} // namespace

// Only stores the path. Until Open succeeds there is no index, and GetFileData finds nothing.
CZipPackage::CZipPackage(const char* path) : m_path(path ? path : "") {}

CZipPackage::~CZipPackage() {
    if (m_archive != nullptr) {
        unzClose(m_archive);
    }
}

bool CZipPackage::QueryInterface(const CoreGuid& iid, void** out) {
    return AnswerInterface(iid, IID_IZipPackage, out);
}

bool CZipPackage::Open() {
    // A second call keeps the open archive and its index.
    if (m_archive != nullptr) {
        return true;
    }
    std::string resolved = os::ResolvePath(m_path);
    if (resolved.empty()) {
        return false;
    }
    m_archive = unzOpen64(resolved.c_str());
    if (m_archive == nullptr) {
        // A missing archive is an ordinary answer; one that exists but cannot be read is damaged.
        if (os::FileExists(resolved)) {
            DebugError("Zip package %s is not a readable zip archive.", m_path.c_str());
        }
        return false;
    }
    int64_t archiveSize = os::FileSize(resolved);
    // An unknown size counts as 0, which makes ReadEntry refuse every entry that claims compressed
    // bytes.
    m_archiveSize = archiveSize > 0 ? static_cast<uint64_t>(archiveSize) : 0;
    IndexEntries();
    return true;
}

void CZipPackage::IndexEntries() {
    m_index.clear();
    std::vector<char> name;
    for (int status = unzGoToFirstFile(m_archive); status == UNZ_OK; status = unzGoToNextFile(m_archive)) {
        unz_file_info64 raw;
        // Asked twice for each entry: this call gives the length of the name, the next one fills a
        // buffer of that length plus a terminating zero. A failure ends the indexing but keeps the
        // entries found so far, and Open still succeeds.
        if (unzGetCurrentFileInfo64(m_archive, &raw, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            break;
        }
        name.assign(raw.size_filename + 1, '\0');
        unz64_file_pos position;
        if (unzGetCurrentFileInfo64(m_archive, &raw, name.data(), name.size(), nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzGetFilePos64(m_archive, &position) != UNZ_OK) {
            break;
        }
        // The first of several names that differ only in case is the one found.
        m_index.emplace(FoldName(std::string_view(name.data(), raw.size_filename)),
                        EntryPosition{position.pos_in_zip_directory, position.num_of_file});
    }
}

// Answers only for files GetFileData or GetFileSize has already loaded, and does not read the
// archive. The name is looked up as given, without folding.
const ZipEntryInfo* CZipPackage::GetCachedInfo(const char* name) const {
    auto found = name ? m_cache.find(name) : m_cache.end();
    return found == m_cache.end() ? nullptr : &found->second.info;
}

// Moves to the entry, checks its claimed sizes, then unpacks it into a new buffer that the caller
// owns. The info is filled in before the size checks, so it means something only when data comes
// back.
std::unique_ptr<uint8_t[]> CZipPackage::ReadEntry(const EntryPosition& position, const char* name, ZipEntryInfo& info) {
    unz64_file_pos filePosition{position.directoryOffset, position.fileNumber};
    unz_file_info64 raw;
    if (unzGoToFilePos64(m_archive, &filePosition) != UNZ_OK ||
        unzGetCurrentFileInfo64(m_archive, &raw, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        return nullptr;
    }
    info = ToEntryInfo(raw);
    // Sizes are 32-bit signed where they are handed out: an empty file or one of 2 GB and more
    // is never served.
    if (raw.uncompressed_size == 0 || raw.uncompressed_size > uint64_t(std::numeric_limits<int32_t>::max())) {
        return nullptr;
    }
    // The size is allocated before a byte is read, so it must be one the archive can hold: stored
    // data is as long as the file, and deflate packs at most 1032 bytes into one.
    uint64_t most = raw.compression_method == 0 ? raw.compressed_size : raw.compressed_size * kMaxDeflateRatio + 1024;
    // 100 deflated bytes may claim up to 100 * 1032 + 1024 = 104,224 bytes; a stored entry may
    // claim no more than its compressed size. No entry can be larger than the archive that holds
    // it.
    if (raw.compressed_size > m_archiveSize || raw.uncompressed_size > most) {
        DebugError("Zip package %s: %s claims %llu bytes from %llu compressed bytes; the archive is damaged.",
                   m_path.c_str(), name, static_cast<unsigned long long>(raw.uncompressed_size),
                   static_cast<unsigned long long>(raw.compressed_size));
        return nullptr;
    }
    if (unzOpenCurrentFile(m_archive) != UNZ_OK) {
        return nullptr;
    }
    const uint32_t size = static_cast<uint32_t>(raw.uncompressed_size);
    // A failed allocation gives null instead of throwing. The loop is then skipped, the entry is
    // still closed below, and the failure is reported there.
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size]);
    uint32_t got = 0;
    while (data && got < size) {
        // One call may deliver less than asked, so reading goes on until the buffer is full. 0
        // means the data ended early and a negative value is an error; both leave got short of
        // size.
        int read = unzReadCurrentFile(m_archive, data.get() + got, size - got);
        if (read <= 0) {
            break;
        }
        got += static_cast<uint32_t>(read);
    }
    // Closing checks the CRC once the whole file was read.
    int closed = unzCloseCurrentFile(m_archive);
    if (!data || got != size || closed != UNZ_OK) {
        DebugError("Zip package %s: %s could not be read whole (%u of %u bytes).", m_path.c_str(), name, got, size);
        return nullptr;
    }
    return data;
}

// The package owns the buffer, so the caller must not free it and may use it only while the cache
// entry lives. Null covers unknown names as well as entries ReadEntry refuses; neither is cached,
// so a later call tries again.
const uint8_t* CZipPackage::GetFileData(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    if (auto cached = m_cache.find(name); cached != m_cache.end()) {
        return cached->second.data.get();
    }
    if (m_archive == nullptr) {
        return nullptr;
    }
    auto position = m_index.find(FoldName(name));
    if (position == m_index.end()) {
        return nullptr;
    }
    CacheEntry entry;
    entry.data = ReadEntry(position->second, name, entry.info);
    if (!entry.data) {
        return nullptr;
    }
    // Moving the entry into the cache moves only the pointer to its data, not the bytes, so the
    // large buffer is not copied.
    return m_cache.emplace(name, std::move(entry)).first->second.data.get();
}

// Loads the whole file when it is not cached yet, so asking for the size first costs no second
// read. 0 stands for missing, empty and unreadable files alike.
uint32_t CZipPackage::GetFileSize(const char* name) {
    if (name == nullptr) {
        return 0;
    }
    if (auto cached = m_cache.find(name); cached != m_cache.end()) {
        return static_cast<uint32_t>(cached->second.info.uncompressedSize);
    }
    if (GetFileData(name) == nullptr) {
        return 0;
    }
    // The lookup cannot miss, because a non-null answer from GetFileData means the entry is in the
    // cache under this name. The cast loses nothing, as ReadEntry refuses sizes above the signed
    // 32-bit maximum.
    return static_cast<uint32_t>(m_cache.find(name)->second.info.uncompressedSize);
}

bool CZipPackageManager::QueryInterface(const CoreGuid& iid, void** out) {
    return AnswerInterface(iid, IID_IZipPackage, out);
}

// False also means that the path is already registered, not only that opening failed. A package
// enters the map only once it is open.
bool CZipPackageManager::AddPackage(const char* path) {
    if (path == nullptr || m_packages.count(path) != 0) {
        return false;
    }
    CoreRef<CZipPackage> package(new CZipPackage(path));
    if (!package->Open()) {
        return false; // the last reference goes with the holder and deletes the package
    }
    m_packages.emplace(path, std::move(package));
    return true;
}

// Drops the manager's own reference; a package a caller still holds from GetPackage lives on until
// that reference is released.
bool CZipPackageManager::RemovePackage(const char* path) {
    return path != nullptr && m_packages.erase(path) != 0;
}

IZipPackage* CZipPackageManager::GetPackage(const char* path, bool openIfMissing) {
    if (path == nullptr) {
        return nullptr;
    }
    if (auto found = m_packages.find(path); found != m_packages.end()) {
        // This reference belongs to the caller, who must release it. It keeps the package alive
        // even after RemovePackage.
        found->second->AddRef();
        return found->second.Get();
    }
    if (openIfMissing && AddPackage(path)) {
        // The package is in the map now, so this call finds it and takes the caller's reference;
        // passing false rules out further recursion.
        return GetPackage(path, false);
    }
    return nullptr;
}

bool CreateZipPackageManager(IZipPackageManager** out) {
    if (out == nullptr) {
        return false;
    }
    *out = nullptr;
    CoreRef<CZipPackageManager> manager(new CZipPackageManager());
    // Starts as null, so that a query that supplies nothing leaves the caller with a null manager.
    void* answer = nullptr;
    bool ok = manager->QueryInterface(IID_IZipPackage, &answer);
    *out = static_cast<IZipPackageManager*>(answer);
    return ok;
}

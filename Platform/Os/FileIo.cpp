// Whole-file reads and replace-on-commit writes.
#include "Platform/Os/FileIo.h"

#include "Platform/Os/Paths.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

bool ReadWholeFile(std::string_view path, std::string& out) {
    out.clear();
    FILE* file = OpenFile(path, "rb");
    if (file == nullptr) {
        return false;
    }
    // A regular file is read in one piece into a string of its size; whatever the size does not
    // cover (a file that grew, or one whose size is unknown) follows in chunks.
    struct stat st;
    if (::fstat(::fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        out.resize(static_cast<size_t>(st.st_size));
        out.resize(std::fread(out.data(), 1, out.size(), file));
    }
    char chunk[16384];
    size_t got;
    while (std::ferror(file) == 0 && (got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        out.append(chunk, got);
    }
    bool ok = std::ferror(file) == 0;
    std::fclose(file);
    if (!ok) {
        out.clear();
    }
    return ok;
}

AtomicFileWriter::AtomicFileWriter(std::string_view targetPath) : m_target(ResolvePath(targetPath)) {
    if (m_target.empty()) {
        return;
    }
    size_t slash = m_target.find_last_of('/');
    std::string name = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
    m_temp = CreateUniqueFile(FolderOfPath(m_target), "." + name + ".", ".tmp");
    if (m_temp.empty()) {
        return;
    }
    // A replaced file keeps its permissions; a new one is readable by all, writable by its owner.
    struct stat st;
    mode_t mode = ::stat(m_target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    ::chmod(m_temp.c_str(), mode);
    m_file = std::fopen(m_temp.c_str(), "wb");
    if (m_file == nullptr) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

AtomicFileWriter::~AtomicFileWriter() {
    Abandon();
}

bool AtomicFileWriter::Write(const void* data, size_t size) {
    if (m_file == nullptr) {
        m_failed = true;
        return false;
    }
    if (size != 0 && std::fwrite(data, 1, size, m_file) != size) {
        m_failed = true;
    }
    return !m_failed;
}

bool AtomicFileWriter::Commit() {
    if (m_file == nullptr) {
        return false;
    }
    bool ok = !m_failed && std::fflush(m_file) == 0 && std::ferror(m_file) == 0;
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    if (ok && ::rename(m_temp.c_str(), m_target.c_str()) == 0) {
        m_temp.clear();
        return true;
    }
    Abandon();
    return false;
}

void AtomicFileWriter::Abandon() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

bool WriteFileAtomically(std::string_view path, std::string_view bytes) {
    AtomicFileWriter writer(path);
    return writer.Write(bytes.data(), bytes.size()) && writer.Commit();
}

} // namespace os

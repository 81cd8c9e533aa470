// Whole-file reads and writes that replace a file only once the new content is complete: the
// bytes go to a temporary file beside the target, which is renamed over it after the last write.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace os {

// Reads the whole file into out; false (out emptied) when it cannot be opened or read.
bool ReadWholeFile(std::string_view path, std::string& out);

// Writes a file through a temporary beside it. Until Commit the target is untouched; a writer
// destroyed without a successful Commit removes its temporary file.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string_view targetPath);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False when the temporary file could not be made (a missing or read-only folder).
    bool IsOpen() const { return m_file != nullptr; }
    // The open temporary file, for callers that stream into it.
    FILE* File() const { return m_file; }
    // Appends bytes; a short write is remembered and makes Commit fail.
    bool Write(const void* data, size_t size);
    // Closes the temporary file and renames it over the target; true only when every write
    // succeeded and the rename did. On failure the target keeps its old content.
    bool Commit();
    // Gives up: the temporary file is removed and the target left as it was.
    void Abandon();

    const std::string& TargetPath() const { return m_target; }

private:
    std::string m_target;
    std::string m_temp;
    FILE* m_file = nullptr;
    bool m_failed = false;
};

// The whole content written through an AtomicFileWriter.
bool WriteFileAtomically(std::string_view path, std::string_view bytes);

} // namespace os

// Fixtures shared by the foundation tests: a temporary folder removed afterwards, and a capture of
// the debug log into a file of its own.
#pragma once

#include "Foundation/DebugLog.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "halvane-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!m_path.empty()) {
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    // Writes the bytes to a file in the folder and answers its path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(File(name), std::ios::binary);
        out << bytes;
        return File(name);
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string m_path;
};

// Sends the debug log to a file of the capture's own while it lives.
class LogCapture {
public:
    LogCapture() : m_previous(GetDebugFile()) { SetDebugFile(m_folder.File("debug.err").c_str()); }
    ~LogCapture() { SetDebugFile(m_previous.c_str()); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Text() const { return TempFolder::Read(m_folder.File("debug.err")); }
    bool Contains(const std::string& text) const { return Text().find(text) != std::string::npos; }
    void Clear() const { std::remove(m_folder.File("debug.err").c_str()); }

private:
    TempFolder m_folder;
    std::string m_previous;
};

// Test fixture helpers: a temporary folder, and the debug log pointed into it and read back.
#pragma once

#include "Foundation/DebugLog.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "halvane-test-XXXXXX").string();
        // mkdtemp replaces the X characters inside the buffer it is given, which is why pattern is
        // a changeable string. It returns null on failure.
        char* made = ::mkdtemp(pattern.data());
        m_path = made ? made : pattern;
    }
    ~TempFolder() {
        // With an error code remove_all reports failure without throwing; an exception leaving a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would delete the same folder a second time, while the other object still used it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(File(name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const { return ReadFile(File(name)); }

    // A file that is missing reads as empty text, the same as an empty file.
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

private:
    std::string m_path;
};

// Points the debug log at a fresh file for the life of the object.
class LogCapture {
public:
    LogCapture() : m_previous(GetDebugFile()) { SetDebugFile(m_folder.File("debug.err").c_str()); }
    // The log is pointed back before m_folder is destroyed, since members go after this body has
    // run. The log thus never names a file in a deleted folder.
    ~LogCapture() { SetDebugFile(m_previous.c_str()); }

    std::string Text() const { return m_folder.Read("debug.err"); }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(Text());
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    bool Contains(const std::string& fragment) const { return Text().find(fragment) != std::string::npos; }
    const TempFolder& Folder() const { return m_folder; }

private:
    TempFolder m_folder;
    std::string m_previous;
};

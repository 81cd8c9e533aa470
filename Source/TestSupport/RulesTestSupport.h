// Shared pieces of the rules tests: a fixture with a temporary user folder, recording hooks, the
// debug log captured, the working folder moved into a folder of the test's choosing, and a galaxy
// installed as the global one; plus helpers to write fixture files.
#pragma once

#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Foundation/StringTable.h"
#include "Core/GameTexts.h"
#include "Galaxy/Galaxy.h"
#include "TestSupport/ModelTestSupport.h"
#include "TestSupport/RecordingModelHooks.h"
#include "LogCapture.h"
#include "Rules/Tech.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace rulestest {

// Writes a file below a folder, making its folders.
inline std::string WriteFile(const std::string& folder, const std::string& name, const std::string& bytes) {
    std::filesystem::path full = std::filesystem::path(folder) / name;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
    return full.string();
}

// An XML rule file with the usual declaration.
inline std::string Xml(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\" ?>\n" + body;
}

// Moves the working folder for the life of the object.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder) : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(m_previous); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

// What the object's Save writes into a fresh buffer.
template <class T> std::vector<uint8_t> ImageOf(T& object) {
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    object.Save(buffer);
    return std::vector<uint8_t>(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
}

// The debug log's error lines.
inline std::vector<std::string> ErrorLines(const LogCapture& log) {
    std::vector<std::string> errors;
    for (const std::string& line : log.Lines()) {
        if (line.rfind("Debug Error:", 0) == 0) {
            errors.push_back(line);
        }
    }
    return errors;
}

class RulesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        hooks.baseGamePath = folder.Path() + "/nobase";
        hooks.modFolder = folder.Path() + "/mod";
        BeginModelTest(hooks.AsServices());
        RegisterDefaultAbilityTags();
        galaxy = std::make_unique<classGalaxy>();
        SetGalaxy(galaxy.get());
    }
    void TearDown() override {
        if (galaxy) {
            galaxy->KillGalaxy();
        }
        SetGalaxy(nullptr);
        galaxy.reset();
        EndModelTest();
    }

    TempFolder folder;
    LogCapture log;
    RecordingModelHooks hooks{folder.Path()};
    std::unique_ptr<classGalaxy> galaxy;
};

} // namespace rulestest

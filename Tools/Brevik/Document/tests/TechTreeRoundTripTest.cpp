// The game's own tech trees opened in the editor and saved again: the rules loader reads the same
// technologies from the saved file as from the original.
#include "BrevikDoc.h"
#include "EditorInstallFolder.h"
#include "TechTreeFile.h"

#include "Foundation/XmlParse.h"
#include "Rules/RuleFiles.h"
#include "Rules/TechParser.h"
#include "Rules/TechTree.h"
#include "TestSupport/RulesTestSupport.h"

#include <filesystem>

using namespace rulestest;

namespace {
// Opening and saving the game's own files should raise no warning, so each one fails the test with
// its text.
class SilentPrompt : public IEditorPrompt {
public:
    void Warn(const std::string& text, const std::string&) override { ADD_FAILURE() << text; }
    PromptAnswer Ask(const std::string&, const std::string&, bool) override { return PromptAnswer::No; }
};

class TechTreeRoundTrip : public RulesFixture {
protected:
    // Reads a file into the fixture's galaxy the way the game's rules loader does, as base
    // technologies or as a tree. Originals and saved copies go into the same galaxy.
    void ReadRuleFile(const std::string& path, bool technologies) {
        pugi::xml_document parser;
        ParseXmlFile(path, parser, XmlParseOption::RuleFiles, [&](pugi::xml_node node) {
            return technologies ? ReadTechnologyDocument(galaxy.get(), node) : ReadTechTreeDocument(galaxy.get(), node);
        });
    }
};

// Uses EXPECT throughout, so one run reports each field that differs. A field newly added to
// classTech is not covered until it is compared here.
void ExpectSameTechnology(const classTech& a, const classTech& b) {
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.displayName, b.displayName);
    EXPECT_EQ(a.description, b.description);
    EXPECT_EQ(a.details, b.details);
    EXPECT_EQ(a.category, b.category);
    EXPECT_EQ(a.recordKind, b.recordKind);
    EXPECT_EQ(a.group, b.group);
    EXPECT_EQ(a.model, b.model);
    EXPECT_EQ(a.cost, b.cost);
    EXPECT_EQ(a.aiValue, b.aiValue);
    EXPECT_EQ(a.abilities, b.abilities);
    EXPECT_EQ(a.alignment, b.alignment);
    EXPECT_EQ(a.canBeTraded, b.canBeTraded);
    EXPECT_EQ(a.canBeStolen, b.canBeStolen);
    EXPECT_EQ(a.canUseCreativeAbility, b.canUseCreativeAbility);
    EXPECT_EQ(a.willingnessToTrade, b.willingnessToTrade);
    EXPECT_EQ(a.prerequisites, b.prerequisites);
}
} // namespace

TEST_F(TechTreeRoundTrip, TheGamesTreesReadTheSameAfterASave) {
    const std::string basePath = BaseTechnologiesPath(HALVANE_SOURCE_DIR);
    SilentPrompt prompt;
    CBrevikDoc doc;
    // The base list comes first because a saved tree holds just what differs from it.
    ASSERT_TRUE(doc.LoadBaseTechs(basePath, prompt));
    ASSERT_FALSE(doc.BaseTechs().Records.empty());
    // The loader needs the base technologies too, to supply the values that the saved trees leave
    // out.
    ReadRuleFile(basePath, true);

    std::vector<std::pair<std::string, std::string>> pairs; // original and saved internal names
    const auto trees = std::filesystem::path(HALVANE_SOURCE_DIR) / "Content/Data/English/TechTrees";
    for (const auto& entry : std::filesystem::directory_iterator(trees)) {
        const std::string path = entry.path().string();
        ASSERT_TRUE(doc.LoadFromPath(path, prompt)) << path;
        const std::string name = doc.Tree().InternalName;
        ASSERT_FALSE(name.empty()) << path;
        // The copy gets its own internal name so that both trees can be looked up side by side in
        // one galaxy, such as "X" and "Saved_X".
        doc.Tree().InternalName = "Saved_" + name;
        // Starts the output as an empty file in a folder apart from the originals, so the save has
        // an existing folder to write to and the game's data stays untouched.
        const std::string out = WriteFile(folder.Path(), "Saved/" + entry.path().filename().string(), "");
        ASSERT_TRUE(doc.Save(out, prompt)) << path;

        // The editor reads back what it wrote.
        TechRecordList again;
        ASSERT_TRUE(ReadTechFile(again, out, TechFileKind::TechTree));
        EXPECT_EQ(again.InternalName, "Saved_" + name);

        ReadRuleFile(path, false);
        ReadRuleFile(out, false);
        pairs.emplace_back(name, "Saved_" + name);
    }
    // Guards against an empty or wrong folder, with which the loop would pass without having
    // compared anything.
    ASSERT_GE(pairs.size(), 10u);
    // Linked once, after the last tree is in and before the prerequisites are compared.
    galaxy->LinkTechnologies();
    for (const auto& [original, saved] : pairs) {
        SCOPED_TRACE(original);
        CTechTree* a = galaxy->FindTechTreeDef(original.c_str());
        CTechTree* b = galaxy->FindTechTreeDef(saved.c_str());
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->GetDisplayName(), b->GetDisplayName());
        // An ASSERT, because the loop uses one index for both trees and would run past the end of
        // a shorter copy.
        ASSERT_EQ(a->GetEntryCount(), b->GetEntryCount());
        for (int32_t i = 0; i < a->GetEntryCount(); ++i) {
            SCOPED_TRACE(a->GetEntry(i, true)->internalName);
            ExpectSameTechnology(*a->GetEntry(i, true), *b->GetEntry(i, true));
        }
    }
}

// High score files: every record of every matching file goes to the high score screen.
#include "Rules/HighScoreFiles.h"
#include "TestSupport/RulesTestSupport.h"

using namespace rulestest;

TEST(HighScoreFiles, EveryRecordGoesToTheScreen) {
    TempFolder folder;
    LogCapture log;
    RecordingModelHooks hooks(folder.Path());
    BeginModelTest(hooks.AsServices());
    // Two Game entries, but the one marked NoParse must be skipped, so a.xml adds one record and
    // b.xml the other of the two expected below.
    WriteFile(folder.Path(), "scores/a.xml",
              Xml("<Larkmoor><Game><Player>Ana</Player><Score>120</Score></Game>"
                  "<Game NoParse=\"1\"><Player>Skipped</Player></Game></Larkmoor>"));
    WriteFile(folder.Path(), "scores/b.xml", Xml("<Larkmoor><Game><Player>Bo</Player></Game></Larkmoor>"));
    // Lies outside the *.xml pattern, so its plain text must not be read as a score file.
    WriteFile(folder.Path(), "scores/c.txt", "not a score file");

    ReadHighScoreFiles(folder.Path() + "/scores/*.xml"); // no galaxy: nothing is read
    EXPECT_TRUE(hooks.CallsNamed("PassHighScoreRecord").empty());

    classGalaxy galaxy;
    SetGalaxy(&galaxy);
    ReadHighScoreFiles(folder.Path() + "/scores/*.xml");
    auto records = hooks.CallsNamed("PassHighScoreRecord");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, "Player=Ana;Score=120;");
    EXPECT_EQ(records[1].text, "Player=Bo;");
    galaxy.KillGalaxy();
    // Cleared before the local galaxy goes out of scope, so the global pointer does not outlive
    // it.
    SetGalaxy(nullptr);
    EndModelTest();
}

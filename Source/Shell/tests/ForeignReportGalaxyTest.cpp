// The whole foreign report on a small galaxy: the intelligence phrase with its placeholders, the
// relations block placed once, the lines without ships or colonies, the technology list under
// its view limit and the report of a missing or dead civilization.
#include "TestSupport/CivTestSupport.h"

#include "Core/GameTexts.h"
#include "Foundation/RuntimeRandom.h"
#include "Foundation/StringTable.h"
#include "Rules/Topics.h"
#include "Shell/ForeignReport.h"
#include "Shell/ShellState.h"

#include <pugixml.hpp>

#include <string>

namespace {

// Builds reports about one civilization for another and compares the finished text. Phrase fills
// the global topics with a single wording, and BuildForeignReport replaces its placeholders with
// the target's data and the texts set in SetUp, writing into the caller's string.
// BuildForeignTechList is tested on its own, with technologies whose costs lie around the limits.
// TearDown empties the topics, which are shared by the whole program.
class ForeignReportGalaxyTest : public CivTest {
protected:
    void SetUp() override {
        CivTest::SetUp();
        ResetShellState();
        StringTable& s = GameStrings();
        s.SetString("ForeignReportWnd", "RelationsStatus", "Relations:");
        s.SetString("ForeignReportWnd", "Factors", "Factors:");
        s.SetString("ForeignPolicy", "Esp_InfoError", "(unknown)");
        s.SetString("SetupStrings", "And", "and");
        s.SetString("SetupStrings", "NoTechsKnown", "nothing");
        observer = &Civ(0, "Zeriru");
        target = &Civ(1, "Orrin");
        target->description = "Proud traders.";
        target->raceLeader = "Vel";
    }
    void TearDown() override {
        ClearGameTopics();
        ResetShellState();
        CivTest::TearDown();
    }
    // Every intelligence level and morality band says the same phrase.
    void Phrase(const std::string& text) {
        // A test may call this more than once; clearing first leaves only the newest wording to be
        // found.
        ClearGameTopics();
        std::string xml = "<Topics>";
        // Five levels by three bands make 15 equal phrases, so a test need not set up espionage or
        // morality.
        for (int32_t level = 0; level <= 4; ++level) {
            xml += "<Topic Name=\"Foreign_Descriptions_Esp" + std::to_string(level) + "\">";
            for (int32_t band = 0; band < 3; ++band) {
                // The text goes into the XML unescaped, so it must not hold characters such as <
                // or &.
                xml += "<Phrase Morality=\"" + std::to_string(band) + "\"><Text>" + text + "</Text></Phrase>";
            }
            xml += "</Topic>";
        }
        xml += "</Topics>";
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(xml.c_str()));
        LoadTopics(GameTopics(), document);
    }
    static size_t Occurrences(const std::string& text, const std::string& part) {
        size_t count = 0;
        // Goes on one character after each hit, so overlapping matches count too: "aa" is found
        // twice in "aaa".
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++count;
        }
        return count;
    }

    classCivilization* observer = nullptr;
    classCivilization* target = nullptr;
};

TEST_F(ForeignReportGalaxyTest, TheRelationsStandOnceAfterTheDescription) {
    // The description brings the relations block with it, so the [RaceRelations] that follows must
    // add nothing; the count of 1 below checks that.
    Phrase("[RaceDescription] [RaceRelations]The [TheirEmpireName] of [TheirLeaderName]. [LowShipInfo]");
    std::string report;
    BuildForeignReport(target, observer, report);
    // Searching backwards from position 0 can only match at the very start, so this means "begins
    // with".
    EXPECT_EQ(report.rfind("Proud traders.\n\nRelations:", 0), 0u) << report;
    EXPECT_EQ(Occurrences(report, "Relations:"), 1u) << report;
    // "(unknown)" is the Esp_InfoError text, which stands in for [LowShipInfo] when there are no
    // ships to tell of.
    EXPECT_NE(report.find("\nThe Orrin of Vel. (unknown)"), std::string::npos) << report;
    EXPECT_EQ(report.find('['), std::string::npos) << report;

    // Without a description placeholder the relations block stands where the phrase puts it.
    Phrase("Intro. [RaceRelations]");
    // The string still holds the first report; the missing "Proud traders." shows that it is
    // replaced, not added to.
    BuildForeignReport(target, observer, report);
    EXPECT_EQ(report.rfind("Intro. Relations:", 0), 0u) << report;
    EXPECT_EQ(report.find("Proud traders."), std::string::npos);
}

// Reading the report picks among the phrase's alternatives with the interface's generator: opening
// the screen never moves the game's own stream.
TEST_F(ForeignReportGalaxyTest, ReadingTheReportDrawsNothingFromTheGamesStream) {
    // The # signs separate three alternatives, so each build has a choice to make.
    Phrase("First.#Second.#Third.");
    const uint32_t before = GetRandomStreamState(RandomStream::Main);
    std::string report;
    for (int32_t i = 0; i < 4; ++i) {
        BuildForeignReport(target, observer, report);
    }
    EXPECT_EQ(GetRandomStreamState(RandomStream::Main), before);
    // Each alternative ends in a full stop, so this holds whichever was picked.
    EXPECT_NE(report.find('.'), std::string::npos) << report;
}

TEST_F(ForeignReportGalaxyTest, NamesHoldingPlaceholdersStayAsTheyAre) {
    Phrase("[TheirEmpireName] / [TheirLeaderName]");
    // Text already filled in must not be searched again or used as a format. A second pass over
    // the placeholders would give "Vel%s / Vel".
    target->displayName = "[TheirLeaderName]%s";
    std::string report;
    BuildForeignReport(target, observer, report);
    EXPECT_EQ(report, "[TheirLeaderName]%s / Vel");
}

TEST_F(ForeignReportGalaxyTest, MissingOrDeadCivilizationsClearTheReport) {
    Phrase("Text");
    // Filled beforehand, so that an empty string shows the report was cleared and not just left
    // alone.
    std::string report = "old";
    BuildForeignReport(nullptr, observer, report);
    EXPECT_TRUE(report.empty());
    report = "old";
    BuildForeignReport(target, nullptr, report);
    EXPECT_TRUE(report.empty());
    report = "old";
    target->dead = 1;
    BuildForeignReport(target, observer, report);
    EXPECT_TRUE(report.empty());
}

TEST_F(ForeignReportGalaxyTest, TechListKeepsTheKnownTechsUnderTheLimit) {
    Tech("Root", 5000);
    const int32_t lasers = Tech("Lasers", 100).id;
    const int32_t shields = Tech("Shields", 300).id;
    const int32_t drives = Tech("Drives", 500).id;
    const int32_t gates = Tech("Gates", 900).id;
    UseTree(*observer);
    UseTree(*target);
    // Root is known but costs 5000, over the limit of 600, which leaves the list empty and gives
    // the "nothing" text.
    EXPECT_EQ(BuildForeignTechList(*target, *observer, 600), "nothing");
    target->MarkTechKnown(lasers);
    EXPECT_EQ(BuildForeignTechList(*target, *observer, 600), "Lasers");
    target->MarkTechKnown(shields);
    target->MarkTechKnown(drives);
    target->MarkTechKnown(gates);
    // The limit itself is excluded: Shields costs exactly 300 and is left out.
    EXPECT_EQ(BuildForeignTechList(*target, *observer, 300), "Lasers");
    // 100, 300 and 500 lie under 600, while Gates at 900 does not. The last name is joined with
    // the "and" text.
    EXPECT_EQ(BuildForeignTechList(*target, *observer, 600), "Lasers, Shields, and Drives");
    // The root technology is always known: the widest limit shows it too.
    EXPECT_EQ(BuildForeignTechList(*target, *observer, 99999), "Root, Lasers, Shields, Drives, and Gates");
}

} // namespace

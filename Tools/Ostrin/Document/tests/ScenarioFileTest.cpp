// The scenario file as the scenario editor reads and writes it: the bytes of a new scenario, the
// readings of the file's cases (old files, defaults, damaged values), what a save keeps of the old
// file, and the document's save and range checks.
#include "OstrinDoc.h"
#include "ScenarioFile.h"

#include "KilledWrites.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {
// Stands in for the message boxes: warnings are kept as "caption: text" in the order they come, so
// a test can compare them word for word, and any question is answered No without being recorded.
class RecordingScenarioPrompt : public IEditorPrompt {
public:
    void Warn(const std::string& text, const std::string& caption) override {
        warnings.push_back(caption + ": " + text);
    }
    PromptAnswer Ask(const std::string&, const std::string&, bool) override { return PromptAnswer::No; }
    std::vector<std::string> warnings;
};

// Uses EXPECT_TRUE because a fatal ASSERT cannot be used in a function that returns a value. After
// a refused write the test is marked as failed but goes on with whatever text there is.
std::string WrittenOver(const std::string& existing, const ScenarioData& data) {
    std::string text;
    EXPECT_TRUE(BuildScenarioText(existing, data, text));
    return text;
}

// Starts from empty text, so what is read back can come only from the keys the writer put there.
ScenarioData RoundTrip(const ScenarioData& data) {
    return ReadScenarioText(WrittenOver("", data));
}
} // namespace

TEST(ScenarioFile, NewScenarioIsWrittenAsTheGoldenFile) {
    const std::string golden =
        TempFolder::ReadFile(std::string(HALVANE_SOURCE_DIR) + "/Tools/Ostrin/Document/tests/NewScenario.xr2scenario");
    // Stops here on an empty golden text, which would otherwise show up only as one huge
    // difference below.
    ASSERT_FALSE(golden.empty());
    // The whole text is compared first; the smaller checks after it show which part has moved. A
    // call of rfind with position 0 can match only at the very start, so it serves as a "starts
    // with" test.
    const std::string text = WrittenOver("", NewScenarioData());
    EXPECT_EQ(text, golden);
    // INFO first with Version, then the TEAM keys slot by slot.
    EXPECT_EQ(text.rfind("[INFO]\nVersion=2\nDescription=\n", 0), 0u);
    EXPECT_NE(text.find("[TEAM]\nVeduza=0\nTeamName1=\nDividez=0\nTeamName2=\n"), std::string::npos);
    EXPECT_NE(text.find("[Veduza]\nVeduza=0\n"), std::string::npos);
    // Permanent war is -1 in the file, while an ordinary new relation is 0, as in the line before.
    EXPECT_NE(text.find("[KeshVarins]\nVeduza=-1\n"), std::string::npos);
}

TEST(ScenarioFile, NewScenarioReadsBackWithItsValues) {
    const ScenarioData fresh = NewScenarioData();
    const ScenarioData read = RoundTrip(fresh);
    EXPECT_EQ(read.Universe, fresh.Universe);
    EXPECT_TRUE(read.Rules.DisableMinor);
    EXPECT_FALSE(read.Rules.FundsGiven);
    EXPECT_EQ(read.Morality, fresh.Morality);
    EXPECT_EQ(read.Intelligence, fresh.Intelligence);
    for (size_t s = 0; s < kScenarioRaceSlots; ++s) {
        for (size_t t = 0; t < kScenarioRaceSlots; ++t) {
            // KeshVarins is at permanent war in both directions, its relation to itself included;
            // the other pairs start at index 0. With fourteen slots that makes 27 of the 196
            // cells.
            const bool kesh = s == kScenarioKeshVarinsSlot || t == kScenarioKeshVarinsSlot;
            EXPECT_EQ(read.Teams.Relation[s][t], kesh ? kPermanentWarIndex : 0) << s << " " << t;
        }
    }
}

// Each case is a small file text and a check of what was read from it. Texts without a Version key
// are read as version 1, so cases about the present format begin with Version=2 wherever the
// difference matters.
TEST(ScenarioFile, ReadingsOfTheFilesCases) {
    struct Case {
        const char* name;
        const char* text;
        std::function<void(const ScenarioData&)> check;
    };
    const std::vector<Case> cases = {
        {"no UNIVERSE reads every slider at 0, no DisableMinor reads clear", "[INFO]\nVersion=2\n",
         [](const ScenarioData& d) {
             for (int32_t value : d.Universe) {
                 EXPECT_EQ(value, 0);
             }
             EXPECT_FALSE(d.Rules.DisableMinor);
         }},
        {"StartingFunds missing is not given", "[INFO]\nVersion=2\n",
         [](const ScenarioData& d) { EXPECT_FALSE(d.Rules.FundsGiven); }},
        {"StartingFunds -1 is not given", "[RULES]\nStartingFunds=-1\n",
         [](const ScenarioData& d) {
             EXPECT_FALSE(d.Rules.FundsGiven);
             // The -1 is not kept as an amount: the funds read as 0, and only FundsGiven tells
             // this case from a real 0.
             EXPECT_EQ(d.Rules.StartingFunds, 0);
         }},
        {"StartingFunds 0 is given", "[RULES]\nStartingFunds=0\n",
         [](const ScenarioData& d) {
             EXPECT_TRUE(d.Rules.FundsGiven);
             EXPECT_EQ(d.Rules.StartingFunds, 0);
         }},
        {"version 1: Human intelligence 7 is Incredible", "[INTELLIGENCE]\nHuman=7\nDividez=0\n",
         [](const ScenarioData& d) {
             // Version 1 had a shorter scale, 0 to 7, and its values are converted: 7 becomes 9, 0
             // stays 0, and the old default 3 becomes 4.
             EXPECT_EQ(d.Intelligence[0], 9);
             EXPECT_EQ(d.Intelligence[1], 0);
             EXPECT_EQ(d.Intelligence[2], 4); // default 3 on the old scale
         }},
        {"version 1: intelligence outside 0-7 reads as the default", "[INTELLIGENCE]\nHuman=12\nVorev=-3\n",
         [](const ScenarioData& d) {
             // 12 and -3 are not on the old scale, so both read as the old default 3, which is 4
             // after conversion.
             EXPECT_EQ(d.Intelligence[0], 4);
             EXPECT_EQ(d.Intelligence[7], 4);
         }},
        {"version 1: Human keys, Name%d, Velocity, star",
         "[TEAM]\nHuman=3\nName1=Red\nTeamName1=ignored\n[ACTIVE]\nHuman=1\n[Human]\nHuman=0\nDividez=9\n"
         "[Dividez]\nHuman=-1\n[UNIVERSE]\nVelocity=70\nShipSpeed=10\n"
         "[EVENT]\ncount=1\n[EVENT0]\ntype=0\nrace=2\nstar=Cinder\nplanet=Other\noutcome=1\n",
         [](const ScenarioData& d) {
             // Human is the old key of slot 0, as a key and as a section name. Where old and new
             // names stand side by side the old one wins in version 1: Name1 over TeamName1,
             // Velocity over ShipSpeed, and star over planet.
             EXPECT_EQ(d.Teams.Team[0], 3);
             EXPECT_TRUE(d.Teams.Active[0]);
             EXPECT_EQ(d.Teams.Names[0], "Red");
             // Relation holds an index and not the file's number: 9 in the file is index 10, and
             // -1 is kPermanentWarIndex.
             EXPECT_EQ(d.Teams.Relation[0][1], 10);
             EXPECT_EQ(d.Teams.Relation[1][0], kPermanentWarIndex);
             EXPECT_EQ(d.Universe[kSliderShipSpeed], 70);
             ASSERT_EQ(d.Events.size(), 1u);
             EXPECT_EQ(d.Events[0].Planet, "Cinder");
         }},
        {"version 1: the shared lists go to all fourteen slots",
         "[TECHNOLOGY]\nStarting=2\nStarting0=Lasers\nStarting1=Shields\nRestricted=1\nRestricted0=\n",
         [](const ScenarioData& d) {
             for (const ScenarioTechLists& lists : d.Techs) {
                 ASSERT_EQ(lists.Starting.size(), 2u);
                 EXPECT_EQ(lists.Starting[1].ID, "Shields");
                 EXPECT_TRUE(lists.Restricted.empty()); // an empty identifier is skipped
             }
         }},
        {"names without regard to case; the first key of a name wins",
         "[info]\nversion=2\ntitle=Lower\n[Info]\nTitle=Second\n[agents]\nVODO=12\n",
         [](const ScenarioData& d) {
             // [info] and [Info] count as the same section, so the Title in the second one comes
             // too late.
             EXPECT_EQ(d.Info.Title, "Lower");
             EXPECT_EQ(d.Agents[6], 12);
         }},
        {"a missing or unknown event type is left out, never a copy of another",
         "[INFO]\nVersion=2\n[EVENT]\ncount=4\n[EVENT0]\ntype=1\nrace=3\n[EVENT1]\nrace=5\n[EVENT2]\ntype=8\n"
         "[EVENT3]\ntype=5\nteamNum=8\noutcome=1\n",
         [](const ScenarioData& d) {
             // EVENT1 has no type and EVENT2 has type 8, one past the last kind. Both are left out
             // and the list closes up, so EVENT3 is found at position 1.
             ASSERT_EQ(d.Events.size(), 2u);
             EXPECT_EQ(d.Events[0].Kind, kWinLoseRaceElimination);
             EXPECT_EQ(d.Events[1].Kind, kWinLoseTeamElimination);
             EXPECT_EQ(d.Events[1].Team, 8);
         }},
        {"counts past the cap are read up to it",
         "[INFO]\nVersion=2\n[EVENT]\ncount=2147483647\n"
         "[TECHNOLOGY]\nVodo_Starting=2000000000\nVodo_Starting0=Lasers\n",
         [](const ScenarioData& d) {
             // No event section exists behind the huge count, so the list stays empty instead of
             // being filled with blank events.
             EXPECT_TRUE(d.Events.empty());
             // Likewise only the one entry present is taken, although the count promises two
             // thousand million.
             ASSERT_EQ(d.Techs[6].Starting.size(), 1u);
         }},
        {"a description is read before the sentence is used",
         "[INFO]\nVersion=2\n[EVENT]\ncount=1\n[EVENT0]\ntype=6\nplanet=Ash\noutcome=0\ndescription=Keep Ash alive\n",
         [](const ScenarioData& d) {
             ASSERT_EQ(d.Events.size(), 1u);
             EXPECT_EQ(d.Events[0].ListText(), "Keep Ash alive");
             EXPECT_EQ(d.Events[0].Describe(), "If Ash's star is destroyed then Defeat.");
         }},
        {"values outside their lists are kept",
         "[INFO]\nVersion=2\nPlayerRace=40\n[TEAM]\nVodo=12\n[Vodo]\nZerar=42\n[MORALITY]\nRuv=9\n"
         "[EVENT]\ncount=1\n[EVENT0]\ntype=2\nrace=77\noutcome=5\nrelation=-4\nop=3\n",
         [](const ScenarioData& d) {
             EXPECT_EQ(d.Info.PlayerRace, 40);
             EXPECT_EQ(d.Teams.Team[6], 12);
             // Compared by the file's value, because 42 is none of the ordinary relations and its
             // index is an inner matter of the table.
             EXPECT_EQ(RelationValueOfIndex(d.Teams.Relation[6][11]), 42);
             EXPECT_EQ(d.Morality[5], 9);
             ASSERT_EQ(d.Events.size(), 1u);
             // Each number outside its list appears in brackets, so a damaged event can still be
             // told apart in the list.
             EXPECT_EQ(d.Events[0].Describe(), "If relations with [77] are [3] than [-4] then [5].");
         }},
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure below it. A fatal ASSERT inside a check leaves only
        // that lambda, so the remaining cases still run.
        SCOPED_TRACE(c.name);
        c.check(ReadScenarioText(c.text));
    }
}

// Checks both halves apart: first the written text, key by key, then the values read from it. A
// mistake that the writer and the reader share would pass a mere round trip.
TEST(ScenarioFile, ValuesRoundTripThroughTheFile) {
    ScenarioData data = NewScenarioData();
    data.Info.Description = "First line\r\nSecond line";
    data.Info.Title = "Ember";
    data.Info.PlayerRace = 6;
    // Funds of 0 that are given must differ in the file from funds not given, hence the flag
    // together with a zero.
    data.Rules.FundsGiven = true;
    data.Rules.StartingFunds = 0;
    // Both directions are set, since the table holds each as a cell of its own.
    data.Teams.Relation[0][1] = data.Teams.Relation[1][0] = kPermanentWarIndex;
    data.Teams.Names[10] = "Only from a file";
    // 1000 is the highest number of agents that a document save accepts without a warning.
    data.Agents[3] = 1000;
    CWinLoseEvent tile(kWinLoseShipTile);
    tile.Race = 2;
    tile.X = 17;
    // A negative tile shows that coordinates are written and read with their sign.
    tile.Y = -4;
    tile.Outcome = 1;
    data.Events.push_back(tile);
    CWinLoseEvent relation(kWinLoseRelations);
    relation.Race = 1;
    relation.Relation = 9;
    relation.Comparison = 1;
    data.Events.push_back(relation);
    CWinLoseEvent agents(kWinLoseAgents);
    agents.Race = 0;
    agents.AgentIndex = 3;
    agents.Planet = "Home";
    data.Events.push_back(agents);
    CWinLoseEvent team(kWinLoseTeamElimination);
    team.Team = 8;
    data.Events.push_back(team);
    // Shields and Warp have no display name, which shows that the file's entries come from the
    // identifier.
    data.Techs[4].Starting = {{"Lasers", "Lasers"}, {"Shields", ""}};
    data.Techs[4].Restricted = {{"Warp", ""}};

    const std::string text = WrittenOver("", data);
    EXPECT_NE(text.find("Description=First line|Second line\n"), std::string::npos);
    EXPECT_NE(text.find("StartingFunds=0\n"), std::string::npos);
    EXPECT_NE(text.find("[Veduza]\nVeduza=0\nDividez=-1\n"), std::string::npos);
    // An event writes the keys of its own kind: the ship tile has tileX and tileY, while the team
    // event further down has teamNum and no race.
    EXPECT_NE(text.find("[EVENT0]\ntype=7\nrace=2\noutcome=1\ntileX=17\ntileY=-4\ndescription=\n"), std::string::npos);
    EXPECT_NE(text.find("[EVENT1]\ntype=2\nrace=1\noutcome=0\nrelation=9\nop=1\n"), std::string::npos);
    // AgentIndex 3 is written as agents=4: the file holds the number of agents, the record its
    // position in a list from 0.
    EXPECT_NE(text.find("[EVENT2]\ntype=3\nrace=0\noutcome=0\nagents=4\nplanet=Home\n"), std::string::npos);
    EXPECT_NE(text.find("[EVENT3]\ntype=5\nteamNum=8\noutcome=0\n"), std::string::npos);
    EXPECT_NE(text.find("Zuzeza_Starting=2\nZuzeza_Starting0=Lasers\nZuzeza_Starting1=Shields\n"
                        "Zuzeza_Restricted=1\nZuzeza_Restricted0=Warp\n"),
              std::string::npos);
    EXPECT_EQ(relation.Describe(), "If relations with Dividez are Higher than Ally then Defeat.");
    EXPECT_EQ(agents.Describe(), "If Veduza have 4 agents on Home then Defeat");
    EXPECT_EQ(team.Describe(), "If Team 8 is eliminated then Defeat.");

    const ScenarioData read = ReadScenarioText(text);
    // The "|" in the file has become a carriage return and line feed again.
    EXPECT_EQ(read.Info.Description, data.Info.Description);
    EXPECT_EQ(read.Info.PlayerRace, 6);
    EXPECT_TRUE(read.Rules.FundsGiven);
    EXPECT_EQ(read.Teams.Relation, data.Teams.Relation);
    EXPECT_EQ(read.Teams.Names, data.Teams.Names);
    EXPECT_EQ(read.Agents, data.Agents);
    // Compares every field of each event, so fields that a kind does not write must come back as
    // the constructor sets them, such as Race -1 in the team event.
    EXPECT_EQ(read.Events, data.Events);
    EXPECT_EQ(read.Techs[4].Starting.size(), 2u);
    EXPECT_EQ(read.Techs[4].Starting[0].ID, "Lasers");
    EXPECT_EQ(read.Techs[4].Restricted[0].ID, "Warp");
}

// A file the editor wrote, cut at any line end (so that it still reads as whole INI), is read as far
// as it goes and says it was cut short, naming what it lacks; the whole file and a hand-written
// file of its own order say nothing of the kind.
TEST(ScenarioFile, AFileCutAtALineEndIsReadAsFarAsItGoesAndSaysSo) {
    ScenarioData data = NewScenarioData();
    data.Info.Title = "Ember";
    data.Info.PlayerRace = 3;
    data.Rules.AllianceVictory = true;
    CWinLoseEvent tile(kWinLoseShipTile);
    tile.Race = 2;
    tile.X = 17;
    data.Events.push_back(tile);
    CWinLoseEvent team(kWinLoseTeamElimination);
    team.Team = 2;
    data.Events.push_back(team);
    data.Techs[4].Starting = {{"Lasers", ""}, {"Shields", ""}};
    const std::string text = WrittenOver("", data);
    auto saysCut = [](const std::vector<std::string>& warnings) {
        return std::any_of(warnings.begin(), warnings.end(),
                           [](const std::string& w) { return w.find("cut short") != std::string::npos; });
    };
    std::vector<std::string> warnings;
    ReadScenarioText(text, &warnings);
    // The message is built only when the check fails, so warnings[0] is not read from an empty
    // list.
    EXPECT_TRUE(warnings.empty()) << warnings[0];
    // The line ends of the file: the first and last sections' every one, and every seventh between.
    std::vector<size_t> ends;
    // The last line end is left out, because a cut there is the whole file. The search needs the
    // text to end in a line feed: otherwise find returns npos, npos + 1 wraps to 0 and the loop
    // starts over.
    for (size_t end = text.find('\n'); end + 1 < text.size(); end = text.find('\n', end + 1)) {
        ends.push_back(end);
    }
    size_t cuts = 0;
    for (size_t line = 0; line < ends.size(); ++line) {
        // Takes positions 0 to 14, the last 24, and multiples of 7 between them. With 310 line
        // ends, 20 is skipped, 21 is checked, and from 286 on each one is.
        if (line > 14 && line + 24 < ends.size() && line % 7 != 0) {
            continue;
        }
        const size_t end = ends[line];
        // Keeps the line feed, so the last line is whole and nothing but the missing rest can
        // reveal the cut.
        const std::string cut = text.substr(0, end + 1);
        warnings.clear();
        const ScenarioData read = ReadScenarioText(cut, &warnings);
        ++cuts;
        // The message shows the last line kept. For the very first line rfind finds nothing, and
        // npos + 1 is 0, the start of the text.
        EXPECT_TRUE(saysCut(warnings)) << "cut after: " << cut.substr(cut.rfind('\n', end - 1) + 1);
        // What was read stays.
        if (cut.find("PlayerRace=") != std::string::npos) {
            EXPECT_EQ(read.Info.PlayerRace, 3);
        }
        if (cut.find("AllianceVictory=") != std::string::npos) {
            EXPECT_TRUE(read.Rules.AllianceVictory);
        }
    }
    // These two floors keep the test from passing on a short text or on a loop that skipped nearly
    // everything.
    EXPECT_GT(ends.size(), 300u);
    EXPECT_GT(cuts, 80u);
    // One cut, told word for word: inside RULES, after its first key.
    warnings.clear();
    // Cuts just before MinorColonize, so DisableMinor is the last key left in RULES.
    ReadScenarioText(text.substr(0, text.find("MinorColonize=")), &warnings);
    ASSERT_EQ(warnings.size(), 1u);
    // Four missing keys are named and the rest are counted, so "6 more" means ten in all. Sections
    // that are wholly absent are listed apart from the one that was cut.
    EXPECT_EQ(warnings[0], "The file ends early, as if cut short after [RULES] DisableMinor: [RULES] lacks "
                           "MinorColonize, MinorInvade, DisableRange, DisableEspionage and 6 more; [TECHNOLOGY] and "
                           "[EVENT] are missing. What it lacks reads as the defaults; a save writes the scenario "
                           "whole.");
    // Hand-written files keep their own order and their own gaps: no word of a cut.
    for (const char* written :
         {"[INFO]\nVersion=2\nTitle=Gate\nPlayerRace=1\n\n[ACTIVE]\nDividez=1\n", "[INFO]\nTitle=Old\n"}) {
        warnings.clear();
        ReadScenarioText(written, &warnings);
        EXPECT_FALSE(saysCut(warnings)) << written;
    }
}

// A text value holding a lone carriage return or line feed (a file edited by hand, or damaged) reads
// as a line break, as "|" does, so that it is written back and reads again the same.
TEST(ScenarioFile, ALoneLineBreakInATextReadsAsALineBreakAndRoundTrips) {
    // The title's carriage return is followed by a NUL byte, as in the damaged file the fuzzer found.
    std::string text = "[INFO]\nVersion=2\nTitle=Cinder\r";
    // Appended as a single character, because a string literal appended as a C string would end at
    // the zero byte.
    text += '\0';
    text += "ollow\nDescription=One\r\rTwo|Three\n";
    const ScenarioData read = ReadScenarioText(text);
    // Compares six letters and the two characters of the break, which is eight; the zero byte and
    // what follows it are left out of the comparison.
    EXPECT_EQ(read.Info.Title.substr(0, 8), "Cinder\r\n");
    // Two carriage returns in a row are two breaks and not one, so the empty line between One and
    // Two survives.
    EXPECT_EQ(read.Info.Description, "One\r\n\r\nTwo\r\nThree");
    std::string written;
    // The title may hold a line break and still be written, unlike a team name, for which
    // BuildScenarioText returns false.
    ASSERT_TRUE(BuildScenarioText("", read, written));
    const ScenarioData again = ReadScenarioText(written);
    EXPECT_EQ(again.Info.Title, read.Info.Title);
    EXPECT_EQ(again.Info.Description, read.Info.Description);
}

TEST(ScenarioFile, ASaveKeepsWhatTheEditorDoesNotWrite) {
    // Mixes what a save must leave alone, such as the comment line and the [Notes] section, with
    // sections that it writes itself.
    const std::string old = "; made by hand\n[RULES]\nConquest=0\nAscensionPointsToWin=250\nDisableMinor=0\n"
                            "[EVENT]\ncount=3\n[EVENT0]\ntype=1\n[EVENT1]\ntype=1\n[EVENT2]\ntype=6\nplanet=Ash\n"
                            "[TECHNOLOGY]\nVodo_Starting=3\nVodo_Starting2=Stale\n[Notes]\nkept=yes\n";
    ScenarioData data = ReadScenarioText(old);
    ASSERT_EQ(data.Events.size(), 3u);
    // Fewer events than the old file has, so two of its event sections are no longer counted.
    data.Events.resize(1);
    const std::string text = WrittenOver(old, data);
    // Keys already in the file keep their place and order, so the old beginning is still there
    // byte for byte.
    EXPECT_EQ(text.rfind("; made by hand\n[RULES]\nConquest=0\nAscensionPointsToWin=250\nDisableMinor=0\n", 0), 0u);
    EXPECT_NE(text.find("[EVENT]\ncount=1\n"), std::string::npos);
    // The surplus event sections stay and no reader takes them.
    EXPECT_NE(text.find("[EVENT2]\ntype=6\nplanet=Ash\n"), std::string::npos);
    // Only count=1 decides how many events are read, whatever sections remain behind it.
    EXPECT_EQ(ReadScenarioText(text).Events.size(), 1u);
    // The technologies are written whole: the stale entry is gone.
    EXPECT_EQ(text.find("Stale"), std::string::npos);
    EXPECT_NE(text.find("[Notes]\nkept=yes\n"), std::string::npos);
    // Saved again without change: the same bytes.
    EXPECT_EQ(WrittenOver(text, ReadScenarioText(text)), text);
}

TEST(ScenarioFile, AnOldFilesSharedListsAreSavedUnderEveryRace) {
    const std::string old = "[TECHNOLOGY]\nStarting=2\nStarting0=Lasers\nStarting1=Shields\n";
    // The old text has no Version and is read by the version 1 rules, so the shared lists reach
    // the slots before the save.
    const std::string text = WrittenOver(old, ReadScenarioText(old));
    // The shared keys go with the section; each race has its own list now.
    EXPECT_EQ(text.find("\nStarting0=Lasers"), std::string::npos);
    for (int32_t slot = 0; slot < kScenarioRaceSlots; ++slot) {
        const std::string key = ScenarioRaceKey(slot);
        EXPECT_NE(text.find(key + "_Starting=2\n" + key + "_Starting0=Lasers\n" + key + "_Starting1=Shields\n"),
                  std::string::npos)
            << key;
    }
    // The result is read by the present rules and the old text by those of version 1, yet both
    // must give equal lists.
    EXPECT_EQ(ReadScenarioText(text).Techs, ReadScenarioText(old).Techs);
}

TEST(ScenarioFile, SentencesAreBoundedAndOneLineValuesRefuseLineBreaks) {
    CWinLoseEvent event(kWinLosePlanetOwnership);
    event.Race = 0;
    // The full sentence would be 14 + 600 + 12 = 626 characters, so the cut to 259 falls inside
    // the planet's name and the outcome is lost.
    event.Planet = std::string(600, 'x');
    EXPECT_EQ(event.Describe().size(), kMaxEventTextChars);
    EXPECT_EQ(event.Describe().rfind("If Veduza own xxx", 0), 0u);

    ScenarioData data = NewScenarioData();
    // A line feed alone is enough for the refusal; it need not be a full carriage return and line
    // feed.
    data.Teams.Names[0] = "Two\nlines";
    std::string text;
    EXPECT_FALSE(BuildScenarioText("", data, text));
}

TEST(ScenarioDocument, SaveReportsFailureAndKeepsTheFlagAndTheOldFile) {
    TempFolder folder;
    LogCapture log;
    RecordingScenarioPrompt prompt;
    COstrinDoc doc;
    // Set by hand, so that a failed save which cleared the flag would be noticed.
    doc.SetModifiedFlag();
    // A folder in the file's place: the old "file" cannot be read, so nothing is written.
    std::filesystem::create_directory(folder.File("Taken.xr2scenario"));
    EXPECT_FALSE(doc.Save(folder.File("Taken.xr2scenario"), prompt));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(prompt.warnings.size(), 1u);
    EXPECT_NE(prompt.warnings[0].find("Failed to save"), std::string::npos);
    // The parent folder does not exist, so here there is no old file to read and it is the writing
    // that fails.
    EXPECT_FALSE(doc.Save(folder.File("missing/None.xr2scenario"), prompt));
    EXPECT_TRUE(doc.IsModified());

    folder.Write("Kept.xr2scenario", "[INFO]\nTitle=old\n");
    doc.Data().Teams.Names[2] = "bad\r\nname";
    // The refusal comes from the value and not from the disk, so the file must still hold its old
    // bytes.
    EXPECT_FALSE(doc.Save(folder.File("Kept.xr2scenario"), prompt));
    EXPECT_EQ(folder.Read("Kept.xr2scenario"), "[INFO]\nTitle=old\n");

    doc.Data().Teams.Names[2] = "good";
    // Only the name has changed since the refused save; this first success is what clears the
    // flag.
    EXPECT_TRUE(doc.Save(folder.File("Kept.xr2scenario"), prompt));
    EXPECT_FALSE(doc.IsModified());
    // Opened and saved again without change: the flag stays clear after both.
    EXPECT_TRUE(doc.LoadFromPath(folder.File("Kept.xr2scenario")));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.Save(folder.File("Kept.xr2scenario"), prompt));
    EXPECT_FALSE(doc.IsModified());
}

// A save killed at several moments of the write leaves the scenario before it or the one saved,
// each whole, and the file opens.
TEST(ScenarioDocument, ASaveKilledPartWayLeavesTheOldFileOrTheNewOneWhole) {
    TempFolder folder;
    RecordingScenarioPrompt prompt;
    COstrinDoc doc;
    doc.Data().Teams.Names[2] = "old";
    ASSERT_TRUE(doc.Save(folder.File("Killed.xr2scenario"), prompt));
    const std::string previous = folder.Read("Killed.xr2scenario");
    // What a save writes over the old file, made once where no kill comes.
    doc.Data().Teams.Names[2] = "new";
    // The copy starts from the same old bytes as Killed, because a save builds on the existing
    // text; only then is next exactly what an unbroken save of Killed gives.
    folder.Write("Next.xr2scenario", previous);
    ASSERT_TRUE(doc.Save(folder.File("Next.xr2scenario"), prompt));
    const std::string next = folder.Read("Next.xr2scenario");
    // If both texts were equal, the either-or check below could not tell an old file from a new
    // one.
    ASSERT_NE(next, previous);
    // Once a save has gone through, later ones write the same data over the new text, which gives
    // the same bytes, so two accepted texts are enough for all rounds.
    KillRepeatedWrites([&] { doc.Save(folder.File("Killed.xr2scenario"), prompt); },
                       [&](int32_t delay) {
                           const std::string left = folder.Read("Killed.xr2scenario");
                           EXPECT_TRUE(left == previous || left == next) << "killed after " << delay << " microseconds";
                       });
    // A fresh document reads the file from disk, so nothing held by the saving document can hide
    // damage.
    COstrinDoc reread;
    EXPECT_TRUE(reread.LoadFromPath(folder.File("Killed.xr2scenario"))) << reread.LoadFault();
}

TEST(ScenarioDocument, ValuesOutOfRangeAreWrittenAsTheLastValidOnes) {
    TempFolder folder;
    RecordingScenarioPrompt prompt;
    COstrinDoc doc;
    // These values are in range, and saving them makes them the last valid ones that the second
    // save falls back on.
    doc.Data().Agents[2] = 40;
    doc.Data().Rules.FundsGiven = true;
    doc.Data().Rules.StartingFunds = 500;
    ASSERT_TRUE(doc.Save(folder.File("Range.xr2scenario"), prompt));
    EXPECT_TRUE(prompt.warnings.empty());

    // Each value is one past its limit, 1000 for agents and 30000 for funds, to test the edge
    // itself.
    doc.Data().Agents[2] = 1001;
    doc.Data().Rules.StartingFunds = 30001;
    // A value out of range does not stop the save: it warns, puts the last valid value in its
    // place and still returns true.
    ASSERT_TRUE(doc.Save(folder.File("Range.xr2scenario"), prompt));
    EXPECT_EQ(prompt.warnings, (std::vector<std::string>{"Ostrin: Please enter an integer between 0 and 1000.",
                                                         "Ostrin: Please enter an integer between 0 and 30000."}));
    const ScenarioData read = ReadScenarioFile(folder.File("Range.xr2scenario"));
    EXPECT_EQ(read.Agents[2], 40);
    EXPECT_EQ(read.Rules.StartingFunds, 500);
    // The document is corrected as well as the file, so a further save would not bring 1001 back.
    EXPECT_EQ(doc.Data().Agents[2], 40);
}

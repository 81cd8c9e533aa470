// The civilization's saved image: save, load and save again give the same bytes; the layout is
// checked item by item as the section defines it; older and damaged images.
#include "TestSupport/CivTestSupport.h"

#include "Civs/Lease.h"
#include "Core/FileVersions.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Foundation/SavedImage.h"
#include "Planets/Agent.h"
#include "Rules/PoliticalParty.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Saves civilizations and their messages and payments to memory, loads them into fresh objects and
// compares both values and bytes. FilledCivilization supplies a record with recognisable values,
// SaveImage turns it into bytes and LoadImage reads them back past the leading length word. Older
// and damaged images are made by cutting or patching a good one, so the length words and version
// numbers must be kept in step where the loader depends on them. Many expectations rest on exact
// values, text lengths and the order of fields in the filled record, so a change there can move
// what other tests search for.
constexpr int32_t kVersion = GetSaveVersion();

// The buffer's position after Save is the image's size. The bytes are copied out because the
// buffer ends with this function.
std::vector<uint8_t> SaveImage(const classCivilization& civ) {
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    civ.Save(buffer);
    return std::vector<uint8_t>(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
}

// Loads an image as Save wrote it (its length word first).
bool LoadImage(classCivilization& civ, const std::vector<uint8_t>& image, int32_t version = kVersion,
               uint32_t* consumed = nullptr) {
    // Load expects the bytes after the length word, so four are skipped and the size is reduced to
    // match. The consumed count therefore compares with the image size less 4. An image shorter
    // than four bytes must not be passed, as the subtraction would wrap.
    uint32_t used = 0;
    return civ.Load(image.data() + 4, static_cast<uint32_t>(image.size() - 4), consumed ? consumed : &used, version);
}

// Gives the image tests one civilization whose values differ from field to field, so that a field
// skipped, swapped or read at the wrong width shows up.
class CivImageTest : public CivTest {
protected:
    // A record with a value in every part of the image.
    classCivilization& FilledCivilization() {
        // The parties have to exist before the record refers to one by id. The image stores the
        // party's name instead, which the layout test reads back.
        classPoliticalPartyType* party = galaxy->FindOrCreatePoliticalParty("Unionists");
        galaxy->FindOrCreatePoliticalParty("Expansionists");
        classCivilization& civ = Civ(0, "Velari Concord");
        // (Its length keeps the words after it on their 4-byte places, which a test below reads.)
        civ.name = "Velari Union";
        civ.shortEmpireName = "Velari";
        civ.raceLeader = "Oshun Tal";
        civ.homeworld = "Velar";
        civ.homestar = "Velar Prime";
        civ.portrait = "Gfx\\Race\\Velari.png";
        civ.robotImage = "gfx\\Message_Velari";
        civ.raceMusic = "Race04";
        civ.dialogueTag = "Polite";
        civ.civType = kCivTypeMajor;
        civ.superAbility = 3;
        civ.abilitiesDescription = "Patient traders";
        civ.researchAdvantage = "Economics";
        civ.treasury = -1234;
        // The table has to be sized before entries 3 and 4 are written. The count of 5 is also
        // what the layout test expects in the image.
        civ.ResizeTechProgress(5);
        civ.techProgress[3] = 77;
        civ.techProgress[4] = -1;
        civ.currentResearch = 3;
        civ.researchCarry = 12;
        civ.planetCount = 4;
        civ.planetTable[17] = 3;
        // Two raised relations mark civilizations 2 and 5 as known. hasMet is not set here, and
        // slot 3 is left alone so that the round trip can show an unmet one.
        civ.relations[2] = 9;
        civ.relations[5] = 1;
        civ.militaryShare = 20;
        civ.socialShare = 30;
        civ.researchShare = 50;
        civ.taxRate = 41;
        civ.bonusLevels[2] = 3;
        civ.debtTurns = 2;
        civ.government = 2;
        civ.politicalPartyID = party->id;
        civ.alignmentScore = 66;
        civ.intelligence = 85;
        // Gives each entry of the twelve series its own value: series 3 at turn 25 holds 300025.
        // Turns stay below 100,000, so a sample from the wrong series or turn cannot pass for the
        // right one.
        for (int32_t type = 0; type < 12; ++type) {
            int32_t* table = civ.GetHistoryTable(type);
            for (int32_t turn = 0; turn < kHistoryTurns; ++turn) {
                table[turn] = type * 100000 + turn;
            }
        }
        civ.militaryMight = 500;
        civ.accumulatedInfluence = 321;
        civ.ascensionPoints = 44;
        civ.tradeIncome = 9;
        civ.summaryValues[5] = 6;
        civ.summaryRecords.happiestApproval = 88;
        civ.summaryRecords.techsResearched = 14;
        civ.summaryRecords.longestResearchName = "Fusion Lances";
        civ.summaryRecords.mostPowerfulShipName = "Lantern";
        civ.summaryRecords.bestNetIncomeMonth = "March";
        civ.summaryRecords.averageTaxRate = 33;
        civ.assignedAbilities[8] = 15;
        // The total agrees with its parts, 15 assigned plus 10 inherent, so the record stays
        // consistent if a load adds them up again.
        civ.abilityTotals[8] = 25;
        civ.inherentAbilities[8] = 10;
        civ.foreignAidPercent[3] = 5;
        civ.espionageSpending = 12;
        civ.embargo[4] = 1;
        civ.warDeclaredTurn[5] = 40;
        civ.peaceTurn[2] = 30;
        civ.aidGiven[3] = 500;
        civ.espionagePoints[2] = 1300;
        civ.diplomacyMemory[0][1] = 1;
        civ.diplomacyMemory[4][7] = 2;
        civ.territoryWarValue = 3;
        civ.councilValue = 4;
        civ.builtSuperProjects = {2, 40};
        civ.builtTradeGoods = {7};
        civ.builtGalacticAchievements = {1, 3};
        civ.namedImprovements.emplace("StarForge", NamedImprovement{3, 2, 17});
        // Differs from the key above in case alone. The container must keep both entries while
        // treating the keys as equal, so a lookup in any case counts two.
        civ.namedImprovements.emplace("starforge", NamedImprovement{5, 1, 18});
        civ.mayTrade = 1;
        civ.nextElectionTurn = 55;
        civ.description = "Of the inner rim";
        civ.grudge[5] = 2.5f;
        civ.tendencies = {1, 2, 3, 4, 5, 6, 7};
        civ.bonusRecords[7] = AbilityBonusRecord{10, 0, 4, 12, 0.5f, 0.0f, "Silk of Velar"};
        classCivMessage message;
        message.type = 32;
        message.SetText("Ship lost");
        civ.PostMessage(message);
        civ.StartLease(2, 400, "Lantern");
        // The payment is allocated here and linked into the civilization's list. The test does not
        // free it, and the round trip finds it again at the head of that list.
        auto* payment = new classPayment;
        payment->amount = -25;
        payment->turnsLeft = 4;
        payment->partner = 5;
        civ.AddPayment(payment);
        // The record needs its two places before shares and party indexes can be set. The shares
        // add up to 100.
        civ.governmentRecord.Resize(2);
        civ.governmentRecord.SetShare(0, 60);
        civ.governmentRecord.SetShare(1, 40);
        civ.governmentRecord.SetOwnParty(0);
        civ.governmentRecord.SetRulingParty(0);
        // These three bytes, followed by the alignment kind, form the pattern that the
        // oversized-table test searches for. Changing either one breaks that search.
        civ.obsoleteImprovements = {0, 1, 0};
        civ.alignmentKind = kAlignmentGood;
        // A single set entry, followed by the eliminated count and the triples, lets the spill
        // test recognise this table among the image's words.
        civ.warned[2] = 1;
        civ.civsEliminated = 2;
        civ.planningTriples[0] = {1, 2, 3};
        civ.planningTriples[1] = {4, 5, 6};
        civ.planningTriples[2] = {7, 8, 9};
        civ.planningTriples[3] = {10, 11, 12};
        civ.agentBudget = 40;
        civ.agentsTrained = 3;
        civ.agentsAvailable = 1;
        civ.agentsOn[2] = 2;
        // The last agent entry and the first espionage level get different values, 8 and 3,
        // because the saved agent table runs one entry past its end into the next table. Equal
        // values would hide where the boundary lies. The level table meets the first talk turn,
        // 19, in the same way.
        civ.agentsOn[35] = 8;
        civ.espionageLevel[0] = 3;
        civ.espionageLevel[2] = 1;
        civ.espionageLevel[35] = 4;
        civ.lastTalkTurn[0] = 19;
        civ.intelligencePoints[2] = 60;
        civ.intelligencePoints[35] = 61;
        civ.planningValues[0] = 62;
        civ.placedAgents.push_back(std::make_unique<classAgent>(nullptr, nullptr, nullptr, nullptr, 4, 5));
        civ.placedAgents.back()->SetOwnerIndex(0);
        civ.placedAgents.back()->SetTargetIndex(2);
        civ.placedAgents.back()->SetPlanetId(17);
        civ.designRoleTurns[3] = 12;
        civ.designRoleFlags[7] = 1;
        civ.techTreeName = "DefaultTechTree";
        civ.baseGrossIncome = 100;
        civ.grossIncomeThisTurn = 110;
        civ.lastGrossIncome = 90;
        return civ;
    }
};

} // namespace

TEST_F(CivImageTest, SaveLoadSaveGivesTheSameBytes) {
    // Turn 1500 lies past the first thousand, so the history is sampled at every second turn (1500
    // / 1000 + 1 = 2). The loaded series cannot match the original turn for turn, but saving it
    // must pick the same samples again.
    galaxy->turn = 1500;
    classCivilization& civ = FilledCivilization();
    // A message shown for a turn and read, and a fresh one: their ages and flags come back.
    civ.AgeMessages();
    // The first message is now aged and read, the second stays new with age 0. The two differ in
    // both age and flag, so a load that resets them is noticed.
    civ.messageLog[0]->isNew = 0;
    classCivMessage fresh;
    fresh.SetText("Colony founded");
    civ.PostMessage(fresh);
    const std::vector<uint8_t> first = SaveImage(civ);
    classCivilization loaded(0);
    // The loaded object stands outside the galaxy, so its slot is set by hand. The same is done
    // for the other objects loaded in these tests.
    loaded.slotIndex = 0;
    uint32_t consumed = 0;
    ASSERT_TRUE(LoadImage(loaded, first, kVersion, &consumed));
    EXPECT_EQ(consumed, first.size() - 4);
    // Equal bytes alone would not reveal a field that both Save and Load leave out or treat
    // wrongly in the same way. The checks of single values below cover that.
    EXPECT_EQ(SaveImage(loaded), first);

    EXPECT_EQ(loaded.displayName, "Velari Concord");
    EXPECT_EQ(loaded.name, "Velari Union");
    EXPECT_EQ(loaded.treasury, civ.treasury);
    EXPECT_EQ(loaded.techProgress[3], 77);
    EXPECT_EQ(loaded.namedImprovements.count("STARFORGE"), 2u) << "keys compared without regard to case";
    ASSERT_EQ(loaded.messageLogInUse, 2);
    EXPECT_EQ(loaded.messageLog[0]->age, 1);
    EXPECT_EQ(loaded.messageLog[0]->isNew, 0);
    EXPECT_EQ(loaded.messageLog[1]->age, 0);
    EXPECT_EQ(loaded.messageLog[1]->isNew, 1);
    // Slot 0 is the civilization itself and slot 2 has a relation of 9. Slot 3 has no relation and
    // stays unmet.
    EXPECT_EQ(loaded.hasMet[0], 1);
    EXPECT_EQ(loaded.hasMet[2], 1);
    EXPECT_EQ(loaded.hasMet[3], 0);
    EXPECT_EQ(static_cast<classPayment*>(loaded.payments)->partner, 5) << "the payment partner is kept";
    EXPECT_EQ(loaded.lastTalkTurn[0], 19) << "only the spilled entry of the talk turns is saved";
    EXPECT_EQ(loaded.placedAgents.size(), 1u);
}

// A role design made on the planner thread but not yet in the galaxy's list has no id: it is
// saved as no design, and the rest of the image still reads.
TEST_F(CivImageTest, ADesignWaitingForItsIdIsSavedAsNone) {
    classCivilization& civ = FilledCivilization();
    classShipTypes pending;
    pending.name = "0-Frigate M1";
    // The pending design is a local object placed in both the current designs and the design
    // table, so both places where a design is written meet one without an id.
    civ.currentDesigns[2] = &pending;
    civ.designTable[2][0] = &pending;
    const std::vector<uint8_t> image = SaveImage(civ);
    // The pointers are cleared before the local design goes out of scope, because the civilization
    // outlives it. It also leaves a record with no design at all, whose image must equal that of
    // the loaded one.
    civ.currentDesigns[2] = nullptr;
    civ.designTable[2][0] = nullptr;
    classCivilization loaded(0);
    loaded.slotIndex = 0;
    uint32_t consumed = 0;
    ASSERT_TRUE(LoadImage(loaded, image, kVersion, &consumed));
    EXPECT_EQ(consumed, image.size() - 4);
    EXPECT_EQ(loaded.currentDesigns[2], nullptr);
    EXPECT_EQ(loaded.designTable[2][0], nullptr);
    EXPECT_EQ(SaveImage(loaded), SaveImage(civ));
}

// Reads the image field by field with a plain reader, independently of Load. A change made to both
// Save and Load keeps the round trip equal but is caught here.
TEST_F(CivImageTest, TheLayoutItemByItem) {
    galaxy->turn = 10;
    classCivilization& civ = FilledCivilization();
    const std::vector<uint8_t> image = SaveImage(civ);
    ImageReader in(image.data(), static_cast<uint32_t>(image.size()));
    // The length word counts what follows it and not its own four bytes.
    EXPECT_EQ(in.ReadUInt(), image.size() - 4) << "one chunk";
    EXPECT_EQ(in.ReadInt(), 0);
    EXPECT_EQ(in.ReadInt(), civ.aiPersonality);
    EXPECT_EQ(in.ReadInt(), 0);
    EXPECT_EQ(in.ReadInt(), civ.raceID);
    std::string text;
    for (const char* expected : {"Velari Concord", "Velari", "Oshun Tal", "Velar", "Velar Prime"}) {
        ASSERT_TRUE(in.Text(text));
        EXPECT_EQ(text, expected);
    }
    // Nine texts are read and their content ignored. Each must still be read as a text, since its
    // size varies and a fixed skip would lose the place.
    for (int32_t i = 0; i < 9; ++i) {
        ASSERT_TRUE(in.Text(text));
    }
    in.Text(text);
    EXPECT_EQ(text, "Race04");
    in.ReadInt();
    in.Text(text);
    EXPECT_EQ(text, "Polite");
    in.ReadInt();
    EXPECT_EQ(in.ReadInt(), 3);
    in.Text(text);
    for (uint32_t colour : {civ.raceColor, civ.shadowColor, civ.undefendedStarColor, civ.defendedStarColor,
                            civ.sectorColor, civ.baseColor, civ.trimColor, civ.engineColor, civ.interfaceColor}) {
        EXPECT_EQ(in.ReadUInt(), colour);
    }
    in.Skip(4 * 5);
    in.Text(text);
    EXPECT_EQ(text, "Economics");
    in.Text(text);
    EXPECT_EQ(text, "Velari Union") << "the race's own name";
    EXPECT_EQ(in.ReadInt(), civ.treasury);
    // The count is 5 but just four words stand between it and the planet table. The damage test
    // relies on the same distance when it steps back from the table to the count.
    EXPECT_EQ(in.ReadInt(), 5) << "technology count";
    in.Skip(4 * 4);
    EXPECT_EQ(in.ReadUInt(), 20000u) << "planet table block";
    in.Skip(20000);
    // The block is 36 entries of four bytes. The same width of 144 returns for other tables kept
    // by civilization slot.
    EXPECT_EQ(in.ReadUInt(), 144u) << "relations block";
    in.Skip(144);
    EXPECT_EQ(in.ReadUInt(), 12u);
    EXPECT_EQ(in.ReadInt(), 20);
    EXPECT_EQ(in.ReadInt(), 30);
    EXPECT_EQ(in.ReadInt(), 50);
    EXPECT_EQ(in.ReadInt(), 41);
    EXPECT_EQ(in.ReadInt(), 67);
    EXPECT_EQ(in.ReadUInt(), 40u);
    in.Skip(40 + 5 * 4);
    // The party is written as its name in a fixed field of 50 bytes, not as the id held in the
    // record. The name must end with a zero inside the field for the comparison to stop.
    EXPECT_EQ(in.ReadUInt(), 50u) << "the party's name block";
    char party[50];
    in.Bytes(party, 50);
    EXPECT_STREQ(party, "Unionists");
    in.Skip(3 * 4);
    EXPECT_EQ(in.ReadInt(), 10) << "the turn";
    // One size word serves all twelve series: 1,000 samples of four bytes each. The number of
    // samples stays the same however long the game has lasted.
    EXPECT_EQ(in.ReadUInt(), 4000u);
    in.Skip(12 * 4000);
    in.Skip(9 * 4);
    EXPECT_EQ(in.ReadUInt(), 24u);
    in.Skip(24);
    // The summary holds texts of varying length after this word, so 828 cannot be used to jump
    // over it. The parts are read one after another instead.
    EXPECT_EQ(in.ReadInt(), 828) << "summary size word";
    in.Skip(3 * 4 + 4 * 2);
    in.Text(text);
    EXPECT_EQ(text, "Fusion Lances");
    in.Skip(5 * 4);
    in.Text(text);
    in.Skip(2 + 4 + 2);
    in.Text(text);
    EXPECT_EQ(text, "March");
    in.Skip(4);
    // The average tax rate takes two bytes, unlike the four-byte values around it. Reading it as
    // an int would shift everything after it.
    int16_t averageTax = 0;
    in.Value(averageTax);
    EXPECT_EQ(averageTax, 33);
    // One size word covers two tables of 152 bytes, or 38 entries each.
    EXPECT_EQ(in.ReadUInt(), 152u) << "ability table size";
    in.Skip(2 * 152);
    in.ReadInt();
    EXPECT_EQ(in.ReadUInt(), 144u);
    in.Skip(144 + 4);
    EXPECT_EQ(in.ReadUInt(), 144u) << "embargo block";
    in.Skip(144);
    // Again a single width stands for several tables, six here, followed by two separate values.
    EXPECT_EQ(in.ReadUInt(), 144u) << "size of the six memory tables";
    in.Skip(6 * 144 + 2 * 4);
    EXPECT_EQ(in.ReadInt(), 2) << "two super projects";
    in.Skip(8);
    EXPECT_EQ(in.ReadInt(), 2) << "two named improvements";
}

TEST_F(CivImageTest, SpillsAndSwappedTriples) {
    classCivilization& civ = FilledCivilization();
    const std::vector<uint8_t> image = SaveImage(civ);
    // The tail of the record holds a known sequence: find the warned table by its size word and
    // its single set entry, then read on.
    std::vector<int32_t> words((image.size() - 4) / 4);
    // Copies whole words from just after the length word, and a remainder of one to three bytes at
    // the end is dropped. The search works only while the table starts on a word boundary, which
    // is why text lengths in the filled record matter.
    std::memcpy(words.data(), image.data() + 4, words.size() * 4);
    size_t at = 0;
    for (size_t i = 0; i + 40 < words.size(); ++i) {
        // The width is at i, so entry 2 of the table is at i + 3 and its 36 entries end at i + 36.
        // The eliminated count follows at i + 37, then the second triple with 4 at i + 38 and 6 at
        // i + 40. The loop bound keeps i + 40 inside the vector.
        if (words[i] == 144 && words[i + 3] == 1 && words[i + 37] == 2 && words[i + 38] == 4 && words[i + 40] == 6) {
            at = i;
        }
    }
    ASSERT_NE(at, 0u);
    const int32_t* w = &words[at + 37];
    EXPECT_EQ(w[0], 2) << "civilizations eliminated";
    EXPECT_EQ((std::vector<int32_t>(w + 1, w + 7)), (std::vector<int32_t>{4, 5, 6, 1, 2, 3}))
        << "the second triple, then the first";
    // The agent budget, the number trained and the number available stand between the triples and
    // the agent table.
    EXPECT_EQ((std::vector<int32_t>(w + 7, w + 10)), (std::vector<int32_t>{40, 3, 1}));
    const int32_t* agents = w + 10;
    EXPECT_EQ(agents[2], 2);
    EXPECT_EQ(agents[35], 8);
    EXPECT_EQ(agents[36], 3) << "the agent table spills the first intelligence level";
    // The agent table takes 37 words, 36 of its own and the spilled one, so the levels start
    // there. The spilled level is then written a second time as their first entry.
    const int32_t* levels = agents + 37;
    EXPECT_EQ(levels[0], 3);
    EXPECT_EQ(levels[35], 4);
    EXPECT_EQ(levels[36], 19) << "the level table spills the first talk turn";
}

TEST_F(CivImageTest, HistoryIsSampledAndSpreadAgainForLongGames) {
    struct Case {
        int32_t turn;
        std::vector<int32_t> firstSamples;
        int32_t lastSample;
    } cases[] = {
        {999, {0, 1, 2, 3}, 998},
        {1000, {0, 2, 4, 6}, 999},
        {2000, {0, 3, 6, 9}, 1999},
        // Past the 10,000 turns of the series, the samples stop at the last turn held.
        {12000, {0, 11, 22, 33}, 9999},
    };
    for (const Case& c : cases) {
        // The turn decides the spacing: 999 keeps every turn, 1000 gives 1000 / 1000 + 1 = 2, and
        // 2000 gives 3. Turn 12000 is first limited to the 10,000 turns held, giving 11 and not
        // 13.
        galaxy->turn = c.turn;
        classCivilization& civ = Civ(3);
        for (int32_t turn = 0; turn < kHistoryTurns; ++turn) {
            // Each entry holds its own turn number, so a value read back tells which turn it was
            // sampled from.
            civ.history[4][static_cast<size_t>(turn)] = turn;
        }
        const std::vector<uint8_t> image = SaveImage(civ);
        classCivilization loaded(3);
        loaded.slotIndex = 3;
        ASSERT_TRUE(LoadImage(loaded, image)) << c.turn;
        for (size_t i = 0; i < c.firstSamples.size(); ++i) {
            const int32_t step = std::min(c.turn, kHistoryTurns) / 1000 + 1;
            const int32_t turn = c.turn < 1000 ? static_cast<int32_t>(i) : static_cast<int32_t>(i) * step;
            EXPECT_EQ(loaded.history[4][static_cast<size_t>(turn)], c.firstSamples[i])
                << "a sample is read back at its own turn " << c.turn;
        }
        // The latest turn is kept even when the spacing would miss it. At turn 1000 the step is 2,
        // yet the odd turn 999 comes back with its own value.
        const int32_t last = std::min(c.turn, kHistoryTurns) - 1;
        EXPECT_EQ(loaded.history[4][static_cast<size_t>(last)], c.lastSample) << c.turn;
        EXPECT_EQ(SaveImage(loaded), image) << "saving the loaded game samples the same values " << c.turn;
        // Removes the civilization and clears its slot, so the next case starts with a newly made
        // one and no history from this one.
        delete galaxy->civs[3];
        galaxy->civs[3] = nullptr;
    }
}

TEST_F(CivImageTest, MessagesCarryTheImportantFlagFromVersion59) {
    // The message image: the important flag is read from version 59 on.
    classCivMessage message;
    message.type = 8;
    message.important = 1;
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    message.Save(buffer);
    classCivMessage read;
    ASSERT_TRUE(read.Load(buffer.GetDataPointer() + 4, buffer.GetPosition() - 4, 59));
    EXPECT_EQ(read.important, 1);
    // Four bytes less than before leaves out the flag at the end, as a version 58 message would.
    // The same object is reused with its flag still 1, so the 0 shows that loading clears it.
    ASSERT_TRUE(read.Load(buffer.GetDataPointer() + 4, buffer.GetPosition() - 8, 58));
    EXPECT_EQ(read.important, 0);
}

TEST_F(CivImageTest, ImagesEndingBeforeTheAlignmentKindAreOld) {
    classCivilization& civ = Civ(4);
    // Cut the image right after the obsolete-improvement table: the alignment kind and all that
    // follows are missing, and the kind starts undecided.
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    // Evil is set so that the kind can be found in the bytes: its value directly followed by 144,
    // the width of the next table.
    civ.alignmentKind = kAlignmentEvil;
    civ.Save(buffer);
    std::vector<uint8_t> full(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
    // The obsolete table is empty, so the kind is the int after the "0" count that ends the lists.
    size_t kindAt = 0;
    // Moves one byte at a time, because texts and byte tables before this point can leave the ints
    // off a four-byte boundary. The size test keeps the kind, the width and the whole 144-byte
    // table within the image.
    for (size_t i = 4; i + 4 <= full.size(); i += 1) {
        int32_t value = 0;
        std::memcpy(&value, full.data() + i, 4);
        if (value == kAlignmentEvil && i + 4 + 4 + 144 <= full.size()) {
            int32_t next = 0;
            std::memcpy(&next, full.data() + i + 4, 4);
            if (next == 144) {
                kindAt = i;
                break;
            }
        }
    }
    ASSERT_NE(kindAt, 0u);
    std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(kindAt));
    classCivilization old(4);
    old.slotIndex = 4;
    // Starts from a kind that is neither the saved one nor undecided, so the result must have been
    // set by the load. The length word of the cut image still gives the full size, but loading
    // starts after it.
    old.alignmentKind = kAlignmentGood;
    ASSERT_TRUE(old.Load(cut.data() + 4, static_cast<uint32_t>(cut.size() - 4), nullptr, kVersion));
    EXPECT_EQ(old.alignmentKind, kAlignmentUndecided);
}

// The race's own name (which the reports and the star owners' texts show) ends the identity from
// version 73 on; an older image has none, and its civilization takes the display name, as a race's
// data does when it names no other.
TEST_F(CivImageTest, TheRacesNameIsKeptAndOlderImagesTakeTheDisplayName) {
    classCivilization& civ = FilledCivilization();
    const std::vector<uint8_t> image = SaveImage(civ);
    classCivilization loaded(0);
    loaded.slotIndex = 0;
    ASSERT_TRUE(LoadImage(loaded, image));
    EXPECT_EQ(loaded.name, "Velari Union");

    // The version 72 image: the same without the name's text after the research advantage.
    const std::string advantage = "Economics";
    // The name directly follows the research advantage, so the end of that text is where the cut
    // begins.
    const auto at = std::search(image.begin(), image.end(), advantage.begin(), advantage.end());
    ASSERT_NE(at, image.end());
    const auto nameAt = at + static_cast<std::ptrdiff_t>(advantage.size());
    // A text is stored as a four-byte length and its characters, with no closing zero. "Velari
    // Union" has 12 characters, so 16 bytes are taken out.
    const uint32_t nameBytes = 4 + static_cast<uint32_t>(civ.name.size());
    std::vector<uint8_t> older(image.begin(), nameAt);
    older.insert(older.end(), nameAt + nameBytes, image.end());
    uint32_t length = 0;
    std::memcpy(&length, older.data(), 4);
    // The length word has to shrink by the same amount, or it would describe an image longer than
    // the one built here.
    length -= nameBytes;
    std::memcpy(older.data(), &length, 4);
    classCivilization old(0);
    old.slotIndex = 0;
    // A name already in the object must be overwritten by the display name and not kept because
    // the image has none.
    old.name = "left over";
    uint32_t consumed = 0;
    ASSERT_TRUE(LoadImage(old, older, 72, &consumed));
    EXPECT_EQ(consumed, older.size() - 4);
    EXPECT_EQ(old.name, "Velari Concord");
    EXPECT_EQ(old.treasury, civ.treasury) << "the rest of the image reads as before";
}

TEST_F(CivImageTest, DamagedImagesAreRefused) {
    galaxy->turn = 3;
    classCivilization& civ = FilledCivilization();
    const std::vector<uint8_t> image = SaveImage(civ);
    // Cut short anywhere before the optional end.
    for (size_t cut : {size_t{20}, size_t{400}, image.size() / 2}) {
        std::vector<uint8_t> shortImage(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(cut));
        classCivilization loaded(0);
        loaded.slotIndex = 0;
        EXPECT_FALSE(LoadImage(loaded, shortImage)) << cut;
    }
    // A counted block wider than its field, and a technology count larger than the image.
    auto patched = [&](size_t offset, int32_t value) {
        std::vector<uint8_t> copy = image;
        std::memcpy(copy.data() + offset, &value, 4);
        classCivilization loaded(0);
        loaded.slotIndex = 0;
        return LoadImage(loaded, copy);
    };
    size_t relationsAt = 0;
    size_t techCountAt = 0;
    for (size_t i = 4; i + 4 <= image.size(); ++i) {
        int32_t value = 0;
        std::memcpy(&value, image.data() + i, 4);
        // The first word equal to 20000 is the planet table's width. The relations block starts
        // after its 20,000 bytes, and the technology count lies five words before it: the count
        // itself and the four words that follow.
        if (value == 20000 && relationsAt == 0) {
            relationsAt = i + 4 + 20000;
            techCountAt = i - 4 * 5;
        }
    }
    ASSERT_NE(relationsAt, 0u);
    // A width of 148 is one entry more than the 36 the field holds. It has to be refused before
    // copying, or the extra entry would overwrite what lies behind the table.
    EXPECT_FALSE(patched(relationsAt, 148)) << "a relations block of 37 entries";
    EXPECT_FALSE(patched(techCountAt, 0x7FFFFFFF)) << "more technologies than the image holds";
    EXPECT_TRUE(log.Contains("damaged or cut short"));
}

TEST_F(CivImageTest, ATableTooLargeToHoldIsRefusedNotSkippedPast) {
    classCivilization& civ = FilledCivilization();
    const std::vector<uint8_t> image = SaveImage(civ);
    // The obsolete-improvement table: its count 3, its bytes 0 1 0, then the alignment kind (good)
    // and the warned table's width.
    const uint8_t table[] = {3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 144, 0, 0, 0};
    // The pattern spans the count, the three flags, the kind and the next width, because a lone
    // count of 3 would match in many places. It relies on the low byte of each int coming first.
    auto at = std::search(image.begin(), image.end(), std::begin(table), std::end(table));
    ASSERT_NE(at, image.end());
    std::vector<uint8_t> huge = image;
    // More than a thousand million entries are announced while three bytes follow. The count must
    // be compared with the bytes left before the table is sized, so the loaded table stays empty.
    const int32_t count = 0x40000000;
    std::memcpy(huge.data() + (at - image.begin()), &count, 4);
    classCivilization loaded(0);
    loaded.slotIndex = 0;
    EXPECT_FALSE(LoadImage(loaded, huge)) << "a table larger than the image is refused before anything is made";
    EXPECT_TRUE(loaded.obsoleteImprovements.empty());
}

TEST_F(CivImageTest, MessageTextsLongerThanTheirFieldAreRefused) {
    classCivMessage message;
    message.SetText("hello");
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    message.Save(buffer);
    std::vector<uint8_t> image(buffer.GetDataPointer() + 4, buffer.GetDataPointer() + buffer.GetPosition());
    // The word at offset 4 gives the width of the text. Raising it to 261 makes the text wider
    // than the message's field, which must stop the load before the characters are copied.
    int32_t wide = 261;
    std::memcpy(image.data() + 4, &wide, 4);
    classCivMessage read;
    EXPECT_FALSE(read.Load(image.data(), static_cast<uint32_t>(image.size()), kVersion));
    EXPECT_TRUE(log.Contains("does not fit its field"));
}

TEST_F(CivImageTest, PaymentsKeepTheirPartnerAndOldOnesHaveNone) {
    classPayment payment;
    payment.amount = 30;
    payment.turnsLeft = 2;
    payment.partner = 7;
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    payment.Save(buffer);
    classPayment read;
    ASSERT_TRUE(read.Load(buffer.GetDataPointer() + 4, buffer.GetPosition() - 4, kVersion));
    EXPECT_EQ(read.partner, 7);
    EXPECT_EQ(read.amount, 30);
    // An image of the plans' layout alone (written before the partner was kept).
    ASSERT_TRUE(read.Load(buffer.GetDataPointer() + 4, buffer.GetPosition() - 8, kVersion));
    EXPECT_EQ(read.partner, -1);
}

TEST_F(CivImageTest, ThePlanningRecordFollowsTheImageAndOlderImagesReadWithoutIt) {
    // The ally and the enemy are real civilizations in the galaxy, because the loaded references
    // are turned back into pointers by looking there.
    classCivilization& civ = FilledCivilization();
    classCivilization& ally = Civ(3, "Ally");
    classCivilization& enemy = Civ(5, "Enemy");
    civ.warTargetSlot = 5;
    civ.threatLevel = 3;
    civ.transportCount = 4;
    civ.colonizationNeeds[6] = 9;
    civ.lastResearchElement = "Beams";
    civ.lastResearchCategory = "Weapons";
    civ.announcedTech = 17;
    civ.pendingWar[5] = 4;
    civ.relationTarget[3] = -20;
    civ.dealingsBalance[35] = 120;
    civ.helpReceived[3] = 2.5f;
    civ.trespassWarningYear = 41;
    civ.allysEnemy = &enemy;
    civ.helpedAlly = &ally;
    // The statistics and their ranks as the turn's end counted them.
    civ.statistics[0] = 640;
    civ.statistics[8] = 33;
    civ.statisticRanks[0] = 2;
    civ.statisticRanks[8] = 5;
    civ.enemiesMight = 597;
    civ.planningValues[0] = 12;
    civ.planningValues[3] = 40;
    civ.colonyGroupSectors[1] = 7;
    civ.planningTriples[2] = {3, 1, 2};
    civ.undefendedEnemyPlanetFlag = 1;
    civ.researchApplications = 39;
    civ.colonyGroups[12] = 2;
    // The start of the turn's pending technology effects and the score step's running values.
    civ.techsChanged = 1;
    civ.scoreCounters = {11, 0, 7, 3};
    civ.averageApprovalRunning = 64;
    civ.territoryShare = 14;
    civ.influenceTotal = 880;
    // The amount comes first and the slot second: 9 is spent against civilization 3, and
    // GetDestabilization(3) returns it after the load.
    civ.SetDestabilization(9, 3);
    civ.industrySum = 57;
    const std::vector<uint8_t> image = SaveImage(civ);

    classCivilization loaded(0);
    loaded.slotIndex = 0;
    uint32_t consumed = 0;
    ASSERT_TRUE(LoadImage(loaded, image, kVersion, &consumed));
    EXPECT_EQ(consumed, image.size() - 4);
    EXPECT_EQ(loaded.allysEnemy, nullptr) << "found once the whole game is read";
    // The pointers stay null after Load, since the civilizations they name may not have been read
    // yet. They can be followed only after this second step.
    loaded.ResolveLoadedPlanningReferences();
    EXPECT_EQ(loaded.allysEnemy, &enemy);
    EXPECT_EQ(loaded.helpedAlly, &ally);
    EXPECT_EQ(loaded.warTargetSlot, 5);
    EXPECT_EQ(loaded.colonizationNeeds[6], 9u);
    EXPECT_EQ(loaded.lastResearchCategory, "Weapons");
    EXPECT_EQ(loaded.pendingWar[5], 4);
    EXPECT_FLOAT_EQ(loaded.helpReceived[3], 2.5f);
    EXPECT_EQ(loaded.statistics, civ.statistics);
    EXPECT_EQ(loaded.statisticRanks, civ.statisticRanks);
    EXPECT_TRUE(loaded.loadedStatistics) << "the load keeps them rather than counting them again";
    EXPECT_EQ(loaded.enemiesMight, 597) << "the warships read it before the planning counts it again";
    EXPECT_EQ(loaded.planningValues, civ.planningValues) << "the whole invasion target list";
    EXPECT_EQ(loaded.colonyGroupSectors, civ.colonyGroupSectors);
    EXPECT_EQ(loaded.planningTriples[2], civ.planningTriples[2]);
    EXPECT_EQ(loaded.undefendedEnemyPlanetFlag, 1);
    EXPECT_EQ(loaded.researchApplications, 39) << "the current research's turns so far";
    EXPECT_EQ(loaded.colonyGroups, civ.colonyGroups);
    EXPECT_EQ(loaded.techsChanged, 1) << "the effects still wait for the next start of the turn";
    EXPECT_EQ(loaded.scoreCounters, civ.scoreCounters) << "counted on from turn to turn, never recounted";
    EXPECT_EQ(loaded.averageApprovalRunning, 64);
    EXPECT_TRUE(loaded.loadedTurnFigures);
    EXPECT_EQ(loaded.territoryShare, 14) << "as the turn's step counted it";
    EXPECT_EQ(loaded.influenceTotal, 880);
    EXPECT_EQ(loaded.GetDestabilization(3), 9);
    EXPECT_TRUE(loaded.loadedIndustry);
    EXPECT_EQ(loaded.industrySum, 57) << "as the turn's step counted it";
    EXPECT_EQ(SaveImage(loaded), image);

    // The record is the image's last part: without it the image is one written before it, and a
    // record of a later version is passed over. Either way planning starts afresh.
    MemBuffer record(&GetMemPool(MemPool::UIGame));
    ImageWriter out(record);
    civ.SavePlanningRecord(out);
    // The record is written once more on its own just to learn its size. As it ends the image,
    // subtracting that size gives the place where it starts.
    const size_t recordAt = image.size() - record.GetPosition();
    std::vector<uint8_t> later = image;
    // The current record is version 7, so 8 stands for one from a later game. Its content is
    // unchanged and would read well, which shows that the version number alone makes the loader
    // pass over it.
    const int32_t laterVersion = 8;
    std::memcpy(later.data() + recordAt, &laterVersion, 4);
    const std::vector<uint8_t> older(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(recordAt));
    // The cast gives both pointers the same type, which a braced list in a range loop needs.
    for (const std::vector<uint8_t>* variant : {&older, static_cast<const std::vector<uint8_t>*>(&later)}) {
        classCivilization other(0);
        other.slotIndex = 0;
        ASSERT_TRUE(LoadImage(other, *variant, kVersion, &consumed));
        // For the later version this means the whole record was stepped over, so whatever follows
        // the civilization in a save still starts at the right place.
        EXPECT_EQ(consumed, variant->size() - 4);
        EXPECT_EQ(other.warTargetSlot, -1);
        EXPECT_EQ(other.displayName, "Velari Concord");
    }
    // Records of earlier versions end before the fields their successors added: a version-2 record
    // before the research's turns so far and the colony groups (one pair here), which start at 0.
    auto earlier = [&](size_t cutBytes, int32_t version) {
        std::vector<uint8_t> bytes(image.begin(), image.end() - static_cast<std::ptrdiff_t>(cutBytes));
        std::memcpy(bytes.data() + recordAt, &version, 4);
        for (size_t lengthAt : {size_t{0}, recordAt + 4}) {
            uint32_t length = 0;
            std::memcpy(&length, bytes.data() + lengthAt, 4);
            length -= static_cast<uint32_t>(cutBytes);
            std::memcpy(bytes.data() + lengthAt, &length, 4);
        }
        return bytes;
    };
    // The seventh version's industry total: a sixth-version record reads without it, and the load
    // counts it again from the colonies.
    const size_t seventhBytes = 4;
    classCivilization fromSixth(0);
    fromSixth.slotIndex = 0;
    // Each cut below includes all the newer ones, so the sizes are added up from version to
    // version. A new field at the end of the record has to be added to this chain.
    const std::vector<uint8_t> sixth = earlier(seventhBytes, 6);
    ASSERT_TRUE(LoadImage(fromSixth, sixth, kVersion, &consumed));
    EXPECT_EQ(consumed, sixth.size() - 4);
    EXPECT_TRUE(fromSixth.loadedTurnFigures) << "the sixth version's fields still read";
    EXPECT_FALSE(fromSixth.loadedIndustry);
    // The sixth version's territory share, influence total, share treaty bonuses (none here) and
    // destabilization spending: a fifth-version record reads without them, and the load counts the
    // share and the influence again.
    const size_t sixthBytes = seventhBytes + 4 + 4 + 4 + 4 * static_cast<size_t>(kMaxCivs);
    classCivilization fromFifth(0);
    fromFifth.slotIndex = 0;
    // Set beforehand so that 0 after the load proves a reset and not a value that was never
    // touched. The later cases prepare their objects in the same way.
    fromFifth.destabilization[3] = 7;
    const std::vector<uint8_t> fifth = earlier(sixthBytes, 5);
    ASSERT_TRUE(LoadImage(fromFifth, fifth, kVersion, &consumed));
    EXPECT_EQ(consumed, fifth.size() - 4);
    EXPECT_FALSE(fromFifth.loadedTurnFigures);
    EXPECT_EQ(fromFifth.destabilization[3], 0);
    // The fifth version's message ages and flags: a fourth-version record leaves them as read
    // with the list (age 0, new).
    const size_t fifthBytes = sixthBytes + 4 + 8 * static_cast<size_t>(civ.messageLogInUse);
    classCivilization fromFourth(0);
    fromFourth.slotIndex = 0;
    const std::vector<uint8_t> fourth = earlier(fifthBytes, 4);
    ASSERT_TRUE(LoadImage(fromFourth, fourth, kVersion, &consumed));
    EXPECT_EQ(consumed, fourth.size() - 4);
    EXPECT_EQ(fromFourth.averageApprovalRunning, 64) << "the fourth version's fields still read";
    ASSERT_FALSE(fromFourth.messageLog.empty());
    EXPECT_EQ(fromFourth.messageLog[0]->age, 0);
    // Covers the pending technology mark, the four score counters and the running approval: 4 + 16
    // + 4 bytes on top of the newer fields.
    const size_t fourthBytes = fifthBytes + 4 + 4 * 4 + 4;
    classCivilization fromThird(0);
    fromThird.slotIndex = 0;
    fromThird.techsChanged = 1;
    fromThird.scoreCounters[0] = 9;
    fromThird.averageApprovalRunning = 30;
    const std::vector<uint8_t> third = earlier(fourthBytes, 3);
    ASSERT_TRUE(LoadImage(fromThird, third, kVersion, &consumed));
    EXPECT_EQ(consumed, third.size() - 4);
    EXPECT_EQ(fromThird.researchApplications, 39) << "the third version's fields still read";
    EXPECT_EQ(fromThird.techsChanged, 0);
    EXPECT_EQ(fromThird.scoreCounters[0], 0);
    EXPECT_EQ(fromThird.averageApprovalRunning, -1) << "seeded again on its first use";
    classCivilization fromSecond(0);
    fromSecond.slotIndex = 0;
    fromSecond.researchApplications = 5;
    fromSecond.colonyGroups[3] = 4;
    // Adds the research turns, the count of colony groups and the one stored pair of eight bytes.
    // Setting a second colony group in the record would make this sum wrong.
    const std::vector<uint8_t> second = earlier(fourthBytes + 4 + 4 + 8, 2);
    ASSERT_TRUE(LoadImage(fromSecond, second, kVersion, &consumed));
    EXPECT_EQ(consumed, second.size() - 4);
    EXPECT_TRUE(fromSecond.loadedStatistics);
    EXPECT_EQ(fromSecond.researchApplications, 0);
    EXPECT_EQ(fromSecond.colonyGroups[3], 0);
    // A first-version record ends before the statistics: it reads, and the load counts them again.
    // (No troop ships heading anywhere: the list is its count alone.)
    constexpr size_t kStatisticsBytes = 4 + 2 * kStatisticCount * 4 + 4 + (22 + 7 + 3 + 3) * 4 + 4 + 4 + 4 + 4 + 8;
    // Cutting works from the end, so the statistics size has to include the version 3 fields that
    // follow them. Its closing 4 + 4 + 8 is the same sum that the version 2 record drops.
    const std::vector<uint8_t> first = earlier(fourthBytes + kStatisticsBytes, 1);
    classCivilization fromFirst(0);
    fromFirst.slotIndex = 0;
    ASSERT_TRUE(LoadImage(fromFirst, first, kVersion, &consumed));
    EXPECT_EQ(consumed, first.size() - 4);
    EXPECT_EQ(fromFirst.warTargetSlot, 5) << "the first version's fields still read";
    EXPECT_EQ(fromFirst.pendingWar[5], 4);
    EXPECT_FALSE(fromFirst.loadedStatistics);
    EXPECT_EQ(fromFirst.enemiesMight, 0);
    // The first planning value survives because the older part of the image holds it too. The
    // entry at 3 existed just in the record and returns to -1.
    EXPECT_EQ(fromFirst.planningValues[0], 12) << "the civilization's image holds the first entry";
    EXPECT_EQ(fromFirst.planningValues[3], -1);
    // A record cut short is damage.
    const std::vector<uint8_t> cut(image.begin(), image.end() - 8);
    classCivilization damaged(0);
    damaged.slotIndex = 0;
    EXPECT_FALSE(LoadImage(damaged, cut));
}

// The history keeps each message's kind, turn stamp, planet and text (cut as the message's text
// field cuts it) through a save and a load, however long it grows.
TEST_F(CivImageTest, TheMessageHistoryKeepsKindTurnPlanetAndTextThroughSaveAndLoad) {
    galaxy->turn = 7;
    classCivilization& civ = FilledCivilization();
    // Filling the record posts a message, so the history is emptied first. The two messages below
    // then stand at positions 0 and 1.
    civ.messageHistory.Clear();
    // One byte of the field is left for the closing zero, so this is the longest text that comes
    // back whole.
    const std::string longest(kMessageTextBytes - 1, 'x');
    classCivMessage research;
    research.type = kMessageTechResearched;
    research.objectId = 12;
    research.SetText(longest.c_str());
    research.turn = 2;
    // With true the entry takes the current turn, so the 2 set above becomes 7. The next message
    // passes false and keeps its own turn, 3.
    civ.AddToMessageHistory(research, true);
    classCivMessage contact;
    contact.type = kMessageFirstContact;
    contact.SetText("First contact");
    contact.turn = 3;
    civ.AddToMessageHistory(contact, false);
    constexpr int32_t kMany = 5000;
    // Enough entries to show that the history is not cut to a fixed number. Two earlier ones and
    // 5,000 here make 5,002, so the last, "News 4999", stands at position 5,001.
    for (int32_t i = 0; i < kMany; ++i) {
        classCivMessage news;
        news.SetText(("News " + std::to_string(i)).c_str());
        news.turn = i;
        civ.AddToMessageHistory(news, false);
    }
    const std::vector<uint8_t> image = SaveImage(civ);
    classCivilization loaded(0);
    loaded.slotIndex = 0;
    ASSERT_TRUE(LoadImage(loaded, image));
    EXPECT_EQ(SaveImage(loaded), image);
    ASSERT_EQ(loaded.GetMessageHistoryCount(), kMany + 2);
    const auto first = loaded.GetMessageHistoryEntry(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->type, kMessageTechResearched);
    EXPECT_EQ(first->turn, 7) << "stamped with the turn it was kept";
    EXPECT_EQ(first->objectId, 12);
    EXPECT_EQ(std::string(first->text), longest);
    EXPECT_STREQ(loaded.GetMessageHistoryEntry(1)->text, "First contact");
    EXPECT_EQ(loaded.GetMessageHistoryEntry(1)->turn, 3);
    EXPECT_EQ(loaded.GetMessageHistoryEntry(1)->objectId, -1);
    EXPECT_STREQ(loaded.GetMessageHistoryEntry(kMany + 1)->text, ("News " + std::to_string(kMany - 1)).c_str());
    // Positions just outside both ends give an empty result, so callers can test the entry before
    // using it.
    EXPECT_FALSE(loaded.GetMessageHistoryEntry(-1));
    EXPECT_FALSE(loaded.GetMessageHistoryEntry(kMany + 2));
}

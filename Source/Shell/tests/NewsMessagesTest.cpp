// The war, peace and surrender news on a small galaxy: who is told what, with which slot, and the
// third parties; names that hold placeholders stay as they are.
#include "TestSupport/CivTestSupport.h"

#include "Civs/CivMessage.h"
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Shell/NewsMessages.h"

#include <string>

namespace {

// Supplies three texts for each event, one for each point of view: the side that acts, the side it
// concerns and the onlookers. The tests read the result from each civilization's own message log.
class NewsTest : public CivTest {
protected:
    void SetUp() override {
        CivTest::SetUp();
        StringTable& s = GameStrings();
        s.SetString("GNNWnd", "WeSurrender", "We surrendered to the %s.");
        s.SetString("GNNWnd", "TheySurrender", "The %s surrendered to us.");
        s.SetString("GNNWnd", "OtherSurrender", "The %s surrendered to the %s.");
        s.SetString("GNNWnd", "WeDeclareWar", "We declared war on the %s.");
        s.SetString("GNNWnd", "TheyDeclareWar", "The %s declared war on us.");
        s.SetString("GNNWnd", "OtherDeclareWar", "The %s declared war on the %s.");
    }
    // The last message posted to a civilization.
    static const classCivMessage* LastNews(const classCivilization& civ) {
        const classCivMessage* last = nullptr;
        // The log may hold empty entries and records that are not in use; both are passed over.
        // The scan runs to the end, so the last used position wins, and null means that no news
        // was posted.
        for (const auto& record : civ.messageLog) {
            if (record && record->inUse != 0) {
                last = record.get();
            }
        }
        return last;
    }
};

TEST_F(NewsTest, SurrenderNewsNamesTheWinnerInEverySlot) {
    classCivilization& loser = Civ(1, "Orrin");
    classCivilization& winner = Civ(2, "Zeriru");
    classCivilization& watcher = Civ(3, "Vael");
    classCivilization& gone = Civ(4, "Kesh");
    gone.dead = 1;
    loser.dead = 1; // a loser may be dead already
    // The winner's slot 2 is the sender in all three messages, even in the winner's own. Being
    // dead keeps the news from a bystander such as Kesh, but not from the loser.
    PostSurrenderNews(&loser, &winner);
    const classCivMessage* toLoser = LastNews(loser);
    const classCivMessage* toWinner = LastNews(winner);
    const classCivMessage* toWatcher = LastNews(watcher);
    ASSERT_NE(toLoser, nullptr);
    ASSERT_NE(toWinner, nullptr);
    ASSERT_NE(toWatcher, nullptr);
    EXPECT_EQ(LastNews(gone), nullptr);
    EXPECT_EQ(toLoser->type, kNewsSurrender);
    EXPECT_EQ(toLoser->sender, 2);
    EXPECT_STREQ(toLoser->text, "We surrendered to the Zeriru.");
    EXPECT_EQ(toWinner->sender, 2); // the winner's own slot
    EXPECT_STREQ(toWinner->text, "The Orrin surrendered to us.");
    EXPECT_EQ(toWatcher->sender, 2);
    EXPECT_STREQ(toWatcher->text, "The Orrin surrendered to the Zeriru.");
    // Without a living winner nothing is posted.
    classCivilization& other = Civ(5, "Brell");
    // The loser from above is dead and now takes the winner's part. Brell's log was empty before,
    // so null shows that this call posted nothing.
    PostSurrenderNews(&other, &loser);
    EXPECT_EQ(LastNews(other), nullptr);
}

TEST_F(NewsTest, WarNewsGivesEachSideTheOther) {
    classCivilization& declarer = Civ(1, "Orrin %s");
    classCivilization& target = Civ(2, "Zeriru");
    classCivilization& watcher = Civ(3, "Vael");
    // The declarer finds the target's slot 2 as the sender, while the target and the onlooker find
    // the declarer's slot 1.
    PostDeclareWarNews(&declarer, &target);
    EXPECT_EQ(LastNews(declarer)->sender, 2);
    EXPECT_EQ(LastNews(target)->sender, 1);
    EXPECT_STREQ(LastNews(target)->text, "The Orrin %s declared war on us.");
    EXPECT_EQ(LastNews(watcher)->sender, 1);
    // The %s in the declarer's name stays as text and does not swallow the second name, which
    // still lands in the template's own second place.
    EXPECT_STREQ(LastNews(watcher)->text, "The Orrin %s declared war on the Zeriru.");
    EXPECT_EQ(LastNews(watcher)->type, kNewsWarDeclared);
}

} // namespace

// The view's pending ability edits without a window: what reaches the technology on apply.
#include "AbilityEdits.h"

#include <gtest/gtest.h>

namespace {
TechRecord RecordWith(std::vector<std::pair<std::string, std::string>> abilities) {
    TechRecord record;
    record.ID = "Lasers";
    for (auto& [name, value] : abilities) {
        // Written straight into the vector, so a case can start with equal abilities. The pending
        // fields stay empty, as after a load.
        record.Abilities.push_back(AbilityRecord{name, value, {}, {}});
    }
    return record;
}

// Renders a record in the form the expected lists use, such as "Morale (3)", so one comparison
// covers names, values and order.
std::vector<std::string> Texts(const TechRecord& record) {
    std::vector<std::string> texts;
    for (const AbilityRecord& ability : record.Abilities) {
        texts.push_back(CAbilityEdits::EntryText(ability.Name, ability.Value));
    }
    return texts;
}

// Searches the edited list rather than the record, so a renamed or newly added ability is found
// under its pending name. Among equal names it returns the first; 0 means that none was found.
int IdOf(const CAbilityEdits& edits, const std::string& name) {
    for (const CAbilityEdits::Entry& entry : edits.Entries()) {
        if (entry.Name == name) {
            return entry.Id;
        }
    }
    return 0;
}
} // namespace

TEST(AbilityEdits, AdditionsChangesAndRemovalsReachTheRecordOnlyOnApply) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> start;
        // A plain function pointer, so the lambdas may not capture. They return void, as the
        // ASSERT macros need; a failed ASSERT leaves just the lambda, and the loop still applies
        // and compares.
        void (*edit)(CAbilityEdits&);
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"A then B is stored B, A",
         {},
         [](CAbilityEdits& e) {
             // The expected list is in reverse order of the two calls: the later addition, Morale,
             // is stored first.
             ASSERT_TRUE(e.Add("Research", "10"));
             ASSERT_TRUE(e.Add("Morale", "2"));
         },
         {"Morale (2)", "Research (10)"}},
        {"a value changed twice keeps the last",
         {{"Research", "10"}},
         [](CAbilityEdits& e) {
             ASSERT_TRUE(e.Change(IdOf(e, "Research"), "Research", "20"));
             // Starts from the pending "20" while the record still holds "10"; apply must leave
             // one ability with "30", not two.
             ASSERT_TRUE(e.Change(IdOf(e, "Research"), "Research", "30"));
         },
         {"Research (30)"}},
        {"a decimal value stays reachable and deletable",
         {{"Research", "0.5"}, {"Morale", "1"}},
         [](CAbilityEdits& e) { ASSERT_TRUE(e.Remove(IdOf(e, "Research"))); },
         {"Morale (1)"}},
        {"Trade is not TradeRoutes",
         {{"TradeRoutes", "1"}},
         [](CAbilityEdits& e) { ASSERT_TRUE(e.Add("Trade", "3")); },
         {"TradeRoutes (1)", "Trade (3)"}},
        {"a listed name is refused in any case",
         {{"Morale", "3"}},
         [](CAbilityEdits& e) {
             // The second try differs from the listed name only in case. EXPECT lets it run even
             // when the first one fails.
             EXPECT_FALSE(e.Add("Morale", "5"));
             EXPECT_FALSE(e.Add("morale", "5"));
         },
         {"Morale (3)"}},
        {"renaming to its own name with a new value",
         {{"Morale", "3"}},
         [](CAbilityEdits& e) { ASSERT_TRUE(e.Change(IdOf(e, "Morale"), "Morale", "4")); },
         {"Morale (4)"}},
        {"renaming onto another listed name is refused",
         {{"Morale", "3"}, {"Luck", "1"}},
         [](CAbilityEdits& e) { EXPECT_FALSE(e.Change(IdOf(e, "Luck"), "Morale", "1")); },
         {"Morale (3)", "Luck (1)"}},
        {"delete, add back, delete leaves one removal",
         {{"Morale", "3"}, {"Luck", "1"}},
         [](CAbilityEdits& e) {
             ASSERT_TRUE(e.Remove(IdOf(e, "Morale")));
             ASSERT_TRUE(e.Add("Morale", "3"));
             // The name has been removed, added and removed again; apply must take out the stored
             // Morale once and leave Luck alone.
             ASSERT_TRUE(e.Remove(IdOf(e, "Morale")));
         },
         {"Luck (1)"}},
        {"deleting a pending addition cancels it",
         {},
         [](CAbilityEdits& e) {
             ASSERT_TRUE(e.Add("Luck", "1"));
             // The record never held Luck, so the two edits have to cancel out and apply has
             // nothing to add or erase.
             ASSERT_TRUE(e.Remove(IdOf(e, "Luck")));
         },
         {}},
        {"deleting a renamed ability removes the ability",
         {{"Morale", "3"}},
         [](CAbilityEdits& e) {
             ASSERT_TRUE(e.Change(IdOf(e, "Morale"), "Luck", "2"));
             // The entry is listed as Luck by now, but the record still holds "Morale (3)"; the
             // removal has to reach that stored ability.
             ASSERT_TRUE(e.Remove(IdOf(e, "Luck")));
         },
         {}},
        {"a changed addition is added with its new values",
         {},
         [](CAbilityEdits& e) {
             ASSERT_TRUE(e.Add("Luck", "1"));
             // The addition is still pending when it is renamed, so Courage with "2" must arrive
             // and no trace of Luck.
             ASSERT_TRUE(e.Change(IdOf(e, "Luck"), "Courage", "2"));
         },
         {"Courage (2)"}},
        {"a change acts on its own ability among equal ones",
         {{"Morale", "3"}, {"Morale", "3"}},
         [](CAbilityEdits& e) { ASSERT_TRUE(e.Change(e.Entries()[1].Id, "Morale", "9")); },
         {"Morale (3)", "Morale (9)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TechRecord record = RecordWith(c.start);
        CAbilityEdits edits;
        edits.Reset(&record);
        c.edit(edits);
        // Taken between the edits and the apply, then compared with a fresh record of the same
        // start; a difference means that an edit wrote through to the record too early.
        const std::vector<std::string> before = Texts(record);
        EXPECT_EQ(Texts(RecordWith(c.start)), before) << "nothing reaches the record before apply";
        edits.ApplyTo(record);
        EXPECT_EQ(Texts(record), c.expected);
        // Applying has to use up the edits, or a second apply would repeat them.
        EXPECT_FALSE(edits.HasPending());
    }
}

// Checks that a second Reset on the same record forgets an unapplied addition, and that Reset with
// null leaves an empty list.
TEST(AbilityEdits, ResetDropsPendingEdits) {
    TechRecord record = RecordWith({{"Morale", "3"}});
    CAbilityEdits edits;
    edits.Reset(&record);
    EXPECT_FALSE(edits.HasPending());
    ASSERT_TRUE(edits.Add("Luck", "1"));
    EXPECT_TRUE(edits.HasPending());
    edits.Reset(&record);
    EXPECT_FALSE(edits.HasPending());
    // One entry is the stored Morale; two would mean that the pending Luck had survived.
    ASSERT_EQ(edits.Entries().size(), 1u);
    // Applying right after a reset must leave the record as it was.
    edits.ApplyTo(record);
    EXPECT_EQ(Texts(record), std::vector<std::string>{"Morale (3)"});
    edits.Reset(nullptr);
    EXPECT_TRUE(edits.Entries().empty());
    // The list is empty here, so no ID can match and the removal has to be refused.
    EXPECT_FALSE(edits.Remove(12345));
}

// The shell's End Turn command: the next turn is asked for only in the human player's phase with
// no request pending; in the computer players' phase or with a request pending nothing is asked.
#include "TestSupport/CivTestSupport.h"

#include "Galaxy/Galaxy.h"
#include "Shell/GameScreenLink.h"

#include <gtest/gtest.h>

namespace {

class GameScreenLinkTest : public CivTest {
protected:
    void SetUp() override {
        CivTest::SetUp();
        previousPlayer = g_currentPlayer;
        g_currentPlayer = 0;
        Civ(0, "Terrans");
    }
    void TearDown() override {
        g_currentPlayer = previousPlayer;
        g_firstTurnPending = 0;
        CivTest::TearDown();
    }
    int32_t previousPlayer = -1;
};

TEST_F(GameScreenLinkTest, EndTurnAsksForTheNextTurnOnlyInThePlayersPhaseWithNoRequestPending) {
    const struct {
        const char* name;
        int32_t phase;
        int32_t pending;
        bool asked;
    } cases[] = {
        {"the computer players' phase", 2, 0, false},
        {"a request already pending", 0, 1, false},
        {"the human player's phase", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        galaxy->turnPhase = c.phase;
        galaxy->nextTurnRequested = c.pending;
        g_firstTurnPending = 1;
        EXPECT_EQ(EndTurnCommand(), c.asked);
        // Asking clears the first-turn mark; a refused click leaves it.
        EXPECT_EQ(g_firstTurnPending, c.asked ? 0 : 1);
        galaxy->turnPhase = 0;
        galaxy->nextTurnRequested = 0;
        galaxy->endTurnRequested = 0;
    }
}

} // namespace

// The process-wide objects and constant texts.
#include "Foundation/StaticDefaults.h"

#include "Foundation/CoreRandom.h"
#include "Foundation/CycleStopwatch.h"
#include "Foundation/FileRegistry.h"
#include "Foundation/Semaphores.h"
#include "Foundation/TickCounter.h"

#include <gtest/gtest.h>

#include <string>

// Each row lists the slots that share one style name. The slots are not in one block: the first
// style takes 0, 10, 11, 21, 24 and 34, so a change to the slot order must be carried over here
// row by row.
TEST(StaticDefaults, DefaultShipStyleOfEverySlot) {
    struct Group {
        const char* style;
        std::vector<int32_t> slots;
    };
    const Group groups[] = {
        {"Zoduru Zazazidu Style", {0, 10, 11, 21, 24, 34}},
        {"Dividez Empire Style", {1, 12, 25}},
        {"Vodadoda Resistance Style", {2, 13, 26}},
        {"Zeriru Empire Style", {3, 14, 27}},
        {"Zuzeza Confederation Style", {4, 15, 28}},
        {"Vuz Adadevovur Style", {5, 16, 29, 35}},
        {"Dominion of Vodo Style", {6, 17, 30}},
        {"Vorev Legion Style", {7, 18, 22, 31}},
        {"Redivo Empire Style", {8, 19, 32}},
        {"Ravavuz Refuge Style", {9, 20, 33}},
        {"KeshVarins Style", {23}},
    };
    int32_t covered = 0;
    for (const Group& group : groups) {
        for (int32_t slot : group.slots) {
            EXPECT_STREQ(GetDefaultShipStyleName(slot), group.style) << "slot " << slot;
            ++covered;
        }
    }
    // The rows hold 36 slots in all, 0 to 35. Raising the slot constant without extending the
    // table fails here, even if each listed slot still matches.
    EXPECT_EQ(covered, kCivilizationSlotCount);
    // The first index below the range and the first one above it both answer null, so callers can
    // test the result instead of checking the range first.
    EXPECT_EQ(GetDefaultShipStyleName(-1), nullptr);
    EXPECT_EQ(GetDefaultShipStyleName(kCivilizationSlotCount), nullptr);
}

TEST(StaticDefaults, ImprovementKeysByName) {
    EXPECT_STREQ(ImprovementPropertyKey(ImprovementKey::Factory), "G_Factory");
    EXPECT_STREQ(ImprovementPropertyKey(ImprovementKey::Cost), "Cost");
    EXPECT_STREQ(ImprovementPropertyKey(ImprovementKey::AbilityFactor), "F_AbilityFactor");
    EXPECT_STREQ(ImprovementPropertyKey(ImprovementKey::Indestructable), "Indestructable");
    EXPECT_STREQ(ImprovementPropertyKey(ImprovementKey::InvasionSound), "S_InvasionSound");
    EXPECT_EQ(kImprovementKeyCount, 44);
}

// These objects live as long as the process, so whatever this test changes is visible to tests
// that run after it in the same process.
TEST(StaticDefaults, ProcessObjectsExistBeforeUse) {
    EXPECT_FALSE(GetFrameEvent().IsPosted()); // manual reset, clear
    GetFrameEvent().Post();
    EXPECT_TRUE(GetFrameEvent().IsPosted());
    // Leaves the shared event clear again; the first check of this test relies on that if it is
    // repeated in one process.
    GetFrameEvent().Reset();
    EXPECT_NE(GetShellTickCounter().GetEvent(), nullptr); // event mode
    EXPECT_NE(GetWindowTickCounter().GetEvent(), nullptr);
    EXPECT_NE(&GetShellTickCounter(), &GetWindowTickCounter());
    CCoreRandomSimple& terrain = GetTerrainRandom();
    // The state is copied before the draw because Next32 advances the shared generator in place.
    uint32_t before = terrain.m_state;
    terrain.Next32();
    EXPECT_NE(terrain.m_state, before);
    EXPECT_EQ(std::string(kImprovementIconFolder), ".\\gfx\\Improvements\\icons\\");

    EXPECT_EQ(GetProgramStopwatch().GetUnit(), CycleStopwatch::kMilliseconds);
    EXPECT_GT(GetCycleCalibration().frequency, 0u);
    // Three registries of their own: what one holds the others do not see.
    GetBattleFileRegistry().AddEntry("FORMATION", "Data/FleetFormations/std_vee_3.fleet", 0, true);
    EXPECT_NE(GetBattleFileRegistry().FindPath("FORMATION", 0), nullptr);
    EXPECT_EQ(GetGraphicsFileRegistry().FindPath("FORMATION", 0), nullptr);
    EXPECT_EQ(GetWindowFileRegistry().FindPath("FORMATION", 0), nullptr);
    // Removes the entry from the process-wide registry, so that later tests do not find FORMATION
    // there.
    GetBattleFileRegistry().Clear();
}

// The computer players' test galaxy: the civilization fixture with civilizations of a chosen
// personality class and a planner stream seeded for each test.
#pragma once

#include "AI/AICivilizationGeneral.h"
#include "Civs/tests/CivTestSupport.h"
#include "Foundation/RuntimeRandom.h"

#include <vector>

class AITest : public CivTest {
protected:
    void SetUp() override {
        CivTest::SetUp();
        SeedRandomStream(RandomStream::Planner, kSeed);
        SelectRandomStream(RandomStream::Planner);
    }
    void TearDown() override {
        SelectRandomStream(RandomStream::Main);
        CivTest::TearDown();
    }

    // A living civilization of the personality's class in the slot, as the factory makes it.
    classCivilization& AICiv(int32_t slot, int32_t personality = kPersonalityGeneral, int32_t intelligence = 50) {
        classCivilization* civ = NewCivilizationForPersonality(personality, slot);
        civ->ResetState();
        civ->slotIndex = slot;
        civ->displayName = "Civ" + std::to_string(slot);
        civ->name = civ->displayName;
        civ->dialogueTag = "Generic";
        civ->intelligence = intelligence;
        galaxy->civs[static_cast<size_t>(slot)] = civ;
        return *civ;
    }
    // Puts a civilization object made by the test in the slot.
    template <class T> T& Put(int32_t slot, T* civ) {
        civ->ResetState();
        civ->slotIndex = slot;
        civ->displayName = "Civ" + std::to_string(slot);
        civ->intelligence = 50;
        galaxy->civs[static_cast<size_t>(slot)] = civ;
        return *civ;
    }
    // Both civilizations met each other at the level.
    static void Meet(classCivilization& a, classCivilization& b, int32_t level = 5) {
        a.relations[static_cast<size_t>(b.slotIndex)] = level;
        b.relations[static_cast<size_t>(a.slotIndex)] = level;
    }
    // The next n draws the planner's stream would give from the test's seed.
    static std::vector<int32_t> ExpectedDraws(int32_t n, uint32_t seed = kSeed) {
        RuntimeRandom random(seed);
        std::vector<int32_t> draws;
        for (int32_t i = 0; i < n; ++i) {
            draws.push_back(random.Next());
        }
        return draws;
    }
    static constexpr uint32_t kSeed = 12345;
};

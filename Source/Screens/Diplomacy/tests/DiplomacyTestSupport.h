// What the diplomacy screens' tests share: a seeded computer game on the default content with slot
// 0 as the player who talks, over the shell fixture, with the game's conversation topics.
#pragma once

#include "ShellGameFixture.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Rules/Topics.h"

#include <cstdint>

class DiplomacyGameFixture : public ShellGameFixture {
protected:
    // The game of that many civilizations from that seed, shown with its texts and topics.
    void StartGame(int32_t civilizations, uint32_t seed) {
        EnterUserFolder();
        ComputerTestGameSetup setup;
        setup.civilizations = civilizations;
        setup.seed = seed;
        game = std::make_unique<ComputerTestGame>(setup);
        // The player talks: this is no longer a game of computer players only.
        g_computerTestGame = false;
        ASSERT_NO_FATAL_FAILURE(OpenShell());
        GameStrings().LoadFiles((ContentDir() + "/Data/English/*.str").c_str());
        pugi::xml_document conversations;
        ASSERT_TRUE(conversations.load_file((ContentDir() + "/Data/English/XR2_Conversations.xml").c_str()));
        LoadTopics(GameTopics(), conversations);
        human = game->Galaxy().GetCivilization(0);
        ASSERT_NE(human, nullptr);
    }
    // After the test's own windows are gone.
    void TearDown() override {
        ClearGameTopics();
        ShellGameFixture::TearDown();
    }

    classCivilization* human = nullptr;
};

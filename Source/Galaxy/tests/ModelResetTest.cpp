/*
 * Gives the model's global registries, tables and flags values that differ from their defaults,
 * calls ResetModelState once, and checks that each of them is empty or back at its default.
 */
#include "Model/ModelReset.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/IniSettings.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Rules/ComponentDef.h"
#include "Rules/RaceDefinition.h"
#include "Rules/RulesLoader.h"
#include "Rules/Tech.h"

#include <gtest/gtest.h>

// What one test leaves in the model's registries and game values, the reset takes away.
TEST(ModelReset, EveryRegistryAndGameValueStartsOver) {
    GameStrings().SetString("Common", "Default", "Standard");
    GetComponentRegistry()["Laser"];
    RaceNameTable()["Zerar"] = 11;
    RegisterAbilityTag(3, "SPEED");
    AddPrerequisiteName("Optics");
    g_reloadDefinitions = true;
    g_galaxySizeBonus = 6;
    g_currentPlayer = 4;
    g_computerTestGame = true;
    // Reading the key with a fallback of 1 switches mods on in the preferences, which the reset
    // has to undo.
    GameFolders().Preferences().GetInt("GameOptions", "EnableMods", 1);

    ResetModelState();

    EXPECT_EQ(GameStrings().GetCount(), 0u);
    EXPECT_TRUE(GetComponentRegistry().empty());
    EXPECT_TRUE(RaceNameTable().empty());
    EXPECT_EQ(FindAbilityTag("SPEED"), -1);
    EXPECT_EQ(GetPrerequisiteName(0), nullptr);
    EXPECT_FALSE(g_reloadDefinitions);
    EXPECT_EQ(g_galaxySizeBonus, 0);
    // No player is -1, because 0 is a valid slot.
    EXPECT_EQ(g_currentPlayer, -1);
    EXPECT_FALSE(g_computerTestGame);
    EXPECT_FALSE(GameFolders().ModsEnabled()) << "the default preferences forget what was read";
}

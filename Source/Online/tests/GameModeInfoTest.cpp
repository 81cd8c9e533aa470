// The game-mode record's "Game" section image.
#include "Foundation/MemPools.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/GameModeInfo.h"
#include "Online/LarkmoorClient.h"

#include <gtest/gtest.h>

// Saves a game-mode record to memory, loads it back both as a current image and as a shortened
// version 17 image, and checks that the game-kind queries follow the record registered with
// SetGameModeInfo.
TEST(GameModeInfo, TheImageAndItsOlderForm) {
    CGameModeInfo record;
    record.SetModeWithoutData(kGameModeTournament);
    record.SetUserName("pilot");
    record.SetCharacterId(42);
    record.SetCharacterName("Ace");
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    const uint32_t length = record.Save(buffer);
    ASSERT_EQ(length + 4, buffer.GetPosition());
    // Save wrote length + 4 bytes; the image that Load takes starts after the first four.
    const uint8_t* image = buffer.GetDataPointer() + 4;

    CGameModeInfo copy;
    LarkmoorClient& client = AttachOnlineClient(copy);
    uint32_t used = 0;
    ASSERT_TRUE(copy.Load(image, length, &used, 72));
    EXPECT_EQ(used, length);
    EXPECT_EQ(copy.GetMode(), kGameModeTournament);
    EXPECT_EQ(copy.GetUserName(), "pilot");
    EXPECT_EQ(copy.GetCharacterId(), 42);
    EXPECT_EQ(copy.GetCharacterName(), "Ace");
    EXPECT_EQ(client.GetUserName(), "pilot");
    EXPECT_EQ(GetGameModeOnlineClient(&copy), &client);

    // Version 17 images end after the character id; a record without a client loads all the same.
    CGameModeInfo older;
    // The 7 bytes left off belong to the character name: three for "Ace" and four beside them.
    ASSERT_TRUE(older.Load(image, length - 7, &used, 17));
    EXPECT_EQ(older.GetCharacterId(), 42);
    EXPECT_EQ(older.GetCharacterName(), "");
    EXPECT_FALSE(older.Load(image, 6, &used, 17));
}

TEST(GameModeInfo, TheGameKindsNeedTheRecord) {
    SetGameModeInfo(nullptr);
    EXPECT_FALSE(IsLarkmoorGame());
    EXPECT_FALSE(IsTournamentGame());
    EXPECT_FALSE(IsGameInProgress());
    CGameModeInfo record;
    SetGameModeInfo(&record);
    record.SetModeWithoutData(kGameModeRanked);
    EXPECT_TRUE(IsLarkmoorGame());
    // The registered record is read live, so a change made after SetGameModeInfo shows at once.
    record.SetInGame(true);
    EXPECT_TRUE(IsGameInProgress());
    // The record is a local of this test, so the registered pointer must be cleared before it
    // goes.
    SetGameModeInfo(nullptr);
}

// The turn event log's image: its byte layout, empty entries, unknown types, a damaged count, and
// the events made by type.
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "LogCapture.h"
#include "Turn/TurnEventLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {
std::vector<int32_t> Words(const MemBuffer& buffer) {
    std::vector<int32_t> words(buffer.GetPosition() / 4);
    std::memcpy(words.data(), buffer.GetDataPointer(), words.size() * 4);
    return words;
}

std::vector<uint8_t> Bytes(const std::vector<int32_t>& words) {
    std::vector<uint8_t> bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}
} // namespace

TEST(TurnEventLog, AMoveEventSavesItsTypeLengthAndFiveFields) {
    CXR2TurnEventLog log;
    auto* move = new CTurnEventMoveShip;
    move->shipId = 7;
    move->fromX = 1;
    move->fromY = 2;
    move->toX = 3;
    move->toY = 4;
    log.AddEvent(move);
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    EXPECT_EQ(log.Save(&buffer), 32);
    EXPECT_EQ(Words(buffer), (std::vector<int32_t>{32, 1, 2, 20, 7, 1, 2, 3, 4}));

    CXR2TurnEventLog loaded;
    const std::vector<int32_t> words = Words(buffer);
    const std::vector<uint8_t> bytes = Bytes({words.begin() + 1, words.end()});
    int32_t read = 0;
    EXPECT_EQ(loaded.Load(bytes.data(), static_cast<uint32_t>(bytes.size()), &read), 0);
    EXPECT_EQ(read, 32);
    ASSERT_EQ(loaded.GetEventCount(), 1);
    auto* back = dynamic_cast<CTurnEventMoveShip*>(loaded.GetEvent(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->shipId, 7);
    EXPECT_EQ(back->toY, 4);
    MemBuffer again(&GetMemPool(MemPool::UIGame));
    loaded.Save(&again);
    EXPECT_EQ(Words(again), words) << "saved again, the same bytes";
    log.Clear(1);
    loaded.Clear(1);
}

TEST(TurnEventLog, EveryKindHasItsRecordWidth) {
    CXR2TurnEventLog log;
    const struct {
        int32_t type;
        int32_t width;
    } kinds[] = {{2, 20}, {3, 12}, {4, 12}, {5, 4}, {6, 8}};
    for (const auto& kind : kinds) {
        CTurnEvent* event = log.CreateNewEvent(kind.type);
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->GetType(), kind.type);
        MemBuffer buffer(&GetMemPool(MemPool::UIGame));
        EXPECT_EQ(event->Save(&buffer), kind.width) << kind.type;
        delete event;
    }
    EXPECT_EQ(log.CreateNewEvent(-1), nullptr);
}

TEST(TurnEventLog, EmptyEntriesAndUnknownTypesLeaveNothingBehind) {
    LogCapture capture;
    CXR2TurnEventLog log;
    log.AddEvent(nullptr);
    log.AddEvent(new CTurnEventConstructStarbase);
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    log.Save(&buffer);
    EXPECT_EQ(Words(buffer), (std::vector<int32_t>{20, 2, -1, 5, 4, -1}));

    const std::vector<uint8_t> bytes = Bytes({3, -1, 7, 0, 5, 4, 9});
    CXR2TurnEventLog loaded;
    int32_t read = 0;
    loaded.Load(bytes.data(), static_cast<uint32_t>(bytes.size()), &read);
    EXPECT_EQ(read, 28);
    ASSERT_EQ(loaded.GetEventCount(), 1) << "the empty entry and the unknown type are not kept";
    EXPECT_EQ(loaded.GetEvent(0)->GetType(), 5);
    EXPECT_TRUE(capture.Contains("WARNING: CreateNewEvent detected an UNKNOWN event with type = 7"));

    // An unknown type with a record of its own is left out with its record, and the next entry
    // is read after it.
    const std::vector<uint8_t> withRecord = Bytes({2, 7, 8, 11, 12, 5, 4, 9});
    CXR2TurnEventLog skipped;
    skipped.Load(withRecord.data(), static_cast<uint32_t>(withRecord.size()), &read);
    EXPECT_EQ(read, 32);
    ASSERT_EQ(skipped.GetEventCount(), 1);
    EXPECT_EQ(skipped.GetEvent(0)->GetType(), 5);
    skipped.Clear(1);

    // A plain event (type 0) with a record is left out too: it has no fields to keep, and kept it
    // would be written back with an empty record that the next read drops.
    const std::vector<uint8_t> plain = Bytes({2, 0, 4, 11, 5, 4, 9});
    CXR2TurnEventLog plainSkipped;
    plainSkipped.Load(plain.data(), static_cast<uint32_t>(plain.size()), &read);
    EXPECT_EQ(read, 28);
    ASSERT_EQ(plainSkipped.GetEventCount(), 1);
    EXPECT_EQ(plainSkipped.GetEvent(0)->GetType(), 5);
    plainSkipped.Clear(1);

    // A load drops the events held without deleting them: their owner deletes them.
    std::unique_ptr<CTurnEvent> held(loaded.GetEvent(0));
    const std::vector<uint8_t> none = Bytes({0});
    loaded.Load(none.data(), 4, &read);
    EXPECT_EQ(read, 4);
    EXPECT_EQ(loaded.GetEventCount(), 0);
    EXPECT_EQ(held->GetType(), 5);
    log.Clear(1);
}

TEST(TurnEventLog, ACountTheBytesCannotHoldIsRefusedAndACutRecordReadsZeros) {
    LogCapture capture;
    CXR2TurnEventLog log;
    const std::vector<uint8_t> damaged = Bytes({0x7FFFFFFF, 2, 20});
    int32_t read = 0;
    EXPECT_EQ(log.Load(damaged.data(), static_cast<uint32_t>(damaged.size()), &read), 0);
    EXPECT_EQ(log.GetEventCount(), 0);

    const std::vector<uint8_t> cut = Bytes({1, 6, 8, 11});
    log.Load(cut.data(), static_cast<uint32_t>(cut.size()), &read);
    ASSERT_EQ(log.GetEventCount(), 1);
    auto* upgrade = dynamic_cast<CTurnEventUpgradeStarbase*>(log.GetEvent(0));
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->starbaseId, 11);
    EXPECT_EQ(upgrade->moduleId, 0) << "the missing field reads as 0";
    EXPECT_TRUE(capture.Contains("Overran end of MemBuffer."));
    log.Clear(1);
}

TEST(TurnEventLog, TheDumpNamesWhatItCannotFind) {
    LogCapture capture;
    CXR2TurnEventLog log;
    auto* combat = new CTurnEventShipCombat;
    combat->attackerId = 4;
    combat->attackedId = 5;
    combat->winner = 1;
    log.AddEvent(combat);
    log.Dump(0);
    EXPECT_TRUE(capture.Contains("Turn Event Log Data:"));
    EXPECT_TRUE(capture.Contains("1 Events are stored in the turn event log."));
    EXPECT_TRUE(capture.Contains(
        "Ship Combat Event: Ship with ID: 4 (not found) attacks ship with ID: 5 (not found)  Winner=1"));
    log.Clear(1);
}

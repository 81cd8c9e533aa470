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
    EXPECT_TRUE(loaded.Load(bytes.data(), static_cast<uint32_t>(bytes.size()), &read));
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
    EXPECT_TRUE(loaded.Load(bytes.data(), static_cast<uint32_t>(bytes.size()), &read));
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

// An image whose bytes run out anywhere inside its entries is refused whole: the log is left empty,
// the events read before the cut are not kept, and nothing is read past the end.
TEST(TurnEventLog, AnImageWhoseBytesRunOutIsRefused) {
    const struct {
        const char* what;
        std::vector<int32_t> words;
    } cases[] = {
        {"a count the bytes cannot hold", {0x7FFFFFFF, 2, 20}},
        {"a record cut short", {1, 6, 8, 11}},
        {"a record length past the end", {2, 5, 4, 9, 6, 0x7FFFFFFF}},
        {"an entry without its record length", {2, 5, 4, 9, 6}},
        {"a count with fewer entries than it names", {3, 5, 4, 9, -1}},
    };
    for (const auto& test : cases) {
        LogCapture capture;
        CXR2TurnEventLog log;
        const std::vector<uint8_t> bytes = Bytes(test.words);
        int32_t read = -1;
        EXPECT_FALSE(log.Load(bytes.data(), static_cast<uint32_t>(bytes.size()), &read)) << test.what;
        EXPECT_EQ(log.GetEventCount(), 0) << test.what;
        EXPECT_LE(read, static_cast<int32_t>(bytes.size())) << test.what;
        EXPECT_TRUE(capture.Contains("Turn event log:")) << test.what;
    }

    // The whole image of a saved log, cut at every length short of its end, is refused each time.
    CXR2TurnEventLog full;
    auto* upgrade = new CTurnEventUpgradeStarbase;
    upgrade->starbaseId = 11;
    upgrade->moduleId = 3;
    full.AddEvent(new CTurnEventConstructStarbase);
    full.AddEvent(nullptr);
    full.AddEvent(upgrade);
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    full.Save(&buffer);
    const std::vector<int32_t> words = Words(buffer);
    const std::vector<uint8_t> image = Bytes({words.begin() + 1, words.end()});
    for (uint32_t length = 0; length < image.size(); ++length) {
        LogCapture capture;
        CXR2TurnEventLog cut;
        int32_t read = 0;
        EXPECT_FALSE(cut.Load(image.data(), length, &read)) << length;
        EXPECT_EQ(cut.GetEventCount(), 0) << length;
    }
    CXR2TurnEventLog whole;
    int32_t read = 0;
    EXPECT_TRUE(whole.Load(image.data(), static_cast<uint32_t>(image.size()), &read));
    EXPECT_EQ(read, static_cast<int32_t>(image.size()));
    EXPECT_EQ(whole.GetEventCount(), 2);
    whole.Clear(1);
    full.Clear(1);
}

// A record shorter than its event's fields, framed whole, leaves the missing fields 0; a longer one
// is read up to the fields and the rest passed over.
TEST(TurnEventLog, AShortRecordLeavesItsLastFieldsZero) {
    CXR2TurnEventLog log;
    const std::vector<uint8_t> bytes = Bytes({2, 6, 4, 11, 5, 8, 21, 99});
    int32_t read = 0;
    ASSERT_TRUE(log.Load(bytes.data(), static_cast<uint32_t>(bytes.size()), &read));
    EXPECT_EQ(read, 32);
    ASSERT_EQ(log.GetEventCount(), 2);
    auto* upgrade = dynamic_cast<CTurnEventUpgradeStarbase*>(log.GetEvent(0));
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->starbaseId, 11);
    EXPECT_EQ(upgrade->moduleId, 0) << "the missing field reads as 0";
    auto* construct = dynamic_cast<CTurnEventConstructStarbase*>(log.GetEvent(1));
    ASSERT_NE(construct, nullptr);
    EXPECT_EQ(construct->starbaseId, 21);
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

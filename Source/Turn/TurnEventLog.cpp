// The turn event log: its events, their records and the log's image.
#include "Turn/TurnEventLog.h"

#include "Foundation/DebugLog.h"
#include "Foundation/ImageFields.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Rules/StarbaseModule.h"
#include "Ships/StarShip.h"

#include <cstdarg>
#include <cstdio>

namespace {
// One line to the debug log, and to the debugger's output (standard error) when asked.
void DumpLine(int32_t toDebugger, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Formats the text once and hands it on as an argument of "%s", so a percent sign in a ship's name
// is not read as a format. Text beyond 1023 characters is cut.
void DumpLine(int32_t toDebugger, const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    DebugMessage("%s", line);
    if (toDebugger != 0) {
        std::fprintf(stderr, "%s\n", line);
    }
}

// Events hold ids, not pointers, so a log can be dumped after its ships are gone; the name printed
// is the one the ship has at the time of the dump. Null also when there is no galaxy.
const classStarShip* FindShipById(int32_t id) {
    const classGalaxy* galaxy = GetGalaxy();
    return galaxy != nullptr ? galaxy->FindShip(id) : nullptr;
}

// The range test guards the array index and turns an unset id of -1 into null. The array's own
// entry may be null as well, so callers test the result.
const classPlanet* FindPlanetById(int32_t id) {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || id < 0 || id >= kMaxPlanets) {
        return nullptr;
    }
    return galaxy->planets[static_cast<size_t>(id)];
}

// Going through 32 bits keeps an id of -1 at 4294967295 where long has 64 bits; a direct
// conversion would print 18446744073709551615. The return type is what "%lu" expects.
unsigned long AsUnsigned(int32_t value) {
    return static_cast<uint32_t>(value);
}
} // namespace

// The records' field tables. A record shorter than its table (cut by an older writer) leaves its
// last fields 0, so each field is a trailing one.
constexpr ImageField<CTurnEventMoveShip> kMoveShipEventFields[] = {
    TrailingField<&CTurnEventMoveShip::shipId>(), TrailingField<&CTurnEventMoveShip::fromX>(),
    TrailingField<&CTurnEventMoveShip::fromY>(),  TrailingField<&CTurnEventMoveShip::toX>(),
    TrailingField<&CTurnEventMoveShip::toY>(),
};
// The table's order is the order of the fields in the record, for writing and reading alike.
// Moving an entry would misread existing images; a new field belongs at the end, where a short
// record may lack it.
constexpr ImageField<CTurnEventShipCombat> kShipCombatEventFields[] = {
    TrailingField<&CTurnEventShipCombat::attackerId>(),
    TrailingField<&CTurnEventShipCombat::attackedId>(),
    TrailingField<&CTurnEventShipCombat::winner>(),
};
constexpr ImageField<CTurnEventPlanetaryInvasion> kInvasionEventFields[] = {
    TrailingField<&CTurnEventPlanetaryInvasion::shipId>(),
    TrailingField<&CTurnEventPlanetaryInvasion::planetId>(),
    TrailingField<&CTurnEventPlanetaryInvasion::success>(),
};
constexpr ImageField<CTurnEventConstructStarbase> kConstructStarbaseEventFields[] = {
    TrailingField<&CTurnEventConstructStarbase::starbaseId>(),
};
// A record of only 4 bytes fills starbaseId and leaves moduleId at 0.
constexpr ImageField<CTurnEventUpgradeStarbase> kUpgradeStarbaseEventFields[] = {
    TrailingField<&CTurnEventUpgradeStarbase::starbaseId>(),
    TrailingField<&CTurnEventUpgradeStarbase::moduleId>(),
};

// The version the tables are read at: the records have had one layout.
constexpr int32_t kTurnEventRecordVersion = 0;

// Serves the plain event, which has nothing but its type to show; the derived events replace it
// with their own text.
void CTurnEvent::Dump(int32_t toDebugger) const {
    DumpLine(toDebugger, "CTurnEvent: Event Type = %lu", AsUnsigned(m_type));
}

// Writes the length and the fields but not the type, which the log writes in front. A ship's move
// has five 4-byte fields, so it appends the length 20 and then 20 bytes, and answers 20.
int32_t CTurnEvent::Save(MemBuffer* buffer) const {
    MemBufferChunk chunk;
    chunk.Begin(buffer, MemBufferChunk::Writing, 0);
    ImageWriter out(*buffer);
    // The virtual call picks the derived event's fields. It has to stand between Begin and End for
    // the chunk's length to cover them.
    WriteRecord(out);
    return static_cast<int32_t>(chunk.End());
}

// Expects the record's bytes without their length, which the log's Load has already taken off. The
// result is 0 whatever was read; bytesRead may be null when the caller does not need the position.
int32_t CTurnEvent::Load(const uint8_t* data, uint32_t length, int32_t* bytesRead) {
    ImageReader in(data, length);
    ReadRecord(in);
    if (bytesRead != nullptr) {
        *bytesRead = static_cast<int32_t>(in.Position());
    }
    return 0;
}

void CTurnEventMoveShip::WriteRecord(ImageWriter& out) const {
    WriteFields(out, *this, kMoveShipEventFields);
}
void CTurnEventMoveShip::ReadRecord(ImageReader& in) {
    ReadFields(in, *this, kMoveShipEventFields, kTurnEventRecordVersion);
}
void CTurnEventShipCombat::WriteRecord(ImageWriter& out) const {
    WriteFields(out, *this, kShipCombatEventFields);
}
void CTurnEventShipCombat::ReadRecord(ImageReader& in) {
    ReadFields(in, *this, kShipCombatEventFields, kTurnEventRecordVersion);
}
void CTurnEventPlanetaryInvasion::WriteRecord(ImageWriter& out) const {
    WriteFields(out, *this, kInvasionEventFields);
}
void CTurnEventPlanetaryInvasion::ReadRecord(ImageReader& in) {
    ReadFields(in, *this, kInvasionEventFields, kTurnEventRecordVersion);
}
void CTurnEventConstructStarbase::WriteRecord(ImageWriter& out) const {
    WriteFields(out, *this, kConstructStarbaseEventFields);
}
void CTurnEventConstructStarbase::ReadRecord(ImageReader& in) {
    ReadFields(in, *this, kConstructStarbaseEventFields, kTurnEventRecordVersion);
}
void CTurnEventUpgradeStarbase::WriteRecord(ImageWriter& out) const {
    WriteFields(out, *this, kUpgradeStarbaseEventFields);
}
void CTurnEventUpgradeStarbase::ReadRecord(ImageReader& in) {
    ReadFields(in, *this, kUpgradeStarbaseEventFields, kTurnEventRecordVersion);
}

// With the ship gone, only its id and destination are printed, not where it started.
void CTurnEventMoveShip::Dump(int32_t toDebugger) const {
    if (const classStarShip* ship = FindShipById(shipId)) {
        DumpLine(toDebugger, "Move Ship Event: Ship '%s' moves from %ld, %ld to %ld, %ld", ship->GetName().c_str(),
                 static_cast<long>(fromX), static_cast<long>(fromY), static_cast<long>(toX), static_cast<long>(toY));
    } else {
        DumpLine(toDebugger, "Move Ship Event: Ship with ID: %lu could not be found, Dest = %ld, %ld",
                 AsUnsigned(shipId), static_cast<long>(toX), static_cast<long>(toY));
    }
}

// The two ships are looked up separately, hence four cases: each one found is shown by name and
// each one missing by its id.
void CTurnEventShipCombat::Dump(int32_t toDebugger) const {
    const classStarShip* attacker = FindShipById(attackerId);
    const classStarShip* attacked = FindShipById(attackedId);
    if (attacker != nullptr && attacked != nullptr) {
        DumpLine(toDebugger, "Ship Combat Event: Ship '%s' attacks ship '%s'  Winner=%lu", attacker->GetName().c_str(),
                 attacked->GetName().c_str(), AsUnsigned(winner));
    } else if (attacker != nullptr) {
        DumpLine(toDebugger, "Ship Combat Event: Ship '%s' attacks ship with ID: %lu (not found)  Winner=%lu",
                 attacker->GetName().c_str(), AsUnsigned(attackedId), AsUnsigned(winner));
    } else if (attacked != nullptr) {
        DumpLine(toDebugger, "Ship Combat Event: Ship with ID: %lu (not found) attacks ship '%s'  Winner=%lu",
                 AsUnsigned(attackerId), attacked->GetName().c_str(), AsUnsigned(winner));
    } else {
        DumpLine(toDebugger,
                 "Ship Combat Event: Ship with ID: %lu (not found) attacks ship with ID: %lu (not found)  Winner=%lu",
                 AsUnsigned(attackerId), AsUnsigned(attackedId), AsUnsigned(winner));
    }
}

void CTurnEventPlanetaryInvasion::Dump(int32_t toDebugger) const {
    const classStarShip* ship = FindShipById(shipId);
    const classPlanet* planet = FindPlanetById(planetId);
    if (ship != nullptr && planet != nullptr) {
        DumpLine(toDebugger, "Planetary Invasion Event: Ship '%s' invades planet '%s'  Success=%ld",
                 ship->GetName().c_str(), planet->GetName().c_str(), static_cast<long>(success));
    } else if (ship != nullptr) {
        DumpLine(toDebugger, "Planetary Invasion Event: Ship '%s' invades planet with ID: %lu (not found)  Success=%lu",
                 ship->GetName().c_str(), AsUnsigned(planetId), AsUnsigned(success));
    } else if (planet != nullptr) {
        DumpLine(toDebugger, "Planetary Invasion Event: Ship with ID: %lu (not found) invades planet '%s'  Success=%lu",
                 AsUnsigned(shipId), planet->GetName().c_str(), AsUnsigned(success));
    } else {
        DumpLine(toDebugger,
                 "Planetary Invasion Event: Ship with ID: %lu (not found) invades planet with ID: %lu (not found)  "
                 "Winner=%lu",
                 AsUnsigned(shipId), AsUnsigned(planetId), AsUnsigned(success));
    }
}

void CTurnEventConstructStarbase::Dump(int32_t toDebugger) const {
    if (const classStarShip* starbase = FindShipById(starbaseId)) {
        DumpLine(toDebugger, "Construct Starbase Event: Starbase '%s'", starbase->GetName().c_str());
    } else {
        DumpLine(toDebugger, "Construct Starbase Event: Starbase with ID: %lu (not found)", AsUnsigned(starbaseId));
    }
}

void CTurnEventUpgradeStarbase::Dump(int32_t toDebugger) const {
    const classStarShip* starbase = FindShipById(starbaseId);
    const classGalaxy* galaxy = GetGalaxy();
    // The module lookup needs its own test for a missing galaxy, because FindShipById keeps its
    // test to itself.
    const classStarbaseModule* module = galaxy != nullptr ? galaxy->FindStarbaseModule(moduleId) : nullptr;
    if (starbase != nullptr && module != nullptr) {
        DumpLine(toDebugger, "Upgrade Starbase Event: Starbase '%s' Module = '%s'", starbase->GetName().c_str(),
                 module->szName.c_str());
    } else if (starbase != nullptr) {
        DumpLine(toDebugger, "Upgrade Starbase Event: Starbase '%s' Module with ID: %ld (not found)",
                 starbase->GetName().c_str(), static_cast<long>(moduleId));
    } else if (module != nullptr) {
        DumpLine(toDebugger, "Upgrade Starbase Event: Starbase with ID: %lu (not found) Module = '%s'",
                 AsUnsigned(starbaseId), module->szName.c_str());
    } else {
        DumpLine(toDebugger, "Upgrade Starbase Event: Starbase with ID: %ld Module with ID: %ld (not found)",
                 static_cast<long>(starbaseId), static_cast<long>(moduleId));
    }
}

// ----------------------------------------------------------------------------------------------
CTurnEvent* CTurnEventLog::CreateNewEvent(int32_t type) {
    // -1 is the mark of an empty entry, so it gives no object and no warning.
    if (type == -1) {
        return nullptr;
    }
    DebugMessage("WARNING: CreateNewEvent detected an UNKNOWN event with type = %ld", static_cast<long>(type));
    // The result has type 0 whatever type was asked for. Load relies on this: it compares GetType
    // with the type it read to recognize an unknown entry.
    return new CTurnEvent(0);
}

// Each number must equal the one the event's constructor passes to CTurnEvent, or Load would
// discard the event as unknown. A new kind of event needs a case here, a field table and its own
// record methods. The caller owns the result.
CTurnEvent* CXR2TurnEventLog::CreateNewEvent(int32_t type) {
    switch (type) {
    case 2:
        return new CTurnEventMoveShip;
    case 3:
        return new CTurnEventShipCombat;
    case 4:
        return new CTurnEventPlanetaryInvasion;
    case 5:
        return new CTurnEventConstructStarbase;
    case 6:
        return new CTurnEventUpgradeStarbase;
    default:
        return CTurnEventLog::CreateNewEvent(type);
    }
}

// The events' chunks nest inside the log's own. A log with one empty entry and one built starbase
// writes count 2, type -1, type 5, record length 4 and the id: 20 bytes after the outer length,
// and 20 is the answer.
int32_t CTurnEventLog::Save(MemBuffer* buffer) const {
    MemBufferChunk chunk;
    chunk.Begin(buffer, MemBufferChunk::Writing, 0);
    // Empty entries count too, since each writes its -1 below.
    chunk.WriteValue<int32_t>(static_cast<int32_t>(m_events.size()));
    for (const CTurnEvent* event : m_events) {
        if (event == nullptr) {
            chunk.WriteValue<int32_t>(-1);
            continue;
        }
        chunk.WriteValue<int32_t>(event->GetType());
        event->Save(buffer);
    }
    return static_cast<int32_t>(chunk.End());
}

bool CTurnEventLog::Load(const uint8_t* data, uint32_t length, int32_t* bytesRead) {
    m_events.clear();
    ImageReader in(data, length);
    // Every entry takes at least its 4-byte type: a count the bytes cannot hold is damage, and
    // reading it would spin through millions of phantom entries.
    uint32_t count = 0;
    // A failed count leaves ok false, so the loop does not start and the failure branch below
    // handles it.
    bool ok = in.ReadCount(count, 4);
    for (uint32_t i = 0; ok && i < count; ++i) {
        int32_t type = 0;
        if (!in.Int(type)) {
            ok = false;
            break;
        }
        // Empty entries are not restored, so a log saved with one empty entry and one event comes
        // back with a single event, and later indexes move up.
        if (type == -1) {
            continue;
        }
        // A typed entry's record framed by its length: one that runs past the end is damage.
        const uint8_t* record = nullptr;
        uint32_t recordLength = 0;
        // Taking the whole record at once moves the reader to the next entry, so an entry can be
        // skipped below with a plain continue.
        if (!in.ReadBlock(record, recordLength)) {
            ok = false;
            break;
        }
        // Virtual, so the log's class decides which types survive. The base log makes a type 0
        // event for a type 2 entry, and the mismatch drops it; CXR2TurnEventLog makes the ship's
        // move and keeps it.
        CTurnEvent* event = CreateNewEvent(type);
        // An entry of a type this log does not know is left out with its record, as an empty
        // record is: kept as a plain event it would be written back without its record and then
        // dropped by the next read, so a saved log would not read back the same. Type 0 is the
        // plain event itself, which has no fields: its record is left out the same way.
        if (recordLength == 0 || event == nullptr || event->GetType() != type || type == 0) {
            // Deleting null does nothing, so one line covers every reason for leaving the entry
            // out.
            delete event;
            continue;
        }
        int32_t read = 0;
        // The event sees only its own record, so it cannot read into the next entry. The count in
        // read is not used, because the reader already stands behind the record, even if the event
        // left bytes of it unread.
        event->Load(record, recordLength, &read);
        m_events.push_back(event);
    }
    if (!ok) {
        DebugError("Turn event log: the image ends inside its entries (%lu bytes); the log is left empty.",
                   static_cast<unsigned long>(length));
        // Deletes the events read before the damage, which nobody else owns yet, so a caller gets
        // the whole log or an empty one, not a part.
        Clear(1);
    }
    if (bytesRead != nullptr) {
        *bytesRead = static_cast<int32_t>(in.Position());
    }
    return ok;
}

// Pass 0 only when the events live on under another owner, since their pointers are dropped here.
// Pointers got from GetEvent are dead after a call with deletion.
void CTurnEventLog::Clear(int32_t deleteEvents) {
    if (deleteEvents != 0) {
        for (CTurnEvent* event : m_events) {
            delete event;
        }
    }
    m_events.clear();
    // Emptying a vector keeps its storage; this asks for that memory back as well.
    m_events.shrink_to_fit();
}

void CTurnEventLog::Dump(int32_t toDebugger) const {
    DumpLine(toDebugger, "Turn Event Log Data:");
    // The number includes empty entries, so fewer event lines than this may follow.
    DumpLine(toDebugger, "%lu Events are stored in the turn event log.", static_cast<unsigned long>(m_events.size()));
    for (const CTurnEvent* event : m_events) {
        if (event != nullptr) {
            event->Dump(toDebugger);
        }
    }
}

// Null means either an index out of range or an empty entry; GetEventCount tells the two apart.
// The event stays the log's, so the caller must not delete it.
CTurnEvent* CTurnEventLog::GetEvent(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_events.size()) {
        return nullptr;
    }
    return m_events[static_cast<size_t>(index)];
}

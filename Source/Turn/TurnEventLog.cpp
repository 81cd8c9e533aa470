// The turn event log: its events, their records and the log's image.
#include "Turn/TurnEventLog.h"

#include "Foundation/DebugLog.h"
#include "Foundation/MemBuffer.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Rules/StarbaseModule.h"
#include "Ships/StarShip.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
// Reads 32-bit values over bytes it does not own; past the end it yields 0 and notes the overrun.
class EventReader {
public:
    EventReader(const uint8_t* data, uint32_t length) : m_data(data), m_length(length) {}
    int32_t Next() {
        int32_t value = 0;
        if (m_data != nullptr && m_length - m_position >= 4 && m_position <= m_length) {
            std::memcpy(&value, m_data + m_position, 4);
            m_position += 4;
        } else {
            if (!m_overran) {
                DebugMessage("Overran end of MemBuffer.");
            }
            m_overran = true;
            m_position = m_length;
        }
        return value;
    }
    uint32_t Remaining() const { return m_length - m_position; }
    uint32_t Position() const { return m_position; }
    const uint8_t* Here() const { return m_data + m_position; }
    void Skip(uint32_t count) { m_position += count < Remaining() ? count : Remaining(); }

private:
    const uint8_t* m_data;
    uint32_t m_length;
    uint32_t m_position = 0;
    bool m_overran = false;
};

// One line to the debug log, and to the debugger's output (standard error) when asked.
void DumpLine(int32_t toDebugger, const char* format, ...) __attribute__((format(printf, 2, 3)));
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

const classStarShip* FindShipById(int32_t id) {
    const classGalaxy* galaxy = GetGalaxy();
    return galaxy != nullptr ? galaxy->FindShip(id) : nullptr;
}

const classPlanet* FindPlanetById(int32_t id) {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || id < 0 || id >= kMaxPlanets) {
        return nullptr;
    }
    return galaxy->planets[static_cast<size_t>(id)];
}

unsigned long AsUnsigned(int32_t value) {
    return static_cast<uint32_t>(value);
}
} // namespace

std::vector<const int32_t*> CTurnEvent::ConstFields() const {
    std::vector<const int32_t*> fields;
    for (int32_t* field : const_cast<CTurnEvent*>(this)->Fields()) {
        fields.push_back(field);
    }
    return fields;
}

void CTurnEvent::Dump(int32_t toDebugger) const {
    DumpLine(toDebugger, "CTurnEvent: Event Type = %lu", AsUnsigned(m_type));
}

int32_t CTurnEvent::Save(MemBuffer* buffer) const {
    MemBufferChunk chunk;
    chunk.Begin(buffer, MemBufferChunk::Writing, 0);
    for (const int32_t* field : ConstFields()) {
        chunk.WriteValue<int32_t>(*field);
    }
    return static_cast<int32_t>(chunk.End());
}

int32_t CTurnEvent::Load(const uint8_t* data, uint32_t length, int32_t* bytesRead) {
    EventReader reader(data, length);
    for (int32_t* field : Fields()) {
        *field = reader.Next();
    }
    if (bytesRead != nullptr) {
        *bytesRead = static_cast<int32_t>(reader.Position());
    }
    return 0;
}

void CTurnEventMoveShip::Dump(int32_t toDebugger) const {
    if (const classStarShip* ship = FindShipById(shipId)) {
        DumpLine(toDebugger, "Move Ship Event: Ship '%s' moves from %ld, %ld to %ld, %ld", ship->GetName().c_str(),
                 static_cast<long>(fromX), static_cast<long>(fromY), static_cast<long>(toX), static_cast<long>(toY));
    } else {
        DumpLine(toDebugger, "Move Ship Event: Ship with ID: %lu could not be found, Dest = %ld, %ld",
                 AsUnsigned(shipId), static_cast<long>(toX), static_cast<long>(toY));
    }
}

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
    if (type == -1) {
        return nullptr;
    }
    DebugMessage("WARNING: CreateNewEvent detected an UNKNOWN event with type = %ld", static_cast<long>(type));
    return new CTurnEvent(0);
}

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

int32_t CTurnEventLog::Save(MemBuffer* buffer) const {
    MemBufferChunk chunk;
    chunk.Begin(buffer, MemBufferChunk::Writing, 0);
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

int32_t CTurnEventLog::Load(const uint8_t* data, uint32_t length, int32_t* bytesRead) {
    m_events.clear();
    EventReader reader(data, length);
    const uint32_t count = static_cast<uint32_t>(reader.Next());
    // Every entry takes at least its 4-byte type: a count the bytes cannot hold is damage, and
    // reading it would spin through millions of phantom entries.
    if (count > reader.Remaining() / 4) {
        DebugError("Turn event log: %lu entries cannot fit in %lu bytes; the log is left empty.",
                   static_cast<unsigned long>(count), static_cast<unsigned long>(reader.Remaining()));
        if (bytesRead != nullptr) {
            *bytesRead = static_cast<int32_t>(length);
        }
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t type = reader.Next();
        if (type == -1) {
            continue;
        }
        CTurnEvent* event = CreateNewEvent(type);
        const uint32_t recordLength = static_cast<uint32_t>(reader.Next());
        // An entry of a type this log does not know is left out with its record, as an empty
        // record is: kept as a plain event it would be written back without its record and then
        // dropped by the next read, so a saved log would not read back the same. Type 0 is the
        // plain event itself, which has no fields: its record is left out the same way.
        if (recordLength == 0 || event == nullptr || event->GetType() != type || type == 0) {
            delete event;
            reader.Skip(recordLength);
            continue;
        }
        const uint32_t available = recordLength < reader.Remaining() ? recordLength : reader.Remaining();
        int32_t read = 0;
        event->Load(reader.Here(), available, &read);
        reader.Skip(recordLength);
        m_events.push_back(event);
    }
    if (bytesRead != nullptr) {
        *bytesRead = static_cast<int32_t>(reader.Position());
    }
    return 0;
}

void CTurnEventLog::Clear(int32_t deleteEvents) {
    if (deleteEvents != 0) {
        for (CTurnEvent* event : m_events) {
            delete event;
        }
    }
    m_events.clear();
    m_events.shrink_to_fit();
}

void CTurnEventLog::Dump(int32_t toDebugger) const {
    DumpLine(toDebugger, "Turn Event Log Data:");
    DumpLine(toDebugger, "%lu Events are stored in the turn event log.", static_cast<unsigned long>(m_events.size()));
    for (const CTurnEvent* event : m_events) {
        if (event != nullptr) {
            event->Dump(toDebugger);
        }
    }
}

CTurnEvent* CTurnEventLog::GetEvent(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_events.size()) {
        return nullptr;
    }
    return m_events[static_cast<size_t>(index)];
}

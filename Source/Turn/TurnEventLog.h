// The turn event log: typed records of a turn's animated events (a ship's move, a combat, an
// invasion, a starbase built or upgraded) and the image a saved game carries of them.
//
// Image (little-endian, each length counting the bytes after itself): length L, entry count N,
// then per entry its type (-1 for an empty entry, nothing more) and, for a typed entry, its record
// length R followed by R bytes of 32-bit fields.
#pragma once

#include <cstdint>
#include <vector>

class ImageReader;
class ImageWriter;
class MemBuffer;

class CTurnEvent {
public:
    explicit CTurnEvent(int32_t type = 0) : m_type(type) {}
    virtual ~CTurnEvent() = default;
    int32_t GetType() const { return m_type; }
    // One debug line (also to the debugger's output when asked).
    virtual void Dump(int32_t toDebugger) const;
    // Appends the event's record as a length-prefixed chunk; answers its length.
    virtual int32_t Save(MemBuffer* buffer) const;
    // Reads the fields from the record's bytes (a short record leaves its last fields 0); reports
    // the bytes read.
    virtual int32_t Load(const uint8_t* data, uint32_t length, int32_t* bytesRead);

protected:
    // The event's fields in record order, through its field table (the plain event has none).
    virtual void WriteRecord(ImageWriter&) const {}
    virtual void ReadRecord(ImageReader&) {}

private:
    int32_t m_type;
};

class CTurnEventMoveShip : public CTurnEvent {
public:
    CTurnEventMoveShip() : CTurnEvent(2) {}
    void Dump(int32_t toDebugger) const override;
    int32_t shipId = -1;
    int32_t fromX = -1;
    int32_t fromY = -1;
    int32_t toX = -1;
    int32_t toY = -1;

protected:
    void WriteRecord(ImageWriter& out) const override;
    void ReadRecord(ImageReader& in) override;
};

class CTurnEventShipCombat : public CTurnEvent {
public:
    CTurnEventShipCombat() : CTurnEvent(3) {}
    void Dump(int32_t toDebugger) const override;
    int32_t attackerId = -1;
    int32_t attackedId = -1;
    int32_t winner = -1;

protected:
    void WriteRecord(ImageWriter& out) const override;
    void ReadRecord(ImageReader& in) override;
};

class CTurnEventPlanetaryInvasion : public CTurnEvent {
public:
    CTurnEventPlanetaryInvasion() : CTurnEvent(4) {}
    void Dump(int32_t toDebugger) const override;
    int32_t shipId = -1;
    int32_t planetId = -1;
    int32_t success = 0;

protected:
    void WriteRecord(ImageWriter& out) const override;
    void ReadRecord(ImageReader& in) override;
};

class CTurnEventConstructStarbase : public CTurnEvent {
public:
    CTurnEventConstructStarbase() : CTurnEvent(5) {}
    void Dump(int32_t toDebugger) const override;
    int32_t starbaseId = -1;

protected:
    void WriteRecord(ImageWriter& out) const override;
    void ReadRecord(ImageReader& in) override;
};

class CTurnEventUpgradeStarbase : public CTurnEvent {
public:
    CTurnEventUpgradeStarbase() : CTurnEvent(6) {}
    void Dump(int32_t toDebugger) const override;
    int32_t starbaseId = -1;
    int32_t moduleId = -1;

protected:
    void WriteRecord(ImageWriter& out) const override;
    void ReadRecord(ImageReader& in) override;
};

class CTurnEventLog {
public:
    CTurnEventLog() = default;
    // Frees the array only: whoever destroys a log clears it with deletion first.
    virtual ~CTurnEventLog() = default;
    CTurnEventLog(const CTurnEventLog&) = delete;
    CTurnEventLog& operator=(const CTurnEventLog&) = delete;

    // Null for -1; any other type a plain event (type 0) with a logged warning.
    virtual CTurnEvent* CreateNewEvent(int32_t type);
    // Appends the image; answers its length without the length field.
    int32_t Save(MemBuffer* buffer) const;
    // Replaces the contents with the events of the bytes after L. An image whose bytes run out (an
    // entry count, type, record length or record past the end) is refused: false, logged, the log
    // left empty.
    bool Load(const uint8_t* data, uint32_t length, int32_t* bytesRead);
    // With deleteEvents the events are deleted; the array is always emptied.
    void Clear(int32_t deleteEvents);
    void Dump(int32_t toDebugger) const;

    // Takes the event (null allowed: an empty entry).
    void AddEvent(CTurnEvent* event) { m_events.push_back(event); }
    int32_t GetEventCount() const { return static_cast<int32_t>(m_events.size()); }
    CTurnEvent* GetEvent(int32_t index) const;

private:
    std::vector<CTurnEvent*> m_events;
};

// The log a saved game's reader makes: knows the five kinds of event.
class CXR2TurnEventLog : public CTurnEventLog {
public:
    CTurnEvent* CreateNewEvent(int32_t type) override;
};

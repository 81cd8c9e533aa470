// The presentation processes that hold a map object (a ship or a mining base) say so, and the
// start-of-turn purge stops those that still hold an object before it frees the object.
#pragma once

class XRObject;

class IObjectProcess {
public:
    // True when the process holds the object (as its ship, target, base or effect's object).
    virtual bool RefersTo(const XRObject* object) const = 0;

protected:
    IObjectProcess() = default;
    IObjectProcess(const IObjectProcess&) = default;
    IObjectProcess& operator=(const IObjectProcess&) = default;
    ~IObjectProcess() = default;
};

// Kills every process of the game's process manager, chained or inside a composite, of the kinds
// that may hold such an object (a ship's: damage, break-up, explosion, turn, two-ship battle and
// battle end; a mining base's: explosion, turn, the attack on it and its end) that holds it.
void KillProcessesReferringTo(const XRObject* object);

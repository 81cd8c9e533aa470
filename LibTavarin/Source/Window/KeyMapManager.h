// Keyboard commands by table: each screen names a key map that binds keys with modifiers to command
// numbers, with a callback that receives (window, command, pressed). The manager keeps every map by
// name and a stack of active maps; a key the focus window did not take goes to the first active map
// (the one activated last) that binds it.
#pragma once

#include "Foundation/QVLinkedList.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class MWin;
class KeyMap;

// (window, command, pressed); a new binding calls it once with command -1 and the map as pressed.
using KeyCallback = void (*)(MWin* window, int32_t command, intptr_t pressed);

// One entry of a binding table; a table ends with an entry whose flags are -1.
struct KeyBindingEntry {
    int32_t key;
    int32_t modifiers; // 0x4000 Ctrl, 0x8000 Shift
    int32_t command;
    int32_t flags;
    int32_t stateMask;
};

class KeyBinding : public QVLinkedList {
public:
    explicit KeyBinding(const KeyBindingEntry& e) : entry(e) {}
    KeyBindingEntry entry;
};

class KeyCommandState : public QVLinkedList {
public:
    KeyCommandState(int32_t c) : command(c) {}
    int32_t command;
    int32_t pressed = 0;
};

class KeyMap {
public:
    static constexpr size_t kMaxName = 40;

    KeyMap(const char* name, uint32_t tag);
    ~KeyMap();
    KeyMap(const KeyMap&) = delete;
    KeyMap& operator=(const KeyMap&) = delete;

    void SetBindings(const KeyBindingEntry* table);
    void SetWindow(MWin* window, KeyCallback callback);

    const std::string& GetName() const { return m_name; }
    uint32_t GetTag() const { return m_tag; }
    MWin* GetWindow() const { return m_window; }
    bool IsActive() const { return (m_flags & 1) != 0; }
    void SetActive(bool on) { m_flags = on ? (m_flags | 1) : (m_flags & ~1u); }
    uint32_t GetKeyState() const { return m_keyState; }
    // The last pressed state of a command, or -1 when no binding has it.
    int32_t GetCommandState(int32_t command) const;
    uint32_t BindingCount() const { return m_bindings != nullptr ? m_bindings->Count() : 0; }
    // 0 when a binding took the key.
    int32_t HandleKey(int32_t key, int32_t modifiers, int32_t flagMask, int32_t pressed);

private:
    void Clear();

    std::string m_name;
    QVLinkedList* m_bindings = nullptr;
    QVLinkedList* m_states = nullptr;
    KeyCallback m_callback = nullptr;
    MWin* m_window = nullptr;
    uint32_t m_tag = 0;
    uint32_t m_flags = 0;
    uint32_t m_keyState = 0;
};

class KeyMapManager {
public:
    KeyMapManager() = default;
    ~KeyMapManager() = default;
    KeyMapManager(const KeyMapManager&) = delete;
    KeyMapManager& operator=(const KeyMapManager&) = delete;

    KeyMap* CreateKeyMap(const char* name, KeyCallback callback, MWin* window, const KeyBindingEntry* table,
                         uint32_t tag);
    KeyMap* FindMap(const char* name) const;
    // 1 when no map has the name.
    int32_t BindWindow(const char* name, MWin* window, KeyCallback callback);
    // 1 when no map has the name; a map already active keeps its place.
    int32_t Activate(const char* name, int32_t exclusive);
    void Deactivate(const char* name);
    void DeactivateAll();
    // 0 when an active map's binding took the key, else 1.
    int32_t HandleKey(int32_t key, int32_t modifiers, int32_t flagMask, int32_t pressed);

    size_t ActiveCount() const { return m_active.size(); }

private:
    std::deque<std::unique_ptr<KeyMap>> m_maps;
    std::deque<KeyMap*> m_active;
};

// The manager the window library hands keys to; null until the program sets it.
void SetKeyMapManager(KeyMapManager* manager);
KeyMapManager* GetKeyMapManager();

// The game's hot-key tables.
const KeyBindingEntry* ShipKeyTable();
const KeyBindingEntry* GameScreenKeyTable();
const KeyBindingEntry* CheatKeyTable();
// A four-character tag ("SHIP") as the maps store it.
constexpr uint32_t FourCharTag(const char (&t)[5]) {
    return static_cast<uint32_t>(t[0]) << 24 | static_cast<uint32_t>(t[1]) << 16 | static_cast<uint32_t>(t[2]) << 8 |
           static_cast<uint32_t>(t[3]);
}
// Creates "Ship01", "GameScr" and "CheatKeys" without callbacks (screens bind them later).
void CreateGameKeyMaps(KeyMapManager& manager);

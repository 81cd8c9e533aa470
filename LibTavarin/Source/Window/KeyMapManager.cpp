// Key maps, the manager and the game's hot-key tables.
#include "Window/KeyMapManager.h"

#include "Window/WindowEvents.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Binding tables become live key maps here, and key presses become command callbacks. A KeyMap
// copies its table into a list of bindings and keeps a second list with one pressed state per
// distinct command; HandleKey finds the binding, updates the state and then calls the screen. The
// manager owns the maps, finds them by name and offers a key to the active ones in turn. A game
// map gets its keys only after CreateGameKeyMaps, and its screen hears of them only after
// BindWindow and Activate.
KeyMapManager* g_keyMaps = nullptr;

constexpr int32_t kCtrl = static_cast<int32_t>(wkey::CtrlBit), kShift = static_cast<int32_t>(wkey::ShiftBit);
constexpr int32_t kEnd = -1;

// Every hot key has flags 1 and a state mask equal to its command.
constexpr KeyBindingEntry Hot(int32_t key, int32_t modifiers, int32_t command) {
    return {key, modifiers, command, 1, command};
}

std::vector<KeyBindingEntry> MakeCheatTable() {
    struct Row {
        int32_t modifiers;
        std::vector<std::pair<char, uint32_t>> keys;
    };
    const Row rows[] = {
        {kCtrl | kShift,
         {{'A', 0xA00000},  {'B', 0x1000},    {'C', 0x2000000}, {'D', 0x3000},    {'E', 0x500000},   {'F', 0x1000000},
          {'G', 0x7000000}, {'H', 0x4000},    {'I', 0x5000000}, {'J', 0x6000},    {'K', 0x4060000},  {'L', 0x4070000},
          {'M', 0x100000},  {'O', 0x9000},    {'P', 0x20000},   {'Q', 0x4050000}, {'R', 0x700},      {'S', 0x4000000},
          {'T', 0x300000},  {'U', 0x3000000}, {'V', 0x900000},  {'W', 0x40000},   {'X', 0x90000000}, {'Z', 0x60000}}},
        {kCtrl, {{'A', 0x800},    {'B', 0x900},     {'C', 0x200},    {'D', 0x2000}, {'E', 0x80000}, {'H', 0x500},
                 {'I', 0x400000}, {'J', 0x5000},    {'K', 0x800000}, {'L', 0x7000}, {'M', 0x300},   {'O', 0x8000},
                 {'P', 0x10000},  {'R', 0x600},     {'T', 0x100},    {'U', 0x400},  {'V', 0x70000}, {'W', 0x30000},
                 {'X', 0x200000}, {'Y', 0x6000000}, {'Z', 0x50000}}},
        {kShift, {{'L', 0x700000}, {'T', 0x8000000}, {'U', 0x90000}, {'W', 0x600000}}},
    };
    std::vector<KeyBindingEntry> table;
    for (const Row& row : rows) {
        for (const auto& [key, command] : row.keys) {
            // The commands are listed unsigned because 0x90000000 does not fit a positive int32_t.
            // The cast keeps its bits, so the callback receives that command as a negative number.
            table.push_back(Hot(key, row.modifiers, static_cast<int32_t>(command)));
        }
    }
    // SetBindings has no length to go by and stops only at this entry; without it the loop would
    // read past the table.
    table.push_back({0, 0, 0, kEnd, 0});
    return table;
}

std::vector<KeyBindingEntry> MakeGameScreenTable() {
    std::vector<KeyBindingEntry> t;
    const char digits[] = "1234567890";
    for (int i = 0; i < 10; ++i) {
        // '1' to '9' give 55 to 63, and '0', last in the string, gives 64.
        t.push_back(Hot(digits[i], kCtrl, 55 + i));
    }
    t.push_back(Hot('F', kCtrl, 32));
    t.push_back(Hot('L', kCtrl, 34));
    t.push_back(Hot('L', kCtrl | kShift, 76));
    t.push_back(Hot('N', kCtrl, 31));
    t.push_back(Hot('S', kCtrl, 33));
    // HandleKey compares modifiers for equality, so Ctrl+M with and without Shift needs two
    // entries to reach the same command.
    t.push_back(Hot('M', kCtrl | kShift, 37));
    t.push_back(Hot('M', kCtrl, 37));
    const int32_t arrows[] = {wkey::Up, wkey::Down, wkey::Left, wkey::Right};
    for (int i = 0; i < 4; ++i) {
        // The order of the arrows array sets the numbers: Up is 65 and Right 68 with Ctrl, 69 and
        // 72 with Shift.
        t.push_back(Hot(arrows[i], kCtrl, 65 + i));
    }
    for (int i = 0; i < 4; ++i) {
        t.push_back(Hot(arrows[i], kShift, 69 + i));
    }
    for (int i = 0; i < 7; ++i) {
        // F1 to F7 give 39 to 45. F8 breaks the run with 30, the command Escape also has, and F9
        // to F11 go on with 46 to 48.
        t.push_back(Hot(static_cast<int32_t>(wkey::F1) + i, 0, 39 + i));
    }
    t.push_back(Hot(static_cast<int32_t>(wkey::F1) + 7, 0, 30));
    for (int i = 0; i < 3; ++i) {
        t.push_back(Hot(static_cast<int32_t>(wkey::F1) + 8 + i, 0, 46 + i));
    }
    t.push_back(Hot(wkey::Enter, 0, 3));
    t.push_back(Hot(wkey::Pause, 0, 18));
    t.push_back(Hot(wkey::Escape, 0, 30));
    t.push_back({0, 0, 0, kEnd, 0});
    return t;
}

} // namespace

KeyMap::KeyMap(const char* name, uint32_t tag) : m_name(name != nullptr ? name : ""), m_tag(tag) {
    // FindMap compares whole names, so a longer name can be found only by its first 40 characters.
    if (m_name.size() > kMaxName) {
        m_name.resize(kMaxName);
    }
}

KeyMap::~KeyMap() {
    Clear();
}

void KeyMap::Clear() {
    if (m_bindings != nullptr) {
        m_bindings->DeleteAll();
        // Reset so that a second Clear skips the deleted nodes and SetBindings starts again from
        // empty lists.
        m_bindings = nullptr;
    }
    if (m_states != nullptr) {
        m_states->DeleteAll();
        m_states = nullptr;
    }
}

void KeyMap::SetBindings(const KeyBindingEntry* table) {
    Clear();
    // Each entry is copied into its node, so the table need not outlive the call. A null table
    // just leaves the map empty.
    for (const KeyBindingEntry* e = table; e != nullptr && e->flags != kEnd; ++e) {
        (new KeyBinding(*e))->AddToList(m_bindings);
        // A negative answer means that the command has no state yet. Command 37 has two bindings
        // in the game screen table but gets one state, which both share.
        if (GetCommandState(e->command) < 0) {
            (new KeyCommandState(e->command))->AddToList(m_states);
        }
    }
}

void KeyMap::SetWindow(MWin* window, KeyCallback callback) {
    m_window = window;
    m_callback = callback;
    if (callback != nullptr) {
        // The call happens at once, inside SetWindow, so the callback must check for command -1
        // before it reads the third argument as a pressed flag.
        callback(window, -1, reinterpret_cast<intptr_t>(this));
    }
}

int32_t KeyMap::GetCommandState(int32_t command) const {
    for (QVLinkedList* n = m_states; n != nullptr; n = n->GetNext()) {
        auto* s = static_cast<KeyCommandState*>(n);
        if (s->command == command) {
            return s->pressed;
        }
    }
    return -1;
}

int32_t KeyMap::HandleKey(int32_t key, int32_t modifiers, int32_t flagMask, int32_t pressed) {
    for (QVLinkedList* n = m_bindings; n != nullptr; n = n->GetNext()) {
        const KeyBindingEntry& b = static_cast<KeyBinding*>(n)->entry;
        // The flags need only share one bit with the mask, but key and modifiers must match
        // exactly: a binding without modifiers does not fire while Shift is held.
        if ((b.flags & flagMask) == 0 || b.key != key || b.modifiers != modifiers) {
            continue;
        }
        for (QVLinkedList* s = m_states; s != nullptr; s = s->GetNext()) {
            auto* state = static_cast<KeyCommandState*>(s);
            if (state->command == b.command) {
                state->pressed = pressed;
                break;
            }
        }
        if (b.stateMask != 0) {
            // Unsigned, so that a mask using the top bit is handled as plain bits.
            auto mask = static_cast<uint32_t>(b.stateMask);
            m_keyState = pressed ? (m_keyState | mask) : (m_keyState & ~mask);
        }
        // Called last, so a callback that asks for GetCommandState or GetKeyState gets the new
        // values.
        if (m_callback != nullptr) {
            m_callback(m_window, b.command, pressed);
        }
        // The first match ends the search. The key counts as taken even when no callback is set,
        // which keeps it from the maps further back.
        return 0;
    }
    return 1;
}

KeyMap* KeyMapManager::CreateKeyMap(const char* name, KeyCallback callback, MWin* window, const KeyBindingEntry* table,
                                    uint32_t tag) {
    m_maps.push_back(std::make_unique<KeyMap>(name, tag));
    KeyMap* map = m_maps.back().get();
    // Bindings go in before the window, because SetWindow calls the callback at once and hands it
    // this map.
    map->SetBindings(table);
    map->SetWindow(window, callback);
    return map;
}

KeyMap* KeyMapManager::FindMap(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (const auto& map : m_maps) {
        if (map->GetName() == name) {
            return map.get();
        }
    }
    return nullptr;
}

int32_t KeyMapManager::BindWindow(const char* name, MWin* window, KeyCallback callback) {
    KeyMap* map = FindMap(name);
    if (map == nullptr) {
        return 1;
    }
    map->SetWindow(window, callback);
    return 0;
}

int32_t KeyMapManager::Activate(const char* name, int32_t exclusive) {
    if (exclusive == 1) {
        // Runs before the name is looked up, so an exclusive call with an unknown name returns 1
        // and leaves no map active.
        DeactivateAll();
    }
    KeyMap* map = FindMap(name);
    if (map == nullptr) {
        return 1;
    }
    map->SetActive(true);
    if (std::find(m_active.begin(), m_active.end(), map) == m_active.end()) {
        // The front is asked first: after Ship01 and then GameScr are activated, GameScr sees each
        // key before Ship01.
        m_active.push_front(map);
    }
    return 0;
}

void KeyMapManager::Deactivate(const char* name) {
    KeyMap* map = FindMap(name);
    if (map == nullptr) {
        return;
    }
    map->SetActive(false);
    // The active list only borrows its pointers; the map stays in m_maps with its bindings and can
    // be activated again.
    m_active.erase(std::remove(m_active.begin(), m_active.end(), map), m_active.end());
}

void KeyMapManager::DeactivateAll() {
    for (const auto& map : m_maps) {
        map->SetActive(false);
    }
    m_active.clear();
}

int32_t KeyMapManager::HandleKey(int32_t key, int32_t modifiers, int32_t flagMask, int32_t pressed) {
    for (KeyMap* map : m_active) {
        if (map->HandleKey(key, modifiers, flagMask, pressed) == 0) {
            // Returning at once also matters because the map's callback may have activated or
            // deactivated maps, which would invalidate this loop's iterators.
            return 0;
        }
    }
    return 1;
}

void SetKeyMapManager(KeyMapManager* manager) {
    // Only the pointer is kept, so the caller must keep the manager alive or set null before
    // destroying it.
    g_keyMaps = manager;
}

KeyMapManager* GetKeyMapManager() {
    return g_keyMaps;
}

const KeyBindingEntry* ShipKeyTable() {
    // The commands are powers of two, so the map's key state holds one bit per key. Up and Right
    // held together give 1 | 8 = 9, and releasing Up leaves 8.
    static const KeyBindingEntry table[] = {
        Hot(wkey::Up, 0, 1),    Hot(wkey::Down, 0, 2),       Hot(wkey::Left, 0, 4),
        Hot(wkey::Right, 0, 8), Hot(wkey::Home, 0, 16),      Hot(wkey::PageUp, 0, 32),
        Hot(wkey::End, 0, 64),  Hot(wkey::PageDown, 0, 128), {0, 0, 0, kEnd, 0},
    };
    return table;
}

const KeyBindingEntry* GameScreenKeyTable() {
    // Built on the first call and kept for the life of the program, so the returned pointer stays
    // valid.
    static const std::vector<KeyBindingEntry> table = MakeGameScreenTable();
    return table.data();
}

const KeyBindingEntry* CheatKeyTable() {
    static const std::vector<KeyBindingEntry> table = MakeCheatTable();
    return table.data();
}

void CreateGameKeyMaps(KeyMapManager& manager) {
    // New maps start inactive, so a screen has to call Activate as well as BindWindow before its
    // commands arrive.
    manager.CreateKeyMap("Ship01", nullptr, nullptr, ShipKeyTable(), FourCharTag("SHIP"));
    manager.CreateKeyMap("GameScr", nullptr, nullptr, GameScreenKeyTable(), FourCharTag("MAIN"));
    manager.CreateKeyMap("CheatKeys", nullptr, nullptr, CheatKeyTable(), FourCharTag("CHET"));
}

// The services record: every interface of the model that the program or a test swaps, in one
// place. The program fills it once at start-up; a test installs a whole record of its own for
// its lifetime (ScopedModelServices) and gets the previous one back after. A member left null
// means its default: hooks that do nothing, the rule lookups that read the galaxy, a rules link
// that knows no civilization, the game's own processes, and no sound.
#pragma once

class IBattleHooks;
class IGameFlowHooks;
class IGameFolders;
class IGameProcesses;
class IInterfaceHooks;
class IMapViewHooks;
class IOnlineHooks;
class IPopupHooks;
class IRuleLookups;
class IRulesModelLink;
class SoundManager;
class ITurnHooks;

struct ModelServices {
    IMapViewHooks* mapView = nullptr;
    IInterfaceHooks* interfaceHooks = nullptr;
    IGameFolders* folders = nullptr;
    IPopupHooks* popups = nullptr;
    IRuleLookups* ruleLookups = nullptr;
    IRulesModelLink* rulesLink = nullptr;
    IOnlineHooks* online = nullptr;
    // The program's sound manager; null in a game without sound (the music choice then does nothing).
    SoundManager* sound = nullptr;
    ITurnHooks* turn = nullptr;
    IGameFlowHooks* gameFlow = nullptr;
    // What the battle presentations ask of the shell, the map view and the battle screens.
    IBattleHooks* battles = nullptr;
    // The game's processes; null means the game's own (the process manager, the turn's processes).
    IGameProcesses* processes = nullptr;
};

// The record in force; the caller keeps ownership of what it points at.
const ModelServices& Services();
void SetModelServices(const ModelServices& services);

// Installs a record for a scope and restores the previous one after.
class ScopedModelServices {
public:
    explicit ScopedModelServices(const ModelServices& services);
    ~ScopedModelServices();
    ScopedModelServices(const ScopedModelServices&) = delete;
    ScopedModelServices& operator=(const ScopedModelServices&) = delete;

private:
    ModelServices m_previous;
};

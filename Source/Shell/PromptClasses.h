// The prompts: message records whose answer does something. Each keeps what its action needs and
// runs it in OnResult with the message box's answer.
#pragma once

#include "Shell/MessageData.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CAsteroidFieldMiningBase;
class XRObject;
class classPlanet;
class classResource;
class classShipTypes;
class classStarShip;

// Decommissions one ship or a list of the human player's ships for a quarter of their cost.
class CDecommissionShip : public CMessageData {
public:
    explicit CDecommissionShip(classStarShip* ship);
    explicit CDecommissionShip(const std::vector<classStarShip*>& ships);
    // Ships and fleets kept by ID and looked up again at the answer: the fleets are disbanded into
    // their members only when the player confirms (a refusal leaves them whole); afterAnswer runs
    // after either answer.
    CDecommissionShip(std::vector<int32_t> shipIds, std::vector<int32_t> fleetIds, std::function<void()> afterAnswer);
    void OnResult(const std::string& entryText, int32_t answer) override;

    // What decommissioning the ship pays: a quarter of its cost.
    static int32_t Refund(const classStarShip* ship);

private:
    // Skips ships in a battle while movement is blocked, dead ships and other players' ships.
    static bool MayDecommission(const classStarShip* ship);
    static void Decommission(classStarShip* ship);

    classStarShip* m_ship = nullptr;
    std::vector<classStarShip*> m_ships;
    std::vector<int32_t> m_shipIds;
    std::vector<int32_t> m_fleetIds;
    std::function<void()> m_afterAnswer;
};

// Gives a map object the name typed into the entry field.
class CNameXRObjectMessageData : public CMessageData {
public:
    explicit CNameXRObjectMessageData(XRObject* object);
    void OnResult(const std::string& entryText, int32_t answer) override;
    // The object being named, found again in the galaxy; null once it is destroyed or gone with its game.
    XRObject* GetObject() const;

private:
    // The object by kind, id and game, never by pointer: a queued prompt may be answered after the
    // ship or base was destroyed and freed, or after a new or loaded game replaced the galaxy.
    int32_t m_kind = -1, m_id = -1, m_gameId = 0;
};

// Abandons the human player's colony on a planet: a homeworld hands the capital to the owner's
// next planet first; the planet is left barren (quality 0) and the main screen goes back to its map.
class CConfirmDestroyColonyPrompt : public CMessageData {
public:
    explicit CConfirmDestroyColonyPrompt(classPlanet* planet);
    void OnResult(const std::string& entryText, int32_t answer) override;

private:
    // The planet by id, looked up again when answered: it is never read through a pointer that
    // may have gone with the galaxy.
    int32_t m_planetId = -1;
};

// Deletes a design the player chose in the shipyard. With none of the player's ships of it in
// service the shipyard deletes it at once; otherwise the player is asked next whether those ships
// are decommissioned, and the design goes after either answer.
class CDeleteDesignPrompt : public CMessageData {
public:
    explicit CDeleteDesignPrompt(classShipTypes* design) : m_design(design) {}
    void OnResult(const std::string& entryText, int32_t answer) override;

private:
    classShipTypes* m_design;
};

// What deletes a design from the shipyard (its lists, its entries and its file); the research
// screens' library sets it. Without one the galaxy deletes the design itself.
void SetShipYardDesignDeleter(void (*deleter)(classShipTypes* design));
void DeleteDesignInShipYard(classShipTypes* design);

// Asks whether the human player's ships of a design are decommissioned (yes refunds a quarter of
// each ship's cost). Asked from the delete question the design is deleted after either answer;
// asked for a design made obsolete it is only retired.
class CDecommisionDeletedDesignPrompt : public CMessageData {
public:
    CDecommisionDeletedDesignPrompt(classShipTypes* design, int32_t count, int32_t fromDelete)
        : m_design(design), m_count(count), m_fromDelete(fromDelete) {}
    void OnResult(const std::string& entryText, int32_t answer) override;
    int32_t GetCount() const { return m_count; }

private:
    classShipTypes* m_design;
    int32_t m_count;
    int32_t m_fromDelete;
};

// Confirms an attack on a civilization at peace: with a government the senate votes first (the
// war vote), without one war is declared and the attack carried out.
class CAreYouYouSureYouWantWar : public CMessageData {
public:
    // A war over a planet, a ship or a mining base; always put to the vote.
    CAreYouYouSureYouWantWar(classPlanet* planet, classStarShip* ship, classStarShip* target, void* tactic,
                             XRObject* miningBase);
    // A war over an object the ship engages directly.
    CAreYouYouSureYouWantWar(XRObject* object, classStarShip* ship, classStarShip* target, void* tactic,
                             XRObject* miningBase, int32_t voteFlag);
    void OnResult(const std::string& entryText, int32_t answer) override;

private:
    void Attack();
    // The ship engages the object directly: a ship it attacks, or a star its terror star strikes.
    void EngageObject();

    XRObject* m_object = nullptr;
    classPlanet* m_planet = nullptr;
    classStarShip* m_ship = nullptr;
    classStarShip* m_target = nullptr;
    void* m_tactic = nullptr;
    XRObject* m_miningBase = nullptr;
    int32_t m_voteFlag = 1;
};

// The constructor's starbase questions: a resource starbase on a resource, or an upgrade of a
// starbase. Module installation joins with the starbase window.
class CStarbasePrompt : public CMessageData {
public:
    CStarbasePrompt(classStarShip* ship, classStarShip* starbase, classResource* resource, const void* module)
        : m_ship(ship), m_starbase(starbase), m_resource(resource), m_module(module) {}
    void OnResult(const std::string& entryText, int32_t answer) override;

private:
    classStarShip* m_ship;
    classStarShip* m_starbase;
    classResource* m_resource;
    const void* m_module;
};

// Saves the galaxy as a custom map under the name and description the player gave. A name that
// is not a valid file name is refused with "SaveMapFailed" before anything is written.
class CSaveCustomMapPrompt : public CMessageData {
public:
    // The save-item window hands over its name and description; with no name given the message
    // box's entry text is the name.
    CSaveCustomMapPrompt(const char* title = nullptr, const char* description = nullptr)
        : m_title(title != nullptr ? title : ""), m_description(description != nullptr ? description : "") {}
    void OnResult(const std::string& entryText, int32_t answer) override;

private:
    std::string m_title;
    std::string m_description;
};

// Joins a super-organizer's war: the human player declares war on the second civilization.
class CHelpSuperOrganizer : public CMessageData {
public:
    CHelpSuperOrganizer(int32_t first, int32_t second) : m_first(first), m_second(second) {}
    void OnResult(const std::string& entryText, int32_t answer) override;

private:
    int32_t m_first;
    int32_t m_second;
};

// An ally at war asks the human player for help: "Yes" declares war on its enemy, "No" costs the
// alliance. The story keeps either answer.
class CHonorAlliance : public CMessageData {
public:
    CHonorAlliance(int32_t ally, int32_t enemy) : m_ally(ally), m_enemy(enemy) {}
    void OnResult(const std::string& entryText, int32_t answer) override;

private:
    int32_t m_ally;
    int32_t m_enemy;
};

// Decommissions the human player's mining base for its refund (not while it is under attack in a
// battle being shown).
class CDecommissionAsteroidFieldMiningBase : public CMessageData {
public:
    explicit CDecommissionAsteroidFieldMiningBase(CAsteroidFieldMiningBase* base) : m_base(base) {}
    void OnResult(const std::string& entryText, int32_t answer) override;

private:
    CAsteroidFieldMiningBase* m_base;
};

// Changes the human player's government to the stored one.
class CChangeGovernment : public CMessageData {
public:
    explicit CChangeGovernment(int32_t government) : m_government(government) {}
    void OnResult(const std::string& entryText, int32_t answer) override;

private:
    int32_t m_government;
};

// Takes the human player out of the Davudi Vizuzid.
class CLeaveDavudiVizuzid : public CMessageData {
public:
    void OnResult(const std::string& entryText, int32_t answer) override;
};

// Quits the program on "Yes".
class CAreYouSureYouWantToQuitPrompt : public CMessageData {
public:
    void OnResult(const std::string& entryText, int32_t answer) override;
};

// Retires the human player on "Yes", which ends the game.
class CAreYouSureYouWantToRetirePrompt : public CMessageData {
public:
    void OnResult(const std::string& entryText, int32_t answer) override;
};

// Deletes a saved game (in its campaign's folder when it has one); the save game window shows
// again for either answer.
class CDeleteSaveGamePrompt : public CMessageData {
public:
    CDeleteSaveGamePrompt(const char* fileName, const char* campaign)
        : m_fileName(fileName != nullptr ? fileName : ""), m_campaign(campaign != nullptr ? campaign : "") {}
    void OnResult(const std::string& entryText, int32_t answer) override;

private:
    std::string m_fileName;
    std::string m_campaign;
};

// Saves over an existing saved game through the save process.
class COverwriteSaveGamePrompt : public CMessageData {
public:
    COverwriteSaveGamePrompt(const char* fileName, const char* campaign)
        : m_fileName(fileName != nullptr ? fileName : ""), m_campaign(campaign != nullptr ? campaign : "") {}
    void OnResult(const std::string& entryText, int32_t answer) override;

private:
    std::string m_fileName;
    std::string m_campaign;
};

// Finds a ship (mode 0), star (mode 1) or planet (mode 2) by the name typed in, selects it and
// centres the map on it.
class CSearchByNameMessageData : public CMessageData {
public:
    explicit CSearchByNameMessageData(int32_t mode) : m_mode(mode) {}
    void OnResult(const std::string& entryText, int32_t answer) override;

private:
    int32_t m_mode;
};

// Opens the online service's page for making a character; "No" goes back to the title screen.
class CCreateLarkmoorCharacter : public CMessageData {
public:
    void OnResult(const std::string& entryText, int32_t answer) override;
};

// Offers to post the ended game's outcome to the ranking service: "Yes" starts the post on the
// game mode's online client; "No" (or "Yes" without a client) opens the ranking screen, or the
// title screen without one.
class CPostGameOutcomeToLarkmoor : public CMessageData {
public:
    void OnResult(const std::string& entryText, int32_t answer) override;
};

// Opens an http or https address in the desktop's browser (xdg-open, started without a shell);
// false for any other address or when the browser cannot be started.
bool OpenWebPage(const std::string& address);

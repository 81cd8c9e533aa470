// Hooks for tests: every notice and request is recorded in order, and the folders point wherever
// the test says. One object plays all four hook roles; install it with
// ScopedModelServices services{hooks.AsServices()}.
#pragma once

#include "Core/ModelHooks.h"
#include "Core/ModelServices.h"

#include <memory>
#include <string>
#include <vector>

class RecordingModelHooks : public IMapViewHooks, public IInterfaceHooks, public IGameFolders, public IPopupHooks {
public:
    struct Call {
        std::string name;
        int32_t code = 0;
        const void* object = nullptr;
        std::string text;
    };

    // userFolder holds Prefs.ini and the user's design, template and style folders.
    explicit RecordingModelHooks(std::string userFolder);
    ~RecordingModelHooks() override;

    std::vector<Call> calls;
    // False: the calls are answered as usual but not kept, as a game's own hooks keep nothing (a
    // benchmark's figures are then the game's, not the record's).
    bool keepCalls = true;
    // Folders answered to the model; set them before use.
    std::string baseGamePath = "..";
    std::string language = "English";
    std::string modFolder;
    bool modsEnabled = false;
    int32_t gameMode = -1;
    std::string missionName;
    bool gameInProgress = false;

    // The calls with the given name, in order.
    std::vector<Call> CallsNamed(const std::string& name) const;
    // A services record whose four hooks are this object (no rule lookups or rules link).
    ModelServices AsServices();

    int32_t NotifyMapViewObject(int32_t code, XRObject* object) override;
    int32_t SendMapViewEvent(int32_t code, intptr_t first, intptr_t second) override;
    void UpdateMapBonusLines(XRObject* object) override;
    void ReleaseGameGraphics() override;
    void ReleasePlanetTextureCache() override;
    void DeselectMapObject(XRObject* object) override;
    void DeselectMapObjectQuietly() override;
    void SelectMapObject(XRObject* object) override;
    void DeselectShip(classStarShip* ship) override;
    void DeselectPlanet(classPlanet* planet) override;
    void SelectStarSystem(classStar* star) override;
    void QueueMiniEventMessage(const std::string& image, const std::string& text) override;
    void QueueMessageBoxAt(const std::string& picture, const std::string& message, const std::string& extra,
                           bool hasPosition, float x, float y, float z) override;
    void ShowCheaterMessage() override;
    // Recorded with the new owner as the code and the former owner as the text.
    void QueueDefectionGainMessage(classPlanet* planet, int32_t formerOwner, int32_t newOwner) override;
    void QueueMiningBaseGainMessage(XRObject* base, int32_t formerOwner, int32_t newOwner) override;
    void ResetGameInterface() override;
    // Each notice is recorded under the model's name for it: the planet-and-ship list rows with the
    // whole-list flag as code and the object; the removed object and the retired design as object;
    // the technology, the planet class and the stale display's number as code. The tile, ship panel,
    // planet list and design component notices are not recorded.
    void Invalidate(const Invalidation& notice) override;
    // The graphics' release is recorded with the model key as text.
    // Recorded with the rectangle as text "firstColumn,firstRow,lastColumn,lastRow".
    void RefreshMapTiles(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow) override;
    void ReleaseDesignGraphics(const std::string& modelKey, const std::string& thumbnail) override;
    void AddNewDesignIcon(const std::string& text, classShipTypes* design) override;
    void PromptCantAutoAttack(classStarShip* ship) override { Record("PromptCantAutoAttack", 0, ship); }

    IniSettings& Preferences() override;
    std::string GetBaseGamePath() override { return baseGamePath; }
    std::string GetLanguage() override { return language; }
    std::string GetUserGameFolder() override { return m_userFolder; }
    std::string GetModFolder() override { return modFolder; }
    bool ModsEnabled() override { return modsEnabled; }
    int32_t GetGameMode() override { return gameMode; }
    std::string GetMissionName() override { return missionName; }
    bool IsGameInProgress() override { return gameInProgress; }
    void PassHighScoreRecord(const CPropertyBucket& record) override;

    // --- ship designs, races and styles
    // Ship configuration file names the ship graphics hold, and the intelligence switch.
    std::vector<std::string> cachedShipConfigs;
    bool randomizeIntelligence = false;
    bool IsShipConfigCached(const std::string& fileName) override;
    // The images the saved game's hardpoint table is given, and those it read back.
    std::vector<std::vector<uint8_t>> parsedHardpoints;
    std::vector<std::vector<uint8_t>> loadedParsedHardpoints;
    int32_t loadedParsedHardpointsVersion = -1;
    void SaveParsedHardpoints(std::vector<std::vector<uint8_t>>& images) override { images = parsedHardpoints; }
    void LoadParsedHardpoints(const std::vector<std::pair<const uint8_t*, uint32_t>>& images,
                              int32_t version) override {
        loadedParsedHardpoints.clear();
        for (const auto& [bytes, length] : images) {
            loadedParsedHardpoints.emplace_back(bytes, bytes + length);
        }
        loadedParsedHardpointsVersion = version;
    }
    bool RandomizeComputerIntelligence() override { return randomizeIntelligence; }

    // --- civilizations
    // Answered by NoticesOn.
    bool noticesOn = false;
    // Picture names the resource manager knows.
    std::vector<std::string> knownResourceFiles;
    bool IsResourceFileKnown(const std::string& name) override;
    bool NoticesOn() override { return noticesOn; }
    void ChooseMusic() override;
    // Recorded with the civilization slot as code and the route slot as text.
    void NotifyTradeRouteRemoved(int32_t civSlot, int32_t routeSlot) override;
    // Recorded as "title|picture|text" and "picture|message|caption".
    void QueueEventMessage(const std::string& title, const std::string& picture, const std::string& text) override;
    void QueueTitledMessageBox(const std::string& picture, const std::string& message,
                               const std::string& caption) override;
    // Recorded with the kind as code and "first,second" as text.
    void QueueCivilizationPopup(CivilizationPopup kind, int32_t first, int32_t second) override;
    // Recorded with the speaker as code and "portrait|text|music" as text.
    void QueueTradeProposal(int32_t fromSlot, int32_t code) override;
    void QueueTechTradeProposal(int32_t fromSlot, int32_t code, int32_t offeredTech, int32_t wantedTech) override;
    void QueueAlienGreeting(const std::string& portrait, const std::string& text, const std::string& music,
                            int32_t speakerSlot, int32_t x, int32_t y) override;
    // --- sounds, reports and selection (recorded with their texts)
    bool PlaySound(const std::string& name) override;
    void QueueAdvisorPopup(int32_t advisor, const std::string& title, const std::string& message,
                           const std::string& picture) override;
    int32_t QueueRaceMessagePopup(const std::string& picture, const std::string& message, const std::string& sound,
                                  int32_t raceId, int32_t first, int32_t second) override;
    void SelectNextShip(classStarShip* ship) override;

private:
    void Record(const std::string& name, int32_t code = 0, const void* object = nullptr, const std::string& text = {});

    std::string m_userFolder;
    std::unique_ptr<IniSettings> m_preferences;
};

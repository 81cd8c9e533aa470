// The ship design screen's questions: leaving a design with unsaved changes, replacing the player's
// own design of the same name, and the description asked for before a design is saved. Each keeps
// the screen's step for its answer (the screen is created once and lives until the popups are gone
// at shutdown) and runs it on that answer.
#pragma once

#include "Shell/MessageData.h"

#include <functional>
#include <string>

class CComponentEntryWnd;

// Yes drops the changes: the screen's step runs with the hull the prompt keeps (null without one),
// which closes the screen unless kept open and starts a new design on the hull.
class CLoseShipDesignChangesPrompt : public CMessageData {
public:
    CLoseShipDesignChangesPrompt(std::function<void(CComponentEntryWnd*)> dropChanges, CComponentEntryWnd* hull);
    ~CLoseShipDesignChangesPrompt() override;
    void OnResult(const std::string& entryText, int32_t answer) override;

private:
    std::function<void(CComponentEntryWnd*)> m_dropChanges;
    CComponentEntryWnd* m_hull;
};

// Yes saves the design over the player's own design (and template) of that name.
class COverwriteShipDesignPrompt : public CMessageData {
public:
    explicit COverwriteShipDesignPrompt(std::function<void()> overwrite) : m_overwrite(std::move(overwrite)) {}
    void OnResult(const std::string& entryText, int32_t answer) override;

private:
    std::function<void()> m_overwrite;
};

// Done saves the design with the typed description.
class CShipDescriptionPrompt : public CMessageData {
public:
    explicit CShipDescriptionPrompt(std::function<void(const std::string&)> saveDescribed)
        : m_saveDescribed(std::move(saveDescribed)) {}
    void OnResult(const std::string& entryText, int32_t answer) override;

private:
    std::function<void(const std::string&)> m_saveDescribed;
};

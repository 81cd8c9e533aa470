// The ship design screen's questions: leaving a design with unsaved changes, replacing the player's
// own design of the same name, and the description asked for before a design is saved. Each keeps
// the screen (created once, alive until the popups are gone at shutdown) and acts on the answer.
#pragma once

#include "Shell/MessageData.h"

#include <string>

class CComponentEntryWnd;
class CShipDesignScreen;

// Yes drops the changes (the screen closes unless kept open) and, with a hull, starts a new design
// on it.
class CLoseShipDesignChangesPrompt : public CMessageData {
public:
    CLoseShipDesignChangesPrompt(CShipDesignScreen* screen, bool keepOpen, CComponentEntryWnd* hull);
    ~CLoseShipDesignChangesPrompt() override;
    void OnResult(const std::string& entryText, int32_t answer) override;

private:
    CShipDesignScreen* m_screen;
    bool m_keepOpen;
    CComponentEntryWnd* m_hull;
};

// Yes saves the design over the player's own design (and template) of that name.
class COverwriteShipDesignPrompt : public CMessageData {
public:
    COverwriteShipDesignPrompt(CShipDesignScreen* screen, bool alsoTemplate)
        : m_screen(screen), m_alsoTemplate(alsoTemplate) {}
    void OnResult(const std::string& entryText, int32_t answer) override;

private:
    CShipDesignScreen* m_screen;
    bool m_alsoTemplate;
};

// Done saves the design with the typed description.
class CShipDescriptionPrompt : public CMessageData {
public:
    CShipDescriptionPrompt(CShipDesignScreen* screen, bool alsoTemplate)
        : m_screen(screen), m_alsoTemplate(alsoTemplate) {}
    void OnResult(const std::string& entryText, int32_t answer) override;

private:
    CShipDesignScreen* m_screen;
    bool m_alsoTemplate;
};

// The questions of the race designer and its race list: overwrite a saved race, delete one. "Yes"
// (the left answer) runs the action; "No" shows the race list again.
#pragma once

#include "Shell/MessageData.h"

#include <string>

class COverwriteCustomRacePrompt : public CMessageData {
public:
    explicit COverwriteCustomRacePrompt(std::string name) : m_name(std::move(name)) {}
    void OnResult(const std::string& entryText, int32_t answer) override;
    const std::string& GetName() const { return m_name; }

private:
    std::string m_name;
};

class CDeleteCustomRacePrompt : public CMessageData {
public:
    explicit CDeleteCustomRacePrompt(std::string name) : m_name(std::move(name)) {}
    void OnResult(const std::string& entryText, int32_t answer) override;
    const std::string& GetName() const { return m_name; }

private:
    std::string m_name;
};

// The race description edit through the save item dialog: OK takes name and description into the
// working race (and saves it when asked to).
class CRaceDescriptionPrompt : public CMessageData {
public:
    explicit CRaceDescriptionPrompt(bool saveAfter) : m_saveAfter(saveAfter) {}
    void OnResult(const std::string& entryText, int32_t answer) override;
    bool SavesAfter() const { return m_saveAfter; }

private:
    bool m_saveAfter;
};

void QueueOverwriteCustomRacePrompt(const std::string& name);
void QueueDeleteCustomRacePrompt(const std::string& name);
// Shows the save item dialog with the working race's name and description; false without one.
bool QueueCustomRaceDescriptionPrompt(bool saveAfter = false);

// The scenario chooser: a small popup of the galaxy setup page that lists the scenario files,
// shows the chosen one's description and the victories it allows, and hands the choice back.
#pragma once

#include "Window/EditFieldWin.h"

#include <cstdint>
#include <map>
#include <string>

class ComboBoxWin;

class CScenarioWnd : public classEditFieldWin {
public:
    explicit CScenarioWnd(MWin* parent);

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // The galaxy page's chosen scenario, passed before the chooser shows.
    void SetScenarioName(const std::string& name);
    void UpdateVictoryConditions();
    void OnScenarioChosen();

    const std::string& GetScenarioName() const { return m_name; }
    const std::string& GetVictoryDescription() const { return m_victoryText; }
    ComboBoxWin* GetCombo() const { return m_combo; }
    // Base names to paths (the files the chooser lists), without regard to case.
    const std::map<std::string, std::string>& Files() const { return m_files; }
    void AddFile(const std::string& baseName, const std::string& path);
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    std::string FindFile(const std::string& name) const;

    std::map<std::string, std::string> m_files;
    std::string m_name;
    std::string m_victoryText;
    ComboBoxWin* m_combo = nullptr;
    bool m_created = false;
};

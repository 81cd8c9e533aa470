// The scenario editor's window: a notebook of the eight pages (Info, Teams, Agents, Races,
// Universe, Rules, Technologies, Win/Lose Events), which show the document's values and take them
// back before a save or when the tab changes (a value out of range keeps the tab).
#pragma once

#include "EditorMainFrame.h"
#include "OstrinDoc.h"

#include <wx/panel.h>

#include <vector>

class COstrinPage;
class CAgentsPage;
class CEventPage;
class CInfoPage;
class CRacePage;
class CRulesPage;
class CTeamPage;
class CTechPage;
class CUniversePage;
class wxBookCtrlEvent;
class wxNotebook;

// The main frame's texts of the scenario editor.
EditorFrameTexts OstrinFrameTexts();

class COstrinView : public wxPanel, public CEditorView {
public:
    COstrinView(wxWindow* parent, COstrinDoc& doc, IEditorPrompt& prompt);

    void NewDocument() override;
    bool LoadFromPath(const std::string& path) override;
    bool SaveToPath(const std::string& path) override;
    bool IsModified() const override { return m_doc.IsModified(); }

    // Every page shows the document's values.
    void ShowAll();
    wxNotebook* Book() const { return m_book; }
    CInfoPage* Info() const { return m_info; }
    CTeamPage* Teams() const { return m_teams; }
    CAgentsPage* Agents() const { return m_agents; }
    CRacePage* Races() const { return m_races; }
    CUniversePage* Universe() const { return m_universe; }
    CRulesPage* Rules() const { return m_rules; }
    CTechPage* Techs() const { return m_techs; }
    CEventPage* Events() const { return m_events; }

private:
    void OnPageChanging(wxBookCtrlEvent& event);

    COstrinDoc& m_doc;
    IEditorPrompt& m_prompt;
    wxNotebook* m_book = nullptr;
    CInfoPage* m_info = nullptr;
    CTeamPage* m_teams = nullptr;
    CAgentsPage* m_agents = nullptr;
    CRacePage* m_races = nullptr;
    CUniversePage* m_universe = nullptr;
    CRulesPage* m_rules = nullptr;
    CTechPage* m_techs = nullptr;
    CEventPage* m_events = nullptr;
    std::vector<COstrinPage*> m_pages;
};

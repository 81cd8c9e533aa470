/*
 * Joins the notebook's pages to one document. The pages hold copies of the values in their
 * controls, so the view calls TakeValues before a tab is left or a file is saved, and ShowValues
 * when a tab comes up or the whole document may have changed. Leaving a tab checks ranges and can
 * be refused; saving takes the values of all pages without that check.
 */
#include "OstrinView.h"

#include "AgentsPage.h"
#include "EditorFileFault.h"
#include "EventPage.h"
#include "InfoPage.h"
#include "RacePage.h"
#include "RulesPage.h"
#include "TeamPage.h"
#include "TechPage.h"
#include "UniversePage.h"

#include <wx/notebook.h>
#include <wx/sizer.h>

EditorFrameTexts OstrinFrameTexts() {
    return {"Ostrin",      "Vekran2 Scenario Editor",
            "XR2Scenario", "Vekran2 Scenario Editor",
            "Version 2.0", "Vekran2 Scenario Files (*.xr2scenario)|*.xr2scenario",
            ".xr2scenario"};
}

COstrinView::COstrinView(wxWindow* parent, COstrinDoc& doc, IEditorPrompt& prompt)
    : wxPanel(parent), m_doc(doc), m_prompt(prompt) {
    m_book = new wxNotebook(this, wxID_ANY);
    m_info = new CInfoPage(m_book, doc, prompt);
    m_teams = new CTeamPage(m_book, doc, prompt);
    m_agents = new CAgentsPage(m_book, doc, prompt);
    m_races = new CRacePage(m_book, doc, prompt);
    m_universe = new CUniversePage(m_book, doc, prompt);
    m_rules = new CRulesPage(m_book, doc, prompt);
    m_techs = new CTechPage(m_book, doc, prompt);
    m_events = new CEventPage(m_book, doc, prompt);
    // The order must match both the captions below and the tab numbers, because OnPageChanging
    // uses a tab number as an index into this vector.
    m_pages = {m_info, m_teams, m_agents, m_races, m_universe, m_rules, m_techs, m_events};
    const char* captions[] = {" Info ",     " Teams ", " Agents ",       " Races ",
                              " Universe ", " Rules ", " Technologies ", " Win/Lose Events "};
    for (size_t i = 0; i < m_pages.size(); ++i) {
        m_book->AddPage(m_pages[i], captions[i], i == 0);
    }
    // Wide enough for the eight tabs side by side.
    m_book->SetMinSize(wxSize(780, -1));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_book, 1, wxEXPAND | wxALL, 4);
    SetSizerAndFit(top);
    // Bound after the pages are added, so that adding them does not run the handler; ShowAll then
    // does the first fill.
    m_book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &COstrinView::OnPageChanging, this);
    ShowAll();
}

void COstrinView::OnPageChanging(wxBookCtrlEvent& event) {
    const int leaving = event.GetOldSelection();
    // TakeValues runs only for a valid old tab; with no tab selected before, the old selection is
    // -1 and nothing is taken.
    if (leaving >= 0 && static_cast<size_t>(leaving) < m_pages.size() &&
        !m_pages[static_cast<size_t>(leaving)]->TakeValues(true)) {
        event.Veto();
        // A veto does not hold against every way the toolkit changes the page: go back as well.
        CallAfter([this, leaving] {
            if (m_book->GetSelection() != leaving) {
                // Runs after the current event is done. ChangeSelection sends no page events, so
                // this does not come back into OnPageChanging.
                m_book->ChangeSelection(static_cast<size_t>(leaving));
            }
        });
        return;
    }
    const int coming = event.GetSelection();
    if (coming >= 0 && static_cast<size_t>(coming) < m_pages.size()) {
        // Refilled on each visit, since another page may have changed the document in the
        // meantime.
        m_pages[static_cast<size_t>(coming)]->ShowValues();
    }
    event.Skip();
}

void COstrinView::ShowAll() {
    for (COstrinPage* page : m_pages) {
        page->ShowValues();
    }
}

void COstrinView::NewDocument() {
    m_doc.NewDocument();
    ShowAll();
}

bool COstrinView::LoadFromPath(const std::string& path) {
    // On a refused file the pages are not refilled; only the warning is shown.
    if (!m_doc.LoadFromPath(path)) {
        m_prompt.Warn(OpenRefusedText(path, m_doc.LoadFault()), "Ostrin");
        return false;
    }
    ShowAll();
    // What the file held that could not be taken (events without a kind, counts cut) is told.
    const std::vector<std::string>& warnings = m_doc.ReadWarnings();
    if (!warnings.empty()) {
        constexpr size_t kShownWarnings = 10;
        std::string text = "Parts of " + path + " could not be read:";
        for (size_t i = 0; i < warnings.size() && i < kShownWarnings; ++i) {
            text += "\n" + warnings[i];
        }
        // With 13 warnings the message lists the first ten and ends with "(3 more)".
        if (warnings.size() > kShownWarnings) {
            text += "\n(" + std::to_string(warnings.size() - kShownWarnings) + " more)";
        }
        m_prompt.Warn(text, "Ostrin");
    }
    return true;
}

bool COstrinView::SaveToPath(const std::string& path) {
    // Values typed on any tab count, not just those on the visible one, and the unchecked form
    // keeps a bad value from stopping the loop.
    for (COstrinPage* page : m_pages) {
        page->TakeValues(false);
    }
    const bool saved = m_doc.Save(path, m_prompt);
    // A value out of range was written as its last valid one: the pages show what was written.
    ShowAll();
    return saved;
}

// The ship design screen's questions.
#include "Screens/Research/ShipDesignPrompts.h"

#include "Screens/Research/ComponentEntryWnd.h"
#include "Screens/Research/ShipDesignScreen.h"

CLoseShipDesignChangesPrompt::CLoseShipDesignChangesPrompt(CShipDesignScreen* screen, bool keepOpen,
                                                           CComponentEntryWnd* hull)
    : m_screen(screen), m_keepOpen(keepOpen), m_hull(hull) {
    if (m_hull != nullptr) {
        m_hull->AddRef();
    }
}

CLoseShipDesignChangesPrompt::~CLoseShipDesignChangesPrompt() {
    if (m_hull != nullptr) {
        m_hull->Release();
    }
}

void CLoseShipDesignChangesPrompt::OnResult(const std::string& /*entryText*/, int32_t answer) {
    if (answer != kAnswerCancel || m_screen == nullptr) {
        return;
    }
    m_screen->CloseScreen(m_keepOpen);
    if (m_hull != nullptr) {
        m_screen->NewDesignFromHull(m_hull);
    }
}

void COverwriteShipDesignPrompt::OnResult(const std::string& /*entryText*/, int32_t answer) {
    if (answer == kAnswerCancel && m_screen != nullptr) {
        m_screen->SaveDesign(true, m_alsoTemplate);
    }
}

void CShipDescriptionPrompt::OnResult(const std::string& entryText, int32_t answer) {
    if (answer != kAnswerOk || m_screen == nullptr) {
        return;
    }
    m_screen->SetDescription(entryText);
    m_screen->SaveDesign(false, m_alsoTemplate);
}

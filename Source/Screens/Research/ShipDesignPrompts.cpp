// The ship design screen's questions.
#include "Screens/Research/ShipDesignPrompts.h"

#include "Screens/Research/ComponentEntryWnd.h"

#include <utility>

// Holds the screen's follow-up steps for its questions and runs each when the awaited answer
// arrives; the prompt keeps a reference on the hull from construction to destruction, so the entry
// outlives the wait.
CLoseShipDesignChangesPrompt::CLoseShipDesignChangesPrompt(std::function<void(CComponentEntryWnd*)> dropChanges,
                                                           CComponentEntryWnd* hull)
    : m_dropChanges(std::move(dropChanges)), m_hull(hull) {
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
    // The step runs on kAnswerCancel, not on kAnswerOk; another answer leaves the design
    // untouched.
    if (answer == kAnswerCancel && m_dropChanges) {
        m_dropChanges(m_hull);
    }
}

void COverwriteShipDesignPrompt::OnResult(const std::string& /*entryText*/, int32_t answer) {
    if (answer == kAnswerCancel && m_overwrite) {
        m_overwrite();
    }
}

void CShipDescriptionPrompt::OnResult(const std::string& entryText, int32_t answer) {
    // Here kAnswerOk is the awaited answer, and the typed text goes on as it is.
    if (answer == kAnswerOk && m_saveDescribed) {
        m_saveDescribed(entryText);
    }
}

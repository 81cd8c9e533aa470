// The loading screen's controller: the record with caption, pictures and hint.
#include "Screens/FrontEnd/LoadingScreen.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/PropertyBucket.h"
#include "Galaxy/NewGameSetup.h"
#include "Rules/RaceConfig.h"
#include "Screens/FrontEnd/FrontEndRandom.h"
#include "Screens/FrontEnd/LoadSaveWnd.h"
#include "Shell/MessageData.h"
#include "Battles/GameFlowHooks.h"

LoadingScreen::LoadingScreen(MWin* parent) {
    m_window = new CLoadSaveWnd(parent);
    m_window->SetName("Loading dialog.");
    m_window->Hide(1);
    m_window->SetPopup(1);
    m_window->Hide(1);
}

LoadingScreen::~LoadingScreen() {
    if (m_window != nullptr) {
        if (MWin* parent = m_window->GetParent()) {
            parent->RemoveChild(m_window);
        }
        delete m_window;
    }
}

std::string LoadingHintTreeName() {
    if (const classCivilization* civ = GameView::Civ(GameView::PlayerSlot())) {
        return civ->GetTechTreeName();
    }
    // Before the game exists: the tree of the race the player chose for the new game.
    if (NewGameSetup* setup = GameFlowHooks().SetupRecord()) {
        if (CPropertyBucket* race = GetRaceConfig(setup->humanSlot)) {
            return race->GetString("TechTree", "");
        }
    }
    return {};
}

void LoadingScreen::SetMessage(const std::string& caption, const std::string& background, bool showHint,
                               const std::string& hintPicture, bool preferTreeHints) {
    auto* record = new CMessageData;
    if (showHint) {
        record->entry = 1;
        const Hint* hint = ChooseHint(m_hints, LoadingHintTreeName(), preferTreeHints, FrontEndRandom());
        if (hint != nullptr) {
            record->SetText(hint->Text.c_str());
            record->SetSecondText(GameString("Dialog", "Hint"));
            record->SetPicture(hint->Image.c_str());
            // A picture of the caller's is shown without the hint's words.
            if (!hintPicture.empty()) {
                record->SetPicture(hintPicture.c_str());
                record->SetText(nullptr);
                record->SetSecondText(nullptr);
            }
        }
    }
    record->SetSecondFile(background.c_str());
    record->SetCaption(caption.c_str());
    m_message = record;
    m_window->SetMessage(record);
}

void LoadingScreen::OfferCancel(const std::function<void()>& cancel) {
    m_window->SetCancel(cancel);
}

void LoadingScreen::Show() {
    if (!m_hidden) {
        return;
    }
    m_window->SetPopup(1);
    m_window->Show();
    m_hidden = false;
}

void LoadingScreen::Hide() {
    m_window->Hide(1);
    // The window frees a record it holds while shown; one handed over but never shown goes here.
    if (m_window->GetMessage() == m_message) {
        m_window->ClearMessage();
    }
    m_message = nullptr;
    m_hidden = true;
}

void LoadingScreen::ClearMessage() {
    if (m_message != nullptr && m_window->GetMessage() == m_message) {
        m_window->ClearMessage();
    }
    m_message = nullptr;
}

// The Info page: the human player's race, the title, the loading picture, the intro and victory
// movies, the conversation file and the four in-game texts.
#pragma once

#include "OstrinPage.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;

class CInfoPage : public COstrinPage {
public:
    CInfoPage(wxWindow* parent, COstrinDoc& doc, IEditorPrompt& prompt);
    void ShowValues() override;
    bool TakeValues(bool checkRanges) override;

    wxChoice* PlayerRace() const { return m_race; }
    wxTextCtrl* IntroMovie() const { return m_intro; }
    wxCheckBox* IntroOn() const { return m_introOn; }
    wxTextCtrl* Description() const { return m_description; }

private:
    // The path edits and their "..." buttons follow their check boxes.
    void ApplyEnabling();

    wxChoice* m_race = nullptr;
    wxTextCtrl* m_title = nullptr;
    wxTextCtrl* m_image = nullptr;
    wxCheckBox* m_introOn = nullptr;
    wxCheckBox* m_victoryOn = nullptr;
    wxCheckBox* m_conversationOn = nullptr;
    wxTextCtrl* m_intro = nullptr;
    wxTextCtrl* m_victory = nullptr;
    wxTextCtrl* m_conversation = nullptr;
    wxButton* m_introBrowse = nullptr;
    wxButton* m_victoryBrowse = nullptr;
    wxButton* m_conversationBrowse = nullptr;
    wxTextCtrl* m_description = nullptr;
    wxTextCtrl* m_details = nullptr;
    wxTextCtrl* m_victoryText = nullptr;
    wxTextCtrl* m_defeatText = nullptr;
};

// The race designer's questions.
#include "Screens/FrontEnd/CustomRacePrompts.h"

#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Screens/FrontEnd/CustomRaceWnd.h"
#include "Screens/FrontEnd/SaveRaceWnd.h"
#include "Civs/Civilization.h"
#include "Screens/FrontEnd/CustomRaceOverviewWnd.h"
#include "Screens/FrontEnd/SaveItemWnd.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/ScreenCreation.h"

namespace {
// Asks the designer's questions and carries out the answers. Overwrite and delete go out as queued
// yes/no messages, while the description edit is attached to the save item dialog. Each OnResult
// looks up the designer and the screens it needs when the answer arrives and tests them for null,
// so a prompt holds only its own name or flag.
const char* const kRacePromptPortrait = "gfx\\Message_RobotNeutral.png";

// Picture, text and the yes/no flag are set before delivery, and the prompt is not touched
// afterwards. Callers pass a newly allocated prompt and keep no pointer to it.
void QueueRaceQuestion(CMessageData* prompt, const std::string& text) {
    prompt->SetPicture(kRacePromptPortrait);
    prompt->SetText(text.c_str());
    prompt->yesNo = 1;
    DeliverMessage(prompt, MessageDelivery::Queue);
}

void ShowRaceListAgain() {
    if (CSaveRaceWnd* list = GetSaveRaceScreen()) {
        list->Show();
    }
}
} // namespace

// For these yes/no questions kAnswerCancel is the left answer, "Yes". The test therefore reads
// backwards: a different answer means no, and nothing is saved.
void COverwriteCustomRacePrompt::OnResult(const std::string& /*entryText*/, int32_t answer) {
    if (answer != kAnswerCancel) {
        ShowRaceListAgain();
        return;
    }
    if (CCustomRaceWnd* designer = GetCustomRaceDesigner()) {
        designer->SaveCustomRace();
    }
    if (CSaveRaceWnd* list = GetSaveRaceScreen()) {
        list->Hide(1);
    }
}

void CDeleteCustomRacePrompt::OnResult(const std::string& /*entryText*/, int32_t answer) {
    if (answer != kAnswerCancel) {
        ShowRaceListAgain();
        return;
    }
    if (CCustomRaceWnd* designer = GetCustomRaceDesigner()) {
        designer->DeleteCustomRace(m_name.c_str());
    }
    // The list is re-read after the deletion; refreshed earlier, it would still include the
    // deleted race.
    if (CSaveRaceWnd* list = GetSaveRaceScreen()) {
        list->Refresh();
    }
}

void QueueOverwriteCustomRacePrompt(const std::string& name) {
    QueueRaceQuestion(new COverwriteCustomRacePrompt(name),
                      FormatText(GameString("ErrorMsgs", "OverwriteCustomRace"), name.c_str()));
}

void QueueDeleteCustomRacePrompt(const std::string& name) {
    QueueRaceQuestion(new CDeleteCustomRacePrompt(name),
                      FormatText(GameString("Dialog", "DeleteCustomRace"), name.c_str()));
}

// Here kAnswerOk accepts, unlike in the yes/no prompts. The entry text supplies only the name, so
// the description is read from the dialog, and a missing dialog or null details gives an empty
// one.
void CRaceDescriptionPrompt::OnResult(const std::string& entryText, int32_t answer) {
    CCustomRaceWnd* designer = GetCustomRaceDesigner();
    auto* dialog = dynamic_cast<CSaveItemWnd*>(FindCreatedScreen("CSaveItemWnd"));
    if (answer != kAnswerOk || designer == nullptr) {
        return;
    }
    const char* details = dialog != nullptr ? dialog->GetDetails() : nullptr;
    // The overview page is preferred because AcceptDescription also refreshes the pages. Without
    // it the race is changed directly.
    if (CCustomRaceOverviewWnd* overview = designer->Overview()) {
        overview->AcceptDescription(entryText, details != nullptr ? details : "");
    } else if (classCivilization* race = GetCustomRace()) {
        designer->RenameRace(entryText);
        race->SetDescription(details != nullptr ? details : "");
    }
    // Saving comes last so that the file receives the new name and description.
    if (m_saveAfter) {
        designer->SaveCustomRace();
    }
}

// Both checks come before the prompt is allocated, so a false return leaves nothing behind. The
// dialog is filled and given its prompt before it shows. True means only that the dialog was
// opened, not that the edit was accepted.
bool QueueCustomRaceDescriptionPrompt(bool saveAfter) {
    auto* dialog = dynamic_cast<CSaveItemWnd*>(FindCreatedScreen("CSaveItemWnd"));
    classCivilization* race = GetCustomRace();
    if (dialog == nullptr || race == nullptr) {
        return false;
    }
    dialog->SetName(race->displayName.c_str());
    dialog->SetDetails(race->description.c_str());
    dialog->SetTemplateOptionHidden(true);
    dialog->SetPrompt(new CRaceDescriptionPrompt(saveAfter));
    dialog->SetPopup(1);
    dialog->Show();
    return true;
}

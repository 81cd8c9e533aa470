// The reset before a new game and the journal's first entry.
#include "Shell/GameFlowCommands.h"

#include "Battles/TurnProcesses.h"
#include "Civs/Civilization.h"
#include "Foundation/Process.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/Planet.h"
#include "Rules/Topics.h"
#include "Shell/MessageData.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "Window/EditFieldWin.h"

#include <string>
#include <utility>

namespace {
// The quarterly report's page for a journal entry.
constexpr int32_t kQuarterlyJournalPage = 5;

// Fills the placeholders in one forward pass, so a name holding a placeholder is kept as it is.
std::string FillJourneyText(const std::string& text, const std::pair<const char*, std::string> (&fills)[3]) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        bool matched = false;
        for (const auto& [placeholder, value] : fills) {
            const size_t length = std::char_traits<char>::length(placeholder);
            if (text.compare(at, length, placeholder) == 0) {
                out += value;
                at += length;
                matched = true;
                break;
            }
        }
        if (!matched) {
            out += text[at++];
        }
    }
    return out;
}
} // namespace

void UIResetForNewGame() {
    if (CGameModeInfo* mode = GetGameModeInfo()) {
        mode->SetInGame(false);
    }
    ShellState& shell = Shell();
    if (shell.skipFirstGameReset != 0) {
        shell.skipFirstGameReset = 0;
        return;
    }
    GameProcessManager().DeleteAllProcesses(true);
    g_bPreventMoveShip = 0;
    int32_t rows = 0;
    ScreenCreationTable(&rows);
    for (int32_t row = 0; row < rows; ++row) {
        if (classEditFieldWin* screen = GetCreatedScreen(row)) {
            screen->SetTintPending(1);
        }
    }
}

void QueueJourneyBeginsMessage() {
    CGameModeInfo* mode = GetGameModeInfo();
    PopupManager* popups = GetPopupManager();
    classCivilization* human = HumanCivilization();
    if ((mode != nullptr && mode->GetMode() == kGameModeCampaign) || popups == nullptr || human == nullptr) {
        return;
    }
    const CTopicPhrase* phrase =
        FindConversationPhrase("Journal_A_Journey_Begins", human->raceID, -1, human->alignmentScore);
    if (phrase == nullptr || phrase->GetTextCount() < 2) {
        return;
    }
    classPlanet* capital = human->GetCapitalPlanet(0);
    const std::pair<const char*, std::string> fills[3] = {
        {"[LeaderName]", human->raceLeader},
        {"[EmpireName]", human->name},
        {"[Homeworld]", capital != nullptr ? capital->GetName() : human->homeworld},
    };
    auto* message = new CMessageData;
    message->SetPicture(GetPlayerMessagePortrait().c_str());
    message->caption = phrase->GetTextAt(0) != nullptr ? phrase->GetTextAt(0) : "";
    message->text = FillJourneyText(phrase->GetTextAt(1) != nullptr ? phrase->GetTextAt(1) : "", fills);
    PopupRequest request;
    request.Message = message;
    request.Param = kQuarterlyJournalPage;
    popups->Add(kPopupQuarterly, request);
}

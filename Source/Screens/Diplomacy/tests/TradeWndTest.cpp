// The diplomacy screens over a seeded game of computer players with slot 0 as the player, driven
// by window events on their generated packages: the trade window from opening to an executed
// trade, a declaration of war that closes it, a tribute demand that Close refuses, the amount
// popup's steps and digits, and the message window with and without a sender; a screenshot of each.
#include "DiplomacyTestSupport.h"

#include "Civs/Civilization.h"
#include "Civs/TradeNegotiation.h"
#include "Core/ModelHooks.h"
#include "Core/GameTexts.h"
#include "Foundation/SoundManager.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/Topics.h"
#include "Screens/Diplomacy/AlienMsgWnd.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"
#include "Screens/Diplomacy/TradeAmountPopup.h"
#include "Screens/Diplomacy/TradeItemWnd.h"
#include "Screens/Diplomacy/TradeTreatyPopup.h"
#include "Screens/Diplomacy/TradeWnd.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"
#include "Shell/DesktopEvents.h"
#include "Shell/MessageBoxWnd.h"
#include "Shell/MessageData.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "TestSupport/ComputerTestGame.h"
#include "Platform/Audio/tests/TestSounds.h"

#include "Rendra/ResourceManager.h"
#include "Window/ComboBoxWin.h"
#include "Window/CustomListBox.h"
#include "Window/ListBoxWin.h"
#include "Window/SliderWin.h"
#include "Window/SpinnerWin.h"
#include "Window/WindowEvents.h"
#include "Window/TestSupport/ScreenInput.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class DiplomacyScreenTest : public DiplomacyGameFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartGame(3, 11));
        other = game->Galaxy().GetCivilization(1);
        ASSERT_NE(other, nullptr);
        human->relations[1] = 5;
        other->relations[0] = 5;
        human->hasMet[1] = 1;
        other->hasMet[0] = 1;
        trade = std::make_unique<CTradeWnd>(GetDesktopWindow());
        ASSERT_EQ(trade->CreateSprite(device.Get()), gfx::kOk);
    }
    void TearDown() override {
        if (trade) {
            GetDesktopWindow()->RemoveChild(trade.get());
            trade.reset();
        }
        if (messages) {
            GetDesktopWindow()->RemoveChild(messages.get());
            messages.reset();
        }
        DiplomacyGameFixture::TearDown();
    }
    // A player's click on the control, through the input path at its place on the screen.
    void Click(classEditFieldWin& window, const char* control) { ClickControl(window, control); }
    // A player's click on the row of that value in a category list (the left half is ours), at
    // the row's place on the screen.
    void ClickRow(bool left, TradeItemKind kind, int32_t value) {
        ListBoxWin* list = trade->CategoryList(left, kind);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(ClickListRow(*list, value));
    }
    // A player's choice of a report: the chooser opened with a click, the report's row clicked.
    static void ChooseReport(ComboBoxWin& chooser, int32_t report) {
        ASSERT_TRUE(ClickWindow(*chooser.GetButton()));
        ASSERT_EQ(chooser.IsOpen(), 1);
        ASSERT_TRUE(ClickListRow(*chooser.GetList(), report));
    }
    // An own planet of the civilization, or null.
    classPlanet* PlanetOf(int32_t slot) {
        for (int32_t id = 0; id < UsedPlanetIds(); ++id) {
            classPlanet* planet = game->Galaxy().GetPlanet(id);
            if (planet != nullptr && planet->GetOwner() == slot) {
                return planet;
            }
        }
        return nullptr;
    }
    std::unique_ptr<CTradeWnd> trade;
    std::unique_ptr<CAlienMsgWnd> messages;
    classCivilization* other = nullptr;
};

} // namespace

TEST_F(DiplomacyScreenTest, ANegotiationRunsFromOpeningToAnExecutedTrade) {
    classPlanet* theirs = PlanetOf(1);
    ASSERT_NE(theirs, nullptr);
    human->treasury = 5000000;
    other->treasury = 100;
    trade->Negotiation().mode = kTradeModeGreeting;
    ASSERT_TRUE(trade->OpenForCivilization(1));
    EXPECT_EQ(trade->IsHiddenInTree(), 0);
    EXPECT_FALSE(trade->Negotiation().upperText.empty()) << "they greet us";
    ExpectCleanLog();
    // Their planet and our credits: a click on the planet's row, then on the credits row, which
    // opens the amount popup with the amount that balances the offer.
    ASSERT_NE(trade->CategoryList(true, TradeItemKind::Treaty)->FindItemByValue(kTradeTreatyDeclareWar), nullptr);
    ClickRow(false, TradeItemKind::Planet, theirs->GetId());
    ASSERT_EQ(trade->OfferList(false)->GetEntryCount(), 1);
    EXPECT_EQ(trade->CategoryList(true, TradeItemKind::Treaty)->FindItemByValue(kTradeTreatyDeclareWar), nullptr)
        << "any other item withdraws the declaration";
    auto* entry = dynamic_cast<CTradeItemWnd*>(trade->OfferList(false)->GetEntry(0));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetItemText(), theirs->GetName());
    EXPECT_EQ(trade->CategoryList(false, TradeItemKind::Planet)->FindItemByValue(theirs->GetId()), nullptr)
        << "the row left its category list";
    ClickRow(true, TradeItemKind::Money, static_cast<int32_t>(kTradeMoneyCredits));
    CTradeAmountPopup* popup = trade->AmountPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsHiddenInTree() != 0);
    // It opens beside the credits list, level with the list's middle.
    const WindowRect beside = trade->CategoryList(true, TradeItemKind::Money)->GetScreenRect();
    const WindowRect shown = popup->GetScreenRect();
    EXPECT_EQ(shown.left, beside.right);
    EXPECT_LE(shown.top, (beside.top + beside.bottom) / 2);
    EXPECT_GE(shown.bottom, (beside.top + beside.bottom) / 2);
    const uint32_t amount = popup->GetAmount();
    EXPECT_GT(amount, 0u);
    EXPECT_EQ(trade->Negotiation().EvaluateOffer(nullptr, nullptr, nullptr, true), kTradeAcceptable)
        << "the balanced amount buys the planet";
    Click(*popup, "Trade_Numbers_Done_Button");
    EXPECT_TRUE(popup->IsHiddenInTree() != 0);
    ASSERT_EQ(trade->OfferList(true)->GetEntryCount(), 1);
    EXPECT_EQ(dynamic_cast<CTradeItemWnd*>(trade->OfferList(true)->GetEntry(0))->GetAmount(), amount);
    WriteShot(*trade, "TradeWnd.png");
    // Send: they accept, the trade is carried out.
    Click(*trade, "Trade_Send_Button");
    EXPECT_EQ(theirs->GetOwner(), 0);
    EXPECT_EQ(human->treasury, 5000000 - static_cast<int32_t>(amount));
    EXPECT_EQ(other->treasury, 100 + static_cast<int32_t>(amount));
    EXPECT_EQ(trade->OfferList(true)->GetEntryCount(), 0);
    EXPECT_EQ(trade->OfferList(false)->GetEntryCount(), 0);
    EXPECT_EQ(trade->IsHiddenInTree(), 0);
    ExpectCleanLog();
    Click(*trade, "Trade_Button_Close");
    EXPECT_TRUE(trade->IsHiddenInTree() != 0);
}

// A trade the computer player finds generous (far more credits than their planet is worth to them)
// raises its relation toward the player one level, and the player's toward it to the same level.
TEST_F(DiplomacyScreenTest, AGenerousTradeRaisesTheRelationOneLevelOnBothSides) {
    classPlanet* theirs = PlanetOf(1);
    ASSERT_NE(theirs, nullptr);
    human->treasury = 5000000;
    other->treasury = 100;
    ASSERT_TRUE(trade->OpenForCivilization(1));
    ClickRow(false, TradeItemKind::Planet, theirs->GetId());
    ClickRow(true, TradeItemKind::Money, static_cast<int32_t>(kTradeMoneyCredits));
    CTradeAmountPopup* popup = trade->AmountPopup();
    ASSERT_NE(popup, nullptr);
    MWin* field = FindControl(*popup, "Trade_Numbers_Amount");
    ASSERT_NE(field, nullptr);
    GetDesktopWindow()->SetEventCallback(&DesktopEventHandler);
    ASSERT_TRUE(ClickWindow(*field));
    for (int i = 0; i < 8; ++i) {
        KeyPress(SDLK_BACKSPACE);
        KeyPress(SDLK_DELETE);
    }
    TypeText("4000000");
    KeyPress(SDLK_RETURN);
    GetDesktopWindow()->SetEventCallback(nullptr);
    ASSERT_EQ(popup->GetAmount(), 4000000u);
    Click(*popup, "Trade_Numbers_Done_Button");
    Click(*trade, "Trade_Send_Button");
    ASSERT_EQ(theirs->GetOwner(), 0) << "they took the offer";
    EXPECT_EQ(other->GetRelation(0), 6);
    EXPECT_EQ(human->GetRelation(1), 6) << "the player's level rises once, with theirs";
}

TEST_F(DiplomacyScreenTest, ChosenCreditsShowInTheGiversRowOnly) {
    classPlanet* planet = PlanetOf(1);
    ASSERT_NE(planet, nullptr);
    human->treasury = 5000000;
    other->treasury = 250;
    ASSERT_TRUE(trade->OpenForCivilization(1));
    // The player clicks their planet's row, then our credits row, and takes the amount that
    // balances the offer with Done.
    ClickRow(false, TradeItemKind::Planet, planet->GetId());
    ASSERT_EQ(trade->OfferList(false)->GetEntryCount(), 1);
    ClickRow(true, TradeItemKind::Money, static_cast<int32_t>(kTradeMoneyCredits));
    CTradeAmountPopup* popup = trade->AmountPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->IsHiddenInTree(), 0);
    const uint32_t amount = popup->GetAmount();
    ASSERT_NE(amount, 100u) << "an amount the treasury row would show anyway proves nothing";
    Click(*popup, "Trade_Numbers_Done_Button");
    ASSERT_EQ(trade->OfferList(true)->GetEntryCount(), 1);
    const auto rowText = [&](bool left) {
        const ListBoxItem* row =
            trade->CategoryList(left, TradeItemKind::Money)->FindItemByValue(static_cast<int32_t>(kTradeMoneyCredits));
        return row != nullptr ? std::string(row->Text()) : std::string("(no row)");
    };
    std::string expected;
    FormatString(expected, GameString("TradeWnd", "Money"), amount);
    EXPECT_EQ(rowText(true), expected) << "the giver's row shows the amount chosen";
    FormatString(expected, GameString("TradeWnd", "Money"), 100);
    EXPECT_EQ(rowText(false), expected) << "the other side's row keeps its treasury";
}

// The amount popup's three ways of setting the amount agree: a step of the spinner, a drag of the
// slider and a number typed into the field each become the amount, and the other two show it.
TEST_F(DiplomacyScreenTest, TheAmountPopupsFieldSpinnerAndSliderShowOneAmount) {
    human->treasury = 1000;
    ASSERT_TRUE(trade->OpenForCivilization(1));
    ClickRow(true, TradeItemKind::Money, static_cast<int32_t>(kTradeMoneyCredits));
    CTradeAmountPopup* popup = trade->AmountPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->IsHiddenInTree(), 0);
    auto* spinner = dynamic_cast<SpinnerWin*>(FindControl(*popup, "Trade_Spinner_Back"));
    auto* slider = dynamic_cast<SliderWin*>(FindControl(*popup, "Trade_Numbers_Slider_Slider"));
    MWin* field = FindControl(*popup, "Trade_Numbers_Amount");
    ASSERT_TRUE(spinner != nullptr && slider != nullptr && field != nullptr);
    ASSERT_EQ(popup->GetLimit(), 1000u);
    const auto expectShown = [&](uint32_t amount, const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(popup->GetAmount(), amount);
        EXPECT_EQ(spinner->GetNumber(), static_cast<int32_t>(amount));
        EXPECT_EQ(slider->GetValue(), static_cast<int32_t>(amount));
        EXPECT_EQ(field->GetText(), std::to_string(amount));
    };
    expectShown(popup->GetAmount(), "opening");

    const uint32_t start = popup->GetAmount();
    ASSERT_TRUE(ClickControl(*popup, "Trade_Spinner_Back_Up"));
    expectShown(std::min(start + 10, 1000u), "a step up");

    // The slider's thumb taken where it stands and dragged to the left end of its track.
    int32_t grabStart = 0, grabEnd = 0;
    slider->GetThumbGrabSpan(&grabStart, &grabEnd);
    const WindowRect& track = slider->GetHitRect();
    const int32_t y = (track.top + track.bottom) / 2;
    const uint32_t stepped = popup->GetAmount();
    DragTo(track.left + (grabStart + grabEnd) / 2, y, track.left - 8, y);
    const int32_t slid = slider->GetValue();
    EXPECT_LT(slid, static_cast<int32_t>(stepped)) << "the drag moved nothing";
    expectShown(static_cast<uint32_t>(slid), "the slider dragged");

    // 250 typed into the field over what it showed; Enter takes the focus from it. Keys reach the
    // focused field through the desktop's handler, as in the program.
    GetDesktopWindow()->SetEventCallback(&DesktopEventHandler);
    ASSERT_TRUE(ClickWindow(*field));
    for (int i = 0; i < 6; ++i) {
        KeyPress(SDLK_BACKSPACE);
        KeyPress(SDLK_DELETE);
    }
    TypeText("250");
    KeyPress(SDLK_RETURN);
    GetDesktopWindow()->SetEventCallback(nullptr);
    expectShown(250, "typed");
}

TEST_F(DiplomacyScreenTest, SendingOrTurningToAnotherEmpirePutsAwayTheOpenPopup) {
    classCivilization* third = game->Galaxy().GetCivilization(2);
    ASSERT_NE(third, nullptr);
    human->relations[2] = 5;
    third->relations[0] = 5;
    human->hasMet[2] = 1;
    third->hasMet[0] = 1;
    human->treasury = 5000;
    // An amount or a treaty target asked in these talks is not carried over to the next offer or
    // the next empire's talks.
    const struct {
        bool left;
        TradeItemKind kind;
        int32_t value;
        const char* button;
        int32_t talksWith;
    } cases[] = {
        {true, TradeItemKind::Money, static_cast<int32_t>(kTradeMoneyCredits), "Trade_Race_Next_Button", 2},
        {false, TradeItemKind::Treaty, kTradeTreatyAttack, "Trade_Race_Next_Button", 2},
        {false, TradeItemKind::Treaty, kTradeTreatyAttack, "Trade_Send_Button", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        human->lastTalkTurn[2] = game->Galaxy().turn - 100;
        ASSERT_TRUE(trade->OpenForCivilization(1));
        ClickRow(c.left, c.kind, c.value);
        MWin* popup = c.kind == TradeItemKind::Money ? static_cast<MWin*>(trade->AmountPopup())
                                                     : static_cast<MWin*>(trade->TreatyPopup());
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->IsHiddenInTree(), 0);
        Click(*trade, c.button);
        EXPECT_EQ(trade->Negotiation().OtherSlot(), c.talksWith);
        EXPECT_NE(popup->IsHiddenInTree(), 0) << "the popup of the offer left is put away";
        EXPECT_TRUE(trade->Negotiation().offer.Empty());
    }
}

// Turning to the next empire with the race buttons opens its talks as any talks open: with that
// empire's music.
TEST_F(DiplomacyScreenTest, TurningToAnotherEmpirePlaysThatEmpiresMusic) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempFolder folder;
    std::filesystem::create_directories(folder.File("Music"));
    const std::string bytes = audio::testing::MakeWav(std::vector<int16_t>(4410, 1000), 44100, 1);
    for (const char* name : {"Race3", "Race5", "Race09"}) {
        folder.Write(std::string("Music/") + name + ".mp3", bytes);
    }
    Shell().sound = std::make_unique<SoundManager>();
    SoundManager& sound = *Shell().sound;
    ASSERT_EQ(sound.Startup(), 1);
    sound.GetAudio().PauseOutput(true);
    sound.RegisterSoundFiles(folder.Path().c_str());
    const auto playing = [&sound] {
        const std::string& path = sound.GetMusicPath();
        const std::string file = path.substr(path.find_last_of("\\/") + 1);
        return sound.IsMusicPlaying() ? file.substr(0, file.rfind('.')) : std::string();
    };
    classCivilization* third = game->Galaxy().GetCivilization(2);
    ASSERT_NE(third, nullptr);
    human->relations[2] = 5;
    third->relations[0] = 5;
    human->hasMet[2] = 1;
    third->hasMet[0] = 1;
    human->lastTalkTurn[2] = game->Galaxy().turn - 100;
    other->raceMusic = "Race3";
    third->raceMusic = "Race5";
    ASSERT_TRUE(trade->OpenForCivilization(1));
    EXPECT_EQ(playing(), "Race3");
    Click(*trade, "Trade_Race_Next_Button");
    ASSERT_EQ(trade->Negotiation().OtherSlot(), 2);
    EXPECT_EQ(playing(), "Race5") << "the talks with the next empire play its music";
    sound.Shutdown();
    Shell().sound.reset();
}

TEST_F(DiplomacyScreenTest, ADeclarationOfWarEmptiesTheListsAndClosesTheWindow) {
    ASSERT_TRUE(trade->OpenForCivilization(1));
    ListBoxWin* treaties = trade->CategoryList(true, TradeItemKind::Treaty);
    ASSERT_NE(treaties, nullptr);
    ASSERT_NE(treaties->FindItemByValue(kTradeTreatyDeclareWar), nullptr);
    ClickRow(true, TradeItemKind::Treaty, kTradeTreatyDeclareWar);
    EXPECT_EQ(trade->Negotiation().mode, kTradeModeDeclareWar);
    for (int32_t kind = 1; kind <= CTradeWnd::kCategories; ++kind) {
        EXPECT_EQ(trade->CategoryList(true, static_cast<TradeItemKind>(kind))->GetItemCount(), 0) << kind;
        EXPECT_EQ(trade->CategoryList(false, static_cast<TradeItemKind>(kind))->GetItemCount(), 0) << kind;
    }
    Click(*trade, "Trade_Send_Button");
    EXPECT_EQ(human->GetRelation(1), kRelationWar);
    EXPECT_TRUE(trade->IsHiddenInTree() != 0) << "the window closes after the declaration";
}

TEST_F(DiplomacyScreenTest, CloseInATributeDemandRefusesAndStays) {
    other->relations[0] = 4;
    human->relations[1] = 4;
    human->treasury = 100000;
    trade->Negotiation().mode = kTradeModeTribute;
    ASSERT_TRUE(trade->OpenForCivilization(1));
    EXPECT_TRUE(trade->Negotiation().locked);
    EXPECT_EQ(trade->Negotiation().upperTopic, "AI_TRIBUTE_DEMAND_RELATIONS_LOW");
    ASSERT_EQ(trade->OfferList(true)->GetEntryCount(), 1) << "the demanded credits";
    EXPECT_TRUE(trade->CategoryList(true, TradeItemKind::Planet)->IsHiddenInTree() != 0) << "locked: no changes";
    Click(*trade, "Trade_Button_Close");
    EXPECT_EQ(trade->IsHiddenInTree(), 0);
    EXPECT_FALSE(trade->Negotiation().locked);
    EXPECT_EQ(trade->Negotiation().mode, kTradeModeProposal);
    EXPECT_EQ(human->treasury, 100000) << "nothing paid";
    EXPECT_EQ(trade->OfferList(true)->GetEntryCount(), 0);
}

TEST_F(DiplomacyScreenTest, TheTreatyPopupNamesTheThirdParty) {
    classCivilization* third = game->Galaxy().GetCivilization(2);
    ASSERT_NE(third, nullptr);
    other->relations[2] = 5;
    third->relations[1] = 5;
    ASSERT_TRUE(trade->OpenForCivilization(1));
    // Make peace: the other civilization is at war with nobody: no candidate, Done only closes.
    ClickRow(false, TradeItemKind::Treaty, kTradeTreatyMakePeace);
    CTradeTreatyPopup* popup = trade->TreatyPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->IsHiddenInTree(), 0);
    EXPECT_EQ(popup->GetTarget(), -1);
    EXPECT_EQ(popup->GetList()->GetItemCount(), 0);
    Click(*popup, "Trade_List_Button_Cancel");
    EXPECT_NE(popup->IsHiddenInTree(), 0);
    EXPECT_TRUE(trade->Negotiation().offer.other.empty());
    // Attack: the third civilization at relation 5 is the candidate and becomes the treaty's party.
    ClickRow(false, TradeItemKind::Treaty, kTradeTreatyAttack);
    ASSERT_EQ(popup->GetList()->GetItemCount(), 1);
    EXPECT_EQ(popup->GetTarget(), 2);
    WriteShot(*popup, "TradeTreatyPopup.png");
    Click(*popup, "Trade_List_Button_Cancel");
    ASSERT_EQ(trade->Negotiation().offer.other.size(), 1u);
    EXPECT_EQ(trade->Negotiation().offer.other[0].value, TradeTreatyValue(kTradeTreatyAttack, 2));
    ASSERT_EQ(trade->OfferList(false)->GetEntryCount(), 1);
}

TEST_F(DiplomacyScreenTest, TheAmountPopupStepsAndDigitsFollowTheLimit) {
    EXPECT_EQ(TradeAmountStep(7), 1);
    EXPECT_EQ(TradeAmountDigits(7), 1);
    EXPECT_EQ(TradeAmountStep(12000), 10);
    EXPECT_EQ(TradeAmountDigits(12000), 5);
    EXPECT_EQ(TradeAmountDigits(0), 1);
    ASSERT_TRUE(trade->OpenForCivilization(1));
    CTradeAmountPopup* popup = trade->AmountPopup();
    ASSERT_NE(popup, nullptr);
    popup->SetAmountKind(0);
    popup->SetAmount(0, 50, 7, false);
    EXPECT_EQ(popup->GetAmount(), 7u) << "at most the limit";
    EXPECT_EQ(popup->GetStep(), 1);
    popup->SetPopup(1);
    popup->Show();
    WriteShot(*popup, "TradeAmountPopup.png");
    Click(*popup, "Trade_Numbers_Cancel_Button");
    EXPECT_EQ(trade->Negotiation().offer.Find(true, TradeItemKind::Money, kTradeMoneyCredits), nullptr);
}

TEST_F(DiplomacyScreenTest, TheMessageWindowShowsTheSenderAndKeepsThePreviousOneWithoutIt) {
    messages = std::make_unique<CAlienMsgWnd>(GetDesktopWindow());
    ASSERT_EQ(messages->CreateSprite(device.Get()), gfx::kOk);
    auto* first = new CMessageData;
    first->SetText("We have noticed your ships near our border.");
    first->raceNumber = 1;
    PopupRequest request;
    ASSERT_TRUE(messages->TakePopupRecord(first, request));
    messages->SetPopup(1);
    messages->Show();
    const std::string title = messages->GetFieldText(messages->Id("AlienMsgWnd_Title_Text"));
    EXPECT_NE(title.find(other->displayName), std::string::npos) << title;
    ExpectCleanLog();
    WriteShot(*messages, "AlienMsgWnd.png");
    // Done answers the message and frees it.
    Click(*messages, "AlienMsgWnd_DoneBtn");
    EXPECT_TRUE(messages->IsAnswered());
    EXPECT_EQ(messages->GetMessage(), nullptr);
    EXPECT_TRUE(messages->IsHiddenInTree() != 0);

    auto* second = new CMessageData;
    second->SetText("A message from nobody.");
    ASSERT_TRUE(messages->TakePopupRecord(second, request));
    messages->Show();
    EXPECT_EQ(messages->GetFieldText(messages->Id("AlienMsgWnd_Title_Text")), title) << "the title stays";
    // Hiding by another way counts as Done; Speak To without a sender only closes.
    messages->Hide(1);
    EXPECT_TRUE(messages->IsAnswered());
    EXPECT_EQ(messages->GetMessage(), nullptr);
}

TEST_F(DiplomacyScreenTest, TheReportChooserShowsTheReportsAndTheLeaderAgain) {
    classCivilization* third = game->Galaxy().GetCivilization(2);
    ASSERT_NE(third, nullptr);
    other->relations[2] = 9;
    ASSERT_TRUE(trade->OpenForCivilization(1));
    ComboBoxWin* chooser = trade->ReportChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->GetCount(), 6);
    EXPECT_EQ(trade->GetReport(), 0);
    const uint32_t text = trade->Id("Trade_Video_FText");
    EXPECT_NE(trade->GetField(text)->IsHiddenInTree(), 0) << "the leader shows first";
    // The relations report: the ally is listed; the leader's movie gives way.
    ChooseReport(*chooser, 2);
    EXPECT_EQ(trade->GetReport(), 2);
    EXPECT_EQ(trade->GetField(text)->IsHiddenInTree(), 0);
    EXPECT_NE(trade->GetField(trade->Id("Trade_Video_Picture"))->IsHiddenInTree(), 0);
    const std::string relations = trade->Negotiation().BuildReport(2);
    EXPECT_NE(relations.find(third->displayName), std::string::npos) << relations;
    WriteShot(*trade, "TradeWnd_Report.png");
    // A number outside 0-5, which no row of the chooser holds, is ignored; 0 brings the leader back.
    trade->OnEvent(chooser, EventCode(wevent::ComboChosen, chooser->GetId() & 0xFFFF), 9, 0);
    EXPECT_EQ(trade->GetReport(), 2);
    ChooseReport(*chooser, 0);
    EXPECT_EQ(trade->GetReport(), 0);
    EXPECT_NE(trade->GetField(text)->IsHiddenInTree(), 0);
    EXPECT_EQ(trade->GetField(trade->Id("Trade_Video_Picture"))->IsHiddenInTree(), 0);
    ExpectCleanLog();
}

TEST_F(DiplomacyScreenTest, InfoButtonsAndRowsShowTheirTextsInTheWindowsOwnMessageBox) {
    ASSERT_TRUE(trade->OpenForCivilization(1));
    CMessageBoxWnd* box = trade->InfoBox();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->IsHiddenInTree(), 0);
    Click(*trade, "Trade_L_Money_Button");
    EXPECT_EQ(box->IsHiddenInTree(), 0);
    ASSERT_NE(box->GetMessage(), nullptr);
    EXPECT_EQ(box->GetMessage()->text, GameString("TradeWnd", "MoneyInfo"));
    EXPECT_EQ(box->GetMessage()->caption, GameString("TradeWnd", "Info"));
    WriteShot(*trade, "TradeWnd_InfoBox.png");
    box->Answer(kAnswerOk);
    box->Hide(0);
    // An info request on a treaty row shows that treaty's description.
    ListBoxWin* treaties = trade->CategoryList(true, TradeItemKind::Treaty);
    ASSERT_NE(treaties->FindItemByValue(kTradeTreatySurrender), nullptr);
    ASSERT_TRUE(RightClickListRow(*treaties, kTradeTreatySurrender));
    EXPECT_EQ(box->IsHiddenInTree(), 0);
    ASSERT_NE(box->GetMessage(), nullptr);
    EXPECT_EQ(box->GetMessage()->text, GameString("Diplomacy", "TreatyDesc_Surrender"));
    box->Hide(0);
    // A technology row: without the research screens' details popup, its description in the box.
    ListBoxWin* techs = trade->CategoryList(true, TradeItemKind::Tech);
    ASSERT_NE(techs->GetFirstItem(), nullptr);
    const int32_t techId = techs->GetFirstItem()->value;
    ASSERT_TRUE(RightClickListRow(*techs, techId));
    ASSERT_NE(box->GetMessage(), nullptr);
    const classTech* tech = game->Galaxy().GetTech(techId, true);
    ASSERT_NE(tech, nullptr);
    EXPECT_EQ(box->GetMessage()->caption, tech->displayName);
    EXPECT_TRUE(techs->GetFirstItem()->IsSelected()) << "the row asked about is selected";
    ExpectCleanLog();
}

TEST_F(DiplomacyScreenTest, TreatyRowsFollowTheAllianceTechnologyAndThePlayersSupport) {
    classGalaxy& galaxy = game->Galaxy();
    human->relations[1] = 8;
    other->relations[0] = 8;
    human->governmentRecord.Resize(2);
    human->politicalPartyID = 0;
    human->governmentRecord.SetShare(0, 40);
    ASSERT_TRUE(trade->OpenForCivilization(1));
    ListBoxWin* ours = trade->CategoryList(true, TradeItemKind::Treaty);
    ListBoxWin* theirs = trade->CategoryList(false, TradeItemKind::Treaty);
    // An attack on a third empire: always on their side, on ours only above 65 support.
    EXPECT_NE(theirs->FindItemByValue(kTradeTreatyAttack), nullptr);
    EXPECT_EQ(ours->FindItemByValue(kTradeTreatyAttack), nullptr);
    human->governmentRecord.SetShare(0, 66);
    trade->Refresh();
    EXPECT_NE(ours->FindItemByValue(kTradeTreatyAttack), nullptr);
    // The alliance: friends on one side and the alliance technology on both.
    const int32_t alliances = galaxy.specialTechIds[13];
    ASSERT_GE(alliances, 0) << "the game's technologies name one";
    if (!(human->HasTech(alliances) && other->HasTech(alliances))) {
        EXPECT_EQ(ours->FindItemByValue(kTradeTreatyAlliance), nullptr);
        human->MarkTechKnown(alliances);
        other->MarkTechKnown(alliances);
        trade->Refresh();
    }
    EXPECT_NE(ours->FindItemByValue(kTradeTreatyAlliance), nullptr);
    EXPECT_NE(theirs->FindItemByValue(kTradeTreatyAlliance), nullptr);
    // A technology of the player's own race is starred, and the title tells why.
    ListBoxWin* techs = trade->CategoryList(true, TradeItemKind::Tech);
    ListBoxItem* row = techs->GetFirstItem();
    ASSERT_NE(row, nullptr) << "the player knows something they do not";
    CTechTreeEntry* entry = human->GetTechTree()->FindEntryByID(row->value, false);
    ASSERT_NE(entry, nullptr);
    entry->uniqueOwnerSlot = 0;
    trade->Refresh();
    ListBoxItem* starred = techs->FindItemByValue(entry->id);
    ASSERT_NE(starred, nullptr);
    EXPECT_EQ(std::string(starred->Text()), "* " + entry->displayName);
    const char* tip = trade->GetField(trade->Id("Trade_L_Tech_Title"))->GetToolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_STREQ(tip, GameString("TradeWnd", "Asterisk"));
    ExpectCleanLog();
}

namespace {
// Starbases the test puts into the galaxy's ship list and sector map, taken out again at its end.
class TradeTestStarbases {
public:
    explicit TradeTestStarbases(classGalaxy& galaxy) : m_galaxy(galaxy) {}
    ~TradeTestStarbases() {
        for (classStarShip* ship : m_ships) {
            if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
                mapper->RemoveShip(ship);
            }
            ship->RemoveFromList(m_galaxy.shipList);
            delete ship;
        }
    }
    TradeTestStarbases(const TradeTestStarbases&) = delete;
    TradeTestStarbases& operator=(const TradeTestStarbases&) = delete;

    classStarShip& Add(int32_t owner, int32_t column, int32_t row) {
        auto* ship = new classStarShip;
        ship->SetOwner(owner);
        ship->SetId(900000 + static_cast<int32_t>(m_ships.size()));
        ship->SetName("Test Base " + std::to_string(m_ships.size()));
        ship->nAbilities = kShipAbilityStarbase;
        ship->pStarbase = std::make_unique<classStarbase>(0);
        ship->bCommissioned = 1;
        ship->nHitPoints = 10;
        ship->AddToList(m_galaxy.shipList);
        m_ships.push_back(ship);
        Place(*ship, column, row);
        return *ship;
    }
    static void Place(classStarShip& ship, int32_t column, int32_t row) {
        ship.SetSectorMapper(GetGlobalSectorMapper());
        ship.SetPositionXYZ(static_cast<float>(column * 100 + 50), static_cast<float>(row * 100 + 50), 0.0f);
        ship.UpdateSector();
    }

private:
    classGalaxy& m_galaxy;
    std::vector<classStarShip*> m_ships;
};
} // namespace

TEST_F(DiplomacyScreenTest, TheStarbaseRuleRefusesAFifthStarbaseInASectorAndExplainsWhy) {
    ASSERT_NE(GetGlobalSectorMapper(), nullptr);
    TradeTestStarbases bases(game->Galaxy());
    std::vector<classStarShip*> ours;
    for (int32_t i = 0; i < 4; ++i) {
        ours.push_back(&bases.Add(0, 2 + i, 2));
    }
    classStarShip& theirs = bases.Add(1, 2, 3);
    ASSERT_EQ(human->CountOwnShipsAt(theirs.GetSectorKey(), 0), 4);
    ASSERT_TRUE(trade->OpenForCivilization(1));
    ASSERT_NE(trade->CategoryList(false, TradeItemKind::Ship)->FindItemByValue(theirs.GetId()), nullptr);
    // Four of ours there: theirs may not come, and the box says why.
    ClickRow(false, TradeItemKind::Ship, theirs.GetId());
    EXPECT_TRUE(trade->Negotiation().offer.other.empty());
    CMessageBoxWnd* box = trade->InfoBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->IsHiddenInTree(), 0);
    ASSERT_NE(box->GetMessage(), nullptr);
    EXPECT_NE(box->GetMessage()->text.find(theirs.GetName()), std::string::npos) << box->GetMessage()->text;
    EXPECT_NE(box->GetMessage()->text.find(human->displayName), std::string::npos);
    EXPECT_EQ(trade->CategoryList(false, TradeItemKind::Ship)->FindItemByValue(theirs.GetId())->IsSelected(), false);
    box->Hide(0);
    // One of ours leaves the sector: now it may come.
    TradeTestStarbases::Place(*ours.back(), 60, 60);
    ASSERT_NE(ours.back()->GetSectorKey(), theirs.GetSectorKey());
    ClickRow(false, TradeItemKind::Ship, theirs.GetId());
    ASSERT_EQ(trade->Negotiation().offer.other.size(), 1u);
    EXPECT_NE(box->IsHiddenInTree(), 0);
    trade->CloseScreen();
}

// A computer player meeting the player for the first time greets it: through the shell's hooks the
// greeting reaches the popup queue and opens the message window, which Done closes.
TEST_F(DiplomacyScreenTest, AFirstContactGreetingOpensTheMessageWindow) {
    Shell().popups = std::make_unique<PopupManager>();
    messages = std::make_unique<CAlienMsgWnd>(GetDesktopWindow());
    ASSERT_EQ(messages->CreateSprite(device.Get()), gfx::kOk);
    messages->Hide(1);
    trade->Hide(1);
    SetCreatedScreen("CAlienMsgWnd", messages.get());
    for (classCivilization* civ : {human, other}) {
        civ->relations.fill(kRelationNotMet);
        civ->hasMet.fill(0);
    }
    other->MakeFirstContact(0, 3, 4);
    Shell().popups->Update();
    ASSERT_EQ(messages->IsHiddenInTree(), 0) << "the greeting is shown";
    ASSERT_NE(messages->GetMessage(), nullptr);
    EXPECT_FALSE(messages->GetMessage()->text.empty());
    EXPECT_EQ(messages->GetMessage()->raceNumber, 1) << "the speaker's slot";
    EXPECT_EQ(messages->GetMessage()->mapX, 3);
    EXPECT_EQ(messages->GetMessage()->mapY, 4);
    ExpectCleanLog();
    ASSERT_TRUE(ClickControl(*messages, "AlienMsgWnd_DoneBtn"));
    EXPECT_TRUE(messages->IsAnswered());
    EXPECT_NE(messages->IsHiddenInTree(), 0);
}

// A computer player's offer of a technology swap opens the trade window on the swap: their
// technology against the player's.
TEST_F(DiplomacyScreenTest, ATechnologySwapOfferOpensTheTradeWindowOnTheSwap) {
    Shell().popups = std::make_unique<PopupManager>();
    trade->Hide(1);
    SetCreatedScreen("CTradeWnd", trade.get());
    classGalaxy& galaxy = game->Galaxy();
    std::vector<int32_t> shared;
    for (int32_t id = 0; shared.size() < 2 && galaxy.GetTech(id, true) != nullptr; ++id) {
        if (human->GetTechTree()->FindEntryByID(id, true) != nullptr &&
            other->GetTechTree()->FindEntryByID(id, true) != nullptr) {
            shared.push_back(id);
        }
    }
    ASSERT_EQ(shared.size(), 2u);
    // Talks before left a report chosen; the swap opens on the leader again, as any talks do.
    ASSERT_TRUE(trade->OpenForCivilization(1));
    ChooseReport(*trade->ReportChooser(), 2);
    ASSERT_EQ(trade->GetReport(), 2);
    trade->Hide(1);
    PopupHooks().QueueTechTradeProposal(1, kTradeModeTechExchange, shared[0], shared[1]);
    Shell().popups->Update();
    ASSERT_EQ(trade->IsHiddenInTree(), 0) << "the trade window opens";
    EXPECT_EQ(trade->Negotiation().mode, kTradeModeTechExchange);
    EXPECT_EQ(trade->Negotiation().theirTech, shared[0]);
    EXPECT_EQ(trade->Negotiation().yourTech, shared[1]);
    EXPECT_EQ(trade->GetReport(), 0) << "the report of the talks before stayed";
    EXPECT_EQ(trade->ReportChooser()->GetSelectedValue(), 0);
    ExpectCleanLog();
    // In a game the computer plays alone the offer opens no talks.
    trade->Hide(1);
    Shell().popups = std::make_unique<PopupManager>();
    g_computerTestGame = true;
    PopupHooks().QueueTechTradeProposal(1, kTradeModeTechExchange, shared[0], shared[1]);
    Shell().popups->Update();
    g_computerTestGame = false;
    EXPECT_NE(trade->IsHiddenInTree(), 0) << "a computer-only game opened talks";
}

// The program's close deletes the whole window tree, children first: the trade window's own popups
// (the amount, the treaty and its message box) are deleted once, with the tree.
TEST_F(DiplomacyScreenTest, AWindowTreeDeletedWholeDeletesTheTradeWindowsPopupsOnce) {
    ASSERT_TRUE(trade->OpenForCivilization(1));
    ASSERT_NE(trade->AmountPopup(), nullptr);
    ASSERT_NE(trade->TreatyPopup(), nullptr);
    ASSERT_NE(trade->InfoBox(), nullptr);
    // The tree owns the window from here.
    CTradeWnd* window = trade.release();
    window->DeleteChildren();
    delete window;
}

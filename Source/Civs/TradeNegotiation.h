// A negotiation between the human player and one other civilization: the offer record, the
// conversation mode, the other civilization's price for the offer (EvaluateOffer), the carrying out
// of an accepted trade (ExecuteTrade) and both sides' lines. The trade window shows it and passes
// the player's actions on; tests and computer players drive it without any window.
//
// Every line is a topic key of the conversation phrases, turned into text by GetPhrase; a line
// that is a plain string-table text keeps section and key in the topic ("Diplomacy:NewConcern_1").
// Random draws come from the galaxy's main stream, in the order the rules make them.
#pragma once

#include "Civs/TradeOffer.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

class classCivilization;
class classStarShip;

// Conversation modes.
enum TradeMode : int32_t {
    kTradeModeGreeting = 1,
    kTradeModeProposal = 2,
    kTradeModeDemand = 4,
    kTradeModeAnswerAccepted = 5,
    kTradeModeGift = 6,
    kTradeModeWantsPeace = 8,
    kTradeModeTribute = 9,
    kTradeModeTributeRefused = 10,
    kTradeModeTechExchange = 11,
    kTradeModeTeamUp = 12,
    kTradeModeSuckUp = 13,
    kTradeModeCantMakePeace = 14,
    kTradeModeStarbaseThreat = 15,
    kTradeModeStarbaseConcern = 17,
    kTradeModeCryForHelp = 18,
    kTradeModeStarbaseRefused = 19,
    kTradeModeCulturalThreat = 20,
    kTradeModeHelpRefused = 21,
    kTradeModeHelpAgreed = 22,
    kTradeModeGiftAccepted = 23,
    kTradeModeGiftRefused = 24,
    kTradeModeBreakAlliance = 25,
    kTradeModeDeclareWar = 26,
    kTradeModeBreakShare = 27,
};

// Verdicts of EvaluateOffer.
enum TradeVerdict : uint32_t {
    kTradeRefused = 5,
    kTradeAcceptable = 6,
    kTradeNothing = 7,
    kTradeNoWeaponTrade = 8,
    kTradeNoWeaponGift = 9,
};

// The colour of the human player's line.
enum class TradeLineColour : int32_t { Neutral = 0, Accept = 1, Reject = 2 };

class CTradeNegotiation {
public:
    // --- opening and the other civilization
    // Clears the subjects and phrase caches, stores the civilization and the opening mode (the
    // current mode) and starts the talk: the other civilization speaks, then the human player
    // unless locked or in mode 8. Nothing for a missing civilization.
    bool Open(int32_t otherSlot);
    // Mode 11: the other civilization proposes its technology for the human player's.
    bool OpenTechExchange(int32_t otherSlot, int32_t theirTech, int32_t yourTech);
    classCivilization* Human() const;
    classCivilization* Other() const;
    int32_t OtherSlot() const { return otherSlot; }

    // --- the offer
    // Credits (value 0) or influence (value 1) of that amount on the civilization's side; a
    // negative credits amount does nothing.
    void SetMoneyItem(int32_t amount, int32_t slot);
    void SetInfluenceItem(int32_t amount, int32_t slot);
    void RemoveMoneyItem(int32_t slot);
    void RemoveInfluenceItem(int32_t slot);
    // An item of the slot's own: its side follows the slot. False when the object is not the
    // slot's to give.
    bool AddTechItem(int32_t techId, int32_t slot);
    bool AddPlanetItem(int32_t planetId);
    bool AddShipItem(int32_t shipId);
    // A treaty item the giver grants (codes other than 55 and 57, which go on both sides).
    void AddTreatyItem(int32_t code, int32_t giver, int32_t party);
    void AddPeaceTreatyBoth();
    void AddAllianceBoth();
    void RemovePeaceTreatyBoth();
    void RemoveAllianceBoth();
    // The side an item of that civilization goes on: true for the human player's.
    bool IsHumanSide(int32_t slot) const;
    // The names of one side's items joined by ", " and the "and" text before the last.
    std::string DescribeItems(bool humanSide) const;

    // --- starbases and reports (TradeReports.cpp)
    // Over both sides, the starbases in the sector that the offer moves to the civilization of the
    // slot minus those it moves away from it.
    int32_t CountStarbaseTransfers(int32_t sectorKey, int32_t slot) const;
    // The starbase rule on adding a ship: -1 when the ship may join the offer, else the slot of
    // the receiver that would hold more than three starbases in its sector (its own there plus
    // those the offer already moves to it).
    int32_t StarbaseRuleOnAdd(int32_t shipId) const;
    // The starbase rule on taking an offered ship back: -1 when it may leave the offer, else the
    // slot of the side that would hold more than four starbases in its sector.
    int32_t StarbaseRuleOnRemove(int32_t shipId) const;
    // The text of report 1-5 about the other civilization (trade, relations, viewpoint,
    // technologies in common, treaties); empty for another number or a missing civilization.
    std::string BuildReport(int32_t report);

    // --- valuation (TradeValuation.cpp)
    // The verdict on the offer. Given a non-zero offer or asking value, both item loops are
    // skipped and the values given are judged; the pointers receive the final values and the
    // balance the offer value minus the asking value.
    uint32_t EvaluateOffer(int64_t* balance, uint32_t* offerValue, uint32_t* askingValue, bool quiet);
    // What an amount of credits given by or to the civilization is worth.
    uint32_t ValueOfMoney(uint32_t amount, classCivilization* civ);
    // What the technology with its missing first prerequisites is worth to the receiver.
    uint32_t ValueOfTech(int32_t techId, classCivilization* receiver);
    // The amount popup's automatic balancing: the credits amount (at most the limit) the giver
    // settles on, from the verdict with the start amount.
    uint32_t BalanceCredits(int32_t giverSlot, uint32_t start, uint32_t limit);

    // --- execution (TradeExecution.cpp)
    void ExecuteTrade();

    // --- conversation (TradeConversation.cpp)
    void StartTalk();
    void OtherCivReplies();
    void HumanSpeaks();
    void UpdateOffer();
    void SendOffer();
    // The leave button (closeButton false) or the close button.
    void OnLeave(bool closeButton);
    void LockRaceButtons() { locked = true; }
    void UnlockRaceButtons() { locked = false; }
    // The next (+1) or previous (-1) civilization the human player may talk to, in 0-35 with
    // wrapping; -1 when none qualifies.
    int32_t FindNextCivilization(int32_t step) const;
    // Opens the talk with another civilization in mode 1.
    bool SwitchCivilization(int32_t slot);

    // --- phrases (TradePhrases.cpp)
    // The topic's text for the speaker (with the placeholders replaced once, left to right); the
    // topic itself when no phrase exists.
    std::string GetPhrase(const std::string& topic, bool otherSpeaks);
    // The other civilization's line and the human player's.
    void SayOther(const std::string& topic);
    void SetHumanLine(const std::string& topic, bool withItems, bool withAttitude);
    void ClearOtherCache() {
        otherCacheTopic.clear();
        otherCacheText.clear();
    }

    // --- state
    TradeOffer offer;
    int32_t mode = kTradeModeGreeting;
    int32_t openingMode = kTradeModeGreeting;
    uint32_t offerFlags = 0;
    uint32_t warBonus = 0;
    uint32_t acceptedOffer = 0;
    uint32_t acceptedAsking = 0;
    uint32_t lastVerdict = 0;
    int32_t lastAnswer = 0;
    bool locked = false;
    // Set when the window should close (a declare-war treaty was carried out, or the close button).
    bool closeRequested = false;
    // The last story event logged in this opening (-1 none).
    int32_t storyMarker = -1;

    // The lines: topic key and text of the other civilization (upper) and the human (lower).
    std::string upperTopic;
    std::string upperText;
    std::string lowerTopic;
    std::string lowerText;
    TradeLineColour lowerColour = TradeLineColour::Neutral;

    // Phrase subjects and valuation notes (-1 none).
    int32_t thirdCiv = -1;
    int32_t starbaseSubject = -1;
    int32_t planetSubject = -1;
    int32_t usefulTech = -1;
    int32_t valuableTech = -1;
    int32_t yourTech = -1;
    int32_t theirTech = -1;
    int64_t cashValue = -1;
    bool treatyTooEarly = false;
    int32_t valuablePlanet = 0;

private:
    void ResetSubjects();
    void ExecuteSide(bool fromOther);
    void LogStory(int32_t kind, int32_t marker);
    void EmptyLists() { offer.Clear(); }
    void RepliesToDemand();
    void RepliesToGift();
    void RepliesToTribute();
    void Greets();
    std::string ReplacePlaceholders(const std::string& text) const;
    std::string ItemText(TradeItemKind kind, uint32_t value, int32_t amount) const;

    int32_t otherSlot = -1;
    // What the first-prerequisite chain below a technology costs, by receiver (0 the human player),
    // kept during one evaluation.
    std::array<std::unordered_map<int32_t, uint64_t>, 2> chainMemo;
    std::string otherCacheTopic;
    std::string otherCacheText;
    std::string humanCacheTopic;
    std::string humanCacheText;
};

// The galaxy's main stream, one draw (0-32767) and a draw modulo n that answers 0 for n = 0.
uint32_t TradeDraw();
uint32_t TradeDrawBelow(uint64_t n);
// A story event of the kind with the two civilizations as parties (when the galaxy keeps a story).
void RecordTradeStory(int32_t kind, int32_t first, int32_t second);
// Figures the valuation needs from a civilization.
// Its might threshold: the might of the living civilizations at war with it (CalcEnemyMight).
uint32_t GetMightThreshold(classCivilization& civ);
// Its war counter: the number of living civilizations at war with it.
int32_t GetWarCounter(const classCivilization& civ);

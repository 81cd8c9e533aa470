// The election window: the human player's senate votes. Three kinds of vote, each in two steps
// (before and after the count): a regular election (0, 1), a vote on going to war against a
// civilization (2, 3) and a vote on a change of government (4, 5). The counts are the model's
// (Civs/SenateVotes.h); the window shows them and, on Done, carries out a vote that passed.
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <string>
#include <vector>

class CAsteroidFieldMiningBase;
class CSenateControlWnd;
class classCivilization;
class classPlanet;
class classStar;
class classStarShip;

class CElectionWnd : public classEditFieldWin {
public:
    enum Step : int32_t {
        kElection = 0,
        kElectionCounted,
        kWarVote,
        kWarVoteCounted,
        kGovernmentVote,
        kGovernmentVoteCounted
    };
    static constexpr int32_t kPartyRows = 8;

    // A vote's data. Targets are kept by slot and ID, never by pointer: a civilization, ship or
    // planet gone by the time the window shows or closes leaves the vote without that target. A war
    // vote started by a ship's attack names the attacking ship and its target ship or planet; the
    // civilization voted on is the target's owner (else targetCiv).
    struct VoteData {
        int32_t step = kElection;
        int32_t targetCiv = -1;
        int32_t government = 0;
        int32_t attackerShipId = -1;
        int32_t targetShipId = -1;
        int32_t targetPlanetId = -1;
        // The invasion tactic of a war voted over an invasion, by its internal name (empty: none).
        std::string tactic;
        // The star a terror star would strike: the vote is on every war the strike would start.
        int32_t targetStarId = -1;
        // The mining base the attacking ship would attack (its owner is voted on).
        int32_t targetMiningBaseId = -1;
    };

    explicit CElectionWnd(MWin* parent);
    ~CElectionWnd() override = default;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void SetVoteData(const VoteData& data);
    // Runs the vote of the current step (steps 0, 2 and 4) and moves on to its counted step.
    void Vote();
    // Carries out a vote that passed: a war vote declares war on the target's owner, then the
    // attacking ship, when still the player's, engages its target ship, mining base or the planet's
    // defenders,
    // or invades an undefended planet it can invade (with the tactic chosen for it); a vote over a
    // terror star's strike lets the terror star strike.
    void ApplyResult();
    // The vote's data as the popup request gives it: the request's ships and planet are taken only
    // while they are still in the galaxy (compared by address, never read before), kept by ID.
    static VoteData VoteDataOfRequest(int32_t step, int32_t civ, int32_t government, const void* attacker,
                                      const void* targetShip, const void* targetPlanet, const void* tactic = nullptr,
                                      const void* targetObject = nullptr, const void* targetMiningBase = nullptr);
    const VoteData& GetVoteData() const { return m_data; }
    // Moves the party rows by -1 or +1 when that stays within the list.
    void Scroll(int32_t delta);

    int32_t GetStep() const { return m_data.step; }
    bool IsPassed() const { return m_passed; }
    const std::vector<int32_t>& GetResults() const { return m_results; }
    int32_t GetPercentFor() const { return m_percentFor; }
    int32_t GetFirstRow() const { return m_firstRow; }
    const std::string& GetPreamble() const { return m_preamble; }
    CSenateControlWnd* GetSenate() const { return m_senate; }
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void LoadScreenLayout();
    void ShowPreamble();
    void UpdateScrollButtons(int32_t partyCount);
    void ShowParties();
    void ShowPartyFigures();
    const classCivilization* TargetCivilization() const;
    const classPlanet* TargetPlanet() const;
    static const classStarShip* LiveShip(int32_t id);
    const classStar* TargetStar() const;
    CAsteroidFieldMiningBase* TargetMiningBase() const;
    void RunTerrorStarVote(classStar& star);
    void RunElection();
    void RunWarVote();
    void RunGovernmentVote();

    VoteData m_data;
    bool m_passed = false;
    bool m_showZeros = true;
    int32_t m_percentFor = 0;
    std::vector<int32_t> m_results;
    int32_t m_firstRow = 0;
    int32_t m_largestRow = 0;
    std::string m_preamble;
    CSenateControlWnd* m_senate = nullptr;
    bool m_layoutLoaded = false;
    std::vector<EditFieldDef> m_layoutCache;
    ClickTable m_clicks;
};

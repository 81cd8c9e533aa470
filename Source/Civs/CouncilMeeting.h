// One yearly meeting of the Davudi Vizuzid council: the issue drawn, the options put to the vote,
// the seated civilizations with their votes, the computer players' votes by the issue's rule, the
// count and the result put into the galaxy (a law in force, a granted world, peace, a government,
// a tax, shared technologies), then everyone's votes cleared. The vote window shows a meeting and
// passes the human player's pick on; tests drive it without any window.
//
// A civilization's votes are its accumulated influence. Random draws come from the galaxy's
// runtime stream, in the order the rules make them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class classCivilization;
class classDVIssue;
class classGalaxy;
class classPlanet;

// How the options of an issue are built.
enum CouncilOptionMode : int32_t {
    kCouncilOptionsOfIssue = 1,         // the issue's six answers
    kCouncilOptionsOfCivilizations = 2, // the player and the seated civilizations
    kCouncilOptionsNone = 3,            // no options
};

struct CouncilVoter {
    int32_t civilization = -1;
    int32_t choice = -1;
    int32_t votes = -1;
};

struct CouncilOption {
    std::string text;
    int32_t value = -1;
    int32_t tally = -1;
};

class CCouncilMeeting {
public:
    static constexpr int32_t kMaxVoters = 13;
    static constexpr int32_t kMaxOptions = 13;
    // Draws of an issue before the meeting gives up (an issue granting a world needs a free one).
    static constexpr int32_t kIssueDraws = 64;
    // Draws of a computer vote that looks for a civilization option by relation.
    static constexpr int32_t kRelationDraws = 100;

    explicit CCouncilMeeting(classGalaxy& galaxy);

    // Seats the human player (slot) and every living major civilization it has met; resets the
    // verdict, the issue, the options and the choices.
    void Seat(int32_t player);
    // Draws the issue (bounded; an issue granting a world draws again while no world qualifies)
    // and builds its options. False when no issue could be drawn: no meeting.
    bool DrawIssue();
    // Takes this issue (the world or the other empire it names chosen as a draw would) and builds
    // its options. False for a null issue or one granting a world when none qualifies.
    bool TakeIssue(classDVIssue* issue);

    // The player's pick: an option index below the option count; ignored after the count.
    bool Pick(int32_t option);
    // What a seated computer player votes under the issue's rule: an option index or -1 (none).
    int32_t ComputerVote(const classCivilization& civ) const;
    // Every voter chooses, the tallies are summed and the winner found (ties to the lower option).
    void Count();
    // Puts the result into the galaxy (after the count): true when the issue passed. Then every
    // living major civilization's votes become 0 and the story is told.
    bool Close();

    const classDVIssue* GetIssue() const { return m_issue; }
    int32_t GetOptionMode() const { return m_optionMode; }
    int32_t GetOptionCount() const { return m_optionCount; }
    const CouncilOption& GetOption(int32_t index) const;
    int32_t GetVoterCount() const { return m_voterCount; }
    const CouncilVoter& GetVoter(int32_t position) const;
    int32_t GetPlayer() const { return m_player; }
    int32_t GetPlayerChoice() const { return m_playerChoice; }
    int32_t GetPlayerVotes() const { return m_playerVotes; }
    bool IsCounted() const { return m_counted; }
    bool IsClosed() const { return m_closed; }
    // Whether the meeting sits in that galaxy (a closed window may outlive the galaxy it showed).
    bool IsOf(const classGalaxy& galaxy) const { return &m_galaxy == &galaxy; }
    int32_t GetWinner() const { return m_winner; }
    int32_t GetWinningTally() const { return m_winningTally; }
    classPlanet* GetPlanet() const { return m_planet; }
    classCivilization* GetOtherEmpire() const { return m_otherEmpire; }
    // The issue's question and sub-question with the names of the player, the world and the other
    // empire put in.
    std::string GetQuestion() const;
    std::string GetSubQuestion() const;

    // Every living civilization of slots 0-12 loses its votes.
    static void ClearVotes(classGalaxy& galaxy);
    // A civilization's votes (its accumulated influence; 0 for none).
    static int32_t VotesOf(const classCivilization* civ);

private:
    void BuildOptions();
    // Whether the option is one the issue has: a value and a text.
    bool IsListed(int32_t option) const;
    int32_t PickYes(bool yes) const;
    int32_t PickRandom() const;
    int32_t PickByRelation(const classCivilization& civ, bool friendly) const;
    std::string PutNames(const char* text, bool withPlayer) const;
    bool ApplyResult();
    void TellStory(bool passed) const;

    classGalaxy& m_galaxy;
    classDVIssue* m_issue = nullptr;
    int32_t m_player = -1;
    int32_t m_playerChoice = -1;
    int32_t m_playerVotes = 0;
    std::array<CouncilVoter, kMaxVoters> m_voters{};
    int32_t m_voterCount = 0;
    std::array<CouncilOption, kMaxOptions> m_options{};
    int32_t m_optionCount = 0;
    int32_t m_optionMode = kCouncilOptionsNone;
    classCivilization* m_otherEmpire = nullptr;
    classPlanet* m_planet = nullptr;
    int32_t m_winner = -1;
    int32_t m_winningTally = -1;
    bool m_counted = false;
    bool m_closed = false;
};

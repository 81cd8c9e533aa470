// A scripted win/lose event of a scenario: a condition (a race owns a planet, a race or team is
// eliminated, relations pass a level, a race has agents on a planet, a ship reaches a sector or
// tile, a planet's star is destroyed) and an outcome for the human player.
#pragma once

#include <cstdint>
#include <string>

enum WinLoseEventKind : int32_t {
    kWinLosePlanetOwnership = 0,
    kWinLoseRaceElimination = 1,
    kWinLoseRelations = 2,
    kWinLoseAgents = 3,
    kWinLoseShipSector = 4,
    kWinLoseTeamElimination = 5,
    kWinLoseStarElimination = 6,
    kWinLoseShipTile = 7,
    kWinLoseKindCount = 8,
};

// The longest sentence (and text read from the file's single-line values) in characters.
constexpr size_t kMaxEventTextChars = 259;

class CWinLoseEvent {
public:
    // A fresh record of the kind: race (or team) -1, every other number 0, texts empty.
    explicit CWinLoseEvent(int32_t kind = kWinLosePlanetOwnership);

    // The event's sentence ("If Veduza own Home then Defeat"), at most kMaxEventTextChars long;
    // values outside their lists are shown by number.
    std::string Describe() const;
    // The list's text: the description when there is one, else the sentence.
    std::string ListText() const { return Description.empty() ? Describe() : Description; }
    bool operator==(const CWinLoseEvent&) const = default;

    int32_t Kind = kWinLosePlanetOwnership;
    int32_t Race = -1;
    std::string Planet;
    int32_t Outcome = 0;
    // 1 .. 9, the file's relation value.
    int32_t Relation = 0;
    // 0 lower, 1 higher.
    int32_t Comparison = 0;
    // 0 .. 3 for 1 .. 4 agents.
    int32_t AgentIndex = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Team = 0;
    std::string Description;
};

// The dialog's label of a kind ("Planet Ownership" ..); "" outside.
const char* WinLoseKindLabel(int32_t kind);

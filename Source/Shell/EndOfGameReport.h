// The report of an ended game as the shell knows it: what the online subsystem gathers from the
// galaxy, completed with the player's online character, the difficulty, the score, the campaign
// and scenario, and the player civilization's names, logo, colour, technologies, alignment and
// population. The end of a game writes it; a post to the ranking service sends it.
#pragma once

struct GameReportFacts;

// False (facts untouched) without a galaxy.
bool GatherEndOfGameReportFacts(GameReportFacts& facts);

// Builds the report and writes it to the user's game folder; false without a galaxy or when the
// file could not be written.
bool WriteEndOfGameReport();

// The twelve reports that fill an empty high-score list.
#include "Foundation/DebugLog.h"
#include "Foundation/XmlWriter.h"
#include "Online/GameReport.h"
#include "Platform/Os/FileIo.h"
#include "Platform/Os/Paths.h"

namespace {
// Holds a fixed table of finished games and writes each row as a small XML report in its own file.
// The rows are plain constants; the writer builds one document per row, prints it with
// GameReportText so that the layout matches real reports, and files it under the row's game id. It
// does not go through BuildGameReport, so the documents hold a smaller set of elements and no
// FileCheckSum.
struct DefaultHighScore {
    const char* raceName;
    const char* leaderName;
    int32_t score;
    int32_t galaxySize;
    int32_t difficulty;
    int32_t weeks;
    int32_t months;
    int32_t years;
    int32_t alignment;
    // Also serves as the file name, so it must be unique in the table: two rows with the same id
    // would be written to the same path.
    const char* gameId;
    const char* logo;
    uint32_t interfaceColor;
};

// Rows are initialised by position, so the field order of the struct must not change without the
// rows. The first row reads as score 1645, galaxy size 5, difficulty 8, then 3 weeks, 6 months and
// 2 years, and alignment 50.
const DefaultHighScore kDefaultHighScores[] = {
    {"Redivo Empire", "Hithesius", 1645, 5, 8, 3, 6, 2, 50, "2007062214340878", "Gfx/Race/RaceLogo08.png", 0xFFB900BF},
    {"Zoduru Zazazidu", "Vessa Oruun", 425, 3, 7, 4, 0, 3, 50, "20070622123800187", "Gfx/Race/RaceLogo00.png",
     0xFF00C8FF},
    {"Dividez Empire", "Lord Kona", 520, 4, 0, 2, 0, 3, 1, "20070622124714671", "Gfx/Race/RaceLogo01.png", 0xFFF00000},
    {"Vodadoda Resistance", "Eleys Mue", 665, 5, 1, 3, 0, 5, 99, "20070622125030531",
     "Gfx/Race/RaceLogo_AltResistance.png", 0xFF00FFFF},
    {"Zerar Consulate", "Ynrhed Eidden", 770, 5, 4, 2, 2, 1, 50, "20070622131203796", "Gfx/Race/RaceLogo_Zerar.png",
     0xFF8CBCD4},
    {"Zeriru Empire", "Lord Vega", 735, 8, 2, 1, 2, 2, 50, "20070622134735593", "Gfx/Race/RaceLogo03.png", 0xFFFFFF00},
    {"Zuzeza Confederation", "Tlas Kzientha", 1470, 12, 3, 3, 2, 3, 80, "20070622142134343", "Gfx/Race/RaceLogo04.png",
     0xFF00FF00},
    {"Vuz Adadevovur", "N-1", 2625, 18, 5, 4, 2, 4, 25, "20070622142416296", "Gfx/Race/RaceLogo05.png", 0xFF9900CC},
    {"Dominion of Vodo", "Kralax of Vodo", 2520, 18, 6, 4, 8, 3, 1, "20070622142713734", "Gfx/Race/RaceLogo06.png",
     0xFFD7C8FF},
    {"Vorev Legion", "Embryes Draken", 1225, 5, 7, 3, 9, 1, 75, "20070622143103406", "Gfx/Race/RaceLogo07.png",
     0xFFED5813},
    {"Ravavuz Refuge", "Emperor Iso the Wise", 1505, 5, 9, 4, 9, 2, 90, "20070622143715578", "Gfx/Race/RaceLogo09.png",
     0xFFC8F5FF},
    {"Zirude Clan", "Krindar i'Agohl", 1470, 3, 10, 4, 11, 1, 1, "20070622144009609", "Gfx/Race/RaceLogo_Zirude.png",
     0xFF898274},
};
} // namespace

// The folder is made once before the loop, since each row's file goes into it. A row that fails to
// write is logged and the loop goes on, so the result can lie anywhere from 0 to the number of
// rows.
int32_t WriteDefaultHighScores(const std::string& baseGamePath) {
    std::string folder = baseGamePath + "/VornOriel/Data/DefaultHighScores";
    os::CreateFolders(folder);
    int32_t written = 0;
    for (const DefaultHighScore& row : kDefaultHighScores) {
        pugi::xml_document document;
        pugi::xml_node game = document.append_child("Larkmoor").append_child("Game");
        game.append_attribute("Name").set_value("Vekran2");
        XmlAddElementInt(game, "Score", row.score);
        XmlAddElementInt(game, "GalaxySize", row.galaxySize);
        XmlAddElementInt(game, "Difficulty", row.difficulty);
        XmlAddElementInt(game, "Weeks", row.weeks);
        XmlAddElementInt(game, "Months", row.months);
        // The table already holds elapsed years, so the number is written as it stands, whereas
        // BuildGameReport subtracts kReportFirstYear from a calendar year.
        XmlAddElementInt(game, "Years", row.years);
        XmlAddElementInt(game, "Alignment", row.alignment);
        XmlAddElementText(game, "GameID", row.gameId);
        XmlAddElementText(game, "RaceName", row.raceName);
        XmlAddElementText(game, "LeaderName", row.leaderName);
        XmlAddElementText(game, "RaceLogo", (baseGamePath + row.logo).c_str());
        // The colour has its top byte set, so as a signed number it comes out negative: 0xFFF00000
        // is written as -1048576. GameReportCivilization keeps its colour in the same signed form.
        XmlAddElementInt(game, "InterfaceColor", static_cast<int32_t>(row.interfaceColor));
        std::string path = folder + "/" + row.gameId + ".xml";
        if (os::WriteFileAtomically(path, GameReportText(document))) {
            ++written;
        } else {
            DebugError("WriteDefaultHighScores: could not write %s.", path.c_str());
        }
    }
    return written;
}

// The word on the street: the topic chosen by taxes, invasions and debt, the mood band, the
// placeholders, the signing line, and the remark kept until the next turn.
#include "Core/GameTexts.h"
#include "Foundation/RuntimeRandom.h"
#include "Foundation/StringTable.h"
#include "TestSupport/PlanetTestSupport.h"
#include "Rules/Topics.h"

#include <gtest/gtest.h>

namespace {
// One topic per remark kind, with a text per morality band naming the topic and the band.
std::string Topics() {
    std::string xml = "<Topics>";
    for (const char* topic :
         {"WordOnStreet_HasBeenRecientlyInvaded", "WordOnStreet_HighEmpireCulture",
          "WordOnStreet_LeadersPoliticalPartyInPower", "OppositionPoliticalPartyInPower", "WordOnStreet_InDebt",
          "WordOnStreet_HighTaxes", "WordOnStreet_NormalTaxes", "WordOnStreet_LowTaxes",
          "WordOnStreet_HighPlanetQuality", "WordOnStreet_MedPlanetQuality", "WordOnStreet_LowPlanetQuality"}) {
        xml += std::string("<Topic Name=\"") + topic + "\">";
        const char* bands[] = {"Good", "Neutral", "Evil"};
        for (int32_t band = 0; band < 3; ++band) {
            // The text must open with the topic name and a space, because PickTopic cuts there;
            // the band word after it lets a test see which morality was used.
            xml += "<Phrase Morality=\"" + std::to_string(band) + "\"><Text>" + topic + " " + bands[band] +
                   " in [PlanetName] of [EmpireName]</Text></Phrase>";
        }
        xml += "</Topic>";
    }
    // A single citizen name makes the signature predictable whatever the draw.
    xml += "<Topic Name=\"CitizenNames\"><Phrase Morality=\"1\"><Text>Ama Tell</Text></Phrase></Topic></Topics>";
    return xml;
}

// Sets up planet 5, named Ossa, under civilization 2 with known names for the placeholders. The
// topics and the Age string go into shared tables, and must be loaded before a remark is picked.
class ColonyRemarks : public PlanetTest {
protected:
    void SetUp() override {
        PlanetTest::SetUp();
        pugi::xml_document document;
        document.load_string(Topics().c_str());
        LoadTopics(GameTopics(), document);
        GameStrings().SetString("PlanetDetailsWnd", "Age", "Age");
        civ = AddCiv(2);
        civ->displayName = "Velari Concord";
        civ->dialogueIndex = -1;
        planet = AddPlanet(5, 3, 3);
        planet->SetName("Ossa");
        planet->SetQuality(5);
        planet->SetOwner(2);
        planet->SetColonised(1);
        colony = new classColony();
        colony->owner = 2;
        colony->SetPlanet(5);
        galaxy->colonies[5] = colony;
    }

    // The topic of the remark, read back from its text.
    std::string PickTopic() {
        // Picks directly instead of through GetRemarkText, so a remark kept from before cannot be
        // returned.
        colony->PickWordOnStreet();
        return colony->remarkText.substr(0, colony->remarkText.find(' '));
    }

    classCivilization* civ = nullptr;
    classPlanet* planet = nullptr;
    classColony* colony = nullptr;
};
} // namespace

TEST_F(ColonyRemarks, TaxRatesChooseTheTaxTopic) {
    struct Case {
        int32_t rate;
        const char* topic;
    };
    // Rates from 30 to 70 are normal, both ends included; 71 is high and 29 is low.
    for (const Case& c : {Case{70, "WordOnStreet_NormalTaxes"}, Case{71, "WordOnStreet_HighTaxes"},
                          Case{30, "WordOnStreet_NormalTaxes"}, Case{29, "WordOnStreet_LowTaxes"}}) {
        civ->taxRate = c.rate;
        // Draws: the group (1), the party chance (20 or more), the debt chance.
        bool seen = false;
        // The topic is drawn at random, so seeds are tried until a tax topic turns up; the first
        // one settles the case.
        for (uint32_t seed = 1; seed < 400 && !seen; ++seed) {
            SeedRuntimeRandom(seed);
            const std::string topic = PickTopic();
            if (topic.find("Taxes") != std::string::npos) {
                EXPECT_EQ(topic, c.topic) << c.rate;
                seen = true;
            }
        }
        // Without this check a rate that never drew a tax topic would pass unnoticed.
        EXPECT_TRUE(seen) << c.rate;
    }
}

TEST_F(ColonyRemarks, RecentInvasionsAreRemarkedForThreeTurns) {
    galaxy->turn = 20;
    struct Case {
        int32_t invasionTurn;
        bool remarked;
    };
    // At turn 20 an invasion in turn 17 is three turns old and still remarked, while turn 16 is
    // one too many.
    for (const Case& c : {Case{17, true}, Case{16, false}, Case{-1, false}}) {
        colony->lastInvasionTurn = c.invasionTurn;
        colony->lastInvader = 4;
        bool seen = false;
        // There is no early exit, because the negative cases hold only if the topic stays away for
        // all 299 seeds.
        for (uint32_t seed = 1; seed < 300; ++seed) {
            SeedRuntimeRandom(seed);
            seen = seen || PickTopic() == "WordOnStreet_HasBeenRecientlyInvaded";
        }
        EXPECT_EQ(seen, c.remarked) << c.invasionTurn;
    }
}

TEST_F(ColonyRemarks, TheRemarkIsSignedAndKeptUntilTheNextTurn) {
    colony->approval = 60;
    const std::string& text = colony->GetRemarkText();
    const size_t quote = text.find(" Neutral in Ossa of Velari Concord\n\n-Ama Tell, Age ");
    ASSERT_NE(quote, std::string::npos) << text << " (approval 60 is the middle band)";
    // Skips the four characters of the label and its space to reach the digits, which run up to
    // the line break before the planet name.
    const size_t ageAt = text.find("Age ") + 4;
    const size_t ageEnd = text.find('\n', ageAt);
    ASSERT_NE(ageEnd, std::string::npos);
    EXPECT_EQ(text.substr(ageEnd), "\nOssa");
    const int32_t age = std::stoi(text.substr(ageAt, ageEnd - ageAt));
    EXPECT_GE(age, 20);
    EXPECT_LE(age, 49);
    // A copy is needed, since text is a reference and could change along with the colony's remark.
    const std::string first = text;
    EXPECT_EQ(colony->GetRemarkText(), first);
    colony->remarkDirty = 1;
    colony->approval = 40;
    bool evil = false;
    for (int32_t i = 0; i < 20 && !evil; ++i) {
        // The flag is raised before each try; otherwise the kept remark would come back and
        // approval 40 would never be read.
        colony->remarkDirty = 1;
        evil = colony->GetRemarkText().find(" Evil in ") != std::string::npos;
    }
    EXPECT_TRUE(evil) << "approval 40 is the lowest band";
    // No civilization 9 was added, so picking must also clear the remark left by the loop above.
    colony->owner = 9;
    colony->PickWordOnStreet();
    EXPECT_EQ(colony->remarkText, "") << "no owner, no remark";
}

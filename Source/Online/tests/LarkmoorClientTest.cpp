// The client's exchanges against the test service: each method, refusals, retries, a service
// that is down or answers garbage, and the game post with its report.
#include "Online/GameReport.h"
#include "Online/LarkmoorClient.h"
#include "Online/RsaTextEncryptor.h"
#include "OnlineTestSupport.h"
#include "TestRankingService.h"

#include <filesystem>

namespace {
using Methods = std::vector<std::string>;

// Runs a real LarkmoorClient against a local ranking service and compares its result codes, stored
// data and log with the requests the service recorded. Each test starts with its own client and a
// service that knows two accounts, then scripts failures, raw replies or a report source before it
// begins an exchange. An exchange goes in a fixed order: the server key first, then the login
// where one is needed, then the methods that carry the data. The recorded method names therefore
// show how far the client got and what it repeated.
class ClientFixture : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        // The client looks its addresses up in the game strings for each exchange, so this is what
        // leads it to the test service.
        service.InstallUrls();
        TestAccount ana{"ana", "s3cret", {}};
        // The numbers are score, rank, games played, morality and average difficulty, in that
        // order.
        ana.characters.push_back({11, "Captain Ana", TestRankingService::CharacterXml(1200, 4, 17, 60, 5)});
        ana.characters.push_back({12, "Ana the Second", TestRankingService::CharacterXml(300, 90, 2, 40, 1)});
        service.accounts.push_back(ana);
        // No characters on purpose. Tests reach this account as accounts[1], so the order of the
        // two matters.
        service.accounts.push_back({"bo", "pw", {}});
    }
    void TearDown() override {
        // Checked after every test of the fixture, so a malformed request fails a test even when
        // the client's result was the expected one.
        EXPECT_EQ(service.Problems(), std::vector<std::string>{});
        OnlineFixture::TearDown();
    }

    TestRankingService service;
    LarkmoorClient client;
    const LarkmoorCredentials ana{"ana", "s3cret"};
};

} // namespace

TEST_F(ClientFixture, DownloadingThePlayerDataWalksEveryMethod) {
    EXPECT_EQ(client.DownloadPlayerData(ana), kLarkmoorSuccess);
    // One GetCharacterData for each character in the list, hence two for this account.
    EXPECT_EQ(service.Methods(),
              (Methods{"InitRequestData", "LarkmoorLogin", "GetCharacters", "GetCharacterData", "GetCharacterData"}));
    for (const ReceivedRequest& request : service.Requests()) {
        EXPECT_EQ(request.path, "/rpc/post");
        EXPECT_EQ(request.agent, "Halvane"); // the application's name
    }
    // Request 3 is the first GetCharacterData. Only the part from "<c>" on is compared, as what
    // precedes it differs from run to run.
    EXPECT_EQ(service.Requests()[3].data.substr(service.Requests()[3].data.find("<c>")), "<c>11</c>");

    EXPECT_TRUE(client.HasPlayerData());
    EXPECT_TRUE(client.HasCharacters());
    std::vector<int32_t> ids;
    EXPECT_TRUE(client.GetCharacterIds(ids));
    EXPECT_EQ(ids, (std::vector<int32_t>{11, 12}));
    LarkmoorCharacter character;
    ASSERT_TRUE(client.FindCharacter(11, character));
    EXPECT_EQ(character.name, "Captain Ana");
    EXPECT_EQ(character.score, 1200u);
    EXPECT_EQ(character.rank, 4u);
    EXPECT_EQ(character.gamesPlayed, 17u);
    EXPECT_EQ(character.morality, 60u);
    EXPECT_EQ(character.averageDifficulty, 5u);
    EXPECT_FALSE(client.FindCharacter(99, character));
    LarkmoorCredentials stored;
    ASSERT_TRUE(client.GetCredentials(stored));
    EXPECT_EQ(stored.userName, "ana");
    EXPECT_EQ(stored.password, "s3cret");
    // The password never reaches the debug log.
    EXPECT_FALSE(log.Contains("s3cret"));
}

TEST_F(ClientFixture, LoginsRefusedAndRetriedInPlainText) {
    EXPECT_EQ(client.DownloadPlayerData({"ana", "wrong"}), kLarkmoorLoginRefused);
    // The base64 form refused, the plain form tried once, then the exchange ends.
    EXPECT_EQ(service.Methods(), (Methods{"InitRequestData", "LarkmoorLogin", "LarkmoorLogin"}));
    LarkmoorCredentials stored;
    // Refused credentials are not kept, so a later exchange cannot pick up a wrong password.
    EXPECT_FALSE(client.GetCredentials(stored));

    // A service that takes only plain texts logs the player in on the second try.
    service.refuseBase64Login = true;
    EXPECT_EQ(client.DownloadPlayerData(ana), kLarkmoorSuccess);
    auto requests = service.Requests();
    // The service keeps recording across exchanges: the refused one above made requests 0 to 2, so
    // this one starts at 3 with the key, and 4 and 5 are its two login forms.
    ASSERT_GE(requests.size(), 6u);
    EXPECT_NE(requests[4].data.find("base64=\"1\""), std::string::npos);
    // The plain form puts each text in a CDATA section and has no base64 mark.
    EXPECT_EQ(requests[5].data, "<u><![CDATA[ana]]></u><p><![CDATA[s3cret]]></p>");
}

TEST_F(ClientFixture, LoginTextsReachTheServiceUnchanged) {
    // Texts that would break the request's XML if they were pasted in as they are.
    const std::string user = "a]]><x>&amp;</x>";
    const std::string password = "p<]]>]]>\"'&";
    service.accounts.push_back({user, password, {{5, "Odd", TestRankingService::CharacterXml(1, 1, 1, 1, 1)}}});
    // Forces the plain form; in base64 the special characters would never meet the XML.
    service.refuseBase64Login = true;
    // The service compares the texts it parsed with the account, so success means that both
    // arrived whole.
    EXPECT_EQ(client.DownloadPlayerData({user, password}), kLarkmoorSuccess);
    EXPECT_EQ(client.GetUserName(), user);
}

TEST_F(ClientFixture, AnAccountWithoutCharacters) {
    // Characters from an earlier download do not survive an account that has none now.
    ASSERT_EQ(client.DownloadPlayerData(ana), kLarkmoorSuccess);
    EXPECT_EQ(client.DownloadPlayerData({"bo", "pw"}), kLarkmoorNoCharacters);
    // Having no characters is an answer, not a failure: the player data counts as loaded, and the
    // id list below is valid but empty.
    EXPECT_TRUE(client.HasPlayerData());
    EXPECT_FALSE(client.HasCharacters());
    std::vector<int32_t> ids;
    EXPECT_TRUE(client.GetCharacterIds(ids));
    EXPECT_TRUE(ids.empty());
}

TEST_F(ClientFixture, RetriesOfTheCharacterRequests) {
    // The failures are queued under a method name and used up one per call; once a queue is empty
    // the service answers normally. A method is tried three times at most, so two busy answers
    // still succeed and three do not. An expired token adds a new login before the next try.
    struct Case {
        const char* name;
        std::map<std::string, std::deque<std::string>> failures;
        int32_t result;
        Methods methods;
    };
    const Case cases[] = {
        {"two busy answers, then the list",
         {{"GetCharacters", {"Busy", "Busy"}}},
         kLarkmoorSuccess,
         {"InitRequestData", "LarkmoorLogin", "GetCharacters", "GetCharacters", "GetCharacters", "GetCharacterData",
          "GetCharacterData"}},
        {"three busy answers end the exchange",
         {{"GetCharacters", {"Busy", "Busy", "Busy"}}},
         kLarkmoorFailure,
         {"InitRequestData", "LarkmoorLogin", "GetCharacters", "GetCharacters", "GetCharacters"}},
        {"an expired token logs in again",
         {{"GetCharacterData", {"BadToken"}}},
         kLarkmoorSuccess,
         {"InitRequestData", "LarkmoorLogin", "GetCharacters", "GetCharacterData", "LarkmoorLogin", "GetCharacterData",
          "GetCharacterData"}},
        {"a token that keeps expiring",
         {{"GetCharacterData", {"BadToken", "BadToken", "BadToken"}}},
         kLarkmoorTokenExpired,
         {"InitRequestData", "LarkmoorLogin", "GetCharacters", "GetCharacterData", "LarkmoorLogin", "GetCharacterData",
          "LarkmoorLogin", "GetCharacterData"}},
    };
    for (const Case& c : cases) {
        // A service and a client of its own for each row, so that recorded methods, leftover
        // failures and a stored token do not reach the next one.
        TestRankingService fresh;
        fresh.accounts = service.accounts;
        fresh.scriptedFailures = c.failures;
        fresh.InstallUrls();
        LarkmoorClient own;
        EXPECT_EQ(own.DownloadPlayerData(ana), c.result) << c.name;
        EXPECT_EQ(fresh.Methods(), c.methods) << c.name;
        EXPECT_EQ(fresh.Problems(), std::vector<std::string>{}) << c.name;
    }
    // The last fresh service is gone by now; the addresses go back to the fixture's.
    service.InstallUrls();
}

TEST_F(ClientFixture, CharactersThatCannotBeRead) {
    // A character that cannot be read is skipped and the rest still count; the exchange fails only
    // when none is left.
    struct Case {
        const char* name;
        std::vector<TestCharacter> characters;
        int32_t result;
        std::vector<int32_t> ids;
    };
    const Case cases[] = {
        {"an invalid character is left out",
         {{1, "Gone", "InvalidCharacter"}, {2, "Here", TestRankingService::CharacterXml(5, 5, 5, 5, 5)}},
         kLarkmoorSuccess,
         {2}},
        {"an incomplete character is left out",
         {{1, "Half", "<char><score>5</score></char>"}, {2, "Whole", TestRankingService::CharacterXml(1, 1, 1, 1, 1)}},
         kLarkmoorSuccess,
         {2}},
        {"no valid character at all", {{1, "Half", "<char><score>5</score></char>"}}, kLarkmoorUnusableData, {}},
    };
    for (const Case& c : cases) {
        // Replaces the characters of "bo" for this row, while the client stays the same, so ids
        // left from an earlier row would show up as well.
        service.accounts[1].characters = c.characters;
        EXPECT_EQ(client.DownloadPlayerData({"bo", "pw"}), c.result) << c.name;
        std::vector<int32_t> ids;
        // The return value is not looked at: in the last row there is nothing to list, and only
        // the empty result matters.
        client.GetCharacterIds(ids);
        EXPECT_EQ(ids, c.ids) << c.name;
    }
    // The log gathers over all rows: this line comes from the half-filled characters, the next
    // from the "InvalidCharacter" answer and the last from the row with no usable character.
    EXPECT_TRUE(log.Contains("Incomplete character data sent for character Half (1)."));
    EXPECT_TRUE(log.Contains("Invalid character ID 1 requested."));
    EXPECT_TRUE(log.Contains("Larkmoor server didn't return any valid characters."));
}

TEST_F(ClientFixture, ServerKeysThatCannotBeUsed) {
    // In turn: no separator and so no exponent, an empty modulus, an empty exponent, a modulus of
    // three bytes where at least 64 are needed, and a text that starts with a separator and has no
    // key digits at all.
    for (const char* key : {"AQABAQAB", ",AQAB", "AQAB,", "AQAB,AQAB", "****"}) {
        service.keyReplyData = key;
        EXPECT_EQ(client.DownloadPlayerData(ana), kLarkmoorUnusableData) << key;
    }
    EXPECT_TRUE(log.Contains("getServerEncryptionKey:\nLarkmoor Server Error:\n"));
    // Nothing past the key was sent.
    for (const std::string& method : service.Methods()) {
        // Without a usable key the login cannot be encrypted, so the exchange must end before it.
        EXPECT_EQ(method, "InitRequestData");
    }
}

TEST_F(ClientFixture, TopTournamentScores) {
    service.tournaments["Ember Reach Cup"] = {{1, 2400, "Ember Reach Cup", 11, "Captain Ana"},
                                              {2, 1800, "Ember Reach Cup", 31, "Vey"},
                                              {3, 900, "Ember Reach Cup", 40, "Tovel"}};
    // Asks for two of the three rows the service holds.
    EXPECT_EQ(client.DownloadTopTournaments("Ember Reach Cup", 2), kLarkmoorSuccess);
    // The table is public: a key request but no login.
    EXPECT_EQ(service.Methods(), (Methods{"InitRequestData", "GetTopTournaments"}));
    EXPECT_EQ(service.Requests()[1].path, "/rpc/tournament");
    EXPECT_EQ(service.Requests()[1].data, "<campaign><![CDATA[Ember Reach Cup]]></campaign>\n<count>2</count>");
    EXPECT_TRUE(client.HasTournamentData());
    EXPECT_EQ(client.GetTournamentCampaign(), "Ember Reach Cup");
    ASSERT_EQ(client.GetTournamentScoreCount(), 2);
    LarkmoorTournamentScore row;
    // Rows are counted from 0, so index 1 is the one with rank 2.
    ASSERT_TRUE(client.GetTournamentScore(1, row));
    EXPECT_EQ(row.rank, 2);
    EXPECT_EQ(row.score, 1800);
    EXPECT_EQ(row.characterId, 31);
    EXPECT_EQ(row.characterName, "Vey");
    // With two rows, index 2 is the first one past the end.
    EXPECT_FALSE(client.GetTournamentScore(2, row));
    EXPECT_FALSE(client.GetTournamentScore(-1, row));

    // A campaign nobody has played: "NoData" is an empty table, not a failure.
    EXPECT_EQ(client.DownloadTopTournaments("Unplayed Cup", 10), kLarkmoorSuccess);
    // The empty table replaces the two rows of the earlier campaign and still counts as loaded.
    EXPECT_TRUE(client.HasTournamentData());
    EXPECT_EQ(client.GetTournamentScoreCount(), 0);
    EXPECT_TRUE(log.Contains("getTopTournamentData: No Data"));
}

TEST_F(ClientFixture, AServiceThatIsDown) {
    service.Stop();
    EXPECT_EQ(client.DownloadPlayerData(ana), kLarkmoorNoConnection);
    EXPECT_EQ(client.DownloadTopTournaments("Cup", 5), kLarkmoorNoConnection);
    EXPECT_EQ(client.PostGame(ana), kLarkmoorNoConnection);
    // A failed download leaves no table, unlike the empty one of an unplayed campaign.
    EXPECT_FALSE(client.HasTournamentData());

    // No address, or one that is not http or https, is no connection either, with a clear log line.
    GameStrings().Clear();
    EXPECT_EQ(client.DownloadPlayerData(ana), kLarkmoorNoConnection);
    EXPECT_TRUE(log.Contains("has no address \"LarkmoorPost\""));
    // The host would do; it is the scheme that is refused, before any connection is tried.
    GameStrings().SetString("LarkmoorURLs", "LarkmoorPost", "ftp://127.0.0.1/rpc");
    EXPECT_EQ(client.DownloadPlayerData(ana), kLarkmoorNoConnection);
    EXPECT_TRUE(log.Contains("is not an http or https address"));
}

TEST_F(ClientFixture, RepliesThatAreNotAnswers) {
    const std::string good = "<R><ResponseCode>1</ResponseCode><Data>token</Data></R>";
    struct Case {
        const char* name;
        nettest::HttpReply reply;
        int32_t result;
    };
    std::vector<Case> cases;
    cases.push_back({"not XML", {200, "Internal error, please try later"}, kLarkmoorFailure});
    // 25 characters end inside the closing tag of ResponseCode. The transfer itself is complete,
    // so this is a failure and not a lost connection.
    cases.push_back({"XML cut short", {200, good.substr(0, 25)}, kLarkmoorFailure});
    nettest::HttpReply cut{200, good};
    // Here the transfer breaks off after 10 bytes, which the client must tell apart from a
    // complete reply with bad content.
    cut.cutAfter = 10;
    cases.push_back({"transfer cut short", cut, kLarkmoorNoConnection});
    cases.push_back(
        {"an unknown code", {200, "<R><ResponseCode>0</ResponseCode><Data>Overloaded</Data></R>"}, kLarkmoorFailure});
    cases.push_back({"no code at all", {200, "<R><Data>token</Data></R>"}, kLarkmoorFailure});
    // 70000 bytes exceed the limit of 65536 set below, so the size alone decides.
    cases.push_back({"too many bytes", {200, std::string(70000, 'x')}, kLarkmoorFailure});
    cases.push_back({"an error page", {500, "<html><body>Oops</body></html>"}, kLarkmoorFailure});
    client.SetReplyLimit(64 * 1024);
    for (const Case& c : cases) {
        // Only the login reply is replaced; the key request before it works, so each row fails at
        // the same point.
        service.rawReplies["LarkmoorLogin"] = c.reply;
        EXPECT_EQ(client.DownloadPlayerData(ana), c.result) << c.name;
        EXPECT_FALSE(client.HasPlayerData()) << c.name;
    }
}

TEST_F(ClientFixture, PostingAGameSendsTheSealedReport) {
    GameReportFacts posted = SampleReportFacts();
    // The client calls this when it needs the report; returning true says that there is a game to
    // post.
    client.SetReportSource([&](GameReportFacts& facts) {
        facts = posted;
        return true;
    });
    EXPECT_EQ(client.PostGame(ana), kLarkmoorSuccess);
    // After the post comes a complete download of the player data, with a key and a login of its
    // own, to show the new standing.
    EXPECT_EQ(service.Methods(), (Methods{"InitRequestData", "LarkmoorLogin", "PostGame", "InitRequestData",
                                          "LarkmoorLogin", "GetCharacters", "GetCharacterData", "GetCharacterData"}));
    // The report went in several encrypted pieces, each checked by the service.
    auto requests = service.Requests();
    // RSA takes at most the modulus length less 11 bytes at a time, 117 for a key of 128 bytes, so
    // a whole report has to be cut up and joined again in order.
    EXPECT_GT(requests[2].pieces, 1u);

    // The service got exactly the report that was filed, and its seal checks.
    std::string filed = TempFolder::ReadFile(folder.Path() + "/Larkmoor/20261213120000001.xml");
    // Equal byte for byte: a report formatted anew for the post could differ from the one on disk.
    EXPECT_EQ(service.LastReport(), filed);
    pugi::xml_document received;
    ASSERT_TRUE(received.load_string(service.LastReport().c_str()));
    std::string seal;
    ComputeReportChecksum(received, seal);
    EXPECT_EQ(seal, received.child("Larkmoor").child("Game").child("FileCheckSum").text().get());
    EXPECT_STREQ(received.child("Larkmoor").child("Game").child("PlayerName").text().get(), "Captain Ana");
    EXPECT_TRUE(client.HasCharacters());
    EXPECT_EQ(client.GetRefreshAfterPostResult(), kLarkmoorSuccess);
}

TEST_F(ClientFixture, APostAndItsRefresh) {
    client.SetReportSource([](GameReportFacts& facts) {
        facts = SampleReportFacts();
        return true;
    });
    // Refused by the service: its code, and nothing refreshed.
    service.postFailure = "GameExistsPreviouslyUpdated";
    EXPECT_EQ(client.PostGame(ana), kLarkmoorGameExists);
    EXPECT_TRUE(log.Contains("PostGameToServer: Post failed.  RPC error code: GameExistsPreviouslyUpdated"));
    // The last method is the post itself, so no download followed the refusal.
    EXPECT_EQ(service.Methods().back(), "PostGame");

    // Posted, but the refresh after it fails: the post still counts as made.
    service.postFailure.clear();
    // Three busy answers use up all tries of GetCharacters, so the refresh fails for certain.
    service.scriptedFailures["GetCharacters"] = {"Busy", "Busy", "Busy"};
    // The two outcomes are kept apart: a failure here would invite the player to post the same
    // game again.
    EXPECT_EQ(client.PostGame(ana), kLarkmoorSuccess);
    EXPECT_EQ(client.GetRefreshAfterPostResult(), kLarkmoorFailure);
    EXPECT_TRUE(log.Contains("the game was posted; refreshing the player data failed"));

    // Without a game to report nothing is posted.
    client.SetReportSource(nullptr);
    // Earlier posts are still in the record, so only the growth from here on counts.
    size_t before = service.Methods().size();
    EXPECT_EQ(client.PostGame(ana), kLarkmoorFailure);
    EXPECT_EQ(service.Methods().size(), before + 2); // key and login only
}

TEST_F(ClientFixture, AStopRequestEndsAnExchangeAtOnce) {
    // Keeps the GetCharacters request open without an answer, so that only the stop request can
    // end it early.
    service.rawReplies["GetCharacters"].hang = true;
    std::thread stopper([&] {
        // The third request is the hanging one. Waiting for it makes sure that the stop arrives in
        // the middle of an exchange and not before it.
        while (service.Methods().size() < 3) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        client.RequestStop();
    });
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(client.DownloadPlayerData(ana), kLarkmoorNoConnection);
    // Joined before the client is used again, so the stop request cannot arrive after it has been
    // cleared.
    stopper.join();
    // A generous bound for slow machines; the point is that the call does not sit out the hanging
    // reply.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    // The request stays until cleared: nothing more goes out.
    EXPECT_EQ(client.DownloadPlayerData(ana), kLarkmoorNoConnection);
    // Still the three from before: the second download ended without sending even the key request.
    EXPECT_EQ(service.Methods().size(), 3u);
    client.ClearStopRequest();
    // Removes the hanging reply as well, or the next download would get stuck at GetCharacters
    // again.
    service.rawReplies.clear();
    EXPECT_EQ(client.DownloadPlayerData(ana), kLarkmoorSuccess);
}

TEST_F(ClientFixture, ALoadedGameOfAnotherAccountForgetsThePassword) {
    ASSERT_EQ(client.DownloadPlayerData(ana), kLarkmoorSuccess);
    LarkmoorCredentials stored;
    // Setting the same name keeps the password.
    client.SetUserName("ana");
    ASSERT_TRUE(client.GetCredentials(stored));
    EXPECT_EQ(stored.password, "s3cret");
    client.SetUserName("bo");
    // Credentials are still there under the new name, but with an empty password, so that of "ana"
    // is never sent for "bo".
    ASSERT_TRUE(client.GetCredentials(stored));
    EXPECT_EQ(stored.userName, "bo");
    EXPECT_EQ(stored.password, "");
}

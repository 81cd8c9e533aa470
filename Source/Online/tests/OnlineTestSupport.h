// What the online tests share: a user folder, the debug log captured, model and online hooks
// that record what the client asks of the interface, and the test service's addresses.
#pragma once

#include "Foundation/StringTable.h"
#include "Core/GameTexts.h"
#include "Core/ModelServices.h"
#include "LogCapture.h"
#include "TestSupport/RecordingModelHooks.h"
#include "Online/GameReport.h"
#include "Online/OnlineHooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A ranked game's report facts without a civilization.
inline GameReportFacts SampleReportFacts() {
    GameReportFacts facts;
    facts.version = "Halvane 1.0";
    facts.year = 2231;
    facts.playerName = "Captain Ana";
    facts.characterId = 11;
    facts.galaxySize = 5;
    facts.gameId = "20261213120000001";
    facts.difficulty = 4;
    facts.score = 777;
    facts.rankedOrTournament = true;
    return facts;
}

class RecordingOnlineHooks : public IOnlineHooks {
public:
    void ShowProgressBox(const std::string& text, const std::string& picture,
                         const std::function<void()>& cancel) override {
        progressCancel = cancel;
        Record("ShowProgressBox:" + text + ":" + picture + (cancel ? ":cancel" : ""));
    }
    void HideProgressBox() override { Record("HideProgressBox"); }
    void ShowPostOutcomeError(int32_t result) override { Record("ShowPostOutcomeError:" + std::to_string(result)); }
    void QueueLogInForPostPopup() override { Record("QueueLogInForPostPopup"); }
    void ShowRankingAfterPost() override { Record("ShowRankingAfterPost"); }

    // The Cancel the last progress box offered (empty when it offered none).
    std::function<void()> progressCancel;

    std::vector<std::string> Calls() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

private:
    void Record(const std::string& call) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(call);
    }
    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

class OnlineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ModelServices record = modelHooks.AsServices();
        record.online = &onlineHooks;
        services = std::make_unique<ScopedModelServices>(record);
        GameStrings().Clear();
        GameStrings().SetString("LarkmoorConnectProgressDlg", "ConnectingTitle", "Connecting");
        GameStrings().SetString("LarkmoorPostProgressDlg", "PostingTitle", "Posting");
    }
    void TearDown() override {
        GameStrings().Clear();
        services.reset();
    }

    // The files the client wrote into the user folder's "Larkmoor" folder.
    std::string ImageFolder() const { return folder.Path() + "/Larkmoor"; }

    TempFolder folder;
    LogCapture log;
    RecordingModelHooks modelHooks{folder.Path()};
    RecordingOnlineHooks onlineHooks;
    std::unique_ptr<ScopedModelServices> services;
};

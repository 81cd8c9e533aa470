// The model's notices of what it changed reach the screens subscribed to their kind, through the
// shell's interface hooks, with what each names; a worker's notices arrive when its queue drains.
#include "Shell/InvalidateNotices.h"

#include "Core/ModelServices.h"
#include "Galaxy/WorkerHookQueue.h"
#include "Rules/ShipTypes.h"
#include "Shell/ShellModelHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// Follows a notice from a model hook call, through the shell's hooks, to the handlers subscribed
// to its kind. The handlers are plain functions without state of their own, so each appends to its
// own list at file scope, which the fixture empties before each test. A test subscribes handlers,
// calls InterfaceHooks() as the model would, then reads the lists. The last test puts a worker's
// queue in between, and nothing reaches the lists until it drains.
std::vector<Invalidation> g_firstSubscriberNotices;
std::vector<Invalidation> g_secondSubscriberNotices;

void RecordFirstSubscriberNotice(const Invalidation& notice) {
    g_firstSubscriberNotices.push_back(notice);
}
void RecordSecondSubscriberNotice(const Invalidation& notice) {
    g_secondSubscriberNotices.push_back(notice);
}

class InvalidateNoticesTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_firstSubscriberNotices.clear();
        g_secondSubscriberNotices.clear();
        // The shell's hooks go into the services before the scope is built from them, so
        // InterfaceHooks() leads to this fixture's shell.
        services.interfaceHooks = &shell;
        scope = std::make_unique<ScopedModelServices>(services);
    }
    void TearDown() override {
        // Subscriptions are not tied to the fixture, so a handler left subscribed would go on
        // recording in later tests. A test that uses another kind must add it to this list. The
        // loop also covers pairs the test never subscribed.
        for (InvalidateKind kind :
             {InvalidateKind::EmpireGraphs, InvalidateKind::TechnologyObtainable, InvalidateKind::RetiredDesign,
              InvalidateKind::StaleBuildLists, InvalidateKind::RemovedObject}) {
            UnsubscribeInvalidate(kind, &RecordFirstSubscriberNotice);
            UnsubscribeInvalidate(kind, &RecordSecondSubscriberNotice);
        }
        scope.reset();
    }

    // Members are destroyed in reverse order, so the shell outlives the services that hold its
    // address.
    ShellInterfaceHooks shell;
    ModelServices services;
    std::unique_ptr<ScopedModelServices> scope;
};
} // namespace

TEST_F(InvalidateNoticesTest, TheSubscribersOfAKindGetItsNoticesInTheOrderTheySubscribed) {
    SubscribeInvalidate(InvalidateKind::TechnologyObtainable, &RecordFirstSubscriberNotice);
    SubscribeInvalidate(InvalidateKind::TechnologyObtainable, &RecordSecondSubscriberNotice);
    // A second subscription of the same handler stays one.
    SubscribeInvalidate(InvalidateKind::TechnologyObtainable, &RecordFirstSubscriberNotice);
    SubscribeInvalidate(InvalidateKind::StaleBuildLists, &RecordSecondSubscriberNotice);

    InterfaceHooks().AddTechnologyToResearchScreen(42);
    InterfaceHooks().MarkStale(StaleDisplay::BuildLists);
    // Nobody subscribed to these.
    InterfaceHooks().RefreshEmpireGraphs();
    InterfaceHooks().MarkStale(StaleDisplay::TechLists);

    // One entry, not two, shows that the repeated subscription was not doubled. The second list
    // holds technology 42 and then the stale build lists; the graphs and the tech lists left no
    // trace in either.
    ASSERT_EQ(g_firstSubscriberNotices.size(), 1u);
    EXPECT_EQ(g_firstSubscriberNotices[0].what, InvalidateKind::TechnologyObtainable);
    EXPECT_EQ(g_firstSubscriberNotices[0].id, 42);
    ASSERT_EQ(g_secondSubscriberNotices.size(), 2u);
    EXPECT_EQ(g_secondSubscriberNotices[0].id, 42);
    EXPECT_EQ(g_secondSubscriberNotices[1].what, InvalidateKind::StaleBuildLists);

    UnsubscribeInvalidate(InvalidateKind::TechnologyObtainable, &RecordFirstSubscriberNotice);
    // Only the named handler was taken off: technology 7 takes the second list from two entries to
    // three, while the first stays at one.
    InterfaceHooks().AddTechnologyToResearchScreen(7);
    EXPECT_EQ(g_firstSubscriberNotices.size(), 1u);
    ASSERT_EQ(g_secondSubscriberNotices.size(), 3u);
    EXPECT_EQ(g_secondSubscriberNotices[2].id, 7);

    // Null ends every subscription of the kind.
    UnsubscribeInvalidate(InvalidateKind::TechnologyObtainable, nullptr);
    InterfaceHooks().AddTechnologyToResearchScreen(8);
    EXPECT_EQ(g_secondSubscriberNotices.size(), 3u);
}

TEST_F(InvalidateNoticesTest, ADesignNoticeWithoutADesignGoesNoFurther) {
    SubscribeInvalidate(InvalidateKind::RetiredDesign, &RecordFirstSubscriberNotice);
    InterfaceHooks().RefreshDesignListWindow(nullptr);
    EXPECT_TRUE(g_firstSubscriberNotices.empty());

    const classShipTypes design;
    InterfaceHooks().RefreshDesignListWindow(&design);
    ASSERT_EQ(g_firstSubscriberNotices.size(), 1u);
    // The notice carries the design's address, not a copy, so a handler may use it only while the
    // design exists.
    EXPECT_EQ(g_firstSubscriberNotices[0].design, &design);
}

TEST_F(InvalidateNoticesTest, AWorkersNoticesArriveWhenItsQueueDrains) {
    SubscribeInvalidate(InvalidateKind::EmpireGraphs, &RecordFirstSubscriberNotice);
    SubscribeInvalidate(InvalidateKind::RemovedObject, &RecordSecondSubscriberNotice);
    CWorkerHookQueue queue;
    // From here this thread plays the worker: its hook calls land in the queue instead of going to
    // the shell.
    SetThreadHooks(ThreadHooks{&queue, &queue, &queue});
    InterfaceHooks().RefreshEmpireGraphs();
    // A purge notice names an object that may be gone when the queue drains: a worker's is dropped.
    InterfaceHooks().ForgetObjectInPanels(nullptr);
    // The queue comes off the thread before it is drained, and before this local object is
    // destroyed.
    SetThreadHooks(ThreadHooks{});
    EXPECT_TRUE(g_firstSubscriberNotices.empty());
    // Two calls were made and one is counted, so the purge notice is dropped when it is made, not
    // when the queue drains.
    EXPECT_EQ(queue.GetQueuedCount(), 1u);

    queue.Drain();
    ASSERT_EQ(g_firstSubscriberNotices.size(), 1u);
    EXPECT_EQ(g_firstSubscriberNotices[0].what, InvalidateKind::EmpireGraphs);
    EXPECT_TRUE(g_secondSubscriberNotices.empty());
}

/*
 * Steps process managers through passes by hand and checks when a process starts, dies, hands over
 * to its successor and is let go. Most tests attach probes that write to one shared journal, so a
 * single comparison covers both which events happened and in what order. A process that dies
 * during a pass stays counted until the next pass reaches it, which is why several tests run one
 * more pass than the work itself needs. The last two tests empty a manager from inside one of its
 * own updates.
 */
#include "Foundation/Process.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
// Records what happens to it in a shared journal.
class Probe : public CProcess {
public:
    // The journal is held by reference and written even by the destructor, so it must be declared
    // before the managers and pointers that keep probes alive. A lifetime of n > 0 means the probe
    // kills itself in its n-th update; the default of -1 means it never does.
    Probe(std::vector<std::string>& journal, std::string name, int32_t type = 100, int lifetime = -1)
        : CProcess(type), m_journal(journal), m_name(std::move(name)), m_lifetime(lifetime) {}
    // Marks the moment the last reference goes, which tells a freed process from one that is
    // merely dead or detached.
    ~Probe() override { m_journal.push_back(m_name + ":deleted"); }
    void OnInitialize() override { m_journal.push_back(m_name + ":init"); }
    void OnUpdate(int32_t ms) override {
        CProcess::OnUpdate(ms);
        m_journal.push_back(m_name + ":" + std::to_string(ms));
        // Counted after the journal entry, so the final update is still recorded: with a lifetime
        // of 1, the first update writes its line, reaches 0 and kills.
        if (m_lifetime > 0 && --m_lifetime == 0) {
            Kill();
        }
        // Runs last because the callback may empty the manager that is updating this probe.
        if (onUpdate) {
            onUpdate();
        }
    }
    std::function<void()> onUpdate;

private:
    std::vector<std::string>& m_journal;
    std::string m_name;
    int m_lifetime;
};

class ScaledManager : public CProcessManager {
public:
    explicit ScaledManager(float scale) { SetTimeScale(scale); }
};
} // namespace

// After two passes 80 of the 100 ms are used up, and the third brings the total to 120. The dead
// process is still counted then; the fourth pass takes it out and detaches it.
TEST(Process, DelayProcessDiesOnItsThirdPassAndLeavesOnTheFourth) {
    CProcessManager manager;
    ProcessPtr delay(new CDelayProcess(100));
    manager.Attach(delay);
    EXPECT_TRUE(delay->IsAttached());
    for (int pass = 1; pass <= 2; ++pass) {
        manager.UpdateProcesses(40);
        EXPECT_FALSE(delay->IsDead()) << pass;
    }
    manager.UpdateProcesses(40);
    EXPECT_TRUE(delay->IsDead());
    EXPECT_EQ(manager.GetProcessCount(), 1u);
    manager.UpdateProcesses(40);
    EXPECT_EQ(manager.GetProcessCount(), 0u);
    EXPECT_FALSE(delay->IsAttached());

    // A delay of 0 is over on its first update even when no time has passed.
    ProcessPtr immediate(new CDelayProcess(0));
    manager.Attach(immediate);
    manager.UpdateProcesses(0);
    EXPECT_TRUE(immediate->IsDead());
}

TEST(Process, TimeScaleTruncatesTheElapsedTime) {
    std::vector<std::string> journal;
    ScaledManager half(0.5f);
    half.Attach(ProcessPtr(new Probe(journal, "p")));
    half.UpdateProcesses(33);
    CProcessManager whole;
    whole.Attach(ProcessPtr(new Probe(journal, "q")));
    whole.UpdateProcesses(33);
    half.UpdateProcesses(0); // an empty pass changes nothing
    // 33 ms at half speed is 16.5, cut to 16. The pass of 0 ms still updates the probe, giving
    // "p:0", but does not initialize it a second time.
    EXPECT_EQ(journal, (std::vector<std::string>{"p:init", "p:16", "q:init", "q:33", "p:0"}));
}

TEST(Process, SuccessorTakesThePlaceOfADeadProcess) {
    std::vector<std::string> journal;
    CProcessManager manager;
    ProcessPtr a(new Probe(journal, "A", 100, 1));
    ProcessPtr b(new Probe(journal, "B", 100, 1));
    ProcessPtr c(new Probe(journal, "C"));
    a->SetNext(b);
    // A already has B as its successor, so C goes to the end of the chain instead of replacing B.
    a->AppendToChain(c); // A -> B -> C
    manager.Attach(a);
    // Without these resets the local pointers would keep B and C alive and "B:deleted" would never
    // be written. A stays referenced because it is inspected at the end.
    b.Reset();
    c.Reset();

    manager.UpdateProcesses(10); // A runs and dies
    manager.UpdateProcesses(10); // A leaves; B joins at the end, but A was last, so B waits a pass
    manager.UpdateProcesses(10); // B runs and dies
    manager.UpdateProcesses(10); // B leaves, C joins
    manager.UpdateProcesses(10); // C runs
    std::vector<std::string> expected = {"A:init", "A:10", "B:init", "B:10", "B:deleted", "C:init", "C:10"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(a->GetNext().Get(), nullptr) << "the dead process lets go of its successor";
    EXPECT_FALSE(a->IsAttached());
}

// Unlike the case above, T still stands behind the dead A. B joins after T, so the running pass
// reaches it. A was killed before its first pass and therefore has no "A:init".
TEST(Process, SuccessorNotedBehindAnotherEntryRunsInTheSamePass) {
    std::vector<std::string> journal;
    CProcessManager manager;
    ProcessPtr a(new Probe(journal, "A"));
    ProcessPtr tail(new Probe(journal, "T"));
    a->SetNext(ProcessPtr(new Probe(journal, "B")));
    manager.Attach(a);
    manager.Attach(tail);
    a->Kill();
    manager.UpdateProcesses(5);
    EXPECT_EQ(journal, (std::vector<std::string>{"T:init", "T:5", "B:init", "B:5"}));
}

// Being skipped also holds back initialization, hence the empty journal. Death has to count before
// pause and activity, or these two would stay in the manager for good.
TEST(Process, DeadProcessesLeaveEvenWhenPausedOrInactive) {
    std::vector<std::string> journal;
    CProcessManager manager;
    ProcessPtr paused(new Probe(journal, "P"));
    ProcessPtr inactive(new Probe(journal, "I"));
    manager.Attach(paused);
    manager.Attach(inactive);
    paused->TogglePause();
    inactive->SetActive(false);
    manager.UpdateProcesses(1);
    EXPECT_TRUE(journal.empty()) << "paused and inactive processes are skipped";
    EXPECT_EQ(manager.GetProcessCount(), 2u);
    paused->Kill();
    inactive->Kill();
    manager.UpdateProcesses(1);
    EXPECT_FALSE(manager.HasProcesses());
}

TEST(Process, CompositeRunsItsChildrenAndDiesWithThem) {
    std::vector<std::string> journal;
    CProcessManager manager;
    auto* empty = new CCompositeProcess(7);
    ProcessPtr emptyPtr(empty);
    manager.Attach(emptyPtr);
    manager.UpdateProcesses(10);
    EXPECT_TRUE(emptyPtr->IsDead()) << "a composite without children dies on its first update";

    auto* composite = new CCompositeProcess(7);
    ProcessPtr compositePtr(composite);
    // The child lives for two updates. On the composite's third update it is removed, and since
    // the composite held the only reference, it is deleted there too.
    composite->Attach(ProcessPtr(new Probe(journal, "child", 100, 2)));
    manager.Attach(compositePtr);
    manager.UpdateProcesses(10);
    EXPECT_FALSE(compositePtr->IsDead());
    manager.UpdateProcesses(10); // the child dies
    EXPECT_FALSE(compositePtr->IsDead());
    manager.UpdateProcesses(10); // the child is removed and the composite dies in the same update
    EXPECT_TRUE(compositePtr->IsDead());
    EXPECT_EQ(journal, (std::vector<std::string>{"child:init", "child:10", "child:10", "child:deleted"}));
}

// The composite belongs to no manager and is never updated, so the kill itself must reach the
// children and remove them at once.
TEST(Process, KillingACompositeKillsAndRemovesItsChildren) {
    std::vector<std::string> journal;
    auto* composite = new CCompositeProcess(7);
    ProcessPtr compositePtr(composite);
    ProcessPtr child(new Probe(journal, "c"));
    composite->Attach(child);
    compositePtr->Kill();
    EXPECT_TRUE(child->IsDead());
    EXPECT_FALSE(child->IsAttached());
    EXPECT_FALSE(composite->HasProcesses());
}

TEST(Process, GetProcessesOfTypeShallowAndDeep) {
    std::vector<std::string> journal;
    CProcessManager manager;
    ProcessPtr plain(new Probe(journal, "plain", 5));
    ProcessPtr other(new Probe(journal, "other", 6));
    other->SetNext(ProcessPtr(new Probe(journal, "successor", 5)));
    auto* composite = new CCompositeProcess(7);
    ProcessPtr compositePtr(composite);
    ProcessPtr inner(new Probe(journal, "inner", 5));
    composite->Attach(inner);
    manager.Attach(plain);
    manager.Attach(other);
    manager.Attach(compositePtr);

    std::vector<ProcessPtr> shallow;
    // The last argument is the type treated as a composite. The shallow search looks only at the
    // attached processes: neither the successor of "other" nor the composite's child is found.
    manager.GetProcessesOfType(5, shallow, false, 7);
    ASSERT_EQ(shallow.size(), 1u);
    EXPECT_EQ(shallow[0].Get(), plain.Get());

    std::vector<ProcessPtr> deep;
    manager.GetProcessesOfType(5, deep, true, 7);
    ASSERT_EQ(deep.size(), 3u);
    EXPECT_EQ(deep[0].Get(), plain.Get());
    // "other" has type 6 and does not match, but its waiting successor does and takes its place in
    // the order, ahead of the composite's child.
    EXPECT_EQ(deep[1].Get(), other->GetNext().Get());
    EXPECT_EQ(deep[2].Get(), inner.Get());

    std::vector<ProcessPtr> composites;
    manager.GetProcessesOfType(7, composites, true, 7);
    ASSERT_EQ(composites.size(), 1u) << "a matching composite is returned, not searched";
    manager.DeleteAllProcesses(false);
}

TEST(Process, DeleteAllWithoutKillLeavesProcessesAliveButDetached) {
    std::vector<std::string> journal;
    CProcessManager manager;
    ProcessPtr kept(new Probe(journal, "kept"));
    manager.Attach(kept);
    manager.Attach(ProcessPtr(new Probe(journal, "dropped")));
    manager.DeleteAllProcesses(false);
    EXPECT_FALSE(kept->IsDead());
    EXPECT_FALSE(kept->IsAttached());
    // No pass has run, so nothing was initialized. Only "dropped" is freed, as the manager held
    // its sole reference.
    EXPECT_EQ(journal, (std::vector<std::string>{"dropped:deleted"}));
}

TEST(Process, AnUpdateMayEmptyItsOwnManager) {
    std::vector<std::string> journal;
    CProcessManager manager;
    auto* loader = new Probe(journal, "loader");
    ProcessPtr loaderPtr(loader);
    ProcessPtr later(new Probe(journal, "later"));
    manager.Attach(loaderPtr);
    manager.Attach(later);
    manager.Attach(ProcessPtr(new Probe(journal, "last")));
    // Leaves no reference in the test, so the loader removes itself from its manager in the middle
    // of its own update and must survive until that update returns.
    loaderPtr.Reset();
    // As a load-game step does: everything goes, then a fresh process is attached.
    loader->onUpdate = [&] {
        manager.DeleteAllProcesses(true);
        manager.Attach(ProcessPtr(new Probe(journal, "fresh")));
    };
    manager.UpdateProcesses(1);
    manager.UpdateProcesses(2);
    // The number is the elapsed time, which also identifies the pass: "fresh:1" shows that the new
    // process already runs in the pass that attached it. "later" is killed before its turn and
    // leaves no entry, because its local pointer keeps it from being deleted.
    std::vector<std::string> expected = {"loader:init", "loader:1", "last:deleted", "loader:deleted",
                                         "fresh:init",  "fresh:1",  "fresh:2"};
    EXPECT_EQ(journal, expected);
    EXPECT_TRUE(later->IsDead());
    EXPECT_EQ(manager.GetProcessCount(), 1u);
}

TEST(Process, AnUpdateMayEmptyItsManagerAfterAProcessLeftInTheSamePass) {
    // A game loaded from the game's menu: a process that ended on the frame before is detached as
    // the pass reaches it, then the load step deletes every process but its own kinds.
    std::vector<std::string> journal;
    CProcessManager manager;
    manager.Attach(ProcessPtr(new Probe(journal, "brief", 100, 1)));
    manager.UpdateProcesses(1);
    auto* loader = new Probe(journal, "loader", 200);
    manager.Attach(ProcessPtr(loader));
    manager.Attach(ProcessPtr(new Probe(journal, "other")));
    // Type 200 is spared, so the loader stays attached and is the one process counted at the end.
    // "other" goes before the pass gets to it and is never initialized.
    loader->onUpdate = [&] { manager.DeleteAllProcessesBut({200}, true); };
    manager.UpdateProcesses(2);
    const std::vector<std::string> expected = {"brief:init",  "brief:1",  "brief:deleted",
                                               "loader:init", "loader:2", "other:deleted"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(manager.GetProcessCount(), 1u);
}

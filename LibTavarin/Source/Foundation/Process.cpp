// The process framework.
#include "Foundation/Process.h"

#include <algorithm>

// Steps a list of processes through time and lets each dead one hand over to its successor.
// UpdateProcesses scales the elapsed time and visits the list: a dead process is swapped for the
// next link of its chain, and a live, active, unpaused one gets OnUpdate. Since OnUpdate may
// itself attach or detach, m_passDepth makes Detach only mark entries while a pass runs, and
// Compact erases them when the outermost pass ends. A composite is process and manager at once, so
// updating it runs a pass over its own children.
CProcess::CProcess(int32_t type) : m_type(type) {}

CProcess::~CProcess() = default;

void CProcess::SetAttached(bool attached) {
    if (attached) {
        m_flags |= kAttached;
    } else {
        m_flags &= ~kAttached;
    }
}

void CProcess::SetNext(const ProcessPtr& next) {
    m_next = next;
}

void CProcess::AppendToChain(const ProcessPtr& next) {
    CProcess* last = this;
    // The chain must end in a null link, because the walk stops only there.
    while (CProcess* following = last->m_next.Get()) {
        last = following;
    }
    last->SetNext(next);
}

void CProcess::InitializeOnFirstUpdate() {
    if (m_initialUpdate) {
        OnInitialize();
        m_initialUpdate = false;
    }
}

void CProcess::OnUpdate(int32_t /*elapsedMs*/) {
    InitializeOnFirstUpdate();
}

CProcessManager::~CProcessManager() = default;

void CProcessManager::Attach(const ProcessPtr& process) {
    if (!process) {
        return;
    }
    // Duplicates are not filtered: a process attached twice has two entries and is updated twice
    // per pass, until Detach removes both.
    m_entries.push_back(Entry{process});
    ++m_count;
    process->SetAttached(true);
}

void CProcessManager::Detach(const ProcessPtr& process) {
    CProcess* target = process.Get();
    if (target == nullptr) {
        return;
    }
    // Keep the process alive until its attached mark is cleared.
    ProcessPtr hold = process;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (!it->removed && it->process.Get() == target) {
            --m_count;
            if (m_passDepth > 0) {
                it->removed = true;
                // The emptied entry stays linked so that iterators held by the running pass remain
                // valid; m_count already excludes it.
                it->process.Reset();
                ++it;
            } else {
                it = m_entries.erase(it);
            }
        } else {
            ++it;
        }
    }
    target->SetAttached(false);
}

void CProcessManager::Compact() {
    m_entries.remove_if([](const Entry& entry) { return entry.removed; });
}

void CProcessManager::UpdateProcesses(int32_t elapsedMs) {
    // The fraction is cut off and not carried over: 10 ms at a scale of 0.25 gives 2 in each pass.
    const int32_t scaled = static_cast<int32_t>(static_cast<float>(elapsedMs) * m_timeScale);
    if (m_entries.empty()) {
        return;
    }
    ++m_passDepth;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // An entry appended while the last one is visited waits for the next pass, as following is
        // already the end; appended earlier, it is still reached in this one.
        auto following = std::next(it);
        if (it->removed) {
            it = following;
            continue;
        }
        // This reference keeps the process alive even when its own OnUpdate detaches it.
        ProcessPtr process = it->process;
        if (process->IsDead()) {
            ProcessPtr next = process->GetNext();
            if (next) {
                process->SetNext(ProcessPtr());
                Attach(next);
            }
            Detach(process);
        } else if (process->IsActive() && !process->IsPaused()) {
            process->OnUpdate(scaled);
        }
        it = following;
    }
    if (--m_passDepth == 0) {
        Compact();
    }
}

void CProcessManager::DeleteAllProcesses(bool kill) {
    DeleteAllProcessesBut({}, kill);
}

void CProcessManager::DeleteAllProcessesBut(const std::vector<int32_t>& keptTypes, bool kill) {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        auto following = std::next(it);
        // An entry detached earlier in the running pass has no process any more: nothing to delete.
        if (it->removed) {
            it = following;
            continue;
        }
        const bool kept = std::find(keptTypes.begin(), keptTypes.end(), it->process->GetType()) != keptTypes.end();
        if (!kept) {
            ProcessPtr process = it->process;
            if (kill) {
                process->Kill();
            }
            // Detach does not attach a successor, so the rest of a deleted process's chain is not
            // started.
            Detach(process);
        }
        it = following;
    }
}

void CProcessManager::GetProcessesOfType(int32_t type, std::vector<ProcessPtr>& output, bool deep,
                                         int32_t compositeType) const {
    for (const Entry& entry : m_entries) {
        if (entry.removed) {
            continue;
        }
        ProcessPtr current = entry.process;
        while (current) {
            if (current->GetType() == type) {
                output.push_back(current);
                if (!deep) {
                    break;
                }
            } else if (!deep) {
                break;
            } else if (current->GetType() == compositeType) {
                if (auto* composite = dynamic_cast<CCompositeProcess*>(current.Get())) {
                    std::vector<ProcessPtr> inner;
                    composite->GetProcessesOfType(type, inner, true, compositeType);
                    output.insert(output.end(), inner.begin(), inner.end());
                }
            }
            current = current->GetNext();
        }
    }
}

uint32_t CProcessManager::GetProcessCount() const {
    uint32_t count = 0;
    for (const Entry& entry : m_entries) {
        count += entry.removed ? 0 : 1;
    }
    return count;
}

CDelayProcess::CDelayProcess(uint32_t delayMs) : CProcess(kType), m_delay(delayMs) {}

void CDelayProcess::OnUpdate(int32_t elapsedMs) {
    InitializeOnFirstUpdate();
    if (IsActive()) {
        // The time arrives already scaled by the manager. With a delay of 100 and steps of 40, the
        // third update reaches 120 and ends the wait.
        m_elapsed += static_cast<uint32_t>(elapsedMs);
        if (m_elapsed >= m_delay) {
            Kill();
        }
    }
}

CCompositeProcess::CCompositeProcess(int32_t type) : CProcess(type) {}

CCompositeProcess::~CCompositeProcess() {
    DeleteAllProcesses(false);
}

void CCompositeProcess::Kill() {
    CProcess::Kill();
    DeleteAllProcesses(true);
}

void CCompositeProcess::OnUpdate(int32_t elapsedMs) {
    InitializeOnFirstUpdate();
    UpdateProcesses(elapsedMs);
    // A child that dies in its OnUpdate is detached one pass later, so the composite outlives its
    // last child by one update. With no children after OnInitialize it dies in its first update.
    if (!HasProcesses()) {
        Kill();
    }
}

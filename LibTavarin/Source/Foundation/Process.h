// Everything that unfolds over time runs as a process: a manager updates its processes once per
// frame with the elapsed milliseconds; a process initialises on its first update, ends by marking
// itself dead, and may name a successor that takes its place when it dies.
#pragma once

#include "Foundation/SmartPtr.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class CProcess;
using ProcessPtr = SmartPtr<CProcess>;

class CProcess {
public:
    explicit CProcess(int32_t type);
    virtual ~CProcess();
    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;

    virtual bool IsDead() const { return m_dead; }
    // Overrides do their own clean-up and then call this.
    virtual void Kill() { m_dead = true; }
    virtual int32_t GetType() const { return m_type; }
    virtual void SetType(int32_t type) { m_type = type; }
    virtual bool IsActive() const { return m_active; }
    virtual void SetActive(bool active) { m_active = active; }
    virtual bool IsAttached() const { return (m_flags & kAttached) != 0; }
    virtual void SetAttached(bool attached);
    virtual bool IsPaused() const { return m_paused; }
    virtual void TogglePause() { m_paused = !m_paused; }
    // Replaces the rest of the chain with the given process.
    virtual void SetNext(const ProcessPtr& next);
    // Adds a link at the end of the chain that starts here.
    virtual void AppendToChain(const ProcessPtr& next);
    // Overrides begin with the base step (OnInitialize on the first update), then do their work.
    virtual void OnUpdate(int32_t elapsedMs);
    virtual void OnInitialize() {}

    ProcessPtr GetNext() const { return m_next; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }

protected:
    // The base step every OnUpdate begins with.
    void InitializeOnFirstUpdate();

private:
    static constexpr uint32_t kAttached = 1;

    int32_t m_type;
    bool m_dead = false;
    bool m_active = true;
    bool m_paused = false;
    bool m_initialUpdate = true;
    ProcessPtr m_next;
    uint32_t m_flags = 0;
    std::string m_name;
};

class CProcessManager {
public:
    CProcessManager() = default;
    // Releases every entry without killing its process; owners call DeleteAllProcesses first.
    ~CProcessManager();
    CProcessManager(const CProcessManager&) = delete;
    CProcessManager& operator=(const CProcessManager&) = delete;

    // Appends the process at the end of the list and marks it attached.
    void Attach(const ProcessPtr& process);
    // One pass: dead processes give way to their successors and leave, live ones are updated.
    void UpdateProcesses(int32_t elapsedMs);
    // Removes every entry of the process and clears its attached mark.
    void Detach(const ProcessPtr& process);
    void DeleteAllProcesses(bool kill);
    // As DeleteAllProcesses, but the processes of the kept types stay attached and alive.
    void DeleteAllProcessesBut(const std::vector<int32_t>& keptTypes, bool kill);
    // Appends every process of the type; deep also follows successors and searches composites.
    void GetProcessesOfType(int32_t type, std::vector<ProcessPtr>& output, bool deep, int32_t compositeType) const;
    uint32_t GetProcessCount() const;
    bool HasProcesses() const { return m_count != 0; }

    float GetTimeScale() const { return m_timeScale; }

protected:
    void SetTimeScale(float scale) { m_timeScale = scale; }

private:
    struct Entry {
        ProcessPtr process;
        bool removed = false;
    };
    void Compact();

    // Entries removed during a pass are only marked, and erased when the pass ends, so that the
    // pass never steps onto freed memory when an update empties the manager.
    std::list<Entry> m_entries;
    uint32_t m_count = 0;
    int32_t m_passDepth = 0;
    float m_timeScale = 1.0f;
};

// Does nothing but wait: dies once the elapsed time reaches the delay.
class CDelayProcess : public CProcess {
public:
    static constexpr int32_t kType = 1;
    explicit CDelayProcess(uint32_t delayMs);
    void OnUpdate(int32_t elapsedMs) override;

private:
    uint32_t m_elapsed = 0;
    uint32_t m_delay;
};

// Runs a child manager as one process; dies when its children are all gone.
class CCompositeProcess : public CProcess, public CProcessManager {
public:
    explicit CCompositeProcess(int32_t type);
    ~CCompositeProcess() override;
    void Kill() override;
    void OnUpdate(int32_t elapsedMs) override;
};

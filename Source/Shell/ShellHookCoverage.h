// Every operation of the hook interfaces the shell installs, with how the running program answers
// it: by an override in the shell's hook object, or left at the model's default for a written
// reason. A test holds the table to the interfaces' headers, so a new operation cannot be dropped
// without a word.
#pragma once

#include <vector>

enum class HookAnswer {
    // The installed hook object (or a class it derives from) overrides it.
    Overridden,
    // The default is what the running program wants; the reason says why.
    DefaultOnPurpose,
    // Not answered yet: the running game drops the request. The reason says what is missing.
    NotYetAnswered,
};

struct HookOperation {
    const char* hookInterface;
    const char* operation;
    HookAnswer answer;
    // Whether the installed hook object overrides the operation, as the compiler sees it.
    bool overridden;
    // Why it keeps the default (null for an override).
    const char* reason;
};

struct HookInterfaceFile {
    const char* hookInterface;
    // The header that declares it, below the source root.
    const char* header;
};

const std::vector<HookOperation>& ShellHookOperations();
const std::vector<HookInterfaceFile>& ShellHookInterfaceFiles();

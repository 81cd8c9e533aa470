// The debugger-output channel and the modal message box, both replaceable: the shell installs
// its own message box, tests capture what is written.
#pragma once

#include <functional>
#include <string_view>

namespace os {

// Writes a text to the debugger output (standard error unless a sink is installed).
void DebugOutput(std::string_view text);
// Installs a sink for the debugger output; an empty function restores standard error.
void SetDebugOutputSink(std::function<void(std::string_view)> sink);

enum class MessageBoxIcon { None, Error, Warning, Information };
// Shows a modal message with a caption; without an installed presenter it goes to the debugger output.
void ShowMessageBox(std::string_view text, std::string_view caption, MessageBoxIcon icon);
void SetMessageBoxPresenter(std::function<void(std::string_view, std::string_view, MessageBoxIcon)> presenter);

} // namespace os

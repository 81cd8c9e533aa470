// Opening a web address in the desktop's browser. Only http and https addresses without blanks or
// quotes are passed on, as one argument to xdg-open started without a shell, so an address can
// never name a file, a program or an option.
#pragma once

#include <string>

namespace os {

// True when the address was accepted and the opener started.
bool OpenWebAddress(const std::string& address);

// Whether OpenWebAddress would pass the address on.
bool IsOpenableWebAddress(const std::string& address);

} // namespace os

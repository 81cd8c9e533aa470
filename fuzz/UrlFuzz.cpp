// Service addresses as settings and server replies give them, split into scheme, host, port and
// path: an address taken is one a connection can use, and a refused one changes nothing.
#include "FuzzSupport.h"

#include "Platform/Net/HttpSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 12) {
        return 0;
    }
    std::string_view address(reinterpret_cast<const char*>(data), size);
    net::Url url;
    url.host = "unchanged";
    if (net::CrackUrl(address, url) != net::kOk) {
        FUZZ_CHECK(url.host == "unchanged" && url.path.empty());
        return 0;
    }
    FUZZ_CHECK(url.scheme == "http" || url.scheme == "https");
    FUZZ_CHECK(url.secure == (url.scheme == "https"));
    FUZZ_CHECK(!url.host.empty() && url.port != 0);
    FUZZ_CHECK(!url.path.empty() && url.path.front() == '/');
    FUZZ_CHECK(url.host.find_first_of("/@ ") == std::string::npos);
    return 0;
}

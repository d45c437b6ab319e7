#pragma once
// Opens a web page in the desktop's browser through `xdg-open`, run directly with the address as
// its one argument (never through a shell). Only http and https addresses are opened, so an
// address can never name a local file or pass the opener an option.
#include <string>
#include <string_view>

namespace engine {

class WebPage {
public:
    static bool opensAddress(std::string_view address);
    // Starts the opener and returns at once (its exit is collected in the background); false,
    // with a log line, when the address is refused or the opener cannot start.
    static bool open(const std::string& address);
};

}  // namespace engine

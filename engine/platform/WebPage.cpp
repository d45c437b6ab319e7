/*
 * Checks an address and hands it to the desktop's opener as a child process. open() relies on
 * opensAddress() for every refusal, so the two give the same answer about an address. No state is
 * kept between calls.
 */
#include "engine/platform/WebPage.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "engine/core/Debug.h"

extern char** environ;

namespace engine {

namespace {

constexpr const char* kOpener = "xdg-open";

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

bool WebPage::opensAddress(std::string_view address) {
    if (!startsWith(address, "https://") && !startsWith(address, "http://")) return false;
    // The cast keeps UTF-8 bytes of 0x80 and above from counting as negative, and so as control
    // characters, where char is signed.
    for (const char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

bool WebPage::open(const std::string& address) {
    if (!opensAddress(address)) {
        Debug::logWarning("Web page not opened: \"" + address + "\" is not an http or https address");
        return false;
    }
    // argv takes pointers to mutable characters, so the constants are copied into local strings
    // that outlive the spawn call.
    std::string program = kOpener;
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, kOpener, nullptr, nullptr, argv, environ); error != 0) {
        Debug::logWarning(std::string("Web page not opened: cannot run xdg-open: ") + std::strerror(error));
        return false;
    }
    // The opener hands the page to the browser and ends; its exit is collected so it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    Debug::log("Opening " + address);
    return true;
}

}  // namespace engine

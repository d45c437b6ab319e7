#pragma once
// A plain read of a web address, made synchronously: it says whether the address answered within
// the timeout. The body is read and dropped.
#include <string>

namespace engine {

class HttpProbe {
public:
    static constexpr double kMaxTimeoutSeconds = 3;

    // "" when the address answered, else what went wrong (refused, timed out, no such host...).
    // The timeout is capped at `kMaxTimeoutSeconds`.
    static std::string Read(const std::string& address, double timeoutSeconds = kMaxTimeoutSeconds);
};

}  // namespace engine

/*
 * Makes one blocking request with libcurl and reduces the outcome to an empty string or an error
 * text. An HTTP error status such as 404 still counts as an answer.
 */
#include "engine/platform/HttpProbe.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace engine {

namespace {

// Claims every byte as consumed; a smaller count would make libcurl abort the transfer.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::string HttpProbe::Read(const std::string& address, double timeoutSeconds) {
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) return "the web client could not start";
    // A timeout of 10 seconds becomes 3000 ms and 0 becomes 1 ms; the lower bound matters because
    // libcurl takes 0 as no limit.
    const long timeoutMs = long(std::clamp(timeoutSeconds, 0.001, kMaxTimeoutSeconds) * 1000);
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // No signals: the probe runs on the game's own thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return result == CURLE_OK ? "" : curl_easy_strerror(result);
}

}  // namespace engine

/*
 * Collects frame times, draw counts and pass timings while a run goes on, then condenses them into
 * averages and percentiles. recordFrame adds a frame to the list of times and to the running
 * totals; summary reads both without changing them. The Summary it returns is all that the static
 * functions text, passTable, json and writeReport need, so the figures can be taken once and given
 * out in several forms.
 */
#include "app/Benchmark.h"

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/render/RenderStats.h"

namespace app {

namespace {

// Room for an hour at a thousand frames a second, so that recording never allocates mid-run.
constexpr size_t kReservedFrames = 3'600'000;

// Nearest rank: the smallest time that at least `share` of the frames do not exceed.
double percentile(const std::vector<float>& sorted, double share) {
    // The times must be in ascending order. With ten of them a share of 0.95 gives rank ceil(9.5)
    // = 10, the last entry, and 0.5 gives rank 5, index 4. The clamp keeps a share of 0 from
    // reading before the first entry.
    if (sorted.empty()) return 0;
    const auto rank = size_t(std::ceil(share * double(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// The high-water mark of the process since it started, so loading counts as well as the measured
// frames.
double peakMemoryMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // reported in KiB on Linux
}

std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    // The stream tests false if the file did not open or held fewer than three fields.
    return file ? one + " " + five + " " + fifteen : "unknown";
}

}  // namespace

Benchmark::Benchmark() { frameMs_.reserve(kReservedFrames); }

void Benchmark::recordFrame(double seconds, const engine::RenderStats& drawn) {
    // A full buffer drops the whole frame, counts included, so the averages still divide totals by
    // the frames they came from.
    if (frameMs_.size() == frameMs_.capacity()) return;
    frameMs_.push_back(float(seconds * 1000.0));
    // A negative count would wrap to a huge number in the unsigned total.
    drawCalls_ += uint64_t(std::max(drawn.drawCalls, 0));
    triangles_ += drawn.triangles;
    for (int i = 0; i < engine::PassFigures::kCount; ++i) {
        const double ms = drawn.passes.milliseconds[size_t(i)];
        if (ms > 0) passesTimed_ = true;
        passMs_[size_t(i)] += ms;
        passFragments_[size_t(i)] += double(drawn.passes.fragments[size_t(i)]);
    }
}

Benchmark::Summary Benchmark::summary() const {
    Summary s;
    s.frames = long(frameMs_.size());
    s.peakMemoryMB = peakMemoryMB();
    s.loadAverage = loadAverage();
    // Without frames the times and rates stay 0, and the divisions by the frame count below are
    // not reached.
    if (frameMs_.empty()) return s;
    std::vector<float> sorted = frameMs_;
    std::sort(sorted.begin(), sorted.end());
    double totalMs = 0;
    for (float ms : frameMs_) totalMs += ms;
    s.seconds = totalMs / 1000.0;
    s.medianMs = percentile(sorted, 0.5);
    s.p95Ms = percentile(sorted, 0.95);
    s.p99Ms = percentile(sorted, 0.99);
    // The mean rate over the total time: frames of 10 ms and 30 ms make 0.04 s, so 50 a second.
    s.framesPerSecond = s.seconds > 0 ? double(s.frames) / s.seconds : 0;
    s.drawCalls = double(drawCalls_) / double(s.frames);
    s.triangles = double(triangles_) / double(s.frames);
    s.passesTimed = passesTimed_;
    for (size_t i = 0; i < passMs_.size(); ++i) {
        s.passMs[i] = passMs_[i] / double(s.frames);
        s.passFragments[i] = passFragments_[i] / double(s.frames);
    }
    return s;
}

std::string Benchmark::text(const Summary& s) {
    char line[512];
    std::snprintf(line, sizeof line,
                  "Benchmark: %ld frames in %.2f s, median %.2f ms, 95th %.2f ms, 99th %.2f ms, %.1f frames a "
                  "second, %.0f draw calls and %.0f triangles a frame, peak memory %.1f MB (load average %s)",
                  s.frames, s.seconds, s.medianMs, s.p95Ms, s.p99Ms, s.framesPerSecond, s.drawCalls, s.triangles,
                  s.peakMemoryMB, s.loadAverage.c_str());
    return line;
}

std::string Benchmark::passTable(const Summary& s, double scenePixels, double surfacePixels) {
    if (!s.passesTimed) return "";
    double timed = 0;
    for (double ms : s.passMs) timed += ms;
    // The mean frame is the base of the shares: 600 frames in 6 s make 10 ms, so a pass of 2.5 ms
    // shows as 25.0 %.
    const double frameMs = s.frames > 0 ? s.seconds * 1000.0 / double(s.frames) : 0;
    std::string out = "Passes (a frame on average, each pass waited for):\n";
    char line[160];
    auto row = [&](const char* name, double ms, double fragments, double pixels) {
        const double share = frameMs > 0 ? 100.0 * ms / frameMs : 0;
        std::snprintf(line, sizeof line, "  %-18s %7.2f ms %5.1f %%", name, ms, share);
        out += line;
        // A negative fragment count marks a row without fragment figures; the pixel test also
        // guards the division.
        if (fragments >= 0 && pixels > 0) {
            std::snprintf(line, sizeof line, " %8.2f M fragments, %5.2f a pixel", fragments / 1e6, fragments / pixels);
            out += line;
        }
        out += "\n";
    };
    for (int i = 0; i < engine::PassFigures::kCount; ++i) {
        const auto pass = engine::RenderPass(i);
        const bool counted = pass != engine::RenderPass::Present && pass != engine::RenderPass::Resolve;
        row(engine::PassTimer::name(pass), s.passMs[size_t(i)], counted ? s.passFragments[size_t(i)] : -1,
            pass == engine::RenderPass::Interface ? surfacePixels : scenePixels);
    }
    // Clamped because rounding or the timing itself could put the sum of the passes above the mean
    // frame.
    row("the rest", std::max(frameMs - timed, 0.0), -1, 0);
    return out;
}

std::string Benchmark::json(const Summary& s, int width, int height) {
    char text[1024];
    std::snprintf(text, sizeof text,
                  "{\n  \"frames\": %ld,\n  \"seconds\": %.3f,\n  \"medianMs\": %.3f,\n  \"p95Ms\": %.3f,\n"
                  "  \"p99Ms\": %.3f,\n  \"framesPerSecond\": %.2f,\n  \"drawCalls\": %.1f,\n  \"triangles\": %.0f,\n"
                  "  \"peakMemoryMB\": %.1f,\n  \"width\": %d,\n  \"height\": %d,\n  \"loadAverage\": \"%s\"\n}\n",
                  s.frames, s.seconds, s.medianMs, s.p95Ms, s.p99Ms, s.framesPerSecond, s.drawCalls, s.triangles,
                  s.peakMemoryMB, width, height, s.loadAverage.c_str());
    return text;
}

std::string Benchmark::writeReport(const std::string& path, const Summary& s, int width, int height) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return "cannot write the benchmark report to " + path + ": " + std::strerror(errno);
    const std::string text = json(s, width, height);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first in the test so that the file is closed even after a short write; buffered
    // text may also fail to reach the disk only at this point.
    if (std::fclose(file) != 0 || !written) return "cannot write the benchmark report to " + path;
    return "";
}

}  // namespace app

#pragma once
// The command line of the program.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::optional<unsigned> seed;
    std::optional<double> fixedDt;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::string dataDir;
    int scene = 0;
    bool printSave = false;
    std::string ads;
};

enum class ParseResult { Run, Exit, Error };

// Fills `options`; on --help or --version prints and returns Exit, on a bad option prints one
// line to standard error and returns Error.
ParseResult parseOptions(int argc, char** argv, Options& options);

}  // namespace app

#pragma once
// The program's command line: --help and --version answer and end the run before anything opens; anything else
// is refused with the usage.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zeppik {

// What `zeppik --help` prints.
std::string usage_text();

// Reads the arguments after the program's name. Nothing when the program should start as usual; else the exit
// status of a run that has already answered on `out` (help, version) or `err` (an unknown argument).
std::optional<int> answer_command_line(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zeppik

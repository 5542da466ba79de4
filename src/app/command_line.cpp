/*
 * Answers the help and version questions as text on the streams it is given and leaves ending the
 * run to the caller, through the returned exit status.
 */
#include "src/app/command_line.h"

#include "src/memory/block.h"

namespace zeppik {

// Ends with a newline of its own, and serves both the help answer and the two error messages.
std::string usage_text() {
  return "Usage: zeppik [--help | --version]\n"
         "\n"
         "Zeppik is a desktop companion for X11: a small animated character on your screens that keeps your\n"
         "to-dos, notes, reminders and passwords. Without arguments it starts (one copy at a time) and keeps\n"
         "its data in $XDG_DATA_HOME/Zeppik (~/.local/share/Zeppik).\n"
         "\n"
         "  -h, --help     show this help and exit\n"
         "  --version      show the version and exit\n";
}

std::optional<int> answer_command_line(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return std::nullopt;
  // One question at a time: the first argument decides, and anything after a question is a mistake too.
  const std::string& first = args[0];
  if (args.size() == 1 && (first == "--help" || first == "-h")) {
    out << usage_text();
    return 0;
  }
  if (args.size() == 1 && first == "--version") {
    out << "Zeppik " << kProgramVersion << "\n";
    return 0;
  }
  // Names the first unknown argument, even after a known one: "--help foo" complains about foo.
  for (const auto& a : args) {
    if (a != "--help" && a != "-h" && a != "--version") {
      err << "zeppik: unknown argument \"" << a << "\"\n" << usage_text();
      return 2;
    }
  }
  // Reached only when every argument is known but there are several, such as "--help --version".
  err << "zeppik: give one of --help and --version\n" << usage_text();
  return 2;
}

}  // namespace zeppik

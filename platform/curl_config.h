#pragma once
// curl's configuration as written for its standard input (curl -K -), so that no address, credential or body ever
// stands on its command line.
#include <string>
#include <string_view>

namespace zeppik {

// TEXT as one double-quoted value of a curl config line: backslash, quote, line feed and carriage return escaped,
// everything else as it stands.
std::string quote_config_value(std::string_view text);

}  // namespace zeppik

/*
 * Builds one quoted curl config value, escaping line breaks because a raw one would end the
 * option's line inside the value.
 */
#include "platform/curl_config.h"

namespace zeppik {

std::string quote_config_value(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

}  // namespace zeppik

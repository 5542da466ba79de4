#include "src/vault/system.h"

namespace zeppik::vault {

SessionState session_state_from_loginctl(std::string_view out) {
  SessionState s;
  while (!out.empty()) {
    std::size_t nl = out.find('\n');
    std::string_view line = out.substr(0, nl);
    out = nl == std::string_view::npos ? std::string_view() : out.substr(nl + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    auto value = [&](std::string_view key) -> std::optional<bool> {
      if (line.size() <= key.size() || line.compare(0, key.size(), key) != 0 || line[key.size()] != '=')
        return std::nullopt;
      std::string_view v = line.substr(key.size() + 1);
      if (v == "yes") return true;
      if (v == "no") return false;
      return std::nullopt;
    };
    if (auto v = value("LockedHint")) s.locked = v;
    if (auto v = value("Active")) s.on_console = v;
  }
  return s;
}

std::string backup_default_name(std::string_view local_date) {
  return "Zeppik Vault Backup " + std::string(local_date) + ".zpk";
}

}  // namespace zeppik::vault

#include "src/desktop/login_item.h"

#include <fstream>
#include <system_error>

namespace zeppik::desktop {

std::optional<std::string> quote_exec_argument(std::string_view arg) {
  std::string out = "\"";
  for (char c : arg) {
    switch (c) {
      case '\n':
      case '\r':
      case '\0':
        return std::nullopt;
      case '"':
      case '`':
      case '$':
        // The quoting rule's backslash, itself escaped for the string value.
        out += "\\\\";
        out += c;
        break;
      case '\\':
        out += "\\\\\\\\";
        break;
      case '%':
        out += "%%";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  out += '"';
  return out;
}

std::optional<std::string> autostart_entry_text(std::string_view program_path) {
  auto exec = quote_exec_argument(program_path);
  if (!exec) return std::nullopt;
  std::string t;
  t += "[Desktop Entry]\n";
  t += "Type=Application\n";
  t += "Name=Zeppik\n";
  t += "Comment=Your desktop companion and organiser\n";
  t += "Exec=" + *exec + "\n";
  t += "Terminal=false\n";
  t += "X-GNOME-Autostart-enabled=true\n";
  return t;
}

bool login_item_enabled(const std::filesystem::path& autostart_file) {
  if (autostart_file.empty()) return false;
  std::error_code ec;
  return std::filesystem::exists(autostart_file, ec);
}

std::optional<std::string> set_start_at_login(const std::filesystem::path& autostart_file,
                                              std::string_view program_path, bool enable) {
  if (autostart_file.empty()) return "no home folder";
  std::error_code ec;
  if (!enable) {
    std::filesystem::remove(autostart_file, ec);
    if (ec) return ec.message();
    return std::nullopt;
  }
  if (program_path.empty()) return std::string("the program's own path can't be read");
  auto text = autostart_entry_text(program_path);
  if (!text) return std::string("the program's path can't be written in a start-up entry");
  std::filesystem::create_directories(autostart_file.parent_path(), ec);
  if (ec) return ec.message();
  // Written beside the entry and renamed over it, so a half-written entry never starts anything.
  std::filesystem::path part = autostart_file;
  part += ".part";
  {
    std::ofstream f(part, std::ios::binary | std::ios::trunc);
    if (!f) return std::make_error_code(static_cast<std::errc>(errno ? errno : EACCES)).message();
    f << *text;
    f.flush();
    if (!f) {
      std::filesystem::remove(part, ec);
      return std::make_error_code(std::errc::io_error).message();
    }
  }
  std::filesystem::rename(part, autostart_file, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(part, ignored);
    return ec.message();
  }
  return std::nullopt;
}

std::filesystem::path earlier_autostart_file(const std::filesystem::path& autostart_file) {
  return autostart_file.parent_path() / "ambleroo.desktop";
}

void migrate_earlier_login_item(const std::filesystem::path& autostart_file, std::string_view program_path) {
  if (autostart_file.empty()) return;
  std::error_code ec;
  const auto earlier = earlier_autostart_file(autostart_file);
  if (!std::filesystem::exists(earlier, ec)) return;
  if (!std::filesystem::remove(earlier, ec) || ec) return;
  (void)set_start_at_login(autostart_file, program_path, true);
}

}  // namespace zeppik::desktop

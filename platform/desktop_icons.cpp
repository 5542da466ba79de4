/*
 * Reads the state of the desktop's icons as one "kind:value" text, and turns such a text back into
 * the commands that hide the icons or restore them. read_desktop_icons_setting takes the desktops
 * from their names, puts each to ask in turn and stops at the first answer. desktop_icons_commands
 * runs nothing itself: it checks the text again and returns argument lists for the caller to run.
 * The value checks are shared, so a text that ask returns is one the commands accept.
 */
#include "platform/desktop_icons.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zeppik {

namespace {

constexpr std::array<std::string_view, 2> kGnomeIconExtensions = {"ding@rastersoft.com", "desktop-icons@csoriano"};

using Desk = DesktopKind;

const std::vector<std::string> kXfconf = {"xfconf-query", "-c", "xfce4-desktop", "-p", "/desktop-icons/style"};

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool is_bool_text(std::string_view v) { return v == "true" || v == "false"; }

bool is_xfce_style(std::string_view v) { return v == "0" || v == "1" || v == "2" || v == "unset"; }

// Gives nothing for a failed tool or an answer outside the known values, which sends the caller on
// to the next desktop. With `named` true, a missing Xfce property and a PCManFM that answers count
// as settings too.
std::optional<std::string> ask(const IconToolRunner& run, Desk d, bool named) {
  switch (d) {
    case Desk::xfce: {
      Result<std::string> r = run(kXfconf);
      if (r) return is_xfce_style(*r) ? std::optional<std::string>("xfce:" + *r) : std::nullopt;
      // A style never changed is not stored: xfdesktop shows file icons then. Only on a desktop that says it is
      // Xfce does a missing property mean that.
      if (named && r.error().find("does not exist") != std::string::npos) return "xfce:unset";
      return std::nullopt;
    }
    case Desk::nemo:
    case Desk::mate: {
      const char* schema = d == Desk::nemo ? "org.nemo.desktop" : "org.mate.background";
      Result<std::string> r = run({"gsettings", "get", schema, "show-desktop-icons"});
      if (!r || !is_bool_text(*r)) return std::nullopt;
      return std::string(d == Desk::nemo ? "nemo:" : "mate:") + *r;
    }
    case Desk::gnome: {
      Result<std::string> r = run({"gnome-extensions", "list", "--enabled"});
      if (!r) return std::nullopt;
      for (std::string_view uuid : kGnomeIconExtensions) {
        std::size_t pos = 0;
        const std::string& out = *r;
        // The bound includes the end and pos is set one past it to stop, so a last line without a
        // line feed is still compared.
        while (pos <= out.size()) {
          const std::size_t nl = out.find('\n', pos);
          std::string_view line(out.data() + pos, (nl == std::string::npos ? out.size() : nl) - pos);
          while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
          if (line == uuid) return "gnome:" + std::string(uuid);
          pos = nl == std::string::npos ? out.size() + 1 : nl + 1;
        }
      }
      return std::nullopt;
    }
    case Desk::pcmanfm: {
      // PCManFM draws the LXDE desktop; asking it for its version shows that it is there.
      if (!named) return std::nullopt;
      Result<std::string> r = run({"pcmanfm", "--version"});
      if (!r) return std::nullopt;
      return std::string("pcmanfm:on");
    }
  }
  return std::nullopt;
}

}  // namespace

// "ubuntu:GNOME" gives gnome once: UBUNTU maps to it first, and the second hit is dropped as a
// duplicate. Unknown and empty names are skipped.
std::vector<DesktopKind> desktops_named(std::string_view current) {
  std::vector<Desk> out;
  std::size_t from = 0;
  while (from <= current.size()) {
    const std::size_t colon = current.find(':', from);
    const std::string name = upper(current.substr(from, colon == std::string_view::npos ? std::string_view::npos : colon - from));
    from = colon == std::string_view::npos ? current.size() + 1 : colon + 1;
    std::optional<Desk> d;
    if (name == "XFCE") d = Desk::xfce;
    else if (name == "X-CINNAMON" || name == "CINNAMON") d = Desk::nemo;
    else if (name == "MATE") d = Desk::mate;
    else if (name == "GNOME" || name == "UBUNTU" || name == "GNOME-CLASSIC") d = Desk::gnome;
    else if (name == "LXDE") d = Desk::pcmanfm;
    if (d && std::find(out.begin(), out.end(), *d) == out.end()) out.push_back(*d);
  }
  return out;
}

Result<std::string> read_desktop_icons_setting(const IconToolRunner& run, std::string_view current_desktop) {
  const std::vector<Desk> named = desktops_named(current_desktop);
  // The fallback list has no PCManFM, because ask answers for that one only when the desktop was
  // named.
  const std::vector<Desk> order =
      !named.empty() ? named : std::vector<Desk>{Desk::xfce, Desk::nemo, Desk::mate, Desk::gnome};
  for (Desk d : order)
    if (auto kept = ask(run, d, !named.empty())) return *kept;
  return not_available(
      "that needs the icons of xfdesktop, Nemo, Caja, GNOME's desktop icons extension or PCManFM's desktop");
}

// The value is checked before it goes into an argument list. A kept "xfce:1" gives "-s 0" to hide
// and "-s 1" to restore.
Result<std::vector<std::vector<std::string>>> desktop_icons_commands(const std::string& kept, bool hide) {
  const std::size_t colon = kept.find(':');
  if (colon == std::string::npos) return err("not a desktop icons setting: " + kept);
  const std::string kind = kept.substr(0, colon), value = kept.substr(colon + 1);
  if (kind == "xfce" && is_xfce_style(value)) {
    std::vector<std::string> argv = kXfconf;
    // -n creates the property where none is stored yet, which needs the type as well; -r removes
    // it again on a desktop that had none before.
    if (hide) argv.insert(argv.end(), {"-n", "-t", "int", "-s", "0"});
    else if (value == "unset") argv.push_back("-r");
    else argv.insert(argv.end(), {"-n", "-t", "int", "-s", value});
    return std::vector<std::vector<std::string>>{argv};
  }
  if ((kind == "nemo" || kind == "mate") && is_bool_text(value)) {
    const char* schema = kind == "nemo" ? "org.nemo.desktop" : "org.mate.background";
    // Restoring writes the kept value and not simply true, so icons that were already off stay
    // off.
    return std::vector<std::vector<std::string>>{
        {"gsettings", "set", schema, "show-desktop-icons", hide ? std::string("false") : value}};
  }
  if (kind == "gnome" &&
      std::find(kGnomeIconExtensions.begin(), kGnomeIconExtensions.end(), value) != kGnomeIconExtensions.end())
    return std::vector<std::vector<std::string>>{{"gnome-extensions", hide ? "disable" : "enable", value}};
  if (kind == "pcmanfm" && value == "on") {
    // The PCManFM that draws the desktop takes the request; the one started for it ends at once.
    return std::vector<std::vector<std::string>>{{"pcmanfm", hide ? "--desktop-off" : "--desktop"}};
  }
  return err("not a desktop icons setting: " + kept);
}

}  // namespace zeppik

/*
 * Keeps the tray menu as a tree of rows and turns clicks on it into actions. build_tray_menu
 * settles which rows exist and in what order, and refresh_tray_menu later changes only their
 * labels, ticks and enabled flags, so an index path into the tree still leads to the same row.
 * Refreshing finds rows by role rather than by place, and it compares the inputs with those it
 * applied last, so that a frame without news ends early. The login state is held in the menu
 * itself because it is read less often than the other inputs.
 */
#include "src/desktop/tray_menu.h"

#include <cctype>

namespace zeppik::desktop {

namespace {

MenuRow row(RowRole role, std::string label, bool enabled = true) {
  MenuRow r;
  r.role = role;
  r.label = std::move(label);
  r.enabled = enabled;
  return r;
}

MenuRow check_row(RowRole role, std::string label, bool checked) {
  MenuRow r = row(role, std::move(label));
  r.check = true;
  r.checked = checked;
  return r;
}

// A row left at its defaults serves as the separator, so this depends on the default values of
// MenuRow.
MenuRow separator() { return MenuRow{}; }

constexpr std::string_view kModeNames[] = {"Companion", "Work", "Play"};
constexpr std::string_view kModeBlurbs[] = {"Hang out with Zeppik.", "Stay focused and organized.", "Have some fun."};

// Visits a row before the rows inside it, in menu order. The same callable is passed down by
// reference, so a counter it holds runs on through the submenus.
template <typename F>
void each_row(std::vector<MenuRow>& rows, F&& f) {
  for (auto& r : rows) {
    f(r);
    each_row(r.rows, f);
  }
}

// Searches depth first and returns the first match. The pointer leads into the given rows, so it
// is valid only while those vectors are left in place.
template <typename F>
const MenuRow* find_in(const std::vector<MenuRow>& rows, F&& pred) {
  for (const auto& r : rows) {
    if (pred(r)) return &r;
    if (auto* in = find_in(r.rows, pred)) return in;
  }
  return nullptr;
}

}  // namespace

TrayMenu build_tray_menu(const MenuFeatures& f, bool sound_on, uint8_t mode, bool login_enabled) {
  TrayMenu m;
  auto& rows = m.rows;
  if (f.modes) {
    for (uint8_t i = 0; i < 3; ++i) {
      // A mode above 2 leaves all three rows without a tick.
      MenuRow r = check_row(RowRole::mode, std::string(kModeNames[i]) + " — " + std::string(kModeBlurbs[i]), i == mode);
      r.value = i;
      rows.push_back(r);
    }
    rows.push_back(separator());
  }
  rows.push_back(row(RowRole::hide, std::string(kHideLabel)));
  rows.push_back(row(RowRole::chat, "Open chat"));
  if (f.news) rows.push_back(row(RowRole::news, "What's new"));
  if (f.vault) rows.push_back(row(RowRole::vault, "Open vault"));
  if (f.control) rows.push_back(row(RowRole::control, "Take control (arrow keys)"));
  if (f.desk) rows.push_back(row(RowRole::desk, "Busy at desk"));
  if (!f.games.empty() || !f.sports.empty() || !f.shows.empty()) {
    MenuRow games = row(RowRole::submenu, "Games");
    auto add_group = [&](std::vector<MenuRow> group) {
      if (group.empty()) return;
      // A separator goes in only when an earlier group has put rows there, so an empty group
      // leaves no stray line: sports and shows without games are parted by a single separator.
      if (!games.rows.empty()) games.rows.push_back(separator());
      for (auto& g : group) games.rows.push_back(std::move(g));
    };
    std::vector<MenuRow> g1, g2, g3;
    for (std::size_t i = 0; i < f.games.size(); ++i) {
      MenuRow r = row(RowRole::game, f.games[i]);
      // The row carries its position in the list, and a click hands that number on, so the order
      // of the list is part of its meaning.
      r.value = static_cast<uint8_t>(i);
      g1.push_back(r);
    }
    for (std::size_t i = 0; i < f.sports.size(); ++i) {
      std::string label = f.sports[i];
      // toupper is undefined for negative values, which a plain char may hold, hence the cast. An
      // empty name has no first letter to change.
      if (!label.empty()) label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
      MenuRow r = row(RowRole::sport, label + " (you play)");
      r.value = static_cast<uint8_t>(i);
      g2.push_back(r);
    }
    for (const auto& [label, act] : f.shows) {
      MenuRow r = row(RowRole::show, label);
      r.value = act;
      g3.push_back(r);
    }
    add_group(std::move(g1));
    add_group(std::move(g2));
    add_group(std::move(g3));
    rows.push_back(std::move(games));
  }
  if (!f.homes.empty()) {
    MenuRow homes = row(RowRole::submenu, "Home");
    for (const auto& [name, id] : f.homes) {
      // No home is ticked yet; refresh_tray_menu does that by counting the home rows.
      MenuRow r = check_row(RowRole::home, name, false);
      r.id = id;
      homes.rows.push_back(r);
    }
    // Placed after the named homes, so its place in that count equals their number: with three
    // homes it is ticked for home_index 3.
    MenuRow surprise = check_row(RowRole::home, "Surprise me (a different one each time)", false);
    surprise.id = "surprise_me";
    homes.rows.push_back(surprise);
    rows.push_back(std::move(homes));
  }
  // Disabled until the first refresh says whether anything runs.
  rows.push_back(row(RowRole::stop, "Stop activity", false));
  rows.push_back(separator());
  rows.push_back(check_row(RowRole::mute, std::string(kMuteLabel), !sound_on));
  rows.push_back(check_row(RowRole::login, "Start at login", login_enabled));
  rows.push_back(separator());
  // Stays in the menu without an updater, but can't be chosen.
  rows.push_back(row(RowRole::update, std::string(kUpdateLabel), f.updater));
  rows.push_back(row(RowRole::quit, "Quit Zeppik"));
  // Refreshing sets the tick from this field, also on frames when the login state isn't read
  // again.
  m.login = login_enabled;
  return m;
}

std::optional<MenuAction> click_tray_row(TrayMenu& menu, const std::vector<std::size_t>& path) {
  if (path.empty()) return std::nullopt;
  std::vector<MenuRow>* rows = &menu.rows;
  MenuRow* r = nullptr;
  // Each index picks a row at one level: {5, 0} is the first row inside the sixth. An index past
  // the end of its level gives no action.
  for (std::size_t i : path) {
    if (i >= rows->size()) return std::nullopt;
    r = &(*rows)[i];
    rows = &r->rows;
  }
  if (!r->enabled) return std::nullopt;
  // The tick changes before the action is made, so the mute and login cases below read the new
  // state. With sound on, a click ticks the mute row and set_sound is sent with 0.
  if (r->check) r->checked = !r->checked;
  switch (r->role) {
    case RowRole::separator:
    case RowRole::submenu: return std::nullopt;
    case RowRole::mode: return MenuAction{MenuKind::set_mode, r->value, {}};
    case RowRole::hide: return MenuAction{MenuKind::toggle_hidden, 0, {}};
    case RowRole::chat: return MenuAction{MenuKind::open_chat, 0, {}};
    case RowRole::news: return MenuAction{MenuKind::whats_new, 0, {}};
    case RowRole::vault: return MenuAction{MenuKind::open_vault, 0, {}};
    case RowRole::control: return MenuAction{MenuKind::control, 0, {}};
    case RowRole::desk: return MenuAction{MenuKind::desk, 0, {}};
    case RowRole::game: return MenuAction{MenuKind::play_game, r->value, {}};
    case RowRole::sport: return MenuAction{MenuKind::play_sport, r->value, {}};
    case RowRole::show: return MenuAction{MenuKind::start_show, r->value, {}};
    case RowRole::home: return MenuAction{MenuKind::set_home, 0, r->id};
    case RowRole::stop: return MenuAction{MenuKind::stop_activity, 0, {}};
    case RowRole::mute: return MenuAction{MenuKind::set_sound, static_cast<uint8_t>(r->checked ? 0 : 1), {}};
    case RowRole::login: return MenuAction{MenuKind::start_at_login, static_cast<uint8_t>(r->checked ? 1 : 0), {}};
    case RowRole::update: return MenuAction{MenuKind::check_updates, 0, {}};
    case RowRole::quit: return MenuAction{MenuKind::quit, 0, {}};
  }
  return std::nullopt;
}

// Returns whether the icon has to be drawn again, not whether a row changed: new labels with the
// same badge give false.
bool refresh_tray_menu(TrayMenu& menu, const MenuInputs& in, uint64_t frame, const std::function<bool()>& read_login) {
  // Mode 2 asks for a full refresh: it reads the login state at once, skips the comparison and
  // forces a redraw. It is set back to 1 below, so it works once.
  const bool full = menu.refresh_mode == 2;
  // Otherwise the login state is read every 120th frame, and without a reader the stored value
  // stands.
  if ((full || frame % 120 == 0) && read_login) menu.login = read_login();
  // Before the first refresh there is nothing to compare with, so the rows are filled in.
  if (!full && menu.last && *menu.last == in && menu.last_login == menu.login) return false;
  menu.last = in;
  menu.last_login = menu.login;
  menu.refresh_mode = 1;
  const bool badge = in.update_known || in.unread_news > 0;
  const bool redraw = full || badge != menu.badge;
  menu.badge = badge;
  // Starts at zero in each refresh and relies on each_row visiting the home rows in the order they
  // were added.
  std::size_t home_place = 0;
  each_row(menu.rows, [&](MenuRow& r) {
    switch (r.role) {
      case RowRole::news:
        r.enabled = true;
        r.label = in.unread_news > 0 ? "What's new  (" + std::to_string(in.unread_news) + " new)" : "What's new";
        break;
      case RowRole::desk: r.label = in.at_desk ? "Get up from the desk" : "Busy at desk"; break;
      case RowRole::stop: r.enabled = in.something_running; break;
      case RowRole::mode: r.checked = r.value == in.mode; break;
      case RowRole::control:
        r.label = in.control_on ? "Give back control  (Esc)" : "Take control (arrow keys)";
        break;
      case RowRole::hide: r.label = std::string(in.shown ? kHideLabel : kShowLabel); break;
      case RowRole::mute: r.checked = !in.sound_on; break;
      case RowRole::login: r.checked = menu.login; break;
      // The count must go up for each home row, ticked or not. A home_index past the last one
      // leaves them all without a tick.
      case RowRole::home: r.checked = home_place++ == in.home_index; break;
      default: break;
    }
  });
  return redraw;
}

// Null when the menu was built without a row of that role, as with news when that feature is off.
const MenuRow* find_row(const TrayMenu& menu, RowRole role) {
  return find_in(menu.rows, [role](const MenuRow& r) { return r.role == role; });
}

}  // namespace zeppik::desktop

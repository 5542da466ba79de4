/*
 * Checks the tray menu as plain data, with no display involved: a menu is built from a feature
 * set, then clicked or refreshed, and its rows, marks and returned actions are compared with
 * expected values. The feature set fixes which rows exist, so the row positions used here follow
 * from the fixture below. Clicks take a path of row indexes and change the menu's check marks,
 * while refreshes carry state from one call to the next. For that reason the table-driven click
 * and refresh tests build a new menu per case where state matters.
 */
#include "src/desktop/tray_menu.h"

#include <gtest/gtest.h>

namespace zeppik::desktop {
namespace {

// The fixture most tests share. Adding, removing or reordering entries here shifts the literal
// indexes and label lists the tests expect.
MenuFeatures everything() {
  MenuFeatures f;
  f.modes = f.news = f.vault = f.control = f.desk = true;
  f.games = {"Sky Shooter", "Catch the Stars"};
  f.sports = {"basketball", "golf"};
  // Magic Show carries 7 although it sits at position 1, so a click that returned the position
  // instead of the carried number would be caught.
  f.shows = {{"BMX Show", 0}, {"Magic Show", 7}};
  f.homes = {{"Bench", "bench"}, {"Nipa hut", "hut"}, {"Lookout tower", "tower"}, {"Campfire", "campfire"},
             {"Moon swing", "moon"}, {"Hot-air balloon", "balloon"}};
  f.updater = false;
  return f;
}

// Flattens one level of rows to text. A submenu contributes its own label but not its children, so
// those are compared by passing the submenu's rows separately.
std::vector<std::string> labels(const std::vector<MenuRow>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.role == RowRole::separator ? "--" : r.label);
  return out;
}

// Finds the first row with the role, which matters for submenus: Games and Home share that role,
// and Games comes first. A missing role marks the test as failed but does not stop it, so the
// caller carries on with row 0.
std::size_t index_of(const TrayMenu& m, RowRole role) {
  for (std::size_t i = 0; i < m.rows.size(); ++i)
    if (m.rows[i].role == role) return i;
  ADD_FAILURE() << "no row of that role";
  return 0;
}

TEST(TrayMenu, FullMenuReadsTopToBottom) {
  TrayMenu m = build_tray_menu(everything(), true, 1, false);
  EXPECT_EQ(labels(m.rows),
            (std::vector<std::string>{"Companion — Hang out with Zeppik.", "Work — Stay focused and organized.",
                                      "Play — Have some fun.", "--", "Hide companion  (Ctrl+Alt+W)", "Open chat",
                                      "What's new", "Open vault", "Take control (arrow keys)", "Busy at desk", "Games",
                                      "Home", "Stop activity", "--", "Mute  (Ctrl+Alt+M)", "Start at login", "--",
                                      "Check for Updates…  (version 1.0.110)", "Quit Zeppik"}));
  // Separators divide the games, sports and shows. They occupy indexes too: Golf is the second
  // sport but sits at row 4.
  EXPECT_EQ(labels(m.rows[index_of(m, RowRole::submenu)].rows),
            (std::vector<std::string>{"Sky Shooter", "Catch the Stars", "--", "Basketball (you play)",
                                      "Golf (you play)", "--", "BMX Show", "Magic Show"}));
  // The mode of the start is checked; the update row is off without an updater; stop waits for the first refresh.
  EXPECT_TRUE(m.rows[1].checked);
  EXPECT_FALSE(m.rows[0].checked);
  EXPECT_FALSE(find_row(m, RowRole::update)->enabled);
  EXPECT_FALSE(find_row(m, RowRole::stop)->enabled);
}

TEST(TrayMenu, PartsNotInTheProgramHaveNoRows) {
  // With no modes, the separator that would follow them is gone as well, so the list starts at the
  // hide row rather than with a stray line.
  MenuFeatures f;  // nothing but what every program has
  TrayMenu m = build_tray_menu(f, false, 0, true);
  EXPECT_EQ(labels(m.rows),
            (std::vector<std::string>{"Hide companion  (Ctrl+Alt+W)", "Open chat", "Stop activity", "--",
                                      "Mute  (Ctrl+Alt+M)", "Start at login", "--",
                                      "Check for Updates…  (version 1.0.110)", "Quit Zeppik"}));
  EXPECT_TRUE(find_row(m, RowRole::mute)->checked);   // sound off
  EXPECT_TRUE(find_row(m, RowRole::login)->checked);  // the entry exists
}

// Clicks: the row, the check state before the click, and the action it gives.
TEST(TrayMenu, ClicksGiveTheirActions) {
  struct Case {
    RowRole role;
    std::size_t sub;  // index in the submenu, or npos for a top row
    bool checked_before;
    MenuAction want;
  };
  const std::size_t top = std::string::npos;
  const Case cases[] = {
      {RowRole::hide, top, false, {MenuKind::toggle_hidden, 0, {}}},
      {RowRole::chat, top, false, {MenuKind::open_chat, 0, {}}},
      {RowRole::news, top, false, {MenuKind::whats_new, 0, {}}},
      {RowRole::vault, top, false, {MenuKind::open_vault, 0, {}}},
      {RowRole::control, top, false, {MenuKind::control, 0, {}}},
      {RowRole::desk, top, false, {MenuKind::desk, 0, {}}},
      {RowRole::quit, top, false, {MenuKind::quit, 0, {}}},
      // Mute unchecked (sound on): the click checks it and asks for sound off.
      {RowRole::mute, top, false, {MenuKind::set_sound, 0, {}}},
      {RowRole::mute, top, true, {MenuKind::set_sound, 1, {}}},
      {RowRole::login, top, false, {MenuKind::start_at_login, 1, {}}},
      {RowRole::login, top, true, {MenuKind::start_at_login, 0, {}}},
  };
  for (const auto& c : cases) {
    // A click flips the mark of a check row, so every case starts from its own menu.
    TrayMenu m = build_tray_menu(everything(), true, 0, false);
    const std::size_t i = index_of(m, c.role);
    m.rows[i].checked = c.checked_before;
    auto got = click_tray_row(m, {i});
    // Stops the test before the empty optional would be dereferenced below.
    ASSERT_TRUE(got.has_value()) << m.rows[i].label;
    EXPECT_EQ(*got, c.want) << m.rows[i].label;
    if (m.rows[i].check) EXPECT_NE(m.rows[i].checked, c.checked_before) << "a check row flips its own mark";
  }
}

TEST(TrayMenu, SubmenuRowsGiveCatalogueIndexes) {
  TrayMenu m = build_tray_menu(everything(), true, 2, false);
  const std::size_t games = index_of(m, RowRole::submenu);
  // Relies on Home directly following Games: with the full fixture they are top rows 10 and 11.
  const std::size_t homes = games + 1;
  struct Case {
    std::size_t menu, row;
    MenuAction want;
  };
  // Row numbers count separators, the wanted numbers do not: row 4 is sport 1, after two games, a
  // separator and the first sport. Home rows return a string id instead, and row 6, after the six
  // homes of the fixture, gives "surprise_me".
  const Case cases[] = {
      {games, 1, {MenuKind::play_game, 1, {}}},
      {games, 4, {MenuKind::play_sport, 1, {}}},
      {games, 7, {MenuKind::start_show, 7, {}}},
      {homes, 1, {MenuKind::set_home, 0, "hut"}},
      {homes, 6, {MenuKind::set_home, 0, "surprise_me"}},
      {index_of(m, RowRole::mode), 0, {MenuKind::set_mode, 0, {}}},
  };
  for (const auto& c : cases) {
    std::vector<std::size_t> path{c.menu};
    // A top row without children is clicked by its index alone, so the row number in the mode case
    // is not used.
    if (!m.rows[c.menu].rows.empty()) path.push_back(c.row);
    auto got = click_tray_row(m, path);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, c.want);
  }
  // Separators, the submenu rows themselves, a disabled row and a path into nothing give nothing.
  EXPECT_FALSE(click_tray_row(m, {games}).has_value());
  // Row 2 is the separator after the two games, and 99 below lies past the eight rows of the
  // submenu.
  EXPECT_FALSE(click_tray_row(m, {games, 2}).has_value());
  EXPECT_FALSE(click_tray_row(m, {index_of(m, RowRole::stop)}).has_value());
  EXPECT_FALSE(click_tray_row(m, {games, 99}).has_value());
  EXPECT_FALSE(click_tray_row(m, {}).has_value());
}

// Refresh inputs and the labels, checks and states they give.
TEST(TrayMenu, RefreshFollowsTheProgram) {
  struct Case {
    const char* what;
    MenuInputs in;
    RowRole role;
    std::string label;
    bool checked;
    bool enabled;
  };
  MenuInputs base;
  // Copies the base inputs and changes the copy, so a case differs from the defaults by one input
  // and leaves the other cases untouched.
  auto with = [&](auto f) {
    MenuInputs i = base;
    f(i);
    return i;
  };
  const Case cases[] = {
      {"shown", base, RowRole::hide, "Hide companion  (Ctrl+Alt+W)", false, true},
      {"hidden", with([](MenuInputs& i) { i.shown = false; }), RowRole::hide, "Show companion  (Ctrl+Alt+W)", false,
       true},
      {"driving", with([](MenuInputs& i) { i.control_on = true; }), RowRole::control, "Give back control  (Esc)",
       false, true},
      {"at the desk", with([](MenuInputs& i) { i.at_desk = true; }), RowRole::desk, "Get up from the desk", false,
       true},
      {"news", with([](MenuInputs& i) { i.unread_news = 2; }), RowRole::news, "What's new  (2 new)", false, true},
      {"muted", with([](MenuInputs& i) { i.sound_on = false; }), RowRole::mute, "Mute  (Ctrl+Alt+M)", true, true},
      {"running", with([](MenuInputs& i) { i.something_running = true; }), RowRole::stop, "Stop activity", false,
       true},
      {"idle", base, RowRole::stop, "Stop activity", false, false},
  };
  for (const auto& c : cases) {
    // A new menu per case keeps labels and marks of an earlier refresh from showing up in a later
    // one.
    TrayMenu m = build_tray_menu(everything(), true, 0, false);
    refresh_tray_menu(m, c.in, 1, [] { return false; });
    const MenuRow* r = find_row(m, c.role);
    ASSERT_NE(r, nullptr) << c.what;
    EXPECT_EQ(r->label, c.label) << c.what;
    EXPECT_EQ(r->checked, c.checked) << c.what;
    EXPECT_EQ(r->enabled, c.enabled) << c.what;
  }
}

TEST(TrayMenu, HomeAndModeChecks) {
  struct Case {
    uint64_t home_index;
    std::size_t checked_row;
  };
  // Index 6 is the extra row after the six homes; 0 and 3 are homes from the fixture.
  for (const Case c : {Case{6, 6}, Case{0, 0}, Case{3, 3}}) {
    TrayMenu m = build_tray_menu(everything(), true, 0, false);
    MenuInputs in;
    in.home_index = c.home_index;
    // The menu was built with mode 0, so the refresh has to move the mark from row 0 to row 2, not
    // just add one.
    in.mode = 2;
    refresh_tray_menu(m, in, 1, [] { return false; });
    const auto& homes = m.rows[index_of(m, RowRole::submenu) + 1].rows;
    // Compares every row, so a mark left on a second home fails as well as a missing one.
    for (std::size_t i = 0; i < homes.size(); ++i) EXPECT_EQ(homes[i].checked, i == c.checked_row) << i;
    EXPECT_FALSE(m.rows[0].checked);
    EXPECT_TRUE(m.rows[2].checked);
  }
}

TEST(TrayMenu, UnchangedInputsSkipAndTheLoginEntryIsReadEvery120Frames) {
  TrayMenu m = build_tray_menu(everything(), true, 0, false);
  bool on_disk = false;
  int reads = 0;
  // Captures by reference: changing on_disk later alters what the next read returns, and the
  // counter shows how often the menu asked.
  auto read = [&] {
    ++reads;
    return on_disk;
  };
  MenuInputs in;
  EXPECT_TRUE(refresh_tray_menu(m, in, 1, read)) << "the first refresh draws the icon";
  EXPECT_FALSE(refresh_tray_menu(m, in, 2, read));
  // The entry made by hand shows within 120 frames, not before the 120th.
  on_disk = true;
  refresh_tray_menu(m, in, 119, read);
  EXPECT_FALSE(find_row(m, RowRole::login)->checked);
  // The inputs are the same as at frame 119, so the login mark has to be updated even when nothing
  // else changed.
  refresh_tray_menu(m, in, 120, read);
  EXPECT_TRUE(find_row(m, RowRole::login)->checked);
  // One read came before the entry was made and one at frame 120; the refreshes at frames 2 and
  // 119 did not read.
  EXPECT_EQ(reads, 2);
  // A new badge redraws the icon; the same badge does not.
  in.unread_news = 1;
  EXPECT_TRUE(refresh_tray_menu(m, in, 121, read));
  EXPECT_TRUE(m.badge);
  // Going from 1 to 3 unread keeps the badge on, so the result is false even though the inputs
  // changed; the return value speaks for the icon, not for the rows.
  in.unread_news = 3;
  EXPECT_FALSE(refresh_tray_menu(m, in, 122, read));
  in.unread_news = 0;
  EXPECT_TRUE(refresh_tray_menu(m, in, 123, read));
  EXPECT_FALSE(m.badge);
}

}  // namespace
}  // namespace zeppik::desktop

// The window providers' pure parts: sway's IPC framing, its tree read into windows, its commands on one container,
// and the merge of a provider's list with the X list (a window seen by both is one window).
#include <gtest/gtest.h>

#include <string>

#include "platform/wayland/gnome_shell.h"
#include "platform/wayland/kwin_script.h"
#include "platform/wayland/sway_ipc.h"
#include "platform/window_provider.h"

namespace zeppik {
namespace {

// A tree as sway 1.7 gives it (trimmed): a native window floating on workspace 1, a tiled XWayland window under it,
// one in the scratchpad (minimised), one on workspace 2 that is not shown, and this program's own XWayland window.
const char* kTree = R"({"id": 1, "type": "root", "rect": {"x": 0, "y": 0, "width": 1440, "height": 900}, "name": "root",
 "nodes": [
  {"id": 2147483647, "type": "output", "name": "__i3", "nodes": [
    {"id": 2147483646, "type": "workspace", "name": "__i3_scratch", "nodes": [], "floating_nodes": [
      {"id": 9, "type": "floating_con", "name": "Hidden", "app_id": "org.example.Hidden", "pid": 900, "window": null,
       "rect": {"x": 10, "y": 35, "width": 300, "height": 175}, "deco_rect": {"x": 0, "y": 0, "width": 300, "height": 25},
       "visible": false, "focused": false, "nodes": [], "floating_nodes": []}]}], "floating_nodes": []},
  {"id": 3, "type": "output", "name": "HEADLESS-1", "rect": {"x": 0, "y": 0, "width": 1440, "height": 900}, "nodes": [
    {"id": 4, "type": "workspace", "name": "1", "nodes": [
      {"id": 6, "type": "con", "name": "xterm", "app_id": null, "pid": 700, "window": 4194317,
       "window_properties": {"class": "XTerm", "instance": "xterm", "title": "xterm"},
       "rect": {"x": 0, "y": 25, "width": 720, "height": 875}, "deco_rect": {"x": 0, "y": 0, "width": 720, "height": 25},
       "visible": true, "focused": false, "nodes": [], "floating_nodes": []},
      {"id": 7, "type": "con", "name": "Zeppik", "app_id": null, "pid": 4242, "window": 6291459,
       "rect": {"x": 720, "y": 0, "width": 720, "height": 900}, "deco_rect": {"x": 0, "y": 0, "width": 0, "height": 0},
       "visible": true, "focused": false, "nodes": [], "floating_nodes": []}],
     "floating_nodes": [
      {"id": 5, "type": "floating_con", "name": "Probe Notes", "app_id": "zeppikprobe", "pid": 5963, "window": null,
       "rect": {"x": 200, "y": 425, "width": 600, "height": 275}, "deco_rect": {"x": 200, "y": 400, "width": 600, "height": 25},
       "visible": true, "focused": true, "nodes": [], "floating_nodes": []},
      {"id": 8, "type": "floating_con", "name": "On top", "app_id": "org.example.Top", "pid": 800, "window": null,
       "rect": {"x": 300, "y": 100, "width": 200, "height": 100}, "deco_rect": {"x": 0, "y": 0, "width": 0, "height": 0},
       "visible": true, "focused": false, "nodes": [], "floating_nodes": []}]},
    {"id": 10, "type": "workspace", "name": "2", "nodes": [
      {"id": 11, "type": "con", "name": "Elsewhere", "app_id": "org.example.Elsewhere", "pid": 1100, "window": null,
       "rect": {"x": 0, "y": 0, "width": 1440, "height": 900}, "deco_rect": {"x": 0, "y": 0, "width": 0, "height": 0},
       "visible": false, "focused": false, "nodes": [], "floating_nodes": []}], "floating_nodes": []}]}]})";

uint64_t tagged(uint64_t con) { return kProvidedWindowTag | con; }

TEST(SwayTree, EveryWindowWithItsFrameWorkspaceAndStateFrontToBack) {
  auto list = sway::windows_of_tree(kTree);
  ASSERT_TRUE(list) << list.error();
  std::vector<std::string> titles;
  for (const auto& w : *list) titles.push_back(w.title);
  // Floating above tiled, the last floating one on top; the scratchpad's output first, as sway lists it.
  EXPECT_EQ(titles, (std::vector<std::string>{"Hidden", "On top", "Probe Notes", "xterm", "Zeppik", "Elsewhere"}));
  const ProvidedWindow& probe = (*list)[2];
  EXPECT_EQ(probe.info.window_id, tagged(5));
  EXPECT_EQ(probe.app_id, "zeppikprobe");
  EXPECT_EQ(probe.info.owner_pid, 5963);
  EXPECT_EQ(probe.x11_window, 0u);
  // The frame takes in the title bar above the rectangle sway reports.
  EXPECT_FLOAT_EQ(probe.info.x, 200);
  EXPECT_FLOAT_EQ(probe.info.y, 400);
  EXPECT_FLOAT_EQ(probe.info.width, 600);
  EXPECT_FLOAT_EQ(probe.info.height, 300);
  EXPECT_EQ(probe.workspace, "1");
  EXPECT_TRUE(probe.focused);
  EXPECT_TRUE(probe.visible);
  EXPECT_FALSE(probe.minimised);
  const ProvidedWindow& hidden = (*list)[0];
  EXPECT_TRUE(hidden.minimised);
  EXPECT_FALSE(hidden.visible);
  const ProvidedWindow& xterm = (*list)[3];
  EXPECT_EQ(xterm.x11_window, 4194317u);
  EXPECT_EQ(xterm.app_id, "XTerm");
  EXPECT_FALSE((*list)[5].visible) << "workspace 2 is not shown";
}

TEST(SwayTree, BadAnswersAreErrors) {
  for (const char* bad : {"", "[", "[1, 2]", "\"tree\""}) EXPECT_FALSE(sway::windows_of_tree(bad)) << bad;
  auto empty = sway::windows_of_tree(R"({"id": 1, "type": "root", "nodes": []})");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST(SwayCommands, EachActsOnOneContainerOnly) {
  using sway::action_command;
  EXPECT_EQ(action_command(5, WindowAction::minimise, false), "[con_id=5] move scratchpad");
  EXPECT_EQ(action_command(5, WindowAction::close, false), "[con_id=5] kill");
  EXPECT_EQ(action_command(5, WindowAction::raise, false), "[con_id=5] focus");
  EXPECT_EQ(action_command(5, WindowAction::raise, true), "[con_id=5] scratchpad show, focus");
  EXPECT_EQ(sway::move_command(12, {100.4f, 250.6f}, std::nullopt),
            "[con_id=12] floating enable, move absolute position 100 px 251 px");
  EXPECT_EQ(sway::move_command(12, {0, 0}, PointF{640, 480}),
            "[con_id=12] floating enable, resize set width 640 px height 480 px, move absolute position 0 px 0 px");
  EXPECT_TRUE(sway::command_answer(R"([{"success": true}, {"success": true}])"));
  auto refused = sway::command_answer(R"([{"success": true}, {"success": false, "error": "No matching node."}])");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "No matching node.");
  EXPECT_FALSE(sway::command_answer("not json"));
}

TEST(SwayFraming, MessagesRoundTripAndBadHeadersAreRefused) {
  std::string buf = sway::frame_message(4, "") + sway::frame_message(0x80000003u, R"({"change":"new"})");
  buf += sway::frame_message(0, "[{\"success\": true}]").substr(0, 10);  // the start of a third
  auto a = sway::take_message(buf);
  ASSERT_TRUE(a && *a);
  EXPECT_EQ((*a)->first, 4u);
  EXPECT_EQ((*a)->second, "");
  auto b = sway::take_message(buf);
  ASSERT_TRUE(b && *b);
  EXPECT_EQ((*b)->first, 0x80000003u);
  EXPECT_EQ((*b)->second, R"({"change":"new"})");
  auto c = sway::take_message(buf);
  ASSERT_TRUE(c);
  EXPECT_FALSE(*c) << "incomplete: waits for the rest";
  std::string bad = "i4-ipc" + std::string(8, '\0');
  EXPECT_FALSE(sway::take_message(bad));
  EXPECT_TRUE(bad.empty());
  std::string huge = sway::frame_message(0, "");
  huge[6] = huge[7] = huge[8] = huge[9] = '\xff';
  EXPECT_FALSE(sway::take_message(huge));
}

TEST(WindowMerge, OneListWhereAWindowSeenByBothIsOneWindow) {
  auto provided = sway::windows_of_tree(kTree);
  ASSERT_TRUE(provided);
  // The X list: the xterm (framed as the X side reads it) and a window sway did not list.
  WindowInfo xterm{"XTerm", 700, 0, 0, 720, 900, 4194317, 0, "XTerm"};
  WindowInfo other{"Other", 701, 50, 50, 100, 100, 4194400, 0, "Other"};
  const WindowList merged = merge_window_lists({other, xterm}, *provided, 4242, PointF{0, 0});
  std::vector<std::string> names;
  for (const auto& w : merged) names.push_back(w.owner_name);
  // Shown native windows in sway's order, the xterm as the X list has it, then the rest of the X list; the
  // minimised window, the one on a hidden workspace and this program's own are left out.
  EXPECT_EQ(names, (std::vector<std::string>{"org.example.Top", "zeppikprobe", "XTerm", "Other"}));
  EXPECT_EQ(merged[2], xterm);
  EXPECT_EQ(std::count_if(merged.begin(), merged.end(), [](const WindowInfo& w) { return w.window_id == 4194317; }), 1);
  // The shared space's origin moves the provider's frames with it.
  const WindowList shifted = merge_window_lists({}, *provided, 4242, PointF{100, 50});
  ASSERT_GE(shifted.size(), 2u);
  EXPECT_FLOAT_EQ(shifted[1].x, 100);
  EXPECT_FLOAT_EQ(shifted[1].y, 350);
  EXPECT_EQ(provided_entry(*provided, tagged(5), 4242, {})->owner_pid, 5963);
  EXPECT_FALSE(provided_entry(*provided, tagged(7), 4242, {})) << "an XWayland window goes by the X path";
  EXPECT_FALSE(provided_entry(*provided, tagged(99), 4242, {}));
}

// The extension's List answer as GNOME Shell 43 gave it: a native window, an XWayland one, a minimised one.
TEST(GnomeShellList, EveryWindowWithItsFrameAndState) {
  const char* list = R"([
    {"id":"3419875031","title":"Probe Notes","app_id":"","wm_class":"zeppikprobe","pid":28536,"x":219,"y":96,
     "width":500,"height":337,"workspace":"0","minimised":false,"focused":true,"x11":0,"on_screen":true},
    {"id":"3419875032","title":"xterm","app_id":"","wm_class":"XTerm","pid":700,"x":0,"y":0,"width":484,"height":316,
     "workspace":"0","minimised":false,"focused":false,"x11":4194317,"on_screen":true},
    {"id":"3419875033","title":"Files","app_id":"org.gnome.Nautilus","wm_class":"org.gnome.Nautilus","pid":900,
     "x":10,"y":20,"width":800,"height":600,"workspace":"1","minimised":true,"focused":false,"x11":0,"on_screen":false},
    {"id":"-5","title":"bad id"}, {"id":"12x"}, 7])";
  auto got = gnome::windows_of_list(list);
  ASSERT_TRUE(got) << got.error();
  ASSERT_EQ(got->size(), 3u) << "entries without a plain number for an id are left out";
  const ProvidedWindow& probe = (*got)[0];
  EXPECT_EQ(probe.info.window_id, kProvidedWindowTag | 3419875031u);
  EXPECT_EQ(probe.info.owner_name, "zeppikprobe") << "no app id: the class names it";
  EXPECT_EQ(probe.info.owner_pid, 28536);
  EXPECT_FLOAT_EQ(probe.info.x, 219);
  EXPECT_FLOAT_EQ(probe.info.height, 337);
  EXPECT_TRUE(probe.focused);
  EXPECT_TRUE(probe.visible);
  EXPECT_EQ((*got)[1].x11_window, 4194317u);
  EXPECT_TRUE((*got)[2].minimised);
  EXPECT_FALSE((*got)[2].visible);
  EXPECT_EQ((*got)[2].workspace, "1");
  for (const char* bad : {"", "{}", "[", "\"x\""}) EXPECT_FALSE(gnome::windows_of_list(bad)) << bad;
}

TEST(GnomeShellList, TheExtensionsStateGivesWhatIsSaidOfIt) {
  EXPECT_FALSE(gnome::extension_note(std::nullopt)) << "not installed: nothing said (Help has the line)";
  EXPECT_FALSE(gnome::extension_note(1.0)) << "on";
  const std::string off =
      "To see the windows of every program here, turn on my GNOME Shell extension: gnome-extensions enable "
      "zeppik-windows@zeppik.quorvane.com (then log in again).";
  EXPECT_EQ(gnome::extension_note(2.0), off);
  EXPECT_EQ(gnome::extension_note(6.0), off);
  EXPECT_NE(gnome::extension_note(3.0)->find("couldn't start it"), std::string::npos);
}

// The KWin scripts: outside text never becomes script text. Only a bus name of the form ":1.42" and a window id of
// KWin's own form reach a script; anything else makes no script at all.
TEST(KWinScripts, OnlyCheckedIdsReachAScript) {
  const std::string uuid = "{0a1b2c3d-4e5f-6789-abcd-ef0123456789}";
  auto list = kwin::list_script(":1.42");
  ASSERT_TRUE(list);
  EXPECT_NE(list->find("const SERVICE = \":1.42\";"), std::string::npos);
  for (const char* bad : {"", "org.example", ":1.42\"; evil(); \"", ":1", "1.42"}) EXPECT_FALSE(kwin::list_script(bad)) << bad;
  auto minimise = kwin::action_script(uuid, WindowAction::minimise);
  ASSERT_TRUE(minimise);
  EXPECT_NE(minimise->find("const id = \"" + uuid + "\";"), std::string::npos);
  EXPECT_NE(minimise->find("c.minimized = true"), std::string::npos);
  EXPECT_NE(kwin::action_script(uuid, WindowAction::close)->find("c.closeWindow()"), std::string::npos);
  EXPECT_NE(kwin::action_script(uuid, WindowAction::raise)->find("workspace.activeClient = c"), std::string::npos);
  for (const char* bad : {"", "{0a1b2c3d}", "{0a1b2c3d-4e5f-6789-abcd-ef0123456789}\"; workspace.clientList().forEach(c => c.closeWindow()); \"",
                          "0a1b2c3d-4e5f-6789-abcd-ef0123456789"}) {
    EXPECT_FALSE(kwin::action_script(bad, WindowAction::close)) << bad;
    EXPECT_FALSE(kwin::move_script(bad, {0, 0}, std::nullopt)) << bad;
  }
  auto move = kwin::move_script(uuid, {10.4f, 20.6f}, PointF{640, 480});
  ASSERT_TRUE(move);
  EXPECT_NE(move->find("c.frameGeometry = {x: 10, y: 21, width: 640, height: 480}"), std::string::npos);
  const auto ids = kwin::uuids_of_list(R"([{"id":"11259375","uuid":"{0a1b2c3d-4e5f-6789-abcd-ef0123456789}"},
                                           {"id":"5","uuid":"not a uuid"}, {"id":"x","uuid":"{0a1b2c3d-4e5f-6789-abcd-ef0123456789}"}])");
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids.begin()->first, kProvidedWindowTag | 11259375u);
  EXPECT_EQ(ids.begin()->second, uuid);
}

}  // namespace
}  // namespace zeppik

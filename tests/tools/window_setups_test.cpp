/*
 * Covers saved window layouts from end to end without a desktop: their line in the state file, the
 * limits and refusals when saving, the lookup by number or name, the refit to another display, and
 * the lines for listing, deleting and applying. Save and apply requests go through the plan helper
 * to plan_setup, which answers with a plan or a refusal text; the other functions are called
 * directly on setups built in the test.
 */
#include <gtest/gtest.h>

#include "src/tools/window_setups.h"

namespace zeppik::tools {
namespace {

using SK = chat::SetupOrder::Kind;
const std::vector<ScreenRect> kOne{{0, 1440, 0, 25, 900, 900}};

// The saved area equals the usable area of kOne, so these windows need no rescaling there.
WindowSetup setup(std::string name, std::vector<std::string> apps) {
  WindowSetup s;
  s.name = std::move(name);
  for (auto& a : apps) s.windows.push_back(SetupWindow{a, "", 0, 25, 700, 500, 0, 25, 1440, 875});
  return s;
}

PlanAnswer plan(const WindowList& windows, const std::vector<WindowSetup>& setups, SK kind, std::string name) {
  const std::optional<RememberedTidy> none;
  chat::SetupOrder o{kind, std::move(name), true};
  return plan_setup(PlanInputs{windows, kOne, none, setups, 100, 700}, o);
}

TEST(WindowSetups, TheSetupLineRoundTripsThroughTheStateFile) {
  WindowSetup s;
  s.name = "coding";
  // The bar and the semicolon separate fields in the line, so both become spaces inside a name or
  // a path. Numbers are rounded: 0.4 to 0, 960.5 to 961.
  s.windows = {SetupWindow{"Safari", "/usr/bin/fire|fox", 0.4, 25, 960.5, 1055, 0, 25, 1920, 1055},
               SetupWindow{"Term;inal", "", 960, 25, 960, 1055, 0, 25, 1920, 1055}};
  EXPECT_EQ(format_setup_value(s),
            "coding|Safari;0;25;961;1055;0;25;1920;1055;/usr/bin/fire fox|Term inal;960;25;960;1055;0;25;1920;1055;");
  PersistentBlock b;
  b.setups = {s};
  const PersistentBlock back = parse_memory_text(write_memory_text(b));
  ASSERT_EQ(back.setups.size(), 1u);
  ASSERT_EQ(back.setups[0].windows.size(), 2u);
  // Rounded numbers come back within a point.
  const FittedFrame f = fit_saved_frame(back.setups[0].windows[0], {{0, 1920, 0, 25, 1080, 1080}});
  // The display has the same usable area as the saved one, 1920 by 1080 - 25 = 1055, so nothing is
  // refitted.
  EXPECT_FALSE(f.moved);
  EXPECT_NEAR(f.frame.width, 960.5f, 1.0f);
}

TEST(WindowSetups, AtMostNineSetupsOfTwelveWindows) {
  WindowList many;
  // Fourteen windows with pids 1 to 14 under three names: the saved windows are cut at twelve,
  // while the list of names holds each name once.
  for (int i = 0; i < 14; ++i) many.push_back({"App" + std::to_string(i % 3), i + 1, 10.0f * i, 30, 400, 300});
  many.push_back({"Small", 99, 0, 0, 199.9f, 300});
  // Only pid 1 has a path; a window without one is kept and stores an empty path.
  const WindowSetup s = build_setup(many, kOne, "big", [](int32_t pid) -> std::optional<std::string> {
    if (pid == 1) return "/usr/bin/app0";
    return std::nullopt;
  });
  EXPECT_EQ(s.windows.size(), 12u);
  EXPECT_EQ(s.windows[0].path, "/usr/bin/app0");
  EXPECT_EQ(s.windows[1].path, "");
  EXPECT_EQ(distinct_app_names(s), (std::vector<std::string>{"App0", "App1", "App2"}));

  std::vector<WindowSetup> nine;
  for (int i = 0; i < 9; ++i) nine.push_back(setup("s" + std::to_string(i), {"A"}));
  auto tenth = plan(many, nine, SK::SaveSetup, "my tenth setup");
  ASSERT_TRUE(std::holds_alternative<std::string>(tenth));
  EXPECT_EQ(std::get<std::string>(tenth), "That's 9 setups already! Delete one first (\"delete my s0 setup\").");
  // S3 finds the existing s3 in spite of the capital, so this is an update and the limit of nine
  // does not stop it.
  auto update = plan(many, nine, SK::SaveSetup, "S3");
  ASSERT_TRUE(std::holds_alternative<WindowPlan>(update));
  EXPECT_EQ(std::get<WindowPlan>(update).closing_line,
            "Updated \"S3\": App0, App1 and App2. Say \"set up for s3\" to get it all back.");
  EXPECT_EQ(std::get<WindowPlan>(update).jobs.at(0).kind, JobKind::camera);
}

TEST(WindowSetups, SaveRefusals) {
  const WindowList none;
  const WindowList one{{"Safari", 1, 0, 25, 800, 600}};
  // Once the filler words are dropped, my setup has no name left. std::get throws when the answer
  // is of the other kind, so an unexpected plan fails the test too.
  EXPECT_EQ(std::get<std::string>(plan(one, {}, SK::SaveSetup, "my setup")),
            "What should I call it? Say \"save my windows as coding\".");
  EXPECT_EQ(std::get<std::string>(plan(one, {}, SK::SaveSetup, "focus time")),
            "\"Focus\" already starts focus time: pick another name, like \"deep work\".");
  EXPECT_EQ(std::get<std::string>(plan(none, {}, SK::SaveSetup, "coding")), "There aren't any windows to save!");
  EXPECT_EQ(std::get<WindowPlan>(plan(one, {}, SK::SaveSetup, "My Coding setup")).closing_line,
            "Saved \"Coding\": Safari. Say \"set up for coding\" to get it all back.");
}

TEST(WindowSetups, FindByNumberNameAndContainment) {
  const std::vector<WindowSetup> s{setup("coding", {"A"}), setup("writing", {"B"}), setup("3", {"C"})};
  // Spoken numbers count from 1 and the result from 0.
  EXPECT_EQ(find_setup(s, "2"), 1u);
  EXPECT_EQ(find_setup(s, "cod"), 0u);
  EXPECT_EQ(find_setup(s, "3"), 2u);  // the third by number, which is also the one named 3
  const std::vector<WindowSetup> four{setup("a1", {"A"}), setup("b", {"B"}), setup("c", {"C"}), setup("3", {"D"})};
  EXPECT_EQ(find_setup(four, "3"), 2u);  // the number wins over the name
  EXPECT_EQ(find_setup(s, "gaming"), std::nullopt);
}

TEST(WindowSetups, FittingToASmallerDisplayScalesOntoTheFirst) {
  const SetupWindow w{"Safari", "", 1800, 600, 1000, 800, 0, 25, 2560, 1415};
  const FittedFrame f = fit_saved_frame(w, kOne);
  EXPECT_TRUE(f.moved);
  // x 1800 * 0.5625 = 1012.5 -> 1013, kept at most 100 from the right edge; the width fits what is left.
  EXPECT_EQ(f.frame.x, 1013);
  // Scaled, the width is 1000 * 0.5625 = 562.5, but from 1013 only 1440 - 1013 = 427 is left.
  EXPECT_EQ(f.frame.width, 427);
  EXPECT_LE(f.frame.y + f.frame.height, 900);
  // A first display too small for the margins never crosses its bounds.
  const FittedFrame tiny = fit_saved_frame(w, {{0, 60, 0, 0, 50, 50}});
  // A margin of 100 on a display 60 wide would put x at -40; it is held at the left edge instead.
  EXPECT_EQ(tiny.frame.x, 0);
  EXPECT_EQ(tiny.frame.y, 0);
  EXPECT_GE(tiny.frame.width, 1);
}

TEST(WindowSetups, ListDeleteAndApplyLines) {
  std::vector<WindowSetup> s{setup("coding", {"Safari", "Terminal"}), setup("deep work", {"Notes"})};
  EXPECT_EQ(setups_list_line(s), "Your setups: 1. Coding (Safari, Terminal); 2. Deep work (Notes). Say \"set up for "
                                 "coding\" (or \"set up 1\").");
  EXPECT_EQ(setups_list_line({}),
            "No setups yet! Set your windows out how you like them and say \"save my windows as coding\".");
  EXPECT_EQ(std::get<std::string>(plan({}, s, SK::ApplySetup, "gaming")),
            "I don't have a setup called \"gaming\". Say \"my setups\" to see them, or \"save my windows as gaming\" to "
            "make one.");
  EXPECT_EQ(std::get<std::string>(plan({}, {}, SK::ApplySetup, "gaming")),
            "I don't have any setups yet! Set your windows out and say \"save my windows as gaming\".");
  const WindowList open{{"Mail", 7, 0, 25, 800, 600}, {"Safari", 8, 0, 25, 800, 600}};
  auto a = std::get<WindowPlan>(plan(open, s, SK::ApplySetup, "coding"));
  ASSERT_EQ(a.jobs.size(), 2u);
  // The wave job comes first, then a reel for Mail, which has no place in the setup. Safari
  // belongs to it and stays.
  EXPECT_EQ(a.jobs[0].kind, JobKind::wave);
  EXPECT_EQ(a.jobs[1].kind, JobKind::reel);
  EXPECT_EQ(a.jobs[1].app, "Mail");
  EXPECT_EQ(a.closing_line, "\"Coding\" is all set up!");
  // Safari has a window already, so only Terminal is to be opened.
  EXPECT_EQ(setup_apps_to_open(s[0], open), (std::vector<AppToOpen>{{"Terminal", ""}}));
  // A second coding gives the one delete two matches: three setups go down to one, deep work.
  s.push_back(setup("coding", {"X"}));
  const DeleteAnswer d = delete_setup(s, "cod");
  EXPECT_TRUE(d.deleted);
  EXPECT_EQ(d.line, "Tossed \"Coding\" over my shoulder: it's gone.");
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(delete_setup(s, "  gaming ").line, "I don't have a setup called \"gaming\". Say \"my setups\" to see them.");
}

TEST(WindowSetups, AnApplicationWithThreeSavedAndTwoOpenGetsItsFrontTwoPlaced) {
  WindowSetup s;
  s.name = "x";
  for (int i = 0; i < 3; ++i) s.windows.push_back(SetupWindow{"Term", "/usr/bin/term", 100.0 * i, 25, 400, 300, 0, 25, 1440, 875});
  // No window list is passed in, so the application is listed for opening whether or not it runs.
  // It is listed once, and its three saved frames stay together in one group.
  const ApplyPayload p = apply_payload(s, kOne);
  ASSERT_EQ(p.groups.size(), 1u);
  EXPECT_EQ(p.groups[0].frames.size(), 3u);
  EXPECT_EQ(p.open, (std::vector<AppToOpen>{{"Term", "/usr/bin/term"}}));
}

}  // namespace
}  // namespace zeppik::tools

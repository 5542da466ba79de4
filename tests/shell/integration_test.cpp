/*
 * Checks three small decisions as plain functions, without a window: whether a pass ends in
 * closing, whether an autosave is due, and how pasted line ends are rewritten. Time is passed in,
 * so no test waits.
 */
#include "shell/integration.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zeppik {
namespace {

using Cmds = std::vector<std::pair<ViewportId, ViewportCommand>>;

TEST(CloseDecision, CancelCloseInTheSamePassKeepsTheProgramRunning) {
  const ViewportId bubble = viewport_id("bubble");
  struct Case {
    bool asked;
    Cmds cmds;
    bool closes;
  } cases[] = {
      {false, {}, false},
      {true, {}, true},
      {true, {{kRootViewportId, ViewportCommand::cancel_close()}}, false},
      {true, {{bubble, ViewportCommand::cancel_close()}}, true},  // a cancel sent elsewhere does not count
      {true, {{kRootViewportId, ViewportCommand::focus()}}, true},
      {false, {{kRootViewportId, ViewportCommand::cancel_close()}}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(root_closes_after_pass(c.asked, c.cmds), c.closes);
}

TEST(AutoSave, TheMarkMovesOnceAfterTheInterval) {
  using namespace std::chrono_literals;
  const Instant t0 = Instant{} + 10s;
  Instant mark = t0;
  // Exactly 30 s elapsed is not yet enough; the interval must be exceeded.
  EXPECT_FALSE(maybe_autosave(mark, t0 + 30s, 30));
  EXPECT_EQ(mark, t0);
  // The mark jumps to the current time, not to t0 + 30 s, so one second later nothing is due.
  EXPECT_TRUE(maybe_autosave(mark, t0 + 45s, 30));
  EXPECT_EQ(mark, t0 + 45s);
  EXPECT_FALSE(maybe_autosave(mark, t0 + 46s, 30));
  // 55 s have passed since the mark, yet a NaN interval is never due.
  EXPECT_FALSE(maybe_autosave(mark, t0 + 100s, std::nan("")));
}

TEST(Paste, CarriageReturnLineFeedPairsBecomeOneLineFeed) {
  EXPECT_EQ(normalize_pasted_text("a\r\nb"), "a\nb");
  // A lone carriage return, or one after the line feed, stays.
  EXPECT_EQ(normalize_pasted_text("a\rb\n\r"), "a\rb\n\r");
  EXPECT_EQ(normalize_pasted_text("\r\n\r\n"), "\n\n");
  EXPECT_EQ(normalize_pasted_text(""), "");
}

}  // namespace
}  // namespace zeppik

// A copied secret's clipboard for real, under a private Xvfb: what another program sees of it, read with xclip
// (skips without Xvfb or xclip).
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

#include "platform/process.h"
#include "platform/tools.h"
#include "platform/x11/x11_platform.h"
#include "support/xvfb.h"

namespace zeppik {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
// Registered during static initialisation, before the tests run. GoogleTest owns and deletes the
// environment; the pointer exists so that the call has somewhere to stand.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

class SecretClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here keeps the test body from running, so the bodies may use platform without
    // checking it for null.
    if (Xvfb::display_.empty()) GTEST_SKIP() << "no Xvfb";
    if (!find_program("xclip")) GTEST_SKIP() << "no xclip";
    platform = make_x11_platform_for(Xvfb::display_, 1);
  }
  // What another program reads of the clipboard as `target`; none when nothing answers.
  std::optional<std::string> read(const std::string& target) {
    // A separate xclip process is a separate X client, so the text really crosses the server. This
    // thread blocks until xclip ends, so the platform has to answer the request without being
    // called by the test. A failed start, a timeout and a non-zero exit all come back as nullopt.
    ToolRequest t;
    t.argv = {"xclip", "-display", Xvfb::display_, "-selection", "clipboard", "-t", target, "-o"};
    t.time_limit = std::chrono::seconds(5);
    auto r = run_tool_process(t);
    if (!r || !r->success()) return std::nullopt;
    return r->out;
  }
  std::vector<std::string> targets() {
    std::vector<std::string> out;
    auto text = read("TARGETS");
    if (!text) return out;
    std::size_t at = 0;
    // Empty lines are skipped. A last line without a newline is still taken: end becomes the size,
    // and at then passes it and ends the loop.
    while (at < text->size()) {
      std::size_t end = text->find('\n', at);
      if (end == std::string::npos) end = text->size();
      if (end > at) out.push_back(text->substr(at, end - at));
      at = end + 1;
    }
    return out;
  }
  std::unique_ptr<Platform> platform;
};

bool has(const std::vector<std::string>& list, const char* name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

TEST_F(SecretClipboard, TheTextGoesWithTheMarkForClipboardManagersUntilWithdrawn) {
  ASSERT_TRUE(platform->offer_secret_clipboard("naïve secret 42"));
  const auto list = targets();
  for (const char* t : {"TARGETS", "UTF8_STRING", "TEXT", "STRING", "x-kde-passwordManagerHint"})
    EXPECT_TRUE(has(list, t)) << t;
  EXPECT_EQ(read("x-kde-passwordManagerHint"), std::optional<std::string>("secret"));
  EXPECT_EQ(read("UTF8_STRING"), std::optional<std::string>("naïve secret 42"));
  EXPECT_EQ(read("TEXT"), std::optional<std::string>("naïve secret 42"));
  // The ï is the single byte EF in Latin-1 but two bytes, C3 AF, in UTF-8, so this fails if the
  // UTF-8 text is handed out unconverted. The escape stops before the v, which is no hex digit.
  EXPECT_EQ(read("STRING"), std::optional<std::string>("na\xefve secret 42")) << "ISO Latin-1";
  EXPECT_EQ(read("image/png"), std::nullopt) << "other targets are refused";

  EXPECT_TRUE(platform->withdraw_secret_clipboard());
  EXPECT_EQ(read("UTF8_STRING"), std::nullopt) << "the clipboard is empty after the clear";
  EXPECT_FALSE(platform->withdraw_secret_clipboard()) << "nothing left to withdraw";

  // A text beyond Latin-1 has no STRING form; a new offer replaces the old secret.
  ASSERT_TRUE(platform->offer_secret_clipboard("first"));
  ASSERT_TRUE(platform->offer_secret_clipboard("пароль"));
  EXPECT_FALSE(has(targets(), "STRING"));
  EXPECT_EQ(read("UTF8_STRING"), std::optional<std::string>("пароль"));
  EXPECT_EQ(read("x-kde-passwordManagerHint"), std::optional<std::string>("secret"));
  EXPECT_TRUE(platform->withdraw_secret_clipboard());
}

TEST_F(SecretClipboard, WhatAnotherProgramCopiedAfterwardsStays) {
  ASSERT_TRUE(platform->offer_secret_clipboard("hunter2"));
  // A connection of the test's own, used to watch who owns the clipboard. The owner is noted
  // before xclip starts, so that a change of window shows the takeover.
  Display* d = XOpenDisplay(Xvfb::display_.c_str());
  ASSERT_TRUE(d);
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  const Window ours = XGetSelectionOwner(d, clipboard);
  ASSERT_NE(ours, 0u);
  // xclip takes the clipboard and serves one reading of it, then ends.
  std::optional<Result<ProcessOutput>> copied;
  // With -quiet xclip stays in the foreground until its one reading is served, so the call would
  // block this thread. The jthread joins on destruction, which covers an early return from a
  // failed assertion, and copied is declared before it so that it outlives the thread.
  std::jthread other([&] {
    ToolRequest t;
    t.argv = {"xclip", "-display", Xvfb::display_, "-quiet", "-loops", "1", "-selection", "clipboard", "-i"};
    t.stdin_text = "my own text";
    t.time_limit = std::chrono::seconds(20);
    copied = run_tool_process(t);
  });
  // Waits about five seconds at most, 500 rounds of 10 ms. Withdrawing before the owner has
  // changed would test the wrong case.
  for (int i = 0; i < 500 && XGetSelectionOwner(d, clipboard) == ours; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_NE(XGetSelectionOwner(d, clipboard), ours) << "xclip did not take the clipboard";
  EXPECT_FALSE(platform->withdraw_secret_clipboard()) << "another program's copy is not cleared";
  // This is the single reading xclip waits for; once served it can end, and the join below
  // returns.
  EXPECT_EQ(read("UTF8_STRING"), std::optional<std::string>("my own text"));
  // The other thread writes copied, so it may be looked at only after the join.
  other.join();
  XCloseDisplay(d);
  ASSERT_TRUE(copied && *copied);
  EXPECT_TRUE((*copied)->success());
}

TEST(SecretClipboardAnswers, RefusedWithoutADisplayOrForEmptyAndHugeTexts) {
  // Making a platform for a display that cannot be opened still gives an object; the calls on it
  // answer false.
  auto none = make_x11_platform_for(":9999", 1);
  EXPECT_FALSE(none->offer_secret_clipboard("hunter2"));
  EXPECT_FALSE(none->withdraw_secret_clipboard());
  // This test does not use the fixture, so it checks for the display itself. The answers above
  // need none.
  if (Xvfb::display_.empty()) return;
  auto p = make_x11_platform_for(Xvfb::display_, 1);
  EXPECT_FALSE(p->offer_secret_clipboard(""));
  // 70 * 1024 is 71680 bytes, over the size the platform accepts.
  EXPECT_FALSE(p->offer_secret_clipboard(std::string(70 * 1024, 'k')));
}

}  // namespace
}  // namespace zeppik

// Website sign-in's worker through the scripted desktop: which window counts as the browser, the site test before
// anything is filled, the form search, the user-name-first pages, the watch for the page moving on, and the keys
// typed into the browser's window where it shows no page tree, stopping when the focus moves.
#include "src/vault/signin_worker.h"

#include <gtest/gtest.h>

#include "fakes/fake_platform.h"

namespace zeppik::vault {
namespace {

// These tests run the sign-in worker against a fake platform: the fake holds the focused window
// and a page per process, and records the addresses opened, fields filled, buttons pressed and
// keys typed. A test sets up that state, runs one sign-in to its end, then checks both the outcome
// code and the records, since a right code with a stray fill or key would still be wrong. Pages
// change through on_press, and the focus moves after a set number of keys, so the order of events
// doesn't hang on timing.
constexpr int32_t kBrowserPid = 4242;
constexpr uint64_t kBrowserWindow = 77;

WebField text_field(std::string label, bool secure = false, std::string frame = "") {
  return WebField{false, std::move(label), secure, std::move(frame)};
}
WebField button(std::string label, std::string frame = "") { return WebField{true, std::move(label), false, frame}; }

// Fields without a frame of their own get the page's address, which makes them part of the page
// itself for the site test. The loop has to run before the address is moved into the result.
WebPage page(std::string address, std::vector<WebField> fields) {
  for (auto& f : fields)
    if (f.frame_address.empty()) f.frame_address = address;
  return WebPage{std::move(address), std::move(fields)};
}

// owner_name takes its copy first, because the last assignment moves wm_class away.
WindowInfo window(std::string wm_class, int32_t pid, uint64_t id) {
  WindowInfo w;
  w.owner_name = wm_class;
  w.owner_pid = pid;
  w.window_id = id;
  w.wm_class = std::move(wm_class);
  return w;
}

// Short limits keep the failing cases quick, as those run until a limit ends them. no_tree and
// wrong_site stay below page, so a missing tree or a foreign site is settled before the wait for a
// form runs out.
SignInTimes quick() {
  SignInTimes t;
  t.settle = 0;
  t.find_browser = 0.2;
  t.poll = 0.005;
  t.page = 0.3;
  t.wrong_site = 0.1;
  t.no_tree = 0.05;
  t.password_page = 0.2;
  t.watch = 0.1;
  t.watch_step = 0.005;
  t.before_press = 0;
  t.before_typing = 0;
  return t;
}

// A desk starts with a browser focused and no page tree for it. A test that wants a form must add
// a page under kBrowserPid, and one that adds none gets the typing path.
struct Desk {
  fakes::FakePlatform fake;
  std::atomic<bool> cancel{false};
  Desk() { fake.focused = window("Chromium", kBrowserPid, kBrowserWindow); }
  uint8_t sign_in(std::string address = "https://www.bank.example/login", std::string user = "ann",
                  std::string password = "s3cret!") {
    return run_website_sign_in(fake, SignInRequest{address, "www.bank.example", SecretText(user), SecretText(password)},
                               cancel, quick());
  }
  // Gives nullopt for a field that was not filled, which differs from one filled with empty text.
  // Fields are keyed by process and index, not by page.
  std::optional<std::string> filled(std::size_t at) const {
    auto it = fake.filled.find({kBrowserPid, at});
    return it == fake.filled.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
};

TEST(SignInWorker, FillsTheFormPressesSignInAndSeesThePageMoveOn) {
  Desk d;
  d.fake.web_pages[kBrowserPid] = page("https://bank.example/login?next=%2F",
                                       {text_field("search the site"), text_field("email"),
                                        text_field("password", true), button("forgot password?"), button("sign in")});
  // The new page has no password field, which lets the worker tell that the sign-in went through.
  d.fake.on_press = [](fakes::FakePlatform& f, int32_t pid, std::size_t) {
    f.web_pages[pid] = page("https://bank.example/accounts", {button("sign out")});
  };
  EXPECT_EQ(d.sign_in(), kSignedIn);
  EXPECT_EQ(d.fake.opened, std::vector<std::string>{"https://www.bank.example/login"}) << "only the address goes out";
  EXPECT_EQ(d.filled(1), "ann") << "the field before the password, not the search box";
  EXPECT_EQ(d.filled(2), "s3cret!");
  EXPECT_FALSE(d.filled(0));
  ASSERT_EQ(d.fake.web_presses.size(), 1u);
  EXPECT_EQ(d.fake.web_presses[0].second, 4u) << "sign in, not the forgotten-password button";
  EXPECT_TRUE(d.fake.typed.empty()) << "nothing typed as keys when the tree shows the form";
}

TEST(SignInWorker, FieldsThatTakeTypedTextOnlyAreFocusedAndTypedInto) {
  // Chromium's fields can't be set through the tree: each is focused, its text selected and the login typed.
  Desk d;
  d.fake.web_pages[kBrowserPid] =
      page("https://www.bank.example/login", {text_field("email"), text_field("password", true), button("sign in")});
  d.fake.typed_only_fields = {{kBrowserPid, 0}, {kBrowserPid, 1}};
  d.fake.on_press = [](fakes::FakePlatform& f, int32_t pid, std::size_t) {
    f.web_pages[pid] = page("https://www.bank.example/home", {});
  };
  EXPECT_EQ(d.sign_in(), kSignedIn);
  ASSERT_EQ(d.fake.typed.size(), 2u);
  // "^A" is the recorded select-all, so typing replaces what the field held before.
  EXPECT_EQ(d.fake.typed[0], std::make_pair(kBrowserWindow, std::string("^Aann")));
  EXPECT_EQ(d.fake.typed[1], std::make_pair(kBrowserWindow, std::string("^As3cret!")));
  EXPECT_EQ(d.fake.focused_field, std::make_pair(kBrowserPid, std::size_t{1}));

  Desk moved;  // the user clicks away while the user name is typed: the password is never typed
  moved.fake.web_pages[kBrowserPid] =
      page("https://www.bank.example/login", {text_field("email"), text_field("password", true), button("sign in")});
  moved.fake.typed_only_fields = d.fake.typed_only_fields;
  // Select-all counts as one key and the "a" of "ann" as the second, so the record ends at "^Aa".
  moved.fake.focus_after_keys = std::make_pair(std::size_t{2}, window("XTerm", 99, 5));
  EXPECT_EQ(moved.sign_in(), kSignInFocusMoved);
  ASSERT_EQ(moved.fake.typed.size(), 1u);
  EXPECT_EQ(moved.fake.typed[0].second, "^Aa");
  EXPECT_TRUE(moved.fake.web_presses.empty());
}

TEST(SignInWorker, ThePageTellsHowTheSignInEnded) {
  struct Case {
    const char* what;
    std::vector<WebField> fields;
    bool moves_on;
    std::set<std::size_t> refusing;
    uint8_t outcome;
    bool password_filled;
  };
  // None of these pages changes after a press. Without a usable button the form is still filled,
  // and "create account" must not be taken for one.
  const std::vector<Case> cases = {
      {"still asking after the press", {text_field("user"), text_field("pass", true), button("log in")}, false, {},
       kSignInStillAsking, true},
      {"no button to press", {text_field("user"), text_field("pass", true), button("create account")}, false, {},
       kSignInNoButton, true},
      {"a password box that refuses the text", {text_field("user"), text_field("pass", true), button("log in")},
       false, {1}, kSignInNoForm, false},
      {"no sign-in fields at all", {text_field("comment"), button("send")}, false, {}, kSignInNoForm, false},
  };
  for (const auto& c : cases) {
    Desk d;
    d.fake.web_pages[kBrowserPid] = page("https://www.bank.example/login", c.fields);
    for (auto at : c.refusing) d.fake.refusing_fields.insert({kBrowserPid, at});
    EXPECT_EQ(d.sign_in(), c.outcome) << c.what;
    // Index 1 is the password box in the first three cases and the "send" button in the last,
    // where it must stay empty.
    EXPECT_EQ(d.filled(1).has_value(), c.password_filled) << c.what;
  }
}

// The first address merely begins with the bank's name and the second ends with its letters
// without a dot before them, so a plain prefix or suffix comparison would let one of them through.
// A foreign frame and a blank page give kSignInNoForm instead, because the page itself isn't on a
// wrong site.
TEST(SignInWorker, NothingIsFilledOnAnotherSite) {
  // The browser shows another site, or the form sits in another site's inner frame.
  const std::vector<std::pair<WebPage, uint8_t>> cases = {
      {page("https://bank.example.evil.test/login", {text_field("email"), text_field("password", true),
                                                      button("sign in")}),
       kSignInWrongSite},
      {page("https://notbank.example/login", {text_field("email"), text_field("password", true), button("sign in")}),
       kSignInWrongSite},
      {page("https://www.bank.example/", {text_field("email", false, "https://ads.example/frame"),
                                          text_field("password", true, "https://ads.example/frame"),
                                          button("sign in", "https://ads.example/frame")}),
       kSignInNoForm},
      {page("about:blank", {text_field("email"), text_field("password", true)}), kSignInNoForm},
  };
  for (const auto& [p, outcome] : cases) {
    Desk d;
    d.fake.web_pages[kBrowserPid] = p;
    EXPECT_EQ(d.sign_in(), outcome) << p.address;
    EXPECT_TRUE(d.fake.filled.empty()) << p.address;
    EXPECT_TRUE(d.fake.web_presses.empty()) << p.address;
    EXPECT_TRUE(d.fake.typed.empty()) << p.address;
  }
}

TEST(SignInWorker, AUserNameFirstPageLeadsToThePasswordPage) {
  Desk d;
  d.fake.web_pages[kBrowserPid] = page("https://accounts.bank.example/identifier", {text_field("email or phone"),
                                                                                    button("next")});
  d.fake.on_press = [](fakes::FakePlatform& f, int32_t pid, std::size_t) {
    // The press is already recorded when on_press runs, so a size of 1 means the first "next".
    if (f.web_presses.size() == 1)
      f.web_pages[pid] = page("https://accounts.bank.example/password",
                              {text_field("enter your password", true), button("next")});
    else
      f.web_pages[pid] = page("https://www.bank.example/home", {});
  };
  EXPECT_EQ(d.sign_in(), kSignedIn);
  // Both pages have their field at index 0 in the same process, so the password has replaced the
  // user name in the record.
  EXPECT_EQ(d.filled(0), "s3cret!") << "the password page's one field";
  EXPECT_EQ(d.fake.web_presses.size(), 2u);

  Desk nameless;  // a user-name page, but the login has no user name
  nameless.fake.web_pages[kBrowserPid] = page("https://www.bank.example/identifier", {text_field("email"), button("next")});
  EXPECT_EQ(nameless.sign_in("https://www.bank.example/login", ""), kSignInNoForm);
  EXPECT_TRUE(nameless.fake.filled.empty());
}

TEST(SignInWorker, ABrowserIsTheFocusedWindowOfABrowsersClass) {
  EXPECT_TRUE(is_browser_window_class("Chromium"));
  EXPECT_TRUE(is_browser_window_class("firefox-esr"));
  EXPECT_TRUE(is_browser_window_class("Google-chrome"));
  EXPECT_FALSE(is_browser_window_class("XTerm"));
  EXPECT_FALSE(is_browser_window_class(""));

  Desk no_focus;
  no_focus.fake.focused.reset();
  EXPECT_EQ(no_focus.sign_in(), kSignInNoBrowser);
  Desk terminal;
  terminal.fake.focused = window("XTerm", 99, 5);
  // The terminal's process offers a matching form, so the window class alone has to rule it out.
  terminal.fake.web_pages[99] = page("https://www.bank.example/login", {text_field("email"), text_field("pw", true)});
  EXPECT_EQ(terminal.sign_in(), kSignInNoBrowser);
  EXPECT_TRUE(terminal.fake.filled.empty());
  Desk refused;
  refused.fake.open_answer = err("no handler");
  EXPECT_EQ(refused.sign_in(), kSignInNoBrowser);
}

TEST(SignInWorker, WithoutAPageTreeItTypesIntoTheBrowserWindowWhileItKeepsTheFocus) {
  Desk d;  // the browser publishes no tree
  EXPECT_EQ(d.sign_in(), kSignInTyped);
  ASSERT_EQ(d.fake.typed.size(), 1u);
  EXPECT_EQ(d.fake.typed[0].first, kBrowserWindow);
  // Tab moves from the user name to the password, and no Enter follows. The outcome is therefore
  // kSignInTyped, not kSignedIn: the user still has to send the form.
  EXPECT_EQ(d.fake.typed[0].second, "ann\ts3cret!");

  Desk moved;  // the user clicks into another window after two keys
  moved.fake.focus_after_keys = std::make_pair(std::size_t{2}, window("XTerm", 99, 5));
  EXPECT_EQ(moved.sign_in(), kSignInFocusMoved);
  ASSERT_EQ(moved.fake.typed.size(), 1u);
  EXPECT_EQ(moved.fake.typed[0].second, "an") << "not one key after the focus moved";

  Desk loading;  // the browser is on the bus but never shows its page: nothing is typed blind into it
  // An empty page differs from no page: the tree exists, so the worker waits for a form and then
  // gives up without falling back to keys.
  loading.fake.web_pages[kBrowserPid] = WebPage{};
  EXPECT_EQ(loading.sign_in(), kSignInNoForm);
  EXPECT_TRUE(loading.fake.typed.empty());

  Desk bus;  // no accessibility bus at all, and no key typing either
  bus.fake.page_trouble = "no accessibility bus";
  // With the keys out of reach as well, the outcome is kSignInNoTree instead of kSignInTyped.
  bus.fake.typing_trouble = "no key typing";
  EXPECT_EQ(bus.sign_in(), kSignInNoTree);

  Desk nameless;  // no user name: the password alone, no Tab before it
  EXPECT_EQ(nameless.sign_in("https://www.bank.example/login", ""), kSignInTyped);
  EXPECT_EQ(nameless.fake.typed.at(0).second, "s3cret!");
}

TEST(SignInWorker, AStoppedSignInOpensNothingMore) {
  Desk d;
  d.cancel = true;
  EXPECT_EQ(d.sign_in(), kSignInStopped);
  EXPECT_TRUE(d.fake.opened.empty());

  Desk later;  // stopped while the page is awaited
  // A page with only a comment box keeps the worker looking for a form, which gives the stop
  // something to interrupt.
  later.fake.web_pages[kBrowserPid] = page("https://www.bank.example/login", {text_field("comment")});
  // Three reads prove the worker is inside its wait before cancel is set. The sign-in must read
  // the page at least that often, or the join below would not return.
  std::thread stopper([&] {
    while (later.fake.page_reads < 3) std::this_thread::yield();
    later.cancel = true;
  });
  EXPECT_EQ(later.sign_in(), kSignInStopped);
  stopper.join();
  EXPECT_TRUE(later.fake.filled.empty());
}

}  // namespace
}  // namespace zeppik::vault

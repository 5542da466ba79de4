// Website sign-in against real programs under a private Xvfb with openbox and an accessibility bus (run by
// signin_session.sh on a private session bus; without ZEPPIK_A11Y_SESSION the tests skip): a small GTK sign-in
// form of the tests' own, read, filled and pressed through its accessibility tree, and, with its tree off, typed
// into as keys until the focus moves; and a real browser signed in to a local https site whose post shows what the
// page received.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/process.h"
#include "platform/x11/x11_platform.h"
#include "src/vault/signin_worker.h"
#include "support/window_manager.h"
#include "support/xvfb.h"

namespace zeppik::vault {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);
namespace fs = std::filesystem;

std::string read_all(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void write_script(const std::string& body) {
  const char* path = std::getenv("ZEPPIK_SIGNIN_BROWSER_SCRIPT");
  ASSERT_TRUE(path);
  {
    std::ofstream f(path, std::ios::trunc);
    f << "#!/bin/sh\n" << body << "\n";
  }
  fs::permissions(path, fs::perms::owner_all);
}

// Runs a program to its end (a minute at most); its exit code, -1 when it could not start.
int run_tool_line(const std::vector<std::string>& argv) {
  auto child = ChildProcess::spawn(argv);
  if (!child) return -1;
  return child->wait(std::chrono::milliseconds(60000)).exit_code;
}

// Waits until `until` holds, checking every 50 ms for `seconds`.
template <typename Until>
bool wait_for(Until until, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 20); ++i) {
    if (until()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return until();
}

class RealSignIn : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("ZEPPIK_A11Y_SESSION")) GTEST_SKIP() << "no private accessibility bus";
    if (Xvfb::display_.empty()) GTEST_SKIP() << "no Xvfb";
    wm = std::make_unique<testing_support::Openbox>();
    platform = std::shared_ptr<Platform>(make_x11_platform_for(Xvfb::display_, ::getpid()));
    tmp = std::getenv("ZEPPIK_SIGNIN_TMP");
  }
  void TearDown() override {
    for (auto& p : programs)
      if (p.valid()) p.kill();
  }
  // Starts the GTK form with the given window class and waits for its window to have the focus.
  std::optional<WindowInfo> start_form(const std::string& results, const std::string& window_class, bool tree) {
    ChildProcess::SpawnOptions o;
    if (!tree) o.extra_env = {"GTK_A11Y=none", "NO_AT_BRIDGE=1"};
    auto child = ChildProcess::spawn(
        {"/usr/bin/python3", std::string(ZEPPIK_SIGNIN_FIXTURES) + "/login_window.py", results, window_class}, o);
    if (!child) return std::nullopt;
    const int32_t pid = child->pid();
    programs.push_back(std::move(*child));
    std::optional<WindowInfo> found;
    wait_for([&] {
      auto w = platform->focused_window();
      if (w && w->owner_pid == pid) found = w;
      return found.has_value();
    }, 15);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // let it publish its tree
    return found;
  }
  std::unique_ptr<testing_support::Openbox> wm;
  std::shared_ptr<Platform> platform;
  std::vector<ChildProcess> programs;
  fs::path tmp;
  std::atomic<bool> cancel{false};
};

TEST_F(RealSignIn, TheTreeOfAGtkFormIsReadFilledAndPressed) {
  const std::string results = tmp / "tree.txt";
  auto form = start_form(results, "login-window", true);
  ASSERT_TRUE(form) << "the form's window never had the focus";
  Result<WebPage> page = err("unread");
  ASSERT_TRUE(wait_for([&] { return (page = platform->read_web_page(form->owner_pid)).ok(); }, 10)) << page.error();
  ASSERT_EQ(page->fields.size(), 3u);
  EXPECT_EQ(page->fields[0], (WebField{false, "email", false, page->address}));
  EXPECT_EQ(page->fields[1], (WebField{false, "password", true, page->address}));
  EXPECT_EQ(page->fields[2], (WebField{true, "sign in", false, page->address}));

  ASSERT_TRUE(platform->fill_web_field(form->owner_pid, page->address, 0, "ann@bank.example").ok());
  auto filled = platform->fill_web_field(form->owner_pid, page->address, 1, "s3cret!é");
  ASSERT_TRUE(filled.ok()) << filled.error();
  EXPECT_EQ(platform->fill_web_field(form->owner_pid, page->address, 2, "x").error(), "the page changed")
      << "a button takes no text";
  EXPECT_EQ(platform->press_web_button(form->owner_pid, page->address, 0).error(), "the page changed")
      << "a text field is not pressed";
  ASSERT_TRUE(platform->press_web_button(form->owner_pid, page->address, 2).ok());
  EXPECT_TRUE(wait_for([&] { return read_all(results).find("pressed") != std::string::npos; }, 5));
  EXPECT_EQ(read_all(results), "user=ann@bank.example\npassword=s3cret!é\npressed\n");
  EXPECT_EQ(platform->read_web_page(::getpid()).error(), "no accessibility tree") << "never this program's own";
}

TEST_F(RealSignIn, WithoutATreeTheLoginIsTypedIntoTheBrowserWindow) {
  const std::string results = tmp / "typed.txt";
  write_script("exit 0");  // the "browser" is already up: the form below, named as a browser
  auto form = start_form(results, "firefox", false);
  ASSERT_TRUE(form);
  EXPECT_FALSE(platform->read_web_page(form->owner_pid).ok()) << "the form's tree is off";
  SignInTimes t;
  t.no_tree = 1.5;
  t.before_typing = 0.3;
  const uint8_t outcome = run_website_sign_in(
      *platform, SignInRequest{"https://www.bank.example/login", "www.bank.example", "ann", "s3cret!é"}, cancel, t);
  EXPECT_EQ(outcome, kSignInTyped);
  EXPECT_TRUE(wait_for([&] { return read_all(results).find("é") != std::string::npos; }, 5));
  EXPECT_EQ(read_all(results), "user=ann\npassword=s3cret!é\n");
}

TEST_F(RealSignIn, TypingStopsTheMomentTheFocusMoves) {
  const std::string first = tmp / "first.txt", second = tmp / "second.txt";
  auto a = start_form(first, "firefox", false);
  ASSERT_TRUE(a);
  auto b = start_form(second, "other", false);
  ASSERT_TRUE(b);
  ASSERT_EQ(run_tool_line({"xdotool", "windowactivate", "--sync", std::to_string(a->window_id)}), 0);
  ASSERT_TRUE(wait_for([&] { auto w = platform->focused_window(); return w && w->window_id == a->window_id; }, 5));
  std::thread mover([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    run_tool_line({"xdotool", "windowactivate", std::to_string(b->window_id)});
  });
  const std::string long_text(400, 'k');
  auto typed = platform->type_into_window(a->window_id, {KeyStroke{KeyStroke::Kind::text, long_text}});
  mover.join();
  ASSERT_FALSE(typed.ok());
  EXPECT_EQ(typed.error(), "focus moved");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::string got = read_all(first);
  EXPECT_LT(got.size(), std::string("user=\npassword=\n").size() + long_text.size()) << "not all of it went in";
  EXPECT_EQ(read_all(second), "user=\npassword=\n") << "nothing went into the window the focus moved to";
}

// A real browser (ZEPPIK_SIGNIN_BROWSER) opened through xdg-open on a local https site.
TEST_F(RealSignIn, ALocalSiteInARealBrowserIsSignedIn) {
  const char* browser = std::getenv("ZEPPIK_SIGNIN_BROWSER");
  if (!browser || !*browser) GTEST_SKIP() << "no browser asked for";
  const fs::path cert = tmp / "cert.pem", key = tmp / "key.pem", results = tmp / "posted.txt",
                 port_file = tmp / "port.txt", pid_file = tmp / "browser.pid";
  ASSERT_EQ(run_tool_line({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                           "/CN=127.0.0.1", "-keyout", key.string(), "-out", cert.string()}),
            0);
  auto site = ChildProcess::spawn({"/usr/bin/python3", std::string(ZEPPIK_SIGNIN_FIXTURES) + "/login_site.py",
                                   cert.string(), key.string(), results.string(), port_file.string()});
  ASSERT_TRUE(site);
  programs.push_back(std::move(*site));
  ASSERT_TRUE(wait_for([&] { return !read_all(port_file).empty(); }, 10));
  const std::string address = "https://127.0.0.1:" + read_all(port_file) + "/login";
  const fs::path profile = tmp / "profile";
  std::string flags = "--no-first-run --disable-background-networking --disable-component-update --disable-sync "
                      "--force-renderer-accessibility --ignore-certificate-errors --disable-gpu "
                      "--password-store=basic --user-data-dir=" + profile.string();
  if (::geteuid() == 0) flags += " --no-sandbox";
  // Chromium publishes its tree when the desktop's assistive technologies are on, as this variable says.
  write_script("ACCESSIBILITY_ENABLED=1 GNOME_ACCESSIBILITY=1 " + std::string(browser) + " " + flags +
               " \"$1\" >/dev/null 2>&1 &\necho $! > " + pid_file.string() + "\nwait");
  SignInTimes t;
  t.find_browser = 40;  // a first start makes its profile
  t.page = 40;
  const uint8_t outcome =
      run_website_sign_in(*platform, SignInRequest{address, "127.0.0.1", "ann@bank.example", "s3cret!é"}, cancel, t);
  const std::string pid = read_all(pid_file);
  EXPECT_EQ(outcome, kSignedIn);
  EXPECT_EQ(read_all(results), "user=ann@bank.example\npassword=s3cret!é\n");
  testing_support::save_screen_png((fs::path(ZEPPIK_SHOT_DIR) / "signin_browser.png").string());
  if (!pid.empty()) run_tool_line({"kill", pid.substr(0, pid.find('\n'))});
}

}  // namespace
}  // namespace zeppik::vault

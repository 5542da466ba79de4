#include "src/vault/signin_worker.h"

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "platform/job_runner.h"
#include "src/vault/signin_checks.h"

namespace zeppik::vault {

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// A plain copy of a secret for one call into the desktop, zero-filled when it goes.
struct PlainCopy {
  std::string s;
  explicit PlainCopy(const SecretText& t) : s(t.view()) {}
  ~PlainCopy() { sodium_memzero(s.data(), s.size()); }
  PlainCopy(const PlainCopy&) = delete;
  PlainCopy& operator=(const PlainCopy&) = delete;
};

struct Browser {
  int32_t pid = 0;
  uint64_t window = 0;
};

// The page and the login form found on it.
struct FoundForm {
  WebPage page;
  LoginForm form;
};

class Run {
 public:
  Run(Platform& desk, SignInRequest& r, const std::atomic<bool>& cancel, const SignInTimes& t)
      : desk_(desk), r_(r), cancel_(cancel), t_(t) {}

  uint8_t go() {
    if (stopped()) return kSignInStopped;
    if (!desk_.open_path_or_url(r_.address)) return kSignInNoBrowser;
    if (!pause(t_.settle)) return kSignInStopped;
    auto browser = find_browser();
    if (!browser) return stopped() ? kSignInStopped : kSignInNoBrowser;
    browser_ = *browser;
    return fill();
  }

 private:
  bool stopped() const { return cancel_.load() || this_job_stop().stop_requested(); }
  // Sleeps; false when the sign-in was stopped meanwhile.
  bool pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return !stopped();
  }

  std::optional<Browser> find_browser() {
    const auto start = Clock::now();
    for (;;) {
      if (auto w = desk_.focused_window(); w && w->owner_pid > 0 && is_browser_window_class(w->wm_class))
        return Browser{w->owner_pid, w->window_id};
      if (since(start) > t_.find_browser || !pause(t_.poll)) return std::nullopt;
    }
  }

  bool on_site(const std::string& address) const {
    auto host = https_host_of(address);
    return host && host_matches_domain(r_.domain, *host);
  }

  // The form of a page on the login's site, the fields of other sites' frames blanked.
  LoginForm form_of(const WebPage& page) const {
    std::vector<FormElement> elements;
    for (const auto& f : page.fields) {
      FormElement e;
      e.kind = f.button ? FormElement::Kind::Button : FormElement::Kind::TextField;
      e.label = f.label;
      e.secure = f.secure;
      e.frame_address = f.frame_address;
      elements.push_back(std::move(e));
    }
    return find_sign_in_button(keep_same_site_elements(r_.domain, elements));
  }

  enum class Wait { found, stopped, wrong_site, no_form, no_tree };
  // Reads the page until the login's site shows a form that `wanted` accepts, the deadline passes (another site
  // showing for `wrong_site` seconds: wrong_site; else no_form), or, when `tree_may_be_missing`, the browser has
  // not been on the accessibility bus at all for `no_tree` seconds (a browser on the bus whose page is still
  // loading is waited for: keys are never typed into it blind).
  template <typename Wanted>
  Wait wait_for_form(double deadline, bool tree_may_be_missing, Wanted wanted, FoundForm& out) {
    const auto start = Clock::now();
    std::optional<Clock::time_point> wrong_since;
    bool ever_read = false;
    for (;;) {
      auto page = desk_.read_web_page(browser_.pid);
      if (page) {
        ever_read = true;
        if (on_site(page->address)) {
          LoginForm form = form_of(*page);
          if (wanted(form)) {
            out = FoundForm{std::move(*page), form};
            return Wait::found;
          }
          wrong_since.reset();
        } else if (page->address.rfind("http", 0) == 0) {
          if (!wrong_since) wrong_since = Clock::now();
          if (since(*wrong_since) > t_.wrong_site) return Wait::wrong_site;
        }
      } else if (page.error() == "no page") {
        ever_read = true;  // the browser publishes its tree; its page is still loading
      } else if (tree_may_be_missing && !ever_read && since(start) > t_.no_tree) {
        return Wait::no_tree;
      }
      if (since(start) > deadline) return wrong_since ? Wait::wrong_site : Wait::no_form;
      if (!pause(t_.poll)) return Wait::stopped;
    }
  }

  uint8_t fill() {
    FoundForm found;
    switch (wait_for_form(t_.page, true, [](const LoginForm& f) { return f.username || f.password; }, found)) {
      case Wait::stopped: return kSignInStopped;
      case Wait::wrong_site: return kSignInWrongSite;
      case Wait::no_form: return kSignInNoForm;
      case Wait::no_tree: return type_blind();
      case Wait::found: break;
    }
    if (!found.form.password) {
      // The user name first, on a page of its own.
      if (!found.form.username || !found.form.button || r_.username.empty()) return kSignInNoForm;
      if (stopped()) return kSignInStopped;
      switch (put_text(found.page.address, *found.form.username, r_.username)) {
        case Put::done: break;
        case Put::failed: return kSignInNoForm;
        case Put::focus_moved: return kSignInFocusMoved;
      }
      if (!pause(0.2)) return kSignInStopped;
      (void)desk_.press_web_button(browser_.pid, found.page.address, *found.form.button);
      FoundForm next;
      switch (wait_for_form(t_.password_page, false, [](const LoginForm& f) { return f.password.has_value(); },
                            next)) {
        case Wait::stopped: return kSignInStopped;
        case Wait::found: break;
        default: return kSignInNoForm;
      }
      found = std::move(next);
    }
    return fill_password(found);
  }

  enum class Put { done, failed, focus_moved };
  // The text into a field: set through the tree, or, where the browser takes typed text only, typed as keys into
  // the field once it holds the focus (what was in it selected first, so it is replaced).
  Put put_text(const std::string& address, std::size_t index, const SecretText& text) {
    PlainCopy plain(text);
    auto set = desk_.fill_web_field(browser_.pid, address, index, plain.s);
    if (set) return Put::done;
    if (set.error() != "typed text only") return Put::failed;
    if (!desk_.focus_web_field(browser_.pid, address, index)) return Put::failed;
    std::vector<KeyStroke> strokes{{KeyStroke::Kind::select_all, {}}, {KeyStroke::Kind::text, plain.s}};
    auto typed = desk_.type_into_window(browser_.window, strokes);
    sodium_memzero(strokes[1].text.data(), strokes[1].text.size());
    if (typed) return Put::done;
    return typed.error() == "focus moved" ? Put::focus_moved : Put::failed;
  }

  uint8_t fill_password(const FoundForm& found) {
    if (stopped()) return kSignInStopped;
    // The user may have gone elsewhere meanwhile.
    auto now = desk_.read_web_page(browser_.pid);
    if (!now || !on_site(now->address)) return kSignInWrongSite;
    const std::string& address = found.page.address;
    if (found.form.username && !r_.username.empty() &&
        put_text(address, *found.form.username, r_.username) == Put::focus_moved)
      return kSignInFocusMoved;
    if (stopped()) return kSignInStopped;
    switch (put_text(address, *found.form.password, r_.password)) {
      case Put::done: break;
      case Put::failed: return kSignInNoForm;
      case Put::focus_moved: return kSignInFocusMoved;
    }
    if (!found.form.button) return kSignInNoButton;
    if (!pause(t_.before_press)) return kSignInStopped;
    if (!desk_.press_web_button(browser_.pid, address, *found.form.button)) return kSignInNoButton;
    return watch(address);
  }

  uint8_t watch(const std::string& filled_address) {
    const auto start = Clock::now();
    while (since(start) < t_.watch) {
      if (!pause(t_.watch_step)) return kSignInStopped;
      auto page = desk_.read_web_page(browser_.pid);
      if (!page || page->address != filled_address) return kSignedIn;
      if (std::none_of(page->fields.begin(), page->fields.end(), [](const WebField& f) { return f.secure; }))
        return kSignedIn;
    }
    return kSignInStillAsking;
  }

  // No page tree: the user name, a Tab and the password as keys into the browser window, while it has the focus.
  uint8_t type_blind() {
    if (!pause(t_.before_typing)) return kSignInStopped;
    auto w = desk_.focused_window();
    if (!w || w->window_id != browser_.window) return kSignInFocusMoved;
    std::vector<KeyStroke> strokes;
    if (!r_.username.empty()) {
      strokes.push_back({KeyStroke::Kind::text, std::string(r_.username.view())});
      strokes.push_back({KeyStroke::Kind::tab, {}});
    }
    strokes.push_back({KeyStroke::Kind::text, std::string(r_.password.view())});
    auto typed = desk_.type_into_window(browser_.window, strokes);
    for (auto& s : strokes) sodium_memzero(s.text.data(), s.text.size());
    if (typed) return kSignInTyped;
    return typed.error() == "focus moved" ? kSignInFocusMoved : kSignInNoTree;
  }

  Platform& desk_;
  SignInRequest& r_;
  const std::atomic<bool>& cancel_;
  const SignInTimes& t_;
  Browser browser_;
};

}  // namespace

bool is_browser_window_class(std::string_view wm_class) {
  std::string c(wm_class);
  for (char& ch : c)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  static const char* const kBrowsers[] = {"chromium",       "chromium-browser", "google-chrome", "google-chrome-beta",
                                          "google-chrome-unstable", "firefox", "firefox-esr", "brave-browser",
                                          "vivaldi-stable", "microsoft-edge", "epiphany", "org.gnome.epiphany"};
  return std::find(std::begin(kBrowsers), std::end(kBrowsers), c) != std::end(kBrowsers);
}

uint8_t run_website_sign_in(Platform& desk, SignInRequest request, const std::atomic<bool>& cancel,
                            const SignInTimes& times) {
  const uint8_t out = Run(desk, request, cancel, times).go();
  request.username.wipe();
  request.password.wipe();
  return out;
}

}  // namespace zeppik::vault

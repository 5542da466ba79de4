#pragma once
// The worker of website sign-in: it opens the login's address through the desktop's handler, finds the browser
// window that took it, reads the page through the browser's accessibility tree, and fills the user name and
// password into the page's form and presses its sign-in button, only on the login's own site. Where the browser
// shows no page tree, it types the login into that window instead, only while the window keeps the focus.
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "src/vault/secret.h"

namespace zeppik::vault {

struct SignInRequest {
  std::string address;  // the login's https address, given to the browser as it is
  std::string domain;   // the host the page must be on
  SecretText username;  // may be empty
  SecretText password;
};

// The one result byte of a sign-in.
enum SignInOutcome : uint8_t {
  kSignInStillAsking = 0,   // filled in and the button pressed, but the page still asks for a password
  kSignedIn = 2,            // the page moved on from its sign-in form
  kSignInNoButton = 3,      // filled in; no sign-in button, or it didn't take the press
  kSignInWrongSite = 5,     // the browser shows another site: nothing filled in
  kSignInNoForm = 6,        // no sign-in fields on the page, or they didn't take the text
  kSignInNoTree = 7,        // the browser shows no page tree, and no keys can be typed into it
  kSignInNoBrowser = 8,     // no browser opened the address
  kSignInStopped = 9,       // the cancel flag was set (sleep, the screen locked, the program ending)
  kSignInTyped = 10,        // typed into the browser window as keys: the page itself could not be read
  kSignInFocusMoved = 11,   // the browser window lost the focus while keys were typed: typing stopped
};

// How long each step waits, in seconds.
struct SignInTimes {
  double settle = 1.2;          // after the address was handed over
  double find_browser = 15;     // for a browser window to have the focus
  double poll = 0.3;            // between readings of the page
  double page = 25;             // for the sign-in form on the login's site
  double wrong_site = 8;        // a page of another site before giving up
  double no_tree = 5;           // a browser with no page tree before typing instead
  double password_page = 12;    // for the password page after the user name was sent
  double watch = 6;             // for the page to move on after the button was pressed
  double watch_step = 0.4;
  double before_press = 0.25;
  double before_typing = 1.5;   // for a page without a tree to load before keys are typed
};

// A browser window by its window class (WM_CLASS), compared without regard to case.
bool is_browser_window_class(std::string_view wm_class);

// Runs one sign-in and gives its outcome; the request's user name and password are wiped when it returns. Reads
// `cancel` (and the job's stop token) after every wait and before every typing step.
uint8_t run_website_sign_in(Platform& desk, SignInRequest request, const std::atomic<bool>& cancel,
                            const SignInTimes& times = SignInTimes{});

}  // namespace zeppik::vault

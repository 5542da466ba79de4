#include "platform/x11/key_typing.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/x11/x11_util.h"

namespace zeppik::x11 {

namespace {

KeySym keysym_of(uint32_t cp) {
  if ((cp >= 0x20 && cp <= 0x7e) || (cp >= 0xa0 && cp <= 0xff)) return static_cast<KeySym>(cp);
  return static_cast<KeySym>(0x01000000u | cp);
}

// The window has the keyboard focus: the window manager names it active, and the X focus lies in it (keys go
// where the X focus is, which the window manager moves a moment before it updates its record).
bool still_focused(Display* d, uint64_t window_id) {
  auto rec = read_active_window(d);
  if (!rec || rec->id != window_id) return false;
  Window focus = None;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  const Window root = DefaultRootWindow(d);
  for (int guard = 0; guard < 64 && focus != None && focus != PointerRoot && focus != root; ++guard) {
    if (focus == static_cast<Window>(window_id)) return true;
    Window r = None, parent = None;
    Window* kids = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, focus, &r, &parent, &kids, &n)) return false;
    if (kids) XFree(kids);
    focus = parent;
  }
  return false;
}

// A keycode the keyboard map leaves empty, to lend to a character the map lacks.
std::optional<KeyCode> spare_keycode(Display* d) {
  int lo = 0, hi = 0;
  XDisplayKeycodes(d, &lo, &hi);
  int per = 0;
  KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(lo), hi - lo + 1, &per);
  if (!map) return std::nullopt;
  std::optional<KeyCode> out;
  for (int k = hi; k >= lo && !out; --k) {
    bool empty = true;
    for (int j = 0; j < per; ++j) empty &= map[(k - lo) * per + j] == NoSymbol;
    if (empty) out = static_cast<KeyCode>(k);
  }
  XFree(map);
  return out;
}

enum class Tap { typed, focus_moved, no_key };

// Ctrl+A among the key symbols to type (no key symbol has this value).
constexpr KeySym kSelectAll = 0x7fffffff;

// One key, sent with the server held so that nothing (the window manager moving the focus above all) comes between
// the look at the focus and the key.
Tap tap(Display* d, uint64_t window_id, KeyCode code, bool shift, bool control = false) {
  const KeyCode shift_code = XKeysymToKeycode(d, control ? XK_Control_L : XK_Shift_L);
  shift = shift || control;
  XGrabServer(d);
  const bool focused = still_focused(d, window_id);
  if (focused) {
    if (shift && shift_code) XTestFakeKeyEvent(d, shift_code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    if (shift && shift_code) XTestFakeKeyEvent(d, shift_code, False, CurrentTime);
  }
  XUngrabServer(d);
  XSync(d, False);
  if (!focused) return Tap::focus_moved;
  std::this_thread::sleep_for(std::chrono::milliseconds(12));
  return Tap::typed;
}

// Types one key symbol: from the keyboard map when it has it, else on a lent keycode given back once the program
// has had time to read the key with it.
Tap type_keysym(Display* d, uint64_t window_id, KeySym ks) {
  if (ks == kSelectAll) {
    const KeyCode a = XKeysymToKeycode(d, XK_a);
    return a ? tap(d, window_id, a, false, true) : Tap::no_key;
  }
  const KeyCode code = XKeysymToKeycode(d, ks);
  if (code) {
    if (XkbKeycodeToKeysym(d, code, 0, 0) == ks) return tap(d, window_id, code, false);
    if (XkbKeycodeToKeysym(d, code, 0, 1) == ks) return tap(d, window_id, code, true);
  }
  auto spare = spare_keycode(d);
  if (!spare) return Tap::no_key;
  KeySym both[2] = {ks, ks};
  XChangeKeyboardMapping(d, *spare, 2, both, 1);
  XSync(d, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(40));  // programs read the new map first
  const Tap out = tap(d, window_id, *spare, false);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  KeySym none[2] = {NoSymbol, NoSymbol};
  XChangeKeyboardMapping(d, *spare, 2, none, 1);
  XSync(d, False);
  return out;
}

}  // namespace

std::optional<std::vector<uint32_t>> code_points_of(const std::string& text) {
  std::vector<uint32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return std::nullopt;
    uint32_t cp = n == 1 ? b : b & (0x7f >> n);
    for (int k = 1; k < n; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if ((c >> 6) != 2) return std::nullopt;
      cp = (cp << 6) | (c & 0x3f);
    }
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10ffff ||
        (cp >= 0xd800 && cp <= 0xdfff))
      return std::nullopt;
    out.push_back(cp);
    i += static_cast<std::size_t>(n);
  }
  return out;
}

Result<void> type_into(Display* d, uint64_t window_id, const std::vector<KeyStroke>& strokes) {
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(d, &event, &error, &major, &minor)) return err("no key typing");
  // Every character is checked before the first key goes, so a text is typed whole or not at all.
  std::vector<std::vector<KeySym>> keys;
  for (const auto& s : strokes) {
    std::vector<KeySym> k;
    if (s.kind == KeyStroke::Kind::tab) {
      k.push_back(XK_Tab);
    } else if (s.kind == KeyStroke::Kind::select_all) {
      k.push_back(kSelectAll);
    } else {
      auto cps = code_points_of(s.text);
      if (!cps) return err("a character can't be typed");
      for (uint32_t cp : *cps) {
        if (cp < 0x20 || cp == 0x7f) return err("a character can't be typed");
        k.push_back(keysym_of(cp));
      }
      std::fill(cps->begin(), cps->end(), 0u);
    }
    keys.push_back(std::move(k));
  }
  Result<void> out{};
  for (auto& k : keys) {
    for (KeySym& ks : k) {
      const Tap t = type_keysym(d, window_id, ks);
      if (t == Tap::typed) continue;
      out = err(t == Tap::focus_moved ? "focus moved" : "a character can't be typed");
      break;
    }
    if (!out) break;
  }
  for (auto& k : keys) std::fill(k.begin(), k.end(), KeySym{0});
  return out;
}

}  // namespace zeppik::x11

/*
 * Turns viewport names into ids, compares viewport settings, and puts shell errors into words and
 * exit codes. The id path runs through the hash helpers: the text is hashed, stirred again, and
 * moved off the root id at the end. The error path ends in exit_status, which prints the debug
 * form of the error.
 */
#include <cstdio>

#include "shell/shell.h"

namespace zeppik {
namespace {

uint64_t fnv1a(std::string_view s) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

// Spreads each input bit over the whole result, so that neighbouring indexes give ids far apart.
uint64_t mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// A hash that happens to equal the root id is lowered by one, so a named viewport can't take the
// root's place.
ViewportId not_root(uint64_t h) { return h == kRootViewportId ? h - 1 : h; }

}  // namespace

ViewportId viewport_id(std::string_view text) { return not_root(mix(fnv1a(text))); }
// The index is mixed before the XOR; index 0 also changes the hash, because mix adds a constant
// first.
ViewportId viewport_id(std::string_view text, uint64_t index) { return not_root(mix(fnv1a(text) ^ mix(index))); }

bool ViewportSettings::operator==(const ViewportSettings& o) const {
  // Icons match when they are the same object or hold equal contents; one set and one unset
  // differ.
  const bool icons_equal = icon == o.icon || (icon && o.icon && *icon == *o.icon);
  return title == o.title && app_id == o.app_id && position == o.position && inner_size == o.inner_size &&
         min_inner_size == o.min_inner_size && max_inner_size == o.max_inner_size &&
         clamp_size_to_monitor == o.clamp_size_to_monitor && fullscreen == o.fullscreen &&
         maximized == o.maximized && resizable == o.resizable && transparent == o.transparent &&
         decorations == o.decorations && active == o.active && visible == o.visible &&
         has_shadow == o.has_shadow && mouse_passthrough == o.mouse_passthrough && skip_taskbar == o.skip_taskbar &&
         on_all_workspaces == o.on_all_workspaces && window_level == o.window_level && icons_equal;
}

std::string ShellError::text() const {
  switch (kind) {
    case Kind::AppCreation: return "app creation error: " + inner;
    case Kind::Windowing: return "GLFW error: " + inner;
    case Kind::EventLoop: return "GLFW EventLoopError: " + inner;
    case Kind::Gpu: return "OpenGL error: " + inner;
  }
  return inner;
}

std::string ShellError::debug() const {
  const char* k = "Windowing";
  switch (kind) {
    case Kind::AppCreation: k = "AppCreation"; break;
    case Kind::Windowing: k = "Windowing"; break;
    case Kind::EventLoop: k = "EventLoop"; break;
    case Kind::Gpu: k = "Gpu"; break;
  }
  return std::string(k) + "(\"" + inner + "\")";
}

int exit_status(const RunResult& r) {
  // A refused run gives 1 without printing anything here, even when an error is set too.
  if (r.refused) return 1;
  if (!r.error) return 0;
  std::fprintf(stderr, "Error: %s\n", r.error->debug().c_str());
  return 1;
}

}  // namespace zeppik

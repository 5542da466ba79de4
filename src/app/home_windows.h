#pragma once
// The home window (the home's scene standing on the floor of its display) and the beach window of the lounge:
// declared by the pass each frame they are shown, dragged by the user, their new places kept in memory.txt.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "shell/painter.h"
#include "shell/shell.h"

namespace zeppik {

struct AppState;
class PassHost;

// What a scene window reports back after it was shown.
struct SceneWindowReport {
  std::optional<Vec2> outer_position;
  bool dragging = false;
  bool double_clicked = false;
};

// The home window's title: "Zeppik " and the home's name.
std::string home_window_title(uint64_t kind);
inline constexpr const char* kBeachTitle = "Zeppik beach";

// Paints the current home's scene into a painter whose origin is the window's top-left.
void paint_home_window(const AppState& app, Painter& painter);
// Everything the home window's picture is made from, with whether the pointer is over it: the same text in two
// passes, the same picture. Its first bytes name the picture when that comes back every rest cycle (none while
// anything in it moves on the run clock, see homes::scene_moves_on_run_clock, nor while today's steps on its sign
// rise or rose a moment ago: see HomeState::window_steps).
struct HomeSceneKey {
  std::string text;
  std::size_t name_size = 0;  // the bytes of `text` that name the picture; 0: it has no name
  std::optional<std::string_view> name() const {
    return name_size ? std::optional<std::string_view>(std::string_view(text).substr(0, name_size)) : std::nullopt;
  }
  bool operator==(const HomeSceneKey&) const = default;
};
// None while the character is inside the home (its figure moves on its own clock).
std::optional<HomeSceneKey> home_scene_key(const AppState& app, bool over);
// The name of the home window's picture alone (the bytes of every value its scene is drawn from).
std::optional<std::string> home_picture_name(const AppState& app);
// Paints the beach scene of the lounge into a painter whose origin is the window's top-left.
void paint_beach_window(const AppState& app, Painter& painter, bool hint);

// The home window this frame, and what its report changes (the home follows a drag and the place is saved).
void home_window_step(AppState& app, PassHost& host);
void adopt_home_window_report(AppState& app, const SceneWindowReport& report);
// The beach window this frame, and what its report changes (the beach and the character follow a drag).
void beach_window_step(AppState& app, PassHost& host);
void adopt_beach_window_report(AppState& app, const SceneWindowReport& report);

}  // namespace zeppik

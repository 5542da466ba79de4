#pragma once
// The Bandit Chase: a masked bandit with a loot bag sneaks onto the character's display, is spotted, and runs off
// over the floor, the tops of other programs' windows and the next display, hiding behind window edges and
// taunting, while the character runs and hops after him along the shortest route over the ledges. A touch early on
// makes him leap away; later (or while he stumbles, or after four escapes) it catches him and the loot bursts into
// coins. After 90 seconds he gets away in a puff of smoke. The whole act runs in its per-frame tick: the character
// stays in its own idle state and is moved only by hops, jumps and its run flag.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/painter.h"
#include "shell/shell.h"
#include "src/acts/kit/show_host.h"
#include "src/acts/stage.h"
#include "src/figure/pose.h"
#include "src/memory/look.h"

namespace zeppik::acts {

inline constexpr uint8_t kBanditAct = 3;

namespace bandit_phase {
inline constexpr uint8_t jump_up = 0, jump_down = 1, entering = 2, fleeing = 3, sneaking = 4, waiting = 5,
                         taunting = 6, stumbled = 7, hiding = 9, caught = 10, leaving = 11, got_away = 12;
}

// Where the bandit stands: the floor of his display, or a ledge (a free span of a window top).
struct BanditPlace {
  bool on_ledge = false;
  float left = 0, right = 0, top = 0;
  bool operator==(const BanditPlace&) const = default;
};

struct BanditJump {
  BanditPlace target;
  std::size_t target_display = 0;
  float time = -0.18f;  // below 0 he crouches
  Vec2 start, end;      // box positions
  float up_speed = 0, duration = 0;
  uint8_t then = bandit_phase::fleeing;  // the phase he lands into
};

struct BanditHide {
  float edge = 0, direction = 1, give_up = 0, next_peek = 0;
  std::optional<float> peek_start;
};

struct BanditState {
  bool idle = true;
  std::optional<std::string> speech;
  float speech_until = 0;
  BanditPlace place;
  Vec2 pos;  // top-left of his 150 by 170 box, global points
  std::size_t display = 0;
  uint8_t phase = bandit_phase::entering;
  BanditJump jump;
  BanditHide hide;
  float phase_start = 0, phase_end = 0;
  float facing = 1;
  float run_cycle = 0;
  float start_time = 0, pursuit_time = 0, next_hop_time = 0;
  uint32_t escapes = 0;
  bool loot = true;
  bool chase_started = false;

  bool running() const { return !idle; }
  float centre() const { return pos.x + 75; }
  bool jumping() const { return phase == bandit_phase::jump_up || phase == bandit_phase::jump_down; }
};

// ---- ledges, hiding edges and the route ----

// The horizontal gap between a ledge and x, and between two ledges (0 when they overlap).
float ledge_gap(const FreeLedge& l, float x);
float ledge_gap(const FreeLedge& a, const FreeLedge& b);
// The same ledge as `l`: top and left within 3 points.
bool same_ledge(const FreeLedge& a, float left, float top);

// The ledges the bandit can jump to from where he stands: from a ledge C (skipped itself), those within 600 points
// of his x and of C and at most 380 points higher; from the floor (box line `floor_y`), those within 260 points of
// his x whose top is at most 820 points above his feet.
std::vector<FreeLedge> bandit_reach(const std::vector<FreeLedge>& ledges, const std::optional<FreeLedge>& current,
                                    float x, float floor_y);

// A window edge to hide behind, with the direction he looks out of it (-1 a left edge, +1 a right edge).
struct HideEdge {
  float x = 0, direction = 1;
  bool operator==(const HideEdge&) const = default;
};
// The qualifying window edge nearest to `target` (the default counts as the first answer): the window covers the
// band from top + 30 to top + 120, the edge lies well inside the display, within 350 points of the bandit and more
// than 250 from the character.
std::optional<HideEdge> hiding_spot(const WindowList& windows, float bandit_top, float display_left,
                                    float display_right, float bandit_x, float character_x, float target,
                                    std::optional<HideEdge> fallback);

// The first step of the shortest route over {floor} and the ledges: node 0 is the floor, node k + 1 ledge k.
// A ledge links to a ledge within 600 points across and at most 380 higher, and down to the floor; the floor links
// to the ledges whose top is within 140 points of the lowest ledge's top. None when there is no route (or the two
// nodes are one).
std::optional<std::size_t> first_route_step(const std::vector<FreeLedge>& ledges, std::size_t from, std::size_t to);

// The display whose left edge meets display `index`'s right edge within 2 points (direction > 0), or whose right
// edge meets its left edge; a record equal to the given display is skipped.
std::optional<std::size_t> adjacent_display(const std::vector<ScreenRect>& displays, std::size_t index,
                                            float direction);

// ---- the act ----
bool bandit_start(BanditState& st, ShowHost& host);
void bandit_update(BanditState& st, ShowHost& host, float dt);
void bandit_stop(BanditState& st, ShowHost& host);

// The bandit's pose for his phase, his run cycle, the time and the jump timer.
figure::Pose bandit_pose(uint8_t phase, float run_cycle, float time, float jump_time);
const Look& bandit_look();

// His own 150 by 170 window, at his box; none while idle or once he got away.
struct BanditWindow {
  ViewportId id = 0;
  ViewportSettings settings;
};
std::optional<BanditWindow> bandit_window(const BanditState& st);
// Paints him with his box's top-left at `at` in the painter's points ((0, 0) in his own window).
void paint_bandit(const BanditState& st, Painter& p, Vec2 at, float now,
                  const std::function<float(std::string_view, float)>& measure);

}  // namespace zeppik::acts

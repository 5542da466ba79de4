#pragma once
// The character's per-frame drawing: the pose of the current motion state, the cross-fade between pose sources, the
// held prop, the look, the tilt, the gaze, the face and the overlays around the figure.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "shell/painter.h"
#include "src/figure/figure.h"
#include "src/figure/pose.h"
#include "src/life/draw_memory.h"
#include "src/life/life.h"
#include "src/memory/look.h"

namespace zeppik::life {

// What the drawing reads besides the life state. Hooks of acts, rides, sports and games are empty until those
// areas supply them; an empty pose hook gives the neutral pose.
struct DrawInputs {
  const Look* look = nullptr;  // the current look; the default look when null
  float weather_lean = 0;
  float liveliness = 1;
  float wetness = 0, chill_level = 0, heat_level = 0;
  float shake_until = -1e9f;
  float settle_until = -1e9f;
  float flood_level = 0;
  bool character_free = true;
  bool hidden_in_home = false;  // at a chosen home whose scene hides the character
  bool at_plain_desk = false;   // the desk scene draws the character itself
  figure::Pose home_seat_pose{};
  // The seat pose is the home's own round the rest cycle: no idle turn of the home (a stretch, a wave, on the run
  // clock) is under way in it. Only then do the seated pictures come back.
  bool seat_on_rest_cycle = false;
  uint8_t home_expression = 255;
  uint8_t home_mode = 0, home_sub = 0;
  float home_leave_time = 0;
  std::function<figure::Pose(float t)> act_pose, ride_pose, sport_pose, game_pose, desk_pose, telescope_pose,
      home_second_pose;
  std::optional<float> act_tilt, ride_tilt;
  HeldPropValue weather_prop;
  HeldPropValue game_prop;  // a game's prop replaces the carried one while the game is played
  bool paper_flag = false;
  std::optional<PointF> glance_target;  // the point the character looks at while a glance is carried out
  uint8_t work_sign = 0;                // 1 "Focusing", 2 "In a meeting"
  // The character walks along on an errand (to a window it lifts, peeks into or climbs, to an edge).
  bool walking_errand = false;
  // While the character steps out over a display edge only the side of the edge line it stands on is painted:
  // `edge_x` in screen points, a negative direction keeps the left side.
  struct EdgeClip {
    float edge_x = 0, direction = 1;
  };
  std::optional<EdgeClip> edge_clip;
};

// Whether the character walks along rather than standing or playing in place.
bool walks_along(const LifeState& s, const DrawInputs& in);

// The pose of the current motion state.
figure::Pose state_pose(const LifeState& s, const DrawInputs& in);
// The moving and standing pose of state 0.
figure::Pose walking_pose(const LifeState& s, const DrawInputs& in);
// The face expression code 0..12 for the current state.
uint8_t pick_expression(const LifeState& s, const DrawInputs& in);

// Asked with the name of the picture about to be drawn: true when the window already holds the picture drawn under
// that name (the character is then not drawn).
using PictureKept = std::function<bool(std::string_view name)>;

// Whether the figure draws something on the run clock whatever its pose: a held prop, the thinking hand, the
// bouncing or crying face, the weather's marks on it. Its picture then has no name.
bool figure_moves_on_run_clock(const figure::Pose& pose, const figure::FigureParams& params);
// Appends to a picture's name the bytes of everything the figure is drawn from: the pose, the look, the gaze, the
// facing, the tilt, the flutter, the shadow and the face.
void append_figure_bytes(std::string& name, const figure::Pose& pose, const figure::FigureParams& params);

// The name of the figure's picture at a rest step, sitting or asleep (once settled in it) or seated at home: the
// bytes of every value the figure and the drawing around it are made from (the step within the figure's cycle, the
// state and activity, the pose, the look, the facing, the gaze, the face, the tilt, the box and the painter's clip),
// so that the same name is the same picture. None while sitting down, lying down or getting up, nor when anything of
// it moves on the run clock (a held prop, a thought, a face that moves, the weather on the figure).
std::optional<std::string> rest_picture_name(const LifeState& s, const figure::Pose& pose,
                                             const figure::FigureParams& params, Vec2 at, const ClipRect& clip);

// Whether the character as drawn with these inputs moves only from rest step to rest step. `prop_shown` and
// `tilt` are what the drawing chose for the held prop and the tilt.
bool picture_steps(const LifeState& s, const DrawInputs& in, const DrawMemory& mem, bool prop_shown, float tilt);

// Paints the character with its box's top-left at `origin` (window points). Given `kept`, a picture with a name
// (rest_picture_name) drawn into an empty painter is named first, and not drawn when the window holds it.
void draw_character(const LifeState& s, const DrawInputs& in, DrawMemory& mem, Painter& painter, Vec2 origin,
                    const PictureKept& kept = {});

// A filled five-pointed star (ten corners alternating between an outer and an inner radius).
void paint_star_shape(Painter& painter, Color32 colour, float x, float y, float size);

}  // namespace zeppik::life

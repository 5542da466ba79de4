#pragma once
// Trips (act 12): the character crosses its whole row of side-by-side displays by car, plane, swimming or
// hot-air balloon and lands at the far end. While a trip runs the normal figure is hidden and the trip paints
// the character itself on one stage window per display of the row.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/acts/kit/show_host.h"
#include "src/acts/kit/stage_paint.h"
#include "src/figure/pose.h"
#include "src/memory/look.h"

namespace zeppik::acts {

// One display of the row: its edges and the line the character's feet stand on.
struct FloorSpan {
  float left = 0, right = 0, floor_y = 0;
};

struct TripRun {
  std::vector<std::size_t> row;
  std::vector<FloorSpan> spans;
  uint8_t kind = 0;  // index into the trip catalogue
  float sky_top = 0;
  float from_x = 0, to_x = 0;
  float facing = 1;
  float start = 0;
  float duration = 0;
  float prev_t = -0.9f;
};

struct TripState {
  std::optional<TripRun> run;
  float cooldown_until = 0;  // the edge chance starts no trip before this run-clock time
  bool running() const { return run.has_value(); }
};

// The catalogue: 0 driving, 1 flying, 2 swimming, 3 ballooning.
inline constexpr std::size_t kTripKinds = 4;
struct TripKindInfo {
  std::string_view id;
  float weight = 0;
  std::string_view start_line, end_line;
  // What people call this kind of trip ("drive", "plane trip", "a spin in the car", "on holiday"), British and
  // American; the chat's names. Unused places are empty.
  std::array<std::string_view, 24> names;
};
const std::array<TripKindInfo, kTripKinds>& trip_catalogue();

// A line the character says during a trip, with an optional sound.
struct TripEvent {
  std::string_view line;
  std::string_view sound;  // empty for none
};

struct TripPoint {
  float x = 0, y = 0, tilt = 0;
};

// The kinds' operations.
float trip_duration_for(uint8_t kind, float distance);
TripPoint trip_position_at(const TripRun& run, float t);  // t clamped to [0, duration] by the caller
figure::Pose trip_pose_at(const TripRun& run, float t);
void trip_tweak_look(uint8_t kind, Look& look);
std::optional<TripEvent> trip_mid_event(const TripRun& run, float prev, float t);
void trip_paint_vehicle(const StagePainter& sp, const ScreenRect& display, const TripRun& run, int layer, float t,
                        float x, float y, float clock);

// The flying kind's times: the bail-out, the start of the trouble, the plane and its crash.
struct PlanePoint {
  float x = 0, y = 0, angle = 0;
};
float flight_end(const TripRun& run);
PlanePoint plane_at(const TripRun& run, float t);
float plane_crash_time(const TripRun& run);

// The feet line under x along the row, blended across the display seams.
float floor_at(const TripRun& run, float x);
// The trip time of the run at a run-clock time.
inline float trip_time(const TripRun& run, float clock) { return clock - run.start - 0.9f; }

// The kind a fraction in [0, 1) stands for.
uint8_t trip_kind_for_fraction(float r);
// The fraction that stands for a kind: the middle of its band, which trip_kind_for_fraction maps back to it.
float trip_fraction_for_kind(uint8_t kind);
// A kind by weight, encoded as the middle of its band for trip_start_forced; none when no kind can be chosen.
std::optional<float> pick_next_trip(ShowHost& host);

// Starts a trip; with `forced` the fraction picks the kind, else a fresh draw does. False when refused.
bool trip_start(ShowHost& host, TripState& s, bool on_ledge, bool forced, float fraction);
// The act tick: turns the edge chance into a trip now and then. `may_take` holds when the character is free,
// quiet times allow a trip, it is not talking, strolling or playing with the pointer, and it is not at home.
void take_trip_chance(ShowHost& host, TripState& s, bool edge_chance, bool may_take, bool on_ledge);
// Every frame while the character performs the trip.
void drive_trip(ShowHost& host, TripState& s);
// Stops the trip at once; the character falls from wherever the trip left it.
void trip_act_stop(ShowHost& host, TripState& s);

// Paints the trip into one stage window: the vehicle behind, the character, the vehicle in front.
struct TripFigure {
  const Look& look;  // the user's look with the weather's changes
  bool smiling = false;
};
void paint_trip(const StagePainter& sp, const ScreenRect& display, const TripRun& run, float clock,
                const TripFigure& figure);

}  // namespace zeppik::acts

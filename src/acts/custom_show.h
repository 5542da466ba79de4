#pragma once
// The Custom Show (act 30): the character performs a set the user wrote. The start picks the set (the one the
// editor's Play handed over, a sample or a set the request names, the user's first set, the built-in welcome act),
// and every frame the set player steps it against the character, the windows of other programs, the pet, the
// visiting friend and the guests. A set with scenery gets a stage window on the character's display.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/particles.h"
#include "src/acts/guests.h"
#include "src/acts/kit/show_host.h"
#include "src/acts/kit/stage_paint.h"
#include "src/companions/state.h"
#include "src/figure/pose.h"
#include "src/shows/script.h"

namespace zeppik::acts {

inline constexpr std::size_t kMaxStepsPerFrame = 64;

struct CustomShowState {
  bool active = false;  // idle while false
  shows::ShowScript show;
  std::vector<Particle> particles;
  bool moving = false;
  float speed = 0;
  bool finished = false;
  float finished_at = 0;
  sound::PlayerSlot music;
  int32_t held_prop_index = -1;
  std::array<uint8_t, 4> held_tint{0, 0, 0, 0};
  uint64_t step_index = 0;
  Vec2 flight_from{};
  float flight_to_x = 0, flight_to_y = 0, flight_vy = 0, flight_time = 1;
  bool on_window = false;
  int32_t window_pid = 0;
  float window_left = 0, window_right = 0, window_top = 0;
  bool flight_to_window = false;
  int32_t target_pid = 0;
  float target_left = 0, target_right = 0, target_top = 0;
  float step_time = 0, step_start_x = 0;
  bool step_started = false;
  bool brought_friend = false;

  bool idle() const { return !active; }
};

// What the set player asks of the program beyond a show's host: the desktop-life setting (window jumps), the
// companions' record (pet and friend), the friend's coming and going, and the guests list.
class SetHost : public virtual ShowHost {
 public:
  virtual bool desktop_life_on() const = 0;
  virtual companions::CompanionsState& companions() = 0;
  virtual void friend_arrives() = 0;
  virtual void friend_leaves() = 0;
  virtual std::vector<GuestCharacter>& guests() = 0;
};

// Where a request for the show comes from.
struct CustomShowRequest {
  bool enabled = true;                          // the custom-shows setting
  std::string* last_chat_text = nullptr;        // taken out (left empty) when the start goes ahead
  std::optional<shows::ShowScript>* pending_set = nullptr;  // taken out only when the show really begins
  std::optional<std::string> sets_folder;       // none without a home folder
};

// Picks the set and begins it. The pending set is consumed only when the show begins; a refusal keeps it.
bool custom_show_start(SetHost& h, CustomShowState& s, CustomShowRequest req);
// Takes the character and fills the state; false (nothing changed) when the show may not begin now.
bool begin_custom_show(SetHost& h, CustomShowState& s, shows::ShowScript show);
// One frame of the set player.
void play_show_script(SetHost& h, CustomShowState& s, float dt);
// The stop from anywhere: the pet and friend are set free, the guests walk off, the state is dropped and a
// character still performing falls to the floor.
void custom_show_stop(SetHost& h, CustomShowState& s);
// Drops a state (its music ends with it).
void drop_custom_show(CustomShowState& s);

figure::Pose custom_show_pose(const CustomShowState& s, float walk_phase);
float custom_show_tilt(const CustomShowState& s, float facing);
// Whether the set has scenery and so a stage window.
bool custom_show_has_stage(const CustomShowState& s);
void paint_custom_show(const StagePainter& sp, const ScreenRect& d, const CustomShowState& s, float now);

}  // namespace zeppik::acts

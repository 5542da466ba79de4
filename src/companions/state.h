#pragma once
// The companions on the floor beside the character: the play ball, the pet (a dog or a cat), the visiting friend
// Max with his game of tag, and the hide-and-seek round. One record holds all of them; each thing is absent while
// it is not out. Only the interface thread touches it, through the functions of this folder.
#include <cstdint>
#include <optional>
#include <string>

namespace zeppik::companions {

inline constexpr float kBallRadius = 11;
inline constexpr float kBallGravity = 1800;
inline constexpr float kBallBounce = 0.62f;
inline constexpr float kBallAwayAfter = 180;  // seconds without a kick
inline constexpr float kBallWindow = 30;      // the "ball" window is 30 by 30, centred on the ball
inline constexpr const char* kBallAwayLine = "That was fun! I'll put the ball away.";

// The play ball while it is out.
struct BallState {
  int32_t limit = 0;     // 1: it also goes away at end_time (a ball that rolled in by itself)
  float end_time = 0;    // run clock
  float x = 0, y = 0;    // centre, global points
  float vx = 0, vy = 0;  // points per second, y downward
  float spin = 0;        // rolling angle, radians
  float rest_time = 0;   // seconds it has lain nearly still on a surface
  float away_start = 0;  // the start or the last kick; kBallAwayAfter later it goes away
  float last_kick = 0;   // the character's last kick
  float last_bat = -100;  // the pet's last bat
};

inline constexpr float kPetWidth = 130, kPetHeight = 124;
inline constexpr uint8_t kNoGoal = 0xFF;
inline constexpr uint8_t kNoTrick = 255;

// The body shapes the pet painter knows.
enum PetPose : uint8_t { Stand = 0, Sit, Sleep, Hop, Beg, Curl, Bow, Stretch, PawUp, Still };

// The pet while there is one. (box_x, box_y) is the top-left of its 130 by 124 window.
struct PetState {
  std::optional<std::string> line;  // shown above the pet while the clock is before line_until
  float line_until = 0;
  uint32_t reaction = 0;  // the smell reaction: 0 none, else 1 + the lines of it already shown
  float reaction_start = 0;
  // Set by show scripts: -1 none, 1 walk to scripted_value (x of the centre), 2 jump since scripted_value, other sit.
  int32_t scripted_mode = -1;
  float scripted_value = 0;
  uint8_t goal = kNoGoal;  // 0 while it walks toward its target; kNoGoal when it stands
  float box_x = 0, box_y = 0;
  float facing = 1;  // only the sign counts: >= 0 faces right
  float walk_phase = 0;
  float next_decision = 0;
  float lift = 0;   // height above its floor line (hops)
  float roll = 0;   // rotation of the whole body, radians
  float shift = 0;  // small sideways offset (sniffs, wiggles)
  float next_trick_at = 0;
  float busy_until = 0;  // it counts as moving until then
  float next_call_at = 0;
  uint8_t trick = kNoTrick;  // 0..9
  float trick_start = 0;
  float trick_direction = 1;
  int32_t trick_step = 0;
  uint8_t kind = 0;  // 0 dog, 1 cat
  uint8_t lively = 1;
  uint8_t pose = Stand;
};

inline constexpr float kFriendWidth = 150, kFriendHeight = 170;
inline constexpr const char* kFriendName = "Max";

enum class FriendPhase : uint8_t { free = 0, copying = 1, high_five = 2, smell = 3, leaving = 4 };
// Moves a show script gives the friend: 0 stand, 1 walk to script_value, 2 hop since script_start, 3 gesture.
inline constexpr uint8_t kFriendUnscripted = 255;

// The visiting friend while he is on screen. (x, y) is the top-left of his 150 by 170 window.
struct FriendState {
  std::optional<std::string> line;
  float line_until = 0;
  FriendPhase phase = FriendPhase::free;
  uint8_t kind = 0, sub = 0;  // the activity he copies
  float time = 0;             // its time, or the time in the high five and the smell reaction
  float x = 0, y = 0;
  float facing = 1;
  float walk_phase = 0;
  bool running = false;
  bool walking = false;    // his legs move this frame
  float next_game_at = 0;  // the next high five
  float next_turn_at = 0;
  uint8_t script_mode = kFriendUnscripted;
  uint8_t script_gesture = 0;
  float script_value = 0;  // target x for a walk
  float script_start = 0;
  float script_seconds = 0;
};

// The game of tag with the friend. turn: 2 no game, 1 the friend is it, 0 the character is it.
struct TagGame {
  uint8_t turn = 2;
  float end_at = 0;
  float ready_at = 0;
};

// The hide-and-seek round: -1 none, 0 counting, 1 going to the spot, 2 hidden.
struct HideAndSeek {
  int32_t phase = -1;
  float timer = 0;  // the end of the counting in phase 0, the give-up time in phase 2
  float next_peek = 0, peek_start = -100;
  float spot = 0;      // the edge it hides behind
  float side = 1;      // the facing while hidden
  float hidden_x = 0;  // centre positions
  float peek_x = 0;
};

// The remarks on the application the user switched to.
struct AppRemarks {
  float countdown = 0;  // a look every second
  std::optional<std::string> last_app;
  float next_remark_at = 0;
};

struct CompanionsState {
  std::optional<BallState> ball;
  std::optional<PetState> pet;
  std::optional<FriendState> friend_max;
  TagGame tag;
  HideAndSeek hide;
  AppRemarks remarks;
  bool pet_restored = false;     // the saved pet has been brought back (once, at start)
  bool ball_button_down = false;  // the primary button is down on the ball's window
};

}  // namespace zeppik::companions

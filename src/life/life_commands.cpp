#include "src/life/life_commands.h"

namespace zeppik::life {

// Filled by the homes (the home step of the executor).
void leave_home(Ctx&) {}
// Filled by the desk for Work mode.
void arrive_at_desk(Ctx&) {}
// Filled by the desk for Work mode.
void cancel_desk_session(Ctx&) {}
// Filled by the ball play.
void start_ball_play(Ctx&) {}
// Filled by the ball play (its record and the running flag it clears).
void take_ball_away(Ctx&) {}
// Filled by the pet.
void place_pet(Ctx&, std::uint8_t) {}
// Filled by the friend visit.
void friend_arrives(Ctx&) {}
// Filled by the friend visit.
void friend_leaves(Ctx&) {}
// Filled by the friend visit's game of tag.
void start_tag_with_friend(Ctx&) {}
// Filled by the homes.
void go_home(Ctx&) {}
// Filled by the homes.
void set_home(Ctx&, std::string_view) {}
// Filled by hide-and-seek.
void start_hide_and_seek(Ctx&) {}

// Filled by the homes (arriving and staying).
void home_path_arrived(Ctx&, std::uint8_t) {}
// Filled by the beach window.
void place_beach(Ctx&) {}
// Filled by the beach window.
void give_up_beach(Ctx&) {}

}  // namespace zeppik::life

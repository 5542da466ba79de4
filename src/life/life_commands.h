#pragma once
// Desktop life's moves that the command executor starts and whose rules are still to come: the desk session, the
// homes, the ball, the quirks, the pet and the friend, tag and hide-and-seek.
#include <cstdint>
#include <string_view>

#include "src/life/life.h"

namespace zeppik::life {

// A character at home steps out to its home spot and stays away for 75 s; elsewhere nothing changes.
void leave_home(Ctx& c);
void arrive_at_desk(Ctx& c);
void cancel_desk_session(Ctx& c);
void start_ball_play(Ctx& c);
// The play ball is taken away; when one was out, running is cleared.
void take_ball_away(Ctx& c);
void play_quirk(Ctx& c, std::uint8_t kind);
// One quirk of any kind.
void play_any_quirk(Ctx& c);
void place_pet(Ctx& c, std::uint8_t pet);
void friend_arrives(Ctx& c);
void friend_leaves(Ctx& c);
void start_tag_with_friend(Ctx& c);
void go_home(Ctx& c);
void set_home(Ctx& c, std::string_view home);
void start_hide_and_seek(Ctx& c);
// A step of the home path ended (kind is the step's kind): the home takes the character from its seat.
void home_path_arrived(Ctx& c, std::uint8_t kind);
// The beach window for quiet time: placed beside the lounging character, given up when the lounge ends.
void place_beach(Ctx& c);
void give_up_beach(Ctx& c);
// The offer card on screen is withdrawn (answered with none).
void withdraw_offer(Ctx& c);

}  // namespace zeppik::life

#pragma once
// The companions' rules: the play ball, the pet, the friend Max with tag, and hide and seek. Each rule reads and
// writes the companions' record and desktop life's state through desktop life's frame context, so what a rule
// wants from the rest of the program (sounds, lines, novelty voices) comes back in the context's events.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/painter.h"
#include "src/companions/state.h"
#include "src/figure/pose.h"
#include "src/life/life.h"

namespace zeppik::companions {

// One call's world: the companions, desktop life's frame context and the few settings life does not carry.
struct Ctx {
  CompanionsState& s;
  life::Ctx& c;
  bool sound_fx = true;         // the sound-effects setting (off: the pet's greeting is a spoken sound)
  float liveliness = 1;         // the personality value that spaces the pet's tricks
  bool character_free = true;   // the program's own test: idle, not driven, nothing holding the character
  float now() const { return c.clock(); }
};

// Whether anything of the companions holds the character: the ball out or a hide-and-seek round.
bool holds_character(const CompanionsState& s);

// ---- the play ball ----
// Stops the current act and drops the ball in front of the character.
void start_ball_play(Ctx& x);
// The ball goes away at once; a ball that was out clears the running flag.
void take_ball_away(Ctx& x);
// The L key: brings the ball out, or takes the ball that is out away.
void toggle_ball(Ctx& x);
// A ball that rolls in from the side of the display with more room and goes away after 40 s by itself.
void roll_in_ball(Ctx& x);
// The ball moves, bounces and rolls; the character chases and kicks it; three minutes after the last kick it goes.
void ball_step(Ctx& x, float dt);
// A click on the ball's window sends it flying.
void ball_clicked(Ctx& x);
// The ball's window content: the ball at the centre of a 30 by 30 area whose top-left is `origin`.
void paint_ball(Painter& p, const BallState& b, Vec2 origin);
// A filled five-pointed star.
void paint_star(Painter& p, Color32 colour, Vec2 centre, float radius);

// ---- the pet ----
// kind 0 dog, 1 cat, 2 none. Places a dog or a cat 120 points behind the character and greets; none removes it.
void place_pet(Ctx& x, uint8_t kind);
// The pet's line (excited or calm) and its sound.
void pet_greeting(Ctx& x, bool excited);
// One pass of the pet's behaviour: smell reaction, scripted moves, tricks, following and batting the ball.
void pet_step(Ctx& x, float dt);
// The pet's nose meets the character's passing wind: sniff, gag, faint and sneeze over 6.4 s.
void start_pet_smell_reaction(PetState& pet, float now);
// A trick (0..9) from now, facing `facing`.
void start_pet_trick(PetState& pet, uint8_t trick, float now, float facing);
float pet_trick_duration(uint8_t trick);
// The trick weights of a kind (0 dog, 1 cat) and the trick a draw u in [0, 1) picks by them.
uint8_t pick_pet_trick(uint8_t kind, float u);
// Rises over the first `edge` seconds of `length`, falls over its last `edge` seconds.
float fade_factor(float t, float length, float edge);
// What a companion says now and where: the pet's bare words above its head, Max's in a white box above his.
struct SpokenLine {
  std::string text;
  Vec2 centre;         // in the coordinates the companion was painted at
  float size = 11;     // text size in points
  bool boxed = false;  // Max's white box, kBoxedLineHeight high
  float box_width = 0;
};
inline constexpr float kBoxedLineHeight = 18;
// The smallest window that holds a line whose text measures `text_size`.
Vec2 spoken_line_window_size(const SpokenLine& line, Vec2 text_size);
// Paints the line into a window of `size` (its top-left at the painter's origin), centred in it.
void paint_spoken_line(Painter& p, const SpokenLine& line, Vec2 size);

// One frame of the pet, into an area whose top-left is `origin`; `clock` is the run clock. The line it says goes
// above its head, or only comes back when `with_line` is false (for a window of its own).
std::optional<SpokenLine> paint_pet(Painter& p, const PetState& pet, Vec2 origin, float clock, bool with_line = true);
// One leg from `start` to `end` with its knee bent by `bend` (sideways of the leg) and its paw.
void paint_pet_leg(Painter& p, Color32 leg, Color32 paw, Vec2 start, Vec2 end, float bend, float width);
// The 18 points of an ellipse of radii (rx, ry) about c, turned by the angle whose cosine and sine are given.
std::vector<Vec2> ellipse_points(float rx, float ry, Vec2 c, float cos_t, float sin_t);
// The 7 points of a closed, smiling eye at e.
std::vector<Vec2> pet_eye_arc_points(Vec2 e);

// ---- the friend and tag ----
// Max walks in from the side away from the character, once; nothing while he is here.
void friend_arrives(Ctx& x);
// Tag ends; Max says goodbye and walks off.
void friend_leaves(Ctx& x);
// Max comes when he is not here, and a 30-second game of tag starts with him it.
void start_tag_with_friend(Ctx& x);
// The friend's pass: tag, copying, high fives, the smell reaction, strolling, leaving, show-script moves.
void friend_step(Ctx& x, float dt);
void start_friend_smell_reaction(FriendState& f, float now);
// The pose Max is drawn in at run clock `t`.
figure::Pose friend_pose(const FriendState& f, float t);
// Max in his window (origin: the window's top-left). His line goes above him inside the window, or only comes back
// when `with_line` is false (for a window of its own).
std::optional<SpokenLine> paint_friend(Painter& p, const FriendState& f, Vec2 origin, float clock,
                                       bool with_line = true);

// ---- passing remarks ----
// The application in front, looked at once a second: a switch to another one may bring a remark ("Ooh, {app}!"),
// at most every 45 s, never about the first one seen, and only when `may_remark`. The name is outside text: it
// goes into the line as it is (control characters dropped, at most 60 bytes), never read as a pattern.
std::optional<std::string> app_remark(AppRemarks& r, const std::optional<std::string>& front, float now, float dt,
                                      bool may_remark, const std::function<float()>& draw);

// ---- hide and seek ----
// Picks a spot behind a window edge or off a display edge and counts to five; refuses with a line with nowhere to go.
void start_hide_and_seek(Ctx& x);
// A click on the character: true when it was hiding and is found now.
bool found_in_hide_and_seek(Ctx& x);
// Counting, walking to the spot, peeking out, and giving up after 60 s.
void hide_and_seek_step(Ctx& x);

}  // namespace zeppik::companions

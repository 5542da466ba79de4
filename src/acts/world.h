#pragma once
// What a show's logic reaches of the rest of the program: the clocks, the displays, the character's motion
// record, the one random generator, the say family, sounds and the few moves of desktop life a show calls. The
// program answers it over the app state; tests answer it over a small scripted world.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "src/life/life.h"
#include "src/sound/act_sounds.h"

namespace zeppik::acts {

class ShowWorld {
 public:
  virtual ~ShowWorld() = default;
  virtual float now() const = 0;  // the run clock
  virtual const std::vector<ScreenRect>& displays() const = 0;  // never empty
  virtual std::size_t current_display() const = 0;
  virtual life::CharacterMotion& motion() = 0;
  virtual uint64_t& rng() = 0;  // the one xorshift state
  virtual bool window_job_pending() const = 0;
  // Desktop life's moves.
  virtual void stop_current_act() = 0;
  virtual void drop_lifted_window() = 0;
  virtual void update_current_screen() = 0;
  virtual void settle_to_ground() = 0;
  virtual void start_activity(uint8_t kind, uint8_t sub) = 0;
  // The say family.
  virtual void say_line(std::string_view text) = 0;
  virtual void say_casually(std::string_view text) = 0;
  // Sounds: an effect under the sound rules; may an act sound play now; the act sounds.
  virtual void play_effect(std::string_view name, float volume) = 0;
  virtual bool sound_may_play() const = 0;
  virtual sound::PlayerSlot start_act_sound(sound::ActSound s, float volume) = 0;
  virtual void render_act_sounds(sound::ActSoundRequests requests) = 0;

  // One draw: the top 24 bits of the next xorshift value times 2^-24.
  float draw();
  // The character's display, falling back to the first.
  const ScreenRect& current_screen() const;
  // Puts the 150 by 170 box so its feet point lies at p; a point that is not finite leaves it where it was.
  void place_character_at(float x, float y);
};

// Every show's common refusal: its state is running, a window job is pending, or the character is not idle, in a
// timed activity, lifting a window or driving.
bool character_can_take_show(ShowWorld& w);

}  // namespace zeppik::acts

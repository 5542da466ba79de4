#pragma once
// The music step of the pass: a probe of what plays every 3 s on its own worker, and the character's reaction to a
// new song (a line and a dance), its dancing while the song lasts, and its line when the music stops.
#include <optional>

#include "platform/channel.h"
#include "src/life/music.h"
#include "src/app/music_state.h"

namespace zeppik {

struct AppState;

// Step 33: the probe, the reaction and the dancing.
void music_step(AppState& app, float dt);
// Dances to the current song while the character is idle or in an activity.
void start_music_dance(AppState& app);

}  // namespace zeppik

#pragma once
// The music being heard and the probe that listens for it.
#include <optional>
#include "platform/channel.h"
#include "src/life/music.h"

namespace zeppik {

struct MusicPassState {
  ChannelPtr<std::optional<life::NowPlaying>> probe;  // the running probe's answer; none when no probe runs
  float countdown = 0;
  std::optional<life::NowPlaying> now;  // the song being heard
  bool left_desk_for_music = false;
};

}  // namespace zeppik

#pragma once
// The one record that holds everything the program knows at run time: a composition of the areas' records, each
// declared in its area's header and changed through that area's functions. Only the interface thread touches it.
#include <array>
#include <atomic>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/channel.h"
#include "platform/platform.h"
#include "shell/painter.h"
#include "src/memory/block.h"
#include "src/memory/store.h"
#include "src/life/draw.h"
#include "src/life/life.h"
#include "src/modes/state.h"
#include "src/modes/homes/home_state.h"
#include "src/tools/window_acts_state.h"
#include "src/tools/desk_tools_state.h"
#include "src/tools/lasso_state.h"
#include "src/tools/lookout.h"
#include "src/app/rng.h"
#include "src/app/acts_pass.h"
#include "src/app/app_window_pass.h"
#include "src/app/frame_input.h"
#include "src/app/life_pass.h"
#include "src/app/music_pass.h"
#include "src/app/pacing.h"
#include "src/app/say.h"
#include "src/app/session_pass.h"
#include "src/app/signboard_window.h"
#include "src/app/state_file_hooks.h"
#include "src/app/tasks_pass.h"
#include "src/app/vault_step.h"
#include "src/app/voice_input.h"
#include "src/app/window_levels.h"
#include "src/desktop/desktop_state.h"
#include "src/weather/state.h"
#include "src/online/state.h"
#include "src/tasks/page.h"
#include "src/games/games_state.h"
#include "src/tasks/day/day_state.h"
#include "src/companions/state.h"

namespace zeppik {

namespace vault {
struct VaultWindowState;
}
struct ChatSide;  // the chat engine's state, the command queue and the executor's fields (src/app/chat_side.h)
struct WebCallsSide;  // the web calls waiting for the vault and in flight (src/app/web_calls_pass.h)

// The character's motion states are desktop life's (src/life/life.h).
using life::MotionState;

// The character's motion record is desktop life's (state, kind, sub-kind, timer, six slots, placement).
using CharacterMotion = life::CharacterMotion;

// A chat side with an empty transcript and no cards, reminders or queued commands.
std::shared_ptr<ChatSide> new_chat_side();

struct AppState {
  AppState() : chat_side(new_chat_side()) { life.m.y = 0; }
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  // The desktop and the one random generator.
  std::shared_ptr<Platform> platform;
  Rng rng;

  // Desktop life: the one motion record and everything desktop life keeps.
  life::LifeState life;
  LifePassState life_pass;
  // The input of the pass, the quit, the context menu and driving.
  InputState controls;
  FrameRecord frame;
  // Everything memory.txt keeps; loaded at construction.
  PersistentBlock block;
  SavingState saving;
  SayState say;
  TasksState tasks;
  // The Tasks page and the Home page's task cards: typed texts, editors, the undo, the reminder forms.
  tasks::TasksPageState tasks_page;
  SignboardWindowState signboard;
  // The day's helpers: breaks, calendar, watchers, stopwatch and the start of the day.
  day::DayState day;
  // The chat engine (with the one transcript) and the command queue; always present.
  const std::shared_ptr<ChatSide> chat_side;
  VaultSide vault;
  // The web calls waiting for the vault and in flight, made on first use (web_calls_side()).
  std::shared_ptr<WebCallsSide> web_calls;
  AppWindowState app_window;
  VoiceInputState voice_input;
  WindowLevelsState levels;
  // The acts: their state slots, the pending start, the spontaneous acts, the small visitors and notes.
  ActsState acts;
  // Modes: the schedule, the away watcher, the desk, meetings and focus.
  modes::ModesState modes;
  // The tray menu, the keys from anywhere, the file search and its found files.
  desktop::DesktopState desktop;
  // The character's home (absent until placed) and the beach window of the lounge.
  std::optional<homes::HomeState> home;
  homes::BeachScene beach;
  // The weather: the running effect, the flood water, the particles and snow piles, the character's feel.
  weather::WeatherState weather;
  // The account, its page and the feedback form; the news fetch and What's new.
  online::OnlineState online;
  // The mouse game and the sport being played.
  games::GamesState games;
  // The character's own window acts: lift, peek, climb, hop tour, push, kick and app fetch.
  tools::WindowActsState window_acts;
  // The lasso thrown from home: the throw in flight, the hunt for an icon, the last throw and the next look.
  tools::LassoState lasso;
  // The play ball, the pet, the friend Max with tag, and hide and seek.
  companions::CompanionsState companions;
  // The desk tools: the keep-awake child, the stepping-away mark, the spotlight and the stickies' pop-ins.
  tools::DeskToolsState desk_tools;
  // The music being heard and the probe that listens for it.
  MusicPassState music;
  // The lookout: the running one, when the last one started, the lens textures to let go of.
  tools::LookoutSide lookout;
  // The desktop session: what its window manager lets the character do.
  SessionSide session;

};

// The top-left of the 150 by 170 character window, in global points.
inline Vec2 character_position(const AppState& app) { return Vec2{app.life.m.x, app.life.m.y}; }

// Puts the motion record in a state with its timer, kind, sub-kind and slots cleared; the placement stays.
inline void set_motion(CharacterMotion& m, uint8_t state, float timer = 0) {
  m.state = state;
  m.kind = 0;
  m.sub = 0;
  m.timer = timer;
  m.f = {};
}

}  // namespace zeppik

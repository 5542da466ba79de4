#pragma once
// The one record that holds everything the program knows at run time: a composition of the areas' records, each
// declared in its area's header and changed through that area's functions. Only the interface thread touches it.
// The records most passes read are held by value; the others are held through `Held` handles, so that a unit
// includes the header of a record only when it reads or changes it.
#include <cstdint>
#include <memory>
#include <optional>

#include "src/app/frame_input.h"
#include "src/app/frame_record.h"
#include "src/app/held.h"
#include "src/app/life_pass_state.h"
#include "src/app/rng.h"
#include "src/app/say_state.h"
#include "src/app/tasks_state.h"
#include "src/companions/state.h"
#include "src/life/life.h"
#include "src/memory/block.h"
#include "src/modes/homes/home_state.h"

namespace zeppik {

class Platform;
struct ActsState;
struct AppWindowState;
struct MusicPassState;
struct SavingState;
struct SessionSide;
struct SignboardWindowState;
struct VaultSide;
struct VoiceInputState;
struct WindowLevelsState;
namespace day {
struct DayState;
}
namespace desktop {
struct DesktopState;
}
namespace games {
struct GamesState;
}
namespace modes {
struct ModesState;
}
namespace online {
struct OnlineState;
}
namespace tasks {
struct TasksPageState;
}
namespace tools {
struct DeskToolsState;
struct LassoState;
struct LookoutSide;
struct WindowActsState;
}
namespace weather {
struct WeatherState;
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
  // Made and let go of in src/app/app_state.cpp, where every held record is complete.
  AppState();
  ~AppState();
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
  Held<SavingState> saving;
  SayState say;
  TasksState tasks;
  // The Tasks page and the Home page's task cards: typed texts, editors, the undo, the reminder forms.
  Held<tasks::TasksPageState> tasks_page;
  Held<SignboardWindowState> signboard;
  // The day's helpers: breaks, calendar, watchers, stopwatch and the start of the day.
  Held<day::DayState> day;
  // The chat engine (with the one transcript) and the command queue; always present.
  const std::shared_ptr<ChatSide> chat_side;
  Held<VaultSide> vault;
  // The web calls waiting for the vault and in flight, made on first use (web_calls_side()).
  std::shared_ptr<WebCallsSide> web_calls;
  Held<AppWindowState> app_window;
  Held<VoiceInputState> voice_input;
  Held<WindowLevelsState> levels;
  // The acts: their state slots, the pending start, the spontaneous acts, the small visitors and notes.
  Held<ActsState> acts;
  // Modes: the schedule, the away watcher, the desk, meetings and focus.
  Held<modes::ModesState> modes;
  // The tray menu, the keys from anywhere, the file search and its found files.
  Held<desktop::DesktopState> desktop;
  // The character's home (absent until placed) and the beach window of the lounge.
  std::optional<homes::HomeState> home;
  homes::BeachScene beach;
  // The weather: the running effect, the flood water, the particles and snow piles, the character's feel.
  Held<weather::WeatherState> weather;
  // The account, its page and the feedback form; the news fetch and What's new.
  Held<online::OnlineState> online;
  // The mouse game and the sport being played.
  Held<games::GamesState> games;
  // The character's own window acts: lift, peek, climb, hop tour, push, kick and app fetch.
  Held<tools::WindowActsState> window_acts;
  // The lasso thrown from home: the throw in flight, the hunt for an icon, the last throw and the next look.
  Held<tools::LassoState> lasso;
  // The play ball, the pet, the friend Max with tag, and hide and seek.
  companions::CompanionsState companions;
  // The desk tools: the keep-awake child, the stepping-away mark, the spotlight and the stickies' pop-ins.
  Held<tools::DeskToolsState> desk_tools;
  // The music being heard and the probe that listens for it.
  Held<MusicPassState> music;
  // The lookout: the running one, when the last one started, the lens textures to let go of.
  Held<tools::LookoutSide> lookout;
  // The desktop session: what its window manager lets the character do.
  Held<SessionSide> session;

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

#pragma once
// What the app window keeps between passes.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/channel.h"
#include "src/tasks/reminder_form.h"
#include "src/ui/chat_logic.h"
#include "src/ui/welcome_steps.h"

namespace zeppik {

// The app window ("Talk to {name}"), open while `open` is set.
struct AppWindowState {
  bool open = true;
  uint8_t tab = 1;                       // the page it shows (1 Chat, 5 Tasks, 7 Settings)
  bool up_arrow = false;                 // Up Arrow went down in it while the window hand works
  bool had_input = false;                // it received input this frame
  bool update_strip_hidden = false;      // "Later" on the update strip
  bool reset_chat_input_state = false;   // the chat input forgets its editing state in its next frame
  // At rest: no input came to it, nothing on it moves and nothing it shows changed, so it keeps its picture with no
  // frame of its own; the pass after next need come no sooner than `frame_due_in` seconds after this one for it.
  bool resting = false;
  double frame_due_in = 0;
  std::string shown_key;      // the facts its last frame showed, in brief (a change brings a frame at once)
  double last_frame_at = -1;  // the shell's clock at its last frame
  std::string key_scratch;    // this pass's brief, before it replaces the last
  std::optional<bool> system_dark;       // the desktop's colour scheme, as last read (none: it says nothing)
  float system_dark_read_at = -100;      // run clock of the last reading
  ChannelPtr<std::optional<bool>> system_dark_reading;  // a reading under way on its own thread
  // The desktop was asked for a colour scheme ("Changing the lights!"): it is read until it shows the change, or
  // the character says that the lights did not change.
  struct LightsCheck {
    std::optional<bool> dark;  // the scheme asked for (none: the other one from an unknown one)
    float asked_at = 0, until = 0;  // run clock
  };
  std::optional<LightsCheck> lights_check;
  // The pages' own state for the run (not saved).
  uint8_t settings_sub_page = 0;         // 0 General, 1 Companion, 2 Desktop, 3 Helpers, 4 Privacy, 5 Advanced
  uint8_t help_pane = 0;                 // 0 Help, 1 Feedback, 2 About
  std::string help_search;
  uint8_t customize_part = 0;            // the wardrobe's tab: 0 Identity, 1 Hair, 2 Clothes, 3 Extras
  float look_reaction_until = 0;         // the wardrobe's stage shows the pleased face until then (run clock)
  float look_saved_at = -100;            // the wardrobe's last save (run clock)
  // The welcome steps (only `welcome` itself is saved: a restart begins them again at the first step).
  uint8_t welcome_step = 0;            // 0 reminder, 1 first to-do, 2 focus, 3 how should I be
  bool welcome_focus_started = false;  // the welcome started a focus time (it runs while the focus session does)
  tasks::ReminderForm welcome_form;
  ui::WelcomeTodoState welcome_todo;
  // The Chat page's rows and their heights, laid out again only when the transcript, a card or the width changes.
  ui::TranscriptLayout transcript_layout;
};

}  // namespace zeppik

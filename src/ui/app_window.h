#pragma once
// The app window: its declaration for the interface pass, the frame with header, tab row, notice strips and input
// row, and the Chat page. It is drawn afresh every frame from a model the core fills from the app state; actions
// that need the whole app state come back as requests the core carries out right after the window is drawn.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "shell/shell.h"
#include "src/chat/state.h"
#include "src/memory/block.h"
#include "src/memory/helpers.h"
#include "src/ui/chat_logic.h"
#include "src/ui/widgets.h"

namespace zeppik::ui {

// Pages (the `page` byte).
enum WindowTab : std::uint8_t {
  kHomePage = 0, kChatPage = 1, kFunGamesPage = 2, kFunMovesPage = 3, kAccountPage = 4, kTasksPage = 5,
  kCustomizePage = 6, kSettingsPage = 7, kHelpPage = 8, kWhatsNewPage = 9
};

// What the window reads and writes of the app state for one frame.
struct AppWindowModel {
  PersistentBlock& block;           // appearance, mode, look, to-dos, notes, voice_send_after, read_failed_at_start
  chat::ChatEngineState& chat;      // transcript, cards, pending reply, input text, focus request
  std::uint8_t& page;
  bool& chat_window_open;
  bool& up_arrow_pressed;
  bool& app_window_had_input;
  bool& update_strip_hidden;
  bool& reset_chat_input_state;
  const WallClock& clock;
  float run_clock = 0;
  std::optional<bool> system_dark{};  // the desktop's colour scheme
  std::string character_name = "Zeppik";

  std::optional<std::string> update_ready_version{};
  std::optional<std::string> mode_notice{};     // "{} mode" while it lasts
  std::optional<std::string> save_problem_text{};
  float accessibility_hint_until = 0;
  bool anything_running = false;
  bool playing_game = false;
  bool riding = false;
  bool driving = false;
  bool at_desk = false;
  bool window_hand_at_work = false;
  bool signed_in = false;
  VoiceState voice = VoiceState::Off;
  unsigned unread_news = 0;

  // The transcript's layout kept between frames (held by the window's owner); without one every frame lays out
  // every line.
  TranscriptLayout* transcript_layout = nullptr;

  // Content of the pages other issues build; a page without one has no tab or button.
  std::array<std::function<void(Ui&)>, 10> pages{};
  // Drawn at the right end of the header, after the mode switcher (the sound button).
  std::function<void(Ui&)> mute_button{};
  // The update strip's body (version, "Later" and "Update now"); without it the strip is not shown.
  std::function<void(Ui&)> update_strip_body{};
};

// What the core carries out after the frame.
struct AppWindowRequests {
  bool send_message = false;       // handle_chat_message with the chat input text
  bool toggle_voice_input = false;
  bool stop_all_activity = false;
  bool save_now = false;           // save_if_changed
  bool open_accessibility_pane = false;
  std::optional<std::uint8_t> switch_mode;
  std::optional<std::size_t> take_back;  // take_back_card on that card index
  std::optional<std::string> say;        // a line to say (say_line_str)
  bool drop_whats_new_cache = false;     // any page but What's new is shown
};

// The window's identifier and declaration: "Talk to {name}", 500 by 560, at least 490 by 300, always on top.
ViewportId app_window_id();
ViewportSettings app_window_declaration(std::string_view character_name);

// Declares the window for this frame (paint interval: every frame) and draws it. Call only while the window is open.
AppWindowRequests show_app_window_viewport(Context& ctx, AppWindowModel& model);
// The frame itself, inside the window's own toolkit context.
AppWindowRequests show_app_window(Context& ctx, AppWindowModel& model);

// The Chat page: the central area of page 1, the transcript in its scroll area.
void show_chat_page(Ui& ui, AppWindowModel& m, AppWindowRequests& out);

// Pieces, for the pages of other issues and for tests.
std::string mode_notice_label(std::string_view notice);
bool mode_switcher(Ui& ui, std::uint8_t current, std::optional<std::uint8_t>& requested);
void chat_bubble(Ui& ui, std::string_view text, bool from_user, bool round_top, bool round_bottom, float max_width);
void typing_bubble(Ui& ui, float t);
// Draws a chat card; true when its Undo was clicked.
bool chat_card_frame(Ui& ui, const chat::ChatCard& card, float time, Rect* drawn = nullptr);
void show_chat_greeting(Ui& ui, const Look& look, std::string_view name);
// Colours of a card state: strong and soft.
std::pair<Color32, Color32> card_colours(std::uint8_t state);
// A rounded rectangle with its own radius per corner (top-left, top-right, bottom-right, bottom-left).
std::vector<Vec2> rounded_rect_points(Rect r, float tl, float tr, float br, float bl);

}  // namespace zeppik::ui

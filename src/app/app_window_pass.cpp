#include "src/app/app_window_pass.h"

#include "src/app/app_window_ops.h"
#include "src/ui/update_strip.h"
#include "platform/job_runner.h"
#include "src/app/games_ops.h"
#include "src/app/sets_pass.h"
#include "src/app/day_ops.h"
#include "src/app/desktop_ops.h"
#include "src/tasks/day/wellbeing.h"
#include "src/app/app_state.h"

#include <algorithm>
#include <system_error>
#include <type_traits>
#include <thread>

#include "src/app/acts_ops.h"
#include "src/app/acts_state.h"
#include "src/app/chat_side.h"
#include "src/memory/helpers.h"
#include "src/app/modes_ops.h"
#include "src/app/online_ops.h"
#include "src/app/say.h"
#include "src/app/state_file_hooks.h"
#include "src/app/tasks_ops.h"
#include "src/app/tasks_page_pass.h"
#include "src/ui/app_window.h"
#include "src/ui/chat_logic.h"
#include "src/ui/customize_page.h"
#include "src/ui/help_page.h"
#include "src/ui/home_page.h"
#include "src/ui/settings_page.h"
#include "src/ui/theme.h"
#include "src/app/app_window_commands.h"
#include "src/app/home_ops.h"
#include "src/app/life_ops.h"
#include "src/modes/homes/registry.h"
#include "src/app/vault_ops.h"
#include "src/app/voice_input_ops.h"
#include "src/sound/playback.h"
#include "src/sound/speech.h"
#include "src/sound/voices.h"
#include "src/app/levels_state.h"
#include "src/games/games_state.h"
#include "src/modes/state.h"
#include "src/online/state.h"
#include "src/tools/window_acts.h"

namespace zeppik {


namespace {
constexpr float kDarkReadEvery = 5;
}  // namespace

// The header button and the Home row: sound off (speech stops at once, "Shh, muted." in the bubble) or back on.
void toggle_mute(AppState& app) {
  app.block.sound = !app.block.sound;
  if (!app.block.sound) {
    if (app.platform) sound::silence_all_speech(*app.platform);  // a line being spoken stops at once
    say_casually(app, ui::kMutedLine);
  } else {
    say_casually(app, ui::kUnmutedLine);
  }
}

void add_app_window_fonts(std::vector<FontRequest>& fonts) {
  for (const FontRequest& f : ui::app_window_fonts()) {
    if (std::find(fonts.begin(), fonts.end(), f) == fonts.end()) fonts.push_back(f);
  }
}

namespace {

// The answer of a reading under way, once it came (the reading is then over).
std::optional<std::optional<bool>> take_dark_reading(AppState& app) {
  if (!app.app_window->system_dark_reading) return std::nullopt;
  std::optional<std::optional<bool>> answer = app.app_window->system_dark_reading->try_recv();
  if (!answer) return std::nullopt;  // still reading
  app.app_window->system_dark = *answer;
  app.app_window->system_dark_reading.reset();
  return answer;
}

void start_dark_reading(AppState& app) {
  app.app_window->system_dark_read_at = app.life.m.clock;
  auto channel = make_channel<std::optional<bool>>(1);
  std::shared_ptr<Platform> platform = app.platform;
  try {
    program_jobs().start([platform, channel] { channel->send(platform->dark_mode()); });
  } catch (const std::system_error&) {
    return;  // no thread now: the previous answer stays, and the next reading is tried in 5 s
  }
  app.app_window->system_dark_reading = std::move(channel);
}

}  // namespace

void refresh_system_dark(AppState& app) {
  if (app.app_window->lights_check) return;  // the lights check reads it meanwhile
  (void)take_dark_reading(app);
  if (app.app_window->system_dark_reading || !app.platform) return;
  if (app.life.m.clock - app.app_window->system_dark_read_at < kDarkReadEvery && app.life.m.clock >= app.app_window->system_dark_read_at) return;
  start_dark_reading(app);
}

void lights_check_step(AppState& app) {
  AppWindowState& w = *app.app_window;
  if (!w.lights_check || !app.platform) return;
  const float now = app.life.m.clock;
  const AppWindowState::LightsCheck check = *w.lights_check;
  // Only a reading started after the request tells what the request did.
  const bool after_request = w.system_dark_read_at > check.asked_at;
  if (std::optional<std::optional<bool>> answer = take_dark_reading(app); answer && after_request) {
    if (*answer && (!check.dark || **answer == *check.dark)) {
      w.lights_check.reset();
      return;
    }
  }
  if (now > check.until && !w.system_dark_reading) {
    w.lights_check.reset();
    say_line_str(app, w.system_dark ? kLightsUnchangedLine : kNoLightsSettingLine);
    return;
  }
  if (!w.system_dark_reading && now - w.system_dark_read_at >= 0.5f) start_dark_reading(app);
}

void carry_out_app_window_requests(AppState& app, const ui::AppWindowRequests& r) {
  if (r.take_back) {
    ChatCall call(app);
    ui::take_back_card(call.cx, *r.take_back);
  }
  if (r.send_message) send_chat_input(app);
  if (r.save_now && app.saving->save_checker) {
    std::optional<std::string> line = app.saving->save_checker->save_if_changed(app.block);
    app.saving->save_countdown = app.saving->save_checker->countdown();
    app.saving->save_failing = app.saving->save_checker->failing();
    if (line) say_line_str(app, *line);
  }
  if (r.say) say_line_str(app, *r.say);
  if (r.stop_all_activity) stop_all_activity(app);
  if (r.switch_mode) say_line(app, switch_mode(app, static_cast<AppMode>(*r.switch_mode > 2 ? 0 : *r.switch_mode), false));
  if (r.toggle_voice_input) toggle_voice_input(app);
}

void carry_out_settings_requests(AppState& app, const ui::SettingsRequests& r) {
  if (r.save_now) save_state_file_now(app);
  if (r.restart_welcome) restart_welcome(app);
  if (r.sound_test && app.platform && app.block.sound && app.block.sound_fx)
    sound::start_sound_test(app.platform, app.block.fx_volume);
  if (r.voice_test) speak_aloud(app, "Hi! I'm " + app.block.companion + ". This is how I sound.");
  if (r.stop_speech && app.platform) sound::silence_all_speech(*app.platform);
  if (r.open_vault) open_vault_window(app);
  if (r.calendar_switched) set_calendar_watch_switch(app, *r.calendar_switched);
  if (r.set_home) set_home_request(app, *r.set_home);
  if (r.start_at_login) set_start_at_login_from_ui(app, *r.start_at_login);
  if (r.open_voices_folder && app.platform) {
    // xdg-open runs on its own thread: the page never waits for it.
    std::shared_ptr<Platform> platform = app.platform;
    try {
      program_jobs().start([platform] { (void)platform->open_path_or_url(std::string(ui::kVoicesHelpAddress)); });
    } catch (const std::system_error&) {
      say_line_str(app, "I couldn't open the list of voices.");
    }
  }
}

// A change made in the wardrobe: saved at once, the pleased face for a moment, a "Tink", and now and then a word.
void look_changed_in_wardrobe(AppState& app) {
  const float now = app.life.m.clock;
  save_state_file_now(app);
  app.app_window->look_saved_at = now;
  app.app_window->look_reaction_until = now + 1.2f;
  play_effect(app, "Tink", 0.3f);
  if (app.rng.next_unit() < 0.3f) {
    static constexpr const char* kLines[4] = {"Ooh, I like it!", "How do I look?", "Fancy!", "Stylish!"};
    say_casually(app, kLines[std::min<uint32_t>(static_cast<uint32_t>(app.rng.next_unit() * 4), 3)]);
  }
}

void carry_out_help_requests(AppState& app, const ui::HelpRequests& r) {
  if (r.show_me_around) restart_welcome(app);
  if (r.example) {
    // The phrase goes into the chat box; one marked to be checked first waits there for Return.
    app.app_window->tab = ui::kChatPage;
    app.chat_side->engine.chat.input = r.example->phrase;
    app.app_window->reset_chat_input_state = true;
    if (r.example->send_now) {
      send_chat_input(app);
    } else {
      app.chat_side->engine.chat.input_focus_request = true;
    }
  }
}

ui::StatusFacts header_status_facts(const AppState& app) {
  ui::StatusFacts f;
  f.mode = static_cast<std::uint8_t>(app.block.mode);
  f.driving = app.controls.drive_input.has_value();
  f.at_desk = app.life.m.state == MotionState::at_desk;
  f.anything_running = app.life_pass.life_in.anything_running;
  f.playing_game = app.games->game.has_value();
  f.riding = app.games->ride.active != 0;
  return f;
}

// The facts the app window shows that change without input to it (a reply, a card, the character's status, the
// page, the minute), in brief: the same brief, no input and nothing moving, and its last picture still holds.
static void app_window_shown_key(const AppState& app, const std::string& name, std::string& out) {
  out.clear();
  const auto put = [&out](const auto& v) {
    static_assert(std::is_trivially_copyable_v<std::decay_t<decltype(v)>>);
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
  };
  const auto put_text = [&](std::string_view t) {
    put(t.size());
    out.append(t);
  };
  const AppWindowState& w = *app.app_window;
  const chat::ChatState& chat = app.chat_side->engine.chat;
  const ui::StatusFacts s = header_status_facts(app);
  put(w.tab), put(w.settings_sub_page), put(w.help_pane), put(w.customize_part), put(w.welcome_step);
  put(w.update_strip_hidden), put(w.system_dark);
  put(s.mode), put(s.driving), put(s.at_desk), put(s.anything_running), put(s.playing_game), put(s.riding);
  put(app.window_acts->lifted.has_value());
  put(chat.transcript.size()), put(chat.character_lines_said), put(chat.cards.size());
  put(chat.pending_reply.has_value());
  if (chat.pending_reply && w.tab == ui::kChatPage) put(ui::typing_dots_time(app.life.m.clock));
  if (!chat.cards.empty()) {
    const chat::ChatCard& c = chat.cards.back();
    put(c.state), put(c.written), put(c.line_index), put_text(c.title), put_text(c.detail), put_text(c.answer);
  }
  put_text(chat.input), put(chat.input_focus_request);
  put_text(name);
  put_text(app.modes->notice.value_or(std::string()));
  if (app.saving->store) put_text(app.saving->store->save_problem_text().value_or(std::string()));
  put(app.tasks.focus_session.has_value());
  // The minute of the wall clock (the Home page's greeting and times).
  put(static_cast<int64_t>(pass_wall_seconds(app) / 60));
}

// With nothing reaching the window, nothing on it moving and nothing it shows changed, its picture stands until the
// toolkit's next change of its own (a cursor's blink) and at most this long.
constexpr double kAppWindowRestWait = 1.0;

void app_window_step(AppState& app, Context* ctx) {
  app.app_window->resting = false;
  if (!app.app_window->open || !ctx) return;
  refresh_system_dark(app);
  // With nothing reaching the window and nothing on it moving, it keeps its picture between frames of its own a
  // tenth of a second apart; while what it shows stays the same too, until the toolkit's own next change. A change of
  // what it shows, a key, a click or the pointer over it brings a frame at once.
  const std::string name = app.block.companion.empty() ? std::string("Zeppik") : app.block.companion;
  const chat::ChatState& chat = app.chat_side->engine.chat;
  // A reply being thought moves only its dots, which step: the shown facts carry the step (the window is drawn
  // again at each), so it is not counted as moving.
  const bool moving =
      app.app_window->tab == ui::kCustomizePage ||
      voice_input_state(*app.voice_input) != ui::VoiceState::Off || app.app_window->reset_chat_input_state ||
      app.app_window->up_arrow || app.life_pass.accessibility_hint_until > app.life.m.clock ||
      std::any_of(chat.cards.begin(), chat.cards.end(), [](const chat::ChatCard& c) { return ui::card_state_open(c.state); });
  std::string& key = app.app_window->key_scratch;
  app_window_shown_key(app, name, key);
  const bool same = key == app.app_window->shown_key;
  const ViewportId id = ui::app_window_id();
  if (!moving && same && app.app_window->last_frame_at >= 0) {
    const double due = ctx->frame_due_in(id);
    const double since = ctx->time() - app.app_window->last_frame_at;
    if (due > 0 && since < kAppWindowRestWait) {
      app.app_window->resting = true;
      app.app_window->frame_due_in = std::min(due, kAppWindowRestWait - since);
      ctx->keep_window(id);
      app.levels->declared_windows.push_back({id, ui::app_window_declaration(name).title.value_or(std::string())});
      return;
    }
  }
  app.app_window->shown_key.swap(key);
  app.app_window->last_frame_at = ctx->time();
  FixedWallClock clock(pass_wall_seconds(app));
  ui::AppWindowModel m{.block = app.block,
                       .chat = app.chat_side->engine,
                       .page = app.app_window->tab,
                       .chat_window_open = app.app_window->open,
                       .up_arrow_pressed = app.app_window->up_arrow,
                       .app_window_had_input = app.app_window->had_input,
                       .update_strip_hidden = app.app_window->update_strip_hidden,
                       .reset_chat_input_state = app.app_window->reset_chat_input_state,
                       .clock = clock};
  m.run_clock = app.life.m.clock;
  m.transcript_layout = &app.app_window->transcript_layout;
  m.system_dark = app.app_window->system_dark;
  if (!app.block.companion.empty()) m.character_name = app.block.companion;
  if (app.saving->store) m.save_problem_text = app.saving->store->save_problem_text();
  m.accessibility_hint_until = app.life_pass.accessibility_hint_until;
  const ui::StatusFacts status = header_status_facts(app);
  m.anything_running = status.anything_running;
  m.playing_game = status.playing_game;
  m.riding = status.riding;
  m.driving = status.driving;
  m.at_desk = status.at_desk;
  m.window_hand_at_work = app.window_acts->lifted.has_value();
  m.mode_notice = app.modes->notice;
  // The update strip while a newer release is announced (Later hides it till the next start).
  std::optional<ui::UpdateClick> strip_click;
  if (const std::optional<online::Release> release = announced_release(app)) {
    m.update_ready_version = release->version;
    const float since = app.life.m.clock - app.online->announced_at;
    const bool motion = app.block.motion == MotionChoice::Lively ||
                        (app.block.motion == MotionChoice::Follow && !app.life_pass.reduce_motion);
    m.update_strip_body = [&strip_click, version = release->version, since, motion](ui::Ui& ui) {
      strip_click = ui::update_strip_body(ui, version, since, motion);
    };
  }
  m.voice = voice_input_state(*app.voice_input);

  // The pages.
  std::vector<ui::VoiceChoice> voices;
  for (const sound::SayVoice& v : sound::cached_say_voices(app.platform)) voices.push_back({v.name, v.language});
  std::vector<sound::SayVoice> say_voices;
  for (const auto& v : voices) say_voices.push_back({v.name, v.language});
  ui::SettingsModel settings{app.block, app.app_window->settings_sub_page, std::move(voices),
                             sound::choose_say_voice(say_voices, static_cast<uint8_t>(app.block.look.gender)),
                             std::string(kProgramVersion)};
  settings.today_figures = [&app, &clock] { return day::today_figure_lines(app.block, clock); };
  if (app.platform) settings.starts_at_login = [&app] { return start_at_login_enabled(app); };
  if (m.update_ready_version) settings.update_version = m.update_ready_version;
  ui::SettingsRequests settings_out;
  m.pages[ui::kSettingsPage] = [&](ui::Ui& ui) {
    for (const auto& k : homes::registry()) settings.homes.push_back({std::string(k.id), std::string(k.display_name)});
    settings.homes.push_back({"surprise_me", "Surprise me"});
    settings_out = ui::show_settings_page(ui, settings);
  };
  ui::HelpModel help{app.app_window->help_search, app.app_window->help_pane, app.block.look, std::string(kProgramVersion)};
  ui::HelpRequests help_out;
  m.pages[ui::kHelpPage] = [&](ui::Ui& ui) { help_out = ui::show_help_page(ui, help); };
  OnlinePages online_pages(app, m, help);

  const std::tm local = clock.local(clock.now_unix());
  ui::HomeModel home{app.block, local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec,
                     app.tasks.focus_session.has_value(),
                     app.tasks.calendar_meeting || app.life_pass.life_in.meeting_a, app_window_page_built};
  home.unread_news = m.unread_news;
  ui::HomeRequests home_out;
  TasksPagesFrame tasks_frame(pass_wall_seconds(app));
  install_tasks_pages(app, m, home, settings, tasks_frame);
  WelcomeFrame welcome_frame;
  install_welcome_card(app, home, welcome_frame);
  m.pages[ui::kHomePage] = [&](ui::Ui& ui) { home_out = ui::show_home_page(ui, home); };
  const ui::FunGamesModel fun = fun_games_model(app);
  ui::FunGamesResults fun_out;
  std::optional<std::uint8_t> fun_switch;
  m.pages[ui::kFunGamesPage] = [&](ui::Ui& ui) {
    fun_switch = ui::fun_page_switcher(ui, ui::kFunGamesPage);
    fun_out = ui::show_fun_games_page(ui, fun);
  };
  ui::MovesShowsModel moves = moves_shows_model(app);
  ui::MovesShowsResults moves_out;
  m.pages[ui::kFunMovesPage] = [&](ui::Ui& ui) {
    fun_switch = ui::fun_page_switcher(ui, ui::kFunMovesPage);
    moves_out = ui::show_moves_shows_page(ui, moves);
  };
  ui::CustomizeModel customize{app.block, app.app_window->customize_part, app.life.m.clock,
                               app.app_window->look_reaction_until, app.app_window->look_saved_at, app.rng.s};
  ui::CustomizeResults customize_out;
  m.pages[ui::kCustomizePage] = [&](ui::Ui& ui) { customize_out = ui::show_customize_page(ui, customize); };
  bool mute_clicked = false;
  m.mute_button = [&](ui::Ui& ui) { mute_clicked = ui::mute_button(ui, app.block.sound); };

  // The chat field asked for the keyboard (the menu's "Remind me…", a sign-in from the chat): the window itself
  // gets it too, or what the user types next goes to the window that had it.
  const bool field_wants_keyboard = app.chat_side->engine.chat.input_focus_request && app.app_window->tab == ui::kChatPage;
  ui::AppWindowRequests requests = ui::show_app_window_viewport(*ctx, m);
  if (field_wants_keyboard) {
    const auto info = ctx->viewport_info(ui::app_window_id());
    if (!info || !info->focused.value_or(false)) ctx->send_viewport_command(ui::app_window_id(), ViewportCommand::focus());
  }
  // The level step keeps it just above the character (its title begins "Talk to ").
  app.levels->declared_windows.push_back(
      {ui::app_window_id(), ui::app_window_declaration(m.character_name).title.value_or(std::string())});
  carry_out_app_window_requests(app, requests);
  carry_out_settings_requests(app, settings_out);
  if (strip_click == ui::UpdateClick::later) app.app_window->update_strip_hidden = true;
  if (strip_click == ui::UpdateClick::update_now || settings_out.update_now || settings_out.check_updates)
    check_or_install_update(app);
  carry_out_help_requests(app, help_out);
  if (customize_out.changed) look_changed_in_wardrobe(app);
  online_pages.carry_out(requests.drop_whats_new_cache);
  if (home_out.open_page) app.app_window->tab = *home_out.open_page;
  carry_out_fun_results(app, fun_out);
  if (fun_switch) app.app_window->tab = *fun_switch;
  // A set file dropped on the app window goes to the sets editor while the editor is shown.
  std::vector<std::string> dropped = ctx->take_dropped_files(ui::app_window_id());
  if (!dropped.empty() && app.app_window->tab == ui::kFunMovesPage && moves.editor)
    app.acts->dropped_set_files = std::move(dropped);
  carry_out_moves_shows(app, moves_out);
  if (home_out.toggle_mute || mute_clicked) toggle_mute(app);
  carry_out_tasks_pages(app, tasks_frame);
  carry_out_welcome(app, welcome_frame);
}


}  // namespace zeppik

#pragma once
// A chat engine with a fixed clock (UTC), a fixed seed and a host that records what the engine asked of it.
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "src/chat/state.h"
#include "src/chat/talk_desk.h"
#include "src/chat/talk_play.h"
#include "src/chat/talk_small.h"

namespace zeppik::chat::testing {

// Wednesday 7 January 2026, 09:00:00 UTC.
inline constexpr std::int64_t kWednesday9am = 1767776400;
inline constexpr std::uint64_t kSeed = 0x2545F4914F6CDD1Dull;

inline void use_utc() {
  setenv("TZ", "UTC", 1);
  tzset();
}

struct RecordingHost : ChatHost {
  ChatState* chat = nullptr;  // say_line adds a transcript line, as the program's say routine does
  std::vector<std::string> said, casual, sounds, effects, desk_lines, signed_in, opened;
  int vault_opened = 0, brought_out = 0, driving_stopped = 0;
  std::vector<std::uint8_t> quirks, moods;
  std::vector<std::string> journal;
  bool in_meeting = false, in_focus = false;
  bool open_works = true;
  std::string mood_reply = "Thanks for telling me.";

  void say_line(std::string_view t) override {
    said.emplace_back(t);
    if (chat) push_chat_line(*chat, 0, std::string(t));
  }
  void say_casually(std::string_view t) override { casual.emplace_back(t); }
  void play_sound(std::string_view n, float) override { sounds.emplace_back(n); }
  void play_effect(std::string_view n, float) override { effects.emplace_back(n); }
  bool focus_session() const override { return in_focus; }
  bool meeting() const override { return in_meeting; }
  void bring_character_to_user() override { ++brought_out; }
  void play_quirk(std::uint8_t k) override { quirks.push_back(k); }
  void sign_in_from_chat(std::string_view s) override { signed_in.emplace_back(s); }
  void open_vault_window() override { ++vault_opened; }
  void desk_screen_text(std::string_view t, bool) override { desk_lines.emplace_back(t); }
  void stop_driving() override { ++driving_stopped; }
  std::string add_mood_entry(std::uint8_t m) override {
    moods.push_back(m);
    return mood_reply;
  }
  void add_journal_entry(std::string_view t) override { journal.emplace_back(t); }
  bool open_with_system(const std::vector<std::string>& a) override {
    for (auto& s : a) opened.push_back(s);
    return open_works;
  }
  void reply_scheduled(float delay) override { reply_delays.push_back(delay); }
  bool save_dialog_waiting() const override { return dialog_waiting; }
  std::optional<SaveDialogAnswer> save_dialog_answer(std::string_view words) override {
    return answer_while_waiting(*this, words);
  }
  std::optional<WebCallRequest> parse_api_call_phrase(std::string_view, const std::vector<std::string>&) override {
    return std::nullopt;
  }
  std::vector<std::string> setup_names() const override { return setups; }
  const PlayCatalogues& play_catalogues() const override { return empty_play_catalogues(); }
  SmallTalkScene small_talk_scene() const override { return scene; }

  std::vector<float> reply_delays;
  bool dialog_waiting = false;
  std::vector<std::string> setups;
  SmallTalkScene scene;
};

struct Engine {
  ChatEngineState state;
  PersistentBlock block = default_persistent_block();
  std::uint64_t rng = kSeed;
  FixedWallClock clock{kWednesday9am};
  RecordingHost host;
  float run_clock = 100.0f;

  Engine() {
    use_utc();
    host.chat = &state.chat;
    block.reminders.clear();
    block.todos.clear();
    block.notes.clear();
  }
  ChatContext cx() { return ChatContext{state, block, rng, run_clock, clock, host}; }
};

}  // namespace zeppik::chat::testing

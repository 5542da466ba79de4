#pragma once
// A chat engine with a fixed clock (UTC), a fixed seed and a host that records what the engine asked of it.
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "src/chat/state.h"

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

#include "src/app/voice_input.h"
#include "src/app/voice_input_ops.h"

#include <cmath>

#include "src/app/app_state.h"
#include "src/app/chat_side.h"
#include "src/app/say.h"
#include "src/app/tasks_ops.h"
#include "src/base/text.h"
#include "src/chat/clause.h"
#include "src/chat/interpret.h"
#include "src/chat/phrases.h"
#include "src/app/web_calls_ops.h"
#include "src/sound/speech.h"

namespace zeppik {

namespace {

bool has_words(std::string_view s) { return !base::trim_unicode(s).empty(); }

// Whole seconds from `since` to `now`.
float whole_seconds(float now, float since) { return std::floor(now - since); }

std::string joined(const std::string& prefix, const std::string& heard) {
  return prefix.empty() ? heard : prefix + " " + heard;
}

void stop_listening(RecognitionSession& s, float now) {
  if (s.stopped_at) return;
  s.stopped_at = now;
  s.session->stop();
}

// The trimmed final text once the recogniser is done with it, or 1.5 s after the stop at the latest.
std::optional<std::string> take_heard_text(const RecognitionSession& s, const HeardSpeech& heard, float now) {
  if (!s.stopped_at) return std::nullopt;
  if (!heard.done && now - *s.stopped_at < kFinalTextWait) return std::nullopt;
  return std::string(base::trim_unicode(heard.text));
}

std::string& chat_input(AppState& app) { return app.chat_side->engine.chat.input; }

void start_listening(AppState& app) {
  if (!app.platform) return;
  Result<ListeningSessionPtr> started = app.platform->start_listening();
  if (!started) {
    say_line(app, voice_failure_line(started.error(), started.not_available()));
    return;
  }
  sound::silence_all_speech(*app.platform);
  VoiceInputState& v = *app.voice_input;
  v.voice_prefix = std::string(base::trim_unicode(chat_input(app)));
  v.last_heard_text.clear();
  v.last_heard_change = app.life.m.clock;
  v.listening.reset();  // a session left over ends before the new one is kept
  v.listening = RecognitionSession{std::move(*started), std::nullopt, app.life.m.clock};
  app.chat_side->engine.chat.input_focus_request = true;
}

}  // namespace

std::string voice_failure_line(const std::string& failure, bool not_available) {
  if (not_available || failure == "no recogniser") return "Voice input isn't available on this computer right now.";
  if (failure == kVoiceNoLanguage) return "I can't understand speech in your computer's language yet, sorry.";
  if (failure == "no microphone") return "I can't find a microphone. Is one connected?";
  if (failure == "microphone busy") return "The microphone wouldn't start. Is another app using it?";
  return "Voice input isn't available on this computer right now.";
}

bool message_reaches_vault_or_web(const AppState& app, std::string_view text) {
  namespace cmd = chat::cmd;
  // The checks the chat makes before anything else: a website sign-in, a web call, the vault or a secret.
  if (chat::website_sign_in_request(text)) return true;
  if (web_call_request_from_chat(app, text, true)) return true;
  if (chat::vault_phrase_kind(text) != chat::VaultAnswer::Neither || chat::message_holds_secret(text)) return true;
  // Then the requests it reads, the whole text and each of several requests, cut where the chat cuts them.
  FixedWallClock clock(pass_wall_seconds(app));
  auto reaches = [&](std::string_view clause) {
    std::uint64_t rng = 1;  // a reading only: the chat's own generator is left alone
    const chat::ParsedMessage m = chat::interpret_clause(clause, rng, clock, {});
    return m.command && (m.command->is<cmd::SignInWebsite>() || m.command->is<cmd::OpenVault>() ||
                         m.command->is<cmd::CallApi>());
  };
  const std::string whole = chat::working_text(text);
  if (reaches(whole)) return true;
  for (std::string_view sep : {" and then ", ", then ", " then ", " and also ", " and "}) {
    if (whole.find(sep) == std::string::npos) continue;
    std::size_t pos = 0;
    while (true) {
      const std::size_t at = whole.find(sep, pos);
      if (reaches(std::string_view(whole).substr(pos, at == std::string::npos ? std::string::npos : at - pos)))
        return true;
      if (at == std::string::npos) break;
      pos = at + sep.size();
    }
  }
  return false;
}

void toggle_voice_input(AppState& app) {
  VoiceInputState& v = *app.voice_input;
  if (v.listening) {
    // A session already stopped is left to finish; the click starts nothing new.
    stop_listening(*v.listening, app.life.m.clock);
    return;
  }
  // Linux asks no permission for the microphone or the recogniser: listening starts at once.
  start_listening(app);
}

void end_voice_input(AppState& app) {
  VoiceInputState& v = *app.voice_input;
  if (!v.listening) return;
  stop_listening(*v.listening, app.life.m.clock);
  v.listening.reset();
}

void voice_input_step(AppState& app) {
  VoiceInputState& v = *app.voice_input;
  if (!v.listening) return;
  RecognitionSession& s = *v.listening;
  const float now = app.life.m.clock;
  if (!s.stopped_at && whole_seconds(now, s.started_at) >= kListeningCap) stop_listening(s, now);
  const HeardSpeech heard = s.session->heard();
  if (!heard.failure.empty() && heard.text.empty()) {
    // The microphone gave no sound at all: said like a failed start, and the field keeps what was typed.
    v.listening.reset();
    v.voice_prefix.clear();
    say_line(app, voice_failure_line(heard.failure, false));
    return;
  }
  if (!heard.text.empty()) chat_input(app) = joined(v.voice_prefix, heard.text);
  if (heard.text != v.last_heard_text) {
    v.last_heard_text = heard.text;
    v.last_heard_change = now;
  } else if (!s.stopped_at && app.block.voice_send_after != 0 && has_words(heard.text) &&
             whole_seconds(now, v.last_heard_change) >= static_cast<float>(app.block.voice_send_after)) {
    stop_listening(s, now);
  }
  std::optional<std::string> final_text = take_heard_text(s, heard, now);
  if (!final_text) return;
  v.listening.reset();
  chat_input(app) = joined(v.voice_prefix, *final_text);
  v.voice_prefix.clear();
  if (!has_words(chat_input(app))) return;
  // Signing in, the vault and web calls are sent only by the user's own hand: the words wait in the field.
  if (message_reaches_vault_or_web(app, chat_input(app))) {
    app.chat_side->engine.chat.input_focus_request = true;
    return;
  }
  send_chat_input(app);
}

}  // namespace zeppik

#include "src/sound/speech.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/channel.h"
#include "platform/mathx.h"
#include "src/base/text.h"
#include "platform/process.h"
#include "src/sound/worker.h"

namespace zeppik::sound {

using Clock = std::chrono::steady_clock;

bool speech_allowed(const SpeechRules& r) {
  return r.sound && r.voice && !r.quiet_spell && !r.in_video_call && !r.calendar_meeting && !r.character_hidden &&
         !r.song_playing;
}

// ---- text and rate ----

namespace {

void replace_all(std::string& s, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  std::string out;
  std::size_t i = 0;
  while (true) {
    std::size_t p = s.find(from, i);
    if (p == std::string::npos) break;
    out.append(s, i, p - i);
    out.append(to);
    i = p + from.size();
  }
  out.append(s, i, std::string::npos);
  s = std::move(out);
}

void replace_while(std::string& s, std::string_view from, std::string_view to) {
  while (s.find(from) != std::string::npos) replace_all(s, from, to);
}

bool is_kept_mark(char32_t c) {
  switch (c) {
    case ' ': case '.': case ',': case '!': case '?': case '\'': case '-': case ':': case ';': case '"':
    case '(': case ')': case '%': case '&': case '$': case '/':
      return true;
    default:
      return false;
  }
}

char32_t fold_ascii(char32_t c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

std::string clean_word(std::string_view word) {
  std::u32string w = utf8_to_code_points(word);
  std::size_t letters = 0, capitals = 0;
  for (char32_t c : w)
    if (is_letter(c)) {
      ++letters;
      if (is_capital(c)) ++capitals;
    }
  if (letters > 3 && capitals == letters) w = utf8_to_code_points(base::to_lower(code_points_to_utf8(w)));
  std::u32string kept;
  for (char32_t c : w)
    if (is_letter(c) || is_number_char(c) || is_kept_mark(c)) kept.push_back(c);
  std::u32string out;
  char32_t prev = 0;
  int run = 0;
  for (char32_t c : kept) {
    if (run > 0 && fold_ascii(c) == fold_ascii(prev)) ++run;
    else run = 1;
    prev = c;
    if (run >= 3 && is_letter(c)) continue;
    out.push_back(c);
  }
  return code_points_to_utf8(out);
}

}  // namespace

std::string clean_for_speech(std::string_view text) {
  std::string s(text);
  while (s.rfind("> ", 0) == 0) s.erase(0, 2);
  replace_all(s, "...?", "?");
  replace_all(s, "...!", "!");
  replace_all(s, "...", ", ");
  replace_all(s, "\xE2\x80\xA6", ", ");
  replace_all(s, "*", "");
  replace_while(s, "!!", "!");
  replace_while(s, "??", "?");
  replace_while(s, "?!", "?");
  replace_while(s, "!?", "?");
  std::string out;
  std::u32string cps = utf8_to_code_points(s);
  std::u32string cur;
  auto flush = [&] {
    if (cur.empty()) return;
    std::string cw = clean_word(code_points_to_utf8(cur));
    cur.clear();
    if (cw.empty()) return;
    if (!out.empty()) out.push_back(' ');
    out += cw;
  };
  for (char32_t c : cps) {
    if (base::is_white_space(c)) flush();
    else cur.push_back(c);
  }
  flush();
  return out;
}

uint8_t snap_voice_speed(uint8_t v) {
  if (v <= 85) return 85;
  if (v >= 115) return 115;
  // Nearest of 85, 100, 115; the midpoints (92.5, 107.5) are never whole numbers.
  if (v < 93) return 85;
  if (v < 108) return 100;
  return 115;
}

std::vector<SpokenPiece> apply_voice_speed(std::vector<SpokenPiece> pieces, uint8_t voice_speed) {
  std::vector<SpokenPiece> out;
  const float speed = static_cast<float>(snap_voice_speed(voice_speed));
  for (SpokenPiece& p : pieces) {
    p.text = clean_for_speech(p.text);
    if (p.text.empty()) continue;
    p.rate = clamp_safe(p.rate * speed / 100.0f, 0.3f, 0.7f);
    out.push_back(std::move(p));
  }
  return out;
}

uint32_t words_per_minute(float rate) {
  float w = rate * 350.0f;
  return w > 0.0f ? sat_cast<uint32_t>(std::round(w)) : 0;
}

// ---- the speech tool ----

int espeak_pitch(float pitch) { return clamp_safe(sat_cast<int>(std::round(pitch * 50.0f)), 0, 99); }
int espeak_amplitude(float volume) { return clamp_safe(sat_cast<int>(std::round(volume * 100.0f)), 0, 200); }

PlayerCommand espeak_command(std::string_view voice, uint32_t wpm, std::optional<int> pitch,
                             std::optional<int> amplitude, std::string_view text) {
  PlayerCommand c;
  c.argv = {"espeak-ng", "-v", std::string(voice), "-s", std::to_string(wpm)};
  if (pitch) {
    c.argv.push_back("-p");
    c.argv.push_back(std::to_string(*pitch));
  }
  if (amplitude) {
    c.argv.push_back("-a");
    c.argv.push_back(std::to_string(*amplitude));
  }
  c.argv.push_back("--stdin");
  c.stdin_data = std::string(text);
  return c;
}

PlayerCommand espeak_piece_command(std::string_view voice, const SpokenPiece& piece) {
  return espeak_command(voice, words_per_minute(piece.rate), espeak_pitch(piece.pitch), espeak_amplitude(piece.volume),
                        piece.text);
}

namespace {
std::mutex g_program_mutex;
std::vector<std::string> g_program{"espeak-ng"};

std::optional<ChildProcess> spawn_speech(const PlayerCommand& cmd) {
  std::vector<std::string> argv = speech_program();
  argv.insert(argv.end(), cmd.argv.begin() + 1, cmd.argv.end());
  ChildProcess::SpawnOptions opts;
  opts.stdin_data = cmd.stdin_data;
  auto child = ChildProcess::spawn(argv, opts);
  if (!child) return std::nullopt;
  return std::move(*child);
}

// No single spoken piece runs longer than this; a stuck tool is killed.
constexpr auto kPieceLimit = std::chrono::seconds(60);

std::mutex g_said_mutex;
std::optional<Clock::time_point> g_said_at;

void mark_spoken() {
  std::lock_guard<std::mutex> lock(g_said_mutex);
  g_said_at = Clock::now();
}
}  // namespace

void set_speech_program(std::vector<std::string> argv_prefix) {
  std::lock_guard<std::mutex> lock(g_program_mutex);
  if (!argv_prefix.empty()) g_program = std::move(argv_prefix);
}
std::vector<std::string> speech_program() {
  std::lock_guard<std::mutex> lock(g_program_mutex);
  return g_program;
}

bool still_fresh(Clock::time_point queued, Clock::time_point now) {
  return now - queued < std::chrono::milliseconds(3500);
}

bool spoke_recently() {
  std::lock_guard<std::mutex> lock(g_said_mutex);
  if (!g_said_at) return false;
  float s = std::chrono::duration<float>(Clock::now() - *g_said_at).count();
  return s < 8.0f;
}

// ---- the piece speaker ----

namespace {

struct PieceJob {
  bool stop = false;
  std::vector<SpokenPiece> pieces;
  std::string voice;
};

class PieceSpeaker {
 public:
  static PieceSpeaker& get() {
    static PieceSpeaker* s = new PieceSpeaker();  // lives until the process ends
    return *s;
  }
  bool busy() const { return outstanding_.load() > 0; }
  void speak(std::vector<SpokenPiece> pieces, std::string voice) {
    if (!running_) return;  // no speaker thread could be started: the line is not spoken
    outstanding_.fetch_add(1);
    ch_->send(PieceJob{false, std::move(pieces), std::move(voice)});
  }
  void stop() { ch_->send(PieceJob{true, {}, {}}); }

 private:
  PieceSpeaker() : ch_(make_channel<PieceJob>()) {
    running_ = start_detached([this] { run(); });
  }

  void run() {
    std::deque<PieceJob> jobs;
    std::optional<PieceJob> current;
    std::size_t next_piece = 0;
    std::optional<ChildProcess> child;
    Clock::time_point child_started{};
    for (;;) {
      if (auto msg = ch_->recv_for(std::chrono::milliseconds(20))) {
        if (msg->stop) {
          if (child) child->kill();
          child.reset();
          int held = static_cast<int>(jobs.size()) + (current ? 1 : 0);
          jobs.clear();
          current.reset();
          outstanding_.fetch_sub(held);
        } else {
          jobs.push_back(std::move(*msg));
        }
      }
      if (child) {
        if (!child->running()) {
          child.reset();
        } else if (Clock::now() - child_started > kPieceLimit) {
          child->kill();
          child.reset();
        } else {
          continue;
        }
      }
      if (current && next_piece >= current->pieces.size()) {
        current.reset();
        outstanding_.fetch_sub(1);
      }
      if (!current && !jobs.empty()) {
        current = std::move(jobs.front());
        jobs.pop_front();
        next_piece = 0;
      }
      // Pieces are spoken back to back; one that cannot be started is skipped.
      while (current && next_piece < current->pieces.size() && !child) {
        child = spawn_speech(espeak_piece_command(current->voice, current->pieces[next_piece++]));
        child_started = Clock::now();
      }
    }
  }

  ChannelPtr<PieceJob> ch_;
  std::atomic<int> outstanding_{0};
  bool running_ = false;
};

struct PendingLine {
  std::vector<SpokenPiece> pieces;
  std::string voice;
  Clock::time_point queued;
};
std::optional<PendingLine>& pending_line() {
  static std::optional<PendingLine> p;  // interface thread only
  return p;
}
bool g_piece_speaker_made = false;  // interface thread only

}  // namespace

bool speak_pieces(std::vector<SpokenPiece> pieces, const std::string& voice) {
  PieceSpeaker& s = PieceSpeaker::get();
  g_piece_speaker_made = true;
  if (s.busy()) {
    pending_line() = PendingLine{std::move(pieces), voice, Clock::now()};
  } else {
    s.speak(std::move(pieces), voice);
  }
  return true;
}

void speak_pending_line() {
  if (!g_piece_speaker_made || !pending_line()) return;
  PieceSpeaker& s = PieceSpeaker::get();
  if (s.busy()) return;
  PendingLine line = std::move(*pending_line());
  pending_line().reset();
  if (still_fresh(line.queued, Clock::now())) s.speak(std::move(line.pieces), std::move(line.voice));
}

void stop_speaking() {
  if (!g_piece_speaker_made) return;
  pending_line().reset();
  PieceSpeaker::get().stop();
}

bool pieces_speaking() { return g_piece_speaker_made && PieceSpeaker::get().busy(); }

// ---- the fallback speaker ----

namespace {

void run_speech_thread(ChannelPtr<SpeechJob> queue) {
  std::optional<SpeechJob> waiting;
  std::optional<ChildProcess> child;
  Clock::time_point child_started{};
  for (;;) {
    if (auto job = queue->recv_for(std::chrono::milliseconds(40))) {
      if (job->kind == SpeechJob::Kind::speak) {
        waiting = std::move(*job);
      } else {
        waiting.reset();
        if (child) child->kill();
        child.reset();
      }
    }
    if (child) {
      if (child->running() && Clock::now() - child_started <= kPieceLimit) continue;
      child.reset();  // ended (or stuck: destroying it kills and reaps it)
    }
    if (waiting) {
      SpeechJob job = std::move(*waiting);
      waiting.reset();
      if (still_fresh(job.queued, Clock::now()) && !job.text.empty()) {
        child = spawn_speech(espeak_command(job.voice, job.wpm, std::nullopt, std::nullopt, job.text));
        child_started = Clock::now();
      }
    }
  }
}

std::mutex g_queue_mutex;
ChannelPtr<SpeechJob> g_queue;

}  // namespace

void post_speech_job(SpeechJob job) {
  std::lock_guard<std::mutex> lock(g_queue_mutex);
  if (!g_queue) {
    auto queue = make_channel<SpeechJob>();
    if (!start_detached(run_speech_thread, queue)) return;  // tried again with the next job
    g_queue = std::move(queue);
  }
  g_queue->send(std::move(job));
}

void say_with_command(std::string text, std::string voice, uint32_t wpm) {
  auto now = Clock::now();
  mark_spoken();
  post_speech_job(SpeechJob{SpeechJob::Kind::speak, std::move(text), std::move(voice), wpm, now});
}

// ---- speak_line ----

SpokenBy speak_line(const SpeechRules& rules, const SpeechSettings& settings, std::string_view line) {
  if (!speech_allowed(rules)) return SpokenBy::nobody;
  std::vector<SpokenPiece> pieces = apply_voice_speed(tone_pieces(line, settings.base_tone), settings.voice_speed);
  if (pieces.empty()) return SpokenBy::nobody;
  // Personal Voice is never authorised here, so "personal:" settings fall to the automatic voice.
  std::vector<SayVoice> voices = cached_say_voices();
  std::string name;
  if (settings.voice_name && !settings.voice_name->empty() && settings.voice_name->rfind("personal:", 0) != 0)
    name = *settings.voice_name;
  else
    name = choose_say_voice(voices, settings.gender);
  if (auto id = find_speech_voice(voices, name)) {
    mark_spoken();
    speak_pieces(std::move(pieces), *id);
    return SpokenBy::pieces;
  }
  std::string text;
  for (const SpokenPiece& p : pieces) {
    if (!text.empty()) text.push_back(' ');
    text += p.text;
  }
  say_with_command(std::move(text), std::move(name), words_per_minute(pieces.front().rate));
  return SpokenBy::fallback;
}

}  // namespace zeppik::sound

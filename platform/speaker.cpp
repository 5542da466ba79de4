/*
 * Speaks lines on one worker thread and builds the espeak-ng commands for them. Callers change
 * only the current line, the waiting line and the silence counter, under one mutex; run() splits
 * the current line into runs of one voice and starts the tool for each. It lets go of the mutex
 * while a tool starts or speaks, so it must check afterwards whether its line was dropped
 * meanwhile.
 */
#include "platform/speaker.h"

namespace zeppik {

bool still_fresh(std::chrono::steady_clock::time_point queued, std::chrono::steady_clock::time_point now) {
  return now - queued < std::chrono::milliseconds(3500);
}

Speaker::Speaker(Starter start, std::chrono::milliseconds piece_limit)
    : start_(std::move(start)), limit_(piece_limit), thread_([this](std::stop_token st) { run(st); }) {}

Speaker::~Speaker() { stop(); }

void Speaker::speak(SpeechLine line) {
  std::lock_guard<std::mutex> lock(m_);
  if (stopped_ || line.pieces.empty()) return;
  if (!current_) {
    current_ = std::move(line);
    wake_.notify_all();
  } else {
    waiting_ = std::move(line);
  }
}

void Speaker::silence() {
  std::lock_guard<std::mutex> lock(m_);
  // The count tells run() that its line is gone even when speak() has already put a new one in
  // current_, which a test of current_ alone would miss.
  ++silenced_;
  current_.reset();
  waiting_.reset();
  if (tool_) tool_->stop();
}

bool Speaker::busy() const {
  std::lock_guard<std::mutex> lock(m_);
  return current_.has_value() || waiting_.has_value();
}

void Speaker::stop() {
  {
    std::lock_guard<std::mutex> lock(m_);
    // Set before silence(), so that no line can slip in between the silencing and the join. The
    // lock ends with this block because silence() takes the same mutex.
    stopped_ = true;
  }
  silence();
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void Speaker::run(std::stop_token stop) {
  std::unique_lock<std::mutex> lock(m_);
  while (!stop.stop_requested()) {
    // The condition is tested before sleeping, so a line that became current while the thread was
    // busy is taken up without a notification.
    wake_.wait(lock, stop, [this] { return current_.has_value(); });
    if (stop.stop_requested()) break;
    const uint64_t line_of = silenced_;
    // The runs are spoken back to back; one that cannot be started is skipped.
    const std::vector<std::vector<SpeechRequest>> runs = speech_runs(current_->pieces);
    for (std::size_t i = 0; silenced_ == line_of && current_ && i < runs.size(); ++i) {
      lock.unlock();
      auto tool = start_(runs[i]);
      lock.lock();
      if (!tool) continue;
      if (silenced_ != line_of) break;  // destroying the handle ends the tool
      tool_ = tool->get();
      lock.unlock();
      (void)(*tool)->wait(limit_);
      lock.lock();
      // Cleared under the lock before the handle is destroyed at the end of this pass, so
      // silence() never reaches a tool that is gone.
      tool_ = nullptr;
    }
    if (silenced_ != line_of) continue;  // silence() already dropped this line (a newer one may be current)
    current_.reset();
    if (waiting_) {
      if (still_fresh(waiting_->queued, std::chrono::steady_clock::now())) current_ = std::move(waiting_);
      // Moving from an optional leaves it holding a value, so without this reset busy() would stay
      // true and the emptied line would come up again.
      waiting_.reset();
    }
  }
}

ToolRequest speech_tool_request(const SpeechRequest& r) {
  ToolRequest t;
  t.argv = {"espeak-ng", "-v", r.voice, "-s", std::to_string(r.wpm)};
  if (r.pitch) {
    t.argv.push_back("-p");
    t.argv.push_back(std::to_string(*r.pitch));
  }
  if (r.amplitude) {
    t.argv.push_back("-a");
    t.argv.push_back(std::to_string(*r.amplitude));
  }
  t.argv.push_back("--stdin");
  t.stdin_text = r.text;
  t.capture_out = false;
  t.capture_err = false;
  return t;
}

std::vector<std::vector<SpeechRequest>> speech_runs(const std::vector<SpeechRequest>& pieces) {
  std::vector<std::vector<SpeechRequest>> runs;
  for (const SpeechRequest& p : pieces) {
    // Only neighbours are joined, which keeps the spoken order: voices A, A, B, A give three runs.
    if (runs.empty() || runs.back().front().voice != p.voice) runs.emplace_back();
    runs.back().push_back(p);
  }
  return runs;
}

ToolRequest speech_tool_request(const std::vector<SpeechRequest>& pieces) {
  if (pieces.empty()) return speech_tool_request(SpeechRequest{});
  ToolRequest t = speech_tool_request(pieces.front());
  // The tool's own values where a piece gives none.
  constexpr int kPitch = 50, kAmplitude = 100;
  std::string text = pieces.front().text;
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    const SpeechRequest &was = pieces[i - 1], &now = pieces[i];
    text += ' ';
    const auto change = [&text](long value, char what) {
      text += '\x01';
      text += std::to_string(value);
      text += what;
    };
    if (now.wpm != was.wpm) change(now.wpm, 'S');
    // A missing pitch counts as 50, so going from 70 to none writes 50P, while going from none to
    // 50 writes nothing.
    if (now.pitch.value_or(kPitch) != was.pitch.value_or(kPitch)) change(now.pitch.value_or(kPitch), 'P');
    if (now.amplitude.value_or(kAmplitude) != was.amplitude.value_or(kAmplitude))
      change(now.amplitude.value_or(kAmplitude), 'A');
    text += now.text;
  }
  t.stdin_text = std::move(text);
  return t;
}

}  // namespace zeppik

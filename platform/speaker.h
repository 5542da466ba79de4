#pragma once
// The speaker behind Platform::speak: one line is spoken at a time, its pieces back to back (those of one voice in
// one run of the tool, which changes rate, pitch and volume between them itself); at most one further
// line waits, a newer line replaces the waiting one, and a waiting line that waited 3.5 seconds is dropped. A line
// being spoken is never cut off by a newer one, only by silence(). Its thread waits on a condition variable and on
// the running tool, never in a polling loop; destroying the speaker stops the tool and joins the thread.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace zeppik {

// A waiting line is still worth speaking when it waited less than 3.5 seconds.
bool still_fresh(std::chrono::steady_clock::time_point queued, std::chrono::steady_clock::time_point now);

class Speaker {
 public:
  // Starts the speech tool once for pieces of one voice, spoken one after another in that run.
  using Starter = std::function<Result<RunningToolPtr>(const std::vector<SpeechRequest>&)>;
  // No run of the tool lasts longer than `piece_limit`.
  explicit Speaker(Starter start, std::chrono::milliseconds piece_limit = std::chrono::seconds(60));
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  void speak(SpeechLine line);
  // Stops the piece being spoken at once and drops the rest of the line and the waiting line.
  void silence();
  // A line is being spoken or waits.
  bool busy() const;
  // Silences, ends the thread and joins it. Lines given afterwards are dropped.
  void stop();

 private:
  void run(std::stop_token stop);

  Starter start_;
  std::chrono::milliseconds limit_;
  mutable std::mutex m_;
  std::condition_variable_any wake_;
  std::optional<SpeechLine> current_;
  std::optional<SpeechLine> waiting_;
  RunningTool* tool_ = nullptr;  // the piece being spoken (owned by the thread)
  uint64_t silenced_ = 0;        // moves on with every silence()
  bool stopped_ = false;
  std::jthread thread_;  // last: started once everything above exists
};

// The speech tool's command for one stretch: espeak-ng with the voice, rate, pitch and amplitude; the text on
// standard input only.
ToolRequest speech_tool_request(const SpeechRequest& request);
// One run of the tool for pieces of one voice (the first piece's voice is used): the first piece's rate, pitch and
// amplitude as arguments, and before each later piece the changes of them in the text, as the tool's commands
// (a byte 1, the value, S, P or A) that it obeys and does not say. Piece texts hold no byte 1 (see
// clean_for_speech), so no text can give the tool a command.
ToolRequest speech_tool_request(const std::vector<SpeechRequest>& pieces);
// The line's pieces as runs of the tool: each run the longest stretch of pieces one after another with one voice.
std::vector<std::vector<SpeechRequest>> speech_runs(const std::vector<SpeechRequest>& pieces);

}  // namespace zeppik

#pragma once
// Running the system's tools: what the program asks for (an explicit argument list, the bytes for standard input,
// a time limit) and the handle of a tool that keeps running. The Platform starts every tool; the features only
// describe what they need.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/result.h"

namespace zeppik {

struct ToolRequest {
  // argv[0] is the tool (looked up on PATH when it holds no '/'); never run through a shell.
  std::vector<std::string> argv;
  // Bytes written to standard input, which is then closed; without them standard input is /dev/null.
  std::optional<std::string> stdin_text;
  // run_tool: after this long the tool is killed and reaped and the answer says it timed out.
  std::chrono::milliseconds time_limit{2000};
  // run_tool captures standard output and error; a started tool's outputs go to /dev/null.
  bool capture_out = true;
  bool capture_err = true;
  // Extra environment entries ("NAME=value").
  std::vector<std::string> extra_env;
  bool operator==(const ToolRequest&) const = default;
};

// A tool that runs on while its owner does other things. Destroying the handle of a running tool kills and reaps it.
class RunningTool {
 public:
  virtual ~RunningTool() = default;
  // Non-blocking: true until the tool has ended (and then it is reaped).
  virtual bool running() = 0;
  // Kills the tool (and what it started) and reaps it.
  virtual void stop() = 0;
  // Waits up to `limit` for the tool to end by itself, then kills it; gives its ending.
  virtual ProcessOutput wait(std::chrono::milliseconds limit) = 0;
};
using RunningToolPtr = std::unique_ptr<RunningTool>;

// One spoken stretch for the speech tool: the voice, words per minute, and pitch (0..99) and amplitude (0..200)
// when given. The text reaches the tool on standard input only.
struct SpeechRequest {
  std::string voice;
  uint32_t wpm = 175;
  std::optional<int> pitch;
  std::optional<int> amplitude;
  std::string text;
  bool operator==(const SpeechRequest&) const = default;
};

// One sound for the system player: its name (for the record), the WAV file and the volume (1 = the file's own
// loudness).
struct SoundRequestFile {
  std::string name;
  std::filesystem::path file;
  float volume = 1.0f;
  bool operator==(const SoundRequestFile&) const = default;
};

// Starts tools with posix_spawn (the Linux platform's runner, also used by its typed services).
Result<ProcessOutput> run_tool_process(const ToolRequest& request);
Result<RunningToolPtr> start_tool_process(const ToolRequest& request);

}  // namespace zeppik

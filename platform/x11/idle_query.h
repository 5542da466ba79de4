#pragma once
// The desktop's idle time: the screen saver extension's time since the last input, which a program that resets the
// screen saver (a video player, say) resets too. The question can be sent ahead of the reading, so that the reading
// takes an answer that has come in meanwhile instead of waiting a round trip for it.
#include <X11/Xlib.h>

#include <chrono>
#include <optional>

namespace zeppik::x11 {

class IdleQuery {
 public:
  // An answer older than this when read is not taken: the question is asked again and waited for.
  static constexpr std::chrono::milliseconds kFresh{500};

  // Sends the question unless one is on its way already or the display has no screen saver extension.
  void ask(Display* d, std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());
  // Seconds since the last input: the answer to the question sent ahead (waited for only if it has not come yet),
  // or, with none sent, a question asked and waited for. Nothing without the extension or on an error.
  std::optional<double> read(Display* d, std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());
  // Whether a question is on its way.
  bool asked() const { return pending_.has_value(); }

 private:
  bool has_extension(Display* d);
  // Takes the answer to the question on its way, waiting for it if it has not come yet.
  std::optional<double> take(Display* d);
  std::optional<bool> extension_;
  std::optional<unsigned int> pending_;  // the question's sequence number
  std::chrono::steady_clock::time_point asked_at_{};
};

}  // namespace zeppik::x11

// The sound server's playing streams, asked over libpulse (PipeWire's pulse server answers the same): the sink
// inputs that are not corked.
#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>

#include "platform/music_probe.h"

namespace zeppik {

namespace {

struct StreamCount {
  std::size_t playing = 0;
  bool done = false, failed = false;
};

void on_sink_input(pa_context*, const pa_sink_input_info* info, int eol, void* data) {
  auto* count = static_cast<StreamCount*>(data);
  if (eol != 0) {
    count->done = true;
    count->failed = eol < 0;
  } else if (info && !info->corked) {
    ++count->playing;
  }
}

bool context_good(pa_context* c) { return PA_CONTEXT_IS_GOOD(pa_context_get_state(c)); }

}  // namespace

SoundStreams::~SoundStreams() { drop(); }

void SoundStreams::drop() {
  if (context_) {
    pa_context_disconnect(context_);
    pa_context_unref(context_);
  }
  if (loop_) pa_mainloop_free(loop_);
  context_ = nullptr;
  loop_ = nullptr;
}

namespace {

// One turn of the loop, waiting at most until the deadline; false once the time is up or the loop broke.
bool turn(pa_mainloop* loop, std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return false;
  return pa_mainloop_prepare(loop, static_cast<int>(left.count())) >= 0 && pa_mainloop_poll(loop) >= 0 &&
         pa_mainloop_dispatch(loop) >= 0;
}

}  // namespace

bool SoundStreams::connect(std::chrono::steady_clock::time_point deadline) {
  loop_ = pa_mainloop_new();
  if (!loop_) return false;
  context_ = pa_context_new(pa_mainloop_get_api(loop_), "Zeppik");
  if (!context_ || pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    drop();
    return false;
  }
  while (pa_context_get_state(context_) != PA_CONTEXT_READY) {
    if (!context_good(context_) || !turn(loop_, deadline)) {
      drop();
      return false;
    }
  }
  return true;
}

std::optional<std::size_t> SoundStreams::playing(std::chrono::milliseconds limit) {
  std::lock_guard<std::mutex> lock(m_);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  if (context_) {
    // Takes in what came since the last ask without waiting, so a server that went away is noticed now.
    pa_mainloop_iterate(loop_, 0, nullptr);
    if (!context_good(context_)) drop();
  }
  if (!context_) {
    // A server that did not answer is not asked again until its wait is over or its socket changed: making a
    // context and trying every place the library knows costs far more than looking at one file.
    const std::optional<SocketMark> mark = socket_mark(sound_server_socket_path());
    if (!retry_.due(std::chrono::steady_clock::now(), mark)) return std::nullopt;
    if (!connect(deadline)) {
      retry_.failed(std::chrono::steady_clock::now(), mark);
      return std::nullopt;
    }
    retry_.reached();
  }
  StreamCount count;
  pa_operation* op = pa_context_get_sink_input_info_list(context_, on_sink_input, &count);
  if (!op) {
    drop();
    return std::nullopt;
  }
  while (!count.done) {
    if (!context_good(context_) || !turn(loop_, deadline)) {
      // The count on this stack is not to be called back later.
      pa_operation_cancel(op);
      pa_operation_unref(op);
      drop();
      return std::nullopt;
    }
  }
  pa_operation_unref(op);
  if (count.failed) return std::nullopt;
  return count.playing;
}

std::optional<std::size_t> sound_server_playing_streams() {
  static SoundStreams* const streams = new SoundStreams;
  return streams->playing();
}

}  // namespace zeppik

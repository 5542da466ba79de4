#include "src/say.h"

#include <algorithm>

namespace zeppik {

void push_chat_line(AppState& app, uint8_t who, std::string text) {
  app.transcript.push_back(ChatLine{who, std::move(text)});
  while (app.transcript.size() > kTranscriptLines) app.transcript.pop_front();
}

void say_line_str(AppState& app, std::string_view text) {
  // Speaking aloud and the desk screen join here when the voice and the desk exist.
  float now = app.run_clock;
  float d = 2.5f + 0.06f * static_cast<float>(text.size());
  if (now < app.talking_until) {
    app.talking_until = std::max(app.talking_until, now + d);
    app.next_quirk_time = std::max(app.next_quirk_time, app.talking_until + 6.0f);
  }
  app.bubble_line = std::string(text);
  app.bubble_until = now + d;
  push_chat_line(app, 0, std::string(text));
}

void say_line(AppState& app, std::string text) { say_line_str(app, text); }

}  // namespace zeppik

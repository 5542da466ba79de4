// Every text from outside that the program lays out, fed a word of a million letters: each is cut to a sane length
// and wrapped at the width, measuring each byte a bounded number of times.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fake_host.h"
#include "fakes/fake_platform.h"
#include "platform/desktop_model.h"
#include "src/tasks/day/calendar.h"
#include "src/app/app_state.h"
#include "src/app/bubble.h"
#include "src/app/say.h"
#include "src/base/text.h"
#include "src/tasks/signboard.h"
#include "src/web/runner.h"

namespace zeppik {
namespace {

// A host that counts the bytes it measures.
struct CountingHost : testing::FakeHost {
  std::size_t measured = 0;
  Vec2 text_size(std::string_view text, float size) override {
    measured += text.size();
    return FakeHost::text_size(text, size);
  }
};

// What laying one text out came to: the lines shown and the bytes measured on the way.
struct LaidOut {
  std::vector<std::string> lines;
  std::size_t measured = 0;
};

TEST(LongOutsideText, EveryTextIsCutAndWrappedInLinearTime) {
  const std::string word(1'000'000, 'w');
  const std::string text = "Plan " + word + " today";
  struct Case {
    const char* name;
    std::function<LaidOut(const std::string&)> lay_out;
    float width;  // the widest a line may be; 0 when the text is shown on one line
  };
  const Case cases[] = {
      {"a line said in the bubble",
       [](const std::string& t) {
         AppState app;
         app.platform = std::make_shared<fakes::FakePlatform>();
         app.life.m.clock = 100;
         app.life.m.x = 400;
         app.life.m.y = 500;
         CountingHost host;
         say_line_str(app, t);
         speech_bubble_window(app, host);
         return LaidOut{app.say.bubble_lines, host.measured};
       },
       200},
      {"a calendar event's title and notes",
       [](const std::string& t) {
         const day::CalendarAnswer a = day::parse_calendar_output("ok\n" + t + "\t60\t120\t" + t + "\n");
         LaidOut out;
         for (const auto& e : a.events) out.lines = {e.title, e.about};
         return out;
       },
       0},
      {"another program's name",
       [](const std::string& t) {
         XWindowRecord w;
         w.wm_class_class = t;
         return LaidOut{{owner_name_of(w)}, 0};
       },
       0},
      {"a web answer",
       [](const std::string& t) { return LaidOut{{web::describe_api_answer(t, {})}, 0}; }, 0},
      {"a reminder on the signboard",
       [](const std::string& t) {
         std::size_t measured = 0;
         const tasks::SignMeasure m = [&](std::string_view s, float size) {
           measured += s.size();
           return 0.5f * size * static_cast<float>(s.size());
         };
         const float size = tasks::sign_message_size(t, 1, m);
         const tasks::SignLayout l = tasks::layout_sign_text(t, size, 244, m);
         return LaidOut{l.lines, measured};
       },
       0},
  };
  for (const Case& c : cases) {
    const LaidOut out = c.lay_out(text);
    ASSERT_FALSE(out.lines.empty()) << c.name;
    std::size_t shown = 0;
    for (const std::string& l : out.lines) shown += base::code_point_count(l);
    EXPECT_LE(shown, 2 * base::kShownTextLimit + 100) << c.name << ": not cut";
    EXPECT_GE(shown, 40u) << c.name << ": its start is shown";
    std::string joined;
    for (const std::string& l : out.lines) joined += l;
    EXPECT_EQ(joined.rfind("Planwwww", 0) == 0 || joined.rfind("Plan wwww", 0) == 0, true) << c.name << ": " << joined.substr(0, 40);
    // Measuring is linear in what is shown, however long the text was.
    EXPECT_LE(out.measured, 40 * base::kShownTextLimit) << c.name;
    if (c.width > 0) EXPECT_LE(out.lines.size(), 12u) << c.name << ": the bubble stays on the display";
    if (c.width > 0)
      for (const std::string& l : out.lines) EXPECT_LE(estimated_text_size(l, kBubbleTextSize).x, c.width + 0.01f) << c.name;
  }
}

}  // namespace
}  // namespace zeppik

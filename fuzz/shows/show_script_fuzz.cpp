// The parser on any bytes: it must return, and whatever it accepts must hold to the limits.
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "src/shows/script.h"
#include "src/shows/set_colour.h"
#include "src/shows/text.h"

using namespace zeppik::shows;
namespace base = zeppik::base;

namespace {
// A NaN or an infinity fails as well as a number outside 0 to 1; both ends are allowed.
bool place_ok(float x) { return std::isfinite(x) && x >= 0.0f && x <= 1.0f; }
}  // namespace

// The bytes go to the parser and then, whether or not it accepted them, to the editor's layout,
// which must cope with half-written scripts too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto r = parse_show_script(text);
  if (r.ok()) {
    const ShowScript& s = *r;
    assert(!s.steps.empty() && s.steps.size() <= kMaxSteps);
    assert(s.props.size() <= kMaxProps);
    assert(s.backdrop <= 3 || s.backdrop == 255);
    // The limit counts code points, not bytes, so a valid name of 40 four-byte characters takes
    // 160 bytes and still passes.
    assert(base::is_valid_utf8(s.name) && base::code_point_count(s.name) >= 1 && base::code_point_count(s.name) <= 40);
    assert(estimate_show_seconds(s.steps) <= kMaxSeconds);
    for (const auto& p : s.props) assert(p.kind <= 2 && place_ok(p.x));
    // A step answers get with null for a kind it does not hold, so only the checks for its own
    // kind apply.
    for (const auto& st : s.steps) {
      if (const auto* m = st.get<step::Move>()) assert(m->mode <= 2 && place_ok(m->x));
      if (const auto* h = st.get<step::Hop>()) assert(h->height >= 5 && h->height <= 150 && h->seconds >= 0.2f);
      if (const auto* w = st.get<step::Wait>()) assert(w->seconds >= 0.1f && w->seconds <= 30);
      if (const auto* sa = st.get<step::Say>()) assert(base::is_valid_utf8(sa->text) && base::code_point_count(sa->text) <= 90);
      // The place is optional: a leap without one passes, but one that is given must lie within 0
      // to 1.
      if (const auto* l = st.get<step::Leap>()) assert(l->height >= 10 && l->height <= 400 && (!l->x || place_ok(*l->x)));
      if (const auto* j = st.get<step::Jump>()) assert(base::code_point_count(j->app) <= 30);
      if (const auto* e = st.get<step::Effect>()) assert(e->effect <= 4 && (!e->x || place_ok(*e->x)));
      if (const auto* g = st.get<step::Guest>()) assert(g->guest <= 3);
    }
  } else {
    // A refusal has to carry a reason, and that reason must fit on one line.
    assert(!r.error().empty() && r.error().find('\n') == std::string::npos);
  }
  // The editor colours the same text every frame.
  const auto styled = layout_set_text(text, 3, 300.0f, size % 2 == 0);
  // The runs must cover the text without gaps, overlaps or empty runs. For five bytes, [0,2) and
  // [2,5) pass and leave at on 5; [0,2) and [3,5) fail at the second run. Empty input must give no
  // runs.
  std::size_t at = 0;
  for (const auto& run : styled.runs) {
    assert(run.begin == at && run.end > run.begin);
    at = run.end;
  }
  assert(at == size);
  return 0;
}

/*
 * Once a second compares the front application with the last one noted and, on a change, may
 * return one of four remarks, with at least 45 seconds between them.
 */
#include <algorithm>
#include <array>

#include "src/companions/companions.h"

namespace zeppik::companions {

namespace {

// The name as plain text: no control characters, at most 60 bytes, cut at a character boundary.
std::string plain_name(const std::string& name) {
  std::string out;
  for (unsigned char ch : name)
    if (ch >= 0x20 && ch != 0x7F) out.push_back(static_cast<char>(ch));
  if (out.size() > 60) {
    std::size_t cut = 60;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  return out;
}

}  // namespace

std::optional<std::string> app_remark(AppRemarks& r, const std::optional<std::string>& front, float now, float dt,
                                      bool may_remark, const std::function<float()>& draw) {
  r.countdown -= dt;
  if (r.countdown > 0) return std::nullopt;
  r.countdown = 1;
  if (!front || front->empty() || (r.last_app && *r.last_app == *front)) return std::nullopt;
  const bool seen_before = r.last_app.has_value();
  // Noted before the checks below, so a switch made during the quiet time is used up and not
  // remarked on later.
  r.last_app = *front;
  if (!seen_before || now <= r.next_remark_at || !may_remark) return std::nullopt;
  // The wait starts even if the cleaned name turns out empty.
  r.next_remark_at = now + 45;
  const std::string app = plain_name(*front);
  if (app.empty()) return std::nullopt;
  // A draw of 0.6 gives 2; the cap keeps a draw of 1 at 3.
  const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(4 * draw()), 3);
  switch (i) {
    case 0: return "Ooh, " + app + "!";
    case 1: return "Back to " + app + ", huh?";
    case 2: return "What are we doing in " + app + "?";
    default: return "Hi, " + app + "!";
  }
}

}  // namespace zeppik::companions

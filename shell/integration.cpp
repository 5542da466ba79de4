#include "shell/integration.h"

namespace zeppik {

bool root_closes_after_pass(bool root_close_asked,
                            const std::vector<std::pair<ViewportId, ViewportCommand>>& pass_commands) {
  if (!root_close_asked) return false;
  for (const auto& [id, c] : pass_commands)
    if (id == kRootViewportId && c.kind == ViewportCommand::Kind::CancelClose) return false;
  return true;
}

bool maybe_autosave(Instant& last, Instant now, double interval) {
  if (!(interval >= 0)) return false;
  if (std::chrono::duration<double>(now - last).count() > interval) {
    last = now;
    return true;
  }
  return false;
}

std::string normalize_pasted_text(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

}  // namespace zeppik

// The toolkit check that looks into the toolkit's own memory.
#include <imgui.h>
#include <imgui_internal.h>

#include "tests/vault/headless_toolkit.h"

namespace zeppik::vault::testing {

// Looks for the text both as plain bytes and as ImWchar units, since the toolkit queues typed
// characters wide and also keeps narrow copies.
bool toolkit_holds(std::string_view text) {
  const std::vector<ImWchar> wide = wide_of(text);
  const std::size_t wide_bytes = wide.size() * sizeof(ImWchar);
  auto holds = [&](const void* p, std::size_t n) {
    return contains(p, n, text.data(), text.size()) || contains(p, n, wide.data(), wide_bytes);
  };
  ImGuiContext& g = *ImGui::GetCurrentContext();
  const ImGuiInputTextState& s = g.InputTextState;
  const auto& q = g.IO.InputQueueCharacters;
  // The vectors' heap blocks lie outside the context struct, so they are searched separately, and
  // up to Capacity because shrinking a vector leaves old characters behind Size.
  return holds(&g, sizeof g) || holds(s.TextW.Data, s.TextW.Capacity * sizeof(ImWchar)) ||
         holds(s.TextA.Data, static_cast<std::size_t>(s.TextA.Capacity)) ||
         holds(s.InitialTextA.Data, static_cast<std::size_t>(s.InitialTextA.Capacity)) ||
         holds(q.Data, q.Capacity * sizeof(ImWchar));
}

}  // namespace zeppik::vault::testing

#pragma once
// A headless toolkit for the vault window's tests: one context with a built font atlas, driven frame by frame, and
// the checks for typed text left in the toolkit's memory. The check that looks into the toolkit's own state is built
// once, in toolkit.cpp, so that the tests driving windows need not read the toolkit's internals.
#include <imgui.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/vault/widgets.h"
#include "tests/vault/vault_test_util.h"

namespace zeppik::vault::testing {

constexpr int kKeyEnter = 257, kKeyBackspace = 259, kKeyA = 65, kKeyZ = 90, kKeyTab = 258;
constexpr int kKeyEscape = 256, kKeyDown = 264, kKeyUp = 265, kKeyF = 70, kKeyL = 76, kKeyN = 78, kKeyS = 83,
              kKeyW = 87;

// A desktop whose field forgetting is the real toolkit one.
class ToolkitSystem : public FakeSystem {
 public:
  void forget_text_field_state(uint64_t id) override {
    FakeSystem::forget_text_field_state(id);
    forget_text_edit_state(id);
  }
};

// One toolkit context with a built font atlas, driven frame by frame.
class Toolkit {
 public:
  explicit Toolkit(ImVec2 size = {800, 600}) : size_(size) {
    ctx_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = size;
    io.DeltaTime = 1.0f / 60.0f;
    // As the program's renderer does: long texts may take more than 65,536 vertices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    io.KeyMap[ImGuiKey_Enter] = kKeyEnter;
    io.KeyMap[ImGuiKey_Backspace] = kKeyBackspace;
    io.KeyMap[ImGuiKey_A] = kKeyA;
    io.KeyMap[ImGuiKey_Z] = kKeyZ;
    io.KeyMap[ImGuiKey_Tab] = kKeyTab;
    io.KeyMap[ImGuiKey_Escape] = kKeyEscape;
    io.KeyMap[ImGuiKey_DownArrow] = kKeyDown;
    io.KeyMap[ImGuiKey_UpArrow] = kKeyUp;
  }
  ~Toolkit() { ImGui::DestroyContext(ctx_); }
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  // Runs `body` inside a window covering the display, then renders. The window's draw list stays readable until
  // the next frame.
  void frame(const std::function<void()>& body) {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(size_);
    ImGui::Begin("vault", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove);
    body();
    draw_list_ = ImGui::GetWindowDrawList();
    ImGui::End();
    ImGui::Render();
  }

  // A frame without the surrounding window (for bodies that make their own).
  void bare_frame(const std::function<void()>& body) {
    ImGui::NewFrame();
    body();
    ImGui::Render();
  }

  // A press and release of the left button at a point, one frame each.
  void click(ImVec2 at, const std::function<void()>& body) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = at;
    frame(body);  // hover first, as a real pointer would
    io.MouseDown[0] = true;
    frame(body);
    io.MouseDown[0] = false;
    frame(body);
  }
  void type(std::string_view s, const std::function<void()>& body) {
    ImGui::GetIO().AddInputCharactersUTF8(std::string(s).c_str());
    frame(body);
  }
  void key(int k, const std::function<void()>& body, bool ctrl = false) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyCtrl = ctrl;
    io.KeysDown[k] = true;
    frame(body);
    io.KeysDown[k] = false;
    io.KeyCtrl = false;
    frame(body);
  }

  const ImDrawList& draw_list() const { return *draw_list_; }

 private:
  ImGuiContext* ctx_;
  ImVec2 size_;
  ImDrawList* draw_list_ = nullptr;
};

struct Window {
  std::shared_ptr<ToolkitSystem> system = std::make_shared<ToolkitSystem>();
  VaultWindowState w{VaultContext{VaultStore{}, system}};
};

inline bool contains(const void* data, std::size_t size, const void* needle, std::size_t n) {
  if (!data || n == 0 || size < n) return false;
  const auto* b = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i + n <= size; ++i)
    if (std::memcmp(b + i, needle, n) == 0) return true;
  return false;
}

// The toolkit's wide-character form of an ASCII text.
inline std::vector<ImWchar> wide_of(std::string_view text) {
  std::vector<ImWchar> wide;
  for (unsigned char c : text) wide.push_back(c);
  return wide;
}

// Whether the toolkit still holds a text anywhere it keeps typed text: the context itself (the text-edit state with
// its undo history lives inline there), the edit buffers and the queue of typed characters.
bool toolkit_holds(std::string_view text);

}  // namespace zeppik::vault::testing

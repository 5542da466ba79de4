#pragma once
// A toolkit context with no window behind it, for tests that lay out pages and feed them the pointer frame by
// frame: the default font built, no settings file, 60 frames a second. Current while it lives.
#include <imgui.h>

namespace zeppik::testing_support {

class HeadlessToolkit {
 public:
  explicit HeadlessToolkit(ImVec2 display = ImVec2(800, 600)) : ctx_(ImGui::CreateContext()) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = display;
    io.DeltaTime = 1.0f / 60;
    io.IniFilename = nullptr;
    io.Fonts->AddFontDefault();
    unsigned char* px = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
  }
  ~HeadlessToolkit() { ImGui::DestroyContext(ctx_); }
  HeadlessToolkit(const HeadlessToolkit&) = delete;
  HeadlessToolkit& operator=(const HeadlessToolkit&) = delete;

 private:
  ImGuiContext* ctx_;
};

}  // namespace zeppik::testing_support

#include "shell/held_input.h"

#include <GLFW/glfw3.h>
#include <imgui.h>

#include <cfloat>

namespace zeppik {

void HeldInput::set_key(ImGuiIO& io, int key, bool down) {
  if (key >= 0 && key < IM_ARRAYSIZE(io.KeysDown)) io.KeysDown[key] = down;
  // Modifiers follow the modifier keys, so a chord typed faster than a frame keeps its modifier.
  io.KeyCtrl = io.KeysDown[GLFW_KEY_LEFT_CONTROL] || io.KeysDown[GLFW_KEY_RIGHT_CONTROL];
  io.KeyShift = io.KeysDown[GLFW_KEY_LEFT_SHIFT] || io.KeysDown[GLFW_KEY_RIGHT_SHIFT];
  io.KeyAlt = io.KeysDown[GLFW_KEY_LEFT_ALT] || io.KeysDown[GLFW_KEY_RIGHT_ALT];
  io.KeySuper = io.KeysDown[GLFW_KEY_LEFT_SUPER] || io.KeysDown[GLFW_KEY_RIGHT_SUPER];
}

bool HeldInput::change(State& s, Change c) {
  const bool last = s.waiting.empty() ? s.down : s.waiting.back().down;
  if (last == c.down) return false;  // a repeat, or a release of a key that is not down
  if (!s.unseen) {
    s.down = c.down;
    s.at = c.at;
    s.unseen = true;
    return true;
  }
  if (s.waiting.size() < kMaxWaiting) {
    s.waiting.push_back(c);
  } else {
    s.waiting.pop_back();  // the newest waiting change and this one cancel out
  }
  return false;
}

HeldInput::State& HeldInput::key_state(int key) {
  for (auto& [k, s] : keys_)
    if (k == key) return s;
  keys_.emplace_back(key, State{});
  return keys_.back().second;
}

void HeldInput::key(ImGuiIO& io, int key, int action) {
  if (key < 0 || key >= IM_ARRAYSIZE(io.KeysDown)) return;
  if (action != GLFW_PRESS && action != GLFW_RELEASE) return;
  State& s = key_state(key);
  if (change(s, {action == GLFW_PRESS, {}})) set_key(io, key, s.down);
}

void HeldInput::button(ImGuiIO& io, int button, int action, Point at) {
  if (button < 0 || button >= kButtons) return;
  if (action != GLFW_PRESS && action != GLFW_RELEASE) return;
  State& s = buttons_[button];
  if (change(s, {action == GLFW_PRESS, at})) io.MouseDown[button] = s.down;
}

bool HeldInput::changes_unseen() const {
  for (const auto& [k, s] : keys_)
    if (s.unseen) return true;
  for (const State& s : buttons_)
    if (s.unseen) return true;
  return false;
}

void HeldInput::frame_starts(ImGuiIO& io, std::optional<Point> pointer) {
  for (int b = 0; b < kButtons; ++b) io.MouseDown[b] = buttons_[b].down;
  for (const State& s : buttons_) {
    if (s.unseen) {
      pointer = s.at;
      break;
    }
  }
  io.MousePos = pointer ? ImVec2(pointer->x, pointer->y) : ImVec2(-FLT_MAX, -FLT_MAX);
}

void HeldInput::frame_ended(ImGuiIO& io) {
  auto next = [](State& s) {
    s.unseen = false;
    if (s.waiting.empty()) return false;
    s.down = s.waiting.front().down;
    s.at = s.waiting.front().at;
    s.waiting.erase(s.waiting.begin());
    s.unseen = true;
    return true;
  };
  for (auto& [k, s] : keys_)
    if (next(s)) set_key(io, k, s.down);
  for (int b = 0; b < kButtons; ++b)
    if (next(buttons_[b])) io.MouseDown[b] = buttons_[b].down;
}

}  // namespace zeppik

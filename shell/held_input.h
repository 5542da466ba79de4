#pragma once
// Keys and mouse buttons as a window's ImGui context sees them. The toolkit reads the key and button state once
// per frame (it has no input queue), so a press and its release that arrive in one event poll would never be seen
// by any frame. Here the state a window's context shows changes at most once between two frames of that window:
// a change that comes while another is still unseen waits for the end of the next frame. A tap is thus down for
// one frame, and two quick taps are two presses. Display-free: it writes only into the ImGuiIO handed in (GLFW key
// codes).
#include <cstdint>
#include <utility>
#include <vector>

struct ImGuiIO;

namespace zeppik {

class HeldInput {
 public:
  static constexpr int kButtons = 5;
  // Changes waiting per key or button; older ones fold together beyond this, the last state always arrives.
  static constexpr std::size_t kMaxWaiting = 4;

  // A key event (GLFW_PRESS, GLFW_REPEAT or GLFW_RELEASE) with the window's context current.
  void key(ImGuiIO& io, int key, int action);
  // A mouse button event (GLFW_PRESS or GLFW_RELEASE).
  void button(ImGuiIO& io, int button, int action);
  // Just before the frame reads its input (ImGui::NewFrame): writes the button state.
  void frame_starts(ImGuiIO& io);
  // After the frame (ImGui::Render): the frame has seen the state; the next waiting change takes effect.
  void frame_ended(ImGuiIO& io);

  bool button_down(int b) const { return b >= 0 && b < kButtons && buttons_[b].down; }
  // Whether a key or button has changed since the last frame ended, or has a change waiting for the next frame:
  // until a frame has run, the context has not seen it.
  bool changes_unseen() const;

 private:
  struct State {
    bool down = false;          // as the context shows it
    bool unseen = false;        // changed since the last frame ended
    std::vector<bool> waiting;  // later states, oldest first
  };
  static void set_key(ImGuiIO& io, int key, bool down);
  // Whether the shown state changes now.
  static bool change(State& s, bool down);
  State& key_state(int key);

  std::vector<std::pair<int, State>> keys_;  // the keys touched so far (few)
  State buttons_[kButtons];
};

}  // namespace zeppik

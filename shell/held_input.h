#pragma once
// Keys and mouse buttons as a window's ImGui context sees them. The toolkit reads the key and button state once
// per frame (it has no input queue), so a press and its release that arrive in one event poll would never be seen
// by any frame. Here the state a window's context shows changes at most once between two frames of that window:
// a change that comes while another is still unseen waits for the end of the next frame. A tap is thus down for
// one frame, and two quick taps are two presses. A frame that shows a button change sees the pointer where the
// button went down or up, not where it went on to before the frame came: a drag begun with a quick move is
// measured from its press. Display-free: it writes only into the ImGuiIO handed in (GLFW key codes).
#include <cstdint>
#include <optional>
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
  // A point of the window's content, in the toolkit's points.
  struct Point {
    float x = 0, y = 0;
  };
  // A mouse button event (GLFW_PRESS or GLFW_RELEASE), the pointer then at `at`.
  void button(ImGuiIO& io, int button, int action, Point at);
  // Just before the frame reads its input (ImGui::NewFrame): writes the button state and the pointer: where the
  // button change this frame shows was made (the lowest button's, when several show one), else `pointer` (none:
  // the pointer is not over the window).
  void frame_starts(ImGuiIO& io, std::optional<Point> pointer);
  // After the frame (ImGui::Render): the frame has seen the state; the next waiting change takes effect.
  void frame_ended(ImGuiIO& io);

  bool button_down(int b) const { return b >= 0 && b < kButtons && buttons_[b].down; }
  // Whether a key or button has changed since the last frame ended, or has a change waiting for the next frame:
  // until a frame has run, the context has not seen it.
  bool changes_unseen() const;

 private:
  struct Change {
    bool down = false;
    Point at;  // the pointer when it came (buttons)
  };
  struct State {
    bool down = false;            // as the context shows it
    bool unseen = false;          // changed since the last frame ended
    Point at;                     // where the shown change was made (buttons)
    std::vector<Change> waiting;  // later changes, oldest first
  };
  static void set_key(ImGuiIO& io, int key, bool down);
  // Whether the shown state changes now.
  static bool change(State& s, Change c);
  State& key_state(int key);

  std::vector<std::pair<int, State>> keys_;  // the keys touched so far (few)
  State buttons_[kButtons];
};

}  // namespace zeppik

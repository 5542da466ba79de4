// Key and button taps shorter than a frame, fed to a real ImGui context without a display.
#include "shell/held_input.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zeppik {
namespace {

class HeldInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(200, 100);
    io.DeltaTime = 1.0f / 60;
    unsigned char* px = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
  }
  void TearDown() override { ImGui::DestroyContext(ctx_); }

  // One frame of the window as the shell runs it; `probe` looks at the input inside the frame.
  void frame(const std::function<void()>& probe) {
    ImGuiIO& io = ImGui::GetIO();
    held.frame_starts(io, pointer);
    ImGui::NewFrame();
    probe();
    ImGui::Render();
    held.frame_ended(io);
  }
  // What a frame sees of one key: "pressed", "down", "released" or "up".
  std::string key_frame(int key) {
    std::string seen;
    frame([&] {
      seen = ImGui::IsKeyPressed(key, false) ? "pressed"
             : ImGui::IsKeyDown(key)         ? "down"
             : ImGui::IsKeyReleased(key)     ? "released"
                                             : "up";
    });
    return seen;
  }
  std::string button_frame(int b) {
    std::string seen;
    frame([&] {
      seen = ImGui::IsMouseClicked(b) ? "clicked"
             : ImGui::IsMouseDown(b)  ? "down"
             : ImGui::IsMouseReleased(b) ? "released"
                                         : "up";
    });
    return seen;
  }
  void key(int k, int action) { held.key(ImGui::GetIO(), k, action); }
  // A button event with the pointer where it is now.
  void button(int b, int action) { held.button(ImGui::GetIO(), b, action, pointer.value_or(HeldInput::Point{})); }
  void move_to(float x, float y) { pointer = HeldInput::Point{x, y}; }

  ImGuiContext* ctx_ = nullptr;
  HeldInput held;
  std::optional<HeldInput::Point> pointer;  // over the window, as its events last told
};

TEST_F(HeldInputTest, KeySequencesBetweenFrames) {
  // Each step: the events of one poll, then what the following frame sees of the key.
  struct Step {
    std::vector<int> actions;
    const char* seen;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"tap within one poll", {{{GLFW_PRESS, GLFW_RELEASE}, "pressed"}, {{}, "released"}, {{}, "up"}}},
      {"held over frames", {{{GLFW_PRESS}, "pressed"}, {{GLFW_REPEAT}, "down"}, {{GLFW_RELEASE}, "released"}}},
      {"tapped twice in one poll",
       {{{GLFW_PRESS, GLFW_RELEASE, GLFW_PRESS, GLFW_RELEASE}, "pressed"}, {{}, "released"}, {{}, "pressed"},
        {{}, "released"}, {{}, "up"}}},
      {"released and pressed again in one poll",
       {{{GLFW_PRESS}, "pressed"}, {{GLFW_RELEASE, GLFW_PRESS}, "released"}, {{}, "pressed"}, {{}, "down"}}},
      {"pressed, released and pressed again",
       {{{GLFW_PRESS, GLFW_RELEASE, GLFW_PRESS}, "pressed"}, {{}, "released"}, {{}, "pressed"}, {{}, "down"},
        {{GLFW_RELEASE}, "released"}}},
      {"stray release", {{{GLFW_RELEASE}, "up"}, {{}, "up"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    held = HeldInput{};
    int n = 0;
    for (const auto& s : c.steps) {
      for (int a : s.actions) key(GLFW_KEY_A, a);
      EXPECT_EQ(key_frame(GLFW_KEY_A), s.seen) << "frame " << n;
      ++n;
    }
  }
}

TEST_F(HeldInputTest, AFloodOfTapsFoldsAndEndsInTheLastState) {
  for (int i = 0; i < 20; ++i) {
    key(GLFW_KEY_A, GLFW_PRESS);
    key(GLFW_KEY_A, GLFW_RELEASE);
  }
  key(GLFW_KEY_A, GLFW_PRESS);  // finally held
  int presses = 0;
  for (int f = 0; f < 12; ++f) presses += key_frame(GLFW_KEY_A) == "pressed";
  EXPECT_GE(presses, 2);
  EXPECT_LE(presses, 3);  // the waiting changes are bounded
  EXPECT_EQ(key_frame(GLFW_KEY_A), "down");
  key(GLFW_KEY_A, GLFW_RELEASE);
  EXPECT_EQ(key_frame(GLFW_KEY_A), "released");
}

TEST_F(HeldInputTest, AChordTypedFasterThanAFrameKeepsItsModifier) {
  bool ctrl_s = false;
  key(GLFW_KEY_LEFT_CONTROL, GLFW_PRESS);
  key(GLFW_KEY_S, GLFW_PRESS);
  key(GLFW_KEY_S, GLFW_RELEASE);
  key(GLFW_KEY_LEFT_CONTROL, GLFW_RELEASE);
  frame([&] { ctrl_s = ImGui::GetIO().KeyCtrl && ImGui::IsKeyPressed(GLFW_KEY_S, false); });
  EXPECT_TRUE(ctrl_s);
  bool any = true;
  frame([&] { any = ImGui::GetIO().KeyCtrl || ImGui::IsKeyDown(GLFW_KEY_S); });
  EXPECT_FALSE(any);
}

TEST_F(HeldInputTest, AKeyHeldBeforeTheFrameIsReleasedAtOnce) {
  key(GLFW_KEY_B, GLFW_PRESS);
  EXPECT_TRUE(held.changes_unseen());
  EXPECT_EQ(key_frame(GLFW_KEY_B), "pressed");
  EXPECT_FALSE(held.changes_unseen());
  key(GLFW_KEY_B, GLFW_RELEASE);
  EXPECT_TRUE(held.changes_unseen()) << "no frame has seen the release yet";
  // Released between frames after a frame saw it: the toolkit state is up before the next frame.
  EXPECT_FALSE(ImGui::GetIO().KeysDown[GLFW_KEY_B]);
}

TEST_F(HeldInputTest, AClickWithinOnePollIsSeenByOneFrame) {
  button(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
  button(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
  EXPECT_TRUE(held.changes_unseen());
  EXPECT_EQ(button_frame(GLFW_MOUSE_BUTTON_LEFT), "clicked");
  EXPECT_TRUE(held.changes_unseen()) << "the release waits for the next frame";
  EXPECT_EQ(button_frame(GLFW_MOUSE_BUTTON_LEFT), "released");
  EXPECT_FALSE(held.changes_unseen());
  EXPECT_EQ(button_frame(GLFW_MOUSE_BUTTON_LEFT), "up");
  // A drag: down over several frames, released when the button is.
  button(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS);
  EXPECT_EQ(button_frame(GLFW_MOUSE_BUTTON_RIGHT), "clicked");
  EXPECT_EQ(button_frame(GLFW_MOUSE_BUTTON_RIGHT), "down");
  button(GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE);
  EXPECT_EQ(button_frame(GLFW_MOUSE_BUTTON_RIGHT), "released");
  // Out-of-range codes change nothing.
  button(-1, GLFW_PRESS);
  button(HeldInput::kButtons, GLFW_PRESS);
  key(-5, GLFW_PRESS);
  key(100000, GLFW_PRESS);
  EXPECT_EQ(button_frame(GLFW_MOUSE_BUTTON_LEFT), "up");
}

TEST_F(HeldInputTest, APressAndAReleaseAreSeenWhereTheyWereMade) {
  constexpr int kMove = -1;
  // Each poll: pointer moves and left-button events in order; then where the next frame sees the pointer, its
  // press and whether it sees a click or a release.
  struct Poll {
    std::vector<std::pair<float, int>> events;  // (x the pointer moves to, kMove) or (0, GLFW_PRESS / GLFW_RELEASE)
    float seen_x;
    const char* seen;
    float press_x;  // of a frame that sees a click
  };
  struct Case {
    const char* name;
    std::vector<Poll> polls;
  } cases[] = {
      {"a drag begun with a quick move",
       {{{{100, kMove}, {0, GLFW_PRESS}, {110, kMove}, {120, kMove}}, 100, "clicked", 100},
        {{{140, kMove}}, 140, "down", 0},
        {{{0, GLFW_RELEASE}, {150, kMove}}, 140, "released", 0},
        {{}, 150, "up", 0}}},
      {"a flick pressed, moved and released in one poll",
       {{{{100, kMove}, {0, GLFW_PRESS}, {120, kMove}, {140, kMove}, {0, GLFW_RELEASE}, {160, kMove}}, 100, "clicked", 100},
        {{}, 140, "released", 0},
        {{}, 160, "up", 0}}},
      {"a still click", {{{{60, kMove}, {0, GLFW_PRESS}, {0, GLFW_RELEASE}}, 60, "clicked", 60}, {{}, 60, "released", 0}}},
      {"moves without a button", {{{{30, kMove}, {70, kMove}}, 70, "up", 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    held = HeldInput{};
    pointer.reset();
    int n = 0;
    for (const Poll& poll : c.polls) {
      for (const auto& [x, action] : poll.events) {
        if (action == kMove)
          move_to(x, 40);
        else
          button(GLFW_MOUSE_BUTTON_LEFT, action);
      }
      ImVec2 seen_at, press_at;
      std::string seen;
      frame([&] {
        const ImGuiIO& io = ImGui::GetIO();
        seen_at = io.MousePos;
        press_at = io.MouseClickedPos[0];
        seen = ImGui::IsMouseClicked(0) ? "clicked" : ImGui::IsMouseDown(0) ? "down"
               : ImGui::IsMouseReleased(0)                                ? "released"
                                                                          : "up";
      });
      EXPECT_EQ(seen, poll.seen) << "frame " << n;
      EXPECT_FLOAT_EQ(seen_at.x, poll.seen_x) << "frame " << n;
      EXPECT_FLOAT_EQ(seen_at.y, 40) << "frame " << n;
      if (seen == "clicked") EXPECT_FLOAT_EQ(press_at.x, poll.press_x) << "frame " << n;
      ++n;
    }
  }
  // Not over the window and no button held: no pointer.
  held = HeldInput{};
  pointer.reset();
  bool valid = true;
  frame([&] { valid = ImGui::IsMousePosValid(); });
  EXPECT_FALSE(valid);
}

}  // namespace
}  // namespace zeppik

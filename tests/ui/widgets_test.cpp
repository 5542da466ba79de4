// The widget layer driven through a headless toolkit context: clicks, switches, rows, headings, Ctrl+W.
#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>

#include "src/ui/app_window.h"
#include "src/ui/pieces.h"
#include "src/ui/widgets.h"
#include "support/headless_toolkit.h"

namespace zeppik::ui {
namespace {

class Headless : public ::testing::Test {
 protected:

  // One frame of a window filling the display, with the pointer at `mouse`, pressed or not.
  void frame(const std::function<void(Ui&)>& body, ImVec2 mouse = ImVec2(-100, -100), bool down = false,
             bool disabled = false) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = mouse;
    io.MouseDown[0] = down;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(800, 600));
    ImGui::Begin("test", nullptr, ImGuiWindowFlags_NoDecoration);
    {
      Ui ui(nullptr);
      PaintLayer layer(ui);
      ImGui::BeginDisabled(disabled);
      body(ui);
      ImGui::EndDisabled();
    }
    ImGui::End();
    ImGui::Render();
  }
  // Presses and releases the pointer at `at` over two frames; returns what `body` reported in the release frame.
  template <typename R>
  R click(const std::function<R(Ui&)>& body, ImVec2 at, bool disabled = false) {
    R r{};
    frame([&](Ui& ui) { body(ui); }, at, true, disabled);
    frame([&](Ui& ui) { r = body(ui); }, at, false, disabled);
    return r;
  }

  testing_support::HeadlessToolkit toolkit_;
};

TEST_F(Headless, SegmentedChoiceReportsOnlyANewIndex) {
  std::vector<Rect> chips;
  const std::vector<std::string_view> options{"Games", "Shows and moves"};
  auto body = [&](Ui& ui) { return segmented_choice(ui, options, 1); };
  frame([&](Ui& ui) { body(ui); });
  frame([&](Ui& ui) {
    body(ui);
    chips.push_back(item_rect());
  });
  // The frame's rectangle holds both chips; the first chip starts 2 points in.
  const ImVec2 first(chips[0].min.x + 10, chips[0].centre().y);
  const ImVec2 second(chips[0].max.x - 10, chips[0].centre().y);
  EXPECT_EQ(click<std::optional<std::size_t>>(body, first), std::optional<std::size_t>(0));
  EXPECT_EQ(click<std::optional<std::size_t>>(body, second), std::nullopt);
}

TEST_F(Headless, SideListRowsAreThirtyHighAndTheCurrentOneIsInert) {
  const std::vector<std::string_view> entries{"General", "Companion", "Desktop", "Helpers", "Privacy", "Advanced"};
  auto body = [&](Ui& ui) { return side_list(ui, entries, 5); };
  frame([&](Ui& ui) { body(ui); });
  const ImVec2 origin = ImVec2(20, 8 + 15);  // the window's padding, then the middle of the first row
  EXPECT_EQ(click<std::optional<std::size_t>>(body, origin), std::optional<std::size_t>(0));
  EXPECT_EQ(click<std::optional<std::size_t>>(body, ImVec2(20, origin.y + 32 * 5)), std::nullopt);
  EXPECT_EQ(click<std::optional<std::size_t>>(body, ImVec2(20, origin.y + 32 * 2)), std::optional<std::size_t>(2));
}

TEST_F(Headless, ChipWidthFollowsItsText) {
  Rect empty, word;
  frame([&](Ui& ui) {
    choice_chip(ui, "", false);
    empty = item_rect();
    choice_chip(ui, "Games", true);
    word = item_rect();
  });
  EXPECT_FLOAT_EQ(empty.width(), 20);
  EXPECT_FLOAT_EQ(empty.height(), 26);
  EXPECT_GT(word.width(), 20);
}

TEST_F(Headless, SwitchAndToggleRowFlipOnceAndNotWhenDisabled) {
  bool value = false;
  Rect sw;
  frame([&](Ui& ui) {
    on_off_switch(ui, "s", value);
    sw = item_rect();
  });
  EXPECT_FLOAT_EQ(sw.width(), 34);
  EXPECT_FLOAT_EQ(sw.height(), 20);
  auto flip = [&](Ui& ui) { return on_off_switch(ui, "s", value); };
  EXPECT_TRUE(click<bool>(flip, im2(sw.centre())));
  EXPECT_TRUE(value);
  EXPECT_FALSE(click<bool>(flip, im2(sw.centre()), true));
  EXPECT_TRUE(value);

  bool setting = false;
  auto row = [&](Ui& ui) { return toggle_row(ui, "row", setting, "Sound effects", "Little clicks and chimes"); };
  frame([&](Ui& ui) { row(ui); });
  EXPECT_TRUE(click<bool>(row, ImVec2(30, 14)));  // on the title text
  EXPECT_TRUE(setting);
  EXPECT_TRUE(click<bool>(row, ImVec2(800 - 8 - 17, 18)));  // on the switch itself: still once
  EXPECT_FALSE(setting);
  EXPECT_FALSE(click<bool>(row, ImVec2(30, 14), true));
  EXPECT_FALSE(setting);
}

TEST_F(Headless, SectionTakesTheHeadingOnlyRightBelowIt) {
  std::vector<std::string> labels;
  frame([&](Ui& ui) {
    section_title(ui, "Appearance", "");
    labels.push_back(section_label_here());  // right under it
    labels.push_back(section_label_here());  // the note was taken
    section_title(ui, "Battery", "Saves power");
    space(6);
    labels.push_back(section_label_here());  // moved by the space
    section_title(ui, "Updates", "");
    section_title(ui, "Privacy", "");         // the second heading replaces the first
    labels.push_back(section_label_here());
  });
  EXPECT_EQ(labels, (std::vector<std::string>{"Appearance", "", "", "Privacy"}));
}

TEST_F(Headless, WelcomeRingsSkipMissingSpotsButKeepTheirNumbers) {
  frame([&](Ui&) { remember_spot("welcome_spot_help", {{100, 10}, {130, 40}}); });
  const Painter p = welcome_spots_shapes({"welcome_spot_mute", "welcome_spot_help"}, 1);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[2].as<TextShape>().text, "2");
  EXPECT_EQ(p[1].as<CircleShape>().center, (Vec2{99, 41}));
  EXPECT_EQ(find_remembered_spot("welcome_spot_help"), (Rect{{100, 10}, {130, 40}}));
  EXPECT_FALSE(find_remembered_spot("welcome_spot_tasks").has_value());
}

TEST_F(Headless, CtrlWIsTakenOutOfTheInput) {
  ImGuiIO& io = ImGui::GetIO();
  bool first = false, second = false, plain = false;
  io.KeyCtrl = true;
  io.KeysDown[87] = true;
  frame([&](Ui&) {
    first = consume_close_shortcut();
    second = consume_close_shortcut();
  });
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  io.KeyCtrl = false;
  io.KeysDown[87] = false;
  frame([&](Ui&) {});
  io.KeysDown[87] = true;
  frame([&](Ui&) { plain = consume_close_shortcut(); });
  EXPECT_FALSE(plain);  // W alone is typing
}

TEST_F(Headless, ModeSwitcherWritesOnlyAnotherMode) {
  std::optional<std::uint8_t> wanted;
  Rect frame_rect;
  auto body = [&](Ui& ui) {
    mode_switcher(ui, 1, wanted);
    frame_rect = item_rect();
    return 0;
  };
  frame([&](Ui& ui) { body(ui); });
  click<int>(body, ImVec2(frame_rect.min.x + 10, frame_rect.centre().y));  // Companion
  EXPECT_EQ(wanted, std::optional<std::uint8_t>(0));
  wanted.reset();
  click<int>(body, im2(frame_rect.centre()));  // Work, the current mode
  EXPECT_FALSE(wanted.has_value());
}

TEST_F(Headless, CardFrameIsIndentedAndCapped) {
  chat::ChatCard card;
  card.title = "To-do saved";
  card.detail = std::string(400, 'x');
  card.state = 4;
  Rect r;
  frame([&](Ui& ui) {
    chat_card_frame(ui, card, 0, &r);
  });
  EXPECT_FLOAT_EQ(r.min.x, 8 + 28 + 8);  // window padding, then 28 plus the item spacing
  EXPECT_LE(r.width(), 360.5f);
}

}  // namespace
}  // namespace zeppik::ui

namespace zeppik::ui {
namespace {

TEST_F(Headless, SettingsCategoryShownClampedAndClickStoresTheIndex) {
  std::uint32_t chosen = 9;
  std::size_t drawn = 99;
  auto body = [&](Ui& ui) {
    settings_columns(ui, chosen, [&](Ui&, std::size_t i) { drawn = i; });
    return 0;
  };
  frame([&](Ui& ui) { body(ui); });
  EXPECT_EQ(drawn, 5u);  // "Advanced"
  const float first_row = 8 + 16 + 15;  // window padding, the space above the list, the middle of a row
  click<int>(body, ImVec2(40, first_row + 32 * 5));  // the chosen row: nothing stored
  EXPECT_EQ(chosen, 9u);
  click<int>(body, ImVec2(40, first_row));
  EXPECT_EQ(chosen, 0u);
}

}  // namespace
}  // namespace zeppik::ui

namespace zeppik::ui {
namespace {

// A transcript line breaks only at blanks: a quoted word keeps its comma, and no line starts with punctuation the
// toolkit's own wrap would have left there.
TEST_F(Headless, WrappedTextKeepsAWordsPunctuationOnItsLine) {
  const std::string line = "Hi! Type a message to talk to me. Try \"run\", \"walk\", \"jump\" or \"turn around\".";
  for (float wrap : {120.0f, 160.0f, 200.0f, 240.0f, 280.0f, 320.0f}) {
    std::string got;
    frame([&](Ui& ui) { got = wrapped_text(ui, line, 13.5f, wrap); });
    std::string rejoined;
    std::size_t start = 0;
    for (std::size_t nl = got.find('\n');; nl = got.find('\n', start)) {
      const std::string piece = got.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      ASSERT_FALSE(piece.empty()) << "wrap " << wrap;
      EXPECT_NE(piece.front(), ',') << "wrap " << wrap << ": " << got;
      EXPECT_NE(piece.front(), '.') << "wrap " << wrap << ": " << got;
      EXPECT_LE(ImGui::CalcTextSize(piece.c_str()).x, wrap + 0.5f) << piece;
      rejoined += (rejoined.empty() ? "" : " ") + piece;
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
    EXPECT_EQ(rejoined, line) << "wrap " << wrap;
  }
}

}  // namespace
}  // namespace zeppik::ui

// The Chat page's work per frame with a full transcript: the rows are planned again only when a line or a card
// comes, and a frame draws the rows in view, however long the transcript is; the content stays as tall as when
// every row is drawn.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <string_view>

#include "src/memory/helpers.h"
#include "src/ui/app_window.h"
#include "src/ui/chat_logic.h"
#include "support/headless_toolkit.h"

namespace zeppik {
namespace {

struct ChatPageFrames : ::testing::Test {
  testing_support::HeadlessToolkit toolkit{ImVec2(500, 560)};
  PersistentBlock block = default_persistent_block();
  chat::ChatEngineState engine;
  FixedWallClock clock{1'700'000'000};
  std::uint8_t page = 1;
  bool open = true, up = false, had_input = false, hidden = false, reset = false;
  ui::AppWindowModel m{block, engine, page, open, up, had_input, hidden, reset, clock};
  ui::TranscriptLayout layout;

  ChatPageFrames() { ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset; }

  void push(std::size_t i) {
    const bool user = i % 2 == 1;
    const std::string n = std::to_string(i);
    chat::push_chat_line(engine.chat, user ? 1 : 0,
                         user ? "Add water the plants number " + n + " to my list"
                              : "Added to your list: water the plants number " + n +
                                    ", with a reply long enough to wrap onto a second line of the bubble.");
    if (!user && i % 10 == 0) chat::add_kept_card(engine.chat, "To-do saved", 4, "plants " + n + " · in Tasks", std::nullopt);
  }
  // One frame of the page; the scroll area's content height.
  float frame(bool kept = true) {
    m.transcript_layout = kept ? &layout : nullptr;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(500, 560));
    ImGui::Begin("app", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::BeginChild("##central", ImVec2(480, 480));
    {
      ui::Ui ui(nullptr);
      ui::PaintLayer layer(ui);
      ui::AppWindowRequests out;
      ui::show_chat_page(ui, m, out);
    }
    ImGui::EndChild();
    ImGui::End();
    ImGui::Render();
    for (ImGuiWindow* w : GImGui->Windows)
      if (std::string_view(w->Name).find("##chat_scroll") != std::string_view::npos) return w->DC.CursorMaxPos.y - w->DC.CursorStartPos.y;
    return -1;
  }
};

TEST_F(ChatPageFrames, AFullTranscriptIsLaidOutOnceAndDrawnByTheRowsInView) {
  for (std::size_t i = 0; i < 320; ++i) push(i);  // the chat keeps the last 300 lines and 30 cards
  ASSERT_EQ(engine.chat.transcript.size(), 300u);
  const std::size_t rows = 300 + engine.chat.cards.size();

  frame();
  EXPECT_EQ(layout.rebuilds(), 1u);
  EXPECT_EQ(layout.rows_drawn(), rows) << "the first frame learns every row's height";
  frame();  // the scroll bar came with the content and took its width: laid out again at the new width
  const std::uint64_t settled = layout.rebuilds();
  EXPECT_LE(settled, 2u);
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(layout.rebuilds(), settled) << "nothing changed, yet the rows were planned again";
  EXPECT_GT(layout.rows_drawn(), 0u);
  EXPECT_LE(layout.rows_drawn(), 30u) << "a frame drew rows far out of view";

  // A new line: planned once more, and only the new row and those in view are drawn.
  push(320);
  frame();
  EXPECT_EQ(layout.rebuilds(), settled + 1);
  EXPECT_LE(layout.rows_drawn(), 30u) << "the lines that stayed were measured again";
  frame();
  EXPECT_EQ(layout.rebuilds(), settled + 1);
  EXPECT_LE(layout.rows_drawn(), 30u);
}

TEST_F(ChatPageFrames, SteppingOverRowsKeepsTheContentAsTallAsDrawingThemAll) {
  for (std::size_t i = 0; i < 120; ++i) push(i);
  const float all = frame(false);
  ASSERT_GT(all, 2000.0f);
  frame();
  frame();
  EXPECT_NEAR(frame(), all, 0.5f);
  EXPECT_LT(layout.rows_drawn(), 40u);
  // A card taken back gets another height: its row is drawn again and the heights follow.
  engine.chat.cards.front().undo.reset();
  engine.chat.cards.front().detail = "Taken back: plants 0 · in Tasks, and a longer detail that wraps to the next line";
  frame();
  const float changed = frame(false);
  EXPECT_NEAR(frame(), changed, 0.5f);
}

}  // namespace
}  // namespace zeppik

// The vault window's widgets, run in a headless toolkit frame: no display, no GPU. Painted shapes are read back
// from the painter; the secret field's own drawing from the toolkit's draw list.
#include "src/vault/widgets.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/vault/toolkit.h"

namespace zeppik::vault {
namespace {

using testing::FakeSystem;
using testing::make_item;
using testing::Toolkit;
using testing::ToolkitSystem;
using testing::Window;
using testing::contains;
using testing::toolkit_holds;
using testing::wide_of;
using testing::kKeyA;
using testing::kKeyBackspace;
using testing::kKeyEnter;
using testing::kKeyTab;
using testing::kKeyZ;

// How many glyph quads of a character the draw list holds (found by the glyph's texture corner).
int glyph_quads(const ImDrawList& dl, unsigned int c) {
  // A character the font lacks gives null instead of the fallback glyph, so it counts as zero and
  // is not mixed up with other missing ones.
  const ImFontGlyph* g = ImGui::GetFont()->FindGlyphNoFallback(static_cast<ImWchar>(c));
  if (!g) return 0;
  int n = 0;
  // A glyph is drawn as four vertices, and just its top-left one carries both U0 and V0, so each
  // unclipped glyph counts once: two asterisks are eight vertices but two matches.
  for (const ImDrawVert& v : dl.VtxBuffer)
    if (v.uv.x == g->U0 && v.uv.y == g->V0) ++n;
  return n;
}

constexpr Color32 hex_colour(uint32_t v) {
  // The casts keep the low eight bits of each shift: 0xC48012 becomes 196, 128, 18.
  return Color32::rgb(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
}

ImVec2 centre(ImVec2 a, ImVec2 b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Returns copies in painting order. The tests index into that order, and the copies stay valid
// after the painter is cleared.
template <typename S>
std::vector<S> shapes_of(const Painter& p) {
  std::vector<S> out;
  for (const auto& s : p.shapes())
    if (s.is<S>()) out.push_back(s.as<S>());
  return out;
}

std::vector<std::string> texts_of(const Painter& p) {
  std::vector<std::string> out;
  for (const auto& t : shapes_of<TextShape>(p)) out.push_back(t.text);
  return out;
}

// ---------------------------------------------------------------------------------------------------------------
// Secret text fields

// A field at the top of the window, bound to the unlock passphrase; remembers where it was drawn.
struct UnlockField {
  Window& win;
  bool reveal = false;
  ImVec2 min{}, max{};
  // Replaced on each draw, so flags that hold for one frame, such as changed or submitted, must be
  // checked before the next frame runs.
  SecretFieldResponse last{};
  void operator()() {
    last = secret_text_field(win.w, "unlock", win.w.passphrase_input, "Passphrase", reveal);
    // The toolkit reports the rectangle of the item submitted last, so this has to follow the
    // field directly.
    min = ImGui::GetItemRectMin();
    max = ImGui::GetItemRectMax();
  }
};

TEST(SecretTextField, TypedTextLandsInTheSecretTextMaskedUnlessRevealed) {
  const std::string secret = "plum-42 river";
  for (bool reveal : {false, true}) {
    SCOPED_TRACE(reveal ? "revealed" : "masked");
    Toolkit tk;
    Window win;
    UnlockField field{win, reveal};
    auto body = [&] { field(); };
    // The first frame only lays the field out; without it there is no rectangle to aim the click
    // at.
    tk.frame(body);
    tk.click(centre(field.min, field.max), body);
    ASSERT_TRUE(field.last.active);
    tk.type(secret, body);
    EXPECT_EQ(win.w.passphrase_input.view(), secret);
    EXPECT_EQ(win.w.passphrase_input.size(), secret.size());
    tk.frame(body);  // drawn from the buffer, typing done

    int secret_glyphs = 0;
    // The dash and the space are left out of the search. The hint "Passphrase" shares letters such
    // as r and e with the secret, so the masked count of zero also needs the hint to be gone.
    for (char c : std::string("plum42river")) secret_glyphs += glyph_quads(tk.draw_list(), static_cast<unsigned>(c));
    if (reveal) {
      EXPECT_GT(secret_glyphs, 0);
    } else {
      EXPECT_EQ(secret_glyphs, 0);
      // One asterisk per character, the dash and the space included: 13 for this secret.
      EXPECT_EQ(glyph_quads(tk.draw_list(), '*'), static_cast<int>(secret.size()));
    }
  }
}

TEST(SecretTextField, EditsKeepTheLengthInStepAndLongTextsGrowTheBuffer) {
  Toolkit tk;
  Window win;
  UnlockField field{win};
  auto body = [&] { field(); };
  tk.frame(body);
  tk.click(centre(field.min, field.max), body);
  tk.type("abcd", body);
  EXPECT_TRUE(field.last.changed);
  // A frame without input must clear the flag, which shows that it reports an edit and not merely
  // that the field has text.
  tk.frame(body);
  EXPECT_FALSE(field.last.changed);
  tk.key(kKeyBackspace, body);
  EXPECT_EQ(win.w.passphrase_input.view(), "abc");

  // Past the reserved room the buffer grows through the field's resize hook.
  const std::string longer(kSecretFieldRoom + 300, 'x');
  tk.type(longer, body);
  // The three characters left after the backspace plus the long run. The next check shows that
  // they kept their place at the front when the buffer grew.
  EXPECT_EQ(win.w.passphrase_input.size(), 3 + longer.size());
  EXPECT_EQ(win.w.passphrase_input.view().substr(0, 4), "abcx");
}

TEST(SecretTextField, ReturnSubmitsAndTheIdIsNotedOncePerField) {
  Toolkit tk;
  Window win;
  UnlockField field{win};
  SecretFieldResponse confirm, nested;
  ImGuiID confirm_item = 0;
  auto body = [&] {
    field();
    confirm = secret_text_field(win.w, "new2", win.w.confirm_input, "Confirm", false);
    confirm_item = ImGui::GetItemID();
    ImGui::PushID("card");
    // Has the same label as the first field but sits under a pushed id, so the toolkit must give
    // it an id of its own, and the window must note it separately.
    nested = secret_text_field(win.w, "unlock", win.w.recovery_key_input, "", true);
    ImGui::PopID();
  };
  // Three frames draw three fields, nine calls in total, yet the list checked below holds three
  // ids, in the order the fields were first drawn.
  for (int i = 0; i < 3; ++i) tk.frame(body);
  EXPECT_EQ(confirm.id, confirm_item);
  EXPECT_EQ(win.w.secret_field_ids, (std::vector<uint64_t>{field.last.id, confirm.id, nested.id}));
  EXPECT_NE(field.last.id, nested.id);

  tk.click(centre(field.min, field.max), body);
  tk.type("lantern", body);
  ImGuiIO& io = ImGui::GetIO();
  // The key is set by hand so that the frame of the press can be examined by itself; submitted,
  // lost_focus and the end of active all show in that one frame.
  io.KeysDown[kKeyEnter] = true;
  tk.frame(body);
  EXPECT_TRUE(field.last.submitted);
  EXPECT_TRUE(field.last.lost_focus);
  EXPECT_FALSE(field.last.active);
  io.KeysDown[kKeyEnter] = false;
  tk.frame(body);
  EXPECT_FALSE(field.last.submitted);
  EXPECT_EQ(win.w.passphrase_input.view(), "lantern");
}

TEST(SecretTextField, ForgettingLeavesNoCopyAndUndoBringsNothingBack) {
  const std::string secret = "violet-orchard-9";
  Toolkit tk;
  Window win;
  UnlockField field{win};
  auto body = [&] { field(); };
  tk.frame(body);
  tk.click(centre(field.min, field.max), body);
  tk.type(secret, body);
  // Return takes the focus from the field, so the check below looks at what the toolkit retains
  // for a field that is no longer being edited.
  tk.key(kKeyEnter, body);
  ASSERT_EQ(win.w.passphrase_input.view(), secret);
  // Needed as a control: if the toolkit did not hold the text at this point, its absence after the
  // lock would prove nothing.
  ASSERT_TRUE(toolkit_holds(secret)) << "the toolkit keeps the field's text after it loses the focus";

  lock_vault(win.w, std::nullopt);
  EXPECT_TRUE(win.w.passphrase_input.empty());
  EXPECT_TRUE(win.w.secret_field_ids.empty());
  // The lock passes the noted ids to the system before its own list ends up empty. The field was
  // drawn in several frames but is forgotten once.
  EXPECT_EQ(win.system->forgotten_fields, std::vector<uint64_t>{field.last.id});
  EXPECT_FALSE(toolkit_holds(secret));

  // Back in the field, undo has nothing to restore, and the hint shows.
  tk.click(centre(field.min, field.max), body);
  tk.key(kKeyZ, body, /*ctrl=*/true);
  EXPECT_TRUE(win.w.passphrase_input.empty());
  EXPECT_FALSE(toolkit_holds(secret));
  // The secret has no capital P, so a P in the draw list can come only from the hint, which is
  // shown while the field is empty.
  EXPECT_GT(glyph_quads(tk.draw_list(), 'P'), 0);  // "Passphrase"
}

TEST(SecretTextField, TextTakenFromTheFieldLeavesTheToolkitTheNextFrame) {
  // As a page does with an unlock request: Return, then the typed text moves into a job and the field is wiped.
  const std::string secret = "copper-heron-77";
  Toolkit tk;
  Window win;
  UnlockField field{win};
  auto body = [&] { field(); };
  tk.frame(body);
  tk.click(centre(field.min, field.max), body);
  tk.type(secret, body);
  // The typed characters do not stay behind in the toolkit's input queue.
  const auto& queue = ImGui::GetCurrentContext()->IO.InputQueueCharacters;
  const auto wide = wide_of(secret);
  // Searches the whole capacity, because emptying the queue resets its size but does not overwrite
  // the characters.
  EXPECT_FALSE(contains(queue.Data, queue.Capacity * sizeof(ImWchar), wide.data(), wide.size() * sizeof(ImWchar)));
  ImGui::GetIO().KeysDown[kKeyEnter] = true;
  tk.frame(body);
  ImGui::GetIO().KeysDown[kKeyEnter] = false;
  ASSERT_TRUE(field.last.submitted);
  SecretText taken = std::move(win.w.passphrase_input);
  // Leaves the bound text empty whatever the move left in it; the next frame then draws the field
  // with the toolkit still holding the old text.
  win.w.passphrase_input.wipe();
  EXPECT_EQ(taken.view(), secret);
  // The toolkit's copy outlives the wipe until the field is drawn again, so a page that takes the
  // text must go on to draw one more frame with the field.
  ASSERT_TRUE(toolkit_holds(secret));
  tk.frame(body);
  EXPECT_FALSE(toolkit_holds(secret));
  EXPECT_EQ(win.w.secret_field_ids, std::vector<uint64_t>{field.last.id});  // still noted for the lock
}

TEST(SecretTextField, WithoutForgettingUndoWouldBringTheTextBack) {
  // What forgetting protects against: wiping only the bound text leaves the toolkit's undo history.
  const std::string secret = "marble-quay";
  Toolkit tk;
  Window win;
  UnlockField field{win};
  auto body = [&] { field(); };
  tk.frame(body);
  tk.click(centre(field.min, field.max), body);
  tk.type(secret, body);
  // Select all and delete is an ordinary edit, so it enters the undo history, and Ctrl+Z then
  // restores the full text. This also shows that the undo check after a lock is able to fail.
  tk.key(kKeyA, body, true);
  tk.key(kKeyBackspace, body);
  ASSERT_TRUE(win.w.passphrase_input.empty());
  tk.key(kKeyZ, body, true);
  EXPECT_EQ(win.w.passphrase_input.view(), secret);
}

// ---------------------------------------------------------------------------------------------------------------
// Letter avatar

TEST(LetterAvatar, CircleInTheNameColourWithItsLetter) {
  struct Case {
    std::string name;
    std::string letter;
  };
  // Leading spaces are skipped, a digit may serve as the letter, and "bank" is raised to B while
  // "é" stays small. A name with no letter or digit, or an empty one, gets a common mark.
  const Case cases[] = {
      {"bank", "B"}, {"Bank", "B"}, {"  42 Club", "4"}, {"éclair", "é"}, {"!!!", "\xE2\x80\xA2"}, {"", "\xE2\x80\xA2"},
  };
  for (bool dark : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      Painter p;
      letter_avatar(p, {40, 30}, 17, c.name, dark);
      const auto circles = shapes_of<CircleShape>(p);
      const auto texts = shapes_of<TextShape>(p);
      ASSERT_EQ(circles.size(), 1u);
      ASSERT_EQ(texts.size(), 1u);
      // The expected colour comes from avatar_colour itself, so this checks that the widget uses
      // it for the right name and theme, not which colours it picks.
      const AvatarColour want = avatar_colour(c.name, dark);
      EXPECT_EQ(circles[0].fill, Color32::rgb(want.r, want.g, want.b));
      EXPECT_EQ(circles[0].center, Vec2(40, 30));
      EXPECT_EQ(circles[0].radius, 17);
      EXPECT_EQ(texts[0].text, c.letter);
      EXPECT_EQ(texts[0].color, Color32::rgb(255, 255, 255));
      EXPECT_EQ(texts[0].align, TextAlign::CenterCenter);
      EXPECT_EQ(texts[0].pos, Vec2(40, 30));
      EXPECT_EQ(texts[0].size, 17);
    }
  }
  // One name keeps its colour in either letter case; the themes differ.
  Painter a, b, d;
  letter_avatar(a, {}, 10, "Bank", false);
  letter_avatar(b, {}, 10, "BANK", false);
  letter_avatar(d, {}, 10, "Bank", true);
  EXPECT_EQ(a[0].as<CircleShape>().fill, b[0].as<CircleShape>().fill);
  EXPECT_NE(a[0].as<CircleShape>().fill, d[0].as<CircleShape>().fill);
}

// ---------------------------------------------------------------------------------------------------------------
// Item list rows

class ItemRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Added out of title order so that sorting matters: the rows come out as Alpha, alpha, beta.
    // The second item has no username, which leaves its row to show the kind on the second line
    // instead.
    items_.push_back(make_item("beta", "pw", VaultItemKind::Login, "bee@example.com"));
    items_.push_back(make_item("Alpha", "pw", VaultItemKind::Login, ""));
    items_.push_back(make_item("alpha", "pw", VaultItemKind::ApiKey, "key-7"));
    // The rows are built from the items as they are now, so a test that adds items must filter and
    // sort again.
    rows_ = filter_vault_items(items_, "", 0);
    sort_items_by_title(rows_);
  }
  // Draws the rows in a fresh frame and returns the click result.
  std::optional<ItemId> draw(Toolkit& tk, Painter& p, std::optional<std::size_t> selection, bool busy,
                             std::optional<ImVec2> click = std::nullopt) {
    std::optional<ItemId> clicked;
    auto body = [&] {
      // Clearing at the start of each run leaves just the last frame's shapes, even when a click
      // takes several frames.
      p.clear();
      WidgetUi ui{p};
      // Taken before the rows are laid out, since they move the cursor; the expected positions are
      // measured from here.
      origin_ = ImGui::GetCursorScreenPos();
      width_ = ImGui::GetContentRegionAvail().x;
      auto c = item_rows(ui, rows_, selection, busy);
      // Keeps a hit from an earlier frame of the click, which a later frame without one would
      // otherwise erase.
      if (c) clicked = c;
    };
    if (click)
      tk.click(*click, body);
    else
      tk.frame(body);
    return clicked;
  }
  std::vector<VaultItem> items_;
  std::vector<ItemRow> rows_;
  ImVec2 origin_{};
  float width_ = 0;
};

TEST_F(ItemRowsTest, RowsFollowTheModelsOrderWithTheirLines) {
  Toolkit tk;
  Painter p;
  draw(tk, p, std::nullopt, false);
  // Four texts per row, in painting order: avatar letter, title, second line, kind. The index 4 *
  // r + 1 used below is therefore the title of row r, such as 9 for the third row.
  EXPECT_EQ(texts_of(p), (std::vector<std::string>{"A", "Alpha", "Login", "Login",  //
                                                   "A", "alpha", "key-7", "API key",         //
                                                   "B", "beta", "bee@example.com", "Login"}));
  const auto texts = shapes_of<TextShape>(p);
  for (std::size_t r = 0; r < 3; ++r) {
    const float mid = origin_.y + 52.0f * static_cast<float>(r) + 26;
    const TextShape& title = texts[4 * r + 1];
    EXPECT_EQ(title.pos, Vec2(origin_.x + 52, mid - 9));
    EXPECT_EQ(title.size, 13.5f);
    EXPECT_EQ(texts[4 * r + 2].pos, Vec2(origin_.x + 52, mid + 10));
    EXPECT_EQ(texts[4 * r + 3].pos, Vec2(origin_.x + width_ - 12, mid));
    EXPECT_EQ(texts[4 * r + 3].align, TextAlign::RightCenter);
  }
  const auto circles = shapes_of<CircleShape>(p);
  ASSERT_EQ(circles.size(), 3u);
  EXPECT_EQ(circles[2].center, Vec2(origin_.x + 26, origin_.y + 52 * 2 + 26));
  // Separators under every row but the last.
  const auto lines = shapes_of<LineSegmentShape>(p);
  ASSERT_EQ(lines.size(), 2u);
  // The line starts at the titles' left edge, 52 in, and so does not run under the avatar.
  EXPECT_EQ(lines[0].points[0], Vec2(origin_.x + 52, origin_.y + 52));
  EXPECT_EQ(lines[0].points[1], Vec2(origin_.x + width_ - 8, origin_.y + 52));
  EXPECT_EQ(lines[0].stroke.color, vault_colours(false).separator);
  EXPECT_TRUE(shapes_of<RectShape>(p).empty());  // nothing selected or hovered
}

TEST_F(ItemRowsTest, SelectedRowIsFilledAndClicksOpenOnlyWhenNotBusy) {
  Toolkit tk;
  Painter p;
  draw(tk, p, 1, false);
  auto fills = shapes_of<RectShape>(p);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].fill, vault_colours(false).selected_fill);
  // The fill is inset by one at the top and bottom: row 1 covers 52 to 104 and is filled from 53
  // to 103.
  EXPECT_EQ(fills[0].min, Vec2(origin_.x, origin_.y + 52 + 1));
  EXPECT_EQ(fills[0].max, Vec2(origin_.x + width_, origin_.y + 104 - 1));

  // At 124 below the origin, inside the third row, which runs from 104 to 156.
  const ImVec2 third{origin_.x + 100, origin_.y + 52 * 2 + 20};
  const auto clicked = draw(tk, p, std::nullopt, false, third);
  ASSERT_TRUE(clicked.has_value());
  EXPECT_EQ(*clicked, rows_[2].id);
  fills = shapes_of<RectShape>(p);  // the pointer still rests on the third row
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].fill, vault_colours(false).hover_fill);

  // The same spot opened an item a moment ago, so the missing result is due to the busy flag
  // alone.
  EXPECT_FALSE(draw(tk, p, std::nullopt, true, third).has_value());
}

TEST_F(ItemRowsTest, AMovedSelectionIsScrolledIntoView) {
  // Numbers from 100 to 129 have equal length, so title order matches number order. With the three
  // items from SetUp there are 33 rows, 1716 high, in a window of 300.
  for (int i = 0; i < 30; ++i) items_.push_back(make_item("item " + std::to_string(100 + i)));
  rows_ = filter_vault_items(items_, "", 0);
  sort_items_by_title(rows_);
  Toolkit tk({400, 300});
  Painter p;
  draw(tk, p, std::nullopt, false);
  EXPECT_EQ(ImGui::FindWindowByName("vault")->Scroll.y, 0);
  draw(tk, p, 20, false);
  draw(tk, p, 20, false);  // the scroll lands on the next frame
  const float scroll = ImGui::FindWindowByName("vault")->Scroll.y;
  EXPECT_GT(scroll, 0);
  const auto circles = shapes_of<CircleShape>(p);
  // Row 20 has its middle 1066 below the origin before scrolling. Using the row number as the
  // circle index relies on a circle being painted for rows scrolled out of view as well; 17 is the
  // avatar's radius.
  EXPECT_GE(circles[20].center.y - 17, 0);
  EXPECT_LE(circles[20].center.y + 17, 300);
}

// ---------------------------------------------------------------------------------------------------------------
// Chips, empty state, note frames

TEST(KindChip, ColoursFollowTheSelectionAndAClickIsReported) {
  for (bool dark : {false, true}) {
    const VaultColours c = vault_colours(dark);
    for (bool selected : {false, true}) {
      Toolkit tk;
      Painter p;
      bool clicked = false;
      ImVec2 min{}, max{};
      auto body = [&] {
        p.clear();
        WidgetUi ui{p, nullptr, dark};
        // The chip call must stand first: with the operands swapped, a click already noted would
        // short-circuit it and the chip would not be drawn in later frames.
        clicked = kind_chip(ui, "Logins 3", selected) || clicked;
        min = ImGui::GetItemRectMin();
        max = ImGui::GetItemRectMax();
      };
      // Colours are checked before the click, while the pointer has not yet been moved onto the
      // chip.
      tk.frame(body);
      const auto rects = shapes_of<RectShape>(p);
      const auto texts = shapes_of<TextShape>(p);
      ASSERT_EQ(rects.size(), 1u);
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(rects[0].fill, selected ? c.selected_fill : c.chip_fill);
      EXPECT_EQ(rects[0].stroke, (Stroke{1, selected ? c.accent : c.separator}));
      EXPECT_EQ(rects[0].rounding, 12);
      EXPECT_EQ(texts[0].text, "Logins 3");
      EXPECT_EQ(texts[0].size, 11.5f);
      EXPECT_EQ(texts[0].color, selected ? c.accent : c.weak_text);
      EXPECT_GT(rects[0].max.x - rects[0].min.x, measure_text(WidgetUi{p}, "Logins 3", 11.5f).x);
      EXPECT_FALSE(clicked);
      tk.click(centre(min, max), body);
      EXPECT_TRUE(clicked);
    }
  }
}

TEST(EmptyState, CentredMarkTitleAndWrappedBody) {
  // Narrow enough that the body must wrap, which the count of at least four texts below depends
  // on: mark, title and two or more lines.
  Toolkit tk({260, 400});
  Painter p;
  float top = 0, bottom = 0, width = 0, left = 0;
  const std::string body_text = "Add a login, a secure note or an API key. Everything is encrypted on this computer.";
  tk.frame([&] {
    WidgetUi ui{p};
    top = ImGui::GetCursorScreenPos().y;
    left = ImGui::GetCursorScreenPos().x;
    width = ImGui::GetContentRegionAvail().x;
    empty_state(ui, "+", "Nothing in your vault yet", body_text);
    bottom = ImGui::GetCursorScreenPos().y;
  });
  const float cx = left + width / 2;
  const auto circles = shapes_of<CircleShape>(p);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0].radius, 28);
  EXPECT_EQ(circles[0].center.x, cx);
  EXPECT_GE(circles[0].center.y - 28, top + 10);
  const auto texts = shapes_of<TextShape>(p);
  ASSERT_GE(texts.size(), 4u);  // the body needs more than one line at this width
  EXPECT_EQ(texts[0].text, "+");
  EXPECT_EQ(texts[1].text, "Nothing in your vault yet");
  std::string joined;
  for (std::size_t i = 2; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].pos.x, cx);
    EXPECT_EQ(texts[i].align, TextAlign::CenterTop);
    EXPECT_LE(measure_text(WidgetUi{p}, texts[i].text, 12.5f).x, width);
    // Putting one space between the lines must give back the original, so wrapping may drop the
    // space at a break but no word or punctuation.
    joined += (joined.empty() ? "" : " ") + texts[i].text;
  }
  EXPECT_EQ(joined, body_text);
  EXPECT_GE(bottom, texts.back().pos.y + 12.5f + 10);  // the block and its space below are in the layout

  // Without a mark or a body: the circle and the title only.
  p.clear();
  tk.frame([&] {
    WidgetUi ui{p};
    empty_state(ui, "", "Nothing matches", "");
  });
  // An empty mark adds no text at all, not even an empty one, or the list would have a second
  // entry.
  EXPECT_EQ(texts_of(p), std::vector<std::string>{"Nothing matches"});
}

TEST(NoteFrames, ThemedFramesHoldTheTextWrappedInside) {
  struct Case {
    bool beta;
    bool dark;
    Color32 fill, border, text;
  };
  // The beta borders are the text colour at alpha 115 of 255, with the channels already
  // multiplied: for light, 196, 128, 18 times 115 / 255 gives 88, 58, 8, and for dark, 230, 168,
  // 70 gives 104, 76, 32.
  const Case cases[] = {
      {true, false, Color32::rgb(255, 245, 222), Color32::rgba_premultiplied(88, 58, 8, 115), hex_colour(0xC48012)},
      {true, true, Color32::rgb(62, 48, 22), Color32::rgba_premultiplied(104, 76, 32, 115), hex_colour(0xE6A846)},
      {false, false, Color32::rgb(227, 231, 239), Color32::rgb(255, 255, 255), hex_colour(0x5C6678)},
      {false, true, Color32::rgb(52, 57, 66), Color32::rgb(36, 39, 46), hex_colour(0xAAB1BD)},
  };
  const std::string note = "Backups are encrypted with the same passphrase and recovery key as the vault itself.";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.beta ? "beta " : "note ") + (c.dark ? "dark" : "light"));
    Toolkit tk({300, 500});
    Painter p;
    float after = 0;
    tk.frame([&] {
      WidgetUi ui{p, nullptr, c.dark};
      if (c.beta)
        beta_notice_frame(ui);
      else
        note_box(ui, note);
      after = ImGui::GetCursorScreenPos().y;
    });
    const auto rects = shapes_of<RectShape>(p);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].fill, c.fill);
    EXPECT_EQ(rects[0].stroke, (Stroke{1, c.border}));
    EXPECT_GE(rects[0].rounding, 8);
    EXPECT_LE(rects[0].rounding, 12);
    const auto texts = shapes_of<TextShape>(p);
    // A single line would fit without wrapping and leave the width checks below with little to
    // show.
    ASSERT_GE(texts.size(), 2u);
    std::string joined;
    for (const auto& t : texts) {
      EXPECT_EQ(t.color, c.text);
      EXPECT_EQ(t.size, c.beta ? 12.5f : 11.5f);
      EXPECT_GE(t.pos.x, rects[0].min.x + 10);
      EXPECT_LE(t.pos.x + measure_text(WidgetUi{p}, t.text, t.size).x, rects[0].max.x - 10);
      // The small allowance absorbs rounding from adding up line heights; the text still has to
      // keep 10 clear of the bottom edge.
      EXPECT_LE(t.pos.y + t.size, rects[0].max.y - 10 + 0.01f);
      joined += (joined.empty() ? "" : " ") + t.text;
    }
    EXPECT_EQ(joined, c.beta ? std::string(kVaultBetaText) : note);
    // A note box also leaves a gap of 8 below itself, while the beta notice need only move the
    // cursor past its frame.
    EXPECT_GE(after, rects[0].max.y + (c.beta ? 0 : 8));
  }
}

TEST(WrapText, KeepsLineBreaksAndSplitsWordsLongerThanTheWidth) {
  Toolkit tk;
  tk.frame([] {});
  // Opened by hand because measuring text needs the current font, which is set while a frame is
  // running; the EndFrame at the end closes it.
  ImGui::NewFrame();  // a font is current
  Painter p;
  WidgetUi ui{p};
  // Exactly six letters wide, so the 18-letter word has to be split in at least three.
  const float w = measure_text(ui, "abcdef", 13).x;
  const auto lines = wrap_text(ui, "abcdefabcdefabcdef\nshort\n\nend", 13, w);
  // Three pieces, "short", the empty line and "end" make six. Rounding in the measurement may
  // split the word further, so the later lines are counted from the back.
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "abcdef");
  for (const auto& l : lines) EXPECT_LE(measure_text(ui, l, 13).x, w + 0.01f);
  EXPECT_EQ(lines[lines.size() - 3], "short");
  EXPECT_EQ(lines[lines.size() - 2], "");
  EXPECT_EQ(lines.back(), "end");
  ImGui::EndFrame();
}

}  // namespace
}  // namespace zeppik::vault

/*
 * Builds the app's widgets by pairing an ImGui item, which handles layout, clicks and focus, with
 * shapes added to a painter for the look. The shapes gather in the top painter of a stack and
 * reach the window's draw list when its PaintLayer is destroyed, in a channel under ImGui's own
 * text, so they show only if a layer was open. A frame reserves its place among the shapes before
 * its content runs and fills it in once the size is known. Headings, spots and chat marks that
 * outlast a frame are kept per ImGui context.
 */
#include "src/ui/widgets.h"

#include "src/base/text.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace zeppik::ui {

// ---- painting ----

Painter& Ui::painter() {
  if (layers_.empty()) {
    spare_.clear();  // nothing is bound: shapes go nowhere
    return spare_;
  }
  return layers_.back();
}

// Without a shell context there is no font to give; FontScope then leaves the current font in
// place.
ImFont* Ui::font(float size, bool bold) const { return ctx_ ? ctx_->font(size, bold) : nullptr; }

// ImGui's widgets go to channel 1 while the layer lives, which leaves channel 0 free for the
// shapes. A draw list cannot be split twice, so a window takes one layer at a time.
PaintLayer::PaintLayer(Ui& ui) : ui_(ui), draw_list_(ImGui::GetWindowDrawList()) {
  draw_list_->ChannelsSplit(2);
  draw_list_->ChannelsSetCurrent(1);
  ui_.layers().emplace_back();
}

// The shapes are painted into channel 0 before the merge, which puts that channel first and so
// under the widgets. The destructor takes the top painter, so layers must end in the reverse order
// of their opening.
PaintLayer::~PaintLayer() {
  draw_list_->ChannelsSetCurrent(0);
  paint_into(ui_.layers().back(), draw_list_, ui_.ctx());
  draw_list_->ChannelsMerge();
  ui_.layers().pop_back();
}

FontScope::FontScope(Ui& ui, float size, bool bold) {
  if (ImFont* f = ui.font(size, bold)) {
    ImGui::PushFont(f);
    pushed_ = true;
  }
}
FontScope::~FontScope() {
  if (pushed_) ImGui::PopFont();
}

namespace {
// Turns a premultiplied colour into the straight alpha ImGui expects, rounding to the nearest
// value: a channel of 64 at alpha 128 becomes (64 * 255 + 64) / 128 = 128. Alpha 0 returns early
// to avoid dividing by zero, and a channel larger than its alpha is capped at 255.
ImU32 imcol(Color32 c) {
  if (c.a == 0) return 0;
  auto un = [&](std::uint8_t v) { return static_cast<ImU32>(std::min(255, (v * 255 + c.a / 2) / c.a)); };
  return IM_COL32(un(c.r), un(c.g), un(c.b), c.a);
}
}  // namespace

namespace {
// Every text laid out here is cut to a sane length first (a text from outside may be of any length); a text within
// the length is used as it is.
struct LaidOutText {
  std::string cut;
  // Points either at the caller's text or at `cut`, so this object and the caller's text must both
  // outlive its use.
  std::string_view text;
  explicit LaidOutText(std::string_view s) : text(s) {
    if (s.size() > base::kShownTextLimit) {
      cut = base::shown_text(s);
      text = cut;
    }
  }
};
}  // namespace

ImVec2 text_size(Ui& ui, std::string_view whole, float size, bool bold, float wrap) {
  const LaidOutText t(whole);
  const std::string_view s = t.text;
  FontScope f(ui, size, bold);
  // Both ends are passed because a view need not end in a zero byte. The false keeps "##" and what
  // follows it in the measure, since label() draws such text in full.
  return ImGui::CalcTextSize(s.data(), s.data() + s.size(), false, wrap);
}

std::string wrapped_text(Ui& ui, std::string_view whole, float size, float wrap, bool bold) {
  const LaidOutText t(whole);
  FontScope f(ui, size, bold);
  std::string out;
  out.reserve(t.text.size() + 8);
  // Measures in the current font, so the font scope above must stay open while the lines are being
  // broken.
  const auto width = [](std::string_view piece) {
    return ImGui::CalcTextSize(piece.data(), piece.data() + piece.size(), false, -1).x;
  };
  for (std::string_view line : base::wrap_lines(t.text, wrap, width)) {
    if (!out.empty()) out += '\n';
    out += line;
  }
  return out;
}

void label(Ui& ui, std::string_view whole, float size, Color32 colour, bool bold, bool wrap) {
  const LaidOutText t(whole);
  const std::string_view s = t.text;
  FontScope f(ui, size, bold);
  ImGui::PushStyleColor(ImGuiCol_Text, imcol(colour));
  // Wrap at the enclosing frame's edge when one set it, else at the window's.
  const bool own_wrap = wrap && ImGui::GetCurrentWindow()->DC.TextWrapPos < 0;
  // Zero stands for the right edge of the window's content.
  if (own_wrap) ImGui::PushTextWrapPos(0.0f);
  // A label without wrapping must stay on one line even inside framed(), which sets a wrap
  // position for its content; -1 switches that off for this text alone.
  if (!wrap && ImGui::GetCurrentWindow()->DC.TextWrapPos >= 0) {
    ImGui::PushTextWrapPos(-1.0f);
    ImGui::TextUnformatted(s.data(), s.data() + s.size());
    ImGui::PopTextWrapPos();
  } else {
    ImGui::TextUnformatted(s.data(), s.data() + s.size());
  }
  if (own_wrap) ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
}

void paint_text(Ui& ui, Vec2 pos, TextAlign align, std::string_view s, float size, Color32 colour, bool bold) {
  // The text is copied because the painter draws it later, when its layer closes.
  ui.painter().text(pos, align, std::string(s), size, colour, bold);
}

// ImGui adds its item spacing after the Dummy, so that is subtracted first: 10 points with a
// spacing of 4 make a Dummy of 6. A positive value below the spacing still moves by the full
// spacing. A negative value also takes back the spacing already added: -2 with a spacing of 4
// moves up 6, so the next item starts 2 above the end of the last one.
void space(float points) {
  if (points >= 0) {
    ImGui::Dummy(ImVec2(0, std::max(0.0f, points - ImGui::GetStyle().ItemSpacing.y)));
  } else {
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + points - ImGui::GetStyle().ItemSpacing.y);
  }
}

void hand_cursor_on_hover() {
  if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
}

// Asks about the last item submitted, so call it before the next one. ImGui hides the highlight
// while the mouse is in use, which keeps the ring for keyboard navigation. The test against 0
// rules out items without an ID.
bool item_has_keyboard_focus() {
  ImGuiContext& g = *GImGui;
  return g.NavId != 0 && g.NavId == ImGui::GetItemID() && !g.NavDisableHighlight && ImGui::IsWindowFocused();
}

void tooltip_on_hover(std::string_view text) {
  if (!text.empty() && ImGui::IsItemHovered()) {
    // The precision bounds a view that may lack a final zero byte, and the fixed format keeps
    // percent signs in the text literal.
    ImGui::SetTooltip("%.*s", static_cast<int>(text.size()), text.data());
  }
}

// Reads the last item's bounds, so it must run before another item is submitted.
Rect item_rect() { return {v2(ImGui::GetItemRectMin()), v2(ImGui::GetItemRectMax())}; }

namespace {
void focus_ring(Ui& ui, Rect r, float grow_by, float rounding) {
  if (item_has_keyboard_focus()) {
    ui.painter().rect_stroke(grow(r, grow_by).min, grow(r, grow_by).max, rounding, {2, focus_ring_colour(pal(kAccent))});
  }
}

// ImGui shows nothing from "##" on but still hashes it, so "sound" becomes the hidden ID
// "##sound".
std::string id_of(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out.append("##");
  out.append(s);
  return out;
}
}  // namespace

// ---- buttons ----

bool styled_button(Ui& ui, std::string_view text, const ButtonLook& look, std::string_view tooltip) {
  const ImVec2 ts = text_size(ui, text, look.text_size, look.bold);
  // Text of 60 by 14 with the default padding of 12 and 6 gives 84 by 26, which a min_height of 28
  // raises to 84 by 28.
  const Vec2 size{ts.x + 2 * look.padding.x, std::max(ts.y + 2 * look.padding.y, look.min_height)};
  // The ID comes from the text, so two buttons with the same text in one ID scope would clash;
  // callers that repeat a text must push an ID of their own.
  ImGui::PushID(text.data(), text.data() + text.size());
  const bool clicked = ImGui::InvisibleButton("##b", im2(size));
  ImGui::PopID();
  const Rect r = item_rect();
  // Painting submits no ImGui item, so this and the focus, cursor and tooltip checks below all
  // still refer to the button.
  const bool hovered = ImGui::IsItemHovered();
  ui.painter().add(RectShape{r.min, r.max, look.rounding, hovered ? look.hover_fill : look.fill,
                             look.stroke.value_or(Stroke{})});
  paint_text(ui, r.centre(), TextAlign::CenterCenter, text, look.text_size, look.text, look.bold);
  focus_ring(ui, r, 1, 8);
  hand_cursor_on_hover();
  tooltip_on_hover(tooltip);
  return clicked;
}

bool accent_text(Ui& ui, std::string_view text, std::string_view tooltip) {
  ButtonLook l;
  l.text = pal(kTextOnAccent);
  l.fill = pal(kAccent);
  l.hover_fill = pal(kAccentHover);
  l.min_height = 28;
  return styled_button(ui, text, l, tooltip);
}

bool hint_box(Ui& ui, std::string_view text, std::string_view tooltip) {
  ButtonLook l;
  l.text = pal(kText);
  l.fill = pal(kButtonFill);
  l.hover_fill = pal(kHoverFill);
  l.stroke = Stroke{1, pal(kLine)};
  l.min_height = 28;
  return styled_button(ui, text, l, tooltip);
}

bool pill_button(Ui& ui, std::string_view text, std::string_view tooltip) {
  ButtonLook l;
  l.text_size = 12.5f;
  l.text = pal(kAccent);
  l.fill = pal(kCardFill);
  l.hover_fill = pal(kSelectionFill);
  l.stroke = Stroke{1, pal(kLine)};
  l.rounding = 14;
  return styled_button(ui, text, l, tooltip);
}

bool accent_link_button(Ui& ui, bool busy, std::string_view text) {
  ButtonLook l;
  l.text_size = 12;
  l.text = busy ? pal(kFaintText) : pal(kAccent);
  l.padding = {2, 2};
  // A disabled item reports neither clicks nor hover, so the hand cursor stays away as well while
  // busy.
  ImGui::BeginDisabled(busy);
  const bool clicked = styled_button(ui, text, l);
  ImGui::EndDisabled();
  return clicked && !busy;
}

// ---- titles and small blocks ----

void page_title(Ui& ui, std::string_view title, std::string_view subtitle) {
  label(ui, title, 22, pal(kText), true);
  if (!subtitle.empty()) {
    space(-2);
    label(ui, subtitle, 12.5f, pal(kMutedText), false, true);
  }
  space(10);
}

void section_title(Ui& ui, std::string_view title, std::string_view note) {
  space(4);
  label(ui, title, 16, pal(kText), true);
  if (!note.empty()) label(ui, note, 12.5f, pal(kMutedText), false, true);
  space(4);
  // Must stay the last step: section_label_here() compares this cursor position exactly, so the
  // heading counts only for a card that starts right here.
  remember_section_heading({ImGui::GetCurrentWindow()->ID, v2(ImGui::GetCursorScreenPos()), std::string(title)});
}

void badge_pill(Ui& ui, std::string_view text, Color32 text_colour, Color32 fill) {
  CardFrame f;
  f.fill = fill;
  f.rounding = 6;
  f.margin_lt = {6, 1};
  f.margin_rb = {6, 1};
  f.shadow = false;
  // The frame hugs its content, so a word 24 wide gives a pill 36 wide.
  framed(ui, f, [&] { label(ui, text, 11.5f, text_colour, true); });
}

void empty_state(Ui& ui, std::string_view mark, std::string_view title, std::string_view hint) {
  space(18);
  auto centred = [&](std::string_view s, float size, Color32 c, bool bold) {
    const float w = ImGui::GetContentRegionAvail().x;
    const ImVec2 ts = text_size(ui, s.empty() ? std::string_view(" ") : s, size, bold, w);
    // Half of the free width goes to the left: text 200 wide in 300 is moved in by 50. Text wider
    // than the space stays at the left edge.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (w - ts.x) * 0.5f));
    label(ui, s.empty() ? std::string_view(" ") : s, size, c, bold, ts.x >= w);
  };
  centred(mark, 30, pal(kText), false);
  centred(title, 13.5f, pal(kText), false);
  if (!hint.empty()) centred(hint, 12.5f, pal(kMutedText), false);
  space(18);
}

// ---- switch and rows ----

namespace {
// The toolkit's responsive bool: moves toward the value over 0.1 s.
float animate_bool(ImGuiID id, bool value) {
  ImGuiStorage* st = ImGui::GetStateStorage();
  // The first call for an ID starts at the target, so a switch that appears already on does not
  // slide. After that, a frame of 0.016 s moves it by 0.16, which takes seven frames from end to
  // end, the last one clamped.
  float* t = st->GetFloatRef(id, value ? 1.0f : 0.0f);
  const float step = ImGui::GetIO().DeltaTime / 0.1f;
  *t = value ? std::min(1.0f, *t + step) : std::max(0.0f, *t - step);
  return *t;
}
}  // namespace

bool on_off_switch(Ui& ui, std::string_view id, bool& value) {
  const std::string sid = id_of(id);
  // Set by a surrounding BeginDisabled; it blocks the flip and also picks the track colour.
  const bool disabled = (GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled) != 0;
  bool changed = false;
  if (ImGui::InvisibleButton(sid.c_str(), ImVec2(34, 20)) && !disabled) {
    value = !value;
    changed = true;
  }
  const Rect r = item_rect();
  // A switch scrolled out of view skips its painting, and its animation waits with it.
  if (ImGui::IsItemVisible()) {
    const float t = animate_bool(ImGui::GetItemID(), value);
    ui.painter().rect_filled(r.min, r.max, 10, switch_track_colour(t, dark_mode_flag(), disabled));
    if (item_has_keyboard_focus()) {
      const Rect g = grow(r, 2);
      ui.painter().rect_stroke(g.min, g.max, 12, {2, focus_ring_colour(pal(kAccent))});
    }
    const float kr = 8;
    // The knob's centre stays 10 from either end, so on a switch 34 wide it travels from 10 to 24,
    // with t = 0.5 at 17.
    const float x0 = r.min.x + kr + 2, x1 = r.max.x - kr - 2;
    const Vec2 knob{x0 + (x1 - x0) * t, (r.min.y + r.max.y) * 0.5f};
    ui.painter().circle_filled(knob + Vec2{0, 0.5f}, kr, Color32::rgba_premultiplied(0, 0, 0, 0x1E));
    ui.painter().circle_filled(knob, kr, Color32::rgb(255, 255, 255));
  }
  hand_cursor_on_hover();
  return changed;
}

bool toggle_row(Ui& ui, std::string_view id, bool& value, std::string_view title, std::string_view hint) {
  const float avail = ImGui::GetContentRegionAvail().x;
  // The 50 kept free holds the switch, 34 wide, and a gap of 16. With 300 available the text gets
  // 250 and the switch starts at 266. With less than 170 the text keeps 120 and the row runs past
  // the available width.
  const float text_w = std::max(avail - 50, 120.0f);
  const ImVec2 start = ImGui::GetCursorScreenPos();
  ImGui::BeginGroup();
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + text_w);
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8, 2));
  label(ui, title, 13.5f, pal(kText), false, true);
  if (!hint.empty()) label(ui, hint, 12.5f, pal(kMutedText), false, true);
  ImGui::PopStyleVar();
  ImGui::PopTextWrapPos();
  ImGui::EndGroup();
  const Rect text_r = item_rect();
  const float row_h = std::max(text_r.height(), 20.0f);
  const float right = start.x + std::max(avail, text_w + 50);
  // Centres the switch on the text's height: a text block 36 high puts it 8 down.
  ImGui::SetCursorScreenPos(ImVec2(right - 34, start.y + (row_h - 20) * 0.5f));
  bool changed = on_off_switch(ui, id, value);
  // The whole row takes the clicks, the switch included.
  ImGui::SetCursorScreenPos(start);
  std::string rid = id_of(id);
  rid.append("row");
  const bool disabled = (GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled) != 0;
  // This applies to the last item, the switch, so it must stand between the switch and the row's
  // button; it lets the row take the pointer where the two overlap. The test of `changed` below
  // keeps a switch that already flipped in this frame from being flipped back.
  ImGui::SetItemAllowOverlap();
  if (ImGui::InvisibleButton(rid.c_str(), ImVec2(right - start.x, row_h)) && !disabled && !changed) {
    value = !value;
    changed = true;
  }
  hand_cursor_on_hover();
  return changed;
}

bool choice_chip(Ui& ui, std::string_view text, bool selected) {
  const ImVec2 ts = text_size(ui, text, 13.5f);
  ImGui::PushID(text.data(), text.data() + text.size());
  const bool clicked = ImGui::InvisibleButton("##chip", ImVec2(ts.x + 20, 26));
  ImGui::PopID();
  const Rect r = item_rect();
  // Tested before hover, so the selected chip looks the same under the pointer.
  if (selected) {
    ui.painter().rect_filled(r.min + Vec2{0, 1}, r.max + Vec2{0, 1}, 7, pal(kSoftShadow));
    ui.painter().add(RectShape{r.min, r.max, 7, pal(kCardFill), {1, pal(kLine)}});
  } else if (ImGui::IsItemHovered()) {
    ui.painter().rect_filled(r.min, r.max, 7, pal(kHoverFill));
  }
  paint_text(ui, r.centre(), TextAlign::CenterCenter, text, 13.5f, selected ? pal(kText) : pal(kMutedText));
  focus_ring(ui, r, 1, 8);
  hand_cursor_on_hover();
  return clicked;
}

// Returns an index only when a different option is clicked; the caller has to store it and pass it
// as `current` next frame. A `current` beyond the list leaves every chip unselected. The chips
// take their IDs from their text, so the options must differ.
std::optional<std::size_t> segmented_choice(Ui& ui, const std::vector<std::string_view>& options, std::size_t current) {
  std::optional<std::size_t> picked;
  CardFrame f;
  f.fill = pal(kButtonFill);
  f.rounding = 9;
  f.margin_lt = {2, 2};
  f.margin_rb = {2, 2};
  f.shadow = false;
  framed(ui, f, [&] {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, 2));
    for (std::size_t i = 0; i < options.size(); ++i) {
      if (i) ImGui::SameLine();
      if (choice_chip(ui, options[i], i == current) && i != current) picked = i;
    }
    ImGui::PopStyleVar();
  });
  return picked;
}

std::optional<std::size_t> side_list(Ui& ui, const std::vector<std::string_view>& entries, std::size_t current) {
  std::optional<std::size_t> picked;
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8, 2));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Rows are identified by index, so entries may share a text. A reordered list gives the IDs to
    // other entries.
    ImGui::PushID(static_cast<int>(i));
    // ImGui does not accept an invisible button of zero width, hence the minimum of 1.
    const bool clicked = ImGui::InvisibleButton("##row", ImVec2(std::max(1.0f, ImGui::GetContentRegionAvail().x), 30));
    ImGui::PopID();
    const Rect r = item_rect();
    if (i == current) {
      ui.painter().rect_filled(r.min, r.max, 7, pal(kSelectionFill));
    } else if (ImGui::IsItemHovered()) {
      ui.painter().rect_filled(r.min, r.max, 7, pal(kHoverFill));
    }
    paint_text(ui, {r.min.x + 10, r.centre().y}, TextAlign::LeftCenter, entries[i], 13.5f,
               i == current ? pal(kAccent) : pal(kMutedText));
    focus_ring(ui, r, 1, 8);
    hand_cursor_on_hover();
    if (clicked && i != current) picked = i;
  }
  ImGui::PopStyleVar();
  return picked;
}

bool header_icon_button(Ui& ui, std::string_view id, IconKind kind, bool active, std::string_view tooltip) {
  // The ID comes from `id`, so the tooltip can change without losing the button's focus or press.
  const std::string sid = id_of(id);
  const bool clicked = ImGui::InvisibleButton(sid.c_str(), ImVec2(30, 30));
  const Rect r = item_rect();
  if (active) {
    ui.painter().rect_filled(r.min, r.max, 8, pal(kSelectionFill));
  } else if (ImGui::IsItemHovered()) {
    ui.painter().rect_filled(r.min, r.max, 8, pal(kHoverFill));
  }
  focus_ring(ui, r, 0, 8);
  paint_icon(ui.painter(), rect_centred(r.centre(), {18, 18}), kind, active ? pal(kAccent) : pal(kMutedText));
  hand_cursor_on_hover();
  tooltip_on_hover(tooltip);
  return clicked;
}

// ---- UI memory ----

namespace {
struct UiMemory {
  std::optional<SectionHeading> heading;
  // The transparent comparison lets find_remembered_spot() look up a view without building a
  // string.
  std::map<std::string, Rect, std::less<>> spots;
  std::optional<ChatLastSeen> chat_last_seen;
  std::optional<std::uint64_t> chat_replies_seen;
};
std::unordered_map<ImGuiContext*, UiMemory>& memories() {
  static std::unordered_map<ImGuiContext*, UiMemory> m;
  return m;
}
// The first use in a context creates its empty entry. References into the map stay valid while
// other contexts are added, until forget_ui_memory() erases the entry.
UiMemory& memory() { return memories()[ImGui::GetCurrentContext()]; }
}  // namespace

void remember_section_heading(SectionHeading note) { memory().heading = std::move(note); }
std::optional<SectionHeading> take_section_heading() {
  auto& m = memory();
  auto out = std::move(m.heading);
  // A moved-from optional still holds a value, so it has to be reset for the next take to come
  // back empty.
  m.heading.reset();
  return out;
}
// A later rectangle for the same key replaces the earlier one.
void remember_spot(std::string_view key, Rect r) { memory().spots[std::string(key)] = r; }
std::optional<Rect> find_remembered_spot(std::string_view key) {
  auto& spots = memory().spots;
  auto it = spots.find(key);
  if (it == spots.end()) return std::nullopt;
  return it->second;
}
std::optional<ChatLastSeen> read_chat_last_seen() { return memory().chat_last_seen; }
void write_chat_last_seen(ChatLastSeen v) { memory().chat_last_seen = v; }
// Hands out the stored value itself, so callers both read and set it through the reference; do not
// keep it past forget_ui_memory().
std::optional<std::uint64_t>& chat_replies_seen() { return memory().chat_replies_seen; }
// Works on the current context, so call it before that context is destroyed or switched. A new
// context at the same address would otherwise inherit these entries.
void forget_ui_memory() { memories().erase(ImGui::GetCurrentContext()); }

Painter welcome_spots_shapes(const std::vector<std::string_view>& keys, int first_number) {
  Painter p;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    auto r = find_remembered_spot(keys[k]);
    // A spot not yet remembered is skipped but keeps its number: with three keys from 1 and the
    // second missing, the rings read 1 and 3.
    if (!r) continue;
    const Rect g = grow(*r, 3);
    // The stroke lies outside the edge.
    p.rect_stroke(g.min - Vec2{1.25f, 1.25f}, g.max + Vec2{1.25f, 1.25f}, 10, {2.5f, pal(kAccent)});
    const Vec2 c{g.min.x + 2, g.max.y - 2};
    p.circle_filled(c, 8, pal(kAccent));
    p.text(c, TextAlign::CenterCenter, std::to_string(first_number + static_cast<int>(k)), 10.5f,
           Color32::rgb(255, 255, 255));
  }
  return p;
}

void paint_welcome_spots(Ui& ui, const std::vector<std::string_view>& keys, int first_number) {
  // The foreground list is drawn above the context's windows and needs no PaintLayer.
  paint_into(welcome_spots_shapes(keys, first_number), ImGui::GetForegroundDrawList(), ui.ctx());
}

bool pointer_button_clicked(int button) {
  // The index is checked first, so a button number outside ImGui's array reads as not clicked.
  return button >= 0 && button < IM_ARRAYSIZE(ImGui::GetIO().MouseClicked) && ImGui::GetIO().MouseClicked[button];
}

bool consume_close_shortcut() {
  constexpr int kKeyW = 87;  // GLFW_KEY_W: the GLFW back end indexes keys by GLFW key codes
  ImGuiIO& io = ImGui::GetIO();
  // The false ignores key repeat, so holding the keys down counts once.
  if (!io.KeyCtrl || !ImGui::IsKeyPressed(kKeyW, false)) return false;
  // Marking the key as up, with a duration of -1, makes later key checks in this frame miss it,
  // including a second call of this function.
  io.KeysDown[kKeyW] = false;
  io.KeysDownDuration[kKeyW] = -1.0f;
  return true;
}

// ---- cards ----

CardFrame card_style() {
  CardFrame f;
  f.fill = pal(kCardFill);
  f.stroke = Stroke{1, dark_mode_flag() ? pal(kLine) : Color32::rgba_premultiplied(159, 162, 167, 179)};
  f.rounding = 12;
  // The extra 1 leaves room for the outline, which framed() draws inside the edge.
  f.margin_lt = {16 + 1, 14 + 1};
  f.margin_rb = {16 + 1, 14 + 1};
  f.shadow = true;
  return f;
}

Rect framed(Ui& ui, const CardFrame& style, const std::function<void()>& content) {
  Painter& p = ui.painter();
  // The panel's size is known only after the content has run, yet it must lie beneath the
  // content's shapes. An empty shape holds its place in the painting order until then.
  const std::size_t slot = p.add(NoopShape{});
  const ImVec2 start = ImGui::GetCursorScreenPos();
  const float avail = ImGui::GetContentRegionAvail().x;
  const float outer_w = style.max_width > 0 ? std::min(style.max_width, avail) : avail;
  ImGui::SetCursorScreenPos(ImVec2(start.x + style.margin_lt.x, start.y + style.margin_lt.y));
  ImGui::BeginGroup();
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::max(1.0f, outer_w - style.margin_lt.x - style.margin_rb.x));
  // Rows that take "the available width" inside the frame end at its inner right edge.
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  // Saved and put back around the content so that the narrowing ends with the frame. The smaller
  // of the two edges is used, so a nested frame can only narrow its parent's. With card_style()
  // margins of 17, a card starting at 0 with 400 available ends its rows at 383.
  const float kept_content_right = window->ContentRegionRect.Max.x, kept_work_right = window->WorkRect.Max.x;
  const float inner_right = start.x + std::max(style.margin_lt.x + 1, outer_w - style.margin_rb.x);
  window->ContentRegionRect.Max.x = std::min(kept_content_right, inner_right);
  window->WorkRect.Max.x = std::min(kept_work_right, inner_right);
  content();
  window->ContentRegionRect.Max.x = kept_content_right;
  window->WorkRect.Max.x = kept_work_right;
  ImGui::PopTextWrapPos();
  ImGui::EndGroup();
  const Rect inner = item_rect();
  // The outline follows what the content really used plus the margins, not the available width:
  // content of 100 by 40 with margins of 17 and 15 gives 134 by 70. max_width therefore limits the
  // room for content and does not stretch the frame.
  const Rect outer{{start.x, start.y},
                   {std::max(inner.max.x, start.x + style.margin_lt.x) + style.margin_rb.x,
                    std::max(inner.max.y, start.y + style.margin_lt.y) + style.margin_rb.y}};
  ListShape list;
  if (style.shadow) {
    const Color32 sh = pal(kSoftShadow);
    // A soft shadow 1 point down, spread over a few growing rings.
    for (int i = 3; i >= 1; --i) {
      const float d = static_cast<float>(i) * 1.5f;
      list.shapes.push_back(RectShape{outer.min + Vec2{-d, 1 - d}, outer.max + Vec2{d, 1 + d}, style.rounding + d,
                                      scale_channels(sh, 0.45f), {}});
    }
  }
  list.shapes.push_back(RectShape{outer.min, outer.max, style.rounding, style.fill, {}});
  if (style.stroke) {
    // A stroke is centred on its rectangle, so moving it in by half its width keeps it within the
    // outer edge; the corner radius shrinks by the same amount.
    const float hw = style.stroke->width * 0.5f;  // drawn inside the edge
    list.shapes.push_back(RectShape{outer.min + Vec2{hw, hw}, outer.max - Vec2{hw, hw}, std::max(0.0f, style.rounding - hw),
                                    Color32::transparent(), *style.stroke});
  }
  // The slot is an index because the content may have added many shapes to this list since it was
  // reserved.
  p.shapes()[slot] = Shape(std::move(list));
  // Going back and submitting one item of the full size makes the margins count in the layout, and
  // leaves the whole frame as the last item for a following SameLine or item_rect().
  ImGui::SetCursorScreenPos(start);
  ImGui::Dummy(ImVec2(outer.width(), outer.height()));
  return outer;
}

Rect card(Ui& ui, std::string_view /*label*/, const std::function<void()>& content) {
  return framed(ui, card_style(), content);
}

// Taking the heading clears it even when the window or position does not match, so a heading
// serves at most one card, and one left behind elsewhere cannot label a later card.
std::string section_label_here() {
  const ImGuiID here = ImGui::GetCurrentWindow()->ID;
  const Vec2 pos = v2(ImGui::GetCursorScreenPos());
  auto note = take_section_heading();
  if (note && note->ui_id == here && note->position == pos) return note->heading;
  return {};
}

Rect section(Ui& ui, const std::function<void()>& content) {
  // Read before the card is drawn, since drawing moves the cursor away from the heading's
  // position.
  const std::string label = section_label_here();
  return card(ui, label, content);
}

}  // namespace zeppik::ui

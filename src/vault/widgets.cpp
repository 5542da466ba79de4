#include "src/vault/widgets.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <sodium.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <functional>

#include "shell/shell.h"
#include "src/base/text.h"
#include "src/vault/records.h"

namespace zeppik::vault {

namespace {

constexpr Color32 hex(uint32_t v) {
  return Color32::rgb(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
}

Vec2 v2(ImVec2 v) { return {v.x, v.y}; }

ImFont* font_for(const WidgetUi& ui, float size) {
  ImFont* f = ui.fonts ? ui.fonts->font(size, false) : nullptr;
  if (!f && ImGui::GetCurrentContext()) f = ImGui::GetFont();
  return f;
}

// Vertical space in the layout.
void space(float points) {
  if (points > 0) ImGui::Dummy(ImVec2(0, points));
}

// The lines of a wrapped text drawn left-aligned from `top_left`, one line height apart.
void paint_lines(WidgetUi& ui, Vec2 top_left, const std::vector<std::string_view>& lines, float size, Color32 colour) {
  float y = top_left.y;
  for (auto line : lines) {
    if (!line.empty()) ui.painter.text({top_left.x, y}, TextAlign::LeftTop, std::string(line), size, colour);
    y += size;
  }
}

// A frame as wide as the available space holding a wrapped text with 10-point margins.
void text_frame(WidgetUi& ui, std::string_view text, float size, Color32 text_colour, Color32 fill, Color32 border) {
  constexpr float kMargin = 10, kRounding = 10;
  const Vec2 top_left = v2(ImGui::GetCursorScreenPos());
  const float width = std::max(ImGui::GetContentRegionAvail().x, 2 * kMargin + 1);
  const auto lines = wrap_text(ui, text, size, width - 2 * kMargin);
  const float height = static_cast<float>(lines.size()) * size + 2 * kMargin;
  ui.painter.add(RectShape{top_left, {top_left.x + width, top_left.y + height}, kRounding, fill, Stroke{1, border}});
  paint_lines(ui, {top_left.x + kMargin, top_left.y + kMargin}, lines, size, text_colour);
  ImGui::Dummy(ImVec2(width, height));
}

// Text length up to the first NUL, within the buffer's size.
std::size_t text_length(const SecretText& t) { return ::strnlen(t.c_str(), t.size()); }

int secret_text_resize(ImGuiInputTextCallbackData* data) {
  if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
    auto* text = static_cast<SecretText*>(data->UserData);
    text->resize(static_cast<std::size_t>(data->BufTextLen));  // the old storage is zero-filled as it goes
    data->Buf = text->data();
  }
  return 0;
}

template <typename T>
void zero_storage(ImVector<T>& v, int from) {
  if (v.Data && v.Capacity > from)
    sodium_memzero(v.Data + from, static_cast<std::size_t>(v.Capacity - from) * sizeof(T));
}

// Zero-fills a text field's editing state (text copies and undo history) and lets go of its buffers.
void wipe_edit_state(ImGuiInputTextState& s) {
  zero_storage(s.TextW, 0);
  zero_storage(s.TextA, 0);
  zero_storage(s.InitialTextA, 0);
  sodium_memzero(&s.Stb, sizeof s.Stb);  // the undo history holds typed and deleted characters
  s.ClearFreeMemory();
  s.CurLenW = s.CurLenA = 0;
  s.TextAIsValid = false;
  s.ID = 0;
}

}  // namespace

VaultColours vault_colours(bool dark) {
  VaultColours c;
  if (dark) {
    c.strong_text = hex(0xECEEF2);
    c.weak_text = hex(0xAAB1BD);
    c.accent = hex(0x6080FA);
    c.selected_fill = hex(0x273256);
    c.hover_fill = hex(0x373C46);
    c.chip_fill = hex(0x24272E);
    c.separator = hex(0x343942);
    c.amber = hex(0xE6A846);
    c.beta_fill = Color32::rgb(62, 48, 22);
    c.beta_border = Color32::rgba_premultiplied(104, 76, 32, 115);
    c.note_fill = Color32::rgb(52, 57, 66);
    c.note_border = Color32::rgb(36, 39, 46);
  } else {
    c.strong_text = hex(0x1F2533);
    c.weak_text = hex(0x5C6678);
    c.accent = hex(0x4F74F0);
    c.selected_fill = hex(0xEAF0FF);
    c.hover_fill = hex(0xE5E8EF);
    c.chip_fill = hex(0xFFFFFF);
    c.separator = hex(0xE3E7EF);
    c.amber = hex(0xC48012);
    c.beta_fill = Color32::rgb(255, 245, 222);
    c.beta_border = Color32::rgba_premultiplied(88, 58, 8, 115);
    c.note_fill = Color32::rgb(227, 231, 239);
    c.note_border = Color32::rgb(255, 255, 255);
  }
  return c;
}

Vec2 measure_text(const WidgetUi& ui, std::string_view text, float size) {
  ImFont* f = font_for(ui, size);
  if (!f || text.empty()) return {0, text.empty() ? 0 : size};
  const ImVec2 s = f->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
  return {s.x, s.y};
}

std::vector<std::string_view> wrap_text(const WidgetUi& ui, std::string_view text, float size, float width) {
  ImFont* f = font_for(ui, size);
  if (!f || !(size > 0) || f->FontSize <= 0) return {text};
  auto measure = [&](std::string_view s) {
    return f->CalcTextSizeA(size, FLT_MAX, 0.0f, s.data(), s.data() + s.size()).x;
  };
  return base::wrap_lines(text, std::max(width, 1.0f), measure);
}

namespace {

// A toolkit text widget editing `text` in place (never through another string), its id made from "vault-secret"
// and the salt and noted in the window's secret-field list. `draw` runs the widget on the buffer and answers
// whether Return submitted it.
SecretFieldResponse edit_in_place(VaultWindowState& w, std::string_view id_salt, SecretText& text,
                                  const char* widget_id, const std::function<bool(char*, std::size_t)>& draw) {
  SecretFieldResponse r;
  ImGui::PushID("vault-secret");
  ImGui::PushID(id_salt.data(), id_salt.data() + id_salt.size());
  const ImGuiID id = ImGui::GetID(widget_id);
  r.id = id;
  note_secret_field(w, r.id);

  // Give the buffer its room (zeros past the text), let the toolkit write into it, then set the length back to
  // what the toolkit left there.
  const std::size_t length = text_length(text);
  text.resize(std::max(text.size(), kSecretFieldRoom));
  text.data()[length] = '\0';
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10, 7));
  r.submitted = draw(text.data(), text.size() + 1);
  ImGui::PopStyleVar();
  r.changed = ImGui::IsItemEdited();
  r.active = ImGui::IsItemActive();
  r.lost_focus = ImGui::IsItemDeactivated();

  text.resize(text_length(text));
  if (r.active || r.lost_focus) {
    // The characters the field took this frame stay in the spent part of the input queue: clear that part.
    auto& queue = ImGui::GetIO().InputQueueCharacters;
    zero_storage(queue, queue.Size);
  } else if (text.empty()) {
    // The window emptied the text (taken into a job, or wiped), or the user did: drop the toolkit's copy and its
    // undo history too.
    if (ImGuiInputTextState* s = ImGui::GetInputTextState(id)) wipe_edit_state(*s);
  }
  ImGui::PopID();
  ImGui::PopID();
  return r;
}

}  // namespace

SecretFieldResponse secret_text_field(VaultWindowState& w, std::string_view id_salt, SecretText& text,
                                      std::string_view hint, bool reveal, float width) {
  ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackResize | ImGuiInputTextFlags_EnterReturnsTrue;
  if (!reveal) flags |= ImGuiInputTextFlags_Password;
  // The hint needs a terminator; it is a short public text, so a small local copy is fine.
  char hint_buf[128];
  const std::size_t hint_len = std::min(hint.size(), sizeof hint_buf - 1);
  std::memcpy(hint_buf, hint.data(), hint_len);
  hint_buf[hint_len] = '\0';
  return edit_in_place(w, id_salt, text, "##field", [&](char* buf, std::size_t size) {
    ImGui::SetNextItemWidth(width > 0 ? width : (width < 0 ? width : -FLT_MIN));
    return ImGui::InputTextWithHint("##field", hint_buf, buf, size, flags, secret_text_resize, &text);
  });
}

SecretFieldResponse secret_text_area(VaultWindowState& w, std::string_view id_salt, SecretText& text, float height) {
  return edit_in_place(w, id_salt, text, "##area", [&](char* buf, std::size_t size) {
    ImGui::InputTextMultiline("##area", buf, size, ImVec2(-FLT_MIN, height), ImGuiInputTextFlags_CallbackResize,
                              secret_text_resize, &text);
    return false;
  });
}

void wipe_toolkit_text_state() {
  if (!ImGui::GetCurrentContext()) return;
  ImGuiIO& io = ImGui::GetIO();
  zero_storage(io.InputQueueCharacters, 0);
  io.InputQueueCharacters.resize(0);
  ImGui::ClearActiveID();
  // Whatever field it last edited: the state is kept for one field at a time, under that field's id.
  wipe_edit_state(ImGui::GetCurrentContext()->InputTextState);
}

void apply_pending_toolkit_forget(VaultWindowState& w) {
  if (!w.toolkit_wipe_all && w.toolkit_forget.empty()) return;
  for (uint64_t id : w.toolkit_forget) forget_text_edit_state(id);
  w.toolkit_forget.clear();
  if (w.toolkit_wipe_all) wipe_toolkit_text_state();
  w.toolkit_wipe_all = false;
}

void forget_text_edit_state(uint64_t field_id) {
  if (!ImGui::GetCurrentContext()) return;
  // The queue of typed characters keeps the last ones typed in its storage after they were handed out.
  ImGuiIO& io = ImGui::GetIO();
  zero_storage(io.InputQueueCharacters, 0);
  io.InputQueueCharacters.resize(0);
  const auto id = static_cast<ImGuiID>(field_id);
  if (ImGui::GetActiveID() == id) ImGui::ClearActiveID();
  if (ImGuiInputTextState* s = ImGui::GetInputTextState(id)) wipe_edit_state(*s);
}

void letter_avatar(Painter& painter, Vec2 centre, float radius, std::string_view name, bool dark) {
  const AvatarColour c = avatar_colour(name, dark);
  painter.circle_filled(centre, radius, Color32::rgb(c.r, c.g, c.b));
  painter.text(centre, TextAlign::CenterCenter, avatar_letter(name), radius, Color32::rgb(255, 255, 255));
}

std::optional<ItemId> item_rows(WidgetUi& ui, const std::vector<ItemRow>& rows, std::optional<std::size_t> selection,
                                bool busy) {
  constexpr float kRowHeight = 52;
  const VaultColours col = vault_colours(ui.dark);
  std::optional<ItemId> clicked;

  // The selection last scrolled to, kept in the toolkit window's memory: a row is brought into view only when the
  // selection moves, so the wheel still scrolls the list while a row is highlighted.
  ImGuiStorage* memory = ImGui::GetStateStorage();
  const ImGuiID memory_key = ImGui::GetID("item-rows-selection");
  const int wanted = selection && *selection < rows.size() ? static_cast<int>(*selection) : -1;
  const bool scroll_to_selection = memory->GetInt(memory_key, -1) != wanted;
  memory->SetInt(memory_key, wanted);

  ImGui::PushID("item-rows");
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ItemRow& row = rows[i];
    ImGui::PushID(static_cast<int>(i));
    const float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    const Vec2 min = v2(ImGui::GetCursorScreenPos());
    const Vec2 max{min.x + width, min.y + kRowHeight};
    const bool pressed = ImGui::InvisibleButton("##row", ImVec2(width, kRowHeight));
    const bool hovered = ImGui::IsItemHovered();
    const bool selected = wanted >= 0 && static_cast<std::size_t>(wanted) == i;
    if (selected && scroll_to_selection)
      ImGui::ScrollToRect(ImGui::GetCurrentWindow(), ImRect(min.x, min.y, max.x, max.y),
                          ImGuiScrollFlags_KeepVisibleEdgeY);
    if (pressed && !busy) clicked = row.id;

    if (hovered || selected)
      ui.painter.rect_filled({min.x, min.y + 1}, {max.x, max.y - 1}, 8,
                             selected ? col.selected_fill : col.hover_fill);
    const float mid = (min.y + max.y) * 0.5f;
    letter_avatar(ui.painter, {min.x + 26, mid}, 17, row.title, ui.dark);
    ui.painter.text({min.x + 52, mid - 9}, TextAlign::LeftCenter, row.title, 13.5f, col.strong_text);
    ui.painter.text({min.x + 52, mid + 10}, TextAlign::LeftCenter, row_second_line(row), 11.5f, col.weak_text);
    ui.painter.text({max.x - 12, mid}, TextAlign::RightCenter, kind_display_name(row.kind), 11.5f, col.weak_text);
    if (i + 1 < rows.size()) ui.painter.line_segment({min.x + 52, max.y}, {max.x - 8, max.y}, Stroke{1, col.separator});
    ImGui::PopID();
  }
  ImGui::PopStyleVar();
  ImGui::PopID();
  return clicked;
}

bool kind_chip(WidgetUi& ui, std::string_view label, bool selected) {
  constexpr float kSize = 11.5f, kPadX = 10, kHeight = 24;
  const VaultColours col = vault_colours(ui.dark);
  const Vec2 text = measure_text(ui, label, kSize);
  const Vec2 min = v2(ImGui::GetCursorScreenPos());
  const Vec2 size{text.x + 2 * kPadX, kHeight};
  ImGui::PushID(label.data(), label.data() + label.size());
  const bool clicked = ImGui::InvisibleButton("##chip", ImVec2(size.x, size.y));
  ImGui::PopID();
  const Vec2 max = min + size;
  ui.painter.add(RectShape{min, max, 12, selected ? col.selected_fill : col.chip_fill,
                           Stroke{1, selected ? col.accent : col.separator}});
  ui.painter.text({(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}, TextAlign::CenterCenter, std::string(label), kSize,
                  selected ? col.accent : col.weak_text);
  return clicked;
}

void empty_state(WidgetUi& ui, std::string_view mark, std::string_view title, std::string_view body) {
  constexpr float kCircle = 56, kMarkSize = 24, kTitleSize = 14, kBodySize = 12.5f;
  const VaultColours col = vault_colours(ui.dark);
  space(10);
  const Vec2 top_left = v2(ImGui::GetCursorScreenPos());
  const float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
  const float cx = top_left.x + width * 0.5f;
  float y = top_left.y;
  ui.painter.circle_filled({cx, y + kCircle * 0.5f}, kCircle * 0.5f, col.selected_fill);
  if (!mark.empty())
    ui.painter.text({cx, y + kCircle * 0.5f}, TextAlign::CenterCenter, std::string(mark), kMarkSize, col.accent);
  y += kCircle + 8;
  ui.painter.text({cx, y}, TextAlign::CenterTop, std::string(title), kTitleSize, col.strong_text, true);
  y += kTitleSize;
  if (!body.empty()) {
    y += 4;
    for (auto line : wrap_text(ui, body, kBodySize, width)) {
      if (!line.empty()) ui.painter.text({cx, y}, TextAlign::CenterTop, std::string(line), kBodySize, col.weak_text);
      y += kBodySize;
    }
  }
  ImGui::Dummy(ImVec2(width, y - top_left.y));
  space(10);
}

void beta_notice_frame(WidgetUi& ui) {
  const VaultColours col = vault_colours(ui.dark);
  text_frame(ui, kVaultBetaText, 12.5f, col.amber, col.beta_fill, col.beta_border);
}

void note_box(WidgetUi& ui, std::string_view text) {
  const VaultColours col = vault_colours(ui.dark);
  text_frame(ui, text, 11.5f, col.weak_text, col.note_fill, col.note_border);
  space(8);
}

}  // namespace zeppik::vault

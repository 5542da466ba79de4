// The vault window as a whole: the viewport, its body, the header, the job notice, the status line, the page
// dispatch, the keys, the shared drawing pieces and the passphrase form.
#include <imgui.h>
#include <imgui_internal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "src/base/text.h"
#include "src/vault/recovery.h"
#include "src/vault/window/pieces.h"

namespace zeppik::vault {

using namespace win;

namespace {

// Takes 0xRRGGBB; each cast keeps only the low byte, so 0x3EC08E splits into 0x3E, 0xC0 and 0x8E.
constexpr Color32 hexc(uint32_t v) {
  return Color32::rgb(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
}

// The toolkit back end indexes keys by the windowing library's key codes; letters are their capital ASCII codes.
constexpr int kKeyF = 70, kKeyL = 76, kKeyN = 78, kKeyS = 83;

// A key the toolkit has no mapping for comes as a negative index and counts as not pressed. Repeat
// is off, so holding Ctrl+L or Ctrl+S gives one press.
bool pressed(int key) { return key >= 0 && ImGui::IsKeyPressed(key, false); }
bool pressed_named(ImGuiKey_ key) { return pressed(ImGui::GetKeyIndex(key)); }

// Any input event of this frame other than a change of focus.
bool had_use_this_frame() {
  const ImGuiIO& io = ImGui::GetIO();
  if (io.InputQueueCharacters.Size > 0 || io.MouseWheel != 0 || io.MouseWheelH != 0) return true;
  // A pointer that has just entered or left has no valid position on one side of the move, and
  // that jump is not use. Movement counts only between two valid positions.
  if (io.MouseDelta.x != 0 || io.MouseDelta.y != 0) {
    if (ImGui::IsMousePosValid() && ImGui::IsMousePosValid(&io.MousePosPrev)) return true;
  }
  // Held buttons and keys count in every frame they are down, not just the first, so a long drag
  // keeps the last-use time fresh.
  for (bool down : io.MouseDown)
    if (down) return true;
  for (bool down : io.KeysDown)
    if (down) return true;
  return false;
}

// Runs first in the window's body, so a click on "Lock now" takes effect before this frame's page
// is chosen and drawn.
void header_row(ui::Ui& ui, VaultWindowState& w) {
  const Colours c = colours();
  const bool open = w.vault.has_value();
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(18, 18));
  ui::paint_icon(ui.painter(), ui::Rect{{at.x, at.y}, {at.x + 18, at.y + 18}},
                 open ? ui::IconKind::lock_open : ui::IconKind::lock_shut,
                 open ? c.ok : (ui::dark_mode_flag() ? hexc(0xAAB1BD) : hexc(0x5C6678)));
  ImGui::SameLine();
  // The file is looked at only on the Door page; on the other pages it is taken to exist. A file
  // that cannot be opened still reads "Vault locked", and the bare "Vault" means there is none.
  const bool file = w.page != VaultPage::Door || door_status(w).kind != DoorStatus::Kind::NoFile;
  text(ui, open ? "Vault open" : (file ? "Vault locked" : "Vault"), 14, c.strong, true);
  ImGui::SameLine();
  text(ui, "Beta", 11, vault_colours(ui::dark_mode_flag()).amber);
  ui::tooltip_on_hover(kVaultBetaText);
  if (open) {
    ImGui::SameLine();
    const float width = ui::text_size(ui, "Lock now", 13.5f).x + 24;
    // Right-aligns the button: with the region ending at 400 and a width of 80 it starts at 320.
    // The max keeps it from sliding back over the Beta label in a narrow window.
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - width));
    if (button(ui, "Lock now", true, "Lock the vault (Ctrl+L)")) lock_vault(w, std::nullopt);
  }
}

// Reads w.job without a test, so it may be called only while a job exists; show_vault_window asks
// w.busy() first.
void job_notice(ui::Ui& ui, VaultWindowState& w) {
  const Colours c = colours();
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(18, 18));
  // The angle grows by 6 radians a second and wraps near a full circle, one turn in about 1.05
  // seconds. The wrap is done in double before the cast, so the arc stays smooth however long the
  // program has run.
  ui::paint_spinner_arc(ui.painter(), ui::Rect{{at.x, at.y}, {at.x + 18, at.y + 18}},
                        static_cast<float>(std::fmod(ImGui::GetTime() * 6.0, 6.2832)), c.accent, 2);
  ImGui::SameLine();
  text(ui, w.job->label, 13.5f, c.weak);
}

}  // namespace

namespace win {

// Reads the theme flag on every call and keeps nothing, so a theme change shows at the next call.
// Several values are the same as in vault_colours, which the widgets draw with; change them in
// both places or the two will differ on one page.
Colours colours() {
  const bool d = ui::dark_mode_flag();
  Colours c;
  c.strong = d ? hexc(0xECEEF2) : hexc(0x1F2533);
  c.weak = d ? hexc(0xAAB1BD) : hexc(0x5C6678);
  c.accent = d ? hexc(0x6080FA) : hexc(0x4F74F0);
  c.error = d ? hexc(0xF06E6E) : hexc(0xCE4444);
  c.ok = d ? hexc(0x3EC08E) : hexc(0x1E9669);
  c.panel = d ? hexc(0x17191E) : hexc(0xF7F8FB);
  c.selection = d ? hexc(0x273256) : hexc(0xEAF0FF);
  c.track = d ? hexc(0x343942) : hexc(0xE3E7EF);
  c.hover = d ? hexc(0x373C46) : hexc(0xE5E8EF);
  c.cell = d ? hexc(0x17191E) : hexc(0xF7F8FB);
  c.line = d ? hexc(0x343942) : hexc(0xE3E7EF);
  return c;
}

void gap(float points) { ui::space(points); }

void text(ui::Ui& ui, std::string_view s, float size, Color32 colour, bool bold) {
  ui::label(ui, s, size, colour, bold, true);
}

// An item of no height that stretches the enclosing content to the available width; at least 1
// point wide.
void full_width() { ImGui::Dummy(ImVec2(std::max(ImGui::GetContentRegionAvail().x, 1.0f), 0)); }

void page_header(ui::Ui& ui, int icon, std::string_view title, std::string_view subtitle) {
  const Colours c = colours();
  gap(10);
  const float avail = ImGui::GetContentRegionAvail().x;
  const ImVec2 at = ImGui::GetCursorScreenPos();
  const float cx = at.x + avail * 0.5f;
  // Painter shapes take no room in the layout, so this reserves the circle's 56 points. The
  // 26-point icon runs from 15 to 41, which centres it on the circle's middle at 28.
  ImGui::Dummy(ImVec2(avail, 56));
  ui.painter().circle_filled({cx, at.y + 28}, 28, c.selection);
  // The icon comes as a plain int and is clamped into the enum's range before the cast, so a wrong
  // number shows some icon instead of an invalid one.
  ui::paint_icon(ui.painter(), ui::Rect{{cx - 13, at.y + 15}, {cx + 13, at.y + 41}},
                 static_cast<ui::IconKind>(std::clamp(icon, 0, ui::kIconKinds - 1)), c.accent);
  gap(6);
  // Centres each wrapped line by its own width: a 300-point line in 400 points moves right by 50.
  // Wrapping knows nothing of bold, so a bold line may be wider than planned; the spare 20 points
  // and the max with 0 allow for that.
  auto centred = [&](std::string_view s, float size, Color32 colour, bool bold) {
    WidgetUi wu = widget_ui(ui);
    for (auto line : wrap_text(wu, s, size, avail - 20)) {
      const float lw = ui::text_size(ui, line, size, bold).x;
      ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (avail - lw) * 0.5f));
      ui::label(ui, line, size, colour, bold, false);
    }
  };
  centred(title, 18.7f, c.strong, true);
  if (!subtitle.empty()) centred(subtitle, 12.5f, c.weak, false);
  gap(10);
}

void note(ui::Ui& ui, std::string_view s) {
  WidgetUi wu = widget_ui(ui);
  note_box(wu, s);
}

void beta(ui::Ui& ui) {
  WidgetUi wu = widget_ui(ui);
  beta_notice_frame(wu);
}

void section_heading(ui::Ui& ui, std::string_view s) {
  gap(6);
  text(ui, s, 14, colours().strong, true);
  gap(2);
}

void card(ui::Ui& ui, const std::function<void()>& body) {
  // The full-width item goes in before the body, so the card's content spans the available width
  // even when the body is narrow.
  ui::section(ui, [&] {
    full_width();
    body();
  });
}

namespace {
// Each control's place is kept in the window's UI memory under its label (where the tests and the tour find it).
bool guarded(std::string_view label, bool enabled, const std::function<bool()>& draw) {
  // Only the drawing is inside the disabled scope, and the final test of `enabled` drops a click
  // that a draw callback reports anyway.
  ImGui::BeginDisabled(!enabled);
  const bool clicked = draw();
  ImGui::EndDisabled();
  // The rectangle is that of the last item, so the control must be the last thing `draw` lays out.
  // Disabled controls are remembered too.
  ui::remember_spot(label, ui::item_rect());
  return clicked && enabled;
}
}  // namespace

namespace {
// A button of the app window's look; a disabled one is drawn faded.
bool look_button(ui::Ui& ui, std::string_view label, ui::ButtonLook l, bool enabled, std::string_view tooltip) {
  // Works on its own copy of the look. The hover fill becomes the same faded fill, so a disabled
  // button does not light up under the pointer.
  if (!enabled) {
    l.text = ui::scale_channels(l.text, 0.45f);
    l.fill = l.hover_fill = ui::scale_channels(l.fill, 0.55f);
    if (l.stroke) l.stroke->color = ui::scale_channels(l.stroke->color, 0.55f);
  }
  // "Show##note": the part after "##" tells two buttons of one text apart and is not shown.
  const std::string_view shown = label.substr(0, label.find("##"));
  // The id and the remembered spot use the whole label, while the button is given just the shown
  // part. A label without "##" is shown whole, because find then gives npos.
  return guarded(label, enabled, [&] {
    ImGui::PushID(label.data(), label.data() + label.size());
    const bool clicked = ui::styled_button(ui, shown, l, tooltip);
    ImGui::PopID();
    // A disabled control still says why on hover (the sign-in button while the setting is off).
    if (!enabled && !tooltip.empty() && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
      ImGui::SetTooltip("%.*s", static_cast<int>(tooltip.size()), tooltip.data());
    return clicked;
  });
}

ui::ButtonLook plain_look() {
  ui::ButtonLook l;
  l.text = ui::pal(ui::kText);
  l.fill = ui::pal(ui::kButtonFill);
  l.hover_fill = ui::pal(ui::kHoverFill);
  l.stroke = Stroke{1, ui::pal(ui::kLine)};
  l.min_height = 28;
  return l;
}

ui::ButtonLook accent_look() {
  ui::ButtonLook l;
  l.text = ui::pal(ui::kTextOnAccent);
  l.fill = ui::pal(ui::kAccent);
  l.hover_fill = ui::pal(ui::kAccentHover);
  l.min_height = 28;
  return l;
}
}  // namespace

bool button(ui::Ui& ui, std::string_view label, bool enabled, std::string_view tooltip) {
  return look_button(ui, label, plain_look(), enabled, tooltip);
}

bool accent_button(ui::Ui& ui, std::string_view label, bool enabled, std::string_view tooltip) {
  return look_button(ui, label, accent_look(), enabled, tooltip);
}

bool link(ui::Ui& ui, std::string_view label, bool enabled) {
  // The link draws its own disabled look, so guarded is told it is enabled and adds no second
  // fading; the last test drops clicks while disabled.
  return guarded(label, true, [&] { return ui::accent_link_button(ui, !enabled, label); }) && enabled;
}

bool danger_button(ui::Ui& ui, std::string_view label, bool enabled) {
  ui::ButtonLook l = plain_look();
  l.text = colours().error;
  return look_button(ui, label, l, enabled, {});
}

bool wide_accent_button(ui::Ui& ui, std::string_view label, bool enabled) {
  ui::ButtonLook l = accent_look();
  l.min_height = 34;
  const float text_w = ui::text_size(ui, label, 13.5f).x;
  // Side padding makes the button fill the row: a 60-point label in 300 points gets 120 on each
  // side. When the label nearly fills the row, 12 points remain. The label is measured at 13.5
  // points, the body size set in vault_window_content.
  l.padding = {std::max(12.0f, (ImGui::GetContentRegionAvail().x - text_w) * 0.5f), 8};
  return look_button(ui, label, l, enabled, {});
}

bool wide_button(ui::Ui& ui, std::string_view label, bool enabled, std::string_view tooltip) {
  ui::ButtonLook l = plain_look();
  l.min_height = 32;
  l.rounding = 14;
  const float text_w = ui::text_size(ui, label, 13.5f).x;
  l.padding = {std::max(12.0f, (ImGui::GetContentRegionAvail().x - text_w) * 0.5f), 7};
  return look_button(ui, label, l, enabled, tooltip);
}

bool checkbox(std::string_view label, bool& value) {
  // The toolkit needs a terminated string, which a string_view does not promise.
  std::string l(label);
  const bool changed = ImGui::Checkbox(l.c_str(), &value);
  ui::remember_spot(label, ui::item_rect());
  return changed;
}

void strength_row(ui::Ui& ui, std::string_view typed) {
  const StrengthLabel strength = password_strength(typed);
  // Without a label nothing is drawn and no room is taken.
  if (!*strength.label) return;
  const Rgba rgba = ui::dark_mode_flag() ? strength.dark : strength.light;
  const Color32 sc = Color32::rgba_premultiplied(rgba.r, rgba.g, rgba.b, rgba.a);
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(120, 14));
  // The 6-point bar sits in the middle of the 14-point row, with 4 points above and below. A
  // fraction of 0.5 fills 60 of the 120 points, and the clamp keeps the fill inside its track.
  const float y = at.y + 4;
  ui.painter().rect_filled({at.x, y}, {at.x + 120, y + 6}, 3, colours().track);
  ui.painter().rect_filled({at.x, y}, {at.x + 120 * std::clamp(strength.fraction, 0.0f, 1.0f), y + 6}, 3, sc);
  ImGui::SameLine();
  text(ui, strength.label, 11.5f, sc);
}

// Draws the two fields and reports true in the frame the user confirms an acceptable pair. It
// starts nothing itself and leaves both texts in the window state for the caller.
bool passphrase_form(ui::Ui& ui, VaultWindowState& w) {
  const Colours c = colours();
  const bool busy = w.busy();
  text(ui, "New passphrase", 11.5f, c.weak);
  secret_text_field(w, "new1", w.passphrase_input, "At least 12 characters", w.show_secrets);
  strength_row(ui, w.passphrase_input.view());
  gap(4);
  text(ui, "The same again", 11.5f, c.weak);
  const SecretFieldResponse confirm = secret_text_field(w, "new2", w.confirm_input, "Confirm", w.show_secrets);
  bool rule_failed = false;
  // An empty field is not judged, so a fresh form shows no error; `ok` below asks for a non-empty
  // text separately.
  if (!w.passphrase_input.empty()) {
    if (auto e = check_passphrase(w.passphrase_input.view())) {
      rule_failed = true;
      text(ui, vault_error_string(*e), 11.5f, c.error);
    }
  }
  // Held back while a rule error shows or nothing has been typed to confirm, so at most one
  // message appears at a time.
  if (!rule_failed && !w.confirm_input.empty() && w.confirm_input != w.passphrase_input)
    text(ui, "They don't match.", 11.5f, c.error);
  // A suggestion is shown in clear so the user can note it, and the confirmation is emptied so it
  // has to be entered again. The generated copy is wiped once taken over; if generating fails, the
  // form stays as it was.
  if (link(ui, "Suggest one", !busy)) {
    if (auto p = generate_passphrase(*w.ctx.rng)) {
      w.passphrase_input.assign(p->view());
      p->wipe();
      w.confirm_input.wipe();
      w.show_secrets = true;
    }
  }
  ImGui::SameLine();
  checkbox("Show##passphrase-form", w.show_secrets);
  // After a suggestion `rule_failed` still describes the earlier text, but the confirmation is
  // then empty, so `ok` is false for that frame.
  const bool ok = !busy && !rule_failed && !w.passphrase_input.empty() && w.confirm_input == w.passphrase_input;
  gap(4);
  // The button is drawn before the result is combined, so submitting with Return does not skip
  // drawing it. Return counts only in the second field and only when `ok`.
  const bool clicked = wide_accent_button(ui, "Continue", ok);
  return clicked || (ok && confirm.submitted);
}

std::string vault_file_path(const VaultWindowState& w) { return (w.ctx.store.folder / "vault.zpk").string(); }

}  // namespace win

ListKeys list_shortcuts() {
  ListKeys k;
  const ImGuiIO& io = ImGui::GetIO();
  k.command = io.KeyCtrl;
  k.f = pressed(kKeyF);
  k.n = pressed(kKeyN);
  const int down = ImGui::GetKeyIndex(ImGuiKey_DownArrow), up = ImGui::GetKeyIndex(ImGuiKey_UpArrow);
  // The arrows ask with repeat on, so holding one walks through the list; the other keys answer
  // once per press.
  k.down = down >= 0 && ImGui::IsKeyPressed(down, true);
  k.up = up >= 0 && ImGui::IsKeyPressed(up, true);
  k.enter = pressed_named(ImGuiKey_Enter) || pressed_named(ImGuiKey_KeyPadEnter);
  k.escape = pressed_named(ImGuiKey_Escape);
  return k;
}

EditorKeys editor_shortcuts() {
  EditorKeys k;
  k.command = ImGui::GetIO().KeyCtrl;
  k.s = pressed(kKeyS);
  k.escape = pressed_named(ImGuiKey_Escape);
  return k;
}

bool lock_shortcut_pressed() { return ImGui::GetIO().KeyCtrl && pressed(kKeyL); }

std::string normalise_key_group(std::string_view typed) { return normalise_group(typed); }

// Called every frame on the Door page, so it normally costs one lstat: existence, size and change
// time are the cache's key. The reference points into w.door, which a later call may replace, so
// do not keep it.
const DoorStatus& door_status(VaultWindowState& w) {
  const std::filesystem::path file = w.ctx.store.folder / "vault.zpk";
  struct stat st {};
  DoorCache now;
  // With an empty folder the path would be relative to the working directory, so no file is looked
  // for there. An lstat that fails for whatever reason counts as no file.
  if (!w.ctx.store.folder.empty() && ::lstat(file.c_str(), &st) == 0) {
    now.exists = true;
    now.size = static_cast<uint64_t>(st.st_size);
    // Seconds and nanoseconds joined in one number: 5 s and 20 ns give 5000000020. The cast comes
    // first so the product is computed in 64 bits.
    now.changed_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  }
  if (w.door && w.door->exists == now.exists && w.door->size == now.size && w.door->changed_ns == now.changed_ns)
    return w.door->status;
  // The file changed (or was never read): read its header once.
  if (now.exists) {
    // An error and an empty answer differ: an error keeps its reason for the door page, while an
    // empty answer means the file went away after the lstat. The next call then sees existence
    // change and starts afresh.
    auto h = read_vault_header(w.ctx.store);
    if (!h) {
      now.status.kind = DoorStatus::Kind::CannotOpen;
      now.status.error = h.error();
    } else if (!h->has_value()) {
      now.status.kind = DoorStatus::Kind::NoFile;
    } else {
      now.status.kind = DoorStatus::Kind::Readable;
      now.status.header = std::move(**h);
    }
  }
  w.door = std::move(now);
  return w.door->status;
}

ViewportSettings vault_window_declaration() {
  ViewportSettings d;
  d.title = kVaultWindowTitle;
  d.inner_size = Vec2{kVaultWindowWidth, kVaultWindowHeight};
  d.min_inner_size = Vec2{kVaultWindowMinWidth, kVaultWindowMinHeight};
  d.resizable = true;
  return d;
}

ViewportId vault_viewport_id() { return viewport_id("vault"); }

bool show_vault_viewport(Context& ctx, VaultWindowState& w, VaultAppSide& side) {
  const ViewportId id = vault_viewport_id();
  // Cleared before drawing, so a repaint interval holds only if this frame's content sets it
  // again.
  ctx.set_paint_every(id, std::nullopt);
  return show_window_now(ctx, id, vault_window_declaration(), [&](Context& inner) {
    ui::Ui ui(&inner);
    return vault_window_content(ui, inner.close_requested(), w, side);
  });
}

// Returns true in the frame that closes the window, by which time the vault has been locked. The
// theme comes first, then pending forgets, then the body, and the lock for closing last.
bool vault_window_content(ui::Ui& ui, bool close_requested, VaultWindowState& w, VaultAppSide& side) {
  ui::apply_theme(side.appearance, side.system_dark);
  // Keeps the toolkit from writing its window layout to an ini file.
  ImGui::GetIO().IniFilename = nullptr;
  {
    // Fields and check boxes stand out from the cards they sit on.
    ImGuiStyle& st = ImGui::GetStyle();
    // Set again each frame after apply_theme, so the theme's own values do not win over these.
    const bool dark = ui::dark_mode_flag();
    st.Colors[ImGuiCol_FrameBg] = dark ? ImVec4(0.11f, 0.12f, 0.14f, 1) : ImVec4(0.96f, 0.97f, 0.98f, 1);
    st.Colors[ImGuiCol_FrameBgHovered] = dark ? ImVec4(0.15f, 0.16f, 0.19f, 1) : ImVec4(0.93f, 0.94f, 0.96f, 1);
    st.Colors[ImGuiCol_FrameBgActive] = st.Colors[ImGuiCol_FrameBg];
    st.Colors[ImGuiCol_Border] = dark ? ImVec4(0.25f, 0.27f, 0.31f, 1) : ImVec4(0.80f, 0.83f, 0.88f, 1);
    st.FrameBorderSize = 1;
    st.FrameRounding = 7;
  }
  // A lock made outside this window's frame: its own toolkit copies go now.
  apply_pending_toolkit_forget(w);
  // Only noted here; the lock waits until the toolkit windows have been ended, so the frame is
  // finished in a consistent state.
  const bool close = close_requested || ui::consume_close_shortcut();
  if (had_use_this_frame()) w.last_use = w.clock();

  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(vp->Pos);
  ImGui::SetNextWindowSize(vp->Size);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ImGui::ColorConvertFloat4ToU32(ImVec4(0, 0, 0, 0)));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(14, 14));
  ImGui::Begin("##vault", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus);
  // Padding is taken at Begin; left pushed, it would also reach tooltips and popups opened inside.
  ImGui::PopStyleVar();
  ImGui::PopStyleColor();
  {
    ui::PaintLayer layer(ui);
    ui::FontScope body(ui, 13.5f);
    ui.painter().rect_filled({vp->Pos.x, vp->Pos.y}, {vp->Pos.x + vp->Size.x, vp->Pos.y + vp->Size.y}, 0,
                             colours().panel);
    ImGui::BeginChild("##vault-scroll", ImVec2(0, 0), false, ImGuiWindowFlags_NoBackground);
    {
      // Shapes are drawn under the current toolkit window, so the page needs a layer of its own;
      // the braces end it before EndChild.
      ui::PaintLayer inner(ui);
      show_vault_window(ui, w, side);
    }
    ImGui::EndChild();
  }
  ImGui::End();
  if (close) {
    lock_vault(w, std::nullopt);
    w.notice.reset();  // closing locks without a word
    // No later frame of this window is certain to come, so the forgets the lock left pending are
    // carried out now.
    apply_pending_toolkit_forget(w);
  }
  return close;
}

void show_vault_window(ui::Ui& ui, VaultWindowState& w, VaultAppSide& side) {
  const Colours c = colours();
  header_row(ui, w);
  // Checked before the page is drawn, so this frame's page already sees the locked state.
  if (w.vault && lock_shortcut_pressed()) {
    lock_vault(w, std::nullopt);
    apply_pending_toolkit_forget(w);
  }
  gap(6);
  if (w.busy()) {
    job_notice(ui, w);
    gap(6);
  }
  if (w.notice) {
    // Kind 1 is good news; any other kind, such as the 0 of save_items_now, takes the error
    // colour.
    text(ui, w.notice->text, 13.5f, w.notice->kind == 1 ? c.ok : c.error);
    gap(6);
  }
  // The page is read once, so a page that switches to another shows the new one in the next frame.
  switch (w.page) {
    case VaultPage::Door: door_page(ui, w, side); break;
    case VaultPage::Create: create_page(ui, w); break;
    case VaultPage::RecoveryUnlock: recovery_unlock_page(ui, w); break;
    case VaultPage::Restore: restore_page(ui, w); break;
    case VaultPage::NewRecoveryKey: new_recovery_key_page(ui, w); break;
    case VaultPage::ItemList: item_list_page(ui, w, side); break;
    case VaultPage::ItemView: item_view_page(ui, w, side); break;
    case VaultPage::ItemEditor: item_editor_page(ui, w); break;
    case VaultPage::Settings: settings_page(ui, w, side); break;
    case VaultPage::ChangePassphrase: change_passphrase_page(ui, w); break;
    case VaultPage::NewKeys: new_keys_page(ui, w); break;
    case VaultPage::MoveNotes: move_notes_page(ui, w, side); break;
    case VaultPage::CheckRecoveryKey: check_recovery_key_page(ui, w); break;
  }
  // Looked at after the page, so a request it makes is served in the same frame. The flag is
  // cleared first, so one request starts one print.
  if (w.print_kit_requested) {
    w.print_kit_requested = false;
    start_printing_kit(w, side.now);
  }
}

// The caller changes the vault's items in place first and passes the list as it was before. If
// saving fails that list goes back, so memory matches the file again and the user sees why. With a
// locked vault it returns false without a notice.
bool save_items_now(VaultWindowState& w, std::vector<VaultItem> before) {
  if (!w.vault) return false;
  auto saved = save_items(w.ctx.store, *w.vault, *w.ctx.rng);
  if (!saved) {
    w.vault->items = std::move(before);
    set_notice(w, 0, "Not saved: " + vault_error_string(saved.error()));
    return false;
  }
  return true;
}

}  // namespace zeppik::vault

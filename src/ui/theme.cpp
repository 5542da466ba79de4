/*
 * Keeps a light and a dark colour table and a per-thread flag that chooses between them, and
 * copies a table into an ImGui style. apply_theme turns the appearance setting into light or dark,
 * stores the flag and then restyles the current context. palette() and everything built on it,
 * mode_colour included, read that flag at the moment of the call, and a thread starts out light.
 * style_for_theme and switch_track_colour take the theme as an argument instead and ignore the
 * flag.
 */
#include "src/ui/theme.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace zeppik::ui {
namespace {

// Takes 0xRRGGBB; each cast keeps only the low byte, so 0x4F74F0 splits into 0x4F, 0x74 and 0xF0.
constexpr Color32 hex(std::uint32_t v) {
  return Color32::rgb(static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                      static_cast<std::uint8_t>(v));
}

// The colours are matched to PaletteEntry by position alone, so both tables must change together
// with the enum: the tenth value, 0x4F74F0, is kAccent because kAccent is 9. A value inserted in
// the middle would shift every later entry.
const Palette kLight{{hex(0xF7F8FB), hex(0xFCFCFE), hex(0xFFFFFF), hex(0xEFF1F6), hex(0xE5E8EF), hex(0xE3E7EF),
                      hex(0x1F2533), hex(0x5C6678), hex(0x808999), hex(0x4F74F0), hex(0x4064E2), hex(0xEAF0FF),
                      hex(0xFFFFFF), hex(0xE8702E), hex(0xFFF1E6), hex(0x1E9669), hex(0xE4F7EE), hex(0xC48012),
                      hex(0xFFF5DE), hex(0xCE4444), hex(0xFDECEC), hex(0xCC8C18), hex(0xE8702E), hex(0x34848C),
                      hex(0xAA52D6), Color32::rgba_premultiplied(0, 0, 0, 0x12)},
                     0};
const Palette kDark{{hex(0x17191E), hex(0x1E2127), hex(0x24272E), hex(0x2D3139), hex(0x373C46), hex(0x343942),
                     hex(0xECEEF2), hex(0xAAB1BD), hex(0x808895), hex(0x6080FA), hex(0x7894FF), hex(0x273256),
                     hex(0xFFFFFF), hex(0xFF965A), hex(0x3E281A), hex(0x3EC08E), hex(0x18382C), hex(0xE6A846),
                     hex(0x3E3016), hex(0xF06E6E), hex(0x461E20), hex(0xE8B040), hex(0xFF965A), hex(0x56BAC0),
                     hex(0xCC82F5), Color32::rgba_premultiplied(0, 0, 0, 0x46)},
                    1};

// Setting the flag on one thread does not reach another, so each thread that draws needs its own
// call.
thread_local bool t_dark = false;

std::uint8_t round_channel(float v) {
  // Written as a negation so that NaN also ends here as 0 instead of reaching lround.
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return static_cast<std::uint8_t>(std::lround(v));
}

// Premultiplied opaque palette colour to the toolkit's straight-alpha float colour.
ImVec4 im(Color32 c) {
  // Avoids dividing by a zero alpha below. Otherwise the division undoes the premultiplication: a
  // channel of 64 at alpha 128 comes out as 0.5.
  if (c.a == 0) return ImVec4(0, 0, 0, 0);
  const float a = c.a / 255.0f;
  return ImVec4(c.r / 255.0f / a, c.g / 255.0f / a, c.b / 255.0f / a, a);
}

}  // namespace

const Palette& light_palette() { return kLight; }
const Palette& dark_palette() { return kDark; }
const Palette& palette() { return t_dark ? kDark : kLight; }
bool dark_mode_flag() { return t_dark; }
void set_dark_mode_flag(bool dark) { t_dark = dark; }

bool theme_is_dark(std::uint8_t appearance, std::optional<bool> system_dark) {
  if (appearance == 2) return true;
  if (appearance == 0) return system_dark.value_or(false);
  return false;
}

Color32 scale_channels(Color32 c, float f) {
  // Scaling alpha along with the colour keeps a premultiplied colour consistent: 200 at alpha 200,
  // halved, is 100 at alpha 100.
  return {round_channel(c.r * f), round_channel(c.g * f), round_channel(c.b * f), round_channel(c.a * f)};
}

Color32 focus_ring_colour(Color32 accent) {
  Color32 c = scale_channels(accent, 0.6f);
  // 0x99 is 153, which is 0.6 of 255, so an opaque accent ends up as the same colour at 60
  // percent, premultiplied.
  c.a = 0x99;
  return c;
}

Color32 switch_track_colour(float t, bool dark, bool disabled) {
  const Color32 off = dark ? hex(0x464B56) : hex(0xD6DAE2);
  const Color32 on = (dark ? kDark : kLight)[kAccent];
  // A position that is not finite counts as off, and one outside 0 to 1 is held at the nearer end.
  const float k = std::clamp(std::isfinite(t) ? t : 0.0f, 0.0f, 1.0f);
  // The difference is taken in float because it can be negative: halfway in the light theme, red
  // goes from 214 towards 79 and gives 146.5, rounded to 147.
  auto mix = [k](std::uint8_t a, std::uint8_t b) { return round_channel(a + (static_cast<float>(b) - a) * k); };
  Color32 c{mix(off.r, on.r), mix(off.g, on.g), mix(off.b, on.b), 255};
  if (disabled) {
    // Premultiplied fade to 45 percent; 0.45 of 255 is 114.75, which rounds to the 0x73 used for
    // alpha.
    c = {round_channel(c.r * 0.45f), round_channel(c.g * 0.45f), round_channel(c.b * 0.45f), 0x73};
  }
  return c;
}

Color32 mode_colour(std::uint8_t mode) {
  if (mode == 0) return pal(kCompanionColour);
  if (mode == 1) return pal(kWorkColour);
  return pal(kPlayColour);
}

Color32 mode_notice_tint(std::uint8_t mode) {
  const Color32 c = mode_colour(mode);
  auto f = [](std::uint8_t v) {
    // Alpha shrinks too, which makes this a see-through tint and not a darker colour: 255 becomes
    // 35.7, plus 0.5, cut to 36.
    const float x = v * 0.14f + 0.5f;
    return static_cast<std::uint8_t>(std::clamp(x, 0.0f, 255.0f));
  };
  return {f(c.r), f(c.g), f(c.b), f(c.a)};
}

void style_for_theme(ImGuiStyle& style, bool dark) {
  // The stock colours must go in first: they fill every slot, and the assignments below replace
  // only some of them.
  if (dark) {
    ImGui::StyleColorsDark(&style);
  } else {
    ImGui::StyleColorsLight(&style);
  }
  const Palette& p = dark ? kDark : kLight;
  ImVec4* c = style.Colors;
  c[ImGuiCol_WindowBg] = im(p[kCardFill]);
  c[ImGuiCol_ChildBg] = im(p[kPageBackground]);
  c[ImGuiCol_PopupBg] = im(p[kCardFill]);
  c[ImGuiCol_Border] = im(p[kLine]);
  c[ImGuiCol_Text] = im(p[kText]);
  c[ImGuiCol_TextDisabled] = im(p[kFaintText]);
  c[ImGuiCol_TextSelectedBg] = im(p[kSelectionFill]);
  c[ImGuiCol_FrameBg] = im(p[kCardFill]);  // text fields sit on the extreme background
  c[ImGuiCol_FrameBgHovered] = im(p[kCardFill]);
  c[ImGuiCol_FrameBgActive] = im(p[kCardFill]);
  c[ImGuiCol_Button] = im(p[kButtonFill]);
  c[ImGuiCol_ButtonHovered] = im(p[kHoverFill]);
  c[ImGuiCol_ButtonActive] = im(p[kHoverFill]);
  c[ImGuiCol_Header] = im(p[kHoverFill]);
  c[ImGuiCol_HeaderHovered] = im(p[kHoverFill]);
  c[ImGuiCol_HeaderActive] = im(p[kHoverFill]);
  c[ImGuiCol_Separator] = im(p[kLine]);
  c[ImGuiCol_TableRowBgAlt] = im(p[kButtonFill]);
  c[ImGuiCol_NavHighlight] = im(focus_ring_colour(p[kAccent]));
  c[ImGuiCol_CheckMark] = im(p[kAccent]);
  c[ImGuiCol_SliderGrab] = im(p[kAccent]);
  c[ImGuiCol_SliderGrabActive] = im(p[kAccentHover]);
  c[ImGuiCol_ScrollbarBg] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_ScrollbarGrab] = im(p[kHoverFill]);
  c[ImGuiCol_ScrollbarGrabHovered] = im(p[kLine]);
  c[ImGuiCol_ScrollbarGrabActive] = im(p[kFaintText]);

  style.ItemSpacing = ImVec2(8, 8);
  style.FramePadding = ImVec2(12, 6);  // buttons 12 by 6; with 13.5-point text a control is about 26 high
  style.FrameRounding = 8;
  style.GrabRounding = 8;
  style.PopupRounding = 8;
  style.ChildRounding = 0;
  style.WindowBorderSize = 0;
  style.ChildBorderSize = 0;
  style.FrameBorderSize = 0;
  style.ScrollbarSize = 8;
  style.ScrollbarRounding = 8;
  style.WindowPadding = ImVec2(0, 0);
}

void apply_theme(std::uint8_t appearance, std::optional<bool> system_dark) {
  const bool dark = theme_is_dark(appearance, system_dark);
  // The flag is set before the context check, so palette() follows the theme even where no ImGui
  // context exists.
  set_dark_mode_flag(dark);
  if (ImGui::GetCurrentContext()) style_for_theme(ImGui::GetStyle(), dark);
}

std::vector<FontRequest> app_window_fonts() {
  std::vector<FontRequest> out;
  // Nine sizes in two weights make 18 requests; a page that starts using another size needs it
  // added here.
  for (float s : {10.5f, 11.5f, 12.0f, 12.5f, 13.5f, 14.0f, 16.0f, 22.0f, 30.0f}) {
    out.push_back({s, false});
    out.push_back({s, true});
  }
  return out;
}

}  // namespace zeppik::ui

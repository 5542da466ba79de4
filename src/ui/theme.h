#pragma once
// The app window's look: the light and dark palette, the thread-wide dark flag, the toolkit style installed each
// frame, and the fonts the windows use.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "shell/painter.h"
#include "shell/shell.h"
#include "src/memory/block.h"

struct ImGuiStyle;

namespace zeppik::ui {

// Palette entries by position.
enum PaletteEntry : std::uint8_t {
  kPageBackground = 0,
  kHeaderFill = 1,
  kCardFill = 2,
  kButtonFill = 3,
  kHoverFill = 4,
  kLine = 5,
  kText = 6,
  kMutedText = 7,
  kFaintText = 8,
  kAccent = 9,
  kAccentHover = 10,
  kSelectionFill = 11,
  kTextOnAccent = 12,
  kOrange = 13,
  kOrangeTint = 14,
  kGreen = 15,
  kGreenTint = 16,
  kAmber = 17,
  kAmberTint = 18,
  kRed = 19,
  kRedTint = 20,
  kGold = 21,
  kCompanionColour = 22,
  kWorkColour = 23,
  kPlayColour = 24,
  kSoftShadow = 25,
};

struct Palette {
  std::array<Color32, 26> colours;
  std::uint8_t dark = 0;
  Color32 operator[](PaletteEntry e) const { return colours[e]; }
};

const Palette& light_palette();
const Palette& dark_palette();
// The table of the theme in use on this thread.
const Palette& palette();
// Shorthand: one entry of the current table.
inline Color32 pal(PaletteEntry e) { return palette()[e]; }

// The per-thread dark flag, written by apply_theme.
bool dark_mode_flag();
void set_dark_mode_flag(bool dark);

// Dark for Dark; for "match the desktop", the desktop's answer (light when it says nothing); light otherwise,
// values outside the three choices included.
bool theme_is_dark(std::uint8_t appearance, std::optional<bool> system_dark);

// Installs the look into the current toolkit context's style and sets the dark flag. `system_dark` is the
// desktop's colour scheme (platform dark_mode()).
void apply_theme(std::uint8_t appearance, std::optional<bool> system_dark);
// The style edits alone, for a given style record.
void style_for_theme(ImGuiStyle& style, bool dark);

// Colour helpers.
Color32 scale_channels(Color32 c, float f);          // every channel (alpha included) times f, rounded, clamped
Color32 focus_ring_colour(Color32 accent);           // each channel times 0.6, alpha 0x99
// The on/off switch track at animation position t (0 off, 1 on).
Color32 switch_track_colour(float t, bool dark, bool disabled);
// Mode colour (0 Companion, 1 Work, anything else Play).
Color32 mode_colour(std::uint8_t mode);
// The mode notice's tint: the mode colour, every channel times 0.14, plus 0.5, fraction dropped.
Color32 mode_notice_tint(std::uint8_t mode);

// Every size and weight the app window draws text at (the shell bakes them at start).
std::vector<FontRequest> app_window_fonts();

}  // namespace zeppik::ui

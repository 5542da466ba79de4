#pragma once
// Plain requests about the user's windows, turned into one request for the window tools.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/chat/text.h"

namespace zeppik::chat {

enum class WindowKind : std::uint8_t {
  Minimise = 0,
  ClearScreen = 1,
  SideBySide = 2,
  Resize = 3,
  BringToFront = 4,
  MinimiseAllBut = 5,
  Tile = 6,
  PutBack = 7,
  Setups = 8,
};
enum class TileLayout : std::uint8_t { Grid = 0, Columns = 1, Rows = 2, MainWithRest = 3 };
enum class WindowSide : std::uint8_t { Right = 0, Left = 1, Either = 2 };

// A saved-setups request (the Setups kind).
struct SetupOrder {
  enum class Kind : std::uint8_t { SaveSetup = 0, ApplySetup = 1, ListSetups = 2, DeleteSetup = 3 };
  Kind kind = Kind::ListSetups;
  std::string name;
  bool minimise_others = false;  // ApplySetup
  friend bool operator==(const SetupOrder&, const SetupOrder&) = default;
};

// One request of the window tools; the fields a kind does not use keep their defaults.
struct WindowOrder {
  WindowKind kind = WindowKind::Minimise;
  std::optional<std::string> app;   // Minimise, Resize, BringToFront, MinimiseAllBut (keep), Tile MainWithRest
  WindowSide side = WindowSide::Either;
  std::vector<std::string> apps;    // SideBySide
  bool bigger = false;              // Resize
  TileLayout layout = TileLayout::Grid;
  std::optional<SetupOrder> setup;  // Setups
  friend bool operator==(const WindowOrder&, const WindowOrder&) = default;
};

std::optional<WindowOrder> parse_window_phrases(std::string_view text, const Words& words);
std::optional<std::string> app_name_from_words(const std::vector<std::string_view>& words);
std::optional<std::vector<std::string_view>> words_after_verb(const Words& words, WordList verbs);
bool only_lead_in_words(const std::vector<std::string_view>& words);
bool is_leading_filler(std::string_view word);
bool is_polite_filler(std::string_view word);

// Saved window setups: `setup_names` are the saved setups' names (empty in the interpreter's own pass).
std::optional<WindowOrder> parse_setup_phrases(std::string_view text, const std::vector<std::string>& setup_names);
std::optional<std::string> setup_name(const std::vector<std::string_view>& words);
// Lower case, `"`, `'`, `;` and `|` as spaces, the filler words dropped (is_name_word), 1 to 3 words joined by single
// spaces.
std::optional<std::string> normalize_window_name(std::string_view name);
// A word of a window or setup name (the caller lower-cases): none of "a", "an", "my", "the", "now", "desk", "setup",
// "set-up", "layout", "please"; a word longer than 6 letters always is.
bool is_name_word(std::string_view word);
// The lower-cased text holds every word of a non-empty list (as substrings).
bool text_has_all_words(std::string_view text, const std::vector<std::string>& words);

}  // namespace zeppik::chat

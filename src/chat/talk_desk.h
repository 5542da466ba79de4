#pragma once
// Requests for the desktop tools: presenting and tidying, throwing the lasso, closing or quitting windows and
// pressing dialog buttons, and reading an answer to a save-changes dialog.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/chat/text.h"

namespace zeppik::chat {

// An answer to a save-changes dialog: a fixed button or a button named by its label (lower case, maybe empty).
struct SaveDialogAnswer {
  enum class Kind : std::uint8_t { Save = 0, DontSave = 1, Cancel = 2, Named = 3 };
  Kind kind = Kind::Named;
  std::string label;
  friend bool operator==(const SaveDialogAnswer&, const SaveDialogAnswer&) = default;
};

inline constexpr std::uint8_t kNoWeapon = 255;  // the setting's weapon applies

// A Sharpshooter request: close or quit a window or an application, or press a dialog button.
struct ShootOrder {
  std::optional<std::string> target;
  std::optional<SaveDialogAnswer> answer;
  bool quit = false;
  bool press = false;
  std::uint8_t weapon = kNoWeapon;  // 0 bow, 1 slingshot, 2 rifle
  friend bool operator==(const ShootOrder&, const ShootOrder&) = default;
};

struct LassoOrder {
  std::optional<std::string> target;  // an application name
  bool icons = false;                 // the desktop icons or files instead of a window
  friend bool operator==(const LassoOrder&, const LassoOrder&) = default;
};

// 0 stop presenting, 1 start presenting, 2 tidy the Desktop, 3 tidy Downloads, 4 undo the last tidy-up.
std::optional<std::uint8_t> presenting_phrase(std::string_view text, const Words& words);
std::optional<ShootOrder> close_phrase(std::string_view text, const Words& words);
std::optional<LassoOrder> lasso_phrase(std::string_view text, const Words& words);
std::uint8_t weapon_from_words(const Words& words);
std::optional<std::string> target_app_name(const Words& words);

SaveDialogAnswer answer_save_dialog(std::string_view text);
bool find_dialog_word(std::string_view text, std::string_view word);
// The button a Named answer means, by its title: exact first, then (labels over 2 bytes) contained. Fixed answers
// are matched by the desktop tools, which know the titles such buttons carry.
std::optional<std::size_t> match_named_dialog_button(std::string_view label, const std::vector<std::string>& titles);

}  // namespace zeppik::chat

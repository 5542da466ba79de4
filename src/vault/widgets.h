#pragma once
// The vault window's own widgets: secret text fields, the letter avatar, the item list rows, the kind filter
// chip, the empty-state block and the two note frames. Layout and input are the toolkit's; every shape goes
// through the Painter of the window being built, so tests read the shapes back.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "shell/painter.h"
#include "src/vault/care.h"
#include "src/vault/jobs.h"
#include "src/vault/secret.h"

namespace zeppik {
class Context;
}

namespace zeppik::vault {

// What a widget draws with: the painter that is tessellated under the current toolkit window, the fonts the text
// is measured with (the shell's baked fonts; null measures with the toolkit's current font) and the theme.
struct WidgetUi {
  Painter& painter;
  const Context* fonts = nullptr;
  bool dark = false;
};

// The vault window's colours for one theme.
struct VaultColours {
  Color32 strong_text, weak_text, accent, selected_fill, hover_fill, chip_fill, separator, amber;
  Color32 beta_fill, beta_border, note_fill, note_border;
};
VaultColours vault_colours(bool dark);

// A text's size at a point size, in the font the painter will draw it with.
Vec2 measure_text(const WidgetUi& ui, std::string_view text, float size);
// The text broken into lines no wider than `width` (at word boundaries where it can; a word longer than the width
// is split). Explicit line breaks are kept.
std::vector<std::string_view> wrap_text(const WidgetUi& ui, std::string_view text, float size, float width);

// ---------------------------------------------------------------------------------------------------------------
// Secret text fields

// Room reserved in a field's text before the toolkit edits it, so neither the text nor the toolkit's own copy
// has to grow (and leave a copy in freed memory) while a passphrase is typed.
inline constexpr std::size_t kSecretFieldRoom = 1280;

struct SecretFieldResponse {
  uint64_t id = 0;          // the toolkit id, as recorded in the window's secret-field list
  bool changed = false;     // the text was edited this frame
  bool submitted = false;   // Return was pressed in the field this frame (it then loses the focus)
  bool active = false;      // the field holds the keyboard focus
  bool lost_focus = false;  // the field gave up the focus this frame
};

// A one-line text field editing `text` in place (never through another string). Its id is made from
// "vault-secret" and the salt within the current id scope and is noted in the window's secret-field list; its
// characters are masked unless `reveal`; the hint shows while it is empty; it fills the available width.
// `width` 0 fills the available width; a negative width leaves that much room at the right.
SecretFieldResponse secret_text_field(VaultWindowState& w, std::string_view id_salt, SecretText& text,
                                      std::string_view hint, bool reveal, float width = 0);
// The same as a multi-line field `height` points high, always shown in clear, in place and noted the same way.
SecretFieldResponse secret_text_area(VaultWindowState& w, std::string_view id_salt, SecretText& text, float height);

// Drops every copy of typed text the current toolkit context holds: the edit state of whatever field it was (its
// text, its undo history), the active id and the queue of typed characters. A lock runs it in the vault window's
// own context.
void wipe_toolkit_text_state();
// The window's pending forgets (a lock made outside its frame), done in its own context.
void apply_pending_toolkit_forget(VaultWindowState& w);

// Zero-fills and drops the toolkit's stored editing state of a text field (its text copies and undo history) in
// the current toolkit context, and takes the focus from it. What a desktop's forget_text_field_state does.
void forget_text_edit_state(uint64_t field_id);

// ---------------------------------------------------------------------------------------------------------------
// Drawing blocks

// A filled circle in the name's colour with its letter (or a bullet) in white, laid out at `radius` points.
void letter_avatar(Painter& painter, Vec2 centre, float radius, std::string_view name, bool dark);

// The item list: one 52-point row per item, top to bottom. `selection` is a row position. Gives the id of the row
// clicked this frame (never while busy). A selection that moved is scrolled into view.
std::optional<ItemId> item_rows(WidgetUi& ui, const std::vector<ItemRow>& rows, std::optional<std::size_t> selection,
                                bool busy);

// A pill-shaped filter chip; true when clicked this frame.
bool kind_chip(WidgetUi& ui, std::string_view label, bool selected);

// The block shown where a list is empty: a mark in a 56-point circle, the title and the body (may be empty),
// centred, with 10 points of space above and below.
void empty_state(WidgetUi& ui, std::string_view mark, std::string_view title, std::string_view body);

// The beta notice in its amber frame.
void beta_notice_frame(WidgetUi& ui);
// A text in the grey note box, then 8 points of space.
void note_box(WidgetUi& ui, std::string_view text);

}  // namespace zeppik::vault

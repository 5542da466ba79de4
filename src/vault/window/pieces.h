#pragma once
// Drawing pieces the vault window's pages share: colours, labels, the page header, note boxes, cards, buttons that
// can be disabled, and the passphrase form.
#include <string_view>

#include "src/ui/widgets.h"
#include "src/vault/widgets.h"
#include "src/vault/window/vault_window.h"

namespace zeppik::vault::win {

struct Colours {
  Color32 strong, weak, accent, error, ok, panel, selection, track, hover, cell, line;
};
Colours colours();

inline WidgetUi widget_ui(ui::Ui& ui) { return WidgetUi{ui.painter(), ui.ctx(), ui::dark_mode_flag()}; }

void gap(float points);
void text(ui::Ui& ui, std::string_view s, float size, Color32 colour, bool bold = false);
// The current row's full width, so a card body takes it all.
void full_width();

void page_header(ui::Ui& ui, int icon, std::string_view title, std::string_view subtitle);
void note(ui::Ui& ui, std::string_view s);
void beta(ui::Ui& ui);
void section_heading(ui::Ui& ui, std::string_view s);
void card(ui::Ui& ui, const std::function<void()>& body);

// Buttons: the toolkit's look from the app window, greyed and inert when disabled.
bool button(ui::Ui& ui, std::string_view label, bool enabled = true, std::string_view tooltip = {});
bool accent_button(ui::Ui& ui, std::string_view label, bool enabled = true, std::string_view tooltip = {});
bool link(ui::Ui& ui, std::string_view label, bool enabled = true);
bool danger_button(ui::Ui& ui, std::string_view label, bool enabled = true);
// The full-width, 34-point "Continue"-style button.
bool wide_accent_button(ui::Ui& ui, std::string_view label, bool enabled);
// A plain button as wide as the card, 32 points high.
bool wide_button(ui::Ui& ui, std::string_view label, bool enabled, std::string_view tooltip);
bool checkbox(std::string_view label, bool& value);

// The strength bar of a typed password or passphrase (nothing for an empty text).
void strength_row(ui::Ui& ui, std::string_view typed);

// The new-passphrase form on passphrase_input and confirm_input; true when submitted this frame.
bool passphrase_form(ui::Ui& ui, VaultWindowState& w);

// Pages.
void door_page(ui::Ui& ui, VaultWindowState& w, VaultAppSide& side);
void create_page(ui::Ui& ui, VaultWindowState& w);
void recovery_unlock_page(ui::Ui& ui, VaultWindowState& w);
void restore_page(ui::Ui& ui, VaultWindowState& w);
void new_recovery_key_page(ui::Ui& ui, VaultWindowState& w);
void item_list_page(ui::Ui& ui, VaultWindowState& w, VaultAppSide& side);
void item_view_page(ui::Ui& ui, VaultWindowState& w, VaultAppSide& side);
void item_editor_page(ui::Ui& ui, VaultWindowState& w);
void settings_page(ui::Ui& ui, VaultWindowState& w, VaultAppSide& side);
void change_passphrase_page(ui::Ui& ui, VaultWindowState& w);
void new_keys_page(ui::Ui& ui, VaultWindowState& w);
void move_notes_page(ui::Ui& ui, VaultWindowState& w, VaultAppSide& side);
void check_recovery_key_page(ui::Ui& ui, VaultWindowState& w);

// The backup chooser: the desktop's when there is one, else the window's own (a typed path).
void start_backup_chooser(VaultWindowState& w, bool save);
void typed_chooser(ui::Ui& ui, VaultWindowState& w);

// The path of vault.zpk shown to the user.
std::string vault_file_path(const VaultWindowState& w);

}  // namespace zeppik::vault::win

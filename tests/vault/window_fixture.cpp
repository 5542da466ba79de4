// The vault window's frame as its tests draw it.
#include "tests/vault/window_fixture.h"

#include "src/ui/widgets.h"

namespace zeppik::vault {

void VaultUi::frame() {
  tk.bare_frame([&] {
    ui::Ui ui(nullptr);
    closed |= vault_window_content(ui, false, w, side);
  });
}

std::optional<ui::Rect> VaultUi::spot(std::string_view label) { return ui::find_remembered_spot(label); }

void VaultUi::fresh_spots() {
  ui::forget_ui_memory();
  frame();
}

}  // namespace zeppik::vault

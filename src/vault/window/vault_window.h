#pragma once
// The vault window "Zeppik Vault": its viewport body, the header, the job notice and the status line, and the
// thirteen pages. Everything runs on the interface thread inside the window's own toolkit context; slow work is
// one vault job at a time (src/vault/jobs.h), saves after an edit, a delete or a move of notes are done here.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell.h"
#include "src/vault/care.h"
#include "src/vault/jobs.h"

namespace zeppik::ui {
class Ui;
}

namespace zeppik::vault {

// What the window reaches of the rest of the program.
struct VaultAppSide {
  std::vector<std::string>* notes = nullptr;  // the ordinary notes the character remembers
  bool* signin = nullptr;                     // the "Signing in to websites" setting
  VaultCare care;                             // the care record as it is now
  std::function<void()> save_state;           // saves the state file at once
  std::function<void()> notes_changed;        // the notes list was changed here
  // Website sign-in's chat side: the card ("signin", state, text) and a spoken line.
  std::function<void(int state, std::string_view text)> signin_card;
  std::function<void(std::string_view line)> say;
  int64_t now = 0;  // Unix seconds
  uint8_t appearance = 0;
  std::optional<bool> system_dark;
};

inline constexpr const char* kVaultWindowTitle = "Zeppik Vault";
inline constexpr float kVaultWindowWidth = 600, kVaultWindowHeight = 580;
inline constexpr float kVaultWindowMinWidth = 480, kVaultWindowMinHeight = 420;

// The window's declaration (title, sizes).
ViewportSettings vault_window_declaration();
ViewportId vault_viewport_id();

// Shows the vault window for this frame in its own viewport; true when it asked to close (Ctrl+W or its close
// button). The caller then locks the vault (closing always locks) and closes the window.
bool show_vault_viewport(Context& ctx, VaultWindowState& w, VaultAppSide& side);

// The viewport's body in the current toolkit context (what show_vault_viewport runs): theme, close request, last
// use, the panel with the window's content. True when it asked to close.
bool vault_window_content(ui::Ui& ui, bool close_requested, VaultWindowState& w, VaultAppSide& side);

// The window's content: header, notice, message and the page.
void show_vault_window(ui::Ui& ui, VaultWindowState& w, VaultAppSide& side);

// The window's keys of this frame (Ctrl stands for the Command key).
struct ListKeys {
  bool command = false, f = false, n = false, down = false, up = false, enter = false, escape = false;
};
ListKeys list_shortcuts();
struct EditorKeys {
  bool command = false, s = false, escape = false;
};
EditorKeys editor_shortcuts();
bool lock_shortcut_pressed();

// The door's view of vault.zpk, read again only when the file's size or change time differ from the last read.
const DoorStatus& door_status(VaultWindowState& w);

// A typed recovery-key group made comparable with the shown one.
std::string normalise_key_group(std::string_view typed);

// The open vault's items saved at once (the interface thread); on failure the items are put back as they were.
// The notice text on failure is "Not saved: " and the reason.
bool save_items_now(VaultWindowState& w, std::vector<VaultItem> before);

// Moves the ticked notes into the open vault as secure notes, saves, reads the file back and checks them. The
// moved_notes list is set only for notes moved and read back.
void move_ticked_notes(VaultWindowState& w, const std::vector<std::string>& notes);
// "Delete them from the notes": removes the moved (and checked) notes from the ordinary notes.
void delete_moved_notes(VaultWindowState& w, VaultAppSide& side);
// The number of ticked notes that are in the list now.
std::size_t ticked_count(const VaultWindowState& w, const std::vector<std::string>& notes);
bool note_ticked(const VaultWindowState& w, const std::string& note);
void set_note_ticked(VaultWindowState& w, const std::string& note, bool ticked);

// Restores the checked backup as it is (the Restore button).
void restore_checked_backup_now(VaultWindowState& w);

// The recovery kit: sent to print on a worker; the answer lands in the notice.
void start_printing_kit(VaultWindowState& w, int64_t now);
void collect_print_answer(VaultWindowState& w);

// Website sign-in's front end.
struct SignInTarget {
  std::string address, host;
  SecretText username, password;
};
std::optional<SignInTarget> sign_in_target_of(const VaultItem& item);
// Level 0 (title), 1 (host), 2 (letters and digits), or none.
std::optional<int> login_match_level(const VaultItem& item, std::string_view lowered, std::string_view letters);
std::vector<ItemId> find_logins_for(const std::vector<VaultItem>& items, std::string_view name);
void sign_in_with_item(VaultWindowState& w, VaultAppSide& side, const ItemId& id);
void sign_in_by_name(VaultWindowState& w, VaultAppSide& side, std::string_view name);
void sign_in_from_chat(VaultWindowState& w, VaultAppSide& side, std::string_view name);
// The list of an open vault searched for the words asked about in the chat ("what's the code for the alarm");
// a locked vault shows that search once it is unlocked. No secret is read or said.
void search_from_chat(VaultWindowState& w, std::string_view words);
// The editor on a new login with its site and title filled ("save my bank login"); a locked vault opens it once
// it is unlocked, within 3 minutes.
void new_login_from_chat(VaultWindowState& w, std::string_view site);
// The sign-in result, the pending chat sign-in and its deadline: run every frame.
void sign_in_step(VaultWindowState& w, VaultAppSide& side, bool window_open);
// What a sign-in outcome shows: card state, card (and status) text, spoken line.
struct SignInShown {
  int state = 3;
  std::string text, line;
};
SignInShown sign_in_outcome_text(uint8_t outcome, bool password_copied);

}  // namespace zeppik::vault

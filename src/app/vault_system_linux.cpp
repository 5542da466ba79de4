/*
 * Implements the vault's desktop services over the platform layer, libsodium and Dear ImGui. Calls
 * that need the platform end in a failure, an empty answer or no action when `platform_` is null.
 * The session's lock state is answered from a cache that a worker refreshes, so a caller may get a
 * slightly old value. Buffers holding a key, clipboard text or a page to print are overwritten
 * with sodium_memzero, which the compiler may not optimise away.
 */
#include "src/app/vault_system_linux.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <sodium.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>
#include <thread>
#include <vector>
#include "platform/secrets.h"
#include "platform/job_runner.h"
#include "src/base/text.h"


namespace zeppik {

using vault::KeychainError;
using vault::SessionState;

LinuxVaultSystem::LinuxVaultSystem(std::shared_ptr<Platform> platform, double session_refresh_seconds)
    : platform_(std::move(platform)), refresh_seconds_(session_refresh_seconds) {}

namespace {

// A missing tool and a missing store look the same to the vault. `none` falls through to Other, as
// callers ask only after something has failed.
KeychainError keychain_error_of(SecretTrouble t) {
  switch (t) {
    case SecretTrouble::no_tool:
    case SecretTrouble::no_store: return KeychainError::NotAvailable;
    case SecretTrouble::cancelled: return KeychainError::Cancelled;
    case SecretTrouble::locked: return KeychainError::AuthFailed;
    case SecretTrouble::none:
    case SecretTrouble::other: break;
  }
  return KeychainError::Other;
}

}  // namespace

// The device key lives in the desktop's Secret Service (the login keyring, which opens with the login session and
// locks with it), as base64 text: secret-tool carries text, on its standard input and output only.
std::variant<vault::Key32, KeychainError> LinuxVaultSystem::read_device_key(const vault::VaultId& v,
                                                                            const vault::SlotId& slot) {
  if (!platform_) return KeychainError::NotAvailable;
  SecretRead r = read_secret_or_lock(*platform_, vault::kDeviceKeyService, vault::device_key_account(v, slot));
  if (r.kind == SecretRead::absent) return KeychainError::NotFound;
  if (r.kind == SecretRead::failed) return keychain_error_of(r.trouble);
  vault::Key32 key;
  // The buffer is larger than a key, so text that decodes to, say, 33 bytes still decodes and is
  // then turned down by the length check.
  unsigned char got[64];
  std::size_t len = 0;
  const std::string_view text = r.text.view();
  // With no characters to ignore and no end pointer, libsodium fails on anything left after the
  // base64, even a newline.
  const bool decoded = sodium_base642bin(got, sizeof got, text.data(), text.size(), nullptr, &len, nullptr,
                                         sodium_base64_VARIANT_ORIGINAL) == 0;
  const bool whole = decoded && len == vault::Key32::size();
  if (whole) std::memcpy(key.data(), got, len);
  // Wiped before either return, so a rejected value doesn't stay in the buffer.
  sodium_memzero(got, sizeof got);
  if (!whole) return KeychainError::NotFound;  // not a key of this program's making
  return key;
}

std::optional<KeychainError> LinuxVaultSystem::store_device_key(const vault::VaultId& v, const vault::SlotId& slot,
                                                                const vault::Key32& secret) {
  if (!platform_) return KeychainError::NotAvailable;
  // 32 bytes encode to 44 characters plus the terminating zero, 45 in all. The base64 variant must
  // stay the one read_device_key decodes with.
  char text[sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(text, sizeof text, secret.data(), secret.size(), sodium_base64_VARIANT_ORIGINAL);
  SecretTrouble t = store_secret(*platform_, vault::kDeviceKeyService, vault::device_key_account(v, slot), text,
                                 vault::kDeviceKeyLabel);
  sodium_memzero(text, sizeof text);
  if (t == SecretTrouble::none) return std::nullopt;
  return keychain_error_of(t);
}

void LinuxVaultSystem::delete_device_key(const vault::VaultId& v, const vault::SlotId& slot) {
  if (platform_) delete_secret(*platform_, vault::kDeviceKeyService, vault::device_key_account(v, slot));
}

// The secret goes on the clipboard marked so that clipboard managers leave it out of their history.
bool LinuxVaultSystem::copy_concealed(std::string_view text) {
  if (!platform_) return false;
  // A writable copy, because the view can't be wiped; it is overwritten whether or not the
  // clipboard took the text.
  std::string z(text);
  bool took = platform_->offer_secret_clipboard(z);
  sodium_memzero(z.data(), z.size());
  return took;
}

std::optional<vault::SecretText> LinuxVaultSystem::clipboard_text() {
  if (!platform_) return std::nullopt;
  auto now = platform_->clipboard_text();
  if (!now) return std::nullopt;
  // Built first, since the next line overwrites the plain string it is made from.
  vault::SecretText t(*now);
  sodium_memzero(now->data(), now->size());
  return t;
}

// Only the secret's own clipboard is emptied: whatever was copied since stays.
void LinuxVaultSystem::clear_clipboard() {
  if (platform_) (void)platform_->withdraw_secret_clipboard();
}

std::optional<SessionState> LinuxVaultSystem::read_session_state_now() const {
  const char* id = std::getenv("XDG_SESSION_ID");
  if (!platform_ || !id || !plausible_session_id(id)) return std::nullopt;
  auto r = platform_->session_lock_state(id);
  if (!r) return std::nullopt;
  SessionState s;
  s.locked = r->locked;
  s.on_console = r->on_console;
  // Neither locked nor on the console is reported as unknown, so an unlocked answer implies that
  // the session is on the console.
  if (!s.locked && !s.on_console) return std::nullopt;
  return s;
}

std::optional<SessionState> LinuxVaultSystem::session_state() {
  auto now = std::chrono::steady_clock::now();
  std::lock_guard<std::mutex> lock(session_->m);
  // `read_at` is when the last read started, not when it answered. With a 2-second interval, a
  // read begun at 10.0 serves until 12.0; a call at 12.0 starts the next one and normally still
  // returns the old answer.
  bool stale = !session_->read_at ||
               std::chrono::duration<double>(now - *session_->read_at).count() >= refresh_seconds_;
  if (stale && !session_->reading) {
    // Keeps a second worker from starting while a slow read is pending, however stale the answer
    // gets.
    session_->reading = true;
    session_->read_at = now;
    // The worker holds the cache by shared pointer and has its own reader, so it never touches
    // `this`, which may be gone when the read ends.
    auto cache = session_;
    LinuxVaultSystem reader(platform_, refresh_seconds_);
    try {
      program_jobs().start([cache, reader]() {
        // The slow read comes before the lock, so callers of session_state don't wait on it. A
        // failed read replaces the last state with none.
        auto s = reader.read_session_state_now();
        std::lock_guard<std::mutex> l(cache->m);
        cache->last = s;
        cache->reading = false;
      });
    } catch (const std::system_error&) {
      session_->reading = false;  // tried again at the next refresh
    }
  }
  return session_->last;
}

std::optional<std::string> LinuxVaultSystem::choose_backup_file(bool save) {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  char date[16] = "";
  if (localtime_r(&t, &local)) std::strftime(date, sizeof date, "%Y-%m-%d", &local);

  if (!platform_) return std::nullopt;
  FileChoice choice;
  choice.save = save;
  if (save) {
    choice.title = vault::kBackupSavePrompt;
    std::string name = vault::backup_default_name(date);
    const char* home = std::getenv("HOME");
    // HOME is used only when absolute: /home/me gives /home/me/ plus the default name, while an
    // unset or relative one gives the bare name.
    choice.suggested_path = home && *home == '/' ? std::string(home) + "/" + name : name;
  } else {
    choice.title = vault::kBackupOpenPrompt;
    choice.filter = "Zeppik vault backups | *.zpk";
  }
  auto r = platform_->choose_file(choice);
  if (!r) {
    if (r.not_available()) chooser_missing_->store(true);  // no chooser here: the window offers its own
    return std::nullopt;  // cancelled or failed
  }
  return *r;
}

// The result is the reason for a failure; none means that lp accepted the page.
std::optional<std::string> LinuxVaultSystem::print_text(std::string_view text) {
  if (!platform_) return std::string("there's no printer here");
  ToolRequest t;
  t.argv = {"lp", "-t", "Zeppik Vault recovery kit"};
  t.stdin_text = std::string(text);
  t.time_limit = std::chrono::seconds(20);
  auto r = platform_->run_tool(t);
  // The request's own copy is wiped before the outcome is looked at, so the early returns below
  // can't skip it.
  if (t.stdin_text) sodium_memzero(t.stdin_text->data(), t.stdin_text->size());
  if (!r) return std::string("the print command lp isn't installed");
  if (r->timed_out) return std::string("the printer didn't answer");
  if (!r->success()) {
    std::string why = std::string(base::trim_ascii(r->err));
    return why.empty() ? std::string("the printer refused the page") : why;
  }
  return std::nullopt;
}

// For measuring intervals: this clock doesn't jump when the system time is changed, unlike
// wall_seconds.
double LinuxVaultSystem::monotonic_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int64_t LinuxVaultSystem::wall_seconds() { return static_cast<int64_t>(std::time(nullptr)); }

void LinuxVaultSystem::forget_text_field_state(uint64_t field_id) {
  // The toolkit keeps the editing state (with its undo copies) of the active text field of the current window.
  if (!ImGui::GetCurrentContext()) return;
  const auto id = static_cast<ImGuiID>(field_id);
  if (ImGui::GetActiveID() == id) ImGui::ClearActiveID();
  // Null unless the toolkit's editing state belongs to this field, so another field's text is left
  // alone.
  ImGuiInputTextState* s = ImGui::GetInputTextState(id);
  if (!s) return;
  if (!s->TextW.empty()) sodium_memzero(s->TextW.Data, static_cast<std::size_t>(s->TextW.size_in_bytes()));
  if (!s->TextA.empty()) sodium_memzero(s->TextA.Data, static_cast<std::size_t>(s->TextA.size_in_bytes()));
  if (!s->InitialTextA.empty())
    sodium_memzero(s->InitialTextA.Data, static_cast<std::size_t>(s->InitialTextA.size_in_bytes()));
  sodium_memzero(&s->Stb, sizeof s->Stb);
  // This frees the buffers, so the overwriting has to come before it. The zero ID makes later
  // lookups for the field miss this state.
  s->ClearFreeMemory();
  s->CurLenW = s->CurLenA = 0;
  s->ID = 0;
}

}  // namespace zeppik

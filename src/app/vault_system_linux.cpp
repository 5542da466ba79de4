#include "src/app/vault_system_linux.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <sodium.h>

#include <cstdlib>
#include <ctime>
#include <system_error>
#include <thread>
#include <vector>
#include "platform/job_runner.h"
#include "src/base/text.h"


namespace zeppik {

using vault::KeychainError;
using vault::SessionState;

LinuxVaultSystem::LinuxVaultSystem(std::shared_ptr<Platform> platform, double session_refresh_seconds)
    : platform_(std::move(platform)), refresh_seconds_(session_refresh_seconds) {}

std::variant<vault::Key32, KeychainError> LinuxVaultSystem::read_device_key(const vault::VaultId&,
                                                                            const vault::SlotId&) {
  return KeychainError::NotAvailable;
}

std::optional<KeychainError> LinuxVaultSystem::store_device_key(const vault::VaultId&, const vault::SlotId&,
                                                                const vault::Key32&) {
  return KeychainError::NotAvailable;
}

// The desktop cannot mark the text for clipboard managers, so "concealed" here means only that the copy is
// cleared again.
bool LinuxVaultSystem::copy_concealed(std::string_view text) {
  if (!platform_) return false;
  std::string z(text);
  bool took = platform_->set_clipboard_text(z);
  sodium_memzero(z.data(), z.size());
  return took;
}

std::optional<vault::SecretText> LinuxVaultSystem::clipboard_text() {
  if (!platform_) return std::nullopt;
  auto now = platform_->clipboard_text();
  if (!now) return std::nullopt;
  vault::SecretText t(*now);
  sodium_memzero(now->data(), now->size());
  return t;
}

void LinuxVaultSystem::clear_clipboard() {
  if (platform_) (void)platform_->set_clipboard_text("");
}

std::optional<SessionState> LinuxVaultSystem::read_session_state_now() const {
  const char* id = std::getenv("XDG_SESSION_ID");
  if (!platform_ || !id || !plausible_session_id(id)) return std::nullopt;
  auto r = platform_->session_lock_state(id);
  if (!r) return std::nullopt;
  SessionState s;
  s.locked = r->locked;
  s.on_console = r->on_console;
  if (!s.locked && !s.on_console) return std::nullopt;
  return s;
}

std::optional<SessionState> LinuxVaultSystem::session_state() {
  auto now = std::chrono::steady_clock::now();
  std::lock_guard<std::mutex> lock(session_->m);
  bool stale = !session_->read_at ||
               std::chrono::duration<double>(now - *session_->read_at).count() >= refresh_seconds_;
  if (stale && !session_->reading) {
    session_->reading = true;
    session_->read_at = now;
    auto cache = session_;
    LinuxVaultSystem reader(platform_, refresh_seconds_);
    try {
      program_jobs().start([cache, reader]() {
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

std::optional<std::string> LinuxVaultSystem::print_text(std::string_view text) {
  if (!platform_) return std::string("there's no printer here");
  ToolRequest t;
  t.argv = {"lp", "-t", "Zeppik Vault recovery kit"};
  t.stdin_text = std::string(text);
  t.time_limit = std::chrono::seconds(20);
  auto r = platform_->run_tool(t);
  if (t.stdin_text) sodium_memzero(t.stdin_text->data(), t.stdin_text->size());
  if (!r) return std::string("the print command lp isn't installed");
  if (r->timed_out) return std::string("the printer didn't answer");
  if (!r->success()) {
    std::string why = std::string(base::trim_ascii(r->err));
    return why.empty() ? std::string("the printer refused the page") : why;
  }
  return std::nullopt;
}

double LinuxVaultSystem::monotonic_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int64_t LinuxVaultSystem::wall_seconds() { return static_cast<int64_t>(std::time(nullptr)); }

void LinuxVaultSystem::forget_text_field_state(uint64_t field_id) {
  // The toolkit keeps the editing state (with its undo copies) of the active text field of the current window.
  if (!ImGui::GetCurrentContext()) return;
  const auto id = static_cast<ImGuiID>(field_id);
  if (ImGui::GetActiveID() == id) ImGui::ClearActiveID();
  ImGuiInputTextState* s = ImGui::GetInputTextState(id);
  if (!s) return;
  if (!s->TextW.empty()) sodium_memzero(s->TextW.Data, static_cast<std::size_t>(s->TextW.size_in_bytes()));
  if (!s->TextA.empty()) sodium_memzero(s->TextA.Data, static_cast<std::size_t>(s->TextA.size_in_bytes()));
  if (!s->InitialTextA.empty())
    sodium_memzero(s->InitialTextA.Data, static_cast<std::size_t>(s->InitialTextA.size_in_bytes()));
  sodium_memzero(&s->Stb, sizeof s->Stb);
  s->ClearFreeMemory();
  s->CurLenW = s->CurLenA = 0;
  s->ID = 0;
}

}  // namespace zeppik

#include "src/app/vault_system_linux.h"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <sodium.h>

#include <cstdlib>
#include <ctime>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/process.h"

namespace zeppik {

using vault::KeychainError;
using vault::SessionState;

bool plausible_session_id(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

LinuxVaultSystem::LinuxVaultSystem(void* root_window, VaultTools tools)
    : root_window_(root_window), tools_(std::move(tools)) {}

std::variant<vault::Key32, KeychainError> LinuxVaultSystem::read_device_key(const vault::VaultId&,
                                                                            const vault::SlotId&) {
  return KeychainError::NotAvailable;
}

std::optional<KeychainError> LinuxVaultSystem::store_device_key(const vault::VaultId&, const vault::SlotId&,
                                                                const vault::Key32&) {
  return KeychainError::NotAvailable;
}

// The windowing library copies the text and serves it to other programs while it owns the selection. It has no way
// to mark the text for clipboard managers, so "concealed" here means only that the copy is cleared again.
bool LinuxVaultSystem::copy_concealed(std::string_view text) {
  if (!root_window_) return false;  // the windowing library is not running
  std::string z(text);
  glfwSetClipboardString(static_cast<GLFWwindow*>(root_window_), z.c_str());
  sodium_memzero(z.data(), z.size());
  const char* now = glfwGetClipboardString(static_cast<GLFWwindow*>(root_window_));
  return now && std::string_view(now) == text;
}

std::optional<vault::SecretText> LinuxVaultSystem::clipboard_text() {
  if (!root_window_) return std::nullopt;
  const char* now = glfwGetClipboardString(static_cast<GLFWwindow*>(root_window_));
  if (!now || !*now) return std::nullopt;
  return vault::SecretText(std::string_view(now));
}

void LinuxVaultSystem::clear_clipboard() {
  if (!root_window_) return;
  glfwSetClipboardString(static_cast<GLFWwindow*>(root_window_), "");
}

std::optional<SessionState> LinuxVaultSystem::read_session_state_now() const {
  const char* id = std::getenv("XDG_SESSION_ID");
  if (!id || !plausible_session_id(id)) return std::nullopt;
  RunOptions o;
  o.timeout = tools_.session_timeout;
  o.err = Stream::discard;
  auto r = run_process({tools_.loginctl, "show-session", id, "-p", "LockedHint", "-p", "Active"}, o);
  if (!r.ok() || !r.value().success()) return std::nullopt;
  SessionState s = vault::session_state_from_loginctl(r.value().out);
  if (!s.locked && !s.on_console) return std::nullopt;
  return s;
}

std::optional<SessionState> LinuxVaultSystem::session_state() {
  auto now = std::chrono::steady_clock::now();
  std::lock_guard<std::mutex> lock(session_->m);
  bool stale = !session_->read_at ||
               std::chrono::duration<double>(now - *session_->read_at).count() >= tools_.session_refresh_seconds;
  if (stale && !session_->reading) {
    session_->reading = true;
    session_->read_at = now;
    auto cache = session_;
    LinuxVaultSystem reader(nullptr, tools_);
    try {
      std::thread([cache, reader]() {
        auto s = reader.read_session_state_now();
        std::lock_guard<std::mutex> l(cache->m);
        cache->last = s;
        cache->reading = false;
      }).detach();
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

  std::vector<std::string> argv{tools_.zenity, "--file-selection"};
  if (save) {
    argv.push_back("--save");
    argv.push_back("--confirm-overwrite");
    argv.push_back(std::string("--title=") + vault::kBackupSavePrompt);
    std::string name = vault::backup_default_name(date);
    const char* home = std::getenv("HOME");
    argv.push_back("--filename=" + (home && *home == '/' ? std::string(home) + "/" + name : name));
  } else {
    argv.push_back(std::string("--title=") + vault::kBackupOpenPrompt);
    argv.push_back("--file-filter=Zeppik vault backups | *.zpk");
  }
  RunOptions o;
  o.timeout = tools_.chooser_timeout;
  o.err = Stream::discard;
  auto r = run_process(argv, o);
  if (!r.ok() || !r.value().success()) return std::nullopt;  // cancelled, failed or no chooser here
  std::string path = r.value().out;
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  if (path.empty() || path.find('\n') != std::string::npos) return std::nullopt;
  return path;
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

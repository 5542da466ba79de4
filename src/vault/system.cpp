/*
 * Turns loginctl's answer into the vault's own session flags through the platform layer's parser,
 * and builds the dated file name proposed for a backup.
 */
#include "src/vault/system.h"

#include "platform/system_answers.h"

namespace zeppik::vault {

SessionState session_state_from_loginctl(std::string_view out) {
  const SessionLock lock = session_lock_from_loginctl(out);
  SessionState s;
  s.locked = lock.locked;
  s.on_console = lock.on_console;
  return s;
}

std::string backup_default_name(std::string_view local_date) {
  return "Zeppik Vault Backup " + std::string(local_date) + ".zpk";
}

}  // namespace zeppik::vault

#pragma once
// The desktop's secret store (the Secret Service, through secret-tool): items addressed by a service and an
// account, labelled "Zeppik". The secret travels on standard input and output only, never as an argument.
// Each call runs the tool on the calling thread with a time limit: call it from a worker.
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace zeppik {

// A secret's text, wiped from memory when it goes.
class SecretText {
 public:
  SecretText() = default;
  explicit SecretText(std::string s) : s_(std::move(s)) {}
  SecretText(SecretText&& o) noexcept : s_(std::move(o.s_)) { o.wipe(); }
  SecretText& operator=(SecretText&& o) noexcept;
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;
  ~SecretText() { wipe(); }
  std::string_view view() const { return s_; }
  bool empty() const { return s_.empty(); }

 private:
  void wipe();
  std::string s_;
};

// Wipes a string's bytes (its whole capacity) and empties it.
void wipe_string(std::string& s);

// Why the secret store could not be used.
enum class SecretTrouble {
  none,
  no_tool,    // secret-tool is not installed
  no_store,   // no Secret Service answers on the session bus (no keyring daemon, no session bus, no collection)
  locked,     // the item is in a keyring that is locked (it opens with the login session)
  cancelled,  // the user dismissed the keyring's prompt
  other,      // anything else: a refusal, a signal, a time-out
};

// The tool's complaint on standard error, read as a trouble.
SecretTrouble secret_trouble_of(std::string_view complaint);

struct SecretRead {
  enum Kind { found, absent, failed } kind = failed;
  SecretText text;  // found: the secret, trimmed of white space at both ends
  SecretTrouble trouble = SecretTrouble::none;  // failed: why
};

// found: the tool printed a secret that is not blank; absent: it found no item (status 1 with nothing on standard
// error) or a blank one; failed: anything else (no tool, no store, a signal, a time-out).
SecretRead read_secret(Platform& platform, std::string_view service, std::string_view account);

// As read_secret, and an item that the tool could not read because its keyring is locked is told apart from no
// item at all (asked with `secret-tool search`): failed with the trouble `locked`.
SecretRead read_secret_or_lock(Platform& platform, std::string_view service, std::string_view account);

// Stores the value and reads it back: true only when the item now holds exactly the value. Refused (false, no
// tool started) when the service or account is empty, starts with '-' or holds a control character, or the value
// is empty or holds a line break or a NUL.
bool write_secret(Platform& platform, std::string_view service, std::string_view account, std::string_view value);
// The same with the item's label, answering why it failed (none when the item now holds the value; `other` when the
// request was refused as above).
SecretTrouble store_secret(Platform& platform, std::string_view service, std::string_view account,
                           std::string_view value, std::string_view label);

// The item exists and is not blank.
bool has_secret(Platform& platform, std::string_view service, std::string_view account);

// Removes the item; a missing item is not an error, and nothing is reported.
void delete_secret(Platform& platform, std::string_view service, std::string_view account);

}  // namespace zeppik

/*
 * Runs secret-tool to look up, store, search for and clear one item, and turns its exit status and
 * standard error into a SecretRead or a SecretTrouble. Attributes are checked before a command is
 * built from them, so a refused request starts no tool. store_secret, has_secret and
 * read_secret_or_lock all go through read_secret, and a store counts as done only after that read
 * agrees. Nothing is kept between calls.
 */
#include "platform/secrets.h"

#include <string.h>

#include <algorithm>

namespace zeppik {

namespace {

// The limit is for one run of the tool: store_secret and read_secret_or_lock may run it twice, so
// they may wait about 20 seconds in all.
constexpr auto kSecretToolLimit = std::chrono::milliseconds(10000);

// A leading '-' is refused because the tool could take the word for an option. The cast to
// unsigned char lets UTF-8 bytes from 0x80 up pass; as a signed char they would be negative and
// fall below 0x20.
bool usable_attribute(std::string_view s) {
  if (s.empty() || s.front() == '-') return false;
  return std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// The length 3 keeps the NUL in the searched set; built from the bare literal, the view would end
// before it.
bool usable_value(std::string_view v) {
  return !v.empty() && v.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos;
}

std::vector<std::string> attributes(std::string_view service, std::string_view account) {
  return {"service", std::string(service), "account", std::string(account)};
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

SecretTrouble trouble_of_run(const Result<ProcessOutput>& r) {
  if (!r) return SecretTrouble::no_tool;
  if (r->timed_out || r->term_signal != 0) return SecretTrouble::other;
  return secret_trouble_of(r->err);
}

}  // namespace

// The first match wins, so a text with both 'locked' and 'dismissed' gives locked; an empty text
// gives other.
SecretTrouble secret_trouble_of(std::string_view e) {
  // libsecret's and D-Bus's own words, as secret-tool passes them on.
  if (contains(e, "locked")) return SecretTrouble::locked;
  if (contains(e, "ancelled") || contains(e, "ismissed")) return SecretTrouble::cancelled;
  if (contains(e, "Could not connect") || contains(e, "autolaunch") || contains(e, "was not provided") ||
      contains(e, "ServiceUnknown") || contains(e, "Object does not exist") || contains(e, "No such interface"))
    return SecretTrouble::no_store;
  return SecretTrouble::other;
}

void wipe_string(std::string& s) {
  if (s.capacity() > 0) explicit_bzero(s.data(), s.capacity());
  s.clear();
}

SecretText& SecretText::operator=(SecretText&& o) noexcept {
  if (this != &o) {
    // The old text goes first, as the string's move could release its buffer unwiped.
    wipe();
    s_ = std::move(o.s_);
    // A short string is copied by a move, so its bytes could still sit inside o.
    o.wipe();
  }
  return *this;
}

void SecretText::wipe() { wipe_string(s_); }

SecretRead read_secret(Platform& platform, std::string_view service, std::string_view account) {
  SecretRead out;
  // A refusal leaves the defaults, failed with no trouble, which read_secret_or_lock turns into
  // other.
  if (!usable_attribute(service) || !usable_attribute(account)) return out;
  ToolRequest t;
  t.argv = {"secret-tool", "lookup"};
  for (auto& a : attributes(service, account)) t.argv.push_back(std::move(a));
  t.time_limit = kSecretToolLimit;
  auto r = platform.run_tool(t);
  if (!r) {
    out.trouble = SecretTrouble::no_tool;
    return out;
  }
  ProcessOutput& p = *r;
  if (p.success()) {
    // For ' key\n', b stops at 1 and e at 4, so the three characters from 1 are kept.
    std::size_t b = 0, e = p.out.size();
    while (b < e && is_space(p.out[b])) ++b;
    while (e > b && is_space(p.out[e - 1])) --e;
    if (e > b) {
      out.kind = SecretRead::found;
      out.text = SecretText(p.out.substr(b, e - b));
    } else {
      out.kind = SecretRead::absent;
    }
  } else if (!p.timed_out && p.term_signal == 0 && p.exit_code == 1 && p.err.empty()) {
    out.kind = SecretRead::absent;
  } else {
    out.trouble = trouble_of_run(r);
  }
  wipe_string(p.out);
  return out;
}

SecretRead read_secret_or_lock(Platform& platform, std::string_view service, std::string_view account) {
  SecretRead out = read_secret(platform, service, account);
  if (out.kind == SecretRead::failed && out.trouble == SecretTrouble::none) out.trouble = SecretTrouble::other;
  if (out.kind != SecretRead::absent) return out;
  // A locked keyring's item is not handed out and looks like none; the search lists it without its secret.
  ToolRequest t;
  t.argv = {"secret-tool", "search"};
  for (auto& a : attributes(service, account)) t.argv.push_back(std::move(a));
  t.time_limit = kSecretToolLimit;
  auto r = platform.run_tool(t);
  if (r) {
    wipe_string(r->out);
    // Only a complaint about a lock changes the answer; a search that fails otherwise leaves it
    // absent.
    if (secret_trouble_of(r->err) == SecretTrouble::locked) {
      out.kind = SecretRead::failed;
      out.trouble = SecretTrouble::locked;
    }
  }
  return out;
}

bool write_secret(Platform& platform, std::string_view service, std::string_view account, std::string_view value) {
  return store_secret(platform, service, account, value, "Zeppik") == SecretTrouble::none;
}

SecretTrouble store_secret(Platform& platform, std::string_view service, std::string_view account,
                           std::string_view value, std::string_view label) {
  if (!usable_attribute(service) || !usable_attribute(account) || !usable_value(value) || !usable_attribute(label))
    return SecretTrouble::other;
  ToolRequest t;
  t.argv = {"secret-tool", "store", "--label=" + std::string(label)};
  for (auto& a : attributes(service, account)) t.argv.push_back(std::move(a));
  t.stdin_text = std::string(value);
  t.time_limit = kSecretToolLimit;
  auto r = platform.run_tool(t);
  // Wiped before the result is looked at, so that the failure returns below do not leave it in the
  // request.
  wipe_string(*t.stdin_text);
  if (!r || !r->success()) {
    SecretTrouble why = trouble_of_run(r);
    return why == SecretTrouble::none ? SecretTrouble::other : why;
  }
  SecretRead back = read_secret(platform, service, account);
  if (back.kind == SecretRead::found && back.text.view() == value) return SecretTrouble::none;
  // An absent item or a different value carries no trouble of its own and becomes other.
  return back.trouble == SecretTrouble::none ? SecretTrouble::other : back.trouble;
}

// False also covers a failed read, so it does not prove that the item is missing.
bool has_secret(Platform& platform, std::string_view service, std::string_view account) {
  return read_secret(platform, service, account).kind == SecretRead::found;
}

void delete_secret(Platform& platform, std::string_view service, std::string_view account) {
  if (!usable_attribute(service) || !usable_attribute(account)) return;
  ToolRequest t;
  t.argv = {"secret-tool", "clear"};
  for (auto& a : attributes(service, account)) t.argv.push_back(std::move(a));
  t.time_limit = kSecretToolLimit;
  t.capture_out = false;
  t.capture_err = false;
  (void)platform.run_tool(t);
}

}  // namespace zeppik

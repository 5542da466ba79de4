#include "platform/secrets.h"

#include <string.h>

#include <algorithm>

namespace zeppik {

namespace {

constexpr auto kSecretToolLimit = std::chrono::milliseconds(10000);

bool usable_attribute(std::string_view s) {
  if (s.empty() || s.front() == '-') return false;
  return std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

bool usable_value(std::string_view v) {
  return !v.empty() && v.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos;
}

std::vector<std::string> attributes(std::string_view service, std::string_view account) {
  return {"service", std::string(service), "account", std::string(account)};
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

void wipe_string(std::string& s) {
  if (s.capacity() > 0) explicit_bzero(s.data(), s.capacity());
  s.clear();
}

SecretText& SecretText::operator=(SecretText&& o) noexcept {
  if (this != &o) {
    wipe();
    s_ = std::move(o.s_);
    o.wipe();
  }
  return *this;
}

void SecretText::wipe() { wipe_string(s_); }

SecretRead read_secret(Platform& platform, std::string_view service, std::string_view account) {
  SecretRead out;
  if (!usable_attribute(service) || !usable_attribute(account)) return out;
  ToolRequest t;
  t.argv = {"secret-tool", "lookup"};
  for (auto& a : attributes(service, account)) t.argv.push_back(std::move(a));
  t.time_limit = kSecretToolLimit;
  auto r = platform.run_tool(t);
  if (!r) return out;
  ProcessOutput& p = *r;
  if (p.success()) {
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
  }
  wipe_string(p.out);
  return out;
}

bool write_secret(Platform& platform, std::string_view service, std::string_view account, std::string_view value) {
  if (!usable_attribute(service) || !usable_attribute(account) || !usable_value(value)) return false;
  ToolRequest t;
  t.argv = {"secret-tool", "store", "--label=Zeppik"};
  for (auto& a : attributes(service, account)) t.argv.push_back(std::move(a));
  t.stdin_text = std::string(value);
  t.time_limit = kSecretToolLimit;
  auto r = platform.run_tool(t);
  wipe_string(*t.stdin_text);
  if (!r || !r->success()) return false;
  SecretRead back = read_secret(platform, service, account);
  return back.kind == SecretRead::found && back.text.view() == value;
}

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

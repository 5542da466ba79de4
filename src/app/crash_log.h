#pragma once
// The crash hook: one dated entry in crash.log for every fatal fault, then the report that was installed before.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "src/app/crash_log_ops.h"

namespace zeppik {

inline constexpr std::size_t kCrashLogLimit = 100000;  // a longer log is cut before the next entry
inline constexpr std::size_t kCrashLogKeep = 50000;    // to what follows the first line break in this tail

// Streaming UTF-8 check (strict: no overlong forms, no surrogates, nothing past U+10FFFF).
class Utf8Validator {
 public:
  void feed(const unsigned char* p, std::size_t n);
  // True when everything fed so far is valid and no sequence is left open.
  bool finish() const { return ok_ && need_ == 0; }
  bool ok() const { return ok_; }

 private:
  int need_ = 0;
  unsigned char lo_ = 0x80, hi_ = 0xBF;
  bool ok_ = true;
};

// What of an existing log is kept before a new entry is appended: the whole text up to the limit;
// past it, what follows the first line break within its last 50,000 bytes (nothing when there is none).
std::string_view crash_log_kept_part(std::string_view text);

// The first line of an entry, without its line break:
// "--- {time} · Zeppik 1.0.110 · {system} · {arch} ---".
std::string crash_entry_header(std::string_view time, std::string_view system, std::string_view arch);

// The folder of crash.log: $XDG_STATE_HOME/Zeppik, else ~/.local/state/Zeppik; empty when neither is known.
std::string crash_log_folder();

// Installs the crash hook: handlers for SIGSEGV, SIGABRT, SIGBUS, SIGFPE and SIGILL on an alternate stack,
// and a terminate handler. Each writes one entry into crash.log in the given folder (empty: none), then
// hands the fault to the hook that was installed before. Call once, early, on the main thread.
void install_crash_hook(const std::string& log_folder);

// Writes one entry with the given fault report (one or more lines) and the current stack into
// {folder}/crash.log, creating the folder when missing. Uses only system calls and fixed buffers, so it
// is safe inside a signal handler. Failures are ignored.
void write_crash_entry(const char* folder, const char* report);
// The same entry for an exit that is no fault (the display went away, the last save failed): the report alone,
// without a stack.
void write_exit_entry(const char* folder, const char* report);

}  // namespace zeppik

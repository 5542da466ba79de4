/*
 * Adds an entry to crash.log when the program ends by a fatal signal, std::terminate or
 * fatal_error, then lets it die as it would have. install_crash_hook comes first: it fills the
 * globals for folder, system, load address and time offset that the handlers later read. The three
 * routes share one flag, so the first to arrive writes the entry and the abort that follows adds
 * no second one. A small, valid log is appended to; otherwise a new one is built in a temporary
 * file and renamed over it. The signal route uses fixed buffers, since the heap may be locked or
 * damaged by then.
 */
#include "src/app/crash_log.h"

#include "src/base/dates.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>

namespace zeppik {

// ---- pure helpers ----

void Utf8Validator::feed(const unsigned char* p, std::size_t n) {
  // The state lives in the object, so a character split between two feeds is still checked as one.
  // need_ counts the continuation bytes still due, and lo_ and hi_ bound the next one. After a
  // failure, later feeds do nothing.
  for (std::size_t i = 0; i < n && ok_; ++i) {
    unsigned char c = p[i];
    if (need_ > 0) {
      if (c < lo_ || c > hi_) {
        ok_ = false;
        return;
      }
      // Only the first continuation byte can have a narrower range; the rest take 80 to BF.
      lo_ = 0x80;
      hi_ = 0xBF;
      --need_;
      continue;
    }
    if (c < 0x80) continue;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) {
      need_ = 1;
    } else if (c == 0xE0) {
      // A second byte below A0 would be an overlong form of a shorter sequence; the 90 after F0 is
      // there for the same reason.
      need_ = 2, lo_ = 0xA0;
    } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
      need_ = 2;
    } else if (c == 0xED) {
      // Stopping at 9F keeps out the surrogates, U+D800 to U+DFFF.
      need_ = 2, hi_ = 0x9F;
    } else if (c == 0xF0) {
      need_ = 3, lo_ = 0x90;
    } else if (c >= 0xF1 && c <= 0xF3) {
      need_ = 3;
    } else if (c == 0xF4) {
      // Stopping at 8F keeps the value within U+10FFFF, the last code point.
      need_ = 3, hi_ = 0x8F;
    } else {
      ok_ = false;
    }
  }
}

std::string_view crash_log_kept_part(std::string_view text) {
  if (text.size() <= kCrashLogLimit) return text;
  // A line break is never part of a longer UTF-8 sequence, so the first one at or after the cut is also
  // the first one after the first character boundary there.
  std::size_t from = text.size() - kCrashLogKeep;
  std::size_t nl = text.find('\n', from);
  // With no line break in the tail, or only one at its very end, no whole line is left to keep.
  if (nl == std::string_view::npos || nl + 1 >= text.size()) return {};
  return text.substr(nl + 1);
}

// write_entry builds the same line in its fixed buffer, so a change to the wording or the version
// has to be made in both.
std::string crash_entry_header(std::string_view time, std::string_view system, std::string_view arch) {
  std::string s = "--- ";
  s += time;
  s += " \xC2\xB7 Zeppik 1.0.110 \xC2\xB7 ";
  s += system;
  s += " \xC2\xB7 ";
  s += arch;
  s += " ---";
  return s;
}

std::string crash_log_folder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // A relative path here is passed over and HOME is tried instead. With neither usable the result
  // is empty, and write_entry writes nothing for an empty folder.
  if (state && state[0] == '/') return std::string(state) + "/Zeppik";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/state/Zeppik";
  return {};
}

// ---- the hook: fixed buffers only ----

namespace {

char g_folder[4096];
char g_system[65] = "Linux";
char g_arch[65] = "x86_64";
uintptr_t g_load_address = 0;
long g_utc_offset = 0;  // seconds east of UTC, read at install time
// Set by whichever route comes first; a later one, also from another thread, sees true and skips
// the entry.
std::atomic<bool> g_entry_written{false};
std::terminate_handler g_previous_terminate = nullptr;

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// Holds the earlier actions in the order of kSignals, so one index serves both arrays.
struct sigaction g_previous[sizeof(kSignals) / sizeof(kSignals[0])];
// After a stack overflow the ordinary stack has no room left for a handler, so the signal handler
// runs on this one.
alignas(16) unsigned char g_alt_stack[1 << 16];

// A small text builder over a fixed buffer.
struct Buf {
  char* p;
  std::size_t cap, len = 0;
  // One byte stays reserved for the terminator, so text that does not fit is cut and the buffer
  // remains a valid C string.
  void put(const char* s) {
    while (*s && len + 1 < cap) p[len++] = *s++;
    p[len] = '\0';
  }
  void put(const char* s, std::size_t n) {
    for (std::size_t i = 0; i < n && len + 1 < cap; ++i) p[len++] = s[i];
    p[len] = '\0';
  }
  void hex(uintptr_t v) {
    char t[2 + 2 * sizeof(v) + 1];
    int n = 0;
    // Digits come out lowest first and are put in reverse; the do loop runs once for zero, giving
    // 0x0.
    do {
      t[n++] = "0123456789abcdef"[v & 15];
      v >>= 4;
    } while (v);
    put("0x");
    while (n) {
      char c[2] = {t[--n], 0};
      put(c);
    }
  }
  void dec(long v, int width = 0) {
    char t[24];
    int n = 0;
    bool neg = v < 0;
    // Negating as unsigned also works for the lowest long, whose positive value does not fit in a
    // long. The width counts digits only: 7 at width 2 gives 07, and -5 gives -05.
    unsigned long u = neg ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    do {
      t[n++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u);
    while (n < width) t[n++] = '0';
    if (neg) put("-");
    while (n) {
      char c[2] = {t[--n], 0};
      put(c);
    }
  }
};

void write_all(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    // One write may take only part of the bytes, so the loop goes on from where it stopped. An
    // interrupted write is tried again; any other error ends it quietly.
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

// Local time "%Y-%m-%d %H:%M:%S" from the offset read at start (no locks, no allocation).
void format_time(Buf& b) {
  long t = static_cast<long>(::time(nullptr)) + g_utc_offset;
  // Rounds down before 1970 as well: for t = -1 this gives day -1, and the next line gives second
  // 86399, which is 23:59:59.
  long days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
  long secs = t - days * 86400;
  // Plain arithmetic, safe inside the crash handler.
  const base::CivilDay date = base::civil_from_days(days);
  b.dec(date.year, 4);
  b.put("-");
  b.dec(static_cast<long>(date.month), 2);
  b.put("-");
  b.dec(static_cast<long>(date.day), 2);
  b.put(" ");
  b.dec(secs / 3600, 2);
  b.put(":");
  b.dec(secs / 60 % 60, 2);
  b.put(":");
  b.dec(secs % 60, 2);
}

void make_folders(const char* folder) {
  char path[sizeof(g_folder)];
  std::size_t n = std::strlen(folder);
  if (n == 0 || n >= sizeof(path)) return;
  std::memcpy(path, folder, n + 1);
  // Cuts the path at each slash in turn, so "/a/b" makes "/a" and then "/a/b"; n is included so
  // that the terminator ends the last part. A folder that already exists just makes mkdir fail,
  // which is ignored.
  for (std::size_t i = 1; i <= n; ++i) {
    if (path[i] == '/' || path[i] == '\0') {
      char c = path[i];
      path[i] = '\0';
      ::mkdir(path, 0700);  // the log folder and the folders made for it are the owner's alone
      path[i] = c;
    }
  }
  ::chmod(folder, 0700);  // also when an older version made it open to others
}

// Static because of their size: this buffer alone is as large as the whole alternate stack.
char g_read[1 << 16];
char g_tail[kCrashLogKeep + 1];
char g_entry[16384];

// How much of the existing log stays: 0 none, 1 all, 2 the tail now in g_tail (from *tail_off, *tail_len bytes).
int inspect_existing(int fd, std::size_t* tail_off, std::size_t* tail_len) {
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size <= 0) return 0;
  Utf8Validator v;
  for (;;) {
    ssize_t r = ::read(fd, g_read, sizeof(g_read));
    if (r < 0) {
      if (errno == EINTR) continue;
      return 0;
    }
    if (r == 0) break;
    v.feed(reinterpret_cast<unsigned char*>(g_read), static_cast<std::size_t>(r));
    // One invalid byte gives up the whole old log, and the new file starts with this entry.
    if (!v.ok()) return 0;
  }
  if (!v.finish()) return 0;
  auto size = static_cast<std::size_t>(st.st_size);
  if (size <= kCrashLogLimit) return 1;
  std::size_t got = 0;
  while (got < kCrashLogKeep) {
    // The validation loop left the file position at the end, so the tail is read by explicit
    // offset, repeating after short reads.
    ssize_t r = ::pread(fd, g_tail + got, kCrashLogKeep - got, static_cast<off_t>(size - kCrashLogKeep + got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  // The same cut as crash_log_kept_part, on the tail read from the file.
  std::string_view tail(g_tail, got);
  std::size_t nl = tail.find('\n');
  if (nl == std::string_view::npos || nl + 1 >= tail.size()) {
    *tail_len = 0;
  } else {
    *tail_off = nl + 1;
    *tail_len = tail.size() - nl - 1;
  }
  return 2;
}

}  // namespace

namespace {
void write_entry(const char* folder, const char* report, bool with_stack);
}  // namespace

// A crash entry carries the load address and the stack; an exit entry has only the header and the
// report.
void write_crash_entry(const char* folder, const char* report) { write_entry(folder, report, true); }
void write_exit_entry(const char* folder, const char* report) { write_entry(folder, report, false); }

namespace {
void write_entry(const char* folder, const char* report, bool with_stack) {
  if (!folder || folder[0] == '\0') return;
  make_folders(folder);

  char path[sizeof(g_folder) + 32];
  char tmp[sizeof(g_folder) + 32];
  Buf pb{path, sizeof(path)};
  pb.put(folder);
  pb.put("/crash.log");
  Buf tb{tmp, sizeof(tmp)};
  tb.put(folder);
  tb.put("/crash.log.tmp");

  void* addrs[64];
  int n = with_stack ? ::backtrace(addrs, 64) : 0;
  if (n < 0) n = 0;

  Buf e{g_entry, sizeof(g_entry)};
  char time_text[32];
  Buf tt{time_text, sizeof(time_text)};
  format_time(tt);
  e.put("--- ");
  e.put(time_text);
  e.put(" \xC2\xB7 Zeppik 1.0.110 \xC2\xB7 ");
  e.put(g_system);
  e.put(" \xC2\xB7 ");
  e.put(g_arch);
  e.put(" ---\n");
  e.put(report);
  // Makes sure that what follows, even the next entry's header, starts on a line of its own.
  if (e.len == 0 || g_entry[e.len - 1] != '\n') e.put("\n");
  if (with_stack) {
    // Stack addresses change with where the image is loaded; subtracting this gives the offset
    // within it, so 0x5500 loaded at 0x5000 is 0x500.
    e.put("load address: ");
    e.hex(g_load_address);
    e.put("\naddresses:");
    for (int i = 0; i < n; ++i) {
      e.put(" ");
      e.hex(reinterpret_cast<uintptr_t>(addrs[i]));
    }
    e.put("\n");
  }

  int in = ::open(path, O_RDONLY | O_CLOEXEC);
  std::size_t tail_off = 0, tail_len = 0;
  int keep = inspect_existing(in, &tail_off, &tail_len);
  if (in >= 0) ::close(in);

  int out;
  // Appending leaves the old text untouched. In the other cases the old log stays in place until
  // the temporary file is complete and the rename below replaces it in one step.
  if (keep == 1) {
    out = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  } else {
    out = ::open(tmp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  }
  if (out < 0) return;
  ::fchmod(out, 0600);
  if (keep == 2 && tail_len > 0) write_all(out, g_tail + tail_off, tail_len);
  write_all(out, g_entry, e.len);
  // The resolved backtrace, one frame a line.
  if (n > 0) ::backtrace_symbols_fd(addrs, n, out);
  ::fsync(out);
  ::close(out);
  if (keep != 1) ::rename(tmp, path);
}
}  // namespace

namespace {

const char* signal_name(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV (segmentation fault)";
    case SIGABRT: return "SIGABRT (aborted)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic fault)";
    case SIGILL: return "SIGILL (illegal instruction)";
    default: return "fatal signal";
  }
}

char g_report[1024];

// The faulting instruction from the signal's machine context; 0 where it is not known.
uintptr_t fault_instruction(void* uctx) {
  if (!uctx) return 0;
  auto* uc = static_cast<ucontext_t*>(uctx);
#if defined(__x86_64__)
  return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return static_cast<uintptr_t>(uc->uc_mcontext.pc);
#else
  (void)uc;
  return 0;
#endif
}

void on_fatal_signal(int sig, siginfo_t* info, void* uctx) {
  // A second fault, even one raised while the entry is being written, skips straight to the
  // handing-on below.
  if (!g_entry_written.exchange(true)) {
    Buf r{g_report, sizeof(g_report)};
    r.put("Zeppik stopped on signal ");
    r.put(signal_name(sig));
    if (info) {
      // A code of zero or less means that a process sent the signal, with kill or raise for
      // instance, so there is a sender to name and no faulting address.
      if (info->si_code <= 0) {
        r.put(", sent by process ");
        r.dec(static_cast<long>(info->si_pid));
      } else if (sig != SIGABRT) {
        r.put(" at address ");
        r.hex(reinterpret_cast<uintptr_t>(info->si_addr));
        uintptr_t ip = fault_instruction(uctx);
        if (ip) {
          r.put(", instruction ");
          r.hex(ip);
          // Instruction 0x401234 with the image at 0x400000 gives offset 0x1234.
          if (ip >= g_load_address) {
            r.put(" (image offset ");
            r.hex(ip - g_load_address);
            r.put(")");
          }
        }
      }
    }
    r.put("\n");
    write_crash_entry(g_folder, g_report);
    // The default report on standard error.
    write_all(2, g_report, r.len);
  }
  // Hand the fault to what was installed before and let it run.
  for (std::size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i) {
    if (kSignals[i] != sig) continue;
    struct sigaction prev = g_previous[i];
    // Restoring this same handler would make it call itself without end, so the default action
    // takes its place. The signal raised below stays blocked until this handler returns, and then
    // goes to the restored action.
    if ((prev.sa_flags & SA_SIGINFO) && prev.sa_sigaction == on_fatal_signal) {
      prev.sa_handler = SIG_DFL;
      prev.sa_flags = 0;
    }
    ::sigaction(sig, &prev, nullptr);
  }
  ::raise(sig);
}

void on_terminate() {
  if (!g_entry_written.exchange(true)) {
    std::string report = "Zeppik stopped: terminate called";
    if (auto ep = std::current_exception()) {
      // Throwing the exception again is how its type and message can be reached from here.
      try {
        std::rethrow_exception(ep);
      } catch (const std::exception& ex) {
        report += " after an exception: ";
        report += ex.what();
      } catch (...) {
        report += " after an unknown exception";
      }
    }
    report += "\n";
    write_crash_entry(g_folder, report.c_str());
  }
  if (g_previous_terminate) g_previous_terminate();
  // Reached when there was no earlier handler or it returned; the SIGABRT finds the flag set and
  // writes no second entry.
  std::abort();
}

}  // namespace

void fatal_error(const char* message) {
  if (!g_entry_written.exchange(true)) {
    Buf r{g_report, sizeof(g_report)};
    r.put(message);
    r.put("\n");
    write_crash_entry(g_folder, g_report);
  }
  // Standard error gets the message in full, even when the entry was already written or the report
  // buffer cut it.
  write_all(2, message, std::strlen(message));
  write_all(2, "\n", 1);
  std::abort();
}

void install_crash_hook(const std::string& log_folder) {
  // Installing twice would make the hook its own predecessor.
  static std::atomic<bool> installed{false};
  if (installed.exchange(true)) return;
  // A path too long for the buffer becomes empty, which turns the log off; a shortened one would
  // name a different folder.
  std::size_t n = log_folder.size() < sizeof(g_folder) - 1 ? log_folder.size() : 0;
  std::memcpy(g_folder, log_folder.data(), n);
  g_folder[n] = '\0';

  struct utsname u;
  if (::uname(&u) == 0) {
    auto copy = [](char* to, std::size_t cap, const char* from) {
      std::size_t n = ::strnlen(from, cap - 1);
      std::memcpy(to, from, n);
      to[n] = '\0';
    };
    copy(g_system, sizeof(g_system), u.sysname);
    copy(g_arch, sizeof(g_arch), u.machine);
  }
  // The main program's load address is the first object dl_iterate_phdr reports.
  ::dl_iterate_phdr(
      [](struct dl_phdr_info* info, size_t, void*) -> int {
        g_load_address = static_cast<uintptr_t>(info->dlpi_addr);
        // A nonzero result ends the walk after the first object.
        return 1;
      },
      nullptr);
  ::tzset();
  time_t now = ::time(nullptr);
  struct tm lt;
  // If this fails the offset stays 0 and entries carry UTC.
  if (::localtime_r(&now, &lt)) g_utc_offset = lt.tm_gmtoff;
  // backtrace() loads its unwinder on first use; do that now, not inside a fault.
  void* warm[2];
  ::backtrace(warm, 2);

  stack_t ss{};
  ss.ss_sp = g_alt_stack;
  ss.ss_size = sizeof(g_alt_stack);
  ss.ss_flags = 0;
  ::sigaltstack(&ss, nullptr);

  struct sigaction sa{};
  sa.sa_sigaction = on_fatal_signal;
  // SA_ONSTACK sends the handler to the alternate stack, and SA_SIGINFO gives it the address and
  // sender details.
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  for (std::size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i) {
    ::sigaction(kSignals[i], &sa, &g_previous[i]);
  }
  g_previous_terminate = std::set_terminate(on_terminate);
}

}  // namespace zeppik

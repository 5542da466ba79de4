#include "src/tools/tidy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/file_moves.h"

namespace zeppik::tools {

namespace fs = std::filesystem;

namespace {

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool ends_with(std::string_view s, std::string_view p) { return s.size() >= p.size() && s.substr(s.size() - p.size()) == p; }

std::string plural(uint32_t n) { return n == 1 ? "" : "s"; }

void escape_into(std::string& out, const std::string& s) {
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out.push_back(c);
    }
  }
}

std::string unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out.push_back(s[i]);
      continue;
    }
    const char n = s[++i];
    out.push_back(n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n);
  }
  return out;
}

bool plain_name(const fs::path& p) {
  const std::string n = p.filename().string();
  return !n.empty() && n != "." && n != "..";
}

Result<std::vector<fs::path>> list_folder(const fs::path& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return err(ec.message());
  std::vector<fs::path> out;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return err(ec.message());
    out.push_back(it->path());
  }
  return out;
}

bool refused_for_permission(const std::string& error) {
  return error.find("not permitted") != std::string::npos || error.find("ermission denied") != std::string::npos ||
         error.find("ead-only file system") != std::string::npos;
}

// A symbolic link whose target is written relative to its own folder: moved, it would point elsewhere.
bool relative_link(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(p, ec))) return false;
  const fs::path target = fs::read_symlink(p, ec);
  return !ec && target.is_relative();
}

TidyPlace place_of(const std::vector<TidyMove>& moves, const TidyPlaces& places) {
  if (!moves.empty() && moves.front().from.lexically_normal().parent_path() == places.downloads.lexically_normal())
    return TidyPlace::downloads;
  return TidyPlace::desktop;
}

// The journal, appended to with one write a line: a line that is in the file is whole up to its line feed.
class Journal {
 public:
  explicit Journal(const fs::path& file) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
  }
  ~Journal() {
    if (fd_ >= 0) ::close(fd_);
  }
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;
  bool open() const { return fd_ >= 0; }
  bool intend(const fs::path& from, const fs::path& to, const struct stat& item) {
    std::string line = "?\t";
    escape_into(line, from.string());
    line.push_back('\t');
    escape_into(line, to.string());
    line += "\t" + std::to_string(item.st_dev) + ":" + std::to_string(item.st_ino) + "\n";
    return put(line);
  }
  bool done() { return put("+\n"); }

 private:
  bool put(const std::string& line) {
    std::size_t at = 0;
    while (at < line.size()) {
      const ssize_t n = ::write(fd_, line.data() + at, line.size() - at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      at += static_cast<std::size_t>(n);
    }
    return true;
  }
  int fd_ = -1;
};

BroomResult tidy(BroomJob job, const TidyPlaces& places, std::chrono::system_clock::time_point now,
                 std::stop_token stop) {
  BroomResult r;
  r.job = job;
  recover_tidy_journal(places);
  const bool desktop = job == BroomJob::tidy_desktop;
  const fs::path folder = desktop ? places.desktop : places.downloads;
  auto entries = list_folder(folder);
  if (!entries) {
    r.failure = entries.error();
    return r;
  }
  std::vector<fs::path> take;
  const auto cutoff = now - std::chrono::seconds(2592000);
  for (const fs::path& p : *entries) {
    const std::string name = p.filename().string();
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(p, ec);
    if (ec) continue;
    if (desktop) {
      if (st.type() == fs::file_type::regular && is_screenshot_name(name)) take.push_back(p);
      continue;
    }
    if (starts_with(name, ".") || name == kOldDownloadsFolder || ends_with(name, ".crdownload") ||
        ends_with(name, ".download") || ends_with(name, ".part"))
      continue;
    // A link written relative to Downloads stays where it points from.
    if (relative_link(p)) continue;
    // The time of the entry itself (a link is not followed).
    struct stat meta {};
    if (::lstat(p.c_str(), &meta) != 0) continue;
    const auto changed = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::seconds(meta.st_mtim.tv_sec) +
                                                                        std::chrono::nanoseconds(meta.st_mtim.tv_nsec)));
    if (changed < cutoff) take.push_back(p);
  }
  std::sort(take.begin(), take.end());
  if (take.empty()) return r;
  const fs::path destination = folder / (desktop ? kScreenshotsFolder : kOldDownloadsFolder);
  std::error_code ec;
  fs::create_directories(destination, ec);
  if (ec) {
    r.failure = ec.message();
    return r;
  }
  const fs::path journal_file = journal_file_of(places);
  {
    Journal journal(journal_file);
    if (!journal.open()) {
      r.failure = "the tidy's journal can't be written";
      return r;
    }
    for (const fs::path& p : take) {
      if (stop.stop_requested()) break;  // between two whole moves: the safe point
      if (!plain_name(p)) continue;
      const std::string name = p.filename().string();
      // The item's identity goes into the journal: after a crash, an item at the destination is known for this one.
      struct stat item {};
      if (::lstat(p.c_str(), &item) != 0) continue;
      // The rename itself is the check: it refuses a name that exists, so a file that appears meanwhile stays.
      for (int n = 1; n <= 999; ++n) {
        const fs::path target = destination / (n == 1 ? name : numbered_name(name, n));
        // No move without its line in the journal first.
        if (!journal.intend(p, target, item)) {
          r.failure = "the tidy's journal can't be written";
          break;
        }
        std::string error;
        const MoveAnswer a = rename_no_replace(p, target, &error);
        if (a == MoveAnswer::moved) {
          journal.done();
          r.moves.push_back({p, target});
          break;
        }
        if (a == MoveAnswer::failed) {
          ++r.failed;
          if (refused_for_permission(error)) ++r.denied;
          break;
        }
      }
      if (r.failure) break;
    }
  }
  if (r.moves.empty()) {
    fs::remove(journal_file, ec);
    return r;
  }
  // The log goes onto the stack; only then is the journal let go (a journal left behind is recovered later).
  TidyStack stack = read_tidy_stack(places.log_file);
  stack.push_back(r.moves);
  if (write_tidy_stack(places.log_file, stack)) fs::remove(journal_file, ec);
  if (r.failure && !r.moves.empty()) r.failure.reset();  // what moved is said and can be put back
  return r;
}

BroomResult put_back(const TidyPlaces& places) {
  BroomResult r;
  r.job = BroomJob::put_back;
  recover_tidy_journal(places);
  TidyStack stack = read_tidy_stack(places.log_file);
  if (stack.empty()) return r;
  const std::vector<TidyMove> entries = std::move(stack.back());
  stack.pop_back();
  r.undone = place_of(entries, places);
  if (!stack.empty()) r.next = place_of(stack.back(), places);
  // Latest first: an item moved twice goes back through its steps in reverse.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const TidyMove& m = *it;
    std::error_code ec;
    if (!move_is_confined(m, places) || !fs::exists(fs::symlink_status(m.to, ec))) {
      ++r.failed;
      continue;
    }
    // Never over something that took the old spot, even one that appears during the move.
    if (rename_no_replace(m.to, m.from) == MoveAnswer::moved) ++r.put_back;
    else ++r.failed;
  }
  std::error_code ec;
  if (!entries.empty() && move_is_confined(entries.front(), places))
    fs::remove(entries.front().to.parent_path(), ec);  // only when empty
  (void)write_tidy_stack(places.log_file, stack);
  return r;
}

}  // namespace

bool is_screenshot_name(std::string_view name) {
  if (name.size() <= 10) return false;
  for (std::string_view p : {"Screenshot ", "Screen Shot ", "Screen Recording ", "Zeppik Screenshot "})
    if (starts_with(name, p)) return true;
  return false;
}

std::string numbered_name(std::string_view name, int n) {
  const std::size_t dot = name.rfind('.');
  const bool has_ext = dot != std::string_view::npos && dot > 0;
  std::string out(has_ext ? name.substr(0, dot) : name);
  out += " " + std::to_string(n);
  if (has_ext) out += name.substr(dot);
  return out;
}

std::string tidy_log_text(const std::vector<TidyMove>& moves) {
  std::string out;
  for (const TidyMove& m : moves) {
    escape_into(out, m.from.string());
    out.push_back('\t');
    escape_into(out, m.to.string());
    out.push_back('\n');
  }
  return out;
}

std::vector<TidyMove> parse_tidy_log(std::string_view text) {
  std::vector<TidyMove> out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    out.push_back({fs::path(unescape(line.substr(0, tab))), fs::path(unescape(line.substr(tab + 1)))});
  }
  return out;
}

std::vector<TidyMove> read_last_tidy(const fs::path& log_file) {
  std::ifstream f(log_file, std::ios::binary);
  if (!f) return {};
  std::ostringstream s;
  s << f.rdbuf();
  return parse_tidy_log(s.str());
}

Result<void> write_last_tidy(const fs::path& log_file, const std::vector<TidyMove>& moves) {
  std::error_code ec;
  fs::create_directories(log_file.parent_path(), ec);
  return write_file_atomically(log_file, tidy_log_text(moves));
}

std::string tidy_stack_text(const TidyStack& stack) {
  std::string out;
  for (std::size_t i = 0; i < stack.size(); ++i) {
    if (i) out.push_back('\n');
    out += tidy_log_text(stack[i]);
  }
  return out;
}

TidyStack parse_tidy_stack(std::string_view text) {
  TidyStack out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\n\n", at);
    if (end == std::string_view::npos) end = text.size();
    auto moves = parse_tidy_log(text.substr(at, end - at));
    if (!moves.empty()) out.push_back(std::move(moves));
    at = end + 2;
  }
  return out;
}

TidyStack read_tidy_stack(const fs::path& log_file) {
  std::ifstream f(log_file, std::ios::binary);
  if (!f) return {};
  std::ostringstream s;
  s << f.rdbuf();
  return parse_tidy_stack(s.str());
}

Result<void> write_tidy_stack(const fs::path& log_file, const TidyStack& stack) {
  std::error_code ec;
  if (stack.empty()) {
    fs::remove(log_file, ec);
    if (ec) return err(ec.message());
    return {};
  }
  fs::create_directories(log_file.parent_path(), ec);
  return write_file_atomically(log_file, tidy_stack_text(stack));
}

fs::path journal_file_of(const TidyPlaces& places) {
  return places.journal_file.empty() ? places.log_file.parent_path() / "tidy-journal.txt" : places.journal_file;
}

std::vector<TidyMove> journal_moves(std::string_view text, const TidyPlaces& places) {
  struct Try {
    TidyMove move;
    std::string identity;  // "device:inode" of the item
    bool done = false;
  };
  std::vector<Try> tries;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) break;  // cut off mid-line
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (line == "+") {
      if (!tries.empty()) tries.back().done = true;
      continue;
    }
    if (line.size() < 2 || line.substr(0, 2) != "?\t") continue;
    const std::string_view rest = line.substr(2);
    const std::size_t tab = rest.find('\t'), tab2 = rest.find('\t', tab + 1);
    if (tab == std::string_view::npos || tab2 == std::string_view::npos) continue;
    Try t{{fs::path(unescape(rest.substr(0, tab))), fs::path(unescape(rest.substr(tab + 1, tab2 - tab - 1)))},
          std::string(rest.substr(tab2 + 1)), false};
    // A try of the same item again: the name before was taken.
    if (!tries.empty() && !tries.back().done && tries.back().move.from == t.move.from) tries.pop_back();
    tries.push_back(std::move(t));
  }
  std::vector<TidyMove> out;
  for (const Try& t : tries) {
    if (!move_is_confined(t.move, places)) continue;
    // Unmarked, the move was made when the very item (not one that had the name before) is at its destination.
    struct stat at {};
    const bool there = ::lstat(t.move.to.c_str(), &at) == 0 &&
                       t.identity == std::to_string(at.st_dev) + ":" + std::to_string(at.st_ino);
    if (t.done || there) out.push_back(t.move);
  }
  return out;
}

std::size_t recover_tidy_journal(const TidyPlaces& places) {
  const fs::path file = journal_file_of(places);
  std::ifstream f(file, std::ios::binary);
  if (!f) return 0;
  std::ostringstream s;
  s << f.rdbuf();
  f.close();
  const std::vector<TidyMove> moves = journal_moves(s.str(), places);
  if (!moves.empty()) {
    TidyStack stack = read_tidy_stack(places.log_file);
    // A tidy ended after putting its log on the stack but before letting its journal go is there already.
    if (stack.empty() || stack.back() != moves) {
      stack.push_back(moves);
      if (!write_tidy_stack(places.log_file, stack)) return 0;  // the journal stays for the next try
    }
  }
  std::error_code ec;
  fs::remove(file, ec);
  return moves.size();
}

bool move_is_confined(const TidyMove& m, const TidyPlaces& places) {
  if (!plain_name(m.from) || !plain_name(m.to)) return false;
  const fs::path from_dir = m.from.lexically_normal().parent_path(), to_dir = m.to.lexically_normal().parent_path();
  const fs::path desk = places.desktop.lexically_normal(), down = places.downloads.lexically_normal();
  return (from_dir == desk && to_dir == desk / kScreenshotsFolder) ||
         (from_dir == down && to_dir == down / kOldDownloadsFolder);
}

BroomResult broom_job(BroomJob job, const TidyPlaces& places, std::chrono::system_clock::time_point now,
                      std::stop_token stop) {
  switch (job) {
    case BroomJob::tidy_desktop:
    case BroomJob::tidy_downloads: return tidy(job, places, now, stop);
    case BroomJob::put_back: return put_back(places);
    default: {
      BroomResult r;
      r.job = job;
      r.failure = "not available";
      return r;
    }
  }
}

BroomResult presentation_job(Platform& platform, BroomJob job, const std::optional<std::string>& kept) {
  BroomResult r;
  r.job = job;
  if (job == BroomJob::start_presentation) {
    Result<std::string> setting = platform.desktop_icons_setting();
    if (!setting) {
      r.failure = setting.error();
      r.not_available = setting.not_available();
      return r;
    }
    if (Result<void> hidden = platform.set_desktop_icons(*setting, true); !hidden) {
      r.failure = hidden.error();
      return r;
    }
    r.icons_kept = *setting;
    return r;
  }
  if (!kept) {
    r.failure = "no kept setting";
    return r;
  }
  if (Result<void> back = platform.set_desktop_icons(*kept, false); !back) r.failure = back.error();
  return r;
}

std::string broom_result_line(const BroomResult& r) {
  const auto n = static_cast<uint32_t>(r.moves.size());
  switch (r.job) {
    case BroomJob::start_presentation:
      if (r.failure && r.not_available)
        return "I can't hide the desktop icons here: " + *r.failure +
               ". I can dim everything else: say \"spotlight my window\".";
      if (r.failure) return "Hmm, the desktop wouldn't listen. Nothing changed.";
      return "All clean for your presentation! Say \"done presenting\" to bring your icons back. (Want the rest "
             "dimmed too? Say \"spotlight my window\".)";
    case BroomJob::end_presentation:
      if (r.failure) return "Hmm, the desktop wouldn't listen. Nothing changed.";
      return "Your icons are back. Great presentation!";
    case BroomJob::tidy_desktop:
    case BroomJob::tidy_downloads:
      if (r.failure) {
        if (r.failure->find("not permitted") != std::string::npos || r.failure->find("ermission denied") != std::string::npos)
          return "Linux won't let me into that folder: check its permissions, then ask me again.";
        return "Hmm, my broom got stuck. Nothing was moved.";
      }
    {
      std::string line;
      if (r.job == BroomJob::tidy_desktop) {
        if (n > 0)
          line = "Swept " + std::to_string(n) + " screenshot" + plural(n) +
                 " into the Screenshots folder on your Desktop. Say \"put it back\" to undo.";
        else if (r.failed == 0)
          line = "Your Desktop's already spotless: no screenshots lying around!";
      } else {
        if (n > 0)
          line = "Moved " + std::to_string(n) + " thing" + plural(n) +
                 " older than a month into Old Downloads (in your Downloads). Say \"put it back\" to undo.";
        else if (r.failed == 0)
          line = "Nothing in Downloads older than a month. Tidy already!";
      }
      if (r.failed > 0) {
        const std::string folder = r.job == BroomJob::tidy_desktop ? "Screenshots" : kOldDownloadsFolder;
        if (!line.empty()) line += " ";
        line += "I couldn't move " + std::to_string(r.failed) + " file" + plural(r.failed) +
                (r.denied == r.failed ? ": Linux won't let me into " + folder + "." : ".");
      }
      return line;
    }
    case BroomJob::put_back: {
      auto name = [](TidyPlace p) { return std::string(p == TidyPlace::desktop ? "Desktop" : "Downloads"); };
      const std::string again =
          r.next ? (r.undone && *r.next == *r.undone ? " Say it again for the tidy before."
                                                     : " Say it again for your " + name(*r.next) + ".")
                 : std::string();
      if (r.failed > 0)
        return "Put " + std::to_string(r.put_back) + " thing" + plural(r.put_back) + " back. " +
               std::to_string(r.failed) + " couldn't go back: something's in their old spot now, or they've moved." +
               again;
      if (r.put_back > 0 && r.next && r.undone) return "Put your " + name(*r.undone) + " back." + again;
      if (r.put_back > 0) return "Put " + std::to_string(r.put_back) + " thing" + plural(r.put_back) + " back where they were.";
      return "Nothing to put back!";
    }
    default: return "";
  }
}

}  // namespace zeppik::tools

/*
 * Keeps the user's sets as small text files in one folder and reads them back. Text reaches the
 * disk through save_impl, which parses it first and then hands it to write_file_atomically;
 * saving, renaming and copying go that way. Text comes in through read_small_file, which bounds
 * its size and refuses what is not a regular file. Names pass is_set_file_name before read_set,
 * delete_set and save_impl join them to the folder. Nothing is cached, so each call looks at the
 * folder afresh.
 */
#include "src/shows/set_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "src/shows/samples.h"
#include "src/shows/text.h"

namespace zeppik::shows {

namespace {

constexpr const char* kTooBig = "too big: 8 KB at most";
constexpr const char* kNotRegular = "that is not a regular file";

std::string os_error(int e) { return std::strerror(e); }

std::string join(const std::string& folder, std::string_view name) {
  std::string p = folder;
  if (p.empty() || p.back() != '/') p += '/';
  p += name;
  return p;
}

// lstat does not follow links, so a dangling symbolic link counts as an entry. An error other than
// ENOENT counts too: a name that cannot be checked is treated as taken.
bool entry_exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// The extension as the path's last component shows it: after its last ".", unless that dot
// opens the name.
std::string_view extension_of(std::string_view path) {
  const auto slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name == "..") return {};
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return name.substr(dot + 1);
}

// Reads a small regular file. Anything else (a FIFO, a device, a folder) is refused before it
// is opened, and the open itself cannot block; at most one byte past the limit is read, so no
// file can flood the program.
Result<std::string> read_small_file(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return err(os_error(errno));
  if (!S_ISREG(st.st_mode)) return err(kNotRegular);
  if (st.st_size > static_cast<off_t>(kMaxSetBytes)) return err(kTooBig);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return err(os_error(errno));
  struct stat fst {};
  // The path may have come to name something else between stat and open, so the opened file itself
  // is checked again.
  if (::fstat(fd, &fst) != 0 || !S_ISREG(fst.st_mode)) {
    ::close(fd);
    return err(kNotRegular);
  }
  // The extra byte tells a file of exactly 8192 bytes from one that grew past the limit after the
  // size check.
  std::string out(kMaxSetBytes + 1, '\0');
  std::size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      // close may change errno, so the cause is kept first.
      const int e = errno;
      ::close(fd);
      return err(os_error(e));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got > kMaxSetBytes) return err(kTooBig);
  out.resize(got);
  return out;
}

// Writes a temporary file beside the target and renames it into place: the target is replaced
// as a whole and a symbolic link standing there is replaced, never written through.
Result<void> write_file_atomically(const std::string& folder, const std::string& name, std::string_view text) {
  // The process id, the clock and the counter keep names apart between processes and between
  // threads. The leading dot and the .tmp ending keep a leftover file out of list_set_names and
  // list_set_files.
  static std::atomic<unsigned> counter{0};
  const auto stamp = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    tmp = join(folder, "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(stamp % 1000000007ULL) +
                           "-" + std::to_string(counter.fetch_add(1)) + ".tmp");
    // O_EXCL makes open fail on a name already there; only that failure (EEXIST) earns another
    // attempt, with the next counter value.
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno != EEXIST) return err(os_error(errno));
  }
  if (fd < 0) return err(os_error(EEXIST));
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      return err(os_error(e));
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const int e = errno;
    ::unlink(tmp.c_str());
    return err(os_error(e));
  }
  // The rename comes after the data has been flushed and the file closed, so the target's name
  // does not lead to half-written text.
  if (::rename(tmp.c_str(), join(folder, name).c_str()) != 0) {
    const int e = errno;
    ::unlink(tmp.c_str());
    return err(os_error(e));
  }
  // Flushing the folder makes the new name itself last through a crash. The file is already in
  // place, so a failure here is not reported.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

// "duet.set" -> "duet-2.set".
std::string numbered(const std::string& file_name, int n) {
  return file_name.substr(0, file_name.size() - 4) + "-" + std::to_string(n) + ".set";
}

enum class Count { Check, Skip };

// Parses before touching the disk, so text that fails to parse leaves the folder as it was. A
// given file name may replace an existing file; a name derived from the show line takes a free
// one. Returns the name really used.
Result<std::string> save_impl(const std::string& folder, std::optional<std::string> file_name, std::string_view text,
                              Count count) {
  if (text.size() > kMaxSetBytes) return err(kTooBig);
  auto parsed = parse_show_script(text);
  if (!parsed) return err(parsed.error());
  const bool named = file_name.has_value();
  std::string name = named ? *file_name : set_file_name(parsed->name);
  if (!is_set_file_name(name)) return err("not a set file name");
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return err(ec.message());
  if (!named) {
    // A new set never replaces another one: it takes the next free name.
    const std::string base = name;
    // With duet.set and duet-2.set present, n = 2 gives duet-2.set, which is taken, and n = 3
    // gives duet-3.set. Numbering starts from base each time, so the endings do not pile up.
    for (int n = 2; entry_exists(join(folder, name)); ++n) {
      if (n > 999) return err("there is already a set called " + base);
      name = numbered(base, n);
    }
  }
  // Replacing a file adds none, so the limit applies only to a new entry. list_set_names stops at
  // kMaxSetFiles, so the count can reach the limit but not pass it; the message spells the limit
  // out as 20.
  if (count == Count::Check && !entry_exists(join(folder, name)) && list_set_names(folder).size() >= kMaxSetFiles) {
    return err("20 sets already: delete one first");
  }
  if (auto w = write_file_atomically(folder, name, text); !w) return err(w.error());
  return name;
}

}  // namespace

// "Rock & Roll!" becomes "rock-roll.set": the hyphen is added only when the next word starts, so a
// run of other characters gives one hyphen and a trailing run gives none. A name without letters
// or digits becomes "my-show.set".
std::string set_file_name(std::string_view show_name) {
  const std::string low = base::to_lower(show_name);
  std::string slug;
  bool in_word = false;
  for (std::size_t i = 0; i < low.size();) {
    const std::size_t start = i;
    const char32_t c = base::next_code_point(low, i);
    if (is_letter_or_digit(c)) {
      if (!in_word && !slug.empty()) slug += '-';
      slug.append(low, start, i - start);
      in_word = true;
    } else {
      in_word = false;
    }
  }
  if (slug.empty()) slug = "my-show";
  return std::string(base::first_code_points(slug, kMaxSetNameChars)) + ".set";
}

std::string set_header_line(std::string_view text, std::string_view name) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  const std::string header = "show " + std::string(name);
  bool replaced = false;
  std::string out;
  for (const auto line : lines) {
    std::string_view body = line;
    // The comment is cut off first, so "# show x" is not taken for a show line, while "SHOW Old"
    // is. A replaced line loses its own comment.
    if (const auto hash = body.find('#'); hash != std::string_view::npos) body = body.substr(0, hash);
    body = base::trim_unicode(body);
    std::size_t end = 0;
    while (end < body.size()) {
      std::size_t i = end;
      if (base::is_white_space(base::next_code_point(body, i))) break;
      end = i;
    }
    if (!replaced && base::to_lower(body.substr(0, end)) == "show") {
      out += header;
      replaced = true;
    } else {
      out += line;
    }
    out += '\n';
  }
  if (!replaced) out = header + "\n" + out;
  return out;
}

bool is_set_file_name(std::string_view name) {
  if (name.size() < 5) return false;
  if (name.substr(name.size() - 4) != ".set") return false;
  if (name.front() == '.') return false;
  if (name.find('\0') != std::string_view::npos || name.find('/') != std::string_view::npos ||
      name.find('\\') != std::string_view::npos)
    return false;
  // Two dots are refused anywhere, so "a..set" fails as well.
  return name.find("..") == std::string_view::npos;
}

std::vector<std::string> list_set_names(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view n = e->d_name;
    if (base::is_valid_utf8(n) && is_set_file_name(n)) names.emplace_back(n);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  if (names.size() > kMaxSetFiles) names.resize(kMaxSetFiles);
  return names;
}

std::vector<std::string> list_set_files(const std::string& folder) {
  std::vector<std::string> paths;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return paths;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view n = e->d_name;
    if (n == "." || n == "..") continue;
    // Only the extension is tested, so an entry such as "a..set", which list_set_names leaves out,
    // or a folder named "x.set" is listed here; reading the folder then fails in read_small_file.
    if (extension_of(n) == "set") paths.push_back(join(folder, n));
  }
  ::closedir(dir);
  return paths;
}

Result<std::string> read_set(const std::string& folder, std::string_view file_name) {
  if (!is_set_file_name(file_name)) return err("not a set file");
  auto bytes = read_small_file(join(folder, file_name));
  if (!bytes) return bytes;
  if (!base::is_valid_utf8(*bytes)) return err("that file is not text");
  return bytes;
}

Result<std::string> save_set(const std::string& folder, std::optional<std::string> file_name, std::string_view text) {
  return save_impl(folder, std::move(file_name), text, Count::Check);
}

// Writes the renamed text first and deletes the old file last, so a failure on the way leaves at
// least one of the two. save_impl parses and measures the text again, since a longer name can push
// it past the size limit.
Result<std::string> rename_set(const std::string& folder, std::string_view old_file_name, std::string_view new_name) {
  const std::string name = std::string(base::trim_unicode(new_name));
  const std::size_t n = base::code_point_count(name);
  if (n < 1 || n > kMaxSetNameChars) return err("the name must be 1 to " + std::to_string(kMaxSetNameChars) + " letters");
  auto old_text = read_set(folder, old_file_name);
  if (!old_text) return err(old_text.error());
  const std::string new_text = set_header_line(*old_text, name);
  const std::string new_file = set_file_name(name);
  // Renaming "Duet" to "DUET" keeps duet.set: the file is rewritten in place and nothing is
  // deleted.
  const bool changed = new_file != old_file_name;
  if (changed && entry_exists(join(folder, new_file))) return err("there is already a set called " + new_file);
  // A rename adds no file, so it goes ahead even with 20 sets in the folder.
  auto saved = save_impl(folder, new_file, new_text, Count::Skip);
  if (!saved) return saved;
  if (changed) {
    if (auto d = delete_set(folder, old_file_name); !d) return err(d.error());
  }
  return new_file;
}

Result<std::string> duplicate_set(const std::string& folder, std::string_view text) {
  auto parsed = parse_show_script(text);
  if (!parsed) return err(parsed.error());
  const std::string& original = parsed->name;
  const std::string original_file = set_file_name(original);
  // The copy's name always differs from the original's, and a copy never replaces another set:
  // "X copy", then "X copy 2", "X copy 3"... with the name cut so that the ending fits.
  for (int k = 1; k < 1000; ++k) {
    const std::string suffix = k == 1 ? " copy" : " copy " + std::to_string(k);
    // The title is cut to 35 characters for " copy" and to 33 for " copy 2", so the whole stays
    // within 40.
    const std::string name = std::string(base::trim_unicode(std::string(base::first_code_points(original, kMaxSetNameChars - suffix.size())) + suffix));
    const std::string file = set_file_name(name);
    // A 40-character name already ending in " copy" gives itself at k = 1, so the loop goes on to
    // " copy 2". The original's file name is avoided even when no such file is in the folder.
    if (name == original || file == original_file || entry_exists(join(folder, file))) continue;
    return save_impl(folder, file, set_header_line(text, name), Count::Check);
  }
  return err("there is already a set called " + set_file_name(original + " copy"));
}

Result<void> delete_set(const std::string& folder, std::string_view file_name) {
  if (!is_set_file_name(file_name)) return err("not a set file");
  if (::unlink(join(folder, file_name).c_str()) != 0) return err(os_error(errno));
  return {};
}

Result<ImportedSet> import_set_file(const std::string& path) {
  if (extension_of(path) != "set") return err("that is not a .set file");
  auto bytes = read_small_file(path);
  if (!bytes) return err(bytes.error());
  // A file with a NUL byte is no text; a line of other bytes that are not UTF-8 is refused by its number below.
  if (bytes->find('\0') != std::string::npos) return err("that file is not text");
  std::string_view raw = *bytes;
  while (raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
  std::string text;
  text.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // Only the CR of a CR LF pair goes; a lone CR stays in the text for the parser to judge.
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    text += raw[i];
  }
  auto parsed = parse_show_script(text);
  if (!parsed) return err(parsed.error());
  return ImportedSet{std::move(text), std::move(*parsed)};
}

std::vector<ShowScript> load_user_sets(const std::string& folder) {
  std::vector<ShowScript> sets;
  auto paths = list_set_files(folder);
  // Sorting and cutting come before reading, so a bad file among the first 20 uses up a place and
  // the 21st does not move in.
  std::sort(paths.begin(), paths.end());
  if (paths.size() > kMaxSetFiles) paths.resize(kMaxSetFiles);
  for (const auto& p : paths) {
    auto bytes = read_small_file(p);
    if (!bytes || !base::is_valid_utf8(*bytes)) continue;
    auto parsed = parse_show_script(*bytes);
    if (parsed) sets.push_back(std::move(*parsed));
  }
  return sets;
}

namespace {
template <typename Names>
std::optional<std::size_t> pick_longest(std::string_view request, std::size_t n, Names name_of) {
  const std::string req = base::to_lower(request);
  std::optional<std::size_t> best;
  std::size_t best_len = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string name = base::to_lower(name_of(i));
    // An empty name would be found in any request, so it is skipped. The match is a plain
    // substring: "art" is found in "start".
    if (name.empty() || req.find(name) == std::string::npos) continue;
    // For "play hello stage", "Hello" (5 bytes) is taken first and "Hello Stage" (11) then
    // displaces it.
    if (!best || name.size() >= best_len) {
      best = i;
      best_len = name.size();
    }
  }
  return best;
}
}  // namespace

std::optional<std::size_t> pick_named_set(std::string_view request, const std::vector<ShowScript>& sets) {
  return pick_longest(request, sets.size(), [&](std::size_t i) -> std::string_view { return sets[i].name; });
}

std::optional<std::size_t> pick_named_sample(std::string_view request, const std::vector<SampleScene>& samples) {
  return pick_longest(request, samples.size(), [&](std::size_t i) { return samples[i].title; });
}

}  // namespace zeppik::shows

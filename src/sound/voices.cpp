/*
 * Reads the speech tool's voice table into a list of English voices and picks one by gender or by
 * name. cached_say_voices answers at once from a kept list under a mutex while a worker thread
 * fetches a new one, so a caller may get an empty or older list until the fetch ends. The parsing
 * and choosing functions work only on their arguments.
 */
#include "src/sound/voices.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "src/sound/worker.h"
#include "src/base/text.h"

namespace zeppik::sound {
namespace {

// The views point into `line`, which must outlive them. Runs of blanks give no empty fields.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t a = i;
    while (i < line.size() && !(line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i > a) out.push_back(line.substr(a, i - a));
  }
  return out;
}

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A voice name the tool accepts after -v: letters, digits and hyphens only (no option-looking text).
bool plain_voice_name(std::string_view s) {
  if (s.empty() || s.front() == '-') return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

// In order of preference: choose_say_voice searches the whole list for one name before trying the
// next, so the listing's own order does not matter.
const std::vector<std::string_view> kPreferred{"en-us", "en-gb", "en-gb-x-rp", "en-gb-scotland", "en-029", "en"};

struct VoiceCache {
  std::mutex m;
  std::vector<SayVoice> list;
  std::optional<std::chrono::steady_clock::time_point> fetched;
  bool refreshing = false;
};
VoiceCache& cache() {
  static VoiceCache c;
  return c;
}

}  // namespace

std::optional<SayVoice> parse_say_voice_line(std::string_view line) {
  auto f = fields(line);
  // Pty, Language, Age/Gender, VoiceName, File, ...
  if (f.size() < 4 || !all_digits(f[0])) return std::nullopt;
  std::string_view lang = f[1];
  if (lang.size() < 2 || lang.substr(0, 2) != "en" || (lang.size() > 2 && lang[2] != '-')) return std::nullopt;
  if (!plain_voice_name(lang)) return std::nullopt;
  // MBROLA voices need databases of their own that are seldom installed; their language name is taken by the
  // tool's own voice anyway.
  if (f.size() >= 5 && f[4].substr(0, 3) == "mb/") return std::nullopt;
  // The language code serves as the name; the VoiceName column is not used.
  return SayVoice{std::string(lang), std::string(lang)};
}

std::vector<SayVoice> parse_voice_listing(std::string_view output) {
  std::vector<SayVoice> out;
  std::size_t i = 0;
  // Runs once more at i == size, so a last line without a newline is read; after a final newline
  // this only parses an empty line, which gives nothing.
  while (i <= output.size()) {
    std::size_t e = output.find('\n', i);
    if (e == std::string_view::npos) e = output.size();
    if (auto v = parse_say_voice_line(output.substr(i, e - i))) {
      if (std::find(out.begin(), out.end(), *v) == out.end()) out.push_back(std::move(*v));
    }
    i = e + 1;
  }
  return out;
}

std::string choose_say_voice(const std::vector<SayVoice>& voices, uint8_t gender) {
  const bool female = gender != 0;
  for (std::string_view want : kPreferred) {
    for (const SayVoice& v : voices) {
      if (v.name == want) return female ? v.name + std::string(kFemaleVariant) : v.name;
    }
  }
  return female ? "en-us" + std::string(kFemaleVariant) : "en-us";
}

std::vector<SayVoice> list_say_voices(Platform& platform) {
  auto r = platform.speech_voice_listing();
  if (!r) return {};
  return parse_voice_listing(*r);
}

std::vector<SayVoice> cached_say_voices(const std::shared_ptr<Platform>& platform) {
  if (!platform) return {};
  VoiceCache& c = cache();
  std::lock_guard<std::mutex> lock(c.m);
  auto now = std::chrono::steady_clock::now();
  if (c.fetched && now - *c.fetched < std::chrono::seconds(31)) return c.list;
  if (!c.refreshing) {
    c.refreshing = true;
    // The lock is still held here, so the worker cannot clear the flag before this assignment sets
    // it. A false result leaves the flag down and a later call tries again.
    c.refreshing = start_worker([platform] {
      // Fetched before taking the lock, so callers do not wait for the tool. A failed listing is
      // stored as an empty list and also counts as fresh for 31 seconds.
      std::vector<SayVoice> fresh = list_say_voices(*platform);
      VoiceCache& cc = cache();
      std::lock_guard<std::mutex> l(cc.m);
      cc.list = std::move(fresh);
      cc.fetched = std::chrono::steady_clock::now();
      cc.refreshing = false;
    });
  }
  return c.list;
}

// Only the part before '+' is looked up, but the full name is returned: "en-gb+f3" needs "en-gb"
// in the list.
std::optional<std::string> find_speech_voice(const std::vector<SayVoice>& voices, std::string_view name) {
  std::string_view base = name.substr(0, name.find('+'));
  for (const SayVoice& v : voices)
    if (v.name == base) return std::string(name);
  return std::nullopt;
}

uint8_t personal_voice_status() { return 2; }

}  // namespace zeppik::sound

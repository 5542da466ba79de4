/*
 * Renders named sounds into WAV files in a private cache folder and returns their paths. An ensure
 * call checks the name, finds the folder and returns a file that already exists; otherwise it
 * synthesizes the samples, evens them out with finish_effect, packs them as 16-bit PCM and writes
 * them under a temporary name before renaming. The state shared between calls is the chosen root,
 * under a mutex, and an atomic counter for temporary names. Failures on the way come back as an
 * empty path.
 */
#include "src/sound/wav.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/mathx.h"
#include "src/sound/effects.h"

namespace zeppik::sound {

// Full scale 1.0 maps to 32767, so the 0.9 peak left by finish_effect lands near 29,490.
std::vector<int16_t> to_pcm16(std::vector<float> samples) {
  std::vector<int16_t> out(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) out[i] = sat_cast<int16_t>(samples[i] * 32767.0f);
  samples.clear();
  return out;
}

namespace {
// Shifting out the low byte first gives the little-endian order WAV needs on any host.
void put_u32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put_u16(std::string& b, uint16_t v) {
  b.push_back(static_cast<char>(v & 0xff));
  b.push_back(static_cast<char>(v >> 8));
}
}  // namespace

// Writes a 44-byte header for mono 16-bit PCM, then the samples. The RIFF size leaves out its own
// first 8 bytes, hence d + 36: 32,000 samples give d = 64,000, a size field of 64,036 and a file
// of 64,044 bytes. Sizes are 32-bit, so the data must stay below 4 GiB.
std::string wav_bytes(const std::vector<int16_t>& pcm, uint32_t sample_rate) {
  const uint32_t d = static_cast<uint32_t>(pcm.size() * 2);
  std::string b;
  b.reserve(44 + d);
  b += "RIFF";
  put_u32(b, d + 36);
  b += "WAVE";
  b += "fmt ";
  put_u32(b, 16);
  put_u16(b, 1);
  put_u16(b, 1);
  put_u32(b, sample_rate);
  put_u32(b, sample_rate * 2);
  put_u16(b, 2);
  put_u16(b, 16);
  b += "data";
  put_u32(b, d);
  b.resize(44 + d);
  char* out = b.data() + 44;
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    auto u = static_cast<uint16_t>(pcm[i]);
    out[2 * i] = static_cast<char>(u & 0xff);
    out[2 * i + 1] = static_cast<char>(u >> 8);
  }
  return b;
}

bool finish_effect(Samples& s) {
  const std::size_t n = s.size();
  if (n == 0) return false;
  // The fades cover at most half the buffer each, so they never overlap: 100 samples get F = 50.
  // The first and last sample become 0, which avoids a click at either end.
  const std::size_t F = n <= 1 ? 1 : std::min<std::size_t>(128, n / 2);
  for (std::size_t j = 0; j < F; ++j) {
    float w = static_cast<float>(j) / static_cast<float>(F);
    s[j] *= w;
    s[n - 1 - j] *= w;
  }
  // Measured after the fades, so the loudest sample that remains reaches 0.9. The small floor
  // keeps a silent buffer from dividing by zero, and NaN samples are left out here and turned into
  // silence below.
  float peak = 1e-6f;
  for (float x : s)
    if (!std::isnan(x)) peak = std::max(peak, std::fabs(x));
  for (float& x : s) x = std::isnan(x) ? 0.0f : std::clamp(x / peak * 0.9f, -1.0f, 1.0f);
  return true;
}

// Makes the folder if needed and checks that it is a real directory of the effective user with no
// access for others. Parents that already exist are neither checked nor changed.
Result<fs::path> make_private_dir(const fs::path& dir) {
  std::error_code ec;
  if (dir.has_parent_path() && !fs::exists(dir.parent_path(), ec)) {
    // Missing parents are made private too.
    auto parent = make_private_dir(dir.parent_path());
    if (!parent) return parent;
  }
  // An existing folder is no error, so two callers may race to create it; the checks below apply
  // either way.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return err(std::string("cannot create folder: ") + std::strerror(errno));
  struct stat st {};
  // lstat does not follow links, so a symbolic link in the folder's place is refused by the next
  // check.
  if (::lstat(dir.c_str(), &st) != 0) return err(std::string("cannot read folder: ") + std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) return err("not a folder: " + dir.string());
  if (st.st_uid != ::geteuid()) return err("folder belongs to someone else: " + dir.string());
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return err("cannot make folder private: " + dir.string());
  return dir;
}

namespace {
std::mutex g_root_mutex;
std::optional<fs::path> g_root;
std::atomic<uint64_t> g_temp_counter{0};

// Takes the first variable that holds an absolute path; unset, empty or relative values are passed
// over.
std::optional<fs::path> default_root() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return fs::path(runtime) / "zeppik";
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && cache[0] == '/') return fs::path(cache) / "zeppik";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return fs::path(home) / ".cache" / "zeppik";
  return std::nullopt;
}
}  // namespace

void set_sound_cache_root(const fs::path& root) {
  std::lock_guard<std::mutex> lock(g_root_mutex);
  g_root = root;
}

Result<fs::path> sound_cache_root() {
  std::optional<fs::path> root;
  {
    // Copied under the lock, which is released before any file system work.
    std::lock_guard<std::mutex> lock(g_root_mutex);
    root = g_root;
  }
  if (!root) root = default_root();
  if (!root) return err("no private cache folder");
  return make_private_dir(*root);
}

std::optional<fs::path> effect_cache_dir() {
  auto root = sound_cache_root();
  if (!root) return std::nullopt;
  // Existing files are returned as they are, so a changed sound is heard only once its old file is
  // gone or this folder name changes.
  return *root / "zeppik-sfx-v2";
}

// The temporary file lies in the same folder, so the rename stays within one file system and
// replaces the target in one step: a reader finds a whole file or none.
Result<void> write_file_atomically(const fs::path& dir, const std::string& final_name, const std::string& bytes,
                                   const std::string& temp_stem) {
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // Process id and counter keep writers apart. With O_EXCL a name already taken fails with
    // EEXIST, and only that leads to another try.
    uint64_t n = g_temp_counter.fetch_add(1);
    temp = dir / (temp_stem + "." + std::to_string(::getpid()) + "." + std::to_string(n) + ".tmp");
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return err(std::string("cannot create file: ") + std::strerror(errno));
  }
  if (fd < 0) return err("no free temporary name");
  std::size_t done = 0;
  // write may take only part of the bytes, so the loop goes on from where it stopped.
  while (done < bytes.size()) {
    ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      // Kept because close and unlink may overwrite errno.
      int e = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      return err(std::string("cannot write file: ") + std::strerror(e));
    }
    done += static_cast<std::size_t>(w);
  }
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return err("cannot finish file");
  }
  fs::path final_path = dir / final_name;
  if (::rename(temp.c_str(), final_path.c_str()) != 0) {
    // The temporary file stays behind; it is never played and the next attempt writes a new one.
    return err(std::string("cannot rename file: ") + std::strerror(errno));
  }
  return {};
}

namespace {
// The existing file is looked for first, so a repeated call skips both the folder check and the
// synthesis. Two callers that find none may both render it; the later rename wins.
std::optional<fs::path> ensure_wav(const fs::path& dir, const std::string& stem, std::optional<Samples> (*make)(std::string_view),
                                   std::string_view name) {
  fs::path final_path = dir / (stem + ".wav");
  struct stat st {};
  if (::stat(final_path.c_str(), &st) == 0) return final_path;
  if (!make_private_dir(dir)) return std::nullopt;
  std::optional<Samples> samples = make(name);
  if (!samples || !finish_effect(*samples)) return std::nullopt;
  std::string bytes = wav_bytes(to_pcm16(std::move(*samples)), kEffectRate);
  if (!write_file_atomically(dir, stem + ".wav", bytes, stem)) return std::nullopt;
  return final_path;
}
}  // namespace

std::optional<fs::path> ensure_effect_wav_in(const fs::path& dir, std::string_view name) {
  if (!is_effect_name(name) && !is_ambience_name(name)) return std::nullopt;
  return ensure_wav(dir, std::string(name), &synthesize_effect, name);
}

std::optional<fs::path> ensure_effect_wav(std::string_view name) {
  // Checked before the folder is looked up, so an unknown name does not create the cache root.
  if (!is_effect_name(name) && !is_ambience_name(name)) return std::nullopt;
  auto dir = effect_cache_dir();
  if (!dir) return std::nullopt;
  return ensure_effect_wav_in(*dir, name);
}

std::string_view system_sound_file_stem(std::string_view name) {
  // Named by what each one is: the names the program plays them by are another desktop's.
  static constexpr std::pair<std::string_view, std::string_view> kStems[] = {
      {"Basso", "low-thud"},        {"Blow", "soft-whoosh"},   {"Bottle", "cork-pop"},
      {"Funk", "startle-twang"},    {"Glass", "reminder-chime"}, {"Hero", "fanfare"},
      {"Morse", "beeps"},           {"Pop", "pop"},            {"Purr", "purr"},
      {"Sosumi", "alert-chord"},    {"Submarine", "sonar-ping"}, {"Tink", "light-tap"},
  };
  for (const auto& [n, stem] : kStems)
    if (n == name) return stem;
  return {};
}

std::optional<fs::path> ensure_system_sound_wav_in(const fs::path& dir, std::string_view name) {
  if (!is_system_sound_name(name)) return std::nullopt;
  // An unknown name gives an empty stem. "Glass" becomes sound-reminder-chime.wav, the prefix
  // setting system sounds apart from effects in the shared folder.
  const std::string_view stem = system_sound_file_stem(name);
  if (stem.empty()) return std::nullopt;
  return ensure_wav(dir, "sound-" + std::string(stem), &synthesize_system_sound, name);
}

std::optional<fs::path> ensure_system_sound_wav(std::string_view name) {
  if (!is_system_sound_name(name)) return std::nullopt;
  auto dir = effect_cache_dir();
  if (!dir) return std::nullopt;
  return ensure_system_sound_wav_in(*dir, name);
}

}  // namespace zeppik::sound

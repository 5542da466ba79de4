// A dropped set file with any content: written to a private folder, then imported.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <string>

#include "src/shows/set_files.h"

using namespace zeppik::shows;

namespace {
// A private folder for the run, removed at exit (plain storage, so it outlives every destructor).
char g_dir[64] = "/tmp/zeppik-set-fuzz-XXXXXX";
char g_file[96];

const std::string& folder() {
  static const std::string dir = [] {
    if (!::mkdtemp(g_dir)) abort();
    std::snprintf(g_file, sizeof g_file, "%s/dropped.set", g_dir);
    std::atexit([] {
      ::unlink(g_file);
      ::rmdir(g_dir);
    });
    return std::string(g_dir);
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = folder() + "/dropped.set";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return 0;
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  const auto imported = import_set_file(path);
  if (imported.ok()) {
    assert(imported->text.size() <= kMaxSetBytes);
    assert(imported->text.size() <= size);
  } else if (size > kMaxSetBytes) {
    assert(imported.error() == "too big: 8 KB at most");
  }
  const auto read = read_set(folder(), "dropped.set");
  if (size > kMaxSetBytes) assert(!read.ok());
  if (read.ok()) assert(read->size() == size);
  (void)load_user_sets(folder());
  return 0;
}

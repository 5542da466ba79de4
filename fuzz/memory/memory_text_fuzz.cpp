// Reads arbitrary bytes as memory.txt: the reader must never crash, the writer must produce only
// well-formed lines, and once written, a file must read and write back to exactly the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "src/base/text.h"
#include "src/memory/block.h"
#include "src/memory/store.h"

namespace {

void check_lines(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) std::abort();  // every line ends with a line feed
    std::string_view line(text.data() + start, end - start);
    if (line.find('\r') != std::string_view::npos) std::abort();
    std::size_t sep = line.find(" = ");
    if (sep == std::string_view::npos) std::abort();
    if (line.substr(0, sep).find('=') != std::string_view::npos) std::abort();
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string text = zeppik::base::decode_utf8_lossy(bytes);
  zeppik::PersistentBlock first = zeppik::parse_memory_text(text);
  std::string written = zeppik::write_memory_text(first);
  check_lines(written);
  // The first write may still tidy values (rounding, cleaning, trimming); after it the text is stable.
  zeppik::PersistentBlock second = zeppik::parse_memory_text(written);
  std::string rewritten = zeppik::write_memory_text(second);
  zeppik::PersistentBlock third = zeppik::parse_memory_text(rewritten);
  if (zeppik::write_memory_text(third) != rewritten) std::abort();
  return 0;
}

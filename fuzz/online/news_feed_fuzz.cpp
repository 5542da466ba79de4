// The news feed from the network and from the state file: the answer's fields, the payload grammar, the kept form
// and the signature check.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "src/online/news.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  using namespace zeppik::online;
  (void)parse_news_payload(input);
  (void)parse_news_item(input);
  (void)split_kept_feed(input);
  (void)decode_base64_strict(input);
  (void)parse_signed_decimal(input);
  (void)printable_text(input);
  NewsCheckCache cache;
  (void)news_items(input, cache);
  // The first line break splits a payload from a signature text.
  const std::size_t cut = input.find('\n');
  if (cut != std::string_view::npos) {
    (void)verify_news_signature(input.substr(cut + 1), input.substr(0, cut), news_public_key());
    (void)accept_fetched_news(input.substr(cut + 1), input.substr(0, cut));
  }
  return 0;
}

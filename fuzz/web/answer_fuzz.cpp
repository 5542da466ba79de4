// HTTP answers from the network: curl's output tail, the maker API's answers, and the card text of a web call's
// answer with values to hide.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/web/maker_answers.h"
#include "src/web/runner.h"
#include "src/web/transport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The first byte picks the answer's kind and status; a line break splits off values to hide.
  const std::uint8_t kind = size > 0 ? data[0] % 18 : 0;
  const std::uint16_t status = size > 1 ? static_cast<std::uint16_t>(data[1]) * 3 : 0;
  const std::string_view body = size > 2 ? input.substr(2) : std::string_view{};

  (void)zeppik::web::read_api_output(input);
  (void)zeppik::web::split_maker_output(input);
  (void)zeppik::web::interpret_maker_reply(kind, status, body);
  (void)zeppik::web::parse_json_value(body, "name");
  (void)zeppik::web::parse_json_flag(body, "emailVerified");

  std::vector<zeppik::vault::SecretText> hide;
  const std::size_t cut = body.find('\n');
  std::string_view answer = body;
  if (cut != std::string_view::npos) {
    std::string_view values = body.substr(0, cut);
    answer = body.substr(cut + 1);
    while (!values.empty()) {
      const std::size_t sep = values.find('\t');
      hide.emplace_back(values.substr(0, sep));
      if (sep == std::string_view::npos) break;
      values.remove_prefix(sep + 1);
    }
  }
  const std::string shown = zeppik::web::describe_api_answer(answer, hide);

  // A vault value never shows in the card. Checked for values of letters and digits (which the layout and the
  // cleaning cannot form from other characters) in answers without control characters.
  bool plain_answer = true;
  for (char c : answer)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') || c == 0x7f) plain_answer = false;
  if (!plain_answer || shown.rfind("(not text: ", 0) == 0) return 0;
  for (const auto& v : hide) {
    const std::string_view value = v.view();
    if (value.size() < 4 || std::string_view(zeppik::web::kHiddenValue).find(value) != std::string_view::npos)
      continue;
    bool alnum = true;
    for (char c : value)
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) alnum = false;
    if (alnum && shown.find(value) != std::string::npos) __builtin_trap();
  }
  return 0;
}

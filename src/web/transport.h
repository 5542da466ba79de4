#pragma once
// The HTTP transport of the maker's JSON API: every request runs /usr/bin/curl on a worker thread of its own, with
// the request described in a config text on curl's standard input (never on its command line).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/channel.h"
#include "platform/curl_config.h"
#include "platform/platform.h"
#include "src/web/maker_answers.h"

namespace zeppik::web {

// The settings key and built-in value of the maker API's base address.
inline constexpr std::string_view kMakerApiSettingKey = "maker_api";
inline constexpr std::string_view kDefaultMakerApiBase = "https://api.quorvane.com";

// The base address to use for a setting's value: the trimmed value when it is an https address or a plain-http
// address on this computer (for a development server), else the built-in address.
std::string maker_api_base_from_setting(std::string_view setting);

// The HTTP tool, started through the platform.
inline constexpr const char* kCurlProgram = "/usr/bin/curl";

// How curl is run: the platform that starts it (none: nothing can be sent) and its time limit (tests shorten it).
struct CurlSettings {
  std::shared_ptr<Platform> platform;
  int max_time_seconds = 20;
};

struct MakerRequest {
  ChannelPtr<MakerReply> reply;
  std::string url;
  std::optional<std::string> body;
  std::optional<std::string> session_token;
  std::string method;
  ReplyKind reply_kind = 0;
};

// Never blocks: exactly one MakerReply arrives on the returned channel later.
ChannelPtr<MakerReply> call_maker_api(ReplyKind kind, std::string_view method, std::string_view path,
                                      std::optional<std::string> body, std::optional<std::string> session_token,
                                      std::string_view base = kDefaultMakerApiBase,
                                      const CurlSettings& curl = CurlSettings{});

// The full address of an endpoint: the base trimmed and without trailing slashes, then /zeppik/v1/ and the path.
std::string maker_api_url(std::string_view base, std::string_view path);

// The worker's body: runs curl and sends the interpreted answer.
void run_maker_request(MakerRequest request, const CurlSettings& curl = CurlSettings{});

// What curl is started with for a maker request.
std::vector<std::string> maker_curl_arguments(bool local, const CurlSettings& curl = CurlSettings{});
bool is_local_maker_url(std::string_view url);

std::string write_request_config(std::string_view method, std::string_view url, const std::optional<std::string>& body,
                                 const std::optional<std::string>& session_token);

// curl's output split at its last line feed into the body and the status (0 when the status is unreadable).
struct SplitAnswer {
  std::string body;
  std::uint16_t status = 0;
};
SplitAnswer split_maker_output(std::string_view output_bytes);
// Decimal, white space trimmed, one leading + allowed, at most 65535; else nothing.
std::optional<std::uint16_t> parse_status_number(std::string_view text);

std::string json_string(std::string_view text);
bool is_https_url(std::string_view text);
bool is_plain_identifier(std::string_view text);

}  // namespace zeppik::web

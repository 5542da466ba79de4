#include "src/web/transport.h"

#include <chrono>
#include <cstdio>
#include <system_error>
#include <thread>

#include "platform/job_runner.h"
#include "src/web/address.h"
#include "src/web/text.h"
#include "src/web/web_call.h"

namespace zeppik::web {

std::string maker_api_base_from_setting(std::string_view setting) {
  const std::string_view v = base::trim_unicode(setting);
  if (v.size() <= 500 && !has_control_char(v) && v.find('"') == std::string_view::npos &&
      std::holds_alternative<CheckedAddress>(check_web_address(v)))
    return std::string(v);
  return std::string(kDefaultMakerApiBase);
}

std::string maker_api_url(std::string_view base, std::string_view path) {
  std::string_view b = base::trim_unicode(base);
  while (!b.empty() && b.back() == '/') b.remove_suffix(1);
  std::string url(b);
  url += "/zeppik/v1/";
  url += path;
  return url;
}

ChannelPtr<MakerReply> call_maker_api(ReplyKind kind, std::string_view method, std::string_view path,
                                      std::optional<std::string> body, std::optional<std::string> session_token,
                                      std::string_view base, const CurlSettings& curl) {
  auto channel = make_channel<MakerReply>();
  MakerRequest request{channel, maker_api_url(base, path), std::move(body), std::move(session_token),
                       std::string(method), kind};
  try {
    program_jobs().start([request = std::move(request), curl]() mutable { run_maker_request(std::move(request), curl); });
  } catch (const std::system_error&) {
    // No thread: answer as for a server out of reach, so the caller is never left waiting.
    channel->send(interpret_maker_reply(kind, 0, ""));
  }
  return channel;
}

bool is_local_maker_url(std::string_view url) {
  const auto checked = check_web_address(url);
  const auto* a = std::get_if<CheckedAddress>(&checked);
  return a && a->local;
}

std::vector<std::string> maker_curl_arguments(bool local, const CurlSettings& curl) {
  return {kCurlProgram,  "-q",          "--silent", "--show-error", "--max-time", std::to_string(curl.max_time_seconds),
          "--proto",     local ? "=http,https" : "=https", "--proto-redir", "=https", "--write-out", "\n%{http_code}", "--config", "-"};
}

std::optional<std::uint16_t> parse_status_number(std::string_view text) {
  std::string_view t = base::trim_unicode(text);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return std::nullopt;
  unsigned long v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<unsigned long>(c - '0');
    if (v > 65535) return std::nullopt;
  }
  return static_cast<std::uint16_t>(v);
}

SplitAnswer split_maker_output(std::string_view output_bytes) {
  const std::string text = base::decode_utf8_lossy(output_bytes);
  const std::size_t lf = text.rfind('\n');
  SplitAnswer out;
  std::string_view status_text = text;
  if (lf != std::string::npos) {
    out.body = text.substr(0, lf);
    status_text = std::string_view(text).substr(lf + 1);
  }
  out.status = parse_status_number(status_text).value_or(0);
  return out;
}

void run_maker_request(MakerRequest request, const CurlSettings& curl) {
  auto send = [&](std::uint16_t status, std::string_view body) {
    request.reply->send(interpret_maker_reply(request.reply_kind, status, body));
  };
  // A session token goes into a header: anything but a plain identifier (a damaged keychain entry, a line break)
  // is no session the server could accept, and is never written into the request.
  if (request.session_token && !is_plain_identifier(*request.session_token)) {
    send(401, "");
    return;
  }
  // The request goes to the parser's own form of the address checked; an address that fails the check (a user name
  // before the host, plain http to another computer) is never sent.
  const auto checked = check_web_address(request.url);
  const auto* address = std::get_if<CheckedAddress>(&checked);
  if (!address) {
    send(0, "");
    return;
  }
  const bool local = address->local;
  const std::string config = write_request_config(request.method, address->url, request.body, request.session_token);
  if (!curl.platform) {
    send(0, "");
    return;
  }
  ToolRequest tool;
  tool.argv = maker_curl_arguments(local, curl);
  tool.stdin_text = config;
  tool.capture_err = false;
  // curl stops itself at --max-time; the tool's limit is only a backstop for a tool that hangs.
  tool.time_limit = std::chrono::seconds(curl.max_time_seconds + 10);
  auto run = curl.platform->run_tool(tool);
  if (!run.ok() || run->timed_out) {
    send(0, "");
    return;
  }
  const SplitAnswer answer = split_maker_output(run->out);
  send(answer.status, answer.body);
}

std::string write_request_config(std::string_view method, std::string_view url, const std::optional<std::string>& body,
                                 const std::optional<std::string>& session_token) {
  std::string out;
  out += "url = " + quote_config_value(url) + "\n";
  out += "request = " + std::string(method) + "\n";
  out += "header = \"Accept: application/json\"\n";
  if (session_token) out += "header = " + quote_config_value("X-Zeppik-Session: " + *session_token) + "\n";
  if (body) {
    out += "header = \"Content-Type: application/json\"\n";
    // data-raw: the body is sent as it stands; a leading @ never names a file to read.
    out += "data-raw = " + quote_config_value(*body) + "\n";
  }
  return out;
}

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        if (u < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", u);
          out += buf;
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
  return out;
}

bool is_https_url(std::string_view text) {
  if (text.size() < 8 || text.size() > 500) return false;
  if (text.substr(0, 8) != "https://") return false;
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t c = next_char(text, i);
    if (base::is_white_space(c) || is_control_char(c) || c == '"') return false;
  }
  return true;
}

bool is_plain_identifier(std::string_view text) {
  if (text.empty() || text.size() > 128) return false;
  for (char c : text)
    if (!is_ascii_alnum(c) && c != '-' && c != '_') return false;
  return true;
}

}  // namespace zeppik::web

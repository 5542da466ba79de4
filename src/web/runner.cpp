/*
 * Runs one web call through curl and turns what comes back into the text of a card.
 * start_task_api_request checks the call, builds curl's config and hands it to a background job,
 * which runs curl, splits its output and sends one outcome through a channel that the caller
 * polls. Secrets reach curl on its standard input, not in its arguments, and the values to hide
 * travel with the job so that describe_api_answer can blank them. To find them in disguise, the
 * answer is decoded into several forms that remember where each byte came from. outcome_card then
 * words the result.
 */
#include "src/web/runner.h"

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/job_runner.h"
#include "src/web/address.h"
#include "src/web/text.h"
#include "src/web/web_call.h"

namespace zeppik::web {

// Closed means that no outcome will come: there is no slot, or the sender had gone and left
// nothing in the channel. Waiting means that the caller should poll again.
OutcomeReceiver::Poll OutcomeReceiver::try_receive() {
  Poll p;
  if (!slot_) {
    p.state = State::Closed;
    return p;
  }
  // Read the flag first: a sender that sent and then went away leaves its message behind.
  const bool gone = slot_->sender_gone.load();
  if (auto v = slot_->channel.try_recv()) {
    p.state = State::Arrived;
    p.outcome = std::move(*v);
    return p;
  }
  p.state = gone ? State::Closed : State::Waiting;
  return p;
}

// Both ends are built on the same shared slot, so what the sender leaves there is what the
// receiver's poll finds.
std::pair<OutcomeSender, OutcomeReceiver> make_outcome_channel() {
  auto slot = std::make_shared<OutcomeSlot>();
  return {OutcomeSender(slot), OutcomeReceiver(slot)};
}

namespace {

// Writes a value in the quoted form of a curl config file. The text a"b followed by a line feed
// becomes "a\"b\n" on a single line. Left bare, the quote or the line feed would end the value,
// and the rest could be read as another option.
void append_quoted(SecretText& out, std::string_view text) {
  out.push_back('"');
  for (char c : text) {
    switch (c) {
      case '\\': out.append("\\\\"); break;
      case '"': out.append("\\\""); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      default: out.push_back(c);
    }
  }
  out.push_back('"');
}

void wipe_string(std::string& s) {
  // Zeroed before clear(), which only sets the length and leaves the old bytes in the buffer.
  // sodium_memzero isn't optimised away as a plain memset could be.
  if (!s.empty()) sodium_memzero(s.data(), s.size());
  s.clear();
}

}  // namespace

std::string quote_task_config_value(std::string_view text) {
  SecretText t;
  append_quoted(t, text);
  return std::string(t.view());
}

// Builds the whole curl config for one call, or returns a sentence saying why not. The address is
// settled first, then the headers, the secret header and the body. A failure after the config has
// been started wipes it before returning.
std::variant<PreparedApiCall, std::string> prepare_task_api_request(const ApiCall& call, ApiCallSecrets secrets) {
  // Checked again here, whatever the caller did: a call read back from memory.txt goes nowhere the rules forbid.
  if (auto m = check_api_call(call)) return *m;
  PreparedApiCall out;
  std::string address;
  if (secrets.address) {
    // The checks the call's own url goes through don't cover an address from the vault, so it is
    // checked here by itself. The message is lowered because it carries on a sentence.
    const std::string_view value = base::trim_unicode(secrets.address->view());
    if (auto m = check_api_address(value)) return "The address in your vault: " + base::ascii_lower(*m);
    // Hidden as it was typed in the vault; the parser's form, added further down, may be spelled
    // differently.
    out.values_to_hide.emplace_back(value);
    address = std::string(value);
  } else {
    address = std::string(base::trim_unicode(call.url));
  }
  // curl is given the parser's own form of the address checked, so it reaches exactly the host checked.
  {
    auto checked = check_web_address(address);
    if (auto* m = std::get_if<std::string>(&checked)) {
      wipe_string(address);
      return *m;
    }
    auto& a = std::get<CheckedAddress>(checked);
    wipe_string(address);
    address = std::move(a.url);
    if (secrets.address) {
      out.values_to_hide.emplace_back(address);
      // A server that echoes the request shows the address's path and query without its scheme and host (the
      // private part of a hook address): they are hidden as well, with the host before them.
      std::string_view rest = address;
      // For an address whose part after the scheme is host/a?b, `rest` is host/a?b and `tail` is
      // /a?b; both are hidden, besides the full address.
      if (const std::size_t scheme = rest.find("://"); scheme != std::string_view::npos) rest.remove_prefix(scheme + 3);
      if (const std::size_t path = rest.find_first_of("/?#"); path != std::string_view::npos) {
        const std::string_view tail = rest.substr(path);
        // A tail of one character is just the separator, and hiding a lone slash would blank each
        // slash in the answer.
        if (tail.size() > 1) out.values_to_hide.emplace_back(tail);
        out.values_to_hide.emplace_back(rest);
      }
    }
    // Kept for task_curl_arguments, which allows plain http only when this is set.
    out.local = a.local;
    wipe_string(a.host);
  }
  SecretText& config = out.config;
  config.append("url = ");
  append_quoted(config, address);
  wipe_string(address);
  config.append("\nrequest = ");
  config.append(api_method_word(call.method));
  config.append("\nheader = ");
  append_quoted(config, std::string("User-Agent: ") + std::string(kUserAgent));
  config.append("\n");
  // Headers come back as name and value pairs, or as a message. The config already holds the
  // address at this point, so it is wiped on refusal.
  auto headers = check_api_headers(call.headers);
  if (auto* m = std::get_if<std::string>(&headers)) {
    config.wipe();
    return *m;
  }
  const auto& pairs = std::get<HeaderPairs>(headers);
  for (const auto& [name, value] : pairs) {
    config.append("header = ");
    append_quoted(config, name + ": " + value);
    config.append("\n");
  }
  if (secrets.key) {
    // The value is tested before it is trimmed, so a control character at either end refuses the
    // call too.
    if (has_control_char(secrets.key->view())) {
      config.wipe();
      return std::string("The key in your vault has a line break in it.");
    }
    const std::string_view key = base::trim_unicode(secrets.key->view());
    SecretText line;
    line.append(base::trim_unicode(call.secret_header));
    line.append(": ");
    // The prefix is joined as it stands, so a space after it must be part of it: header
    // "Authorization", prefix "Bearer " and key "k" give "Authorization: Bearer k".
    line.append(call.secret_prefix);
    line.append(key);
    config.append("header = ");
    append_quoted(config, line.view());
    config.append("\n");
    line.wipe();
    // Only the key is hidden, without header name or prefix, so it is found wherever the answer
    // repeats it.
    if (!key.empty()) out.values_to_hide.emplace_back(key);
  }
  // A blank body isn't sent at all, while any other goes out untrimmed. JSON is the assumed type
  // unless the call's own headers name one, in whatever case.
  if (method_sends_body(call.method) && !base::trim_unicode(call.body).empty()) {
    bool typed = false;
    for (const auto& p : pairs)
      if (base::ascii_lower(p.first) == "content-type") typed = true;
    if (!typed) config.append("header = \"Content-Type: application/json\"\n");
    // data-raw takes the text literally; with plain data, a body beginning with @ would be read as
    // the name of a file to send.
    config.append("data-raw = ");
    append_quoted(config, call.body);
    config.append("\n");
  }
  // An address holding [] or {} is one address, never a pattern of several requests.
  config.append("globoff\n");
  return out;
}

// Builds the part of the command that holds no address, header or secret; those come through
// "--config -" on standard input. -q has to be the first argument, or curl would read the user's
// own config file. There is no option to follow redirects, so a 3xx answer comes back as it is.
// The --write-out text begins with a line feed so that read_api_output can tell it from the body.
std::vector<std::string> task_curl_arguments(bool local, bool keep_answer, const CurlSettings& curl) {
  return {kCurlProgram,
          "-q",
          "--silent",
          "--max-time",
          std::to_string(curl.max_time_seconds),
          "--max-filesize",
          "1048576",
          "--proto",
          local ? "=http,https" : "=https",
          "--proto-redir",
          "=https",
          "--output",
          keep_answer ? "-" : "/dev/null",
          "--write-out",
          "\n%{time_pretransfer} %{http_code}",
          "--config",
          "-"};
}

// Returns the receiver to poll, or a sentence when nothing was started. The job owns the config,
// the values to hide and the sender, so the caller keeps no copy of them.
std::variant<OutcomeReceiver, std::string> start_task_api_request(const ApiCall& call, ApiCallSecrets secrets,
                                                                  bool keep_answer, const CurlSettings& curl) {
  auto prepared = prepare_task_api_request(call, std::move(secrets));
  if (auto* m = std::get_if<std::string>(&prepared)) return *m;
  auto& p = std::get<PreparedApiCall>(prepared);
  auto [sender, receiver] = make_outcome_channel();
  ApiCallJob job{std::move(p.config), std::move(p.values_to_hide), p.local, keep_answer, std::move(sender), curl};
  try {
    program_jobs().start([job = std::move(job)]() mutable { run_task_api_request(std::move(job)); });
  } catch (const std::system_error&) {
    // The job (and its secrets) was wiped with the failed thread's closure.
    return std::string("Not sent: curl couldn't start.");
  }
  return std::move(receiver);
}

// Runs in the background and blocks until curl ends. One outcome is sent on each path; if the job
// ends without sending, its sender goes with it and the receiver reports Closed.
void run_task_api_request(ApiCallJob job) {
  auto send = [&](ApiCallOutcome o) {
    if (job.sender) job.sender->send(std::move(o));
  };
  ToolRequest tool;
  tool.argv = task_curl_arguments(job.local, job.keep_answer, job.curl);
  // The tool takes a plain string, so the config exists unprotected while curl runs. The
  // SecretText is wiped at once, and this copy right after the run, whether or not it worked.
  tool.stdin_text = std::string(job.config.view());
  job.config.wipe();
  tool.capture_err = false;
  // Ten seconds beyond curl's own limit, so that curl normally gives up first and reports it with
  // its exit code instead of being stopped.
  tool.time_limit = std::chrono::seconds(job.curl.max_time_seconds + 10);
  auto run = job.curl.platform ? job.curl.platform->run_tool(tool) : Result<ProcessOutput>(err("no platform"));
  wipe_string(*tool.stdin_text);
  if (!run.ok()) {
    send({ApiCallOutcome::Failed{"curl couldn't start", false}});
    return;
  }
  const ApiOutputTail tail = read_api_output(run->out);
  // The exit code means something only when the process ended by itself: no signal, no time-out
  // and no negative code.
  const bool exited = run->term_signal == 0 && !run->timed_out && run->exit_code >= 0;
  // Counts as answered only with both an HTTP status and exit code 0. A status followed by an
  // error, such as a reply over the size limit, is a failure, but one that may have arrived.
  if (tail.status != 0 && exited && run->exit_code == 0) {
    ApiCallOutcome::Answered a{tail.status, std::nullopt};
    // The body is everything before the --write-out line. Without keep_answer the answer stays
    // unset, which outcome_card tells apart from an empty one.
    if (job.keep_answer)
      a.answer = describe_api_answer(std::string_view(run->out).substr(0, tail.body_length), job.values_to_hide);
    send({a});
  } else {
    send({ApiCallOutcome::Failed{api_failure_text(exited, run->exit_code), tail.reached}});
  }
  wipe_string(run->out);
}

// Splits curl's output at its last line feed, since the body may hold line feeds of its own. The
// body {"a":1}, a line feed and "0.12 200" give body_length 7 and status 200.
ApiOutputTail read_api_output(std::string_view output) {
  ApiOutputTail t;
  const std::size_t lf = output.rfind('\n');
  std::string_view tail_bytes = output;
  if (lf != std::string_view::npos) {
    t.body_length = lf;
    tail_bytes = output.substr(lf + 1);
  }
  const std::string tail = base::decode_utf8_lossy(tail_bytes);
  std::vector<std::string_view> words;
  std::string_view rest = tail;
  // Cuts the tail into words at white space. The words are views into `tail`, which must outlive
  // them.
  while (true) {
    rest = base::trim_unicode(rest);
    if (rest.empty()) break;
    std::size_t i = 0, end = rest.size();
    while (i < rest.size()) {
      std::size_t j = i;
      if (base::is_white_space(next_char(rest, j))) {
        end = i;
        break;
      }
      i = j;
    }
    words.push_back(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  bool time_read = false;
  double pretransfer = 0;
  if (!words.empty()) {
    const std::string w(words[0]);
    char* endp = nullptr;
    const double v = std::strtod(w.c_str(), &endp);
    // The number counts only when strtod used the whole word; a word with anything after the
    // number leaves time_read false.
    if (!w.empty() && endp == w.c_str() + w.size()) {
      time_read = true;
      pretransfer = v;
    }
  }
  if (words.size() >= 2) t.status = parse_status_number(words[1]).value_or(0);
  // The pretransfer time is above zero once curl was ready to send. "0.000000 000" therefore means
  // not reached, while "0.08 000" means that the request may have arrived although no status came
  // back.
  t.reached = t.status != 0 || (time_read && pretransfer > 0);
  return t;
}

std::string http_status_words(std::uint16_t status) {
  const char* words = nullptr;
  switch (status) {
    case 200: words = "OK"; break;
    case 201: words = "Created"; break;
    case 202: words = "Accepted"; break;
    case 204: words = "No Content"; break;
    case 301: case 302: case 303: case 307: case 308: words = "a redirect (not followed)"; break;
    case 400: words = "Bad Request"; break;
    case 401: words = "Unauthorized"; break;
    case 403: words = "Forbidden"; break;
    case 404: words = "Not Found"; break;
    case 405: words = "Method Not Allowed"; break;
    case 408: words = "Request Timeout"; break;
    case 409: words = "Conflict"; break;
    case 422: words = "Unprocessable"; break;
    case 429: words = "Too Many Requests"; break;
    case 500: words = "Server Error"; break;
    case 502: words = "Bad Gateway"; break;
    case 503: words = "Unavailable"; break;
    case 504: words = "Gateway Timeout"; break;
    default: break;
  }
  // The number always comes first, and a status not listed above is shown as the number alone: 404
  // gives "404 Not Found", 418 just "418".
  std::string out = std::to_string(status);
  if (words) {
    out += ' ';
    out += words;
  }
  return out;
}

// Gives the middle of a sentence, without capital or full stop, since outcome_card puts it after
// "Not sent: " or "Sent, but ". The codes are curl's exit codes and are looked at only if curl
// ended by itself.
std::string api_failure_text(bool exited_normally, int exit_code) {
  if (!exited_normally) return "it was stopped";
  switch (exit_code) {
    case 1: return "that kind of address isn't allowed";
    case 6: return "the address's server wasn't found";
    case 7: return "couldn't connect to it";
    case 28: return "no answer within 20 seconds";
    case 35: case 51: case 53: case 54: case 58: case 59: case 60: case 77: case 80: case 82: case 83: case 90:
    case 91:
      return "its secure connection (HTTPS certificate) didn't check out";
    case 63: return "the reply was too big";
    default: return "it failed (curl error " + std::to_string(exit_code) + ")";
  }
}

// ---- Answer descriptions ----

namespace {

// A decoded form of the answer: each byte remembers the span of answer bytes it came from.
struct Decoded {
  std::string bytes;
  // One entry for each byte in `bytes`: the start and the end (not included) of the answer bytes
  // behind it. For %2F at offsets 5 to 7, the single byte / has the span 5, 8. The two must stay
  // equally long, because mark_occurrences uses one index for both.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> span;
  void push(char c, std::uint32_t from, std::uint32_t to) {
    bytes.push_back(c);
    span.emplace_back(from, to);
  }
};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<unsigned> hex4_at(const std::string& s, std::size_t at) {
  // Fewer than four characters left, or one that isn't a hex digit, gives nothing, and the caller
  // then leaves the escape as it stands.
  if (at + 4 > s.size()) return std::nullopt;
  unsigned v = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const int d = hex_digit(s[at + k]);
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<unsigned>(d);
  }
  return v;
}

// The undecoded form, where byte i stands for the answer bytes from i up to i + 1. The decoders
// start from it and carry its spans on.
void identity_form(std::string_view text, Decoded& d) {
  d.bytes.assign(text);
  d.span.clear();
  d.span.reserve(text.size());
  for (std::uint32_t i = 0; i < text.size(); ++i) d.span.emplace_back(i, i + 1);
}

// Undoes JSON string escapes over the whole text, not only inside quotes. Spans are taken from
// `in`, so they point into the answer even when `in` was decoded already. The result is never
// longer than the input, so the reserved space is enough.
void json_decoded(const Decoded& in, Decoded& out) {
  out.bytes.clear();
  out.span.clear();
  out.bytes.reserve(in.bytes.size());
  out.span.reserve(in.bytes.size());
  const std::string& s = in.bytes;
  std::size_t i = 0;
  // Each byte of the encoded character gets the span of the whole escape, so a match on the
  // character covers all the answer bytes it was written with.
  auto emit_char = [&](char32_t c, std::size_t from, std::size_t to) {
    std::string enc;
    base::append_utf8(enc, c);
    for (char b : enc) out.push(b, in.span[from].first, in.span[to - 1].second);
  };
  while (i < s.size()) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out.push(s[i], in.span[i].first, in.span[i].second);
      ++i;
      continue;
    }
    const char e = s[i + 1];
    char simple = 0;
    switch (e) {
      case '"': simple = '"'; break;
      case '/': simple = '/'; break;
      case '\\': simple = '\\'; break;
      case 'b': simple = '\b'; break;
      case 'f': simple = '\f'; break;
      case 'n': simple = '\n'; break;
      case 'r': simple = '\r'; break;
      case 't': simple = '\t'; break;
      default: break;
    }
    if (simple) {
      out.push(simple, in.span[i].first, in.span[i + 1].second);
      i += 2;
      continue;
    }
    if (e == 'u') {
      if (auto v = hex4_at(s, i + 2)) {
        char32_t c = *v;
        std::size_t end = i + 6;
        if (c >= 0xD800 && c <= 0xDBFF) {
          std::optional<unsigned> low;
          if (end + 1 < s.size() && s[end] == '\\' && s[end + 1] == 'u') low = hex4_at(s, end + 2);
          if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
            c = 0x10000 + (c - 0xD800) * 0x400 + (*low - 0xDC00);
            end += 6;
          } else {
            c = kReplacement;
          }
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
          c = kReplacement;
        }
        emit_char(c, i, end);
        i = end;
        continue;
      }
    }
    // Any other backslash stays as it is.
    out.push(s[i], in.span[i].first, in.span[i].second);
    ++i;
  }
}

// Percent escapes decoded; with `form`, a plus is a space too (an HTML form's encoding).
void percent_decoded(const Decoded& in, Decoded& out, bool form = false) {
  out.bytes.clear();
  out.span.clear();
  out.bytes.reserve(in.bytes.size());
  out.span.reserve(in.bytes.size());
  const std::string& s = in.bytes;
  std::size_t i = 0;
  while (i < s.size()) {
    // For %2F this gives 2 * 16 + 15 = 47, a slash, with a span of three input bytes. A percent
    // sign without two hex digits behind it is copied as it is. One pass undoes one layer: %252F
    // becomes %2F.
    if (s[i] == '%' && i + 2 < s.size()) {
      const int hi = hex_digit(s[i + 1]), lo = hex_digit(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push(static_cast<char>(hi * 16 + lo), in.span[i].first, in.span[i + 2].second);
        i += 3;
        continue;
      }
    }
    out.push(form && s[i] == '+' ? ' ' : s[i], in.span[i].first, in.span[i].second);
    ++i;
  }
}

// HTML character references decoded: the named ones a page escapes text with, and numbered ones (&#47; &#x2F;).
void html_decoded(const Decoded& in, Decoded& out) {
  out.bytes.clear();
  out.span.clear();
  out.bytes.reserve(in.bytes.size());
  out.span.reserve(in.bytes.size());
  const std::string& s = in.bytes;
  static constexpr std::pair<std::string_view, char> kNamed[] = {
      {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}, {"sol;", '/'}, {"equals;", '='},
      {"plus;", '+'}, {"colon;", ':'}, {"percnt;", '%'}, {"num;", '#'}, {"lowbar;", '_'}, {"period;", '.'}};
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '&') {
      const std::string_view rest = std::string_view(s).substr(i + 1);
      bool done = false;
      // The names include their semicolon, so "&amp" without one isn't decoded. For "&amp;" the
      // span runs from the ampersand to the semicolon, 5 bytes.
      for (const auto& [name, c] : kNamed)
        if (rest.substr(0, name.size()) == name) {
          out.push(c, in.span[i].first, in.span[i + name.size()].second);
          i += 1 + name.size();
          done = true;
          break;
        }
      if (!done && rest.size() >= 3 && rest[0] == '#') {
        const bool hex = rest[1] == 'x' || rest[1] == 'X';
        std::size_t k = hex ? 2 : 1;
        unsigned long v = 0;
        const std::size_t first = k;
        // At most 8 digits are read, which keeps the value within 32 bits. In "&#x2F;" the digits
        // start at 2 and end at k = 4 with v = 47; the semicolon must stand there, and k + 2 = 6
        // bytes are used.
        while (k < rest.size() && k < first + 8) {
          const int d = hex ? hex_digit(rest[k]) : (rest[k] >= '0' && rest[k] <= '9' ? rest[k] - '0' : -1);
          if (d < 0) break;
          v = v * (hex ? 16 : 10) + static_cast<unsigned long>(d);
          ++k;
        }
        if (k > first && k < rest.size() && rest[k] == ';' && v > 0 && v <= 0x10FFFF) {
          std::string enc;
          base::append_utf8(enc, static_cast<char32_t>(v));
          for (char b : enc) out.push(b, in.span[i].first, in.span[i + k + 1].second);
          i += k + 2;
          done = true;
        }
      }
      if (done) continue;
    }
    out.push(s[i], in.span[i].first, in.span[i].second);
    ++i;
  }
}

// The form with A to Z lowered (the same bytes otherwise, so the spans stay).
void ascii_folded(const Decoded& in, Decoded& out) {
  out.bytes = in.bytes;
  out.span = in.span;
  for (char& c : out.bytes)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

// The value in base64, in the standard and the URL alphabet, with and without padding.
std::vector<std::string> base64_forms(std::string_view value) {
  std::vector<std::string> out;
  if (value.empty()) return out;
  for (int variant : {sodium_base64_VARIANT_ORIGINAL, sodium_base64_VARIANT_ORIGINAL_NO_PADDING,
                      sodium_base64_VARIANT_URLSAFE, sodium_base64_VARIANT_URLSAFE_NO_PADDING}) {
    std::string enc(sodium_base64_ENCODED_LEN(value.size(), variant), '\0');
    sodium_bin2base64(enc.data(), enc.size(), reinterpret_cast<const unsigned char*>(value.data()), value.size(),
                      variant);
    // The length macro counts a closing zero byte, and the string is cut back to the text before
    // it. Otherwise the search would look for that zero too and find nothing.
    enc.resize(std::strlen(enc.c_str()));
    // The variants often agree: "abc" gives YWJj in all four and is kept once, while "a" gives
    // YQ== and YQ.
    if (std::find(out.begin(), out.end(), enc) == out.end()) out.push_back(std::move(enc));
  }
  return out;
}

// Zeroes the bytes but keeps the buffers' capacity, so the per-thread scratch forms can be used
// again without new allocations.
void wipe_form(Decoded& d) {
  if (!d.bytes.empty()) sodium_memzero(d.bytes.data(), d.bytes.size());
  d.bytes.clear();
  d.span.clear();
}

// Marks the answer bytes behind each match, going through the spans; `marks` has one entry for
// each byte of the answer text, not of the decoded form. An empty value must return early, since
// the search would never move on.
void mark_occurrences(const Decoded& d, std::string_view value, std::vector<char>& marks) {
  if (value.empty() || value.size() > d.bytes.size()) return;
  std::size_t at = 0;
  while ((at = d.bytes.find(value, at)) != std::string::npos) {
    for (std::size_t k = at; k < at + value.size(); ++k)
      for (std::uint32_t b = d.span[k].first; b < d.span[k].second; ++b) marks[b] = 1;
    at += value.size();
  }
}

// The same for the answer text itself, where a match's offsets are already offsets into `marks`.
void mark_plain_occurrences(std::string_view text, std::string_view value, std::vector<char>& marks) {
  if (value.empty() || value.size() > text.size()) return;
  std::size_t at = 0;
  while ((at = text.find(value, at)) != std::string_view::npos) {
    std::fill(marks.begin() + static_cast<std::ptrdiff_t>(at),
              marks.begin() + static_cast<std::ptrdiff_t>(at + value.size()), 1);
    at += value.size();
  }
}

void skip_json_space(std::string_view t, std::size_t& pos) {
  while (pos < t.size() && (t[pos] == ' ' || t[pos] == '\t' || t[pos] == '\n' || t[pos] == '\r')) ++pos;
}

// Reads one number by JSON's rules and moves `pos` only on success. "1." and "-" fail. "01" reads
// as 0 and leaves the 1 behind, which the caller then finds where a comma, a bracket or the end
// should be.
bool json_number(std::string_view t, std::size_t& pos) {
  std::size_t p = pos;
  if (p < t.size() && t[p] == '-') ++p;
  if (p >= t.size()) return false;
  if (t[p] == '0') {
    ++p;
  } else if (t[p] >= '1' && t[p] <= '9') {
    while (p < t.size() && t[p] >= '0' && t[p] <= '9') ++p;
  } else {
    return false;
  }
  if (p < t.size() && t[p] == '.') {
    ++p;
    const std::size_t start = p;
    while (p < t.size() && t[p] >= '0' && t[p] <= '9') ++p;
    if (p == start) return false;
  }
  if (p < t.size() && (t[p] == 'e' || t[p] == 'E')) {
    ++p;
    if (p < t.size() && (t[p] == '+' || t[p] == '-')) ++p;
    const std::size_t start = p;
    while (p < t.size() && t[p] >= '0' && t[p] <= '9') ++p;
    if (p == start) return false;
  }
  pos = p;
  return true;
}

bool json_word(std::string_view t, std::size_t& pos, std::string_view word) {
  if (t.substr(pos, word.size()) != word) return false;
  const std::size_t end = pos + word.size();
  // A letter or digit straight after the word refuses it, so "trueish" isn't taken for true.
  if (end < t.size() && is_ascii_alnum(t[end])) return false;
  pos = end;
  return true;
}

// Spreads JSON over lines, two spaces for each level, without checking it; describe_api_answer
// calls it only after is_json_value has accepted the whole text. Outside strings the old white
// space is dropped, so the result doesn't depend on how the answer was spaced.
std::string lay_out_json(std::string_view t) {
  std::string out;
  out.reserve(t.size() * 2);
  int level = 0;
  std::size_t i = 0;
  auto next_significant = [&](std::size_t from) {
    while (from < t.size() && (t[from] == ' ' || t[from] == '\t' || t[from] == '\n' || t[from] == '\r')) ++from;
    return from;
  };
  while (i < t.size()) {
    const char c = t[i];
    if (c == '"') {
      // Strings are copied untouched, with their spaces, commas and brackets. A backslash skips
      // the character after it, so an escaped quote doesn't end the string.
      const std::size_t start = i++;
      while (i < t.size() && t[i] != '"') i += (t[i] == '\\') ? 2 : 1;
      i = std::min(i + 1, t.size());
      out.append(t.substr(start, i - start));
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      const std::size_t n = next_significant(i + 1);
      out.push_back(c);
      // An empty object or array stays together as {} or [], even with white space between its
      // brackets, and doesn't change the level.
      if (n < t.size() && t[n] == close) {
        out.push_back(close);
        i = n + 1;
        continue;
      }
      ++level;
      push_json_indent(out, level);
      ++i;
      continue;
    }
    if (c == '}' || c == ']') {
      if (level > 0) --level;
      push_json_indent(out, level);
      out.push_back(c);
      ++i;
      continue;
    }
    if (c == ',') {
      out.push_back(',');
      push_json_indent(out, level);
      ++i;
      continue;
    }
    if (c == ':') {
      out += ": ";
      ++i;
      continue;
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

}  // namespace

// Reads one quoted string starting at `pos` and moves `pos` past the closing quote, only on
// success. Bare control characters, unknown escapes and a missing end quote all fail. The rest of
// the UTF-8 isn't looked at here.
bool is_json_string(std::string_view t, std::size_t& pos) {
  std::size_t p = pos;
  if (p >= t.size() || t[p] != '"') return false;
  ++p;
  while (p < t.size()) {
    const auto c = static_cast<unsigned char>(t[p]);
    if (c == '"') {
      pos = p + 1;
      return true;
    }
    if (c < 0x20) return false;
    if (c == '\\') {
      if (p + 1 >= t.size()) return false;
      const char e = t[p + 1];
      if (e == 'u') {
        if (p + 6 > t.size()) return false;
        for (std::size_t k = p + 2; k < p + 6; ++k)
          if (hex_digit(t[k]) < 0) return false;
        p += 6;
        continue;
      }
      if (e != '"' && e != '/' && e != '\\' && e != 'b' && e != 'f' && e != 'n' && e != 'r' && e != 't') return false;
      p += 2;
      continue;
    }
    ++p;
  }
  return false;
}

// Checks one value and what is nested in it by calling itself, and builds nothing. White space
// before the value is skipped, but what follows is left to the caller. `pos` moves only when the
// value is good.
bool is_json_value(std::string_view t, std::size_t& pos, int depth) {
  // Each level of nesting uses stack, so deeper text is refused here and is then shown as plain
  // text.
  if (depth > 200) return false;
  std::size_t p = pos;
  skip_json_space(t, p);
  if (p >= t.size()) return false;
  const char c = t[p];
  bool ok = false;
  if (c == '{') {
    ++p;
    skip_json_space(t, p);
    if (p < t.size() && t[p] == '}') {
      ++p;
      ok = true;
    } else {
      while (true) {
        skip_json_space(t, p);
        if (!is_json_string(t, p)) return false;
        skip_json_space(t, p);
        if (p >= t.size() || t[p] != ':') return false;
        ++p;
        if (!is_json_value(t, p, depth + 1)) return false;
        skip_json_space(t, p);
        // After a comma the loop wants another key, so {"a":1,} fails at the closing brace. Arrays
        // go the same way, as no value begins with a bracket that closes.
        if (p < t.size() && t[p] == ',') {
          ++p;
          continue;
        }
        if (p < t.size() && t[p] == '}') {
          ++p;
          ok = true;
        }
        break;
      }
    }
  } else if (c == '[') {
    ++p;
    skip_json_space(t, p);
    if (p < t.size() && t[p] == ']') {
      ++p;
      ok = true;
    } else {
      while (true) {
        if (!is_json_value(t, p, depth + 1)) return false;
        skip_json_space(t, p);
        if (p < t.size() && t[p] == ',') {
          ++p;
          continue;
        }
        if (p < t.size() && t[p] == ']') {
          ++p;
          ok = true;
        }
        break;
      }
    }
  } else if (c == '"') {
    ok = is_json_string(t, p);
  } else if (c == 't') {
    ok = json_word(t, p, "true");
  } else if (c == 'f') {
    ok = json_word(t, p, "false");
  } else if (c == 'n') {
    ok = json_word(t, p, "null");
  } else {
    ok = json_number(t, p);
  }
  if (ok) pos = p;
  return ok;
}

void push_json_indent(std::string& text, int level) {
  text.push_back('\n');
  for (int k = 0; k < level; ++k) text += "  ";
}

std::string keep_printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t at = i;
    const char32_t c = next_char(text, i);
    // Drops control characters other than tab and line feed, so a CR LF pair becomes a plain line
    // feed. An escape character goes too, and what followed it stays as ordinary text.
    if ((c < 0x20 && c != '\t' && c != '\n') || (c >= 0x7F && c <= 0x9F)) continue;
    out.append(text.substr(at, i - at));
  }
  return out;
}

// Makes the answer fit to show: trimmed, values hidden, JSON laid out, control characters dropped,
// then shortened. Hiding has to come before shortening, or a value lying across the cut would no
// longer match and its beginning would show.
std::string describe_api_answer(std::string_view body, const std::vector<SecretText>& hide) {
  if (body.empty()) return "";
  // Bytes that aren't UTF-8 are only counted, never shown. The steps below can therefore walk the
  // text character by character.
  if (!base::is_valid_utf8(body)) return "(not text: " + std::to_string(body.size()) + " bytes)";
  std::string text(base::trim_unicode(body));

  bool any_value = false;
  for (const auto& v : hide)
    if (!v.empty()) any_value = true;
  if (any_value && !text.empty()) {
    // One flag for each byte of `text`, set by all the searches below and read once at the end.
    // The text must not change in between, or the flags would point at other bytes.
    std::vector<char> marks(text.size(), 0);
    for (const auto& v : hide) {
      mark_plain_occurrences(text, v.view(), marks);
      for (std::string& b : base64_forms(v.view())) {
        mark_plain_occurrences(text, b, marks);
        sodium_memzero(b.data(), b.size());
      }
    }
    // The decoded forms, built only when the text holds something to decode; each also with A to Z lowered, for a
    // value that comes back in another case.
    const bool has_escape = text.find('\\') != std::string::npos;
    const bool has_percent = text.find('%') != std::string::npos;
    const bool has_plus = text.find('+') != std::string::npos;
    const bool has_entity = text.find('&') != std::string::npos;
    {
      // Scratch forms kept per thread: answers are described often, and their buffers are large.
      thread_local Decoded plain, json, percent, both, form, html, folded;
      identity_form(text, plain);
      std::vector<const Decoded*> forms{&plain};
      if (has_escape) {
        json_decoded(plain, json);
        forms.push_back(&json);
      }
      if (has_percent) {
        percent_decoded(plain, percent);
        forms.push_back(&percent);
      }
      if (has_escape && json.bytes.find('%') != std::string::npos) {
        percent_decoded(json, both);
        forms.push_back(&both);
      }
      if (has_plus) {
        percent_decoded(plain, form, true);
        forms.push_back(&form);
      }
      if (has_entity) {
        html_decoded(plain, html);
        forms.push_back(&html);
      }
      for (const auto& v : hide) {
        // Lowering A to Z changes no lengths, so a match in the folded form has the same spans as
        // in the form it came from.
        std::string lower(v.view());
        for (char& c : lower)
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        for (const Decoded* d : forms) {
          mark_occurrences(*d, v.view(), marks);
          ascii_folded(*d, folded);
          mark_occurrences(folded, lower, marks);
          wipe_form(folded);
        }
        sodium_memzero(lower.data(), lower.size());
      }
      // These buffers outlive the call and hold decoded copies of the answer, so all six are
      // wiped, whichever were built.
      for (Decoded* d : {&plain, &json, &percent, &both, &form, &html}) wipe_form(*d);
    }
    std::string shown;
    shown.reserve(text.size());
    // Marked characters that follow each other become one placeholder, so its length tells nothing
    // about the value's. Two hidden values side by side also show as one.
    bool in_run = false;
    std::size_t i = 0;
    while (i < text.size()) {
      const std::size_t at = i;
      next_char(text, i);
      if (marks[at]) {
        if (!in_run) shown += kHiddenValue;
        in_run = true;
      } else {
        shown.append(text, at, i - at);
        in_run = false;
      }
    }
    sodium_memzero(text.data(), text.size());
    text = std::string(base::trim_unicode(shown));
  }

  // Only an object or an array that fills the whole text is laid out. If hiding took a quote or a
  // bracket with it, the text no longer parses and is shown as it stands.
  if (!text.empty() && (text.front() == '[' || text.front() == '{')) {
    std::size_t pos = 0;
    if (is_json_value(text, pos, 0)) {
      skip_json_space(text, pos);
      if (pos == text.size()) text = lay_out_json(text);
    }
  }

  text = keep_printable(text);

  if (text.size() > 4000) {
    // The limit is in bytes, so the cut moves back past UTF-8 continuation bytes to the start of a
    // character. The size given is that of the text after laying out, rounded up: 5000 bytes give
    // (5000 + 1023) / 1024 = 5 KB.
    std::size_t cut = 4000;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    const std::size_t kb = (text.size() + 1023) / 1024;
    text = text.substr(0, cut) + "\n... (" + std::to_string(kb) + " KB in all)";
  }
  return text;
}

// Words an outcome for its card. The numbers are the card states of queue.h: 2 is done, 3 failed
// and 6 uncertain.
OutcomeCard outcome_card(const ApiCallOutcome& outcome) {
  OutcomeCard card;
  if (const auto* a = std::get_if<ApiCallOutcome::Answered>(&outcome.value)) {
    const std::string words = http_status_words(a->status);
    // Only 200 to 299 counts as done. A redirect fails as well, since it isn't followed and the
    // call didn't reach its goal.
    card.state = a->status >= 200 && a->status <= 299 ? 2 : 3;
    // An answer that was kept but is empty gets its own wording. When none was kept, the card
    // names just the status, such as "Answered 200 OK.".
    if (a->answer && a->answer->empty()) {
      card.text = "Answered " + words + ", with nothing more.";
    } else {
      card.text = "Answered " + words + ".";
      if (a->answer) card.answer = a->answer;
    }
    return card;
  }
  const auto& f = std::get<ApiCallOutcome::Failed>(outcome.value);
  // Decides whether sending again could do the same thing twice: only a call that never reached
  // the server is called "Not sent".
  if (f.may_have_arrived) {
    card.state = 6;
    card.text = "Sent, but " + f.reason + ": it may have got there all the same, so check before sending it again.";
  } else {
    card.state = 3;
    card.text = "Not sent: " + f.reason + ".";
  }
  return card;
}

}  // namespace zeppik::web

/*
 * Runs command-line programs to their end and turns what they print into values the rest of the
 * program can use. The run functions build an argument list, pass it to run_process with a time
 * limit, and differ in whether a failure carries a text and whether the output is trimmed. The
 * remaining functions work on text alone: they recognise kinds of error messages, cut strings down
 * to plain characters and parse tab-separated event lines. No state is kept between calls.
 */
#include "platform/runners.h"

#include <cerrno>
#include <cstdlib>

#include "platform/process.h"
#include "src/base/text.h"

namespace zeppik {

static std::vector<std::string> argv_of(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> argv;
  argv.reserve(args.size() + 1);
  argv.push_back(program);
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

Result<std::string> run_program_output(const std::string& program, const std::vector<std::string>& args,
                                       std::chrono::milliseconds timeout) {
  RunOptions o;
  o.timeout = timeout;
  auto r = run_process(argv_of(program, args), o);
  if (!r) return Error{r.error()};
  // Tested before the general failure, because the stderr of a killed program need not say why it
  // ended.
  if (r->timed_out) return err("timed out");
  if (!r->success()) return err(std::string(base::trim_unicode(base::decode_utf8_lossy(r->err))));
  return std::string(base::trim_unicode(base::decode_utf8_lossy(r->out)));
}

// Unlike its siblings it keeps leading and trailing white space, for callers to whom the exact
// output matters. Every failure becomes an empty optional without a reason.
std::optional<std::string> run_capture_output(const std::string& program, const std::vector<std::string>& args,
                                              std::chrono::milliseconds timeout) {
  RunOptions o;
  o.timeout = timeout;
  auto r = run_process(argv_of(program, args), o);
  if (!r || !r->success()) return std::nullopt;
  return base::decode_utf8_lossy(r->out);
}

std::optional<std::string> run_tool_output(const std::string& program, const std::vector<std::string>& args,
                                           std::chrono::milliseconds timeout) {
  RunOptions o;
  o.timeout = timeout;
  // The message would not be reported anyway, so stderr goes to /dev/null.
  o.err = Stream::discard;
  auto r = run_process(argv_of(program, args), o);
  if (!r || !r->success()) return std::nullopt;
  return std::string(base::trim_unicode(base::decode_utf8_lossy(r->out)));
}

std::optional<std::string> trim_script_output(const std::string& output) {
  std::string t(base::trim_unicode(output));
  if (t == "pressed") return std::nullopt;
  return t;
}

bool is_assistive_access_error(const std::string& e) {
  return e.find("-1719") != std::string::npos || e.find("-25211") != std::string::npos ||
         e.find("assistive access") != std::string::npos || e.find("not allowed") != std::string::npos;
}

bool is_apple_events_denied(const std::string& e) {
  return e.find("-1743") != std::string::npos || e.find("Not authorized") != std::string::npos;
}

// Keeps ASCII letters, digits, spaces and a few punctuation marks; "Hi! (a)" becomes "Hi (a)". A
// UTF-8 letter outside ASCII disappears byte by byte. The limit counts kept characters before
// trimming, so the result may be shorter.
std::string clean_short_text(const std::string& text, std::size_t most) {
  std::string kept;
  for (char ch : text) {
    if (kept.size() >= most) break;
    unsigned char c = static_cast<unsigned char>(ch);
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == ',' ||
              c == '.' || c == '(' || c == ')' || c == '-';
    if (ok) kept.push_back(ch);
  }
  return std::string(base::trim_unicode(kept));
}

static std::optional<double> parse_double(const std::string& field) {
  std::string t(base::trim_unicode(field));
  if (t.empty()) return std::nullopt;
  // Decimal only: hexadecimal floats, infinities and NaN are not numbers the script writes.
  for (char c : t) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return std::nullopt;
  }
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  // The whole field must be a number: "1.2.3" passes the character test, but strtod stops after
  // "1.2". A value out of range, such as 1e999, is refused as well.
  if (end != t.c_str() + t.size() || errno == ERANGE) return std::nullopt;
  return v;
}

std::vector<CalendarEvent> parse_calendar_lines(const std::string& output) {
  std::vector<CalendarEvent> events;
  std::size_t pos = 0;
  bool first = true;
  while (pos <= output.size()) {
    std::size_t nl = output.find('\n', pos);
    std::string line = output.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    // After the last line pos is set past the end, which stops the loop even if the text has no
    // final newline.
    pos = nl == std::string::npos ? output.size() + 1 : nl + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The first line is skipped whatever it holds; events start on the second.
    if (first) {
      first = false;
      continue;
    }
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Splits at the first three tabs only, so the fourth field keeps any further tabs. A line with
    // fewer than three fields, or with an unreadable start or end, is left out without failing the
    // rest.
    while (fields.size() < 3) {
      std::size_t tab = line.find('\t', start);
      if (tab == std::string::npos) break;
      fields.push_back(line.substr(start, tab - start));
      start = tab + 1;
    }
    fields.push_back(line.substr(start));
    if (fields.size() < 3) continue;
    auto s = parse_double(fields[1]);
    auto e = parse_double(fields[2]);
    if (!s || !e) continue;
    CalendarEvent ev;
    // An event's texts come from whoever wrote the calendar: cut to what a window can show.
    ev.title = base::shown_text(fields[0]);
    ev.start = *s;
    ev.end = *e;
    if (fields.size() == 4) ev.about = base::shown_text(fields[3]);
    events.push_back(std::move(ev));
  }
  return events;
}

}  // namespace zeppik

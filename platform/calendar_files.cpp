/*
 * Turns iCalendar text into the occurrences that overlap a time window, and prepares the addresses
 * such text is fetched from. ics_occurrences parses the text, gathers the events, notes which
 * repeats were changed on their own, and only then expands each event; calendar_answer_text writes
 * the result as lines. calendar_fetch_address brings an address to http or https, and
 * split_address_credentials takes the user name and password out of it. move_calendar_credentials
 * uses both to rewrite addresses.txt, storing each secret before the file loses it.
 */
#include "platform/calendar_files.h"

#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include "platform/curl_config.h"
#include "src/base/text.h"

namespace zeppik {

namespace {

// libical keeps its own error state per thread; a parse leaves it set when the text is bad.
struct Component {
  icalcomponent* c;
  explicit Component(icalcomponent* p) : c(p) {}
  ~Component() {
    if (c) icalcomponent_free(c);
  }
  // A copy would free the same tree twice.
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
};

// Null becomes an empty text. Tabs and line breaks become blanks because calendar_answer_text
// separates its fields and lines with them.
std::string blanked(const char* text) {
  std::string s = text ? text : "";
  for (char& ch : s)
    if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
  return s;
}

// A time of the calendar in Unix seconds: in its own zone, UTC, or (floating) the local zone of this computer.
std::optional<int64_t> unix_of(icaltimetype t) {
  if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t)) return std::nullopt;
  if (t.zone) return static_cast<int64_t>(icaltime_as_timet_with_zone(t, t.zone));
  std::tm tm{};
  // mktime counts years from 1900 and months from 0. An all-day date has hour 0, so it gives local
  // midnight.
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  tm.tm_isdst = -1;
  const std::time_t v = std::mktime(&tm);
  // mktime answers -1 on failure, but -1 is also the real second before 1970 began in UTC, which
  // local time puts in 1969 or 1970.
  if (v == static_cast<std::time_t>(-1) && !(t.year == 1969 || t.year == 1970)) return std::nullopt;
  return static_cast<int64_t>(v);
}

std::string about_of(icalcomponent* ev) {
  std::vector<std::string> parts;
  if (icalproperty* url = icalcomponent_get_first_property(ev, ICAL_URL_PROPERTY))
    parts.push_back(blanked(icalproperty_get_url(url)));
  else
    parts.emplace_back();
  parts.push_back(blanked(icalcomponent_get_location(ev)));
  parts.push_back(blanked(icalcomponent_get_description(ev)));
  return parts[0] + " " + parts[1] + " " + parts[2];
}

// The times an event's RDATE or EXDATE properties name, read in their own zones.
std::set<int64_t> listed_times(icalcomponent* ev, icalproperty_kind kind) {
  std::set<int64_t> out;
  for (icalproperty* p = icalcomponent_get_first_property(ev, kind); p;
       p = icalcomponent_get_next_property(ev, kind)) {
    icaltimetype t = icalproperty_get_datetime_with_component(p, ev);
    if (icaltime_is_null_time(t) && kind == ICAL_RDATE_PROPERTY) t = icalproperty_get_rdate(p).period.start;
    if (auto u = unix_of(t)) out.insert(*u);
  }
  return out;
}

// Occurrence starts of one event overlapping [from, to).
void expand_event(icalcomponent* ev, int64_t from, int64_t to, const std::set<int64_t>& moved,
                  std::vector<CalendarOccurrence>& out) {
  if (icalcomponent_get_status(ev) == ICAL_STATUS_CANCELLED) return;
  const icaltimetype dtstart = icalcomponent_get_dtstart(ev);
  if (icaltime_is_null_time(dtstart)) return;
  // An all-day event (a date, not a time) runs from the local midnight of its first day to that of the day after
  // its last; without an end it is one day long.
  const bool all_day = dtstart.is_date;
  const std::optional<int64_t> first = unix_of(dtstart);
  if (!first) return;
  int64_t length = all_day ? 86400 : 0;
  // The end counts only when it is after the start; otherwise the defaults stand, 86400 seconds
  // for an all-day event and 0 for a timed one.
  if (auto end = unix_of(icalcomponent_get_dtend(ev)); end && *end > *first) length = *end - *first;

  const std::set<int64_t> excluded = listed_times(ev, ICAL_EXDATE_PROPERTY);
  std::set<int64_t> starts{*first};
  for (int64_t r : listed_times(ev, ICAL_RDATE_PROPERTY)) starts.insert(r);
  for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY); p;
       p = icalcomponent_get_next_property(ev, ICAL_RRULE_PROPERTY)) {
    icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(p), dtstart);
    if (!it) continue;
    // A rule that never ends stops at the end of the window; a runaway rule stops after a bounded walk.
    for (int n = 0; n < 200000; ++n) {
      icaltimetype t = icalrecur_iterator_next(it);
      if (icaltime_is_null_time(t)) break;
      // With the start's zone, unix_of reads each repeat as it read the first; with no zone, both
      // are floating and read as local time.
      t.zone = dtstart.zone;
      const std::optional<int64_t> u = unix_of(t);
      if (!u) continue;
      // A rule's times come in rising order, so nothing after this one can fall in the window.
      if (*u >= to) break;
      // Repeats that ended before the window are walked over but not kept. Counting at least one
      // second keeps an event of no length at exactly `from`: with from 1000, a start of 1000
      // gives 1001 and stays, while 999 gives 1000 and is dropped.
      if (*u + std::max<int64_t>(length, 1) > from) starts.insert(*u);
    }
    icalrecur_iterator_free(it);
  }
  // The rule itself is checked too, since the window may have left only the first start in the set
  // of a repeating event.
  const bool recurring = starts.size() > 1 || icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY);
  for (int64_t s : starts) {
    if (excluded.count(s)) continue;
    if (recurring && moved.count(s)) continue;  // this occurrence has its own, changed record
    // The first start and the RDATE times went into the set unchecked, so the window is applied to
    // them here.
    if (s >= to || s + std::max<int64_t>(length, 1) <= from) continue;
    CalendarOccurrence o;
    o.title = blanked(icalcomponent_get_summary(ev));
    o.about = about_of(ev);
    o.start = s;
    o.end = s + length;
    o.all_day = all_day;
    out.push_back(std::move(o));
  }
}

// The pointers gathered belong to the tree under `calendar` and are good only while it lives.
// Nested calendars are walked too, so a text of several calendars gives the events of each.
void collect_events(icalcomponent* calendar, std::vector<icalcomponent*>& events) {
  if (icalcomponent_isa(calendar) == ICAL_VEVENT_COMPONENT) {
    events.push_back(calendar);
    return;
  }
  for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
       c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
    const icalcomponent_kind k = icalcomponent_isa(c);
    if (k == ICAL_VEVENT_COMPONENT || k == ICAL_VCALENDAR_COMPONENT) collect_events(c, events);
  }
}

// Only `s` is lowered, so the prefix must be given in lower case.
bool has_prefix_nocase(const std::string& s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

Result<std::vector<CalendarOccurrence>> ics_occurrences(const std::string& text, int64_t from, int64_t to) {
  if (text.find("BEGIN:VCALENDAR") == std::string::npos && text.find("BEGIN:VEVENT") == std::string::npos)
    return err("not an iCalendar file");
  // libical can be built to abort the program on an error; bad text must come back as a failed
  // parse instead.
  icalerror_set_errors_are_fatal(0);
  // A line holding a NUL byte is damaged: it is left out and the rest of the file is read.
  std::string clean;
  const std::string* parsed = &text;
  // The parser takes a C string and would stop at the first NUL, losing what follows. A text
  // without one is parsed where it stands, uncopied.
  if (text.find('\0') != std::string::npos) {
    clean.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t nl = text.find('\n', pos);
      const std::size_t end = nl == std::string::npos ? text.size() : nl + 1;
      const std::string_view line(text.data() + pos, end - pos);
      if (line.find('\0') == std::string_view::npos) clean.append(line);
      pos = end;
    }
    parsed = &clean;
  }
  Component root(icalparser_parse_string(parsed->c_str()));
  if (!root.c) return err("not an iCalendar file");
  std::vector<icalcomponent*> events;
  collect_events(root.c, events);
  // Occurrences moved or changed on their own carry a RECURRENCE-ID: the rule's own occurrence at that time is
  // replaced by them.
  std::map<std::string, std::set<int64_t>> moved;
  // This walk is finished before any event is expanded, because a changed occurrence may stand
  // before or after the event whose repeat it replaces; the shared UID joins them.
  for (icalcomponent* ev : events) {
    icalproperty* rid = icalcomponent_get_first_property(ev, ICAL_RECURRENCEID_PROPERTY);
    const char* uid = icalcomponent_get_uid(ev);
    if (!rid || !uid) continue;
    if (auto u = unix_of(icalproperty_get_datetime_with_component(rid, ev))) moved[uid].insert(*u);
  }
  std::vector<CalendarOccurrence> out;
  static const std::set<int64_t> kNone;
  for (icalcomponent* ev : events) {
    const char* uid = icalcomponent_get_uid(ev);
    const bool is_override = icalcomponent_get_first_property(ev, ICAL_RECURRENCEID_PROPERTY) != nullptr;
    const auto m = uid && !is_override ? moved.find(uid) : moved.end();
    expand_event(ev, from, to, m == moved.end() ? kNone : m->second, out);
  }
  return out;
}

// With now 1000, an occurrence from 400 to 4600 gives -600 and 3600, so one already running has a
// negative start. Equal starts keep the order they came in.
std::string calendar_answer_text(std::vector<CalendarOccurrence> items, int64_t now) {
  std::stable_sort(items.begin(), items.end(),
                   [](const CalendarOccurrence& a, const CalendarOccurrence& b) { return a.start < b.start; });
  std::string out = "ok\n";
  for (const CalendarOccurrence& o : items) {
    out += blanked(o.title.c_str()) + "\t" + std::to_string(o.start - now) + "\t" + std::to_string(o.end - now) +
           "\t" + blanked(o.about.c_str()) + (o.all_day ? "\tall-day" : "") + "\n";
  }
  return out;
}

std::optional<std::string> calendar_fetch_address(const std::string& line) {
  std::string s(base::trim_unicode(line));
  for (unsigned char ch : s)
    if (ch <= ' ' || ch == 0x7f) return std::nullopt;
  std::string rest;
  if (has_prefix_nocase(s, "webcals://")) rest = "https://" + s.substr(10);
  else if (has_prefix_nocase(s, "webcal://")) rest = "https://" + s.substr(9);
  else if (has_prefix_nocase(s, "https://")) rest = "https://" + s.substr(8);
  else if (has_prefix_nocase(s, "http://")) rest = "http://" + s.substr(7);
  else return std::nullopt;
  const std::size_t scheme_end = rest.find("://") + 3;
  const std::size_t host_end = rest.find_first_of("/?#", scheme_end);
  const std::string authority = rest.substr(scheme_end, host_end == std::string::npos ? std::string::npos : host_end - scheme_end);
  // The last '@' ends the user part, so a password with a bare '@' is not taken for the host:
  // "u:p@q@host" gives "host".
  const std::size_t at = authority.rfind('@');
  const std::string host = at == std::string::npos ? authority : authority.substr(at + 1);
  if (host.empty() || host[0] == ':') return std::nullopt;
  return rest;
}

// A missing folder or a missing addresses.txt gives empty lists, not an error. The addresses still
// hold any user name and password written in them.
CalendarFolderSources calendar_folder_sources(const std::filesystem::path& folder) {
  CalendarFolderSources out;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& p = it->path();
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    std::error_code fec;
    if (ext == ".ics" && it->is_regular_file(fec)) out.files.push_back(p);
  }
  std::sort(out.files.begin(), out.files.end());
  std::ifstream in(folder / "addresses.txt", std::ios::binary);
  std::string line;
  while (in && std::getline(in, line)) {
    const std::string t(base::trim_unicode(line));
    if (t.empty() || t[0] == '#') continue;
    if (auto a = calendar_fetch_address(t)) out.addresses.push_back(*a);
    else out.bad_lines.push_back(t);
  }
  return out;
}

namespace {

// The authority's span ([begin, end) of the address) after "://".
std::pair<std::size_t, std::size_t> authority_span(const std::string& address) {
  const std::size_t scheme = address.find("://");
  if (scheme == std::string::npos) return {std::string::npos, std::string::npos};
  const std::size_t begin = scheme + 3;
  std::size_t end = address.find_first_of("/?#", begin);
  if (end == std::string::npos) end = address.size();
  return {begin, end};
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A '%' without two hex digits after it is kept as it stands. "p%40q" gives "p@q", as 4 * 16 + 0
// is 64, the code of '@'.
std::string percent_decoded(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && hex_value(s[i + 1]) >= 0 && hex_value(s[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

}  // namespace

std::optional<AddressCredentials> split_address_credentials(const std::string& address) {
  const auto [begin, end] = authority_span(address);
  if (begin == std::string::npos) return std::nullopt;
  const std::string_view authority = std::string_view(address).substr(begin, end - begin);
  const std::size_t at = authority.rfind('@');
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view info = authority.substr(0, at);
  const std::size_t colon = info.find(':');
  AddressCredentials out;
  out.address = address.substr(0, begin) + address.substr(begin + at + 1);
  // The split is made at the first colon and before decoding, so a colon written as %3A in the
  // user name stays part of it. A name alone gets a closing colon, meaning an empty password, as
  // curl would otherwise ask for one.
  out.credentials = colon == std::string_view::npos
                        ? percent_decoded(info) + ":"
                        : percent_decoded(info.substr(0, colon)) + ":" + percent_decoded(info.substr(colon + 1));
  return out;
}

std::string shown_calendar_address(const std::string& address) {
  // A subscribed address is often a private link (its path is the key): only its host is shown.
  const std::string plain = split_address_credentials(address) ? split_address_credentials(address)->address : address;
  const auto [begin, end] = authority_span(plain);
  if (begin == std::string::npos) return "a calendar address";
  return "the calendar at " + plain.substr(begin, end - begin);
}

std::string calendar_curl_config(const std::string& address, const std::string& credentials) {
  std::string out = "url = " + quote_config_value(address) + "\n";
  if (!credentials.empty()) out += "user = " + quote_config_value(credentials) + "\n";
  return out;
}

int move_calendar_credentials(const std::filesystem::path& folder, const CalendarSecretStore& secrets) {
  const std::filesystem::path file = folder / "addresses.txt";
  std::ifstream in(file, std::ios::binary);
  if (!in) return 0;
  std::vector<std::string> lines;
  std::string line;
  bool ends_with_newline = true;
  {
    std::ostringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    ends_with_newline = text.empty() || text.back() == '\n';
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t nl = text.find('\n', pos);
      if (nl == std::string::npos) nl = text.size();
      lines.push_back(text.substr(pos, nl - pos));
      pos = nl + 1;
    }
  }
  int moved = 0;
  for (std::string& l : lines) {
    const std::string t(base::trim_unicode(l));
    if (t.empty() || t[0] == '#') continue;
    const std::optional<std::string> fetch = calendar_fetch_address(t);
    if (!fetch) continue;
    const std::optional<AddressCredentials> split = split_address_credentials(*fetch);
    // The secret is stored under the same address that is written back to the file, so a later
    // read of that line looks up the same key. With no `store`, or one that answers false, the
    // line is left alone.
    if (!split || !secrets.store || !secrets.store(split->address, split->credentials)) continue;
    // Lines were cut at the line feed only, so the carriage return of a CRLF file is still at the
    // end and is put back.
    const bool cr = !l.empty() && l.back() == '\r';
    l = split->address + (cr ? "\r" : "");
    ++moved;
  }
  if (moved == 0) return 0;
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 < lines.size() || ends_with_newline) text += '\n';
  }
  // The new file is made in the same folder so that the rename stays within one file system and
  // replaces the old one in a single step.
  const std::filesystem::path temp = folder / ".addresses.txt.new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    // After a failed write the old file still holds its credentials, and the next call stores them
    // again.
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return 0;
    }
  }
  std::error_code ec;
  std::filesystem::permissions(temp, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace, ec);
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return 0;
  }
  return moved;
}

}  // namespace zeppik

#include "platform/x11/calendar_linux.h"

#include <libecal/libecal.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/runners.h"
#include "platform/secrets.h"
#include "platform/tools.h"
#include "src/base/text.h"

namespace zeppik {

namespace {

bool session_bus_reachable() {
  if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return true;
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  if (!run || !*run) return false;
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::path(run) / "bus", ec);
}

std::string take_message(GError*& e, const char* fallback) {
  std::string m = e && e->message ? e->message : fallback;
  g_clear_error(&e);
  return m;
}

std::string blanked(const gchar* text) {
  std::string s = text ? text : "";
  for (char& ch : s)
    if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
  return s;
}

struct Collect {
  std::vector<CalendarOccurrence>* out;
  ICalTimezone* local;
};

int64_t unix_of(ICalTime* t, ICalTimezone* local) {
  ICalTimezone* zone = i_cal_time_get_timezone(t);
  return static_cast<int64_t>(i_cal_time_as_timet_with_zone(t, zone ? zone : local));
}

gboolean add_instance(ICalComponent* comp, ICalTime* start, ICalTime* end, gpointer data, GCancellable*, GError**) {
  auto* c = static_cast<Collect*>(data);
  if (i_cal_component_get_status(comp) == I_CAL_STATUS_CANCELLED) return TRUE;
  CalendarOccurrence o;
  o.title = blanked(i_cal_component_get_summary(comp));
  std::string url;
  if (ICalProperty* p = i_cal_component_get_first_property(comp, I_CAL_URL_PROPERTY)) {
    url = blanked(i_cal_property_get_url(p));
    g_object_unref(p);
  }
  o.about = url + " " + blanked(i_cal_component_get_location(comp)) + " " +
            blanked(i_cal_component_get_description(comp));
  o.all_day = i_cal_time_is_date(start);
  o.start = unix_of(start, c->local);
  o.end = end ? unix_of(end, c->local) : o.start + (o.all_day ? 86400 : 0);
  if (o.end < o.start) o.end = o.start;
  c->out->push_back(std::move(o));
  return TRUE;
}

std::optional<std::string> read_file_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

std::string calendar_secret_account(const std::string& address) {
  gchar* sum = g_compute_checksum_for_string(G_CHECKSUM_SHA256, address.c_str(), static_cast<gssize>(address.size()));
  std::string out = std::string("address ") + (sum ? sum : "");
  g_free(sum);
  return out;
}

Result<std::vector<CalendarOccurrence>> eds_occurrences(int64_t from, int64_t to) {
  if (!session_bus_reachable()) return not_available("no session D-Bus to reach Evolution Data Server");
  GError* e = nullptr;
  ESourceRegistry* registry = e_source_registry_new_sync(nullptr, &e);
  if (!registry) {
    // Not installed: the bus knows no such service.
    const bool absent = e && (g_error_matches(e, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
                              g_error_matches(e, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER));
    std::string m = take_message(e, "no source registry");
    if (absent) return not_available("Evolution Data Server isn't installed");
    return err("Evolution Data Server: " + m);
  }
  std::vector<CalendarOccurrence> out;
  ICalTimezone* local = e_cal_util_get_system_timezone();
  if (!local) local = i_cal_timezone_get_utc_timezone();
  std::string failure;
  int read = 0;
  GList* sources = e_source_registry_list_enabled(registry, E_SOURCE_EXTENSION_CALENDAR);
  for (GList* l = sources; l; l = l->next) {
    auto* source = static_cast<ESource*>(l->data);
    EClient* client = e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, 10, nullptr, &e);
    if (!client) {
      if (failure.empty()) failure = take_message(e, "calendar not reachable");
      g_clear_error(&e);
      continue;
    }
    ECalClient* cal = E_CAL_CLIENT(client);
    e_cal_client_set_default_timezone(cal, local);
    Collect c{&out, local};
    e_cal_client_generate_instances_sync(cal, static_cast<time_t>(from), static_cast<time_t>(to), nullptr,
                                         add_instance, &c);
    ++read;
    g_object_unref(client);
  }
  g_list_free_full(sources, g_object_unref);
  g_object_unref(registry);
  if (read == 0 && !failure.empty()) return err("Evolution Data Server: " + failure);
  return out;
}

Result<std::string> read_desktop_calendars(const std::filesystem::path& folder, int64_t now, int64_t horizon,
                                           const CalendarSecretStore& secrets) {
  const int64_t to = now + horizon;
  std::vector<CalendarOccurrence> all;
  std::vector<std::string> failures;
  int read = 0;

  Result<std::vector<CalendarOccurrence>> eds = eds_occurrences(now, to);
  const bool eds_absent = eds.not_available();
  if (eds) {
    ++read;
    all.insert(all.end(), eds->begin(), eds->end());
  } else if (!eds_absent) {
    failures.push_back(eds.error());
  }

  move_calendar_credentials(folder, secrets);
  const CalendarFolderSources sources = calendar_folder_sources(folder);
  for (const std::string& bad : sources.bad_lines) failures.push_back("not a calendar address: " + bad);
  auto take = [&](const std::string& name, const std::string& text) {
    Result<std::vector<CalendarOccurrence>> got = ics_occurrences(text, now, to);
    if (!got) return failures.push_back(name + ": " + got.error());
    ++read;
    all.insert(all.end(), got->begin(), got->end());
  };
  for (const std::filesystem::path& f : sources.files) {
    if (auto text = read_file_text(f)) take(f.filename().string(), *text);
    else failures.push_back(f.filename().string() + ": can't be read");
  }
  for (const std::string& listed : sources.addresses) {
    // The address and its credentials (the file's own, or the secret store's) reach curl in its configuration on
    // standard input, as the web calls do: nothing of them in its arguments, which any local user can read. curl
    // follows redirects only to https:// and http://, and never sends the credentials to another host.
    std::string address = listed, credentials;
    if (auto split = split_address_credentials(listed)) {
      address = split->address;
      credentials = split->credentials;
    } else if (secrets.find) {
      if (auto found = secrets.find(listed)) credentials = *found;
    }
    ToolRequest curl;
    curl.argv = {"curl", "-q", "-fsSL", "--max-time", "20", "--max-filesize", "20000000", "--proto", "=https,http",
                 "--proto-redir", "=https,http", "--config", "-"};
    curl.stdin_text = calendar_curl_config(address, credentials);
    curl.time_limit = std::chrono::milliseconds(25000);
    wipe_string(credentials);
    Result<ProcessOutput> run = run_tool_process(curl);
    wipe_string(*curl.stdin_text);
    const std::string shown = shown_calendar_address(listed);
    if (!run) failures.push_back(shown + ": " + run.error());
    else if (run->timed_out) failures.push_back(shown + ": timed out");
    else if (!run->success()) failures.push_back(shown + ": " + std::string(base::trim_unicode(run->err)));
    else take(shown, run->out);
  }

  if (read > 0) return calendar_answer_text(std::move(all), now);
  if (!failures.empty()) {
    std::string text = failures.front();
    for (std::size_t i = 1; i < failures.size(); ++i) text += "; " + failures[i];
    return err(text);
  }
  return not_available("no calendar: Evolution Data Server isn't running and " + folder.string() +
                       " holds no .ics file or addresses.txt");
}

}  // namespace zeppik

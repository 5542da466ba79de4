#pragma once
// GNOME Shell's windows through Zeppik's extension (installed with the program under
// share/gnome-shell/extensions/zeppik-windows@zeppik.quorvane.com): the extension offers the list of every window
// and the actions on one of them at /com/quorvane/Zeppik/Windows of org.gnome.Shell on the session bus, and sends
// Changed when a window opens, closes, moves or is minimised.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/window_provider.h"

// libdbus's connection (dbus/dbus.h is read by the implementation only).
typedef struct DBusConnection DBusConnection;

namespace zeppik::gnome {

inline constexpr const char* kExtensionUuid = "zeppik-windows@zeppik.quorvane.com";

// The windows of the extension's List answer (JSON), front to back; an error for an answer that is not its list.
Result<std::vector<ProvidedWindow>> windows_of_list(const std::string& list_json);

// What the program says about the extension, by its state as GNOME Shell's Extensions service reports it (the
// "state" of GetExtensionInfo: 1 enabled, 2 disabled, 6 installed and not yet enabled; nothing when the Shell does
// not know it): how to turn it on where it is installed but off; nothing otherwise.
std::optional<std::string> extension_note(std::optional<double> state);

class Provider final : public WindowProvider {
 public:
  Provider(DBusConnection* requests, int32_t own_pid);
  ~Provider() override;
  const char* name() const override { return "gnome-shell"; }
  Result<std::vector<ProvidedWindow>> windows() override;
  bool take_change() override;
  Result<void> act(uint64_t id, WindowAction action) override;
  Result<void> move(uint64_t id, PointF to, std::optional<PointF> size) override;

 private:
  Result<std::string> call_string(const char* method, const std::vector<std::pair<int, const void*>>& args);
  std::mutex m_;
  DBusConnection* c_;
  int32_t own_pid_;
  std::mutex signals_m_;
  DBusConnection* signals_ = nullptr;
  bool signals_tried_ = false;
};

// The provider where GNOME Shell runs with the extension on; else nothing, with the line to say about the extension
// in `note` (installed but off).
std::unique_ptr<WindowProvider> make_provider(int32_t own_pid, std::optional<std::string>& note);

}  // namespace zeppik::gnome

#pragma once
// The gadgets: the character's small real tools, each a short act with a worker doing the real work. A camera
// (a screenshot of every display into Pictures), coffee (keeping the computer awake), letting it sleep again,
// stepping away (the displays go dark), a flashlight on the pointer, the volume, a filing cabinet of recent files
// and a magnifying glass that copies a colour's code.
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/channel.h"
#include "platform/platform.h"
#include "shell/painter.h"
#include "src/chat/talk_gadgets.h"
#include "src/tools/keep_awake.h"

namespace zeppik::tools {

enum class GadgetKind : uint8_t { camera = 0, coffee, let_sleep, stepping_away, flashlight, volume, filing_cabinet,
                                  magnifying_glass };
inline constexpr std::size_t kGadgetKinds = 8;

// The gadgets in GadgetKind order: the name of the thing the character takes out, as its drawing shows it (empty
// for a gadget with no thing of its own, and for the blinds, which "open the blinds" would ask for backwards), and
// the chat's request kind that asks for it (none for the volume, which the chat asks for by its own arm).
struct GadgetEntry {
  GadgetKind kind;
  std::string_view name;
  std::optional<chat::GadgetKind> asked_as;
};
const std::array<GadgetEntry, kGadgetKinds>& gadget_catalogue();
// 0 up by 10, 1 down by 10, 2 mute, 3 unmute, 4 set to a value.
enum class VolumeChange : uint8_t { up = 0, down = 1, mute = 2, unmute = 3, set = 4 };

struct GadgetRequest {
  GadgetKind kind = GadgetKind::camera;
  std::optional<uint32_t> seconds;  // coffee
  VolumeChange volume = VolumeChange::up;
  uint8_t value = 0;  // volume set
};

struct VolumeReading {
  uint8_t percent = 50;
  bool muted = false;
  bool operator==(const VolumeReading&) const = default;
};

// What a gadget worker sends back, exactly once.
struct GadgetResult {
  enum class Kind : uint8_t { screenshots, volume, recent_files, colour } kind = Kind::screenshots;
  bool ok = false;
  std::string folder_name;  // screenshots
  uint32_t saved = 0;
  std::optional<VolumeReading> volume;  // read back after the change
  bool volume_tool_missing = false;
  std::vector<std::string> files;
  PointF point;
  uint8_t rgb[3] = {0, 0, 0};
};

// ---- small texts and numbers ----
std::string colour_hex(uint8_t r, uint8_t g, uint8_t b);
std::string awake_duration_phrase(uint32_t seconds);
// The Master control's level and switch from "amixer sget Master" (the first channel that shows both).
std::optional<VolumeReading> parse_amixer(std::string_view output);
// amixer's arguments for a change (a set is capped at 100).
std::vector<std::string> amixer_change_args(VolumeChange mode, uint8_t value);
// The 3 x 3 square centred on the point (halves rounded away from zero, saturating).
std::array<int32_t, 4> colour_patch_rect(float x, float y);
// A region in points as whole pixels, at least 1 by 1.
std::array<int64_t, 4> capture_rect(float x, float y, float width, float height);
// "%Y-%m-%d at %H.%M.%S" in local time.
std::string screenshot_date_text(std::chrono::system_clock::time_point t);

// ---- the tools (worker threads) ----
GadgetResult take_screenshots(Platform& p, const std::vector<ScreenRect>& displays,
                              const std::filesystem::path& folder, std::chrono::system_clock::time_point now);
GadgetResult capture_colour_patch(Platform& p, PointF at);
// Makes the change (none for a plain reading) and reads the level back.
GadgetResult change_and_read_volume(Platform& p, std::optional<VolumeChange> mode, uint8_t value);
// The newest files (at most `limit`) of recently-used.xbel used in the last 14 days, skipping hidden and build
// folders; files that no longer exist are left out.
std::vector<std::string> recent_files_from_xbel(std::string_view xbel, std::chrono::system_clock::time_point now,
                                                std::size_t limit);

// Starts `work` on a thread of its own; its one answer arrives over the returned channel.
ChannelPtr<GadgetResult> start_gadget_job(std::function<GadgetResult()> work);

// ---- the keep-awake child ----
// systemd-inhibit holding idle and sleep off, around a tail that ends with this program (and a timeout for a
// duration); plus the screen saver held off (the record is in keep_awake.h). Nothing when neither could be done.
std::optional<KeepAwake> spawn_keep_awake(Platform& p, std::optional<uint32_t> seconds);
void end_keep_awake(Platform& p, KeepAwake& k);
// The inhibitor's argument list.
std::vector<std::string> keep_awake_args(int32_t own_pid, std::optional<uint32_t> seconds);

// ---- the act ----
struct GadgetRun {
  ChannelPtr<GadgetResult> job;
  std::optional<std::vector<std::string>> files;
  std::optional<std::string> line;
  bool result_in = false;
  float result_at = 0;
  bool finished = false;
  float finished_at = 0;
  GadgetRequest request;
  bool colour_known = false;
  PointF pick_point;
  uint8_t colour[3] = {0, 0, 0};
  float colour_at = 0;
  float elapsed = 0;
  VolumeReading volume;
  bool volume_read = false;     // the level has been read back after the change
  uint8_t volume_before = 50;   // where the dial starts: no level is read before the change
  bool step_done = false;
  bool hidden = false;
  bool said_a = false, said_b = false;  // the flashlight's and the countdown's casual lines
};

struct GadgetsState {
  std::optional<GadgetRun> run;
  bool away = false;
  float away_since = 0;
  std::optional<KeepAwake> keep_awake;
  std::optional<GadgetRequest> pending;
  bool running() const { return run.has_value(); }
};

// What a frame of the act needs from the app: the frame's readings, and what the app does for the act.
class GadgetHost {
 public:
  virtual ~GadgetHost() = default;
  std::shared_ptr<Platform> platform;
  float now = 0;
  std::optional<PointF> pointer;
  float character_x = 0;
  float* facing = nullptr;
  std::vector<ScreenRect> displays;
  std::filesystem::path pictures;
  virtual void say(std::string line) = 0;
  virtual void say_casually(std::string_view line) = 0;
  virtual void effect(std::string_view sound, float volume) = 0;
  virtual void shutter() = 0;                                // the camera's flash and sound
  virtual void offer_files(std::vector<std::string> files) = 0;  // the found files, offered in the chat
  virtual bool copy(const std::string& text) = 0;            // onto the clipboard; false when it failed
  virtual void sleep_display() = 0;
};

// The opening line of a gadget (empty for none).
std::string gadget_opening(const GadgetRequest& r);
// One frame of a run; true when it finished this frame.
bool drive_gadgets(GadgetRun& run, GadgetHost& h, float dt);
// The end time of the run this frame.
float gadget_end_time(const GadgetRun& run, float now);
// The volume line for a change when no reading came back.
std::string volume_line(VolumeChange mode, uint8_t value, const std::optional<VolumeReading>& after, uint8_t before);

inline constexpr const char* kOneGadgetLine = "One gadget at a time!";
inline constexpr const char* kAlreadyFreeLine = "Your computer's already free to sleep!";
inline constexpr const char* kNapLine = "Okay, your computer can nap whenever it likes. *yawn*";
inline constexpr const char* kCameraJammedLine = "Hmm, the camera jammed. No picture this time!";
inline constexpr const char* kColourUnclearLine = "Hmm, I couldn't make out that colour.";
inline constexpr const char* kNoAwakeLine =
    "I couldn't find a way to keep this computer awake: systemd-inhibit isn't available here.";
inline constexpr const char* kNoVolumeLine = "I can't reach the volume dial: amixer isn't available here.";

}  // namespace zeppik::tools

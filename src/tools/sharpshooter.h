#pragma once
// The Sharpshooter: the character closes another program's window (or every window of it, and then the program)
// by shooting its close button with a bow, a slingshot or a rifle, and answers the dialog the program raises (a save
// prompt, most likely) by shooting the button the user asked for, or asks the user which. The run is a state
// machine stepped every frame; reading the program's windows and dialogs, closing a window and pressing a button go
// through the platform (the dialogs through the desktop's accessibility tree) on short worker threads. A program
// that publishes no accessibility tree has no buttons to press, and the character says so.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/channel.h"
#include "platform/platform.h"
#include "shell/painter.h"
#include "src/chat/talk_desk.h"
#include "src/figure/pose.h"
#include "src/tools/window_plan.h"

namespace zeppik::tools {

enum class Weapon : uint8_t { bow = 0, slingshot = 1, rifle = 2 };

struct WeaponSpec {
  int32_t held_prop;     // the figure's prop
  float shot_interval;   // s
  float speed;           // points per second
  float barrel;          // points
  float sound_length;    // s, the rendered act sound
};
const WeaponSpec& weapon_spec(Weapon w);
// Shots at one close button: 1 bow, 2 slingshot, 3 rifle.
uint32_t shot_volley_size(Weapon w);

// The buttons a save prompt's answers name: save, don't save, cancel.
enum class DialogButtonKind : uint8_t { save = 0, dont_save = 1, cancel = 2 };
// Which dialog button to press: one of the kinds, or the text the user gave (lower-cased).
struct DialogAnswer {
  std::optional<DialogButtonKind> kind;
  std::string text;
  bool operator==(const DialogAnswer&) const = default;
};

struct ShotRequest {
  std::optional<std::string> target_app;  // none: the frontmost window
  bool exit_app = false;                  // close every window, then quit the program
  std::optional<Weapon> weapon_override;
  std::optional<DialogAnswer> dialog_answer;  // the button to press when a dialog comes up
  bool answer_only = false;               // only press a dialog's button; close no window
};

// The first button that matches the kind (names lower-cased, U+2019 read as an apostrophe): save is "save",
// "save…", "save..." or "save all"; don't save contains "don't save", is "discard", begins "discard ", or is
// "close without saving", "delete" or "revert"; cancel is "cancel".
std::optional<DialogButton> dialog_button_for_words(DialogButtonKind kind, const std::vector<DialogButton>& buttons);
// A kind as above; a text: the first button whose prepared name equals it, else (more than 2 characters) the first
// whose name contains it.
std::optional<DialogButton> match_dialog_button(const DialogAnswer& answer, const std::vector<DialogButton>& buttons);
// Each name lower-cased, in double quotes.
std::vector<std::string> quote_button_names(const std::vector<DialogButton>& buttons);

// One window of the target program as read back, with where its close button is aimed at.
struct ShotWindow {
  WindowInfo info;
  Frame close_button;
};
// The close button's frame: the window manager draws it in the title bar's right end.
Frame close_button_of(const WindowInfo& w);
// The target program's windows of a window list, front to back.
// The windows of the program that `target` belongs to (same_program), front to back.
std::vector<ShotWindow> windows_of(const WindowList& list, const WindowInfo& target);

struct Shot {
  Vec2 from, to;
  float fired_at = 0;
};
struct Impact {
  Vec2 point;
  float at = 0;
};

// The one message of a worker job: a reading (the windows and the dialogs), or the answer of a close, a press or a
// quit (none: done).
struct ShotJobResult {
  std::optional<std::vector<ShotWindow>> windows;
  std::vector<DialogReading> dialogs;
  std::optional<std::string> no_dialogs;  // why the dialogs could not be read (no accessibility tree)
  std::optional<std::string> windows_failed;
  std::optional<std::optional<std::string>> pressed;
};

enum class ShotPhase : uint8_t { drawing = 0, reading, aiming, firing, pressing, rechecking, waiting, done };

struct ShotRun {
  ChannelPtr<ShotJobResult> job;
  std::string app_name;
  WindowInfo program;  // the window first aimed at: its program's windows are the ones shot at
  std::vector<Shot> shots;
  std::vector<Impact> impacts;
  std::vector<ShotWindow> windows;
  std::vector<Frame> closed;  // close buttons already shot at
  std::vector<DialogReading> dialogs;  // of the last reading
  std::optional<std::string> no_dialogs;
  std::optional<ShotWindow> target;   // its close_button is the frame aimed at
  std::optional<std::string> target_button;  // a dialog button's name: the target is that button
  bool quitting = false;      // the quit job is under way
  uint32_t saves = 0;         // save buttons pressed
  bool cancelled = false;     // a cancel button was pressed
  bool announced = false;     // the dialog on screen was put to the user
  float wait_time = 0;        // waiting for the user's answer
  ShotRequest request;
  std::optional<std::string> pending_line;
  bool finished = false;
  float finished_at = 0;
  Vec2 aim;
  float phase_time = 0;
  uint32_t fired = 0;
  float job_started_at = 0;
  uint32_t closes = 0;
  uint32_t stays = 0;  // readings in a row that still show a window already shot at
  Weapon weapon = Weapon::bow;
  ShotPhase phase = ShotPhase::drawing;
};

struct SharpshooterState {
  std::optional<ShotRequest> pending;
  std::optional<chat::ShootOrder> pending_order;  // the request as asked, for a question about its window
  std::optional<ShotRun> run;
  bool running() const { return run.has_value(); }
};

// What a step needs of the app: the frame's readings, and what the app does for the run.
class ShotHost {
 public:
  virtual ~ShotHost() = default;
  std::shared_ptr<Platform> platform;
  float now = 0;
  Vec2 character;          // the character's window position
  float* facing = nullptr;
  virtual float random() = 0;  // [0, 1)
  virtual void say(std::string line) = 0;
  virtual void say_casually(std::string line) = 0;
  virtual void shot_sound(Weapon w) = 0;
  virtual void done() = 0;  // the run ended: the face hold and the character let go
};

// The point the weapon rests at: beside the character, at hip height.
Vec2 rest_point(Vec2 character, float facing);
// The weapon's muzzle on the line from the shoulder to the aim point.
Vec2 muzzle_point(Weapon w, Vec2 character, Vec2 aim);
// When a shot arrives.
float shot_flight_time(const Shot& s, float speed);
// The opening line for a draw r in [0, 1): for a close or exit, or for pressing a dialog button.
std::string shot_opening(Weapon w, float r, bool answer_only = false);

// Jobs (worker threads).
ChannelPtr<ShotJobResult> start_windows_job(std::shared_ptr<Platform> p, WindowInfo target);
ChannelPtr<ShotJobResult> start_close_job(std::shared_ptr<Platform> p, WindowInfo w);
// Quits the program: by its process where the window names one, else by closing each of its windows.
ChannelPtr<ShotJobResult> start_quit_job(std::shared_ptr<Platform> p, WindowInfo target);
// Presses the dialog button named `name` at `at` (its frame's top-left).
ChannelPtr<ShotJobResult> start_press_job(std::shared_ptr<Platform> p, int32_t pid, std::string name, PointF at);

// The run for a found window, its first reading started.
ShotRun begin_shot(const ShotRequest& r, const WindowInfo& w, Weapon weapon, ShotHost& h);
// One frame of the run.
void aim_shot(ShotRun& run, ShotHost& h, float dt);
// What to do with a reading of the program's windows (and the dialogs in run.dialogs).
void answer_reading(ShotRun& run, ShotHost& h, std::vector<ShotWindow> reading);
// The user's answer to the dialog the run waits on: taken (and acted on at once) only while it waits.
bool deliver_dialog_answer(ShotRun& run, ShotHost& h, DialogAnswer answer);

// ---- seen ----
// The overlay: the aim marker, the projectiles and their marks, faded out over the second after the end.
void paint_sharpshooter(Painter& p, Vec2 origin, const ShotRun& run, float now);
// The character's pose: raising the weapon, aiming at `aim`, lowering it at the end.
figure::Pose sharpshooter_pose(const ShotRun* run, Vec2 character, float now);

inline constexpr const char* kAlreadyOnItLine = "Hold your horses, I'm already on it!";
inline constexpr const char* kNoWindowLine = "There's no window to shoot at!";

}  // namespace zeppik::tools

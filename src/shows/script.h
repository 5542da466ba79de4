#pragma once
// The set language: users write their own shows as short text scripts, one command a line.
// parse_show_script turns a set's text into a ShowScript or one message for the user; it is a
// pure function of the text.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/result.h"

namespace zeppik::shows {

// The 13 gesture words, numbered as the player knows them.
enum class Gesture : uint8_t { Wave, Cheer, Bow, Point, Think, Clap, Dance, Curtsy, Tip, Waltz, Faint, Sing, Serve };

// What the visiting friend or a guest does.
struct GuestAction {
  enum class Kind : uint8_t { Come, ComeTo, Go, Stay, Hop, Gesture, Say, Free, Leave };
  Kind kind = Kind::Stay;
  float x = 0.0f;            // ComeTo, Go
  float seconds = 0.0f;      // Gesture
  Gesture gesture = Gesture::Wave;
  std::string text;          // Say
  bool operator==(const GuestAction&) const = default;
};

namespace step {
struct Move {
  uint32_t mode = 0;  // 0 walk, 1 run, 2 glide
  float seconds = 0.0f;  // glide only
  float x = 0.0f;
  bool operator==(const Move&) const = default;
};
struct Hop {
  float height = 0.0f;
  float seconds = 0.6f;
  bool flip = false;
  bool operator==(const Hop&) const = default;
};
struct Gesture {
  shows::Gesture gesture = shows::Gesture::Wave;
  float seconds = 2.0f;
  bool operator==(const Gesture&) const = default;
};
struct Face {
  uint8_t direction = 0;  // 0 left, 1 right, 2 front
  bool operator==(const Face&) const = default;
};
struct Wait {
  float seconds = 0.0f;
  bool operator==(const Wait&) const = default;
};
struct Say {
  std::string text;
  bool operator==(const Say&) const = default;
};
struct Sfx {
  std::string sound;  // lower-case sound name
  bool operator==(const Sfx&) const = default;
};
struct Music {
  uint8_t cue = 255;  // riff 0, slide 1, drums 2, guitar 3, backing 6, encore 7; 255 off
  bool operator==(const Music&) const = default;
};
struct Pet {
  int32_t mode = 0;  // 0 stay, 1 go, 2 hop, 3 trick, -1 free
  float x = 0.0f;    // go only
  bool operator==(const Pet&) const = default;
};
struct Hold {
  int32_t prop = -1;  // index into the held-prop catalogue, -1 puts down
  std::array<uint8_t, 4> tint{0, 0, 0, 0};
  bool operator==(const Hold&) const = default;
};
struct Jump {
  enum class Target : uint8_t { FrontWindow, Floor, App };
  Target target = Target::Floor;
  std::string app;  // lower-cased application name, for Target::App
  bool operator==(const Jump&) const = default;
};
struct Friend {
  GuestAction action;
  bool operator==(const Friend&) const = default;
};
struct Guest {
  uint64_t guest = 0;  // 0 odette, 1 basil, 2 valentina, 3 ferdinand
  GuestAction action;
  bool operator==(const Guest&) const = default;
};
struct Leap {
  std::optional<float> x;  // absent for launch
  float height = 80.0f;
  bool operator==(const Leap&) const = default;
};
struct Effect {
  uint8_t effect = 0;  // confetti 0, sparks 1, smoke 2, dust 3, notes 4
  std::optional<float> x;
  bool operator==(const Effect&) const = default;
};
}  // namespace step

// The kind number of a step is the index of its alternative.
enum class StepKind : uint8_t { Move, Hop, Gesture, Face, Wait, Say, Sfx, Music, Pet, Hold, Jump, Friend, Guest, Leap, Effect };

struct ShowStep {
  std::variant<step::Move, step::Hop, step::Gesture, step::Face, step::Wait, step::Say, step::Sfx, step::Music,
               step::Pet, step::Hold, step::Jump, step::Friend, step::Guest, step::Leap, step::Effect>
      v;
  StepKind kind() const { return static_cast<StepKind>(v.index()); }
  template <typename T>
  const T* get() const { return std::get_if<T>(&v); }
  bool operator==(const ShowStep&) const = default;
};

struct ShowProp {
  uint8_t kind = 0;  // 0 podium, 1 curtains, 2 spotlight
  float x = 0.5f;
  bool operator==(const ShowProp&) const = default;
};

struct ShowScript {
  std::string name = "My Show";
  std::vector<ShowStep> steps;
  std::vector<ShowProp> props;
  uint8_t backdrop = 255;  // 0 night, 1 dawn, 2 sunset, 3 neon, 255 none
};

// The language's limits.
inline constexpr std::size_t kMaxLines = 150;
inline constexpr std::size_t kMaxSteps = 400;
inline constexpr std::size_t kMaxProps = 8;
inline constexpr std::size_t kMaxMarks = 20;
inline constexpr int kMaxDepth = 3;
inline constexpr float kMaxSeconds = 240.0f;

Result<ShowScript> parse_show_script(std::string_view text);
float estimate_show_seconds(const std::vector<ShowStep>& steps);
// "\"NAME\": N steps, up to about S seconds", or the parser's message.
std::string set_summary_line(std::string_view text);
// The text of every say step, repeats copied out; empty when the text does not parse.
std::vector<std::string> say_lines_of_set(std::string_view text);
// The language's one-line summary shown under the editor.
std::string_view script_language_summary();

// The 41 sound names sfx accepts, in their list order.
const std::vector<std::string_view>& show_sound_names();

}  // namespace zeppik::shows

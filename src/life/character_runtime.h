#pragma once
// The character's event queue: at most one active event and the waiting ones, with a short history of the events
// that left without finishing.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace zeppik::life {

inline constexpr uint32_t kNoEvent = 0xFFFFFFFFu;
inline constexpr uint32_t kGlanceEvent = 4;

enum EventOutcome : uint8_t { outcome_cancelled = 2, outcome_displaced = 4, outcome_expired = 5 };

struct CharacterEvent {
  uint32_t kind = kNoEvent;
  std::optional<float> ttl;
  uint64_t sequence = 0;
  float tx = 0, ty = 0;
  float extra = 0;
  float queued_at = 0;
  uint8_t interrupt_mode = 0;  // 0 dropped when displaced, 1 queued again, 2 only priority 100 displaces
  uint8_t priority = 0;
};

struct CharacterRuntime {
  CharacterEvent active;
  std::vector<CharacterEvent> queue;
  std::vector<std::pair<uint64_t, uint8_t>> history;  // at most 256, oldest first
  uint64_t counter = 0;
  uint64_t active_since = 0;
};

// Posts the event (its sequence and queued time are filled in) and chooses; returns the sequence.
uint64_t post_character_event(CharacterRuntime& rt, CharacterEvent ev, float now);
void next_character_event(CharacterRuntime& rt, float now);
void expire_character_events(CharacterRuntime& rt, float now);
void cancel_character_event(CharacterRuntime& rt, uint64_t sequence, float now);

// The glance poster beside the runtime.
struct GlancePoster {
  bool pending = false;
  uint64_t sequence = 0;
  std::optional<float> last_glance;
  uint32_t refused = 0;
};
// Asks for a glance at a screen point; false (and one refusal counted) while a glance is pending or less than
// 10 / max(liveliness, 0.3) seconds have passed since the last one.
bool queue_glance(CharacterRuntime& rt, GlancePoster& g, float tx, float ty, float extra, float now, float liveliness);
// The glance's end, each frame after expiring: `unoccupied` says nothing else holds the character.
void end_glance(CharacterRuntime& rt, GlancePoster& g, float now, bool unoccupied, bool in_lookout);

}  // namespace zeppik::life

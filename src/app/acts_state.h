#pragma once
// What the acts keep between passes: their slots, the pending start, the spontaneous acts, the small visitors and their notes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "src/acts/guests.h"
#include "src/acts/slots.h"
#include "src/shows/editor.h"
#include "src/shows/script.h"

namespace zeppik {

// The button and the last pointer place of a drag on a show's stage.
struct StagePointerMemory {
  bool button_down = false;
  std::optional<float> last_x;
};

// A start that waits for the running exclusive act to let go of the character.
struct PendingActStart {
  uint8_t act = 0;
  float deadline = 0;  // run clock
  std::optional<uint8_t> kind = std::nullopt;  // the kind asked for (a trip's), as the start command carried it
};

// The one small visitor on screen: a bird, a butterfly, a paper airplane or a spider.
struct SmallVisitor {
  int32_t phase = -1;  // -1 none, 0 arriving, 1 staying, 2 leaving
  float phase_start = 0;
  float x = 0, y = 0;
  float appeared = 0;
  float direction = 1;  // -1 came in from the left edge, +1 from the right
  uint8_t kind = 0;     // 0 bird, 1 butterfly, 2 paper airplane, 3 spider
};

// A line the character says a moment later: a note an airplane brought, or news.
struct NoteLine {
  std::string text;
  float at = 0;
  bool delivered = false;  // a delivered message goes into the transcript
};

struct ActsState {
  acts::ActSlots slots;
  std::optional<PendingActStart> pending;
  // The spontaneous acts.
  float next_act_time = 0;  // 0 until the first frame sets it
  bool act_forced = false;
  std::optional<uint8_t> previous_act;
  // The quirks.
  uint8_t last_quirk_kind = 255;
  float last_rare_quirk_time = 0;  // so no toot comes in the first 300 s of a run
  // The small visitors, notes and news.
  SmallVisitor visitor;
  std::optional<NoteLine> note;
  std::optional<std::string> carried_note;
  bool scared = false;
  float scared_until = 0;
  float surprised_until = 0;
  float next_chase_jump = 0;
  float next_news_check = 0;
  bool chasing = false;  // running after the butterfly or away from the spider
  // The phone call and the friend's visit the visitors start.
  uint8_t phone_call = 0;
  // The arrangement of the displays (left, right, top, bottom of each) the acts were laid out on.
  std::vector<ScreenRect> arrangement;
  bool friend_visit = false;
  float friend_visit_end = 0;
  // The button and the pointer of a drag on a show's stage.
  StagePointerMemory stage_pointer;
  // The guests a user's show brought on stage, in the order they came.
  std::vector<acts::GuestCharacter> guests;
  // The set the editor's Play handed over, waiting for its show to begin.
  std::optional<shows::ShowScript> pending_set;
  // The sets editor of the Moves and Shows page, and set files dropped on the app window for it.
  shows::SetsEditorState sets_editor;
  std::vector<std::string> dropped_set_files;
};

}  // namespace zeppik

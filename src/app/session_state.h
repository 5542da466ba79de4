#pragma once
// What the desktop session lets the character do, and the checks of its moves.
#include <optional>
#include <utility>
#include <vector>
#include "platform/session.h"
#include "shell/painter.h"

namespace zeppik {

struct MoveCheck {
  // The compositor's own placement of the freshly mapped window: the last place read and since when it holds.
  std::optional<Vec2> last_read;
  float read_since = 0;
  std::optional<float> first_read_at;   // the run clock when its place was first read
  bool placed = false;                  // the window has stood still after its mapping
  std::optional<float> trial_at;        // the run clock when the place of a trial was sent
  std::vector<std::pair<float, Vec2>> sends;  // the places sent lately, with the run clock of each
  std::optional<float> away_since;      // since when the window stands where none of them was
  int misses = 0;                       // passes in a row it stood there
  std::optional<bool> moved;            // the finding, once made
  bool send_again = false;              // the pass is to send the window's place anew (a trial starts)
  int trials = 0;                       // trials run so far
};

struct SessionSide {
  bool asked = false;
  std::optional<SessionReport> report;  // nothing when the desktop could not tell
  MoveCheck move;
  SessionAbilities abilities;
  // The move verdict the abilities were decided from (they change only with it: the report is read once).
  bool abilities_decided = false;
  std::optional<bool> abilities_moved;
  std::optional<Vec2> stay_at;  // where the character stays once its window is found not to move
  bool told_stay = false, told_display_wide = false;
};

}  // namespace zeppik

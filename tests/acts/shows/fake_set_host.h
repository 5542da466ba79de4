#pragma once
// The scripted world of the show bodies with what the set player asks besides: the desktop-life setting, the
// companions' record, a friend who comes when called, and the guests list.
#include <vector>

#include "src/acts/custom_show.h"
#include "tests/acts/shows/fake_show_host.h"

namespace zeppik::acts::testing {

class FakeSetHost : public FakeShowHost, public SetHost {
 public:
  bool life_on = true;
  companions::CompanionsState comp;
  std::vector<GuestCharacter> guest_list;
  bool friend_can_come = true;
  int friend_left = 0;
  bool desktop_life_on() const override { return life_on; }
  companions::CompanionsState& companions() override { return comp; }
  void friend_arrives() override {
    if (friend_can_come && !comp.friend_max) comp.friend_max = companions::FriendState{};
  }
  void friend_leaves() override {
    ++friend_left;
    if (comp.friend_max) comp.friend_max->phase = companions::FriendPhase::leaving;
  }
  std::vector<GuestCharacter>& guests() override { return guest_list; }
};

}  // namespace zeppik::acts::testing

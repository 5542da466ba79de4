/*
 * Exercises a list of act states addressed by slot number, where a slot may be empty or hold a
 * state of one type. The two small local types stand in for real acts and offer what the tests
 * rely on: a default value that is idle, and idle(). Asking whether an act runs leaves the list
 * alone, while fetching a state fills the slot. Taking a state out and putting it back must come
 * as a pair, with the slot reading as idle in between.
 */
#include "src/acts/slots.h"

#include <gtest/gtest.h>

#include <string>

namespace zeppik::acts {
namespace {

struct SwingLike {
  int phase = -1;  // -1 idle
  std::string note;
  bool idle() const { return phase < 0; }
};
struct ConcertLike {
  bool on = false;
  bool idle() const { return !on; }
};

TEST(ActSlots, GetOrCreateGrowsAndKeepsTheSameObject) {
  ActSlots slots;
  SwingLike& s = slots.get_or_create<SwingLike>(29);
  EXPECT_EQ(slots.size(), 30u);
  // Slot 29 makes the list 30 long, and the 29 slots before it stay empty.
  for (std::size_t i = 0; i < 29; ++i) EXPECT_TRUE(slots.empty_at(i)) << i;
  EXPECT_TRUE(s.idle());
  s.phase = 2;
  EXPECT_EQ(&slots.get_or_create<SwingLike>(29), &s);
  EXPECT_TRUE(slots.is_running<SwingLike>(29));
}

TEST(ActSlots, RunningTestNeverGrowsTheList) {
  ActSlots slots;
  EXPECT_FALSE(slots.is_running<ConcertLike>(9));
  EXPECT_EQ(slots.size(), 0u);
}

TEST(ActSlots, AnotherTypeInTheSlotIsReplacedByAnIdleOne) {
  ActSlots slots;
  slots.get_or_create<ConcertLike>(9).on = true;
  // Asking with the wrong type answers false even though the stored act is on.
  EXPECT_FALSE(slots.is_running<SwingLike>(9));
  EXPECT_TRUE(slots.get_or_create<SwingLike>(9).idle());
  EXPECT_FALSE(slots.is_running<ConcertLike>(9));
}

TEST(ActSlots, TakeLeavesIdleAndPutBackYieldsToANewStart) {
  ActSlots slots;
  slots.get_or_create<SwingLike>(5) = SwingLike{3, "old"};
  SwingLike taken = slots.take<SwingLike>(5);
  EXPECT_EQ(taken.note, "old");
  EXPECT_FALSE(slots.is_running<SwingLike>(5));
  slots.put_back(5, std::move(taken));
  EXPECT_EQ(slots.get_or_create<SwingLike>(5).note, "old");

  SwingLike again = slots.take<SwingLike>(5);
  // The slot is busy again when the older state returns, so the newer one stays.
  slots.get_or_create<SwingLike>(5) = SwingLike{0, "new"};  // started meanwhile
  slots.put_back(5, std::move(again));
  EXPECT_EQ(slots.get_or_create<SwingLike>(5).note, "new");
}

TEST(ActSlots, ClearEmptiesEverything) {
  ActSlots slots;
  slots.get_or_create<ConcertLike>(9).on = true;
  slots.clear();
  EXPECT_EQ(slots.size(), 0u);
  EXPECT_FALSE(slots.is_running<ConcertLike>(9));
  EXPECT_TRUE(slots.get_or_create<ConcertLike>(9).idle());
}

}  // namespace
}  // namespace zeppik::acts

/*
 * Tests the queue that decides which character event is active, and the glance poster built on it.
 * Most cases post events into a fresh runtime, pass the clock in by hand as a plain number, then
 * check the active event's sequence and the history of ended events. History entries pair a
 * sequence with an end code: 2 for cancelled, 4 for displaced, 5 for expired.
 */
#include <gtest/gtest.h>

#include "src/life/character_runtime.h"

namespace zeppik::life {
namespace {

CharacterEvent ev(uint8_t priority, uint8_t mode = 0, std::optional<float> ttl = std::nullopt) {
  CharacterEvent e;
  e.kind = 7;
  e.priority = priority;
  e.interrupt_mode = mode;
  e.ttl = ttl;
  return e;
}

TEST(EventQueue, ChoosingByScoreAndSequence) {
  CharacterRuntime rt;
  rt.active.kind = 9;  // something busy, never displaced
  rt.active.priority = 255;
  const uint64_t a = post_character_event(rt, ev(20), 0);
  post_character_event(rt, ev(20), 0);
  rt.active = CharacterEvent{};
  next_character_event(rt, 0);
  EXPECT_EQ(rt.active.sequence, a);

  CharacterRuntime r2;
  r2.active.kind = 9;
  r2.active.priority = 255;
  const uint64_t old = post_character_event(r2, ev(10), 0);
  post_character_event(r2, ev(20), 30);
  r2.active = CharacterEvent{};
  next_character_event(r2, 30);
  EXPECT_EQ(r2.active.sequence, old);  // 10 + 15 beats 20
}

TEST(EventQueue, InterruptModes) {
  // The mode belongs to the active event, which has priority 20; the newcomer has mode 0. Under
  // mode 0 a tie at 20 does not displace, and under mode 2 it takes 100.
  struct Case {
    uint8_t mode, priority;
    bool displaced;
  } cases[] = {{0, 21, true}, {0, 20, false}, {2, 99, false}, {2, 100, true}, {1, 21, true}};
  for (const auto& c : cases) {
    CharacterRuntime rt;
    const uint64_t first = post_character_event(rt, ev(20, c.mode), 0);
    post_character_event(rt, ev(c.priority), 0);
    EXPECT_EQ(rt.active.sequence != first, c.displaced) << int(c.mode) << " " << int(c.priority);
    if (c.displaced && c.mode != 1) {
      ASSERT_FALSE(rt.history.empty());
      EXPECT_EQ(rt.history.back(), std::make_pair(first, uint8_t{4}));
    }
    // A displaced mode 1 event returns to the queue with its sequence unchanged.
    if (c.displaced && c.mode == 1) {
      ASSERT_EQ(rt.queue.size(), 1u);
      EXPECT_EQ(rt.queue[0].sequence, first);
    }
  }
}

TEST(EventQueue, AnOlderQueuedEventNeverDisplacesTheActive) {
  CharacterRuntime rt;
  rt.active.kind = 9;
  rt.active.priority = 255;
  post_character_event(rt, ev(90), 0);  // waits
  rt.active = CharacterEvent{};
  rt.active.kind = 9;
  rt.active.priority = 5;
  rt.active_since = rt.counter;  // became active after the wait began
  // At 90 against 5, priority alone would let the waiting event win.
  next_character_event(rt, 10);
  EXPECT_EQ(rt.active.priority, 5);
}

TEST(EventQueue, CancelExpireAndHistoryLimit) {
  CharacterRuntime rt;
  // Cancelling an unknown sequence is still recorded.
  cancel_character_event(rt, 999, 0);
  EXPECT_EQ(rt.history.back(), std::make_pair(uint64_t{999}, uint8_t{2}));
  const uint64_t g = post_character_event(rt, ev(20, 0, 200.0f), 0);
  // The limit is inclusive: at exactly 200 the event stays.
  expire_character_events(rt, 200);
  EXPECT_EQ(rt.active.sequence, g);
  expire_character_events(rt, 200.5f);
  EXPECT_EQ(rt.active.kind, kNoEvent);
  EXPECT_EQ(rt.history.back(), std::make_pair(g, uint8_t{5}));
  for (int i = 0; i < 300; ++i) cancel_character_event(rt, 1000 + i, 0);
  EXPECT_EQ(rt.history.size(), 256u);
  // Ids run from 1000 to 1299, so the newest 256 start at 1044.
  EXPECT_EQ(rt.history.front().first, 1000u + 300 - 256);
}

TEST(Glance, RefusedWhilePendingAndTooSoon) {
  CharacterRuntime rt;
  GlancePoster g;
  EXPECT_TRUE(queue_glance(rt, g, 10, 10, 2, 0, 1));
  EXPECT_FALSE(queue_glance(rt, g, 10, 10, 2, 0.5f, 1));
  EXPECT_EQ(g.refused, 1u);
  end_glance(rt, g, 1.2f, true, false);
  EXPECT_FALSE(g.pending);
  EXPECT_FALSE(queue_glance(rt, g, 10, 10, 2, 5, 1));  // 10 s apart at liveliness 1
  // 11.3 is over 10 past both the post at 0 and the end at 1.2.
  EXPECT_TRUE(queue_glance(rt, g, 10, 10, 2, 11.3f, 1));
}

}  // namespace
}  // namespace zeppik::life

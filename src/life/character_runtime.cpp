/*
 * Decides which event the character is acting on: posting, expiring and cancelling each change the
 * queue or the active slot, then call next_character_event, which scores the waiting events and
 * may promote one. All state lives in the caller's CharacterRuntime, whose counter numbers events
 * in posting order. The glance functions sit on top and use the posted sequence to recognise their
 * own event later.
 */
#include "src/life/character_runtime.h"

#include <algorithm>

namespace zeppik::life {

namespace {
void record(CharacterRuntime& rt, uint64_t seq, uint8_t outcome) {
  rt.history.emplace_back(seq, outcome);
  if (rt.history.size() > 256) rt.history.erase(rt.history.begin());
}
}  // namespace

uint64_t post_character_event(CharacterRuntime& rt, CharacterEvent ev, float now) {
  ev.sequence = ++rt.counter;
  ev.queued_at = now;
  rt.queue.push_back(ev);
  next_character_event(rt, now);
  return ev.sequence;
}

void next_character_event(CharacterRuntime& rt, float now) {
  if (rt.queue.empty()) return;
  std::size_t best = 0;
  float best_score = 0;
  for (std::size_t i = 0; i < rt.queue.size(); ++i) {
    const auto& e = rt.queue[i];
    // Each second of waiting adds half a point, so a priority 20 event that has waited 10 s scores
    // 25 and beats a fresh 24. Equal scores go to the lower sequence, because a requeued event can
    // sit behind younger ones.
    const float score = static_cast<float>(e.priority) + 0.5f * std::max(0.0f, now - e.queued_at);
    if (i == 0 || score > best_score || (score == best_score && e.sequence < rt.queue[best].sequence)) {
      best = i;
      best_score = score;
    }
  }
  // A copy, because take() erases this element from the queue.
  const CharacterEvent cand = rt.queue[best];
  auto take = [&] {
    rt.queue.erase(rt.queue.begin() + static_cast<std::ptrdiff_t>(best));
    rt.active = cand;
    rt.active_since = rt.counter;
  };
  if (rt.active.kind == kNoEvent) {
    take();
    return;
  }
  // Waiting time helps in the choice above but not here: interrupting needs a higher raw priority
  // and a post made after the active event took over. The second test also keeps an event requeued
  // below, which retains its old sequence, from displacing its successor.
  if (!(cand.priority > rt.active.priority && cand.sequence > rt.active_since)) return;
  const CharacterEvent old = rt.active;
  switch (old.interrupt_mode) {
    case 0:
      take();
      record(rt, old.sequence, outcome_displaced);
      break;
    case 1:
      take();
      rt.queue.push_back(old);
      break;
    default:
      if (cand.priority == 100) {
        take();
        record(rt, old.sequence, outcome_displaced);
      }
      break;
  }
}

void expire_character_events(CharacterRuntime& rt, float now) {
  // Age runs from posting, so time spent in the queue uses up the ttl too.
  auto expired = [now](const CharacterEvent& e) { return e.ttl && *e.ttl < now - e.queued_at; };
  if (rt.active.kind != kNoEvent && expired(rt.active)) {
    record(rt, rt.active.sequence, outcome_expired);
    rt.active = CharacterEvent{};
  }
  for (auto it = rt.queue.begin(); it != rt.queue.end();) {
    if (expired(*it)) {
      record(rt, it->sequence, outcome_expired);
      it = rt.queue.erase(it);
    } else {
      ++it;
    }
  }
  next_character_event(rt, now);
}

void cancel_character_event(CharacterRuntime& rt, uint64_t sequence, float now) {
  if (rt.active.kind != kNoEvent && rt.active.sequence == sequence) {
    rt.active = CharacterEvent{};
  } else {
    rt.queue.erase(std::remove_if(rt.queue.begin(), rt.queue.end(),
                                  [sequence](const CharacterEvent& e) { return e.sequence == sequence; }),
                   rt.queue.end());
  }
  record(rt, sequence, outcome_cancelled);
  next_character_event(rt, now);
}

bool queue_glance(CharacterRuntime& rt, GlancePoster& g, float tx, float ty, float extra, float now,
                  float liveliness) {
  // At liveliness 1 the gap is 10 s; the 0.3 floor limits it to about 33 s and rules out a
  // division by zero.
  const float gap = 10.0f / std::max(liveliness, 0.3f);
  if (g.pending || (g.last_glance && now - *g.last_glance < gap)) {
    ++g.refused;
    return false;
  }
  CharacterEvent ev;
  ev.kind = kGlanceEvent;
  ev.ttl = 200.0f;
  ev.tx = tx;
  ev.ty = ty;
  ev.extra = extra;
  ev.priority = 20;
  ev.interrupt_mode = 0;
  g.sequence = post_character_event(rt, ev, now);
  g.pending = true;
  return true;
}

void end_glance(CharacterRuntime& rt, GlancePoster& g, float now, bool unoccupied, bool in_lookout) {
  if (!g.pending) return;
  if (rt.active.kind == kNoEvent || rt.active.sequence != g.sequence) {
    // The gap to the next glance runs from this moment, not from the time of posting.
    g.pending = false;
    g.last_glance = now;
    return;
  }
  if (unoccupied && !in_lookout && now - rt.active.queued_at >= 1.0f) {
    cancel_character_event(rt, g.sequence, now);
    g.pending = false;
    g.last_glance = now;
  }
}

}  // namespace zeppik::life

/*
 * Turns a to-do's or a chat phrase's call into a request, gives it a card title of its own, and
 * then refuses it, parks it in `waiting` or starts it into `in_flight`. Parked requests go back
 * through send_or_queue_api_call once the vault is unlocked, so they are checked again before they
 * leave. Started ones stay in `in_flight` until their receiver brings an outcome or closes. Cards
 * are found again by key and title, which is why the titles of calls under way must differ. The
 * last part picks the due to-do, works out how late it is and feeds its call into the same queue.
 */
#include "src/web/queue.h"

#include <algorithm>

#include "src/base/dates.h"
#include "src/web/text.h"
#include "src/web/web_call.h"

namespace zeppik::web {

namespace {

// Looks only at calls still waiting or in flight, so a title is free again once its call has
// finished. The same title under another key doesn't count, since a card is found by both.
bool title_in_use(const WebCallQueue& q, std::string_view key, std::string_view title) {
  for (const auto& w : q.waiting)
    if (w.request.card_key == key && w.request.card_title == title) return true;
  for (const auto& f : q.in_flight)
    if (f.card_key == key && f.card_title == title) return true;
  return false;
}

bool due_by(const Todo& t, const LocalDateTime& now) {
  // A to-do that lacks a date or a time is never due.
  if (!t.date || !t.time) return false;
  const auto a = base::days_from_civil(t.date->year, t.date->month, t.date->day);
  const auto b = base::days_from_civil(now.date.year, now.date.month, now.date.day);
  // The day decides first, then the seconds, then the nanoseconds. The last comparison is <=, so a
  // to-do is due at its exact moment and not just after it.
  if (a != b) return a < b;
  if (t.time->seconds != now.time.seconds) return t.time->seconds < now.time.seconds;
  return t.time->nanos <= now.time.nanos;
}

// Copies the text between matches and puts `to` in place of each match; what was put in isn't
// searched again. `from` must not be empty, or `at` would never move on and the loop wouldn't end.
std::string replace_all(std::string s, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t at = 0;
  while (true) {
    const std::size_t p = s.find(from, at);
    if (p == std::string::npos) break;
    out.append(s, at, p - at);
    out.append(to);
    at = p + from.size();
  }
  out.append(s, at, std::string::npos);
  return out;
}

}  // namespace

void begin_api_call(WebCallQueue& q, WebCallHost& host, ApiCallRequest request) {
  // While the vault is locked, asking again for a call that already waits only brings the vault
  // window back: no second card, and no second send after unlocking. Titles aren't compared, but
  // keep_answer must match, since it changes what the card will show.
  if (api_call_uses_vault(request.call) && !host.vault_unlocked()) {
    for (const auto& w : q.waiting) {
      if (w.request.card_key == request.card_key && api_calls_equal(w.request.call, request.call) &&
          w.request.keep_answer == request.keep_answer) {
        host.open_vault_window();
        return;
      }
    }
  }
  if (title_in_use(q, request.card_key, request.card_title)) {
    // With "API call: Ping" under way the next one becomes "API call: Ping (2)", then "API call:
    // Ping (3)". The loop ends because only so many titles can be in use.
    for (int n = 2;; ++n) {
      std::string t = request.card_title + " (" + std::to_string(n) + ")";
      if (!title_in_use(q, request.card_key, t)) {
        request.card_title = std::move(t);
        break;
      }
    }
  }
  send_or_queue_api_call(q, host, std::move(request));
}

void send_or_queue_api_call(WebCallQueue& q, WebCallHost& host, ApiCallRequest request) {
  // Both names refer into `request` and are good only until it is moved away, so the waiting card
  // below is added before the request goes into the list.
  const std::string& key = request.card_key;
  const std::string& title = request.card_title;
  // Checked before the vault is looked at, so a call that breaks the rules fails at once instead
  // of asking for an unlock first.
  if (auto m = check_api_call(request.call)) {
    host.add_chat_card(key, title, kCardFailed, *m);
    return;
  }
  const bool uses_vault = api_call_uses_vault(request.call);
  if (uses_vault && !host.vault_unlocked()) {
    host.open_vault_window();
    // With 9 calls waiting this one becomes the tenth; with 10 it is turned away and those already
    // waiting keep their places.
    if (q.waiting.size() < kMaxWaitingCalls) {
      host.add_chat_card(key, title, kCardWaiting,
                         "Its key is in your vault: unlock it to carry on. It waits 3 minutes.");
      const float deadline = host.run_clock() + kVaultWaitSeconds;
      q.waiting.push_back(PendingApiCall{std::move(request), deadline});
    } else {
      host.add_chat_card(key, title, kCardFailed,
                         "Not sent: 10 calls are already waiting for your vault to be unlocked.");
    }
    return;
  }
  // A vault title that is blank after trimming means the call needs no such value. Its member then
  // stays unset, and prepare_task_api_request falls back on the call's own url, or adds no secret
  // header.
  ApiCallSecrets secrets;
  if (!base::trim_unicode(request.call.url_vault_item).empty()) {
    VaultSecretAnswer a = host.vault_secret(request.call.url_vault_item);
    if (!a.found) {
      host.add_chat_card(key, title, kCardFailed, a.message);
      return;
    }
    secrets.address = std::move(a.secret);
  }
  if (!base::trim_unicode(request.call.secret_vault_item).empty()) {
    VaultSecretAnswer a = host.vault_secret(request.call.secret_vault_item);
    if (!a.found) {
      host.add_chat_card(key, title, kCardFailed, a.message);
      return;  // secrets (the address taken so far) wipe themselves here
    }
    secrets.key = std::move(a.secret);
  }
  auto started = start_task_api_request(request.call, std::move(secrets), request.keep_answer, q.curl);
  if (auto* m = std::get_if<std::string>(&started)) {
    host.add_chat_card(key, title, kCardFailed, *m);
    return;
  }
  host.add_chat_card(key, title, kCardWorking, api_call_short_label(request.call) + "...");
  q.in_flight.push_back(ApiCallInFlight{std::move(std::get<OutcomeReceiver>(started)), key, title});
}

void run_task_api_call(WebCallQueue& q, WebCallHost& host, const std::vector<Todo>& todos, std::string_view title,
                       bool test) {
  auto it = std::find_if(todos.begin(), todos.end(), [&](const Todo& t) { return t.title == title; });
  if (it == todos.end() || !it->api_call) return;
  ApiCallRequest r;
  r.call = clone_api_call(*it->api_call);
  r.card_title = std::string(test ? "Test call: " : "API call: ") + std::string(title);
  r.card_key = std::string(kTaskApiKey);
  r.keep_answer = false;
  begin_api_call(q, host, std::move(r));
}

void api_call_from_chat(WebCallQueue& q, WebCallHost& host, const std::vector<Todo>& todos,
                        const ApiCallPhrase& phrase) {
  ApiCallRequest r;
  r.card_key = std::string(kChatApiKey);
  r.keep_answer = true;
  if (const auto* by = std::get_if<ApiCallPhrase::ByTitle>(&phrase.value)) {
    // A to-do with the right title but no call is passed over, so a later one of the same title
    // that has a call is still found.
    auto it = std::find_if(todos.begin(), todos.end(),
                           [&](const Todo& t) { return t.title == by->title && t.api_call.has_value(); });
    if (it == todos.end()) return;
    r.call = clone_api_call(*it->api_call);
    r.card_title = "API call: " + by->title;
  } else if (const auto* typed = std::get_if<ApiCallPhrase::Typed>(&phrase.value)) {
    r.call = typed->call;
    r.card_title = "API call: " + api_call_chat_label(typed->call);
  } else {
    host.say_line(unmatched_call_line(std::get<ApiCallPhrase::Unmatched>(phrase.value).name, todos));
    return;
  }
  begin_api_call(q, host, std::move(r));
}

void settle_waiting_api_calls(WebCallQueue& q, WebCallHost& host) {
  if (q.waiting.empty()) return;
  if (host.vault_unlocked()) {
    // The list is taken out before anything is sent: send_or_queue_api_call appends to q.waiting
    // when it finds the vault locked, which would upset a loop over the live list. The calls go
    // out in the order they were queued.
    std::vector<PendingApiCall> all = std::move(q.waiting);
    q.waiting.clear();
    for (auto& p : all) send_or_queue_api_call(q, host, std::move(p.request));
    return;
  }
  const bool window_open = host.vault_window_open();
  const float now = host.run_clock();
  std::vector<PendingApiCall> keep;
  std::vector<PendingApiCall> expired;
  for (auto& p : q.waiting) {
    // A closed window drops all the waiting calls at once, whatever their deadlines. With the
    // window open, a call queued at 100 seconds on the run clock has the deadline 280 and expires
    // on the first pass after that.
    if (!window_open || p.deadline < now) expired.push_back(std::move(p));
    else keep.push_back(std::move(p));
  }
  q.waiting = std::move(keep);
  for (const auto& p : expired)
    host.add_chat_card(p.request.card_key, p.request.card_title, kCardFailed,
                       window_open ? "Not sent: the vault wasn't unlocked within 3 minutes."
                                   : "Not sent: the vault was closed before it was unlocked.");
}

// Polls each started call once. Those without news are kept in their order; the others get their
// last card state and leave the list, which also frees their title.
void collect_api_call_results(WebCallQueue& q, WebCallHost& host) {
  std::vector<ApiCallInFlight> keep;
  keep.reserve(q.in_flight.size());
  for (auto& f : q.in_flight) {
    auto poll = f.receiver.try_receive();
    if (poll.state == OutcomeReceiver::State::Waiting) {
      keep.push_back(std::move(f));
      continue;
    }
    if (poll.state == OutcomeReceiver::State::Closed) {
      // The worker ended without a word: the card must not stay "working".
      host.add_chat_card(f.card_key, f.card_title, kCardUncertain,
                         "Sent, but the call stopped without telling how it went: it may have got there all the "
                         "same, so check before sending it again.");
      continue;
    }
    const OutcomeCard card = outcome_card(*poll.outcome);
    host.add_chat_card(f.card_key, f.card_title, card.state, card.text);
    // Comes after the card update, because set_card_answer looks for the newest card with this key
    // and title. An empty answer is left out; the card's text already says that there was nothing
    // more.
    if (card.answer && !card.answer->empty()) host.set_card_answer(f.card_key, f.card_title, *card.answer);
  }
  q.in_flight = std::move(keep);
}

bool roll_repeating_todos(std::vector<Todo>& todos, const CalendarDate& today, const RollMissedRepeat& roll,
                          WebCallHost& host) {
  bool moved = false;
  const auto today_days = base::days_from_civil(today.year, today.month, today.day);
  for (auto& t : todos) {
    // A to-do not yet announced is left alone here, even when its date has passed:
    // announce_due_todo still has to decide whether its call is made or skipped.
    if (t.done || t.repeat == TodoRepeat::Never || !t.announced || !t.date) continue;
    if (base::days_from_civil(t.date->year, t.date->month, t.date->day) >= today_days) continue;
    if (roll(t, today)) moved = true;
  }
  if (moved) host.save_state_file();
  return moved;
}

std::int64_t seconds_late(const LocalDateTime& due, const LocalDateTime& now) {
  const std::int64_t days = base::days_from_civil(now.date.year, now.date.month, now.date.day) -
                            base::days_from_civil(due.date.year, due.date.month, due.date.day);
  std::int64_t secs = days * 86400 + (static_cast<std::int64_t>(now.time.seconds) - due.time.seconds);
  const std::int64_t nanos = static_cast<std::int64_t>(now.time.nanos) - due.time.nanos;
  // Days and seconds are whole, so the nanoseconds can push the result one too far from zero. Due
  // at 10:00:00.9 and now 10:00:02.1 gives 2 seconds and negative nanoseconds, hence 1 (really
  // 1.2). The other way round, -2 becomes -1.
  if (secs > 0 && nanos < 0) secs -= 1;
  else if (secs < 0 && nanos > 0) secs += 1;
  return secs;
}

std::string due_todo_line(std::string_view title) {
  // The added spaces let a word at either end match as well. "call my mum" becomes " call my mum
  // ", then " call your mum ", and after trimming "Time to call your mum!".
  std::string padded = " " + std::string(title) + " ";
  padded = replace_all(std::move(padded), " my ", " your ");
  padded = replace_all(std::move(padded), " me ", " you ");
  return "Time to " + std::string(base::trim_unicode(padded)) + "!";
}

DueOutcome announce_due_todo(std::vector<Todo>& todos, const LocalDateTime& now, WebCallQueue& q, WebCallHost& host,
                             const CompleteTodo& complete_todo) {
  // Takes the first due to-do in list order, not the one longest overdue; the others wait for
  // later calls.
  auto it = std::find_if(todos.begin(), todos.end(),
                         [&](const Todo& t) { return !t.done && !t.announced && due_by(t, now); });
  if (it == todos.end()) return DueOutcome::None;
  // Marked before anything else happens, so that the next frame doesn't announce it again.
  it->announced = true;
  // Copied now because complete_todo may move the date on, and lateness must be measured from the
  // old one. due_by has already made sure that both values are there.
  const LocalDateTime due{*it->date, *it->time};
  const std::int64_t late = seconds_late(due, now);
  if (!it->api_call) {
    if (late > kDueCallLateLimit) return DueOutcome::Silent;
    host.fire_due_reminder(due_todo_line(it->title));
    return DueOutcome::Reminder;
  }
  const std::string title = it->title;
  // A repeating to-do moves on whether its call is then made or skipped, so a skipped call doesn't
  // hold up the next occurrence.
  if (it->repeat != TodoRepeat::Never && complete_todo) complete_todo(*it, now.date);
  DueOutcome outcome;
  if (late > kDueCallLateLimit) {
    host.add_chat_card(kTaskApiKey, "API call: " + title, kCardFailed,
                       "Skipped: it was due while Zeppik was closed (or the computer asleep) for over 12 hours.");
    outcome = DueOutcome::CallSkipped;
  } else {
    run_task_api_call(q, host, todos, title, false);
    outcome = DueOutcome::CallMade;
  }
  host.save_state_file();
  return outcome;
}

}  // namespace zeppik::web

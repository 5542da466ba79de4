/*
 * Drives the web call queue and the due to-dos against a scripted host and, where a call is really
 * sent, a loopback server reached through curl. begin_api_call refuses a call on its card, parks
 * it in waiting while the vault is locked, or puts it in in_flight; settle_waiting_api_calls works
 * through the first list and collect_api_call_results through the second. Clock, vault and cards
 * live in FakeHost, so a test changes a field and then runs the next step by hand.
 * announce_due_todo handles one to-do per call, and roll_repeating_todos moves missed repeats on.
 */
#include "src/web/queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "web/curl_platform.h"
#include "web/loopback_server.h"

namespace zeppik::web {
namespace {

using testing::LoopbackServer;

// A chat card as the queue last left it. Key and title together identify it.
struct Card {
  std::string key, title, text;
  int state = 0;
  // Stays empty until set_card_answer is called, so a test can tell "no answer kept" from an empty
  // one.
  std::optional<std::string> answer;
};

// The rest of the program as the web calls see it: a vault, the chat's cards and the character's lines.
class FakeHost : public WebCallHost {
 public:
  // In seconds, moved only by the tests. A waiting call's deadline is counted from it.
  float clock = 0;
  bool unlocked = false;
  // Set by open_vault_window and cleared only by a test, which stands for the user closing the
  // window.
  bool window_open = false;
  int window_openings = 0;
  std::map<std::string, std::string> vault;  // title -> value
  std::vector<Card> cards;
  std::vector<std::string> said;
  std::vector<std::string> reminders;
  int saves = 0;

  float run_clock() override { return clock; }
  bool vault_unlocked() override { return unlocked; }
  bool vault_window_open() override { return window_open; }
  void open_vault_window() override {
    window_open = true;
    ++window_openings;
  }
  // A missing item gives no secret but a message, and the queue shows that message on the card.
  VaultSecretAnswer vault_secret(std::string_view title) override {
    VaultSecretAnswer a;
    auto it = vault.find(std::string(title));
    if (it == vault.end()) {
      a.message = "There's no \"" + std::string(title) + "\" in your vault.";
    } else {
      a.found = true;
      a.secret = SecretText(it->second);
    }
    return a;
  }
  // Looks at the newest card with this key and title. While it is still open (state 0 or 1) it is
  // rewritten in place, which is how one card goes from waiting to working to done. A finished
  // card is left alone and a new one is added.
  void add_chat_card(std::string_view key, std::string_view title, int state, std::string text) override {
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
      if (it->key == key && it->title == title) {
        if (it->state == 0 || it->state == 1) {
          it->state = state;
          it->text = std::move(text);
          return;
        }
        // Stops at the newest match, so an older card with the same name is never reopened.
        break;
      }
    }
    cards.push_back(Card{std::string(key), std::string(title), std::move(text), state, std::nullopt});
  }
  // Goes to the newest matching card whatever its state; without a match the answer is dropped.
  void set_card_answer(std::string_view key, std::string_view title, std::string answer) override {
    for (auto it = cards.rbegin(); it != cards.rend(); ++it)
      if (it->key == key && it->title == title) {
        it->answer = std::move(answer);
        return;
      }
  }
  void say_line(std::string text) override { said.push_back(std::move(text)); }
  void save_state_file() override { ++saves; }
  void fire_due_reminder(std::string line) override { reminders.push_back(std::move(line)); }

  // Searches by title only, newest first. The pointer goes stale when a card is added, so use it
  // before the next call that may add one.
  const Card* card(std::string_view title) const {
    for (auto it = cards.rbegin(); it != cards.rend(); ++it)
      if (it->title == title) return &*it;
    return nullptr;
  }
};

// A POST that needs the vault: the value of the item is sent as Authorization, after "Bearer ".
// With "abc123" stored, the header reads "Bearer abc123".
ApiCall vault_call(std::string url, std::string item = "Key") {
  ApiCall c;
  c.method = ApiMethod::Post;
  c.url = std::move(url);
  c.secret_header = "Authorization";
  c.secret_prefix = "Bearer ";
  c.secret_vault_item = std::move(item);
  return c;
}

ApiCallRequest request(ApiCall call, std::string title, std::string_view key = kChatApiKey) {
  // The last field follows from the key: true for the chat's own calls, false for a task's.
  return ApiCallRequest{std::move(call), std::move(title), std::string(key), key == kChatApiKey};
}

// Polls the in-flight calls the way the tasks tick does, until none is left.
void collect_all(WebCallQueue& q, FakeHost& host) {
  // At most 3000 rounds of 10 ms, about 30 seconds. That is longer than curl's own limit of 20, so
  // a call that times out still gets to report it.
  for (int i = 0; i < 3000 && !q.in_flight.empty(); ++i) {
    collect_api_call_results(q, host);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Ends only this helper when it fails; the test that called it carries on.
  ASSERT_TRUE(q.in_flight.empty()) << "calls still in flight";
}

TEST(WebCallQueue, LockedVaultWaitsOnceForTheSameCall) {
  WebCallQueue q;
  FakeHost host;
  begin_api_call(q, host, request(vault_call("https://a.example/x"), "API call: Deploy"));
  ASSERT_EQ(q.waiting.size(), 1u);
  // The clock stands at 0, so the three minutes end at 180.
  EXPECT_EQ(q.waiting[0].deadline, 180.0f);
  const Card* c = host.card("API call: Deploy");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->state, kCardWaiting);
  EXPECT_EQ(c->text, "Its key is in your vault: unlock it to carry on. It waits 3 minutes.");
  // The same call again neither waits twice nor gets a second card, but it does ask for the vault
  // window once more.
  begin_api_call(q, host, request(vault_call("https://a.example/x"), "API call: Deploy"));
  EXPECT_EQ(q.waiting.size(), 1u);
  EXPECT_EQ(host.cards.size(), 1u);
  EXPECT_EQ(host.window_openings, 2);
  // A different call with the same title gets a title of its own.
  begin_api_call(q, host, request(vault_call("https://a.example/y"), "API call: Deploy"));
  ASSERT_EQ(q.waiting.size(), 2u);
  // Cards are found by key and title, so two waiting calls under one title would write over each
  // other's card. The number counts up with each further call, as the (3) below shows.
  EXPECT_EQ(q.waiting[1].request.card_title, "API call: Deploy (2)");
  begin_api_call(q, host, request(vault_call("https://a.example/z"), "API call: Deploy"));
  EXPECT_EQ(q.waiting[2].request.card_title, "API call: Deploy (3)");
}

// Addresses and titles all differ, so no call is taken for a repeat. The eleventh is turned away
// with a failed card, and the ten already waiting keep their places.
TEST(WebCallQueue, AtMostTenWait) {
  WebCallQueue q;
  FakeHost host;
  for (int i = 0; i < 11; ++i)
    begin_api_call(q, host, request(vault_call("https://a.example/" + std::to_string(i)), "Call " + std::to_string(i)));
  EXPECT_EQ(q.waiting.size(), 10u);
  const Card* last = host.card("Call 10");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->state, kCardFailed);
  EXPECT_EQ(last->text, "Not sent: 10 calls are already waiting for your vault to be unlocked.");
}

TEST(WebCallQueue, WaitingCallsExpire) {
  WebCallQueue q;
  FakeHost host;
  begin_api_call(q, host, request(vault_call("https://a.example/a"), "A"));
  // A's deadline is 180 and B's is 182. At 179 both still wait; at 181 only A has run out.
  host.clock = 2;
  begin_api_call(q, host, request(vault_call("https://a.example/b"), "B"));
  host.clock = 179;
  settle_waiting_api_calls(q, host);
  EXPECT_EQ(q.waiting.size(), 2u);
  host.clock = 181;
  settle_waiting_api_calls(q, host);
  ASSERT_EQ(q.waiting.size(), 1u);
  EXPECT_EQ(host.card("A")->state, kCardFailed);
  EXPECT_EQ(host.card("A")->text, "Not sent: the vault wasn't unlocked within 3 minutes.");
  EXPECT_EQ(host.card("B")->state, kCardWaiting);
  // B has a second left, but closing the window while the vault is locked ends the wait at once,
  // with a text of its own.
  host.window_open = false;
  settle_waiting_api_calls(q, host);
  EXPECT_TRUE(q.waiting.empty());
  EXPECT_EQ(host.card("B")->text, "Not sent: the vault was closed before it was unlocked.");
}

TEST(WebCallQueue, RefusedCallsShowWhy) {
  WebCallQueue q;
  FakeHost host;
  // With the vault open nothing waits, so each refusal is on the card as soon as begin_api_call
  // returns.
  host.unlocked = true;
  ApiCall bad;
  bad.url = "http://a.example";
  begin_api_call(q, host, request(bad, "Bad"));
  EXPECT_EQ(host.card("Bad")->state, kCardFailed);
  EXPECT_EQ(host.card("Bad")->text,
            "The address has to start with https:// (plain http only to this computer: http://localhost).");
  begin_api_call(q, host, request(vault_call("https://a.example"), "Missing"));
  EXPECT_EQ(host.card("Missing")->text, "There's no \"Key\" in your vault.");
  // A line break would end the header the key is put in and start a new one, so the call is
  // refused before anything is sent.
  host.vault["Key"] = "line\nbreak";
  begin_api_call(q, host, request(vault_call("https://a.example"), "Broken"));
  EXPECT_EQ(host.card("Broken")->text, "The key in your vault has a line break in it.");
  EXPECT_TRUE(q.in_flight.empty());
}

TEST(WebCallQueue, WorkerThatEndsWithoutAWordFailsItsCard) {
  WebCallQueue q;
  FakeHost host;
  // The call is put in flight by hand below, past begin_api_call, so its card has to be made by
  // hand too.
  host.add_chat_card(kTaskApiKey, "API call: Lost", kCardWorking, "POST a.example...");
  {
    auto [sender, receiver] = make_outcome_channel();
    q.in_flight.push_back(ApiCallInFlight{std::move(receiver), std::string(kTaskApiKey), "API call: Lost"});
    collect_api_call_results(q, host);
    // A sender that is alive but silent means the worker is still busy, so the call stays in
    // flight.
    EXPECT_EQ(q.in_flight.size(), 1u);
  }  // the sender is dropped without sending
  collect_api_call_results(q, host);
  EXPECT_TRUE(q.in_flight.empty());
  // Uncertain, not failed: with no word from the worker, the request may have reached the server,
  // and sending it again could do the same thing twice.
  EXPECT_EQ(host.card("API call: Lost")->state, kCardUncertain);
  EXPECT_NE(host.card("API call: Lost")->text.find("it may have got there all the same"), std::string::npos);
}

// Each test gets a fresh server with its own port and its own list of seen requests.
class QueueServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sends the Authorization header back in its answer, so a test can check that the key is
    // hidden when the server repeats it.
    server_.server().Post("/hook", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("{\"got\":\"" + req.get_header_value("Authorization") + "\"}", "application/json");
    });
    server_.server().Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    server_.server().Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("broken", "text/plain");
    });
    server_.start();
  }
  LoopbackServer server_;
};

TEST_F(QueueServerTest, WaitingCallIsSentWhenTheVaultOpens) {
  WebCallQueue q;
  // Needed because this call is really sent; the calls in the tests above stop before curl is
  // used.
  q.curl = testing::linux_curl();
  FakeHost host;
  ApiCall call = vault_call(server_.base() + "/hook");
  call.body = "{}";
  begin_api_call(q, host, request(call, "API call: POST hook"));
  ASSERT_EQ(q.waiting.size(), 1u);
  // Unlocking sends nothing by itself. The next settle_waiting_api_calls notices it, fetches the
  // key and moves the call from waiting to in_flight.
  host.unlocked = true;
  host.vault["Key"] = "abc123";
  settle_waiting_api_calls(q, host);
  EXPECT_TRUE(q.waiting.empty());
  ASSERT_EQ(q.in_flight.size(), 1u);
  EXPECT_EQ(host.card("API call: POST hook")->state, kCardWorking);
  // While working, the card names the method, host and port but not the path.
  EXPECT_EQ(host.card("API call: POST hook")->text, "POST 127.0.0.1:" + std::to_string(server_.port()) + "...");
  collect_all(q, host);
  const Card* c = host.card("API call: POST hook");
  ASSERT_EQ(host.cards.size(), 1u);
  EXPECT_EQ(c->state, kCardDone);
  EXPECT_EQ(c->text, "Answered 200 OK.");
  // The answer is laid out again with indents, and the key in it is replaced: the server said
  // "Bearer abc123", but the card never shows abc123. The server itself did get the real key, as
  // the next check shows.
  EXPECT_EQ(c->answer, "{\n  \"got\": \"Bearer (from your vault: not shown)\"\n}");
  EXPECT_EQ(server_.seen().at(0).header("Authorization"), "Bearer abc123");
}

TEST_F(QueueServerTest, TestCallsChatCallsAndFailures) {
  WebCallQueue q;
  q.curl = testing::linux_curl();
  FakeHost host;
  std::vector<Todo> todos(2);
  todos[0].title = "Ping";
  todos[0].api_call = ApiCall{};
  todos[0].api_call->method = ApiMethod::Get;
  todos[0].api_call->url = server_.base() + "/fail";
  todos[1].title = "Nothing";
  // The last argument makes it a test call, which gives the card the title "Test call: Ping". The
  // two calls after it do nothing, since "Nothing" has no API call and "Absent" isn't a task.
  run_task_api_call(q, host, todos, "Ping", true);
  run_task_api_call(q, host, todos, "Nothing", false);
  run_task_api_call(q, host, todos, "Absent", false);
  ApiCall empty;
  empty.method = ApiMethod::Get;
  empty.url = server_.base() + "/empty";
  api_call_from_chat(q, host, todos, ApiCallPhrase{ApiCallPhrase::Typed{empty}});
  api_call_from_chat(q, host, todos, ApiCallPhrase{ApiCallPhrase::ByTitle{"Ping"}});
  api_call_from_chat(q, host, todos, ApiCallPhrase{ApiCallPhrase::ByTitle{"Nothing"}});
  api_call_from_chat(q, host, todos, ApiCallPhrase{ApiCallPhrase::Unmatched{"weather"}});
  collect_all(q, host);
  // One card each for the test call, the typed call and the call by title. The tasks without a
  // call and the unmatched name add none.
  ASSERT_EQ(host.cards.size(), 3u);
  const Card* test = host.card("Test call: Ping");
  ASSERT_NE(test, nullptr);
  EXPECT_EQ(test->key, kTaskApiKey);
  EXPECT_EQ(test->state, kCardFailed);
  EXPECT_EQ(test->text, "Answered 500 Server Error.");
  // The server's "broken" isn't kept for a task's test call, though the chat's call to the same
  // address below does show it, even with status 500.
  EXPECT_FALSE(test->answer);
  const Card* typed = host.card("API call: GET 127.0.0.1:" + std::to_string(server_.port()) + "/empty");
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->key, kChatApiKey);
  EXPECT_EQ(typed->text, "Answered 204 No Content, with nothing more.");
  const Card* by_title = host.card("API call: Ping");
  ASSERT_NE(by_title, nullptr);
  EXPECT_EQ(by_title->answer, "broken");
  // Only the unmatched name is answered with a spoken line.
  ASSERT_EQ(host.said.size(), 1u);
  EXPECT_NE(host.said[0].find("The ones I know: \"Ping\"."), std::string::npos);
}

// The time is held as seconds into the day: 10:00 becomes 36000. Month and day are narrowed to one
// byte without a check, so pass real dates.
LocalDateTime at(int y, int m, int d, int hh, int mm) {
  return LocalDateTime{CalendarDate{y, static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(d)},
                       TimeOfDay{static_cast<std::uint32_t>(hh * 3600 + mm * 60), 0}};
}

Todo due_todo(std::string title, LocalDateTime when) {
  Todo t;
  t.title = std::move(title);
  t.date = when.date;
  t.time = when.time;
  return t;
}

TEST(DueTodos, LateLimitAndOneAFrame) {
  WebCallQueue q;
  FakeHost host;
  const LocalDateTime now = at(2026, 3, 2, 10, 0);
  std::vector<Todo> todos;
  todos.push_back(due_todo("call my mum for me", at(2026, 3, 1, 23, 0)));  // 11 hours late
  todos.push_back(due_todo("Stale", at(2026, 3, 1, 21, 0)));               // 13 hours late
  todos.push_back(due_todo("Later", at(2026, 3, 2, 10, 1)));
  Todo dateless = due_todo("No time", now);
  // It keeps its date but has no time, and without a time it never falls due.
  dateless.time.reset();
  todos.push_back(dateless);
  todos.push_back(due_todo("Hook skipped", at(2026, 3, 1, 21, 0)));
  todos.back().api_call = vault_call("https://a.example/x");
  todos.push_back(due_todo("Hook late", at(2026, 3, 1, 23, 0)));
  todos.back().api_call = vault_call("https://a.example/y");
  todos.back().repeat = TodoRepeat::Daily;
  int completed = 0;
  // Moves "Hook late" from 1 March 23:00 to 2 March 23:00, which is after now, so it isn't due
  // again in this test.
  CompleteTodo complete = [&](Todo& t, const CalendarDate& today) {
    ++completed;
    t.date = today;
  };

  // Each call deals with the first due to-do in list order and then stops, so the outcomes below
  // follow the list, passing over "Later" and "No time".
  EXPECT_EQ(announce_due_todo(todos, now, q, host, complete), DueOutcome::Reminder);
  EXPECT_EQ(host.reminders, std::vector<std::string>{"Time to call your mum for you!"});
  // Over 12 hours late and with no API call: it is dealt with without a reminder. With a call, as
  // in the next step, a card says that it was skipped.
  EXPECT_EQ(announce_due_todo(todos, now, q, host, complete), DueOutcome::Silent);
  EXPECT_EQ(announce_due_todo(todos, now, q, host, complete), DueOutcome::CallSkipped);
  const Card* skipped = host.card("API call: Hook skipped");
  ASSERT_NE(skipped, nullptr);
  EXPECT_EQ(skipped->key, kTaskApiKey);
  EXPECT_EQ(skipped->state, kCardFailed);
  EXPECT_EQ(skipped->text,
            "Skipped: it was due while Zeppik was closed (or the computer asleep) for over 12 hours.");
  EXPECT_EQ(announce_due_todo(todos, now, q, host, complete), DueOutcome::CallMade);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(q.waiting.size(), 1u);  // the vault is locked: the call waits
  EXPECT_EQ(host.card("API call: Hook late")->state, kCardWaiting);
  EXPECT_EQ(announce_due_todo(todos, now, q, host, complete), DueOutcome::None);
  EXPECT_EQ(host.saves, 2);
  // Those passed over stay unmarked, so "Later" can still be announced at 10:01.
  EXPECT_FALSE(todos[2].announced);
  EXPECT_FALSE(todos[3].announced);
}

TEST(DueTodos, DueTimeAndLateness) {
  EXPECT_EQ(seconds_late(at(2026, 3, 1, 22, 0), at(2026, 3, 2, 10, 0)), 43200);
  // 2024 is a leap year, so 29 February lies between the two dates and makes it two days.
  EXPECT_EQ(seconds_late(at(2024, 2, 28, 12, 0), at(2024, 3, 1, 12, 0)), 2 * 86400);
  LocalDateTime due = at(2026, 1, 1, 9, 0);
  LocalDateTime now = due;
  // Now is 5 nanoseconds before the due time, which counts as 0 and not as a negative lateness.
  // One second later the gap is just under a second, still 0; after two it is just under two, and
  // rounds down to 1.
  now.time.nanos = 5;
  due.time.nanos = 10;
  EXPECT_EQ(seconds_late(due, now), 0);
  now.time.seconds += 1;
  EXPECT_EQ(seconds_late(due, now), 0);
  now.time.seconds += 1;
  EXPECT_EQ(seconds_late(due, now), 1);
  // Exactly 12 hours late still makes the call.
  WebCallQueue q;
  FakeHost host;
  std::vector<Todo> todos{due_todo("Edge", at(2026, 3, 1, 22, 0))};
  todos[0].api_call = vault_call("https://a.example/x");
  // 22:00 to 10:00 is 43200 seconds, which is the limit itself; only more than that skips a call.
  EXPECT_EQ(announce_due_todo(todos, at(2026, 3, 2, 10, 0), q, host, nullptr), DueOutcome::CallMade);
  // The to-do is found in the first frame at its time, not before.
  std::vector<Todo> nine{due_todo("Stretch", at(2026, 3, 2, 9, 0))};
  EXPECT_EQ(announce_due_todo(nine, at(2026, 3, 2, 8, 59), q, host, nullptr), DueOutcome::None);
  EXPECT_EQ(announce_due_todo(nine, at(2026, 3, 2, 9, 0), q, host, nullptr), DueOutcome::Reminder);
}

// Turns "my" into "your" and "me" into "you", but only as whole lower-case words standing between
// spaces. "mine", "My" and "my," with its comma stay as they are. Spaces at both ends are trimmed.
TEST(DueTodos, ReminderLineWording) {
  EXPECT_EQ(due_todo_line("my plan"), "Time to your plan!");
  EXPECT_EQ(due_todo_line("call me"), "Time to call you!");
  EXPECT_EQ(due_todo_line("mine My Me my, stuff"), "Time to mine My Me my, stuff!");
  EXPECT_EQ(due_todo_line("  tidy my desk  "), "Time to tidy your desk!");
}

TEST(DueTodos, MissedRepeatsRollOn) {
  FakeHost host;
  const CalendarDate today{2026, 3, 2};
  std::vector<Todo> todos(3);
  for (auto& t : todos) {
    t.repeat = TodoRepeat::Daily;
    t.announced = true;
    t.date = CalendarDate{2026, 2, 27};
  }
  // Only the first to-do may roll: this one is done, and the third is already dated today.
  todos[1].done = true;
  todos[2].date = today;
  int rolled = 0;
  RollMissedRepeat roll = [&](Todo& t, const CalendarDate& d) {
    ++rolled;
    t.date = d;
    return true;
  };
  // Rolling sets the date to today, so the second pass finds nothing left to move and returns
  // false.
  EXPECT_TRUE(roll_repeating_todos(todos, today, roll, host));
  EXPECT_EQ(rolled, 1);
  EXPECT_EQ(host.saves, 1);
  EXPECT_FALSE(roll_repeating_todos(todos, today, roll, host));
}

}  // namespace
}  // namespace zeppik::web

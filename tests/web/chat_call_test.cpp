/*
 * Pins down how a chat message becomes an API call: typed out with a verb and a URL, named after a
 * task's title, or named without a match. Each message goes through parse_api_call_phrase, which
 * returns nothing for ordinary talk and otherwise one of three alternatives. The last test covers
 * the name clean-up and the title lists built from the to-dos; the line for an unmatched name
 * quotes the same titles.
 */
#include "src/web/chat_call.h"

#include <gtest/gtest.h>

namespace zeppik::web {
namespace {

// Parses with no titles, so nothing can match by name. "Not a call" and "another kind of phrase"
// both come back empty, which is why each test asserts on the result before reading its fields.
std::optional<ApiCall> typed(std::string_view message) {
  auto p = parse_api_call_phrase(message, {});
  if (!p) return std::nullopt;
  auto* t = std::get_if<ApiCallPhrase::Typed>(&p->value);
  if (!t) return std::nullopt;
  return t->call;
}

TEST(ChatCallGrammar, TypedCalls) {
  auto get = typed("GET https://a.example/status");
  ASSERT_TRUE(get);
  EXPECT_EQ(get->method, ApiMethod::Get);
  EXPECT_EQ(get->url, "https://a.example/status");
  EXPECT_TRUE(get->url_vault_item.empty() && get->headers.empty() && get->body.empty());

  auto polite = typed("Please, could you GET https://a.example/x?");
  ASSERT_TRUE(polite);
  EXPECT_EQ(polite->url, "https://a.example/x");

  // The body stops before "with key", and the sentence's full stop isn't part of the item name.
  // With no header named, the key goes into Authorization after "Bearer ", whose trailing space
  // keeps it apart from the secret.
  auto hook = typed("post https://a.example/hook {\"text\":\"hi\"} with key Team Hook.");
  ASSERT_TRUE(hook);
  EXPECT_EQ(hook->method, ApiMethod::Post);
  EXPECT_EQ(hook->body, "{\"text\":\"hi\"}");
  EXPECT_EQ(hook->secret_header, "Authorization");
  EXPECT_EQ(hook->secret_prefix, "Bearer ");
  EXPECT_EQ(hook->secret_vault_item, "Team Hook");

  auto quoted = typed("GET https://a.example/x with my key 'Weather'");
  ASSERT_TRUE(quoted);
  EXPECT_EQ(quoted->secret_vault_item, "Weather");
  EXPECT_TRUE(quoted->body.empty());

  // The verb and the key clause match in either case, but the URL keeps the case it was typed in.
  auto using_key = typed("delete HTTPS://a.example/x Using Key \"Ops\"!");
  ASSERT_TRUE(using_key);
  EXPECT_EQ(using_key->method, ApiMethod::Delete);
  EXPECT_EQ(using_key->url, "HTTPS://a.example/x");
  EXPECT_EQ(using_key->secret_vault_item, "Ops");

  auto please = typed("GET https://a.example/x please");
  ASSERT_TRUE(please);
  EXPECT_TRUE(please->body.empty());

  // "ping" is read as GET, and the closing full stop doesn't end up in the path.
  auto verb = typed("ping http://localhost:8080/health.");
  ASSERT_TRUE(verb);
  EXPECT_EQ(verb->method, ApiMethod::Get);
  EXPECT_EQ(verb->url, "http://localhost:8080/health");
}

TEST(ChatCallGrammar, NotTypedCalls) {
  // A URL alone, or after a word that isn't a call verb, stays ordinary talk. Words left over
  // after the URL also turn the message down: "now" does, while "please" is accepted as courtesy.
  for (const char* m : {"https://a.example/status", "GET https://a.example/x now", "tell me about https://a.example",
                        "what does https://a.example say", "look at https://a.example", "the https://a.example"})
    EXPECT_FALSE(parse_api_call_phrase(m, {}).has_value()) << m;
}

TEST(ChatCallGrammar, CallsByName) {
  const std::vector<std::string> titles = {"Water the plants", "Deploy the site hook"};
  struct Case {
    const char* message;
    // Empty leaves the message to the chat. "call mom" is empty, but "call the weather api" is
    // Unmatched, because "api" or "webhook" shows that a call was meant.
    std::optional<ApiCallPhrase> phrase;
  } cases[] = {
      {"run the deploy site hook", ApiCallPhrase{ApiCallPhrase::ByTitle{"Deploy the site hook"}}},
      {"trigger deploy", ApiCallPhrase{ApiCallPhrase::ByTitle{"Deploy the site hook"}}},
      {"Could you please run the deploy site hook again, pal?",
       ApiCallPhrase{ApiCallPhrase::ByTitle{"Deploy the site hook"}}},
      {"run it", std::nullopt},
      {"run the", std::nullopt},
      {"call mom", std::nullopt},
      {"call the weather api", ApiCallPhrase{ApiCallPhrase::Unmatched{"weather"}}},
      {"fire the backup webhook", ApiCallPhrase{ApiCallPhrase::Unmatched{"backup webhook"}}},
      {"tell the deploy hook", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_api_call_phrase(c.message, titles), c.phrase) << c.message;
  // A two-byte name matches only exactly.
  EXPECT_EQ(parse_api_call_phrase("run ci", {"CI!"}), (ApiCallPhrase{ApiCallPhrase::ByTitle{"CI!"}}));
  EXPECT_EQ(parse_api_call_phrase("run ci", {"CI build"}), std::nullopt);
}

TEST(ChatCallGrammar, NamesAndTheUnmatchedLine) {
  // Case, punctuation, "the" and "API" all go, so differently worded names compare equal.
  EXPECT_EQ(normalise_call_name("Deploy the API hook!"), "deploy hook");
  // The hyphen splits "call-back", and "call" is then dropped as a word of its own; the apostrophe
  // stays.
  EXPECT_EQ(normalise_call_name("Mum's   call-back"), "mum's back");
  std::vector<Todo> todos(3);
  todos[0].title = "Backup";
  todos[0].api_call = ApiCall{};
  todos[0].done = true;
  todos[1].title = "Plain";
  todos[2].title = "Deploy";
  todos[2].api_call = ApiCall{};
  // A done task can't be run by name, yet it is still listed among the known names: "Backup" is
  // only in the second list. "Plain" has no call and is in neither.
  EXPECT_EQ(callable_todo_titles(todos), std::vector<std::string>{"Deploy"});
  EXPECT_EQ(known_call_names(todos), (std::vector<std::string>{"\"Backup\"", "\"Deploy\""}));
  EXPECT_EQ(unmatched_call_line("weather", todos),
            "I don't have an API call called \"weather\". The ones I know: \"Backup\", \"Deploy\". Or type one out, "
            "like: GET https://api.example.com/status");
  EXPECT_EQ(unmatched_call_line("weather", {}),
            "I don't have an API call called \"weather\". None of your tasks has one yet: in Tasks, the bolt on a "
            "task sets one up. Or type one out, like: GET https://api.example.com/status");
}

}  // namespace
}  // namespace zeppik::web

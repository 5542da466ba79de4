/*
 * Pins down, with GoogleTest, the rules for a web call that a task stores: which addresses,
 * headers, secret header settings and bodies are accepted, and how a call is worded for people.
 * Tests build an ApiCall, usually through call_to, and compare what check_api_call returns:
 * nullopt for acceptance, otherwise the exact message. check_api_headers returns a variant
 * instead, holding either parsed pairs or a message. The label tests check what is shown and what
 * is held back, such as header values and vault contents.
 */
#include "src/web/web_call.h"

#include <gtest/gtest.h>

namespace zeppik::web {
namespace {

// Compared as full text, so rewording the message in the checker fails these tests until the copy
// here is changed too.
const char* kHttps = "The address has to start with https:// (plain http only to this computer: http://localhost).";
const char* kCarriesKey =
    "That address carries a key, so it isn't kept with the task: save it in your vault and turn on \"The address is "
    "secret\".";

// Starts from POST, which the first short label expectation relies on; tests that need another
// method set it afterwards.
ApiCall call_to(std::string url) {
  ApiCall c;
  c.method = ApiMethod::Post;
  c.url = std::move(url);
  return c;
}

TEST(WebCallChecks, Addresses) {
  struct Case {
    std::string url;
    std::optional<std::string> message;
  } cases[] = {
      {" https://a.example/x ", std::nullopt},
      {"", "Add the address to call."},
      {"   ", "Add the address to call."},
      {"https://", kHttps},
      {"https:///x", kHttps},
      {"https://@x", kHttps},
      {"https://:443", kHttps},
      {"https://?q", kHttps},
      {"http://a.example", kHttps},
      {"ftp://a.example", kHttps},
      {"http://localhost:8080/hook", std::nullopt},
      {"http://localhost", std::nullopt},
      {"http://127.0.0.1?x=1", std::nullopt},
      {"http://[::1]/path", std::nullopt},
      {"http://127.0.0.1.evil.example/", kHttps},
      {"http://localhost.example", kHttps},
      {"https://a.example/x y", "That address has spaces or odd characters in it."},
      {"https://a.example/\"", "That address has spaces or odd characters in it."},
      {"https://a.example/\\", "That address has spaces or odd characters in it."},
      {"https://a.example/\xc2\xa0" "x", "That address has spaces or odd characters in it."},
      {"https://a.example/" + std::string(1990, 'a'), "That address has spaces or odd characters in it."},
      {"https://a.example/" + std::string(1982, 'a'), std::nullopt},
      {"https://a.example/x?TOKEN=abc", kCarriesKey},
      {"https://a.example/x?a=1&api_key=abc", kCarriesKey},
      {"https://a.example/x?mytoken=abc", std::nullopt},
      {"https://a.example/x#key=abc", std::nullopt},
      {"https://a.example/x?auth=1", kCarriesKey},
      {"https://hooks.slack.com/services/T/B/X", kCarriesKey},
      {"https://discord.com/api/webhooks/1/abc", kCarriesKey},
      {"https://discordapp.com/api/webhooks/1/abc", kCarriesKey},
      {"https://discord.com/api/users/1", std::nullopt},
      {"https://team.webhook.office.com/webhookb2/x", kCarriesKey},
      {"https://chat.googleapis.com/v1/spaces/x", kCarriesKey},
  };
  for (const auto& c : cases) EXPECT_EQ(check_api_call(call_to(c.url)), c.message) << c.url;
}

TEST(WebCallChecks, AddressFromTheVaultIsNotCheckedHere) {
  ApiCall c = call_to("");
  c.url_vault_item = "Team hook";
  EXPECT_EQ(check_api_call(c), std::nullopt);
  EXPECT_TRUE(api_call_uses_vault(c));
  // A name made of spaces counts as no vault item, so the empty url is checked again and refused.
  c.url_vault_item = "  ";
  EXPECT_EQ(check_api_call(c), "Add the address to call.");
  EXPECT_FALSE(api_call_uses_vault(c));
}

TEST(WebCallChecks, Headers) {
  // Mixes a CRLF ending, a blank line and stray spaces: line ends and padding are stripped, blank
  // lines are skipped, and the pairs keep their order.
  auto pairs = check_api_headers("Accept: application/json\r\n\n  X-Team:  blue \n");
  ASSERT_TRUE(std::holds_alternative<HeaderPairs>(pairs));
  EXPECT_EQ(std::get<HeaderPairs>(pairs),
            (HeaderPairs{{"Accept", "application/json"}, {"X-Team", "blue"}}));

  // A secret is recognised by the header's name or by its value, as "Bearer abc" under the
  // harmless name X-Thing shows. The last row has two bad lines and expects the message for the
  // first. The literal "a\x01" "b" is split because a hex escape takes in following hex digits,
  // and b is one.
  struct Case {
    std::string headers;
    std::string message;
  } cases[] = {
      {"just words", "\"just words\" isn't a header: write it as Name: value."},
      {"X Thing: 1", "\"X Thing\" isn't a header name."},
      {": 1", "\"\" isn't a header name."},
      {"X-My-Token: 1", "X-My-Token carries a secret, so it isn't kept with the task: put the key in your vault and "
                        "choose it under \"Secret header\"."},
      {"Authorization: x", "Authorization carries a secret, so it isn't kept with the task: put the key in your "
                           "vault and choose it under \"Secret header\"."},
      {"X-Service-ApiKey: 1", "X-Service-ApiKey carries a secret, so it isn't kept with the task: put the key in your "
                              "vault and choose it under \"Secret header\"."},
      {"X-Thing: Bearer abc", "X-Thing carries a secret, so it isn't kept with the task: put the key in your vault "
                              "and choose it under \"Secret header\"."},
      {"X-Thing: " + std::string(1001, 'a'), "X-Thing's value is too long or has odd characters."},
      {"X-Thing: a\x01" "b", "X-Thing's value is too long or has odd characters."},
      {"bad line\nX Thing: 1", "\"bad line\" isn't a header: write it as Name: value."},
  };
  for (const auto& c : cases) {
    auto r = check_api_headers(c.headers);
    // Stops the test before std::get, which would throw if the headers had been accepted.
    ASSERT_TRUE(std::holds_alternative<std::string>(r)) << c.headers;
    EXPECT_EQ(std::get<std::string>(r), c.message);
  }
  std::string twenty, twenty_one;
  for (int i = 0; i < 21; ++i) (i < 20 ? twenty : twenty_one) += "X-H" + std::to_string(i) + ": v\n";
  twenty_one = twenty + twenty_one;
  EXPECT_TRUE(std::holds_alternative<HeaderPairs>(check_api_headers(twenty)));
  EXPECT_EQ(std::get<std::string>(check_api_headers(twenty_one)), "At most 20 headers.");
}

TEST(WebCallChecks, SecretHeaderAndBody) {
  ApiCall c = call_to("https://a.example");
  // The steps share one call, and each changes it from the state before, so their order matters. A
  // header name without a vault item and a vault item without a name are each refused, with
  // different messages.
  c.secret_header = "Authorization";
  EXPECT_EQ(check_api_call(c), "Choose the vault item with the key for the secret header.");
  c.secret_header = "";
  c.secret_vault_item = "Key";
  EXPECT_EQ(check_api_call(c), "Give the secret header a name, like Authorization.");
  c.secret_header = "Authorization";
  c.secret_prefix = std::string(41, 'x');
  EXPECT_EQ(check_api_call(c), "What goes before the key is too long.");
  c.secret_prefix = std::string(40, 'x');
  EXPECT_EQ(check_api_call(c), std::nullopt);
  // Just 7 characters, well under the limit of 40, but the line break gets it refused with the
  // same message as an overlong prefix.
  c.secret_prefix = "Bearer\n";
  EXPECT_EQ(check_api_call(c), "What goes before the key is too long.");
  c.secret_prefix = "Bearer ";
  // Exactly 16 * 1024 bytes, the largest body accepted; the one byte added next tips it over.
  c.body = std::string(16384, 'b');
  EXPECT_EQ(check_api_call(c), std::nullopt);
  c.body.push_back('b');
  EXPECT_EQ(check_api_call(c), "The body is too long (at most 16 KB).");
}

TEST(WebCallLabels, ShortChatAndDescription) {
  ApiCall c = call_to("https://a.example/x?y=1");
  EXPECT_EQ(api_call_short_label(c), "POST a.example");
  c.method = ApiMethod::Get;
  c.url = "https://a.example/";
  EXPECT_EQ(api_call_chat_label(c), "GET a.example");
  // The query and fragment stay out of the label, and an ellipsis marks the cut after 60
  // characters. The next case has 59 and no query, so it appears whole.
  c.url = "https://a.example/" + std::string(50, 'p') + "?q#f";  // "a.example/" + 50 = 60 characters
  EXPECT_EQ(api_call_chat_label(c), "GET a.example/" + std::string(50, 'p') + "\u2026");
  c.url = "https://a.example/" + std::string(49, 'p');
  EXPECT_EQ(api_call_chat_label(c), "GET a.example/" + std::string(49, 'p'));
  // Without a scheme, the text up to the first slash is taken as the host.
  c.url = "no-scheme/path";
  EXPECT_EQ(api_call_short_label(c), "GET no-scheme");

  ApiCall v = call_to("");
  v.method = ApiMethod::Patch;
  // The padding here and in secret_header must be gone from the description, which names the vault
  // items and headers but leaves out the header values.
  v.url_vault_item = " Team hook ";
  v.headers = "Accept: application/json\nX-Team: blue";
  v.body = "x";
  v.secret_header = " Authorization ";
  v.secret_vault_item = "Deploy key";
  EXPECT_EQ(api_call_short_label(v), "PATCH address in vault");
  EXPECT_EQ(api_call_chat_label(v), "PATCH address in vault");
  EXPECT_EQ(describe_api_call(v),
            "PATCH the address in your vault item \"Team hook\" (not shown); headers Accept, X-Team; a body of 1 "
            "character; Authorization with the key from your vault item \"Deploy key\" (not shown)");
  ApiCall g = call_to(" https://a.example/x ");
  g.method = ApiMethod::Get;
  // A GET description leaves the body out, even when one is set.
  g.body = "ignored with GET";
  EXPECT_EQ(describe_api_call(g), "GET https://a.example/x");
  g.method = ApiMethod::Put;
  // The é takes two bytes in UTF-8, so this is 6 bytes but 5 characters, and the description
  // counts characters.
  g.body = "h\xc3\xa9llo";
  EXPECT_EQ(describe_api_call(g), "PUT https://a.example/x; a body of 5 characters");
}

}  // namespace
}  // namespace zeppik::web

/*
 * Checks how a server answer, given as request kind, HTTP status and body, becomes a MakerReply,
 * and how the small JSON reader picks single values out of a body. Nothing here uses the network:
 * the answers are literals. The kind matters as much as the status, since the same status can give
 * another shape or another text for another kind. Failure texts are compared whole, so a change of
 * wording has to be made here too.
 */
#include "src/web/maker_answers.h"

#include <gtest/gtest.h>

namespace zeppik::web {
namespace {

// Gives the text of a Failed reply, or a marker that no test expects, so a reply of the wrong
// shape shows up as a readable mismatch instead of a null access.
std::string failed(const MakerReply& r) {
  auto* f = std::get_if<MakerReply::Failed>(&r.value);
  return f ? f->text : "(not a failure)";
}

// The spaces around the colon of emailVerified are legal JSON; the account read from this body
// must still come out as confirmed.
constexpr const char* kAccountBody =
    R"({"accountId":"a1","name":"Ana","email":"ana@example.com","emailVerified" : true,"token":"t0k"})";

TEST(MakerAnswers, SuccessShapes) {
  auto logged = interpret_maker_reply(reply_kind::kLogin, 200, kAccountBody);
  auto* in = std::get_if<MakerReply::LoggedIn>(&logged.value);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->token, "t0k");
  EXPECT_EQ(in->account, (AccountInfo{"a1", "Ana", "ana@example.com", true}));

  const char* no_sense = "The server's reply didn't make sense. Please try again.";
  // A reply that logs someone in needs a token that isn't empty. Here it is empty and in the next
  // case it is missing; both are failures although the status says success.
  EXPECT_EQ(failed(interpret_maker_reply(reply_kind::kSignup, 201,
                                         R"({"accountId":"a1","name":"Ana","email":"e","token":""})")),
            no_sense);
  EXPECT_EQ(failed(interpret_maker_reply(reply_kind::kPasswordReset, 200,
                                         R"({"accountId":"a1","name":"Ana","email":"e"})")),
            no_sense);
  // A session check needs only the account, so the token in this body makes no difference to the
  // shape.
  EXPECT_TRUE(std::holds_alternative<MakerReply::Account>(
      interpret_maker_reply(reply_kind::kSession, 200, kAccountBody).value));
  // The exact status picks the shape, not just its being a success. At 200 this kind must bring an
  // account, so "{}" fails; at 201 it is Done, even with a full account in the body.
  EXPECT_EQ(failed(interpret_maker_reply(reply_kind::kEmailVerify, 200, "{}")), no_sense);
  EXPECT_TRUE(std::holds_alternative<MakerReply::Done>(
      interpret_maker_reply(reply_kind::kEmailVerify, 201, kAccountBody).value));
  // With 204 an empty body is fine for each of these kinds. The cast makes the kind print as a
  // number in the failure message.
  for (ReplyKind k : {0, 1, 2, 7, 16, 17})
    EXPECT_TRUE(std::holds_alternative<MakerReply::Done>(interpret_maker_reply(k, 204, "").value)) << int(k);
  auto news = interpret_maker_reply(reply_kind::kNews, 200, "{\"payload\":\"x\"}");
  ASSERT_TRUE(std::holds_alternative<MakerReply::News>(news.value));
  // The news body is handed on whole, as the text that arrived.
  EXPECT_EQ(std::get<MakerReply::News>(news.value).body, "{\"payload\":\"x\"}");
  EXPECT_TRUE(std::holds_alternative<MakerReply::Done>(interpret_maker_reply(reply_kind::kNews, 201, "").value));
  EXPECT_TRUE(std::holds_alternative<MakerReply::Done>(interpret_maker_reply(reply_kind::kFeedback, 200, "").value));
}

// The rows fix which rule wins as well as the wording. At 429, feedback_limit_reached gives the
// feedback text even for kind 1, while kind 17 keeps its own text when the code is login_locked.
// At 400, "Invalid_Code" with capitals isn't taken as a known code, so the errors list words the
// answer: "Please check the code."
TEST(MakerAnswers, FailureTable) {
  struct Case {
    ReplyKind kind;
    // 0 means that no answer came at all, which gives the text about the connection.
    std::uint16_t status;
    const char* body;
    // Two of these are fixed words, not sentences: "session-ended", for a 401 without
    // invalid_credentials, and "already-verified". Code that reads the text can compare with them,
    // so they must stay exactly as they are.
    const char* text;
  } cases[] = {
      {1, 0, "", "Couldn't reach the Zeppik server. Check your internet connection and try again."},
      {17, 400, R"({"code":"invalid_code"})",
       "The server didn't accept that message. Check it isn't empty or too long, and the email (if any) is right."},
      {3, 400, R"({"code":"invalid_code"})", "That code isn't right. Check the email and try again."},
      {3, 400, R"({"code":"code_expired"})", "That code has expired or was used up. Send a new one."},
      {6, 400, R"({"code":"invalid_reset_code"})",
       "That code isn't right, or it has expired. Check the email, or send a new code."},
      {0, 400, R"({"errors":["password","email"]})", "Please check your email and your password."},
      {9, 400, R"({"errors":["newEmail"]})", "Please check the new email."},
      {0, 400, R"({"errors":[]})", "The server didn't accept that. Please check the form."},
      {0, 400, R"({"email":"x"})", "The server didn't accept that. Please check the form."},
      {0, 400, R"({"code":"Invalid_Code","errors":["code"]})", "Please check the code."},
      {7, 401, R"({"code":"invalid_credentials"})", "That password isn't right."},
      {9, 401, R"({"code":"invalid_credentials"})", "That password isn't right."},
      {8, 401, R"({"code":"invalid_credentials"})", "Your current password isn't right."},
      {1, 401, R"({"code":"invalid_credentials"})", "That email and password don't match."},
      {17, 401, "", "session-ended"},
      {2, 401, R"({"code":"other"})", "session-ended"},
      {16, 404, "", "That isn't available yet. Please try again later."},
      {1, 405, "", "That isn't available yet. Please try again later."},
      {4, 409, R"({"code":"already_verified"})", "already-verified"},
      {0, 409, R"({"code":"taken"})", "That email already has a Zeppik account. Log in instead?"},
      {9, 409, "", "That email already has a Zeppik account."},
      {10, 409, "", "That email already has a Zeppik account."},
      {1, 429, R"({"code":"feedback_limit_reached"})",
       "Zeppik has had a lot of feedback from everyone today, so new messages are paused until tomorrow. Yours "
       "wasn't sent: please try again then."},
      {17, 429, R"({"code":"login_locked"})",
       "That's a lot of messages in a short time. Please try again in a little while."},
      {1, 429, R"({"code":"login_locked"})",
       "Too many wrong passwords for this email. Log-in is paused for 15 minutes; if you've forgotten it, reset your "
       "password."},
      {4, 429, R"({"code":"code_recently_sent"})", "A code was just sent. Wait a minute before asking for another."},
      {1, 429, "", "Too many tries from here just now. Try again in a few minutes."},
      {1, 302, "", "Something went wrong on the server (error 302). Please try again later."},
      {1, 500, "", "Something went wrong on the server (error 500). Please try again later."},
      {1, 403, "", "Something went wrong on the server (error 403). Please try again later."},
      {1, 100, "", "Something went wrong on the server (error 100). Please try again later."},
  };
  // Several rows share a text, so the message names the kind, status and body to tell which row
  // failed.
  for (const auto& c : cases)
    EXPECT_EQ(failed(interpret_maker_reply(c.kind, c.status, c.body)), c.text)
        << "kind " << int(c.kind) << " status " << c.status << " body " << c.body;
}

// The first key with the name wins at whatever depth, so "nested" is found before "top". The whole
// key has to match: "newEmail" doesn't answer for "email". A surrogate pair joins into one
// four-byte character, while a lone half turns into U+FFFD (ef bf bd) and reading goes on after
// it. An unknown escape such as \q gives the letter itself.
TEST(JsonReader, StringValues) {
  struct Case {
    const char* json;
    const char* field;
    std::optional<std::string> value;
  } cases[] = {
      {R"({"inner":{"name":"nested"},"name":"top"})", "name", "nested"},
      {R"({"name" :  "x"})", "name", "x"},
      {R"({"name":1})", "name", std::nullopt},
      {R"({"name":null})", "name", std::nullopt},
      {R"({"newEmail":"n"})", "email", std::nullopt},
      {R"({"a":"caf\u00e9 \ud83d\ude00"})", "a", "caf\xc3\xa9 \xf0\x9f\x98\x80"},
      {R"({"a":"\ud83dx"})", "a", "\xef\xbf\xbdx"},
      {R"({"a":"\ude00"})", "a", "\xef\xbf\xbd"},
      {R"({"a":"\u00zz"})", "a", std::nullopt},
      {R"({"a":"\u+0e9"})", "a", "\xc3\xa9"},
      {R"({"a":"q\"\\\/\q\n\t"})", "a", "q\"\\/q\n\t"},
      {R"({"a":"open)", "a", std::nullopt},
      {"{\"a\":\"x\\", "a", std::nullopt},
      {R"({"a" "x"})", "a", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_json_value(c.json, c.field), c.value) << c.json;
}

// Only the bare word true counts. A quoted "true", a missing field and a cut-off "tru" all read as
// false, so an unclear answer never confirms an email.
TEST(JsonReader, Flags) {
  EXPECT_TRUE(parse_json_flag(R"({"emailVerified" :  true})", "emailVerified"));
  EXPECT_FALSE(parse_json_flag(R"({"emailVerified":false})", "emailVerified"));
  EXPECT_FALSE(parse_json_flag(R"({"emailVerified":"true"})", "emailVerified"));
  EXPECT_FALSE(parse_json_flag(R"({"other":true})", "emailVerified"));
  EXPECT_FALSE(parse_json_flag(R"({"emailVerified":tru)", "emailVerified"));
  // The three text fields must be there but may be empty. A missing emailVerified isn't an error:
  // it means not confirmed. The last case has no email field, so there is no account at all.
  auto info = read_account_info(R"({"accountId":"","name":"","email":""})");
  ASSERT_TRUE(info);
  EXPECT_FALSE(info->confirmed);
  EXPECT_FALSE(read_account_info(R"({"accountId":"a","name":"n"})"));
}

}  // namespace
}  // namespace zeppik::web

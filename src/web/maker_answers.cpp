/*
 * Turns a server reply, given as request kind, HTTP status and body, into one MakerReply: a login,
 * an account, news, a plain success or a failure with the sentence to show. interpret_maker_reply
 * goes by status first, then by the body's error code and the request kind, so the order of its
 * tests decides which sentence wins. The body is not parsed into a tree: the helpers search its
 * text for a quoted key and read the value behind it, at whatever depth it stands. Nothing is kept
 * between replies.
 */
#include "src/web/maker_answers.h"

#include <vector>

#include "src/web/text.h"

namespace zeppik::web {

namespace {

constexpr const char* kNoSense = "The server's reply didn't make sense. Please try again.";

MakerReply failed(std::string text) { return MakerReply{MakerReply::Failed{std::move(text)}}; }
MakerReply done() { return MakerReply{MakerReply::Done{}}; }

// Replies of these kinds must bring a session token along with the account.
bool is_login_kind(ReplyKind k) {
  return k == reply_kind::kSignup || k == reply_kind::kLogin || k == reply_kind::kPasswordReset;
}
// These kinds bring the account back without a new token.
bool is_account_kind(ReplyKind k) {
  return k == reply_kind::kSession || k == reply_kind::kEmailVerify || k == reply_kind::kEmailChangeConfirm;
}

// An account without a token, or with an empty one, counts as a failure, so LoggedIn always
// carries a token that is not empty.
MakerReply login_rule(std::string_view body) {
  auto account = read_account_info(body);
  auto token = parse_json_value(body, "token");
  if (account && token && !token->empty()) return MakerReply{MakerReply::LoggedIn{*account, *token}};
  return failed(kNoSense);
}

// Builds the sentence from the fields named after "errors"; with email and code it reads "Please
// check your email and the code." The order is that of the table, not of the server.
MakerReply field_list_rule(std::string_view body) {
  const std::size_t at = body.find("\"errors\"");
  // Without an "errors" key nothing is searched, so a field name elsewhere in the body is not
  // taken for a complaint and the general sentence is used.
  const std::string_view searched = at == std::string_view::npos ? std::string_view{} : body.substr(at);
  static constexpr std::pair<const char*, const char*> kFields[] = {
      {"email", "your email"},
      {"password", "your password"},
      {"newPassword", "your new password"},
      {"currentPassword", "your current password"},
      {"newEmail", "the new email"},
      {"name", "your name"},
      {"code", "the code"},
  };
  std::vector<std::string> kept;
  // The quotes are part of the search, which keeps "password" from matching inside "newPassword".
  for (const auto& [field, words] : kFields)
    if (searched.find("\"" + std::string(field) + "\"") != std::string_view::npos) kept.emplace_back(words);
  if (kept.empty()) return failed("The server didn't accept that. Please check the form.");
  std::string text = "Please check ";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) text += " and ";
    text += kept[i];
  }
  text += ".";
  return failed(text);
}

// Skips Unicode white space from `i`.
void skip_space(std::string_view s, std::size_t& i) {
  while (i < s.size()) {
    std::size_t j = i;
    if (!base::is_white_space(next_char(s, j))) return;
    i = j;
  }
}

// Positions `i` just after `"field"`, a colon and white space; false when the key is missing or has no colon.
bool find_field_value(std::string_view json, std::string_view field, std::size_t& i) {
  const std::string quoted = "\"" + std::string(field) + "\"";
  // Only the first occurrence is tried, so the key has to come before any string value with the
  // same text.
  const std::size_t at = json.find(quoted);
  if (at == std::string_view::npos) return false;
  i = at + quoted.size();
  skip_space(json, i);
  if (i >= json.size() || json[i] != ':') return false;
  ++i;
  skip_space(json, i);
  return true;
}

// Reads exactly four characters as a hexadecimal number: "00e9" gives 14 * 16 + 9 = 233. Too few
// characters or a foreign one gives nothing.
std::optional<unsigned> hex4(std::string_view s, std::size_t at) {
  if (at + 4 > s.size()) return std::nullopt;
  unsigned v = 0;
  std::size_t k = 0;
  if (s[at] == '+') k = 1;  // a leading plus is read as no sign
  if (k == 1 && at + 1 >= s.size()) return std::nullopt;
  for (; k < 4; ++k) {
    const char c = s[at + k];
    unsigned d;
    if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
    else return std::nullopt;
    v = v * 16 + d;
  }
  return v;
}

}  // namespace

// Reads string values alone: a number, null or a missing key gives nothing. So does a string with
// no closing quote, which keeps a body cut off midway from passing as a shorter value.
std::optional<std::string> parse_json_value(std::string_view json, std::string_view field) {
  std::size_t i = 0;
  if (!find_field_value(json, field, i)) return std::nullopt;
  if (i >= json.size() || json[i] != '"') return std::nullopt;
  ++i;
  std::string out;
  while (i < json.size()) {
    const char c = json[i];
    if (c == '"') return out;
    if (c != '\\') {
      out.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 >= json.size()) return std::nullopt;
    const char e = json[i + 1];
    // Steps over the backslash and its letter before the switch, so in the 'u' case `i` already
    // stands on the first hex digit.
    i += 2;
    switch (e) {
      case 'b': out.push_back('\b'); break;
      case 'f': out.push_back('\f'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      case 'u': {
        auto v = hex4(json, i);
        if (!v) return std::nullopt;
        i += 4;
        char32_t cp = *v;
        // Characters above U+FFFF arrive as two escapes, a high and a low surrogate. D83D and DE00
        // give 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          std::optional<unsigned> low;
          if (i + 1 < json.size() && json[i] == '\\' && json[i + 1] == 'u') low = hex4(json, i + 2);
          if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
            cp = 0x10000 + (cp - 0xD800) * 0x400 + (*low - 0xDC00);
            i += 6;
          } else {
            // A high surrogate without its partner is replaced, and `i` stays where it is, so
            // whatever follows is read in its own right on the next round.
            cp = kReplacement;
          }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
          // A low surrogate that no high one introduced cannot be encoded in UTF-8 either.
          cp = kReplacement;
        }
        base::append_utf8(out, cp);
        break;
      }
      // Quote, backslash and slash stand for themselves; an unknown escape keeps its letter.
      default: out.push_back(e); break;
    }
  }
  return std::nullopt;
}

// Compares four characters, so a missing key, false and the quoted string "true" all read as
// false.
bool parse_json_flag(std::string_view json, std::string_view field) {
  std::size_t i = 0;
  if (!find_field_value(json, field, i)) return false;
  return json.substr(i, 4) == "true";
}

// All three strings must be present, though they may be empty; a missing "emailVerified" merely
// counts as not verified.
std::optional<AccountInfo> read_account_info(std::string_view json) {
  auto id = parse_json_value(json, "accountId");
  auto name = parse_json_value(json, "name");
  auto email = parse_json_value(json, "email");
  if (!id || !name || !email) return std::nullopt;
  return AccountInfo{*id, *name, *email, parse_json_flag(json, "emailVerified")};
}

MakerReply interpret_maker_reply(ReplyKind kind, std::uint16_t status, std::string_view body) {
  // A body without a code leaves this empty, and each status then falls through to its general
  // sentence.
  const std::string code = parse_json_value(body, "code").value_or("");
  if (status == 200) {
    if (is_login_kind(kind)) return login_rule(body);
    if (is_account_kind(kind)) {
      if (auto a = read_account_info(body)) return MakerReply{MakerReply::Account{*a}};
      return failed(kNoSense);
    }
    // News and version replies hand the body on unread.
    if (kind == reply_kind::kNews || kind == reply_kind::kVersion) return MakerReply{MakerReply::News{std::string(body)}};
    return done();
  }
  // With 201 the body is read for the login kinds alone; an account kind gets a plain Done here.
  if (status == 201) return is_login_kind(kind) ? login_rule(body) : done();
  if (status >= 202 && status <= 299) return done();
  // Status 0 stands for no HTTP answer at all.
  if (status == 0) return failed("Couldn't reach the Zeppik server. Check your internet connection and try again.");
  if (status == 400) {
    if (kind == reply_kind::kFeedback)
      return failed(
          "The server didn't accept that message. Check it isn't empty or too long, and the email (if any) is "
          "right.");
    if (code == "invalid_code") return failed("That code isn't right. Check the email and try again.");
    if (code == "code_expired") return failed("That code has expired or was used up. Send a new one.");
    if (code == "invalid_reset_code")
      return failed("That code isn't right, or it has expired. Check the email, or send a new code.");
    // A 400 with no known code is taken for a form error.
    return field_list_rule(body);
  }
  if (status == 401) {
    if (code == "invalid_credentials") {
      // The same code needs other words here: the user is already logged in and has just retyped
      // the password, so no email is in doubt.
      if (kind == reply_kind::kAccountDelete || kind == reply_kind::kEmailChange)
        return failed("That password isn't right.");
      if (kind == reply_kind::kPasswordChange) return failed("Your current password isn't right.");
      return failed("That email and password don't match.");
    }
    // Any other 401 means that the session no longer holds.
    return failed(std::string(kSessionEnded));
  }
  if (status == 404 || status == 405) return failed("That isn't available yet. Please try again later.");
  if (status == 409) {
    if (code == "already_verified") return failed(std::string(kAlreadyVerified));
    if (kind == reply_kind::kEmailChange || kind == reply_kind::kEmailChangeConfirm)
      return failed("That email already has a Zeppik account.");
    return failed("That email already has a Zeppik account. Log in instead?");
  }
  if (status == 429) {
    // Tested before the feedback kind, as the daily limit for everyone would otherwise be told as
    // one sender's haste.
    if (code == "feedback_limit_reached")
      return failed(
          "Zeppik has had a lot of feedback from everyone today, so new messages are paused until tomorrow. Yours "
          "wasn't sent: please try again then.");
    if (kind == reply_kind::kFeedback)
      return failed("That's a lot of messages in a short time. Please try again in a little while.");
    if (code == "login_locked")
      return failed(
          "Too many wrong passwords for this email. Log-in is paused for 15 minutes; if you've forgotten it, reset "
          "your password.");
    if (code == "code_recently_sent") return failed("A code was just sent. Wait a minute before asking for another.");
    return failed("Too many tries from here just now. Try again in a few minutes.");
  }
  // Whatever no branch took, such as 403 or 500, is shown with its number.
  return failed("Something went wrong on the server (error " + std::to_string(status) + "). Please try again later.");
}

}  // namespace zeppik::web

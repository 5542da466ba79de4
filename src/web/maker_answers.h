#pragma once
// Reading the maker API's answers: every status, error code and body becomes one MakerReply with the program's own
// words. The JSON reader here is a search for the first quoted key, not a structural parser.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zeppik::web {

// How an answer is to be read; chosen by the caller of call_maker_api.
using ReplyKind = std::uint8_t;
namespace reply_kind {
inline constexpr ReplyKind kSignup = 0;
inline constexpr ReplyKind kLogin = 1;
inline constexpr ReplyKind kSession = 2;
inline constexpr ReplyKind kEmailVerify = 3;
inline constexpr ReplyKind kEmailVerification = 4;
inline constexpr ReplyKind kPasswordForgot = 5;
inline constexpr ReplyKind kPasswordReset = 6;
inline constexpr ReplyKind kAccountDelete = 7;
inline constexpr ReplyKind kPasswordChange = 8;
inline constexpr ReplyKind kEmailChange = 9;
inline constexpr ReplyKind kEmailChangeConfirm = 10;
inline constexpr ReplyKind kNews = 16;
inline constexpr ReplyKind kFeedback = 17;
// GET `version`: the newest release; its body is handed over as it came (as the news).
inline constexpr ReplyKind kVersion = 18;
}  // namespace reply_kind

struct AccountInfo {
  std::string account_id;
  std::string name;
  std::string email;
  bool confirmed = false;
  friend bool operator==(const AccountInfo&, const AccountInfo&) = default;
};

struct MakerReply {
  struct LoggedIn {
    AccountInfo account;
    std::string token;
    friend bool operator==(const LoggedIn&, const LoggedIn&) = default;
  };
  struct Account {
    AccountInfo account;
    friend bool operator==(const Account&, const Account&) = default;
  };
  struct Done {
    friend bool operator==(const Done&, const Done&) = default;
  };
  struct News {
    std::string body;
    friend bool operator==(const News&, const News&) = default;
  };
  // A sentence for the user, or one of the internal codes below.
  struct Failed {
    std::string text;
    friend bool operator==(const Failed&, const Failed&) = default;
  };
  std::variant<LoggedIn, Account, Done, News, Failed> value;
  friend bool operator==(const MakerReply&, const MakerReply&) = default;
};

inline constexpr std::string_view kSessionEnded = "session-ended";
inline constexpr std::string_view kAlreadyVerified = "already-verified";

MakerReply interpret_maker_reply(ReplyKind kind, std::uint16_t status, std::string_view body);

// The string value of the first `"field"` followed by a colon and a string, unescaped; nothing otherwise.
std::optional<std::string> parse_json_value(std::string_view json, std::string_view field);
// True only when the first `"field"` is followed by a colon and the bare word true.
bool parse_json_flag(std::string_view json, std::string_view field);
std::optional<AccountInfo> read_account_info(std::string_view json);

}  // namespace zeppik::web

#pragma once
// The feedback form's logic: the problem line, the request body, sending with the session when there is one, and
// the answer turned into the form's notice.
#include <optional>
#include <string>
#include <string_view>

#include "src/online/account.h"

namespace zeppik::online {

inline constexpr std::size_t kFeedbackMaxChars = 4000;
inline constexpr std::size_t kFeedbackFieldChars = 4200;
inline constexpr std::string_view kFeedbackThanks = "Thank you! Your message is on its way to the Zeppik team.";
inline constexpr std::string_view kFeedbackFallback = "Couldn't send it just now. Check you're online and try again.";
inline constexpr std::string_view kSupportAddress = "support@quorvane.com";

std::string_view feedback_kind_word(FeedbackKind kind);
std::string_view feedback_hint(FeedbackKind kind);
// The first problem of the form, or nothing.
std::optional<std::string> feedback_problem(const FeedbackForm& form);
// The number of characters of the trimmed message.
std::size_t feedback_counter(const FeedbackForm& form);
std::string feedback_body(const FeedbackForm& form, std::string_view app_version, std::string_view os_version);
// Send pressed: tried is set; a request starts when the form has no problem and none is in flight.
void send_feedback(AccountSide& side, const PersistentBlock& block, std::string_view app_version,
                   std::string_view os_version);
// Takes the answer of the feedback request, if it has come.
void take_feedback_answer(AccountSide& side, PersistentBlock& block, const AccountHooks& hooks);

}  // namespace zeppik::online

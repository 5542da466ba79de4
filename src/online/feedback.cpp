/*
 * Checks the feedback form, sends it as one JSON request and turns the answer into the form's
 * notice. The request channel in the form is the shared state: while it is set a further send does
 * nothing, and taking the answer clears it. The answer is polled without waiting, so the taking
 * step has to be called again until the answer has come.
 */
#include "src/online/feedback.h"

#include "src/base/text.h"

namespace zeppik::online {

std::string_view feedback_kind_word(FeedbackKind kind) {
  switch (kind) {
    case FeedbackKind::comment: return "comment";
    case FeedbackKind::suggestion: return "suggestion";
    default: return "issue";
  }
}

std::string_view feedback_hint(FeedbackKind kind) {
  switch (kind) {
    case FeedbackKind::comment: return "Tell us what you think of Zeppik.";
    case FeedbackKind::suggestion: return "What would make Zeppik better for you?";
    default: return "What happened, and what did you expect? Steps to make it happen again help a lot.";
  }
}

std::size_t feedback_counter(const FeedbackForm& form) {
  return base::code_point_count(base::trim_unicode(form.message));
}

std::optional<std::string> feedback_problem(const FeedbackForm& form) {
  const std::size_t n = feedback_counter(form);
  // Blank text counts as empty, since the count is of the trimmed message; exactly 4,000
  // characters pass and 4,001 do not.
  if (n == 0) return std::string("Write a few words first.");
  if (n > kFeedbackMaxChars) return std::string("That's a little long: 4,000 characters at most.");
  const std::string_view email = base::trim_unicode(form.email);
  if (!email.empty() && !looks_like_email(email))
    return std::string("That email doesn't look right (or leave it empty).");
  return std::nullopt;
}

std::string feedback_body(const FeedbackForm& form, std::string_view app_version, std::string_view os_version) {
  using web::json_string;
  std::string body = "{\"kind\":" + json_string(feedback_kind_word(form.kind)) +
                     ",\"message\":" + json_string(base::trim_unicode(form.message));
  // Trimmed as in the check, so the address sent is the one that was checked. A blank one leaves
  // the member out rather than sending an empty string.
  const std::string_view email = base::trim_unicode(form.email);
  if (!email.empty()) body += ",\"email\":" + json_string(email);
  if (form.include_versions)
    body += ",\"appVersion\":" + json_string(app_version) + ",\"osVersion\":" + json_string(os_version);
  return body + "}";
}

void send_feedback(AccountSide& side, const PersistentBlock& block, std::string_view app_version,
                   std::string_view os_version) {
  FeedbackForm& f = side.feedback;
  // Set before the early return, so a press that sends nothing still counts as a try.
  f.tried = true;
  if (f.request || feedback_problem(f)) return;
  std::string body = feedback_body(f, app_version, os_version);
  f.notice.reset();
  f.request = start_maker_job(side, block, web::reply_kind::kFeedback, "POST", "feedback", std::move(body), true);
}

void take_feedback_answer(AccountSide& side, PersistentBlock& block, const AccountHooks& hooks) {
  FeedbackForm& f = side.feedback;
  if (!f.request) return;
  std::optional<AccountAnswer> answer = f.request->try_recv();
  if (!answer) return;
  // Cleared before the answer is applied, so each outcome below leaves the form free to send
  // again.
  f.request.reset();
  // A session the server no longer takes, or a token that may not be sent, ends here too; the form says so in
  // the session's own words.
  if (answer->before == AccountAnswer::Before::token_not_plain) {
    end_session_locally(side, block, hooks);
    f.notice = std::string(kSessionEndedNotice);
    f.notice_good = false;
    return;
  }
  if (const auto* failed = std::get_if<web::MakerReply::Failed>(&answer->reply.value)) {
    if (failed->text == web::kSessionEnded) {
      if (kept_account(block)) end_session_locally(side, block, hooks);
      f.notice = std::string(kSessionEndedNotice);
    } else {
      f.notice = failed->text.empty() ? std::string(kFeedbackFallback) : failed->text;
    }
    f.notice_good = false;
    return;
  }
  // The failure branches above return first, so the text stays for another try. The email, the
  // kind and the versions choice are not reset here.
  f.message.clear();
  f.tried = false;
  f.notice = std::string(kFeedbackThanks);
  f.notice_good = true;
}

}  // namespace zeppik::online

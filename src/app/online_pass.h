#pragma once
// The online services in the interface pass: the account replies, the news fetch, the feedback answer and the
// update check. The Account, What's new and Feedback pages, the news and the release announced are what they
// offer the other passes (online_ops.h).

namespace zeppik {

struct AppState;

// The account replies, then the news step, then the feedback answer (once per frame, never waiting).
void account_news_feedback_step(AppState& app);

// The update check and its announcement (once per frame, never waiting): a newer release is said, held up on the
// sign and put in the tray row; when none is found any more it is taken back.
void updates_step(AppState& app);

}  // namespace zeppik

/*
 * Turns talk about meetings and the calendar into commands, mostly with a short holding reply; the
 * calendar itself is not read here. One function deals with joining a call, the other tries a
 * named day first, then what comes next, then the calendar watch. Both return nullopt when the
 * words do not fit.
 */
#include "src/chat/talk_calendar.h"

#include "src/chat/dates.h"

namespace zeppik::chat {

std::optional<ParsedMessage> meeting_link_phrase(std::string_view t, const Words& w) {
  // "join" needs a meeting word beside it, as in "join the call"; the listed phrases are enough
  // alone. The reply stays empty, so the command is all this returns.
  if ((word_in_list("join", w) && any_word_of(w, {"meeting", "call", "zoom", "meet", "teams", "webex"})) ||
      has_any_phrase(t, {"meeting link", "zoom link", "open my meeting", "open the meeting"}))
    return make_parsed_message("", cmd::OpenMeetingLink{});
  return std::nullopt;
}

std::optional<ParsedMessage> coming_up_and_calendar_watch_phrase(std::string_view t, const Words& w, bool negated) {
  bool calendar = word_in_list("calendar", w);
  // One day: "what's on tomorrow?", "what's on friday", "what do I have on Tuesday", "my calendar tomorrow".
  if (!negated) {
    const bool asks = calendar || has_any_phrase(t, {"what's on", "whats on", "what is on", "anything on",
                                                     "what do i have", "what have i got", "what's happening",
                                                     "what is happening", "my schedule", "my agenda",
                                                     "tomorrow look like", "tomorrow looking like",
                                                     "any meetings", "any events", "meetings tomorrow"});
    // With no day named nothing is returned here, and "what's on my calendar" falls through to the
    // question test below.
    if (asks) {
      // "tomorrow" wins over a weekday name, and -1 stands for no weekday. Otherwise the first
      // weekday word in the message counts.
      if (word_in_list("tomorrow", w)) return make_parsed_message("Let me look...", cmd::ComingUp{true, -1});
      for (const auto& word : w)
        if (auto d = weekday_name_word(word)) return make_parsed_message("Let me look...", cmd::ComingUp{false, static_cast<std::int8_t>(*d)});
    }
  }
  bool question = has_any_phrase(t, {"next meeting", "next event", "coming up", "my schedule", "my agenda",
                                     "any meetings", "any events", "meetings today", "my meetings"}) ||
                  (calendar && any_word_of(w, {"what's", "whats", "what", "today", "next"}));
  // A negated question gets no listing: with the word "calendar" in it the watch is turned off,
  // without it the function declines.
  if (question && !negated) return make_parsed_message("Let me look...", cmd::ComingUp{});
  if (!calendar) return std::nullopt;
  if (negated) return make_parsed_message("Okay, I'll stop watching your calendar.", cmd::WatchCalendar{false});
  // The reading's answer says whether the calendar can be watched.
  return make_parsed_message("Let me look for your calendar...", cmd::WatchCalendar{true});
}

}  // namespace zeppik::chat

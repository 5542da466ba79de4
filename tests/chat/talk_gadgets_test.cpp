/*
 * Checks which small desktop job a sentence asks for, such as a screenshot, finding the cursor or
 * keeping the computer awake. One helper prepares the sentence and calls the parser, another
 * builds the expected job, and a single table compares the two. Many rows are near misses that
 * share a key word with a real request and must give nothing.
 */
#include <gtest/gtest.h>

#include "src/chat/talk_gadgets.h"

namespace zeppik::chat {
namespace {

// The parser wants the sentence twice, whole and as words, and both must come from the same
// lowered copy.
std::optional<GadgetJob> gadget(std::string_view message) {
  std::string t = to_lower(message);
  return parse_gadget_phrases(t, split_message_words(t));
}
// The kind is stored as a plain byte, hence the cast. The second value is a time in seconds and
// stays 0 for jobs that have no length.
GadgetJob job(GadgetKind k, std::uint32_t s = 0) { return GadgetJob{static_cast<std::uint8_t>(k), s}; }

TEST(TalkGadgets, RequestsBecomeJobs) {
  // Spoken times arrive as seconds: 2 hours is 7200, 90 minutes is 5400 and "half an hour" is
  // 1800. Without a time the kind is KeepAwake, not KeepAwakeFor with 0. A key word alone is not
  // enough: "take a screenshot" is a job, but asking what one is or opening the screenshots folder
  // is not.
  const std::pair<const char*, std::optional<GadgetJob>> cases[] = {
      {"what was i working on", job(GadgetKind::RecentFiles)},
      {"show my recent files", job(GadgetKind::RecentFiles)},
      {"what colour is this", job(GadgetKind::PickColour)},
      {"what colour is your shirt", std::nullopt},
      {"what's your favourite colour", std::nullopt},
      {"eyedropper", job(GadgetKind::PickColour)},
      {"what colour are you wearing", job(GadgetKind::PickColour)},
      {"where's my cursor", job(GadgetKind::FindCursor)},
      {"find my mouse", job(GadgetKind::FindCursor)},
      {"chase my mouse", std::nullopt},
      {"what is a screenshot?", std::nullopt},
      {"take a screenshot", job(GadgetKind::Screenshot)},
      {"snap my desktop", job(GadgetKind::Screenshot)},
      {"open my screenshots folder", std::nullopt},
      {"change my desktop background picture", std::nullopt},
      {"don't let my mac sleep", job(GadgetKind::KeepAwake)},
      {"keep my mac awake for 2 hours", job(GadgetKind::KeepAwakeFor, 7200)},
      {"keep my laptop awake for 90 minutes", job(GadgetKind::KeepAwakeFor, 5400)},
      {"keep my computer awake for half an hour", job(GadgetKind::KeepAwakeFor, 1800)},
      {"keep the computer awake for an hour", job(GadgetKind::KeepAwakeFor, 3600)},
      {"keep the lights on on my mac", std::nullopt},
      {"stay awake", std::nullopt},
      {"you can sleep now", job(GadgetKind::LetSleep)},
      {"let my mac sleep", job(GadgetKind::LetSleep)},
      {"caffeinate", job(GadgetKind::KeepAwake)},
      {"brb", job(GadgetKind::SteppingAway)},
      {"be right back", job(GadgetKind::SteppingAway)},
      {"going to lunch", job(GadgetKind::SteppingAway)},
      {"what should i do when i step away", std::nullopt},
      {"hello", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(gadget(text), want) << text;
}

}  // namespace
}  // namespace zeppik::chat

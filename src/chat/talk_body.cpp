/*
 * Matches a message against a chain of small steps: a step replies with a line and perhaps a
 * command, or returns nullopt so that the next may try. body_and_small_talk_steps runs them in
 * table order and stops at the first answer, so where two steps share a word the earlier one wins,
 * and several decline wordings meant for a later step. The steps keep no state between messages,
 * and a command is built and returned, not carried out here. `words` serves tests for whole words,
 * `text` tests for phrases, and `r` picks among the reply lines.
 */
#include "src/chat/talk_body.h"

#include "src/chat/talk_moves.h"

namespace zeppik::chat {

// The extern declaration in the header gives this const external linkage; without it, a
// namespace-scope const would stay private to this translation unit.
const std::string_view kHelpReply =
    "Mostly I help: reminders and timers, a to-do list, notes, your calendar and meeting links, a morning briefing "
    "and an evening wrap-up, breaks, water and focus time, and computer things like volume, dark mode and finding "
    "files. For fun I dance, play games, put on shows, ride boards and change the weather. Tap ? at the top of this "
    "window for things to try, or say \"show me around\" for a quick tour.";

namespace {

// Marks a question, so that the gestures, moves and dances steps answer with a list instead of
// performing something.
bool asks(std::string_view text) { return has_phrase(text, "what") || has_phrase(text, "which"); }

// Pairs a reply with a StartActivity command. The variant says which dance or gesture is meant;
// steps that have no such choice leave it 0.
StepResult activity(std::string reply, std::uint8_t kind, std::uint8_t variant = 0) {
  return answer(std::move(reply), cmd::StartActivity{kind, variant});
}

}  // namespace

// "push the safari window away" loses the words in kPushFilter and leaves "safari". When no name
// is left, as in "push it", the command carries an empty string.
StepResult push_window_step(std::string_view text, const Words& words, float r) {
  // Push-ups are exercise, so these spellings are left for push_ups_step further down the chain.
  if (has_any_phrase(text, {"push up", "push-up", "pushup", "press up"})) return std::nullopt;
  if (!any_word_of(words, {"push", "shove", "nudge", "budge", "slide"})) return std::nullopt;
  // An upward push belongs to lift_all_the_way_step, two places later.
  if (has_phrase(text, "push it up") || has_phrase(text, "all the way")) return std::nullopt;
  std::string app = join_words(words_without(words, kPushFilter));
  return answer(pick_line({"Time to push some weight!", "Like a heavy box. Here goes!", "Stand back!"}, r),
                cmd::PushWindow{std::move(app)});
}

StepResult lift_window_step(std::string_view text, const Words& words, float r) {
  // "Pick up" counts as lifting, except in "pick up the pace", which speaks of speed.
  if (!any_word_of(words, {"lift", "raise", "hoist"}) && !(has_phrase(text, "pick up") && !has_phrase(text, "the pace")))
    return std::nullopt;
  auto app = words_without(words, kLiftFilter);
  // "lift it all the way up" filters down to nothing and becomes LiftAllTheWay; "raise safari
  // higher" keeps "safari" and stays a LiftWindow for that app.
  if (app.empty() && (has_phrase(text, "all the way") || word_in_list("higher", words)))
    return answer(pick_line({"Heave-ho!", "All the way up!"}, r), cmd::LiftAllTheWay{});
  return answer(pick_line({"On it!", "Time to lift!", "I'm strong, watch!"}, r), cmd::LiftWindow{join_words(app)});
}

// Catches full-height requests that hold no lift word, such as "push it up" or a plain "higher",
// after the two steps before it have declined them.
StepResult lift_all_the_way_step(std::string_view text, const Words& words, float r) {
  if (!word_in_list("higher", words) && !has_phrase(text, "all the way") && !has_phrase(text, "push it up"))
    return std::nullopt;
  return answer(pick_line({"Heave-ho!", "All the way up!"}, r), cmd::LiftAllTheWay{});
}

// "let's play" is enough on its own, without a ball word.
StepResult ball_step(std::string_view text, const Words& words, float r) {
  if (!any_word_of(words, {"ball", "fetch", "soccer", "football"}) && !has_phrase(text, "let's play") &&
      !has_phrase(text, "lets play"))
    return std::nullopt;
  // Stop words are read once the message is known to be about the ball, so "throw the ball away"
  // gives StopBall and not a new game.
  if (any_word_of(words, {"stop", "away", "enough", "done", "no", "quit"}))
    return answer(pick_line({"Aww, okay. Ball away!", "That was fun!"}, r), cmd::StopBall{});
  return answer(pick_line({"Yay, ball!", "Throw it! Throw it!", "Let's play!"}, r), cmd::PlayBall{});
}

// Needs a chasing verb and a pointer word together; "catch you later" has just the verb and can
// still reach goodbye_step.
StepResult chase_pointer_step(std::string_view, const Words& words, float r) {
  if (!any_word_of(words, {"chase", "catch", "follow"}) || !any_word_of(words, {"mouse", "cursor", "pointer"}))
    return std::nullopt;
  return answer(pick_line({"Here I come!", "I'm gonna get it!", "Meow! I mean... here I come!"}, r),
                cmd::ChasePointer{});
}

StepResult push_ups_step(std::string_view text, const Words&, float r) {
  if (!has_any_phrase(text, {"push up", "push-up", "pushup", "press up", "press-up"})) return std::nullopt;
  return activity(pick_line({"Drop and give me eight!", "Time to work out!", "Watch these muscles!"}, r), 15);
}

// Stands before gesture_step in the chain, so that asking which gestures there are is answered
// before the text is tried as a request for one.
StepResult gestures_question_step(std::string_view text, const Words& words, float) {
  if (!asks(text) || !any_word_of(words, {"gestures", "emotes", "expressions", "reactions"})) return std::nullopt;
  return answer(moves_sentence());
}

// Adds the dance titles to the sentence gestures_question_step gives, since "moves" covers both.
StepResult moves_question_step(std::string_view text, const Words& words, float) {
  if (!asks(text) || !word_in_list("moves", words)) return std::nullopt;
  return answer(moves_sentence() + " And dances: " + dance_titles_text() + ".");
}

StepResult dances_question_step(std::string_view text, const Words& words, float) {
  if (!asks(text) || !word_in_list("dances", words)) return std::nullopt;
  return answer("I know " + dance_titles_text() + "! Ask me for one, or play the song.");
}

// Takes dances 0 and 1. Dance 2 is declined here and left to groove_step, after the gesture, kick,
// get-up, sleep and sit steps have had their turn.
StepResult dance_by_name_step(std::string_view text, const Words&, float r) {
  auto d = dance_from_message(text);
  if (!d || *d > 1) return std::nullopt;
  return activity(pick_from(dance_lines(*d), r), kDanceActivity, *d);
}

// Starts an activity from a command-like form: "/do wave!" loses the slash, then "do ", then the
// "!", and "wave" is looked up.
StepResult activity_by_name_step(std::string_view text, const Words&, float r) {
  std::string_view name = trim(text);
  while (starts_with(name, "/")) name.remove_prefix(1);
  if (starts_with(name, "do ")) name.remove_prefix(3);
  else if (starts_with(name, "gesture ")) name.remove_prefix(8);
  name = strip_trailing(name, "!.");
  // `name` has lost its slashes by now, so the leading slash is tested on a fresh trim of the
  // text.
  std::string_view lead = trim(text);
  // Without an underscore or a leading slash this is ordinary talk: "do sit down" goes on to the
  // later steps and can reach sit_step.
  if (name.find('_') == std::string_view::npos && !starts_with(lead, "/")) return std::nullopt;
  auto a = activity_by_name(name);
  if (!a) return std::nullopt;
  // Gestures have reply lines of their own; the other kinds share a plain "Okay!".
  std::string reply = a->kind == kGestureActivity ? pick_from(gesture_lines(a->variant), r) : std::string("Okay!");
  return activity(std::move(reply), a->kind, a->variant);
}

// Finds gestures in ordinary wording, where activity_by_name_step needs a slash or an underscore.
// Both end in kGestureActivity with the gesture's number as the variant.
StepResult gesture_step(std::string_view text, const Words&, float r) {
  auto g = gesture_from_message(text);
  if (!g) return std::nullopt;
  return activity(pick_from(gesture_lines(*g), r), kGestureActivity, static_cast<std::uint8_t>(*g));
}

// The flag in WindowKick tells a flying kick from a plain one: "kick" or "hiyah" alone gives
// false, "high kick", "karate" and "kung fu" give true.
StepResult kick_step(std::string_view text, const Words& words, float r) {
  // Two words, so it is looked for as a phrase; the one-word "kungfu" is in the word lists below.
  bool kung_fu = has_phrase(text, "kung fu");
  if (!word_in_list("kick", words) && !any_word_of(words, {"karate", "kungfu", "hiyah"}) && !kung_fu)
    return std::nullopt;
  // Because this runs before jump_step, "jump kick" becomes a flying kick and not a jump.
  if (any_word_of(words, {"flying", "fly", "jump", "jumping", "high", "karate", "kungfu"}) || kung_fu)
    return answer(pick_line({"Flying kick!", "Hi-yaaah!"}, r), cmd::WindowKick{true});
  return answer(pick_line({"Hi-yah!", "Kick!"}, r), cmd::WindowKick{false});
}

// The "come out" wordings are compared with the whole message, not searched for inside it, so
// "come out and play" does not count.
StepResult get_up_step(std::string_view text, const Words& words, float r) {
  // "come out", "come outside": out of its home, on its feet.
  const bool out = word_in_list(text, {"come out", "come out please", "come outside", "come on out", "get out here",
                                       "come out of there", "come out of your house"});
  if (!any_word_of(words, {"wake", "stand"}) && !has_phrase(text, "get up") && !out) return std::nullopt;
  return answer(pick_line({"Okay, I'm up!", "Is it morning already?", "Back on my feet!"}, r), cmd::GetUp{});
}

// Runs before sit_step, so "sit and rest" starts activity 1, the nap, and not activity 0, the
// sitting.
StepResult sleep_step(std::string_view, const Words& words, float r) {
  if (!any_word_of(words, {"sleep", "nap", "rest", "tired", "bed", "snooze", "lie"})) return std::nullopt;
  return activity(pick_line({"Time for a little nap... ", "Just five minutes...", "Yawn... good night!"}, r), 1);
}

StepResult sit_step(std::string_view, const Words& words, float r) {
  if (!any_word_of(words, {"sit", "seat", "sitting", "break"})) return std::nullopt;
  return activity(pick_line({"Don't mind if I do.", "Ahh, a little break.", "Taking a seat!"}, r), 0);
}

// dance_by_name_step has already answered dances 0 and 1. A message that also holds a sleep or sit
// word has gone to those steps by now.
StepResult groove_step(std::string_view text, const Words&, float r) {
  auto d = dance_from_message(text);
  if (!d || *d != 2) return std::nullopt;
  return activity(pick_from(groove_lines(), r), kDanceActivity, 2);
}

// Wants a jumping verb and a window word together, or one of the two phrases. It has to stay ahead
// of jump_step, which would turn "jump to the next window" into a plain Jump.
StepResult window_hopping_step(std::string_view text, const Words& words, float r) {
  bool hop = any_word_of(words, {"jump", "hop", "leap", "bounce", "jumping", "hopping"}) &&
             any_word_of(words, {"window", "windows"});
  if (!hop && !has_phrase(text, "parkour") && !has_phrase(text, "window hop")) return std::nullopt;
  return answer(pick_line({"Parkour time!", "Window hopping, here I go!", "Hold on to your windows!"}, r),
                cmd::HopWindows{});
}

StepResult climb_step(std::string_view, const Words& words, float r) {
  if (!any_word_of(words, {"climb", "climbing", "scale", "clamber"})) return std::nullopt;
  // "climb to the top of safari" leaves "safari"; "climb up" leaves an empty name.
  std::string app = join_words(words_without(words, kClimbFilter));
  return answer(pick_line({"Up I go!", "Time for some climbing!", "I'll climb to the top!"}, r),
                cmd::ClimbWindow{std::move(app)});
}

StepResult peek_step(std::string_view, const Words& words, float r) {
  if (!any_word_of(words, {"spy", "peek", "sneak", "snoop", "peep", "nosy"})) return std::nullopt;
  // The list drops the trigger words themselves and the question around them, so "peek at what's
  // happening in safari" leaves "safari".
  std::string app = join_words(words_without(
      words, {"spy", "peek", "sneak", "snoop", "peep", "nosy", "on", "at", "the", "my", "a", "window", "windows", "app",
              "go", "and", "into", "in", "up", "to", "please", "can", "you", "be", "what's", "what", "is", "happening"}));
  return answer(pick_line({"Ooh, sneaky! Shh...", "Tiptoe time...", "I'll take a little peek."}, r),
                cmd::PeekWindow{std::move(app)});
}

// Has to run before turn_around_step, which reacts to the bare word "around".
StepResult look_around_step(std::string_view text, const Words&, float r) {
  if (!has_phrase(text, "look around")) return std::nullopt;
  return activity(pick_line({"Let's see what's around...", "Ooh, let me have a look."}, r), 6);
}

// "walk" and "around" are tested separately, so "walk all around" counts too. Placed later, this
// would lose such lines to walk_step, which takes "walk" alone.
StepResult wander_step(std::string_view, const Words& words, float r) {
  if (!any_word_of(words, {"wander", "wandering", "stroll", "roam", "explore", "meander", "mosey", "amble"}) &&
      !(word_in_list("walk", words) && word_in_list("around", words)))
    return std::nullopt;
  return answer(pick_line({"I'll go have a little wander.", "Off for a stroll!", "Let's see what's out there."}, r),
                cmd::Stroll{});
}

StepResult think_step(std::string_view text, const Words& words, float r) {
  // At the start of a line this opens an opinion, not a request: "i think you are cute" passes on
  // and can reach compliment_step.
  if (starts_with(text, "i think")) return std::nullopt;
  if (!any_word_of(words, {"think", "thinking", "ponder", "wonder", "hmm", "hmmm", "contemplate", "idea"}))
    return std::nullopt;
  return activity(
      pick_line({"Hmm, let me think about that...", "Thinking cap on.", "Give me a moment to ponder."}, r), 5);
}

StepResult stretch_step(std::string_view, const Words& words, float r) {
  if (!any_word_of(words, {"stretch", "yawn", "exercise", "limber"})) return std::nullopt;
  return activity(pick_line({"Ahh, that feels good.", "Stretching it out!"}, r), 4);
}

StepResult wave_step(std::string_view, const Words& words, float r) {
  if (!any_word_of(words, {"wave", "waving"})) return std::nullopt;
  return activity(pick_line({"Hi there!", "*waves* Hello!"}, r), 3);
}

StepResult run_step(std::string_view, const Words& words, float r) {
  if (!any_word_of(words, {"run", "faster", "hurry", "sprint"})) return std::nullopt;
  return answer(pick_line({"Here I go!", "Zoom!", "Catch me if you can!"}, r), cmd::Run{});
}

StepResult walk_step(std::string_view, const Words& words, float r) {
  if (!any_word_of(words, {"walk", "slow", "slower", "relax", "chill"})) return std::nullopt;
  return answer(pick_line({"Nice and easy.", "Okay, strolling now.", "Phew, back to walking."}, r), cmd::Walk{});
}

// Gets the jumps that kick_step and window_hopping_step left over, those that mention neither a
// kick nor a window.
StepResult jump_step(std::string_view, const Words& words, float r) {
  if (!any_word_of(words, {"jump", "hop", "leap"})) return std::nullopt;
  return answer(pick_line({"Wheee!", "Boing!", "Up I go!"}, r), cmd::Jump{});
}

// A lone "back", "around" or "other" is enough here, so a step that gives one of these words a
// narrower meaning has to come earlier in the chain.
StepResult turn_around_step(std::string_view, const Words& words, float r) {
  if (!any_word_of(words, {"turn", "back", "around", "other"})) return std::nullopt;
  // "turn on wifi", "turn it down": a switch or a dial turned, not the character.
  if (word_in_list("turn", words) && any_word_of(words, {"on", "off", "up", "down"}) &&
      !any_word_of(words, {"around", "round", "back", "other"}))
    return std::nullopt;
  return answer(pick_line({"About face!", "Okay, this way then.", "Turning around!"}, r), cmd::TurnAround{});
}

// Starts activity 3, the same one as wave_step. It precedes how_are_you_step, so "hi, how are you"
// is answered as a greeting.
StepResult greeting_step(std::string_view, const Words& words, float r) {
  if (!any_word_of(words, {"hi", "hello", "hey", "yo", "howdy", "morning", "afternoon", "evening"}))
    return std::nullopt;
  return activity(pick_line({"Hi there!", "Hello! Nice to see you.", "Hey! Want to walk with me?"}, r), 3);
}

// From here to the end of the chain the steps just talk: their answers carry no command.
StepResult how_are_you_step(std::string_view text, const Words&, float r) {
  if (!has_phrase(text, "how are you") && !has_phrase(text, "how's it going")) return std::nullopt;
  return answer(pick_line({"Great! I love walking around your screens.", "My legs are a bit tired, but I'm happy!"}, r));
}

StepResult name_question_step(std::string_view, const Words& words, float) {
  if (!any_word_of(words, {"name", "who"})) return std::nullopt;
  return answer("I'm Zeppik. I live on your desktop!");
}

// The word count limits the short form: "later then" has two words and takes leave, while a longer
// line with "later" needs a bye word or one of the listed phrases.
StepResult goodbye_step(std::string_view text, const Words& words, float r) {
  // "later" and "night" take leave when they are the line ("night!", "later then", "see you later", "good night"),
  // not in a line about one ("she danced all night", "i might go for a walk later").
  // "maybe later", "not now, later" put something off and take no leave.
  const bool leave = any_word_of(words, {"bye", "goodbye", "goodnight"}) ||
                     (words.size() <= 3 && any_word_of(words, {"later", "night"}) &&
                      !any_word_of(words, {"maybe", "perhaps", "not", "possibly"})) ||
                     has_any_phrase(text, {"good night", "see you later", "see ya later", "see u later",
                                           "catch you later", "talk to you later", "talk later", "speak later"});
  if (!leave) return std::nullopt;
  return answer(pick_line({"See you later!", "Bye! I'll keep walking.", "Take care!"}, r));
}

StepResult thanks_step(std::string_view, const Words& words, float r) {
  if (!any_word_of(words, {"thanks", "thank", "thx"})) return std::nullopt;
  return answer(pick_line({"You're welcome!", "Anytime!"}, r));
}

// Praise has to come with "you": "i like pizza" is not about the character and declines.
StepResult compliment_step(std::string_view text, const Words& words, float r) {
  if (!any_word_of(words, {"love", "like", "cute", "cool", "awesome", "great", "nice"}) || !has_phrase(text, "you"))
    return std::nullopt;
  return answer(pick_line({"Aww, thank you!", "You're pretty great too!", "That made my day!"}, r));
}

// "what" and "can" occur in so many questions that this step stands last and picks up what the
// others declined. The question mark is required, so a bare "help" declines.
StepResult help_step(std::string_view text, const Words& words, float) {
  if (!any_word_of(words, {"help", "what", "can"}) || !has_phrase(text, "?")) return std::nullopt;
  return answer(std::string(kHelpReply));
}

// Returns nullopt when all 36 steps decline, which leaves the message to the caller. The same r
// can go to one step after another, since at most one of them answers.
StepResult body_and_small_talk_steps(std::string_view text, const Words& words, float r) {
  using Fn = StepResult (*)(std::string_view, const Words&, float);
  // The order is part of the behaviour: moving an entry can change which step takes a message. A
  // new step belongs before the broader ones that share its words.
  static constexpr Fn kSteps[] = {
      push_window_step, lift_window_step, lift_all_the_way_step, ball_step, chase_pointer_step, push_ups_step,
      gestures_question_step, moves_question_step, dances_question_step, dance_by_name_step,
      activity_by_name_step, gesture_step, kick_step, get_up_step, sleep_step, sit_step, groove_step,
      window_hopping_step, climb_step, peek_step, look_around_step, wander_step, think_step, stretch_step,
      wave_step, run_step, walk_step, jump_step, turn_around_step, greeting_step, how_are_you_step,
      name_question_step, goodbye_step, thanks_step, compliment_step, help_step};
  // Steps 55 to 90 inclusive make 90 - 55 + 1 = 36. Adding or dropping an entry stops the build
  // until this count is changed, a cue to update the range in the header as well.
  static_assert(sizeof(kSteps) / sizeof(kSteps[0]) == 36);
  for (Fn f : kSteps)
    if (auto res = f(text, words, r)) return res;
  return std::nullopt;
}

}  // namespace zeppik::chat

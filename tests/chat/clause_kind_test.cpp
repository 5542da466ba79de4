// What kind of clause a message is, as people type it: lower case, typos, no punctuation, British and American.
#include <gtest/gtest.h>

#include "src/chat/clause_kind.h"

namespace zeppik::chat {
namespace {

struct KindRow {
  const char* text;
  ClauseKind kind;
};

constexpr ClauseKind R = ClauseKind::Request, N = ClauseKind::Refusal, Q = ClauseKind::Question,
                     S = ClauseKind::Statement;

TEST(ClauseKind, TellsRequestsRefusalsQuestionsAndStatementsApart) {
  const std::vector<KindRow> rows = {
      // Requests: imperatives, "let's", "can you", "i want", "how about", a bare name, "time for".
      {"make it snow", R},
      {"Make it snow!", R},
      {"play golf", R},
      {"lets play catch the stars", R},
      {"let's go fishing", R},
      {"can you dance", R},
      {"could you do the magic show please", R},
      {"will you sing me a song", R},
      {"would you put on a rock concert", R},
      {"i want to play sky shooter", R},
      {"i wanna play soccer", R},
      {"i'd like to watch the rocket launch", R},
      {"id like a rainbow", R},
      {"how about a game of golf", R},
      {"how bout some bubbles", R},
      {"magic show", R},
      {"the magic show", R},
      {"fireworks please", R},
      {"snow", R},
      {"time for the bmx show", R},
      {"its time for a dance", R},
      {"fancy a game of dogfight", R},
      {"up for some basketball?", R},
      {"can we play catch the stars?", R},
      {"shall we play golf", R},
      {"can i have a pet", R},
      {"hey zeppik do the magic show", R},
      {"ooh could you show me a magic show", R},
      {"i feel like watching the rock concert", R},
      {"remind me in 10 minutes to move the laundry", R},
      {"in 5 remind me to take the cake out", R},
      {"tomorrow at 9 remind me to pay rent", R},
      {"jot this down: buy milk", R},
      {"note: parking is on level 2", R},
      {"what time is it", Q},
      // Stopping a running thing is a request, whatever its "no" or "off".
      {"stop the snow", R},
      {"no more rain please", R},
      {"turn off the music reaction", R},
      {"cancel all reminders", R},
      {"enough of the fireworks", R},
      {"get rid of the rain", R},
      {"dont let me forget to call dad", R},
      {"do not disturb", R},
      {"undo", R},
      {"scratch that", R},
      {"never mind", R},
      // A first-person obligation is a to-do request.
      {"i've got to call the plumber", R},
      {"ive got to ring the bank", R},
      {"i have to pay the gas bill", R},
      {"i need to buy stamps", R},
      {"i should renew my passport", R},
      {"i must email the school", R},
      {"gotta book the car in", R},
      // Refusals.
      {"i dont want any snow", N},
      {"i don't want any balloons", N},
      {"don't make it rain", N},
      {"dont dance", N},
      {"do not start the rock concert", N},
      {"please don't play golf", N},
      {"never do the magic show again", N},
      {"no fireworks please", N},
      {"not the rainbow", N},
      {"i'd rather not go bowling", N},
      {"i do not want bubbles", N},
      {"i dont wanna play sky shooter", N},
      {"let's not go skiing", N},
      {"no need for confetti", N},
      {"i'm not in the mood for golf", N},
      {"don\u2019t make it snow", N},
      // Questions about a thing.
      {"will it rain on sunday", Q},
      {"is it going to snow tomorrow", Q},
      {"what does quiet mode do", Q},
      {"is the music too loud", Q},
      {"does it snow in london", Q},
      {"why is the sky blue", Q},
      {"how do rainbows form", Q},
      {"whats a kaiju", Q},
      {"who invented golf", Q},
      {"do you like fireworks", Q},
      {"are you scared of thunder", Q},
      {"did it rain last night", Q},
      {"is it gonna be foggy in the morning", Q},
      {"whats the weather like in paris", Q},
      {"wat is focus mode", Q},
      {"it's raining?", Q},
      // Statements about the user, other people, the past and the world.
      {"i can't stand fog", S},
      {"i cant stand the rain", S},
      {"i hate snow", S},
      {"i love fireworks", S},
      {"im scared of thunder", S},
      {"i used to love skiing", S},
      {"i need a new raincoat", S},
      {"my son plays golf", S},
      {"my aunt loves the magic show", S},
      {"my mum hates fireworks", S},
      {"my neighbour plays the guitar all night", S},
      {"our dog chased a ball", S},
      {"he plays basketball every weekend", S},
      {"the neighbours are having a party", S},
      {"we saw fireworks last night", S},
      {"we went bowling yesterday", S},
      {"i played golf on saturday", S},
      {"it snowed last week", S},
      {"yesterday i went swimming", S},
      {"it's pouring outside", S},
      {"its pouring down", S},
      {"there's fog everywhere", S},
      {"the electricity bill came today", S},
      {"my phone died", S},
      {"the music next door is so loud", S},
      {"golf is so boring", S},
      {"rain makes me sad", S},
      {"snowdrops are out in the garden", S},
      {"hmm", S},
      {"no worries", S},
      // Rows the everyday table found.
      {"im bored play a game with me", R},
      {"a bit of sunshine please", R},
      {"can it rain please", R},
      {"make the fog go away", R},
      {"thats enough disco", R},
      {"can dogs swim", Q},
      {"do cats like the rain", Q},
      {"my kids play soccer on saturdays", S},
      {"my mum always forgets her reminders", S},
      {"i feel like a kaiju today", S},
      {"the kids had a water balloon fight", S},
      {"i'm afraid of heights so no skydiving for me", S},
  };
  int wrong = 0;
  for (const KindRow& row : rows) {
    const ClauseReading r = read_clause(row.text);
    if (r.kind != row.kind) {
      ++wrong;
      ADD_FAILURE() << "\"" << row.text << "\" read as " << clause_kind_name(r.kind) << ", wanted "
                    << clause_kind_name(row.kind);
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(ClauseKind, ANegationCoversTheThingItNames) {
  EXPECT_EQ(refusal_ack(read_clause("i dont want any snow")), "Okay, no snow.");
  EXPECT_EQ(refusal_ack(read_clause("don't make it rain")), "Okay, no rain.");
  EXPECT_EQ(refusal_ack(read_clause("no fireworks please")), "Okay, no fireworks.");
  EXPECT_EQ(refusal_ack(read_clause("never do the magic show again")), "Okay, no magic show.");
  EXPECT_EQ(refusal_ack(read_clause("don't turn on quiet mode")), "Okay, no quiet mode.");
  EXPECT_EQ(refusal_ack(read_clause("i'd rather not go bowling")), "Okay, no bowling.");
  EXPECT_EQ(refusal_ack(read_clause("dont dance")), "Okay, I won't dance.");
  EXPECT_EQ(refusal_ack(read_clause("i dont want you to jump")), "Okay, I won't jump.");
  // A negation over a long stretch of words is acknowledged without repeating them.
  EXPECT_EQ(refusal_ack(read_clause("don't do that thing where you run around the screen shouting")), "Okay, I won't.");
  EXPECT_EQ(refusal_ack(read_clause("don't")), "Okay, I won't.");
}

TEST(ClauseKind, OnlyTheAskingClauseGoesOn) {
  EXPECT_EQ(read_clause("i dont want any snow, make it rain").request_part.value_or("-"), "make it rain");
  EXPECT_EQ(read_clause("i'll putt, let's golf").request_part.value_or("-"), "let's golf");
  EXPECT_EQ(read_clause("i hate the rain but lets play golf").request_part.value_or("-"), "lets play golf");
  EXPECT_EQ(read_clause("im bored play a game with me").request_part.value_or("-"), "play a game with me");
  // Words after a request are its own: a note keeps them.
  EXPECT_FALSE(read_clause("make a note, the plumber is called dave").request_part);
  EXPECT_FALSE(read_clause("make it snow").request_part);
  EXPECT_TRUE(read_clause("stop the snow").stops);
  EXPECT_TRUE(read_clause("make the fog go away").stops);
  EXPECT_FALSE(read_clause("make it snow").stops);
}

TEST(ClauseKind, AnObligationIsAToDoWithItsWords) {
  EXPECT_EQ(read_clause("i've got to call the plumber").obligation.value_or("-"), "call the plumber");
  EXPECT_EQ(read_clause("i have to pay the gas bill please").obligation.value_or("-"), "pay the gas bill");
  EXPECT_EQ(read_clause("i need to remember to buy stamps").obligation.value_or("-"), "buy stamps");
  EXPECT_EQ(read_clause("gotta book the car in").obligation.value_or("-"), "book the car in");
  // Going away, or an opinion, is no task.
  EXPECT_FALSE(read_clause("i have to go").obligation);
  EXPECT_FALSE(read_clause("i've got to go now").obligation);
  EXPECT_FALSE(read_clause("i must say you look great").obligation);
  EXPECT_FALSE(read_clause("i need to").obligation);
}

TEST(ClauseKind, SaysWhoAndWhenAClauseSpeaksOf) {
  EXPECT_EQ(read_clause("i can't stand fog").subject, ClauseSubject::User);
  EXPECT_EQ(read_clause("my son plays golf").subject, ClauseSubject::Others);
  EXPECT_EQ(read_clause("it's pouring outside").subject, ClauseSubject::World);
  EXPECT_EQ(read_clause("do you like fireworks").subject, ClauseSubject::Character);
  EXPECT_EQ(read_clause("make it snow").subject, ClauseSubject::None);
  EXPECT_EQ(read_clause("we saw fireworks last night").time, ClauseTime::Past);
  EXPECT_EQ(read_clause("my brother went skiing").time, ClauseTime::Past);
  EXPECT_EQ(read_clause("will it rain on sunday").time, ClauseTime::Future);
  EXPECT_EQ(read_clause("it's pouring outside").time, ClauseTime::Now);
  // Asking in so many words, and not.
  EXPECT_TRUE(read_clause("cross milk off my list").marked_request);
  EXPECT_TRUE(read_clause("let's play golf").marked_request);
  EXPECT_FALSE(read_clause("my family").marked_request);
  EXPECT_FALSE(read_clause("fireworx").marked_request);
}

TEST(ClauseKind, OnlyListingsAndDescriptionsAnswerAQuestion) {
  EXPECT_TRUE(is_answer_only(cmd::ListTodos{}));
  EXPECT_TRUE(is_answer_only(cmd::DescribeMode{}));
  EXPECT_TRUE(is_answer_only(cmd::ListReminders{}));
  EXPECT_TRUE(is_answer_only(cmd::StartActivity{26, 0}));  // a glance at the watch
  EXPECT_FALSE(is_answer_only(cmd::StartActivity{2, 0}));  // a dance
  EXPECT_FALSE(is_answer_only(cmd::StartWeather{15}));
  EXPECT_FALSE(is_answer_only(cmd::SetQuietMode{true}));
  EXPECT_FALSE(is_answer_only(cmd::AddTodo{"x"}));
  EXPECT_FALSE(is_answer_only(cmd::StopEverything{}));
}

}  // namespace
}  // namespace zeppik::chat

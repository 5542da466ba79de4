/*
 * Follows a spoken line from raw text to a finished run of the speech tool. Text is cleaned, rates
 * are adjusted, pieces become requests, and neighbouring requests with one voice share a run. The
 * Speaker then works through the runs on its own thread, with one line being spoken and at most
 * one waiting. Its tests replace the tool with a shell script that logs its input, or with a fake
 * that runs until stopped, and poll because the work happens on another thread.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>

#include "fakes/fake_platform.h"
#include "platform/speaker.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "sound/sound_test_util.h"
#include "src/sound/speech.h"
#include "src/sound/voices.h"

namespace zeppik::sound {
namespace {

// Several rules can meet in one word: in "NOOOO!!!" the capitals become lowercase, the run of o is
// cut to two and the marks to one, giving "noo!". Capitals are counted as letters and not as
// bytes, so the accented three-letter word keeps its capitals although it takes five bytes.
TEST(CleanForSpeech, Table) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Wait... what?!", "Wait, what?"},
      {"Good evening! What's your name? Tell me with \"my name is ...\"",
       "Good evening! What's your name? Tell me with \"my name is\""},  // a blank to fill in, not a pause
      {"NOOOO!!!", "noo!"},
      {"> > hello", "hello"},
      {"Wheeee", "Whee"},
      {"zzz", "zz"},
      {"AAAaaa", "AA"},            // runs compare A to Z without case
      {"1111 !!", "1111 !"},       // digits are never cut
      {"\xF0\x9F\x8E\x89 \xE2\x9C\xA8", ""},  // emoji only
      {"Ready\xE2\x80\xA6 go", "Ready, go"},
      {"*bows* thanks", "bows thanks"},
      {"Really...?", "Really?"},
      {"No...!", "No!"},
      {"what?!?!", "what??"},      // "?!" pairs are folded, the "??" they leave is not
      {"Hmm!?", "Hmm?"},
      {"ok  \t then", "ok then"},
      {"NASA rocks", "nasa rocks"},   // more than three capitals: read as a word
      {"USA!", "USA!"},               // three letters stay as they are
      {"50% & $3/day (ok): fine; \"yes\" -no", "50% & $3/day (ok): fine; \"yes\" -no"},
      {"caf\xC3\xA9 \xC3\x89T\xC3\x89", "caf\xC3\xA9 \xC3\x89T\xC3\x89"},
      {"\xC3\x89TAIT", "\xC3\xA9tait"},
      {"<tag> [x] {y} #z @w", "tag x y z w"},
  };
  for (const Case& c : cases) EXPECT_EQ(clean_for_speech(c.in), c.out) << c.in;
}

// The nearest of 85, 100 and 115 is taken: 92 goes down and 93 up, 107 goes down and 108 up.
// Values beyond either end go to that end.
TEST(VoiceSpeed, SnapsToTheSpokenSpeeds) {
  struct Case {
    uint8_t in, out;
  } cases[] = {{0, 85}, {84, 85}, {85, 85}, {90, 85}, {92, 85}, {93, 100}, {100, 100},
               {107, 100}, {108, 115}, {115, 115}, {200, 115}, {255, 115}};
  for (const Case& c : cases) EXPECT_EQ(snap_voice_speed(c.in), c.out) << int(c.in);
}

// The speed is a percentage applied to the rate alone: 0.56 * 1.15 = 0.644, while pitch and volume
// pass through. The middle piece is an emoji, which cleaning leaves empty, so two pieces come out.
TEST(VoiceSpeed, AdjustsRatesInFloatAndDropsEmptyPieces) {
  std::vector<SpokenPiece> in{{"hi", 0.56f, 1.2f, 0.9f}, {"\xF0\x9F\x98\x80", 0.5f, 1, 1}, {"there", 0.6f, 1, 1}};
  auto out = apply_voice_speed(in, 115);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_FLOAT_EQ(out[0].rate, 0.644f);
  EXPECT_FLOAT_EQ(out[0].pitch, 1.2f);
  EXPECT_FLOAT_EQ(out[0].volume, 0.9f);
  EXPECT_FLOAT_EQ(out[1].rate, 0.69f);
  auto slow = apply_voice_speed({{"x", 0.38f, 1, 1}}, 85);
  EXPECT_FLOAT_EQ(slow[0].rate, 0.323f);
  // 0.3 * 0.85 is 0.255, below the lowest rate allowed, so 0.3 comes out.
  auto floor = apply_voice_speed({{"x", 0.3f, 1, 1}}, 85);
  EXPECT_FLOAT_EQ(floor[0].rate, 0.3f);
  auto hand = apply_voice_speed({{"x", 0.6f, 1, 1}}, 108);
  EXPECT_FLOAT_EQ(hand[0].rate, 0.69f);
}

// Rate times 350 gives words per minute: 0.47 gives 164.5, rounded to 165. Pitch is scaled by 50
// and volume by 100, then both are held in range: a pitch of 3.0 would be 150 and becomes 99, a
// volume of -1.0 becomes 0.
TEST(SpeechTool, WordsPerMinuteAndToneMapping) {
  EXPECT_EQ(words_per_minute(0.47f), 165u);
  EXPECT_EQ(words_per_minute(0.3f), 105u);
  EXPECT_EQ(words_per_minute(0.7f), 245u);
  EXPECT_EQ(words_per_minute(0.5f), 175u);  // the tool's own normal pace
  EXPECT_EQ(espeak_pitch(1.0f), 50);
  EXPECT_EQ(espeak_pitch(1.3824f), 69);
  EXPECT_EQ(espeak_pitch(0.82f), 41);
  EXPECT_EQ(espeak_pitch(3.0f), 99);
  EXPECT_EQ(espeak_amplitude(0.45f), 45);
  EXPECT_EQ(espeak_amplitude(1.0f), 100);
  EXPECT_EQ(espeak_amplitude(-1.0f), 0);
}

TEST(SpeechTool, TheTextGoesOnStandardInputNeverIntoArguments) {
  // Holds option names, shell syntax and quotes, all of which must reach standard input unchanged.
  // The arguments are compared as a whole list, so none of it can be among them.
  const std::string nasty = "--voices -w /tmp/x; $(rm -rf ~) `id` \"quoted\"";
  ToolRequest c = speech_tool_request(piece_request("en-us+f3", SpokenPiece{nasty, 0.59f, 1.3824f, 1.0f}));
  EXPECT_EQ(c.argv, (std::vector<std::string>{"espeak-ng", "-v", "en-us+f3", "-s", "206", "-p", "69", "-a", "100",
                                              "--stdin"}));
  ASSERT_TRUE(c.stdin_text);
  EXPECT_EQ(*c.stdin_text, nasty);
  ToolRequest f = speech_tool_request(speech_request("en-gb", 165, std::nullopt, std::nullopt, "hello"));
  EXPECT_EQ(f.argv, (std::vector<std::string>{"espeak-ng", "-v", "en-gb", "-s", "165", "--stdin"}));
  for (const auto& a : f.argv) EXPECT_EQ(a.find("hello"), std::string::npos);
}

TEST(SpeechTool, ALinesPiecesOfOneVoiceGoToOneRunWithTheirChangesInTheText) {
  const SpeechRequest lead = speech_request("en-us", 196, 60, 100, "Good evening!");
  const SpeechRequest rest = speech_request("en-us", 182, 56, 95, "What's your name?");
  ToolRequest t = speech_tool_request(std::vector<SpeechRequest>{lead, rest});
  EXPECT_EQ(t.argv, speech_tool_request(lead).argv);  // the first piece's values as arguments
  // Each changed value is written as byte 1, the number and a letter: S for speed, P for pitch, A
  // for amplitude. The literals are split after \x01 because a hex escape also takes in the hex
  // digits that follow it.
  EXPECT_EQ(t.stdin_text, std::optional<std::string>("Good evening! \x01" "182S\x01" "56P\x01" "95AWhat's your name?"));
  // Values that stay the same are not written. A missing pitch is a change here, because the
  // lead's 60 would otherwise stay in force, so the default of 50 is written. A missing amplitude
  // means 100, which the lead already has.
  struct Case {
    SpeechRequest next;
    const char* text;
  } cases[] = {
      {speech_request("en-us", 196, 60, 100, "again"), "Good evening! again"},  // nothing changes
      {speech_request("en-us", 196, 61, 100, "higher"), "Good evening! \x01" "61Phigher"},
      {speech_request("en-us", 196, std::nullopt, std::nullopt, "plain"), "Good evening! \x01" "50Pplain"},
      {speech_request("en-us", 150, 60, 100, "5 more"), "Good evening! \x01" "150S5 more"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(speech_tool_request(std::vector<SpeechRequest>{lead, c.next}).stdin_text,
              std::optional<std::string>(c.text))
        << c.text;
  // A change of voice starts another run; pieces of one voice stay together in order.
  const SpeechRequest other = speech_request("en-gb", 175, 50, 100, "Cheerio.");
  // Only neighbours with the same voice are joined: lead comes back after other and starts a third
  // run, which keeps the spoken order.
  const auto runs = speech_runs({lead, rest, other, lead});
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0], (std::vector<SpeechRequest>{lead, rest}));
  EXPECT_EQ(runs[1], (std::vector<SpeechRequest>{other}));
  EXPECT_EQ(runs[2], (std::vector<SpeechRequest>{lead}));
  EXPECT_TRUE(speech_runs({}).empty());
  // No text can give the tool a command of its own.
  EXPECT_EQ(clean_for_speech("a\x01" "0Sb \x01" "200A"), "a0Sb 200A");
}

// The real tool, writing its sound out instead of playing it: the changes in the text are obeyed and not said.
TEST(SpeechTool, TheInstalledToolObeysTheChangesInTheTextWithoutSayingThem) {
  if (!find_program("espeak-ng")) GTEST_SKIP() << "espeak-ng is not installed";
  const auto samples = [](ToolRequest t) {
    t.argv.insert(t.argv.end() - 1, "--stdout");
    t.capture_out = true;
    t.capture_err = false;
    t.time_limit = std::chrono::seconds(20);
    auto r = run_tool_process(t);
    EXPECT_TRUE(r && r->success());
    return r && r->out.size() > 44 ? static_cast<double>(r->out.size() - 44) / 2 : 0.0;  // 16-bit, after the header
  };
  const SpeechRequest lead = speech_request("en-us", 196, 60, 100, "Good evening!");
  const SpeechRequest rest = speech_request("en-us", 182, 56, 95, "What's your name?");
  // The number of samples measures how long the speech lasts. Changes read aloud would make the
  // joined run longer than the two separate ones, so it has to come within 15 percent of their
  // sum.
  const double apart = samples(speech_tool_request(lead)) + samples(speech_tool_request(rest));
  const double together = samples(speech_tool_request(std::vector<SpeechRequest>{lead, rest}));
  // A failed run counts as 0, and two zeros would pass the nearness check below.
  ASSERT_GT(apart, 0);
  EXPECT_NEAR(together, apart, apart * 0.15);
  // Said as words, the same values would take far longer.
  SpeechRequest worded = lead;
  worded.text = "Good evening! 182 S 56 P 95 A What's your name?";
  EXPECT_GT(samples(speech_tool_request(worded)), together * 1.3);
  // A later piece's rate is its own.
  SpeechRequest slow = rest;
  // At 90 instead of 182 words per minute the second piece takes far longer; if the lead's 196
  // stayed in force, the length would hardly grow.
  slow.wpm = 90;
  EXPECT_GT(samples(speech_tool_request(std::vector<SpeechRequest>{lead, slow})), together * 1.3);
}

TEST(SpeechRulesTest, EveryConditionSilencesAndWorkModeDoesNot) {
  EXPECT_TRUE(speech_allowed({}));
  // Starts from rules that allow speech and changes one field, so a false result comes from that
  // field alone.
  auto off = [](auto set) {
    SpeechRules r;
    set(r);
    return speech_allowed(r);
  };
  EXPECT_FALSE(off([](SpeechRules& r) { r.sound = false; }));
  EXPECT_FALSE(off([](SpeechRules& r) { r.voice = false; }));
  EXPECT_FALSE(off([](SpeechRules& r) { r.quiet_spell = true; }));
  EXPECT_FALSE(off([](SpeechRules& r) { r.in_video_call = true; }));
  EXPECT_FALSE(off([](SpeechRules& r) { r.calendar_meeting = true; }));
  EXPECT_FALSE(off([](SpeechRules& r) { r.character_hidden = true; }));
  EXPECT_FALSE(off([](SpeechRules& r) { r.song_playing = true; }));
  auto fake = std::make_shared<fakes::FakePlatform>();
  SpeechRules muted;
  muted.voice = false;
  EXPECT_EQ(speak_line(fake, muted, {}, "hello"), SpokenBy::nobody);
  EXPECT_EQ(speak_line(fake, {}, {}, "\xF0\x9F\x8E\x89"), SpokenBy::nobody);  // nothing left to say
  // Neither line reached the platform: the rules turned away the first, and cleaning left no text
  // of the second.
  EXPECT_TRUE(fake->spoken_texts().empty());
}

TEST(SpeechPolicy, AWaitingLineStaysFreshForUnderThreeAndAHalfSeconds) {
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_TRUE(still_fresh(t0, t0 + std::chrono::milliseconds(3499)));
  EXPECT_FALSE(still_fresh(t0, t0 + std::chrono::milliseconds(3500)));
}

// The output of `espeak-ng --voices` (trimmed) with a few lines that are not English voices.
constexpr const char* kVoicesFixture =
    "Pty Language       Age/Gender VoiceName          File                 Other Languages\n"
    " 5  af              --/M      Afrikaans          gmw/af               \n"
    " 5  en-029          --/M      English_(Caribbean) gmw/en-029           (en 10)\n"
    " 2  en-gb           --/M      English_(Great_Britain) gmw/en               (en 2)\n"
    " 5  en-gb-scotland  --/M      English_(Scotland) gmw/en-GB-scotland   (en 4)\n"
    " 5  en-gb-x-rp      --/M      English_(Received_Pronunciation) gmw/en-GB-x-rp       (en-gb 4)(en 5)\n"
    " 2  en-us           --/M      English_(America)  gmw/en-US            (en 3)\n"
    " 5  en-us           --/F      us-mbrola-1        mb/mb-us1            (en 8)\n"
    " 9  en              --/F      en-german-1        mb/mb-de1-en         \n"
    " 5  variant         --/M      Storm              !v/Storm             (en-us 5)\n"
    " 5  en-gb           --/M      English_(Great_Britain) gmw/en               (en 2)\n"
    " 5  eo              --/M      Esperanto          art/eo               \n"
    " 5  enx             --/M      Not_English        xx/enx               \n"
    "\n"
    "garbage line\n";

// The language must be en or begin with en-, so eo and enx fall out, and the repeated en-gb row
// adds nothing. The rows with files under mb/ are left out too: one has the language en, yet no en
// is in the result, while an en row with gmw/en is accepted below.
TEST(Voices, ParserKeepsTheEnglishVoicesInOrder) {
  auto v = parse_voice_listing(kVoicesFixture);
  std::vector<std::string> names;
  for (const auto& s : v) names.push_back(s.name);
  EXPECT_EQ(names, (std::vector<std::string>{"en-029", "en-gb", "en-gb-scotland", "en-gb-x-rp", "en-us"}));
  EXPECT_EQ(v[1].language, "en-gb");
  // A row needs a leading number, enough columns and a language of plain characters: "x" fails the
  // first, the row that stops after en-us the second, and en;rm the third.
  struct Case {
    const char* line;
    bool voice;
  } cases[] = {{"Pty Language Age/Gender VoiceName File", false},
               {" 5  fr-ca  --/M  French_(Canada)  roa/fr-CA", false},
               {" 5  en  --/M  English  gmw/en", true},
               {" 5  en-us", false},
               {" x  en-us  --/M  English_(America)  gmw/en-US", false},
               {" 5  en;rm  --/M  Bad  gmw/en", false}};
  for (const Case& c : cases) EXPECT_EQ(parse_say_voice_line(c.line).has_value(), c.voice) << c.line;
}

// en-gb is picked over the Scottish voice listed before it, so preference counts and not position.
// An empty list or en-xx alone falls back to en-us. Gender 0 takes the voice as it is, while 1 and
// 7 add +f3.
TEST(Voices, AutomaticChoiceByGender) {
  auto all = parse_voice_listing(kVoicesFixture);
  struct Case {
    std::vector<SayVoice> voices;
    uint8_t gender;
    const char* want;
  } cases[] = {
      {{}, 1, "en-us+f3"},
      {{}, 0, "en-us"},
      {all, 0, "en-us"},
      {all, 1, "en-us+f3"},
      {{{"en-gb-scotland", "en-gb-scotland"}, {"en-gb", "en-gb"}}, 0, "en-gb"},
      {{{"en-gb-scotland", "en-gb-scotland"}}, 7, "en-gb-scotland+f3"},
      {{{"en-xx", "en-xx"}}, 0, "en-us"},
  };
  for (const Case& c : cases) EXPECT_EQ(choose_say_voice(c.voices, c.gender), c.want);
}

TEST(Voices, SynthesiserVoiceNeedsAListedVoice) {
  auto all = parse_voice_listing(kVoicesFixture);
  EXPECT_EQ(find_speech_voice(all, "en-gb"), std::optional<std::string>("en-gb"));
  // The part before the + is what must be listed; the variant is not in the listing and is kept in
  // the result.
  EXPECT_EQ(find_speech_voice(all, "en-us+f3"), std::optional<std::string>("en-us+f3"));
  EXPECT_FALSE(find_speech_voice(all, "Samantha"));
  EXPECT_FALSE(find_speech_voice({}, "en-us"));
  EXPECT_EQ(personal_voice_status(), 2);
}

// A stand-in speech tool that appends what it reads on standard input to a log, then takes a while; the speaker
// starts it through the Linux runner.
class StandInSpeaker : public ::testing::Test {
 protected:
  void SetUp() override { log_ = tmp_.path() / "spoken.log"; }
  Speaker::Starter starter() {
    return [log = log_.string()](const std::vector<SpeechRequest>& r) {
      ToolRequest t = speech_tool_request(r);
      // Only the arguments are replaced; stdin_text stays, so the log shows what the real tool
      // would have read. The argument after the script becomes $0, here the log's path. echo ends
      // the line, making one log line per run, and the sleep stands for the time spent speaking.
      t.argv = {"/bin/sh", "-c", "cat >> \"$0\"; echo >> \"$0\"; sleep 0.6", log};
      return start_tool_process(t);
    };
  }
  std::vector<std::string> spoken() {
    std::ifstream in(log_);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  testing::TempDir tmp_;
  std::filesystem::path log_;
};

// Polls until `done` holds or 10 seconds pass.
template <typename F>
bool eventually(F done) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// A line of pieces with one voice, or each with a voice of its own (so each a run of the tool of its own).
SpeechLine line_of(std::vector<std::string> pieces, bool voice_each = false) {
  SpeechLine l;
  for (auto& p : pieces) {
    l.text += (l.text.empty() ? "" : " ") + p;
    l.pieces.push_back(speech_request(voice_each ? "en-us-" + p : "en-us", 175, std::nullopt, std::nullopt, p));
  }
  return l;
}

TEST_F(StandInSpeaker, TheFirstLineIsSpokenTheReplacedOneDroppedAndTheNewestFollows) {
  Speaker speaker(starter());
  speaker.speak(line_of({"first"}));
  ASSERT_TRUE(eventually([&] { return spoken().size() == 1; }));  // "first" is being spoken
  speaker.speak(line_of({"second"}));
  speaker.speak(line_of({"third"}));
  ASSERT_TRUE(eventually([&] { return spoken().size() == 2; }));
  // Longer than the 0.6 seconds of one run, so a dropped line that was still to come would show up
  // in the log.
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  EXPECT_EQ(spoken(), (std::vector<std::string>{"first", "third"}));
}

TEST_F(StandInSpeaker, PiecesAreSpokenBackToBackAndTheWaitingLineFollows) {
  Speaker speaker(starter());
  speaker.speak(line_of({"one", "two"}));  // one voice: one run of the tool
  EXPECT_TRUE(speaker.busy());
  speaker.speak(line_of({"later", "still"}, true));  // waits for the line being spoken
  ASSERT_TRUE(eventually([&] { return spoken().size() == 3; }));
  // Three runs for four pieces: one and two share a voice and are joined by a space, later and
  // still do not.
  EXPECT_EQ(spoken(), (std::vector<std::string>{"one two", "later", "still"}));
  EXPECT_TRUE(eventually([&] { return !speaker.busy(); }));
}

TEST_F(StandInSpeaker, SilenceStopsAtOnceAndDropsTheWaitingLine) {
  Speaker speaker(starter());
  speaker.speak(line_of({"one", "two"}, true));
  speaker.speak(line_of({"never"}));
  ASSERT_TRUE(eventually([&] { return spoken().size() == 1; }));
  speaker.silence();
  EXPECT_FALSE(speaker.busy());
  // Long enough for the first run to have ended by itself, so "two" or "never" would be in the log
  // if either were still due.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_EQ(spoken(), (std::vector<std::string>{"one"}));
}

// The speaker over scripted tools: what it asked for, and a stop that ends a held tool and joins the thread.
TEST(ScriptedSpeaker, AskedForEachPieceAndStoppingJoinsItsThread) {
  fakes::FakePlatform fake;
  fake.hold_tools = true;
  std::vector<SpeechRequest> asked;
  std::mutex m;
  // The starter uses fake, asked and m by reference on the speaker's thread, so they are declared
  // before the speaker and outlive it even when an assertion returns early.
  auto speaker = std::make_unique<Speaker>([&](const std::vector<SpeechRequest>& r) {
    {
      std::lock_guard<std::mutex> lock(m);
      asked.insert(asked.end(), r.begin(), r.end());
    }
    return fake.start_tool(speech_tool_request(r));
  });
  speaker->speak(line_of({"held"}));
  ASSERT_TRUE(eventually([&] {
    std::lock_guard<std::mutex> lock(fake.m);
    return fake.started.size() == 1;
  }));
  {
    std::lock_guard<std::mutex> lock(fake.m);
    ASSERT_EQ(fake.tool_starts.size(), 1u);
    EXPECT_EQ(fake.tool_starts[0].stdin_text, std::optional<std::string>("held"));
  }
  speaker->stop();  // returns although the tool would run on: it is ended and the thread joined
  // Read without the lock, because stop() has joined the thread that started the tool.
  EXPECT_TRUE(fake.started[0]->stopped);
  EXPECT_FALSE(speaker->busy());
  speaker->speak(line_of({"after"}));
  EXPECT_FALSE(speaker->busy()) << "a stopped speaker takes no more lines";
  speaker.reset();
  EXPECT_EQ(asked.size(), 1u);
}

TEST(SpeakLine, UnlistedVoicesSpeakTheWholeLineListedOnesInPieces) {
  auto fake = std::make_shared<fakes::FakePlatform>();
  SpeechSettings settings;
  settings.voice_name = "Samantha";  // not a voice of the tool
  // The name is not found among the tool's voices, so the text goes to the platform as one piece,
  // marked as a whole line and without a pitch, instead of being split at the full stop.
  EXPECT_EQ(speak_line(fake, {}, settings, "Hello there. How are you?"), SpokenBy::fallback);
  EXPECT_TRUE(spoke_recently());
  {
    std::lock_guard<std::mutex> lock(fake->m);
    ASSERT_EQ(fake->spoken.size(), 1u);
    const SpeechLine& l = fake->spoken[0];
    EXPECT_EQ(l.text, "Hello there. How are you?");
    EXPECT_TRUE(l.whole_line);
    ASSERT_EQ(l.pieces.size(), 1u);
    EXPECT_EQ(l.pieces[0].voice, "Samantha");
    EXPECT_FALSE(l.pieces[0].pitch);
  }
  silence_all_speech(*fake);
  EXPECT_EQ(fake->speech_stops, 1);
}

}  // namespace
}  // namespace zeppik::sound

// Lines spoken through the say family take the character's tone of voice and the voice of its look's gender.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/fake_platform.h"
#include "src/app/app_state.h"
#include "src/app/say.h"
#include "src/sound/speech.h"
#include "src/sound/tone.h"

namespace zeppik {
namespace {

// One fixed sentence is spoken through say_line_str, and the request recorded by the fake platform
// is compared with what the sound functions give for the same sentence. Both sides must use the
// same text, since the pieces are derived from it.
constexpr const char* kLine = "The kettle is on.";

struct SpokenTone : ::testing::Test {
  std::shared_ptr<fakes::FakePlatform> platform = std::make_shared<fakes::FakePlatform>();
  AppState app;
  SpokenTone() {
    app.platform = platform;
    app.life.m.clock = 100;
  }
  SpeechLine last_spoken() {
    // The platform's mutex guards the list of spoken lines while it is read.
    std::lock_guard<std::mutex> lock(platform->m);
    EXPECT_FALSE(platform->spoken.empty());
    // EXPECT_FALSE does not stop the function, so an empty list needs its own result here; back()
    // on it would be undefined.
    return platform->spoken.empty() ? SpeechLine{} : platform->spoken.back();
  }
};

// What the speech tool is given for kLine in `tone`, whichever speaker takes it.
void expect_tone(const SpeechLine& spoken, uint8_t tone) {
  const std::vector<sound::SpokenPiece> pieces = sound::apply_voice_speed(sound::tone_pieces(kLine, tone), 100);
  ASSERT_FALSE(pieces.empty());
  ASSERT_FALSE(spoken.pieces.empty());
  // A whole-line request is compared by its first piece's speed alone, in words per minute.
  if (spoken.whole_line) {
    EXPECT_EQ(spoken.pieces[0].wpm, sound::words_per_minute(pieces[0].rate)) << "tone " << int(tone);
    return;
  }
  // Equal sizes must hold before the loop indexes both lists. The voice is taken from the spoken
  // piece itself, so the loop checks the tone and not the choice of voice.
  ASSERT_EQ(spoken.pieces.size(), pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i)
    EXPECT_EQ(spoken.pieces[i], sound::piece_request(spoken.pieces[i].voice, pieces[i])) << "tone " << int(tone);
}

TEST(SpokenToneTable, ScaredAndPlainSoundDifferent) {
  // The cases below could not tell the tones apart otherwise.
  const auto scared = sound::apply_voice_speed(sound::tone_pieces(kLine, sound::tone_scared), 100);
  const auto plain = sound::apply_voice_speed(sound::tone_pieces(kLine, sound::tone_plain), 100);
  const auto warm = sound::apply_voice_speed(sound::tone_pieces(kLine, sound::expression_tone(5)), 100);
  EXPECT_NE(scared, plain);
  EXPECT_NE(warm, plain);
  EXPECT_NE(warm, scared);
}

TEST_F(SpokenTone, StartledSpeaksScaredOtherwiseTheFacesTone) {
  struct Case {
    const char* what;
    float alarmed_in, smile_in;
    uint8_t tone;
  };
  // Times are offsets from the clock, 100 in the fixture: 1.0 ends the alarm at 101, still ahead,
  // while -0.1 ended it at 99.9.
  const Case cases[] = {
      {"startled", 1.0f, 0.0f, sound::tone_scared},
      {"startled while smiling", 1.0f, 2.0f, sound::tone_scared},
      {"smiling", -1.0f, 2.0f, sound::expression_tone(5)},
      {"startle over", -0.1f, -1.0f, sound::tone_plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one app, so both timers are set again each time.
    app.life.m.alarmed_until = app.life.m.clock + c.alarmed_in;
    app.life.m.smile_until = app.life.m.clock + c.smile_in;
    say_line_str(app, kLine);
    expect_tone(last_spoken(), c.tone);
  }
}

TEST_F(SpokenTone, TheLooksGenderChoosesTheVoice) {
  // With no voice named, the choice is left to the look's gender.
  app.block.voice_name.reset();
  app.block.look.gender = Gender::Female;
  say_line_str(app, kLine);
  const std::string female = last_spoken().pieces.at(0).voice;
  EXPECT_TRUE(female.ends_with(sound::kFemaleVariant)) << female;

  app.block.look.gender = Gender::Male;
  say_line_str(app, kLine);
  const std::string male = last_spoken().pieces.at(0).voice;
  EXPECT_FALSE(male.ends_with(sound::kFemaleVariant)) << male;
  // An empty name would also pass the suffix check above, so it is ruled out separately.
  EXPECT_FALSE(male.empty());
}

}  // namespace
}  // namespace zeppik

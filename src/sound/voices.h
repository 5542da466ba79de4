#pragma once
// Voices of the speech tool (espeak-ng): the English voices it lists, the automatic choice by the look's gender,
// and the kept copy of the list that the interface thread reads without ever waiting for the tool.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace zeppik::sound {

// One voice: the name the tool takes after -v (for example "en-us" or "en-gb-scotland") and its language code.
struct SayVoice {
  std::string name;
  std::string language;
  bool operator==(const SayVoice&) const = default;
};

// One line of `espeak-ng --voices` ("Pty Language Age/Gender VoiceName File Other languages"); nothing for the
// heading, a line that is not a voice, a voice that is not English, or an MBROLA voice ("mb/" files).
std::optional<SayVoice> parse_say_voice_line(std::string_view line);
// Every English voice of a whole listing, each once, in listing order.
std::vector<SayVoice> parse_voice_listing(std::string_view output);

// The female variant appended to a voice name for the automatic female voice.
inline constexpr std::string_view kFemaleVariant = "+f3";

// The automatic voice: the first preferred English voice the list holds (American, then British English, ...),
// with the female variant for any gender other than 0 (male). With an empty list or no preferred voice:
// "en-us+f3" for female, "en-us" for male.
std::string choose_say_voice(const std::vector<SayVoice>& voices, uint8_t gender);

// The platform's listing of the speech tool's English voices, parsed; empty when the tool cannot be run.
std::vector<SayVoice> list_say_voices(Platform& platform);

// A copy of the kept list: empty until the first refresh ends; a refresh starts on a worker thread when the list
// is 31 seconds old or was never fetched and none is running. Never waits for the tool.
std::vector<SayVoice> cached_say_voices(const std::shared_ptr<Platform>& platform);

// The synthesiser voice for a name: the name itself when its voice part (before any "+variant") is one of the
// listed voices; nothing otherwise (the whole line then goes to the fallback speaker under that name).
std::optional<std::string> find_speech_voice(const std::vector<SayVoice>& voices, std::string_view name);

// Personal Voice does not exist here: always 2 (unsupported), so "personal:" settings use the automatic voice.
uint8_t personal_voice_status();

}  // namespace zeppik::sound

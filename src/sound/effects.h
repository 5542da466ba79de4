#pragma once
// The sound names and their recipes: 41 effects, 10 weather ambiences and the stand-ins for the named
// system sounds. Every recipe is deterministic: its random choices come from fixed seeds of its own.
#include <array>
#include <optional>
#include <string_view>

#include "src/sound/synth.h"

namespace zeppik::sound {

inline constexpr std::array<std::string_view, 41> kEffectNames{
    "step",   "step2", "boing",  "land",  "whoosh",  "zip",    "poof",   "sparkle", "chime", "tada", "sad",
    "gasp",   "scared", "dizzy", "fall",  "grab",    "scramble", "yawn", "snore",   "bloop", "card", "click",
    "dismiss", "clap", "squeak", "sigh",  "laugh",   "growl",  "unlock", "thud",    "tick",  "thunder", "launch",
    "boom",   "meteor", "pop",   "bark",  "yip",     "meow",   "purr",   "whine"};

inline constexpr std::array<std::string_view, 10> kAmbienceNames{"rain", "storm", "wind",   "fog", "birds",
                                                                 "snow", "water", "leaves", "ufo", "quake"};

// The system sounds the program asks for by name; each has a synthesised stand-in.
inline constexpr std::array<std::string_view, 12> kSystemSoundNames{
    "Basso", "Blow", "Bottle", "Funk", "Glass", "Hero", "Morse", "Pop", "Purr", "Sosumi", "Submarine", "Tink"};

bool is_effect_name(std::string_view name);
bool is_ambience_name(std::string_view name);
bool is_system_sound_name(std::string_view name);

// The loop period of an ambience in seconds (12 or 8); nothing for any other name.
std::optional<float> ambience_period(std::string_view name);

// Samples of an effect or ambience (byte-for-byte name match); nothing for any other name.
std::optional<Samples> synthesize_effect(std::string_view name);

// Samples of a system-sound stand-in; nothing for a name outside kSystemSoundNames.
std::optional<Samples> synthesize_system_sound(std::string_view name);

}  // namespace zeppik::sound

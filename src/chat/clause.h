#pragma once
// Clause interpretation with its fallbacks (window setups, paraphrase rewrite, spelling correction), and the
// character-level routines of the reply brain: arithmetic, punctuation-free copies and the fallback replies.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/chat/phrases.h"
#include "src/chat/talk_play.h"
#include "src/memory/helpers.h"

namespace zeppik::chat {

// When `corrected` is given, it receives the corrected text whenever the result came only through a spelling
// correction that changed a word (a near match, not what was typed).
ParsedMessage interpret_clause(std::string_view clause, std::uint64_t& rng, const WallClock& clock,
                               const std::vector<std::string>& setup_names,
                               const PlayCatalogues& catalogues = empty_play_catalogues(),
                               std::optional<std::string>* corrected = nullptr);
std::optional<std::string> normalise_clause(std::string_view text);
std::string normalise_words(std::string_view text);
bool contains_phrase(std::string_view padded, std::string_view phrase);
// Spelling correction touches only a word that is no English word (Hunspell's American and British dictionaries)
// and none of the program's feature names (`names`, lower-cased words); its candidates are the known words and
// those names.
std::string correct_spelling(std::string_view text);
std::string correct_spelling(std::string_view text, const std::vector<std::string>& names);
// The message with every word that is no English word, and that the dictionaries read as a common word or one of
// the program's own (or of these feature names) with two letters side by side swapped, put right.
std::string correct_swapped_letters(std::string_view text, const std::vector<std::string>& names = {});
// The words of a clause that are no English word and one typo from a word of the program's feature names, made that
// word ("catch the starz" is the game); every other word as it stands.
std::string correct_feature_words(std::string_view text, const std::vector<std::string>& names);
std::string correct_word(std::string_view piece);
std::string correct_word(std::string_view piece, const std::vector<std::string>& names);
bool is_english_word(std::string_view word);
// The English dictionaries are read by the first check that needs them, on that check's thread, unless they were
// read ahead; once read they are kept until let go.
// Whether a dictionary is there to check against (reading them when they are not kept).
bool english_dictionary_loaded();
// Reads the dictionaries now, on this thread, unless they are kept already (a read takes a tenth of a second: the
// program reads them ahead on a worker, so no check on the interface thread waits on the files).
void load_english_words();
// Kept: a check reads nothing.
bool english_words_ready();
// Takes the dictionaries out when no check used them for `unused` up to `now` (steady clock): the one who holds
// the handle frees them by letting it go; nothing when they are not kept or were used since. Checks under way keep
// what they read; the next check reads them again.
std::shared_ptr<const void> take_unused_english_words(std::chrono::steady_clock::duration unused,
                                                      std::chrono::steady_clock::time_point now);
// The words of four letters or more of the features' names, lower-cased.
std::vector<std::string> feature_name_words(const PlayCatalogues& catalogues);
std::size_t edit_distance(std::string_view a, std::string_view b);
// The 106 everyday words that are neither misspelt nor a topic of their own.
bool is_common_word(std::string_view w);
// True for the commands that carry the user's own words and skip the rewrites.
bool is_pass_through_arm(const Command& c);

std::string keep_word_characters(std::string_view text);
std::string keep_arithmetic_characters(std::string_view text);
std::optional<double> evaluate_arithmetic(std::string_view text);
std::optional<std::string> fallback_reply(const Words& words);

}  // namespace zeppik::chat

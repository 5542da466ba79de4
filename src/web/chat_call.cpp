/*
 * Recognises a web call in a chat message and words the answer for an unknown one, without sending
 * anything. parse_api_call_phrase looks for an http or https address: with one, typed_call reads
 * method, key and body from the words around it; without one, call_by_name compares the words with
 * the to-do titles. Neither path falls back on the other, so a message whose address typed_call
 * turns down is not tried as a title. Spoken names and titles pass through the same word splitting
 * and filler removal, which makes them comparable.
 */
#include "src/web/chat_call.h"

#include <algorithm>

#include "src/web/text.h"

namespace zeppik::web {

namespace {

// Bytes from 0x80 up count as letters, so a multi-byte UTF-8 character is never cut apart. The
// cast matters because plain char may be signed.
bool is_letter_or_digit(char c) { return is_ascii_alnum(c) || static_cast<unsigned char>(c) >= 0x80; }

// The words are views into `s`, so its text has to outlive them.
std::vector<std::string_view> split_space(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t j = i;
    const char32_t c = next_char(s, j);
    if (base::is_white_space(c)) {
      i = j;
      continue;
    }
    std::size_t end = j;
    while (end < s.size()) {
      std::size_t k = end;
      if (base::is_white_space(next_char(s, k))) break;
      end = k;
    }
    words.push_back(s.substr(i, end - i));
    i = end;
  }
  return words;
}

// Trims the ends alone: "(Ping," becomes "ping" while the apostrophe in "what's" stays. A word of
// pure punctuation comes back empty.
std::string clean_word(std::string_view w) {
  std::string lower = base::ascii_lower(w);
  std::size_t a = 0, b = lower.size();
  while (a < b && !is_letter_or_digit(lower[a])) ++a;
  while (b > a && !is_letter_or_digit(lower[b - 1])) --b;
  return lower.substr(a, b - a);
}

template <std::size_t N>
bool one_of(std::string_view w, const char* const (&list)[N]) {
  for (const char* x : list)
    if (w == x) return true;
  return false;
}

// Lower-cased, with every character but letters, digits and apostrophes turned into a blank, split into words.
std::vector<std::string> word_characters_only(std::string_view text) {
  std::string s = base::ascii_lower(text);
  for (char& c : s)
    if (!is_letter_or_digit(c) && c != '\'') c = ' ';
  std::vector<std::string> out;
  for (auto w : split_space(s)) out.emplace_back(w);
  return out;
}

std::optional<ApiCallPhrase> typed_call(std::string_view message, const std::vector<std::string_view>& words,
                                        std::size_t address_index) {
  // An address that opens the message has no verb before it, so it is a pasted link and not a
  // request.
  if (address_index == 0) return std::nullopt;
  std::vector<std::string> before;
  for (std::size_t k = 0; k < address_index; ++k) {
    std::string w = clean_word(words[k]);
    if (!w.empty()) before.push_back(std::move(w));
  }
  static constexpr const char* kVerbs[] = {"request", "trigger", "fetch", "query", "check", "hit",
                                           "run",     "call",    "ping",  "curl",  "fire",  "send"};
  static constexpr const char* kAllowed[] = {
      "a",    "an",   "at",   "to",   "do",    "me",    "can",   "you",   "the",   "api",   "now",    "for",    "pls",
      "and",  "hit",  "run",  "get",  "put",   "make",  "show",  "what",  "says",  "call",  "ping",   "curl",   "fire",
      "send", "post", "could", "fetch", "query", "check", "patch", "please", "delete", "request", "trigger"};
  std::optional<ApiMethod> method;
  for (const auto& w : before) {
    if (w == "get") method = ApiMethod::Get;
    else if (w == "post") method = ApiMethod::Post;
    else if (w == "put") method = ApiMethod::Put;
    else if (w == "patch") method = ApiMethod::Patch;
    else if (w == "delete") method = ApiMethod::Delete;
    // The first method word wins: "post and delete" before the address gives POST.
    if (method) break;
  }
  // A verb that names no method, as in "ping" or "check", means GET; with neither a method nor a
  // verb this is no call.
  if (!method) {
    const bool verb = std::any_of(before.begin(), before.end(), [](const std::string& w) { return one_of(w, kVerbs); });
    if (!verb) return std::nullopt;
    method = ApiMethod::Get;
  }
  // One word outside the list rejects the whole message, so an ordinary sentence that happens to
  // hold a link is not sent as a call. A new verb in kVerbs needs its entry in kAllowed too.
  for (const auto& w : before)
    if (!one_of(w, kAllowed)) return std::nullopt;

  const std::string_view typed = words[address_index];
  std::string_view address = typed;
  while (!address.empty() && std::string_view(",.!)?").find(address.back()) != std::string_view::npos)
    address.remove_suffix(1);

  // Measured with the word as typed, so punctuation cut from the address does not turn up at the
  // start of the body.
  const std::size_t at = message.find(typed);
  std::string_view rest = base::trim_unicode(message.substr(at + typed.size()));

  ApiCall call;
  call.method = *method;
  call.url = std::string(address);
  std::string_view body_text = rest;
  // The forms without a leading blank are for a phrase that directly follows the address, as
  // `rest` is already trimmed. List order decides which phrase is taken, not the position in the
  // text.
  static constexpr const char* kKeyPhrases[] = {" with key ",  "with key ",    " using key ",
                                                "using key ",  " with my key ", "with my key "};
  for (const char* phrase : kKeyPhrases) {
    const std::size_t p = find_nocase(rest, phrase);
    if (p == std::string_view::npos) continue;
    std::string_view title = base::trim_unicode(rest.substr(p + std::string_view(phrase).size()));
    auto strip = [](char c) { return c == '"' || c == '\'' || c == '.' || c == '!'; };
    while (!title.empty() && strip(title.front())) title.remove_prefix(1);
    while (!title.empty() && strip(title.back())) title.remove_suffix(1);
    // The call carries the title of the vault item, not the secret. For the text "{} with key
    // Deploy key." the title is "Deploy key" and the body "{}".
    call.secret_vault_item = std::string(title);
    call.secret_header = "Authorization";
    call.secret_prefix = "Bearer ";
    body_text = base::trim_unicode(rest.substr(0, p));
    break;
  }
  // Text left over becomes the body for POST, PUT and PATCH. GET and DELETE take none, so anything
  // but a closing "please" shows that the message was a sentence and not a call.
  if (!body_text.empty()) {
    if (*method == ApiMethod::Post || *method == ApiMethod::Put || *method == ApiMethod::Patch) {
      call.body = std::string(body_text);
    } else if (clean_word(body_text) != "please") {
      return std::nullopt;
    }
  }
  return ApiCallPhrase{ApiCallPhrase::Typed{std::move(call)}};
}

std::optional<ApiCallPhrase> call_by_name(std::string_view message, const std::vector<std::string>& titles) {
  const std::vector<std::string> words = word_characters_only(message);
  std::size_t k = 0;
  static constexpr const char* kLeading[] = {"can", "you", "pls", "please", "could"};
  static constexpr const char* kVerbs[] = {"run", "hit", "call", "fire", "ping", "send", "trigger"};
  static constexpr const char* kMentions[] = {"api", "hook", "webhook", "endpoint"};
  while (k < words.size() && one_of(words[k], kLeading)) ++k;
  if (k >= words.size() || !one_of(words[k], kVerbs)) return std::nullopt;
  ++k;
  bool mentions = false;
  std::string name;
  for (std::size_t j = k; j < words.size(); ++j) {
    if (one_of(words[j], kMentions)) mentions = true;
    // A word such as "hook" sets `mentions` and still joins the name, while "api" is also a filler
    // and does not: "run the deploy hook" gives "deploy hook".
    if (!is_not_filler_word(words[j])) continue;
    if (!name.empty()) name += ' ';
    name += words[j];
  }
  if (name.size() < 2) return std::nullopt;
  std::vector<std::string> normalised;
  normalised.reserve(titles.size());
  for (const auto& t : titles) normalised.push_back(normalise_call_name(t));
  // Exact matches are tried over the whole list first; otherwise "deploy hook" could land on an
  // earlier "Deploy hook test".
  for (std::size_t i = 0; i < titles.size(); ++i)
    if (normalised[i] == name) return ApiCallPhrase{ApiCallPhrase::ByTitle{titles[i]}};
  // Then a part is enough, in either direction, and the first title in list order wins: "deploy"
  // finds "Deploy hook". The least lengths, counted in bytes, keep short scraps from matching, and
  // also a title that normalised to nothing, which would otherwise be found in every name.
  if (name.size() >= 3) {
    for (std::size_t i = 0; i < titles.size(); ++i) {
      const std::string& n = normalised[i];
      if (n.find(name) != std::string::npos || (n.size() >= 4 && name.find(n) != std::string::npos))
        return ApiCallPhrase{ApiCallPhrase::ByTitle{titles[i]}};
    }
  }
  // An unknown name is answered only when the message speaks of an API or a hook; "call mum"
  // yields nothing here.
  if (mentions) return ApiCallPhrase{ApiCallPhrase::Unmatched{name}};
  return std::nullopt;
}

}  // namespace

// "api" and "call" are fillers as well, so a title made of such words alone, like "Call API",
// normalises to nothing and cannot be matched.
bool is_not_filler_word(std::string_view word) {
  static constexpr const char* kFillers[] = {"a", "my", "the", "now", "off", "api", "call", "again", "please",
                                             "request"};
  return !one_of(word, kFillers);
}

// "The Deploy-Hook API" becomes "deploy hook": the hyphen turns into a blank and the fillers drop
// out.
std::string normalise_call_name(std::string_view text) {
  std::string out;
  for (const auto& w : word_characters_only(text)) {
    if (!is_not_filler_word(w)) continue;
    if (!out.empty()) out += ' ';
    out += w;
  }
  return out;
}

// The first word that starts with an address settles the path, and its index tells typed_call
// which words came before it.
std::optional<ApiCallPhrase> parse_api_call_phrase(std::string_view message, const std::vector<std::string>& titles) {
  const std::string_view trimmed = base::trim_unicode(message);
  const std::vector<std::string_view> words = split_space(trimmed);
  for (std::size_t i = 0; i < words.size(); ++i)
    if (starts_with_nocase(words[i], "https://") || starts_with_nocase(words[i], "http://"))
      return typed_call(trimmed, words, i);
  return call_by_name(trimmed, titles);
}

// Done to-dos are listed here too, unlike in callable_todo_titles.
std::vector<std::string> known_call_names(const std::vector<Todo>& todos) {
  std::vector<std::string> out;
  for (const auto& t : todos)
    if (t.api_call) out.push_back("\"" + t.title + "\"");
  return out;
}

std::vector<std::string> callable_todo_titles(const std::vector<Todo>& todos) {
  std::vector<std::string> out;
  for (const auto& t : todos)
    if (!t.done && t.api_call) out.push_back(t.title);
  return out;
}

// The name appears in its normalised form, lower-cased and without fillers, not as the user typed
// it.
std::string unmatched_call_line(std::string_view name, const std::vector<Todo>& todos) {
  const auto known = known_call_names(todos);
  std::string known_text;
  if (known.empty()) {
    known_text = "None of your tasks has one yet: in Tasks, the bolt on a task sets one up.";
  } else {
    known_text = "The ones I know: ";
    for (std::size_t i = 0; i < known.size(); ++i) {
      if (i > 0) known_text += ", ";
      known_text += known[i];
    }
    known_text += ".";
  }
  return "I don't have an API call called \"" + std::string(name) + "\". " + known_text +
         " Or type one out, like: GET https://api.example.com/status";
}

}  // namespace zeppik::web

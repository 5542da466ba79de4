/*
 * Recognises English speech with PocketSphinx and runs listening sessions on the output of a
 * capture tool. start_listening_from checks what is needed, spawns the tool and hands it to a
 * session, whose worker thread loads the model, reads the pipe and feeds the samples to a
 * SpeechDecoder. The decoder collects the text of ended utterances and adds a guess for the open
 * one. The worker publishes text under a mutex, where heard() copies it for the caller; stopping
 * is only a request, and the final text follows later.
 */
#include "platform/voice.h"

#include <fcntl.h>
#include <poll.h>
#include <pocketsphinx.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/process.h"

namespace zeppik {

namespace fs = std::filesystem;

// ---- the recogniser ----

struct SpeechDecoder::Impl {
  cmd_ln_t* config = nullptr;
  ps_decoder_t* ps = nullptr;
  std::string finished;  // the utterances ended so far
  bool in_utterance = false;
  // Whether the piece before was speech; the change from speech to silence is what ends an
  // utterance.
  bool was_in_speech = false;

  ~Impl() {
    if (ps) ps_free(ps);
    if (config) cmd_ln_free_r(config);
  }

  // Trims the spaces around the words and puts one between utterances: "hello" and " world " give
  // "hello world". A null or blank guess adds nothing.
  static void append(std::string& to, const char* words) {
    if (!words) return;
    std::string w(words);
    const auto b = w.find_first_not_of(' ');
    if (b == std::string::npos) return;
    w = w.substr(b, w.find_last_not_of(' ') - b + 1);
    if (!to.empty()) to += ' ';
    to += w;
  }

  void start() {
    // The flag is set only when the library accepts the start, so after a failure the next piece
    // tries again.
    if (!in_utterance && ps_start_utt(ps) == 0) in_utterance = true;
  }

  void end_utterance() {
    // Without this test, finish() after a pause would add the last utterance's words a second
    // time.
    if (!in_utterance) return;
    ps_end_utt(ps);
    in_utterance = false;
    int32 score = 0;
    append(finished, ps_get_hyp(ps, &score));
  }
};

SpeechDecoder::SpeechDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SpeechDecoder::~SpeechDecoder() = default;

Result<std::unique_ptr<SpeechDecoder>> SpeechDecoder::open(const fs::path& model) {
  const std::string hmm = (model / "en-us").string();
  const std::string lm = (model / "en-us.lm.bin").string();
  const std::string dict = (model / "cmudict-en-us.dict").string();
  std::error_code ec;
  // The error_code overloads turn a file system error into "not there" instead of an exception.
  if (!fs::is_directory(hmm, ec) || !fs::is_regular_file(lm, ec) || !fs::is_regular_file(dict, ec))
    return not_available("no speech model");
  auto impl = std::make_unique<Impl>();
  impl->config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-lm", lm.c_str(), "-dict", dict.c_str(),
                             "-logfn", "/dev/null", nullptr);
  if (!impl->config) return err("the recogniser's settings were refused");
  impl->ps = ps_init(impl->config);
  if (!impl->ps) return err("the speech model could not be loaded");
  impl->start();
  return std::unique_ptr<SpeechDecoder>(new SpeechDecoder(std::move(impl)));
}

void SpeechDecoder::feed(const int16_t* samples, std::size_t count) {
  Impl& d = *impl_;
  // Pieces of at most a tenth of a second, so that a pause inside one long piece still ends its utterance.
  constexpr std::size_t kPiece = 1600;
  // 4000 samples go in as 1600, 1600 and 800. Each pass first opens an utterance if the pass
  // before ended one.
  for (std::size_t at = 0; at < count; at += kPiece) {
    d.start();
    const std::size_t n = std::min(kPiece, count - at);
    ps_process_raw(d.ps, samples + at, n, FALSE, FALSE);
    const bool in_speech = ps_get_in_speech(d.ps) != 0;
    if (d.was_in_speech && !in_speech) d.end_utterance();
    d.was_in_speech = in_speech;
  }
}

std::string SpeechDecoder::text() {
  Impl& d = *impl_;
  std::string out = d.finished;
  // The guess for the open utterance goes into the copy only, as later sound may still change it;
  // finished is left alone.
  if (d.in_utterance && d.was_in_speech) {
    int32 score = 0;
    Impl::append(out, ps_get_hyp(d.ps, &score));
  }
  return out;
}

std::string SpeechDecoder::finish() {
  // Closes an utterance still open at the end of the sound, so its words are not lost; a second
  // call gives the same text.
  impl_->end_utterance();
  impl_->was_in_speech = false;
  return impl_->finished;
}

fs::path speech_model_folder() { return "/usr/share/pocketsphinx/model/en-us"; }

bool speech_language_is_english() {
  const char* value = nullptr;
  // The first variable that is set and not empty decides, in this order; an empty LC_ALL is passed
  // over.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) {
      value = v;
      break;
    }
  }
  if (!value) return true;
  const std::string lang(value);
  if (lang == "C" || lang == "POSIX" || lang.rfind("C.", 0) == 0) return true;
  // The third character is checked so that only the language "en" itself matches: "en_GB.UTF-8"
  // passes, "eng" does not.
  return lang.rfind("en", 0) == 0 && (lang.size() == 2 || lang[2] == '_' || lang[2] == '.' || lang[2] == '@');
}

std::vector<std::string> microphone_capture_command() {
  // Raw output has no header, so the bytes are samples from the first one on. 16000 samples of two
  // bytes make 32000 bytes a second, so a pipe of 1 MiB holds about 32 seconds.
  return {"arecord", "-q", "-t", "raw", "-f", "S16_LE", "-r", "16000", "-c", "1"};
}

// ---- a session over a capture tool ----

namespace {

class PipeListeningSession final : public ListeningSession {
 public:
  PipeListeningSession(ChildProcess capture, fs::path model)
      : worker_([this, c = std::move(capture), m = std::move(model)](std::stop_token stop) mutable {
          run(std::move(c), m, stop);
        }) {}

  ~PipeListeningSession() override {
    worker_.request_stop();
    if (worker_.joinable()) worker_.join();
  }

  HeardSpeech heard() override {
    std::lock_guard lock(mutex_);
    return heard_;
  }

  // Returns at once; the worker notices the request, recognises what is left and then sets done.
  void stop() override { worker_.request_stop(); }

 private:
  void publish(const std::string& text) {
    // A blank guess never wipes words heard before it.
    if (text.find_first_not_of(' ') == std::string::npos) return;
    std::lock_guard lock(mutex_);
    heard_.text = text;
  }

  void finish(const std::string& failure) {
    std::lock_guard lock(mutex_);
    heard_.done = true;
    // A failure is reported only when no words were heard, so recognised text is never
    // overshadowed by an error.
    if (heard_.text.empty()) heard_.failure = failure;
  }

  void run(ChildProcess capture, const fs::path& model, const std::stop_token& stop) {
    // Loaded on the worker so that the caller need not wait; the sound captured meanwhile stays in
    // the pipe.
    auto decoder = SpeechDecoder::open(model);
    if (!decoder) {
      capture.kill();
      finish("no recogniser");
      return;
    }
    const int fd = capture.output_fd();
    std::string carry;  // an odd byte left over between reads
    bool got_sound = false;
    auto last_guess = std::chrono::steady_clock::now();
    char buf[8192];
    bool stopping = false;
    for (;;) {
      if (!stopping && stop.stop_requested()) {
        // The microphone closes; what is still in the pipe is recognised before the final text.
        stopping = true;
        capture.kill();
      }
      pollfd p{fd, POLLIN, 0};
      // The 100 ms limit lets the loop notice a stop request while no sound comes. Once stopping,
      // the limit is 0, so the loop reads on until the pipe is empty or at its end.
      const int r = ::poll(&p, 1, stopping ? 0 : 100);
      if (r < 0 && errno == EINTR) continue;
      if (r == 0) {
        if (stopping) break;
        continue;
      }
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) break;  // the capture tool ended
      got_sound = true;
      carry.append(buf, static_cast<std::size_t>(n));
      // A read may end in the middle of a sample: 5 bytes give 2 samples, and the fifth byte waits
      // in carry for the next read.
      const std::size_t whole = carry.size() / 2;
      std::vector<int16_t> samples(whole);
      std::memcpy(samples.data(), carry.data(), whole * 2);
      carry.erase(0, whole * 2);
      (*decoder)->feed(samples.data(), samples.size());
      const auto now = std::chrono::steady_clock::now();
      // Guesses are published at most about four times a second, however small the reads are.
      if (now - last_guess >= std::chrono::milliseconds(250)) {
        last_guess = now;
        publish((*decoder)->text());
      }
    }
    std::string failure;
    // A session stopped before any sound came is not a failure, so it ends with an empty reason.
    if (!got_sound && !stopping) {
      // The capture tool gave up before any sound: say why, as far as its message tells.
      std::string message;
      if (capture.error_fd() >= 0) {
        pollfd p{capture.error_fd(), POLLIN, 0};
        // The message may come slightly after the output closes, so up to 200 ms are allowed for
        // it. Without one, the reason is "no microphone".
        if (::poll(&p, 1, 200) > 0) {
          const ssize_t n = ::read(capture.error_fd(), buf, sizeof buf);
          if (n > 0) message.assign(buf, static_cast<std::size_t>(n));
        }
      }
      failure = message.find("busy") != std::string::npos ? "microphone busy" : "no microphone";
    }
    capture.kill();
    // The final text goes out before done is set, so a caller that sees done also has the last
    // words.
    publish((*decoder)->finish());
    finish(failure);
  }

  std::mutex mutex_;
  HeardSpeech heard_;
  // Declared last because the thread starts in the constructor and uses the mutex and the result,
  // which must exist by then.
  std::jthread worker_;
};

}  // namespace

Result<ListeningSessionPtr> start_listening_from(const std::vector<std::string>& capture, const fs::path& model) {
  std::error_code ec;
  // The checks come before the spawn, so the microphone is not opened when the model, the tool or
  // the language rules listening out.
  if (!fs::is_regular_file(model / "en-us.lm.bin", ec)) return not_available("no speech model");
  if (capture.empty() || !find_program(capture[0])) return not_available("no capture tool");
  if (!speech_language_is_english()) return err(kVoiceNoLanguage);
  ChildProcess::SpawnOptions options;
  options.out = Stream::capture;
  options.err = Stream::capture;
  options.keep_output = true;
  auto child = ChildProcess::spawn(capture, options);
  if (!child) return not_available("the capture tool could not start: " + child.error());
  // Room for half a minute of sound while the recogniser loads.
  (void)::fcntl(child->output_fd(), F_SETPIPE_SZ, 1 << 20);
  // The session's constructor starts a thread, and std::jthread throws std::system_error when none
  // can be had; callers get that as an ordinary error.
  try {
    return ListeningSessionPtr(std::make_unique<PipeListeningSession>(std::move(*child), model));
  } catch (const std::system_error&) {
    return err("no thread for listening");
  }
}

}  // namespace zeppik

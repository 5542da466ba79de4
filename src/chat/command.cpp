#include "src/chat/command.h"

#include <new>
#include <type_traits>
#include <utility>

namespace zeppik::chat {

BoxedCommand::BoxedCommand() : p_(std::make_unique<Command>()) {}
BoxedCommand::BoxedCommand(Command c) : p_(std::make_unique<Command>(std::move(c))) {}
BoxedCommand::BoxedCommand(const BoxedCommand& o) : p_(std::make_unique<Command>(o.p_ ? *o.p_ : Command{})) {}
BoxedCommand& BoxedCommand::operator=(const BoxedCommand& o) {
  if (this != &o) p_ = std::make_unique<Command>(o.p_ ? *o.p_ : Command{});
  return *this;
}
BoxedCommand::~BoxedCommand() = default;
bool operator==(const BoxedCommand& a, const BoxedCommand& b) {
  if (!a.p_ || !b.p_) return a.p_ == b.p_;
  return *a.p_ == *b.p_;
}

// The arms' payloads move without throwing, so a moved command does too (vectors of commands move, not copy).
#define ZEPPIK_COMMAND_MOVES_SAFELY(Name)                                 \
  static_assert(std::is_nothrow_move_constructible_v<cmd::Name>, #Name); \
  static_assert(std::is_nothrow_destructible_v<cmd::Name>, #Name);
ZEPPIK_COMMAND_ARMS(ZEPPIK_COMMAND_MOVES_SAFELY, ZEPPIK_COMMAND_MOVES_SAFELY)
#undef ZEPPIK_COMMAND_MOVES_SAFELY

Command::Command() : arm_(CommandArm::Run) { new (&payload_.Run) cmd::Run(); }
#define ZEPPIK_COMMAND_FROM_ARM(Name) \
  Command::Command(cmd::Name a) : arm_(CommandArm::Name) { new (&payload_.Name) cmd::Name(std::move(a)); }
ZEPPIK_COMMAND_ARMS(ZEPPIK_COMMAND_FROM_ARM, ZEPPIK_COMMAND_FROM_ARM)
#undef ZEPPIK_COMMAND_FROM_ARM

// Builds this command's payload as a copy of (or moved from) o's; the payload place is empty before.
void Command::construct_from(const Command& o) {
  switch (o.arm_) {
#define ZEPPIK_COMMAND_COPY_ARM(Name) \
  case CommandArm::Name: new (&payload_.Name) cmd::Name(o.payload_.Name); break;
    ZEPPIK_COMMAND_ARMS(ZEPPIK_COMMAND_COPY_ARM, ZEPPIK_COMMAND_COPY_ARM)
#undef ZEPPIK_COMMAND_COPY_ARM
  }
  arm_ = o.arm_;
}
void Command::construct_from(Command&& o) noexcept {
  switch (o.arm_) {
#define ZEPPIK_COMMAND_MOVE_ARM(Name) \
  case CommandArm::Name: new (&payload_.Name) cmd::Name(std::move(o.payload_.Name)); break;
    ZEPPIK_COMMAND_ARMS(ZEPPIK_COMMAND_MOVE_ARM, ZEPPIK_COMMAND_MOVE_ARM)
#undef ZEPPIK_COMMAND_MOVE_ARM
  }
  arm_ = o.arm_;
}
// Ends the payload's life; the place is empty after, until a construct_from.
void Command::destroy() noexcept {
  switch (arm_) {
#define ZEPPIK_COMMAND_DESTROY_ARM(Name) \
  case CommandArm::Name: payload_.Name.~Name(); break;
    ZEPPIK_COMMAND_ARMS(ZEPPIK_COMMAND_DESTROY_ARM, ZEPPIK_COMMAND_DESTROY_ARM)
#undef ZEPPIK_COMMAND_DESTROY_ARM
  }
}

Command::Command(const Command& o) : arm_(o.arm_) { construct_from(o); }
Command::Command(Command&& o) noexcept : arm_(o.arm_) { construct_from(std::move(o)); }
// A copy that throws leaves this command as it was: the copy is made aside first, then moved in.
Command& Command::operator=(const Command& o) {
  if (this != &o) {
    Command copy(o);
    *this = std::move(copy);
  }
  return *this;
}
Command& Command::operator=(Command&& o) noexcept {
  if (this != &o) {
    destroy();
    construct_from(std::move(o));
  }
  return *this;
}
Command::~Command() { destroy(); }

bool operator==(const Command& a, const Command& b) {
  if (a.arm_ != b.arm_) return false;
  switch (a.arm_) {
#define ZEPPIK_COMMAND_COMPARE_ARM(Name) \
  case CommandArm::Name: return a.payload_.Name == b.payload_.Name;
    ZEPPIK_COMMAND_ARMS(ZEPPIK_COMMAND_COMPARE_ARM, ZEPPIK_COMMAND_COMPARE_ARM)
#undef ZEPPIK_COMMAND_COMPARE_ARM
  }
  return false;
}

Command clone_command(const Command& c) { return c; }

namespace {
#define ZEPPIK_COMMAND_ARM_NAME(Name) #Name,
constexpr std::string_view kNames[] = {ZEPPIK_COMMAND_ARMS(ZEPPIK_COMMAND_ARM_NAME, ZEPPIK_COMMAND_ARM_NAME)};
#undef ZEPPIK_COMMAND_ARM_NAME
static_assert(std::size(kNames) == kCommandArmCount);
}  // namespace

std::string_view command_name(const Command& c) { return kNames[c.number()]; }

}  // namespace zeppik::chat

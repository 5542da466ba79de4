#include "src/chat/command.h"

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
static_assert(std::is_nothrow_move_constructible_v<CommandArms>);
static_assert(std::is_nothrow_move_assignable_v<CommandArms>);

Command::Command() = default;
#define ZEPPIK_COMMAND_FROM_ARM(Name) \
  Command::Command(cmd::Name a) : arm(std::in_place_type<cmd::Name>, std::move(a)) {}
ZEPPIK_COMMAND_ARMS(ZEPPIK_COMMAND_FROM_ARM, ZEPPIK_COMMAND_FROM_ARM)
#undef ZEPPIK_COMMAND_FROM_ARM
Command::Command(const Command& o) = default;
Command::Command(Command&& o) noexcept = default;
Command& Command::operator=(const Command& o) = default;
Command& Command::operator=(Command&& o) noexcept = default;
Command::~Command() = default;
bool operator==(const Command& a, const Command& b) { return a.arm == b.arm; }

Command clone_command(const Command& c) { return c; }

namespace {
#define ZEPPIK_COMMAND_ARM_NAME(Name) #Name,
constexpr std::string_view kNames[] = {ZEPPIK_COMMAND_ARMS(ZEPPIK_COMMAND_ARM_NAME, ZEPPIK_COMMAND_ARM_NAME)};
#undef ZEPPIK_COMMAND_ARM_NAME
static_assert(std::size(kNames) == 101);
}  // namespace

std::string_view command_name(const Command& c) { return kNames[c.arm.index()]; }

}  // namespace zeppik::chat

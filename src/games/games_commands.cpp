#include "src/games/games_commands.h"

namespace zeppik::games {


}  // namespace zeppik::games

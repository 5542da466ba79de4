#pragma once
// The season's weather, started by the start-of-day check of the interface pass.

namespace zeppik::weather {

// Starts the seasonal effect of the weather catalogue (its index, as pick_seasonal_weather names it) for 90
// seconds with its start line. The weather engine fills this in; until then nothing starts.
inline void start_season_effect(int /*effect_index*/) {}

}  // namespace zeppik::weather

#include "core/rumble.h"

#include "core/game_session.h"
#include "platform/media.h"

namespace {

struct RumbleRow {
    int strength;   // percent of the motors' full strength
    int ms;
};
constexpr RumbleRow kRumbles[RUMBLE_EVENT_COUNT] = {
    {60, 150},    // ship hit: a short knock
    {100, 900},   // boss down: the long shake of its explosion
};

}  // namespace

void rumble_for(int event) {
    if (event < 0 || event >= RUMBLE_EVENT_COUNT || game.play_mode == PLAY_REPLAY) return;
    rumble_pads(kRumbles[event].strength, kRumbles[event].ms);
}

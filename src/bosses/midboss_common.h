// What every mid-boss shares: station keeping beside the ship, the conversion
// to the second form and the second form's death that leaves the escape craft.
#pragma once
#include <cstdint>

#include "core/game_object.h"

namespace mid {

enum MidPhase : int32_t { ARRIVE = 0, STATION = 1, BRAKE = 2, FLY_OFF = 3 };

constexpr int32_t kHoldScript = 20;        // script_hold written on every call
constexpr int32_t kStationFrames = 1280;   // then the form gives up and leaves
constexpr uint32_t kSecondFormType = 6;
constexpr uint32_t kEscapeCraftType = 12;
constexpr int32_t kSecondFormSpeed = 60;

// One step along a heading: velocity from speed, then the position.
void move_along(GameObject* b, int32_t heading);
// True on frames where the (new) ticks are a multiple of the scaled period.
inline bool on_period(const GameObject* b, int32_t period) { return b->ticks % period == 0; }
void explode(int32_t x, int32_t y, int32_t size, uint32_t kind, int32_t sparks);
void shoot(int32_t angle, int32_t speed, int32_t x, int32_t y, uint32_t type);
void set_layer(GameObject* b, int i, int32_t kind, int32_t frame, int32_t angle, int32_t dx_px, int32_t dy_px);
// The heading snap of a conversion: a form heading back left turns straight up or down.
int32_t snap_heading(int32_t h);
// What every conversion does after the stage's own changes; the call then ends.
void become_second_form(GameObject* b);

// ---- Station keeping --------------------------------------------------------------------

// Where a form keeps station and how it leaves.
struct StationRow {
    int32_t offset_x;            // pixels right of the ship
    int32_t tx_min, tx_max;      // target x limits, pixels
    int32_t ty_limit;            // target y within ± this, pixels
    int32_t speed_divisor;       // wanted speed = distance / divisor + add
    int32_t speed_add;
    int32_t turn;                // heading step toward the target
    int32_t leave_heading;
    int32_t leave_turn;          // 0: the heading is set to leave_heading; else it turns this far
    int32_t fly_off_cap;
    bool second_form;            // second forms leave only from station, never while arriving
};

// Phase 1 of the common kind: chase a point beside the ship, speed by its distance, adjusted
// on ticks that are multiples of `every`. mirror_y flips the ship's height.
void steer_to_station(GameObject* b, const StationRow& r, bool mirror_y, int32_t every = 2);

using SteerFn = void (*)(GameObject* b, const StationRow& r);

// The phase step: arrive, keep station (steer), brake and turn away, fly off. Returns true on
// the frame it turns away.
bool station_phases(GameObject* b, int32_t* heading, const StationRow& r, SteerFn steer);
// Gives up after `frames` ticks: first forms from arrival or station, second forms from station.
void station_leave(GameObject* b, const StationRow& r, int32_t frames);
// Arrive, keep station, give up, brake and fly off; then the move, the clamp and the tick.
// `heading` is the field the form moves along (angle2, or angle for the rammer).
void keep_station(GameObject* b, int32_t* heading, const StationRow& r, SteerFn steer);

// Death of a second form: burning for two frames, then the crew escapes.
void second_form_dies(GameObject* b);

}  // namespace mid

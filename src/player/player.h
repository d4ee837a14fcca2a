// The player's ship, its partners and pods, its firing and its shot table.
#pragma once
#include <cstdint>
#include "core/game_object.h"

void reset_player_for_play();         // the play-start values of the ship and partners
void reset_player_for_stage();        // ship placed at the stage start, charge and firing cleared, shots emptied
// The ship's part of a stage frame before the scroll: its timers, this frame's input byte, the
// steering. True when the ship flies on (not in the stage title, not while it dies): the stage
// then scrolls and runs its script, and after that the ship fires (fire_player).
bool steer_player();
void fire_player();                   // the frame's fire and special, then the rank's rise
void damage_player(int32_t amount, GameObject* player, ObjectList* effects);
void cycle_stock(int32_t mode);
void update_pods();
void run_firing();                    // reads this frame's input byte, game.input
void update_ship_aura();              // the proximity to enemy shots and the aura, after the updates
void draw_player();                   // the ship, its partner, the charge glow, the aura
// The first stage's hint under the ship (charge, and the special once a partner is docked),
// over the ship's shots.
void draw_ship_instruction();
void draw_pods();

// Charge rules per partner kind (0 none .. 4 drill); the status display reads them too.
int32_t charge_needed(int32_t partner);
int32_t release_frames(int32_t partner);
int32_t special_frames(int32_t partner);

// ---- shot table ----------------------------------------------------------------------------
// The ship's and its partner's shots live in a fixed table of rows, stored field by field.
// Each firing stream owns its rows, so no weapon can have more shots alive than it has rows.
constexpr int kShotRows = 116;
enum ShotState : int32_t {
    SHOT_FREE = 0, SHOT_FIRED = 1, SHOT_FLYING = 2, SHOT_BURSTING = 3, SHOT_BLAST = 4,
    SHOT_SPENT = 5, SHOT_AREA = 6
};
struct ShotTable {
    int32_t x[kShotRows], y[kShotRows];              // sub-pixels
    int32_t vx[kShotRows], vy[kShotRows];
    int32_t anchor_x[kShotRows], anchor_y[kShotRows]; // for shots that travel with the ship
    int32_t half_w[kShotRows], half_h[kShotRows];     // pixels
    int32_t state[kShotRows];
    int32_t age[kShotRows];
    int32_t damage[kShotRows];
    int32_t type[kShotRows];
    int32_t angle[kShotRows];
    int32_t flash_tick[kShotRows];
    int32_t frame[kShotRows];
    int32_t speed[kShotRows];
    int32_t fire_x[kShotRows], fire_y[kShotRows];     // the ship's position when fired
    int32_t scale[kShotRows];                         // drawing scale x 10, size of area shots
    int32_t heading[kShotRows];
    int32_t power[kShotRows];
};
extern ShotTable shot_table;

// Takes a free row for a new shot; false (and nothing changes) when the row is busy.
bool fire_shot(int row, int32_t type, int32_t angle, int32_t x, int32_t y);
void clear_shots();
void update_shots();
void settle_new_shots();              // after the updates: new shots leave their launch picture
void draw_shots_under_ship();         // rows 0..11
void draw_shots_over_ship();          // rows 12..115, the drill effects, then the blast areas
// Feeds a state checksum with the shot table.
uint32_t shot_table_checksum(uint32_t h);

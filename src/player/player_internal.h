// Shared between the ship, the pods, the firing and the shot table; not for other areas.
#pragma once
#include <cstdint>

constexpr int32_t kShipHp = 90;
constexpr int32_t kPartnerHp = 36;
constexpr int32_t kTitleFrames = 150;      // the ship idles while the stage title shows

// Ship work words.
enum ShipWork : int { CHARGE = 0, CHARGE_FLASH = 1, RELEASE = 2, PROXIMITY = 4 };

// Drawn after rows 12..115 of the shot table.
void draw_drill_effects();
// Screen pixel of a ship-relative drawing position.
int32_t ship_screen_x();
int32_t ship_screen_y();

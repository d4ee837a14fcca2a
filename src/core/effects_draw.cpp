// Drawing the explosion effects: additive, so overlapping blasts glow.
#include "core/effect_rows.h"
#include "core/fixed_math.h"
#include "core/images.h"
#include "core/spawn.h"
#include "platform/media.h"

namespace {

// A puff left behind by a flying spark (or a hit spark) is drawn at half size, so the trails
// read as smoke behind the sparks rather than as a string of full blasts. Such puffs are the
// only records of these types made facing 512; main blasts face 256.
bool is_trail_puff(const GameObject* e) {
    const uint32_t t = e->type;
    return e->angle == 512 && e->speed == 0 && (t == 0 || t == 1 || t == 9 || t == 10);
}

}  // namespace

void draw_effects() {
    set_blend_mode(BLEND_ADD, 255);   // explosions glow over whatever lies beneath
    for (const GameObject* e = effect_list.head; e; e = e->next) {
        if (e->state != STATE_ACTIVE) continue;
        const EffectRow& row = effect_row(e->type);
        const int count = frame_table_size(row.table);
        if (count <= 0) continue;
        const int handle = frame(row.table, e->anim_frame % count);
        const int w = image_width(handle);
        if (w <= 0) continue;
        const int sx = screen_x(e->x), sy = screen_y(e->y);
        const int half = is_trail_puff(e) ? row.half_size / 2 : row.half_size;
        if (half > 0 && w == 2 * half) {
            draw_image(sx - half, sy - half, handle);
        } else {
            // Cells of another size are scaled to the effect's size; sparks keep their own.
            const double scale = half > 0 ? 2.0 * half / w : 1.0;
            draw_image_rotated(sx, sy, scale, 0.0, handle);
        }
    }
    set_blend_mode(BLEND_OPAQUE, 255);
}

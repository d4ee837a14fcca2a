// Drawing the explosion effects: additive, so overlapping blasts glow.
#include "core/effect_rows.h"
#include "core/fixed_math.h"
#include "core/images.h"
#include "core/spawn.h"
#include "platform/media.h"

void draw_effects() {
    set_blend_mode(BLEND_ADD, 255);   // explosions glow over whatever lies beneath
    for (const GameObject* e = effect_list.head; e; e = e->next) {
        if (e->state != STATE_ACTIVE) continue;
        const EffectRow& row = effect_row(e->type);
        int count = frame_table_size(row.table);
        if (count <= 0) continue;
        int handle = frame(row.table, e->anim_frame % count);
        int sx = screen_x(e->x), sy = screen_y(e->y);
        int w = image_width(handle);
        if (row.half_size > 0 && w == 2 * row.half_size) {
            draw_image(sx - row.half_size, sy - row.half_size, handle);
        } else if (w > 0) {
            // Cells of another size are scaled to the effect's size; sparks keep their own.
            double scale = row.half_size > 0 ? 2.0 * row.half_size / w : 1.0;
            draw_image_rotated(sx, sy, scale, 0.0, handle);
        }
    }
    set_blend_mode(BLEND_OPAQUE, 255);
}


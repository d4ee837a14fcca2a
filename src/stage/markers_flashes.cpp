// Decorations that touch nothing: the talking portraits and signs (markers), and the sparkles
// and rings (flashes).
#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/game_object.h"
#include "core/images.h"
#include "platform/media.h"
#include "stage/stage.h"

namespace {

constexpr int32_t kMarkerLife = 150;
constexpr int32_t kSignLife = 60;
enum FlashType : uint32_t { FLASH_SPARKLE = 1, FLASH_RING = 2 };

// A talking portrait rests for 11 of every 16 frames and moves its mouth (frames 1, 2) between.
void talk(Marker* m) {
    if (m->ticks % 16 <= 10) {
        m->frame = 0;
    } else if (m->ticks % 3 == 0) {
        m->frame += 1;
        if (m->frame > 2) m->frame = 1;
    }
}

// Returns the frames the marker stays on screen.
int32_t update_marker(Marker* m) {
    m->ticks = (m->ticks + 1) % 65535;
    switch (m->type) {
        case 1:
        case 2:
            m->draw_dx = 30, m->draw_dy = 32, m->frame = 0;
            return kMarkerLife;
        case 3:
            m->draw_dx = 30, m->draw_dy = 32;
            talk(m);
            return kMarkerLife;
        case 4:
            m->draw_dx = 72, m->draw_dy = 32, m->frame = 0;
            return kMarkerLife;
        case 9:
        case 10:   // the warning sign blinks by swapping its two images
            m->draw_dx = 57, m->draw_dy = 17, m->frame = 0;
            if (m->ticks % 2 == 0 && m->ticks <= kSignLife) m->type = m->type == 9 ? 10 : 9;
            return kSignLife;
        default:
            m->draw_dx = 0, m->draw_dy = 0, m->frame = 0;
            if (game.stage == 4 && m->type == 7 && m->ticks > 70) m->frame = 1;
            return kMarkerLife;
    }
}

// Whatever angle it was spawned with, a sparkle drifts left five pixels a frame.
void sparkle(GameObject* f) {
    if (f->state == STATE_NEW) {
        f->vx = f->vy = f->aux_x = f->aux_y = 0;
        f->angle = 512;
        f->box1_dx = f->box1_dy = 11;
        for (int i = 0; i < 6; ++i) f->work[i] = 0;
        f->speed = 40;
        f->anim_frame = 0;
        f->state = STATE_ACTIVE;
    }
    if (f->state != STATE_ACTIVE) return;
    f->vx = f->speed * cos_table[f->angle];
    f->vy = f->speed * sin_table[f->angle];
    f->x += f->vx;
    f->y += f->vy;
    f->ticks = (f->ticks + 1) % 255;
    if (f->ticks % 4 == 0) f->anim_frame += 1;
    if (f->anim_frame > 7) f->state = STATE_DEAD;
}

// The ring grows to its full size over 40 frames and fades through three frames at the end.
void ring(GameObject* f) {
    f->ticks = (f->ticks + 1) % 255;
    const int32_t t = f->ticks;
    f->anim_frame = t >= 46 ? 3 : t >= 41 ? 2 : t >= 36 ? 1 : 0;
    if (t > 50) f->state = STATE_DEAD;
    if (f->work[0] < 40) f->work[0] += 1;
    f->box1_hw = f->box1_hh = f->work[0] * 45 / 10;
}

}  // namespace

void update_markers() {
    for (Marker* m = marker_list.head; m;) {
        const int32_t life = update_marker(m);
        if (m->ticks > life) {
            Marker* succ = unlink_node(&marker_list, m);
            delete m;
            m = succ;
        } else {
            m = m->next;
        }
    }
}

void update_flashes() {
    walk_list(&flash_list, [](GameObject* f) {
        switch (f->type) {
            case FLASH_SPARKLE: sparkle(f); break;
            case FLASH_RING: ring(f); break;
            default: f->state = STATE_DEAD; break;   // no other kind exists
        }
    });
}

namespace {

// A sign (the types after the portraits) put up near an edge is drawn inside the screen, so it
// is read whole; where it stands in the play does not change.
constexpr uint32_t kFirstSignType = 5;

int inside(int at, int size, int screen) {
    if (size <= 0 || size >= screen) return at;
    return at < 0 ? 0 : at + size > screen ? screen - size : at;
}

}  // namespace

void draw_markers() {
    set_blend_mode(BLEND_OPAQUE, 0);
    for (const Marker* m = marker_list.head; m; m = m->next) {
        const int handle = frame(FT_MARKER, static_cast<int>(m->type) * 4 + m->frame);
        int x = screen_x(m->x) - m->draw_dx;
        int y = screen_y(m->y) - m->draw_dy;
        if (m->type >= kFirstSignType && handle > 0) {
            x = inside(x, image_width(handle), 640);
            y = inside(y, image_height(handle), 480);
        }
        draw_image(x, y, handle);
    }
}

void draw_flashes() {
    for (const GameObject* f = flash_list.head; f; f = f->next) {
        if (f->type == FLASH_SPARKLE) {
            set_blend_mode(BLEND_OPAQUE, 0);
            draw_image(screen_x(f->x) - f->box1_dx, screen_y(f->y) - f->box1_dy, frame(FT_FLASH, f->anim_frame));
        } else if (f->type == FLASH_RING && f->ticks % 2 == 0) {
            set_blend_mode(BLEND_ADD, 200);
            draw_image_rotated(screen_x(f->x), screen_y(f->y), f->work[0] / 10.0, 0.0, frame(FT_BAKU5, f->anim_frame));
        }
    }
    set_blend_mode(BLEND_OPAQUE, 0);
}

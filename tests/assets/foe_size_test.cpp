// The large foes as drawn against the boxes they hit with: a ship drawn at a fraction of its box
// hurts the player with empty air, and a turret or plate whose anchor lies off the painted hull
// floats beside it. Each case sets the foe up with the game's own code, then looks at the baked
// cell the game draws for it.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../bosses/boss_fixture.h"
#include "core/sheet_layout.h"
#include "enemies/enemy_common.h"

namespace {

struct Sprite {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    bool solid(int x, int y) const {
        return x >= 0 && y >= 0 && x < w && y < h && rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] > 16;
    }
};

// The cell of entry `entry` of a table on a stage's sheets, cut out of the decoded sheet.
bool stage_cell(int stage, FrameTable table, int entry, Sprite* out) {
    for (int i = 0; i < kSheetCount; ++i) {
        const SheetLayout& s = kSheets[i];
        if (s.group != SHEET_STAGE || !(s.stage_mask & (1 << stage)) || s.format != FORMAT_PNG) continue;
        for (int r = 0; r < s.rule_count; ++r) {
            const CellRule& rule = s.rules[r];
            if (rule.table != table || entry < rule.first || entry >= rule.first + rule.count) continue;
            const int k = entry - rule.first, per_row = rule.per_row > 0 ? rule.per_row : rule.count;
            const int cx = rule.x0 + (k % per_row) * rule.step_x, cy = rule.y0 + (k / per_row) * rule.step_y;
            const std::string path = std::string(ZENTRIGON_DATA_DIR) + "/" + (s.file + 5);  // past "data/"
            png_image img;
            std::memset(&img, 0, sizeof img);
            img.version = PNG_IMAGE_VERSION;
            if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
            img.format = PNG_FORMAT_RGBA;
            std::vector<unsigned char> sheet(PNG_IMAGE_SIZE(img));
            if (!png_image_finish_read(&img, nullptr, sheet.data(), 0, nullptr)) return false;
            out->w = rule.w;
            out->h = rule.h;
            out->rgba.resize(static_cast<size_t>(rule.w) * rule.h * 4);
            for (int y = 0; y < rule.h; ++y)
                std::memcpy(&out->rgba[static_cast<size_t>(y) * rule.w * 4],
                            &sheet[(static_cast<size_t>(cy + y) * img.width + cx) * 4], static_cast<size_t>(rule.w) * 4);
            return true;
        }
    }
    return false;
}

struct Box {
    int x0, x1, y0, y1;  // pixels from the foe's centre
};

// The span of the foe's hit boxes (both, when it has two).
Box hit_span(const GameObject* b) {
    Box s{b->box1_dx - b->box1_hw, b->box1_dx + b->box1_hw, b->box1_dy - b->box1_hh, b->box1_dy + b->box1_hh};
    if (b->box2_hw > 0) {
        s.x0 = std::min(s.x0, b->box2_dx - b->box2_hw);
        s.x1 = std::max(s.x1, b->box2_dx + b->box2_hw);
        s.y0 = std::min(s.y0, b->box2_dy - b->box2_hh);
        s.y1 = std::max(s.y1, b->box2_dy + b->box2_hh);
    }
    return s;
}

// A sprite drawn centred on the foe at `size`: screen offsets to cell pixels.
struct Drawn {
    const Sprite& cell;
    double size;
    bool solid_at(double dx, double dy) const {
        return cell.solid(static_cast<int>(cell.w / 2.0 + dx / size), static_cast<int>(cell.h / 2.0 + dy / size));
    }
    bool solid_near(double dx, double dy, double radius) const {
        for (double oy = -radius; oy <= radius; oy += 1)
            for (double ox = -radius; ox <= radius; ox += 1)
                if (solid_at(dx + ox, dy + oy)) return true;
        return false;
    }
};

// The share of the box's columns the painted hull reaches into.
double width_covered(const Drawn& d, const Box& box) {
    int covered = 0;
    for (int x = box.x0; x < box.x1; ++x) {
        bool any = false;
        for (int y = box.y0; y < box.y1 && !any; ++y) any = d.solid_at(x, y);
        covered += any;
    }
    return box.x1 > box.x0 ? static_cast<double>(covered) / (box.x1 - box.x0) : 1.0;
}

// ZENTRIGON_FOE_PICTURES=DIR: each case's cell as drawn on the screen, with its hit-box span
// outlined in green, for looking at.
void save_with_box(const char* name, const Drawn& d, const Box& box) {
    const char* dir = std::getenv("ZENTRIGON_FOE_PICTURES");
    if (!dir) return;
    const int pad = 8;
    // big enough for the drawn cell and the box, whichever reaches further from the centre
    const int half_w = std::max({static_cast<int>(d.cell.w * d.size / 2), -box.x0, box.x1});
    const int half_h = std::max({static_cast<int>(d.cell.h * d.size / 2), -box.y0, box.y1});
    const int w = 2 * (half_w + pad), h = 2 * (half_h + pad);
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            const double dx = x - w / 2.0, dy = y - h / 2.0;
            const int cx = static_cast<int>(d.cell.w / 2.0 + dx / d.size), cy = static_cast<int>(d.cell.h / 2.0 + dy / d.size);
            const unsigned char grey[4] = {40, 44, 52, 255};
            std::memcpy(p, grey, 4);
            if (cx >= 0 && cy >= 0 && cx < d.cell.w && cy < d.cell.h) {
                const unsigned char* s = &d.cell.rgba[(static_cast<size_t>(cy) * d.cell.w + cx) * 4];
                for (int k = 0; k < 3; ++k) p[k] = static_cast<unsigned char>((s[k] * s[3] + p[k] * (255 - s[3])) / 255);
            }
            const bool edge_x = (dx >= box.x0 - 1 && dx < box.x0 + 1) || (dx >= box.x1 - 1 && dx < box.x1 + 1);
            const bool edge_y = (dy >= box.y0 - 1 && dy < box.y0 + 1) || (dy >= box.y1 - 1 && dy < box.y1 + 1);
            if ((edge_x && dy >= box.y0 && dy <= box.y1) || (edge_y && dx >= box.x0 && dx <= box.x1)) {
                p[0] = 60, p[1] = 255, p[2] = 90;
            }
        }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(w);
    img.height = static_cast<png_uint_32>(h);
    img.format = PNG_FORMAT_RGBA;
    std::string file = std::string(dir) + "/" + name + ".png";
    std::replace(file.begin() + static_cast<long>(std::strlen(dir)) + 1, file.end(), ' ', '_');
    png_image_write_to_file(&img, file.c_str(), 0, rgba.data(), 0, nullptr);
}

}  // namespace

using FoeSize = BossTest;

TEST_F(FoeSize, LargeShipsAreDrawnAtTheSizeTheyHitWithAndCarryTheirParts) {
    if (!std::filesystem::is_directory(ZENTRIGON_DATA_DIR)) GTEST_SKIP() << "no baked data in " << ZENTRIGON_DATA_DIR;
    struct Case {
        const char* name;
        int32_t stage;
        uint32_t type;
    };
    const Case cases[] = {
        {"stage-1 carrier", 1, 3},  {"stage-2 barge", 2, 10},   {"stage-3 gunboat", 3, 8},
        {"stage-3 hatch ship", 3, 9}, {"stage-4 tanker", 4, 13}, {"stage-4 cruiser", 4, 17},
        {"stage-5 tanker", 5, 13},  // (the spreader has no box: it never hits)
        {"weaver, stage 1", 1, 4}, {"weaver, stage 4", 4, 4},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.name);
        game.stage = c.stage;
        GameObject* b = add(&boss_list, c.type, 0, 0, 512);
        run_boss_behaviour(b, c.stage);  // the set-up step writes the boxes, scale and parts
        Sprite cell;
        ASSERT_TRUE(stage_cell(c.stage, FT_BOSS, static_cast<int>(c.type) * 16 + b->anim_frame, &cell));
        const Drawn drawn{cell, b->scale >= 98 ? 1.0 : b->scale / 100.0};
        const Box box = hit_span(b);
        save_with_box(c.name, drawn, box);
        EXPECT_GE(width_covered(drawn, box), 0.8)
            << "box " << box.x0 << ".." << box.x1 << " x " << box.y0 << ".." << box.y1 << ", cell " << cell.w << " x "
            << cell.h << " drawn at " << drawn.size;
        // parts and tethered turrets keep their offset from the ship in their velocity
        for (ObjectList* list : {&boss_part_list, &boss_list})
            for (GameObject* p = list->head; p; p = p->next) {
                if (p->parent != b) continue;
                EXPECT_TRUE(drawn.solid_near(p->vx, p->vy, 3))
                    << "part type " << p->type << " anchored at (" << p->vx << ", " << p->vy << ") off the hull";
            }
        TearDown();
    }
}

// Every enemy of every stage that flies facing the player, as its first update sets it up: its
// body reaches across most of its hit box.
TEST_F(FoeSize, EnemiesAreDrawnAtTheSizeTheyHitWith) {
    if (!std::filesystem::is_directory(ZENTRIGON_DATA_DIR)) GTEST_SKIP() << "no baked data in " << ZENTRIGON_DATA_DIR;
    int checked = 0;
    for (int32_t stage = 1; stage <= 6; ++stage)
        for (uint32_t type = 1; type <= 33; ++type) {
            if (!enemy_has_behaviour(type, stage)) continue;
            SetUp();
            SCOPED_TRACE("stage " + std::to_string(stage) + " enemy type " + std::to_string(type));
            game.stage = stage;
            GameObject* e = add(&enemy_list, type, 0, 0, 512);
            update_enemies();
            if (enemy_list.head != e) {  // gone at once (freed by the list): nothing to draw
                TearDown();
                continue;
            }
            // turned, hidden or harmless bodies are drawn some other way, and a body that starts
            // small grows as it flies
            if (e->state != STATE_ACTIVE || e->angle != 512 || e->scale < 50 || e->box1_hw <= 0 || e->anim_frame < 0 ||
                e->anim_frame >= 16) {
                TearDown();
                continue;
            }
            Sprite cell;
            ASSERT_TRUE(stage_cell(stage, FT_ENEMY, static_cast<int>(type) * 16 + e->anim_frame, &cell));
            const Drawn drawn{cell, (e->scale == 99 ? 100 : e->scale) / 100.0};
            const Box box = hit_span(e);
            ++checked;
            EXPECT_GE(width_covered(drawn, box), 0.8)
                << "box " << box.x0 << ".." << box.x1 << " x " << box.y0 << ".." << box.y1 << ", cell " << cell.w
                << " x " << cell.h << " drawn at " << drawn.size;
            TearDown();
        }
    EXPECT_GE(checked, 40) << "most enemies fly facing the player when they are set up";
}

// zentrigon-bake <data_dir>: paints every sheet of the layout table into data_dir under its
// game file name (PNG or JPEG content, whatever the .dat name says), then bakes the sound.
#include <cairo.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// jpeglib needs size_t and FILE declared first
#include <jpeglib.h>

#include "audio.h"
#include "paint.h"
#include "parallel.h"

namespace {

bool write_jpeg(cairo_surface_t* s, const std::string& path) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 88, TRUE);
    // A restart marker after every row of blocks lets the install check count the picture
    // data whole without decoding it.
    cinfo.restart_in_rows = 1;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        // cairo's ARGB32 is premultiplied, native-endian 0xAARRGGBB: composited on black
        const uint32_t* px = reinterpret_cast<const uint32_t*>(data + cinfo.next_scanline * stride);
        for (int x = 0; x < w; ++x) {
            row[x * 3 + 0] = (px[x] >> 16) & 0xff;
            row[x * 3 + 1] = (px[x] >> 8) & 0xff;
            row[x * 3 + 2] = px[x] & 0xff;
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&cinfo, &rp, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(f) == 0;
}

// Picks the painter for one cell. The table is passed on only where one painter serves several
// tables (popups and explosions), and the sheet is needed only for the speaker letter of the
// dialogue text.
void paint_one(const Cell& c, FrameTable t, const SheetLayout& sheet) {
    switch (t) {
    case FT_SHIP_PARTS: paint_ship_parts(c); break;
    case FT_SHIP: paint_ship(c); break;
    case FT_CHARGE_GLOW: paint_charge_glow(c); break;
    case FT_AURA: paint_aura(c); break;
    case FT_INSTRUCTION: paint_instruction(c); break;
    case FT_PARTNER: paint_partner(c); break;
    case FT_PARTNER_SMALL: paint_partner_small(c); break;
    case FT_PARTNER_PORTRAIT: paint_partner_portrait(c); break;
    case FT_FACE_PORTRAIT: paint_face_portrait(c); break;
    case FT_MARKER: paint_marker(c); break;
    case FT_POPUP_BIG: case FT_POPUP_SMALL: case FT_POPUP_TIMES_BIG: case FT_POPUP_TIMES_SMALL:
        paint_popup(c, t);
        break;
    case FT_FLASH: paint_flash(c); break;
    case FT_STATUS: paint_status(c); break;
    case FT_FIRE: paint_lightning(c); break;
    case FT_BAKU1: case FT_BAKU2: case FT_BAKU3: case FT_BAKU4: case FT_BAKU5: case FT_BAKU6:
    case FT_ROCKBAKU:
        paint_explosion(c, t);
        break;
    case FT_DOCKING: paint_docking(c); break;
    case FT_ENEMY_COMMON: paint_enemy_common(c); break;
    case FT_ENEMY_SHOT: paint_enemy_shot(c); break;
    case FT_PLAYER_SHOT: paint_player_shot(c); break;
    case FT_TITLE: paint_title(c); break;
    case FT_FONT: paint_font(c); break;
    case FT_LABEL: paint_label(c); break;
    case FT_PANEL: paint_panel(c); break;
    case FT_SUBTITLE: paint_subtitle(c); break;
    case FT_STAGE_NUM: paint_stage_num(c); break;
    case FT_FAR_TILE: paint_far_tile(c); break;
    case FT_NEAR_TILE: paint_near_tile(c); break;
    case FT_SCENERY: paint_scenery(c); break;
    case FT_ENEMY: paint_enemy(c); break;
    case FT_BOSS: paint_boss(c); break;
    case FT_BOSS_PART: paint_boss_part(c); break;
    // Nothing is drawn for this table, so its cells keep the transparent background.
    case FT_STAGE_EXTRA: break;
    case FT_LOADING: paint_loading(c); break;
    case FT_LOGO: paint_logo(c); break;
    case FT_DIALOGUE_FACE: paint_dialogue_face(c); break;
    case FT_NAME_PLATE: paint_name_plate(c); break;
    case FT_DIALOGUE_TEXT: {
        // the speaker is the letter after "data/mes"
        const std::string f = sheet.file;
        // "data/mes" is eight characters long, so a name starting "data/mesT" gives 'T' from
        // position 8; a name that ends there falls back to 'H'.
        paint_dialogue_text(c, f.size() > 8 ? f[8] : 'H');
        break;
    }
    case FT_SCORE_CHARA: paint_score_chara(c); break;
    case FT_ENDING_CAPTION: paint_ending_caption(c); break;
    case FT_COUNT: break;
    }
}

// Paints one sheet and writes it; returns false on a write failure.
bool bake_sheet(const SheetLayout& sheet, const std::string& dir) {
    // A new ARGB32 surface starts fully transparent, which the painters rely on, and it is the
    // pixel layout write_jpeg unpacks.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheet.width, sheet.height);
    cairo_t* cr = cairo_create(s);
    const int stage = sheet_stage(sheet);
    // A sheet without rules is a whole picture, chosen by file name. An unknown name is only
    // reported: the sheet is still written and does not count as a failure.
    if (sheet.rule_count == 0) {
        const std::string name = sheet.file;
        if (!paint_picture(cr, name, sheet.width, sheet.height)) std::fprintf(stderr, "no painter for %s\n", sheet.file);
    }
    // The far tiles of a stage are painted as one picture so overlapping cuts agree.
    for (int r = 0; r < sheet.rule_count; ++r) {
        const CellRule& rule = sheet.rules[r];
        // A per_row of 0 puts all cells of the rule in one row.
        const int per_row = rule.per_row > 0 ? rule.per_row : rule.count;
        for (int k = 0; k < rule.count; ++k) {
            // Cells run left to right, then down: with per_row 4, k = 6 lands in column 2 of row
            // 1.
            const int x = rule.x0 + (k % per_row) * rule.step_x;
            const int y = rule.y0 + (k / per_row) * rule.step_y;
            // A clip can only be narrowed, so the save and restore pair is what reopens the sheet
            // for the next cell. It also undoes the translation and any line width or colour the
            // painter left behind.
            cairo_save(cr);
            cairo_rectangle(cr, x, y, rule.w, rule.h);
            cairo_clip(cr);
            cairo_translate(cr, x, y);
            // Numbering starts at rule.first, so several rules can each place a different part of
            // the same table.
            const Cell c{cr, rule.first + k, rule.w, rule.h, stage};
            paint_one(c, rule.table, sheet);
            cairo_restore(cr);
        }
    }
    cairo_destroy(cr);
    std::string name = sheet.file;
    if (name.rfind("data/", 0) == 0) name = name.substr(5);
    const std::string path = dir + "/" + name;
    // Writing under a temporary name keeps an earlier file intact until the new one is complete.
    const std::string tmp = path + ".tmp";
    bool ok;
    if (sheet.format == FORMAT_JPEG)
        ok = write_jpeg(s, tmp);
    else
        ok = cairo_surface_write_to_png(s, tmp.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    std::error_code ec;
    // The error_code form reports a failed rename instead of throwing; an exception leaving a
    // worker thread would end the program.
    if (ok) std::filesystem::rename(tmp, path, ec);
    if (!ok || ec) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    static const char kUsage[] = "usage: zentrigon-bake <data_dir>\n       zentrigon-bake --icons <dir> <icon name>\n";
    if (argc == 4 && std::string(argv[1]) == "--icons") return bake_icons(argv[2], argv[3]) ? 0 : 1;
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // A word that looks like an option is never taken for the folder: "--help" once baked a
    // whole data set into a folder of that name.
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const auto t0 = std::chrono::steady_clock::now();

    // Every core paints; the largest sheets come first in the table's order.
    std::atomic<bool> failed{false};
    run_on_every_core(kSheetCount, [&](size_t i) {
        if (!bake_sheet(kSheets[i], dir)) failed = true;
    });
    const auto t1 = std::chrono::steady_clock::now();
    std::printf("painted %d sheets in %.1f s\n", kSheetCount, std::chrono::duration<double>(t1 - t0).count());

    if (!bake_audio(dir)) failed = true;
    const auto t2 = std::chrono::steady_clock::now();
    std::printf("baked sound in %.1f s\n", std::chrono::duration<double>(t2 - t1).count());
    return failed ? 1 : 0;
}

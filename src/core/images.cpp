// Frame tables: every picture the draw code uses is a numbered handle cut from a sheet by the
// shared layout table. One flat array holds every table, each at its own offset.
#include "core/images.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/media.h"

namespace {

struct CutCell {
    FrameTable table;
    int index;
    int handle;
};

struct LoadedSheet {
    std::string file;
    int handle;
    SheetGroup group;
    std::vector<CutCell> cells;
};

std::vector<LoadedSheet> g_loaded;
std::string g_data_dir;
bool g_data_dir_set = false;
DataPlace g_data_place = DATA_SET;

// The installed data folder as seen from the folder of the installed executable, fixed by the
// build ("../share/games/zentrigon"): relative, so a moved install still finds its data.
#ifndef ZENTRIGON_INSTALLED_DATA
#define ZENTRIGON_INSTALLED_DATA "../share/games/zentrigon"
#endif

struct FrameStore {
    int offset[FT_COUNT + 1];
    std::vector<int> handles;
    FrameStore() {
        offset[0] = 0;
        for (int t = 0; t < FT_COUNT; ++t) {
            int cap = kFrameTableCapacity[t] > 0 ? kFrameTableCapacity[t] : 0;
            offset[t + 1] = offset[t] + cap;
        }
        handles.assign(static_cast<size_t>(offset[FT_COUNT]), 0);
    }
};

// Built on first use, after the layout table's constants are in place.
FrameStore& store() {
    static FrameStore s;
    return s;
}

int* slot(FrameTable t, int i) {
    if (t < 0 || t >= FT_COUNT || i < 0) return nullptr;
    FrameStore& s = store();
    if (i >= s.offset[t + 1] - s.offset[t]) return nullptr;
    return &s.handles[static_cast<size_t>(s.offset[t] + i)];
}

LoadedSheet* find_loaded(const char* file) {
    for (LoadedSheet& l : g_loaded)
        if (l.file == file) return &l;
    return nullptr;
}

// Every cell a layout cuts, in its rules' order, with the table entry it fills.
struct LayoutCells {
    std::vector<ImageCell> rects;
    std::vector<CutCell> entries;   // handle still 0
};

LayoutCells layout_cells(const SheetLayout& layout) {
    LayoutCells cells;
    for (int i = 0; i < layout.rule_count; ++i) {
        const CellRule& r = layout.rules[i];
        for (int k = 0; k < r.count; ++k) {
            int col = r.per_row > 0 ? k % r.per_row : k;
            int row = r.per_row > 0 ? k / r.per_row : 0;
            if (!slot(r.table, r.first + k)) continue;   // outside the table: the layout asks for more cells than it holds
            cells.rects.push_back({r.x0 + col * r.step_x, r.y0 + row * r.step_y, r.w, r.h});
            cells.entries.push_back({r.table, r.first + k, 0});
        }
    }
    return cells;
}

// A sheet with cells keeps only their pixels; one without is drawn whole. In the background, the
// cells' pixels come in from a worker thread while the game goes on.
int load_and_cut(const char* file, const SheetLayout* layout, bool in_background, std::vector<CutCell>& cut) {
    const char* path = data_path(file);
    // The layout row knows the sheet's size: a file that claims another is refused unread.
    if (!layout) return load_image(path);
    if (layout->rule_count == 0) return load_image(path, 0, layout->width, layout->height);
    LayoutCells cells = layout_cells(*layout);
    std::vector<int> handles(cells.rects.size(), -1);
    const int sheet = (in_background ? load_image_cells_in_background : load_image_cells)(
        path, layout->width, layout->height, cells.rects.data(), static_cast<int>(cells.rects.size()), handles.data());
    if (sheet <= 0) return -1;
    for (size_t i = 0; i < handles.size(); ++i) {
        if (handles[i] <= 0) continue;
        cells.entries[i].handle = handles[i];
        *slot(cells.entries[i].table, cells.entries[i].index) = handles[i];
        cut.push_back(cells.entries[i]);
    }
    return sheet;
}

void release_loaded(size_t i) {
    LoadedSheet& l = g_loaded[i];
    for (const CutCell& c : l.cells) {
        int* s = slot(c.table, c.index);
        if (s && *s == c.handle) *s = 0;   // a later sheet may have taken the entry over
        free_handle(c.handle);
    }
    free_handle(l.handle);
    g_loaded.erase(g_loaded.begin() + static_cast<std::ptrdiff_t>(i));
}

std::string exe_dir() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, static_cast<size_t>(n));
    size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? "." : path.substr(0, cut == 0 ? 1 : cut);
}

bool is_folder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Beside the executable first, as a build tree and an unpacked folder have it; when that is
// missing the install's own (a broken install then names the folder beside it first).
void find_data() {
    const std::vector<std::string> folders = data_search_folders();
    const bool installed = !is_folder(folders[0]) && is_folder(folders[1]);
    g_data_dir = folders[installed ? 1 : 0];
    g_data_place = installed ? DATA_INSTALLED : DATA_BESIDE_EXECUTABLE;
    g_data_dir_set = true;
}

const std::string& data_dir() {
    if (!g_data_dir_set) find_data();
    return g_data_dir;
}

}  // namespace

int frame(FrameTable t, int i) {
    int* s = slot(t, i);
    return s ? *s : 0;
}

int frame_table_size(FrameTable t) {
    if (t < 0 || t >= FT_COUNT) return 0;
    FrameStore& s = store();
    return s.offset[t + 1] - s.offset[t];
}

namespace {

int load_sheet_now_or_later(const char* file, bool in_background) {
    if (!file) return -1;
    if (LoadedSheet* l = find_loaded(file)) return l->handle;   // already in memory
    const SheetLayout* layout = find_sheet(file);
    std::vector<CutCell> cut;
    const int handle = load_and_cut(file, layout, in_background, cut);
    if (handle <= 0) return -1;
    g_loaded.push_back({file, handle, layout ? layout->group : SHEET_SCENE, std::move(cut)});
    return handle;
}

}  // namespace

int load_sheet(const char* file) { return load_sheet_now_or_later(file, false); }

int load_sheet_group(SheetGroup group, int stage) {
    int loaded = 0;
    for (int i = 0; i < kSheetCount; ++i) {
        const SheetLayout& s = kSheets[i];
        if (s.group != group || !s.file || !*s.file) continue;
        if (group == SHEET_STAGE && !(s.stage_mask & (1 << stage))) continue;
        // Decoded beside the game: the sheets of a group take turns on the worker threads, and
        // the first picture that needs one waits only for that one.
        if (load_sheet_now_or_later(s.file, true) > 0) ++loaded;
    }
    return loaded;
}

void release_sheet(const char* file) {
    if (!file) return;
    for (size_t i = 0; i < g_loaded.size(); ++i) {
        if (g_loaded[i].file == file) {
            release_loaded(i);
            return;
        }
    }
}

void release_sheet_group(SheetGroup group) {
    for (size_t i = g_loaded.size(); i-- > 0;) {
        if (g_loaded[i].group == group) release_loaded(i);
    }
}

void clear_frame_table(FrameTable t) {
    for (int i = 0, n = frame_table_size(t); i < n; ++i) *slot(t, i) = 0;
}

void set_data_dir(const char* dir) {
    g_data_dir = dir ? dir : "";
    g_data_dir_set = true;
    g_data_place = DATA_SET;
}

DataPlace data_place() {
    data_dir();
    return g_data_place;
}

std::vector<std::string> data_search_folders() {
    const std::string exe = exe_dir();
    const std::string installed = std::filesystem::path(exe + "/" ZENTRIGON_INSTALLED_DATA).lexically_normal().string();
    return {exe + "/data", installed};
}

const char* data_path(const char* file) {
    // A few recent results stay valid, so a caller may hold two paths at once.
    static std::string ring[8];
    static unsigned next = 0;
    std::string name = file ? file : "";
    if (name.rfind("data/", 0) == 0) name.erase(0, 5);
    std::string& out = ring[next++ % 8];
    out = data_dir() + "/" + name;
    return out.c_str();
}

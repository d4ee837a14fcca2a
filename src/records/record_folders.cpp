/*
 * Chooses the folders for records, options and screenshots, and keeps one notice for the player
 * when a folder cannot be used. choose_record_folders hands the chosen paths on, then tests each
 * installed folder; a failure goes through note_records_unkept, whose text waits in g_notice until
 * take_records_notice collects it.
 */
#include "records/record_folders.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/images.h"
#include "platform/folders.h"
#include "platform/media.h"
#include "records/records.h"

namespace {

std::string g_notice;
bool g_noticed = false;
bool g_notice_taken = false;

// A base folder from the environment: only an absolute path counts.
bool usable(const char* value) { return value && value[0] == '/'; }

// Sets *fell_back but never clears it, so one flag can gather the result of several calls. With
// base unset and home "/home/p", under_home "/.config" gives "/home/p/.config/zentrigon".
std::string game_folder_in(const char* base, const char* home, const char* under_home, bool* fell_back) {
    if (usable(base)) return std::string(base) + "/zentrigon";
    if (usable(home)) return std::string(home) + under_home + "/zentrigon";
    *fell_back = true;
    return ".";
}

}  // namespace

RecordFolders installed_record_folders(const char* home, const char* data_home, const char* config_home) {
    RecordFolders f;
    bool fell_back = false;
    f.records = game_folder_in(data_home, home, "/.local/share", &fell_back);
    f.config = game_folder_in(config_home, home, "/.config", &fell_back);
    if (fell_back)
        f.note = "zentrigon: no home folder (HOME and the XDG folders are unset): records stay in the working directory";
    return f;
}

void choose_record_folders(DataPlace where_data_is) {
    if (where_data_is != DATA_INSTALLED) {
        set_records_folders(".", ".", false);   // portable: the working directory, as always
        set_screenshot_folder(".");
        return;
    }
    RecordFolders f = installed_record_folders(std::getenv("HOME"), std::getenv("XDG_DATA_HOME"),
                                               std::getenv("XDG_CONFIG_HOME"));
    if (!f.note.empty()) std::fprintf(stderr, "%s\n", f.note.c_str());
    set_records_folders(f.records.c_str(), f.config.c_str(), true);
    set_screenshot_folder(f.records.c_str());
    // Nothing is created before the first save, but a folder that can never be made is said now.
    for (const std::string& folder : {f.records, f.config})
        if (int error = folder_blocked(folder.c_str())) note_records_unkept(folder, error);
}

void note_records_unkept(const std::string& folder, int error) {
    // The first failure wins: if both folders are blocked, the player hears of the records folder,
    // which is tested first.
    if (g_noticed) return;
    g_noticed = true;
    const char* why = std::strerror(error);
    std::fprintf(stderr, "zentrigon: records cannot be kept: %s: %s\n", folder.c_str(), why);
    g_notice = folder + ": " + why;
}

std::string take_records_notice() {
    // An empty notice does not use up the single handout, so a problem noted after an early call
    // is still delivered.
    if (g_notice_taken || g_notice.empty()) return "";
    g_notice_taken = true;
    return g_notice;
}

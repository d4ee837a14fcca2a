// Folders the game creates for what it saves (its records folder, screenshots).
#pragma once

// Creates the folder and any missing folder above it, each private to the player (mode 0700,
// as the desktop's folder rules ask for). 0 when the folder is there afterwards; -1 with errno
// set when it could not be made (a file in the way, no permission).
int make_private_folders(const char* path);
// What stands in the way of saving in the folder, without creating anything: 0 when it exists
// and is writable or could be created; otherwise the errno a save would meet.
int folder_blocked(const char* path);

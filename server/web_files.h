// The browser build's files, served under /play/ when the board is started with --web DIR. They
// are read once at start into memory: a request names one of them by its exact name, and nothing
// a request says ever reaches the disk.
#pragma once
#include <map>
#include <string>

struct WebFile {
    std::string body;
    std::string type;   // its Content-Type
    std::string etag;   // a strong validator: the content's own hash
};

struct WebSite {
    std::map<std::string, WebFile> files;   // by name, "index.html" among them
    bool uploads = false;                   // its page carries the board marker (it can upload here)
};

// The page tells its script where the board's API is with this tag; served by a board, its
// content is the API's address from the page ("../": the page is one folder below the board).
constexpr const char* kBoardMarker = "<meta name=\"zentrigon-board\" content=\"\">";
constexpr const char* kBoardMarkerServed = "<meta name=\"zentrigon-board\" content=\"../\">";

// The regular files directly in `dir` whose names are plain (letters, digits, ".", "_", "-", not
// starting with a dot) and whose kind the board knows, at most 256 MB in all. False (with the
// reason) when the folder cannot be read or holds no index.html.
bool load_web_site(const std::string& dir, WebSite* site, std::string* error);

// The Content-Type of a file name by its extension; "" for a kind the board does not serve.
std::string web_content_type(const std::string& name);

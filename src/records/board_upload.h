// Talking to a score board (zentrigon-board) over plain HTTP: uploading a finished play's replay
// and sum under a player's name, and asking for the board's verdict on it. Nothing here runs
// unless a board address is given: with none the game opens no socket.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct BoardReply {
    int http_status = 0;      // 0: no answer (the error says why)
    std::string body;
    std::string error;
};

// One request to "http://host[:port]" + path, waiting at most timeout_ms for the whole exchange.
// False when no answer came (reply->error says why); an answer of any status is true.
bool board_request(const std::string& board_url, const char* method, const std::string& path,
                   const std::string& content_type, const std::string& body, int timeout_ms, BoardReply* reply);

// POST /api/runs with the replay, its sum and the name.
bool upload_play(const std::string& board_url, const std::vector<uint8_t>& replay, const std::string& sum,
                 const std::string& name, int timeout_ms, BoardReply* reply);

// Asks for run `id` until its verdict comes or `wait_s` seconds pass; `on_reply` (may be null)
// sees each answer. Returns the last status read: "verified", "rejected", or "pending" when none
// came in time (also when the board stayed unreachable).
std::string await_verdict(const std::string& board_url, int64_t id, int wait_s,
                          void (*on_reply)(const BoardReply&), BoardReply* last);

// A player's name as boards take it: spaces around it dropped, then 1 to 16 printable ASCII
// characters (the game's font has no others). False for anything else.
constexpr int kPlayerNameLimit = 16;
bool clean_player_name(const std::string& raw, std::string* clean);
// "http://host[:port]" with nothing but printable characters, at most 200 of them.
bool valid_board_address(const std::string& url);

// An upload from the game, in the background so the screen keeps its frame rate: the replay and
// sum are sent, then the verdict is awaited. Its state is read each frame.
enum UploadState { UPLOAD_IDLE, UPLOAD_SENDING, UPLOAD_WAITING, UPLOAD_VERIFIED, UPLOAD_REJECTED, UPLOAD_FAILED };
struct UploadStatus {
    int state = UPLOAD_IDLE;
    int64_t score = 0;        // verified: the board's score
    int rank = 0;             // verified: its place on the board's table (0: beyond the first 100)
    std::string message;      // rejected or failed: why, in the board's or the client's words
};
// Where this game uploads: the board address of the options; in a browser, the board that
// served the page (a page talks to no other). "" when there is none: no upload is offered.
std::string board_for_uploads();
void start_board_upload(const std::string& board_url, const std::vector<uint8_t>& replay, const std::string& sum,
                        const std::string& name);
UploadStatus board_upload_status();

// A number or a string field at the top of the board's JSON reply ("id", "status", "error");
// `fallback` / empty when it is not there.
int64_t reply_number(const std::string& json, const char* key, int64_t fallback);
std::string reply_text(const std::string& json, const char* key);

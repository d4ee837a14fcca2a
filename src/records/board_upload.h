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

// A number or a string field at the top of the board's JSON reply ("id", "status", "error");
// `fallback` / empty when it is not there.
int64_t reply_number(const std::string& json, const char* key, int64_t fallback);
std::string reply_text(const std::string& json, const char* key);

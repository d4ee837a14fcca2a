// What the game's board client decides on its own: the player's name, the board's address, and
// the fields it reads from the board's answers.
#include <gtest/gtest.h>

#include "records/board_upload.h"

namespace {

TEST(BoardClient, PlayerNames) {
    struct Row {
        const char* raw;
        const char* clean;   // nullptr: refused
    } rows[] = {
        {"Ace", "Ace"},
        {"  Ace  ", "Ace"},                       // spaces around are dropped
        {"<b>R&D</b>", "<b>R&D</b>"},             // kept as typed; the board's page escapes it
        {"1234567890123456", "1234567890123456"},
        {"12345678901234567", nullptr},           // 17
        {"", nullptr},
        {"    ", nullptr},
        {"a\tb", nullptr},
        {"a\nb", nullptr},
        {"a\x7f", nullptr},
        {"caf\xc3\xa9", nullptr},                 // the game's font has no accents
    };
    for (const Row& r : rows) {
        std::string clean = "unchanged";
        EXPECT_EQ(clean_player_name(r.raw, &clean), r.clean != nullptr) << r.raw;
        EXPECT_EQ(clean, r.clean ? r.clean : "unchanged") << r.raw;
    }
}

TEST(BoardClient, Addresses) {
    struct Row {
        const char* url;
        bool ok;
    } rows[] = {
        {"http://127.0.0.1:8032", true},   {"http://board.example", true}, {"http://[::1]:8032/zt", true},
        {"https://board.example", false},  // plain HTTP only
        {"127.0.0.1:8032", false},         {"http://", false},             {"http://host:port", false},
        {"http://a b", false},             {"", false},
    };
    for (const Row& r : rows) EXPECT_EQ(valid_board_address(r.url), r.ok) << r.url;
}

TEST(BoardClient, ReadsTopLevelFieldsOnly) {
    // The board sorts its keys: "claimed" (the upload's claim) comes before the verified score.
    const std::string reply =
        "{\"claimed\":{\"difficulty\":3,\"score\":99999},\"difficulty\":1,\"id\":12,\"name\":\"a \\\"q\\\" {x}\","
        "\"score\":1200,\"status\":\"verified\"}";
    EXPECT_EQ(reply_number(reply, "score", -1), 1200);
    EXPECT_EQ(reply_number(reply, "difficulty", -1), 1);
    EXPECT_EQ(reply_number(reply, "id", -1), 12);
    EXPECT_EQ(reply_number(reply, "missing", -1), -1);
    EXPECT_EQ(reply_text(reply, "status"), "verified");
    EXPECT_EQ(reply_text(reply, "name"), "a \"q\" {x}");
    EXPECT_EQ(reply_text(reply, "score"), "");   // a number is not text
    EXPECT_EQ(reply_number("not json", "id", 7), 7);
}

TEST(BoardClient, NoBoardNoRequest) {
    BoardReply r;
    EXPECT_FALSE(board_request("", "GET", "/", "", "", 1000, &r));
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.http_status, 0);
}

}  // namespace

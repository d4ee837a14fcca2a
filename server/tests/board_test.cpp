// The board's own rules, without a server: replay hashes, names, the upload's checks, the
// verifier's verdict, the rate limit, and a store's queue (on a scratch SQLite file).
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "guards.h"
#include "records/replay_library.h"
#include "sha256.h"
#include "store.h"
#include "verify_child.h"

namespace {

std::string sha(const std::string& s) { return sha256_hex((const uint8_t*)s.data(), s.size()); }

TEST(BoardSha256, KnownDigests) {
    // Empty, one block, the 55/56-byte edge where the length spills into a second block.
    EXPECT_EQ(sha(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(sha(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(BoardPage, EscapesMarkup) { EXPECT_EQ(html_escape("<a href=\"x\">'&'</a>"), "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;"); }

const char* const kSum =
    "zentrigon-sum 1\ndifficulty 1\ninvulnerable 0\nframes 600\nstopped 0\nscore 1200\nresult 1\n"
    "checksum 0000abcd\ntally_fire 0\nwindows 2 00000001 00000002\n";

std::string with(std::string sum, const std::string& from, const std::string& to) {
    sum.replace(sum.find(from), from.size(), to);
    return sum;
}

TEST(BoardUpload, ChecksBeforeStoring) {
    const std::string replay(216000, '\0');
    struct Row {
        std::string replay, sum, name;
        int status;
    } rows[] = {
        {replay, kSum, "Ace", 202},
        {replay.substr(1), kSum, "Ace", 400},
        {replay + "x", kSum, "Ace", 400},
        {replay, "", "Ace", 400},
        {replay, "zentrigon-sum 1\n", "Ace", 400},
        {replay, with(kSum, "invulnerable 0", "invulnerable 1"), "Ace", 422},
        {replay, with(kSum, "stopped 0", "stopped 1"), "Ace", 422},
        {replay, with(kSum, "result 1", "result 0"), "Ace", 422},   // still playing: not finished
        {replay, kSum, "", 400},
    };
    for (const Row& r : rows) {
        const UploadCheck c = check_upload(r.replay, r.sum, r.name);
        EXPECT_EQ(c.http_status, r.status) << c.error;
        EXPECT_EQ(c.ok, r.status == 202);
    }
    const UploadCheck c = check_upload(replay, kSum, " Ace ");
    EXPECT_EQ(c.run.name, "Ace");
    EXPECT_EQ(c.run.claimed_score, 1200);
    EXPECT_EQ(c.run.sha256, sha(replay.substr(kKeptHeaderSize)));
    // The same play with a kept replay's header (bytes playback never reads) is the same run;
    // a byte the play reads makes another.
    std::string kept = replay, other = replay;
    kept[0] = 7;
    other[kKeptHeaderSize] = 7;
    EXPECT_EQ(check_upload(kept, kSum, "Ace").run.sha256, c.run.sha256);
    EXPECT_NE(check_upload(other, kSum, "Ace").run.sha256, c.run.sha256);
}

TEST(BoardVerdict, FromTheVerifiersOutput) {
    const std::string good =
        "{\"event\":\"verify\",\"ok\":true,\"frames\":600,\"score\":1200,\"result\":1,\"checksum\":\"0000abcd\","
        "\"first_desync_frame\":null,\"sum\":true,\"difficulty\":1,\"stage\":2,\"partner\":3}\n";
    const std::string desync =
        "{\"event\":\"verify\",\"ok\":false,\"frames\":300,\"score\":5,\"result\":0,\"checksum\":\"00000000\","
        "\"first_desync_frame\":301,\"desync_window\":[301,600],\"sum\":true,\"difficulty\":1,\"stage\":1,\"partner\":0}\n";
    struct Row {
        int exit;
        std::string output;
        VerifyOutcome outcome;
        int status;
        const char* reason;
    } rows[] = {
        {0, good, VERIFY_DONE, RUN_VERIFIED, ""},
        {1, desync, VERIFY_DONE, RUN_REJECTED, "frame 301"},
        {2, "", VERIFY_DONE, RUN_REJECTED, "could not read"},
        {0, "", VERIFY_FAILED, 0, ""},                              // no line: a crash, try again
        {0, "{\"event\":\"verify\",\"ok\":tr", VERIFY_FAILED, 0, ""},  // cut short
        {139, good, VERIFY_FAILED, 0, ""},
        {1, with(desync, "\"ok\":false", "\"ok\":false,\"reason\":\"rules version 1 differs from this build's 2\""),
         VERIFY_DONE, RUN_REJECTED, "rules version"},
        {1, with(desync, "\"ok\":false", "\"ok\":false,\"reason\":\"stale sum\""), VERIFY_DONE, RUN_REJECTED,
         "another replay"},
    };
    for (const Row& r : rows) {
        const VerifyResult v = verdict_from_output(r.exit, r.output);
        EXPECT_EQ(v.outcome, r.outcome) << r.output;
        if (r.outcome != VERIFY_DONE) continue;
        EXPECT_EQ(v.verdict.status, r.status) << r.output;
        EXPECT_NE(v.verdict.reason.find(r.reason), std::string::npos) << v.verdict.reason;
    }
    const VerifyResult v = verdict_from_output(0, good);
    EXPECT_EQ(v.verdict.stage, 2);
    EXPECT_EQ(v.verdict.partner, 3);
    EXPECT_EQ(v.verdict.score, 1200);
}

TEST(BoardRate, BurstThenRefill) {
    RateLimiter r;
    r.per_minute = 60;
    r.burst = 2;
    int wait = 0;
    EXPECT_TRUE(rate_allow(r, "a", 0, &wait));
    EXPECT_TRUE(rate_allow(r, "a", 0, &wait));
    EXPECT_FALSE(rate_allow(r, "a", 0, &wait));
    EXPECT_EQ(wait, 1);
    EXPECT_TRUE(rate_allow(r, "b", 0, &wait));   // another address has its own bucket
    EXPECT_TRUE(rate_allow(r, "a", 1.0, &wait));  // one a second at 60 a minute
}

// The queue's promises on a real store: a claim is taken once, a lost claim records nothing, a
// requeue hands back only what it should.
TEST(BoardStore, QueueClaimsOnce) {
    char dir[] = "/tmp/zentrigon-board-unit-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::string file = std::string(dir) + "/b.sqlite";
    std::string error;
    auto store = open_store(file, &error);
    ASSERT_TRUE(store) << error;
    NewRun n;
    n.sha256 = "aa";
    n.name = "Ace";
    n.address = "127.0.0.1";
    n.replay = {1, 2, 3};
    n.sum = kSum;
    int64_t id = 0, again = 0;
    EXPECT_EQ(store_submit(*store, n, 2, &id), SUBMIT_NEW);
    EXPECT_EQ(store_submit(*store, n, 2, &again), SUBMIT_DUPLICATE);
    EXPECT_EQ(again, id);
    n.sha256 = "bb";
    int64_t second = 0;
    EXPECT_EQ(store_submit(*store, n, 2, &second), SUBMIT_NEW);
    n.sha256 = "cc";
    EXPECT_EQ(store_submit(*store, n, 2, &again), SUBMIT_QUEUE_FULL);

    auto first = store_claim(*store, "me", 100);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, id);
    EXPECT_EQ(first->replay, n.replay);
    auto next = store_claim(*store, "me", 100);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->id, second);
    EXPECT_FALSE(store_claim(*store, "me", 100));

    // The first claim is handed back as a dead verifier's: its late verdict no longer counts.
    EXPECT_EQ(store_requeue(*store, 101, "other"), 2);
    Verdict v;
    v.status = RUN_VERIFIED;
    v.score = 1200;
    EXPECT_FALSE(store_finish(*store, *first, v, 102));
    auto retaken = store_claim(*store, "me", 103);
    ASSERT_TRUE(retaken);
    EXPECT_TRUE(store_finish(*store, *retaken, v, 104));
    EXPECT_FALSE(store_finish(*store, *retaken, v, 105));   // one verdict a claim
    EXPECT_EQ(store_run(*store, retaken->id)->verifications, 1);

    // A rejected run keeps only its verdict.
    auto other = store_claim(*store, "me", 106);
    ASSERT_TRUE(other);
    Verdict no;
    no.status = RUN_REJECTED;
    no.reason = "the re-play parts from its sum at frame 1";
    EXPECT_TRUE(store_finish(*store, *other, no, 107));
    EXPECT_FALSE(store_file(*store, other->id, false));
    EXPECT_TRUE(store_file(*store, retaken->id, false));
    const QueueCounts q = store_counts(*store);
    EXPECT_EQ(q.verified, 1);
    EXPECT_EQ(q.rejected, 1);
    EXPECT_EQ(q.pending, 0);
    store.reset();
    for (const char* tail : {"", "-wal", "-shm"}) unlink((file + tail).c_str());
    rmdir(dir);
}

}  // namespace

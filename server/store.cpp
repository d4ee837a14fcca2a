// Both stores speak nearly the same SQL: the statements below serve SQLite and PostgreSQL alike
// ($1, $2 ... are numbered parameters in both), and only the schema and the queue's claim differ.
#include "store.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

// Keeps the runs and their queue in SQLite or PostgreSQL behind one set of functions. Each store
// function passes a lambda to with_connection, which lends it a connection; run sends the
// statement to the right library and returns its cells as optional strings. A run goes from status
// 0 (pending) to 1 (claimed) and then to 2 (verified) or 3 (rejected), or back to 0 when it is
// released or requeued. A claim carries a random token, and a verdict or release counts only while
// that token is still in the row.
const char* run_status_name(int status) {
    switch (status) {
    case RUN_PENDING: return "pending";
    case RUN_VERIFYING: return "pending";   // a verification under way is still pending to callers
    case RUN_VERIFIED: return "verified";
    case RUN_REJECTED: return "rejected";
    }
    return "pending";
}

// Belongs to one Store. A PostgreSQL connection in use is absent from idle and held only by the
// with_connection call that took it.
struct StoreConnections {
    sqlite3* lite = nullptr;           // one connection; the store's mutex serialises its use
    std::vector<PGconn*> idle;         // PostgreSQL: connections not in use right now
};

// Closes what is in the pool, so no store call may still be running. It is defined here because
// StoreConnections is a complete type only in this file.
Store::~Store() {
    if (!connections) return;
    if (connections->lite) sqlite3_close(connections->lite);
    for (PGconn* c : connections->idle) PQfinish(c);
}

namespace {

// One statement parameter, in a form both libraries can take. At most one of the flags is set;
// with none the value is text.
struct Param {
    std::string value;
    bool null = false;
    bool blob = false;
    bool integer = false;
    int64_t number = 0;
};
Param text(const std::string& v) { return {v}; }
// Carries the number twice: as text for PostgreSQL, and as an integer for SQLite, which would
// otherwise be given a string.
Param number(int64_t v) { return {std::to_string(v), false, false, true, v}; }
Param blob(const void* data, size_t size) { return {std::string((const char*)data, size), false, true}; }

// The result of one statement. A cell without a value is SQL NULL, which is different from an
// empty string; ok must be checked before affected means anything.
struct Rows {
    bool ok = false;
    int64_t affected = 0;
    std::vector<std::vector<std::optional<std::string>>> rows;
    std::string error;
};

// One connection for the length of a few statements.
struct Conn {
    // kind tells which of the two pointers is set.
    StoreKind kind = STORE_SQLITE;
    sqlite3* lite = nullptr;
    PGconn* pg = nullptr;
};

// Prepares, binds, steps through all rows and finalizes. A statement that cannot be prepared
// returns early with ok false and no rows.
Rows run_sqlite(sqlite3* db, const char* sql, const std::vector<Param>& params) {
    Rows out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        out.error = sqlite3_errmsg(db);
        return out;
    }
    // SQLite numbers its parameters from 1. Text and blobs are bound as TRANSIENT, so SQLite makes
    // its own copies.
    for (size_t i = 0; i < params.size(); ++i) {
        const Param& p = params[i];
        const int at = int(i) + 1;
        if (p.null) sqlite3_bind_null(st, at);
        else if (p.integer) sqlite3_bind_int64(st, at, p.number);
        else if (p.blob) sqlite3_bind_blob(st, at, p.value.data(), int(p.value.size()), SQLITE_TRANSIENT);
        else sqlite3_bind_text(st, at, p.value.c_str(), int(p.value.size()), SQLITE_TRANSIENT);
    }
    int rc;
    // Stepping goes on to the end even when the caller needs one row: an UPDATE ... RETURNING is
    // only complete, and its change committed, once the statement has finished.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto& row = out.rows.emplace_back();
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_NULL) {
                row.emplace_back();
                continue;
            }
            // Asking for the blob first settles the cell's form, and the byte count then belongs
            // to that form. An integer 42 comes out as the text "42", the same as from PostgreSQL.
            const void* data = sqlite3_column_blob(st, c);
            row.emplace_back(std::string((const char*)data, size_t(sqlite3_column_bytes(st, c))));
        }
    }
    // The loop ends on DONE or on an error, and only DONE is a success.
    out.ok = rc == SQLITE_DONE;
    if (!out.ok) out.error = sqlite3_errmsg(db);
    // SQLite keeps this figure from the last INSERT, UPDATE or DELETE, so after a SELECT it
    // belongs to an earlier statement. The callers here read it after an UPDATE only.
    out.affected = sqlite3_changes(db);
    sqlite3_finalize(st);
    return out;
}

constexpr unsigned kByteaType = 17;   // PostgreSQL's type number of bytea

// Sends blobs in binary and everything else as text, and asks for the results as text. The
// pointers handed over point into params, which must live until the call returns.
Rows run_postgres(PGconn* db, const char* sql, const std::vector<Param>& params) {
    Rows out;
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (const Param& p : params) {
        values.push_back(p.null ? nullptr : p.value.data());
        lengths.push_back(int(p.value.size()));
        formats.push_back(p.blob ? 1 : 0);
    }
    // No parameter types are given, so the server infers each one from its place in the statement.
    PGresult* r = PQexecParams(db, sql, int(params.size()), nullptr, values.data(), lengths.data(), formats.data(), 0);
    const ExecStatusType status = PQresultStatus(r);
    out.ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!out.ok) out.error = PQerrorMessage(db);
    for (int i = 0; out.ok && i < PQntuples(r); ++i) {
        auto& row = out.rows.emplace_back();
        for (int c = 0; c < PQnfields(r); ++c) {
            if (PQgetisnull(r, i, c)) {
                row.emplace_back();
                continue;
            }
            // Numbers and text already arrive in the form to_int and the callers expect.
            if (PQftype(r, c) != kByteaType) {
                row.emplace_back(std::string(PQgetvalue(r, i, c), size_t(PQgetlength(r, i, c))));
                continue;
            }
            size_t n = 0;
            // In a text result bytea comes escaped, so it has to be decoded into memory that libpq
            // allocates and PQfreemem must release.
            unsigned char* bytes = PQunescapeBytea((const unsigned char*)PQgetvalue(r, i, c), &n);
            row.emplace_back(bytes ? std::string((const char*)bytes, n) : std::string());
            PQfreemem(bytes);
        }
    }
    const char* tuples = PQcmdTuples(r);
    // The count is an empty string for statements that have none, such as SET, and becomes 0.
    out.affected = tuples && *tuples ? std::atoll(tuples) : 0;
    PQclear(r);
    return out;
}

// The one way to the database for the store functions. A failure is logged here, so callers only
// have to look at ok.
Rows run(Conn& c, const char* sql, const std::vector<Param>& params = {}) {
    Rows r;
    switch (c.kind) {
    case STORE_SQLITE: r = run_sqlite(c.lite, sql, params); break;
    case STORE_POSTGRES: r = run_postgres(c.pg, sql, params); break;
    }
    if (!r.ok) std::fprintf(stderr, "zentrigon-board: store: %s\n", r.error.c_str());
    return r;
}

// Returns an open connection that the caller owns, or null with the reason in *error if error is
// given.
PGconn* connect_postgres(const std::string& target, std::string* error) {
    PGconn* c = PQconnectdb(target.c_str());
    if (PQstatus(c) == CONNECTION_OK) {
        // Without this, CREATE ... IF NOT EXISTS would print a notice for each table and index
        // that is already there.
        PQclear(PQexec(c, "SET client_min_messages = warning"));
        return c;
    }
    if (error) *error = PQerrorMessage(c);
    // A failed connection still has to be freed, and only after its message was copied.
    PQfinish(c);
    return nullptr;
}

// Runs `fn` on a connection: SQLite's one, under the store's lock; a PostgreSQL connection of the
// pool, made when none is idle. False when no connection could be had.
template <typename Fn>
bool with_connection(Store& s, Fn fn) {
    // fn must not call another store function on the same store: with SQLite the mutex is held
    // while fn runs, and it cannot be locked twice by one thread.
    Conn c{s.kind};
    if (s.kind == STORE_SQLITE) {
        std::lock_guard<std::mutex> lock(s.mutex);
        c.lite = s.connections->lite;
        fn(c);
        return true;
    }
    {
        // The lock covers only the pool and not the statements, so PostgreSQL callers work side by
        // side, each on its own connection. The pool grows to the number that were in use at once.
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.connections->idle.empty()) {
            c.pg = s.connections->idle.back();
            s.connections->idle.pop_back();
        }
    }
    // A connection already known to be broken is tried once more. If that fails too, fn's
    // statements fail and the connection is dropped below.
    if (c.pg && PQstatus(c.pg) != CONNECTION_OK) PQreset(c.pg);
    if (!c.pg) c.pg = connect_postgres(s.target, nullptr);
    if (!c.pg) return false;
    fn(c);
    // A connection lost during fn is closed and not put back. The result is still true, because fn
    // did run; its own statements tell whether they succeeded.
    if (PQstatus(c.pg) != CONNECTION_OK) {
        PQfinish(c.pg);
        return true;
    }
    std::lock_guard<std::mutex> lock(s.mutex);
    s.connections->idle.push_back(c.pg);
    return true;
}

// One schema for both stores; only the types of the key, the big numbers and the bytes differ.
const char* const kSchema = R"(
CREATE TABLE IF NOT EXISTS runs (
  id @ID,
  sha256 TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  address TEXT NOT NULL,
  replay @BYTES,
  sum @BYTES,
  status INTEGER NOT NULL,
  reason TEXT NOT NULL DEFAULT '',
  claimed_difficulty INTEGER NOT NULL,
  claimed_score @BIG NOT NULL,
  difficulty INTEGER, score @BIG, result INTEGER, stage INTEGER, partner INTEGER, frames INTEGER,
  first_desync @BIG,
  created_at @BIG NOT NULL,
  verified_at @BIG,
  claim_token TEXT,
  claimed_by TEXT,
  claimed_at @BIG,
  attempts INTEGER NOT NULL DEFAULT 0,
  verifications INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS runs_queue ON runs (status, id);
CREATE INDEX IF NOT EXISTS runs_table ON runs (difficulty, score) WHERE status = 2;
)";

// Replaces each mark by the store's own type, so "score @BIG" becomes "score BIGINT" for
// PostgreSQL and "score INTEGER" for SQLite. No mark begins with another one and no type contains
// a mark, so the order is free and the loop ends.
std::string schema_for(StoreKind kind) {
    std::string sql = kSchema;
    const bool pg = kind == STORE_POSTGRES;
    const std::pair<const char*, const char*> types[] = {
        {"@ID", pg ? "BIGSERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"@BYTES", pg ? "BYTEA" : "BLOB"},
        {"@BIG", pg ? "BIGINT" : "INTEGER"},
    };
    for (const auto& [mark, type] : types)
        for (size_t at; (at = sql.find(mark)) != std::string::npos;) sql.replace(at, std::strlen(mark), type);
    return sql;
}

bool open_sqlite(Store& s, std::string* error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(s.target.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        *error = db ? sqlite3_errmsg(db) : "cannot open";
        // SQLite usually hands out a handle even when opening fails, and it must be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return false;
    }
    // Stored before the tables are made, so if the setup below fails, the Store's destructor
    // closes it.
    s.connections->lite = db;
    // Waits up to 10 seconds for a lock held by another process before a statement fails as busy.
    sqlite3_busy_timeout(db, 10000);
    // WAL lets the page read while a verdict is written; FULL syncs every commit, so a run
    // answered "pending" survives a power cut as well as a killed board.
    char* message = nullptr;
    const std::string setup = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;") + schema_for(STORE_SQLITE);
    if (sqlite3_exec(db, setup.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        *error = message ? message : "cannot create the tables";
        // The message is allocated by SQLite, so it is copied first and then freed with SQLite's
        // own function.
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool open_postgres(Store& s, std::string* error) {
    PGconn* c = connect_postgres(s.target, error);
    if (!c) return false;
    // Two boards starting at once must not both create the tables: one waits for the other.
    PQclear(PQexec(c, "SELECT pg_advisory_lock(7632001)"));
    // All the CREATE statements go in one call, which PostgreSQL runs as one transaction: if one
    // fails, none of them takes effect.
    PGresult* r = PQexec(c, schema_for(STORE_POSTGRES).c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok) *error = PQerrorMessage(c);
    PQclear(r);
    // The lock belongs to the session, so it is given back on the same connection, also after a
    // failure; otherwise it would stay held while the connection sits in the pool.
    PQclear(PQexec(c, "SELECT pg_advisory_unlock(7632001)"));
    s.connections->idle.push_back(c);
    return ok;
}

// NULL counts as 0; a column where 0 has a meaning of its own needs a check before this.
int64_t to_int(const std::optional<std::string>& v) { return v ? std::atoll(v->c_str()) : 0; }

// The order is a contract with run_from_row, which reads the columns by position: a new column
// goes at the end, with its index added there.
const char* const kRunColumns =
    "id, name, status, reason, claimed_difficulty, claimed_score, difficulty, score, result, stage, partner, "
    "frames, first_desync, created_at, verified_at, verifications, attempts";

RunInfo run_from_row(const std::vector<std::optional<std::string>>& r) {
    RunInfo i;
    i.id = to_int(r[0]);
    i.name = r[1].value_or("");
    i.status = int(to_int(r[2]));
    i.reason = r[3].value_or("");
    i.claimed_difficulty = int(to_int(r[4]));
    i.claimed_score = to_int(r[5]);
    // 0 is a real difficulty, so a run without a verdict gets -1. The other columns left NULL
    // until then read as 0.
    i.difficulty = r[6] ? int(to_int(r[6])) : -1;
    i.score = to_int(r[7]);
    i.result = int(to_int(r[8]));
    i.stage = int(to_int(r[9]));
    i.partner = int(to_int(r[10]));
    i.frames = int(to_int(r[11]));
    i.first_desync = to_int(r[12]);
    i.created_at = to_int(r[13]);
    i.verified_at = to_int(r[14]);
    i.verifications = int(to_int(r[15]));
    i.attempts = int(to_int(r[16]));
    return i;
}

// 32 hex digits from two 64-bit draws. The generator is shared by all workers, so the lock is
// needed around its use.
std::string new_token() {
    static std::mutex m;
    static std::random_device seed;
    static std::mt19937_64 gen(seed());
    std::lock_guard<std::mutex> lock(m);
    char text[40];
    std::snprintf(text, sizeof text, "%016llx%016llx", (unsigned long long)gen(), (unsigned long long)gen());
    return text;
}

}  // namespace

std::unique_ptr<Store> open_store(const std::string& target, std::string* error) {
    auto s = std::make_unique<Store>();
    s->target = target;
    s->connections = std::make_unique<StoreConnections>();
    // rfind at position 0 tests for a prefix. Any other target is taken as the name of an SQLite
    // file.
    const bool postgres = target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0;
    s->kind = postgres ? STORE_POSTGRES : STORE_SQLITE;
    const bool ok = postgres ? open_postgres(*s, error) : open_sqlite(*s, error);
    // Dropping the Store here also closes a connection that was opened before the failure.
    if (!ok) return nullptr;
    return s;
}

// Puts an upload in the queue unless its hash is known or the queue is full. *id is set for
// SUBMIT_NEW and SUBMIT_DUPLICATE only; any early return after a store error leaves SUBMIT_FAILED.
SubmitOutcome store_submit(Store& s, const NewRun& n, int64_t queue_limit, int64_t* id) {
    SubmitOutcome outcome = SUBMIT_FAILED;
    with_connection(s, [&](Conn& c) {
        auto existing = [&] {
            Rows r = run(c, "SELECT id FROM runs WHERE sha256 = $1", {text(n.sha256)});
            if (!r.ok || r.rows.empty()) return false;
            *id = to_int(r.rows[0][0]);
            outcome = SUBMIT_DUPLICATE;
            return true;
        };
        // Looked up before the queue is counted, so a known replay gets its id even while the
        // queue is full.
        if (existing()) return;
        Rows waiting = run(c, "SELECT count(*) FROM runs WHERE status IN (0, 1)");
        if (!waiting.ok) return;
        // Claimed runs count as waiting too. With a limit of 1000, the upload that finds 999 is
        // taken and the one that finds 1000 is refused.
        if (to_int(waiting.rows[0][0]) >= queue_limit) {
            outcome = SUBMIT_QUEUE_FULL;
            return;
        }
        Rows r = run(c,
                     "INSERT INTO runs (sha256, name, address, replay, sum, status, claimed_difficulty, claimed_score, "
                     "created_at) VALUES ($1, $2, $3, $4, $5, 0, $6, $7, $8) "
                     "ON CONFLICT (sha256) DO NOTHING RETURNING id",
                     {text(n.sha256), text(n.name), text(n.address), blob(n.replay.data(), n.replay.size()),
                      blob(n.sum.data(), n.sum.size()), number(n.claimed_difficulty), number(n.claimed_score),
                      number(n.now)});
        if (!r.ok) return;
        // On a conflict the INSERT succeeds but returns no row, so an empty result means that the
        // hash is already there.
        if (!r.rows.empty()) {
            *id = to_int(r.rows[0][0]);
            outcome = SUBMIT_NEW;
            return;
        }
        existing();   // the same replay arrived through another board a moment ago
    });
    return outcome;
}

// Takes the oldest pending run and marks it as claimed in a single statement, so no one can step
// between choosing and marking. Nothing is returned both for an empty queue and for a store error;
// the worker waits and asks again in either case.
std::optional<Claim> store_claim(Store& s, const std::string& owner, int64_t now) {
    std::optional<Claim> claim;
    const std::string token = new_token();
    with_connection(s, [&](Conn& c) {
        // SKIP LOCKED: a board passes over the run another board is claiming this instant, so no
        // two take the same run and neither waits for the other.
        const char* sql = c.kind == STORE_POSTGRES
                              ? "UPDATE runs SET status = 1, claim_token = $1, claimed_at = $2, claimed_by = $3 WHERE status = 0 AND "
                                "id = (SELECT id FROM runs WHERE status = 0 ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED) "
                                "RETURNING id, replay, sum, attempts"
                              : "UPDATE runs SET status = 1, claim_token = $1, claimed_at = $2, claimed_by = $3 WHERE status = 0 AND "
                                "id = (SELECT id FROM runs WHERE status = 0 ORDER BY id LIMIT 1) "
                                "RETURNING id, replay, sum, attempts";
        Rows r = run(c, sql, {text(token), number(now), text(owner)});
        if (!r.ok || r.rows.empty()) return;
        Claim k;
        k.id = to_int(r.rows[0][0]);
        // The token proves ownership later: store_finish and store_release match on it, not on the
        // owner's name.
        k.token = token;
        const std::string replay = r.rows[0][1].value_or("");
        k.replay.assign(replay.begin(), replay.end());
        k.sum = r.rows[0][2].value_or("");
        k.attempts = int(to_int(r.rows[0][3]));
        claim = std::move(k);
    });
    return claim;
}

// Writes the verdict if the claim still holds. Say a worker is slow, its run is requeued and
// claimed again: the row then has another token, no row matches, and the late verdict is dropped
// with false. $1 is cast where it is used, so that it has one type throughout the statement.
bool store_finish(Store& s, const Claim& k, const Verdict& v, int64_t now) {
    bool done = false;
    with_connection(s, [&](Conn& c) {
        // A rejected run keeps nothing of its upload but the verdict.
        Rows r = run(c,
                     "UPDATE runs SET status = CAST($1 AS INTEGER), reason = $2, difficulty = $3, score = $4, "
                     "result = $5, stage = $6, partner = $7, frames = $8, first_desync = $9, verified_at = $10, "
                     "verifications = verifications + 1, claim_token = NULL, "
                     "replay = CASE WHEN CAST($1 AS INTEGER) = 3 THEN NULL ELSE replay END, "
                     "sum = CASE WHEN CAST($1 AS INTEGER) = 3 THEN NULL ELSE sum END "
                     "WHERE id = $11 AND status = 1 AND claim_token = $12",
                     {number(v.status), text(v.reason), number(v.difficulty), number(v.score), number(v.result),
                      number(v.stage), number(v.partner), number(v.frames), number(v.first_desync), number(now),
                      number(k.id), text(k.token)});
        done = r.ok && r.affected == 1;
    });
    return done;
}

// Gives a run back after a failed verification and adds one to attempts, the count by which the
// worker decides when to give up.
bool store_release(Store& s, const Claim& k) {
    bool done = false;
    with_connection(s, [&](Conn& c) {
        Rows r = run(c,
                     "UPDATE runs SET status = 0, claim_token = NULL, attempts = attempts + 1 "
                     "WHERE id = $1 AND status = 1 AND claim_token = $2",
                     {number(k.id), text(k.token)});
        done = r.ok && r.affected == 1;
    });
    return done;
}

// Frees claims made before older_than, and those of owner whatever their age; returns how many.
// Unlike store_release it leaves attempts alone, so a board that was stopped does not bring a run
// closer to rejection.
int64_t store_requeue(Store& s, int64_t older_than, const std::string& owner) {
    int64_t moved = 0;
    // 0 means all claims: every claimed_at is below the largest number.
    const int64_t before = older_than == 0 ? INT64_MAX : older_than;
    with_connection(s, [&](Conn& c) {
        Rows r = run(c,
                     "UPDATE runs SET status = 0, claim_token = NULL WHERE status = 1 AND "
                     "(claimed_at < $1 OR claimed_by = $2)",
                     {number(before), text(owner)});
        if (r.ok) moved = r.affected;
    });
    return moved;
}

// Nothing comes back for an unknown id or after a store error; the log tells the two apart.
std::optional<RunInfo> store_run(Store& s, int64_t id) {
    std::optional<RunInfo> info;
    with_connection(s, [&](Conn& c) {
        const std::string sql = std::string("SELECT ") + kRunColumns + " FROM runs WHERE id = $1";
        Rows r = run(c, sql.c_str(), {number(id)});
        if (r.ok && !r.rows.empty()) info = run_from_row(r.rows[0]);
    });
    return info;
}

// Verified runs only, best score first. Equal scores go by id, so the earlier upload stays ahead
// and the order is the same at each call.
std::vector<RunInfo> store_top(Store& s, int difficulty, int limit) {
    std::vector<RunInfo> out;
    with_connection(s, [&](Conn& c) {
        const std::string sql = std::string("SELECT ") + kRunColumns +
                                " FROM runs WHERE status = 2 AND difficulty = $1 ORDER BY score DESC, id ASC LIMIT $2";
        Rows r = run(c, sql.c_str(), {number(difficulty), number(limit)});
        for (const auto& row : r.rows) out.push_back(run_from_row(row));
    });
    return out;
}

QueueCounts store_counts(Store& s) {
    QueueCounts q;
    with_connection(s, [&](Conn& c) {
        Rows r = run(c, "SELECT status, count(*) FROM runs GROUP BY status");
        for (const auto& row : r.rows) {
            const int64_t status = to_int(row[0]), n = to_int(row[1]);
            // A run under verification counts as pending and as verifying: 3 waiting and 1 claimed
            // give pending 4 and verifying 1. The fields must therefore not be added up to a
            // total.
            if (status == RUN_VERIFIED) q.verified += n;
            else if (status == RUN_REJECTED) q.rejected += n;
            else q.pending += n;
            if (status == RUN_VERIFYING) q.verifying += n;
        }
    });
    return q;
}

// Returns the stored bytes of the sum or of the replay. A rejected run still has its row but NULL
// in both columns, so it gives nothing, just like an unknown id.
std::optional<std::string> store_file(Store& s, int64_t id, bool sum) {
    std::optional<std::string> out;
    with_connection(s, [&](Conn& c) {
        Rows r = run(c, sum ? "SELECT sum FROM runs WHERE id = $1" : "SELECT replay FROM runs WHERE id = $1",
                     {number(id)});
        if (r.ok && !r.rows.empty() && r.rows[0][0]) out = r.rows[0][0];
    });
    return out;
}

/*
 * Keeps accounts and tokens in an SQLite database and turns SQLite's result codes into Result
 * values. open() must succeed before any other operation: it makes the directory and the file,
 * applies the schema and prepares the statements, in that order. Each operation then takes a use
 * of its prepared statement, binds the parameters by number and steps it once. Unexpected codes go
 * through failed(), which logs the reason.
 */
#include "devserver/AccountStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "devserver/Log.h"

namespace devserver {

namespace {

// The file is only opened by this program, so a busy database is another
// mobrel-devserver on the same directory in the middle of a write.
constexpr int kBusyWaitMs = 2000;

// Run at each open, so IF NOT EXISTS leaves a filled database as it is. It also means that a
// column added here does not reach a table that already exists. The password columns may be NULL,
// for accounts without a password.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS accounts (
    id INTEGER PRIMARY KEY,
    platform TEXT NOT NULL,
    name TEXT NOT NULL,
    guest INTEGER NOT NULL DEFAULT 0,
    salt BLOB,
    password_hash BLOB,
    iterations INTEGER NOT NULL DEFAULT 0,
    hashcode_digest BLOB,
    UNIQUE (platform, name));
CREATE TABLE IF NOT EXISTS tokens (
    digest BLOB PRIMARY KEY,
    account INTEGER NOT NULL REFERENCES accounts (id),
    expires INTEGER NOT NULL);
)";

// The order is tied to the offsets in accountFrom(), so change both together. It is a macro so
// that it joins the neighbouring string literals into one statement.
#define ACCOUNT_COLUMNS                                                                            \
    "accounts.id, accounts.platform, accounts.name, accounts.guest, accounts.salt, "               \
    "accounts.password_hash, accounts.iterations, accounts.hashcode_digest"

// Reads the columns of ACCOUNT_COLUMNS from first on.
Account accountFrom(const SqlStatement::Use& row, int first) {
    Account account;
    account.id = row.integerColumn(first);
    account.platform = row.textColumn(first + 1);
    account.name = row.textColumn(first + 2);
    account.guest = row.integerColumn(first + 3) != 0;
    account.password.salt = row.blobColumn(first + 4);
    account.password.hash = row.blobColumn(first + 5);
    account.password.iterations = static_cast<int>(row.integerColumn(first + 6));
    account.hashcodeDigest = row.blobColumn(first + 7);
    return account;
}

// mkdir -p, each new directory readable by its owner only.
bool makeDirectories(const std::string& path, std::string& reason) {
    // Makes each prefix in turn: "/a/b" gives "/a", then "/a/b" once no slash is left. The search
    // starts at 1 to step over the slash of an absolute path.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        // EEXIST is the normal case for the upper directories, whose modes stay as they are. It is
        // also what a plain file of that name gives; opening a path below it fails later.
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            reason = strerror(errno);
            return false;
        }
        if (slash == std::string::npos) return true;
    }
}

// Made before SQLite opens it, so that it is the owner's alone from the
// start (SQLite gives its journal the same mode).
bool createPrivately(const std::string& path, std::string& reason) {
    // Without O_EXCL or O_TRUNC an existing store is opened with its contents and mode unchanged;
    // 0600 applies only to a new file.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        reason = strerror(errno);
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace

// close_v2 waits for the statements, which the members finalize after this.
AccountStore::~AccountStore() { sqlite3_close_v2(m_database); }

bool AccountStore::open(const std::string& directory, std::string& error) {
    // directory must not be empty, as back() needs a last character. "/x" and "/x/" both give
    // "/x/accounts.sqlite3".
    std::string path = directory + (directory.back() == '/' ? "" : "/") + kFileName;
    std::string reason;
    if (!makeDirectories(directory, reason) || !createPrivately(path, reason)) {
        error = "cannot open the account store " + path + ": " + reason;
        return false;
    }
    // There is no SQLITE_OPEN_CREATE because createPrivately() has already made the file.
    bool opened =
        sqlite3_open_v2(path.c_str(), &m_database, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    // Set before the schema runs, since that too may meet another process's lock.
    if (opened) sqlite3_busy_timeout(m_database, kBusyWaitMs);
    if (!opened || sqlite3_exec(m_database, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
        !prepareStatements()) {
        // SQLite usually leaves a handle even when opening fails, and the reason is read from it;
        // the handle is null only when there was no memory for one. The destructor closes it in
        // either case.
        error = "cannot open the account store " + path + ": " +
                (m_database ? sqlite3_errmsg(m_database) : "out of memory");
        return false;
    }
    return true;
}

// Must follow the schema, because SQLite looks up the tables and columns while preparing.
bool AccountStore::prepareStatements() {
    return m_find.prepare(m_database, "SELECT " ACCOUNT_COLUMNS
                                      " FROM accounts WHERE platform = ?1 AND name = ?2") &&
           m_add.prepare(m_database,
                         "INSERT INTO accounts (platform, name, guest, salt, password_hash, "
                         "iterations) VALUES (?1, ?2, ?3, ?4, ?5, ?6)") &&
           m_setHashcode.prepare(m_database,
                                 "UPDATE accounts SET hashcode_digest = ?2 WHERE id = ?1") &&
           m_addToken.prepare(
               m_database, "INSERT INTO tokens (digest, account, expires) VALUES (?1, ?2, ?3)") &&
           m_findToken.prepare(m_database, "SELECT tokens.expires, " ACCOUNT_COLUMNS
                                           " FROM tokens JOIN accounts ON accounts.id = "
                                           "tokens.account WHERE tokens.digest = ?1") &&
           m_dropToken.prepare(m_database, "DELETE FROM tokens WHERE digest = ?1");
}

// Call it straight after the step that failed: sqlite3_errmsg tells of the connection's latest
// call, and another one would replace the reason.
AccountStore::Result AccountStore::failed() {
    logLine("account store: " + std::string(sqlite3_errmsg(m_database)));
    return Result::kFailed;
}

AccountStore::Result AccountStore::find(std::string_view platform, std::string_view name,
                                        Account& out) {
    auto row = m_find.use();
    int result = row.text(1, platform).text(2, name).step();
    // One step is enough, as UNIQUE (platform, name) allows at most one row.
    if (result == SQLITE_DONE) return Result::kMissing;
    if (result != SQLITE_ROW) return failed();
    out = accountFrom(row, 0);
    return Result::kDone;
}

AccountStore::Result AccountStore::add(Account& account) {
    auto run = m_add.use();
    run.text(1, account.platform).text(2, account.name).integer(3, account.guest ? 1 : 0);
    // Without a password, parameters 4 and 5 are not bound here, and SQLite takes an unbound
    // parameter as NULL.
    if (!account.password.salt.empty())
        run.blob(4, account.password.salt).blob(5, account.password.hash);
    int result = run.integer(6, account.password.iterations).step();
    // The UNIQUE rule refuses a second row of the same platform and name, so a duplicate is found
    // by the insert itself, with no gap between looking and adding.
    if (result == SQLITE_CONSTRAINT) return Result::kTaken;
    if (result != SQLITE_DONE) return failed();
    // The id column is an INTEGER PRIMARY KEY, which in SQLite is the rowid itself.
    account.id = sqlite3_last_insert_rowid(m_database);
    return Result::kDone;
}

AccountStore::Result AccountStore::setHashcode(int64_t account, std::string_view digest) {
    auto run = m_setHashcode.use();
    if (run.integer(1, account).blob(2, digest).step() != SQLITE_DONE) return failed();
    // An UPDATE that matches no row also ends in SQLITE_DONE, so the count of changed rows is what
    // shows an unknown account.
    return sqlite3_changes(m_database) == 1 ? Result::kDone : Result::kMissing;
}

AccountStore::Result AccountStore::addToken(std::string_view digest, int64_t account,
                                            int64_t expires) {
    auto run = m_addToken.use();
    // A digest already in the table counts as a failure here, not as kTaken.
    if (run.blob(1, digest).integer(2, account).integer(3, expires).step() != SQLITE_DONE)
        return failed();
    return Result::kDone;
}

AccountStore::Result AccountStore::findToken(std::string_view digest, Account& owner,
                                             int64_t& expires) {
    auto row = m_findToken.use();
    int result = row.blob(1, digest).step();
    if (result == SQLITE_DONE) return Result::kMissing;
    if (result != SQLITE_ROW) return failed();
    // Column 0 is the expiry, so the account's columns start at 1. An expired token is still
    // returned; judging the time is left to the caller.
    expires = row.integerColumn(0);
    owner = accountFrom(row, 1);
    return Result::kDone;
}

AccountStore::Result AccountStore::dropToken(std::string_view digest) {
    auto run = m_dropToken.use();
    // Deleting a digest that is not there is kDone as well.
    if (run.blob(1, digest).step() != SQLITE_DONE) return failed();
    return Result::kDone;
}

} // namespace devserver

// `ktr52300-server backup`: a copy of an SQLite store taken while its server writes holds every
// change acknowledged before it began, no change half stored, and restores with `copy`; a
// PostgreSQL store is pointed to pg_dump.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <sstream>
#include <thread>

#include "server_harness.h"
#include "support/e2e_support.h"

using namespace harness;
using appserver::ListKind;
using nlohmann::json;
using testsupport::queryText;

namespace {

std::set<std::string> lines(const std::string& text) {
    std::set<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.insert(line);
    return out;
}

}  // namespace

TEST(StoreBackup, ACopyTakenUnderWritesHoldsEveryAcknowledgedChangeAndNothingHalfStored) {
    testsupport::TempDir dir;
    const std::string store = dir.file("store.db"), copy = dir.file("copy.db"), restored = dir.file("restored.db");
    ServerProcess server(store);
    // Each change log stores two tables, "Ak" and "Bk": a copy holds both or neither.
    constexpr int kMostPairs = 2000;
    std::atomic<int> acknowledged{0};
    std::atomic<bool> done{false};
    std::jthread writer([&] {
        Client c(server.port());
        for (int k = 0; k < kMostPairs && !done; ++k) {
            const int year = 2100 + 2 * k;
            const std::string err = c.set(
                "SetComissao",
                insertLog(ListKind::Comissao,
                          {{wire::Null{}, wire::Value("A" + std::to_string(k)), day(year, 1, 1), day(year, 12, 31), str("0001")},
                           {wire::Null{}, wire::Value("B" + std::to_string(k)), day(year + 1, 1, 1), day(year + 1, 12, 31),
                            str("0001")}}));
            if (!err.empty()) {
                ADD_FAILURE() << err;
                break;
            }
            acknowledged = k + 1;
        }
        done = true;
    });
    while (acknowledged < 20 && !done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int before = acknowledged;
    const Refused backup = runServer({"backup", "--db", store, "--to", copy});
    done = true;
    writer.join();
    ASSERT_EQ(backup.status, 0) << backup.log;

    EXPECT_EQ(queryText(copy, "PRAGMA integrity_check"), "ok\n");
    const auto names = lines(queryText(copy, "SELECT DSCOMISSAOOREV FROM COMISSAO"));
    for (int k = 0; k < before; ++k) EXPECT_TRUE(names.contains("A" + std::to_string(k))) << "pair " << k << " of " << before;
    int pairs = 0;
    for (int k = 0; k < kMostPairs; ++k) {
        const bool a = names.contains("A" + std::to_string(k)), b = names.contains("B" + std::to_string(k));
        EXPECT_EQ(a, b) << "pair " << k;
        pairs += a && b;
    }
    EXPECT_EQ(names.size(), 2u * pairs);
    // A change and its history are stored together, or neither is.
    EXPECT_EQ(queryText(copy, "SELECT count(*) FROM HISTORICO"), std::to_string(2 * pairs) + "\n");

    // Restoring is copying the backup into an empty store; the server serves it.
    const Refused restore = runServer({"copy", copy, restored});
    ASSERT_EQ(restore.status, 0) << restore.log;
    ServerProcess again(restored);
    EXPECT_EQ(Client(again.port()).packet("GetComissao", json::array()).rows.size(), 2u * pairs);
}

TEST(StoreBackup, APostgresqlStoreIsPointedToPgDumpWithoutItsPassword) {
    const Refused r = runServer({"backup", "--db", "postgresql://ktr:secret@db1:5432/comissao", "--to", "comissao.dump"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.log.find("pg_dump --format=custom --file=comissao.dump 'postgresql://ktr@db1:5432/comissao'"),
              std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("secret"), std::string::npos) << r.log;
}

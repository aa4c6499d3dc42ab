/*
 * Shared helpers for the benchmarks. They open a layer connection tied to its own default
 * transaction and insert care records through one prepared layer query. They also keep first and
 * best timings and print each case against the 1.5x + 50 ms goal. runBench turns thrown failures
 * into exit code 1 and then shuts the engine down.
 */
#include "bench/Support.h"

#include "bench/Bare.h"
#include "platform/db/Error.h"
#include "platform/db/Shutdown.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace bench {

LayerConnection::LayerConnection(const QString& file) {
    db.setDatabaseName(file);
    tr.setDefaultDatabase(&db);
    db.setDefaultTransaction(&tr);
}

// Repeats the four phrases, starting at n % 4, until at least 95 characters, then keeps the first
// 100; neighbouring n start on different phrases.
QString careText(int n) {
    static const QString phrases[] = {"朝食は全量摂取された。", "午後から居室で休まれ、夕方に散歩された。",
                                      "入浴時、背中に小さな発赤あり。看護師へ報告済み。",
                                      "ご家族の面会あり、笑顔で話されていた。"};
    QString text;
    for (int k = 0; text.size() < 95; ++k)
        text += phrases[(n + k) % 4];
    return text.left(100);
}

CareRecords::CareRecords(platform::db::Database& db) : q_(&db) {
    // Double-quoted values are string literals in dialect 1. The staff code, instruction code and
    // the six CHECK_10 to CHECK_60 flags are the same for every row.
    q_.setSql("insert into CASEDATA (NAMECODE, SYOKUIN_CODE, CASEKIROKU, CASENAIYOIID, CASEJYUUYOU, SHIJI_CODE, "
              "CSAESHIJI, YNCSHIJI, KANREN, CASE_RISK, PLACE_CODE, CHECK_1, CHECK_2, TIME_STRING, CHECK_10, "
              "CHECK_20, CHECK_30, CHECK_40, CHECK_50, CHECK_60, GP_NO, DAY_STRING, STAFF_NAME, MNEGER_NAME) "
              "values (:code, 1, :text, :item, :jyu, 0, :inst, :shiji, :kanren, :kind, :place, :c1, :c2, :time, "
              "\"n\", \"n\", \"n\", \"n\", \"n\", \"n\", :gp, :day, :staff, :manager)");
}

void CareRecords::insert(int nameCode, const QString& day, const QString& time, int n) {
    q_.paramByName("code").setInteger(nameCode);
    q_.paramByName("text").setBlobText(careText(n));
    q_.paramByName("item").setInteger(n % 14);
    // For n = 20: item 6, important "n", an instruction blob with SHIJI "y", kind 0, place 2,
    // CHECK_1 empty, CHECK_2 "OK" and a manager name.
    q_.paramByName("jyu").setString(n % 7 ? "n" : "y");
    if (n % 10 == 0)
        q_.paramByName("inst").setBlobText("水分を多めに取っていただくこと。");
    else
        q_.paramByName("inst").clear();
    q_.paramByName("shiji").setString(n % 10 ? "n" : "y");
    q_.paramByName("kanren").setInteger(n);
    // Kind 1 exactly when the item is 8 or more, so the two values follow each other.
    q_.paramByName("kind").setInteger(n % 14 >= 8 ? 1 : 0);
    q_.paramByName("place").setInteger(n % 9);
    q_.paramByName("c1").setString(n % 3 ? "" : "OK");
    q_.paramByName("c2").setString(n % 5 ? "" : "OK");
    q_.paramByName("time").setString(time);
    q_.paramByName("gp").setInteger(nameCode % 4);
    q_.paramByName("day").setString(day);
    q_.paramByName("staff").setString(QString("介護職員%1").arg(n % 40));
    q_.paramByName("manager").setString(n % 4 ? QString() : QString("主任　山田"));
    q_.execSql();
}

void Times::add(int round, double layer, double bare) {
    // Only round 0 sets the first times. The best times start at 1e9, so any round's time replaces
    // them.
    if (round == 0) {
        firstLayer = layer;
        firstBare = bare;
    }
    bestLayer = std::min(bestLayer, layer);
    bestBare = std::min(bestBare, bare);
}

bool printCase(const char* name, int rows, const Times& t) {
    // The layer passes if it takes at most 1.5 times the bare time plus 50 ms: with 0.4 s bare the
    // limit is 0.65 s. Both the first and the best rounds must pass.
    const auto within = [](double layer, double bare) { return layer <= 1.5 * bare + 0.050; };
    const bool good = within(t.firstLayer, t.firstBare) && within(t.bestLayer, t.bestBare);
    std::printf("%s, %d rows\n"
                "  first : layer %.3f s, C API %.3f s, ratio %.2f\n"
                "  best  : layer %.3f s, C API %.3f s, ratio %.2f  %s\n",
                name, rows, t.firstLayer, t.firstBare, t.firstLayer / t.firstBare, t.bestLayer, t.bestBare,
                t.bestLayer / t.bestBare, good ? "(within 1.5x + 50 ms)" : "(NOT within 1.5x + 50 ms)");
    return good;
}

int runBench(const std::function<int()>& body) {
    int rc = 0;
    try {
        rc = body();
    } catch (const std::exception& e) { // DbError and UsageError among them
        std::fprintf(stderr, "%s\n", e.what());
        rc = 1;
    } catch (const Fail& f) {
        std::fprintf(stderr, "C API call failed: %s\n", f.what);
        rc = 1;
    }
    // Runs after the body returns or a handled failure, so the engine shuts down in both cases.
    platform::db::shutdownEngine();
    return rc;
}

} // namespace bench

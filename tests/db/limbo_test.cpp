// The outcome of a transaction left in limbo, from what each of its databases holds of its part.
#include "platform/db/Limbo.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::db::LimboOutcome;
using platform::db::limboOutcome;
using platform::db::LimboPart;

constexpr LimboPart P = LimboPart::Prepared;
constexpr LimboPart C = LimboPart::Committed;
constexpr LimboPart R = LimboPart::RolledBack;
constexpr LimboPart N = LimboPart::NoRecord;
constexpr LimboPart U = LimboPart::Unreachable;

TEST(LimboOutcomeTest, FollowsTheOrderOfPrepareAndCommit) {
    const struct {
        std::vector<LimboPart> parts;
        LimboOutcome outcome;
    } cases[] = {
        {{P}, LimboOutcome::Commit},            // one database, prepared
        {{P, P, P, P}, LimboOutcome::Commit},   // every part prepared, none committed yet
        {{N, N, P, P}, LimboOutcome::Commit},   // the first two committed by their owner
        {{P, P, P, N}, LimboOutcome::Rollback}, // the last never prepared
        {{P, N, N, N}, LimboOutcome::Rollback},
        {{C, P, P}, LimboOutcome::Commit},   // an earlier settlement committed one part
        {{P, R, P}, LimboOutcome::Rollback}, // ... or rolled one back
        {{N, U, P}, LimboOutcome::Commit},   // a commit happened: every part was prepared
        {{P, U, N}, LimboOutcome::Rollback}, // a part was never prepared: nothing committed
        {{C, U}, LimboOutcome::Commit},
        {{P, P, U}, LimboOutcome::Undecided},    // the unreachable part may never have prepared
        {{U, N}, LimboOutcome::Undecided},       // no prepared part to place the missing record
        {{C, R, P}, LimboOutcome::Inconsistent}, // settled both ways before
        {{P, N, P}, LimboOutcome::Inconsistent}, // no order of prepare and commit gives this
    };
    for (const auto& c : cases) {
        std::string shown;
        for (LimboPart p : c.parts)
            shown += "PCRNU"[static_cast<int>(p)];
        EXPECT_EQ(limboOutcome(c.parts), c.outcome) << shown;
    }
}

} // namespace

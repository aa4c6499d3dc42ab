// The outcome of a transaction left in limbo, from what each of its databases holds of its part.
#include "platform/db/Limbo.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::db::LimboOutcome;
using platform::db::limboOutcome;
using platform::db::limboPart;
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
        {{C, P, P}, LimboOutcome::Commit},      // an earlier settlement committed one part
        {{P, R, P}, LimboOutcome::Rollback},    // ... or rolled one back
        {{P, P, P, R}, LimboOutcome::Rollback}, // the last one's prepare never completed
        {{N, N, N, P}, LimboOutcome::Commit},   // the owner died committing the last one
        {{N, U, P}, LimboOutcome::Commit},      // a commit happened: every part was prepared
        {{P, U, N}, LimboOutcome::Rollback},    // a part was never prepared: nothing committed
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

// A part's state comes from the engine's list of transactions in limbo first; its row in
// RDB$TRANSACTIONS only tells what became of a part that is not in limbo.
TEST(LimboPartTest, TheEnginesLimboListComesBeforeTheRow) {
    constexpr std::nullopt_t noRow = std::nullopt;
    const struct {
        std::optional<bool> inLimbo;
        std::optional<int> rowState;
        LimboPart part;
    } cases[] = {
        {true, 1, P},         // prepared
        {true, noRow, P},     // its owner's commit had removed the row, then died
        {false, 1, R},        // the row was written, the prepare never completed: the engine has it dead
        {false, 2, C},        // committed by an earlier settlement
        {false, 3, R},        // rolled back by its owner or an earlier settlement
        {false, noRow, N},    // committed by its owner, or never prepared
        {true, 2, C},         // a settlement's commit cut short before the engine marked it
        {true, 3, R},         // a rollback cut short likewise
        {false, 7, U},        // a state this layer does not know
        {std::nullopt, 1, U}, // more in limbo than the engine's answer held
    };
    for (const auto& c : cases) {
        const std::string shown = (c.inLimbo ? (*c.inLimbo ? "listed" : "unlisted") : "unknown") +
                                  std::string(" row ") + (c.rowState ? std::to_string(*c.rowState) : "none");
        EXPECT_EQ(limboPart(c.inLimbo, c.rowState), c.part) << shown;
    }
}

} // namespace

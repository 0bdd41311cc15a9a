// A run's results as the ledger keeps them, and back: the rows a run records
// (ledger/ledger.h), and a recorded round's handicap steps as HandCalc.Prt shows them.
#pragma once
#include "ledger/ledger.h"
#include "processing/run_core.h"
#include "processing/scoring.h"

namespace ludrix::processing {

// Collects the rows of a run as the core reaches its results.
class LedgerRows : public RunObserver {
public:
    void begin(const ledger::SetWritten& set, const db::ConfigRecord& cfg) override;
    void roundScored(const db::RoundRecord& round, const PlayerScore& score) override;
    void matchPlayed(const db::RoundRecord& a, const MatchResult& match) override;
    void teamPoints(const TeamPoints& points, const db::TeamRecord& after) override;
    ledger::RunRows& rows() { return rows_; }

private:
    ledger::RunRows rows_;
};

// The settings of a run as the ledger keeps them.
ledger::Settings ledgerSettings(const db::ConfigRecord& cfg);

// The steps of a recorded round's handicap, as the run computed them: what
// writeHandicapBlock (processing/handicap_report.h) writes as that week's HandCalc.Prt
// block. The cap conversions are worked out again from the holes with the run's cap.
HandicapSteps handicapSteps(const ledger::Round& round, const ledger::Settings& settings);

}  // namespace ludrix::processing

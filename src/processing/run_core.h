// The processing core: the whole work of a processing run on the league's tables, with its
// results handed on as they are reached, apart from the files a run writes into the league
// folder. The weekly run (processing/round_processor.h) gives it the backup set file and
// the report files; the replay of a past run (history/replay.h) runs it on a scratch league
// and gives it neither. One core, so a replay scores exactly as the run did.
#pragma once
#include <span>
#include <string>

#include "common/report_writer.h"
#include "database/league.h"
#include "ledger/ledger.h"
#include "processing/backup_set.h"
#include "processing/match.h"
#include "processing/round_processor.h"
#include "processing/scoring.h"

namespace ludrix::processing {

// What a run clears on every team before it scores the week (TotalPoints stays): the net,
// the players, the opponent and the week's points. The set a run writes holds its teams so.
void clearWeek(db::TeamRecord& team);

// What the core does at the backup-set step, once the week is cleared: the weekly run
// writes N.buf; a replay writes nothing and gives the set it replays.
class BackupStep {
public:
    virtual ~BackupStep() = default;
    // The records are the league's as the set holds them (teams with their week cleared).
    virtual ledger::SetWritten save(db::League& league, const SetRecords& records) = 0;
};

// The results of a run as it reaches them, in the order Round.Prt shows them. The
// observers of one run see every call in turn.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    // After the backup set and the pairing, before the first match; the run's settings.
    // A throw here stops the run before any player is scored.
    virtual void begin(const ledger::SetWritten&, const db::ConfigRecord&) {}
    // A player's round scored (the record as entered, Opponentid as it was).
    virtual void roundScored(const db::RoundRecord&, const PlayerScore&) {}
    // The course as side B of the match in hand.
    virtual void courseSide(const db::CourseRecord&, const MatchSide&) {}
    // The match of the record `a`, after its rounds (and the course side).
    virtual void matchPlayed(const db::RoundRecord&, const MatchResult&) {}
    // A team's points, with the team as it stands after them; every team in ID order.
    virtual void teamPoints(const TeamPoints&, const db::TeamRecord&) {}
    // After the last team's points.
    virtual void end() {}
};

// Runs the core inside the caller's transaction on the league: the checks (asking through
// the dialogs), the week cleared, the backup set, the pairing, every match and the team
// points, the teams stored and the round table emptied. Processed: the tables are as the
// run leaves them, not yet committed; any other outcome has shown its message and changed
// nothing that the caller's rollback would keep. Throws as the run's steps do.
RunOutcome runCore(db::League& league, ProcessingDialogs& dialogs, BackupStep& backup,
                   std::span<RunObserver* const> observers);

// The report lines of a run into two writers: Round.Prt and HandCalc.Prt (their titles are
// the writer's owner's; see processing/round_report.h and processing/handicap_report.h).
class ReportLines : public RunObserver {
public:
    ReportLines(ReportWriter& round, ReportWriter& handCalc) : round_(round), handCalc_(handCalc) {}
    void roundScored(const db::RoundRecord& round, const PlayerScore& score) override;
    void courseSide(const db::CourseRecord& course, const MatchSide& side) override;
    void matchPlayed(const db::RoundRecord& a, const MatchResult& match) override;
    void teamPoints(const TeamPoints& points, const db::TeamRecord& after) override;

private:
    ReportWriter& round_;
    ReportWriter& handCalc_;
};

}  // namespace ludrix::processing

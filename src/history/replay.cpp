#include "history/replay.h"

#include <algorithm>
#include <array>

#include "database/league.h"
#include "platform/store.h"
#include "processing/backup_set.h"
#include "processing/ledger_rows.h"
#include "processing/run_core.h"

namespace ludrix::history {
namespace {

// The replayed run's questions: the run it replays was confirmed; a message means it does
// not go through.
class ReplayDialogs : public processing::ProcessingDialogs {
public:
    void message(std::string_view text) override { messages += std::string(text) + " "; }
    bool confirm(std::string_view) override { return true; }
    std::string messages;
};

// The set being replayed stands for the set the run wrote; nothing is written.
class ReplayedSet : public processing::BackupStep {
public:
    explicit ReplayedSet(ledger::SetWritten set) : set_(std::move(set)) {}
    ledger::SetWritten save(db::League&, const processing::SetRecords&) override { return set_; }

private:
    ledger::SetWritten set_;
};

template <class R>
void unpackInto(const std::vector<uint8_t>& bytes, std::vector<R>& out) {
    R r;
    db::unpack(bytes, r);
    out.push_back(r);
}

template <class R>
void packOnto(const R& r, std::string& out) {
    std::array<uint8_t, R::kLength> bytes{};
    db::pack(r, bytes);
    out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

std::optional<SetLeague> readSetLeague(std::string_view bytes) {
    const auto contents = processing::parseBackupSet(bytes);
    if (!contents || bytes.size() < processing::kBackupHeaderLength) return std::nullopt;
    SetLeague league;
    league.header = std::string(bytes.substr(0, processing::kBackupHeaderLength));
    for (const std::vector<uint8_t>& r : contents->records) {
        switch (r[0]) {
            case 'P':
                unpackInto(r, league.players);
                break;
            case 'T':
                unpackInto(r, league.teams);
                break;
            case 'C':
                unpackInto(r, league.courses);
                break;
            case 'R':
                unpackInto(r, league.rounds);
                break;
            default: {
                db::ConfigRecord c;
                db::unpack(r, c);
                league.config = c;
            }
        }
    }
    return league;
}

std::string setBytes(const SetLeague& league) {
    std::string out = league.header;
    out.resize(processing::kBackupHeaderLength, ' ');
    for (const auto& r : league.players) packOnto(r, out);
    for (const auto& r : league.teams) packOnto(r, out);
    for (const auto& r : league.courses) packOnto(r, out);
    for (const auto& r : league.rounds) packOnto(r, out);
    if (league.config) packOnto(*league.config, out);
    return out;
}

Replayed replay(const SetLeague& set, const ledger::SetWritten& written) {
    const auto contents = processing::parseBackupSet(setBytes(set));
    db::League scratch;
    scratch.openFile(":memory:");
    if (!contents || !processing::loadBackupSet(scratch, *contents)) {
        throw ReplayError("the backup set " + std::to_string(written.number) +
                          " holds a record the league's tables refuse");
    }
    ReplayDialogs dialogs;
    ReplayedSet backup(written);
    processing::LedgerRows rows;
    processing::RunObserver* observers[] = {&rows};
    store::Transaction tx(scratch.database());
    const processing::RunOutcome outcome = processing::runCore(scratch, dialogs, backup, observers);
    if (outcome != processing::RunOutcome::Processed) {
        throw ReplayError("the run after the backup set " + std::to_string(written.number) +
                          " does not go through: " + dialogs.messages);
    }
    Replayed result;
    result.league = processing::setBytes(set.header, processing::readSetRecords(scratch), scratch);
    result.rows = std::move(rows.rows());
    return result;
}

bool looksTakenBeforeRun(const SetLeague& league) {
    return std::all_of(league.teams.begin(), league.teams.end(), [](const db::TeamRecord& t) {
        return t.Net == 0 && t.Opponent == 0 && t.Player1 == 0 && t.Player2 == 0 &&
               t.WeekPoints == 0;
    });
}

bool beginsSeason(const SetLeague& league) {
    return std::all_of(league.teams.begin(), league.teams.end(),
                       [](const db::TeamRecord& t) { return t.TotalPoints == 0; });
}

}  // namespace ludrix::history

// Backup sets: 1.buf, 2.buf, ... in the current directory. A set is a 100-byte header
// (" <n>. Date:mm-dd-yyyy  Time:hh:mm:ss", blank-padded) followed by every record of the
// league byte for byte in its packed layout: players, teams, courses and rounds in ID
// order, then the configuration record. Each record is known by its first byte.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "common/progress.h"
#include "database/league.h"
#include "ledger/ledger.h"

namespace ludrix::processing {

inline constexpr int kBackupHeaderLength = 100;

std::string backupFileName(int number);  // "3.buf"

// The header text of set n (not yet padded): " 3. Date:12-22-2026  Time:00:30:00".
std::string backupHeader(int number, std::string_view date, std::string_view time);

// The stamp of a header: the 31 characters after its first "." (" Date:...  Time:...");
// nullopt when the text has no ".".
std::optional<std::string> backupStamp(std::string_view header);

// The number the next set gets: the scan runs over 1.buf, 2.buf, ... up to the first
// missing number n; when at least `keep` sets exist, the set with the smallest stamp is
// replaced; a set without "." never is. Otherwise n. The scan's stamp is the text after
// the first "." of the set's first 36 bytes, compared as text: of equal ones the lowest
// number wins, but a set from 10 on carries one blank of padding less and so is smaller
// than an equal one below 10.
int nextBackupNumber(int keep);

// The records of a set before its configuration record: each table's records byte for
// byte as stored, in IDIndex order.
struct SetRecords {
    std::string players, teams, courses, rounds;
};

// Appends every record of the table in IDIndex order, as stored, to `out`, and gives each
// to `visit` as its bytes with its bookmark (the table's buffer is not changed).
template <class R, class Visit>
void appendRecords(db::TableOf<R>& table, std::string& out, Visit&& visit) {
    std::array<uint8_t, R::kLength> bytes{};
    for (store::Table& at : table.table().walk("IDIndex")) {
        at.retrieve(bytes);
        out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        visit(std::span<const uint8_t>(bytes), at.bookmark());
    }
}

// The same, giving each record to `visit` unpacked.
template <class R, class Visit>
void appendUnpacked(db::TableOf<R>& table, std::string& out, Visit&& visit) {
    appendRecords(table, out, [&](std::span<const uint8_t> bytes, store::Bookmark) {
        R record;
        db::unpack(bytes, record);
        visit(record);
    });
}

// The records of the four ID-ordered tables as they are now; `progress` is told the
// percent of the players read.
SetRecords readSetRecords(db::League& league, const Progress& progress = {});

// Writes a set of the records and the configuration record with the clock's date and time,
// replacing the file of that number (written beside it first, then renamed, so a failed
// write loses no set). Returns the set's number and stamp. Throws FileError /
// store::StoreError.
ledger::SetWritten writeSet(db::League& league, const SetRecords& records);

// The same set written aside (a files::AsideFile of "N.buf", made in `aside`): whole under
// its temporary name, to be put in place (aside->place()) once the changes it was taken
// before are committed; a set not put in place is removed when `aside` goes, so that a
// change that fails leaves the sets as they were.
ledger::SetWritten writeSetAside(db::League& league, const SetRecords& records,
                                 std::optional<files::AsideFile>& aside);

// At a start: a set left finished aside by a program stopped after its commit is put in
// place, and removed otherwise, as is one stopped while being written. Every program that
// writes a set records it in the ledger in the same transaction as its work (a run, a new
// season, a correction), so the set committed when the ledger's newest set of its number
// is it; a league without a ledger, or a set of the same number and stamp as the one in
// place, goes by `committed` (the run's own sign: the Round table emptied). Throws
// FileError when a set cannot be put in place (it then stays aside).
void settleBackupSets(db::League& league, bool committed);

// A set of the whole league as it is (readSetRecords). Leaves the IDIndex current on the
// four ID-ordered tables; the record buffers are not changed.
ledger::SetWritten writeSet(db::League& league);
// The same, giving the set's number.
int writeBackupSet(db::League& league, const SetRecords& records);
int writeBackupSet(db::League& league);

// The bytes of a set with the header text: the records, then the configuration record as
// the league holds it.
std::string setBytes(std::string_view header, const SetRecords& records, db::League& league);

// A set's file read and checked as a whole: every record of a known type and complete.
struct BackupContents {
    std::vector<std::vector<uint8_t>> records;  // in file order, each with its type letter
};
// nullopt when the set is corrupted (an unknown record type, a record cut short).
std::optional<BackupContents> parseBackupSet(std::string_view bytes);

// The restore list: the sets 1.buf, 2.buf, ... up to the first missing one, in number
// order, with their stamps; sets of 200 bytes or less and headers without "." are left out.
struct ListedSet {
    int number = 0;
    std::string stamp;
};
std::vector<ListedSet> listBackupSets();
// Their stamps.
std::vector<std::string> listBackupStamps();

// The first set whose header contains the description, which must contain "Date:".
std::optional<int> findBackupSet(std::string_view description);

// A league file of an older form (db::League::needsUpgrade) saved in a backup set, then
// upgraded, the set recorded in the season's ledger as taken before a migration; nothing
// is done for one of the current form. The set is written aside and put in place after
// the upgrade's commit, as a run's. Returns the set's number, or 0 when none was needed.
// A failure before the commit throws (FileError / store::StoreError) and leaves the file
// and the sets as they were, open; one putting the set in place after it throws
// SetNotInPlace.
int bringUpToDate(db::League& league);

// A change has been committed, but the backup set written before it could not be put in
// place: it waits aside for the next start, which puts it there (settleBackupSets).
class SetNotInPlace : public FileError {
public:
    using FileError::FileError;
};

// Puts the set written aside before a change, now committed, in place; when that fails the
// set is kept aside and SetNotInPlace says so, beginning with `done` ("The new season has
// begun, but backup set 1 is not in place yet: ... It is put in place at the next start.").
void placeSetAfter(files::AsideFile& aside, const ledger::SetWritten& set, std::string_view done);

// Replaces every record of the open league's five tables with the set's, in one
// transaction, and reads the set's settings into the Config buffer; false (nothing
// changed) when a table refuses one. For a scratch league.
bool loadBackupSet(db::League& league, const BackupContents& contents);

enum class RestoreResult { Restored, Corrupted };

// Rebuilds the league from set n: a new database beside ludrix.mdb is created and filled
// with the set's records and the season's ledger without what happened from that set on
// (ledger::copyForRestore; none when the league is not open, as a damaged one is not), then
// the league is closed, the new file renamed into place and the league reopened and
// checked whole, so the tables are open again and the Config buffer holds the restored
// settings. Corrupted
// (an unknown record type, a cut record, a record the tables refuse) changes nothing.
// Other failures throw (FileError / store::StoreError) and leave the current league in
// force and open.
// `progress` is told the percent done.
RestoreResult restoreBackupSet(db::League& league, int number, const Progress& progress = {});

}  // namespace ludrix::processing

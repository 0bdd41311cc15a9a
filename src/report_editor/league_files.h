// The league's own files, which the report editor never writes over or deletes: the
// database ludrix.mdb with its journals (-journal, -wal, -shm), the database a restore
// builds beside it (ludrix.mdb.restore and its journal), and the backup sets N.buf. Names
// are compared without regard to letter case, as the file system here resolves them.
#pragma once
#include <string_view>

namespace ludrix::edit {

// True for a plain name of one of the league's files.
bool isLeagueFile(std::string_view name);

// True when a name or pattern may take one of the league's files: the name itself, any
// existing file it matches, or a pattern that would match a league file of the usual name.
bool touchesLeagueFiles(std::string_view nameOrPattern);

}  // namespace ludrix::edit

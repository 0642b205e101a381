#pragma once

namespace stelvane::test {

// A disk that fills up when a test says so, for writes that fail at their
// COMMIT. While one of these lives, SQLite's default file system wraps the
// usual one, for every database opened meanwhile; Qt's SQLite driver links
// the same system library as the program, so its connections use it too.
// After fillUp() the next write to a database file (never to its rollback
// journal) is refused as a full disk refuses it. SQLite writes a changed
// page to the database file only when it commits (the journal takes the old
// pages during the statements), so the statements of a transaction all
// succeed and its COMMIT fails. One write only: the rollback that follows
// puts the old pages back, as it can on a disk whose blocks were the
// file's already.
class FillingDisk
{
public:
    FillingDisk();
    // Databases opened meanwhile keep the wrapping until they close.
    ~FillingDisk();
    FillingDisk(const FillingDisk&) = delete;
    FillingDisk& operator=(const FillingDisk&) = delete;

    void fillUp();
    // The writes refused since this was made.
    int refusedWrites() const;
};

} // namespace stelvane::test

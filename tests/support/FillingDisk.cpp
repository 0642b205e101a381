/*
 * Installs a wrapping SQLite file system that passes every call to the default one it found first,
 * except that it can refuse one write to a main database file with SQLITE_FULL. The constructor
 * fills the single static Disk once, resets its flag and count, and registers the wrapping as the
 * default. fillUp() arms the flag; the next main-database write clears it and counts the refusal;
 * the destructor disarms and unregisters. Each wrapped file is a File header with the usual file
 * placed directly after it, in the memory SQLite allocates for the file.
 */
#include "support/FillingDisk.h"

#include <atomic>
#include <sqlite3.h>

namespace stelvane::test {

namespace {

// The wrapping and its state outlive every FillingDisk: a connection opened
// through it keeps calling it after the test that made it has unregistered it.
struct Disk
{
    // SQLite is handed this table by address when it is registered, so it must stay at a fixed
    // place for as long as any connection uses it.
    sqlite3_vfs vfs{};
    // The file system that was the default at the first construction; every forwarded call ends
    // there.
    sqlite3_vfs* usual = nullptr;
    // Atomic, so fileWrite can read and clear it in one step with exchange().
    std::atomic<bool> full{false};
    std::atomic<int> refused{0};
};

// A function-local static, built on first use and kept until the program exits, so late calls from
// a connection still find it.
Disk& disk()
{
    static Disk d;
    return d;
}

// The wrapping file, followed in the same allocation by the usual one.
struct File
{
    // First member, so a sqlite3_file* that SQLite passes in can be cast to File*.
    sqlite3_file base;
    // Set at open from SQLITE_OPEN_MAIN_DB; journals and other files keep false and are never
    // refused.
    bool database;
};

sqlite3_file* usual(sqlite3_file* f)
{
    // Steps one whole File past the header, to where diskOpen had the usual file opened; szOsFile
    // reserves that room.
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(f) + 1);
}

int fileClose(sqlite3_file* f)
{
    return usual(f)->pMethods->xClose(usual(f));
}

int fileRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset)
{
    return usual(f)->pMethods->xRead(usual(f), data, amount, offset);
}

int fileWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
{
    // exchange(false) reads and disarms at once, so at most one write is refused per fillUp(), and
    // later writes go through to the usual file.
    if (reinterpret_cast<File*>(f)->database && disk().full.exchange(false)) {
        ++disk().refused;
        return SQLITE_FULL;
    }
    return usual(f)->pMethods->xWrite(usual(f), data, amount, offset);
}

int fileTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return usual(f)->pMethods->xTruncate(usual(f), size);
}

int fileSync(sqlite3_file* f, int flags)
{
    return usual(f)->pMethods->xSync(usual(f), flags);
}

int fileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return usual(f)->pMethods->xFileSize(usual(f), size);
}

int fileLock(sqlite3_file* f, int level)
{
    return usual(f)->pMethods->xLock(usual(f), level);
}

int fileUnlock(sqlite3_file* f, int level)
{
    return usual(f)->pMethods->xUnlock(usual(f), level);
}

int fileCheckReservedLock(sqlite3_file* f, int* out)
{
    return usual(f)->pMethods->xCheckReservedLock(usual(f), out);
}

int fileControl(sqlite3_file* f, int op, void* arg)
{
    return usual(f)->pMethods->xFileControl(usual(f), op, arg);
}

int fileSectorSize(sqlite3_file* f)
{
    return usual(f)->pMethods->xSectorSize(usual(f));
}

int fileDeviceCharacteristics(sqlite3_file* f)
{
    return usual(f)->pMethods->xDeviceCharacteristics(usual(f));
}

int fileShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out)
{
    return usual(f)->pMethods->xShmMap(usual(f), page, size, extend, out);
}

int fileShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return usual(f)->pMethods->xShmLock(usual(f), offset, n, flags);
}

void fileShmBarrier(sqlite3_file* f)
{
    usual(f)->pMethods->xShmBarrier(usual(f));
}

int fileShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return usual(f)->pMethods->xShmUnmap(usual(f), deleteFlag);
}

int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
{
    return usual(f)->pMethods->xFetch(usual(f), offset, amount, out);
}

int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page)
{
    return usual(f)->pMethods->xUnfetch(usual(f), offset, page);
}

// Version 3, so SQLite also calls the shared-memory and memory-map entries; each entry forwards to
// the usual file's own method.
const sqlite3_io_methods kMethods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

int diskOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* file = reinterpret_cast<File*>(f);
    // Cleared first, so that if the usual open fails, SQLite sees no methods and calls no close on
    // the wrapper.
    file->base.pMethods = nullptr;
    file->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    // The usual file system opens its own file, with the same flags, in the space after the
    // header.
    const int rc = disk().usual->xOpen(disk().usual, name, usual(f), flags, outFlags);
    // SQLite closes only a file whose methods are set.
    if (usual(f)->pMethods)
        file->base.pMethods = &kMethods;
    return rc;
}

int diskDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return disk().usual->xDelete(disk().usual, name, syncDir);
}

int diskAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return disk().usual->xAccess(disk().usual, name, flags, out);
}

int diskFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return disk().usual->xFullPathname(disk().usual, name, size, out);
}

void* diskDlOpen(sqlite3_vfs*, const char* name)
{
    return disk().usual->xDlOpen(disk().usual, name);
}

void diskDlError(sqlite3_vfs*, int size, char* out)
{
    disk().usual->xDlError(disk().usual, size, out);
}

void (*diskDlSym(sqlite3_vfs*, void* library, const char* symbol))(void)
{
    return disk().usual->xDlSym(disk().usual, library, symbol);
}

void diskDlClose(sqlite3_vfs*, void* library)
{
    disk().usual->xDlClose(disk().usual, library);
}

int diskRandomness(sqlite3_vfs*, int size, char* out)
{
    return disk().usual->xRandomness(disk().usual, size, out);
}

int diskSleep(sqlite3_vfs*, int microseconds)
{
    return disk().usual->xSleep(disk().usual, microseconds);
}

int diskCurrentTime(sqlite3_vfs*, double* out)
{
    return disk().usual->xCurrentTime(disk().usual, out);
}

int diskGetLastError(sqlite3_vfs*, int size, char* out)
{
    return disk().usual->xGetLastError(disk().usual, size, out);
}

int diskCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out)
{
    return disk().usual->xCurrentTimeInt64(disk().usual, out);
}

} // namespace

FillingDisk::FillingDisk()
{
    Disk& d = disk();
    // Done once: a later FillingDisk may be built while the wrapping is still the default, and it
    // must not take the wrapping itself as the usual file system.
    if (!d.usual) {
        sqlite3_initialize();
        d.usual = sqlite3_vfs_find(nullptr);
        // Version 2 ends with xCurrentTimeInt64, the last entry filled below.
        d.vfs.iVersion = 2;
        // Room for the header and the usual file together; SQLite allocates this much for each
        // file it opens through the wrapping.
        d.vfs.szOsFile = static_cast<int>(sizeof(File)) + d.usual->szOsFile;
        d.vfs.mxPathname = d.usual->mxPathname;
        d.vfs.zName = "filling-disk";
        d.vfs.xOpen = diskOpen;
        d.vfs.xDelete = diskDelete;
        d.vfs.xAccess = diskAccess;
        d.vfs.xFullPathname = diskFullPathname;
        d.vfs.xDlOpen = diskDlOpen;
        d.vfs.xDlError = diskDlError;
        d.vfs.xDlSym = diskDlSym;
        d.vfs.xDlClose = diskDlClose;
        d.vfs.xRandomness = diskRandomness;
        d.vfs.xSleep = diskSleep;
        d.vfs.xCurrentTime = diskCurrentTime;
        d.vfs.xGetLastError = diskGetLastError;
        d.vfs.xCurrentTimeInt64 = diskCurrentTimeInt64;
    }
    // Each new FillingDisk starts disarmed with a zero count, although the Disk it uses is shared.
    d.full = false;
    d.refused = 0;
    // The 1 makes the wrapping the default, so connections that name no file system use it.
    sqlite3_vfs_register(&d.vfs, 1);
}

FillingDisk::~FillingDisk()
{
    disk().full = false;
    // The Disk stays in place, so connections opened through the wrapping still forward to the
    // usual file system.
    sqlite3_vfs_unregister(&disk().vfs);
}

void FillingDisk::fillUp()
{
    disk().full = true;
}

int FillingDisk::refusedWrites() const
{
    return disk().refused;
}

} // namespace stelvane::test

#include "exchange/CaseBlindCollation.h"

#include <sqlite3.h>

#include <mutex>

#include "core/SqliteDb.h"

namespace {

int compareCaseBlind(void*, int lengthA, const void* a, int lengthB, const void* b) {
    // The texts come as UTF-16 in the machine's byte order; lengths in bytes.
    const QStringView left(static_cast<const char16_t*>(a), lengthA / 2);
    const QStringView right(static_cast<const char16_t*>(b), lengthB / 2);
    // The sign SQLite expects of a collation: negative when the left text sorts first.
    return left.compare(right, Qt::CaseInsensitive);
}

bool isInstalled(TSqlDatabase& aConnection) {
    TSqlQuery list(aConnection, QStringLiteral("PRAGMA collation_list"));
    while (list.next())
        if (list.value(QStringLiteral("name")).toString() == QLatin1String(CaseBlindCollationName))
            return true;
    return false;
}

}  // namespace

bool InstallCaseBlindCollation(TSqlDatabase& aConnection) {
    // Held over both the lookup and the registration.
    std::lock_guard lock(aConnection.mutex());
    if (!aConnection.isOpen())
        return false;
    if (isInstalled(aConnection))
        return true;
    // No user data and no destructor: the comparison keeps no state.
    return sqlite3_create_collation_v2(aConnection.handle(), CaseBlindCollationName, SQLITE_UTF16, nullptr,
                                       compareCaseBlind, nullptr) == SQLITE_OK;
}

#pragma once

#include <QString>
#include <cstdint>

// Users' passwords are kept as salted slow hashes: "pbkdf2-sha256$<iterations>$<salt>$<exact>$<folded>",
// the hash of the password as typed and of its lower-case form, salt and hashes in unpadded base64url. A fresh salt is drawn for
// every encoding, so two users (or two changes) with the same password store different texts; the user
// id is not needed for that.
QString ZakodujHaslo(const QString& password, int32_t userId);

// The same form with the given number of rounds; ZakodujHaslo uses the program's 120,000, and the check reads
// the number from the stored text.
QString ZakodujHasloRundami(const QString& password, int iterations);

// Whether the password matches the stored text: exactly, or ignoring letter case unless the user's
// password rule says that case counts (read from the system database when it has the column). An
// empty password matches only exactly; a stored text of another form matches nothing.
bool SprawdzHaslo(const QString& password, int32_t userId, const QString& stored);

// The same check with the case rule given.
bool SprawdzHasloWgReguly(const QString& password, const QString& stored, bool caseMatters);

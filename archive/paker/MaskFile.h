#pragma once

#include <QRegularExpression>
#include <QString>

// A file mask: "*" any run of characters, "?" one character, "[a-z]" / "[!a-z]" one character of (not of) a
// set; the whole name must match. Names are compared in upper case, so case does not matter.
class TMaskFile {
public:
    // A mask ending in ".*" loses the two characters before the final "*" ("*.*" matches every name).
    static TMaskFile MCreate(const QString& AMaskValue);
    bool Matches(const QString& name) const;

private:
    explicit TMaskFile(const QString& mask);
    QRegularExpression FExpression;
};

// Whether name matches mask, both taken in upper case.
bool MatchesFileMask(const QString& name, const QString& mask);

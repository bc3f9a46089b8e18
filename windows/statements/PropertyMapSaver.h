#pragma once

#include <QString>
#include <utility>
#include <vector>

// The captured values of a window: control key → text, in capture order.
using TPropertyMap = std::vector<std::pair<QString, QString>>;

// The stored form of a captured window: the keys and the values as comma-delimited texts.
struct TProp {
    QString Keys;
    QString Values;
};

// Converts the captured values to their stored JSON form {"Keys": "…", "Values": "…"} and back.
class TPropertyMapSaver {
public:
    static TProp FillIn(const TPropertyMap& AMap);
    // Pairs the i-th key with the i-th value; keys without a value get an empty text.
    static TPropertyMap FillOut(const TProp& AProp);
    static QString Serialize(const TProp& AProp);
    // Raises Exception for a text that is not such a JSON object.
    static TProp UnSerialize(const QString& AText);
};

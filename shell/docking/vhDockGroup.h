#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

// Docking is on for the whole run; set once at start-up by the docking front.
extern bool DockingActive;

// A window set: the layout of a group of docked windows, the actions that open them, the records they
// showed and the set's name. ActionList and IdList are parallel: entry i of both describes window i.
class TvhDockGroup {
public:
    QString HexStream;
    QStringList ActionList;
    QString Name;
    QList<int32_t> IdList;

    // A new set independent of the source: written to its JSON text and read back.
    static std::unique_ptr<TvhDockGroup> Copy(const TvhDockGroup& aSrc);

    // The compact JSON object with the members "HexStream", "ActionList", "Name", "IdList" in that order.
    QByteArray ToJson() const;
    // Members are matched by name; a missing one leaves its field empty, unknown ones are ignored. Raises
    // Exception for a text that is not such an object.
    static std::unique_ptr<TvhDockGroup> FromJson(const QByteArray& aJson);
};

using TvhDockGroups = std::vector<std::unique_ptr<TvhDockGroup>>;

namespace vhDockGroups {

// The sets in tab order as a JSON array; no sets give "[]".
QByteArray ToJson(const TvhDockGroups& aGroups);
// Raises Exception for a text that is not an array of set objects.
TvhDockGroups FromJson(const QByteArray& aJson);

// The carriage of a layout stream in HexStream: Base64 with CR LF after every 76 characters.
QString EncodeLayout(const QByteArray& aStream);
// Characters outside the Base64 alphabet (the line breaks) are skipped.
QByteArray DecodeLayout(const QString& aText);

} // namespace vhDockGroups

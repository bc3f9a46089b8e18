/*
 * Turns window sets into JSON text and back, and carries a binary layout stream as line-broken
 * Base64 text. Writing goes from the fields through GroupToJson to Dump; reading goes through
 * ReadJson, which parses the text and hands the value to GroupFromJson, so a single set and a list
 * of sets share the same field code. Text that is refused on reading reaches the caller as
 * Exception, whether the JSON library or a check here refused it.
 */
#include "shell/docking/vhDockGroup.h"

#include "platform/rtl/Exception.h"

#include <nlohmann/json.hpp>

#include <cstdint>

using json = nlohmann::ordered_json;

bool DockingActive = false;

namespace {

// 76 characters are 19 groups of 4, so a full line stands for exactly 57 bytes of the stream.
constexpr qsizetype Base64LineLength = 76;

// The JSON library raises an error when it dumps a string that is not valid UTF-8, so text goes in
// through this conversion.
std::string Utf8(const QString& aText)
{
    return aText.toStdString();
}

QString FromUtf8(const std::string& aText)
{
    return QString::fromStdString(aText);
}

// The ordered JSON type keeps members in the order of insertion, so the assignments below fix the
// order in the text. Copy also runs through here: a field added to the class has to be written
// here and read in GroupFromJson, or copies lose it.
json GroupToJson(const TvhDockGroup& aGroup)
{
    json actions = json::array();
    for (const QString& action : aGroup.ActionList)
        actions.push_back(Utf8(action));
    json ids = json::array();
    for (const int32_t id : aGroup.IdList)
        ids.push_back(id);
    json object = json::object();
    object["HexStream"] = Utf8(aGroup.HexStream);
    object["ActionList"] = std::move(actions);
    object["Name"] = Utf8(aGroup.Name);
    object["IdList"] = std::move(ids);
    return object;
}

// Without this check a loop over an object would visit its values and a loop over a single number
// or string would visit that one value, so a malformed member would pass as a list.
const json& ArrayMember(const json& aValue, const char* aName)
{
    if (!aValue.is_array())
        throw Exception(QStringLiteral("The member \"%1\" of a window set is not an array.").arg(QLatin1String(aName)));
    return aValue;
}

// A record id of IdList: only a whole number that fits the id, never one converted out of its range.
int32_t WindowId(const json& aValue)
{
    // The parser stores non-negative whole numbers as unsigned, and these are compared unsigned
    // first: 18446744073709551615 read as int64_t would turn into -1 and pass. So 2147483647 and
    // -1 are accepted, while 2147483648 and 3.0, which is stored as floating point, are refused.
    const bool fits = aValue.is_number_unsigned()
                          ? aValue.get<uint64_t>() <= uint64_t(INT32_MAX)
                          : aValue.is_number_integer() && aValue.get<int64_t>() >= INT32_MIN && aValue.get<int64_t>() <= INT32_MAX;
    if (!fits)
        throw Exception(QStringLiteral("The member \"IdList\" of a window set holds %1, which is no record id.")
                            .arg(QString::fromStdString(aValue.dump())));
    return static_cast<int32_t>(aValue.get<int64_t>());
}

std::unique_ptr<TvhDockGroup> GroupFromJson(const json& aObject)
{
    if (!aObject.is_object())
        throw Exception(QStringLiteral("A window set is not a JSON object."));
    // A member of the wrong type makes get raise the library's own error, which ReadJson
    // translates; the half-filled set is freed on the way out.
    auto group = std::make_unique<TvhDockGroup>();
    if (const auto it = aObject.find("HexStream"); it != aObject.end())
        group->HexStream = FromUtf8(it->get<std::string>());
    if (const auto it = aObject.find("ActionList"); it != aObject.end()) {
        for (const json& action : ArrayMember(*it, "ActionList"))
            group->ActionList.append(FromUtf8(action.get<std::string>()));
    }
    if (const auto it = aObject.find("Name"); it != aObject.end())
        group->Name = FromUtf8(it->get<std::string>());
    if (const auto it = aObject.find("IdList"); it != aObject.end()) {
        for (const json& id : ArrayMember(*it, "IdList"))
            group->IdList.append(WindowId(id));
    }
    return group;
}

QByteArray Dump(const json& aValue)
{
    return QByteArray::fromStdString(aValue.dump());
}

json Parse(const QByteArray& aJson)
{
    // Empty text is a parse error too, not an empty value.
    return json::parse(aJson.constBegin(), aJson.constEnd());
}

// Runs a read of JSON text, turning the library's errors into the system's.
template <typename TRead>
auto ReadJson(const QByteArray& aJson, TRead aRead)
{
    try {
        // Parsing and conversion both run inside the try, so type errors from get are translated
        // as well as syntax errors. An Exception raised by the checks passes through with its own
        // message.
        return aRead(Parse(aJson));
    } catch (const json::exception& error) {
        throw Exception(QStringLiteral("Window sets cannot be read: %1").arg(QString::fromUtf8(error.what())));
    }
}

} // namespace

std::unique_ptr<TvhDockGroup> TvhDockGroup::Copy(const TvhDockGroup& aSrc)
{
    return FromJson(aSrc.ToJson());
}

QByteArray TvhDockGroup::ToJson() const
{
    return Dump(GroupToJson(*this));
}

std::unique_ptr<TvhDockGroup> TvhDockGroup::FromJson(const QByteArray& aJson)
{
    return ReadJson(aJson, [](const json& aValue) { return GroupFromJson(aValue); });
}

namespace vhDockGroups {

// The pointers are dereferenced unchecked, so the list must hold no null entry.
QByteArray ToJson(const TvhDockGroups& aGroups)
{
    json array = json::array();
    for (const auto& group : aGroups)
        array.push_back(GroupToJson(*group));
    return Dump(array);
}

TvhDockGroups FromJson(const QByteArray& aJson)
{
    return ReadJson(aJson, [](const json& aValue) {
        if (!aValue.is_array())
            throw Exception(QStringLiteral("Window sets are not a JSON array."));
        // The list is handed over only when complete: one bad element raises and discards the sets
        // read before it.
        TvhDockGroups groups;
        for (const json& object : aValue)
            groups.push_back(GroupFromJson(object));
        return groups;
    });
}

QString EncodeLayout(const QByteArray& aStream)
{
    const QByteArray encoded = aStream.toBase64();
    QByteArray text;
    // Room for the text plus two characters per full line: 100 bytes encode to 136 characters,
    // which need one break and so 138.
    text.reserve(encoded.size() + encoded.size() / Base64LineLength * 2);
    for (qsizetype start = 0; start < encoded.size(); start += Base64LineLength) {
        const QByteArray line = encoded.mid(start, Base64LineLength);
        text.append(line);
        // The break follows a full line even when it is the last one, so 57 bytes give 76
        // characters and a closing CR LF, while a shorter last line gets none.
        if (line.size() == Base64LineLength)
            text.append("\r\n");
    }
    return QString::fromLatin1(text);
}

QByteArray DecodeLayout(const QString& aText)
{
    QByteArray alphabet;
    alphabet.reserve(aText.size());
    for (const QChar character : aText) {
        const char16_t code = character.unicode();
        // The comparison is made on the 16-bit code before narrowing, so a character beyond
        // Latin-1 cannot be cut down to a letter of the alphabet. The padding sign is kept for the
        // decoder.
        if ((code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z') || (code >= u'0' && code <= u'9')
            || code == u'+' || code == u'/' || code == u'=')
            alphabet.append(static_cast<char>(code));
    }
    return QByteArray::fromBase64(alphabet);
}

} // namespace vhDockGroups

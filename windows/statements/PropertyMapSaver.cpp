/*
 * Turns captured key and value pairs into two parallel comma texts and those into JSON, and
 * reverses both steps. Storing runs FillIn then Serialize, restoring runs UnSerialize then
 * FillOut; a key and its value are linked only by their position.
 */
#include "windows/statements/PropertyMapSaver.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/StringList.h"

#include <nlohmann/json.hpp>

namespace {

QString MemberText(const nlohmann::ordered_json& json, const char* name)
{
    const auto member = json.find(name);
    // A missing member counts as empty text, so "{}" is accepted, while a member of another type
    // is refused.
    if (member == json.end())
        return QString();
    if (!member->is_string())
        throw Exception(QStringLiteral("Warunek preselekcji: pole \"%1\" nie jest tekstem").arg(QLatin1String(name)));
    return QString::fromStdString(member->get<std::string>());
}

} // namespace

TProp TPropertyMapSaver::FillIn(const TPropertyMap& AMap)
{
    TStringList keys;
    TStringList values;
    for (const auto& [key, value] : AMap) {
        keys.Add(key);
        values.Add(value);
    }
    return {keys.CommaText(), values.CommaText()};
}

TPropertyMap TPropertyMapSaver::FillOut(const TProp& AProp)
{
    TStringList keys;
    keys.SetCommaText(AProp.Keys);
    TStringList values;
    values.SetCommaText(AProp.Values);
    TPropertyMap map;
    // The keys set the length: "A,B,C" with "1,2" gives C an empty text, and surplus values are
    // dropped.
    for (int i = 0; i < keys.Count(); ++i)
        map.emplace_back(keys.Strings(i), i < values.Count() ? values.Strings(i) : QString());
    return map;
}

QString TPropertyMapSaver::Serialize(const TProp& AProp)
{
    nlohmann::ordered_json json;
    json["Keys"] = AProp.Keys.toStdString();
    json["Values"] = AProp.Values.toStdString();
    return QString::fromStdString(json.dump());
}

TProp TPropertyMapSaver::UnSerialize(const QString& AText)
{
    // With exceptions switched off, broken text yields a discarded value, which fails the object
    // test below.
    const auto json = nlohmann::ordered_json::parse(AText.toStdString(), nullptr, false);
    if (!json.is_object())
        throw Exception(QStringLiteral("Warunek preselekcji nie jest poprawnym tekstem JSON: %1").arg(AText.left(100)));
    return {MemberText(json, "Keys"), MemberText(json, "Values")};
}

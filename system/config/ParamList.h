#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// The texts offered for one parameter, each with the number (a dictionary id) or the text (a preset)
// it stands for.
class TParamList {
public:
    void Clear() { FItems.clear(); }
    void Add(const QString& text, int32_t id = 0) { FItems.push_back({text, id, std::nullopt}); }
    // A preset: the name shown and the value it puts in, or none.
    void AddPreset(const QString& text, const std::optional<QString>& value) { FItems.push_back({text, 0, value}); }

    int Count() const { return int(FItems.size()); }
    const QString& Text(int index) const { return FItems.at(size_t(index)).Text; }
    int32_t Id(int index) const { return FItems.at(size_t(index)).Id; }
    const std::optional<QString>& Preset(int index) const { return FItems.at(size_t(index)).Preset; }
    // -1 when no item has it.
    int IndexOfId(int32_t id) const;
    int IndexOfText(const QString& text) const;
    int IndexOfPreset(const QString& value) const;
    QStringList Texts() const;

private:
    struct TItem {
        QString Text;
        int32_t Id;
        std::optional<QString> Preset;
    };
    std::vector<TItem> FItems;
};

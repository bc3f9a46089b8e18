// Window-set layouts and files of window sets (".json") from outside (a user's settings file) through the whole
// reader, as the fuzzer runs them. The folder docklayouts holds those the reader takes ("ok-...") and damaged or
// forged ones (every other name is refused with the reader's error): a set's record id beyond 32 bits, a layout
// naming the main window that holds the site ("fre_mnu"), the site's caption panel, a floating dialog, zones
// nested 65 deep, a child count beyond the stream, names cut or too long. The large hostile layouts are made here
// rather than stored.
#include "shell/tests/DockLayoutReplay.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <string>

namespace {

using DockLayoutReplay::TOutcome;

std::string OutcomeName(TOutcome aOutcome)
{
    switch (aOutcome) {
    case TOutcome::Applied: return "applied";
    case TOutcome::Refused: return "refused";
    case TOutcome::Broken: return "broken";
    }
    return {};
}

TEST(DockLayoutReplayTest, EveryCorpusFileEndsInItsOutcome)
{
    const QDir corpus(QStringLiteral(DOCK_LAYOUT_CORPUS));
    const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << corpus.path().toStdString();
    for (const QString& name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const DockLayoutReplay::TResult result = DockLayoutReplay::ReplayAndCheck(file.readAll());
        const TOutcome expected = name.startsWith(QStringLiteral("ok-")) ? TOutcome::Applied : TOutcome::Refused;
        EXPECT_EQ(OutcomeName(result.Outcome), OutcomeName(expected)) << name.toStdString() << ": " << result.Error.toStdString();
        if (result.Outcome == TOutcome::Refused && !name.endsWith(QStringLiteral(".json"))) {
            EXPECT_TRUE(result.Error.startsWith(QStringLiteral("Uszkodzony układ zestawu okien: "))) << name.toStdString();
        }
    }
}

// A layout of aZones zones side by side, each naming aName.
QByteArray Flat(int aZones, const QString& aName)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_0);
    stream << quint32(0x56484454) << qint32(1) << qint8(2) << qint32(0) << QString() << quint32(aZones - 1);
    for (int zone = 1; zone < aZones; ++zone)
        stream << qint8(0) << qint32(zone) << aName << quint32(0);
    return bytes;
}

TEST(DockLayoutReplayTest, LayoutsBeyondTheBoundsOfARealOneAreRefused)
{
    const struct {
        QByteArray Layout;
        const char* Error;
    } cases[] = {
        {Flat(4097, QStringLiteral("Towary")), "ma więcej niż 4096 stref"},
        {Flat(4096, QStringLiteral("Towary")), nullptr},
        {Flat(4, QString(200000, u'K')), "jest dłuższy niż 1048576 bajtów"},
        {Flat(2, QString(256, u'K')), "nazwa okna jest dłuższa niż 255 znaków"},
        {Flat(2, QString(255, u'K')), nullptr},
    };
    for (const auto& c : cases) {
        const DockLayoutReplay::TResult result = DockLayoutReplay::LoadAndCheck(c.Layout);
        EXPECT_EQ(OutcomeName(result.Outcome), OutcomeName(c.Error != nullptr ? TOutcome::Refused : TOutcome::Applied))
            << result.Error.toStdString();
        if (c.Error != nullptr) {
            EXPECT_TRUE(result.Error.contains(QString::fromUtf8(c.Error))) << result.Error.toStdString();
        }
    }
}

} // namespace

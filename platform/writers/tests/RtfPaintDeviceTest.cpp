/*
 * Draws text, a line, a rectangle, an image and an ellipse with a QPainter on the RTF paint
 * device, then checks what reached the writer behind it. The writer is saved to a temporary file
 * and judged twice: by the RTF codes in its bytes, and by the text that unrtf extracts from the
 * same file.
 */
#include "platform/writers/RtfPaintDevice.h"
#include "platform/writers/RtfWriter.h"
#include "testing/TempDir.h"
#include "testing/ToolRun.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

namespace {

QByteArray Zapisany(const TRtfWriter& rtf, const vhtest::TempDir& katalog)
{
    const QString plik = katalog.File(QStringLiteral("kanwa.rtf"));
    rtf.Zapisz(plik, TWholeFile::TAccess::Usual);
    QFile f(plik);
    // A file that cannot be opened gives an empty array, so the checks on its content fail instead
    // of the helper.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(RtfPaintDeviceTest, APainterWritesPositionedContentInMillimetres)
{
    vhtest::TempDir katalog;
    TRtfWriter rtf(5, 5, false);
    // 10 pixels per millimetre across, 5 down.
    TRtfPaintDevice kanwa(rtf, 210, 297, 10, 5);
    // 210 mm at 10 pixels each make 2100; 297 mm at 5 make 1485. The resolutions follow from 25.4
    // mm to the inch: 254 and 127.
    EXPECT_EQ(kanwa.width(), 2100);
    EXPECT_EQ(kanwa.height(), 1485);
    EXPECT_EQ(kanwa.logicalDpiX(), 254);
    EXPECT_EQ(kanwa.logicalDpiY(), 127);
    QPainter p(&kanwa);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(14);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::red);
    p.translate(100, 50);
    // Measured against the device, since the ascent in pixels depends on its resolution.
    const double wznios = QFontMetricsF(font, &kanwa).ascent();
    // The base line at 50 + wznios pixels down puts the text's top 20 mm down.
    p.drawText(QPointF(0, 50 + wznios), QStringLiteral("Zażółć gęślą"));
    p.drawLine(QPointF(0, 0), QPointF(100, 0));
    p.drawRect(QRectF(0, 100, 100, 50));
    QImage obraz(2, 2, QImage::Format_RGB32);
    obraz.fill(Qt::green);
    p.drawImage(QRectF(0, 200, 50, 25), obraz);
    p.drawEllipse(QRectF(0, 300, 40, 40));
    p.end();
    const QByteArray tresc = Zapisany(rtf, katalog);
    // 100 pixels across are 10 mm (567 twips); 100 pixels down are 20 mm (1134 twips).
    EXPECT_TRUE(tresc.contains("\\posx567\\posy1134")) << tresc.toStdString();
    // RTF gives font sizes in half-points, so 14 points become 28.
    EXPECT_TRUE(tresc.contains("\\fs28")) << "the painter's font size";
    EXPECT_TRUE(tresc.contains("\\b")) << "the painter's bold";
    EXPECT_TRUE(tresc.contains("\\red255\\green0\\blue0")) << "the pen's colour";
    EXPECT_TRUE(tresc.contains("\\pngblip"));
    EXPECT_GE(tresc.count("\\shp"), 3) << "the line, the rectangle and the ellipse's outline";
    // Reads the file Zapisany left in the directory, so it has to run after that call and use the
    // same name.
    const auto unrtf = vhtest::RunTool(QStringLiteral("unrtf"), {QStringLiteral("--html"), katalog.File(QStringLiteral("kanwa.rtf"))});
    ASSERT_EQ(unrtf.ExitCode, 0) << unrtf.Err.toStdString();
    const QString tekst = QTextDocumentFragment::fromHtml(unrtf.Out).toPlainText();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Zażółć gęślą"))) << tekst.toStdString();
}

} // namespace

/*
 * Edits a report definition as XML text beside an image of its first page. Each change of the text
 * restarts a one-shot timer; when it runs out, RefreshPreview parses the text into a temporary
 * definition and has the report render that. Only Save loads the text into the report itself, and
 * then writes it to the database. Both put the message of a caught Exception in the status label
 * and answer false.
 */
#include "platform/reportengine/RbDesignerDialog.h"

#include "platform/reportengine/RbRender.h"
#include "platform/reportengine/RbReport.h"
#include "platform/reportengine/RbXml.h"
#include "platform/rtl/Exception.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// At 72 dots per inch an A4 page of 210 x 297 mm is about 595 x 842 pixels.
constexpr double PreviewDpi = 72.0;
constexpr int PreviewDelayMs = 400;
}

TRbDesignerDialog::TRbDesignerDialog(TRbReport& report, const QString& iniFileName, QWidget* parent)
    : QDialog(parent), FReport(report), FIniFileName(iniFileName)
{
    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(this);
    FEditor = new QPlainTextEdit(splitter);
    FEditor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* scroll = new QScrollArea(splitter);
    FPreview = new QLabel(scroll);
    FPreview->setAlignment(Qt::AlignCenter);
    scroll->setWidget(FPreview);
    // Lets the label grow with the view, so that a page smaller than the view is centred in it.
    scroll->setWidgetResizable(true);
    layout->addWidget(splitter, 1);

    auto* bottom = new QHBoxLayout;
    FStatus = new QLabel(this);
    FStatus->setWordWrap(true);
    FName = new QLineEdit(report.Definition().Name, this);
    auto* save = new QPushButton(QStringLiteral("Zapisz"), this);
    auto* close = new QPushButton(QStringLiteral("Zamknij"), this);
    bottom->addWidget(FStatus, 1);
    bottom->addWidget(new QLabel(QStringLiteral("Nazwa:"), this));
    bottom->addWidget(FName);
    bottom->addWidget(save);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    FTimer = new QTimer(this);
    FTimer->setSingleShot(true);
    FTimer->setInterval(PreviewDelayMs);
    connect(FTimer, &QTimer::timeout, this, &TRbDesignerDialog::RefreshPreview);
    // Starting a running timer begins its interval again, so a burst of typing costs one
    // rendering, 400 ms after the last key.
    connect(FEditor, &QPlainTextEdit::textChanged, FTimer, qOverload<>(&QTimer::start));
    // The name is read at the click, so a name edited in the window is the one used.
    connect(save, &QPushButton::clicked, this, [this]() { Save(FName->text()); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    QString text;
    FReport.SaveToText(text);
    // Comes after the connections: setting the text starts the timer, and the first preview
    // appears without a keystroke.
    FEditor->setPlainText(text);
    resize(1200, 800);
    if (!FIniFileName.isEmpty()) {
        const QSettings settings(FIniFileName, QSettings::IniFormat);
        // With nothing stored the byte array is empty and the size set above stays.
        restoreGeometry(settings.value(QStringLiteral("Designer/Geometry")).toByteArray());
    }
}

TRbDesignerDialog::~TRbDesignerDialog()
{
    if (!FIniFileName.isEmpty()) {
        QSettings settings(FIniFileName, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Designer/Geometry"), saveGeometry());
    }
}

QString TRbDesignerDialog::Text() const { return FEditor->toPlainText(); }
void TRbDesignerDialog::SetText(const QString& text) { FEditor->setPlainText(text); }
QString TRbDesignerDialog::StatusText() const { return FStatus->text(); }
bool TRbDesignerDialog::HasPreview() const { return !FPreview->pixmap().isNull(); }

bool TRbDesignerDialog::RefreshPreview()
{
    // A direct call makes a pending timer run superfluous.
    FTimer->stop();
    try {
        // Parsed apart from the report, so a half-typed definition does not replace the one it
        // holds.
        const Rb::TDefinition definition = RbXml::Read(Text().toUtf8());
        const RbLayout::TDocument document = FReport.Render(definition);
        if (document.Pages.empty()) {
            FPreview->setPixmap(QPixmap());
            FStatus->setText(QStringLiteral("Raport jest pusty."));
        } else {
            FPreview->setPixmap(QPixmap::fromImage(RbRender::PageImage(document, 0, PreviewDpi)));
            FStatus->setText(QStringLiteral("Stron: %1").arg(document.Pages.size()));
        }
        return true;
    } catch (const Exception& error) {
        // The preview is left alone here, so the last good image stays visible while the text is
        // broken.
        FStatus->setText(error.Message());
        return false;
    }
}

bool TRbDesignerDialog::Save(const QString& name)
{
    try {
        // If this throws, the database is not touched.
        FReport.LoadFromText(Text());
        const bool saved = FReport.SaveToDataBase(name);
        FStatus->setText(QStringLiteral("Zapisano \"%1\".").arg(name));
        return saved;
    } catch (const Exception& error) {
        FStatus->setText(error.Message());
        return false;
    }
}

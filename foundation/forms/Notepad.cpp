/*
 * Shows lines of text in a modal window, lets the user save them to a file, and hands the memo's
 * text back to the caller. PokazNotatnik fills the window and stores its settings before running
 * it; showing the window then selects the requested text. Saving goes from the menu action through
 * the file dialog to ZapiszDoPliku. After the window closes, the caller's list is rebuilt from the
 * memo.
 */
#include "foundation/forms/Notepad.h"

#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"

#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

Tf_memo::Tf_memo(QWidget* parent) : TXPForm(parent)
{
    setObjectName(QStringLiteral("f_memo"));
    setWindowTitle(QStringLiteral("Błędy przetwarzania"));
    resize(680, 424);

    MainMenu1 = new QMenuBar(this);
    ZapiszJako1 = MainMenu1->addAction(QStringLiteral("Zapisz jako"));
    connect(ZapiszJako1, &QAction::triggered, this, &Tf_memo::ZapiszJako);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    Memo1->setFont(font);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lets eventFilter see the memo's keys before the memo itself handles them.
    Memo1->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(Memo1);

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setDefaultSuffix(QStringLiteral("txt"));
    SaveDialog1->setNameFilter(QStringLiteral("Pliki tekstowe (*.txt)"));
}

bool Tf_memo::eventFilter(QObject* watched, QEvent* event)
{
    // Esc leaves the window whatever klESC_Active holds, also from a writable memo.
    if (watched == Memo1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        done(QDialog::Rejected);
        // Marks the key as handled, so neither the memo nor the base form acts on it after the
        // window is closed.
        return true;
    }
    return TXPForm::eventFilter(watched, event);
}

void Tf_memo::showEvent(QShowEvent* event)
{
    TXPForm::showEvent(event);
    // PokazNotatnik stores the text before exec, so the selection is made here, once the window is
    // being shown.
    UstawKursorNaCiag(FUstawKursorNaCiag);
}

void Tf_memo::UstawKursorNaCiag(const QString& aCiag)
{
    if (aCiag.isEmpty())
        return;
    const QTextDocument& dokument = *Memo1->document();
    int pozycja = 0;
    QTextCursor kursor(Memo1->document());
    for (QTextBlock linia = dokument.begin(); linia.isValid(); linia = linia.next()) {
        // The search is case-sensitive and goes line by line, so a text that spans two lines is
        // not found.
        const int miejsce = linia.text().indexOf(aCiag);
        if (miejsce >= 0) {
            // pozycja is where the line starts in the document. For "ab" and "cde", a search for
            // "de" skips 3 positions, finds it at 1 and selects 4 to 6.
            kursor.setPosition(pozycja + miejsce);
            kursor.setPosition(pozycja + miejsce + int(aCiag.length()), QTextCursor::KeepAnchor);
            Memo1->setTextCursor(kursor);
            // Block numbers start at 0, so this applies from the 23rd line on. The bar counts
            // lines here and stops at its maximum, so the match moves up in the view by at most 20
            // lines.
            if (linia.blockNumber() > 21)
                Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->value() + 20);
            return;
        }
        // A block's length includes its line separator, which keeps pozycja in step with document
        // positions.
        pozycja += int(linia.length());
    }
    // Past the text: the selection cannot reach beyond its end.
    kursor.movePosition(QTextCursor::End);
    Memo1->setTextCursor(kursor);
}

bool Tf_memo::ZapiszDoPliku(const QString& aNazwaPliku)
{
    // The question is asked only when the file exists; a new file is written straight away.
    if (QFile::exists(aNazwaPliku) &&
        !PytanieDomTak(QStringLiteral("Plik ") + aNazwaPliku + QStringLiteral(" już istnieje. Czy nadpisać stary plik ?"),
                       100))
        return false;
    // Made whole or not at all: a full disk leaves the user's earlier file as it was.
    TWholeFile plik(aNazwaPliku, TWholeFile::TAccess::Usual);
    // The memo's text has no line end after its last line, so one is added; an empty memo gives a
    // file with a single line feed.
    plik.Write((Memo1->toPlainText() + u'\n').toUtf8());
    plik.Commit();
    return true;
}

void Tf_memo::ZapiszJako()
{
    if (SaveDialog1->exec() != QDialog::Accepted || SaveDialog1->selectedFiles().isEmpty())
        return;
    // When the user declines to overwrite, the memo window simply stays open.
    ZapiszDoPliku(SaveDialog1->selectedFiles().constFirst());
}

void PokazNotatnik(TStringList& aLinie, const QString& aCaption, bool aEsc, bool aWordWrap, bool aReadOnly,
                   const QString& aUstawKursorNaCiag)
{
    Tf_memo okno;
    QStringList linie;
    for (int i = 0; i < aLinie.Count(); ++i)
        linie.append(aLinie.Strings(i));
    okno.Memo1->setPlainText(linie.join(u'\n'));
    okno.setWindowTitle(aCaption);
    okno.klESC_Active = aEsc;
    okno.FUstawKursorNaCiag = aUstawKursorNaCiag;
    okno.Memo1->setReadOnly(aReadOnly);
    if (aWordWrap) {
        okno.Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        okno.Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    okno.exec();
    // The result of exec is not consulted: leaving with Esc brings the memo's text back too.
    const QString tekst = okno.Memo1->toPlainText();
    aLinie.BeginUpdate();
    aLinie.Clear();
    // Splitting an empty text would yield one empty line; the check leaves the list empty instead.
    if (!tekst.isEmpty()) {
        for (const QString& linia : tekst.split(u'\n'))
            aLinie.Add(linia);
    }
    aLinie.EndUpdate();
}

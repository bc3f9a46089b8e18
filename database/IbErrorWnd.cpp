/*
 * Shows database errors in one shared dialog with a short message page and a details page. The
 * free functions at the end fetch the single window and call a Run method. Each Run method sets
 * the button style, fills both pages, writes the details to the server log and offers the text to
 * the message redirect, and the modal loop starts only if the redirect does not take it. Logging
 * and redirecting read their text back from the widgets, so the pages must be filled first.
 */
#include "database/IbErrorWnd.h"

#include "database/vhDbError.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "foundation/system/uGlobalInterface.h"
#include "platform/data/Variants.h"
#include "platform/firebird/FbSQLDA.h"
#include "platform/rtl/Exception.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringList>
#include <QStyle>

namespace {

// Both the positions at which the constructor inserts the pages into Notebook1 and the values
// passed to setCurrentIndex, so the two uses must stay in step.
constexpr int PageDefault = 0;
constexpr int PageDetails = 1;

// Sized in pixels rather than points because the dialog lays out its controls at fixed pixel
// coordinates.
QFont ArialPixels(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    return font;
}

QPushButton* BitBtn(QWidget* parent, const QString& caption, const QRect& bounds)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(bounds);
    button->setFont(ArialPixels(12));
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, Qt::black);
    button->setPalette(palette);
    return button;
}

// Splitting an empty string would give a list with one empty line, so an empty memo is turned into
// an empty list here.
QStringList DetailLines(const QPlainTextEdit& memo)
{
    const QString text = memo.toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

// QPointer turns null when the dialog is deleted, so IbErrorWnd can tell a destroyed window from a
// live one.
QPointer<TfIbErrorWnd>& Instance()
{
    static QPointer<TfIbErrorWnd> instance;
    return instance;
}

} // namespace

namespace ibErrorWnd {

TvhSpeedButton::TvhSpeedButton(QWidget* parent) : QToolButton(parent)
{
    // A click is passed on as OnClick, while group handling hangs on toggled, which also fires
    // when code changes the checked state. The handler reacts only to going down, so raising a
    // sibling does not start another round.
    connect(this, &QAbstractButton::clicked, this, &TvhSpeedButton::OnClick);
    connect(this, &QAbstractButton::toggled, this, [this](bool down) {
        if (down)
            RaiseGroupSiblings();
    });
}

void TvhSpeedButton::SetGroupIndex(int AGroupIndex)
{
    FGroupIndex = AGroupIndex;
    UpdateToggle();
}

void TvhSpeedButton::SetAllowAllUp(bool AAllowAllUp)
{
    FAllowAllUp = AAllowAllUp;
    UpdateToggle();
}

void TvhSpeedButton::nextCheckState()
{
    // In a group without all-up a pressed button stays down until another one of the group goes down.
    if (FGroupIndex > 0 && !FAllowAllUp && isChecked())
        return;
    QToolButton::nextCheckState();
}

// Only a button with a positive group index can stay down; with index 0 it is an ordinary push
// button.
void TvhSpeedButton::UpdateToggle()
{
    setCheckable(FGroupIndex > 0);
}

// A group is made up of the direct children of one parent that share an index, so equal indexes
// under different parents do not affect each other.
void TvhSpeedButton::RaiseGroupSiblings()
{
    if (FGroupIndex == 0 || !parentWidget())
        return;
    for (auto* sibling : parentWidget()->findChildren<TvhSpeedButton*>(Qt::FindDirectChildrenOnly)) {
        if (sibling != this && sibling->GroupIndex() == FGroupIndex)
            sibling->SetDown(false);
    }
}

} // namespace ibErrorWnd

// CustomizeWindowHint drops the default title bar hints, so only the ones listed here apply.
TfIbErrorWnd::TfIbErrorWnd(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Informacja z bazy danych"));
    setFixedSize(419, 157);

    Panel1 = new QWidget(this);
    Panel1->setGeometry(0, 0, 419, 121);
    Bevel1 = new QFrame(Panel1);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(6, 6, 407, 109);
    Notebook1 = new QStackedWidget(Panel1);
    Notebook1->setGeometry(12, 11, 396, 99);

    auto* pageDefault = new QWidget(Notebook1);
    pageDefault->setObjectName(QStringLiteral("Default"));
    Image1 = new QLabel(pageDefault);
    Image1->setGeometry(6, 6, 32, 32);
    Image1->setAttribute(Qt::WA_TranslucentBackground);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    L_except = new QLabel(pageDefault);
    L_except->setGeometry(49, 6, 341, 85);
    L_except->setWordWrap(true);
    L_except->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    L_except->setFont(ArialPixels(13));
    Notebook1->insertWidget(PageDefault, pageDefault);

    auto* pageDetails = new QWidget(Notebook1);
    pageDetails->setObjectName(QStringLiteral("Sczegoly"));
    M_details = new QPlainTextEdit(pageDetails);
    M_details->setGeometry(0, 0, 396, 99);
    M_details->setReadOnly(true);
    M_details->setFrameStyle(QFrame::NoFrame);
    M_details->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Notebook1->insertWidget(PageDetails, pageDetails);

    SB_details = new ibErrorWnd::TvhSpeedButton(this);
    // setText derives an Alt+S shortcut from the ampersand, so the shortcut has to be cleared
    // after this call, not before it.
    SB_details->setText(QStringLiteral("&Szczegóły"));
    // Alt+S belongs to the menu item, which toggles this button.
    SB_details->setShortcut(QKeySequence());
    SB_details->setGeometry(5, 127, 63, 25);
    SB_details->setFont(ArialPixels(12));
    SB_details->SetGroupIndex(1);
    SB_details->SetAllowAllUp(true);
    connect(SB_details, &ibErrorWnd::TvhSpeedButton::OnClick, this, &TfIbErrorWnd::SB_detailsClick);

    BBok = BitBtn(this, QStringLiteral("Ok"), QRect(262, 128, 75, 25));
    // Accept and reject end exec() with the result that RunNewQuest turns into true or false.
    BBok->setDefault(true);
    connect(BBok, &QPushButton::clicked, this, &QDialog::accept);
    BBNie = BitBtn(this, QStringLiteral("Nie"), QRect(262, 128, 75, 25));
    BBNie->hide();
    connect(BBNie, &QPushButton::clicked, this, &QDialog::reject);
    BBpomoc = BitBtn(this, QStringLiteral("Pomoc"), QRect(339, 128, 75, 25));

    PopupMenu1 = new QMenu(this);
    Szczegy1 = new QAction(QStringLiteral("&Szczegóły"), this);
    Szczegy1->setCheckable(true);
    Szczegy1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
    PopupMenu1->addAction(Szczegy1);
    // Adding the action to the dialog itself makes its shortcut work while the popup menu is
    // closed.
    addAction(Szczegy1);
    connect(Szczegy1, &QAction::triggered, this, &TfIbErrorWnd::Szczegy1Click);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) { PopupMenu1->popup(mapToGlobal(pos)); });

    FActiveControl = BBok;
    Notebook1->setCurrentIndex(PageDefault);
}

// Reused on every run, so each branch must undo what the other one set. The caller chooses the
// focused button for wsNewQuest after this call; the other styles go back to BBok here.
void TfIbErrorWnd::SetWndStyle(TErrorWndStyle AStyle)
{
    FWndStyle = AStyle;
    if (AStyle == wsNewQuest) {
        BBok->setDefault(false);
        BBok->setText(QStringLiteral("Tak"));
        BBNie->show();
        // With BBpomoc at 339 and both buttons 75 wide, this gives 339 - 75 - 75 - 4 = 185, which
        // leaves 2 pixels on either side of BBNie at 262.
        BBok->move(BBpomoc->x() - BBok->width() - BBNie->width() - 4, BBok->y());
    } else {
        BBok->setDefault(true);
        BBok->setText(QStringLiteral("Ok"));
        // 339 - 75 - 2 = 262, the place BBNie takes in a question.
        BBok->move(BBpomoc->x() - BBok->width() - 2, BBok->y());
        BBNie->hide();
        FActiveControl = BBok;
    }
}

void TfIbErrorWnd::RunOld(const EFbError& AIBError, const QString& AIBDatabaseName, const QString& AObjectName,
                          TvhDatabase* ADatabase, const QString& AddInfo, const TFbSQLDA* aParamsSQL)
{
    FDatabase = ADatabase;
    FIBError = &AIBError;
    FIBDatabaseName = AIBDatabaseName;
    FObjectName = AObjectName;
    SetWndStyle(wsOld);

    SB_details->SetDown(false);
    Notebook1->setCurrentIndex(PageDefault);
    Szczegy1->setChecked(false);

    L_except->setText(TranslateFibError(AIBError, FDatabase));

    QStringList lines{QStringLiteral("Kod wyjątku : ") + QString::number(AIBError.IBErrorCode()),
                      QStringLiteral("Kod SQL : ") + QString::number(AIBError.SQLCode()),
                      QStringLiteral("Baza danych :") + FIBDatabaseName,
                      QStringLiteral("Obiekt :") + FObjectName,
                      QString(),
                      QStringLiteral("Treść : ") + AIBError.Message()};
    // The parameters are listed only together with the script; without AddInfo they are left out
    // even if aParamsSQL is given.
    if (!AddInfo.isEmpty()) {
        lines << QString() << QString() << QString() << QStringLiteral("Skrypt:") << AddInfo;
        if (aParamsSQL && aParamsSQL->Count() > 0) {
            lines << QString() << QStringLiteral("Parametry:");
            for (int i = 0; i < aParamsSQL->Count(); ++i) {
                const TFbSQLVar& param = (*aParamsSQL)[i];
                lines << param.Name() + QStringLiteral(": ") + VarToStr(param.Value());
            }
        }
    }
    M_details->setPlainText(lines.join(u'\n'));

    LogToServer();
    // If the dialog is already open, the new text simply replaces the old one and no second modal
    // loop is started.
    if (!HandToRedirect() && !isVisible() && isEnabled())
        exec();
}

void TfIbErrorWnd::RunNewInfo(const std::exception& E, const QString& Information, TvhDatabase* ADatabase)
{
    FDatabase = ADatabase;
    SetWndStyle(wsNewInfo);
    FillFromException(E, Information);
    LogToServer();
    if (!HandToRedirect())
        exec();
}

bool TfIbErrorWnd::RunNewQuest(const std::exception& E, const QString& question, TvhDatabase* ADatabase, bool DefaultButton)
{
    // Must be set before FillFromException, which passes FDatabase to the translation.
    FDatabase = ADatabase;
    SetWndStyle(wsNewQuest);
    FActiveControl = DefaultButton ? BBok : BBNie;
    FillFromException(E, question);
    LogToServer();
    // A redirected question is never shown and counts as answered with yes, whatever DefaultButton
    // says.
    if (HandToRedirect())
        return true;
    return exec() == QDialog::Accepted;
}

// The button state is the master: both the page and the menu check mark are set from it.
// setChecked does not emit triggered, so Szczegy1Click is not called back.
void TfIbErrorWnd::SB_detailsClick()
{
    Notebook1->setCurrentIndex(SB_details->Down() ? PageDetails : PageDefault);
    Szczegy1->setChecked(SB_details->Down());
}

// Flips the button rather than reading the action's own check mark, then lets SB_detailsClick
// bring the page and the mark into line.
void TfIbErrorWnd::Szczegy1Click()
{
    SB_details->SetDown(!SB_details->Down());
    SB_detailsClick();
}

void TfIbErrorWnd::FormActivate()
{
    FActiveControl->setFocus(Qt::ActiveWindowFocusReason);
}

bool TfIbErrorWnd::event(QEvent* e)
{
    // The base class handles the activation first, so the focus set by FormActivate is the one
    // that stays. This happens at each activation, also when the user comes back from another
    // window.
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return handled;
}

// The caller's text wins for the label; only when it is empty is the sentence taken from the
// exception. For an exception of neither database type the details stay empty, and so does the
// label if no text was given.
void TfIbErrorWnd::FillFromException(const std::exception& E, const QString& text)
{
    const auto* fbError = dynamic_cast<const EFbError*>(&E);
    const auto* dbError = dynamic_cast<const EVhDbError*>(&E);

    QString sentence = text;
    if (sentence.isEmpty()) {
        if (fbError)
            sentence = TranslateFibError(*fbError, FDatabase);
        else if (dbError)
            sentence = dbError->PolMessage();
    }
    L_except->setText(sentence);

    QStringList lines;
    if (fbError) {
        lines << TranslateFibError(*fbError, FDatabase);
    } else if (dbError) {
        dbError->FillErrorList(lines);
        // The label shows the caller's text in this case, so the exception's own message is put at
        // the top of the details, followed by a blank line.
        if (!text.isEmpty())
            lines = QStringList{dbError->PolMessage(), QString()} + lines;
    }
    M_details->setPlainText(lines.join(u'\n'));
}

void TfIbErrorWnd::LogToServer() const
{
    if (ServerHelper)
        ServerHelper->DoLog(QStringLiteral("IBError: ") + DetailLines(*M_details).join(QStringLiteral("\r\n")), 100);
}

// Returns true whenever the redirect is active, even without a TextReceiver; the message is then
// neither passed on nor shown.
bool TfIbErrorWnd::HandToRedirect() const
{
    if (!MessageRedirect || !MessageRedirect->Active)
        return false;
    if (MessageRedirect->TextReceiver) {
        // The text becomes a single line: label "A" with details "x" and "y" gives "A  x y", with
        // two spaces after the label.
        QString text = L_except->text() + u' ';
        for (const QString& line : DetailLines(*M_details))
            text += u' ' + line;
        MessageRedirect->TextReceiver(text);
    }
    return true;
}

// Creates the window on first use and again if it has been deleted. It has no parent, so nothing
// else in Qt's ownership tree would delete it.
TfIbErrorWnd& IbErrorWnd()
{
    QPointer<TfIbErrorWnd>& instance = Instance();
    if (!instance) {
        instance = new TfIbErrorWnd();
        // Top-level widgets must go while the application still exists.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { delete Instance().data(); });
    }
    return *instance;
}

void ShowFibErrorWnd(const EFbError& AIBError, const QString& AIBDatabaseName, const QString& AObjectName, TvhDatabase* ADatabase,
                     const QString& AddInfo, const TFbSQLDA* aParamsSQL)
{
    IbErrorWnd().RunOld(AIBError, AIBDatabaseName, AObjectName, ADatabase, AddInfo, aParamsSQL);
}

// A null pointer or an EAbort, the exception for silent cancelling, shows and logs nothing.
void ShowIbErrorWnd(const std::exception* E, const QString& Information, TvhDatabase* ADatabase)
{
    if (E && !dynamic_cast<const EAbort*>(E))
        IbErrorWnd().RunNewInfo(*E, Information, ADatabase);
}

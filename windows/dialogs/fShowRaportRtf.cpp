/*
 * Gathers a processing report in two parallel forms, plain lines and a list of HTML chunks, and
 * shows, saves, prints or mails the result. An added line usually becomes a table row in FBuffHTML
 * through AddLineRow and a text line through WritePlain, which sends it to the rich edit or, while
 * buffering is on, to FBuff. Sections are tables numbered from 0, and FCurrentSectionBegin holds
 * the chunk index where each one's rows start, so that later calls can put titles and rows at its
 * top. ShowRaport first brings the two forms into step, then creates the browser and opens the
 * window. Folding by a click is applied to a copy of the page, so the stored chunks stay whole.
 */
#include "windows/dialogs/fShowRaportRtf.h"

#include "controls/rich/vhRichEdit.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "foundation/system/uGlobalInterface.h"
#include "foundation/toolbox/GlobalDates.h"
#include "platform/desktop/DesktopLauncher.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextTable>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTextCursor>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// StronaPrzegladarki finds this exact text in a folded table and swaps it for ClosedMarker, so the
// title row has to embed the constant unchanged.
const QString OpenMarker = QStringLiteral(
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAoAAAAKCAYAAACNMs+9AAAAOElEQVR42mNgoDZgZGBgYNDQ0PiPT9GNGzcYmWAMfIoYGBgYm"
    "AiZBGMzYRPEBpiIMQ0rIOQx6gEAERgSLgqKohAAAAAASUVORK5CYII=");
const QString ClosedMarker = QStringLiteral(
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAoAAAAKCAYAAACNMs+9AAAAM0lEQVR42mNgIBVoaGj8xyfPRKxiJmJNZsLlDHQNTMS6mwWXohs3b"
    "jASNBFdEUnBQzQAALYhD2LWswojAAAAAElFTkSuQmCC");

// The class names title, line, emptyrow, error1 and error2 are written by the row builders below,
// so a renamed class has to change in both places. StronaPrzegladarki also recognises title rows
// by their class.
const QString StyleLine = QStringLiteral(
    "<style>body{margin:2px;background:white}table{font: 10pt arial,helvetica,verdana;position:relative;width:100%;"
    "border-spacing:0px}caption{padding: 6pt;border:0px solid;background: #2B7BD5; color: #FFFFFF;font: bold 12pt "
    "verdana,arial}.emptyrow, .title{background: #CACACA}.title{cursor: pointer;font: 12pt verdana,arial;text-align: "
    "left;}td{padding-left: 10px; padding-top:2px; padding-bottom:2px}th, td, caption{border-bottom: 2px solid white}"
    "th{font-weight:normal; padding-top: 4px; padding-bottom: 4px}.line{background: #EEEEEE }.error1{background: "
    "#FF0000; color: #FFFFFF; font-weight:bold }.error2{color: #FF0000; font-weight:bold }.err{border-bottom: 2px "
    "solid #FF0000}</style>");

// Folding for a page opened in a web browser: rozwin hides or shows the td cells of one table, and
// the title stays because it is a th. The picture's name attribute keeps the open or closed state.
// QTextBrowser runs no scripts, so the window folds through FZwiniete instead. Both markers go
// into one arg call, which fills %1 and %2 in a single pass.
QString ScriptLine()
{
    return QStringLiteral(
               "<script>function rozwin(c){var t=document.getElementById(c);var d=t.getElementsByTagName(\"td\");"
               "var i=t.getElementsByTagName(\"img\")[0];if(i.name==\"open\"){i.src=\"%1\";i.name=\"closed\";}"
               "else{i.src=\"%2\";i.name=\"open\";}for(var k=0;k<d.length;k++){d[k].style.display="
               "(d[k].style.display==\"none\")?\"table-cell\":\"none\";}}"
               "function podswietl(c){var h=document.getElementById(c).getElementsByTagName(\"th\")[0];"
               "h.style.background=\"#B0B0B0\";h.style.color=\"white\";}"
               "function odswietl(c){var h=document.getElementById(c).getElementsByTagName(\"th\")[0];"
               "h.style.background=\"#CACACA\";h.style.color=\"#000000\";}"
               "function klick(x){x.style.fontWeight=\"bold\";}"
               "function unklick(x){x.style.fontWeight=\"normal\";}</script>")
        .arg(ClosedMarker, OpenMarker);
}

// The cell text of a row: markup characters escaped, line breaks as <br>, separators left out.
QString CellText(const QString& AText)
{
    // An empty line still needs some content, or its row would collapse. The entity has no
    // semicolon here; StronaPrzegladarki adds it for Qt.
    if (AText.isEmpty())
        return QStringLiteral("&nbsp");
    if (AText == TfShowRaportRtf::ShortSepLine || AText == TfShowRaportRtf::SepLine53)
        return QString();
    // Escaping comes first, otherwise the inserted <br> would be escaped too. Only the \r\n pair
    // becomes a break; a lone \n stays and HTML shows it as a space.
    return AText.toHtmlEscaped().replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
}

QString Quoted(const QString& AText) { return u'"' + AText + u'"'; }

} // namespace

// Separators are recognised in CellText by comparing the whole text: exactly 53 or exactly 5
// dashes give an empty cell, while 54 dashes would be shown as text.
const QString TfShowRaportRtf::SepLine53 = QString(53, u'-');
const QString TfShowRaportRtf::ShortSepLine = QStringLiteral("-----");
const QString TfShowRaportRtf::ProblemyText = QStringLiteral("Wystąpiły problemy. Zapoznaj się z raportem!");
// Both hooks are tested before use, because calling an empty std::function throws.
std::function<void(TfShowRaportRtf*)> TfShowRaportRtf::OnShowRaportCreate;
std::function<void(TfShowRaportRtf*, TfShowRaportRtf::TCloseAction&)> TfShowRaportRtf::OnShowRaportClose;

TRaportBrowser::TRaportBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("WB_Raport"));
    // Links are not followed, so a click cannot replace the report with another document.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

// Accepts image addresses such as "data:image/png;base64,iVBO...": the part before the first comma
// must end in ";base64" and the rest is decoded as PNG, whatever media type the head names. Any
// other address, or data that gives no image, returns an invalid QVariant.
QVariant TRaportBrowser::loadResource(int type, const QUrl& name)
{
    if (type != QTextDocument::ImageResource || name.scheme() != u"data")
        return QVariant();
    const QString text = name.toString();
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0 || !text.left(comma).endsWith(QStringLiteral(";base64")))
        return QVariant();
    QImage image;
    image.loadFromData(QByteArray::fromBase64(text.mid(comma + 1).toLatin1()), "PNG");
    return image.isNull() ? QVariant() : QVariant(image);
}

// Turns a click into a section number. The base class handles the event first, then the text
// position under the mouse leads to a table and its cell. Qt stores an inline picture as the
// object replacement character, which is how the title cell is told from ordinary rows.
void TRaportBrowser::mouseReleaseEvent(QMouseEvent* event)
{
    QTextBrowser::mouseReleaseEvent(event);
    const QTextCursor cursor = cursorForPosition(event->position().toPoint());
    QTextTable* table = cursor.currentTable();
    if (!table)
        return;
    // The title cell is the one with the marker picture.
    if (!table->cellAt(cursor).firstCursorPosition().block().text().contains(QChar::ObjectReplacementCharacter))
        return;
    // Counts the top-level tables in page order and skips other frames. The result equals the N of
    // the id tN as long as NextSection alone adds such tables, since it numbers them in the order
    // they are appended.
    const QList<QTextFrame*> frames = document()->rootFrame()->childFrames();
    int section = 0;
    for (QTextFrame* frame : frames) {
        if (!qobject_cast<QTextTable*>(frame))
            continue;
        if (frame == table) {
            // The connected slot reloads the page with setHtml, which destroys these frames and
            // tables. Nothing taken from the document may be used after the emit, hence the
            // immediate return.
            emit SekcjaKliknieta(section);
            return;
        }
        ++section;
    }
}

// BuildWindow has to run first because SetNoHTML touches RE_Raport. The creation hook runs last,
// so it gets a finished window and can still change the server settings.
TfShowRaportRtf::TfShowRaportRtf(QWidget* AOwner) : TXPForm(AOwner), FCurrentSectionBegin(10, 0)
{
    setWindowTitle(QStringLiteral("Raport"));
    BuildWindow();
    if (IsServerProcess()) {
        SetNoHTML(true);
        SetIgnoreShow(true);
        SetIgnoreShowModalResult(QDialog::Accepted);
    }
    if (OnShowRaportCreate)
        OnShowRaportCreate(this);
}

TfShowRaportRtf::~TfShowRaportRtf() = default;

std::unique_ptr<TfShowRaportRtf> TfShowRaportRtf::CreateRaport(QWidget* AOwner, const QString& ATitle)
{
    auto raport = std::make_unique<TfShowRaportRtf>(AOwner);
    if (!IsServerProcess())
        raport->setWindowTitle(ATitle);
    return raport;
}

void TfShowRaportRtf::BuildWindow()
{
    resize(777, 608);
    setMinimumSize(650, 500);
    setMaximumSize(1366, 768);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Creates an action, stores it in the member passed by reference and adds it to the form
    // itself. The shortcut therefore does not depend on the menu and toolbar, which SetForPanel
    // hides.
    const auto action = [this](QAction*& target, const QString& text, const QKeySequence& key, auto slot) {
        target = new QAction(text, this);
        target->setShortcut(key);
        connect(target, &QAction::triggered, this, slot);
        addAction(target);
    };
    action(AP_ZapiszJako, QStringLiteral("Zapisz jako"), QKeySequence(Qt::CTRL | Qt::Key_Z), &TfShowRaportRtf::ZapiszJako);
    action(AP_Drukuj, QStringLiteral("Drukuj"), QKeySequence(Qt::Key_F9), &TfShowRaportRtf::Drukuj);
    action(AP_WyslijMailem, QStringLiteral("Wyślij mailem"), QKeySequence(Qt::CTRL | Qt::Key_E),
           &TfShowRaportRtf::WyslijMailem);
    action(AO_Zamknij, QStringLiteral("Zamknij"), QKeySequence(Qt::Key_Escape), &QDialog::reject);

    MainMenu = new QMenuBar(this);
    QMenu* plik = MainMenu->addMenu(QStringLiteral("Plik"));
    plik->addAction(AP_ZapiszJako);
    plik->addAction(AP_WyslijMailem);
    plik->addSeparator();
    plik->addAction(AP_Drukuj);
    MainMenu->addMenu(QStringLiteral("Okno"))->addAction(AO_Zamknij);
    layout->setMenuBar(MainMenu);

    ToolBar = new QToolBar(this);
    ToolBar->addAction(AP_ZapiszJako);
    ToolBar->addAction(AP_Drukuj);
    ToolBar->addAction(AP_WyslijMailem);
    layout->addWidget(ToolBar);

    P_Raport = new QWidget(this);
    P_Raport->setAutoFillBackground(true);
    QPalette grey = P_Raport->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    P_Raport->setPalette(grey);
    P_Raport->setContextMenuPolicy(Qt::ActionsContextMenu);
    P_Raport->addActions({AP_ZapiszJako, AP_WyslijMailem, AP_Drukuj, AO_Zamknij});
    auto* raportLayout = new QVBoxLayout(P_Raport);
    raportLayout->setContentsMargins(0, 0, 0, 0);
    RE_Raport = new TvhRichEdit(P_Raport);
    RE_Raport->SetReadOnly(true);
    RE_Raport->SetVisibleBars(false);
    RE_Raport->RichEdit()->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    raportLayout->addWidget(RE_Raport);
    layout->addWidget(P_Raport, 1);

    P_Dol = new QWidget(this);
    auto* dol = new QHBoxLayout(P_Dol);
    // The buttons trigger the actions rather than call the slots, so the menu, toolbar, shortcuts
    // and buttons share one path.
    for (QAction* a : {AP_ZapiszJako, AP_Drukuj, AP_WyslijMailem}) {
        auto* button = new QPushButton(a->text(), P_Dol);
        button->setMinimumHeight(48);
        connect(button, &QPushButton::clicked, a, &QAction::trigger);
        dol->addWidget(button);
    }
    dol->addStretch(1);
    auto* zamknij = new QPushButton(AO_Zamknij->text(), P_Dol);
    zamknij->setMinimumHeight(48);
    connect(zamknij, &QPushButton::clicked, AO_Zamknij, &QAction::trigger);
    dol->addWidget(zamknij);
    P_Dol->hide();
    layout->addWidget(P_Dol);

    StatusBar = new QStatusBar(this);
    layout->addWidget(StatusBar);
}

// Switches to a frameless, dark look with large buttons at the bottom. With false only the bottom
// bar is hidden; colours, window flags and the hidden menu are left as they are. Changing a window
// flag hides a visible window in Qt, so call this before showing the report.
void TfShowRaportRtf::SetForPanel(bool value)
{
    FForPanel = value;
    P_Dol->setVisible(value);
    if (!value)
        return;
    P_Raport->setContentsMargins(3, 3, 3, 3);
    QPalette dark = P_Raport->palette();
    dark.setColor(QPalette::Window, QColor(5, 5, 5));
    P_Raport->setPalette(dark);
    setWindowFlag(Qt::FramelessWindowHint, true);
    setMinimumSize(0, 0);
    resize(760, 560);
    MainMenu->hide();
    ToolBar->hide();
    StatusBar->hide();
    // The bottom bar's vertical grey gradient: row r in the grey level height - r.
    QLinearGradient gradient(0, 0, 0, P_Dol->height());
    // QColor components end at 255, hence the bound: a bar 60 pixels high runs from (60, 60, 60)
    // down to black, and one of 300 starts at 255.
    const int h = qBound(0, P_Dol->height(), 255);
    gradient.setColorAt(0, QColor(h, h, h));
    gradient.setColorAt(1, QColor(0, 0, 0));
    QPalette bottom = P_Dol->palette();
    bottom.setBrush(QPalette::Window, gradient);
    P_Dol->setAutoFillBackground(true);
    P_Dol->setPalette(bottom);
    update();
}

// With true the browser is deleted and its pointer cleared, because other methods test that
// pointer. With false the rich edit is hidden at once, but the browser is created later, by
// UtworzPrzegladarke.
void TfShowRaportRtf::SetNoHTML(bool value)
{
    FNoHTML = value;
    if (value) {
        delete WB_Raport;
        WB_Raport = nullptr;
        RE_Raport->show();
    } else {
        RE_Raport->hide();
    }
}

void TfShowRaportRtf::SyncRichEdit() { RE_Raport->RichEdit()->setPlainText(FRichLines.join(u'\n')); }

// Fills neither FBuffInternal nor the page. ShowRaport notices the difference and adds the missing
// rows, provided DoFixBuffs is on.
void TfShowRaportRtf::SetRichEditLines(const QStringList& ALines)
{
    FRichLines = ALines;
    SyncRichEdit();
}

// Appends one plain line to FBuff or to the rich edit, and in both cases to the mirror
// FBuffInternal. AHtmlToo puts the raw text into the page as well; callers that have already added
// a row pass false, or the text would appear twice.
void TfShowRaportRtf::WritePlain(const QString& AText, bool AHtmlToo)
{
    if (FBufforEnabled) {
        FBuff << AText;
    } else {
        FRichLines << AText;
        // Appends at the end instead of setting the whole text again for each line. An empty
        // document already has one block, so a new block is needed only from the second line on;
        // the list already holds the new line here, hence the test for more than 1.
        QTextCursor cursor(RE_Raport->RichEdit()->document());
        cursor.movePosition(QTextCursor::End);
        if (FRichLines.size() > 1)
            cursor.insertBlock();
        cursor.insertText(AText);
    }
    FBuffInternal << AText;
    if (AHtmlToo)
        FBuffHTML << AText;
    if (isVisible())
        WBLoadHTML();
}

// The index is limited to each list's own size: 5 in a list of two lines inserts at 2, and a
// negative one inserts at 0. The rich edit is rewritten whole, and the page is not touched.
void TfShowRaportRtf::InsertPlain(int AIndex, const QString& AText)
{
    if (FBufforEnabled) {
        FBuff.insert(qBound(0, AIndex, int(FBuff.size())), AText);
    } else {
        FRichLines.insert(qBound(0, AIndex, int(FRichLines.size())), AText);
        SyncRichEdit();
    }
    FBuffInternal.insert(qBound(0, AIndex, int(FBuffInternal.size())), AText);
}

// Position 0 means the top of the plain text, any other value the end. AddSeparator can only
// append to the page, so for the top it is skipped once the page has content; otherwise the
// separator row would land at the bottom.
void TfShowRaportRtf::AutoSeparator(int APosition)
{
    if (FDisableAutoSepLine)
        return;
    if (APosition == 0)
        InsertPlain(0, SepLine53);
    else
        WritePlain(SepLine53, false);
    if (!(APosition == 0 && !FBuffHTML.isEmpty()))
        AddSeparator();
}

void TfShowRaportRtf::StartFirstSection() { NextSection(QString(), QStringLiteral("Raport")); }

// Removes the chunks from AIndex on and returns them as one string, so the caller can append new
// chunks and then put the rest back. Joining with a newline leaves the page text the same, as
// GetAsHtml joins chunks that way too. An index equal to the size gives an empty string.
QString TfShowRaportRtf::CutFrom(int AIndex)
{
    if (AIndex < 0 || AIndex > FBuffHTML.size())
        return QString();
    const QString cut = FBuffHTML.mid(AIndex).join(u'\n');
    FBuffHTML.erase(FBuffHTML.begin() + AIndex, FBuffHTML.end());
    return cut;
}

int TfShowRaportRtf::SectionBegin(int ASection) const
{
    return ASection >= 0 && ASection < FCurrentSectionBegin.size() ? FCurrentSectionBegin.at(ASection) : 0;
}

// Grows the list when needed, with new entries at 0: setting section 10 in a list of 10 makes it
// 20 long. Reading an unknown section gives 0, the start of the page.
void TfShowRaportRtf::SetSectionBegin(int ASection, int AValue)
{
    if (ASection < 0)
        return;
    if (ASection >= FCurrentSectionBegin.size())
        FCurrentSectionBegin.resize(ASection + 10, 0);
    FCurrentSectionBegin[ASection] = AValue;
}

// Closes the previous table if one is open, then opens the next with the id t and its number. The
// caption has to come before the title, because AddCaption moves the section's start by one on the
// assumption that its chunk directly follows the table tag.
void TfShowRaportRtf::NextSection(const QString& ATitle, const QString& ACaption)
{
    ++FSectionCount;
    if (FInsertEndTableOnNewSection)
        FBuffHTML << QStringLiteral("</table>");
    FCurrentSection = FSectionCount;
    FID = u't' + QString::number(FSectionCount);
    FBuffHTML << QStringLiteral("<table id=%1 cellspacing=\"0\">").arg(Quoted(FID));
    // In a new report the table tag is chunk 0, so the start is 1; the caption becomes chunk 1 and
    // moves the start to 2.
    SetSectionBegin(FCurrentSection, int(FBuffHTML.size()));
    FInsertEndTableOnNewSection = true;
    if (!ACaption.isEmpty())
        AddCaption(ACaption);
    if (!ATitle.isEmpty())
        AddTitleRow(ATitle);
}

void TfShowRaportRtf::AddCaption(const QString& ACaption)
{
    if (FBuffHTML.isEmpty())
        StartFirstSection();
    FBuffHTML << QStringLiteral("<caption class=\"caption\">") + ACaption + QStringLiteral("</caption>");
    SetSectionBegin(FCurrentSection, SectionBegin(FCurrentSection) + 1);
}

// Adds five chunks. The handlers are unquoted attributes, so the quotes around the id serve as the
// script's string quotes and the id must not contain spaces. The title is joined on after arg, so
// a % in it is left alone.
void TfShowRaportRtf::AddTitleRow(const QString& ATitle)
{
    const QString id = Quoted(FID);
    FBuffHTML << QStringLiteral("<tr class=\"title\">")
              << QStringLiteral("<th width=604 onclick=rozwin(%1) onmouseover=podswietl(%1) onmouseout=odswietl(%1) "
                                "onmousedown=klick(this) onmouseup=unklick(this) colspan=2>")
                     .arg(id)
              << QStringLiteral("&nbsp<img name=\"open\" src=%1>&nbsp").arg(Quoted(OpenMarker)) + ATitle
              << QStringLiteral("</th>") << QStringLiteral("</tr>");
}

void TfShowRaportRtf::AddTitle(const QString& ATitle, int ASection)
{
    if (FBuffHTML.isEmpty())
        StartFirstSection();
    if (ASection < 0) {
        AddTitleRow(ATitle);
        return;
    }
    // The row's handlers must name the table they stand in, so FID is switched to that section and
    // set back to the newest one afterwards. For section 0 starting at 2, the title takes chunks 2
    // to 6 and the former rows follow as chunk 7.
    FID = u't' + QString::number(ASection);
    const QString cut = CutFrom(SectionBegin(ASection));
    AddTitleRow(ATitle);
    FBuffHTML << cut;
    FID = u't' + QString::number(FSectionCount);
}

// Adds eight chunks with a time, in two cells, or five without one, in a single cell across both
// columns. An empty page gets its first section before the class is chosen, because the error test
// compares the buffer size with the section's start.
void TfShowRaportRtf::AddLineRow(const QString& AText, const QString& ATime)
{
    if (FBuffHTML.isEmpty())
        StartFirstSection();
    QString start;
    // The size equals the section's start only when nothing follows the caption yet. An error in
    // that place gets the full red bar of error1, a later one only the red text of error2.
    if (FError)
        start = FBuffHTML.size() == SectionBegin(FCurrentSection) ? QStringLiteral("<tr class=\"error1\">")
                                                                  : QStringLiteral("<tr class=\"error2\">");
    else
        start = FParity ? QStringLiteral("<tr class=\"line\">") : QStringLiteral("<tr >");
    FParity = !FParity;
    FBuffHTML << start;
    if (!ATime.isEmpty())
        FBuffHTML << QStringLiteral("<td width=\"125px\">") << ATime << QStringLiteral("</td>") << QStringLiteral("<td>")
                  << CellText(AText) << QStringLiteral("</td>") << QStringLiteral("</tr>");
    else
        FBuffHTML << QStringLiteral("<td colspan=2>") << CellText(AText) << QStringLiteral("</td>")
                  << QStringLiteral("</tr>");
}

// The row goes in before the plain line, because WritePlain reloads a visible page and the new row
// has to be there by then.
void TfShowRaportRtf::AddLine(const QString& AText, const QString& ATime)
{
    AddLineRow(AText, ATime);
    WritePlain(AText, false);
}

// All lines share one time, taken once. In a single row each text is followed by a space, so "a"
// and "b" give "a b ".
void TfShowRaportRtf::AddLines(const QStringList& ATextList, bool ASingleRow)
{
    const QString time = Global::DateTimeToStrDMY(TDateTime::Now());
    if (ASingleRow) {
        QString line;
        for (const QString& text : ATextList)
            line += text + u' ';
        AddLine(line, time);
        return;
    }
    for (const QString& text : ATextList) {
        AddLine(text, time);
        FBuffHTML << QStringLiteral("<br>");
    }
}

void TfShowRaportRtf::AddPoz(const QString& APoz, bool AWithSepLine, bool AError)
{
    if (APoz.isEmpty())
        return;
    // A group's description waits here until its first line arrives, so a group without lines
    // leaves no heading. Clearing it afterwards makes it appear once; an empty APoz returns
    // earlier and keeps it waiting.
    if (!FOpisPodgrupyBuf.isEmpty()) {
        WritePlain(QString(), false);
        WritePlain(FOpisPodgrupyBuf, false);
        // On an empty page the general section is opened first, so in a new report the group
        // becomes section 1 and section 0 remains for the title that ShowRaport inserts.
        if (FBuffHTML.isEmpty())
            StartFirstSection();
        NextSection(FOpisPodgrupyBuf, QString());
        AutoSeparator(-1);
        FOpisPodgrupyBuf.clear();
    }
    if (!FOpisPodgrupyBufList.isEmpty()) {
        WritePlain(QString(), false);
        for (const QString& line : std::as_const(FOpisPodgrupyBufList))
            AddLine(line, QString());
        AutoSeparator(-1);
        FOpisPodgrupyBufList.clear();
    }
    if (FWlaczSeparracjeSekcji)
        AutoSeparator(-1);
    if (AWithSepLine)
        AutoSeparator(-1);
    // FError has to stay set until AddTopPoz has run, so that the problem notice at the top is
    // coloured as an error too. The notice is added for the first error only; later ones just
    // raise the count.
    FError = AError;
    AddLine(APoz, Global::DateTimeToStrDMY(TDateTime::Now()));
    if (AError) {
        ++FErrorCount;
        if (FErrorCount == 1)
            AddTopPoz(ProblemyText, true);
    }
    FError = false;
}

// Inserts a row at the start of the current section and moves that start past it, so a second call
// lands below the first. In a new report the start goes from 2 to 7, the row being five chunks.
void TfShowRaportRtf::AddTopPoz(const QString& APoz, bool AWithSepLine)
{
    const QString cut = CutFrom(SectionBegin(FCurrentSection));
    AddLineRow(APoz, QString());
    SetSectionBegin(FCurrentSection, int(FBuffHTML.size()));
    FBuffHTML << cut;
    // Both plain inserts go to index 0, so the separator goes in first and ends up below the text.
    if (AWithSepLine)
        AutoSeparator(0);
    InsertPlain(0, APoz);
}

// The section's start is not moved, so repeated calls put the newest row on top. The plain text
// still gets the line at its end.
void TfShowRaportRtf::AddTopLine(const QString& AText, const QString& ATime, int ASection)
{
    const QString cut = CutFrom(SectionBegin(ASection));
    AddLine(AText, ATime);
    FBuffHTML << cut;
}

void TfShowRaportRtf::AddSeparator()
{
    if (FBuffHTML.isEmpty()) {
        StartFirstSection();
        return;
    }
    FBuffHTML << QStringLiteral("<tr class=\"emptyrow\">") << QStringLiteral("<td colspan=2>") << QString()
              << QStringLiteral("</td>") << QStringLiteral("</tr>");
}

// Unlike AutoSeparator, this writes the line even when automatic separators are disabled.
void TfShowRaportRtf::AddSeparatorLine()
{
    AddSeparator();
    WritePlain(SepLine53, false);
}

void TfShowRaportRtf::AddShortSeparatorLine()
{
    AddSeparator();
    WritePlain(ShortSepLine, false);
}

void TfShowRaportRtf::AddSimplePoz(const QString& APoz) { WritePlain(APoz, true); }

// The markup is added after what the page already holds and no plain line is written. The file is
// read only when the text is empty and a name is given, and is taken as UTF-8; a failed opening
// throws with the file name and reason.
void TfShowRaportRtf::SetForceHtml(const QString& aForceHTML, const QString& aFromFileName)
{
    QString html = aForceHTML;
    if (html.isEmpty() && !aFromFileName.isEmpty()) {
        QFile file(aFromFileName);
        if (const int readError = TWholeFile::OpenToRead(file); readError != 0)
            throw Exception(QStringLiteral("Nie można odczytać pliku %1: %2").arg(aFromFileName, TWholeFile::ErrorText(readError, TWholeFile::TUse::Read)));
        html = QString::fromUtf8(file.readAll());
    }
    FBuffHTML << html;
}

// Moves the waiting lines to the rich edit. It does nothing once buffering is off, so call it
// before DisableWriteToBuf.
void TfShowRaportRtf::StoreBuf()
{
    if (!FBufforEnabled)
        return;
    FRichLines << FBuff;
    SyncRichEdit();
    FBuff.clear();
}

void TfShowRaportRtf::ClearBuf()
{
    if (FBufforEnabled)
        FBuff.clear();
}

// The count goes back to -1 so that the next section is number 0 again, and the folded set is
// emptied because its numbers will be reused. Without resetting the open-table flag the new page
// would begin with a stray closing tag. Switches such as buffering and NoHTML keep their values.
void TfShowRaportRtf::ClearRaport()
{
    FRichLines.clear();
    SyncRichEdit();
    FBuffInternal.clear();
    FBuffHTML.clear();
    FInsertEndTableOnNewSection = false;
    FError = false;
    FErrorCount = 0;
    FSectionCount = -1;
    FCurrentSection = 0;
    FCurrentSectionBegin.fill(0);
    FZwiniete.clear();
    ClearOpisPodgrupyBuf();
    FBuff.clear();
}

void TfShowRaportRtf::ClearOpisPodgrupyBuf()
{
    FOpisPodgrupyBuf.clear();
    FOpisPodgrupyBufList.clear();
}

// Compares whole lines without regard to case. While buffering is on only the waiting lines are
// searched, not those already in the rich edit.
bool TfShowRaportRtf::ContainsPoz(const QString& APoz) const
{
    const QStringList& lines = FBufforEnabled ? FBuff : FRichLines;
    return lines.contains(APoz, Qt::CaseInsensitive);
}

QString TfShowRaportRtf::GetAllLinesAsString() const { return FRichLines.join(u'\n'); }

int TfShowRaportRtf::LinesCount() const { return int(FRichLines.size() + (FBufforEnabled ? FBuff.size() : 0)); }

QStringList TfShowRaportRtf::poz() const { return FBufforEnabled ? FBuff : FRichLines; }

QString TfShowRaportRtf::GetAsHtml(bool aWithHeaders, const QString& aToFileName)
{
    QStringList document;
    if (aWithHeaders)
        document << QStringLiteral("<!DOCTYPE html>") << QStringLiteral("<html>") << QStringLiteral("<head>")
                 << StyleLine << ScriptLine() << QStringLiteral("</head>") << QStringLiteral("<body>");
    document << FBuffHTML;
    // The closing tag goes into the local copy, not into FBuffHTML, so rows can still be added to
    // the open table after the page has been produced. Without headers the last table is left open
    // for the caller.
    if (aWithHeaders) {
        if (FInsertEndTableOnNewSection)
            document << QStringLiteral("</table>");
        document << QStringLiteral("</body>") << QStringLiteral("</html>");
    }
    const QString html = document.join(u'\n') + u'\n';
    if (!aToFileName.isEmpty()) {
        TWholeFile file(aToFileName, TWholeFile::TAccess::Usual);
        file.Write(html.toUtf8());
        file.Commit();
    }
    return html;
}

void TfShowRaportRtf::UtworzPrzegladarke()
{
    if (FNoHTML || WB_Raport)
        return;
    WB_Raport = new TRaportBrowser(P_Raport);
    P_Raport->layout()->addWidget(WB_Raport);
    connect(WB_Raport, &TRaportBrowser::SekcjaKliknieta, this, [this](int ASekcja) {
        // Toggles the section: remove returns true when it was folded, which unfolds it; otherwise
        // it is inserted.
        if (!FZwiniete.remove(ASekcja))
            FZwiniete.insert(ASekcja);
        WBLoadHTML();
    });
    RE_Raport->hide();
}

void TfShowRaportRtf::WBLoadHTML()
{
    if (FNoHTML || !WB_Raport)
        return;
    // setHtml returns the view to the top, so the position is kept and restored; without this each
    // fold or added line would make the page jump.
    const int scroll = WB_Raport->verticalScrollBar()->value();
    WB_Raport->setHtml(StronaPrzegladarki());
    WB_Raport->verticalScrollBar()->setValue(scroll);
}

QString TfShowRaportRtf::StronaPrzegladarki()
{
    QString html = GetAsHtml(true);
    // Matches any row that is not a title row. The pattern needs a space after "<tr", which is why
    // AddLineRow writes "<tr >" for rows without a class. The dot has to match newlines, as a
    // row's chunks are joined with them.
    static const QRegularExpression row(QStringLiteral("<tr (?!class=\"title\")[^>]*>.*?</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    for (const int section : std::as_const(FZwiniete)) {
        // The closing quote in the search text keeps section 1 from matching t10. Each round
        // searches again, because earlier removals shift the positions.
        const qsizetype start = html.indexOf(QStringLiteral("<table id=\"t%1\"").arg(section));
        if (start < 0)
            continue;
        qsizetype end = html.indexOf(QStringLiteral("</table>"), start);
        if (end < 0)
            end = html.size();
        QString table = html.mid(start, end - start);
        table.remove(row).replace(OpenMarker, ClosedMarker);
        html.replace(start, end - start, table);
    }
    // Qt's rich text reads only the terminated entity; the page keeps the bare one browsers accept.
    static const QRegularExpression bareSpace(QStringLiteral("&nbsp(?!;)"));
    return html.replace(bareSpace, QStringLiteral("&nbsp;"));
}

void TfShowRaportRtf::ShowRaport(const QString& ATitle)
{
    if (IsServerProcess())
        return;
    if (FDoFixBuffs) {
        // The lines were set directly and nothing was mirrored, so they are replayed through
        // AddLine, which builds the page and the mirror. The list is emptied first, or each line
        // would appear twice.
        if (!FRichLines.isEmpty() && FBuffInternal.isEmpty()) {
            const QStringList former = FRichLines;
            FRichLines.clear();
            SyncRichEdit();
            for (const QString& line : former)
                AddLine(line, QString());
        }
        // With five lines in the rich edit and three in the mirror, rows are added for indexes 3
        // and 4. AddLineRow is used because the plain text already has them. A mirror of the same
        // length or longer changes nothing.
        if (FRichLines.join(u'\n') != FBuffInternal.join(u'\n') && FBuffInternal.size() < FRichLines.size()) {
            // Only the lines beyond the mirror were written straight into the rich edit.
            const QStringList former = FRichLines;
            for (qsizetype i = FBuffInternal.size(); i < former.size(); ++i)
                AddLineRow(former.at(i), QString());
            FBuffInternal << former.mid(FBuffInternal.size());
        }
    }
    if (FRichLines.isEmpty() && FBuffHTML.isEmpty())
        return;
    if (!ATitle.isEmpty())
        setWindowTitle(ATitle);
    UtworzPrzegladarke();
    if (FRichLines.isEmpty() && FNoHTML)
        return;
    if (FSectionCount < 0 || !ATitle.isEmpty())
        AddTitle(ATitle, 0);
    // An active redirect takes the report as one text and no window opens: title "A" with lines
    // "x" and "y" gives "A: , x, y".
    if (MessageRedirect && MessageRedirect->Active && MessageRedirect->TextReceiver) {
        QString text = ATitle + QStringLiteral(": ");
        for (const QString& line : std::as_const(FRichLines))
            text += QStringLiteral(", ") + line;
        MessageRedirect->TextReceiver(text);
        return;
    }
    ShowModal();
}

void TfShowRaportRtf::showEvent(QShowEvent* event)
{
    TXPForm::showEvent(event);
    // Lines added while the window was hidden did not reload the page, so it is loaded here.
    WBLoadHTML();
}

void TfShowRaportRtf::closeEvent(QCloseEvent* event)
{
    // The hook may change the action: caNone keeps the window open by ignoring the event, the
    // other two go on to the base class.
    TCloseAction action = TCloseAction::caHide;
    if (OnShowRaportClose)
        OnShowRaportClose(this, action);
    if (action == TCloseAction::caNone) {
        event->ignore();
        return;
    }
    TXPForm::closeEvent(event);
}

void TfShowRaportRtf::ZapiszDoPliku(const QString& aFileName)
{
    // The browser is created in ShowRaport, so a report that was never shown can be saved only in
    // plain text mode.
    if (!FNoHTML && !WB_Raport)
        throw Exception(QStringLiteral("Nie zaladowano dokumentu!"));
    // The file the user named keeps its mode; a failure leaves the earlier one as it was and says why.
    try {
        if (FNoHTML) {
            TWholeFile file(aFileName, TWholeFile::TAccess::Usual);
            file.Write(GetAllLinesAsString().toUtf8());
            file.Commit();
        } else {
            GetAsHtml(true, aFileName);
        }
    } catch (const EInOutError& e) {
        throw Exception(QStringLiteral("Błąd zapisu! ") + e.Message());
    }
}

void TfShowRaportRtf::ZapiszJako()
{
    if (FRichLines.isEmpty()) {
        InfOk(QStringLiteral("Pusty dokument!"));
        return;
    }
    const QString fileName =
        QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("HTML (*.HTML)"));
    if (fileName.isEmpty())
        return;
    try {
        // The extension is added unless it is there in any letter case: "a" becomes "a.HTML" and
        // "a.html" stays.
        ZapiszDoPliku(fileName.endsWith(QStringLiteral(".HTML"), Qt::CaseInsensitive) ? fileName
                                                                                       : fileName + QStringLiteral(".HTML"));
    } catch (const Exception& e) {
        // The error is shown here because Qt does not support exceptions leaving a slot;
        // WyslijMailem does the same.
        Blad(e.Message());
    }
}

void TfShowRaportRtf::Drukuj()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The browser prints what it displays, so folded sections print without their rows, while a
    // saved or mailed page contains them all.
    if (WB_Raport && !FNoHTML)
        WB_Raport->print(&printer);
    else
        RE_Raport->RichEdit()->print(&printer);
}

QString TfShowRaportRtf::TrescMaila()
{
    // Without a configuration object the mail carries the HTML page.
    const bool html = GlobalKonfig ? GlobalKonfig->RaportRTFSendMailType() : true;
    return html ? GetAsHtml(true) : FRichLines.join(u'\n');
}

void TfShowRaportRtf::WyslijMailem()
{
    try {
        DesktopLauncher::ComposeMail(windowTitle(), {}, {}, TrescMaila());
    } catch (const Exception& e) {
        Blad(e.Message());
    }
}

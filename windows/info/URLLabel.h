#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

class QLabel;

// Makes a label whose text looks like a web address clickable: blue under the mouse, a hand cursor, and
// a click opens the address in the browser. Only http(s) addresses are opened, never a local or network
// path.
class TURLLabel : public QObject {
    Q_OBJECT

public:
    explicit TURLLabel(QObject* AParent = nullptr);

    // The 41 known domain suffixes, in order.
    static const QStringList& DomainList();
    // Starts with "http:", "https:" or "www.", is a drive or network path, or ends with a known suffix.
    static bool JestLinkiem(const QString& AText);
    // The address a click opens: http(s) as written, "www." + a bare name with a known suffix, "www." names
    // as http; empty for paths and anything else.
    static QUrl AdresDoOtwarcia(const QString& AText);

    // A link gets the handlers and the hand cursor, any other text loses them.
    static void CheckWWW(QLabel* ALabel);
    static void ClearWWW(QLabel* ALabel);
    static void ForceWWW(QLabel* ALabel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

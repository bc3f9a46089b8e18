#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

// Answers the program's windows from a file, for runs without a person (the end-to-end test). Each line:
//   Komunikaty=<answer>            every message gets the answer (kTak, kNie, kOK, ...), unseen
//   <window class>: tekst=<part>; <field>=<text>; klik=<button>; klawisz=<key>; wybierz=<list>:<item>;
//                   czekaj=<ms>; czekajNa=<window class>[/<ms>]; czekajNaObraz; czekajNaCzasomierz=<timer>[/<ms>];
//                   zrzut=<file.png>; menu=<menu>
//                                  the next window of that class shown whose caption or texts hold the part
//                                  (any window of the class without "tekst") gets, in their order, the texts
//                                  in its line edits named so, clicks of its buttons (by name, else by caption
//                                  without "&"; else its action of that name is triggered), its menu of that
//                                  name popped up (a menu's texts are its items' captions), keys (as
//                                  QKeySequence names them, e.g. "Esc") sent to its focused control, the item
//                                  of a drop-down list (named so) whose text holds the given one, a wait
//                                  in which other windows answer, a wait for another window (below), and its
//                                  picture; a modal window no line answers, or one its steps leave open (but a
//                                  progress window, which closes itself), ends the program at once with exit
//                                  code 3, its texts written to stderr; every line no window used is logged
//                                  there. A line of a class alone only expects its window.
//   czekajNa=<class>[/<ms>]        waits, other windows answering meanwhile, until a window of that class has
//                                  had its line's steps all run since the last step before that is not a wait
//                                  began: at once if one has; a second wait in a row for the class waits for
//                                  a second window. When <ms> (60000 unless given) pass first, the run ends
//                                  with exit code 3 and the class on stderr. A class no line answers is refused.
//   czekajNaObraz                  waits, other windows answering meanwhile, until the window has been painted
//                                  once since it was shown (60000 ms at most, else exit code 3)
//   czekajNaCzasomierz=<timer>[/<ms>]  waits likewise while the window's timer of that object name runs: until
//                                  it has run out and its handler has run; a timer missing or not running
//                                  ends the run with exit code 3
//   Bezczynne=<ms>                 every window answered is first painted and left to settle (the work it set
//                                  going on its single-shot timers ended, 60000 ms at most, else exit code 3;
//                                  then a tenth of a second without a paint, 3 s at most), then its paints (its
//                                  controls' too) are counted for <ms>: an idle window paints next to nothing, and
//                                  one that paints more ends the run with exit code 3
//   Zrzut=<file.png>               the main window's picture once started
//   Zamknij                        the main window is closed once started
class TOdpowiedziZPliku : public QObject {
    Q_OBJECT

public:
    // Reads the file; raises when it cannot be read or a line is not understood.
    explicit TOdpowiedziZPliku(const QString& AFileName, QObject* AParent = nullptr);
    ~TOdpowiedziZPliku() override;

    // What to do with the started main window: its picture, then closing.
    void PoStarcie(QWidget* AMainWindow) const;

signals:
    // A line's steps have all run.
    void Odpowiedziano(QPrivateSignal);
    // A window was painted for the first time since shown or hidden, or a named timer ran out.
    void Zmiana(QPrivateSignal);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TOkno {
        QString Linia;
        QString Klasa;
        QString Tekst;
        // Field names with their texts, "klik" with a button, "klawisz" with a key.
        QList<std::pair<QString, QString>> Kroki;
    };
    void Odpowiedz(QWidget* AWindow, const TOkno& AOdpowiedz);
    // Runs the event loop until AIle lines of the class have ended their steps.
    void CzekajNa(const QString& AKlasa, int AIle, int ALimitMs);
    // Runs the event loop until the condition holds, checked at each change; ACo names the wait of a run ended
    // when ALimitMs pass first.
    void CzekajAz(const std::function<bool()>& AWarunek, const QString& ACo, int ALimitMs);
    void CzekajNaObraz(QWidget* AWindow);
    // The window's paints are counted while idle; too many end the run.
    void SprawdzBezczynnosc(QWidget* AWindow);

    QList<TOkno> FOkna;
    // The lines whose steps have all run, by window class.
    QHash<QString, int> FOdpowiedziane;
    QString FZrzut;
    bool FZamknij = false;
    // Windows painted since they were last shown.
    QSet<const QWidget*> FOdmalowane;
    // How long every answered window is watched idle; 0: not watched.
    int FBezczynneMs = 0;
    // The window whose paints are being counted, and their count.
    QPointer<QWidget> FLiczoneOkno;
    int FMalowania = 0;
};

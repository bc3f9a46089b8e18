#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Firebird {
class IEvents;
}

class TFbDatabase;
class TvhDatabase;
class TvhQuery;

// Listens to Firebird events of one database. The server calls back on its own thread; every arrival is
// handed to the main thread, where OnEventAlert runs once for each event posted since the last one.
// Registration lasts until it is switched off; what arrives after the connection closed is dropped.
class TFbEventAlerter : public QObject {
    Q_OBJECT

public:
    using TEventAlert = std::function<void(TFbEventAlerter& Sender, const QString& EventName, int Count)>;

    explicit TFbEventAlerter(QObject* AOwner = nullptr);
    ~TFbEventAlerter() override;

    TFbDatabase* Database() const { return FDatabase; }
    // Switches registration off first when the database changes.
    void SetDatabase(TFbDatabase* value);
    QStringList& Events() { return FEvents; }
    const QStringList& Events() const { return FEvents; }
    bool Registered() const { return FRegistration != nullptr; }
    // True needs a connected database and at least one event name; false never raises.
    void SetRegistered(bool value);

    TEventAlert OnEventAlert;

private:
    // The server's side of one registration, shared with the callback thread.
    class TRegistration;
    struct TRegistrationRelease {
        void operator()(TRegistration* registration) const;
    };

    // Queues the registration's event block with the server once more.
    void Queue();
    // On the main thread: the counts the server sent back for registration number generation.
    void Arrived(unsigned generation, const QByteArray& counts);

    QPointer<TFbDatabase> FDatabase;
    QStringList FEvents;
    std::unique_ptr<TRegistration, TRegistrationRelease> FRegistration;
    unsigned FGeneration = 0;
};

// Called when the database asks the user to log out.
using TWylogujOnEvent = std::function<void()>;
// Called when the database reports that the Google synchronisation is running.
using TIsGoogleSynchRuningOnEvent = std::function<void()>;

// The database's event alerter of the framework: an event closes the cached queries registered under
// its name, so that their next use reads them fresh; "WYLOGUJ" asks the user to log out instead.
class TvhEventAlerterQuery : public TFbEventAlerter {
    Q_OBJECT

public:
    explicit TvhEventAlerterQuery(QObject* Aowner = nullptr);
    ~TvhEventAlerterQuery() override;

    // A name registered twice gives two entries; only the first gets queries and closes them.
    void AddEvent(const QString& aName);
    // Nothing happens for a name that was never added.
    void AddQuery(const QString& aName, TvhQuery* aQuery);
    void CloseAllQuery();
    // What an arriving event does.
    void EventAlert(const QString& EventName);

    const TWylogujOnEvent& WylogujOnEvent() const { return fWylogujOnEvent; }
    void SetWylogujOnEvent(const TWylogujOnEvent& value) { fWylogujOnEvent = value; }
    const TIsGoogleSynchRuningOnEvent& IsGoogleSynchRuningOnEvent() const { return fIsGoogleSynchRuningOnEvent; }
    void SetIsGoogleSynchRuningOnEvent(const TIsGoogleSynchRuningOnEvent& value)
    {
        fIsGoogleSynchRuningOnEvent = value;
    }

    // The queries registered under the first entry of the name; empty when there is none.
    QList<TvhQuery*> Queries(const QString& aName) const;

private:
    // The queries are not owned; one freed meanwhile is skipped.
    using TQueryList = QList<QPointer<TvhQuery>>;

    TQueryList* FirstEntry(const QString& aName);

    std::vector<std::pair<QString, std::unique_ptr<TQueryList>>> fStringList;
    TWylogujOnEvent fWylogujOnEvent;
    TIsGoogleSynchRuningOnEvent fIsGoogleSynchRuningOnEvent;
};

/*
 * Receives events posted by a Firebird server and passes them to the program, which closes the
 * queries tied to an event or asks the user to log out. Registering sends the server a block of
 * event names with counts. The answer comes on a client library thread, is copied and then handed
 * to the alerter's own thread. There the new counts are compared with the old ones, the request is
 * queued again and the handler runs for each name whose count grew. The database and the event
 * names must be set before registering.
 */
#include "database/vhDatabaseEventAlerter.h"

#include "database/vhQuery.h"
#include "foundation/forms/XPForm.h"
#include "foundation/messages/komunikaty.h"
#include "platform/firebird/EFbError.h"
#include "platform/firebird/FbApi.h"
#include "platform/firebird/FbDatabase.h"

#include <QApplication>
#include <QMainWindow>
#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

// Event parameter block: version byte, then per name its length, the name and a 4-byte count.
constexpr unsigned char EpbVersion1 = 1;
// The block stores each name's length in a single byte, so 255 is the largest that fits.
constexpr int MaxEventNameLength = 255;

// Builds the block with all counts at zero; the name "AB" gives the bytes 01 02 41 42 00 00 00 00.
// Names must already be checked, because a longer length would be cut to its low byte.
QByteArray EventBlock(const QList<QByteArray>& names)
{
    QByteArray block(1, static_cast<char>(EpbVersion1));
    for (const QByteArray& name : names) {
        block.append(static_cast<char>(static_cast<unsigned char>(name.size())));
        block.append(name);
        block.append(4, '\0');
    }
    return block;
}

// The counts of the block, in the order of the names.
QList<uint32_t> EventCounts(const QByteArray& block)
{
    QList<uint32_t> counts;
    int pos = 1;
    while (pos < block.size()) {
        const int length = static_cast<unsigned char>(block.at(pos));
        pos += 1 + length;
        // A block cut short ends the reading; the counts found so far are still returned.
        if (pos + 4 > block.size())
            break;
        // The low byte comes first, so the bytes are taken from the last to the first: 05 01 00 00
        // gives 261.
        uint32_t count = 0;
        for (int i = 3; i >= 0; --i)
            count = (count << 8) | static_cast<unsigned char>(block.at(pos + i));
        counts.append(count);
        pos += 4;
    }
    return counts;
}

void CancelQuietly(Firebird::IEvents* events)
{
    // After a disconnect the server has dropped the events already.
    try {
        Fb::TFbStatus status;
        events->cancel(&status);
    } catch (const EFbError&) {
    }
}

const QString EventWyloguj = QStringLiteral("WYLOGUJ");
const QString EventGoogleSynch = QStringLiteral("IS_GOOGLE_SYNCH_RUNING");
constexpr int LogoutMessageSeconds = 30;

bool HasMainForm()
{
    if (!QApplication::instance())
        return false;
    const QWidgetList widgets = QApplication::topLevelWidgets();
    return std::any_of(widgets.begin(), widgets.end(),
                       [](QWidget* widget) { return qobject_cast<QMainWindow*>(widget) != nullptr; });
}

} // namespace

// One registration with the server, counted by references. It can outlive the alerter, because the
// client library may still hold a reference, so it is freed through release and never deleted
// directly.
class TFbEventAlerter::TRegistration final
    : public Firebird::IEventCallbackImpl<TFbEventAlerter::TRegistration, Fb::TFbStatus> {
public:
    TRegistration(TFbEventAlerter* owner, unsigned generation, QByteArray block)
        : Block(std::move(block)), FOwner(owner), FGeneration(generation)
    {
    }

    void addRef() override { ++FRefs; }
    int release() override
    {
        // The result is kept in a local, since the object may be gone once the count has dropped.
        const int left = --FRefs;
        if (left == 0)
            delete this;
        return left;
    }

    // Called by the client library on its own thread; the owner may be going away meanwhile.
    void eventCallbackFunction(unsigned length, const unsigned char* events) override
    {
        // Detach takes the same mutex, so the owner cannot be cleared between this test and the
        // posting of the call.
        const std::lock_guard<std::mutex> lock(FMutex);
        if (!FOwner || length == 0 || !events)
            return;
        // A deep copy, because the library's buffer need not last until the queued call runs.
        const QByteArray counts(reinterpret_cast<const char*>(events), static_cast<qsizetype>(length));
        TFbEventAlerter* owner = FOwner;
        const unsigned generation = FGeneration;
        QMetaObject::invokeMethod(
            owner, [owner, generation, counts] { owner->Arrived(generation, counts); }, Qt::QueuedConnection);
    }

    // No further callback reaches the owner after this.
    void Detach()
    {
        {
            // The lock ends before the cancel below; a callback arriving during the cancel would
            // otherwise wait on a mutex held here.
            const std::lock_guard<std::mutex> lock(FMutex);
            FOwner = nullptr;
        }
        if (Events) {
            CancelQuietly(Events.get());
            Events.reset();
        }
    }

    // The block last sent to the server, holding the counts already seen.
    QByteArray Block;
    Fb::TRef<Firebird::IEvents> Events;
    // The first answer of the server only tells the counts so far.
    bool Baseline = true;

private:
    ~TRegistration() override = default;

    // The first reference belongs to FRegistration and is given back by TRegistrationRelease.
    std::atomic<int> FRefs{1};
    std::mutex FMutex;
    TFbEventAlerter* FOwner;
    const unsigned FGeneration;
};

void TFbEventAlerter::TRegistrationRelease::operator()(TRegistration* registration) const
{
    registration->Detach();
    registration->release();
}

TFbEventAlerter::TFbEventAlerter(QObject* AOwner) : QObject(AOwner) {}

TFbEventAlerter::~TFbEventAlerter() { SetRegistered(false); }

// Changing the database ends the registration; the caller has to register again.
void TFbEventAlerter::SetDatabase(TFbDatabase* value)
{
    if (value == FDatabase)
        return;
    SetRegistered(false);
    FDatabase = value;
}

void TFbEventAlerter::SetRegistered(bool value)
{
    if (value == Registered())
        return;
    if (!value) {
        FRegistration.reset();
        return;
    }
    if (!FDatabase)
        throw EFbError(QStringLiteral("The event alerter has no database"));
    if (FEvents.isEmpty())
        throw EFbError(QStringLiteral("The event alerter has no events"));
    // Every name is checked before anything is registered. The limit applies to the encoded bytes,
    // not the characters.
    QList<QByteArray> names;
    for (const QString& event : std::as_const(FEvents)) {
        const QByteArray name = FDatabase->EncodeText(event);
        if (name.isEmpty() || name.size() > MaxEventNameLength)
            throw EFbError(QStringLiteral("Invalid event name \"%1\"").arg(event));
        names.append(name);
    }
    FDatabase->CheckedAttachment();
    // The new generation makes Arrived ignore calls still queued from an earlier registration.
    FRegistration.reset(new TRegistration(this, ++FGeneration, EventBlock(names)));
    try {
        Queue();
    } catch (...) {
        FRegistration.reset();
        throw;
    }
}

// A request is answered once, so this runs at registration and again after each arrival. Sending
// the counts already seen lets the server answer at once if an event was posted in between.
void TFbEventAlerter::Queue()
{
    Fb::TFbStatus status(FDatabase->CharSet());
    TRegistration& registration = *FRegistration;
    // The fired request goes first: over TCP, releasing it after the next one is queued cancels that one.
    registration.Events.reset();
    registration.Events.reset(FDatabase->CheckedAttachment()->queEvents(
        &status, &registration, static_cast<unsigned>(registration.Block.size()),
        reinterpret_cast<const unsigned char*>(registration.Block.constData())));
}

void TFbEventAlerter::Arrived(unsigned generation, const QByteArray& counts)
{
    if (!FRegistration || generation != FGeneration || !FDatabase || !FDatabase->Connected())
        return;
    TRegistration& registration = *FRegistration;
    // Read before Block is replaced, as the difference between the two is what gets reported.
    const QList<uint32_t> before = EventCounts(registration.Block);
    const QList<uint32_t> after = EventCounts(counts);
    const bool baseline = registration.Baseline;
    registration.Baseline = false;
    if (counts.size() == registration.Block.size())
        registration.Block = counts;
    const QStringList names = FEvents;
    // Queued before the handlers run, so that a slow handler does not delay listening.
    Queue();
    if (baseline)
        return;
    // A count going from 3 to 5 calls the handler once with 2. The bounds cover a name list
    // changed since the block was built.
    for (qsizetype i = 0; i < names.size() && i < before.size() && i < after.size(); ++i) {
        if (after.at(i) > before.at(i) && OnEventAlert)
            OnEventAlert(*this, names.at(i), static_cast<int>(after.at(i) - before.at(i)));
    }
}

// The number of occurrences is dropped: several posts arriving together close the queries once.
TvhEventAlerterQuery::TvhEventAlerterQuery(QObject* Aowner) : TFbEventAlerter(Aowner)
{
    OnEventAlert = [this](TFbEventAlerter&, const QString& EventName, int) { EventAlert(EventName); };
}

TvhEventAlerterQuery::~TvhEventAlerterQuery() = default;

void TvhEventAlerterQuery::AddEvent(const QString& aName)
{
    Events().append(aName);
    fStringList.emplace_back(aName, std::make_unique<TQueryList>());
}

// A name not yet added with AddEvent is ignored without an error.
void TvhEventAlerterQuery::AddQuery(const QString& aName, TvhQuery* aQuery)
{
    if (TQueryList* queries = FirstEntry(aName))
        queries->append(aQuery);
}

void TvhEventAlerterQuery::CloseAllQuery()
{
    for (const auto& entry : fStringList) {
        // Works on a copy, since closing a query may run code that changes the list.
        const TQueryList queries = *entry.second;
        for (const QPointer<TvhQuery>& query : queries) {
            if (query)
                query->vhClose(QString());
        }
    }
}

// The synchronisation event goes on to close queries registered under its name, whereas the logout
// event returns on every path. With a modal form open the user is only asked to log out; otherwise
// the logout callback follows the message.
void TvhEventAlerterQuery::EventAlert(const QString& EventName)
{
    if (EventName == EventGoogleSynch && fIsGoogleSynchRuningOnEvent)
        fIsGoogleSynchRuningOnEvent();
    if (EventName == EventWyloguj) {
        if (!fWylogujOnEvent || !HasMainForm())
            return;
        if (XPFormModalCount != 0) {
            InfCzas(QStringLiteral("Proszę o wylogowanie się z systemu."), LogoutMessageSeconds);
            return;
        }
        InfCzas(QStringLiteral("Zostajesz wylogowany. Nastąpi aktualizacja programu"), LogoutMessageSeconds);
        fWylogujOnEvent();
        return;
    }
    if (TQueryList* entry = FirstEntry(EventName)) {
        const TQueryList queries = *entry;
        for (const QPointer<TvhQuery>& query : queries) {
            if (query)
                query->vhClose(QString());
        }
    }
}

// Queries destroyed meanwhile appear as null; an unknown name gives an empty list.
QList<TvhQuery*> TvhEventAlerterQuery::Queries(const QString& aName) const
{
    QList<TvhQuery*> result;
    for (const auto& entry : fStringList) {
        if (entry.first == aName) {
            for (const QPointer<TvhQuery>& query : std::as_const(*entry.second))
                result.append(query.data());
            break;
        }
    }
    return result;
}

// With duplicate names the first entry wins. The pointer survives later additions, because each
// list is allocated separately.
TvhEventAlerterQuery::TQueryList* TvhEventAlerterQuery::FirstEntry(const QString& aName)
{
    for (const auto& entry : fStringList) {
        if (entry.first == aName)
            return entry.second.get();
    }
    return nullptr;
}

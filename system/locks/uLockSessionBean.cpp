/*
 * Turns each method of the session service into one SOAP call of the same name, with its arguments
 * sent as text under the names arg0 and arg1. A list reply without a value becomes an empty
 * string, while a session id must parse as a number or ESoapError is raised. The two factories
 * differ only in the stop flag they hand to the client.
 */
#include "system/locks/uLockSessionBean.h"

#include "platform/net/SoapClient.h"
#include "system/locks/KonfiguracjaSoap.h"

namespace {

const QString SessionBeanName = QStringLiteral("LockSessionBean");

// An integer result of the service; anything else is a broken answer.
int32_t SessionIntResult(const std::optional<QString>& value, const QString& operation)
{
    bool ok = false;
    // A missing value leaves ok false, so it raises below just as "abc" does; " 42 " is trimmed
    // and gives 42, and a real 0 passes as a result.
    const int32_t result = value ? value->trimmed().toInt(&ok) : 0;
    if (!ok)
        throw ESoapError(QStringLiteral("Serwer blokad zwrócił na %1 wartość, która nie jest liczbą: \"%2\".")
                             .arg(operation, value.value_or(QString())));
    return result;
}

class TLockSessionBeanProxy : public LockSessionBean {
public:
    explicit TLockSessionBeanProxy(std::shared_ptr<const std::atomic<bool>> stop)
        : FClient(KonfiguracjaSoap::BeanClient(SessionBeanName))
    {
        // Set before the first call, so the flag covers the proxy's whole life.
        FClient.SetStop(std::move(stop));
    }

    QString getLockSessionList() override
    {
        return FClient.Call(QStringLiteral("getLockSessionList"), {}).value_or(QString());
    }

    int32_t getSessionId(const QString& arg0, const QString& arg1) override
    {
        const QString operation = QStringLiteral("getSessionId");
        return SessionIntResult(FClient.Call(operation, {{QStringLiteral("arg0"), arg0}, {QStringLiteral("arg1"), arg1}}),
                         operation);
    }

    void ping(int32_t arg0) override
    {
        FClient.Call(QStringLiteral("ping"), {{QStringLiteral("arg0"), QString::number(arg0)}});
    }

    void unRegisterSession(int32_t arg0) override
    {
        FClient.Call(QStringLiteral("unRegisterSession"), {{QStringLiteral("arg0"), QString::number(arg0)}});
    }

private:
    TSoapClient FClient;
};

} // namespace

std::unique_ptr<LockSessionBean> GetLockSessionBean() { return std::make_unique<TLockSessionBeanProxy>(nullptr); }

std::unique_ptr<LockSessionBean> GetLockSessionBean(std::shared_ptr<const std::atomic<bool>> stop)
{
    return std::make_unique<TLockSessionBeanProxy>(std::move(stop));
}

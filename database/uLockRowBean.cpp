/*
 * Reaches the row-lock service over SOAP. Each method of the proxy becomes one TSoapClient call,
 * with its arguments turned into named text values. Callers see only the LockRowBean interface and
 * get the proxy from a GetLockRowBean overload, which refuses a blank address before building
 * anything.
 */
#include "database/uLockRowBean.h"

#include "database/uSoapGlobal.h"
#include "platform/net/SoapClient.h"

namespace {

const QString BeanName = QStringLiteral("LockRowBean");

class TLockRowBeanProxy : public LockRowBean {
public:
    // Address and namespace are read once, here; a later SetSoapNamespace affects only proxies
    // made after it.
    explicit TLockRowBeanProxy(const QString& baseAddress)
        : FClient(SoapGlobal::GetServiceLocation(baseAddress, BeanName), SoapGlobal::GetSoapNamespace())
    {
    }

    TSoapClient& Client() { return FClient; }

    QString getLockRowList() override { return FClient.Call(QStringLiteral("getLockRowList"), {}).value_or(QString()); }

    QString lockRow(int32_t arg0, const QString& arg1, const QString& arg2, int32_t arg3) override
    {
        // A reply without a value becomes empty text, which callers read as a granted lock.
        // Failures therefore have to arrive as exceptions, never as an empty result.
        return FClient.Call(QStringLiteral("lockRow"), Args(arg0, arg1, arg2, arg3)).value_or(QString());
    }

    void unLockRow(int32_t arg0, const QString& arg1, const QString& arg2, int32_t arg3) override
    {
        FClient.Call(QStringLiteral("unLockRow"), Args(arg0, arg1, arg2, arg3));
    }

private:
    // Shared by lockRow and unLockRow, so both send the same names in the same order.
    static QList<TSoapArg> Args(int32_t arg0, const QString& arg1, const QString& arg2, int32_t arg3)
    {
        return {{QStringLiteral("arg0"), QString::number(arg0)},
                {QStringLiteral("arg1"), arg1},
                {QStringLiteral("arg2"), arg2},
                {QStringLiteral("arg3"), QString::number(arg3)}};
    }

    TSoapClient FClient;
};

} // namespace

std::unique_ptr<LockRowBean> GetLockRowBean(const QString& baseAddress)
{
    // Trimming serves the test only; the address is passed on as given.
    if (baseAddress.trimmed().isEmpty())
        throw ESoapError(QStringLiteral("Nie podano adresu serwera blokad."));
    return std::make_unique<TLockRowBeanProxy>(baseAddress);
}

std::unique_ptr<LockRowBean> GetLockRowBean() { return GetLockRowBean(SoapGlobal::GetBlokadySoapAdres()); }

std::unique_ptr<LockRowBean> GetLockRowBean(const QString& baseAddress, std::shared_ptr<const std::atomic<bool>> stop,
                                            int connectMs, int responseMs)
{
    if (baseAddress.trimmed().isEmpty())
        throw ESoapError(QStringLiteral("Nie podano adresu serwera blokad."));
    // Kept as the concrete type because Client() is not part of LockRowBean; the limits must be
    // set before the return converts the pointer.
    auto bean = std::make_unique<TLockRowBeanProxy>(baseAddress);
    bean->Client().SetStop(std::move(stop));
    bean->Client().SetConnectTimeoutMs(connectMs);
    bean->Client().SetResponseTimeoutMs(responseMs);
    return bean;
}

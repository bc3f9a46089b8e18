/*
 * Carries the application-lock calls to the lock server, one SOAP call for each method, with the
 * arguments numbered by the Arg helpers. The lists come back as raw text, empty when the reply has
 * no value, and are parsed by the caller. Only lockUser must yield a number, for its result is the
 * id by which the lock is later released.
 */
#include "system/locks/uLockUserBean.h"

#include "platform/net/SoapClient.h"
#include "system/locks/KonfiguracjaSoap.h"

namespace {

const QString UserBeanName = QStringLiteral("LockUserBean");

// The index becomes the argument's name, so Arg(2, x) is sent as arg2 and must match the order of
// the service's parameters.
TSoapArg Arg(int index, const QString& value) { return {QStringLiteral("arg%1").arg(index), value}; }
TSoapArg Arg(int index, int32_t value) { return Arg(index, QString::number(value)); }

class TLockUserBeanProxy : public LockUserBean {
public:
    explicit TLockUserBeanProxy(std::shared_ptr<const std::atomic<bool>> stop) : FClient(KonfiguracjaSoap::BeanClient(UserBeanName))
    {
        FClient.SetStop(std::move(stop));
    }

    QString getConflictList(int32_t arg0, int32_t arg1, const QString& arg2) override
    {
        return FClient.Call(QStringLiteral("getConflictList"), {Arg(0, arg0), Arg(1, arg1), Arg(2, arg2)})
            .value_or(QString());
    }

    QString getLockUserList() override { return FClient.Call(QStringLiteral("getLockUserList"), {}).value_or(QString()); }

    int32_t lockUser(int32_t arg0, int32_t arg1, int32_t arg2, int32_t arg3, const QString& arg4) override
    {
        const std::optional<QString> value = FClient.Call(
            QStringLiteral("lockUser"), {Arg(0, arg0), Arg(1, arg1), Arg(2, arg2), Arg(3, arg3), Arg(4, arg4)});
        bool ok = false;
        // Without a value, or with text that is not a number, ok stays false and the call raises,
        // so 0 is not passed off as a lock's id.
        const int32_t result = value ? value->trimmed().toInt(&ok) : 0;
        if (!ok)
            throw ESoapError(QStringLiteral("Serwer blokad zwrócił na lockUser wartość, która nie jest liczbą: \"%1\".")
                                 .arg(value.value_or(QString())));
        return result;
    }

    void unLockUser(int32_t arg0, int32_t arg1) override
    {
        FClient.Call(QStringLiteral("unLockUser"), {Arg(0, arg0), Arg(1, arg1)});
    }

private:
    TSoapClient FClient;
};

} // namespace

std::unique_ptr<LockUserBean> GetLockUserBean() { return std::make_unique<TLockUserBeanProxy>(nullptr); }

std::unique_ptr<LockUserBean> GetLockUserBean(std::shared_ptr<const std::atomic<bool>> stop)
{
    return std::make_unique<TLockUserBeanProxy>(std::move(stop));
}

#pragma once

#include "AbstractActionObject.h"

class DataClassController;

// "ACT_LOGIN": logs the console on to the agent chosen in the agent list,
// over the local link for this machine and over TLS for any other, with the
// login ID and the MD5 digest of the typed password. The typed password is
// cleared from the table as soon as the digest is made.
class LoginAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit LoginAction(QObject *parent = nullptr);
    LoginAction(QLatin1String name, InterfaceAppController *controller,
                DataClassController *dataClasses, QObject *parent = nullptr);

    // Always false: the outcome shows on the screen.
    bool execActionEvent(AbstractAppEvent *event) override;

    // Whether the address text is empty or, as written, the text form of
    // an address of one of this machine's interfaces.
    static bool isLocalAddr(QString address);

    static constexpr const char *SERVER_NAME = "UISERVER_SOCKETSERVER";
    static constexpr int TIMEOUT_MS = 600000;

private:
    void failed(const QList<QVariant> &reply, int loginResult);
};

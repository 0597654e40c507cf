#pragma once

#include "AbstractActionObject.h"

class DataClassController;

// "ACT_SOCKETERROR_CHECK": the one judge of a reply's communication error.
// True when the reply may be used; otherwise it has shown the message of
// the code and, where the code means the logon is over, gone back to the
// agent list first.
class SocketErrorCheckAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit SocketErrorCheckAction(QObject *parent = nullptr);
    SocketErrorCheckAction(QLatin1String name, InterfaceAppController *controller,
                           DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
    void backAgentListScreen();

    struct Reaction
    {
        bool backToAgentList;
        QString messageId; // empty: no message
    };
    // What a non-zero code leads to.
    static Reaction reactionTo(int code);
};

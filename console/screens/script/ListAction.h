#pragma once

#include "AbstractActionObject.h"

#include <QString>

// "ACT_LIST": a list screen's row-move request (the ▲/▼ of the script and
// event-action screens) hands the screen's entry to the main view. The
// helpers move one element of a data-class list the way the script list
// model moves its rows.
class ListAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit ListAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;

    void replaceUp(int row, const QString &key);
    void replaceDown(int row, const QString &key);
};

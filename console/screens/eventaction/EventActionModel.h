#pragma once

#include "eventaction/EventActionData.h"

#include <QAbstractListModel>
#include <QList>

class DataClassController;

// The agent's scripts in its order, for the event-action screen's list
// ("eventActionModel" in QML). Rows change only in updateData().
class EventActionModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role
    {
        NoRole = Qt::UserRole + 1,
        IdRole,
        ScriptNameRole
    };

    explicit EventActionModel(DataClassController *controller, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row as a map of role name to value; invalid outside the rows.
    Q_INVOKABLE QVariant get(int row) const;
    Q_INVOKABLE int getMaxRow() const;
    Q_INVOKABLE void updateData();

private:
    void initalize();

    DataClassController *m_controller;
    QList<EventActionData> m_rows;
};

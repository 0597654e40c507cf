#pragma once

#include "useraccess/UserAccessLogData.h"

#include <QAbstractListModel>
#include <QList>

class DataClassController;

// The agent's user access log as the last log request left it, oldest first
// ("userAccessLogModel" in QML).
class UserAccessLogModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role
    {
        DateRole = Qt::UserRole + 1,
        ContentRole
    };

    explicit UserAccessLogModel(DataClassController *dataClasses, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void updateData();
    Q_INVOKABLE void deleteData();

    // The translated text of a change type (0 added, 1 changed, 2 deleted).
    static QString getLogMessage(int type);

private:
    void removeRows();
    void fillRows();

    QList<UserAccessLogData> m_rows;
    DataClassController *m_dataClasses;
};

#pragma once

#include "useraccess/UserAccessAuthListData.h"

#include <QAbstractListModel>
#include <QList>
#include <QVariantMap>

class DataClassController;

// The agent's accounts as the last account-list request left them
// ("userAccessAuthListModel" in QML). Rows change only in updateData().
class UserAccessAuthListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role
    {
        LoginIdRole = Qt::UserRole + 1,
        AccessAuthRole,
        ModifibleRole
    };

    explicit UserAccessAuthListModel(DataClassController *dataClasses, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE int getMaxRow() const;
    Q_INVOKABLE void updateData();
    // The role number of a role name (exact case); 0 for any other text.
    Q_INVOKABLE int getEventActiontRoles(const QString &role) const;
    // The row as role name to text; empty outside the rows.
    Q_INVOKABLE QVariantMap get(int row) const;
    Q_INVOKABLE QString getRowString(const QString &key, int row) const;

    // The translated name of a kind of access; empty for an unknown kind.
    static QString getAccessAuthType(int type);

private:
    void fillRows();

    QList<UserAccessAuthListData> m_rows;
    DataClassController *m_dataClasses;
};

#pragma once

#include "comsetting/ComSettingListData.h"

#include <QAbstractListModel>
#include <QList>

class DataClassController;

// The ports of the agent's last port list ("comSettingListModel" in QML), in
// its order. Rows change only in updateData().
class ComSettingListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role
    {
        NoRole = Qt::UserRole + 1,
        IdRole,
        ComPortRole,
        UpsModelRole
    };

    explicit ComSettingListModel(DataClassController *dataClasses, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row as a map of role name to value; invalid outside the rows.
    Q_INVOKABLE QVariant get(int row) const;
    Q_INVOKABLE int getMaxRow() const { return m_rows.size(); }
    Q_INVOKABLE void updateData();

private:
    void fillRows();

    QList<ComSettingListData> m_rows;
    DataClassController *m_dataClasses;
};

#pragma once

#include "toppage/UpsListData.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QVariant>

class DataClassController;

// The agent's UPSes for the UPS tiles of a screen, rebuilt from the stored
// reply of the UPS list, and the row the user picked. Each screen has its own
// instance, so each keeps its own pick.
class TopPageInfoUpsListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles
    {
        IdRole = Qt::UserRole + 1, // 257
        ComportRole,
        ModelRole,
        UpsStateRole,
        BatteryStateRole,
    };

    explicit TopPageInfoUpsListModel(DataClassController *dataClasses, QObject *parent = nullptr);

    Q_INVOKABLE int rowCount() const { return m_rows.size(); }
    // Kept as given; getSelectRow() brings it back into the list.
    Q_INVOKABLE void setSelectRow(int row);
    Q_INVOKABLE int getSelectRow();
    Q_INVOKABLE QVariant get(int row) const;
    Q_INVOKABLE void updateData();

    int rowCount(const QModelIndex &parent) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void recordSelectedUps(int row);

    QList<UpsListData> m_rows;
    DataClassController *m_dataClasses;
    int m_selectRow = 0;
};

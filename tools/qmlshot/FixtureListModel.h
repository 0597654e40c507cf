#pragma once

#include <QAbstractListModel>
#include <QVariantList>

// A list model filled from a fixture's rows (one JSON object per row), with
// the calls that the console's screens make on their native list models:
// rowCount(), get(row), updateData() and the remembered pick of a UPS list.
class FixtureListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    FixtureListModel(const QVariantList &rows, QObject *parent);

    Q_INVOKABLE int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QVariant get(int row) const;
    Q_INVOKABLE void updateData();
    Q_INVOKABLE int getSelectRow();
    Q_INVOKABLE void setSelectRow(int row);

private:
    QVariantList rows;
    QList<QByteArray> roles;
    int selectRow = 0;
};

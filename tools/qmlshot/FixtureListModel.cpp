/*
 * Collects the fixture's row keys into roles once, in the constructor; data() and roleNames() then
 * rely on the same numbering, in which a key's place in that list fixes its role number.
 */
#include "FixtureListModel.h"

#include <QSet>

FixtureListModel::FixtureListModel(const QVariantList &rows, QObject *parent)
    : QAbstractListModel(parent), rows(rows)
{
    // Rows may differ in their keys, so the roles are the union over all rows, each key added
    // where it first appears.
    QSet<QString> seen;
    for (const QVariant &row : rows) {
        for (const QString &key : row.toMap().keys()) {
            if (!seen.contains(key)) {
                seen.insert(key);
                roles.append(key.toUtf8());
            }
        }
    }
}

int FixtureListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows.size();
}

QVariant FixtureListModel::data(const QModelIndex &index, int role) const
{
    // Reverses the numbering of roleNames(): Qt::UserRole + 3 gives column 2, while
    // Qt::DisplayRole gives a negative column and so an invalid value.
    const int column = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= rows.size() || column < 0 || column >= roles.size())
        return {};
    return rows.at(index.row()).toMap().value(QString::fromUtf8(roles.at(column)));
}

QHash<int, QByteArray> FixtureListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < roles.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, roles.at(i));
    return names;
}

QVariant FixtureListModel::get(int row) const
{
    if (row < 0 || row >= rows.size())
        return {};
    return rows.at(row);
}

void FixtureListModel::updateData()
{
    // The rows are the fixture's; a refresh reports them unchanged.
    if (!rows.isEmpty())
        emit dataChanged(index(0), index(rows.size() - 1));
}

int FixtureListModel::getSelectRow()
{
    if (rows.isEmpty()) {
        selectRow = 0;
        return -1;
    }
    // A remembered row 5 in a list of 3 falls back to row 0.
    if (selectRow >= rows.size())
        selectRow = 0;
    return selectRow;
}

void FixtureListModel::setSelectRow(int row)
{
    selectRow = row;
}

/*
 * Turns a comma-separated text into list rows of integers and serves them to views under the
 * single role name given at construction. inputStringData replaces the rows; get reads them back
 * through roleNames and data, so both routes give the same value.
 */
#include "upssetting/UpsSettingChoiceModel.h"

#include <QStringList>
#include <QVariantMap>

UpsSettingChoiceModel::UpsSettingChoiceModel(DataClassController *dataClasses, QByteArray roleName,
                                             QObject *parent)
    : QAbstractListModel(parent), m_dataClasses(dataClasses), m_roleName(std::move(roleName))
{
}

QVariant UpsSettingChoiceModel::get(int row) const
{
    if (row < 0 || row >= m_values.size())
        return QVariant();
    QVariantMap values;
    const QHash<int, QByteArray> roles = roleNames();
    for (auto role = roles.cbegin(); role != roles.cend(); ++role)
        values.insert(QString::fromLatin1(role.value()), data(index(row, 0), role.key()));
    return values;
}

void UpsSettingChoiceModel::inputStringData(const QVariant &text)
{
    // "1,,x,3" splits into "1", "x" and "3", which become the rows 1, 0 and 3.
    const QStringList parts = text.toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    // An empty list has no valid row range to announce, since the last index would be -1.
    if (!m_values.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, m_values.size() - 1);
        m_values.clear();
        endRemoveRows();
    }
    for (const QString &part : parts) {
        beginInsertRows(QModelIndex(), m_values.size(), m_values.size());
        m_values.append(part.toInt(nullptr, 10));
        endInsertRows();
    }
    if (!m_values.isEmpty())
        emit dataChanged(index(0, 0), index(m_values.size() - 1, 0));
}

int UpsSettingChoiceModel::rowCount(const QModelIndex &parent) const
{
    // A list: rows have no children of their own.
    return parent.isValid() ? 0 : m_values.size();
}

QVariant UpsSettingChoiceModel::data(const QModelIndex &index, int role) const
{
    // ValueRole is the only role answered; others, display included, give an invalid value.
    if (role != ValueRole || index.row() < 0 || index.row() >= m_values.size())
        return QVariant();
    return m_values.at(index.row());
}

QHash<int, QByteArray> UpsSettingChoiceModel::roleNames() const
{
    return {{ValueRole, m_roleName}};
}

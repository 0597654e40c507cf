/*
 * Keeps the exception dates as texts between two conversions: inputStringData() splits a
 * comma-separated text into rows, and outputStringData() joins the rows again in the same order.
 * addData() and modefyData() ignore a text that is no calendar date, while inputStringData() takes
 * its parts as they come. Duplicates and the maximum count are answered by hasEntryDate() and
 * isFilledEntry(), which the editing methods do not call themselves.
 */
#include "schedule/ScheduleExceptionDataModel.h"

#include <QDate>

ScheduleExceptionDataModel::ScheduleExceptionDataModel(DataClassController *, QObject *parent)
    : QAbstractListModel(parent)
{
}

bool ScheduleExceptionDataModel::isCalendarDate(const QString &date)
{
    // Parsing tests the day as well as the pattern: 30 February has the right form but gives an
    // invalid date.
    return QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid();
}

void ScheduleExceptionDataModel::announceAllChanged()
{
    if (!m_dates.isEmpty())
        emit dataChanged(index(0), index(m_dates.size() - 1));
}

void ScheduleExceptionDataModel::inputStringData(const QVariant &exceptionDays)
{
    // Empty parts are dropped, so a trailing or doubled comma adds no blank row and an empty text
    // leaves the list empty.
    const QStringList parts = exceptionDays.toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!m_dates.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, m_dates.size() - 1);
        m_dates.clear();
        endRemoveRows();
    }
    for (const QString &part : parts) {
        beginInsertRows(QModelIndex(), m_dates.size(), m_dates.size());
        m_dates.append(part);
        endInsertRows();
    }
    announceAllChanged();
}

QVariant ScheduleExceptionDataModel::outputStringData() const
{
    return m_dates.isEmpty() ? QString(QLatin1String("")) : m_dates.join(QLatin1Char(','));
}

void ScheduleExceptionDataModel::removeData(int row)
{
    if (row < 0 || row >= m_dates.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_dates.removeAt(row);
    endRemoveRows();
}

void ScheduleExceptionDataModel::addData(const QString &date)
{
    if (!isCalendarDate(date))
        return;
    beginInsertRows(QModelIndex(), m_dates.size(), m_dates.size());
    m_dates.append(date);
    endInsertRows();
    announceAllChanged();
}

void ScheduleExceptionDataModel::modefyData(int row, const QString &date)
{
    // A row outside the list changes nothing.
    if (row < 0 || row >= m_dates.size() || !isCalendarDate(date))
        return;
    m_dates[row] = date;
    emit dataChanged(index(row), index(row));
}

bool ScheduleExceptionDataModel::hasEntryDate(const QString &date) const
{
    // Compares the texts exactly, so the date has to be written in the same form as the stored
    // one.
    return m_dates.contains(date);
}

bool ScheduleExceptionDataModel::isFilledEntry() const
{
    // Uses "at least" because inputStringData() may load more dates than the maximum.
    return m_dates.size() >= kMaxExceptionDates;
}

QVariant ScheduleExceptionDataModel::get(int row) const
{
    if (row < 0 || row >= m_dates.size())
        return QVariant();
    return QVariantMap{{QStringLiteral("exceptionDate"), m_dates.at(row)}};
}

int ScheduleExceptionDataModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_dates.size();
}

QVariant ScheduleExceptionDataModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_dates.size() ||
        role != ExceptionDateRole)
        return QVariant();
    return m_dates.at(index.row());
}

QHash<int, QByteArray> ScheduleExceptionDataModel::roleNames() const
{
    return {{ExceptionDateRole, "exceptionDate"}};
}

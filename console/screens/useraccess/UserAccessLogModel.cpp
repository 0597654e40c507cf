/*
 * Turns the log entries in the shared table into rows of finished text for QML. The model keeps
 * its own copy in m_rows, so a new reply in the table shows only after updateData(). Removing and
 * adding rows goes through the begin/end calls of QAbstractListModel, which keeps attached views
 * in step.
 */
#include "useraccess/UserAccessLogModel.h"

#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassCommand.h"
#include "DataClassController.h"

#include <QCoreApplication>
#include <QDateTime>

UserAccessLogModel::UserAccessLogModel(DataClassController *dataClasses, QObject *parent)
    : QAbstractListModel(parent), m_dataClasses(dataClasses)
{
    fillRows();
}

int UserAccessLogModel::rowCount(const QModelIndex &) const
{
    return m_rows.size();
}

QVariant UserAccessLogModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    // An invalid index has row -1 and ends here too.
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    switch (role) {
    case DateRole:
        return m_rows.at(row).date;
    case ContentRole:
        return m_rows.at(row).content;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> UserAccessLogModel::roleNames() const
{
    static QHash<int, QByteArray> names;
    if (names.isEmpty())
        names = {{DateRole, "userAccessLogDate"}, {ContentRole, "userAccessLogContent"}};
    return names;
}

void UserAccessLogModel::updateData()
{
    // The old rows go first, because fillRows() only appends; without this each update would
    // repeat the log.
    removeRows();
    fillRows();
    // An empty list has no first or last index to report. The empty role list means that all roles
    // may have changed.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, 0), {});
}

void UserAccessLogModel::deleteData()
{
    removeRows();
}

QString UserAccessLogModel::getLogMessage(int type)
{
    // The Japanese texts are also the lookup keys of the translation, so changing one here loses
    // its translated text.
    switch (type) {
    case 0:
        return QCoreApplication::translate("UserAccessLogModel", "アカウントを追加");
    case 1:
        return QCoreApplication::translate("UserAccessLogModel", "アカウントを修正");
    case 2:
        return QCoreApplication::translate("UserAccessLogModel", "アカウントを削除");
    default:
        return QCoreApplication::translate("UserAccessLogModel", "エラー");
    }
}

void UserAccessLogModel::removeRows()
{
    // With no rows the range would be 0 to -1, which beginRemoveRows() doesn't accept.
    if (m_rows.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
    m_rows.clear();
    endRemoveRows();
}

void UserAccessLogModel::fillRows()
{
    const CommandClass *command =
        m_dataClasses ? commandOf(m_dataClasses->dataClassMap.value(
                                      QStringLiteral("DATA_ID_GET_USER_ACCESS_RIGHTS_LOG")),
                                  QStringLiteral("GET_USER_PERMISSION_LOG"))
                      : nullptr;
    // Without the table or the command the model simply stays empty.
    if (!command)
        return;
    ConvertUtils convert;
    const QList<QVariant> entries = command->listMap.value(QStringLiteral("ITEM_USER_ACCESS_LOG"));
    for (const QVariant &element : entries) {
        const CommandClass entry = convert.convToCommandClass(element);
        UserAccessLogData row;
        // Milliseconds since 1970 become local time on a 24-hour clock. A missing date counts as
        // 0, which reads 1970-01-01 09:00:00 at UTC+9.
        row.date = QDateTime::fromMSecsSinceEpoch(
                       entry.itemMap.value(QStringLiteral("STRUCT_USER_PERM_DATE")).toLongLong())
                       .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        // Text and account id are joined without a space: type 2 with the id "abc" gives
        // "アカウントを削除abc".
        row.content =
            getLogMessage(entry.itemMap.value(QStringLiteral("STRUCT_USER_PERM_TYPE")).toInt()) +
            entry.itemMap.value(QStringLiteral("STRUCT_USER_PERM_ID")).toString();
        // The new row's number is the count before the append, 0 for the first; views must hear of
        // it before m_rows grows.
        const int at = m_rows.size();
        beginInsertRows(QModelIndex(), at, at);
        m_rows.append(row);
        endInsertRows();
    }
}

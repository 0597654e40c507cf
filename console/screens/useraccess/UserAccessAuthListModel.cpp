/*
 * Presents the stored account list as table rows with three text roles. fillRows converts each
 * list element of the shared data classes into a row, once at construction and again on
 * updateData, so later changes to the entry show only after updateData is called. Views read
 * through data, while get and getRowString offer the same rows by name.
 */
#include "useraccess/UserAccessAuthListModel.h"

#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassCommand.h"
#include "DataClassController.h"

#include <QCoreApplication>

UserAccessAuthListModel::UserAccessAuthListModel(DataClassController *dataClasses, QObject *parent)
    : QAbstractListModel(parent), m_dataClasses(dataClasses)
{
    // Accounts already stored are shown at once, without waiting for updateData.
    fillRows();
}

int UserAccessAuthListModel::rowCount(const QModelIndex &) const
{
    return m_rows.size();
}

QVariant UserAccessAuthListModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    const UserAccessAuthListData &account = m_rows.at(row);
    switch (role) {
    case LoginIdRole:
        return account.loginID;
    case AccessAuthRole:
        return account.accessAuth;
    case ModifibleRole:
        return account.modifible;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> UserAccessAuthListModel::roleNames() const
{
    // Built on the first call and then shared by all instances; the roles are the same for each.
    static QHash<int, QByteArray> names;
    if (names.isEmpty())
        names = {
            {LoginIdRole, "loginID"}, {AccessAuthRole, "accessAuth"}, {ModifibleRole, "modifible"}};
    return names;
}

int UserAccessAuthListModel::getMaxRow() const
{
    return m_rows.size();
}

void UserAccessAuthListModel::updateData()
{
    // With no rows the last index would be -1, which is no valid range to remove.
    if (!m_rows.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
        m_rows.clear();
        endRemoveRows();
    }
    // The old rows must be gone by now, because fillRows only appends and would otherwise list
    // accounts twice.
    fillRows();
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, 0), {});
}

// Looks up a role number by its name, so "loginID" gives LoginIdRole; an empty or unknown name
// gives 0.
int UserAccessAuthListModel::getEventActiontRoles(const QString &role) const
{
    const QByteArray wanted = role.toUtf8();
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (!wanted.isEmpty() && it.value() == wanted)
            return it.key();
    }
    return 0;
}

// A row out of range gives an empty map, which getRowString relies on.
QVariantMap UserAccessAuthListModel::get(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return QVariantMap();
    const UserAccessAuthListData &account = m_rows.at(row);
    return {{QStringLiteral("loginID"), account.loginID},
            {QStringLiteral("accessAuth"), account.accessAuth},
            {QStringLiteral("modifible"), account.modifible}};
}

QString UserAccessAuthListModel::getRowString(const QString &key, int row) const
{
    // A bad row and an unknown key both end as an empty text, since a missing map value converts
    // to one.
    return get(row).value(key).toString();
}

// Translates the agent's access code: 0, 1 and 2 have texts, any other code an empty one. The
// literals are the lookup keys for the translation and are shown as they stand if none is loaded,
// so editing one detaches its translation.
QString UserAccessAuthListModel::getAccessAuthType(int type)
{
    switch (type) {
    case 0:
        return QCoreApplication::translate("QObject", "フルアクセス");
    case 1:
        return QCoreApplication::translate("QObject", "リードオンリー");
    case 2:
        return QCoreApplication::translate("QObject", "カスタム");
    default:
        return QString();
    }
}

void UserAccessAuthListModel::fillRows()
{
    // Without data classes or without the list command the model simply stays empty.
    const CommandClass *command =
        m_dataClasses ? commandOf(m_dataClasses->dataClassMap.value(
                                      QStringLiteral("DATA_ID_GET_USER_ACCESS_RIGHTS_LIST")),
                                  QStringLiteral("GET_USER_PERMISSION_LIST"))
                      : nullptr;
    if (!command)
        return;
    ConvertUtils convert;
    const QList<QVariant> accounts =
        command->listMap.value(QStringLiteral("ITEM_USER_ACCESS_PREMISSION_LIST"));
    for (const QVariant &element : accounts) {
        // Each element is itself a command object whose itemMap holds the fields of one account.
        const CommandClass account = convert.convToCommandClass(element);
        UserAccessAuthListData row;
        row.loginID = account.itemMap.value(QStringLiteral("STRUCT_USER_LOGIN_ID")).toString();
        row.accessAuth = getAccessAuthType(
            account.itemMap.value(QStringLiteral("STRUCT_USER_ACCESS_RIGHTS")).toInt());
        row.modifible =
            account.itemMap.value(QStringLiteral("STRUCT_USER_ACCESS_MODIFIBLE")).toString();
        const int at = m_rows.size();
        // Rows are announced one at a time at the end: with two rows present, the next is inserted
        // as row 2. The append must stay between the begin and end calls so that attached views
        // keep in step.
        beginInsertRows(QModelIndex(), at, at);
        m_rows.append(row);
        endInsertRows();
    }
}

/*
 * Serves a flat list of labels to the view under one named role and finds a label's row by exact
 * text.
 */
#include "script/ScriptChoiceModel.h"

ScriptChoiceModel::ScriptChoiceModel(const QByteArray &roleName, DataClassController *controller,
                                     QObject *parent)
    : QAbstractListModel(parent), m_roleName(roleName), m_controller(controller)
{
}

int ScriptChoiceModel::rowCount(const QModelIndex &) const
{
    return m_labels.size();
}

QVariant ScriptChoiceModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::UserRole + 1 || index.row() < 0 || index.row() >= m_labels.size())
        return QVariant();
    return m_labels.at(index.row());
}

QHash<int, QByteArray> ScriptChoiceModel::roleNames() const
{
    return {{Qt::UserRole + 1, m_roleName}};
}

// An unknown name gets whatever row the subclass chooses through notFound(): 0 by default, -1 for
// the character sets.
int ScriptChoiceModel::typeIndex(const QString &name) const
{
    const int row = m_labels.indexOf(name);
    return row >= 0 ? row : notFound();
}

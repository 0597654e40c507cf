#pragma once

#include "script/ScriptData.h"

#include <QAbstractListModel>
#include <QList>

class DataClassController;

// The agent's shutdown scripts from the last "GET_SCRIPT_INFO_LIST"
// ("scriptListModel" in QML). A move changes only this copy; the next
// updateData() restores the agent's order.
class ScriptListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role
    {
        NoRole = Qt::UserRole + 1,
        NameRole,
        ShutdownRole,
        IpAddressRole,
        CommandRole
    };

    explicit ScriptListModel(DataClassController *controller, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QVariant get(int row) const;
    Q_INVOKABLE int getMaxRow() const;
    Q_INVOKABLE void updateData();
    Q_INVOKABLE void replaceUp(int row);
    Q_INVOKABLE void replaceDown(int row);

private:
    void initalize();
    static QVariant field(const ScriptData &row, int role);

    DataClassController *m_controller;
    QList<ScriptData> m_rows;
};

#pragma once

#include "agentlist/AgentData.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariant>

class DataClassController;

// The agent list page's table ("adm" in QML): the agent list reply of the
// data-class table as rows, this computer's own agent first. The rows change
// only when updateData() rebuilds them.
class AgentDataModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role
    {
        AgentNameRole = Qt::UserRole + 1,
        AgentTypeRole,
        UpsSeriesRole,
        UpsStateRole,
        BatteryStateRole,
        ComPortRole,
        ComStateRole,
        IpAddressRole,
        PortNoRole
    };

    AgentDataModel(DataClassController *dataClasses, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row as a map of role name to value; invalid outside the rows.
    Q_INVOKABLE QVariant get(int row) const;
    Q_INVOKABLE void updateData();

    // Whether an agent of this name is the one on this computer: agents
    // name themselves after the host name cut to 15 bytes of UTF-8.
    static bool isLocalAgentName(const QString &agentName, const QString &hostName);
    // The host name the local-agent rule compares with (this computer's by
    // default).
    void setLocalHostName(const QString &hostName) { m_hostName = hostName; }

    static constexpr int AGENT_NAME_MAX_BYTES = 15;

private:
    void initalize();
    void fillRows();
    void sortAgentList();

    QList<AgentData> m_rows;
    DataClassController *m_dataClasses;
    QString m_hostName;
};

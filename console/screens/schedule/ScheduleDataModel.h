#pragma once

#include "schedule/ScheduleData.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QVariant>

class DataClassController;

// The agent's schedules for the schedule list, highest number first, rebuilt
// from the stored schedule-list reply when the screen asks.
class ScheduleDataModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles
    {
        IdRole = 0,
        OperateRole,
        RepeatRole,
        RepeatDayRole,
        StopDayRole,
        StopTimeRole,
        StartupEnabledRole,
        StartupTimeRole,
        StopDayEveryMonthRole,
        ExceptionSettingRole,
    };

    explicit ScheduleDataModel(DataClassController *dataClasses, QObject *parent = nullptr);

    Q_INVOKABLE int size() const { return m_rows.size(); }
    Q_INVOKABLE QVariant get(int row) const;
    Q_INVOKABLE void updateData();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Minutes as "hh:mm", the hours running past 24.
    static QString startupTimeText(int minutes);

private:
    void initalize();
    QList<ScheduleData> storedSchedules() const;

    QList<ScheduleData> m_rows;
    DataClassController *m_dataClasses;
};

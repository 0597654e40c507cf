#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

class DataClassController;

// One row of the statistics: the nine measurements, as the screen shows them.
struct DataLogStatisticsData
{
    QString inputVoltage;
    QString outputVoltage;
    QString inputFreq;
    QString outputFreq;
    QString loadCapacity;
    QString internalTemp;
    QString backupTime;
    QString batteryVoltage;
    QString batteryCapacity;
};

// The maximum, minimum and average of the chosen UPS's records over the last
// period search, as the agent computed them ("dataLogStatisticsModel" in
// QML): always three rows in that order, or none after deleteData().
class DataLogStatisticsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role
    {
        InputVoltageRole = 0,
        OutputVoltageRole,
        InputFreqRole,
        OutputFreqRole,
        LoadCapacityRole,
        InternalTempRole,
        BackupTimeRole,
        BatteryVoltageRole,
        BatteryCapacityRole
    };

    explicit DataLogStatisticsModel(DataClassController *dataClasses, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void updateData();
    Q_INVOKABLE void deleteData();
    // The search the last period request opened over every UPS, read from
    // the table now: 0 when that request produced none. The context
    // properties keep the value of the last screen change, which a failed
    // request does not make.
    Q_INVOKABLE int searchHandle() const;
    // The number of records of that search.
    Q_INVOKABLE int searchTotal() const;

    static QString divide10(int tenths);

private:
    void initalize();
    QVariant beginItem(const QString &name) const;

    QList<DataLogStatisticsData> m_rows;
    DataClassController *m_dataClasses;
};

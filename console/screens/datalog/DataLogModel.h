#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

class DataClassController;

// One data log record as the screen shows it.
struct DataLogData
{
    QString date;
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

// The data log records of the last page fetched, in the agent's order
// ("dataLogModel" in QML). Rows change only in updateData() and deleteData().
class DataLogModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role
    {
        DateRole = Qt::UserRole + 1,
        InputVoltageRole,
        OutputVoltageRole,
        InputFreqRole,
        OutputFreqRole,
        LoadCapacityRole,
        InternalTempRole,
        BackupTimeRole,
        BatteryVoltageRole,
        BatteryCapacityRole
    };

    explicit DataLogModel(DataClassController *dataClasses, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void updateData();
    Q_INVOKABLE void deleteData();

    // Tenths as text with one decimal and always "." (1234 -> "123.4",
    // -5 -> "-0.5"), exact whatever the locale.
    static QString divide10(int tenths);

private:
    void initalize();

    QList<DataLogData> m_rows;
    DataClassController *m_dataClasses;
};

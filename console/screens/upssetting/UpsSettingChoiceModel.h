#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QVariant>

class DataClassController;

// The values a UPS offers for one of its settings, as the UPS setting screen
// lists them: one row per number of a comma-separated text, in its order,
// duplicates kept. One role, named by the subclass.
class UpsSettingChoiceModel : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int ValueRole = Qt::UserRole + 1;

    UpsSettingChoiceModel(DataClassController *dataClasses, QByteArray roleName,
                          QObject *parent = nullptr);

    // {role name: value} for a row in range, else an invalid value.
    Q_INVOKABLE QVariant get(int row) const;
    // Replaces every row with the numbers of the text; empty parts add no
    // row, a part that is no number gives 0.
    Q_INVOKABLE void inputStringData(const QVariant &text);
    void initalize() {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<qint32> m_values;
    DataClassController *m_dataClasses;
    const QByteArray m_roleName;
};

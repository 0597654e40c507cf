#pragma once

#include <QHash>
#include <QMap>
#include <QModelIndex>
#include <QStandardItemModel>
#include <QVariant>

class QItemSelectionModel;
class QStandardItem;

// The events an event action can react to, as a tree of three branches
// (information, warning, error) with one row per event ("eventInfoModel" in
// QML). Converts between a tree selection and the comma-separated event-id
// text the agent keeps per script, and remembers per script which branches
// the event tree left expanded. The tree is built once and never changes.
class EventInfoModel : public QStandardItemModel
{
    Q_OBJECT
public:
    enum Role
    {
        EventNameRole = Qt::DisplayRole,
        DescriptionRole = Qt::UserRole + 1,
        EventIdRole = Qt::UserRole + 2
    };

    explicit EventInfoModel(QObject *parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    // Appends an event under the branch with that text, made when missing.
    void addEntry(const QString &eventId, const QString &eventName, const QString &branch,
                  const QString &description);
    QStandardItem *getBranch(const QString &branch);

    Q_INVOKABLE QVariant selecIndexToRow(const QModelIndex &selectIndex) const;
    // A branch's events follow the branch; an unselected event unselects its
    // branch.
    Q_INVOKABLE void selectChildrenItem(const QModelIndex &selectIndex,
                                        QItemSelectionModel *selection) const;
    // The selected events' ids in catalogue order, joined by ",".
    Q_INVOKABLE QVariant convertSelectStateToString(QItemSelectionModel *selection) const;
    // Selects exactly the listed events, and each branch all of whose
    // events are listed.
    Q_INVOKABLE void convertStringToSelectState(QItemSelectionModel *selection,
                                                const QString &selectState) const;
    Q_INVOKABLE QModelIndex getVal() const;
    Q_INVOKABLE int getRowCount() const;
    Q_INVOKABLE QModelIndex getModel(int row, int column) const;
    Q_INVOKABLE bool isExpanded(int modifyId, const QModelIndex &index);
    Q_INVOKABLE void setExpanded(int modifyId, const QModelIndex &index, bool isExpand);
    Q_INVOKABLE bool getIsFirstOpen(int modifyId) const;
    Q_INVOKABLE int getFlickableItemContentY(int modifyId);
    Q_INVOKABLE void setFlickableItemContentY(int modifyId, int contentY);
    Q_INVOKABLE int getFlickableItemHeight(int modifyId);
    Q_INVOKABLE void setFlickableItemHeight(int modifyId, int height);

private:
    QMap<int, QMap<QModelIndex, bool>> expandStates;
    QMap<int, int> flickableContentY;
    QMap<int, int> flickableHeight;
    QHash<int, QByteArray> roles;
};

/*
 * Builds a fixed two-level tree of events from a static catalogue and translates between a
 * selection in that tree and comma-separated event ids. The constructor feeds each catalogue row
 * through addEntry(), which finds or creates the branch. The selection methods keep no state of
 * their own: they read and write the QItemSelectionModel passed in and walk the tree by index.
 * Separately, three maps keyed by script number hold view state (expanded branches, scroll
 * position, height) between visits to the screen. Their getters can insert entries, which matters
 * for getIsFirstOpen().
 */
#include "eventaction/EventInfoModel.h"

#include "EventMessages.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QSet>
#include <QStandardItem>

#include <iterator>

namespace {

// The three branches in the order the tree shows them; an event's branch is
// the first digit of its id.
const char *const BRANCHES[] = {
    QT_TRANSLATE_NOOP("EventInfoModel", "情報"),
    QT_TRANSLATE_NOOP("EventInfoModel", "警告"),
    QT_TRANSLATE_NOOP("EventInfoModel", "エラー"),
};

// The event descriptions, D1 to D53 of the catalogue below.
const char *const DESCRIPTIONS[] = {
    QT_TRANSLATE_NOOP("EventInfoModel", "商用運転を開始します。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "無停電電源装置(UPS)と通信を開始しました。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "エージェントを起動します。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "エージェントを停止します。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "テストの結果に異常がなく、正常に動作しています。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "[シャットダウンパラメータ]画面で設定が変更されました。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "[UPS起動/再起動]画面で設定が変更されました。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "[イベント情報]画面で設定が変更されました。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "[ログオプション]画面で設定が変更されました。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "[通信設定]画面で設定が変更されました。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "[スケジュール運転]画面で設定が変更されました。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "[バッテリ使用開始日(交換日)]画面で設定が変更されました。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "[手動操作]メニューの[ブザーテスト]が実行されました。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "[手動操作]メニューの[自己診断テスト]が実行されました。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "[UPS設定]メニューの[ブザー]の設定が変更されました。"),
    QT_TRANSLATE_NOOP("EventInfoModel",
                      "[UPS設定]メニューの[バッテリ自動テスト]の設定が変更されました。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "[手動操作]メニューの[出力コンセントB(制御あり)]"
                                        "によって出力コンセントBの出力が開始されました。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "[手動操作]メニューの[出力コンセントB(制御あり)]"
                                        "によって出力コンセントBの出力が停止されました。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "[手動操作]メニューの[出力コンセントC(制御あり)]"
                                        "によって出力コンセントCの出力が開始されました。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "[手動操作]メニューの[出力コンセントC(制御あり)]"
                                        "によって出力コンセントCの出力が停止されました。"),
    QT_TRANSLATE_NOOP("EventInfoModel",
                      "[UPS設定]メニューの[出力電圧／入力感度ト]の設定が変更されました。"),
    QT_TRANSLATE_NOOP(
        "EventInfoModel",
        "バッテリユニットが増設可能な無停電電源装置(UPS)でバッテリユニットが増設されました。"),
    QT_TRANSLATE_NOOP("EventInfoModel",
                      "エージェントのメニューで中断されたシャットダウン動作が再開されました。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "[シャットダウンパラメータ]画面の設定が変更されました。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "[通信設定]画面の設定が変更されました。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "[スクリプトシャットダウン]画面の設定が変更されました。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "[その他のデバイス]画面の設定が変更されました。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "[UPS再起動設定]画面の設定が変更されました。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "[管理者情報]画面の設定が変更されました。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "スクリプトシャットダウンが実行されました。"),
    QT_TRANSLATE_NOOP(
        "EventInfoModel",
        "UPSの設定値とアプリケーションの設定値が異なるためUPSの設定値を上書き更新しました。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "UPSの設定値とアプリケーションの設定値が異なるためアプリケ"
                                        "ーションの設定値を上書き更新しました。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "接続容量オーバーの異常が回復しました。"),
    QT_TRANSLATE_NOOP("EventInfoModel",
                      "入力電源に異常が発生しました。バックアップ運転を開始します。"),
    QT_TRANSLATE_NOOP("EventInfoModel",
                      "スケジュール設定によるシャットダウン開始(指定日、毎月、毎週、毎日)"
                      "時間になりました。シャットダウンを開始する前に、開始警告を通知します。"),
    QT_TRANSLATE_NOOP(
        "EventInfoModel",
        "待機時間中にシャットダウンの一時停止操作が行われたので、シャットダウンを一時停止します。"),
    QT_TRANSLATE_NOOP(
        "EventInfoModel",
        "接続機器が多すぎてUPSの定格出力容量を超えています。このままでは、入力電源異常時にバックア"
        "ップ動作を行うことができません。UPSの異常表示が消えるまで、接続機器を減らしてください。"),
    QT_TRANSLATE_NOOP("EventInfoModel",
                      "入力電圧が高すぎるか、低すぎるため、出力電圧を調整しました"),
    QT_TRANSLATE_NOOP("EventInfoModel",
                      "バッテリが正しく接続されていません。バッテリのコネクタを確認してください。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "バイパス運転を開始します。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "無停電電源装置(UPS)と通信できません。"),
    QT_TRANSLATE_NOOP("EventInfoModel",
                      "無停電電源装置(UPS)"
                      "のバッテリ電圧が低下してバッテリローレベルになっています。このままでは電源の"
                      "供給ができなくなるのでシャットダウンを開始します。"),
    QT_TRANSLATE_NOOP("EventInfoModel",
                      "入力電源に異常が発生したので、シャットダウンを開始します。"),
    QT_TRANSLATE_NOOP("EventInfoModel",
                      "スケジュール運転(指定日)の設定日になったのでシャットダウンを開始します。"),
    QT_TRANSLATE_NOOP("EventInfoModel",
                      "スケジュール運転(毎月)の設定日になったのでシャットダウンを開始します。"),
    QT_TRANSLATE_NOOP("EventInfoModel",
                      "スケジュール運転(毎週)の設定日になったのでシャットダウンを開始します。"),
    QT_TRANSLATE_NOOP(
        "EventInfoModel",
        "[手動操作]メニューの[即時シャットダウン]が選択されたので、シャットダウンを開始します。"),
    QT_TRANSLATE_NOOP("EventInfoModel",
                      "シャットダウン時に実行するよう設定された外部コマンドを実行します。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "OSのシャットダウンを開始します。"),
    QT_TRANSLATE_NOOP("EventInfoModel",
                      "ハードウェアの異常が発生しています。無停電電源装置(UPS)"
                      "と接続機器を停止してください。次に、接続されているすべての機器を無停電電源装"
                      "置(UPS)からはずし、無停電電源装置(UPS)"
                      "の「運転」スイッチを押して、運転を開始してください。ハードウェアの異常が再度"
                      "発生した場合は、内部回路の故障の可能性があります。"),
    QT_TRANSLATE_NOOP("EventInfoModel",
                      "バッテリが劣化しました。バッテリを交換してください。バッテリ交換を行わないと"
                      "正常なバックアップ動作を行うことができません。"),
    QT_TRANSLATE_NOOP("EventInfoModel",
                      "スケジュール運転(毎日)の設定日になったのでシャットダウンを開始します。"),
    QT_TRANSLATE_NOOP("EventInfoModel", "残稼働予測時間が不足しています。"),
};

// One event of the catalogue; several events may share a description, as 1005 and 1006 both use 5.
struct CatalogueRow
{
    // Must lie between 1000 and 3999, because the constructor takes the branch from the thousands
    // digit.
    int id;
    int description; // from 1, into DESCRIPTIONS
};

// Every event an action can react to, branch by branch, ascending.
const CatalogueRow CATALOGUE[] = {
    {1001, 1},  {1002, 2},  {1003, 3},  {1004, 4},  {1005, 5},  {1006, 5},  {1007, 6},  {1008, 6},
    {1009, 6},  {1010, 6},  {1011, 6},  {1012, 7},  {1013, 6},  {1014, 7},  {1017, 8},  {1018, 9},
    {1019, 9},  {1020, 9},  {1021, 9},  {1022, 10}, {1023, 10}, {1024, 10}, {1026, 11}, {1027, 11},
    {1028, 11}, {1029, 11}, {1030, 11}, {1031, 11}, {1032, 11}, {1033, 11}, {1034, 11}, {1035, 6},
    {1039, 12}, {1046, 13}, {1047, 14}, {1048, 15}, {1049, 16}, {1053, 17}, {1054, 18}, {1055, 19},
    {1056, 20}, {1057, 21}, {1058, 22}, {1059, 23}, {1060, 24}, {1061, 25}, {1106, 26}, {1107, 26},
    {1108, 26}, {1109, 25}, {1110, 27}, {1111, 28}, {1112, 28}, {1113, 28}, {1114, 28}, {1117, 29},
    {1118, 30}, {1120, 25}, {1122, 31}, {1123, 32}, {1124, 11}, {1125, 11}, {1126, 11}, {1127, 33},
    {1128, 6},  {2001, 34}, {2002, 35}, {2003, 35}, {2004, 35}, {2005, 36}, {2006, 37}, {2007, 38},
    {2008, 39}, {2009, 40}, {2010, 41}, {2011, 35}, {3001, 42}, {3002, 43}, {3003, 44}, {3004, 45},
    {3005, 46}, {3006, 47}, {3007, 48}, {3009, 49}, {3010, 50}, {3011, 50}, {3012, 50}, {3013, 50},
    {3014, 50}, {3015, 50}, {3016, 50}, {3017, 50}, {3018, 50}, {3019, 50}, {3020, 50}, {3021, 50},
    {3022, 51}, {3023, 51}, {3024, 51}, {3025, 52}, {3026, 53},
};

// Guards against a row lost or doubled while editing the catalogue; change the number together
// with the rows. It does not check that the description numbers stay within DESCRIPTIONS.
static_assert(std::size(CATALOGUE) == 101, "the catalogue offers 101 events");

// The context has to equal the one in the QT_TRANSLATE_NOOP marks above, otherwise the lookup
// finds nothing and returns the Japanese source text.
QString translated(const char *key)
{
    return QCoreApplication::translate("EventInfoModel", key);
}

// Changes this one index and leaves the rest of the selection alone, since neither flag includes
// Clear or Rows.
void setSelected(QItemSelectionModel *selection, const QModelIndex &index, bool selected)
{
    selection->select(index,
                      selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

} // namespace

// Texts are translated here and stored as plain strings, so a translator installed after
// construction does not change the tree.
EventInfoModel::EventInfoModel(QObject *parent) : QStandardItemModel(parent)
{
    roles.insert(EventIdRole, "eventID");
    roles.insert(EventNameRole, "eventName");
    roles.insert(DescriptionRole, "description");
    const QString branches[] = {translated(BRANCHES[0]), translated(BRANCHES[1]),
                                translated(BRANCHES[2])};
    // Row {2005, 36} goes to branches[2005 / 1000 - 1], which is index 1, the warnings, and takes
    // DESCRIPTIONS[35]. A branch is created when its first event arrives, so the ascending ids are
    // what puts information before warning and error.
    for (const CatalogueRow &row : CATALOGUE) {
        // The name is the event log's own text of the event, without detail.
        addEntry(QString::number(row.id), getMessagePattern(row.id).arg(QString()),
                 branches[row.id / 1000 - 1], translated(DESCRIPTIONS[row.description - 1]));
    }
}

QHash<int, QByteArray> EventInfoModel::roleNames() const
{
    return roles;
}

void EventInfoModel::addEntry(const QString &eventId, const QString &eventName,
                              const QString &branch, const QString &description)
{
    // The constructor argument is the display text, which is also EventNameRole, so the name needs
    // no setData() of its own.
    auto *item = new QStandardItem(eventName);
    item->setData(description, DescriptionRole);
    item->setData(eventId, EventIdRole);
    item->setEditable(false);
    // The parent item takes ownership of the new item on insertion.
    QStandardItem *parentItem = getBranch(branch);
    parentItem->insertRow(parentItem->rowCount(), item);
}

QStandardItem *EventInfoModel::getBranch(const QString &branch)
{
    // Without Qt::MatchRecursive only the top level is searched, so an event whose name equals a
    // branch text is not mistaken for the branch. Branches are told apart by their translated text
    // alone: two translations that are equal would merge into one branch.
    const QList<QStandardItem *> found =
        findItems(branch, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty())
        return found.first();
    auto *item = new QStandardItem(branch);
    item->setEditable(false);
    appendRow(item);
    return item;
}

QVariant EventInfoModel::selecIndexToRow(const QModelIndex &selectIndex) const
{
    return selectIndex.row();
}

// Call this after the selection has changed, because it reads the new state of selectIndex and
// carries it to the related rows.
void EventInfoModel::selectChildrenItem(const QModelIndex &selectIndex,
                                        QItemSelectionModel *selection) const
{
    if (!selection || !selectIndex.isValid())
        return;
    const bool selected = selection->isSelected(selectIndex);
    const int children = rowCount(selectIndex);
    // A branch passes its own state down to its events. A row without children is taken as an
    // event and only ever affects its parent.
    if (children > 0) {
        for (int row = 0; row < children; ++row)
            setSelected(selection, index(row, 0, selectIndex), selected);
    } else if (!selected && selectIndex.parent().isValid()) {
        // Only the branch's own index is cleared: unselecting 2005 leaves the other ten warnings
        // as they were. Selecting the last missing event does not select the branch here. Calling
        // this method for the now unselected branch would clear its remaining events too.
        setSelected(selection, selectIndex.parent(), false);
    }
}

// Walks the tree instead of the selection's index list, so the order of clicking has no effect:
// 3001 selected before 1002 still gives "1002,3001". A selected branch adds nothing by itself;
// only its selected events count. A null selection gives the same empty text as one with no events
// selected.
QVariant EventInfoModel::convertSelectStateToString(QItemSelectionModel *selection) const
{
    QStringList ids;
    if (!selection)
        return QString();
    for (int branch = 0; branch < rowCount(); ++branch) {
        const QModelIndex branchIndex = index(branch, 0);
        for (int row = 0; row < rowCount(branchIndex); ++row) {
            const QModelIndex event = index(row, 0, branchIndex);
            if (selection->isSelected(event))
                ids << event.data(EventIdRole).toString();
        }
    }
    return ids.join(QLatin1Char(','));
}

void EventInfoModel::convertStringToSelectState(QItemSelectionModel *selection,
                                                const QString &selectState) const
{
    if (!selection)
        return;
    // Empty parts are dropped, so "1002,,2005" gives two ids, and empty text gives none and
    // unselects the whole tree. Parts are not trimmed: " 2005" with a leading blank matches no
    // event.
    const QStringList parts = selectState.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // As a set, repeated ids count once. An id that is not in the catalogue is silently ignored,
    // and is therefore gone when the selection is converted back to text.
    const QSet<QString> wanted(parts.cbegin(), parts.cend());
    for (int branch = 0; branch < rowCount(); ++branch) {
        const QModelIndex branchIndex = index(branch, 0);
        // The branch is cleared first and selected again only after its events have been checked,
        // so a state left from another script cannot survive.
        setSelected(selection, branchIndex, false);
        bool all = true;
        for (int row = 0; row < rowCount(branchIndex); ++row) {
            const QModelIndex event = index(row, 0, branchIndex);
            const bool listed = wanted.contains(event.data(EventIdRole).toString());
            setSelected(selection, event, listed);
            all = all && listed;
        }
        // With 2001 to 2011 all listed the warning branch is selected as well; with one of them
        // missing it stays unselected.
        if (all)
            setSelected(selection, branchIndex, true);
    }
}

QModelIndex EventInfoModel::getVal() const
{
    return QModelIndex();
}

// Counts the events below the first branch, 65 with this catalogue, not the top-level rows.
int EventInfoModel::getRowCount() const
{
    return rowCount(index(0, 0));
}

// No parent is passed, so this reaches top-level rows only; a position outside them gives an
// invalid index.
QModelIndex EventInfoModel::getModel(int row, int column) const
{
    return index(row, column);
}

// operator[] stores false for an index not seen before, so merely asking makes getIsFirstOpen()
// return false for this script from then on. Ask getIsFirstOpen() first. The keys are plain
// QModelIndex values, which stay valid only as long as no rows are inserted, removed or moved.
bool EventInfoModel::isExpanded(int modifyId, const QModelIndex &index)
{
    return expandStates[modifyId][index];
}

void EventInfoModel::setExpanded(int modifyId, const QModelIndex &index, bool isExpand)
{
    expandStates[modifyId][index] = isExpand;
}

// True until isExpanded() or setExpanded() has been called for the script. value() works on a copy
// and inserts nothing, so asking repeatedly does not change the answer.
bool EventInfoModel::getIsFirstOpen(int modifyId) const
{
    return expandStates.value(modifyId).isEmpty();
}

// Gives 0 for a script without a stored position, and stores that 0, which is why the method is
// not const.
int EventInfoModel::getFlickableItemContentY(int modifyId)
{
    return flickableContentY[modifyId];
}

void EventInfoModel::setFlickableItemContentY(int modifyId, int contentY)
{
    flickableContentY[modifyId] = contentY;
}

// Like the scroll position, an unknown script reads as height 0 and gets an entry.
int EventInfoModel::getFlickableItemHeight(int modifyId)
{
    return flickableHeight[modifyId];
}

void EventInfoModel::setFlickableItemHeight(int modifyId, int height)
{
    flickableHeight[modifyId] = height;
}

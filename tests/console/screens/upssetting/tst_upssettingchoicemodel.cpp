/*
 * Checks the two choice models that turn a comma-separated text into rows of integers. A table of
 * texts is run through both the voltage and the sensitivity model, while the other tests use the
 * voltage model alone for access outside its rows or roles and for the signals of a reload. Each
 * test builds its own models, so no state passes from one to the next.
 */
#include "upssetting/UpsSettingSensitivityDataModel.h"
#include "upssetting/UpsSettingVoltageDataModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

class tst_UpsSettingChoiceModel : public QObject
{
    Q_OBJECT
private slots:
    void rowsFromText_data();
    void rowsFromText();
    void outOfRange();
    void secondInputReplacesTheFirst();
};

void tst_UpsSettingChoiceModel::rowsFromText_data()
{
    QTest::addColumn<QVariant>("text");
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("three") << QVariant("100,110,120") << QList<int>{100, 110, 120};
    // Empty parts make no row: the five parts of this text leave only 100 and 120.
    QTest::newRow("empty parts") << QVariant(",100,,120,") << QList<int>{100, 120};
    // A part that is no number still makes a row, with the value 0, so the parts after it keep
    // their positions.
    QTest::newRow("no number") << QVariant("abc,110") << QList<int>{0, 110};
    QTest::newRow("order and duplicates") << QVariant("110,100,110") << QList<int>{110, 100, 110};
    QTest::newRow("empty") << QVariant("") << QList<int>{};
    QTest::newRow("commas only") << QVariant(",,,") << QList<int>{};
    // The item starts as the int 0 before any UPS was read.
    QTest::newRow("initial item") << QVariant(0) << QList<int>{0};
}

void tst_UpsSettingChoiceModel::rowsFromText()
{
    QFETCH(QVariant, text);
    QFETCH(QList<int>, rows);
    UpsSettingVoltageDataModel voltages(nullptr);
    QAbstractItemModelTester tester(&voltages,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Loading two rows first means the texts that give no rows must really clear the model instead
    // of finding it empty already.
    voltages.inputStringData(QStringLiteral("230,240"));
    voltages.inputStringData(text);
    QCOMPARE(voltages.rowCount(), rows.size());
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(voltages.get(i), QVariant(QVariantMap{{"voltage", rows.at(i)}}));

    UpsSettingSensitivityDataModel sensitivities(nullptr);
    sensitivities.inputStringData(text);
    QCOMPARE(sensitivities.rowCount(), rows.size());
    if (!rows.isEmpty())
        QCOMPARE(sensitivities.get(0), QVariant(QVariantMap{{"sensitivity", rows.first()}}));
    QCOMPARE(sensitivities.roleNames().value(UpsSettingChoiceModel::ValueRole),
             QByteArray("sensitivity"));
}

void tst_UpsSettingChoiceModel::outOfRange()
{
    UpsSettingVoltageDataModel voltages(nullptr);
    voltages.inputStringData(QStringLiteral("100,120"));
    QVERIFY(!voltages.get(-1).isValid());
    QVERIFY(!voltages.get(2).isValid());
    // The index is valid here; it is the role that the model does not answer.
    QVERIFY(!voltages.data(voltages.index(0, 0), Qt::DisplayRole).isValid());
    QCOMPARE(voltages.data(voltages.index(1, 0), UpsSettingChoiceModel::ValueRole), QVariant(120));
}

void tst_UpsSettingChoiceModel::secondInputReplacesTheFirst()
{
    UpsSettingVoltageDataModel voltages(nullptr);
    voltages.inputStringData(QStringLiteral("100,110,120"));
    // The spies start after the first load, so they count the second input alone: three rows leave
    // in one removal and one row arrives in one insertion.
    QSignalSpy removed(&voltages, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&voltages, &QAbstractItemModel::rowsInserted);
    voltages.inputStringData(QStringLiteral("200"));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(voltages.rowCount(), 1);
    QCOMPARE(voltages.get(0).toMap().value("voltage").toInt(), 200);
}

QTEST_GUILESS_MAIN(tst_UpsSettingChoiceModel)
#include "tst_upssettingchoicemodel.moc"

/*
 * Exercises the creation of a UPS model from a connection, and the function sets through which its
 * settings are read, checked and written. The factory tests script a fake connection and count
 * what is sent, to show which questions are asked once and which a family's fixed answers replace.
 * Tests of single settings need no connection: ModelFixture puts a scripted gate under a bare
 * model, and the commands recorded by the gate show what a write sends. The family table is set
 * once, before the first test.
 */
#include "CFSDefine.h"
#include "CFunctionSet.h"
#include "CGenModelBuilder.h"
#include "CGenericUPSModel.h"
#include "CLocalCacheGate.h"
#include "CUPSModelFactory.h"
#include "FakeCacheGate.h"
#include "FakeConnection.h"
#include "ModelFamilies.h"
#include "UPSConnectionException.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kups;

namespace {
// Sets bits given as group and bit, with groups counted from 1 and bit 7 leftmost. A group takes
// nine characters with its blank, so {2, 3} lands at 2 * 9 - 2 - 3 = 13, the fifth digit of group
// 2. Pairs must stay within groups 1 to 4 and bits 0 to 7: {2, 8} would overwrite the blank at 8.
// The number after the star stays 00 however many bits are set.
QString bits(std::initializer_list<std::pair<int, int>> set)
{
    QString word = "00000000 00000000 00000000 00000000 *00";
    for (const auto &p : set)
        word[p.first * 9 - 2 - p.second] = '1';
    return word;
}

// A model over a scripted gate, with the function sets of the given keys.
struct ModelFixture
{
    CUPSModel model;
    // The pointer is kept beside the model so that tests can change replies and inspect the
    // recorded commands later.
    FakeCacheGate *gate = new FakeCacheGate();
    CGenModelBuilder builder;

    // The gate is in place and the definitions are loaded before make() creates the first function
    // set.
    ModelFixture()
    {
        model.setCacheGate(gate);
        CFSDefine::enumFSDEF(&builder);
    }
    // Creates the sets in the order given. BUZZER draws its value and choices from BUZZER_ACTIVE
    // and BUZZER_ONOFF, so tests name those two first. They also fill in the capability words
    // before calling this.
    void make(std::initializer_list<const char *> keys)
    {
        for (const char *key : keys)
            model.UpdateFS(key, builder.createFS(&model, key));
    }
    CFunctionSet *fs(const char *key) { return model.GetFS(key); }
};

// The structure is zeroed first, so a set that writes no text yields an empty string.
std::string attributeText(CFunctionSet *fs)
{
    UPS_ATTRIBUTE attribute{};
    fs->GetAttribute(&attribute);
    return attribute.value;
}

// The fixed CF5 answers expected from families S and A. They differ in group 4 and the count,
// which is enough to tell whose answer was used.
const char S_CF5[] = "11110001 10011111 11000000 00010111 *17";
const char A_CF5[] = "11110001 10011111 11000000 11101110 *19";
} // namespace

class TestUPSModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { setModelFamilyFile(""); }
    void modelNameFromReply_data();
    void modelNameFromReply();
    void genericModelAsksCapabilities();
    void families_data();
    void families();
    void noConnection();
    void buzzerAttribute_data();
    void buzzerAttribute();
    void buzzerValue_data();
    void buzzerValue();
    void buzzerRead_data();
    void buzzerRead();
    void memoWrittenInTwoHalves();
    void toUPSWritesOnlyChanges();

private:
    QTemporaryDir m_dir;
};

void TestUPSModel::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile file(m_dir.filePath("families.conf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The third column is a pattern searched for in the model name. "TESTA-S1" matches both
    // "^TESTA" and "-S", which is how one model comes to have two families.
    file.write("# test families\n"
               "A\tFAM_A\t^TESTA\n"
               "S\tFAM_S\tTESTS|-S\n"
               "C\tFAM_C\t[\n"); // does not compile: matches nothing
    file.close();
    setModelFamilyFile(m_dir.filePath("families.conf").toStdString());
    // The line whose pattern does not compile is still kept as a family, hence three.
    QCOMPARE(defFamilies().size(), size_t(3));
}

void TestUPSModel::modelNameFromReply_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("blank then text") << "BX50F REV 1.2" << 0 << "BX50F";
    QTest::newRow("carriage return") << "BX50F" << 0 << "BX50F"; // the fake adds CR LF
    QTest::newRow("empty") << "" << 0 << "";
    // A usable text is scripted together with the error code, to show that the code decides and
    // the text is ignored.
    QTest::newRow("failed") << "BX50F" << 901 << "";
}

void TestUPSModel::modelNameFromReply()
{
    QFETCH(QString, reply);
    QFETCH(int, code);
    QFETCH(QString, name);
    FakeConnection conn;
    conn.script("Si ?", reply.toStdString(), code);
    // The caller owns the model. It is declared after the connection, so it is destroyed first and
    // does not outlive it.
    std::unique_ptr<CUPSModel> model(CUPSModelFactory::thisInstance.createUPSModel(&conn));
    auto *generic = dynamic_cast<CGenericUPSModel *>(model.get());
    QVERIFY(generic);
    QCOMPARE(QString::fromStdString(generic->modelName()), name);
    // This holds for the failing reply too: the name is not asked for a second time.
    QCOMPARE(conn.sends("Si ?"), 1);
    QVERIFY(model->GetFS("MODEL")); // every key gets a function set
}

void TestUPSModel::genericModelAsksCapabilities()
{
    FakeConnection conn;
    // "OTHER" matches no pattern in the family table, so the capability words have to come from
    // the UPS.
    conn.script("Si ?", "OTHER");
    conn.script("CF3", bits({{4, 0}}).toStdString());
    conn.script("CF4", bits({{4, 0}, {2, 3}}).toStdString());
    conn.script("PSNR", "SN123");
    std::unique_ptr<CUPSModel> model(CUPSModelFactory::thisInstance.createUPSModel(&conn));
    QVERIFY(model);
    // The generic presets are initial: asked from the UPS once, then final.
    QCOMPARE(conn.sends("CF3"), 1);
    QCOMPARE(conn.sends("CF4"), 1);
    QCOMPARE(conn.sends("V3SupportInfo"), 0);
    std::string reply;
    QVERIFY(model->getCache("CF4", reply));
    QCOMPARE(QString::fromStdString(reply), bits({{4, 0}, {2, 3}}));
    // Still one: getCache() answered from the reply kept since the model was created.
    QCOMPARE(conn.sends("CF4"), 1);
    CFunctionSet *serial = model->GetFS("SERIAL");
    QVERIFY(serial && serial->IsReadable());
    serial->ReadUPS();
    QCOMPARE(serial->GetValueString(), std::string("SN123"));
    // Standard rows.
    QCOMPARE(attributeText(model->GetFS("OUTPUT_VOLTAGE")), std::string("100:100V"));
}

void TestUPSModel::families_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cf5");
    QTest::addColumn<QString>("voltageValues");
    QTest::addColumn<bool>("accepts024");
    QTest::addColumn<bool>("acceptsColon005"); // standard MAX_BACKUP_TIME yes, O7 no
    QTest::addColumn<bool>("fsRangeFromA");

    QTest::newRow("A only") << "TESTA1" << A_CF5 << "100:100V" << false << true << true;
    QTest::newRow("S only") << "TESTS1" << S_CF5 << "024:24V" << true << false << false;
    // Where both families define something, the later line of the table wins, so CF5 and the
    // voltage come from S. What S does not define stays as A set it, here the frequency range.
    QTest::newRow("A and S, S later") << "TESTA-S1" << S_CF5 << "024:24V" << true << false << true;
}

void TestUPSModel::families()
{
    QFETCH(QString, name);
    QFETCH(QString, cf5);
    QFETCH(QString, voltageValues);
    QFETCH(bool, accepts024);
    QFETCH(bool, acceptsColon005);
    QFETCH(bool, fsRangeFromA);

    FakeConnection conn;
    conn.script("Si ?", name.toStdString() + " 1.0");
    conn.script("CF3", bits({{4, 0}}).toStdString());
    conn.script("CF4", bits({{4, 0}}).toStdString());
    std::unique_ptr<CUPSModel> model(CUPSModelFactory::thisInstance.createUPSModel(&conn));
    QVERIFY(model);
    std::string reply;
    QVERIFY(model->getCache("CF5", reply));
    QCOMPARE(QString::fromStdString(reply), cf5);
    QCOMPARE(conn.sends("CF5"), 0); // a family's fixed answer never reaches the UPS
    QVERIFY(model->getCache("FrequencySynchronousRangeInfo", reply));
    // Compared as yes or no, because a row states whether A's answer applies and not what the
    // reply is otherwise.
    QCOMPARE(reply == "11001100 00000000 00000000 00000000 *01", fsRangeFromA);

    CFunctionSet *voltage = model->GetFS("OUTPUT_VOLTAGE");
    QCOMPARE(QString::fromStdString(attributeText(voltage)), voltageValues);
    QCOMPARE(voltage->IsValid("024"), accepts024);
    // The values of S replace the standard ones instead of adding to them, so exactly one of "024"
    // and "100" is accepted.
    QCOMPARE(voltage->IsValid("100"), !accepts024);
    QCOMPARE(model->GetFS("MAX_BACKUP_TIME")->IsValid(":005"), acceptsColon005);
    QCOMPARE(QString::fromStdString(model->GetFS("MAX_BACKUP_TIME")->GetTitle()),
             QString::fromUtf8("最大バックアップ時間")); // titles from the standard table
}

void TestUPSModel::noConnection()
{
    // A null connection still gives a generic model. Its name is empty, SERIAL exists but is not
    // available, and a write reports failure.
    std::unique_ptr<CUPSModel> model(CUPSModelFactory::thisInstance.createUPSModel(nullptr));
    auto *generic = dynamic_cast<CGenericUPSModel *>(model.get());
    QVERIFY(generic);
    QCOMPARE(generic->modelName(), std::string());
    QVERIFY(!model->GetFS("SERIAL")->IsAvailable());
    std::string reply;
    QVERIFY(!model->writeCache("Q1", reply, true));
}

void TestUPSModel::buzzerAttribute_data()
{
    QTest::addColumn<bool>("activeWritable");
    QTest::addColumn<bool>("onOffWritable");
    QTest::addColumn<bool>("otherReadsOne");
    QTest::addColumn<QString>("text");

    // The choices offered are the states that can be reached. A setting that cannot be written
    // keeps its present reading: with on/off fixed at 1, "0:On" drops out, and with it fixed at 0,
    // "1:OFF@BatterMode" does.
    QTest::newRow("both") << true << true << false << "0:On,1:OFF@BatterMode,2:Off@Anytime";
    QTest::newRow("active, on/off off")
        << true << false << true << "1:OFF@BatterMode,2:Off@Anytime";
    QTest::newRow("active, on/off on") << true << false << false << "0:On,2:Off@Anytime";
    // The active setting is fixed at stopped, which outranks on/off, so one state is left although
    // on/off could be written.
    QTest::newRow("on/off, stopped") << false << true << true << "2:Off@Anytime";
    QTest::newRow("on/off, active") << false << true << false << "0:On,1:OFF@BatterMode";
    QTest::newRow("neither") << false << false << false << "";
}

void TestUPSModel::buzzerAttribute()
{
    QFETCH(bool, activeWritable);
    QFETCH(bool, onOffWritable);
    QFETCH(bool, otherReadsOne);
    QFETCH(QString, text);

    ModelFixture f;
    // These lists need names because a braced list cannot be an operand of the conditional
    // operator. Their elements live as long as the variables, so choosing between them below is
    // valid.
    std::initializer_list<std::pair<int, int>> cf = {{1, 6}, {2, 3}, {2, 4}};
    std::initializer_list<std::pair<int, int>> cfReadOnly = {{1, 6}};
    std::initializer_list<std::pair<int, int>> cf2 = {{2, 2}, {3, 4}, {3, 5}};
    std::initializer_list<std::pair<int, int>> cf2ReadOnly = {{2, 2}};
    f.gate->cached["CF"] = bits(onOffWritable ? cf : cfReadOnly).toStdString();
    f.gate->cached["CF2"] = bits(activeWritable ? cf2 : cf2ReadOnly).toStdString();
    // V and V3 are set alike. In the rows where one setting is writable, it is the reading of the
    // other one that shapes the text.
    f.gate->cached["V"] = bits(otherReadsOne ? std::initializer_list<std::pair<int, int>>{{1, 6}}
                                             : std::initializer_list<std::pair<int, int>>{})
                              .toStdString();
    f.gate->cached["V3"] = bits(otherReadsOne ? std::initializer_list<std::pair<int, int>>{{2, 4}}
                                              : std::initializer_list<std::pair<int, int>>{})
                               .toStdString();
    f.make({"BUZZER_ACTIVE", "BUZZER_ONOFF", "BUZZER"});
    QCOMPARE(QString::fromStdString(attributeText(f.fs("BUZZER"))), text);
    // With the replies gone, the same text can come only from the result of the first call.
    f.gate->cached.clear(); // computed once
    QCOMPARE(QString::fromStdString(attributeText(f.fs("BUZZER"))), text);
}

void TestUPSModel::buzzerValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("off at any time") << "2" << QStringList{"Bs"};
    QTest::newRow("off in battery mode") << "1" << QStringList{"Bf"};
    // Both readings are 0, so the buzzer is already on and there is nothing to send.
    QTest::newRow("on, as it is") << "0" << QStringList{};
    QTest::newRow("first character counts") << "21" << QStringList{"Bs"};
    QTest::newRow("other character") << "x" << QStringList{};
}

void TestUPSModel::buzzerValue()
{
    QFETCH(QString, value);
    QFETCH(QStringList, sent);
    ModelFixture f;
    f.gate->cached["CF"] = bits({{1, 6}, {2, 3}, {2, 4}}).toStdString();
    f.gate->cached["CF2"] = bits({{2, 2}, {3, 4}, {3, 5}}).toStdString();
    f.gate->cached["V"] = bits({}).toStdString();
    f.gate->cached["V3"] = bits({}).toStdString();
    f.make({"BUZZER_ACTIVE", "BUZZER_ONOFF", "BUZZER"});
    CFunctionSet *buzzer = f.fs("BUZZER");
    buzzer->ReadUPS();
    QCOMPARE(buzzer->GetValueString(), std::string("0"));
    buzzer->SetValueString(value.toStdString());
    QCOMPARE(buzzer->GetValueString(), std::string("0")); // its own value is not changed
    buzzer->WriteUPS();
    QStringList written;
    // Collects whatever was sent, so the comparison also catches an extra command, such as Bf
    // going out along with Bs for "2".
    for (const auto &c : f.gate->written)
        written << QString::fromStdString(c);
    QCOMPARE(written, sent);
}

void TestUPSModel::buzzerRead_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("onOff");
    QTest::addColumn<QString>("value");
    QTest::newRow("stopped wins") << true << true << "2";
    QTest::newRow("stopped") << true << false << "2";
    QTest::newRow("off in battery mode") << false << true << "1";
    QTest::newRow("on") << false << false << "0";
}

void TestUPSModel::buzzerRead()
{
    QFETCH(bool, active);
    QFETCH(bool, onOff);
    QFETCH(QString, value);
    ModelFixture f;
    f.gate->cached["CF"] = bits({{1, 6}}).toStdString();
    f.gate->cached["CF2"] = bits({{2, 2}}).toStdString();
    // V bit 1.6 carries the on/off setting and V3 bit 2.4 the stopped state. With both set the
    // value is "2", as a stopped buzzer is silent in battery mode anyway.
    f.gate->cached["V"] = (onOff ? bits({{1, 6}}) : bits({})).toStdString();
    f.gate->cached["V3"] = (active ? bits({{2, 4}}) : bits({})).toStdString();
    f.make({"BUZZER_ACTIVE", "BUZZER_ONOFF", "BUZZER"});
    f.fs("BUZZER")->ReadUPS();
    QCOMPARE(QString::fromStdString(f.fs("BUZZER")->GetValueString()), value);
    // A value derived while reading must not count as an edit, or a later toUPS() would have
    // something to write.
    QVERIFY(!f.fs("BUZZER")->IsChanged());
}

void TestUPSModel::memoWrittenInTwoHalves()
{
    ModelFixture f;
    f.gate->cached["CF3"] = bits({{4, 0}}).toStdString();
    f.gate->cached["CF4"] = bits({{4, 0}}).toStdString();
    f.gate->cached["CF5"] = bits({{4, 5}, {4, 6}, {4, 7}}).toStdString();
    f.gate->cached["MemR"] = "old memo";
    f.make({"MEMO"});
    CFunctionSet *memo = f.fs("MEMO");
    QVERIFY(memo->IsReadable() && memo->IsWritable());
    memo->ReadUPS();
    QCOMPARE(memo->GetValueString(), std::string("old memo"));
    memo->SetValueString("abc");
    memo->WriteUPS();
    // The text is padded with blanks to 20 characters and sent as two commands of 10. The second
    // goes out even though "abc" fits in the first, so the end of a longer, older memo is
    // overwritten.
    QCOMPARE(f.gate->written, (std::vector<std::string>{"MemW1abc       ", "MemW2          "}));
}

void TestUPSModel::toUPSWritesOnlyChanges()
{
    ModelFixture f;
    f.gate->cached["CF3"] = bits({{1, 4}, {1, 5}, {2, 0}, {2, 1}, {3, 6}, {3, 7}}).toStdString();
    f.gate->cached["Rbd ?"] = "000";
    f.gate->cached["Dbs ?"] = "0000";
    f.gate->cached["Dbu ?"] = "010";
    // The refusal hits the first of the two expected commands, so the test can show that toUPS()
    // carries on: DBS0060 is still sent, yet the result is false.
    f.gate->writeReplies["RBD010"] = "NAK";
    f.make({"DELAY_START", "DELAY_TIME_BS", "DELAY_TIME_BU"});
    // Loads the values that later changes are measured against: 000, 0000 and 010.
    f.model.fromUPS();
    f.fs("DELAY_START")->SetValueString("010");
    f.fs("DELAY_TIME_BS")->SetValueString("0060");
    f.fs("DELAY_TIME_BU")->SetValueString("010"); // the value it already holds
    QVERIFY(!f.fs("DELAY_TIME_BU")->IsChanged());

    // Earlier steps may have reset the gate, so the count is taken as a difference. The whole
    // toUPS() call adds one reset, not one per command, even when a write is refused.
    const int resetsBefore = f.gate->resets;
    QVERIFY(!f.model.toUPS());
    QCOMPARE(f.gate->written, (std::vector<std::string>{"RBD010", "DBS0060"}));
    QCOMPARE(f.gate->resets, resetsBefore + 1);
}

QTEST_GUILESS_MAIN(TestUPSModel)
#include "tst_upsmodel.moc"

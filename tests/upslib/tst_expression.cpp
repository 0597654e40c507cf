/*
 * Checks the small language in which the library's table describes how a value is read from or
 * written to a UPS. A text holds entries split by tabs, each a condition and an operation split by
 * a bar; the first entry whose condition holds does the work. The tests build readers and writers
 * from such texts, let them run against a FakeCacheGate with prepared replies, and compare values,
 * errors and the commands asked for. The data slots hold the grammar's edge cases, and the last
 * slots use rows of the library's own table.
 */
#include "CFSBuilderBase.h"
#include "CFSDefine.h"
#include "CTokens.h"
#include "FakeCacheGate.h"
#include "UPSConnectionException.h"
#include "UPSLibException.h"
#include "UTResultCodes.h"

#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace kups;

namespace {
// A bit-word reply of four bytes with the given (byte, bit) pairs set.
QString bits(std::initializer_list<std::pair<int, int>> set, int bytes = 4)
{
    QString word;
    for (int b = 1; b <= bytes; ++b) {
        if (b > 1)
            word += ' ';
        word += "00000000";
    }
    // Bytes count from 1 and bit 7 is the leftmost digit. A byte takes nine places, eight digits
    // and a space, so byte 3 bit 7 is at 3 * 9 - 2 - 7 = 18. Pairs must stay within the bytes
    // built above and bits 0 to 7.
    for (const auto &p : set)
        word[p.first * 9 - 2 - p.second] = '1';
    return word;
}

// A "Q1" reply with every field filled: 46 characters, flags from index 38.
const QString q1 = "(100.0 100.0 100.0 025 60.0 13.6 30.0 01010111";

void fill(FakeCacheGate &gate, const QStringList &replies)
{
    // The list alternates command and reply. Testing i + 1 keeps a last command without a reply
    // from reading past the list.
    for (int i = 0; i + 1 < replies.size(); i += 2)
        gate.cached[replies[i].toStdString()] = replies[i + 1].toStdString();
}

_FS_DEF rowWithWrite(const char *write)
{
    // The read text never holds, so a test with this row exercises the write text alone.
    return _FS_DEF{"TEST", 0, "", "", 0, "CMD", "CONST;0", write, 0, ""};
}
} // namespace

class TestExpression : public QObject
{
    Q_OBJECT

private slots:
    // Qt runs this slot before all the others, so a CFSDefine has been constructed before any of
    // them looks up a table row.
    void initTestCase() { CFSDefine(); }
    void tokens_data();
    void tokens();
    void readers_data();
    void readers();
    void readersSwitchWithTheBitWords();
    void conditionsStopAtTheFirstZeroBit();
    void updateReaderHandsOnFreshReplies();
    void writers_data();
    void writers();
    void logReader_data();
    void logReader();
    void builderSplitsRows();
};

void TestExpression::tokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");
    // In these rows the delimiter ends a piece rather than standing between two: "a;" is one
    // piece, "a;;" is "a" and an empty one, ";" is one empty piece and empty text is none.
    QTest::newRow("plain") << "a;b;c" << QStringList{"a", "b", "c"};
    QTest::newRow("empty between") << "a;;b" << QStringList{"a", "", "b"};
    QTest::newRow("leading") << ";a" << QStringList{"", "a"};
    QTest::newRow("trailing") << "a;" << QStringList{"a"};
    QTest::newRow("two trailing") << "a;;" << QStringList{"a", ""};
    QTest::newRow("empty text") << "" << QStringList{};
    QTest::newRow("only delimiter") << ";" << QStringList{""};
    QTest::newRow("spaces kept") << "Si ?;x" << QStringList{"Si ?", "x"};
}

void TestExpression::tokens()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    const CTokens tokens(text.toStdString(), ';');
    // A wrong count ends the test here, before the loop compares pieces that do not exist.
    QCOMPARE(int(tokens.size()), pieces.size());
    for (int i = 0; i < pieces.size(); ++i)
        QCOMPARE(QString::fromStdString(tokens.at(size_t(i))), pieces[i]);
    QCOMPARE(tokens.at(tokens.size()), std::string()); // past the end: empty, no crash
    // A null text must behave like an empty one and give no pieces.
    QCOMPARE(CTokens(static_cast<const char *>(nullptr), ';').size(), size_t(0));
}

void TestExpression::readers_data()
{
    // The value is compared if the reader is available and the row does not expect a failure;
    // otherwise it is a filler.
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<bool>("available");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("fails");

    // The condition looks at byte 3 bit 7, character 18 of the CF reply; the rows below move
    // around that position.
    const QString model = "BOOLBIT;CF,3,7|CMD;Si ?";
    QTest::newRow("CMD under a set bit")
        << model << QStringList{"CF", bits({{3, 7}}), "Si ?", "BX50F"} << true << "BX50F" << false;
    // Bit 6 is the neighbour, character 19, so a reader that is off by one would wrongly find a
    // set bit.
    QTest::newRow("bit clear") << model << QStringList{"CF", bits({{3, 6}})} << false << ""
                               << false;
    QTest::newRow("bit word NAK") << model << QStringList{"CF", "NAK"} << false << "" << false;
    // Eighteen characters end at index 17, one short of the bit. The condition is then false and
    // nothing is thrown.
    QTest::newRow("bit word of 18 characters")
        << model << QStringList{"CF", bits({{3, 7}}).left(18)} << false << "" << false;
    // With 19 characters the bit is the last one present, and that is enough; the word need not be
    // complete.
    QTest::newRow("bit word of 19 characters")
        << model << QStringList{"CF", bits({{3, 7}}).left(19), "Si ?", "M"} << true << "M" << false;
    QTest::newRow("bit word missing") << model << QStringList{} << false << "" << false;

    // The tilde inverts the bit. Byte 1 bit 5 is character 9 - 2 - 5 = 2.
    const QString inverted = "CONST;1|BIT;V,1,~5";
    QTest::newRow("inverted bit 0")
        << inverted << QStringList{"V", bits({})} << true << "1" << false;
    QTest::newRow("inverted bit 1")
        << inverted << QStringList{"V", bits({{1, 5}})} << true << "0" << false;
    // Character 2 is an x. Inversion gives "1" for a '0' and "0" for anything else.
    QTest::newRow("inverted other char")
        << inverted << QStringList{"V", "00x00000 00000000"} << true << "0" << false;
    // Two characters do not reach index 2. Here a short reply yields "0", unlike MID, which
    // throws.
    QTest::newRow("inverted short reply")
        << inverted << QStringList{"V", "NA"} << true << "0" << false;
    QTest::newRow("plain bit") << "CONST;1|BIT;V3,2,4" << QStringList{"V3", bits({{2, 4}})} << true
                               << "1" << false;

    const QString flag = "CONST;1|MID;Q1,38,1";
    QTest::newRow("MID flag") << flag << QStringList{"Q1", q1} << true << "0" << false;
    // A start equal to the length is still valid for std::string::substr() and gives empty text:
    // 38 characters, start 38.
    QTest::newRow("MID at the end")
        << flag << QStringList{"Q1", q1.left(38)} << true << "" << false;
    // One character fewer puts the start past the end, and the out_of_range exception reaches the
    // caller.
    QTest::newRow("MID short reply fails")
        << flag << QStringList{"Q1", q1.left(37)} << true << "" << true;
    QTest::newRow("MID field") << "CONST;1|MID;Q1,1,5" << QStringList{"Q1", q1} << true << "100.0"
                               << false;
    // Without a count the rest of the reply is taken: from index 7 of "OD0102030" that is "30".
    QTest::newRow("MID to the end")
        << "CONST;1|MID;OD ?,7" << QStringList{"OD ?", "OD0102030"} << true << "30" << false;

    // The table lists the reply both with and without its prefix, because a key must equal the
    // whole reply. "RMTS1" matches no key, though it begins two of them, and gives empty text.
    const QString remote = "CONST;1|CMDCONV;RMTS ?;RMTS00,00;RMTS10,10;RMTS11,11;00,00;10,10;11,11";
    QTest::newRow("CMDCONV long form")
        << remote << QStringList{"RMTS ?", "RMTS10"} << true << "10" << false;
    QTest::newRow("CMDCONV short form")
        << remote << QStringList{"RMTS ?", "10"} << true << "10" << false;
    QTest::newRow("CMDCONV miss") << remote << QStringList{"RMTS ?", "RMTS1"} << true << ""
                                  << false;

    const QString bitconv = "CONST;1|BITCONV;V,1,4;1,115;0,100";
    QTest::newRow("BITCONV set") << bitconv << QStringList{"V", bits({{1, 4}})} << true << "115"
                                 << false;
    QTest::newRow("BITCONV clear")
        << bitconv << QStringList{"V", bits({})} << true << "100" << false;

    // Characters 14 and 15 are bits 2 and 1 of byte 2. With bit 2 set they read "10", which the
    // table turns into 115.
    const QString voltage = "CONST;1|MIDCONV;V3,14,2;00,100;01,110;10,115;11,120";
    QTest::newRow("MIDCONV") << voltage << QStringList{"V3", bits({{2, 2}})} << true << "115"
                             << false;
    // Four characters do not reach index 14, so this fails as a short MID does.
    QTest::newRow("MIDCONV short fails")
        << voltage << QStringList{"V3", "0000"} << true << "" << true;

    // Available and empty are different answers: the condition holds, but the operation has
    // nothing to return.
    QTest::newRow("CONST;1 NULL") << "CONST;1|NULL" << QStringList{} << true << "" << false;
    QTest::newRow("CONST;0 NULL") << "CONST;0|NULL" << QStringList{} << false << "" << false;
    QTest::newRow("CONST number") << "CONST;2|CMD;X" << QStringList{"X", "y"} << true << "y"
                                  << false;
    // Text that is not a number counts as false, while the 2 above counts as true.
    QTest::newRow("CONST letter") << "CONST;x|CMD;X" << QStringList{"X", "y"} << false << ""
                                  << false;
    QTest::newRow("condition alone") << "CONST;1" << QStringList{} << true << "" << false;
    QTest::newRow("unknown condition")
        << "ALWAYS|CMD;X" << QStringList{"X", "y"} << false << "" << false;
    QTest::newRow("unknown operation")
        << "CONST;1|READ;X" << QStringList{"X", "y"} << true << "" << false;
    // A second bar spoils the operation but not the condition, so the entry stays available and
    // reads as empty.
    QTest::newRow("two bars") << "CONST;1|CMD;X|Y" << QStringList{"X", "y"} << true << "" << false;

    // Texts that break the grammar neither crash nor read outside the reply.
    QTest::newRow("BOOLBIT without reference")
        << "BOOLBIT|CMD;X" << QStringList{"X", "y"} << false << "" << false;
    QTest::newRow("BOOLBIT empty reference")
        << "BOOLBIT;|CMD;X" << QStringList{"X", "y"} << false << "" << false;
    // The CF reply has a bit set, so a position guessed for the missing numbers could come out
    // true; the row demands false.
    QTest::newRow("reference without numbers")
        << "BOOLBIT;CF|CMD;X" << QStringList{"CF", bits({{1, 7}}), "X", "y"} << false << ""
        << false;
    // The number does not fit in 32 bits. It must make the condition false, not wrap round to a
    // valid byte or throw.
    QTest::newRow("huge byte number")
        << "BOOLBIT;CF,99999999999,1|CMD;X" << QStringList{"CF", bits({})} << false << "" << false;
    // With no start and no count the whole reply comes back.
    QTest::newRow("MID without numbers")
        << "CONST;1|MID;Q1" << QStringList{"Q1", "abc"} << true << "abc" << false;
    QTest::newRow("CMDCONV without table")
        << "CONST;1|CMDCONV;X" << QStringList{"X", "y"} << true << "" << false;
}

void TestExpression::readers()
{
    QFETCH(QString, spec);
    QFETCH(QStringList, replies);
    QFETCH(bool, available);
    QFETCH(QString, value);
    QFETCH(bool, fails);

    FakeCacheGate gate;
    fill(gate, replies);
    // The temporary string behind c_str() is gone after this statement, so the reader must have
    // taken what it needs from the text by then.
    std::unique_ptr<CUPSReaders> reader(
        CFSBuilderBase::createUPSReaders(&gate, spec.toStdString().c_str()));
    QCOMPARE(reader->isAvailable(), available);
    if (!available) {
        QCOMPARE(reader->read(), std::string()); // no entry holds: empty text
        return;
    }
    if (fails) {
        QVERIFY_EXCEPTION_THROWN(reader->read(), std::out_of_range);
        return;
    }
    QCOMPARE(QString::fromStdString(reader->read()), value);
}

void TestExpression::readersSwitchWithTheBitWords()
{
    FakeCacheGate gate;
    gate.cached["CF5"] = bits({}).toStdString();
    gate.cached["CF3"] = bits({{4, 0}}).toStdString();
    gate.cached["CF4"] = bits({{4, 0}}).toStdString();
    gate.cached["CF2"] = bits({{2, 2}}).toStdString();
    gate.cached["Out ?"] = "230";
    gate.cached["V3"] = bits({{2, 1}}).toStdString(); // code 01
    // The read text comes from the library's own table, so a change to that row can break this
    // test.
    std::unique_ptr<CUPSReaders> reader(
        CFSBuilderBase::createUPSReaders(&gate, CFSDefine::getFSStrings("OUTPUT_VOLTAGE")->read));
    QCOMPARE(reader->count(), size_t(2));
    QCOMPARE(reader->read(), std::string("110")); // first entry not available

    // The reader is the same object as before. It must look at the bit words on each read, not
    // settle on an entry when it is built.
    gate.cached["CF5"] = bits({{1, 4}}).toStdString();
    QCOMPARE(reader->read(), std::string("230")); // back to the first as soon as it holds

    // Refused bit words count as clear, so neither entry holds, although the replies they would
    // read are still cached.
    gate.cached["CF5"] = "NAK";
    gate.cached["CF2"] = "NAK";
    QVERIFY(!reader->isAvailable());
    QCOMPARE(reader->read(), std::string());
}

void TestExpression::conditionsStopAtTheFirstZeroBit()
{
    FakeCacheGate gate;
    gate.cached["CF3"] = bits({}).toStdString();
    gate.cached["CF4"] = bits({{2, 3}}).toStdString();
    std::unique_ptr<IOperator<bool>> checker(
        CFSDefine::createChecker(&gate, "BOOLBIT;CF3,4,0;CF4,2,3"));
    QVERIFY(!checker->doOperation());
    // CF4 must not be asked once CF3 has failed: the conditions are joined by "and" and stop at
    // the first miss.
    QCOMPARE(gate.asked, std::vector<std::string>{"CF3"});

    gate.cached["CF3"] = bits({{4, 0}}).toStdString();
    // Cleared so that the next comparison sees the second run alone.
    gate.asked.clear();
    QVERIFY(checker->doOperation());
    QCOMPARE(gate.asked, (std::vector<std::string>{"CF3", "CF4"}));

    // The inverted bit 0 of byte 2 is character 16.
    std::unique_ptr<IOperator<std::string>> loader(CFSDefine::createBITLoader(&gate, "V3,2,~0"));
    gate.cached["V3"] = bits({{2, 0}}).toStdString();
    QCOMPARE(loader->doOperation(), std::string("0"));
    gate.cached["V3"] = bits({}).toStdString();
    QCOMPARE(loader->doOperation(), std::string("1"));

    // An unknown or empty condition yields no checker at all, so callers have to be ready for
    // null.
    QVERIFY(CFSDefine::createChecker(&gate, "ALWAYS;1") == nullptr);
    QVERIFY(CFSDefine::createChecker(&gate, "") == nullptr);
}

void TestExpression::updateReaderHandsOnFreshReplies()
{
    FakeCacheGate gate;
    gate.sendReplies["V2"] = bits({{1, 3}}).toStdString();
    gate.sendReplies["V"] = "NAK";
    std::unique_ptr<IOperator<std::string>> update(
        CFSBuilderBase::createUPSReader(&gate, "CMDUPDATE;V2"));
    // CMDUPDATE goes out through sendCommand() and not the cache, which is empty here, then passes
    // the fresh reply to UpdateCmds().
    QCOMPARE(update->doOperation(), gate.sendReplies["V2"]);
    QCOMPARE(gate.sent, std::vector<std::string>{"V2"});
    QCOMPARE(gate.updates.size(), size_t(1));
    QCOMPARE(gate.updates[0].first, std::string("V2"));
    QCOMPARE(gate.updates[0].second, gate.sendReplies["V2"]);

    std::unique_ptr<IOperator<std::string>> refused(
        CFSBuilderBase::createUPSReader(&gate, "CMDUPDATE;V"));
    QCOMPARE(refused->doOperation(), std::string("NAK"));
    // The gate still records the command but returns false; the reader turns that into empty text.
    gate.connected = false;
    QCOMPARE(update->doOperation(), std::string());
    QCOMPARE(gate.updates.size(), size_t(1)); // neither NAK nor a failed exchange is handed on
}

void TestExpression::writers_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reply"); // "-" for not connected
    QTest::addColumn<bool>("available");
    QTest::addColumn<QString>("sent"); // "-" for nothing sent
    QTest::addColumn<int>("outcome");  // 0 ok, -1 refused, UT_ERR_PARAMETER

    // CONV translates the value into a command by its table: "1" is sent as "Bs".
    const QString buzzer = "CONST;1|CONV;0,Ba;1,Bs";
    QTest::newRow("CONV") << buzzer << "1"
                          << "OK" << true << "Bs" << 0;
    QTest::newRow("CONV other key") << buzzer << "0"
                                    << "OK" << true << "Ba" << 0;
    // A value missing from the table is refused before anything goes out, so the error is the
    // caller's parameter and not the UPS's answer.
    QTest::newRow("CONV miss refused") << buzzer << "2"
                                       << "OK" << true << "-" << int(UT_ERR_PARAMETER);
    QTest::newRow("CONV empty refused") << buzzer << ""
                                        << "OK" << true << "-" << int(UT_ERR_PARAMETER);
    QTest::newRow("CONV counter reset") << "CONST;1|CONV;00000,Db"
                                        << "00000"
                                        << "OK" << true << "Db" << 0;
    QTest::newRow("FORMAT") << "CONST;1|FORMAT;SS%s"
                            << "2"
                            << "OK" << true << "SS2" << 0;
    // The value holds percent signs of its own. They must be sent as they are, which rules out
    // using the value as a format or expanding it again.
    QTest::newRow("FORMAT keeps percent in value") << "CONST;1|FORMAT;SS%s"
                                                   << "%s%n"
                                                   << "OK" << true << "SS%s%n" << 0;
    QTest::newRow("DATE") << "CONST;1|DATE;BRW%s"
                          << "20240101"
                          << "OK" << true << "BRW20240101" << 0;
    QTest::newRow("MEMOWRITER") << "CONST;1|MEMOWRITER"
                                << "rack 4"
                                << "OK" << true << "MemWrack 4" << 0;
    QTest::newRow("CMD ignores value") << "CONST;1|CMD;C"
                                       << "x"
                                       << "OK" << true << "C" << 0;
    QTest::newRow("unknown word sends value") << "CONST;1|FOO"
                                              << "RAW"
                                              << "OK" << true << "RAW" << 0;
    QTest::newRow("condition alone sends value") << "CONST;1"
                                                 << "RAW"
                                                 << "OK" << true << "RAW" << 0;
    // The command does go out; it is the reply that turns the outcome into a failure. An empty
    // reply counts the same.
    QTest::newRow("NAK refused") << "CONST;1|FORMAT;SS%s"
                                 << "2"
                                 << "NAK" << true << "SS2" << -1;
    QTest::newRow("empty reply refused") << "CONST;1|CMD;C"
                                         << ""
                                         << "" << true << "C" << -1;
    QTest::newRow("not connected is no success") << "CONST;1|FORMAT;SS%s"
                                                 << "2"
                                                 << "-" << true << "SS2" << -1;
    // With no entry available, write() returns 0 and sends nothing, so a 0 alone does not prove
    // that the UPS was told. isAvailable() makes the difference.
    QTest::newRow("never writable") << "CONST;0"
                                    << "1"
                                    << "OK" << false << "-" << 0;
    // The tab separates entries. The first is switched off, so the second sends its command, and A
    // must not appear.
    QTest::newRow("second entry") << "CONST;0|CMD;A\tCONST;1|CMD;B"
                                  << ""
                                  << "OK" << true << "B" << 0;
}

void TestExpression::writers()
{
    QFETCH(QString, spec);
    QFETCH(QString, value);
    QFETCH(QString, reply);
    QFETCH(bool, available);
    QFETCH(QString, sent);
    QFETCH(int, outcome);

    FakeCacheGate gate;
    gate.connected = reply != "-";
    // Kept in a variable of its own so that the character pointer given to the row stays valid
    // while the builder is in use.
    const QByteArray specText = spec.toUtf8();
    const _FS_DEF row = rowWithWrite(specText.constData());
    CFSBuilderBase builder(&row, 9, 0);
    builder.createReaderWriter(&gate);
    // The reply is stored under the command expected to be sent. If another command goes out, the
    // gate answers "OK", and the comparison of gate.written below finds the difference.
    if (!sent.startsWith('-'))
        gate.writeReplies[sent.toStdString()] = reply.toStdString();

    QCOMPARE(builder.writer()->isAvailable(), available);
    const QByteArray v = value.toUtf8();
    int result = 1;
    // A result may be returned or thrown. Taking the code from either exception lets one column
    // describe both ways.
    try {
        result = builder.writer()->write(v.constData());
    } catch (const UPSConnectionException &e) {
        result = e.code;
    } catch (const UPSLibException &e) {
        result = e.code;
    }
    QCOMPARE(result, outcome);
    // Checked for refused values too: they must leave no trace at the gate.
    if (sent == "-")
        QVERIFY(gate.written.empty());
    else
        QCOMPARE(gate.written, std::vector<std::string>{sent.toStdString()});
}

void TestExpression::logReader_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QStringList>("replies"); // absent commands: getCache answers false
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("asked");

    // Records are asked for as log name plus number, from 0. When no log yields a record, the
    // value is the text "No Record" and not an empty one.
    QTest::newRow("no records") << "CONST;1|LOG;UAS,UOS"
                                << QStringList{"UAS0", "No Record", "UOS0", "NAK"} << "No Record"
                                << QStringList{"UAS0", "UOS0"};
    // The end marker also comes in lower case. It ends its own log alone: after UOS3 the reader
    // goes on to DIC0. Records are joined by commas.
    QTest::newRow("second log only")
        << "CONST;1|LOG;UAS,UOS,DIC"
        << QStringList{"UAS0", "No Record",      "UOS0", "1:081310031700", "UOS1", "2:081310031800",
                       "UOS2", "3:081310031900", "UOS3", "no record",      "DIC0", "NAK"}
        << "1:081310031700,2:081310031800,3:081310031900"
        << QStringList{"UAS0", "UOS0", "UOS1", "UOS2", "UOS3", "DIC0"};
    // A reply is ready for UAS10, but it must not be asked for. Numbers stop at 9, so a UPS that
    // keeps answering cannot hold the reader for ever.
    QTest::newRow("record number 9 is the last")
        << "CONST;1|LOG;UAS"
        << QStringList{"UAS0", "r0-------", "UAS1",  "r1-------", "UAS2", "r2-------",
                       "UAS3", "r3-------", "UAS4",  "r4-------", "UAS5", "r5-------",
                       "UAS6", "r6-------", "UAS7",  "r7-------", "UAS8", "r8-------",
                       "UAS9", "r9-------", "UAS10", "r10------"}
        << "r0-------,r1-------,r2-------,r3-------,r4-------,r5-------,r6-------,r7-------,"
           "r8-------,r9-------"
        << QStringList{"UAS0", "UAS1", "UAS2", "UAS3", "UAS4",
                       "UAS5", "UAS6", "UAS7", "UAS8", "UAS9"};
    // "No Rec" is not the full marker, yet it ends the log and is not added to the value.
    QTest::newRow("short reply ends that log")
        << "CONST;1|LOG;UAS,UOS" << QStringList{"UAS0", "1:0813100317", "UAS1", "No Rec",
                                                "UOS0", "2:0813100318", "UOS1", "No Record"}
        << "1:0813100317,2:0813100318" << QStringList{"UAS0", "UAS1", "UOS0", "UOS1"};
    // UAS0 has no cached reply, so getCache() returns false. That gives up this log and not the
    // whole read.
    QTest::newRow("unanswered ends that log")
        << "CONST;1|LOG;UAS,UOS" << QStringList{"UOS0", "1:0813100317", "UOS1", "No Record"}
        << "1:0813100317" << QStringList{"UAS0", "UOS0", "UOS1"};
}

void TestExpression::logReader()
{
    QFETCH(QString, spec);
    QFETCH(QStringList, replies);
    QFETCH(QString, value);
    QFETCH(QStringList, asked);

    FakeCacheGate gate;
    fill(gate, replies);
    std::unique_ptr<CUPSReaders> reader(
        CFSBuilderBase::createUPSReaders(&gate, spec.toStdString().c_str()));
    QCOMPARE(QString::fromStdString(reader->read()), value);
    QStringList actual;
    for (const auto &c : gate.asked)
        actual << QString::fromStdString(c);
    // The exact order matters, not just the set: a log is read to its end before the next one
    // starts.
    QCOMPARE(actual, asked);
}

void TestExpression::builderSplitsRows()
{
    FakeCacheGate gate;
    const _FS_DEF *memo = CFSDefine::getFSStrings("MEMO");
    CFSBuilderBase memoBuilder(memo, 8, 0);
    memoBuilder.createReaderWriter(&gate);
    QCOMPARE(memoBuilder.writer()->count(), size_t(1));
    QVERIFY(!memoBuilder.writer()->isAvailable()); // no capability words cached

    // The same reader and writer turn available once these words are cached; no rebuild is needed
    // when capabilities become known.
    gate.cached["CF3"] = bits({{4, 0}}).toStdString();
    gate.cached["CF4"] = bits({{4, 0}}).toStdString();
    gate.cached["CF5"] = bits({{4, 6}, {4, 5}, {4, 7}}).toStdString();
    gate.cached["MemR"] = "rack 4";
    QVERIFY(memoBuilder.reader()->isAvailable());
    QCOMPARE(memoBuilder.reader()->read(), std::string("rack 4"));
    // The write has no scripted reply, so the gate answers "OK" and write() returns 0.
    QCOMPARE(memoBuilder.writer()->write("rack 5"), 0);
    QCOMPARE(gate.written, std::vector<std::string>{"MemWrack 5"});

    // Rebuilding replaces the previous objects without leaking them.
    memoBuilder.createReaderWriter(&gate);
    // Still one entry and not two: a rebuild must not append to what the first call made.
    QCOMPARE(memoBuilder.reader()->count(), size_t(1));

    CFSBuilderBase modelBuilder(CFSDefine::getFSStrings("MODEL"), 9, 0);
    modelBuilder.createReaderWriter(&gate);
    QCOMPARE(modelBuilder.writer()->count(), size_t(1));
    // The writer exists with one entry, so callers need no null check here, but it offers no
    // writing even with the capability words set above.
    QVERIFY(!modelBuilder.writer()->isAvailable());
}

QTEST_GUILESS_MAIN(TestExpression)
#include "tst_expression.moc"

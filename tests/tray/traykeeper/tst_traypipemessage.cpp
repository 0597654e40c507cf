// The payload records of the tray pipe messages, as both tray programs
// build and read them.

#include "TrayPipeMessage.h"

#include <QtTest>

namespace {

// Checks the two record layouts against bytes written out by hand: a pair record of three words,
// and an event record of three words followed by text and a zero byte. The builders are compared
// with the exact expected bytes, and the readers are fed tables of good, short and lying payloads.
// For a refused payload the tables expect the outputs to keep their initial values. This helper
// only turns a QByteArray into the vector that the readers take.
std::vector<char> bytes(const QByteArray &data)
{
    return std::vector<char>(data.begin(), data.end());
}

// Copies each value in the machine's own byte order, so the expected records follow the host and
// not a fixed order.
QByteArray words(std::initializer_list<quint32> values)
{
    QByteArray out;
    for (quint32 value : values)
        out.append(reinterpret_cast<const char *>(&value), 4);
    return out;
}

} // namespace

class TestTrayPipeMessage : public QObject
{
    Q_OBJECT

private slots:
    void pairRecordLayout();
    void eventRecordLayout();
    void readEventRecord_data();
    void readEventRecord();
    void readPairRecord_data();
    void readPairRecord();
};

void TestTrayPipeMessage::pairRecordLayout()
{
    const std::vector<char> record = TrayPipeMessage::pairRecord(0xFFFFFFFFu, 2);
    // The size word counts itself: 3 words of 4 bytes make 12. The largest value must pass through
    // unchanged.
    QCOMPARE(QByteArray(record.data(), int(record.size())), words({12, 0xFFFFFFFFu, 2}));
}

void TestTrayPipeMessage::eventRecordLayout()
{
    const QByteArray text = QString::fromUtf8("停電中").toUtf8();
    const std::vector<char> record = TrayPipeMessage::eventRecord(2001, text);
    // Three characters take 9 bytes in UTF-8. The text length is 9 without the zero byte, while
    // the size is 12 + 9 + 1 = 22.
    QCOMPARE(QByteArray(record.data(), int(record.size())),
             words({22, 2001, 9}) + text + QByteArray(1, '\0'));
}

void TestTrayPipeMessage::readEventRecord_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint32>("id");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("text with its zero byte")
        << words({16, 7, 3}) + "abc" + '\0' << true << 7u << QByteArray("abc");
    QTest::newRow("empty text") << words({13, 7, 0}) + '\0' << true << 7u << QByteArray();
    QTest::newRow("three japanese characters")
        << words({22, 2001, 9}) + QString::fromUtf8("停電中").toUtf8() + '\0' << true << 2001u
        << QString::fromUtf8("停電中").toUtf8();
    // The explicit size 6 keeps the inner zero byte, at which a plain literal would end. The
    // length word says 5, yet the text stops after "ab".
    QTest::newRow("zero byte inside ends the text")
        << words({18, 2001, 5}) + QByteArray("ab\0cd\0", 6) << true << 2001u << QByteArray("ab");
    QTest::newRow("id zero") << words({14, 0, 1}) + QByteArray("x\0", 2) << true << 0u
                             << QByteArray("x");
    // 12 + 3 = 15 bytes hold the whole text, so a missing terminator is no reason to refuse.
    QTest::newRow("text without the zero byte")
        << words({15, 7, 3}) + "abc" << true << 7u << QByteArray("abc");
    // The text would need 12 + 4 = 16 bytes, but only 15 are there.
    QTest::newRow("length beyond the payload")
        << words({16, 7, 4}) + "abc" << false << 0u << QByteArray();
    QTest::newRow("huge length") << words({16, 7, 0xFFFFFFF0u}) + "abc" << false << 0u
                                 << QByteArray();
    // In 32 bits 12 + 0xFFFFFFFF is 11, which would seem to fit the 13 bytes, so the length must
    // be checked without that sum wrapping.
    QTest::newRow("length 2^32 - 1, 12 + n wraps in 32 bits")
        << words({13, 7, 0xFFFFFFFFu}) + '\0' << false << 0u << QByteArray();
    QTest::newRow("shorter than the header") << words({8, 7}) << false << 0u << QByteArray();
    QTest::newRow("11 bytes") << words({13, 7}) + "abc" << false << 0u << QByteArray();
}

void TestTrayPipeMessage::readEventRecord()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, valid);
    QFETCH(quint32, id);
    QFETCH(QByteArray, text);
    // Refused rows expect 0 and an empty text here, so a reader that stores the id 7 before it
    // refuses would fail.
    uint32_t readId = 0;
    QByteArray readText;
    QCOMPARE(TrayPipeMessage::readEventRecord(bytes(payload), &readId, &readText), valid);
    QCOMPARE(readId, id);
    QCOMPARE(readText, text);
}

void TestTrayPipeMessage::readPairRecord_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint32>("first");
    QTest::addColumn<quint32>("second");

    QTest::newRow("pair") << words({12, 5, 2}) << true << 5u << 2u;
    QTest::newRow("longer payload") << words({16, 5, 2, 9}) << true << 5u << 2u;
    // Whether the record fits is judged by the payload's real 12 bytes, not by the 0 in its size
    // word.
    QTest::newRow("size word not trusted") << words({0, 1, 2}) << true << 1u << 2u;
    QTest::newRow("minus one") << words({12, 0xFFFFFFFFu, 0}) << true << 0xFFFFFFFFu << 0u;
    QTest::newRow("short payload") << words({12, 5}) << false << 0u << 0u;
    // One byte short of the 12 needed; the filler would show up in the second value if it were
    // read.
    QTest::newRow("11 bytes") << words({12, 1}) + QByteArray(3, '\x7f') << false << 0u << 0u;
    QTest::newRow("empty") << QByteArray() << false << 0u << 0u;
}

void TestTrayPipeMessage::readPairRecord()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, valid);
    QFETCH(quint32, first);
    QFETCH(quint32, second);
    uint32_t a = 0;
    uint32_t b = 0;
    QCOMPARE(TrayPipeMessage::readPairRecord(bytes(payload), &a, &b), valid);
    QCOMPARE(a, first);
    QCOMPARE(b, second);
}

QTEST_GUILESS_MAIN(TestTrayPipeMessage)
#include "tst_traypipemessage.moc"

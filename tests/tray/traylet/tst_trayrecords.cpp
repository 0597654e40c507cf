// The decoders of the payloads that Traykeeper sends: what they read, and
// that no payload makes them read past its end.

#include "TrayRecords.h"

#include <QTest>

namespace {

// Each word is copied as its four bytes in the machine's own order and the tail follows unchanged,
// so bytes({12, 1}, three bytes) is 4 + 4 + 3 = 11 bytes long.
std::vector<char> bytes(std::initializer_list<uint32_t> words, const QByteArray &tail = {})
{
    std::vector<char> out;
    for (uint32_t word : words) {
        const char *raw = reinterpret_cast<const char *>(&word);
        out.insert(out.end(), raw, raw + sizeof(word));
    }
    out.insert(out.end(), tail.constData(), tail.constData() + tail.size());
    return out;
}

} // namespace

class TestTrayRecords : public QObject
{
    Q_OBJECT

private slots:
    void pairRecord_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<uint32_t>("first");
        QTest::addColumn<uint32_t>("second");
        // The length is passed explicitly because the payloads hold zero bytes, where a conversion
        // from a plain C string would stop.
        auto raw = [](const std::vector<char> &v) { return QByteArray(v.data(), int(v.size())); };
        QTest::newRow("12 bytes") << raw(bytes({12, 85, 300})) << true << 85u << 300u;
        // The first word says 0 although 12 bytes are there. The record must still decode, so
        // acceptance hangs on the real length.
        QTest::newRow("size word not trusted") << raw(bytes({0, 1, 2})) << true << 1u << 2u;
        // Sixteen bytes: the fourth word, 9, is left over and must not disturb the two values.
        QTest::newRow("longer") << raw(bytes({12, 7, 8, 9})) << true << 7u << 8u;
        QTest::newRow("minus one")
            << raw(bytes({12, uint32_t(-1), 0})) << true << uint32_t(-1) << 0u;
        QTest::newRow("11 bytes") << raw(bytes({12, 1}, QByteArray(3, '\x7f'))) << false << 0u
                                  << 0u;
        QTest::newRow("4 bytes") << raw(bytes({12})) << false << 0u << 0u;
        QTest::newRow("empty") << QByteArray() << false << 0u << 0u;
    }

    void pairRecord()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, valid);
        // The vector holds exactly the payload, without the zero byte that QByteArray keeps behind
        // its data, so a decoder cannot lean on that byte.
        const std::vector<char> data(payload.begin(), payload.end());
        const std::optional<PairRecord> record = readPairRecord(data);
        QCOMPARE(record.has_value(), valid);
        // An empty optional must not be dereferenced. The zeros in the invalid rows are fillers
        // that are not compared.
        if (valid) {
            QTEST(record->first, "first");
            QTEST(record->second, "second");
        }
    }

    void eventRecord_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        auto raw = [](const std::vector<char> &v) { return QByteArray(v.data(), int(v.size())); };
        const QByteArray japanese = QStringLiteral("停電中").toUtf8();
        // Three words make 12 bytes and the tail 6, together the 18 in the first word. The third
        // word, 5, leaves out the closing zero byte.
        QTest::newRow("text") << raw(bytes({18, 2001, 5}, QByteArray("Power\0", 6))) << true << 2001
                              << QStringLiteral("Power");
        QTest::newRow("empty text")
            << raw(bytes({13, 1003, 0}, QByteArray(1, '\0'))) << true << 1003 << QString();
        // The length counts UTF-8 bytes, not characters: three characters of three bytes make 9,
        // and 12 + 9 + 1 = 22.
        QTest::newRow("three japanese characters")
            << raw(bytes({22, 2001, 9}, japanese + QByteArray(1, '\0'))) << true << 2001
            << QStringLiteral("停電中");
        // The length of 5 covers "ab", a zero byte and "cd", yet the text stops at the zero.
        QTest::newRow("zero byte inside ends the text")
            << raw(bytes({18, 2001, 5}, QByteArray("ab\0cd\0", 6))) << true << 2001
            << QStringLiteral("ab");
        QTest::newRow("no closing zero byte")
            << raw(bytes({17, 2001, 5}, "Power")) << true << 2001 << QStringLiteral("Power");
        QTest::newRow("id zero") << raw(bytes({14, 0, 1}, QByteArray("x\0", 2))) << true << 0
                                 << QStringLiteral("x");
        // Six bytes of text are announced and five are there, so the record is refused rather than
        // shortened.
        QTest::newRow("text past the end")
            << raw(bytes({18, 2001, 6}, "Power")) << false << 0 << QString();
        // In 32 bits 12 + 0xFFFFFFFF wraps round to 11, which would pass a check against the 13
        // bytes present. The bounds check must not add that way.
        QTest::newRow("length near 2^32")
            << raw(bytes({13, 2001, 0xFFFFFFFFu}, QByteArray(1, '\0'))) << false << 0 << QString();
        QTest::newRow("11 bytes") << raw(bytes({13, 2001}, "abc")) << false << 0 << QString();
        QTest::newRow("empty") << QByteArray() << false << 0 << QString();
    }

    void eventRecord()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, valid);
        const std::vector<char> data(payload.begin(), payload.end());
        const std::optional<EventRecord> record = readEventRecord(data);
        QCOMPARE(record.has_value(), valid);
        if (valid) {
            QTEST(record->id, "id");
            QTEST(record->text, "text");
        }
    }

    void madePairRecordReadsBack()
    {
        const std::vector<char> record = makePairRecord(4294967295u, 2);
        QCOMPARE(record.size(), std::size_t(12));
        // The first word is the size of the whole record, itself included. The largest 32-bit
        // value must survive beside it.
        QCOMPARE(record, bytes({12, 4294967295u, 2}));
    }
};

QTEST_APPLESS_MAIN(TestTrayRecords)

#include "tst_trayrecords.moc"

/*
 * Checks ConsoleLinkFrame against recorded frames kept as hex files and against broken frames
 * built by hand, then the command id conversions of ACPProtocolUtil. A frame is an eight-byte
 * length, a serialised QVariant id and a list that may be left out. Reads go through an in-memory
 * QBuffer, where absent bytes cannot arrive later, so the outcome tells a short header (TooShort),
 * an incomplete body (TimedOut) and unacceptable content (Refused) apart.
 */
#include "ACPProtocolUtil.h"
#include "CommandClass.h"
#include "ConsoleLinkFrame.h"
#include "ConvertUtils.h"
#include "ExternalCommunicationDataClass.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>

namespace {

// A frame file: hex digits, blanks and "#" comments to the end of a line.
QByteArray frameFile(const QString &name)
{
    QFile file(QStringLiteral(FRAMES_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray hex;
    // indexOf gives -1 for a line without a comment, in which case the whole line is kept.
    for (const QByteArray &line : file.readAll().split('\n'))
        hex += line.left(line.indexOf('#') < 0 ? line.size() : line.indexOf('#')).simplified();
    // fromHex skips characters that are not hex digits, so a typo shortens the frame instead of
    // failing here; writtenBytes therefore checks the size too.
    return QByteArray::fromHex(hex.replace(' ', ""));
}

ConsoleLinkFrame::Timing timing(int stepMs, int deadlineMs)
{
    ConsoleLinkFrame::Timing timing;
    timing.stepMs = stepMs;
    timing.deadlineMs = deadlineMs;
    return timing;
}

ConsoleLinkFrame::Outcome readFrom(const QByteArray &bytes, QVariant *id, QVariantList *list,
                                   qint64 *left = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const std::atomic<bool> stop{false};
    // The 50 ms deadline keeps incomplete frames cheap: everyCutIsRefused runs into it once for
    // each cut behind the header. The stop flag stays false, so it does not end a read.
    const auto outcome = ConsoleLinkFrame::read(&buffer, stop, id, list, timing(20, 50));
    if (left)
        *left = buffer.bytesAvailable();
    return outcome;
}

// The length is independent of the body, so a frame can claim more or less than it carries.
// QDataStream writes a qint64 as eight big-endian bytes.
QByteArray withLength(const QByteArray &body, qint64 length)
{
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out << length;
    return frame + body;
}

// Wraps the number 1 in depth lists: nested(2) is a list holding a list holding 1.
QVariant nested(int depth)
{
    QVariant value = 1;
    for (int i = 0; i < depth; ++i)
        value = QVariantList{value};
    return value;
}

// Names the function that conversions() calls; the data table carries it as a plain int, which
// needs no metatype declaration.
enum Conversion
{
    REQ,
    RESP,
    STOP,
    ERR,
    TARGET
};

} // namespace

// Lets Outcome be a column type in addColumn and QFETCH. The macro has to stand outside any
// namespace and before the first use.
Q_DECLARE_METATYPE(ConsoleLinkFrame::Outcome)

class tst_ConsoleLinkFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void writtenBytes_data();
    void writtenBytes();
    void explicitZeroCountIsAnEmptyList();
    void consoleRequestReadsBack();
    void hostileFrames_data();
    void hostileFrames();
    void everyCutIsRefused();
    void bufferedLengthDecides();
    void conversions_data();
    void conversions();

private:
    ConvertUtils registration;
};

void tst_ConsoleLinkFrame::initTestCase()
{
    // frameFile returns an empty array when it cannot open a file, and everyCutIsRefused would
    // then loop over nothing and pass. A failure here keeps the other tests from running.
    QVERIFY(!frameFile("console-request.hex").isEmpty());
}

void tst_ConsoleLinkFrame::writtenBytes_data()
{
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<QVariantList>("list");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("size");
    // The 17 bytes are 8 for the length and 9 for the id: type 4, null flag 1, int 4. An empty
    // list adds nothing, not even a count.
    QTest::newRow("empty reply") << QVariant(0) << QVariantList() << "empty-reply.hex" << 17;
    QTest::newRow("exit response")
        << QVariant(QStringLiteral("-1")) << QVariantList() << "exit-response.hex" << 21;
    // The 32 bytes are 8 for the length, 9 for the id, 4 for the list count and 11 for the text:
    // type 4, null flag 1, byte count 4 and one UTF-16 unit of 2.
    QTest::newRow("one element") << QVariant(7) << QVariantList{QStringLiteral("A")}
                                 << "one-element.hex" << 32;
}

// The writer is byte-exact, and the reader gives back what was written.
void tst_ConsoleLinkFrame::writtenBytes()
{
    QFETCH(QVariant, id);
    QFETCH(QVariantList, list);
    QFETCH(QString, file);
    QFETCH(int, size);
    const QByteArray golden = frameFile(file);
    QCOMPARE(golden.size(), size);
    QCOMPARE(ConsoleLinkFrame::encode(id, list).toHex(), golden.toHex());

    QBuffer device;
    device.open(QIODevice::WriteOnly);
    ConsoleLinkFrame::write(&device, id, list);
    QCOMPARE(device.data(), golden);

    QVariant readId;
    // Filled beforehand to show that a read replaces the list instead of appending to it.
    QVariantList readList{QStringLiteral("stale")};
    qint64 left = -1;
    QCOMPARE(readFrom(golden + "next", &readId, &readList, &left),
             ConsoleLinkFrame::Outcome::Complete);
    QCOMPARE(readId, id);
    QCOMPARE(readList, list);
    QCOMPARE(left, qint64(4)); // the next frame's bytes stay buffered
}

void tst_ConsoleLinkFrame::explicitZeroCountIsAnEmptyList()
{
    // The length 0x0d is 13: nine bytes of id and four of a zero count. The writer leaves this
    // count out, but the reader has to accept both forms.
    const QByteArray frame = QByteArray::fromHex("000000000000000d"
                                                 "000000020000000005"
                                                 "00000000");
    QVariant id;
    QVariantList list{1};
    QCOMPARE(readFrom(frame, &id, &list), ConsoleLinkFrame::Outcome::Complete);
    QCOMPARE(id, QVariant(5));
    QVERIFY(list.isEmpty());
}

void tst_ConsoleLinkFrame::consoleRequestReadsBack()
{
    const QByteArray golden = frameFile("console-request.hex");
    QVariant id;
    QVariantList list;
    QCOMPARE(readFrom(golden, &id, &list), ConsoleLinkFrame::Outcome::Complete);
    QCOMPARE(id, QVariant(0));
    QCOMPARE(list.size(), 1);
    QVERIFY(list.at(0).canConvert<ExternalCommunicationDataClass>());
    const auto request = list.at(0).value<ExternalCommunicationDataClass>();
    QCOMPARE(request.screenID(), QStringLiteral("S"));
    const auto commands = request.commandClassMap();
    QCOMPARE(commands.keys(), QStringList{"A"});
    const CommandClass command = commands.value("A");
    QCOMPARE(command.itemName, QStringLiteral("B"));
    QCOMPARE(command.destination, QStringLiteral("C"));
    QCOMPARE(command.result, QVariant(-1));
    QCOMPARE(command.itemMap.value("S"), QVariant(2));
    // Encoding the decoded values again must give the file's bytes, which also covers fields that
    // the checks above do not name.
    QCOMPARE(ConsoleLinkFrame::encode(id, list).toHex(), golden.toHex());
}

void tst_ConsoleLinkFrame::hostileFrames_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<ConsoleLinkFrame::Outcome>("outcome");
    const auto refused = ConsoleLinkFrame::Outcome::Refused;
    // Nine bytes: type 2 for int, a null flag of 0 and the value 0. The rows below append to this
    // valid id, so what they add is what gets refused.
    const QByteArray intId = QByteArray::fromHex("000000020000000000");
    QTest::newRow("seven bytes") << QByteArray(7, '\0') << ConsoleLinkFrame::Outcome::TooShort;
    QTest::newRow("length 0") << withLength(intId, 0) << refused;
    QTest::newRow("negative length") << withLength(intId, -1) << refused;
    QTest::newRow("most negative")
        << withLength(intId, std::numeric_limits<qint64>::min()) << refused;
    // Refused from the length alone: nothing is buffered or waited for.
    QTest::newRow("over 16 MiB") << withLength(intId, ConsoleLinkFrame::kMaxLength + 1) << refused;
    QTest::newRow("list count 0x7FFFFFFF")
        << withLength(intId + QByteArray::fromHex("7fffffff"), 13) << refused;
    // The length of 22 is right: 9 for the id, 4 for the count and 9 for one int. The count claims
    // two elements, so the second one is missing.
    QTest::newRow("list count above the bytes left")
        << withLength(intId + QByteArray::fromHex("00000002000000020000000001"), 22) << refused;
    const QByteArray listId = QByteArray::fromHex("00000009007fffffff");
    QTest::newRow("list as command id") << withLength(listId, listId.size()) << refused;
    // An empty map is well formed, so the refusal has to come from its type and not from its size.
    const QByteArray mapId = QByteArray::fromHex("000000080000000000");
    QTest::newRow("map as command id") << withLength(mapId, mapId.size()) << refused;
    const QByteArray longText = QByteArray::fromHex("0000000a007ffffffe");
    QTest::newRow("text id longer than the frame")
        << withLength(longText, longText.size()) << refused;
    // encode produces a consistent frame here, with matching length and counts, so the depth is
    // what the reader objects to.
    const QByteArray nestedFrame = ConsoleLinkFrame::encode(0, {nested(40)});
    QTest::newRow("nested 40 deep") << nestedFrame << refused;
    // One list element of type 0x400, where Qt's user types begin, followed by the type name with
    // its byte count. The 8 takes in the terminating zero of "QWidget".
    const QByteArray unknownUser = intId +
                                   QByteArray::fromHex("00000001"
                                                       "0000040000"
                                                       "00000008") +
                                   QByteArray("QWidget", 8);
    QTest::newRow("unknown user type") << withLength(unknownUser, unknownUser.size()) << refused;
    // The length of 14 covers the id, a zero count of four bytes and one spare byte that belongs
    // to nothing.
    QTest::newRow("bytes after the list")
        << withLength(intId + QByteArray::fromHex("0000000000"), 14) << refused;
}

// The preset values show that a read which does not complete leaves both outputs alone, even when
// the id had been decoded before the fault was found.
void tst_ConsoleLinkFrame::hostileFrames()
{
    QFETCH(QByteArray, frame);
    QFETCH(ConsoleLinkFrame::Outcome, outcome);
    QVariant id = QStringLiteral("untouched");
    QVariantList list{QStringLiteral("untouched")};
    QCOMPARE(readFrom(frame, &id, &list), outcome);
    QCOMPARE(id, QVariant(QStringLiteral("untouched")));
    QCOMPARE(list.size(), 1);
}

// A frame cut short waits and times out; the body cut at any byte does not
// decode, except where the cut leaves a frame of its own (the bare id).
void tst_ConsoleLinkFrame::everyCutIsRefused()
{
    const QByteArray golden = frameFile("console-request.hex");
    const QByteArray body = golden.mid(ConsoleLinkFrame::kHeaderSize);
    // A cut frame keeps its original length field, so from eight bytes on the reader knows how
    // much is missing and waits for it.
    for (int cut = 0; cut < golden.size(); ++cut) {
        QVariant id;
        QVariantList list;
        const auto outcome = readFrom(golden.left(cut), &id, &list);
        QCOMPARE(outcome, cut < ConsoleLinkFrame::kHeaderSize
                              ? ConsoleLinkFrame::Outcome::TooShort
                              : ConsoleLinkFrame::Outcome::TimedOut);
    }
    for (int cut = 0; cut < body.size(); ++cut) {
        // The first nine bytes are the int id alone, which is the valid form of a frame with an
        // empty list. A cut at 13 ends after the count, with its element missing, and is refused.
        const bool bareId = cut == 9;
        QCOMPARE(ConsoleLinkFrame::decodeBody(body.left(cut), nullptr, nullptr), bareId);
    }
}

// Eight bytes are enough to read the length; seven are not.
void tst_ConsoleLinkFrame::bufferedLengthDecides()
{
    const QByteArray golden = frameFile("empty-reply.hex");
    QVariant id;
    QVariantList list;
    qint64 left = -1;
    QCOMPARE(readFrom(golden.left(7), &id, &list, &left), ConsoleLinkFrame::Outcome::TooShort);
    QCOMPARE(left, qint64(7)); // nothing consumed
    QCOMPARE(readFrom(golden.left(8), &id, &list), ConsoleLinkFrame::Outcome::TimedOut);
}

void tst_ConsoleLinkFrame::conversions_data()
{
    QTest::addColumn<int>("conversion");
    QTest::addColumn<int>("id");
    QTest::addColumn<uint>("kind");
    QTest::addColumn<int>("expected");
    // The kind sits in bits 16 to 19. A response sets it to 1, a request to 0, a stop to D and an
    // error to F, while the bits around it stay as they were.
    QTest::newRow("response of 0") << int(RESP) << 0 << 0u << 0x00010000;
    QTest::newRow("request clears the kind") << int(REQ) << 0x00FD1234 << 0u << 0x00F01234;
    QTest::newRow("stop keeps bits 20-23") << int(STOP) << 0x00F11234 << 0u << 0x00FD1234;
    QTest::newRow("error sets the kind only") << int(ERR) << 0x7F001234 << 0u << 0x7F0F1234;
    // Of 0x1A only A is used, and it replaces the 5 in the id.
    QTest::newRow("target uses the low four bits")
        << int(TARGET) << 0x00051234 << 0x1Au << 0x000A1234;
    QTest::newRow("request of -1") << int(REQ) << -1 << 0u << -1;
    QTest::newRow("response of -1") << int(RESP) << -1 << 0u << -1;
    QTest::newRow("stop of -1") << int(STOP) << -1 << 0u << -1;
    QTest::newRow("error of -1") << int(ERR) << -1 << 0u << -1;
    // A negative id comes back unchanged; with the kind put in, it would have become 0x80010001.
    QTest::newRow("target of a negative id")
        << int(TARGET) << int(0x80000001) << 1u << int(0x80000001);
}

void tst_ConsoleLinkFrame::conversions()
{
    QFETCH(int, conversion);
    QFETCH(int, id);
    QFETCH(uint, kind);
    QFETCH(int, expected);
    int result = 0;
    switch (Conversion(conversion)) {
    case REQ:
        result = ACPProtocolUtil::convToReqCommand(id);
        break;
    case RESP:
        result = ACPProtocolUtil::convToRespCommand(id);
        break;
    case STOP:
        result = ACPProtocolUtil::convToSTOPCommand(id);
        break;
    case ERR:
        result = ACPProtocolUtil::convToErrorCommand(id);
        break;
    case TARGET:
        result = ACPProtocolUtil::convToTargetCommand(id, kind);
        break;
    }
    QCOMPARE(result, expected);
}

QTEST_GUILESS_MAIN(tst_ConsoleLinkFrame)
#include "tst_consolelinkframe.moc"

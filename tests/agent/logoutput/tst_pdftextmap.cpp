// The PDF text map reads numbers from the PDF it updates: a map or table
// larger than the PDF engine writes leaves the file as it was, and reading
// stays bounded in time and memory.

#include "PdfTextMap.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray cmapOf(const QByteArray &ranges)
{
    return "/CIDInit /ProcSet findresource begin\n1 beginbfrange\n" + ranges +
           "\nendbfrange\nendcmap\n";
}

// A PDF whose offsets table says it has count entries; the file holds the
// first two (object 0 and the catalogue, object 1).
QByteArray pdfWithTable(const QByteArray &count)
{
    QByteArray pdf = "%PDF-1.4\n";
    const qint64 catalogue = pdf.size();
    pdf += "1 0 obj\n<< /Type /Catalog >>\nendobj\n";
    const qint64 xref = pdf.size();
    pdf += "xref\n0 " + count + "\n";
    pdf += "0000000000 65535 f \n";
    pdf += QByteArray::number(catalogue).rightJustified(10, '0') + " 00000 n \n";
    pdf +=
        "trailer\n<< /Size 2 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// apply() in a child whose address space may grow by 256 MiB at most: a
// size taken from the file for an allocation ends it. -1 when it did not end
// by itself.
int applyBounded(const QString &path)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        ::alarm(30);
        long pages = 0;
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (statm.open(QIODevice::ReadOnly))
            pages = statm.readAll().split(' ').first().toLong();
        const rlim_t limit = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (256 << 20);
        const rlimit bound{limit, limit};
        ::setrlimit(RLIMIT_AS, &bound);
        ::_exit(PdfTextMap().apply(path) ? 1 : 0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

class TestPdfTextMap : public QObject
{
    Q_OBJECT

private slots:
    void mapBounds_data()
    {
        QTest::addColumn<QByteArray>("ranges");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("codes");

        QTest::newRow("one range") << QByteArray("<0041> <0043> <0061>") << true << 3;
        QTest::newRow("range of 65 536 codes")
            << QByteArray("<0000> <FFFF> <0041>") << true << 65536;
        QTest::newRow("range of 65 537 codes") << QByteArray("<0000> <10000> <0041>") << false << 0;
        QTest::newRow("range of 2^28 codes") << QByteArray("<0> <FFFFFFF> <0041>") << false << 0;
        // A 32-bit counter would wrap at the last code and never end.
        QTest::newRow("range ending at the last 32-bit code")
            << QByteArray("<FFFFFFF0> <FFFFFFFF> <0041>") << true << 16;
        QTest::newRow("code past 32 bits")
            << QByteArray("<100000000> <100000001> <0041>") << false << 0;
        QTest::newRow("ranges of 65 537 codes together")
            << QByteArray("<0000> <7FFF> <0041>\n<8000> <FFFF> <0041>\n<10000> <10000> <0041>")
            << false << 0;
        QTest::newRow("array") << QByteArray("<0010> <0011> [<0041> <0042>]") << true << 2;
        QTest::newRow("array of a code past 32 bits")
            << QByteArray("<1FFFFFFFF> <1FFFFFFFF> [<0041>]") << false << 0;
        QTest::newRow("array last code past 32 bits")
            << QByteArray("<0041> <100000041> [<0041>]") << false << 0;
        QTest::newRow("array ending at the last 32-bit code")
            << QByteArray("<FFFFFFFE> <FFFFFFFF> [<0041> <0042>]") << true << 2;
        QTest::newRow("array running past 32 bits")
            << QByteArray("<FFFFFFFF> <FFFFFFFF> [<0041> <0042>]") << false << 0;
        QTest::newRow("empty range") << QByteArray("<0011> <0010> <0041>") << true << 0;
    }
    void mapBounds()
    {
        QFETCH(QByteArray, ranges);
        QFETCH(bool, read);
        QFETCH(int, codes);

        std::map<uint, uint> found;
        QCOMPARE(PdfTextMap::readCMap(cmapOf(ranges), &found), read);
        if (read)
            QCOMPARE(int(found.size()), codes);
    }

    void tableBounds_data()
    {
        QTest::addColumn<QByteArray>("count");
        QTest::addColumn<int>("applied");

        QTest::newRow("the table the file holds") << QByteArray("2") << 1;
        QTest::newRow("one entry more than size / 20") << QByteArray() << 0;
        // The count of a fuzzed file: its product with the entry size
        // overflows 32 bits.
        QTest::newRow("250 007 114 entries") << QByteArray("250007114") << 0;
        QTest::newRow("2^31 - 1 entries") << QByteArray("2147483647") << 0;
        QTest::newRow("count past 64 bits") << QByteArray("99999999999999999999") << 0;
    }
    // Nothing is changed in a PDF whose table is not the engine's, and a
    // count from the file allocates nothing.
    void tableBounds()
    {
        QFETCH(QByteArray, count);
        QFETCH(int, applied);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QByteArray pdf = pdfWithTable(count);
        if (count.isEmpty()) {
            // Its own digits change the size: settle on a count that fits.
            for (qint64 entries = 1; entries <= pdf.size() / 20;)
                pdf = pdfWithTable(QByteArray::number(entries = pdf.size() / 20 + 1));
        }
        const QString path = dir.filePath("log.pdf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(pdf), pdf.size());
        file.close();

        QCOMPARE(applyBounded(path), applied);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), pdf);
    }
};

QTEST_GUILESS_MAIN(TestPdfTextMap)
#include "tst_pdftextmap.moc"

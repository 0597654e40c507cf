#include "LibraryText.h"
#include "UTResultCodes.h"

#include <QtTest>

#include <cstring>

namespace {
// A library call that hands out a fixed text the way the UPS library does:
// too small a buffer gets -13948 and the size needed.
struct TextSource
{
    std::string text;
    int32_t failure = UT_SUCCESS; // returned instead of the text when not 0
    int calls = 0;

    int32_t operator()(char *buffer, unsigned long *size)
    {
        ++calls;
        if (failure != UT_SUCCESS)
            return failure;
        if (*size <= text.size()) {
            *size = text.size() + 1;
            return UT_ERR_BUFFER_TOO_SMALL;
        }
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return UT_SUCCESS;
    }
};
} // namespace

class TestLibraryText : public QObject
{
    Q_OBJECT
private slots:
    void reads_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("initialSize");
        QTest::addColumn<int>("expectedCode");
        QTest::addColumn<int>("expectedCalls");
        QTest::newRow("fits") << 10 << 64 << int(UT_SUCCESS) << 1;
        QTest::newRow("empty") << 0 << 64 << int(UT_SUCCESS) << 1;
        QTest::newRow("one character too long") << 64 << 64 << int(UT_SUCCESS) << 2;
        QTest::newRow("grows far") << 100000 << 2048 << int(UT_SUCCESS) << 2;
        QTest::newRow("beyond the bound") << 2 * 1024 * 1024 << 2048
                                          << int(UT_ERR_BUFFER_TOO_SMALL) << 1;
    }
    void reads()
    {
        QFETCH(int, length);
        QFETCH(int, initialSize);
        QFETCH(int, expectedCode);
        QFETCH(int, expectedCalls);
        TextSource source{std::string(size_t(length), 'x')};
        std::string out = "before";
        QCOMPARE(int(readLibraryText(std::ref(source), unsigned(initialSize), out)), expectedCode);
        QCOMPARE(source.calls, expectedCalls);
        QCOMPARE(out, expectedCode == UT_SUCCESS ? source.text : std::string("before"));
    }

    // The reading area is reused: what a longer text left in it never shows
    // in a shorter one read after it, on the same thread.
    void shorterTextAfterLongerOne()
    {
        TextSource longer{std::string(5000, 'L')};
        TextSource shorter{"short"};
        std::string out;
        QCOMPARE(int(readLibraryText(std::ref(longer), 2048, out)), int(UT_SUCCESS));
        QCOMPARE(out.size(), size_t(5000));
        QCOMPARE(int(readLibraryText(std::ref(shorter), 2048, out)), int(UT_SUCCESS));
        QCOMPARE(out, std::string("short"));
        // A text the library does not terminate within the area stops at its end.
        auto unterminated = [](char *buffer, unsigned long *size) {
            std::memset(buffer, 'U', *size);
            return int32_t(UT_SUCCESS);
        };
        QCOMPARE(int(readLibraryText(unterminated, 16, out)), int(UT_SUCCESS));
        QCOMPARE(out, std::string(16, 'U'));
    }

    void libraryErrorPassesThrough()
    {
        TextSource source{"text", -2};
        std::string out = "kept";
        QCOMPARE(int(readLibraryText(std::ref(source), 64, out)), -2);
        QCOMPARE(out, std::string("kept"));
    }
};

QTEST_APPLESS_MAIN(TestLibraryText)
#include "tst_librarytext.moc"

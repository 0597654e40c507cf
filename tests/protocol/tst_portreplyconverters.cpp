/*
 * Checks the replies to the serial port commands: the list of UPS with their ports, the list of
 * available ports, the search type and the commands that return only a result. The lists are all
 * or nothing: one bad record or a trailing line feed leaves no list, while a reply without records
 * gives an empty one. The _data slots state the expectations and the test slots have checkRow
 * compare them, using one registry.
 */
#include "ConverterTable.h"

#include <QtTest>

using namespace ConverterTable;

namespace {

// The parameters follow the order of the three texts in a wire record: id, port, model.
QVariantMap upsPort(const QString &id, const QString &port, const QString &model)
{
    return fields({{"STRUCT_UPS_ID", text(id)},
                   {"STRUCT_COM_PORT", text(port)},
                   {"STRUCT_UPS_MODEL", text(model)}});
}

QVariantMap list(const char *name, const QVariant &rowList)
{
    return fields({{name, rowList}});
}

} // namespace

class tst_PortReplyConverters : public QObject
{
    Q_OBJECT
private slots:
    void portLists_data();
    void portLists();
    void searchTypeAndResults_data();
    void searchTypeAndResults();

private:
    ConvertUIData registry;
};

void tst_PortReplyConverters::portLists_data()
{
    addColumns();
    const QVariantMap none;
    const QString ups = "GET_COMPORT_LIST", ports = "GET_AVAILABLE_PORT";
    // On the wire the model names read Model \"A\" and B\\C, with backslashes as escape signs.
    // Decoded they are Model "A" and B\C, so the second one keeps a single backslash.
    const QByteArray two =
        "{\"SN1\",\"/dev/ttyS0\",\"Model \\\"A\\\"\"}{\"SN2\",\"USB\",\"B\\\\C\"}";
    const QVariant twoRows =
        rows({upsPort("SN1", "/dev/ttyS0", "Model \"A\""), upsPort("SN2", "USB", "B\\C")});
    QTest::newRow("two UPS, escapes decoded")
        << ups << "RES_GET_COMPORT_LIST{0}" + two << true << ll(0) << none
        << list("ITEM_COMPORT_LIST", twoRows);
    // No records is a valid answer: the list key must be there with an empty list, so that it can
    // be told from a reply that failed.
    QTest::newRow("no UPS") << ups << QByteArray("RES_GET_COMPORT_LIST{0}") << true << ll(0) << none
                            << list("ITEM_COMPORT_LIST", rows({}));
    // The first record is complete, but the second has two texts instead of three, and then not
    // even the first may be delivered.
    QTest::newRow("record with two texts: no list")
        << ups << QByteArray("RES_GET_COMPORT_LIST{0}{\"SN1\",\"/dev/ttyS0\",\"A\"}{\"SN2\",\"U\"}")
        << false << ll(0) << none << none;
    QTest::newRow("line feed behind the last record: no list")
        << ups << "RES_GET_COMPORT_LIST{0}" + two + "\n"
        << false << ll(0) << none << none;
    QTest::newRow("UPS list refused")
        << ups << QByteArray("STATE_IS_LOGOUT") << false << unset() << none << none;

    // Records of this list hold a single text. The blank between the two records is accepted.
    QTest::newRow("ports") << ports
                           << QByteArray(
                                  "RES_GET_AVAILABLE_PORT{0}{\"/dev/ttyS0\"} {\"/dev/ttyUSB0\"}")
                           << true << ll(0) << none
                           << list("ITEM_COM_SETTING_AVAILABLE_PORT",
                                   rows({fields({{"STRUCT_COM_PORT", text("/dev/ttyS0")}}),
                                         fields({{"STRUCT_COM_PORT", text("/dev/ttyUSB0")}})}));
    // The result -1 is passed on with a true flag and an empty list, so a system without port
    // devices is not a conversion failure.
    QTest::newRow("no port device")
        << ports << QByteArray("RES_GET_AVAILABLE_PORT{-1}") << true << ll(-1) << none
        << list("ITEM_COM_SETTING_AVAILABLE_PORT", rows({}));
}

void tst_PortReplyConverters::portLists()
{
    checkRow(registry);
}

void tst_PortReplyConverters::searchTypeAndResults_data()
{
    addColumns();
    const QVariantMap none;
    QTest::newRow("search type") << "GET_COMSEARCH_TYPE"
                                 << QByteArray("RES_GET_COMSEARCH_TYPE{0}{2}") << true << ll(0)
                                 << fields({{"ITEM_GET_COMSEARCH_TYPE", ll(2)}}) << none;
    QTest::newRow("search type without its group")
        << "GET_COMSEARCH_TYPE" << QByteArray("RES_GET_COMSEARCH_TYPE{0}") << false << ll(0) << none
        << none;
    // Both rows fail in a different sense: {-1} is a readable reply whose command failed, so the
    // flag is true and the result -1, while {} holds no number, so the flag is false and the
    // result stays unset.
    for (const char *name : {"SET_COMPORT", "DELETE_COMPORT", "AUTO_SEARCH_PORT",
                             "SET_COMSEARCH_TYPE", "SET_COM_SETTING"}) {
        const QByteArray command(name);
        QTest::newRow(name) << QString(name) << ("RES_" + command + "{-1}") << true << ll(-1)
                            << none << none;
        QTest::newRow(qPrintable(command + " unreadable"))
            << QString(name) << ("RES_" + command + "{}") << false << unset() << none << none;
    }
}

void tst_PortReplyConverters::searchTypeAndResults()
{
    checkRow(registry);
}

QTEST_GUILESS_MAIN(tst_PortReplyConverters)
#include "tst_portreplyconverters.moc"

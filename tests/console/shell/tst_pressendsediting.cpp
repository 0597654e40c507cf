// A value typed into a field and not yet committed (no Tab, no Return) is
// committed before a button acts on it: a click with the mouse outside the
// field, or a press through the accessibility service, ends the field's
// editing first. A click inside the field leaves it being edited.

#include "ConsoleAccessibility.h"
#include "PressEndsEditing.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

namespace {

// The field keeps what was typed as "committed" only when its editing ends,
// as the console's number fields do; Submit reads what was committed.
const char *const DOCUMENT = R"(
import QtQuick 2.15
import QtQuick.Controls 1.4
Column {
    TextField {
        id: field
        objectName: "field"
        width: 100; height: 20
        property string committed: "22"
        text: "22"
        onEditingFinished: committed = text
    }
    Button {
        objectName: "submit"
        text: "Submit"
        property string read: ""
        onClicked: read = field.committed
    }
}
)";

} // namespace

class tst_PressEndsEditing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void typedValueIsCommittedFirst_data();
    void typedValueIsCommittedFirst();

private:
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QObject> root;
};

void tst_PressEndsEditing::initTestCase()
{
    ConsoleAccessibility::install();
    PressEndsEditing::install();
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    window = std::make_unique<QQuickWindow>();
    QQmlComponent component(&engine);
    component.setData(DOCUMENT, QUrl());
    root.reset(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    qobject_cast<QQuickItem *>(root.get())->setParentItem(window->contentItem());
    window->resize(200, 100);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void tst_PressEndsEditing::typedValueIsCommittedFirst_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("read");
    QTest::addColumn<bool>("stillEditing");
    QTest::newRow("click on Submit") << "submit"
                                     << "24" << false;
    QTest::newRow("Submit pressed by a screen reader") << "accessible submit"
                                                       << "24" << false;
    QTest::newRow("click inside the field") << "field"
                                            << "" << true;
}

void tst_PressEndsEditing::typedValueIsCommittedFirst()
{
    QFETCH(QString, press);
    QFETCH(QString, read);
    QFETCH(bool, stillEditing);
    auto *field = root->findChild<QQuickItem *>("field");
    auto *submit = root->findChild<QQuickItem *>("submit");
    QVERIFY(field && submit);
    field->setProperty("text", "22");
    field->setProperty("committed", "22");
    submit->setProperty("read", "");
    field->forceActiveFocus();
    QTRY_VERIFY(field->hasActiveFocus());
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_2);
    QTest::keyClick(window.get(), Qt::Key_4);
    QCOMPARE(field->property("text").toString(), QStringLiteral("24"));
    QCOMPARE(field->property("committed").toString(), QStringLiteral("22"));

    if (press == QLatin1String("accessible submit")) {
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(submit);
        QVERIFY(button && button->actionInterface());
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    } else {
        QQuickItem *target = press == QLatin1String("field") ? field : submit;
        QTest::mouseClick(
            window.get(), Qt::LeftButton, Qt::NoModifier,
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    QTRY_COMPARE(submit->property("read").toString(), read);
    QCOMPARE(field->hasActiveFocus(), stillEditing);
    QCOMPARE(field->property("committed").toString(), stillEditing ? "22" : "24");
}

QTEST_MAIN(tst_PressEndsEditing)
#include "tst_pressendsediting.moc"

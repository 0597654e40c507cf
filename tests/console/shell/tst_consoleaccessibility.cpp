// What the console's accessible items tell a screen reader about Qt Quick
// Controls: a control that takes no input, itself or through a greyed-out
// parent, reads as disabled, and a field that cannot be typed in as
// read-only; usable ones read as they did, with Qt Quick's own role and name.

#include "ConsoleAccessibility.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

namespace {

// The scroll area shows content y 30 to 130. Its rows start at 0, 30, 70, 110 and 150; less
// contentY the first spans -30 to 0 and is out, the fourth 80 to 120 and is cut, the fifth 120 to
// 160 and is out. The unclipped frame starts at 160 in the view, so its boxes land at 80 and 180.
// In the nested clips the boxes start at x 220 and 120, against an outer width of 200. Changing a
// height or contentY shifts these results.
const char *const DOCUMENT = R"(
import QtQuick 2.15
import QtQuick.Controls 1.4
Column {
    Button { objectName: "button"; text: "Submit" }
    Button { objectName: "greyedButton"; text: "Delete"; enabled: false }
    TextField { objectName: "field"; text: "ups1" }
    TextField { objectName: "readOnlyField"; text: "ups1"; readOnly: true }
    TextField { objectName: "greyedField"; text: "ups1"; enabled: false }
    CheckBox { objectName: "checkBox"; text: "Buzzer" }
    SpinBox { objectName: "spinBox"; value: 3 }
    ComboBox { objectName: "editableCombo"; editable: true; model: ["a", "b"] }
    // A page whose frame is greyed while it waits: what it holds is greyed.
    Column {
        enabled: false
        CheckBox { objectName: "checkBoxInGreyedFrame"; text: "Beep" }
        SpinBox { objectName: "spinBoxInGreyedFrame"; value: 3 }
        ComboBox { objectName: "editableComboInGreyedFrame"; editable: true; model: ["a"] }
        Row { Button { objectName: "buttonDeepInGreyedFrame"; text: "Apply" } }
        // A plain item standing in for a control: a table's cell, a
        // password's stand-in.
        Item {
            objectName: "cellInGreyedFrame"; width: 40; height: 20
            Accessible.role: Accessible.Cell; Accessible.name: "ups1"
        }
    }
    // A scroll area 100 high scrolled down by 30, holding rows 40 high.
    Flickable {
        width: 200; height: 100; clip: true
        contentHeight: 400; contentY: 30
        Column {
            CheckBox { objectName: "rowScrolledAway"; height: 30; text: "a" }
            CheckBox { objectName: "rowHalfScrolledAway"; height: 40; text: "b" }
            CheckBox { objectName: "rowInView"; height: 40; text: "c" }
            CheckBox { objectName: "rowPartlyBelow"; height: 40; text: "d" }
            CheckBox { objectName: "rowBelow"; height: 40; text: "e" }
            // An unclipped frame does not hide what leaves it; the scroll
            // area around it still does.
            Item {
                width: 200; height: 10
                CheckBox { objectName: "outOfUnclippedFrame"; y: -80; height: 10; text: "f" }
                CheckBox { objectName: "outOfUnclippedBelow"; y: 20; height: 10; text: "g" }
            }
        }
    }
    // A clipped frame inside a clipped frame: both cut what is drawn.
    Item {
        width: 200; height: 50; clip: true
        Item {
            x: 100; width: 200; height: 50; clip: true
            CheckBox { objectName: "insideInnerOutsideOuter"; x: 120; width: 40; height: 20; text: "h" }
            CheckBox { objectName: "insideBoth"; x: 20; width: 40; height: 20; text: "i" }
        }
    }
    Item {
        width: 10; height: 1; clip: false
        CheckBox { objectName: "belowTheWindow"; y: 2000; text: "j" }
    }
}
)";

} // namespace

// Builds one scene in initTestCase() and shares it between the tests, so a test that alters a
// control has to put it back. The data functions name controls by objectName, and accessibleOf()
// turns such a name into the interface a screen reader would ask.
class tst_ConsoleAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void stateOfEachControl_data();
    void stateOfEachControl();
    void roleAndNameStayQtQuicks();
    void stateFollowsTheItem();
    void showingOnlyWhereDrawn_data();
    void showingOnlyWhereDrawn();

private:
    QAccessibleInterface *accessibleOf(const QString &name) const;

    // Members are destroyed in reverse order: first the QML items, then the window that shows
    // them, and last the engine they were created in. With engine below root, it would be
    // destroyed while its objects still exist.
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QObject> root;
};

void tst_ConsoleAccessibility::initTestCase()
{
    // QAccessible keeps the interface it first made for an object, so the install has to come
    // before any control is queried.
    ConsoleAccessibility::install();
    // Qt Quick takes the backend choice only before the first window is constructed, hence the
    // place above make_unique. Software rendering needs no OpenGL.
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    window = std::make_unique<QQuickWindow>();
    QQmlComponent component(&engine);
    component.setData(DOCUMENT, QUrl());
    root.reset(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    // Gives the tree a visual parent, without which it belongs to no window and has no place on
    // screen. This does not pass ownership: root still deletes the item.
    qobject_cast<QQuickItem *>(root.get())->setParentItem(window->contentItem());
    window->resize(400, 1000);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

// Looks the item up through the QObject tree, at any depth. Returns null both for a name that is
// not in the document and for an item without an accessible interface, so callers check the
// pointer before they use it.
QAccessibleInterface *tst_ConsoleAccessibility::accessibleOf(const QString &name) const
{
    auto *item = root->findChild<QQuickItem *>(name);
    return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
}

void tst_ConsoleAccessibility::stateOfEachControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<bool>("editable");

    // The two flags are separate: a read-only field is neither disabled nor editable, and a greyed
    // field is disabled and no longer editable. No row has both flags set.
    QTest::newRow("button") << "button" << false << false;
    QTest::newRow("greyed button") << "greyedButton" << true << false;
    QTest::newRow("field") << "field" << false << true;
    QTest::newRow("read-only field") << "readOnlyField" << false << false;
    QTest::newRow("greyed field") << "greyedField" << true << false;
    QTest::newRow("check box") << "checkBox" << false << false;
    QTest::newRow("spin box") << "spinBox" << false << true;
    QTest::newRow("editable combo box") << "editableCombo" << false << true;
    QTest::newRow("check box in a greyed frame") << "checkBoxInGreyedFrame" << true << false;
    QTest::newRow("spin box in a greyed frame") << "spinBoxInGreyedFrame" << true << false;
    QTest::newRow("editable combo box in a greyed frame")
        << "editableComboInGreyedFrame" << true << false;
    QTest::newRow("button deep in a greyed frame") << "buttonDeepInGreyedFrame" << true << false;
    QTest::newRow("plain item in a greyed frame") << "cellInGreyedFrame" << true << false;
}

void tst_ConsoleAccessibility::stateOfEachControl()
{
    QFETCH(QString, control);
    QFETCH(bool, disabled);
    QFETCH(bool, editable);

    QAccessibleInterface *accessible = accessibleOf(control);
    QVERIFY(accessible);
    const QAccessible::State state = accessible->state();
    QCOMPARE(bool(state.disabled), disabled);
    QCOMPARE(bool(state.editable), editable);
    // Only the text field role is held to readOnly, where it has to be the opposite of editable.
    // For greyedField editable is expected to be false, so readOnly must be true; a control with
    // another role skips this.
    if (accessible->role() == QAccessible::EditableText)
        QCOMPARE(bool(state.readOnly), !editable);
    // A one-way rule: a disabled control may not claim to take focus, while an enabled one is free
    // either way.
    if (disabled)
        QVERIFY(!state.focusable);
}

void tst_ConsoleAccessibility::roleAndNameStayQtQuicks()
{
    // The greyed button is used so that role, name and action interface are shown to survive the
    // disabled state.
    QAccessibleInterface *button = accessibleOf(QStringLiteral("greyedButton"));
    QVERIFY(button);
    QCOMPARE(button->role(), QAccessible::Button);
    QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Delete"));
    QVERIFY(button->actionInterface());
    QAccessibleInterface *field = accessibleOf(QStringLiteral("field"));
    QVERIFY(field);
    QCOMPARE(field->role(), QAccessible::EditableText);
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("ups1"));
    QAccessibleInterface *spinBox = accessibleOf(QStringLiteral("spinBox"));
    QVERIFY(spinBox && spinBox->valueInterface());
    QCOMPARE(spinBox->valueInterface()->currentValue().toInt(), 3);
}

void tst_ConsoleAccessibility::stateFollowsTheItem()
{
    // The state is read when asked, not when the item was first seen: a page
    // greys its controls while it waits on the agent and then gives them back.
    auto *button = root->findChild<QQuickItem *>(QStringLiteral("button"));
    QVERIFY(button);
    // One interface pointer is kept across both changes; asking for a new one each time would not
    // show that the state is read live.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible && !accessible->state().disabled);
    button->setEnabled(false);
    QVERIFY(accessible->state().disabled);
    // Restores the shared scene as well as testing the way back.
    button->setEnabled(true);
    QVERIFY(!accessible->state().disabled);
}

void tst_ConsoleAccessibility::showingOnlyWhereDrawn_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("showing");

    QTest::newRow("row scrolled away above") << "rowScrolledAway" << false;
    QTest::newRow("row half scrolled away") << "rowHalfScrolledAway" << true;
    QTest::newRow("row in view") << "rowInView" << true;
    QTest::newRow("row partly below the view") << "rowPartlyBelow" << true;
    QTest::newRow("row below the view") << "rowBelow" << false;
    QTest::newRow("out of an unclipped frame, inside the view") << "outOfUnclippedFrame" << true;
    QTest::newRow("out of an unclipped frame and the view") << "outOfUnclippedBelow" << false;
    QTest::newRow("inside the inner clip, outside the outer") << "insideInnerOutsideOuter" << false;
    QTest::newRow("inside both clips") << "insideBoth" << true;
    QTest::newRow("below the window") << "belowTheWindow" << false;
}

void tst_ConsoleAccessibility::showingOnlyWhereDrawn()
{
    QFETCH(QString, control);
    QFETCH(bool, showing);

    QAccessibleInterface *accessible = accessibleOf(control);
    QVERIFY(accessible);
    const QAccessible::State state = accessible->state();
    // Scrolled or clipped out means offscreen, not invisible: these controls still have their
    // visible property set.
    QVERIFY(!state.invisible);
    QCOMPARE(!state.offscreen, showing);
}

QTEST_MAIN(tst_ConsoleAccessibility)
#include "tst_consoleaccessibility.moc"

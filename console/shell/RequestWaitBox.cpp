#include "RequestWaitBox.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWindow>

namespace {
int shownBoxes = 0;
} // namespace

RequestWaitBox::RequestWaitBox(const QString &text) : m_box(std::make_unique<QMessageBox>())
{
    m_box->setWindowTitle(QStringLiteral("VYX"));
    m_box->setStandardButtons(QMessageBox::NoButton);
    m_box->setText(text);
    m_box->setWindowModality(Qt::ApplicationModal);
    // It bears the title of every box of the console; its role tells a
    // reader of the display that it is no answer and takes no key.
    m_box->setWindowRole(QLatin1String(WINDOW_ROLE));
    // Kept above the window it is about by the window manager.
    m_box->winId();
    if (QWindow *box = m_box->windowHandle())
        box->setTransientParent(QGuiApplication::focusWindow());
    m_box->show();
    ++shownBoxes;
    // Painted before the request goes out.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

RequestWaitBox::~RequestWaitBox()
{
    --shownBoxes;
    m_box->close();
}

bool RequestWaitBox::anyShown()
{
    return shownBoxes > 0;
}
